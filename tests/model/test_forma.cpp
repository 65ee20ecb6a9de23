/*
 * Checks how a Forma fills in its fields, is written to a Json tree, read back, compared with a
 * saved entry and memoised. Most tests run a table of cases: a small function changes a fresh
 * shape, then the result is compared with an expected key list, value or flag. Writing, reading
 * and comparing are tested against each other, so a change to what to_dict leaves out has to be
 * matched in from_dict and _la_fel. The last test covers the memo built on top of them, where what
 * counts is getting the very same entry back, not just an equal one.
 */
#include "model/model.h"

#include "geometrie/generatoare.h"

#include <gtest/gtest.h>

using namespace model;

namespace {
Json J(const char* text) {
    return citeste_json(QByteArray(text));
}

// Keys come out in iteration order, so comparing the lists checks the order of the fields as well
// as their presence.
QStringList chei(const Campuri& c) {
    QStringList r;
    for (const auto& [k, v] : c)
        r << k;
    return r;
}
// Uses explicit iterators because a range-for over a Json object yields the values without their
// keys.
QStringList chei(const Json& o) {
    QStringList r;
    for (auto it = o.begin(); it != o.end(); ++it)
        r << QString::fromStdString(it.key());
    return r;
}
} // namespace

TEST(Forma, CompletareaLaConstructie) {
    Forma t("T1", "text", "CONTUR", {{"x", "5"}});
    EXPECT_EQ(chei(t.campuri), (QStringList{"x", "y", "h", "a", "nx", "ny", "px", "py"}));
    EXPECT_EQ(t.campuri.valoare("x"), "5");
    EXPECT_EQ(t.campuri.valoare("y"), "0");
    EXPECT_EQ(t.campuri.valoare("nx"), "1");
    EXPECT_EQ(t.campuri.valoare("py"), "0");

    // An empty text is kept: the filling-in never overwrites.
    Forma d("D1", "dreptunghi", "CONTUR", {{"w", ""}});
    // The given key keeps its place at the front and the missing ones follow in the type's own
    // order. A rectangle built without fields starts x, y, w, h; here w was given, so it comes
    // first and is not added again.
    EXPECT_EQ(chei(d.campuri), (QStringList{"w", "x", "y", "h", "r", "nx", "ny", "px", "py"}));
    EXPECT_EQ(d.campuri.valoare("w"), "");

    // The fifth argument brings fields of its own, such as n and ri, and they are placed before nx
    // rather than at the end.
    Forma s("P1", "polilinie", "CONTUR", {}, QString("stea"));
    EXPECT_EQ(chei(s.campuri),
              (QStringList{"x", "y", "w", "h", "n", "r", "ri", "rot", "nx", "ny", "px", "py"}));
    EXPECT_EQ(s.campuri.valoare("n"), "5");
    EXPECT_EQ(s.campuri.valoare("ri"), "20");

    Forma implicit("X", "linie");
    EXPECT_EQ(implicit.layer, "CONTUR");
    EXPECT_EQ(implicit.orient, "h");
    EXPECT_EQ(implicit.opacitate, 1.0);
    // No colour and an empty colour are different states: the writer keeps an empty one, as the
    // "contur gol" case below shows.
    EXPECT_FALSE(implicit.culoare.has_value());
    EXPECT_FALSE(implicit._intrare_salvata);
}

TEST(Forma, ScriereaLasaDeoparteImpliciteleTabel) {
    struct Caz {
        const char* nume;
        std::function<void(Forma&)> pregateste;
        const char* tip;
        // The exact keys expected from to_dict, in the order they are written.
        QStringList chei;
    };
    // Each row starts from a default shape, so an extra key can only come from its function. Empty
    // values are not treated alike: an empty culoare is written, while an empty umplere, an empty
    // regula, a zero grosime and an opacity above 1 are left out.
    const std::vector<Caz> cazuri = {
        {"dreptunghi gol", [](Forma&) {}, "dreptunghi", {"nume", "tip", "layer", "campuri"}},
        {"dreptunghi cu puncte",
         [](Forma& f) {
             // Points belong in the output of a polyline only; on a rectangle they are dropped
             // without an error.
             f.puncte = {{"0", "0", "0"}};
         },
         "dreptunghi",
         {"nume", "tip", "layer", "campuri"}},
        {"polilinie goala",
         [](Forma&) {},
         "polilinie",
         {"nume", "tip", "layer", "campuri", "puncte", "inchisa"}},
        {"text", [](Forma&) {}, "text", {"nume", "tip", "layer", "campuri", "text"}},
        {"cota", [](Forma&) {}, "cota", {"nume", "tip", "layer", "campuri", "orient"}},
        {"contur gol",
         [](Forma& f) { f.culoare = ""; },
         "linie",
         {"nume", "tip", "layer", "campuri", "culoare"}},
        {"umplere goala",
         [](Forma& f) { f.umplere = ""; },
         "linie",
         {"nume", "tip", "layer", "campuri"}},
        {"grosime zero",
         [](Forma& f) { f.grosime = 0.0; },
         "linie",
         {"nume", "tip", "layer", "campuri"}},
        {"opacitate 1.2",
         [](Forma& f) { f.opacitate = 1.2; },
         "linie",
         {"nume", "tip", "layer", "campuri"}},
        {"regula goala",
         [](Forma& f) { f.regula = Json::object(); },
         "linie",
         {"nume", "tip", "layer", "campuri"}},
        {"rotire fara poza",
         [](Forma& f) {
             // The turn and the mirroring are written only along with a picture, and imagine is
             // not set here.
             f.img_rot = 1;
             f.img_ogl = true;
         },
         "dreptunghi",
         {"nume", "tip", "layer", "campuri"}},
        {"toate",
         [](Forma& f) {
             f.cote.seteaza("st", {"D2", QString("dr"), QString("5")});
             f.fixe = {"x"};
             f.umplere = "#ff0000";
             f.culoare = "#00ff00";
             f.inele = {{{"1", "1", "0"}}};
             f.gen = "poligon";
             // Assigning gen after construction adds no fields, so the generator's defaults are
             // put in by hand. Without them, reading the entry back could fill them in and the
             // round trip would no longer match.
             for (const auto& [k, v] : generatoare::implicite("poligon"))
                 f.campuri.seteaza(k, v);
             f.font = "Arial";
             f.regula = Json{{"fel", "repeta"}, {"id", "R1"}};
             f.grosime = 0.3;
             f.opacitate = 0.5;
             f.grup = "G1";
             f.imagine = "0123456789abcdef";
             f.img_rot = 5;
             f.img_ogl = true;
             // Set on purpose though absent from the expected keys: to_dict does not write
             // copie_de.
             f.copie_de = "D9";
         },
         "polilinie",
         {"nume",    "tip",       "layer",   "campuri", "puncte",  "inchisa", "cote",
          "fixe",    "umplere",   "culoare", "inele",   "gen",     "font",    "regula",
          "grosime", "opacitate", "grup",    "imagine", "img_rot", "img_ogl"}},
    };
    for (const Caz& c : cazuri) {
        Forma f("F1", c.tip);
        c.pregateste(f);
        Json d = f.to_dict();
        EXPECT_EQ(chei(d), c.chei) << c.nume;
        // A shape must match its own output, even when some of its members were left out of it.
        EXPECT_TRUE(f._la_fel(d)) << c.nume;
        FormaPtr inapoi = Forma::from_dict(d);
        // The round trip compares the two written trees and not the shapes, because unwritten
        // members, such as a rectangle's points, cannot come back.
        EXPECT_TRUE(egal(inapoi->to_dict(), d)) << c.nume;
    }
    Forma d("D1", "dreptunghi");
    EXPECT_EQ(chei(d.to_dict()["campuri"]),
              (QStringList{"x", "y", "w", "h", "r", "nx", "ny", "px", "py"}));
}

TEST(Forma, SferturiDePoza) {
    struct Caz {
        int rot;
        std::optional<int> scris;
    };
    // The turn is written modulo 4 and never negative: 5 gives 1, -1 gives 3, and -6 gives -6 + 8
    // = 2. A plain C++ remainder would give -2 for the last one. Both 4 and 0 mean no turn, so the
    // key must be missing.
    for (Caz c : {Caz{5, 1}, Caz{4, {}}, Caz{-1, 3}, Caz{0, {}}, Caz{-6, 2}}) {
        Forma f("D1", "dreptunghi");
        // Without a picture the turn would not be written at all and the cases would test nothing.
        f.imagine = "k";
        f.img_rot = c.rot;
        Json d = f.to_dict();
        if (c.scris)
            EXPECT_EQ(d["img_rot"], *c.scris) << c.rot;
        else
            EXPECT_FALSE(d.contains("img_rot")) << c.rot;
    }
}

TEST(Forma, CitireaConvertesteValorile) {
    // The input mixes numbers and texts on purpose: fields, points and locked distances end up as
    // text, while thickness, opacity and turn end up as numbers. The unknown member is ignored and
    // the missing layer takes its default.
    auto f = Forma::from_dict(J(R"({"nume": "P1", "tip": "polilinie",
        "campuri": {"w": 20, "h": 20.0, "x": "=1"}, "puncte": [[0, 1.5, "2"], [1e-05, -3, 1e16]],
        "inchisa": 1, "grosime": "0.3", "opacitate": 0.25, "img_rot": 2.9, "imagine": "k",
        "necunoscut": 5, "cote": {"st": {"ref": "D1", "d": 5}}})"));
    EXPECT_EQ(f->layer, "CONTUR");
    EXPECT_EQ(f->campuri.valoare("w"), "20");
    // A real keeps its decimal part as text, so 20 and 20.0 give different field values.
    EXPECT_EQ(f->campuri.valoare("h"), "20.0");
    EXPECT_EQ(f->campuri.valoare("x"), "=1");
    EXPECT_EQ(chei(f->campuri), (QStringList{"w", "h", "x", "y", "nx", "ny", "px", "py"}));
    // Numbers are turned into text in a fixed form: 1e16 becomes "1e+16", with the sign, and 1e-05
    // keeps its two-digit exponent.
    EXPECT_EQ(f->puncte, (PuncteText{{"0", "1.5", "2"}, {"1e-05", "-3", "1e+16"}}));
    EXPECT_TRUE(f->inchisa);
    EXPECT_EQ(f->grosime, 0.3);
    EXPECT_EQ(f->opacitate, 0.25);
    // The fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(f->img_rot, 2);
    const CotaBlocata* st = f->cote.gaseste("st");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->ref, "D1");
    EXPECT_EQ(st->d, QString("5"));
    EXPECT_FALSE(st->muchie.has_value());
    EXPECT_FALSE(f->_intrare_salvata);

    struct Caz {
        const char* intrare;
        int img_rot;
    };
    // The turn is brought into 0 to 3 on reading, even without a picture. The fraction is cut
    // towards zero first: -1.5 becomes -1 and then 3, where rounding down would give -2 and then
    // 2. A text holding a whole number is accepted too: "-5" gives 3.
    for (Caz c : {Caz{R"({"nume":"a","tip":"linie","img_rot":-2})", 2},
                  Caz{R"({"nume":"a","tip":"linie","img_rot":7})", 3},
                  Caz{R"({"nume":"a","tip":"linie","img_rot":-1.5})", 3},
                  Caz{R"({"nume":"a","tip":"linie","img_rot":"-5"})", 3}})
        EXPECT_EQ(Forma::from_dict(J(c.intrare))->img_rot, c.img_rot) << c.intrare;

    auto g = Forma::from_dict(
        J(R"({"nume":"a","tip":"polilinie","regula":{},"inchisa":0,"grosime":0})"));
    // An empty rule and a zero thickness are read as not set, in line with the writer, which
    // leaves both out.
    EXPECT_FALSE(g->regula.has_value());
    EXPECT_FALSE(g->inchisa);
    EXPECT_FALSE(g->grosime.has_value());
    EXPECT_EQ(Forma::from_dict(J(R"({"nume":"a","tip":"linie","opacitate":1})"))->opacitate, 1.0);
}

TEST(Forma, CitireGresita) {
    // Each text is well-formed JSON, so what fails is its content: a missing or unknown member
    // value, or a value of the wrong kind. The turn "1.5" throws as a text, although the bare
    // number 2.9 is accepted and cut to 2.
    const char* cazuri[] = {
        R"({"tip": "linie"})",
        R"({"nume": "a"})",
        R"({"nume": "a", "tip": "patrat"})",
        R"({"nume": "a", "tip": "linie", "grosime": "gros"})",
        R"({"nume": "a", "tip": "linie", "opacitate": [1]})",
        R"({"nume": "a", "tip": "linie", "img_rot": "1.5"})",
        R"({"nume": "a", "tip": "linie", "campuri": [1]})",
        R"({"nume": "a", "tip": "linie", "puncte": [1, 2]})",
        R"({"nume": "a", "tip": "polilinie", "gen": "spirala"})",
        R"([1])",
    };
    for (const char* c : cazuri)
        EXPECT_THROW(Forma::from_dict(J(c)), Eroare) << c;
}

TEST(Forma, LaFelCuIntrariSalvate) {
    struct Caz {
        const char* nume;
        std::function<void(Forma&)> pregateste;
        // Extra members, added to the common ones in baza; empty for none.
        const char* intrare;
        bool asteptat;
    };
    // The members a default rectangle writes, without the outer braces so that each case can add
    // its own.
    const char* baza = R"("nume": "F", "tip": "dreptunghi", "layer": "CONTUR",
        "campuri": {"x": "0", "y": "0", "w": "0", "h": "0", "r": "0", "nx": "1", "ny": "1", "px": "0", "py": "0"})";
    // The comma is added only when there is something after it, since a trailing comma would make
    // the JSON invalid.
    auto intrare = [&](const char* extra) {
        return "{" + std::string(baza) + (extra[0] ? ", " : "") + extra + "}";
    };
    // The comparison follows what would be written, not the raw members. An empty fill equals a
    // missing one, but an empty contour does not, because it is written. Turn 6 matches a saved 2,
    // and without a picture the turn and mirroring are ignored on both sides, even when the entry
    // holds them. Numbers compare by value, so 2.0 matches 2.
    const std::vector<Caz> cazuri = {
        {"umplere goala", [](Forma& f) { f.umplere = ""; }, "", true},
        {"contur gol", [](Forma& f) { f.culoare = ""; }, "", false},
        {"opacitate 1.5", [](Forma& f) { f.opacitate = 1.5; }, "", true},
        {"opacitate 0.5 fara", [](Forma& f) { f.opacitate = 0.5; }, "", false},
        {"opacitate 0.5", [](Forma& f) { f.opacitate = 0.5; }, R"("opacitate": 0.5)", true},
        {"rot 6 cu 2",
         [](Forma& f) {
             f.imagine = "k";
             f.img_rot = 6;
         },
         R"("imagine": "k", "img_rot": 2)", true},
        {"fara poza", [](Forma& f) { f.img_rot = 3; }, R"("img_rot": 1, "img_ogl": true)", true},
        {"puncte nescrise",
         [](Forma& f) {
             f.puncte = {{"1", "2"}};
         },
         "", true},
        {"grosime 2 cu 2.0", [](Forma& f) { f.grosime = 2; }, R"("grosime": 2)", true},
        {"alta grosime", [](Forma& f) { f.grosime = 2; }, R"("grosime": 3)", false},
        {"regula goala", [](Forma& f) { f.regula = Json::object(); }, "", true},
        {"gen gol", [](Forma& f) { f.gen = ""; }, "", true},
        {"alt nume", [](Forma& f) { f.nume = "G"; }, "", false},
    };
    for (const Caz& c : cazuri) {
        Forma f("F", "dreptunghi");
        c.pregateste(f);
        EXPECT_EQ(f._la_fel(J(intrare(c.intrare).c_str())), c.asteptat) << c.nume;
    }
    // Another order of the fields is the same map.
    Forma f("F", "dreptunghi");
    EXPECT_TRUE(f._la_fel(J(R"({"nume": "F", "tip": "dreptunghi", "layer": "CONTUR",
        "campuri": {"py": "0", "px": "0", "ny": "1", "nx": "1", "r": "0", "h": "0", "w": "0", "y": "0", "x": "0"}})")));
    // Here z stands in for x, so the number of fields is still nine: the keys themselves have to
    // be compared, not just the count.
    EXPECT_FALSE(f._la_fel(J(R"({"nume": "F", "tip": "dreptunghi", "layer": "CONTUR",
        "campuri": {"py": "0", "px": "0", "ny": "1", "nx": "1", "r": "0", "h": "0", "w": "0", "y": "0", "z": "0"}})")));
}

TEST(Forma, IntrareaMemorataSeRefolosesteCatTimpFormaNuSeSchimba) {
    Forma f("P1", "polilinie");
    // The picture makes the turn and the mirroring part of the entry; without it the "rotire" and
    // "oglinda" cases below would change nothing written.
    f.imagine = "k";
    f.img_rot = 1;
    f.puncte = {{"0", "0", "0"}, {"10", "0", "0.5"}};
    f.cote.seteaza("st", {"D1", QString("dr"), QString("2")});
    Intrare a = f.to_dict_memo();
    // Comparing two Intrare asks whether they are the same entry; equal content is checked
    // separately with egal.
    EXPECT_EQ(f.to_dict_memo(), a);
    EXPECT_EQ(f._intrare_salvata, a);

    f.img_rot = 5; // the same quarter turn
    EXPECT_EQ(f.to_dict_memo(), a);

    struct Caz {
        const char* nume;
        std::function<void(Forma&)> schimba;
    };
    // Several edits write straight through a reference, such as puncte[1][0], with no setter that
    // could announce them, so the memo has to find the change by itself.
    const std::vector<Caz> cazuri = {
        {"camp", [](Forma& g) { g.campuri["x"] = "7"; }},
        {"rotire", [](Forma& g) { g.img_rot = 2; }},
        {"punct in loc", [](Forma& g) { g.puncte[1][0] = "11"; }},
        {"punct adaugat",
         [](Forma& g) {
             g.puncte.append(PunctText{"5", "5"});
         }},
        {"cota", [](Forma& g) { g.cote["st"].d = "3"; }},
        {"tip", [](Forma& g) { g.tip = "dreptunghi"; }},
        {"oglinda", [](Forma& g) { g.img_ogl = true; }},
    };
    for (const Caz& c : cazuri) {
        // Each case edits its own copy, so f stays as it was for the next case and for the checks
        // after the loop.
        Forma g = f;
        Intrare inainte = g.to_dict_memo();
        // A copy of the tree, taken before the edit, so that a later change inside the entry
        // itself would show.
        Json vechi = inainte->json();
        EXPECT_EQ(g.intrare(), inainte) << c.nume;
        c.schimba(g);
        // The reader's form sees the change too, and remembers nothing.
        const Intrare citita = g.intrare();
        EXPECT_NE(citita, inainte) << c.nume;
        EXPECT_TRUE(egal(citita->json(), g.to_dict())) << c.nume;
        // intrare() only reads: the old entry stays remembered until to_dict_memo replaces it
        // below.
        EXPECT_EQ(g._intrare_salvata, inainte) << c.nume;
        Intrare dupa = g.to_dict_memo();
        EXPECT_NE(dupa, inainte) << c.nume;
        EXPECT_EQ(inainte->json(), vechi) << c.nume; // a remembered entry never changes
        EXPECT_TRUE(egal(dupa->json(), g.to_dict())) << c.nume;
        EXPECT_EQ(g.to_dict_memo(), dupa) << c.nume;
    }

    // Equal content in new buffers is still the same shape.
    Forma g = f;
    Intrare e = g.to_dict_memo();
    g.puncte = PuncteText{{"0", "0", "0"}, {"10", "0", "0.5"}};
    g.campuri = Campuri(f.campuri);
    EXPECT_EQ(g.to_dict_memo(), e);

    // A memo set from outside (a restored snapshot) is checked the long way.
    Forma h("D1", "dreptunghi");
    h._intrare_salvata = model::intrare_din(h.to_dict());
    Intrare m = h._intrare_salvata;
    EXPECT_EQ(h.to_dict_memo(), m);
    h.campuri["w"] = "4";
    EXPECT_NE(h.to_dict_memo(), m);
}
