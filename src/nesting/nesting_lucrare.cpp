// The nesting job over the drawing: the option tables, piece surfaces,
// nesting units, the target and its free zone, and the result written back.

#include "nesting/nesting.h"

#include "calcul/calcul.h"
#include "editor/editor.h"
#include "editor/reguli.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "nesting/nest_rs.h"
#include "nesting_engine/nest_engine.h"
#include "operatii/operatii.h"
#include "texte/texte.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace nesting {

// --- tables ---

const DictOrdonat<QString, std::vector<double>>& ROTIRI() {
    static const DictOrdonat<QString, std::vector<double>> t = [] {
        DictOrdonat<QString, std::vector<double>> r;
        r.seteaza(QStringLiteral("0 / 90 / 180 / 270"), {0.0, 90.0, 180.0, 270.0});
        r.seteaza(limbi::tr("No rotation"), {0.0});
        r.seteaza(limbi::tr("180 only (grain stays)"), {0.0, 180.0});
        std::vector<double> la45, la15;
        for (int u = 0; u < 360; u += 45)
            la45.push_back(u);
        for (int u = 0; u < 360; u += 15)
            la15.push_back(u);
        r.seteaza(limbi::tr("Every 45 degrees"), la45);
        r.seteaza(limbi::tr("Every 15 degrees (slow)"), la15);
        return r;
    }();
    return t;
}

const DictOrdonat<QString, QString>& UMPLERE() {
    static const DictOrdonat<QString, QString> t{
        {limbi::tr("In rows, from the bottom"), QStringLiteral("orizontal")},
        {limbi::tr("In columns, from the left"), QStringLiteral("vertical")},
    };
    return t;
}

const QString& MOD_RAPID() {
    static const QString t = limbi::tr("Fast engine: NFP + compaction (densest)");
    return t;
}

const DictOrdonat<QString, bool>& MODURI() {
    static const DictOrdonat<QString, bool> t = [] {
        DictOrdonat<QString, bool> r{{limbi::tr("NFP (fast)"), false},
                                     {limbi::tr("NFP + compaction (dense)"), true}};
        if (nest_rs::exista()) r.seteaza(MOD_RAPID(), true);
        return r;
    }();
    return t;
}

const QStringList& TIMPI_COMPACTARE() {
    static const QStringList t{"5", "10", "15", "30", "60", "120"};
    return t;
}

const QStringList& PRAGURI_ROTIRE() {
    static const QStringList t{
        limbi::tr("no"), limbi::tr("auto"), "70%", "75%", "80%", "85%", "90%"};
    return t;
}

const QSet<QString>& NEDESENATE() {
    static const QSet<QString> t{QStringLiteral("unghi"), model::COTA};
    return t;
}

// --- piece surfaces ---

namespace {

bool goala(const geos::Geometrie& g) {
    return !g || geos::e_gol(g.get());
}

geos::Geometrie cutie(double x1, double y1, double x2, double y2) {
    return geos::poligon(std::vector<Punct2>{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

geos::Geometrie uniune(std::vector<geos::Geometrie> parti) {
    const geos::Geometrie c = geos::colectie(std::move(parti));
    return geos::uniune_unara(c.get());
}

template <class Puncte> bool finite(const Puncte& p) {
    return std::all_of(p.begin(), p.end(),
                       [](const auto& q) { return std::isfinite(q.x) && std::isfinite(q.y); });
}

geos::Geometrie clona(const Geo& g) {
    return g ? geos::clona(g.get()) : nullptr;
}

} // namespace

namespace {

// A closed shape's polygon, a ring that crosses or touches itself read by
// everything it goes round, as the placer reads it: a zero-width buffer
// keeps one lobe only, and costs minutes on a ring that crosses itself
// thousands of times.
geos::Geometrie poligon_plin(const model::Forma& f, const calcul::Calcul& calc,
                             bool* refacuta = nullptr) {
    bool r = false;
    geos::Geometrie p = operatii::poligon(f, calc, [&r](const GEOSGeometry* g) {
        nest_engine::Amprenta a = nest_engine::amprenta(g);
        r = r || a.refacuta;
        return std::move(a.poligon);
    });
    if (refacuta) *refacuta = r;
    return p;
}

} // namespace

geos::Geometrie _suprafata(const model::Forma& f, const calcul::Calcul& calc, bool* refacuta) {
    if (refacuta) *refacuta = false;
    if (NEDESENATE().contains(f.tip) || !calc.val.contains(f.nume)) return nullptr;
    if (operatii::e_inchisa(f)) {
        bool r = false;
        geos::Geometrie p = poligon_plin(f, calc, &r);
        if (!goala(p)) {
            if (refacuta) *refacuta = r;
            return p;
        }
    }
    std::vector<geos::Geometrie> linii;
    for (const operatii::InelFin& r : operatii::inele_fine(f, calc)) {
        // Coordinates that are not finite never reach GEOS.
        if (r.puncte.size() < 2 || !finite(r.puncte)) continue;
        const std::vector<Punct2> pts(r.puncte.begin(), r.puncte.end());
        const geos::Geometrie l = geos::linie(pts);
        linii.push_back(geos::tampon(l.get(), 0.05, 16, geos::Imbinare::rotunda));
    }
    if (linii.empty()) return nullptr;
    // One grown line is already a valid area: only several need uniting.
    if (linii.size() == 1) return std::move(linii.front());
    return uniune(std::move(linii));
}

geos::Geometrie _suprafata_sau_cutie(const editor::Editor& ed, const model::Forma& f) {
    geos::Geometrie s = _suprafata(f, *ed.calc);
    if (!goala(s)) return s;
    if (NEDESENATE().contains(f.tip) || !ed.calc->cutii.contains(f.nume)) return nullptr;
    const auto c = ed.calc->cutii.value(f.nume);
    if (!std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); })) return nullptr;
    return cutie(c[0], c[1], std::max(c[2], c[0] + 0.01), std::max(c[3], c[1] + 0.01));
}

// --- nesting units ---

bool _se_suprapun(const GEOSGeometry* a, const GEOSGeometry* b) {
    return geos::intersecteaza(a, b) && !geos::atinge(a, b);
}

namespace {

bool se_ating_inchis(const geos::Anvelopa& c, const geos::Anvelopa& b) {
    return c.xmin <= b.xmax && c.xmax >= b.xmin && c.ymin <= b.ymax && c.ymax >= b.ymin;
}

// The indices of the tree's boxes that meet `a`, ascending.
std::vector<size_t> cauta(const geos::ArboreSTR& t, const geos::Anvelopa& a) {
    std::vector<size_t> r;
    t.cauta(a, [&r](size_t i) { r.push_back(i); });
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

namespace {

// The state of one gathering: every surface is made once, and an outline is
// prepared for the many tests against it only when first asked.
class Adunare {
public:
    explicit Adunare(const editor::Editor& ed) : ed_(ed) {}

    // The surface of a shape of the document by its name, or none.
    const GEOSGeometry* suprafata(const QString& nume) {
        auto it = suprafete_.find(nume);
        if (it == suprafete_.end()) {
            const model::Forma* f = ed_.doc->forma(nume);
            it = suprafete_.emplace(nume, f ? _suprafata_sau_cutie(ed_, *f) : nullptr).first;
        }
        return it->second.get();
    }

    // The filled outline of the union of the names' surfaces, or none; `poligon`
    // tells whether that union is a single polygon. A single surface is already
    // a union (of the shape's rings or grown lines) and needs none.
    Geo plin(const QStringList& nume, bool* poligon = nullptr) {
        std::vector<const GEOSGeometry*> s;
        for (const QString& n : nume)
            if (const GEOSGeometry* g = suprafata(n)) s.push_back(g);
        if (s.empty()) return {};
        if (s.size() == 1) {
            if (poligon) *poligon = geos::tip(s[0]) == GEOS_POLYGON;
            return _plin(s[0]);
        }
        std::vector<geos::Geometrie> copii;
        for (const GEOSGeometry* g : s)
            copii.push_back(geos::clona(g));
        const geos::Geometrie u = uniune(std::move(copii));
        if (poligon) *poligon = geos::tip(u.get()) == GEOS_POLYGON;
        return _plin(u.get());
    }

    // `_se_suprapun` of an outline (prepared on first use) and a geometry
    // with an interior: apart, or inside, answer without the touch test.
    bool suprapun(size_t i, const Geo& contur, const GEOSGeometry* g) {
        if (pregatite_.size() <= i) pregatite_.resize(i + 1);
        if (!pregatite_[i]) pregatite_[i] = geos::pregateste(contur.get());
        if (!geos::intersecteaza(pregatite_[i].get(), g)) return false;
        if (geos::contine(pregatite_[i].get(), g)) return true;
        return _se_suprapun(g, contur.get());
    }
    bool contine(size_t i, const Geo& contur, const GEOSGeometry* g) {
        if (pregatite_.size() <= i) pregatite_.resize(i + 1);
        if (!pregatite_[i]) pregatite_[i] = geos::pregateste(contur.get());
        return geos::contine(pregatite_[i].get(), g);
    }

private:
    const editor::Editor& ed_;
    std::unordered_map<QString, geos::Geometrie> suprafete_;
    std::vector<geos::Pregatita> pregatite_;
};

bool cutie_in(const geos::Anvelopa& a, const geos::Anvelopa& b, double marja) {
    return a.xmin >= b.xmin - marja && a.xmax <= b.xmax + marja && a.ymin >= b.ymin - marja &&
           a.ymax <= b.ymax + marja;
}

} // namespace

std::vector<QStringList> unitati(const editor::Editor& ed, const QStringList& nume,
                                 const QStringList& tinta) {
    const model::Document& doc = *ed.doc;
    const calcul::Calcul& calc = *ed.calc;
    const QSet<QString> in_nume(nume.begin(), nume.end());
    Adunare a(ed);

    std::vector<QStringList> rez;
    std::vector<Geo> plin;
    // Whether a selection candidate's surfaces unite into one polygon.
    std::vector<bool> poligon;
    QSet<QString> luate;
    for (const QString& n : nume) {
        if (luate.contains(n)) continue;
        QStringList c;
        for (const QString& g : ed.grupul(n))
            if (in_nume.contains(g)) c.append(g);
        if (c.isEmpty()) c = {n};
        for (const QString& g : c)
            luate.insert(g);
        rez.push_back(c);
    }
    const size_t alese = rez.size();
    for (const QStringList& c : rez) {
        bool p = false;
        plin.push_back(a.plin(c, &p));
        poligon.push_back(p);
    }

    QSet<QString> exclus = in_nume;
    for (const QString& n : tinta)
        exclus.insert(n);
    geos::ArboreSTR arbore_sel;
    bool are_sel = false;
    for (size_t i = 0; i < alese; ++i)
        if (plin[i]) {
            arbore_sel.adauga(plin[i].cutie, i);
            are_sel = true;
        }
    if (are_sel) {
        for (const model::FormaPtr& f : doc.forme) {
            if (exclus.contains(f->nume) || (f->copie_de && !f->copie_de->isEmpty()) ||
                _in_eroare(ed, f->nume))
                continue;
            if (!calc.cutii.contains(f->nume)) continue;
            const auto c = calc.cutii.value(f->nume);
            const geos::Anvelopa cb{c[0], c[1], c[2], c[3]};
            std::vector<size_t> aproape;
            for (size_t i : cauta(arbore_sel, cb))
                if (se_ating_inchis(cb, plin[i].cutie)) aproape.push_back(i);
            if (aproape.empty()) continue;
            const GEOSGeometry* s = a.suprafata(f->nume);
            if (!s) continue;
            std::vector<size_t> atinse;
            for (size_t i : aproape)
                if (a.suprapun(i, plin[i], s)) atinse.push_back(i);
            if (atinse.empty()) continue;
            const Geo ps = _plin(s);
            bool inconjoara = false;
            if (ps) {
                // The 0.01 mm growth stays within the box grown by as much:
                // an outline outside that box is not enclosed.
                geos::Geometrie crescut;
                for (size_t i : atinse) {
                    if (inconjoara || !cutie_in(plin[i].cutie, ps.cutie, 0.011)) continue;
                    if (!crescut) crescut = geos::tampon(ps.get(), 0.01, 16);
                    inconjoara = geos::contine(crescut.get(), plin[i].get());
                }
            }
            if (inconjoara) continue;
            QStringList c2;
            for (const QString& g : ed.grupul(f->nume))
                if (!exclus.contains(g)) c2.append(g);
            if (c2.isEmpty()) c2 = {f->nume};
            for (const QString& g : c2)
                exclus.insert(g);
            rez.push_back(c2);
            plin.push_back(ps);
        }
    }

    // Overlapping candidates merge: union-find over the pairs whose boxes meet.
    const size_t n = rez.size();
    std::vector<size_t> tata(n);
    std::iota(tata.begin(), tata.end(), 0);
    const auto rad = [&tata](size_t i) {
        while (tata[i] != i) {
            tata[i] = tata[tata[i]];
            i = tata[i];
        }
        return i;
    };
    geos::ArboreSTR arbore;
    bool are = false;
    for (size_t i = 0; i < n; ++i)
        if (plin[i]) {
            arbore.adauga(plin[i].cutie, i);
            are = true;
        }
    if (are)
        for (size_t i = 0; i < n; ++i) {
            if (!plin[i]) continue;
            for (size_t j : cauta(arbore, plin[i].cutie)) {
                if (j <= i) continue;
                if (rad(i) != rad(j) && a.suprapun(i, plin[i], plin[j].get()))
                    tata[rad(j)] = rad(i);
            }
        }

    DictOrdonat<qsizetype, std::vector<size_t>> grupe;
    for (size_t i = 0; i < n; ++i)
        grupe[static_cast<qsizetype>(rad(i))].push_back(i);
    QSet<qsizetype> radacini_sel;
    for (size_t i = 0; i < alese; ++i)
        radacini_sel.insert(static_cast<qsizetype>(rad(i)));
    std::vector<std::pair<double, QStringList>> unitati_;
    for (const auto& [k, membri] : grupe) {
        if (!radacini_sel.contains(k)) continue;
        QStringList nume_u;
        for (size_t i : membri)
            nume_u.append(rez[i]);
        // The filled area of the union of every surface. When the first
        // candidate unites into one polygon and holds every other surface,
        // the union's filled outline is that candidate's own.
        const size_t c0 = membri.front();
        bool inauntru = c0 < alese && plin[c0] && poligon[c0];
        for (size_t m = 1; inauntru && m < membri.size(); ++m)
            for (const QString& nm : rez[membri[m]])
                if (const GEOSGeometry* s = a.suprafata(nm))
                    if (!cutie_in(geos::anvelopa(s), plin[c0].cutie, 0.0) ||
                        !a.contine(c0, plin[c0], s)) {
                        inauntru = false;
                        break;
                    }
        double arie = 0.0;
        if (membri.size() == 1 || inauntru) {
            if (plin[c0]) arie = geos::arie(plin[c0].get());
        } else if (const Geo p = a.plin(nume_u)) {
            arie = geos::arie(p.get());
        }
        unitati_.emplace_back(arie, std::move(nume_u));
    }
    std::stable_sort(unitati_.begin(), unitati_.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<QStringList> r;
    for (auto& [ar, u] : unitati_)
        r.push_back(std::move(u));
    return r;
}

// --- pieces, target and free zone ---

double _arie(const editor::Editor& ed, const model::Forma& f) {
    if (!operatii::e_inchisa(f)) return 0.0;
    const geos::Geometrie p = poligon_plin(f, *ed.calc);
    return p ? geos::arie(p.get()) : 0.0;
}

bool _fara_arie(const model::Forma& f, const calcul::Calcul& calc) {
    if (NEDESENATE().contains(f.tip) || !calc.val.contains(f.nume) || !operatii::e_inchisa(f))
        return false;
    return goala(poligon_plin(f, calc));
}

QString text_fara_arie(const QStringList& nume) {
    if (nume.isEmpty()) return {};
    if (nume.size() == 1)
        return limbi::tr("{n} left out: its outline encloses no area.", {{"n", nume.front()}});
    QString n = nume.mid(0, 8).join(QStringLiteral(", "));
    if (nume.size() > 8) n += QStringLiteral(", …");
    return limbi::tr("{n} left out: their outlines enclose no area.", {{"n", n}});
}

namespace {

const model::Forma* mare(const editor::Editor& ed, const QStringList& tinta) {
    const model::Forma* best = nullptr;
    double a = -1;
    for (const QString& n : tinta) {
        const model::Forma* f = ed.doc->forma(n);
        if (!f || _in_eroare(ed, n)) continue;
        const double x = _arie(ed, *f);
        if (x > a) {
            a = x;
            best = f;
        }
    }
    return best;
}

} // namespace

bool _in_eroare(const editor::Editor& ed, const QString& nume) {
    return ed.calc->erori.contains(nume) || ed.calc->peste_limita.contains(nume);
}

QString text_in_eroare(const QStringList& nume) {
    if (nume.isEmpty()) return {};
    if (nume.size() == 1) return limbi::tr("{n} left out: it is in error.", {{"n", nume.front()}});
    QString n = nume.mid(0, 8).join(QStringLiteral(", "));
    if (nume.size() > 8) n += QStringLiteral(", …");
    return limbi::tr("{n} left out: they are in error.", {{"n", n}});
}

QStringList citite_ca_uniune(const editor::Editor& ed, const std::vector<QStringList>& piese) {
    QStringList r;
    for (const QStringList& u : piese)
        for (const QString& n : u) {
            const model::Forma* f = ed.doc->forma(n);
            bool refacuta = false;
            if (f && !r.contains(n)) _suprafata(*f, *ed.calc, &refacuta);
            if (refacuta) r.append(n);
        }
    return r;
}

QString text_citite_ca_uniune(const QStringList& nume) {
    if (nume.isEmpty()) return {};
    if (nume.size() == 1)
        return limbi::tr("{n} crosses or touches itself: nested as everything its outline goes "
                         "round.",
                         {{"n", nume.front()}});
    QString n = nume.mid(0, 8).join(QStringLiteral(", "));
    if (nume.size() > 8) n += QStringLiteral(", …");
    return limbi::tr("{n} cross or touch themselves: nested as everything their outlines go "
                     "round.",
                     {{"n", n}});
}

Alegere alegere(const editor::Editor& ed, bool cu_piese) {
    const QStringList sel = ed.selectie;
    Alegere r;
    if (sel.size() < 2) {
        r.eroare = limbi::tr("Select the pieces, then Shift-click the sheet / piece to place them "
                             "in (the last one selected = target).");
        return r;
    }
    const QSet<QString> in_sel(sel.begin(), sel.end());
    QStringList tinta;
    for (const QString& g : ed.grupul(sel.back()))
        if (in_sel.contains(g)) tinta.append(g);
    if (tinta.isEmpty()) tinta = {sel.back()};
    const QSet<QString> in_tinta(tinta.begin(), tinta.end());
    QStringList rest;
    for (const QString& n : sel)
        if (!in_tinta.contains(n)) rest.append(n);
    const auto fara_erori = [&](QStringList& l) {
        l.removeIf([&](const QString& n) {
            if (!_in_eroare(ed, n)) return false;
            r.in_eroare.append(n);
            return true;
        });
    };
    const QString tinta_aleasa = tinta.front();
    fara_erori(tinta);
    fara_erori(rest);
    // A closed outline round no area is no piece, nested as the line it is
    // drawn with; in a group with shapes that have area it moves with them.
    const QSet<QString> in_rest(rest.begin(), rest.end());
    QHash<QString, bool> cu_arie;
    const auto are_arie = [&](const QString& n) {
        auto it = cu_arie.find(n);
        if (it == cu_arie.end()) {
            const model::Forma* f = ed.doc->forma(n);
            it = cu_arie.insert(n, !f || !_fara_arie(*f, *ed.calc));
        }
        return *it;
    };
    rest.removeIf([&](const QString& n) {
        if (are_arie(n)) return false;
        for (const QString& g : ed.grupul(n))
            if (g != n && in_rest.contains(g) && are_arie(g)) return false;
        r.fara_arie.append(n);
        return true;
    });
    // The refusals below say first what was left out.
    QString lasate;
    for (const QString& t : {text_in_eroare(r.in_eroare), text_fara_arie(r.fara_arie)})
        if (!t.isEmpty()) lasate += t + u' ';
    r.tinta = tinta;
    if (rest.isEmpty()) {
        r.eroare = lasate + limbi::tr("Besides the target (the last one selected), also select "
                                      "the pieces to place.");
        return r;
    }
    const model::Forma* f = mare(ed, tinta);
    if (!f || goala(_suprafata(*f, *ed.calc)) || !operatii::e_inchisa(*f)) {
        r.eroare = lasate + limbi::tr("The target ({n}) must be a closed shape (sheet, piece).",
                                      {{"n", f ? f->nume : tinta_aleasa}});
        return r;
    }
    if (cu_piese) {
        r.piese = unitati(ed, rest, tinta);
    } else {
        QStringList chei;
        for (const QString& n : rest) {
            const model::Forma* g = ed.doc->forma(n);
            const QString k = g && g->grup && !g->grup->isEmpty() ? *g->grup : n;
            if (!chei.contains(k)) chei.append(k);
        }
        for (const QString& k : chei)
            r.piese.push_back({k});
    }
    return r;
}

namespace {

// Whether a shape in error lies on the sheet of box `c`: its box inside the
// sheet's, as an obstacle's; or, when its box is beyond reading (a size past
// the limit), its position fields that have a value meet the sheet's box.
bool pe_foaie(const calcul::Calcul& calc, const model::Forma& f, const calcul::Cutie& c) {
    const calcul::Cutie b = calc.cutii.value(f.nume);
    if (calcul::in_limita(b))
        return b[0] >= c[0] - 0.01 && b[1] >= c[1] - 0.01 && b[2] <= c[2] + 0.01 &&
               b[3] <= c[3] + 0.01;
    const calcul::ValoriPtr v = calc.val.value(f.nume);
    if (!v) return false;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& [camp, axa] : model::pozitionale(f.tip)) {
        const auto it = v->constFind(camp);
        if (it == v->cend() || !calcul::in_limita(*it)) continue;
        double& mic = axa == model::X ? x0 : y0;
        double& mare = axa == model::X ? x1 : y1;
        mic = std::min(mic, *it);
        mare = std::max(mare, *it);
    }
    return x0 <= c[2] && x1 >= c[0] && y0 <= c[3] && y1 >= c[1];
}

} // namespace

ZonaTinta zona_tintei(const editor::Editor& ed, const QStringList& tinta,
                      const std::vector<QStringList>& piese, double margine) {
    const model::Forma* m = mare(ed, tinta);
    ZonaTinta r;
    if (!m) return r;
    r.zona = poligon_plin(*m, *ed.calc);
    if (!r.zona) return r;
    // Rings of one shape that overlap (a sheet drawn with holes) are still
    // read by the even-odd rule, which can leave an invalid polygon.
    if (!geos::e_valid(r.zona.get())) r.zona = geos::tampon(r.zona.get(), 0.0);
    if (margine > 1e-9) r.zona = nest_engine::creste(r.zona.get(), -margine, 5.0);
    QSet<QString> de_asezat;
    for (const QStringList& u : piese)
        for (const QString& n : u)
            de_asezat.insert(n);
    if (!ed.calc->cutii.contains(m->nume)) return r;
    const auto c = ed.calc->cutii.value(m->nume);
    QSet<QString> vizibile;
    for (const model::Layer& l : ed.doc->layere)
        if (l.vizibil) vizibile.insert(l.nume);
    for (const model::FormaPtr& f : ed.doc->forme) {
        if (f->nume == m->nume || de_asezat.contains(f->nume) || !vizibile.contains(f->layer) ||
            !ed.calc->cutii.contains(f->nume))
            continue;
        // Its box may be NaN, which every comparison below lets through. The
        // report names it only when it lies on the sheet: a shape in error
        // elsewhere in the drawing was never part of the job.
        if (_in_eroare(ed, f->nume)) {
            if (pe_foaie(*ed.calc, *f, c)) r.in_eroare.append(f->nume);
            continue;
        }
        const auto b = ed.calc->cutii.value(f->nume);
        if (b[0] < c[0] - 0.01 || b[1] < c[1] - 0.01 || b[2] > c[2] + 0.01 || b[3] > c[3] + 0.01)
            continue;
        const geos::Geometrie s0 = _suprafata(*f, *ed.calc);
        const Geo s = _plin(s0.get());
        if (s && !geos::e_gol(r.zona.get()) && geos::intersecteaza(s.get(), r.zona.get()))
            r.obstacole.push_back(clona(s));
    }
    return r;
}

Geo _contur_piesa(const editor::Editor& ed, const QStringList& nume) {
    std::vector<geos::Geometrie> s;
    for (const QString& n : nume)
        if (const model::Forma* f = ed.doc->forma(n))
            if (geos::Geometrie g = _suprafata_sau_cutie(ed, *f); !goala(g))
                s.push_back(std::move(g));
    if (s.empty()) return {};
    const geos::Geometrie u = uniune(std::move(s));
    return _plin(u.get());
}

// --- writing the result back ---

namespace {

// Whether no placed unit depends, through formulas or locks, on a shape of
// another placed unit, and no copy rule is regenerated between them. Then a
// unit's turn and move read the same values before the first move as after
// the last, and one recalculation at the end gives what one after each step
// would.
bool apart(editor::Editor& ed, const std::vector<QStringList>& piese,
           const DictOrdonat<int, Plasare>& asezari) {
    if (reguli::are_reguli(*ed.doc)) return false;
    QHash<QString, int> unitatea;
    for (const auto& [i, pl] : asezari)
        for (const QString& n : piese.at(static_cast<size_t>(i)))
            unitatea.insert(n, i);
    for (const auto& [i, pl] : asezari)
        for (const QString& n : piese.at(static_cast<size_t>(i)))
            for (const QString& d : ed.depind_de(n)) {
                const auto it = unitatea.constFind(d);
                if (it != unitatea.cend() && *it != i) return false;
            }
    return true;
}

} // namespace

QStringList aplica(editor::Editor& ed, const std::vector<QStringList>& piese,
                   const DictOrdonat<int, Plasare>& asezari, bool texte_citibile) {
    QStringList blocate, rotite;
    // The window hears of the result once, not after every step.
    auto un = ed.un_schimbat();
    // A recalculation after every turn and move walks the whole drawing
    // twice per unit; units apart need only the last.
    const bool o_data = apart(ed, piese, asezari);
    for (const auto& [i, pl] : asezari) {
        const QStringList& nume = piese.at(static_cast<size_t>(i));
        if (std::fabs(pl.unghi) > 1e-9) {
            const auto prep = ed.pregateste_rotire(nume);
            if (o_data)
                ed._roteste_la(prep, pl.unghi, 0.0, 0.0);
            else
                ed.roteste_la(prep, pl.unghi, 0.0, 0.0);
            rotite.append(nume);
        }
        blocate.append(o_data ? ed._muta(ed.originale(nume), pl.dx, pl.dy)
                              : ed.muta(ed.originale(nume), pl.dx, pl.dy));
    }
    if (o_data && !asezari.empty()) ed.recalculeaza();
    if (texte_citibile && !rotite.isEmpty()) texte::intoarce(ed, rotite, false, false);
    return blocate;
}

QStringList copie_tinta(editor::Editor& ed, const QStringList& tinta, int k, double distanta) {
    double x1 = 0, x2 = 0;
    bool primul = true;
    for (const QString& n : tinta) {
        if (!ed.calc->cutii.contains(n)) continue;
        const auto c = ed.calc->cutii.value(n);
        x1 = primul ? c[0] : std::min(x1, c[0]);
        x2 = primul ? c[2] : std::max(x2, c[2]);
        primul = false;
    }
    QList<model::Json> date;
    for (const QString& n : tinta)
        if (const model::Forma* f = ed.doc->forma(n)) date.append(f->to_dict());
    ed._pune_copii(date, k * ((x2 - x1) + distanta), 0.0);
    return ed.selectie;
}

} // namespace nesting
