/*
 * Mirrors the selection or turns it by a quarter, by rewriting the texts of its shapes. oglindeste
 * and roteste90 supply a mapping for shapes, one for boxes and one for side names, and _transforma
 * runs them. There the geometry is first turned into numbers and the locks are taken off, then the
 * shapes are mapped, then the locks are put back with sides and distances that fit the new places,
 * and one last pass evaluates the result. That order matters, since the mappings read boxes and
 * values of the pass made before the move.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "editor/reguli.h"
#include "formule/formule.h"
#include "model/poze.h"

#include <QChar>
#include <cmath>

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

// ---------------------------------------------------------------------------
// Linear rewriting

namespace {

// A name or a shape attribute (letters and digits of any script, "_", ".")
// needs no parentheses inside a sum.
bool fara_paranteze(const QString& e) {
    // At least one letter or digit is required, so a text of dots or underscores alone still gets
    // parentheses.
    bool ceva = false;
    for (char32_t c : e.toUcs4()) {
        if (c == U'_' || c == U'.') continue;
        if (!QChar::isLetterOrNumber(c)) return false;
        ceva = true;
    }
    return ceva;
}

} // namespace

// Writes c plus the sum of factor times expression as one text. With numbers alone it computes the
// result: c = 20 with -1 times "3" and -1 times "5" gives 12. If an expression is a name, the sum
// stays readable: c = 20 with -1 times "a" and -1 times "5" gives "20 - a - 5".
QString lin(double c, const std::vector<Termen>& termeni) {
    std::vector<std::optional<double>> numere;
    numere.reserve(termeni.size());
    bool toate = true;
    for (const auto& [k, e] : termeni) {
        (void)k;
        numere.push_back(formule::numar_simplu(e));
        toate = toate && numere.back();
    }
    if (toate) {
        double suma = 0;
        for (size_t i = 0; i < termeni.size(); ++i)
            suma += termeni[i].first * *numere[i];
        return formule::fmt(c + suma);
    }
    // Adding zero to a single unscaled expression returns that expression, without parentheses
    // around it.
    if (std::abs(c) < 1e-9 && termeni.size() == 1 && termeni.front().first == 1)
        return formule::curata(termeni.front().second);
    QString s = std::abs(c) > 1e-9 ? formule::fmt(c) : QString();
    for (size_t i = 0; i < termeni.size(); ++i) {
        const double k = termeni[i].first;
        if (numere[i]) {
            // The sign goes into the operator, so that no "+ -5" is written, and a term of zero is
            // left out.
            const double c2 = k * *numere[i];
            if (c2 > 1e-9)
                s += QStringLiteral(" + ") + formule::fmt(c2);
            else if (c2 < -1e-9)
                s += QStringLiteral(" - ") + formule::fmt(-c2);
            continue;
        }
        const QString e = formule::curata(termeni[i].second);
        // The parentheses make the sign or factor apply to the whole expression: minus "a+b" must
        // become "- (a+b)".
        const QString bucata = fara_paranteze(e) ? e : u'(' + e + u')';
        if (k == 1)
            s += QStringLiteral(" + ") + bucata;
        else if (k == -1)
            s += QStringLiteral(" - ") + bucata;
        else
            s += QStringLiteral(" + ") + formule::fmt(k) + u'*' + bucata;
    }
    // Without a constant the text begins with an operator: "+ a" becomes "a" and "- a" becomes
    // "-a".
    s = s.trimmed();
    if (s.startsWith(QStringLiteral("+ ")))
        s.remove(0, 2);
    else if (s.startsWith(QStringLiteral("- ")))
        s.replace(0, 2, QStringLiteral("-"));
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// The radius of corner i goes to corner unde[i]; {1, 0, 3, 2} swaps the first pair and the last
// pair. With no corner radius present nothing is written, because the common radius looks the same
// at all four corners.
void _muta_razele(model::Campuri& k, const std::array<int, 4>& unde) {
    const QStringList& raze = model::RAZE_COLTURI();
    bool vreuna = false;
    for (const QString& r : raze)
        vreuna = vreuna || k.contine(r);
    if (!vreuna) return;
    // A missing corner draws with the common radius: it moves as that text.
    const QString comun = k.valoare(QStringLiteral("r"), QStringLiteral("0"));
    // All four texts are read before the first is written, as a write may hit a corner that has
    // not been read yet.
    QString vechi[4];
    for (int i = 0; i < 4; ++i)
        vechi[i] = k.valoare(raze[i], comun);
    for (int i = 0; i < 4; ++i)
        k.seteaza(raze[unde[static_cast<size_t>(i)]], vechi[i]);
}

// ---------------------------------------------------------------------------
// General transform of a selection

model::Cote Editor::_fixeaza_geometria(Forma& f) {
    if (are(f.gen)) (void)ingheata(f.nume);
    const calcul::ValoriPtr val = calc->val.value(f.nume);
    // A shape the pass does not know keeps its texts: the rewrite then
    // writes formulas over them.
    if (val) {
        // Evaluated numbers replace the formulas, since a formula left in place would pull the
        // mapped shape back to a position computed from other shapes. A field with no value
        // becomes 0.
        for (const QString& c : model::campuri(f.tip))
            f.campuri.seteaza(c, formule::fmt(val->value(c, 0.0)));
        if (f.tip == POLILINIE) {
            f.puncte = _puncte_calculate(f.nume);
            // The rings follow the points into the box-corner frame.
            QList<PuncteText> inele;
            if (auto in = calc->inele.value(f.nume))
                for (const auto& inel : *in) {
                    PuncteText r;
                    for (const Punct3& v : inel)
                        r.append(text_punct(v));
                    inele.append(r);
                }
            f.inele = std::move(inele);
        }
    }
    // The locks are handed to the caller, which puts them back once the shape has its new place.
    model::Cote vechi = std::move(f.cote);
    // A moved-from object has no promised content, so it is emptied explicitly.
    f.cote = {};
    return vechi;
}

void Editor::_transforma(const HartaLaturi& harta_laturi, const TransformaForma& transforma,
                         const CutieNoua& cutie_noua, bool memoreaza_pas) {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.isEmpty()) return;
    auto semnal = un_schimbat();
    // Without a step of its own the change belongs to whatever the caller records. The signal
    // guard above is in force either way and outlives the step guard.
    if (memoreaza_pas) {
        // A transform that leaves every shape as it was records no step.
        auto pas = un_pas();
        _transforma_forme(forme, harta_laturi, transforma, cutie_noua);
    } else {
        _transforma_forme(forme, harta_laturi, transforma, cutie_noua);
    }
}

void Editor::_transforma_forme(const QList<FormaPtr>& forme, const HartaLaturi& harta_laturi,
                               const TransformaForma& transforma, const CutieNoua& cutie_noua) {
    // The centre is taken before any text changes, and the same one serves all boxes and shapes.
    const auto [cx, cy] = _centru_selectie(forme);
    QSet<QString> sel;
    QHash<QString, calcul::Cutie> noi;
    for (const FormaPtr& f : forme) {
        sel.insert(f->nume);
        // The new boxes are calculated from the old ones, so lock distances are known without a
        // pass between the move and the locks.
        noi.insert(f->nume, cutie_noua(calc->cutii.value(f->nume), cx, cy));
    }

    // Generated shapes first, all of them, then one pass for their outlines.
    QSet<QString> inghetate;
    for (const FormaPtr& f : forme)
        if (are(f->gen) && _ingheata(f->nume)) inghetate.insert(f->nume);
    // Nothing else has changed yet: the pass may trust the others.
    if (!inghetate.isEmpty()) _recalculeaza_doar(inghetate);
    QList<model::Cote> scoase;
    scoase.reserve(forme.size());
    // scoase[i] holds the locks of forme[i]; the loop that restores them relies on both lists
    // having the same order.
    for (const FormaPtr& f : forme)
        scoase.append(_fixeaza_geometria(*f));
    for (const FormaPtr& f : forme)
        transforma(*f, cx, cy);

    const auto& index = calcul::INDEX_MUCHIE();
    for (qsizetype i = 0; i < forme.size(); ++i) {
        Forma& f = *forme[i];
        const calcul::Cutie cf = noi.value(f.nume);
        for (const auto& [latura, cota] : scoase[i]) {
            const QString muchie = cota.muchie.value_or(QStringLiteral("st"));
            // If the reference moves too, both side names go through the map. If it stays, the
            // lock keeps its sides and takes a new distance.
            const bool impreuna = sel.contains(cota.ref);
            const QString l = impreuna ? harta_laturi.valoare(latura, latura) : latura;
            const QString m = impreuna ? harta_laturi.valoare(muchie, muchie) : muchie;
            const model::Latura* lat = model::LATURI().gaseste(l);
            // Two locks can land on one side. In a horizontal mirror, "st" to a moving shape
            // becomes "dr", while "dr" to a shape that stays remains "dr"; the first one processed
            // wins.
            if (!lat || f.cote.contine(l)) continue;
            std::optional<calcul::Cutie> k;
            // A moving reference is measured at its new box, one that stays at its present box. A
            // lock whose reference has no box is dropped.
            if (impreuna)
                k = noi.value(cota.ref);
            else if (auto it = calc->cutii.constFind(cota.ref); it != calc->cutii.cend())
                k = *it;
            if (!k) continue;
            // The gap between the two edges, with the sign of the locked side: edges at 30 and 10
            // give 20, or -20 when semn is -1.
            const double d = (cf[static_cast<size_t>(lat->index)] -
                              (*k)[static_cast<size_t>(index.valoare(m, 0))]) *
                             lat->semn;
            const QString vechi = cota.d.value_or(QStringLiteral("0"));
            // A formula survives when both shapes move together, because mirrors and quarter turns
            // keep the distance between them. Against a shape that stays the distance has changed,
            // so the measured number replaces it.
            const QString text = impreuna && formule::e_formula(vechi) ? vechi : formule::fmt(d);
            f.cote.seteaza(l, model::CotaBlocata{cota.ref, m, text});
        }
    }
    _recalculeaza_doar(sel);
}

void Editor::_recalculeaza_doar(const QSet<QString>& schimbate) {
    // Copies are made anew by every pass: with rules nothing can be trusted.
    // Otherwise only these records changed, so readers that saw the last
    // pass may refresh only what this one rebuilt.
    if (reguli::are_reguli(*doc))
        recalculeaza(std::nullopt, false);
    else
        recalculeaza(schimbate);
}

// ---------------------------------------------------------------------------
// Mirroring and quarter turns

namespace {

using model::ARC;
using model::CERC;
using model::COTA;
using model::LINIE;
using model::TEXT;

// Maps the old side name to the one the same edge has afterwards; a horizontal mirror exchanges
// "st" and "dr", a vertical one "jos" and "sus".
const Editor::HartaLaturi& harta_oglinda(bool orizontal) {
    static const Editor::HartaLaturi o{{QStringLiteral("st"), QStringLiteral("dr")},
                                       {QStringLiteral("jos"), QStringLiteral("jos")},
                                       {QStringLiteral("dr"), QStringLiteral("st")},
                                       {QStringLiteral("sus"), QStringLiteral("sus")}};
    static const Editor::HartaLaturi v{{QStringLiteral("st"), QStringLiteral("st")},
                                       {QStringLiteral("jos"), QStringLiteral("sus")},
                                       {QStringLiteral("dr"), QStringLiteral("dr")},
                                       {QStringLiteral("sus"), QStringLiteral("jos")}};
    return orizontal ? o : v;
}

// Follows the point mapping of _roteste90: the edge with the smallest x ends up with the smallest
// y, hence "st" to "jos", and so on around the box.
const Editor::HartaLaturi& harta_sfert() {
    static const Editor::HartaLaturi t{{QStringLiteral("st"), QStringLiteral("jos")},
                                       {QStringLiteral("jos"), QStringLiteral("dr")},
                                       {QStringLiteral("dr"), QStringLiteral("sus")},
                                       {QStringLiteral("sus"), QStringLiteral("st")}};
    return t;
}

QString text_camp(const Forma& f, const QString& c) {
    return f.campuri.valoare(c, QStringLiteral("0"));
}

// A straight point keeps its empty bulge; any other is negated.
QString neaga_bulge(const QString& b) {
    // A mirror reverses the direction in which an arc bends. A quarter turn does not, so
    // _roteste90 leaves the bulge as it is.
    return b.trimmed().isEmpty() ? b : formule::neaga(b);
}

// Every point list of a polyline: the outline, then the rings.
template <class F> void pe_puncte(Forma& f, F&& fn) {
    for (PunctText& p : f.puncte)
        fn(p);
    for (PuncteText& inel : f.inele)
        for (PunctText& p : inel)
            fn(p);
}

// A dimension follows its points through the mapping; its label stays readable.
void cota_prin(Forma& f, const ValoriEvaluate& val, const transformari::Matrice& m) {
    const auto [oglindita, unghi] = transformari::descompune(m);
    transformari::_roteste_cota(
        f, val, [&m](double x, double y) { return transformari::aplica(m, x, y); }, unghi,
        oglindita);
}

// Exchanges the two radii, reading a missing one as r: with r = 5 and rx = 8 the result is rx = 5
// and ry = 8. A plain circle has neither and needs no change.
void schimba_raze_elipsa(model::Campuri& k) {
    const QString rx = QStringLiteral("rx"), ry = QStringLiteral("ry");
    if (!k.contine(rx) && !k.contine(ry)) return;
    const QString r = k.valoare(QStringLiteral("r"), QStringLiteral("0"));
    const QString vechi_x = k.valoare(rx, r);
    k.seteaza(rx, k.valoare(ry, r));
    k.seteaza(ry, vechi_x);
}

} // namespace

void Editor::oglindeste(bool orizontal) {
    if (selectie.isEmpty()) return;
    // Taken before the mirror, so that the matrix noted afterwards describes the move from the old
    // position.
    const auto [cx, cy] = centru_selectie();
    _oglindeste(orizontal, true);
    noteaza(selectie, transformari::oglinda(orizontal, cx, cy));
}

void Editor::_oglindeste(bool orizontal, bool memoreaza_pas) {
    const QString P = orizontal ? QStringLiteral("x") : QStringLiteral("y");
    const QString E = orizontal ? QStringLiteral("w") : QStringLiteral("h");
    const qsizetype i = orizontal ? 0 : 1;
    auto forma = [this, orizontal, P, E, i](Forma& f, double cx, double cy) {
        auto& k = f.campuri;
        const double c2 = orizontal ? 2 * cx : 2 * cy;
        if (f.tip == DREPTUNGHI || f.tip == POLILINIE) {
            // The far edge becomes the near one, so the size is subtracted as well. With cx = 10,
            // x = 4 and w = 6 the span 4 to 10 becomes 10 to 16, and x = 20 - 4 - 6 = 10.
            k.seteaza(P, lin(c2, {{-1, text_camp(f, P)}, {-1, text_camp(f, E)}}));
            if (f.tip == DREPTUNGHI) {
                _muta_razele(k, orizontal ? std::array<int, 4>{1, 0, 3, 2}
                                          : std::array<int, 4>{3, 2, 1, 0});
                // A vertical mirror equals a horizontal one followed by two quarter turns, which
                // is why the last argument is 2 in that case.
                if (are(f.imagine)) poze::orienteaza(f, true, orizontal ? 0 : 2);
                return;
            }
            // Within the frozen extent, not the outermost vertex: an arc
            // may reach past every vertex.
            const double lat = formule::numar_simplu(text_camp(f, E)).value_or(0.0);
            pe_puncte(f, [&](PunctText& p) {
                // Points are relative to the box corner, so they are mirrored within its size:
                // with a width of 10, 3 becomes 7.
                if (p.size() > i) p[i] = lin(lat, {{-1, p[i]}});
                if (p.size() > 2) p[2] = neaga_bulge(p[2]);
            });
        } else if (f.tip == CERC || f.tip == ARC) {
            const QString c = orizontal ? QStringLiteral("cx") : QStringLiteral("cy");
            k.seteaza(c, lin(c2, {{-1, text_camp(f, c)}}));
            if (f.tip == ARC) {
                // An angle a becomes 180 - a or -a. The mirror also reverses the sweep, so start
                // and end change places: 0 to 90 mirrored horizontally is 90 to 180, not 180 to
                // 90.
                const double b = orizontal ? 180 : 0;
                const QString a1 = text_camp(f, QStringLiteral("a1"));
                const QString a2 = text_camp(f, QStringLiteral("a2"));
                k.seteaza(QStringLiteral("a1"), lin(b, {{-1, a2}}));
                k.seteaza(QStringLiteral("a2"), lin(b, {{-1, a1}}));
            }
        } else if (f.tip == LINIE) {
            for (const char* c : orizontal ? std::array{"x1", "x2"} : std::array{"y1", "y2"}) {
                const QString camp = QString::fromLatin1(c);
                k.seteaza(camp, lin(c2, {{-1, text_camp(f, camp)}}));
            }
        } else if (f.tip == TEXT) {
            // Moved so that its box covers the mirrored box; the letters stay readable.
            const calcul::Cutie b = calc->cutii.value(f.nume);
            const double lo = orizontal ? b[0] : b[1];
            const double hi = orizontal ? b[2] : b[3];
            // A shift, not a reflection: with cx = 10 and a box from 2 to 8 it is 20 - 2 - 8 = 10,
            // which puts the box at 12 to 18.
            k.seteaza(P, lin(c2 - lo - hi, {{1, text_camp(f, P)}}));
        } else if (f.tip == COTA) {
            if (const calcul::ValoriPtr val = calc->val.value(f.nume))
                cota_prin(f, *val, transformari::oglinda(orizontal, cx, cy));
        }
    };
    auto cutie = [orizontal](const calcul::Cutie& b, double cx, double cy) {
        // The limits are exchanged as well as reflected, which keeps the lower one first.
        if (orizontal) return calcul::Cutie{2 * cx - b[2], b[1], 2 * cx - b[0], b[3]};
        return calcul::Cutie{b[0], 2 * cy - b[3], b[2], 2 * cy - b[1]};
    };
    _transforma(harta_oglinda(orizontal), forma, cutie, memoreaza_pas);
}

void Editor::roteste90() {
    if (selectie.isEmpty()) return;
    const auto [cx, cy] = centru_selectie();
    _roteste90();
    noteaza(selectie, transformari::rotatie(90, cx, cy));
}

void Editor::_roteste90() {
    auto forma = [this](Forma& f, double cx, double cy) {
        auto& k = f.campuri;
        // With the centre at (10, 4), C is 14 and D is -6, so the point (12, 4) goes to (10, 6).
        const double C = cx + cy, D = cy - cx;
        // (x, y) -> (C - y, D + x), written over the old texts.
        auto punct = [&](const QString& kx, const QString& ky) {
            // Both texts are read first, because writing kx would destroy the x that ky needs.
            const QString x = text_camp(f, kx), y = text_camp(f, ky);
            k.seteaza(kx, lin(C, {{-1, y}}));
            k.seteaza(ky, lin(D, {{1, x}}));
        };
        const QString X = QStringLiteral("x"), Y = QStringLiteral("y");
        const QString W = QStringLiteral("w"), H = QStringLiteral("h");
        if (f.tip == DREPTUNGHI || f.tip == POLILINIE) {
            const QString x = text_camp(f, X), y = text_camp(f, Y);
            const QString w = text_camp(f, W), h = text_camp(f, H);
            // The edge at y + h becomes the one with the smallest x. For x = 0, y = 0, w = 10, h =
            // 4 around (5, 2), C is 7 and D is -3, giving x = 3, y = -3, w = 4, h = 10.
            k.seteaza(X, lin(C, {{-1, y}, {-1, h}}));
            k.seteaza(Y, lin(D, {{1, x}}));
            k.seteaza(W, h);
            k.seteaza(H, w);
            if (f.tip == DREPTUNGHI) {
                _muta_razele(k, {1, 2, 3, 0});
                if (are(f.imagine)) poze::orienteaza(f, false, 1);
            } else {
                // The old height, read before w and h were exchanged. With h = 4 the relative
                // point (10, 0) becomes (4, 10).
                const double inalt = formule::numar_simplu(h).value_or(0.0);
                pe_puncte(f, [&](PunctText& p) {
                    if (p.size() < 2) return;
                    const QString vechi_x = p[0];
                    p[0] = lin(inalt, {{-1, p[1]}});
                    p[1] = vechi_x;
                });
            }
        } else if (f.tip == CERC || f.tip == ARC) {
            punct(QStringLiteral("cx"), QStringLiteral("cy"));
            schimba_raze_elipsa(k);
            if (f.tip == ARC)
                for (const char* c : {"a1", "a2"}) {
                    const QString a = QString::fromLatin1(c);
                    // A turn keeps the direction of the sweep, so both angles grow by 90 and do
                    // not change places.
                    k.seteaza(a, lin(90, {{1, text_camp(f, a)}}));
                }
        } else if (f.tip == LINIE) {
            punct(QStringLiteral("x1"), QStringLiteral("y1"));
            punct(QStringLiteral("x2"), QStringLiteral("y2"));
        } else if (f.tip == TEXT) {
            punct(X, Y);
            k.seteaza(QStringLiteral("a"), lin(90, {{1, text_camp(f, QStringLiteral("a"))}}));
        } else if (f.tip == COTA) {
            if (const calcul::ValoriPtr val = calc->val.value(f.nume))
                cota_prin(f, *val, transformari::rotatie(90, cx, cy));
        }
        // The locks of one axis now hold the other: so does the fixed size.
        for (QString& a : f.fixe)
            a = a == X ? Y : a == Y ? X : a;
    };
    auto cutie = [](const calcul::Cutie& b, double cx, double cy) {
        const double C = cx + cy, D = cy - cx;
        // Must agree with the rewriting of the shapes, since the lock distances are measured on
        // these boxes: (0, 0, 10, 4) around (5, 2) becomes (3, -3, 7, 7).
        return calcul::Cutie{C - b[3], D + b[0], C - b[1], D + b[2]};
    };
    _transforma(harta_sfert(), forma, cutie, true);
}

} // namespace editor
