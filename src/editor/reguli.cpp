/*
 * Produces the copies that rules on shapes ask for, either by repeating a move, turn and mirror or
 * by placing pieces along a path. A regeneration first drops the old copies, evaluates the drawing
 * that is left, works out one matrix per copy for each group of shapes sharing a rule, and puts
 * the new copies right after their source. Rule parameters are texts evaluated as formulas. A rule
 * that fails leaves a message under the names of its source shapes, and the other groups go on.
 */
#include "editor/reguli.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace reguli {

using model::Forma;
using model::FormaPtr;
using model::Json;
using transformari::Matrice;

namespace {

const QString REPETA = QStringLiteral("repeta");
const QString CALE = QStringLiteral("cale");

// A record that is present but reads as false, such as a null one, counts as no rule.
bool are_regula(const Forma& f) {
    return f.regula && model::adevarat(*f.regula);
}

bool e_copie(const Forma& f) {
    return f.copie_de && !f.copie_de->isEmpty();
}

std::string u8(const QString& s) {
    return s.toStdString();
}

// The regeneration's group key: the id, or the shape's own name without one.
QString cheie_grup(const Forma& f) {
    // The record is dereferenced unchecked, so the caller must have tested are_regula first.
    if (f.regula->is_object())
        if (auto it = f.regula->find("id"); it != f.regula->end() && model::adevarat(*it))
            return model::ca_text(*it);
    return f.nume;
}

QString text_membru(const Json& r, const char* cheie) {
    // A record that is no object, an absent key and a null value all give an empty text.
    if (!r.is_object()) return {};
    auto it = r.find(cheie);
    if (it == r.end() || it->is_null()) return {};
    return model::ca_text(*it);
}

// A flag of the record; an absent one reads as `implicit`.
bool flag(const Json& r, const char* cheie, bool implicit) {
    if (!r.is_object()) return implicit;
    auto it = r.find(cheie);
    return it == r.end() ? implicit : model::adevarat(*it);
}

// A count or offset that is no finite number fails the rule before it
// reaches a cast or a copy.
double finit(double v, const QString& cheie) {
    if (!std::isfinite(v))
        throw formule::EroareFormula(
            limbi::tr("the parameter {p} is not a finite number", {{"p", cheie}}));
    return v;
}

double parametru(calcul::Calcul& calc, const Json& r, const char* cheie,
                 const QString& implicit = QStringLiteral("0")) {
    const QString k = QString::fromLatin1(cheie);
    return finit(_numar(calc, r, k, implicit), k);
}

void verifica_plasarea(const Matrice& m, qsizetype k) {
    // Repeated multiplication can overflow even from finite parameters, so the finished matrix is
    // tested too; k only names the copy in the message.
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    for (double x : v)
        if (!std::isfinite(x))
            throw formule::EroareFormula(
                limbi::tr("copy {k} lies beyond the finite coordinates", {{"k", k}}));
}

} // namespace

const DictOrdonat<QString, QString>& FELURI() {
    static const DictOrdonat<QString, QString> t{{REPETA, limbi::tr("Copy rule (Ctrl+D)")},
                                                 {CALE, limbi::tr("Along a path")}};
    return t;
}

const DictOrdonat<QString, QList<Parametru>>& CAMPURI() {
    // Defaults are kept as texts because the fields may hold formulas. The table is built on the
    // first call, so its labels are looked up once.
    static const DictOrdonat<QString, QList<Parametru>> t{
        {REPETA,
         {{QStringLiteral("n"), limbi::tr("Copies"), QStringLiteral("1")},
          {QStringLiteral("dx"), limbi::tr("Move X"), QStringLiteral("20")},
          {QStringLiteral("dy"), limbi::tr("Move Y"), QStringLiteral("-20")},
          {QStringLiteral("u"), limbi::tr("Rotation (degrees)"), QStringLiteral("0")},
          {QStringLiteral("ox"), limbi::tr("Rotation center, X from middle"), QStringLiteral("0")},
          {QStringLiteral("oy"), limbi::tr("Rotation center, Y from middle"),
           QStringLiteral("0")}}},
        {CALE,
         {{QStringLiteral("n"), limbi::tr("Pieces (0 = as many as fit)"), QStringLiteral("0")},
          {QStringLiteral("pas"), limbi::tr("Step (0 = even along the whole path)"),
           QStringLiteral("50")},
          {QStringLiteral("start"), limbi::tr("First, from the start of the path"),
           QStringLiteral("0")}}}};
    return t;
}

Json regula_noua(const QString& fel, const QString& id, const Json& valori) {
    const QList<Parametru>* randuri = CAMPURI().gaseste(fel);
    // An unknown kind throws here, before a record is begun.
    if (!randuri) throw model::EroareCheie(QStringLiteral("'%1'").arg(fel));
    Json r = Json::object();
    r["fel"] = u8(fel);
    r["id"] = u8(id);
    for (const Parametru& p : *randuri)
        r[u8(p.cheie)] = u8(p.implicit);
    if (fel == REPETA) {
        r["oglinda"] = false;
    } else {
        r["ref"] = "";
        r["tangent"] = true;
    }
    // The given values go in last, so they override the defaults and may also add keys the table
    // lacks.
    if (valori.is_object())
        for (auto it = valori.begin(); it != valori.end(); ++it)
            r[it.key()] = it.value();
    return r;
}

bool are_reguli(const model::Document& doc) {
    for (const FormaPtr& f : doc.forme)
        if (are_regula(*f) || e_copie(*f)) return true;
    return false;
}

QList<FormaPtr> grup(const model::Document& doc, const FormaPtr& f) {
    // A shape without a rule comes back alone, and a null pointer comes back as a list holding
    // that null.
    if (!f || !are_regula(*f)) return {f};
    const Json id = id_regula(*f);
    QList<FormaPtr> r;
    for (const FormaPtr& g : doc.forme)
        if (are_regula(*g) && model::egal(id_regula(*g), id)) r.append(g);
    return r;
}

Json id_regula(const Forma& f) {
    if (!are_regula(f) || !f.regula->is_object()) return nullptr;
    auto it = f.regula->find("id");
    return it == f.regula->end() ? Json(nullptr) : *it;
}

calcul::Cutie cutie_comuna(const QList<FormaPtr>& forme, const calcul::Calcul& calc) {
    const double inf = std::numeric_limits<double>::infinity();
    // The box starts inside out, so the first real box replaces all four limits. An empty list
    // returns it as it is, and its middle is then no number; callers need at least one shape.
    calcul::Cutie r{inf, inf, -inf, -inf};
    for (const FormaPtr& f : forme) {
        const calcul::Cutie c = calc.cutii.value(f->nume);
        r = {std::min(r[0], c[0]), std::min(r[1], c[1]), std::max(r[2], c[2]),
             std::max(r[3], c[3])};
    }
    return r;
}

std::pair<double, double> _centru(const QList<FormaPtr>& forme, const calcul::Calcul& calc) {
    const calcul::Cutie c = cutie_comuna(forme, calc);
    return {(c[0] + c[2]) / 2, (c[1] + c[3]) / 2};
}

double _numar(calcul::Calcul& calc, const Json& r, const QString& cheie, const QString& implicit) {
    QString text = implicit;
    if (r.is_object())
        if (auto it = r.find(u8(cheie)); it != r.end()) text = model::ca_text(*it);
    // An empty text falls back to the default just like a missing key. A JSON number takes the
    // same way, being turned into text and then evaluated.
    if (text.isEmpty()) text = implicit;
    return calc.evalueaza(text);
}

std::vector<Matrice> _matrici(const Json& r, const QList<FormaPtr>& forme, calcul::Calcul& calc,
                              const model::Document& doc) {
    // The center belongs to the common box of the whole group, so its shapes turn and move as one
    // piece.
    const auto [cx, cy] = _centru(forme, calc);
    if (text_membru(r, "fel") == CALE) return _pe_cale(r, forme, calc, doc, cx, cy);

    // Rounded and cut while still a double: no huge count is ever cast.
    double n = numere::rotunjeste_par(parametru(calc, r, "n", QStringLiteral("1")));
    if (n < 0) throw formule::EroareFormula(limbi::tr("the number of copies cannot be negative"));
    n = std::min(n, static_cast<double>(MAX_COPII));
    const double ox = parametru(calc, r, "ox");
    const double oy = parametru(calc, r, "oy");
    const double u = parametru(calc, r, "u");
    const double dx = parametru(calc, r, "dx");
    const double dy = parametru(calc, r, "dy");

    // The turning center is offset from the middle of the sources and stays there for every copy;
    // it does not travel with them.
    const double rx = cx + ox, ry = cy + oy;
    Matrice M = transformari::rotatie(u, rx, ry);
    if (flag(r, "oglinda", false))
        M = transformari::compune(M, transformari::oglinda(true, rx, ry));
    // The move is applied after the turn and the mirror, so dx and dy keep to the axes of the
    // drawing and are not turned within the same step.
    M = transformari::compune(transformari::translatie(dx, dy), M);

    std::vector<Matrice> rez;
    const int numar = static_cast<int>(n);
    rez.reserve(static_cast<size_t>(numar));
    Matrice K = transformari::IDENTITATE;
    for (int j = 1; j <= numar; ++j) {
        // Copy j is the step applied j times. With only dx = 20 and dy = -20, copy 3 lies at 60,
        // -60; with u = 30 the copies turn by 30, 60 and 90 degrees. With the mirror on, copies 1
        // and 3 are mirrored and copy 2 is not.
        K = transformari::compune(M, K);
        verifica_plasarea(K, j);
        rez.push_back(K);
    }
    return rez;
}

std::vector<Matrice> _pe_cale(const Json& r, const QList<FormaPtr>& forme, calcul::Calcul& calc,
                              const model::Document& doc, double cx, double cy) {
    const QString ref = text_membru(r, "ref");
    const Forma* cale = doc.forma(ref);
    if (!cale || !calc.val.contains(ref))
        throw formule::EroareFormula(
            limbi::tr("the path {ref} does not exist",
                      {{"ref", ref.isEmpty() ? limbi::tr("(not chosen)") : ref}}));
    // A piece that served as its own path would be placed along itself, so this is refused.
    for (const FormaPtr& f : forme)
        if (f.get() == cale || f->nume == ref)
            throw formule::EroareFormula(limbi::tr("the path cannot be one of the pieces"));
    const std::vector<geometrie::Contur> contururi = calc.contururi(*cale);
    if (contururi.empty() || contururi.front().puncte.size() < 2)
        throw formule::EroareFormula(limbi::tr("{ref} has no outline", {{"ref", ref}}));

    // Only the first outline is followed. The points are copied because a closed path gets its
    // first point once more at the end, which makes the closing side an ordinary segment.
    std::vector<Punct2> P = contururi.front().puncte;
    const bool inchisa = contururi.front().inchisa;
    if (inchisa) P.push_back(P.front());
    // l[i] is the distance along the path from its start to point i, so it never decreases and the
    // last entry is the full length.
    std::vector<double> l(P.size(), 0.0);
    for (size_t i = 1; i < P.size(); ++i)
        l[i] = l[i - 1] + std::hypot(P[i].x - P[i - 1].x, P[i].y - P[i - 1].y);
    const double L = l.back();
    // Written as a negated comparison so that a length that is no number fails as well.
    if (!(L >= 1e-9)) throw formule::EroareFormula(limbi::tr("{ref} has length 0", {{"ref", ref}}));

    double n = numere::rotunjeste_par(parametru(calc, r, "n"));
    const double pas = parametru(calc, r, "pas");
    const double start = parametru(calc, r, "start");
    if (n < 0 || pas < 0)
        throw formule::EroareFormula(limbi::tr("pieces and step cannot be negative"));

    const double max_copii = MAX_COPII;
    std::vector<double> pozitii;
    if (pas > 1e-9) {
        // Counts the steps that fit after start. With L = 100, start = 0 and step 25, an open path
        // takes 5 pieces, at 0 to 100; a closed one takes 4, since 100 is the same place as 0. The
        // small addition saves a quotient such as 0.3 / 0.1, which comes out just below 3.
        const double incap = std::floor((L - start) / pas + 1e-9) + (inchisa ? 0.0 : 1.0);
        n = n > 0 ? std::min(n, incap) : incap;
        const double cate = std::min(n, max_copii);
        // A start beyond the end of the path can make the count negative, for example -1 for L =
        // 100, start 150 and step 25; the lower limit turns that into no pieces.
        for (int j = 0; j < static_cast<int>(std::max(cate, 0.0)); ++j)
            pozitii.push_back(start + j * pas);
    } else if (n == 0) {
        throw formule::EroareFormula(limbi::tr("enter the step or the number of pieces"));
    } else {
        const int cate = static_cast<int>(std::min(n, max_copii));
        for (int j = 0; j < cate; ++j) {
            // Without a step the pieces are spread evenly. Four on a length of 90 from start 0
            // stand at 0, 30, 60, 90 on an open path, with the last at its end, and at 0, 22.5,
            // 45, 67.5 on a closed one. A single piece on an open path stands at start, which
            // avoids dividing by zero.
            if (inchisa)
                pozitii.push_back(start + j * L / cate);
            else if (cate > 1)
                pozitii.push_back(start + j * (L - start) / (cate - 1));
            else
                pozitii.push_back(start);
        }
    }

    const bool tangent = flag(r, "tangent", true);
    std::vector<Matrice> rez;
    rez.reserve(pozitii.size());
    // Positions run forward along the path: the segment index carries over.
    size_t j = 0;
    for (double s : pozitii) {
        // A closed path wraps, so 110 on a length of 100 becomes 10; on an open one the position
        // is held at the nearer end.
        s = inchisa ? numere::mod(s, L) : std::clamp(s, 0.0, L);
        // Wrapping can bring the position back near the start, so the index must also be able to
        // go down.
        while (j > 0 && l[j] > s)
            --j;
        // The bound keeps j + 1 a valid point. A position exactly on a corner stays on the segment
        // reached first: with lengths 0, 10, 30, position 10 gives segment 0 and t = 1, so the
        // piece follows the side leading into the corner.
        while (j + 2 < l.size() && l[j + 1] < s)
            ++j;
        const Punct2& A = P[j];
        const Punct2& B = P[j + 1];
        const double lung = l[j + 1] - l[j];
        // Repeated path points make a segment of length zero; t = 0 then avoids the division.
        const double t = lung > 1e-12 ? (s - l[j]) / lung : 0.0;
        const double px = A.x + t * (B.x - A.x), py = A.y + t * (B.y - A.y);
        const double unghi =
            tangent ? std::atan2(B.y - A.y, B.x - A.x) * (180.0 / std::numbers::pi) : 0.0;
        // The group is turned about its own center and that center is then moved to the point on
        // the path. Without tangent the angle is 0 and the pieces are only moved.
        const Matrice m = transformari::compune(transformari::translatie(px - cx, py - cy),
                                                transformari::rotatie(unghi, cx, cy));
        verifica_plasarea(m, static_cast<qsizetype>(rez.size()) + 1);
        rez.push_back(m);
    }
    return rez;
}

DictOrdonat<QString, QString> regenereaza(model::Document& doc) {
    // The old copies go even when no rule is left, so removing a rule also clears what it made.
    QList<FormaPtr> rest;
    rest.reserve(doc.forme.size());
    for (const FormaPtr& f : doc.forme)
        if (!e_copie(*f)) rest.append(f);
    if (rest.size() != doc.forme.size()) doc.forme = model::Forme(rest);

    DictOrdonat<QString, QList<FormaPtr>> grupuri;
    for (const FormaPtr& f : rest)
        if (are_regula(*f)) grupuri[cheie_grup(*f)].append(f);
    DictOrdonat<QString, QString> erori;
    if (grupuri.empty()) return erori;

    // The parameters see the drawing without copies: a rule never reads a copy.
    calcul::Calcul calc(doc);
    // Taken after the old copies are gone, so their names are free and an unchanged drawing gets
    // the same copy names again.
    model::MultimeNume folosite = doc.nume_folosite();
    QHash<const Forma*, QList<FormaPtr>> copii;
    const QString prefix = QStringLiteral("regula: ");
    for (const auto& [cheie, toate] : grupuri) {
        (void)cheie;
        QList<FormaPtr> surse;
        // A source without calculated values is left out, and a group with no source remaining is
        // skipped without a message.
        for (const FormaPtr& s : toate)
            if (calc.val.contains(s->nume)) surse.append(s);
        if (surse.isEmpty()) continue;
        std::vector<Matrice> plasari;
        try {
            // The group is driven by the rule record of its first usable source; the records of
            // the others are not read for the placement.
            plasari = _matrici(*surse.first()->regula, surse, calc, doc);
        } catch (const Eroare& e) {
            // The rule failed as a whole, so the message goes to each source of the group.
            for (const FormaPtr& s : surse)
                erori.seteaza(s->nume, prefix + e.mesaj());
            continue;
        }
        for (const FormaPtr& s : surse) {
            Json rec = s->to_dict();
            // The copy must not carry the rule, or it would count as a source at the next
            // regeneration.
            rec.erase("regula");
            const calcul::ValoriPtr val = calc.val.value(s->nume);
            calcul::VarfuriPtr varfuri = calc.noduri.value(s->nume);
            if (!varfuri) varfuri = calc.puncte.value(s->nume);
            const calcul::InelePtr inele = calc.inele.value(s->nume);
            static const geometrie::Varfuri fara;
            static const geometrie::Inele fara_inele;
            QList<FormaPtr> ale_sursei;
            ale_sursei.reserve(static_cast<qsizetype>(plasari.size()));
            try {
                for (size_t k = 0; k < plasari.size(); ++k) {
                    FormaPtr c =
                        transformari::transforma_forma(rec, *val, varfuri ? *varfuri : fara,
                                                       inele ? *inele : fara_inele, plasari[k]);
                    // Copies are numbered from 1: the second copy of A is A_2, or A_2_ if that
                    // name is already taken. Each name is reserved at once, so later copies cannot
                    // reuse it.
                    QString nume = s->nume + u'_' + QString::number(k + 1);
                    while (folosite.contains(nume))
                        nume += u'_';
                    folosite.insert(nume);
                    c->nume = nume;
                    c->copie_de = s->nume;
                    c->regula.reset();
                    ale_sursei.append(std::move(c));
                }
            } catch (const Eroare& e) {
                // A source the transform cannot carry keeps its error and no copies.
                erori.seteaza(s->nume, prefix + e.mesaj());
                continue;
            }
            // Stored only when all copies of the source succeeded, so a source never ends up with
            // part of its copies. The raw pointer is a valid key because rest keeps the shape
            // alive.
            copii.insert(s.get(), std::move(ale_sursei));
        }
    }
    if (copii.isEmpty()) return erori;

    QList<FormaPtr> lista;
    lista.reserve(rest.size() + copii.size() * 4);
    // The sources keep their order in the drawing, and each one's copies follow it directly.
    for (const FormaPtr& f : rest) {
        lista.append(f);
        if (auto it = copii.constFind(f.get()); it != copii.cend()) lista.append(*it);
    }
    doc.forme = model::Forme(std::move(lista));
    return erori;
}

} // namespace reguli
