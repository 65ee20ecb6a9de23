// The machine-program reader and the simulation over any text. Whatever the
// bytes: reading raises nothing; every move is finite, from a line of the
// text, in the material exactly when its formula says so; no move comes
// from a line the checks call serious; the program cuts a stock over its extent at no
// more than 256 × 256 cells (or the block is refused) with heights between
// the floor and the top and a dirty box inside the grid; after forward play
// through piece ends a jump back to a piece end equals a fresh timeline bit
// for bit, and at any instant no height lies above a fresh timeline's.

#include "cam/simulare.h"
#include "comun.h"
#include "operatii/operatii.h"

#include <cmath>
#include <cstdint>
#include <set>

using namespace simulare;

namespace {

bool finit(const Poz& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void verifica_miscari(const Citire& c, int linii, double z_sus) {
    for (const Miscare& m : c.miscari) {
        QV_CERE(finit(m.de_la) && finit(m.la));
        QV_CERE(m.linie >= 1 && m.linie <= linii);
        if (m.tip == Miscare::Tip::rapid) {
            QV_CERE(!m.in_material && !m.avans);
        } else {
            QV_CERE(m.in_material == (std::min(m.de_la.z, m.la.z) < z_sus - 1e-6));
            QV_CERE(!m.avans || std::isfinite(*m.avans));
        }
        if (const auto* l = std::get_if<_Linie>(&m.element)) {
            QV_CERE(l->a.x == m.de_la.x && l->a.y == m.de_la.y);
            QV_CERE(l->b.x == m.la.x && l->b.y == m.la.y && std::isfinite(l->lungime()));
        } else {
            const auto* a = std::get_if<_Arc>(&m.element);
            QV_CERE(a != nullptr && m.tip == Miscare::Tip::taiere);
            QV_CERE(std::isfinite(a->c.x) && std::isfinite(a->c.y) && std::isfinite(a->lungime()));
            QV_CERE(a->unghi > 1e-9 && a->unghi <= 2 * 3.14159265358979324 && a->raza >= 0);
        }
    }
    for (const Problema& p : c.probleme)
        QV_CERE(p.linie >= 1 && p.linie <= linii && !p.mesaj.isEmpty());
    QV_CERE(std::set<int>(c.scule.begin(), c.scule.end()).size() == c.scule.size());
    int ultima = 0;
    for (const auto& [l, t] : c.comentarii) {
        QV_CERE(l >= ultima && l <= linii && !t.isEmpty() && t == t.trimmed());
        ultima = l;
    }
}

// A line the checks call serious runs nothing: a move's line holds only the
// faults a machine makes while running it (or an early program end).
void refuzate_fara_miscari(const Citire& c) {
    std::set<int> refuzate;
    for (const Problema& p : c.probleme)
        if (p.gravitate == Problema::Gravitate::grav &&
            !p.mesaj.startsWith(QLatin1String("Rapid move through the material")) &&
            !p.mesaj.startsWith(QLatin1String("Cutting with tool T")) &&
            !p.mesaj.startsWith(QLatin1String("M30 before the end")))
            refuzate.insert(p.linie);
    for (const Miscare& m : c.miscari)
        QV_CERE(!refuzate.contains(m.linie));
}

// One cutter per T number of the program, of every kind in turn.
std::map<int, Forma> forme(const Citire& c) {
    std::map<int, Forma> r;
    const char* tipuri[] = {"v", "sferica", "burghiu", "forma", "cilindrica"};
    int k = 0;
    for (int t : c.scule) {
        Forma f;
        f.tip = QString::fromLatin1(tipuri[k++ % 5]);
        f.raza = 0.5 + (static_cast<unsigned>(t) % 8);
        f.unghi = 30.0 + (static_cast<unsigned>(t) % 5) * 30.0;
        if (f.tip == QLatin1String("forma")) f.profil = {{0, 0}, {f.raza / 2, 1}, {f.raza, 3}};
        r.emplace(t, f);
    }
    return r;
}

void verifica_material(const Material& m) {
    const float fund = static_cast<float>(m.fund);
    for (float v : m.z.celule())
        QV_CERE(v >= fund && v <= 0.0f);
    if (m.murdar) {
        const auto& d = *m.murdar;
        QV_CERE(0 <= d[0] && d[0] <= d[1] && d[1] <= m.nx && 0 <= d[2] && d[2] <= d[3] &&
                d[3] <= m.ny);
    }
}

struct Simulare {
    Material m;
    Program p;
    Simulare(const Citire& c, const Cutie& k, double pas, double z_sus)
        : m(k.x, k.y, k.latime, k.inaltime, 18.0, pas), p(c, forme(c), Forma{}, m, z_sus) {}
};

void simuleaza(const Citire& c, double z_sus) {
    const Cutie k = cutie(c, z_sus, 3.0);
    const double pas = std::max(k.latime, k.inaltime) / 250.0;
    if (!(pas > 0)) return;
    std::optional<Simulare> s;
    try {
        s.emplace(c, k, pas, z_sus);
    } catch (const operatii::EroareArgument&) {
        return; // a block too large or not finite is refused
    }
    Program& p = s->p;
    QV_CERE(s->m.nx <= 256 && s->m.ny <= 256);
    const int n = static_cast<int>(p.segmente.size());
    if (n > 20000) return; // long programs: their reading is checked, the time is spared
    QV_CERE(std::isfinite(p.total) && p.total >= 0);
    for (int i = 1; i < n; ++i)
        QV_CERE(p.segmente[static_cast<size_t>(i)].t0 == p.segmente[static_cast<size_t>(i - 1)].t1);

    const int pas_bucati = std::max(1, n / 40);
    for (int i = pas_bucati - 1; i < n; i += pas_bucati) {
        const auto [poz, b] = p.du_la(p.segmente[static_cast<size_t>(i)].t1);
        QV_CERE(finit(poz) && b != nullptr);
        verifica_material(s->m);
    }
    p.du_la(p.total);
    verifica_material(s->m);
    for (int i = 0; i < 4 && n > 0; ++i) {
        const double t = p.segmente[static_cast<size_t>((i * 7919 + 13) % n)].t1;
        p.du_la(t);
        Simulare f(c, k, pas, z_sus);
        f.p.du_la(t);
        QV_CERE(s->m.z.identic(f.m.z));
    }
    for (int i = 0; i < 4; ++i) {
        const double t = p.total * ((i * 0.37 + 0.11) - std::floor(i * 0.37 + 0.11));
        const auto [poz, b] = p.du_la(t);
        QV_CERE(finit(poz));
        verifica_material(s->m);
        Simulare f(c, k, pas, z_sus);
        f.p.du_la(t);
        for (size_t j = 0; j < f.m.z.marime(); ++j)
            QV_CERE(s->m.z.date()[j] <= f.m.z.date()[j]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QByteArray b = intrare(date, n, 1 << 16);
    const QString text = QString::fromUtf8(b);
    int linii = 1;
    for (QChar c : text)
        linii += c == u'\n';
    // the top of the stock somewhere around the program's zero
    const double z_sus = n > 0 ? (date[0] % 5) - 2.0 : 0.0;
    Citire c;
    try {
        c = citeste(text, z_sus);
    } catch (...) {
        QV_CERE(false);
    }
    verifica_miscari(c, linii, z_sus);
    refuzate_fara_miscari(c);
    for (const Problema& p : verifica(c, forme(c), 18.0, z_sus))
        QV_CERE(!p.mesaj.isEmpty());
    simuleaza(c, z_sus);
    return 0;
}
