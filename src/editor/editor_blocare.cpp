/*
 * Links shapes by distances between the sides of their boxes, and moves, resizes, turns and adds
 * shapes around those links. The methods read boxes and values from the last pass in calc, change
 * texts in doc, and need a new pass before a changed position can be measured again. A reverse map
 * of references tells which shapes depend on which, and a lock that would close a circle is
 * refused through it. Methods meant for dragging restart from a saved original, so their arguments
 * are totals and not steps. The underscored helpers mostly leave remembering the state to their
 * callers.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "editor/reguli.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "model/poze.h"

#include <algorithm>
#include <cmath>

namespace editor {

using model::Forma;
using model::FormaPtr;
using model::Intrare;
using model::Json;
using namespace intern;

// ---------------------------------------------------------------------------
// References, locking, parametric mode, adding shapes, moves, rotation

namespace {

using model::CERC;

// Matches a name followed by a dot, as in "2*Usa.w", but not the number "1.5", since a name starts
// with a letter or underscore. It has no capture group and serves only to test whether a text
// refers to something.
const QRegularExpression& ref_fara_grup() {
    static const QRegularExpression r(QStringLiteral(R"((?<![\w.])[A-Za-z_]\w*\.)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r;
}

// Adds to the set without clearing it, so one set can collect names from many texts. The names
// need not belong to existing shapes; callers that care look them up in the document.
void nume_din(const QString& t, QSet<QString>& r) {
    auto it = _REF_FORMA().globalMatch(t);
    while (it.hasNext())
        r.insert(it.next().captured(1));
}

// Visits the field texts and at most the first four texts of each point. Distances of locks are
// not visited, so _referinte goes through those itself.
template <class F> void texte_campuri_puncte(const Forma& f, F&& fn) {
    for (const auto& [k, v] : f.campuri) {
        (void)k;
        fn(v);
    }
    for (const PunctText& p : f.puncte)
        for (qsizetype k = 0; k < std::min<qsizetype>(p.size(), 4); ++k)
            fn(p[k]);
}

// A missing edge counts as "st", and a name the table does not know gives index 0.
int index_muchie(const std::optional<QString>& m) {
    return calcul::INDEX_MUCHIE().valoare(m.value_or(QStringLiteral("st")), 0);
}

// An unknown side throws instead of falling back to a default, because the index and sign found
// here decide which edge is measured and in which direction.
const model::Latura& latura_de(const QString& l) {
    const model::Latura* p = model::LATURI().gaseste(l);
    if (!p) throw model::EroareCheie(QStringLiteral("'%1'").arg(l));
    return *p;
}

} // namespace

// Collects direct references from locks, fields, points and the distance texts of locks. Unlike
// legaturi, it keeps names for which no shape exists. Plain numbers cannot hold a name, so they
// skip the pattern search.
QSet<QString> Editor::_referinte(const Forma& f) const {
    QSet<QString> r;
    for (const auto& [l, c] : f.cote) {
        (void)l;
        r.insert(c.ref);
    }
    auto cauta = [&r](const QString& t) {
        if (!t.isEmpty() && !formule::numar_simplu(t)) nume_din(t, r);
    };
    texte_campuri_puncte(f, cauta);
    for (const auto& [l, c] : f.cote) {
        (void)l;
        cauta(c.d.value_or(QString()));
    }
    return r;
}

// Reports only existing shapes named in fields and points. Locks are left out, so a shape that is
// merely locked to another gives an empty set and dezleaga passes it by.
QSet<QString> Editor::legaturi(const Forma& f) const {
    QSet<QString> gasite;
    texte_campuri_puncte(f, [&gasite](const QString& t) { nume_din(t, gasite); });
    QSet<QString> r;
    for (const QString& n : gasite)
        if (doc->forma(n)) r.insert(n);
    return r;
}

// Maps each name to the shapes that refer to it directly; depind_de follows the chains from there.
HartaInversa Editor::_inversa() const {
    HartaInversa inv;
    const auto& independente = calc->_stampile;
    for (const FormaPtr& f : doc->forme) {
        const calcul::StampilaPtr* st = independente.gaseste(f->nume);
        // A shape with a stamp in the pass is taken to have no references in its texts, which
        // saves parsing them. Locks, rules and copy links are tested here as well, because they
        // tie a shape to others without a formula.
        if (st && *st && f->cote.empty() && !are_regula(*f) && !e_copie(*f)) continue;
        for (const QString& r : _referinte(*f))
            inv[r].insert(f->nume);
        // A copy follows its source, and also the shape that the source's rule names under "ref".
        // Both need an entry, or a change to either would not lead to the copy.
        if (e_copie(*f)) {
            inv[*f->copie_de].insert(f->nume);
            if (const Forma* s = doc->forma(*f->copie_de); s && are_regula(*s)) {
                auto it = s->regula->find("ref");
                if (it != s->regula->end() && it->is_string() && !it->get<std::string>().empty())
                    inv[QString::fromStdString(it->get<std::string>())].insert(f->nume);
            }
        }
    }
    return inv;
}

// Gives the shape itself and whatever depends on it, directly or through others: if B refers to A
// and C to B, the result for A is A, B and C. Names already found are not pushed again, so the
// walk ends even on circular references.
QSet<QString> Editor::depind_de(const QString& nume, const HartaInversa* inv) {
    if (!inv) {
        // The map built here is reused as long as calc is the same pass object. Callers that add
        // links between passes hand in a map of their own.
        if (_inv.first != calc.get()) _inv = {calc.get(), _inversa()};
        inv = &_inv.second;
    }
    QSet<QString> r{nume};
    QStringList stiva{nume};
    while (!stiva.isEmpty()) {
        const QString n = stiva.takeLast();
        auto it = inv->constFind(n);
        if (it == inv->cend()) continue;
        for (const QString& m : *it)
            if (!r.contains(m)) {
                r.insert(m);
                stiva.append(m);
            }
    }
    return r;
}

// Replaces texts that name other shapes with their values from the last pass, so the shapes stay
// in place. Locks are not touched. When nothing is linked, it returns before the state is
// remembered.
void Editor::dezleaga(const QStringList& nume, bool memo) {
    QList<FormaPtr> forme;
    for (const QString& n : nume)
        if (FormaPtr f = doc->forma_ptr(n); f && !legaturi(*f).isEmpty()) forme.append(f);
    if (forme.isEmpty()) return;
    if (memo) memoreaza();
    auto numeste = [this](const QString& t) {
        QSet<QString> r;
        nume_din(t, r);
        for (const QString& n : r)
            if (doc->forma(n)) return true;
        return false;
    };
    for (const FormaPtr& f : forme) {
        if (f->tip == POLILINIE) {
            bool legata = false;
            for (const PunctText& p : f->puncte)
                for (qsizetype k = 0; k < std::min<qsizetype>(p.size(), 4) && !legata; ++k)
                    legata = numeste(p[k]);
            // One linked text is enough to replace all the points with calculated ones. Position
            // and size are then written from the same pass, so that points and fields agree.
            if (legata) {
                f->puncte = _puncte_calculate(f->nume);
                for (const char* c : {"x", "y", "w", "h"}) {
                    const QString k = QString::fromLatin1(c);
                    f->campuri.seteaza(k, formule::fmt(calc->valoare(f->nume, k)));
                }
            }
        }
        // A field "Usa.x + 10" with Usa.x at 50 becomes the number 60. The values come from the
        // pass made before the loop, so the order of the shapes does not matter.
        for (auto&& [k, v] : f->campuri)
            if (ref_fara_grup().match(v).hasMatch()) v = formule::fmt(calc->valoare(f->nume, k));
    }
    recalculeaza();
}

// -- free distances --

std::optional<Libera> Editor::cota_libera(const QString& nume, const QString& latura) {
    // An empty answer is cached too, so a side with nothing in front of it is not searched again
    // on each request.
    const QPair<QString, QString> cheie{nume, latura};
    auto it = _libere.constFind(cheie);
    if (it != _libere.cend()) return *it;
    auto r = _cota_libera(nume, latura);
    _libere.insert(cheie, r);
    return r;
}

// Looks outward from one side for the nearest edge of a visible shape. With sign 1 and the side at
// 30, an edge at 10 is 20 away, while an edge at 50 gives -20 and lies behind.
std::optional<Libera> Editor::_cota_libera(const QString& nume, const QString& latura) {
    const Forma* f = doc->forma(nume);
    auto ic = calc->cutii.constFind(nume);
    if (!f || ic == calc->cutii.cend()) return std::nullopt;
    const calcul::Cutie c = *ic;
    const model::Latura& l = latura_de(latura);
    const double p = c[static_cast<size_t>(l.index)];
    const double s = l.semn;
    // Shapes that depend on this one cannot be lock targets, since that would be circular. The set
    // also holds the shape itself, whose own edges must not be found.
    const QSet<QString> exclus = depind_de(nume);
    const auto tabel = _cutii_vizibile();
    if (tabel->nume.isEmpty()) return std::nullopt;
    const bool pe_x = l.axa == QStringLiteral("x");
    // Across the axis: the other axis's low and high box indices.
    const size_t lo = pe_x ? 1 : 0;
    const size_t hi = pe_x ? 3 : 2;
    const size_t e0 = pe_x ? 0 : 1;
    const size_t e1 = pe_x ? 2 : 3;
    const double inf = std::numeric_limits<double>::infinity();
    double dmin = inf;
    std::vector<std::array<double, 2>> D(tabel->cutii.size(), {inf, inf});
    for (size_t i = 0; i < tabel->cutii.size(); ++i) {
        const calcul::Cutie& b = tabel->cutii[i];
        // The other box has to share some span with this one across the axis. The tolerance lets
        // boxes that merely touch count as facing each other.
        if (!(b[lo] < c[hi] + 1e-6 && b[hi] > c[lo] - 1e-6)) continue;
        if (exclus.contains(tabel->nume[static_cast<qsizetype>(i)])) continue;
        const double d0 = (p - b[e0]) * s;
        const double d1 = (p - b[e1]) * s;
        // Edges behind the side become infinite and drop out of the minimum. A negative distance
        // within the tolerance stays in the running and is raised to zero when returned.
        D[i] = {d0 < -1e-6 ? inf : d0, d1 < -1e-6 ? inf : d1};
        dmin = std::min({dmin, D[i][0], D[i][1]});
    }
    if (!std::isfinite(dmin)) return std::nullopt;
    // Among edges equally near within the tolerance, the first shape in the table wins, and its
    // low edge comes before its high one. This keeps the choice the same from one call to the
    // next.
    for (size_t i = 0; i < D.size(); ++i)
        for (size_t k = 0; k < 2; ++k)
            if (D[i][k] <= dmin + 1e-6) {
                const QString muchie =
                    pe_x ? (k == 0 ? QStringLiteral("st") : QStringLiteral("dr"))
                         : (k == 0 ? QStringLiteral("jos") : QStringLiteral("sus"));
                return Libera{tabel->nume[static_cast<qsizetype>(i)], muchie,
                              std::max(D[i][k], 0.0)};
            }
    return std::nullopt;
}

// Returns the boxes of shapes on visible layers, rebuilt only when the pass number or the set of
// visible layers changes. A table already handed out is never altered: an update works on a copy,
// so holders of the old pointer keep a consistent view.
std::shared_ptr<const Editor::CutiiVizibile> Editor::_cutii_vizibile() {
    QSet<QString> vizibile;
    for (const model::Layer& l : doc->layere)
        if (l.vizibil) vizibile.insert(l.nume);
    if (_cutii_v && _cutii_v->numar == calc->numar && _cutii_v->vizibile == vizibile)
        return _cutii_v->tabel;
    std::shared_ptr<const CutiiVizibile> tabel;
    // Patching is allowed only when the cached table belongs to the pass just before this one, the
    // visible layers are the same and each redone shape is already in the index. A redone shape
    // missing from the index, such as one on a hidden layer, leads to the full build.
    if (_cutii_v && calc->numar_anterior && _cutii_v->numar == *calc->numar_anterior &&
        _cutii_v->vizibile == vizibile && calc->doar_refacute &&
        std::all_of(calc->refacute.cbegin(), calc->refacute.cend(),
                    [&](const QString& n) { return _cutii_v->tabel->index.contains(n); })) {
        auto t = std::make_shared<CutiiVizibile>(*_cutii_v->tabel);
        for (const QString& n : calc->refacute)
            if (auto it = calc->cutii.constFind(n); it != calc->cutii.cend())
                t->cutii[static_cast<size_t>(t->index.value(n))] = *it;
        tabel = std::move(t);
    } else {
        auto t = std::make_shared<CutiiVizibile>();
        t->cutii.reserve(static_cast<size_t>(doc->forme.size()));
        for (const FormaPtr& f : doc->forme) {
            if (!vizibile.contains(f->layer)) continue;
            auto it = calc->cutii.constFind(f->nume);
            if (it == calc->cutii.cend()) continue;
            t->nume.append(f->nume);
            t->cutii.push_back(*it);
        }
        // A pass over the same shapes keeps the name index: building it is
        // most of the cost on a large drawing.
        if (_cutii_v && _cutii_v->tabel->nume == t->nume) {
            t->nume = _cutii_v->tabel->nume;
            t->index = _cutii_v->tabel->index;
        } else {
            t->index.reserve(t->nume.size());
            for (qsizetype i = 0; i < t->nume.size(); ++i)
                t->index.insert(t->nume[i], i);
        }
        tabel = std::move(t);
    }
    _cutii_v = CacheCutii{calc->numar, vizibile, tabel};
    return tabel;
}

// -- locking and unlocking sides --

std::optional<QString> Editor::blocheaza(const QString& nume, const QString& latura,
                                         const std::optional<QString>& ref_dat,
                                         const std::optional<QString>& muchie_data, bool cu_pas,
                                         const HartaInversa* inv) {
    // An empty result means that the lock was made or that the shape does not exist; a text gives
    // the reason for a refusal. Without a given reference, the nearest edge found by cota_libera
    // is used.
    Forma* f = doc->forma(nume);
    if (!f) return std::nullopt;
    const model::Latura& l = latura_de(latura);
    QString ref;
    QString muchie;
    if (!ref_dat) {
        auto libera = cota_libera(nume, latura);
        if (!libera) return limbi::tr("There is nothing on that side to lock to.");
        ref = libera->ref;
        muchie = libera->muchie;
    } else {
        ref = *ref_dat;
        muchie = muchie_data.value_or(latura);
    }
    // The dependents include the shape itself, so locking a shape to itself is refused as well. If
    // B is already locked to A, a lock from A to B stops here.
    if (depind_de(nume, inv).contains(ref))
        return limbi::tr("{ref} already depends on {name}: this would be a circular reference.",
                         {{"ref", ref}, {"name", nume}});
    if (cu_pas) memoreaza();
    // The distance is measured as things stand, so locking does not move the shape: a side at 30
    // and a reference edge at 10 with sign 1 store 20. Both boxes come from the last pass, so
    // earlier edits must have been recalculated.
    const double p = calc->cutii.value(nume)[static_cast<size_t>(l.index)];
    const double e = calc->cutii.value(ref)[static_cast<size_t>(index_muchie(muchie))];
    _inainte_de_cote(*f);
    f->cote.seteaza(latura, model::CotaBlocata{ref, muchie, formule::fmt((p - e) * l.semn)});
    if (cu_pas) recalculeaza();
    return std::nullopt;
}

// Only shapes that have locks are collected, and the state is not remembered when there are none.
void Editor::deblocheaza(const QStringList& nume, const QStringList& laturi) {
    QList<FormaPtr> forme;
    for (const QString& n : nume)
        if (FormaPtr f = doc->forma_ptr(n); f && !f->cote.empty()) forme.append(f);
    if (forme.isEmpty()) return;
    memoreaza();
    for (const FormaPtr& f : forme) {
        QStringList l = laturi;
        // An empty list means all locked sides. Their names are copied out first, so that cote is
        // not being walked while _scoate_cote changes it.
        if (l.isEmpty())
            for (const auto& [k, c] : f->cote) {
                (void)c;
                l.append(k);
            }
        _scoate_cote(*f, l);
    }
    recalculeaza();
}

// Changes the distance of an existing lock; a side without a lock is ignored. The text is checked
// first, and one equal to the stored distance returns before the state is remembered. A missing
// distance compares as "0".
std::optional<QString> Editor::seteaza_cota(const QString& nume, const QString& latura,
                                            const QString& text) {
    Forma* f = doc->forma(nume);
    if (!f || !f->cote.contine(latura)) return std::nullopt;
    if (auto e = _verifica_camp(text)) return e;
    const QString t = _normal(text);
    model::CotaBlocata* c = f->cote.gaseste(latura);
    if (c->d.value_or(QStringLiteral("0")) == t) return std::nullopt;
    memoreaza();
    c->d = t;
    recalculeaza();
    return std::nullopt;
}

// The flag matters once both sides of an axis are locked: mod_parametric then reports centru when
// it is set, and intinde for a type that can stretch when it is not.
void Editor::seteaza_fix(const QString& nume, const QString& axa, bool fix) {
    Forma* f = doc->forma(nume);
    if (!f || f->fixe.contains(axa) == fix) return;
    memoreaza();
    _inainte_de_cote(*f);
    if (fix)
        f->fixe.append(axa);
    else
        f->fixe.removeAll(axa);
    recalculeaza();
}

// -- closed shapes and containers --

std::vector<Editor::Inchisa> Editor::_inchise() const {
    std::vector<Inchisa> r;
    for (const FormaPtr& f : doc->forme) {
        if (!_e_inchisa(*f)) continue;
        auto it = calc->cutii.constFind(f->nume);
        if (it == calc->cutii.cend()) continue;
        r.push_back({_arie(*it), f->nume, *it});
    }
    // Ascending area is what lets container begin with a binary search and stop at the first,
    // smallest match. The name breaks ties, so equal areas keep a fixed order.
    std::sort(r.begin(), r.end(), [](const Inchisa& a, const Inchisa& b) {
        return a.arie != b.arie ? a.arie < b.arie : a.nume < b.nume;
    });
    return r;
}

// Finds the smallest closed shape whose box holds this shape's box, passing over its dependents.
// The map and the sorted list can be handed in, which saves building them again for every shape in
// a loop.
std::optional<QString> Editor::container(const QString& nume, const HartaInversa* inv,
                                         const std::vector<Inchisa>* inchise) {
    const Forma* f = doc->forma(nume);
    auto ic = calc->cutii.constFind(nume);
    if (!f || ic == calc->cutii.cend()) return std::nullopt;
    const calcul::Cutie c = *ic;
    const double a0 = _arie(c);
    const bool inchisa = _e_inchisa(*f);
    const QSet<QString> exclus = depind_de(nume, inv);
    std::vector<Inchisa> proprii;
    if (!inchise) {
        proprii = _inchise();
        inchise = &proprii;
    }
    // A box with a smaller area cannot hold this one, so the search skips straight to areas that
    // are at least as large, less the tolerance.
    auto it = std::lower_bound(inchise->begin(), inchise->end(), a0 - 1e-6,
                               [](const Inchisa& e, double a) { return e.arie < a; });
    for (; it != inchise->end(); ++it) {
        if (exclus.contains(it->nume)) continue;
        const calcul::Cutie& k = it->cutie;
        if (!(k[0] <= c[0] + 1e-6 && k[1] <= c[1] + 1e-6 && k[2] >= c[2] - 1e-6 &&
              k[3] >= c[3] - 1e-6))
            continue;
        // A closed shape needs a container of larger area; otherwise two closed shapes with equal
        // boxes could each take the other. An open shape may take a closed one whose box is the
        // same size as its own.
        if (it->arie > a0 + 1e-6 || !inchisa) return it->nume;
    }
    return std::nullopt;
}

// -- automatic locking --

int Editor::_blocheaza_auto(const QStringList& nume, bool noi) {
    // Locks the free sides of each shape to its container and returns how many locks were made.
    // Unless the mode for new shapes applies, no pass is run here, so the caller has to
    // recalculate.
    int n = 0;
    HartaInversa inv = _inversa();
    const std::vector<Inchisa> inchise = _inchise();
    QStringList ordine = nume;
    // Larger shapes come first, so a container gets its own links before the shapes inside it. The
    // stable sort keeps the given order for equal areas.
    std::stable_sort(ordine.begin(), ordine.end(), [this](const QString& a, const QString& b) {
        return _arie(calc->cutii.value(a)) > _arie(calc->cutii.value(b));
    });
    for (const QString& nm : ordine) {
        Forma* f = doc->forma(nm);
        if (!f) continue;
        const std::optional<QString> ref = container(nm, &inv, &inchise);
        if (!ref) continue;
        for (const auto& [l, date] : model::LATURI()) {
            (void)date;
            // Sides that are already locked keep their reference and distance. Since blocheaza
            // returns a text on refusal, only an empty result is counted.
            if (f->cote.contine(l)) continue;
            if (!blocheaza(nm, l, *ref, l, false, &inv)) ++n;
        }
        // The map was built before these locks existed. Without this entry, the circular check for
        // later shapes in the loop would not know that this one now depends on its container.
        inv[*ref].insert(nm);
    }
    // New shapes can be reduced from four locks to the nearer side on each axis, or to both sides
    // when centred. The pass has to run first, because _seteaza_mod measures boxes. The returned
    // count is still that of the locks made before the reduction.
    if (noi && forme_noi_pastreaza && n > 0) {
        recalculeaza();
        QStringList blocate;
        for (const QString& nm : nume)
            if (const Forma* f = doc->forma(nm); f && !f->cote.empty()) blocate.append(nm);
        const QString aproape = QStringLiteral("aproape");
        (void)_seteaza_mod(blocate, aproape, aproape);
    }
    return n;
}

void Editor::blocheaza_auto(const QStringList& nume) {
    memoreaza();
    const int n = _blocheaza_auto(nume, false);
    recalculeaza();
    if (n == 1)
        Q_EMIT mesaj(limbi::tr("1 dimension locked."));
    else if (n > 0)
        Q_EMIT mesaj(limbi::tr("{n} dimensions locked.", {{"n", n}}));
    else
        Q_EMIT mesaj(limbi::tr("Nothing to lock: the shapes are not inside another closed shape."));
}

// -- per-axis parametric modes --

std::pair<QString, QString> Editor::mod_parametric(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    if (!f) return {QStringLiteral("liber"), QStringLiteral("liber")};
    QString r[2];
    int i = 0;
    // The mode is not stored but read back from the locks: none is liber, one gives the name of
    // that side, and two give intinde or centru depending on the type and the fix flag. The result
    // relies on the table listing x before y.
    for (const auto& [axa, laturi] : LATURI_AXA()) {
        const bool a = f->cote.contine(laturi.first);
        const bool b = f->cote.contine(laturi.second);
        if (a && b)
            r[i] = model::SE_INTINDE().contains(f->tip) && !f->fixe.contains(axa)
                       ? QStringLiteral("intinde")
                       : QStringLiteral("centru");
        else if (a)
            r[i] = laturi.first;
        else if (b)
            r[i] = laturi.second;
        else
            r[i] = QStringLiteral("liber");
        ++i;
    }
    return {r[0], r[1]};
}

namespace {

// No mode means that the axis stays as it is. A side name is valid only on its own axis, so "st"
// asked for y throws. The check runs before the state is remembered, so a wrong mode changes
// nothing.
void verifica_mod(const std::optional<QString>& mod, const std::pair<QString, QString>& laturi) {
    if (!mod) return;
    static const QStringList moduri{QStringLiteral("liber"), QStringLiteral("intinde"),
                                    QStringLiteral("centru"), QStringLiteral("aproape")};
    if (moduri.contains(*mod) || *mod == laturi.first || *mod == laturi.second) return;
    throw model::EroareCheie(QStringLiteral("'%1'").arg(*mod));
}

} // namespace

QString Editor::seteaza_mod_parametric(const QStringList& nume, const std::optional<QString>& mod_x,
                                       const std::optional<QString>& mod_y) {
    verifica_mod(mod_x, LATURI_AXA().valoare(QStringLiteral("x")));
    verifica_mod(mod_y, LATURI_AXA().valoare(QStringLiteral("y")));
    QStringList pastrate;
    for (const QString& n : nume)
        if (doc->forma(n)) pastrate.append(n);
    if (pastrate.isEmpty()) return limbi::tr("Select the shapes first.");
    memoreaza();
    const QStringList sarite = _seteaza_mod(pastrate, mod_x, mod_y);
    recalculeaza();
    const qsizetype schimbate = pastrate.size() - sarite.size();
    QString t = schimbate == 1 ? limbi::tr("1 shape changed.")
                               : limbi::tr("{n} shapes changed.", {{"n", schimbate}});
    if (!sarite.isEmpty()) {
        t += limbi::tr(" Not linked (not inside another closed shape): ");
        t += sarite.mid(0, 6).join(QStringLiteral(", "));
        if (sarite.size() > 6) t += QStringLiteral(" ...");
    }
    return t;
}

QStringList Editor::_seteaza_mod(const QStringList& forme, const std::optional<QString>& mod_x,
                                 const std::optional<QString>& mod_y) {
    QStringList sarite;
    const HartaInversa inv = _inversa();
    const std::vector<Inchisa> inchise = _inchise();
    for (const QString& nm : forme) {
        FormaPtr f = doc->forma_ptr(nm);
        if (!f) continue;
        std::optional<QString> ref;
        // The reference is taken from the first existing lock before any lock is removed. Changing
        // the mode therefore keeps the shape tied to the same partner, and a container is looked
        // for only when there is no lock yet.
        if (!f->cote.empty()) ref = f->cote.begin()->second.ref;
        const std::optional<QString> cereri[2] = {mod_x, mod_y};
        int i = 0;
        for (const auto& [axa, laturi] : LATURI_AXA()) {
            std::optional<QString> mod = cereri[i++];
            const auto& [lo, hi] = laturi;
            if (!mod) continue;
            // Freeing an axis needs no reference, so it also works for shapes that lie in no
            // container.
            if (*mod == QStringLiteral("liber")) {
                _scoate_cote(*f, {lo, hi});
                f->fixe.removeAll(axa);
                continue;
            }
            if (!ref) ref = container(nm, &inv, &inchise);
            if (!ref) {
                if (!sarite.contains(nm)) sarite.append(nm);
                break;
            }
            // The nearest side is resolved to a side name or to centru before the sides are
            // chosen, so the steps below see only definite modes.
            if (*mod == QStringLiteral("aproape")) mod = _latura_apropiata(nm, *ref, axa);
            const bool ambele =
                *mod == QStringLiteral("intinde") || *mod == QStringLiteral("centru");
            QStringList dorite = ambele ? QStringList{lo, hi} : QStringList{*mod};
            QStringList scoase;
            for (const QString& l : {lo, hi})
                if (!dorite.contains(l)) scoase.append(l);
            _scoate_cote(*f, scoase);
            for (const QString& l : dorite) {
                if (f->cote.contine(l)) continue;
                // A new lock stores the distance measured in the last pass. Removing or adding
                // locks may have changed the fields since then, so a fresh pass comes before each
                // measurement.
                recalculeaza();
                (void)blocheaza(nm, l, *ref, l, false, &inv);
            }
            // With both sides locked, this flag alone separates centru from intinde. It is
            // therefore cleared for every other mode, or a stretched shape would keep reading back
            // as centred.
            const bool centru = *mod == QStringLiteral("centru");
            if (centru && !f->fixe.contains(axa)) f->fixe.append(axa);
            if (!centru) f->fixe.removeAll(axa);
        }
    }
    return sarite;
}

// Compares the gaps at the two ends of the axis; index i + 2 is the high edge. In a container from
// 0 to 100, a shape from 10 to 40 has gaps of 10 and 60 and takes the low side, while one from 35
// to 65 has equal gaps and is centred.
QString Editor::_latura_apropiata(const QString& nume, const QString& ref,
                                  const QString& axa) const {
    const calcul::Cutie c = calc->cutii.value(nume);
    const calcul::Cutie r = calc->cutii.value(ref);
    const size_t i = axa == QStringLiteral("x") ? 0 : 1;
    const auto laturi = LATURI_AXA().valoare(axa);
    const double d_lo = c[i] - r[i];
    const double d_hi = r[i + 2] - c[i + 2];
    if (std::abs(d_lo - d_hi) <= CENTRU_TOLERANTA) return QStringLiteral("centru");
    return d_lo < d_hi ? laturi.first : laturi.second;
}

// -- moving shapes --

Editor::Originale Editor::originale(const QStringList& nume) const {
    // Fields and locks are saved together because a move may write to either: a locked axis
    // changes its distances, a free one its position fields.
    Originale r;
    for (const QString& n : nume)
        if (const Forma* f = doc->forma(n)) r.seteaza(n, {f->campuri, f->cote});
    return r;
}

// With doar_ele, the pass is given only the names of the moved shapes; otherwise it is a general
// one. The returned texts name what could not be moved.
QStringList Editor::muta(const Originale& rec, double dx, double dy, bool doar_ele) {
    QStringList blocate = _muta(rec, dx, dy);
    if (doar_ele) {
        QSet<QString> mutate;
        for (const auto& [n, v] : rec) {
            (void)v;
            mutate.insert(n);
        }
        recalculeaza(mutate);
    } else {
        recalculeaza();
    }
    return blocate;
}

QStringList Editor::_muta(const Originale& rec, double dx, double dy) {
    QStringList blocate;
    QSet<QString> mutate;
    for (const auto& [n, v] : rec) {
        (void)v;
        mutate.insert(n);
    }
    for (const auto& [n, v] : rec) {
        Forma* f = doc->forma(n);
        if (!f) continue;
        // Restoring the saved values makes dx and dy totals from the start: calls with 5 and then
        // 8 move the shape by 8, not by 13.
        f->campuri = v.first;
        f->cote = v.second;
        const auto* axe = model::CAMPURI_AXA().gaseste(f->tip);
        const std::pair<QString, double> deplasari[2] = {{QStringLiteral("x"), dx},
                                                         {QStringLiteral("y"), dy}};
        for (const auto& [axa, t] : deplasari) {
            if (std::abs(t) < 1e-12) continue;
            const auto& [lo, hi] = LATURI_AXA().valoare(axa);
            bool blocata = false;
            for (const QString& l : {lo, hi}) {
                model::CotaBlocata* c = f->cote.gaseste(l);
                if (!c) continue;
                blocata = true;
                // When the reference moves as well, the shape follows it through the unchanged
                // distance. Adjusting the distance too would move it twice.
                if (mutate.contains(c->ref)) continue;
                const model::Latura& lat = latura_de(l);
                // The sign turns a shift into a change of distance, matching the way blocheaza
                // measures it: a move of 5 adds 5 with sign 1 and takes 5 off with sign -1. A
                // distance that cannot be adjusted stays as it is and is reported.
                if (auto d = formule::adauga(c->d.value_or(QStringLiteral("0")), t * lat.semn))
                    c->d = *d;
                else
                    blocate.append(limbi::tr("{n}: dimension {side}",
                                             {{"n", n}, {"side", lat.eticheta.toLower()}}));
            }
            // On a locked axis the lock sets the position, so the fields are left alone even if
            // the distance could not be changed.
            if (blocata || !axe) continue;
            const model::CampuriAxa* ca = axe->gaseste(axa);
            if (!ca) continue;
            // A type with position fields moves by those alone. One without them has each of its
            // extent fields shifted by the same amount, which keeps the differences between them.
            const QStringList& campuri = ca->pozitie.isEmpty() ? ca->intindere : ca->pozitie;
            for (const QString& c : campuri) {
                if (auto nou = formule::adauga(f->campuri.valoare(c, QStringLiteral("0")), t))
                    f->campuri.seteaza(c, *nou);
                else
                    blocate.append(n + u'.' + c);
            }
        }
    }
    return blocate;
}

void Editor::muta_cu(double dx, double dy) {
    if (selectie.isEmpty()) return;
    // Shapes beyond the size limit have no place to move from: they keep
    // the values the file gave them.
    QStringList de_mutat;
    for (const QString& n : selectie)
        if (!calc->peste_limita.contains(n)) de_mutat.append(n);
    if (de_mutat.isEmpty()) return;
    // The state has to be captured before the move, since memoreaza receives it only afterwards.
    Stare s = stare();
    const QStringList blocate = muta(originale(de_mutat), dx, dy, true);
    memoreaza(std::move(s));
    noteaza(selectie, transformari::translatie(dx, dy));
    if (!blocate.isEmpty())
        Q_EMIT mesaj(limbi::tr("Not moved (they are formulas): ") +
                     blocate.join(QStringLiteral(", ")));
}

// -- resizing --

Editor::OriginalRedim Editor::original_redim(const QString& nume) const {
    // The variables are saved along with the fields, because a resize can write the new size into
    // a variable instead of a field.
    OriginalRedim r;
    if (const Forma* f = doc->forma(nume)) r.campuri = f->campuri;
    r.variabile = doc->variabile;
    r.cutie = calc->cutii.value(nume);
    return r;
}

QStringList Editor::redimensioneaza(const QString& nume, const OriginalRedim& orig,
                                    const calcul::Cutie& cut_noua) {
    Forma* f = doc->forma(nume);
    if (!f) return {};
    QStringList blocate = _redimensioneaza(*f, orig, cut_noua);
    recalculeaza();
    return blocate;
}

QStringList Editor::_redimensioneaza(Forma& forma, const OriginalRedim& orig,
                                     const calcul::Cutie& cut_noua) {
    Forma* f = &forma;
    const QString& nume = f->nume;
    // Fields and variables go back to their saved values first, so the result depends only on the
    // requested box and not on earlier moves of the same drag.
    f->campuri = orig.campuri;
    doc->variabile = orig.variabile;
    if (f->tip == CERC) return _redimensioneaza_cerc(*f, cut_noua);
    QStringList blocate;
    const auto condusa = calcul::campuri_din_cote(*f);
    const auto valori = [](const calcul::Cutie& c) {
        return std::array<double, 4>{c[0], c[1], c[2] - c[0], c[3] - c[1]};
    };
    const auto noi = valori(cut_noua);
    const auto vechi = valori(orig.cutie);
    const QString campuri[4] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                                QStringLiteral("h")};
    for (size_t i = 0; i < 4; ++i) {
        const QString& c = campuri[i];
        const double v = noi[i];
        // Values that did not change are not written, so a formula for the width survives a resize
        // that changes only the height.
        if (std::abs(v - vechi[i]) < 1e-9) continue;
        // A field driven by locks would be overruled by them, so it is reported with its reason
        // instead of being written.
        if (const QString* motiv = condusa.gaseste(c)) {
            blocate.append(nume + u'.' + c + QStringLiteral(" (") + *motiv + u')');
            continue;
        }
        const QString text = f->campuri.valoare(c, QStringLiteral("0"));
        if (formule::numar_simplu(text)) {
            f->campuri.seteaza(c, formule::fmt(v));
            continue;
        }
        const QString singur = formule::curata(text);
        // A field that is just the name of a variable passes its new value on: with w = "L" and L
        // = 80, a new width of 100 sets L to 100 and keeps the field. Other fields that use L
        // change with it. A variable that is itself a formula is refused.
        auto var = std::find_if(doc->variabile.begin(), doc->variabile.end(),
                                [&](const model::Variabila& x) { return x.nume == singur; });
        if (var != doc->variabile.end() && formule::numar_simplu(var->formula)) {
            var->formula = formule::fmt(v);
            continue;
        }
        blocate.append(nume + u'.' + c + QStringLiteral(" = ") + text);
    }
    return blocate;
}

// Centre and radii are written together, so a formula in one of these fields refuses the whole
// resize and leaves the circle at its saved values.
QStringList Editor::_redimensioneaza_cerc(Forma& f, const calcul::Cutie& cut_noua) {
    QStringList blocate;
    for (const char* c : {"cx", "cy", "r", "rx", "ry"}) {
        const QString k = QString::fromLatin1(c);
        const QString* t = f.campuri.gaseste(k);
        if (t && !formule::numar_simplu(*t))
            blocate.append(f.nume + u'.' + k + QStringLiteral(" = ") + *t);
    }
    if (blocate.isEmpty()) {
        // The lower limit keeps both radii positive when the box is flat or turned inside out.
        const double rx = std::max((cut_noua[2] - cut_noua[0]) / 2, 0.001);
        const double ry = std::max((cut_noua[3] - cut_noua[1]) / 2, 0.001);
        f.campuri.seteaza(QStringLiteral("cx"), formule::fmt((cut_noua[0] + cut_noua[2]) / 2));
        f.campuri.seteaza(QStringLiteral("cy"), formule::fmt((cut_noua[1] + cut_noua[3]) / 2));
        f.campuri.seteaza(QStringLiteral("r"), formule::fmt(rx));
        // A box of 40 by 40 stores just r = 20, while 40 by 20 stores r = 20, rx = 20 and ry = 10.
        // Once a shape has rx, both are updated even for equal radii, or the old values would
        // remain.
        if (std::abs(rx - ry) > 1e-9 || f.campuri.contine(QStringLiteral("rx"))) {
            f.campuri.seteaza(QStringLiteral("rx"), formule::fmt(rx));
            f.campuri.seteaza(QStringLiteral("ry"), formule::fmt(ry));
        }
    }
    return blocate;
}

// -- rotation and the remembered transform --

std::pair<double, double> Editor::centru_selectie() const {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.isEmpty()) return {0.0, 0.0};
    return _centru_selectie(forme);
}

std::pair<double, double> Editor::_centru_selectie(const QList<FormaPtr>& forme) const {
    if (forme.isEmpty()) return {0.0, 0.0};
    // The same point the copy rules turn about.
    return reguli::_centru(forme, *calc);
}

// Takes a snapshot that roteste_la can use repeatedly: angles of 10 and then 25 leave the shape
// turned by 25. Pass vertices are preferred over plain points, and shapes without calculated
// values are left out.
Editor::PregatireRotire Editor::pregateste_rotire(const QStringList& nume) const {
    PregatireRotire r;
    for (const QString& n : nume) {
        const Forma* f = doc->forma(n);
        const calcul::ValoriPtr val = calc->val.value(n);
        if (!f || !val) continue;
        Rotire x{f->to_dict(), *val, {}, {}};
        if (auto v = calc->noduri.value(n))
            x.varfuri = *v;
        else if (auto p = calc->puncte.value(n))
            x.varfuri = *p;
        if (auto in = calc->inele.value(n)) x.inele = *in;
        r.seteaza(n, std::move(x));
    }
    return r;
}

void Editor::roteste_la(const PregatireRotire& prep, double unghi, double cx, double cy) {
    recalculeaza(_roteste_la(prep, unghi, cx, cy), false);
}

QSet<QString> Editor::_roteste_la(const PregatireRotire& prep, double unghi, double cx, double cy) {
    // Positions first: replacing a shape drops the name index.
    std::vector<std::pair<qsizetype, FormaPtr>> noi;
    QSet<QString> schimbate;
    const auto& index = doc->forme.index_nume();
    for (const auto& [n, x] : prep) {
        auto it = index.constFind(n);
        if (it == index.cend()) continue;
        noi.emplace_back(
            *it, transformari::roteste_forma(x.intrare, x.val, x.varfuri, x.inele, unghi, cx, cy));
        schimbate.insert(n);
    }
    for (auto& [i, f] : noi)
        doc->forme.replace(i, std::move(f));
    return schimbate;
}

void Editor::roteste(double unghi) {
    if (selectie.isEmpty() || std::abs(unghi) < 1e-12) return;
    // The centre is read before anything turns, and the same point goes into the remembered
    // transform, so that repeating it turns about the right place.
    const auto [cx, cy] = centru_selectie();
    memoreaza();
    roteste_la(pregateste_rotire(selectie), unghi, cx, cy);
    noteaza(selectie, transformari::rotatie(unghi, cx, cy));
}

// Starts from the identity, so that noteaza can gather the moves and turns made on these shapes
// from now on.
void Editor::porneste_repetare(const QStringList& nume, const std::optional<QStringList>& sursa) {
    _repeta = Repetare{set_din(nume), transformari::IDENTITATE, sursa.value_or(QStringList())};
}

// The transform is recorded only when the names are exactly the remembered set, in whatever order.
// The later transform goes first into compune; the order matters, because a move followed by a
// turn differs from a turn followed by a move.
void Editor::noteaza(const QStringList& nume, const transformari::Matrice& m) {
    if (_repeta && set_din(nume) == _repeta->copie)
        _repeta->M = transformari::compune(m, _repeta->M);
}

// -- parametric mode, adding shapes --

void Editor::seteaza_parametric(bool da) {
    if (da == doc->parametric) return;
    memoreaza();
    doc->parametric = da;
    // Existing shapes are linked only if the drawing has no formulas yet, so earlier formulas are
    // not replaced. Copies are left out of the linking. Switching the mode off alters no shape.
    if (da && !doc->are_formule() && !doc->forme.isEmpty()) {
        QStringList noi;
        for (const FormaPtr& f : doc->forme)
            if (!e_copie(*f)) noi.append(f->nume);
        (void)_fa_parametric(noi, true);
        Q_EMIT mesaj(limbi::tr("Parametric: the drawing now has W x H, and shapes are linked to "
                               "the shape around them."));
    } else if (da) {
        Q_EMIT mesaj(limbi::tr("Parametric: new shapes link themselves to the shape around them."));
    } else {
        Q_EMIT mesaj(limbi::tr(
            "Free drawing: new shapes no longer link themselves. Existing formulas stay."));
    }
    recalculeaza();
}

QStringList Editor::_fa_parametric(QStringList noi, bool contur) {
    if (contur) {
        FormaPtr ales;
        double arie_max = -1;
        // The outline is the closed rectangle or polyline with the largest box; of equal ones, the
        // first in the list is kept.
        for (const QString& n : noi) {
            FormaPtr f = doc->forma_ptr(n);
            if (!f || (f->tip != DREPTUNGHI && f->tip != POLILINIE) || !_e_inchisa(*f)) continue;
            const double a = _arie(calc->cutii.value(n));
            if (a > arie_max) {
                arie_max = a;
                ales = f;
            }
        }
        const model::MultimeNume folosite = doc->nume_folosite();
        // Both names have to be free. If either is in use, the outline gets no variables and no
        // new name, but the shapes are still locked below.
        if (ales && !folosite.contains(QStringLiteral("L")) &&
            !folosite.contains(QStringLiteral("H"))) {
            const calcul::Cutie c = calc->cutii.value(ales->nume);
            // The variables start with the outline's current size, so nothing moves: a box of 200
            // by 100 gives L = 200 and H = 100, and w and h then hold these names.
            doc->variabile.append({QStringLiteral("L"), formule::fmt(c[2] - c[0])});
            doc->variabile.append({QStringLiteral("H"), formule::fmt(c[3] - c[1])});
            ales->campuri.seteaza(QStringLiteral("w"), QStringLiteral("L"));
            ales->campuri.seteaza(QStringLiteral("h"), QStringLiteral("H"));
            const QString contur_nume = QStringLiteral("Contur");
            if (!doc->forma(contur_nume)) {
                const QString vechi = ales->nume;
                doc->redenumeste(vechi, contur_nume);
                // The list is a copy owned by this method and must follow the rename too, since
                // the locking below finds shapes by name. The caller gets the corrected names
                // back.
                for (QString& n : noi)
                    if (n == vechi) n = contur_nume;
                // The selection names shapes: it follows the rename.
                for (QString& n : selectie)
                    if (n == vechi) n = contur_nume;
            }
            // Boxes in calc are found by name, so a pass must run after the rename before the
            // locks can be measured.
            recalculeaza();
        }
    }
    (void)_blocheaza_auto(noi, true);
    recalculeaza();
    return noi;
}

// Layer, fill and colour are filled in only where the shape brings none. Types that have no area
// to fill get no default fill.
FormaPtr Editor::adauga_forma(FormaPtr f, bool automat) {
    static const QSet<QString> fara_umplere{model::LINIE, model::ARC, model::TEXT, model::COTA};
    memoreaza();
    if (f->layer.isEmpty()) f->layer = layer_curent;
    if (!f->umplere && !fara_umplere.contains(f->tip)) f->umplere = umplere_implicita;
    if (!f->culoare) f->culoare = culoare_implicita;
    doc->adauga(f);
    // The name is read only after the shape has joined the document, because adauga_generata hands
    // in one with an empty name. This pass gives the shape a box, which the automatic locking
    // needs.
    recalculeaza(QSet<QString>{f->nume}, false);
    if (automat && doc->parametric && _blocheaza_auto({f->nume}, true) > 0) recalculeaza();
    selecteaza({f->nume});
    return f;
}

// Parameters are layered: defaults first, then the caller's extras, then the values derived from
// the radius, which win over both. A default that is not a plain number counts as 0.
FormaPtr Editor::adauga_generata(const QString& fel, double cx, double cy, double r,
                                 const DictOrdonat<QString, double>& extra) {
    DictOrdonat<QString, double> p;
    for (const auto& [k, v] : generatoare::implicite(fel))
        p.seteaza(k, formule::numar_simplu(v).value_or(0.0));
    for (const auto& [k, v] : extra)
        p.seteaza(k, v);
    // This copies the parameters anew at each call, so the outline below is built with the values
    // as adjusted for the radius.
    auto valori = [&p] {
        ValoriEvaluate v;
        for (const auto& [k, x] : p)
            v.insert(k, x);
        return v;
    };
    // A radius of practically zero leaves the size to the defaults and extras.
    if (r > 1e-9)
        for (const auto& [k, v] : generatoare::din_raza(fel, valori(), r))
            p.seteaza(k, v);
    model::Campuri campuri;
    for (const auto& [k, v] : p)
        campuri.seteaza(k, formule::fmt(v));
    const generatoare::Contur contur = generatoare::varfuri(fel, valori());
    ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    // With the origin at zero, the low corner of the box is its offset from the generator's
    // centre. For cx = 50 and c[0] = -10, x becomes 40, which puts the centre where it was asked
    // for.
    const geometrie::Cutie c =
        geometrie::cutie(POLILINIE, origine, contur.puncte, true, {}, contur.inele);
    campuri.seteaza(QStringLiteral("x"), formule::fmt(cx + c[0]));
    campuri.seteaza(QStringLiteral("y"), formule::fmt(cy + c[1]));
    campuri.seteaza(QStringLiteral("w"), QStringLiteral("0"));
    campuri.seteaza(QStringLiteral("h"), QStringLiteral("0"));
    auto f = std::make_shared<Forma>(QString(), POLILINIE, layer_curent, campuri, fel);
    f->inchisa = true;
    // Automatic locking is off here, so a generated shape is not linked to its surroundings even
    // in parametric mode.
    return adauga_forma(f, false);
}

// ---- end of references, locking, parametric mode, adding shapes, moves, rotation ----

} // namespace editor
