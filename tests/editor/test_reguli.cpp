// Copy rules: records, groups, placements and the regeneration of copies.

#include "ajutor.h"
#include "contur_ajutor.h"
#include "editor/reguli.h"
#include "formule/formule.h"

#include <cmath>
#include <numbers>

using namespace ajutor;
using model::Json;
using transformari::Matrice;

namespace {

// Fixture for the rule engine. Its helpers build a source, put it into an emptied drawing and ask
// for the placements directly, so a bad parameter surfaces as an exception the test can read, not
// as an entry among the errors of the editor's own pass.
class Reguli : public EditorTest {
public:
    // A repeat rule of id `id` with the given parameters on a new rectangle.
    model::FormaPtr sursa(const QString& nume, const QString& id, Json valori,
                          const QString& x = "0", const QString& y = "0") {
        // The box is 10 by 10, so a source left at the origin has its centre at (5, 5). The
        // matrices expected further down are written for that centre.
        auto f = dreptunghi(nume, x, y, "10", "10");
        f->regula = reguli::regula_noua("repeta", id, valori);
        return f;
    }
    QStringList nume_forme() const {
        QStringList r;
        for (const auto& f : ed.doc->forme)
            r << f->nume;
        return r;
    }
    // The placements of the group of `nume` in a fresh pass.
    std::vector<Matrice> plasari(const QString& nume) {
        // A pass of its own, apart from `ed.calc`: the rule is evaluated again here even when the
        // editor's pass has already stored its error as text.
        calcul::Calcul calc(*ed.doc);
        // One name is enough to find the whole group, but the parameters are read from its first
        // member. The shape must exist and that member must carry a rule, since both are
        // dereferenced unchecked.
        const auto grup = reguli::grup(*ed.doc, ed.doc->forma_ptr(nume));
        return reguli::_matrici(*grup.first()->regula, grup, calc, *ed.doc);
    }
    // Swaps in an empty document. The table tests call it before each case, so that the next "A"
    // meets neither the previous "A" nor its copies, which would change the names.
    void gol() {
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        uita();
    }
    void gol_si_pune(Json valori) {
        gol();
        pune({sursa("A", "R1", std::move(valori))});
    }
    // Returns an empty string when the placements could be worked out. Just formula errors are
    // caught; another kind of exception goes through and fails the test.
    QString eroare(const QString& nume) {
        try {
            (void)plasari(nume);
        } catch (const formule::EroareFormula& e) {
            return e.mesaj();
        }
        return {};
    }
};

Json j(std::initializer_list<std::pair<const char*, Json>> p) {
    // Started as an object on purpose: with an empty list the loop does nothing, and a default
    // value would stay null instead of `{}`.
    Json r = Json::object();
    for (const auto& [k, v] : p)
        r[k] = v;
    return r;
}

// Compares the six entries of two affine matrices within 1e-9, because turns go through sine and
// cosine and don't come out exact. `caz` tells which table row failed.
void aproape(const Matrice& a, const Matrice& b, const std::string& caz) {
    const double x[6] = {a.a, a.b, a.c, a.d, a.e, a.f};
    const double y[6] = {b.a, b.b, b.c, b.d, b.e, b.f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-9) << caz << " entry " << i;
}

// Applies `m` k times, starting from the identity, so k = 0 gives the identity and k = 2 gives `m`
// after `m`. This is how copy k of a repeat rule is expected to relate to its source.
Matrice putere(const Matrice& m, int k) {
    Matrice r = transformari::IDENTITATE;
    for (int i = 0; i < k; ++i)
        r = transformari::compune(m, r);
    return r;
}

} // namespace

TEST(RegulaNoua, CheiInOrdine) {
    // The whole text is compared, so the order of the keys is fixed along with the defaults.
    // Parameters are stored as formula texts ("1", "20"), while the mirror flag is a real boolean.
    EXPECT_EQ(reguli::regula_noua("repeta", "R1").dump(),
              R"({"fel":"repeta","id":"R1","n":"1","dx":"20","dy":"-20","u":"0","ox":"0",)"
              R"("oy":"0","oglinda":false})");
    EXPECT_EQ(reguli::regula_noua("cale", "R2", j({{"ref", "P1"}})).dump(),
              R"({"fel":"cale","id":"R2","n":"0","pas":"50","start":"0","ref":"P1",)"
              R"("tangent":true})");
    // Given values replace their defaults in place; new keys go at the end.
    EXPECT_EQ(reguli::regula_noua("repeta", "R3", j({{"zz", 1}, {"n", "3"}})).dump(),
              R"({"fel":"repeta","id":"R3","n":"3","dx":"20","dy":"-20","u":"0","ox":"0",)"
              R"("oy":"0","oglinda":false,"zz":1})");
    // An unknown kind is refused with a key error; no half-filled rule comes back.
    EXPECT_THROW(reguli::regula_noua("spirala", "R4"), model::EroareCheie);
    EXPECT_EQ(reguli::FELURI().valoare("cale"), "Along a path");
    QStringList chei;
    for (const auto& p : reguli::CAMPURI().valoare("cale"))
        chei << p.cheie + "=" + p.implicit;
    // The table of fields holds the numeric parameters alone: `ref` and `tangent` stand in the
    // path rule above but are not listed here.
    EXPECT_EQ(chei, (QStringList{"n=0", "pas=50", "start=0"}));
    // The label is reached by position, so a field inserted before index 3 breaks this check even
    // if the label itself is unchanged.
    EXPECT_EQ(reguli::CAMPURI().valoare("repeta").at(3).eticheta, "Rotation (degrees)");
}

TEST_F(Reguli, GrupuriSiAreReguli) {
    // Sets the rule object as given, without `regula_noua`, which writes an id. That is the way to
    // get a rule with a missing or a null id.
    auto fara_id = [](const QString& n, Json r) {
        auto f = dreptunghi(n);
        f->regula = r;
        return f;
    };
    // A and C share R1 with the plain B between them, so a group need not be contiguous. D has no
    // id, E has a null one and F is alone under R2.
    pune({sursa("A", "R1", {}), dreptunghi("B"), sursa("C", "R1", {}),
          fara_id("D", j({{"fel", "repeta"}})),
          fara_id("E", j({{"fel", "repeta"}, {"id", nullptr}})),
          fara_id("F", j({{"fel", "repeta"}, {"id", "R2"}}))});
    auto nume = [](const QList<model::FormaPtr>& l) {
        QStringList r;
        for (const auto& f : l)
            r << f->nume;
        return r;
    };
    EXPECT_EQ(nume(reguli::grup(*ed.doc, ed.doc->forma_ptr("C"))), (QStringList{"A", "C"}));
    // A shape without a rule forms a group of itself, so callers get a list with at least that
    // shape.
    EXPECT_EQ(nume(reguli::grup(*ed.doc, ed.doc->forma_ptr("B"))), QStringList{"B"});
    // Records without an id match each other, however the id is missing.
    EXPECT_EQ(nume(reguli::grup(*ed.doc, ed.doc->forma_ptr("E"))), (QStringList{"D", "E"}));
    EXPECT_TRUE(reguli::are_reguli(*ed.doc));

    // An orphan: a copy whose source is not in the document. `are_reguli` has to say true although
    // no rule exists, and the regeneration then reports no error and clears the copy.
    model::Document doar_copii;
    auto c = dreptunghi("X_1");
    c->copie_de = "X";
    doar_copii.adauga(c);
    EXPECT_TRUE(reguli::are_reguli(doar_copii));
    EXPECT_FALSE(reguli::are_reguli(model::Document()));
    EXPECT_TRUE(reguli::regenereaza(doar_copii).empty());
    EXPECT_TRUE(doar_copii.forme.isEmpty());
}

TEST_F(Reguli, NumarSiCentru) {
    ed.doc->variabile.append(model::Variabila{"L", "4"});
    pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "20", "5", "10", "35")});
    calcul::Calcul calc(*ed.doc);
    // Four forms of a parameter: a formula over a variable (4 * 2 = 8), an empty text, a plain
    // JSON number and, with "lipsa", a missing key. Empty and missing both fall back to the
    // default, which is 0 unless the caller gives one.
    const Json r = j({{"n", "L * 2"}, {"gol", ""}, {"numar", 3}});
    EXPECT_EQ(reguli::_numar(calc, r, "n"), 8);
    EXPECT_EQ(reguli::_numar(calc, r, "gol", "5"), 5);
    EXPECT_EQ(reguli::_numar(calc, r, "lipsa"), 0);
    EXPECT_EQ(reguli::_numar(calc, r, "lipsa", "1"), 1);
    EXPECT_EQ(reguli::_numar(calc, r, "numar"), 3);
    // An unknown name is not replaced by the default: the formula error reaches the caller.
    EXPECT_THROW(reguli::_numar(calc, j({{"n", "Nimeni + 1"}}), "n"), formule::EroareFormula);
    const auto a = ed.doc->forma_ptr("A");
    EXPECT_EQ(reguli::_centru({a}, calc), (std::pair<double, double>{5, 5}));
    // The centre is that of the joint box, not the mean of the centres. A covers 0..10 by 0..10
    // and B 20..30 by 5..40, together 0..30 by 0..40, hence (15, 20); the mean would give y =
    // 13.75.
    EXPECT_EQ(reguli::_centru({a, ed.doc->forma_ptr("B")}, calc),
              (std::pair<double, double>{15, 20}));
}

TEST_F(Reguli, PlasariRepetate) {
    using transformari::compune;
    using transformari::oglinda;
    using transformari::rotatie;
    using transformari::translatie;
    // The group's box is (0, 0, 10, 10): its centre (5, 5).
    struct Caz {
        Json valori;
        std::vector<Matrice> asteptate;
    };
    // The mirror through the group's centre, which sends x to 10 - x and keeps y.
    const Matrice F = oglinda(true, 5, 5);
    // Copy k gets the step applied k times. With the mirror and dx = 50 one step sends x to 60 -
    // x, so the second copy lands on the source: the identity. With dy = -20 the two mirrors
    // cancel and a shift of -40 stays. `ox` = 10 moves the centre from 5 to 15.
    const Caz cazuri[] = {
        {j({}), {translatie(20, -20)}},
        {j({{"n", "3"}, {"u", "90"}, {"dx", "0"}, {"dy", "0"}}),
         {rotatie(90, 5, 5), rotatie(180, 5, 5), rotatie(270, 5, 5)}},
        {j({{"u", "90"}, {"dx", "0"}, {"dy", "0"}, {"ox", "10"}}), {rotatie(90, 15, 5)}},
        {j({{"oglinda", true}, {"dx", "0"}, {"dy", "0"}, {"ox", "10"}}), {oglinda(true, 15, 5)}},
        {j({{"n", "2"}, {"oglinda", true}, {"dx", "0"}, {"dy", "-20"}}),
         {compune(translatie(0, -20), F), translatie(0, -40)}},
        {j({{"n", "2"}, {"oglinda", true}, {"dx", "50"}, {"dy", "0"}}),
         {compune(translatie(50, 0), F), transformari::IDENTITATE}},
        {j({{"n", "0"}}), {}},
        {j({{"n", "-0.5"}}), {}},
    };
    int i = 0;
    for (const Caz& c : cazuri) {
        gol_si_pune(c.valori);
        const auto m = plasari("A");
        // Fatal on purpose: with different lengths the loop below would read past the end of the
        // expected list.
        ASSERT_EQ(m.size(), c.asteptate.size()) << i;
        for (size_t k = 0; k < m.size(); ++k)
            aproape(m[k], c.asteptate[k], "caz " + std::to_string(i));
        ++i;
    }
}

TEST_F(Reguli, NumarulDeCopii) {
    struct Caz {
        const char* n;
        size_t copii;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while -0.5 becomes zero copies
    // and no error. Above 2000 the number is cut, and 1e300, which fits no integer type, must end
    // at the same limit.
    const Caz cazuri[] = {{"2.5", 2}, {"3.5", 4}, {"-0.5", 0}, {"5000", 2000}, {"1e300", 2000}};
    for (const Caz& c : cazuri) {
        gol_si_pune(j({{"n", c.n}}));
        EXPECT_EQ(plasari("A").size(), c.copii) << c.n;
    }
}

TEST_F(Reguli, ParametriCareNuSeFolosesc) {
    struct Caz {
        Json valori;
        const char* eroare;
    };
    // "1e400" is too large for a double and so counts as not finite. In the last row the
    // parameters are finite, but copy 2 would sit at 2e308, above the largest double of about
    // 1.8e308; copy 1, at 1e308, still fits.
    const Caz cazuri[] = {
        {j({{"n", "-1"}}), "the number of copies cannot be negative"},
        {j({{"n", "1e400"}}), "the parameter n is not a finite number"},
        {j({{"ox", "nan"}}), "the parameter ox is not a finite number"},
        {j({{"oy", "-inf"}}), "the parameter oy is not a finite number"},
        {j({{"u", "1e999"}}), "the parameter u is not a finite number"},
        {j({{"dx", "inf"}}), "the parameter dx is not a finite number"},
        {j({{"dy", "nan"}}), "the parameter dy is not a finite number"},
        // The first failure in the order n, ox, oy, u, dx, dy is the one told.
        {j({{"dx", "nan"}, {"n", "-3"}}), "the number of copies cannot be negative"},
        {j({{"dy", "inf"}, {"u", "nan"}, {"oy", "Nimeni.x"}}), "Nimeni"},
        {j({{"n", "3"}, {"dx", "1e308"}}), "copy 2 lies beyond the finite coordinates"},
    };
    for (const Caz& c : cazuri) {
        gol_si_pune(c.valori);
        EXPECT_TRUE(eroare("A").contains(c.eroare)) << eroare("A").toStdString();
    }
}

TEST_F(Reguli, PlasariPeCale) {
    // One expected place: its distance along the path, the direction in degrees and, where the
    // path is not the x axis, the point itself.
    struct Loc {
        double s; // along a path that runs along +x from the origin, unless x/y are given
        double unghi = 0;
        std::optional<Punct2> punct = std::nullopt;
    };
    // One row: the name of the path, the rule's parameters and either the places or the exact
    // error text. A null `eroare` means the rule must work.
    struct Caz {
        const char* cale;
        Json valori;
        std::vector<Loc> locuri;
        const char* eroare = nullptr;
    };
    // An open path has a place at its end (0, 50, 100), a closed one of the same length doesn't,
    // since 100 is its start again. With step 0 and n = 4, the closed path is cut in 4 (25 apart),
    // the open one in 3 (30 apart). 0.3 / 0.1 comes out just under 3 in doubles, yet the fourth
    // place must be there. A start of -10 is held at 0 on an open path and wraps to 90 on a closed
    // one.
    const Caz cazuri[] = {
        {"", j({}), {}, "the path (not chosen) does not exist"},
        {"Nimeni", j({}), {}, "the path Nimeni does not exist"},
        {"A", j({}), {}, "the path cannot be one of the pieces"},
        {"Punct", j({}), {}, "Punct has no outline"},
        {"Nul", j({}), {}, "Nul has length 0"},
        {"L100", j({{"n", "-1"}}), {}, "pieces and step cannot be negative"},
        {"L100", j({{"pas", "-5"}}), {}, "pieces and step cannot be negative"},
        {"L100", j({{"pas", "0"}}), {}, "enter the step or the number of pieces"},
        {"L100", j({{"pas", "inf"}}), {}, "the parameter pas is not a finite number"},
        {"L100", j({{"start", "nan"}}), {}, "the parameter start is not a finite number"},
        {"L100", j({}), {{0}, {50}, {100}}},
        {"Patrat", j({}), {{0}, {50, 90, Punct2{25, 25}}}},
        {"L100", j({{"pas", "25"}}), {{0}, {25}, {50}, {75}, {100}}},
        {"L03", j({{"pas", "0.1"}}), {{0}, {0.1}, {0.2}, {0.3}}},
        {"L100", j({{"pas", "30"}, {"n", "2"}}), {{0}, {30}}},
        {"Patrat",
         j({{"pas", "0"}, {"n", "4"}, {"start", "10"}}),
         {{10}, {35, 90, Punct2{25, 10}}, {60, 180, Punct2{15, 25}}, {85, 270, Punct2{0, 15}}}},
        {"L90", j({{"pas", "0"}, {"n", "4"}}), {{0}, {30}, {60}, {90}}},
        {"L90", j({{"pas", "0"}, {"n", "1"}, {"start", "7"}}), {{7}}},
        {"L100", j({{"start", "-10"}}), {{0}, {40}, {90}}},
        {"Patrat", j({{"start", "-10"}}), {{90, 270, Punct2{0, 10}}, {40, 90, Punct2{25, 15}}}},
        {"L100", j({{"start", "150"}}), {}},
        {"Sus", j({{"n", "1"}, {"pas", "0"}}), {{0, 90, Punct2{0, 0}}}},
        {"Sus", j({{"n", "1"}, {"pas", "0"}, {"tangent", false}}), {{0, 0, Punct2{0, 0}}}},
        {"Dublu", j({{"n", "1"}, {"pas", "0"}}), {{0, 0, Punct2{0, 0}}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(c.cale) + " " + c.valori.dump());
        gol();
        Json valori = c.valori;
        valori["ref"] = c.cale;
        // Centred on the origin, so the image of (0, 0) under a placement is the very point of the
        // path where the piece is put.
        auto a = dreptunghi("A", "-1", "-1", "2", "2");
        a->regula = reguli::regula_noua("cale", "R1", valori);
        auto pct = [](const char* x, const char* y) { return PunctText{x, y, "0"}; };
        // All paths are put in for each case, next to the piece, and the rule picks one by name.
        // "Punct" has a single point, "Nul" starts and ends at x = 5, and "Dublu" begins with two
        // equal points.
        pune({a, forma("L100", "linie", {{"x2", "100"}}), forma("L90", "linie", {{"x2", "90"}}),
              forma("L03", "linie", {{"x2", "0.3"}}),
              forma("Nul", "linie", {{"x1", "5"}, {"x2", "5"}}),
              forma("Sus", "linie", {{"y2", "50"}}), polilinie("Punct", {pct("0", "0")}),
              polilinie("Patrat", {pct("0", "0"), pct("25", "0"), pct("25", "25"), pct("0", "25")},
                        true),
              polilinie("Dublu", {pct("0", "0"), pct("0", "0"), pct("0", "40")})});
        if (c.eroare) {
            EXPECT_EQ(eroare("A"), c.eroare);
            continue;
        }
        const auto m = plasari("A");
        ASSERT_EQ(m.size(), c.locuri.size());
        for (size_t k = 0; k < m.size(); ++k) {
            const Loc& l = c.locuri[k];
            const Punct2 p = l.punct.value_or(Punct2{l.s, 0});
            // The origin is the piece's centre, so this is its place on the path.
            const auto [x, y] = transformari::aplica(m[k], 0, 0);
            EXPECT_NEAR(x, p.x, 1e-9) << k;
            EXPECT_NEAR(y, p.y, 1e-9) << k;
            // The angle is read back from the matrix. `atan2` answers between -180 and 180, so an
            // expected 270 is compared as -90.
            EXPECT_NEAR(std::atan2(m[k].c, m[k].a) * 180 / std::numbers::pi,
                        l.unghi > 180 ? l.unghi - 360 : l.unghi, 1e-9)
                << k;
        }
    }
}

TEST_F(Reguli, CopiileStauDupaSursaSubNumeLibere) {
    // Takes the name A_2 for a variable. With the shape A_1 below, the copies of A can't use their
    // first two names and become A_1_ and A_2_, while A_3 is free.
    ed.doc->variabile.append(model::Variabila{"A_2", "1"});
    auto c = sursa("C", "R2", {});
    c->layer = "GAURI";
    c->umplere = "#ff0000";
    c->cote.seteaza("st", model::CotaBlocata{"B", "st", "30"});
    pune({sursa("A", "R1", j({{"n", "3"}})), dreptunghi("A_1", "100"), dreptunghi("B"), c});
    EXPECT_EQ(nume_forme(), (QStringList{"A", "A_1_", "A_2_", "A_3", "A_1", "B", "C", "C_1"}));
    const model::Forma& copie = f("C_1");
    EXPECT_EQ(copie.copie_de, "C");
    EXPECT_FALSE(copie.regula.has_value());
    EXPECT_EQ(copie.layer, "GAURI");
    EXPECT_EQ(copie.umplere, "#ff0000");
    EXPECT_TRUE(copie.cote.empty()) << "a copy that moved has no locks";
    // The lock holds C at 30 from B's left edge, and the default step adds 20. The copy thus
    // starts from where the lock put its source.
    EXPECT_EQ(ed.calc->cutii.value("C_1")[0], 50);
    EXPECT_TRUE(ed.calc->erori.isEmpty());

    // Equal inputs, equal copies; none of them in a snapshot or in the file.
    const editor::Stare s = ed.stare();
    const QStringList inainte = nume_forme();
    ed.recalculeaza();
    EXPECT_EQ(nume_forme(), inainte);
    EXPECT_FALSE(ed.alt_desen(s));
    EXPECT_FALSE(model::text_fisier(*ed.doc).contains("A_3"));
    // Eight shapes stand in the drawing, but a snapshot holds the four that are not copies.
    EXPECT_EQ(s.forme.size(), 4);

    // The last rule removed: the next pass clears every copy.
    f("A").regula.reset();
    f("C").regula.reset();
    ed.recalculeaza();
    EXPECT_EQ(nume_forme(), (QStringList{"A", "A_1", "B", "C"}));
}

TEST_F(Reguli, GrupulSeRepetaCaUnBloc) {
    // Both sources turn about the middle of both boxes, by the first one's
    // parameters; a source without an id groups under its own name.
    auto fara_id = dreptunghi("P", "100", "0", "10", "10");
    fara_id->regula = j({{"fel", "repeta"}, {"n", "1"}, {"dx", "5"}, {"dy", "0"}});
    // A and B are one group under R1 and follow A's n = 2; B's own n = 5 has no effect. Q's id is
    // the name of P, which has no id, so those two form a group as well and P's n = 1 wins over
    // Q's 7.
    pune({sursa("A", "R1", j({{"n", "2"}, {"u", "90"}, {"dx", "0"}, {"dy", "0"}})),
          sursa("B", "R1", j({{"n", "5"}}), "30", "20"), fara_id,
          sursa("Q", "P", j({{"n", "7"}}), "200", "0")});
    EXPECT_EQ(nume_forme(),
              (QStringList{"A", "A_1", "A_2", "B", "B_1", "B_2", "P", "P_1", "Q", "Q_1"}));
    // The joint box of A and B is 0..40 by 0..30, with its centre at (20, 15).
    const Matrice m = transformari::rotatie(90, 20, 15);
    for (const char* s : {"A", "B"})
        for (int k = 1; k <= 2; ++k) {
            const QString copie = QString(s) + "_" + QString::number(k);
            EXPECT_LT(abatere(contururi(ed, copie), contururi(ed, s, putere(m, k))), 1e-9)
                << copie.toStdString();
        }
    EXPECT_EQ(ed.calc->cutii.value("Q_1")[0], 205);
}

TEST_F(Reguli, UnGrupGresitNuOpresteCelelalte) {
    // A's formula is broken and B's rule is sound, but they share R1, so both get the error and
    // neither gets copies. C, in a group of its own, is still repeated.
    pune({sursa("A", "R1", j({{"n", "2 +"}})), sursa("B", "R1", {}), sursa("C", "R2", {}),
          sursa("D", "R3", j({{"dx", "A_1.x"}}))});
    for (const char* s : {"A", "B"})
        EXPECT_TRUE(ed.calc->erori.value(s).startsWith("regula: ")) << s;
    // A rule never sees a copy: the pass that reads it has none.
    EXPECT_TRUE(ed.calc->erori.value("D").startsWith("regula: "));
    EXPECT_TRUE(ed.calc->erori.value("D").contains("A_1"));
    EXPECT_EQ(nume_forme(), (QStringList{"A", "B", "C", "C_1", "D"}));
    // A shape error and a rule error are shown together.
    f("B").campuri.seteaza("w", "1/0");
    ed.recalculeaza();
    // `mid(8)` drops the eight characters of "regula: ", leaving the reason that A and B have in
    // common.
    EXPECT_EQ(ed.calc->erori.value("B"),
              "division by zero; regula: " + ed.calc->erori.value("A").mid(8));
}

TEST_F(Reguli, CopiilePeCaleUrmeazaCalea) {
    auto piesa = dreptunghi("A", "-5", "-2", "10", "4");
    // Three pieces on an open path of length 100 + 50 = 150, so they sit at 0, 75 and 150. The
    // first copy stands at the path's start, and the source stays where it was drawn.
    piesa->regula =
        reguli::regula_noua("cale", "R1", j({{"ref", "Drum"}, {"pas", "0"}, {"n", "3"}}));
    pune({piesa, polilinie("Drum", {{"0", "0", "0"}, {"0", "100", "0"}, {"50", "100", "0"}})});
    const auto [cx, cy] = std::pair<double, double>{0, 0};
    const auto m = plasari("A");
    ASSERT_EQ(m.size(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_LT(abatere(contururi(ed, "A_" + QString::number(k + 1)),
                          contururi(ed, "A", m[static_cast<size_t>(k)])),
                  1e-9);
    EXPECT_EQ(transformari::aplica(m[1], cx, cy), (std::pair<double, double>{0, 75}));
    // The path moved: the copies follow it at the next pass.
    f("Drum").campuri.seteaza("x", "40");
    ed.recalculeaza();
    // At its start the path runs straight up, so the 10 by 4 piece is turned upright and is 4
    // wide: its left edge lies 2 before x = 40.
    EXPECT_NEAR(ed.calc->cutii.value("A_1")[0], 40 - 2, 1e-9);
}

// A step beyond the size limit carries the copies beyond it: each copy is in
// error with the reason, as a value of a drawing file would be, and the
// source stays sound.
TEST_F(Reguli, CopiiDincoloDeLimita) {
    // 1e100 and 2e100 are finite, so the rule itself is accepted and the copies are made. The size
    // limit is met later, by each copy on its own.
    gol_si_pune(j({{"n", "2"}, {"dx", "1e100"}, {"dy", "0"}}));
    ed.recalculeaza();
    QStringList copii;
    for (const auto& f : ed.doc->forme)
        if (f->copie_de) copii << f->nume;
    ASSERT_EQ(copii.size(), 2);
    for (const QString& c : copii) {
        EXPECT_TRUE(ed.calc->peste_limita.contains(c)) << c.toStdString();
        EXPECT_TRUE(ed.calc->erori.value(c).contains("sizes and coordinates stay within"))
            << ed.calc->erori.value(c).toStdString();
    }
    EXPECT_FALSE(ed.calc->erori.contains("A"));
    EXPECT_FALSE(ed.calc->peste_limita.contains("A"));
}
