// The post-processor definition: blocks, settings, descriptions and the
// number format of machine programs.

#include "ajutor.h"
#include "cam/post.h"

#include "limbi/limbi.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using model::Json;
using post::Bloc;
using post::Postprocesor;

namespace {

// "format" and one block, the rest as given.
Json def(const char* membri = "{}") {
    Json d = j(membri);
    d["format"] = "qvpost";
    // Added when the key is missing, so a test can still pass a posturi of the wrong shape and
    // have it reach the constructor.
    if (!d.contains("posturi")) d["posturi"] = j(R"([{"nume": "Generic", "sfarsit": ["M30"]}])");
    return d;
}

TEST(Definitie, DefaultsOfAMinimalDefinition) {
    // The path serves just to supply the name: the definition has none, so "router-3" comes from
    // the file.
    const Postprocesor p(def(), QStringLiteral("/p/router-3.qvpost"));
    EXPECT_EQ(p.nume, "router-3");
    EXPECT_EQ(p.extensie, ".tap");
    ASSERT_EQ(p.blocuri.size(), 1u);
    const Bloc& b = p.blocuri.front();
    EXPECT_EQ(b.nume, "Generic");
    EXPECT_EQ(b.scula_min, 1);
    EXPECT_EQ(b.scula_max, 99);
    EXPECT_EQ(b.z_home, 40.0);
    EXPECT_EQ(b.sfarsit, QStringList{"M30"});
    EXPECT_TRUE(b.inceput.isEmpty());
    // Without settings, coordinates get three decimals and feeds one.
    EXPECT_EQ(p.f_coord(10), "10.000");
    EXPECT_EQ(p.f_avans(1000), "1000.0");
    EXPECT_EQ(p.cod("rapid", "G00"), "G00");
    // A missing key reads as null unless the caller hands over a default.
    EXPECT_EQ(p.cnc("arce"), Json());
    EXPECT_EQ(p.cnc("arce", true), true);
    EXPECT_EQ(p.descriere(), "");
    EXPECT_EQ(Postprocesor(def(R"({"nume": ""})")).nume, "?");
}

TEST(Definitie, BlocksAndTheirRanges) {
    // A reversed range is accepted and not swapped: no tool is both at least 5 and at most 3, so
    // the block holds none. Numbers written as text are read as numbers, and numbers among the
    // program lines become text.
    const Bloc b = Bloc::din(j(R"({"scule": [5, 3], "x_home": "12.5", "inceput": [1, "G90"]})"));
    EXPECT_FALSE(b.are(4) || b.are(5) || b.are(3));
    EXPECT_EQ(b.x_home, 12.5);
    EXPECT_EQ(b.inceput, QStringList({"1", "G90"}));
    // The second element is the upper limit, even as text; a third one is ignored.
    EXPECT_EQ(Bloc::din(j(R"({"scule": [2.9, "7", 100]})")).scula_max, 7);
    EXPECT_EQ(Bloc::din(j(R"({"scule": []})")).scula_max, 99);
    // A null range means the same as none, 1 to 99. This leniency does not extend to z_home, where
    // null is rejected below.
    EXPECT_EQ(Bloc::din(j(R"({"scule": null})")), Bloc::din(Json::object()));
    for (const char* rau : {R"([1])", R"({"scule": [1]})", R"({"scule": ["a", 2]})",
                            R"({"scule": 5})", R"({"z_home": null})", R"({"x_home": "far"})",
                            R"({"y_home": NaN})", R"({"inceput": "M30"})", R"({"sfarsit": [[1]]})"})
        EXPECT_THROW(Bloc::din(j(rau)), Eroare) << rau;

    Json d = def(R"({"nume": "Router", "posturi": [{"scule": [1, 10]}, {"scule": [11, 20]},
                                                   {"nume": "b", "scule": [7, 7]}]})");
    const Postprocesor p(d);
    // Addresses are compared because bloc_pentru returns a reference into blocuri. T7 fits both
    // T1-T10 and T7-T7, and the order of the blocks decides.
    EXPECT_EQ(&p.bloc_pentru(7), &p.blocuri[0]); // the first block that holds it
    EXPECT_EQ(&p.bloc_pentru(15), &p.blocuri[1]);
    EXPECT_EQ(
        mesaj([&] { (void)p.bloc_pentru(25); }),
        "tool T25 cannot be used with the Router postprocessor (it has T1-T10, T11-T20, T7-T7)");
    EXPECT_EQ(mesaj([] { (void)Postprocesor(def(R"({"posturi": {"a": 1}})")); }),
              "The postprocessor setting posturi has a value that cannot be used.");
    // One bad element fails the whole definition; the valid block beside it is not kept alone.
    EXPECT_THROW(Postprocesor(def(R"({"posturi": [{}, 5]})")), Eroare);
}

TEST(Definitie, SettingsAreReadAtEveryCall) {
    // The definition is shared, not copied: the test keeps its pointer and changes the Json behind
    // p. The codes and number formats follow such changes, while nume and blocuri were taken when
    // p was built.
    auto d = std::make_shared<Json>(def(R"({"nume": "A", "coduri": {"rapid": "G0"}})"));
    const Postprocesor p(d);
    EXPECT_EQ(p.cod("rapid", "G00"), "G0");
    EXPECT_EQ(p.cod("avans", "G01"), "G01");
    (*d)["zecimale_coord"] = 1;
    (*d)["coduri"] = nullptr;
    (*d)["nume"] = "B";
    (*d)["posturi"] = Json::array();
    // 2.25 is stored exactly, so this is a true tie, and it goes to the even digit: 2.2, not 2.3.
    EXPECT_EQ(p.f_coord(2.25), "2.2");
    EXPECT_EQ(p.cod("rapid", "G00"), "G00");
    EXPECT_EQ(p.cnc("nume"), "B");
    EXPECT_EQ(p.nume, "A"); // taken once
    EXPECT_EQ(p.blocuri.size(), 1u);
    (*d)["zecimale_coord"] = 2.9;
    // A fractional count is cut, not rounded: 2.9 gives two decimals.
    EXPECT_EQ(p.f_coord(1), "1.00");
    (*d)["zecimale_coord"] = "many";
    // As the setting is read at the call, a bad value shows up when a number is written, not when
    // the definition is built.
    EXPECT_THROW(p.f_coord(1), Eroare);
    (*d)["zecimale_coord"] = -1;
    EXPECT_EQ(mesaj([&] { p.f_coord(1); }),
              "The postprocessor asks for -1 decimals, which cannot be written.");
}

TEST(Definitie, DescriptionInTheCurrentLanguage) {
    // The language is French, so the order of choice shows: plain text as it is, then the current
    // language, then English, then Romanian. An empty English text is passed over, and null or a
    // missing key gives an empty description.
    const std::pair<const char*, const char*> cazuri[] = {
        {R"({"descriere": "Router"})", "Router"},
        {R"({"descriere": {"de": "Fräse", "en": "Router"}})", "Router"},
        {R"({"descriere": {"ro": "Freză"}})", "Freză"},
        {R"({"descriere": {"en": "", "ro": "Freză"}})", "Freză"},
        {R"({"descriere": {"fr": "Défonceuse", "en": "Router"}})", "Défonceuse"},
        {R"({"descriere": null})", ""},
        {R"({})", ""},
    };
    limbi::incarca(QStringLiteral("fr"));
    for (const auto& [d, t] : cazuri)
        EXPECT_EQ(Postprocesor(def(d)).descriere(), QString::fromUtf8(t)) << d;
    // The language is shared by the whole process; left at French, it would reach later tests that
    // compare English messages.
    limbi::incarca(QStringLiteral("en"));
}

TEST(Definitie, ExtensionAndFlagsAsStored) {
    EXPECT_EQ(Postprocesor(def(R"({"extensie": "nc"})")).extensie, "nc");
    EXPECT_EQ(Postprocesor(def(R"({"extensie": ""})")).extensie, "");
    EXPECT_EQ(Postprocesor(def(R"({"extensie": 5})")).extensie, "5");
    // A stored null is returned as null, which counts as false; the default of true is for a
    // missing key.
    EXPECT_FALSE(model::adevarat(Postprocesor(def(R"({"arce": null})")).cnc("arce", true)));
}

TEST(Definitie, NumberFormat) {
    // A null t means that the exact digits are not compared, just the form: no exponent and the
    // right number of decimals.
    struct Caz {
        double v;
        int64_t z;
        const char* t;
    };
    // Exact ties go to the even digit: 0.0625 gives 0.062, 2.5 gives 2 and 3.5 gives 4. 0.045 is
    // no tie, as its stored value lies slightly below. A result that rounds to zero loses its
    // minus sign, so -0.0004 gives 0.000 while -0.0006 keeps it as -0.001.
    const Caz cazuri[] = {
        {12, 3, "12.000"},
        {-3.14159, 3, "-3.142"},
        {-0.0004, 3, "0.000"},
        {-0.0006, 3, "-0.001"},
        {0.0625, 3, "0.062"},
        {0.045, 2, "0.04"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {1500, 1, "1500.0"},
        {-0.3, 0, "0"},
        {-0.5, 0, "0"},
        {-0.0, 2, "0.00"},
        {-1.5, 0, "-2"},
        {1e21, 0, "1000000000000000000000"},
        {0.1, 20, "0.10000000000000000555"},
        {1e300, 100, nullptr},
        {-1e-300, 100, nullptr},
    };
    for (const auto& c : cazuri) {
        const QString t = post::_fmt(c.v, c.z);
        if (c.t) {
            EXPECT_EQ(t, c.t) << c.v << " " << c.z;
        }
        EXPECT_FALSE(t.contains(u'e') || t.contains(u'E')) << c.v;
        const qsizetype punct = t.indexOf(u'.');
        // Counts the characters after the point; with zero decimals there must be no point at all.
        EXPECT_EQ(punct < 0 ? 0 : t.size() - punct - 1, c.z) << c.v;
    }
    EXPECT_EQ(post::_fmt(-1e-300, 100), QStringLiteral("0.") + QString(100, u'0'));
    // The accepted counts run from 0 to 100, so these lie just outside on both sides. The largest
    // int64_t must appear whole in the message, which it would not after narrowing to int.
    for (int64_t z : {int64_t{-1}, int64_t{101}, std::numeric_limits<int64_t>::max()})
        EXPECT_EQ(mesaj([&] { post::_fmt(1, z); }),
                  QStringLiteral("The postprocessor asks for %1 decimals, which cannot be written.")
                      .arg(z));
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(mesaj([&] { post::_fmt(v, 3); }),
                  "A coordinate or feed of the program is not a number.");
}

} // namespace
