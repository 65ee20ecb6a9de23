/*
 * Feeds damaged, extreme, cyclic and self-contradicting drawings to the calculation pass and
 * checks that trouble surfaces as an Eroare and not as another exception. Most cases end in
 * recalculeaza, which builds one pass on another, asks for outlines and edge formulas and then
 * saves the drawing; recalculeaza_json puts the JSON reader in front of it. Some tests ignore the
 * returned bool, because refusing the input is a fair outcome there, while others demand true. The
 * last test skips drawings and calls the corner, arc and refit functions directly on random
 * points. Random choices come from fixed seeds, so the draws repeat from run to run.
 */
#include "ajutor.h"
#include "comun/ostil.h"
#include "potrivire/arce.h"
#include "potrivire/colturi.h"
#include "potrivire/potrivire.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ajutor;
using model::Document;
using model::Json;

namespace {

// A pass over the drawing, then a second one built on it, the outlines of
// every shape and a few formulas; a failure may only be an Eroare. True when
// both passes were built.
bool recalculeaza(const Document& d, const std::string& caz, bool cu_contururi = true) {
    // An Eroare that reaches this outer block ends the run quietly with false, leaving the caller
    // to judge it. Another standard exception is recorded as a test failure here, whatever the
    // caller does with the result.
    try {
        calcul::Calcul c(d);
        // The second pass is given a pointer to the first, so c is declared before it and
        // destroyed after it. D1 and P1 are passed for every drawing, also for those in which no
        // shape has such a name.
        calcul::Calcul urm(d, &c, QSet<QString>{QStringLiteral("D1"), QStringLiteral("P1")});
        for (const auto& f : d.forme) {
            if (cu_contururi && urm.val.contains(f->nume)) {
                try {
                    // Each outline has its own try, so a shape that fails does not keep the shapes
                    // after it from being exercised.
                    urm.contururi(*f);
                } catch (const Eroare&) {
                }
            }
            // These suffixes are asked of every shape, whatever its kind and even when the pass
            // holds no value for it; an Eroare is then a normal answer.
            for (const char* a : {".st", ".lat", ".mx", ".sus"}) {
                try {
                    urm.evalueaza(f->nume + QLatin1String(a));
                } catch (const Eroare&) {
                }
            }
        }
        // The text is thrown away; the call checks that the drawing can still be written after the
        // passes. True is returned only once this has succeeded too.
        model::text_fisier(d);
        return true;
    } catch (const Eroare&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << caz << ": " << typeid(e).name() << " " << e.what();
    }
    return false;
}

void recalculeaza_json(const Json& j, const std::string& caz) {
    // The optional lets the document be built inside the try and still be alive for the
    // recalculation after it.
    std::optional<Document> d;
    try {
        d.emplace(Document::from_dict(j));
    } catch (const Eroare&) {
        // A document refused with an Eroare counts as handled, so the case ends here without a
        // failure.
        return;
    } catch (const std::exception& e) {
        ADD_FAILURE() << caz << ": " << e.what();
        return;
    }
    recalculeaza(*d, caz);
}

Document document(std::initializer_list<model::FormaPtr> forme) {
    Document d;
    for (const auto& f : forme)
        d.forme.append(f);
    return d;
}

// Builds the shape data by hand so that gen is already set when the Forma is constructed from it.
// The shape is named G, so the cases can tell by name alone that D1 and P1 do not refer to it.
model::FormaPtr generat(const char* fel, Perechi p) {
    model::DateForma d;
    d.nume = "G";
    d.tip = "polilinie";
    d.gen = fel;
    d.campuri = campuri(std::move(p));
    return std::make_shared<model::Forma>(std::move(d));
}

model::FormaPtr cota(const char* orient, Perechi p) {
    auto f = forma("K", "cota", std::move(p));
    f->orient = orient;
    return f;
}

} // namespace

// Both the reader and the pass are covered: bytes that no longer parse stop at the reader, and
// those that still do go on to the document and the two passes.
TEST(Robustete, FisiereStricateSeRecalculeaza) {
    const QByteArray baza(ostil::DESEN);
    {
        // The drawing itself calculates cleanly, so the mutations start from real work.
        Document d = Document::from_dict(model::citeste_json(baza));
        calcul::Calcul c(d);
        EXPECT_TRUE(c.erori.isEmpty()) << c.erori.keys().join(", ").toStdString();
        EXPECT_DOUBLE_EQ(c.evalueaza("D1.lat"), 600.0);
    }
    // One generator runs through the whole loop, so the number in a failure message fits this seed
    // and this order of draws. Changing either gives the numbers other mutations.
    std::mt19937 rng(1221);
    for (int i = 0; i < 800; ++i) {
        QByteArray t = ostil::muta_octeti(baza, rng);
        Json j;
        try {
            // Only Eroare is caught around the reader, so another exception leaves the loop and
            // fails the whole test.
            j = model::citeste_json(t);
        } catch (const Eroare&) {
            continue;
        }
        recalculeaza_json(j, "mutatia " + std::to_string(i));
    }
}

TEST(Robustete, ValoriOstileInFormeSiVariabile) {
    const Json baza = model::citeste_json(ostil::DESEN);
    ostil::Cale cai;
    ostil::cai(baza, Json::json_pointer(), cai);
    const std::vector<Json> ostile = ostil::valori_ostile();
    std::mt19937 rng(4);
    for (const auto& cale : cai) {
        const std::string s = cale.to_string();
        // rfind with position 0 looks for a match at the start only, which makes it a prefix test.
        // Paths outside the shapes and variables are skipped.
        if (s.rfind("/forme", 0) != 0 && s.rfind("/variabile", 0) != 0) continue;
        // Every path once, with a few of the values: a pass costs more than a read.
        for (size_t v = rng() % 4; v < ostile.size(); v += 4) {
            // A fresh copy each time keeps the case to a single replaced value, so the path and
            // index in the message describe it fully.
            Json j = baza;
            j[cale] = ostile[v];
            recalculeaza_json(j, s + " <- " + std::to_string(v));
        }
    }
}

TEST(Robustete, FormuleOstileInCampuri) {
    // Mixes references to missing or incomplete names, broken syntax, results outside the finite
    // range, blank text, very deep or long input, and a lone surrogate. The last entry refers to
    // several shapes at once, so writing it into all of them makes them depend on each other.
    const QStringList formule = {
        "D1.w",
        "D1.lat",
        "D1.w + 1",
        "X.st",
        "D1.nimic",
        "D1.",
        ".st",
        "D1.st.st",
        "lat(",
        "1/0",
        "0/0",
        "1e308*1e308",
        "-1e308*1e308",
        "sqrt(-1)",
        "log(0)",
        "",
        " ",
        "\t\n",
        "((((((((((1",
        "1e99999",
        "nan",
        "inf",
        "9999999999",
        "-5",
        "1e9",
        "abc",
        "v0",
        QString(5000, '(') + "1" + QString(5000, ')'),
        QString(20000, '1'),
        QString("1+").repeated(20000) + "1",
        QStringLiteral("\u0000"),
        QString(QChar(0xD800)) + QChar(0xFFFD),
        "D1.st + C1.st + P1.st + K1.st + T1.st + P2.lat",
    };
    // This local list hides the campuri helper used by generat for the rest of the test.
    const QStringList campuri = {"x", "w", "r", "r1", "nx", "ny", "px", "kx", "n", "z", "m"};
    for (const QString& fx : formule)
        for (const QString& c : campuri) {
            // The drawing is read again for each pair because the loop below writes into its
            // shapes; a shared one would carry fields over from earlier pairs.
            Document d = Document::from_dict(model::citeste_json(ostil::DESEN));
            for (const auto& f : d.forme)
                f->campuri.seteaza(c, fx);
            // The same formula also becomes the variable v0, so the entry "v0" makes that variable
            // refer to itself.
            d.variabile.append({"v0", fx});
            // The message keeps 40 characters, since some formulas run to tens of thousands.
            // Outlines are left out for nx and ny, where a value such as 1e9 would be evaluated
            // but must not be drawn out.
            recalculeaza(d, (c + " = " + fx.left(40)).toStdString(), c != "nx" && c != "ny");
        }
}

TEST(Robustete, CicluriLungiSiLanturiAdanci) {
    constexpr int N = 3000;
    {
        Document d;
        // Each variable needs the next and the last one returns to the first: v0 is v1 + 1 and
        // v2999 is v0 + 1. None can be solved, hence one error for each of the N.
        for (int i = 0; i < N; ++i)
            variabila(d, QStringLiteral("v%1").arg(i), QStringLiteral("v%1 + 1").arg((i + 1) % N));
        calcul::Calcul c(d);
        EXPECT_EQ(c.var_erori.size(), N);
        EXPECT_EQ(eroare(c, "v0"), CICLU);
    }
    {
        // A long chain of shapes without a cycle, then the same closed into one.
        for (bool inchis : {false, true}) {
            Document d;
            for (int i = 0; i < N; ++i) {
                // The condition of the choice is the whole "i + 1 < N || inchis". Only the last
                // shape differs: D2999 starts at 0 in the open chain and at D0.dr in the closed
                // one.
                const QString urm = i + 1 < N || inchis ? QStringLiteral("D%1.dr").arg((i + 1) % N)
                                                        : QStringLiteral("0");
                adauga(d, dreptunghi(QStringLiteral("D%1").arg(i), urm, "0", "10", "10"));
            }
            calcul::Calcul c(d);
            if (inchis) {
                EXPECT_EQ(eroare(c, "D0.st"), CICLU);
                EXPECT_TRUE(c.erori.contains("D0"));
            } else {
                // D2999 starts at 0 and ends at 10, D2998 starts at 10, and so on back to D0,
                // which starts at 10 * 2999 = 29990.
                EXPECT_DOUBLE_EQ(c.evalueaza("D0.st"), 10.0 * (N - 1));
            }
        }
    }
    {
        // Locked sides that run round in a ring.
        Document d;
        for (int i = 0; i < 500; ++i) {
            auto f = dreptunghi(QStringLiteral("D%1").arg(i), "0", "0", "10", "10");
            // The two locks wrap at different distances: D499 holds its st to D0.dr and its dr to
            // D6.st. The second also takes its distance from D0.w, which ties every shape to D0.
            blocheaza(*f, "st", QStringLiteral("D%1").arg((i + 1) % 500), "dr", "1");
            blocheaza(*f, "dr", QStringLiteral("D%1").arg((i + 7) % 500), "st", "D0.w");
            adauga(d, f);
        }
        // True is required here, so cyclic locks may leave errors on shapes but must not stop
        // either pass from being built.
        EXPECT_TRUE(recalculeaza(d, "inel de cote"));
    }
}

TEST(Robustete, FormeCuValoriAbsurde) {
    // Pairs a label with one shape. Shapes that need more than their fields are made by a lambda
    // called on the spot. The label is not just for messages: the word "copii" in it changes how
    // the case is run.
    const std::vector<std::pair<const char*, model::FormaPtr>> cazuri = {
        {"raza uriasa",
         forma("D", "dreptunghi", {{"w", "10"}, {"h", "10"}, {"r", "1e300"}})},
        {"raze negative",
         forma("D", "dreptunghi",
                          {{"w", "10"},
                           {"h", "10"},
                           {"r1", "-5"},
                           {"r2", "nan"},
                           {"r3", "1e9"},
                           {"r4", "inf"}})},
        {"dreptunghi gol",
         forma("D", "dreptunghi", {{"w", "0"}, {"h", "-0"}, {"r", "5"}})},
        {"dreptunghi imens",
         forma("D", "dreptunghi", {{"w", "1e308"}, {"h", "-1e308"}, {"r", "1"}})},
        {"cerc negativ",
         forma("C", "cerc", {{"r", "-1e300"}})},
        {"elipsa nula",
         forma("C", "cerc", {{"r", "5"}, {"rx", "0"}, {"ry", "1e308"}})},
        {"arc fara unghi",
         forma("A", "arc", {{"r", "5"}, {"a1", "30"}, {"a2", "30"}})},
        {"arc nedefinit",
         forma("A", "arc", {{"r", "nan"}, {"a1", "1e300"}, {"a2", "-inf"}})},
        {"linie intr-un punct",
         forma("L", "linie", {{"x1", "3"}, {"y1", "3"}, {"x2", "3"}, {"y2", "3"}})},
        {"text gol mare",
         [&] { auto f = forma("T", "text", {{"h", "1e300"}, {"kx", "-1e300"}, {"a", "nan"}});
             return f; }()},
        {"text lung",
         [&] { auto f = forma("T", "text", {{"h", "0"}});
             f->text = QString(20000, QChar(0xF600));
             return f; }()},
        {"cota punct comun h",
         cota(
                 "h",
                 {{"x1", "5"}, {"y1", "5"}, {"x2", "5"}, {"y2", "5"}, {"x3", "5"}, {"y3", "5"}})},
        {"cota punct comun a",
         cota("a", {{"x1", "5"},
                               {"y1", "5"},
                               {"x2", "5"},
                               {"y2", "5"},
                               {"x3", "5"},
                               {"y3", "5"},
                               {"d", "0"}})},
        {"cota unghi comun",
         cota(
                 "u",
                 {{"x1", "0"}, {"y1", "0"}, {"x2", "0"}, {"y2", "0"}, {"x3", "0"}, {"y3", "0"}})},
        {"cota nedefinita",
         cota("v", {{"x1", "nan"},
                               {"y1", "inf"},
                               {"x2", "1e308"},
                               {"y2", "-1e308"},
                               {"ht", "1e300"},
                               {"d", "-1e300"}})},
        {"cota orientare necunoscuta",
         cota("zz", {{"x2", "5"}})},
        {"polilinie goala", polilinie("P", {})},
        {"un punct",
         polilinie("P", {{"1", "1", "0"}})},
        {"puncte fara elemente",
         polilinie("P", {{}, {"1"}, {"1", "2"}, {}, {"x"}})},
        {"puncte suprapuse",
         polilinie("P", {{"0", "0", "1", "5", "rotunjire"},
                                    {"0", "0", "1", "5", "tesitura"},
                                    {"0", "0", "-1", "5", "scobitura"}})},
        {"umflare uriasa",
         polilinie("P", {{"0", "0", "1e300"}, {"10", "0", "nan"}, {"10", "10", "-inf"}})},
        {"colturi absurde",
         polilinie("P", {{"0", "0", "0", "1e300", "rotunjire"},
                                    {"10", "0", "0", "-3", "tesitura"},
                                    {"10", "10", "0", "nan", "scobitura"},
                                    {"0", "10", "0", "2", "necunoscut"}})},
        {"noduri de control singure",
         polilinie("P", {{"0", "0", "0", "", "", "control"},
                                    {"5", "5", "0", "", "", "control"},
                                    {"9", "0", "0", "", "", "bezier"}})},
        {"puncte cu formule rele",
         polilinie(
                 "P",
                 {{"P.st", "X.y", "(", "1/0", "rotunjire"}, {"1e308", "-1e308", "0"}, {"0", "0"}})},
        {"inele stricate",
         [&] { auto f = polilinie("P", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}});
             // Gives an empty ring, a ring whose one point has a single value, and a ring with
             // values that are not finite or are huge, beside an outer contour that is sound.
             f->inele = {{}, {{"1"}}, {{"nan", "inf", "0"}, {"1", "1", "1e300"}}};
             return f; }()},
        {"poligon urias",
         generat("poligon", {{"n", "1e9"}})},
        {"poligon negativ",
         generat("poligon", {{"n", "-5"}, {"r", "nan"}})},
        {"poligon NaN",
         generat("poligon", {{"n", "nan"}})},
        {"stea uriasa",
         generat("stea", {{"n", "1e18"}, {"ri", "1e308"}})},
        {"stea infinita",
         generat("stea", {{"n", "inf"}})},
        {"roata cu un miliard de dinti",
         generat("roata", {{"z", "1e9"}})},
        {"roata infinita",
         generat("roata", {{"z", "inf"}, {"m", "1e-300"}})},
        {"roata cu modul urias",
         generat("roata", {{"z", "20"}, {"m", "1e308"}, {"gaura", "nan"}})},
        {"roata cu multi dinti",
         generat("roata", {{"z", "2000000"}, {"m", "0.001"}, {"ap", "30"}})},
        {"copii absurde",
         forma("D", "dreptunghi",
                          {{"w", "1"},
                           {"h", "1"},
                           {"nx", "1e9"},
                           {"ny", "1e9"},
                           {"px", "nan"},
                           {"py", "1e308"}})},
        {"copii negative",
         forma("D", "dreptunghi", {{"w", "1"}, {"h", "1"}, {"nx", "-5"}, {"ny", "nan"}})},
    };
    for (const auto& caz : cazuri) {
        Document d = document({caz.second});
        // Cases with "copii" in the label run without outlines, since their nx and ny go up to
        // 1e9. Renaming such a case would switch the outlines on.
        const bool mici = std::string(caz.first).find("copii") == std::string::npos;
        // A bad shape is an error of that shape, never of the whole pass.
        EXPECT_TRUE(recalculeaza(d, caz.first, mici)) << caz.first;
    }
}

TEST(Robustete, ReferinteSpreFormeLipsa) {
    // D mixes references to a shape that does not exist with references to its own sides, so
    // missing names and self-dependence meet in one shape.
    auto f = dreptunghi("D", "Lipsa.dr", "D.sus", "Lipsa.lat", "D.inalt");
    blocheaza(*f, "st", "Lipsa", "dr", "5");
    blocheaza(*f, "sus", "D", "jos", "Lipsa.w");
    blocheaza(*f, "jos", "", "", "");
    // Written straight into the locks, to get an edge name, a target edge and an absent distance
    // that the calls above do not give.
    f->cote.seteaza("zz", model::CotaBlocata{"D", QString("nicio muchie"), std::nullopt});
    auto k = forma("K", "cota", {{"x1", "D.st"}, {"x2", "Lipsa.dr"}});
    Document d = document({f, k});
    // An empty variable name, an empty formula, and a second "a" that refers to its own name.
    variabila(d, "", "1");
    variabila(d, "a", "");
    variabila(d, "a", "a");
    // The result is ignored: being refused with an Eroare is accepted here, and only another
    // exception fails the test.
    recalculeaza(d, "referinte lipsa");
}

TEST(Robustete, NumeDublateSiStranii) {
    // The cases are functions, so each drawing is built when its turn comes and shares no shapes
    // with the others.
    const std::vector<std::pair<const char*, std::function<Document()>>> cazuri = {
        {"forme cu acelasi nume",
         [] {
             return document({dreptunghi("D", "0", "0", "10", "10"),
                              dreptunghi("D", "D.dr", "0", "D.lat", "5"),
                              forma("D", "cerc", {{"cx", "D.mx"}, {"r", "D.r"}})});
         }},
        {"polilinie cu formule si dreptunghi cu acelasi nume",
         [] {
             // D1 names a rectangle and two polylines, while E takes its place from D1 and both
             // polylines refer back to E.x. One value depends on which D1 is meant, and the
             // references can also close into a cycle.
             Document d =
                 document({dreptunghi("D1", "0", "0", "10", "10"),
                           polilinie("D1", {{"E.x", "0", "0"}, {"10", "1 + 1", "0"}, {"5", "9"}}),
                           dreptunghi("E", "D1.st", "D1.vx1", "D1.lat", "1"),
                           polilinie("D1", {{"0", "0", "0", "E.x", "rotunjire"}, {"1", "1"}})});
             variabila(d, "v", "D1.vx1 + E.st");
             return d;
         }},
        {"forma fara nume", [] { return document({dreptunghi("", ".dr", "0", "1", "1")}); }},
        {"nume de variabila si de functie",
         [] {
             // The names double as a shape, a variable or something a formula can call, and "lat"
             // is also defined twice as a variable, so a bare name has several candidates.
             Document d = document({dreptunghi("lat", "lat", "0", "lat.lat", "1"),
                                    dreptunghi("min", "min(1, 2)", "0", "1", "1"),
                                    dreptunghi("pi", "pi.st", "pi", "1", "1")});
             variabila(d, "lat", "lat.dr");
             variabila(d, "lat", "2");
             return d;
         }},
        {"nume cu spatii si puncte",
         [] {
             return document({dreptunghi("a b", "0", "0", "1", "1"),
                              dreptunghi("a.b", "a.b.st", "0", "1", "1"),
                              dreptunghi("1x", "0", "0", "1", "1")});
         }},
        {"cote spre sine",
         [] {
             auto f = dreptunghi("D", "0", "0", "10", "10");
             blocheaza(*f, "st", "D", "dr", "1");
             blocheaza(*f, "dr", "D", "st", "-1");
             blocheaza(*f, "sus", "D", "jos", "D.inalt");
             return document({f});
         }},
        {"copii fara sursa si in cerc",
         [] {
             auto a = dreptunghi("A", "0", "0", "1", "1");
             auto b = dreptunghi("B", "B.dr", "0", "1", "1");
             // A and B name each other as their source and C names itself, so following copie_de
             // from any of them never reaches an end.
             a->copie_de = "B";
             b->copie_de = "A";
             auto c = dreptunghi("C", "0", "0", "1", "1");
             c->copie_de = "C";
             c->regula = Json{{"fel", "cale"}, {"id", "R"}, {"ref", "C"}};
             auto e = dreptunghi("E", "0", "0", "1", "1");
             // The right keys with the wrong JSON types: a number, an array and a null.
             e->regula = Json{{"fel", 5}, {"id", Json::array()}, {"ref", nullptr}};
             return document({a, b, c, e});
         }},
        {"layere si imagini stranii",
         [] {
             // One layer has an empty name and two share the name X, while the shape below asks
             // for a layer that is not among them.
             Document d(QList<model::Layer>{{""}, {"X"}, {"X"}});
             auto f = dreptunghi("D", "0", "0", "1", "1");
             f->layer = "Nu";
             f->imagine = "lipsa";
             f->img_rot = 7;
             d.forme.append(f);
             d.imagini.append(
                 model::ImagineFundal{Json{{"x", "a"}, {"w", nullptr}}, QByteArray("!!")});
             return d;
         }},
    };
    for (const auto& [caz, fa] : cazuri) {
        Document d = fa();
        EXPECT_TRUE(recalculeaza(d, caz)) << caz;
        // A pass built on one of another drawing, told of names that are not there.
        try {
            Document alt = Document::from_dict(model::citeste_json(ostil::DESEN));
            calcul::Calcul vechi(alt);
            // The previous pass belongs to another drawing, so its names and values need not match
            // this one, and the changed names include an unknown and an empty one. The next pass
            // goes back to the same drawing with no changed names and the last argument turned
            // round.
            calcul::Calcul c(d, &vechi, QSet<QString>{"D1", "Nimeni", ""}, false);
            calcul::Calcul c2(d, &c, QSet<QString>{}, true);
            for (const auto& f : d.forme)
                if (c2.val.contains(f->nume)) c2.contururi(*f);
        } catch (const Eroare&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << caz << ": " << e.what();
        }
        // The drawing saves and reads back.
        try {
            // Saving, parsing and rebuilding run in one go. An Eroare from any of them is
            // accepted, and the result of recalculating the reread drawing is not checked.
            Document inapoi = Document::from_dict(model::citeste_json(model::text_fisier(d)));
            recalculeaza(inapoi, std::string(caz) + " recitit");
        } catch (const Eroare&) {
        }
    }
}

TEST(Robustete, PotrivireaPeVarfuriOstile) {
    // The corner and refit steps under the pass take whatever the fields gave.
    const double valori[] = {0,    1,   -1,       0.5,       1e-300, 1e300, -1e300, 1e9,
                             1e-9, NAN, INFINITY, -INFINITY, 3,      100,   -0.0,   2};
    auto v = [&](std::mt19937& rng) { return valori[rng() % std::size(valori)]; };
    std::mt19937 rng(77);
    for (int i = 0; i < 300; ++i) {
        std::vector<Punct3> vf;
        // n is drawn once, in the loop header, and lies between 0 and 6, so empty lists and single
        // points come up as well.
        for (int k = 0, n = static_cast<int>(rng() % 7); k < n; ++k) {
            // Mostly finite points on a small grid, with a hostile value now and then.
            auto c = [&] { return rng() % 5 ? static_cast<double>(rng() % 200) - 100 : v(rng); };
            // c gives a whole number from -100 to 99 four times in five, and otherwise one of the
            // hostile values.
            const double x = c(), y = c();
            vf.push_back({x, y, rng() % 3 ? 0.0 : v(rng)});
        }
        const bool inchis = rng() % 2;
        // Three draws in four use 0.01; the rest may give a tolerance that is zero, negative,
        // infinite or NaN.
        const double tol = rng() % 4 ? 0.01 : v(rng);
        std::map<int, colturi::Regula> reguli;
        for (int k = 0; k < static_cast<int>(vf.size()); ++k)
            if (rng() % 2) reguli[k] = {colturi::FELURI[static_cast<qsizetype>(rng() % 3)], v(rng)};
        const std::string caz = "cazul " + std::to_string(i);
        // Runs one step in its own try, so an exception from one function does not keep the others
        // from seeing the same case. Results are dropped: only the kind of exception is judged.
        auto incearca = [&](auto&& f) {
            try {
                f();
            } catch (const Eroare&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << caz << ": " << typeid(e).name() << " " << e.what();
            }
        };
        incearca([&] { colturi::aplica(vf, inchis, reguli); });
        incearca([&] { arce::in_arce(vf, inchis, tol); });
        incearca([&] { potrivire::puncte_dese(vf, inchis, tol); });
        for (const QString& mod : potrivire::MODURI)
            incearca([&] { potrivire::potriveste(vf, inchis, mod, tol); });
    }
}
