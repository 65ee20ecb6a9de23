// Random editor commands against a canvas that follows them incrementally:
// after each, its caches must equal those of a canvas that sees the drawing
// for the first time, its nearby-shape query must equal a linear scan, and
// no snapped point may lie outside the cursor's window.

#include "ajutor.h"

#include <random>

using namespace ajutor;
using plansa::IntrarePtr;
using plansa::Plansa;

namespace {

// Drives one long-lived canvas, p, through 200 random edits and checks it against canvases built
// afresh on the same editor. Shapes, edits, query points and zooms all draw from one generator, so
// adding or removing a draw anywhere changes everything after it. Each pass applies an edit,
// brings p up to date, compares the tables, then tests nearby-shape queries and snapping at random
// zooms. The view is put back at the end of a pass because fresh canvases copy it from p.
class Aleator : public PlansaTest {
public:
    // The fixed seed repeats a failing pas under the same build. Another standard library or
    // compiler may give another sequence, since distributions and the order of evaluating function
    // arguments are not fixed by the language.
    std::mt19937 gen{20240611};
    int urmator = 0;

    double u(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); }
    int i(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); }
    // Rounds to quarters, so field texts stay short: 12.37 becomes 49.48, then 49, then 12.25.
    QString n(double v) { return QString::number(std::round(v * 4) / 4); }

    QStringList nume() const {
        QStringList r;
        for (const auto& f : ed.doc->forme)
            r << f->nume;
        return r;
    }
    // Gives an empty name when the drawing has no shapes, so callers must test for it before
    // looking the shape up.
    QString una() {
        const QStringList l = nume();
        return l.isEmpty() ? QString() : l.at(i(0, static_cast<int>(l.size()) - 1));
    }

    // The number in the name only grows, so a shape added after a deletion or an undo does not
    // take an earlier name.
    model::FormaPtr noua() {
        const QString nm = QString("F%1").arg(++urmator);
        model::FormaPtr f;
        switch (i(0, 5)) {
        case 0:
            f = dreptunghi(nm, u(-200, 200), u(-200, 200), u(1, 60), u(1, 60));
            if (i(0, 2) == 0) f->campuri.seteaza("r", n(u(0, 5)));
            break;
        case 1:
            f = cerc(nm, u(-200, 200), u(-200, 200), u(1, 40));
            break;
        case 2:
            f = linie(nm, u(-200, 200), u(-200, 200), u(-200, 200), u(-200, 200));
            break;
        case 3: {
            PuncteText pts;
            // The bound m is drawn once, giving 2 to 6 points; about one point in four gets a
            // third value other than the plain 0.
            for (int k = 0, m = i(2, 6); k < m; ++k)
                pts.append({n(u(0, 50)), n(u(0, 50)), i(0, 3) == 0 ? n(u(-1, 1)) : "0"});
            f = polilinie(nm, pts, i(0, 1) == 1);
            f->campuri.seteaza("x", n(u(-200, 200)));
            f->campuri.seteaza("y", n(u(-200, 200)));
            f->campuri.seteaza("w", "50");
            f->campuri.seteaza("h", "50");
            break;
        }
        case 4:
            f = text(nm, u(-200, 200), u(-200, 200), i(0, 1) ? "Quilvane" : "ab");
            break;
        default:
            f = dreptunghi(nm, u(-200, 200), u(-200, 200), u(1, 10), u(1, 10));
            f->campuri.seteaza("nx", QString::number(i(1, 4)));
            f->campuri.seteaza("ny", QString::number(i(1, 3)));
            f->campuri.seteaza("px", n(u(-20, 20)));
            f->campuri.seteaza("py", n(u(-20, 20)));
        }
        // About a quarter of the shapes go to L2, the layer that comanda hides and shows.
        if (i(0, 3) == 0) f->layer = "L2";
        return f;
    }

    void comanda() {
        const QString a = una();
        // An empty drawing forces an addition, because most other cases look up the shape named a
        // and dereference it.
        switch (a.isEmpty() ? 0 : i(0, 12)) {
        case 0:
            ed.adauga_forma(noua(), false);
            break;
        case 1:
            ed.seteaza_camp(a, ed.doc->forma(a)->tip == "cerc" ? "cx" : "x", n(u(-200, 200)));
            break;
        case 2: {
            const QString tip = ed.doc->forma(a)->tip;
            // Picks a field the shape was built with: r for a circle, y2 for a line, w for the
            // rest. The value is at least 1, so radii and widths stay positive.
            const QString camp = tip == "cerc" ? "r" : tip == "linie" ? "y2" : "w";
            ed.seteaza_camp(a, camp, n(u(1, 60)));
            break;
        }
        case 3:
            ed.selecteaza({a});
            ed.muta_cu(u(-30, 30), u(-30, 30));
            break;
        case 4:
            ed.seteaza_stil({a}, std::nullopt, u(0.2, 1));
            break;
        case 5:
            // The second draw may name the same shape again, so the selection can hold a
            // duplicate.
            ed.selecteaza({a, una()});
            ed.seteaza_umplere(i(0, 1) ? std::optional<QString>("#ffcc00") : std::nullopt);
            break;
        case 6:
            ed.seteaza_layer_vizibil("L2", !ed.doc->layer("L2")->vizibil);
            break;
        case 7:
            ed.sterge({a});
            break;
        case 8:
            // The starting shapes were added by commands too, so undo can reach back into them.
            ed.anuleaza();
            break;
        case 9:
            ed.reface();
            break;
        case 10:
            if (ed.doc->forma(a)->tip == "text") {
                ed.seteaza_text(a, i(0, 1) ? "Mm" : "Quilvane CNC");
                ed.seteaza_font(a, i(0, 1) ? "Courier New" : "");
            } else {
                ed.seteaza_camp(a, "nx", QString::number(i(1, 3)));
            }
            break;
        case 11:
            ed.selecteaza({a});
            break;
        default:
            ed.seteaza_layer({a}, i(0, 1) ? "L2" : "CONTUR");
        }
    }

    // Every entry completed, as the canvas itself completes them.
    static void completeaza(Plansa& c) { c._toate_punctele(); }
};

} // namespace

TEST_F(Aleator, CanvasulUrmeazaComenzile) {
    // Made before any command runs, since comanda dereferences this layer without a check.
    ed.doc->asigura_layer("L2");
    for (int k = 0; k < 25; ++k)
        ed.adauga_forma(noua(), false);
    p->_dupa_recalcul();

    for (int pas = 0; pas < 200; ++pas) {
        comanda();
        // Some queries in between: deferred entries get completed and carried on.
        for (int k = 0; k < 3; ++k)
            p->_forme_langa(u(-220, 220), u(-220, 220), u(0.5, 30));

        auto q = proaspata();
        q->_dupa_recalcul();
        // Refreshes p only if it has not yet seen the current calculation; p keeps its tables from
        // pass to pass, while q starts with none.
        if (p->_calc_vazut != ed.calc->numar) p->_dupa_recalcul();
        ASSERT_EQ(p->_stil_forme, q->_stil_forme) << "pas " << pas;

        // Completing every entry leaves none deferred, so this runs only on every fourth pass; in
        // between, p carries incomplete entries through further edits.
        if (pas % 4 == 0) {
            auto r = proaspata();
            r->_dupa_recalcul();
            completeaza(*p);
            completeaza(*r);
            // Equal keys must be established first: the loop below dereferences p's entry for each
            // key of r.
            ASSERT_EQ(p->_prindere_forme.chei(), r->_prindere_forme.chei()) << "pas " << pas;
            for (const auto& [k, d] : r->_prindere_forme)
                ASSERT_EQ(*p->_prindere_forme.valoare(k), *d)
                    << "pas " << pas << " " << k.toStdString();
        }

        for (int k = 0; k < 6; ++k) {
            const double x = u(-220, 220), y = u(-220, 220), tol = u(0.1, 40);
            QStringList liniar;
            for (const auto& [cheie, d] : p->_prindere_forme) {
                // A box counts when it overlaps the square of half-side tol around (x, y), edges
                // included: with x = 10 and tol = 5, a box starting at 15 still matches. Entries
                // without a box are left out.
                const auto& c = d->cutie;
                if (c && (*c)[0] <= x + tol && (*c)[2] >= x - tol && (*c)[1] <= y + tol &&
                    (*c)[3] >= y - tol)
                    liniar << cheie;
            }
            QStringList gasite;
            for (const auto& [cheie, d] : p->_forme_langa(x, y, tol))
                gasite << cheie;
            // Compares lists, so the query must also return the shapes in table order and without
            // repeats.
            ASSERT_EQ(gasite, liniar) << "pas " << pas;
        }

        for (int k = 0; k < 6; ++k) {
            // Uniform in the logarithm, so half the zooms fall below 2, the geometric middle of
            // 0.2 and 20. The tolerance in drawing units shrinks as the zoom grows.
            p->z = std::exp(u(std::log(0.2), std::log(20)));
            const double tol = plansa::PRINDERE_PX / p->z;
            // Mostly near a corner or the middle of some shape's box.
            QPointF cursor(u(0, 1080), u(0, 780));
            const QString a = una();
            // For k = 0 and 3 the cursor stays anywhere on the canvas; the other four aim at a
            // box, if the shape has one.
            if (!a.isEmpty() && ed.calc->cutii.contains(a) && k % 3) {
                const calcul::Cutie b = ed.calc->cutii.value(a);
                const double bx = i(0, 1) ? b[0] : (b[0] + b[2]) / 2, by = i(0, 1) ? b[3] : b[1];
                // Offsets reach 1.5 tolerances, so the cursor lands on both sides of the snapping
                // limit.
                cursor = p->la_ecran(bx + u(-1.5, 1.5) * tol, by + u(-1.5, 1.5) * tol);
            }
            const std::optional<Punct2> ref =
                i(0, 1) ? std::optional(Punct2{u(-200, 200), u(-200, 200)}) : std::nullopt;
            const Punct2 c = p->la_lume(cursor);
            const Punct2 r = p->prinde(cursor, {}, ref);
            // Without a snap there is no target to measure, so a missed snap is not reported here.
            if (!p->_prins) continue;
            EXPECT_EQ(r, (Punct2{p->_prins->x, p->_prins->y}));
            EXPECT_LT(std::abs(r.x - c.x), tol) << p->_prins->fel.toStdString();
            EXPECT_LT(std::abs(r.y - c.y), tol) << p->_prins->fel.toStdString();
        }
        p->z = 1;
        p->tx = 540;
        p->ty = 390;

        // Axis snapping against a walk over every snap point.
        if (pas % 5 == 0) {
            const auto& pts = p->_toate_punctele();
            for (int k = 0; k < 8; ++k) {
                p->z = std::exp(u(std::log(0.5), std::log(10)));
                const double t = plansa::PRINDERE_PX / p->z;
                const QString axa = k % 2 ? "x" : "y";
                const QSet<QString> exclude{una()};
                const double v = u(-220, 220);
                std::optional<size_t> best;
                double bd = 0;
                for (size_t j = 0; j < pts.size(); ++j) {
                    const double d = std::abs((axa == "x" ? pts[j]->x : pts[j]->y) - v);
                    // The strict d < bd keeps the first of equally near points: for v = 10 with
                    // points at 9 and 11, the earlier in pts wins. The whole point is compared
                    // below, so _prinde_pe_axa must break ties the same way.
                    if (d < t && (!best || d < bd) && !exclude.contains(pts[j]->nume) &&
                        p->prinderi.contains(pts[j]->fel)) {
                        best = j;
                        bd = d;
                    }
                }
                const auto r = p->_prinde_pe_axa(v, axa, exclude);
                ASSERT_EQ(r.second.has_value(), best.has_value()) << "pas " << pas;
                if (best) {
                    EXPECT_EQ(*r.second, (Punct2{pts[*best]->x, pts[*best]->y}));
                    EXPECT_EQ(r.first, axa == "x" ? pts[*best]->x : pts[*best]->y);
                }
            }
            // The axis checks changed the zoom again, and the next pass must start at 1.
            p->z = 1;
        }
    }
}
