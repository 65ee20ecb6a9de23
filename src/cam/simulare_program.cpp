// The simulation timeline: a read program as timed straight pieces, and the
// stock brought to any instant of it.

#include "cam/simulare.h"
#include "cam/simulare_intern.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace simulare {

namespace {

// Appends to p, which the caller clears. A line, or an arc that counts as one piece, gives its two
// ends. An arc of n pieces gives n + 1 points at equal arc lengths, with z changing linearly, so
// an arc that also descends becomes a helix of chords.
void puncte_(const Miscare& m, std::vector<Poz>& p) {
    const auto* a = std::get_if<_Arc>(&m.element);
    const int n = static_cast<int>(intern::bucati(m.element));
    if (a == nullptr || n == 1) {
        p.push_back(m.de_la);
        p.push_back(m.la);
        return;
    }
    const double z0 = m.de_la.z, z1 = m.la.z;
    for (int i = 0; i <= n; ++i) {
        const Punct2 q = a->punct(a->lungime() * i / n);
        p.push_back({q.x, q.y, z0 + (z1 - z0) * i / n});
    }
}

Poz intre(const Poz& a, const Poz& b, double f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

constexpr uint32_t SIR = 0x8000'0000u; // a run's header bit
// The longest run that fits in the 31 bits left beside the header bit.
constexpr size_t MAX_SIR = 0x7fff'ffffu;

// Cells are compared and stored by their bits: a NaN comes back as it was.
uint32_t biti(float v) {
    return std::bit_cast<uint32_t>(v);
}

// The cells packed into `iesire` (only counted when it is null); more than
// `limita` words stops the count and gives limita + 1.
size_t impacheteaza(const float* z, size_t n, size_t limita, uint32_t* iesire) {
    // The output is a chain of blocks. A run is a header with SIR set and its length, then one
    // value; a literal block is a plain count, then that many cells. Cells 5 5 5 5 1 2 become
    // SIR|4, 5, 2, 1, 2: five words for six cells.
    size_t w = 0, lit = 0, lit_de_la = 0;
    const auto scrie_lit = [&] {
        if (lit == 0) return;
        if (iesire) {
            iesire[w] = static_cast<uint32_t>(lit);
            for (size_t q = 0; q < lit; ++q)
                iesire[w + 1 + q] = biti(z[lit_de_la + q]);
        }
        w += 1 + lit;
        lit = 0;
    };
    size_t i = 0;
    while (i < n) {
        const uint32_t v = biti(z[i]);
        size_t j = i + 1;
        while (j < n && j - i < MAX_SIR && biti(z[j]) == v)
            ++j;
        // A run costs two words, so a pair would save nothing and could split a literal block,
        // which costs another header.
        if (j - i >= 3) {
            scrie_lit();
            if (iesire) {
                iesire[w] = SIR | static_cast<uint32_t>(j - i);
                iesire[w + 1] = v;
            }
            w += 2;
        } else {
            if (lit == 0) lit_de_la = i;
            lit += j - i;
            if (lit >= MAX_SIR - 2) scrie_lit();
        }
        // The pending literal cells count with their header, so the limit holds for the total that
        // the final flush will give.
        if (w + (lit ? 1 + lit : 0) > limita) return limita + 1;
        i = j;
    }
    scrie_lit();
    return w;
}

// z must have room for the cells of all the blocks, which is so when it is a grid of the size that
// was packed.
void despacheteaza(const std::vector<uint32_t>& d, float* z) {
    size_t i = 0;
    for (size_t w = 0; w < d.size();) {
        const uint32_t h = d[w++];
        if (h & SIR) {
            const size_t c = h & ~SIR;
            std::fill_n(z + i, c, std::bit_cast<float>(d[w++]));
            i += c;
        } else {
            for (size_t q = 0; q < h; ++q)
                z[i + q] = std::bit_cast<float>(d[w + q]);
            w += h;
            i += h;
        }
    }
}

} // namespace

int64_t intern::bucati(const Element& e) {
    const auto* a = std::get_if<_Arc>(&e);
    // The negated test also sends a NaN length to the single piece.
    if (a == nullptr || !(a->lungime() > 1e-9)) return 1;
    return std::max<int64_t>(
        2, static_cast<int64_t>(std::ceil(a->unghi * (180.0 / std::numbers::pi) / ARC_GRADE)));
}

std::vector<Poz> _puncte(const Miscare& m) {
    std::vector<Poz> p;
    puncte_(m, p);
    return p;
}

Program::Program(const Citire& citire, std::map<int, Forma> forme_, Forma forma_implicita,
                 Material& material_, double z_sus)
    : material(material_), forme(std::move(forme_)), implicita(std::move(forma_implicita)) {
    int64_t bucati = 0;
    for (const Miscare& m : citire.miscari)
        bucati += intern::bucati(m.element);
    // Counting the pieces first avoids regrowth, and the cap keeps a huge program from reserving
    // more than it may store.
    segmente.reserve(static_cast<size_t>(std::min(bucati, MAX_BUCATI)));
    std::vector<Poz> p;
    double timp = 0.0;
    for (const Miscare& m : citire.miscari) {
        // A feed that is missing, zero or negative is timed as a rapid.
        const double viteza =
            m.tip == Miscare::Tip::rapid || !m.avans || !(*m.avans > 0.0) ? RAPID_MM_MIN : *m.avans;
        p.clear();
        puncte_(m, p);
        for (Poz& q : p)
            q.z -= z_sus;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            // Pieces past the cap are dropped, so the timeline ends at the last one stored.
            if (static_cast<int64_t>(segmente.size()) >= MAX_BUCATI) break;
            // Length over feed gives minutes, times 60 gives seconds: 100 mm at 600 mm/min lasts
            // 10 s.
            double durata =
                std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y, p[i + 1].z - p[i].z) / viteza *
                60.0;
            // Catches a NaN duration as well. Times must never decrease, because the lookups
            // search t1 by halves.
            if (!(durata >= 0.0)) durata = 0.0;
            const double t1 = std::min(timp + durata, TIMP_MAX);
            // True for one piece at most, the one that carries the clock across TIMP_CITIT; its
            // line is what verifica_timp reports.
            if (t1 > TIMP_CITIT && !(timp > TIMP_CITIT)) linie_ceas = m.linie;
            segmente.push_back({p[i], p[i + 1], timp, t1, m.scula, m.tip, m.linie});
            timp = t1;
        }
    }
    total = timp;
    // Aims at about ten snapshots: 1000 pieces give one every 100. Short programs get one after
    // every piece.
    _pas_copie = std::max(1, static_cast<int>(segmente.size() / 10));
    _buget = std::clamp(material.z.marime() * sizeof(float), MIN_COPII, MAX_COPII);
    _buget_urme = std::clamp(material.z.marime() * sizeof(float) / 8, MIN_URME, MAX_URME);
    material.reset();
}

const Forma& Program::forma(int scula) const {
    const auto it = forme.find(scula);
    return it == forme.end() ? implicita : it->second;
}

// A whole piece ends at the stored p1, since interpolating could miss it by a rounding error.
void Program::_taie(const Segment& s, double frac) {
    if (s.tip == Miscare::Tip::rapid) return;
    material.taie(s.p0, frac >= 1.0 ? s.p1 : intre(s.p0, s.p1, frac), forma(s.scula));
}

// Keeps the stock as it is after k pieces, packed if that is smaller than the raw grid, raw if
// that still fits. Otherwise older snapshots are thinned out and the free room is measured again.
void Program::_pastreaza() {
    const float* z = material.z.date();
    const size_t n = material.z.marime();
    for (;;) {
        const size_t loc = (_buget - std::min(_buget, _folosit)) / sizeof(uint32_t);
        // Counted first, so that a snapshot never holds room it does not use.
        const size_t limita = std::min(loc, n - 1);
        const size_t w = impacheteaza(z, n, limita, nullptr);
        Copie c;
        if (w <= limita) {
            c.impachetat.resize(w);
            impacheteaza(z, n, limita, c.impachetat.data());
        } else if (n <= loc) {
            c.brut = material.copie();
        } else {
            if (_copii.empty()) return; // one grid is over the budget on its own
            _rareste();
            // The wider spacing may no longer include this k.
            if (k % _pas_copie != 0) return;
            continue;
        }
        _folosit += c.octeti();
        _copii.emplace(k, std::move(c));
        return;
    }
}

void Program::_rareste() {
    const int n = static_cast<int>(segmente.size());
    // Doubling from 100 to 200 drops the snapshots at 100 and 300 and keeps 200. Past n the
    // spacing settles at n + 1, which no k reaches, and stops growing.
    _pas_copie = _pas_copie > n ? n + 1 : 2 * _pas_copie;
    for (auto it = _copii.begin(); it != _copii.end();) {
        if (it->first % _pas_copie == 0) {
            ++it;
            continue;
        }
        _folosit -= it->second.octeti();
        it = _copii.erase(it);
    }
}

namespace {

double tinta_de(double timp, double total) {
    return timp > 0.0 ? std::min(timp, total) : 0.0; // NaN goes to the start
}

} // namespace

// The number of pieces finished at this time. With ends at 2, 5 and 9 s, 5 s gives 2 and 4.9 s
// gives 1.
int Program::bucati_pana(double timp) const {
    const auto it = std::upper_bound(segmente.begin(), segmente.end(), tinta_de(timp, total),
                                     [](double v, const Segment& s) { return v < s.t1; });
    return static_cast<int>(it - segmente.begin());
}

void Program::_taie_urmarit(int i) {
    const Segment& s = segmente[static_cast<size_t>(i)];
    // A running average of trail bytes per piece, each new piece weighing one twentieth; spre uses
    // it to predict what the coming trails will take.
    const auto medie = [this](double octeti) { _medie_urma += 0.05 * (octeti - _medie_urma); };
    if (s.tip == Miscare::Tip::rapid) {
        medie(0.0);
        return;
    }
    _urma_lucru.clear();
    material._urme = &_urma_lucru;
    material._urme_max = _buget_urme / sizeof(uint32_t);
    material._urme_pline = false;
    _taie(s);
    // Detached at once, so that cuts made outside this method are not recorded into the scratch
    // buffer.
    material._urme = nullptr;
    medie(static_cast<double>(_urma_lucru.size() * sizeof(uint32_t)));
    if (material._urme_pline) {
        // One piece over the whole budget: nothing before it can be undone.
        _urme.clear();
        _folosit_urme = 0;
        _urme_de_la = i + 1;
        return;
    }
    if (_urma_lucru.empty()) return;
    Urma u{i, std::vector<uint32_t>(_urma_lucru.begin(), _urma_lucru.end())};
    _folosit_urme += u.octeti();
    _urme.push_back(std::move(u));
    // The oldest trails go first. Undoing can then reach back only to the state just after the
    // last piece dropped, which is what _urme_de_la holds.
    while (_folosit_urme > _buget_urme && !_urme.empty()) {
        _folosit_urme -= _urme.front().octeti();
        _urme_de_la = _urme.front().k + 1;
        _urme.pop_front();
    }
}

// Brings the stock to a whole number of pieces, at or before the wanted time, by the cheapest way:
// stay, undo the trails, or restore a snapshot. The last may land earlier, and spre cuts the rest
// again.
void Program::_inapoi(double timp) {
    const int kt = std::min(bucati_pana(timp), k);
    bool refa = false;
    // A partly cut piece is undone even when moving forward, because k does not count it. If its
    // trail was lost, only a restore can remove it.
    if (_partial) {
        if (_partial_pierdut)
            refa = true;
        else
            material._desface(_urma_partiala);
        _urma_partiala.clear();
        _partial = _partial_pierdut = false;
        t = k > 0 ? segmente[static_cast<size_t>(k - 1)].t1 : 0.0;
    }
    if (kt == k && !refa) return;
    if (kt >= _urme_de_la && !refa) {
        // Newest first, since each trail belongs to the stock as its own piece left it. Pieces
        // without a trail are just stepped over.
        for (; k > kt; --k)
            if (!_urme.empty() && _urme.back().k == k - 1) {
                material._desface(_urme.back().date);
                _folosit_urme -= _urme.back().octeti();
                _urme.pop_back();
            }
        t = k > 0 ? segmente[static_cast<size_t>(k - 1)].t1 : 0.0;
        return;
    }
    // The latest snapshot at or before it.
    const auto it = _copii.upper_bound(kt);
    // With snapshots at 100 and 200, a target of 150 starts from 100; before the first snapshot it
    // starts from the uncut stock.
    const int j = it == _copii.begin() ? 0 : std::prev(it)->first;
    if (j == 0) {
        material.reset();
    } else if (const Copie& c = _copii.at(j); !c.brut.gol()) {
        material.pune(c.brut);
    } else {
        despacheteaza(c.impachetat, material.z.date());
        // Unpacking writes straight into the cells, so the whole grid is marked here.
        material._marcheaza(0, material.nx, 0, material.ny);
    }
    k = j;
    // These trails lead back from a state the stock is no longer in.
    _urme.clear();
    _folosit_urme = 0;
    _urme_de_la = j;
    t = k > 0 ? segmente[static_cast<size_t>(k - 1)].t1 : 0.0;
}

// Returns false when `destul` stops it, with t at the end of the last whole piece. At least one
// piece is cut before each question, so repeated calls reach the target.
bool Program::spre(double timp, const std::function<bool()>& destul) {
    const int n = static_cast<int>(segmente.size());
    const double tinta = tinta_de(timp, total);
    _inapoi(tinta);
    const int kt = bucati_pana(tinta);
    while (k < kt) {
        // Far from the target, trails would be pushed out again before they are of use. With a
        // budget of 1,000,000 bytes and an average of 10,000, recording starts 200 pieces before
        // the target.
        if (static_cast<double>(kt - k) * _medie_urma <= 2.0 * static_cast<double>(_buget_urme)) {
            _taie_urmarit(k);
        } else {
            _taie(segmente[static_cast<size_t>(k)]);
            // An unrecorded piece breaks the chain, so older trails cannot be used across it.
            _urme.clear();
            _folosit_urme = 0;
            _urme_de_la = k + 1;
        }
        ++k;
        if (k % _pas_copie == 0 && !_copii.contains(k)) _pastreaza();
        if (k < kt && destul && destul()) {
            t = segmente[static_cast<size_t>(k - 1)].t1;
            return false;
        }
    }
    t = tinta;
    if (k >= n) return true;
    const Segment& s = segmente[static_cast<size_t>(k)];
    const double frac = s.t1 <= s.t0 ? 0.0 : (tinta - s.t0) / (s.t1 - s.t0);
    if (frac > 0.0 && s.tip != Miscare::Tip::rapid) {
        // The partial cut has its own trail and leaves k alone; the next call to spre takes it
        // back first.
        material._urme = &_urma_partiala;
        material._urme_max = _buget_urme / sizeof(uint32_t);
        material._urme_pline = false;
        _taie(s, frac);
        material._urme = nullptr;
        _partial = true;
        _partial_pierdut = material._urme_pline;
        if (_partial_pierdut) _urma_partiala.clear();
    }
    return true;
}

// Reads the timeline only and leaves the stock alone. At or past the end it gives the last piece's
// end point.
std::pair<Poz, const Segment*> Program::pozitie(double timp) const {
    const int n = static_cast<int>(segmente.size());
    const double tinta = tinta_de(timp, total);
    const int kt = bucati_pana(tinta);
    if (kt >= n) {
        if (n == 0) return {Poz{0.0, 0.0, 50.0}, nullptr};
        return {segmente.back().p1, &segmente.back()};
    }
    const Segment& s = segmente[static_cast<size_t>(kt)];
    const double frac = s.t1 <= s.t0 ? 0.0 : (tinta - s.t0) / (s.t1 - s.t0);
    return {intre(s.p0, s.p1, frac), &s};
}

std::pair<Poz, const Segment*> Program::du_la(double timp) {
    spre(timp, {});
    // Uses t, which spre has limited to the program's duration.
    return pozitie(t);
}

double Program::timp_linie(int linie) const {
    // The halving search needs pieces in rising line order. A line without pieces gives the start
    // of the next line that has some, or the total time after the last.
    const auto it = std::lower_bound(segmente.begin(), segmente.end(), linie,
                                     [](const Segment& s, int l) { return s.linie < l; });
    return it == segmente.end() ? total : it->t0;
}

} // namespace simulare
