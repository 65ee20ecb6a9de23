// The shaping operations on closed shapes, checked against analytic areas
// and against the arcs of the sources.

#include "ajutor.h"

#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::booleana;
using operatii::EroareArgument;
using operatii::Rezultat;

namespace {

QList<model::FormaPtr> lista(Desen& d, const QStringList& nume) {
    QList<model::FormaPtr> l;
    for (const QString& n : nume)
        l.append(d[n]);
    return l;
}

// Every arc of every record lies on one of the circles, every vertex of an
// arc on it within TOL_CERC.
void arce_pe_cercuri(const QList<model::FormaPtr>& forme, const operatii::Cercuri& cercuri) {
    for (const auto& f : forme)
        for (const auto& inel : citeste(*f).inele) {
            const size_t k = inel.varfuri.size();
            for (size_t i = 0; i + (inel.inchis ? 0 : 1) < k; ++i) {
                const Punct3& a = inel.varfuri[i];
                const Punct3& b = inel.varfuri[(i + 1) % k];
                if (std::abs(a.b) < 1e-12) continue;
                const auto arc = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
                bool gasit = false;
                for (const auto& c : cercuri)
                    gasit |= std::hypot(arc.cx - c.cx, arc.cy - c.cy) < operatii::TOL_CERC &&
                             std::abs(arc.r - c.r) < operatii::TOL_CERC &&
                             operatii::_pe_cerc({a.x, a.y}, c) && operatii::_pe_cerc({b.x, b.y}, c);
                EXPECT_TRUE(gasit) << "arc off the circles at " << a.x << ", " << a.y;
            }
        }
}

TEST(Booleana, DiscuriAnalitic) {
    const double r = 10, dist = 10;
    const double l = lentila(r, dist);
    ASSERT_NEAR(l, 122.837, 1e-3);
    struct Caz {
        const char* op;
        double arie;
        qsizetype noi;
        QSet<QString> sterse;
    };
    const std::vector<Caz> cazuri{
        {"weld", 2 * PI * r * r - l, 1, {"A", "B"}}, {"intersect", l, 1, {}},
        {"trim", PI * r * r - l, 1, {"B"}},          {"fata", PI * r * r - l, 1, {"A", "B"}},
        {"spate", PI * r * r - l, 1, {"A", "B"}},    {"simplify", PI * r * r - l, 1, {"A"}},
        {"margine", 2 * PI * r * r - l, 1, {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.op);
        Desen d;
        d.adauga(cerc("A", 0, 0, r));
        d.adauga(cerc("B", dist, 0, r));
        const Rezultat rez = booleana(c.op, lista(d, {"A", "B"}), d.calc());
        ASSERT_EQ(rez.noi.size(), c.noi);
        EXPECT_EQ(rez.sterse, c.sterse);
        const double p = perimetru(*rez.noi[0]);
        EXPECT_NEAR(arie_forma(*rez.noi[0]), c.arie, p * operatii::TOL_CORDA);
        // The outline is made of arcs only, on the two circles.
        arce_pe_cercuri(rez.noi, operatii::cercuri(lista(d, {"A", "B"}), d.calc()));
        for (const auto& inel : citeste(*rez.noi[0]).inele)
            for (const Punct3& v : inel.varfuri)
                EXPECT_GT(std::abs(v.b), 0.1);
        EXPECT_EQ(rez.noi[0]->nume, "");
        EXPECT_EQ(rez.noi[0]->umplere.has_value(), false);
    }
}

} // namespace
