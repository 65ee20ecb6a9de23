// Segment picking, deleting and inserting nodes, curving and straightening segments.

#include "ajutor.h"

#include <cmath>

using namespace ajutor;

namespace {

const QString M = "1000000";
const QString FORMULE = "The points have formulas: change them from the table in Properties.";
const QString CURBA = "Curve: drag the round points (handles) to bend it.";
const QString DOUA = "A polyline needs at least 2 points.";

using Ind = std::vector<int>;

class Segmente : public EditorTest {
protected:
    QByteArray text() const { return model::text_fisier(*ed.doc); }
    // One polyline P at (x, y) with its natural size, replacing any before.
    void pune_p(PuncteText puncte, bool inchisa = false, const QString& x = "0",
                const QString& y = "0") {
        ed.doc->sterge({"P"});
        auto p = polilinie("P", std::move(puncte), inchisa, {{"x", x}, {"y", y}});
        ed.Editor::_marime_fireasca(*p);
        pune({p});
    }
    PuncteText puncte() { return f("P").puncte; }
};

// The segment's anchors and controls, without its place.
std::tuple<int, Ind, int> triplet(const std::optional<editor::SegmentAproape>& s) {
    return {s->i, s->ctrl, s->j};
}

} // namespace

// ---------------------------------------------------------------------------
// Segment picking

TEST_F(Segmente, SegmentulCelMaiApropiat) {
    // Placed at (100, 50): picking works on the drawn positions.
    pune_p({{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, false, "100", "50");
    struct Caz {
        double x, y;
        int i;
    };
    const Caz cazuri[] = {{102, 49, 0},   {108.5, 51, 0}, {111, 55, 1}, {1100, 1000, 1},
                          {-1000, 50, 0}, {111, 49, 0}}; // the last equally far from both
    for (const Caz& c : cazuri) {
        const auto s = ed._segment_aproape("P", c.x, c.y);
        ASSERT_TRUE(s) << c.x;
        EXPECT_EQ(s->i, c.i) << c.x << " " << c.y;
        EXPECT_EQ(s->t, 0.5) << "a straight segment is one chord";
    }
    EXPECT_EQ(ed._segment_aproape("P", NAN, 0), std::nullopt);
    EXPECT_EQ(ed._segment_aproape("Nimeni", 0, 0), std::nullopt);
}

TEST_F(Segmente, SegmenteCurbeSiStricate) {
    // A straight cubic: chords 31 and 32 meet at (1.5, 0), both 1 away.
    pune_p({{"0", "0", "0"}, {"1", "0", M}, {"2", "0", M}, {"3", "0", "0"}});
    auto s = ed._segment_aproape("P", 1.5, 1);
    EXPECT_EQ(triplet(s), std::tuple(0, Ind{1, 2}, 3));
    EXPECT_EQ(s->t, 31.5 / 64);
    // One control, and three: the chord between the anchors, the controls carried.
    for (const PuncteText& p :
         {PuncteText{{"0", "0", "0"}, {"5", "50", M}, {"10", "0", "0"}},
          PuncteText{
              {"0", "0", "0"}, {"5", "50", M}, {"6", "50", M}, {"7", "50", M}, {"10", "0", "0"}}}) {
        pune_p(p);
        s = ed._segment_aproape("P", 3, 1);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->ctrl.size(), p.size() - 2);
        EXPECT_EQ(s->t, 0.5);
    }
    // A half circle is sampled in many chords: t is the middle of the nearest.
    pune_p({{"0", "0", "1"}, {"10", "0", "0"}});
    const Punct2 a = ed.noduri("P")[0];
    s = ed._segment_aproape("P", a.x + 0.1, a.y - 1);
    ASSERT_TRUE(s);
    // 37 chords of 5 degrees for a radius of 5.
    EXPECT_LT(s->t, 0.1);
    EXPECT_NEAR(std::fmod(s->t * 37, 1.0), 0.5, 1e-9);
    // A closed list with one anchor and two controls: one cubic back to itself.
    pune_p({{"0", "0", "0"}, {"10", "10", M}, {"-10", "10", M}}, true);
    s = ed._segment_aproape("P", 0, 5);
    EXPECT_EQ(triplet(s), std::tuple(0, Ind{1, 2}, 0));
    // Nothing to pick.
    for (const PuncteText& p :
         {PuncteText{}, PuncteText{{"1", "1", M}, {"2", "2", M}}, PuncteText{{"0", "0", "0"}}}) {
        pune_p(p);
        EXPECT_EQ(ed._segment_aproape("P", 0, 0), std::nullopt) << p.size();
    }
}

TEST_F(Segmente, ControaleleVecine) {
    auto p = [](PuncteText l) { return *polilinie("P", std::move(l)); };
    const PunctText A{"0", "0", "0"}, C{"1", "1", M}, N{"1", "1", "-1e6"}, F{"1", "1", "lat"};
    struct Caz {
        model::Forma f;
        int i;
        Ind asteptat;
    };
    const Caz cazuri[] = {
        {p({A, C, C, A, C, C, A}), 3, {4, 5, 2, 1}},
        {p({A, A, A}), 1, {}},
        {p({A, C, C, A}), 0, {1, 2}},
        {p({A, C, N, A}), 1, {2}},
        {p({A, C, C, A}), 2, {1}},
        {p({A, C, C}), 0, {1, 2, 2, 1}},
        {p({A, C, F, C, A}), 0, {1}},
        {p({A, C}), -1, {}},
        {p({A, C}), 2, {}},
        {p({}), 0, {}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(editor::Editor::_controale_langa(c.f, c.i), c.asteptat) << c.i;
}

// ---------------------------------------------------------------------------
// Deleting nodes

TEST_F(Segmente, StergeNodul) {
    struct Caz {
        PuncteText inainte;
        bool inchisa;
        int i;
        PuncteText dupa; // empty: refused
    };
    const Caz cazuri[] = {
        // A closed triangle keeps a closed two-point outline.
        {{{"0", "0", "0"}, {"10", "0", "0"}, {"5", "8", "0"}},
         true,
         2,
         {{"0", "0", "0"}, {"10", "0", "0"}}},
        {{{"0", "0", "0"}, {"10", "0", "0"}}, true, 0, {}},
        {{{"0", "0", "0"}, {"10", "0", "0"}}, false, 1, {}},
        // Both curves go with the anchor between them; the earlier bulge joins.
        {{{"0", "0", "0.3"},
          {"10", "0", "0"},
          {"11", "1", M},
          {"12", "1", M},
          {"13", "0", "0"},
          {"14", "1", M},
          {"15", "1", M},
          {"16", "0", "0"}},
         false,
         4,
         {{"0", "0", "0.3"}, {"10", "0", "0"}, {"16", "0", "0"}}},
        // A control straightens its whole segment.
        {{{"0", "0", "0"},
          {"1", "1", M},
          {"2", "1", M},
          {"3", "0", "0", "2", "rotunjire"},
          {"4", "0", "0"}},
         false,
         2,
         {{"0", "0", "0"}, {"3", "0", "0", "2", "rotunjire"}, {"4", "0", "0"}}},
        // The first anchor of an open list takes the controls after it.
        {{{"0", "0", "0"}, {"1", "1", M}, {"2", "1", M}, {"3", "0", "0"}, {"9", "0", "0"}},
         false,
         0,
         {{"3", "0", "0"}, {"9", "0", "0"}}},
        // A corner radius formula is no obstacle.
        {{{"0", "0", "0", "lat", "rotunjire"}, {"5", "0", "0"}, {"9", "0", "0"}},
         false,
         1,
         {{"0", "0", "0", "lat", "rotunjire"}, {"9", "0", "0"}}},
    };
    ed.doc->variabile.append(model::Variabila{"lat", "1"});
    for (const Caz& c : cazuri) {
        pune_p(c.inainte, c.inchisa);
        const QByteArray inainte = text();
        pas([&] { ed.sterge_nod("P", c.i); }, c.dupa.isEmpty() ? 0 : 1);
        if (c.dupa.isEmpty()) {
            EXPECT_EQ(text(), inainte);
            EXPECT_EQ(mesaje, QStringList{DOUA});
            continue;
        }
        EXPECT_EQ(puncte(), c.dupa) << c.i;
        EXPECT_TRUE(mesaje.isEmpty());
        ed.anuleaza();
        EXPECT_EQ(text(), inainte);
    }
}

TEST_F(Segmente, ComenzileRefuzaFormuleleSiArgumenteleRele) {
    pune_p({{"0", "0", "0"}, {"lat", "0", "0"}, {"10", "10", "0"}});
    ed.doc->variabile.append(model::Variabila{"lat", "10"});
    ed.recalculeaza();
    pune({dreptunghi("D")});
    const QByteArray inainte = text();
    for (const auto& [caz, comanda] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"sterge", [&] { ed.sterge_nod("P", 0); }},
             {"adauga", [&] { ed.adauga_nod("P", 5, 1); }},
             {"curba", [&] { ed.fa_curba("P", 5, 1); }},
             {"dreapta", [&] { ed.fa_dreapta("P", 5, 1); }}}) {
        pas(comanda, 0);
        EXPECT_EQ(mesaje, QStringList{FORMULE}) << caz;
    }
    const double nan = std::nan("");
    for (const auto& comanda : std::vector<std::function<void()>>{
             [&] { ed.sterge_nod("P", -1); }, [&] { ed.sterge_nod("P", 3); },
             [&] { ed.sterge_nod("P", 1 << 30); }, [&] { ed.sterge_nod("D", 0); },
             [&] { ed.sterge_nod("Nimeni", 0); }, [&] { ed.adauga_nod("P", nan, 0); },
             [&] { ed.adauga_nod("D", 1, 1); }, [&] { ed.fa_curba("P", 0, INFINITY); },
             [&] { ed.fa_curba("Nimeni", 0, 0); }, [&] { ed.fa_dreapta("D", 0, 0); },
             [&] { ed.fa_dreapta("P", nan, nan); }}) {
        pas(comanda, 0);
        EXPECT_TRUE(mesaje.isEmpty());
    }
    EXPECT_EQ(text(), inainte);
}

// ---------------------------------------------------------------------------
// Inserting nodes

TEST_F(Segmente, AdaugaNodPeDrepteSiArce) {
    struct Caz {
        PuncteText inainte;
        double x, y;
        PuncteText dupa;
    };
    const Caz cazuri[] = {
        {{{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}},
         4,
         1,
         {{"0", "0", "0"}, {"4", "1", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}},
        // An arc becomes two straight segments meeting at the click.
        {{{"0", "0", "-1", "1", "rotunjire"}, {"10", "0", "0"}},
         5,
         5,
         {{"0", "0", "0", "1", "rotunjire"}, {"5", "5", "0"}, {"10", "0", "0"}}},
        // One control: the new anchor comes before it.
        {{{"0", "0", "0"}, {"5", "50", M}, {"10", "0", "0"}},
         2,
         0,
         {{"0", "0", "0"}, {"2", "0", "0"}, {"5", "50", M}, {"10", "0", "0"}}},
    };
    for (const Caz& c : cazuri) {
        pune_p(c.inainte);
        const QByteArray inainte = text();
        pas([&] { ed.adauga_nod("P", c.x, c.y); }, 1);
        EXPECT_EQ(puncte(), c.dupa) << c.x;
        ed.anuleaza();
        EXPECT_EQ(text(), inainte);
    }
}

TEST_F(Segmente, AdaugaNodImparteCurba) {
    pune_p({{"0", "0", "0"}, {"1", "0", M}, {"2", "0", "-1e6"}, {"3", "0", "0"}});
    pas([&] { ed.adauga_nod("P", 1.5, 1); }, 1);
    EXPECT_EQ(puncte(), (PuncteText{{"0", "0", "0"},
                                    {"0.4922", "0", M},
                                    {"0.9844", "0", M},
                                    {"1.4766", "0", "0"},
                                    {"1.9844", "0", M},
                                    {"2.4922", "0", M},
                                    {"3", "0", "0"}}));
    // A closing curve whose controls wrap past the end of the list.
    pune_p({{"10", "10", M}, {"0", "0", "0"}, {"10", "0", "0"}, {"0", "10", M}}, true);
    const auto s = ed._segment_aproape("P", 4, 9);
    ASSERT_EQ(triplet(s), std::tuple(2, Ind{3, 0}, 1));
    pas([&] { ed.adauga_nod("P", 4, 9); }, 1);
    ASSERT_EQ(puncte().size(), 7);
    EXPECT_EQ(puncte()[0][2], M);
    EXPECT_EQ(puncte()[1][2], "0");
    EXPECT_EQ(puncte()[2][2], M);
    EXPECT_EQ(puncte()[3][2], M);
    EXPECT_EQ(puncte()[4], (PunctText{"0", "0", "0"}));
    // The two halves trace the old curve: the new anchor lies on it.
    const PunctText m = puncte()[1];
    const Punct2 b =
        geometrie::bezier(Punct2{10, 0}, Punct2{0, 10}, Punct2{10, 10}, Punct2{0, 0}, s->t);
    EXPECT_NEAR(m[0].toDouble(), b.x, 1e-4);
    EXPECT_NEAR(m[1].toDouble(), b.y, 1e-4);
}

// ---------------------------------------------------------------------------
// Curving and straightening

TEST_F(Segmente, FaCurba) {
    const double q = std::tan(M_PI / 8);
    struct Caz {
        PuncteText inainte;
        double x, y;
        PuncteText dupa; // empty: unchanged
        bool inchisa = false;
    };
    const Caz cazuri[] = {
        {{{"0", "0", "0"}, {"3", "0", "0"}},
         1,
         1,
         {{"0", "0", "0"}, {"1", "0", M}, {"2", "0", M}, {"3", "0", "0"}}},
        {{{"0", "0", "1"}, {"2", "0", "0"}},
         1,
         -1,
         {{"0", "0", "0"}, {"0", "-1.3333", M}, {"2", "-1.3333", M}, {"2", "0", "0"}}},
        {{{"0", "0", "-1", "3", "rotunjire"}, {"2", "0", "0"}},
         1,
         1,
         {{"0", "0", "0", "3", "rotunjire"},
          {"0", "1.3333", M},
          {"2", "1.3333", M},
          {"2", "0", "0"}}},
        {{{"1", "0", formule::fmt(q)}, {"0", "1", "0"}},
         1,
         1,
         {{"1", "0", "0"}, {"1", "0.5523", M}, {"0.5523", "1", M}, {"0", "1", "0"}}},
        // More than half a circle: the handles keep the arc's tangents, uncapped.
        {{{"0", "0", "2"}, {"2", "0", "0"}},
         1,
         -1,
         {{"0", "0", "0"}, {"-2", "-2.6667", M}, {"4", "-2.6667", M}, {"2", "0", "0"}}},
        {{{"0", "0", "1e-9"}, {"3", "0", "0"}},
         1000,
         1000,
         {{"0", "0", "0"}, {"1", "0", M}, {"2", "0", M}, {"3", "0", "0"}}},
        // The closing segment: its controls go to the end.
        {{{"0", "0", "0"}, {"3", "0", "0"}, {"3", "3", "0"}},
         0,
         2,
         {{"0", "0", "0"}, {"3", "0", "0"}, {"3", "3", "0"}, {"2", "2", M}, {"1", "1", M}},
         true},
        {{{"0", "0", "0"}, {"0", "0", "0"}}, 0, 0, {}},
        {{{"0", "0", "0"}, {"1", "1", M}, {"2", "1", M}, {"3", "0", "0"}}, 1, 1, {}},
    };
    for (const Caz& c : cazuri) {
        pune_p(c.inainte, c.inchisa);
        const QByteArray inainte = text();
        pas([&] { ed.fa_curba("P", c.x, c.y); }, c.dupa.isEmpty() ? 0 : 1);
        if (c.dupa.isEmpty()) {
            EXPECT_EQ(text(), inainte);
            EXPECT_TRUE(mesaje.isEmpty());
        } else {
            EXPECT_EQ(puncte(), c.dupa) << c.inainte[0].join(' ').toStdString();
            EXPECT_EQ(mesaje, QStringList{CURBA});
        }
    }
}

TEST_F(Segmente, FaDreapta) {
    struct Caz {
        PuncteText inainte;
        bool inchisa;
        double x, y;
        PuncteText dupa;
    };
    const Caz cazuri[] = {
        {{{"0", "0", "0"}, {"1", "1", M}, {"2", "1", M}, {"3", "0", "0"}},
         false,
         1,
         1,
         {{"0", "0", "0"}, {"3", "0", "0"}}},
        {{{"0", "0", "0.5", "1", "rotunjire"}, {"3", "0", "0"}},
         false,
         1,
         -1,
         {{"0", "0", "0", "1", "rotunjire"}, {"3", "0", "0"}}},
        // Already straight: unchanged, yet one step.
        {{{"0", "0", "0"}, {"3", "0", "0"}}, false, 1, 1, {{"0", "0", "0"}, {"3", "0", "0"}}},
        // Controls before the start anchor: it keeps its name as they go.
        {{{"-5", "5", M}, {"-5", "0", M}, {"0", "0", "0"}, {"10", "0", "0.3"}, {"10", "10", "0.7"}},
         true,
         -10,
         5,
         {{"0", "0", "0"}, {"10", "0", "0.3"}, {"10", "10", "0"}}},
    };
    for (const Caz& c : cazuri) {
        pune_p(c.inainte, c.inchisa);
        pas([&] { ed.fa_dreapta("P", c.x, c.y); }, 1);
        EXPECT_EQ(puncte(), c.dupa);
        EXPECT_TRUE(mesaje.isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Generated shapes: the freeze is a step of its own, then the edit

TEST_F(Segmente, FormaGenerataIngheataIntrUnPasAlSau) {
    pune({});
    const QString g = ed.adauga_generata("poligon", 0, 0, 10)->nume;
    uita();
    const QByteArray generat = text();
    const qsizetype u = pasi();
    const Punct2 v0 = ed.noduri(g)[0], v1 = ed.noduri(g)[1];
    const Punct2 mijloc{(v0.x + v1.x) / 2, (v0.y + v1.y) / 2};
    const qsizetype n = ed.noduri(g).size();
    const std::vector<std::pair<const char*, std::function<void()>>> comenzi = {
        {"adauga", [&] { ed.adauga_nod(g, mijloc.x, mijloc.y); }},
        {"sterge", [&] { ed.sterge_nod(g, 1); }},
        {"curba", [&] { ed.fa_curba(g, mijloc.x, mijloc.y); }},
    };
    const qsizetype dupa[] = {n + 1, n - 1, n + 2};
    for (size_t k = 0; k < comenzi.size(); ++k) {
        pas(comenzi[k].second, 2);
        EXPECT_FALSE(f(g).gen.has_value()) << comenzi[k].first;
        EXPECT_EQ(f(g).puncte.size(), dupa[k]) << comenzi[k].first;
        // The first undo leaves the frozen shape, the second the generated one.
        ed.anuleaza();
        EXPECT_FALSE(f(g).gen.has_value()) << comenzi[k].first;
        EXPECT_EQ(f(g).puncte.size(), n) << comenzi[k].first;
        ed.anuleaza();
        EXPECT_EQ(text(), generat) << comenzi[k].first;
        EXPECT_EQ(pasi(), u);
    }
    // A command that stops after the freeze keeps the freeze, as its step.
    pas([&] { ed.sterge_nod(g, int(n) + 5); }, 1);
    EXPECT_FALSE(f(g).gen.has_value());
    EXPECT_EQ(f(g).puncte.size(), n);
    ed.anuleaza();
    EXPECT_EQ(text(), generat);
    // Straightening leaves generated shapes alone.
    pas([&] { ed.fa_dreapta(g, mijloc.x, mijloc.y); }, 0);
    EXPECT_EQ(text(), generat);
}
