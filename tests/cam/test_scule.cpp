/*
 * Checks how a tool record is read from a JSON map, written back, described in words and turned
 * into cutting figures such as effective radius, feed per tooth and stepover. Input goes through
 * `din_dict`, which replaces values it can't convert with the field's default, and `in_dict` gives
 * the form that the tests compare. Equality covers the identity too, so tests that compare two
 * separately made tools first copy the id across. The display language is state shared by the
 * whole process, and the English texts expected here depend on it.
 */
#include "ajutor.h"
#include "cam/scule.h"

#include "limbi/limbi.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using model::Json;
using scule::Scula;

namespace {

// Each row sends a map with one member through `din_dict` and back out through `in_dict`, then
// looks at that one field. Where the input is refused, the expected value is the field's default,
// for example 18000 for `turatie` or 6.0 for `diametru`.
TEST(Scula, StoredValuesConvertToTheFieldTypeOrKeepTheDefault) {
    struct Caz {
        const char* intrare; // one member of a tool map
        const char* camp;
        const char* asteptat; // the field in the dictionary form
    };
    // A number and a text holding the same number may be treated differently: 12000.9 is cut to
    // 12000, but the text "12000.5" is refused. Whole numbers too big for a 32-bit int, such as
    // 3000000000, give the default and are not clamped. For reals, a text that underflows
    // ("1e-400") is accepted as 0.0, while one that overflows ("1e999") is refused.
    const Caz cazuri[] = {
        // whole numbers: cut toward zero, texts of whole numbers, flags
        {R"({"turatie": "12000"})", "turatie", "12000"},
        {R"({"turatie": 12000.9})", "turatie", "12000"},
        {R"({"turatie": -2.9})", "turatie", "-2"},
        {R"({"turatie": " +7 "})", "turatie", "7"},
        {R"({"turatie": "12000.5"})", "turatie", "18000"},
        {R"({"turatie": "1_000"})", "turatie", "18000"},
        {R"({"turatie": 1e12})", "turatie", "18000"},
        {R"({"turatie": 3000000000})", "turatie", "18000"},
        {R"({"turatie": "99999999999"})", "turatie", "18000"},
        {R"({"turatie": null})", "turatie", "18000"},
        {R"({"numar": true})", "numar", "1"},
        {R"({"dinti": "3"})", "dinti", "3"},
        {R"({"dinti": [3]})", "dinti", "2"},
        // reals: numbers, flags, texts with blanks and exponents; never
        // "nan", "inf", separators or a comma
        {R"({"diametru": null})", "diametru", "6.0"},
        {R"({"diametru": 8})", "diametru", "8.0"},
        {R"({"diametru": " 1e1 "})", "diametru", "10.0"},
        {R"({"diametru": ".5"})", "diametru", "0.5"},
        {R"({"diametru": "5."})", "diametru", "5.0"},
        {R"({"diametru": "1e-400"})", "diametru", "0.0"},
        {R"({"diametru": true})", "diametru", "1.0"},
        {R"({"diametru": "nan"})", "diametru", "6.0"},
        {R"({"diametru": "inf"})", "diametru", "6.0"},
        {R"({"diametru": "1e999"})", "diametru", "6.0"},
        {R"({"diametru": "1_0"})", "diametru", "6.0"},
        {R"({"diametru": "12,5"})", "diametru", "6.0"},
        {R"({"diametru": "e5"})", "diametru", "6.0"},
        {R"({"diametru": {}})", "diametru", "6.0"},
        {R"({"diametru": NaN})", "diametru", "6.0"},
        {R"({"pas_z": -Infinity})", "pas_z", "6.0"},
        // texts: anything becomes its text
        {R"({"nume": 5})", "nume", R"("5")"},
        {R"({"nume": 2.5})", "nume", R"("2.5")"},
        {R"({"grup": "Fine"})", "grup", R"("Fine")"},
        {R"({"id": 17})", "id", R"("17")"},
        // the kind is one of the five exactly
        {R"({"tip": "laser"})", "tip", R"("cilindrica")"},
        {R"({"tip": "V"})", "tip", R"("cilindrica")"},
        {R"({"tip": "v"})", "tip", R"("v")"},
        {R"({"tip": 3})", "tip", R"("cilindrica")"},
        // cutting data: maps of maps only; a list of pairs is the map it lists
        {R"({"date": {"MDF": {"turatie": 1}, "PAL": 3}})", "date", R"({"MDF": {"turatie": 1}})"},
        {R"({"date": [["MDF", {"a": 1}], ["x", 5], [7, {"b": 2}]]})", "date",
         R"({"MDF": {"a": 1}, "7": {"b": 2}})"},
        {R"({"date": [["MDF"]]})", "date", "{}"},
        {R"({"date": [[["k"], {}]]})", "date", "{}"},
        {R"({"date": "MDF"})", "date", "{}"},
        // the profile is all or nothing
        {R"({"profil": [[1, "2"], [3.5, 4]]})", "profil", "[[1.0, 2.0], [3.5, 4.0]]"},
        {R"({"profil": [[1], [2, 3]]})", "profil", "[]"},
        {R"({"profil": [[1, 2, 3]]})", "profil", "[]"},
        {R"({"profil": [[1, "x"], [2, 3]]})", "profil", "[]"},
        {R"({"profil": [[1, NaN]]})", "profil", "[]"},
        {R"({"profil": 5})", "profil", "[]"},
    };
    for (const auto& c : cazuri) {
        const Json d = Scula::din_dict(j(c.intrare)).in_dict();
        // The type is compared as well as the value, so a real field written out as a whole number
        // fails its row.
        EXPECT_TRUE(model::egal(d[c.camp], j(c.asteptat)) &&
                    d[c.camp].type() == j(c.asteptat).type())
            << c.intrare << " -> " << d[c.camp].dump();
    }
}

// With no members to read, the fields take their defaults but the id is generated: 12 lowercase
// hex digits, different on each of the two calls.
TEST(Scula, EmptyMapGivesDefaultsAndAFreshId) {
    const Scula a = Scula::din_dict(Json::object());
    const Scula b = Scula::din_dict(Json::object());
    EXPECT_EQ(a.nume, QString());
    EXPECT_EQ(a.tip, "cilindrica");
    EXPECT_EQ(a.diametru, 6.0);
    EXPECT_EQ(a.turatie, 18000);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{12}$").match(a.id).hasMatch()) << a.id.toStdString();
    EXPECT_NE(a.id, b.id);
    Scula x = a;
    x.id = b.id;
    EXPECT_EQ(x, b); // only the identity differs
}

TEST(Scula, DictionaryFormRoundTripsAndIsADeepCopy) {
    Scula s;
    s.nume = QStringLiteral("Form 18");
    s.tip = QStringLiteral("forma");
    s.numar = 9;
    // `extra` is not a tool field, yet it must survive the round trip, because the inner maps of
    // `date` are kept as they are.
    s.date = j(R"({"MDF": {"turatie": 16000, "extra": "kept"}})");
    s.pune_profil({{0, 0}, {9, 12}});
    Json d = s.in_dict();
    QStringList chei;
    for (auto it = d.begin(); it != d.end(); ++it)
        chei << QString::fromStdString(it.key());
    // The order of the keys is part of the expected form, with `id` last.
    EXPECT_EQ(chei.join(u','), "nume,tip,diametru,unghi,numar,turatie,f_taiere,f_coborare,pas_z,"
                               "pas_lateral,dinti,grup,note,date,profil,id");
    EXPECT_TRUE(d["diametru"].is_number_float());
    EXPECT_TRUE(d["numar"].is_number_integer());

    // An unknown key at the top level is dropped on reading, unlike one inside `date`, so the tool
    // read back still equals `s`.
    Json cu_extra = d;
    cu_extra["laser"] = 1;
    const Scula inapoi = Scula::din_dict(cu_extra);
    EXPECT_EQ(inapoi, s);
    EXPECT_EQ(inapoi.in_dict(), d);

    // These edits come last because they spoil `d` for the comparisons above. The tool must keep
    // 16000 and 0.0, which shows that the map shares no data with it.
    d["date"]["MDF"]["turatie"] = 1;
    d["profil"][0][0] = 5.0;
    EXPECT_EQ(s.date["MDF"]["turatie"], 16000);
    EXPECT_EQ(s.profil.front().first, 0.0);
}

TEST(Scula, DescriptionAndGroupInTheCurrentLanguage) {
    Scula v;
    v.tip = QStringLiteral("v");
    v.numar = 4;
    v.diametru = 12.7;
    v.unghi = 60;
    EXPECT_EQ(v.descriere(), u"T4  V-bit 12.7 mm 60°"_qs);
    EXPECT_EQ(scule::implicite().front().descriere(), "T1  Flat end mill 6 mm");

    Scula f;
    f.tip = QStringLiteral("forma");
    f.numar = 12;
    EXPECT_EQ(f.descriere(), "T12  Form tool 6 mm");
    // Setting the profile also sets the diameter to twice its largest radius, 2 * 9 = 18, and the
    // height 12 now appears in the text.
    f.pune_profil({{0, 0}, {9, 12}});
    EXPECT_EQ(f.descriere(), "T12  Form tool 18 mm H 12");
    // Six significant digits are shown, so 1234567 switches to exponent form.
    f.diametru = 1234567.0;
    EXPECT_TRUE(f.descriere().contains("1.23457e+06 mm"));

    // With no group of its own, a tool is listed under the name of its kind.
    Scula b;
    b.tip = QStringLiteral("sferica");
    EXPECT_EQ(b.grup_afisat(), "Ball nose");
    b.grup = QStringLiteral("Finishing");
    EXPECT_EQ(b.grup_afisat(), "Finishing");
    EXPECT_EQ(scule::nume_tip("laser"), "laser");

    // Names are looked up at the time of the call, so they follow the switch. English must be
    // loaded again before the last check and for later tests in the same process; the checks
    // between are EXPECTs, which don't leave the test early and skip that.
    limbi::incarca(QStringLiteral("ro"));
    EXPECT_NE(scule::nume_tip("sferica"), "Ball nose");
    EXPECT_EQ(scule::materiale_implicite().size(), 6);
    EXPECT_NE(scule::materiale_implicite()[1], "Chipboard");
    limbi::incarca(QStringLiteral("en"));
    EXPECT_EQ(scule::materiale_implicite().join(u','),
              "MDF,Chipboard,Solid wood,Plywood,Acrylic,Aluminium");
}

// A V-bit gives depth * tan(angle / 2), so 3 mm at 60° is 1.7320508. A ball of radius 3 at depth 1
// gives sqrt(9 - 4) = 2.2360680. Both stop growing at half the diameter, and a depth that is
// negative or NaN gives 0 for the V-bit, while the flat mill ignores depth.
TEST(Scula, EffectiveRadiusByKindAndDepth) {
    auto unealta = [](const char* tip, double d, double unghi = 90.0) {
        Scula s;
        s.tip = QString::fromLatin1(tip);
        s.diametru = d;
        s.unghi = unghi;
        return s;
    };
    // The profile is assigned directly, so the diameter stays 12. Depth 5 lies halfway between (3,
    // 2) and (6, 8), giving 4.5; depth 0 takes the wider of the two points there, 3. A single
    // point is no usable outline, so `un_punct` falls back to half the diameter, 6.
    Scula forma = unealta("forma", 12);
    forma.profil = {{0, 0}, {3, 0}, {3, 2}, {6, 8}};
    Scula un_punct = forma;
    un_punct.profil = {{2, 0}};
    struct Caz {
        Scula s;
        double adancime, raza;
    };
    const double NAN_ = std::numeric_limits<double>::quiet_NaN();
    const Caz cazuri[] = {
        {unealta("v", 12), 0, 0},
        {unealta("v", 12), 2, 2},
        {unealta("v", 12), 10, 6},
        {unealta("v", 12, 60), 3, 1.7320508},
        {unealta("v", 12), -1, 0},
        {unealta("sferica", 6), 0, 0},
        {unealta("sferica", 6), 1, 2.2360680},
        {unealta("sferica", 6), 3, 3},
        {unealta("sferica", 6), 5, 3},
        {unealta("cilindrica", 6), -4, 3},
        {unealta("burghiu", 5), 100, 2.5},
        {forma, 0, 3},
        {forma, 1, 3},
        {forma, 5, 4.5},
        {forma, 10, 6},
        {un_punct, 5, 6},
        {unealta("v", 12), NAN_, 0},
    };
    for (const auto& c : cazuri)
        EXPECT_NEAR(c.s.raza_la(c.adancime), c.raza, 1e-7)
            << c.s.tip.toStdString() << " " << c.adancime;
}

// A profile counts towards the height only when the kind is `forma`; the same points on a flat
// mill give 0.
TEST(Scula, ProfileHeightAndSettingAProfile) {
    Scula f;
    f.tip = QStringLiteral("forma");
    EXPECT_EQ(f.inaltime_profil(), 0.0);
    f.profil = {{0, 0}, {9, 12}};
    EXPECT_EQ(f.inaltime_profil(), 12.0);
    Scula plata = f;
    plata.tip = QStringLiteral("cilindrica");
    EXPECT_EQ(plata.inaltime_profil(), 0.0);

    // The diameter is rounded to four decimals: 2 * 4.56789 = 9.13578 becomes 9.1358. An empty
    // profile clears the points but leaves that diameter alone.
    f.pune_profil({{0, 0}, {4.56789, 3}});
    EXPECT_EQ(f.diametru, 9.1358);
    f.pune_profil(std::vector<scule::PunctProfil>{});
    EXPECT_TRUE(f.profil.empty());
    EXPECT_EQ(f.diametru, 9.1358);

    f.pune_profil_json(j(R"([[0, "1"], [2.5, 3]])"));
    EXPECT_EQ(f.diametru, 5.0);
    // Here a bad profile throws, whereas `din_dict` turns it into an empty one. The tool must be
    // unchanged after the throw, diameter included.
    const Scula inainte = f;
    for (const char* rau : {R"([[0, 0], [1]])", R"([[0, "x"]])", R"(5)", R"([[0, 0, 0]])"}) {
        EXPECT_THROW(f.pune_profil_json(j(rau)), Eroare) << rau;
        EXPECT_EQ(f, inainte) << rau;
    }
}

// Values for a material pass through the same lenient conversion: the text "16000" is taken, while
// "deep" leaves the tool's own `pas_z`. The result is a copy with the same id, and `s` keeps its
// 18000. An empty name, an unknown one or an empty map gives an equal tool.
TEST(Scula, MaterialDataLaidOverTheTool) {
    Scula s;
    s.date = j(R"({"MDF": {"turatie": "16000", "f_taiere": 4500, "pas_z": "deep", "dinti": 9},
                   "Gol": {}})");
    for (const char* m : {"", "Plywood", "Gol"})
        EXPECT_EQ(s.pe_material(QString::fromUtf8(m)), s) << m;
    const Scula pe = s.pe_material("MDF");
    EXPECT_EQ(pe.turatie, 16000);
    EXPECT_EQ(pe.f_taiere, 4500.0);
    EXPECT_EQ(pe.pas_z, s.pas_z);
    EXPECT_EQ(pe.dinti, s.dinti); // only the cutting-data fields apply
    EXPECT_EQ(pe.id, s.id);
    EXPECT_EQ(pe.date, s.date);
    EXPECT_EQ(s.turatie, 18000);
    EXPECT_EQ(s.pe_material("mdf"), s); // names compare exactly
}

TEST(Scula, FeedPerToothAndStepover) {
    Scula s;
    EXPECT_NEAR(s.avans_dinte(), 0.0833333, 1e-7);
    EXPECT_NEAR(s.avans_dinte_bun().first, 0.06, 1e-12);
    EXPECT_NEAR(s.avans_dinte_bun().second, 0.3, 1e-12);
    // Zero teeth or a negative speed gives 0 rather than an infinite or negative feed.
    s.dinti = 0;
    EXPECT_EQ(s.avans_dinte(), 0.0);
    s.dinti = 2;
    s.turatie = -5;
    EXPECT_EQ(s.avans_dinte(), 0.0);

    // The percentage is held between 5 and 95: 2 % of 6 mm is raised to 0.3, and 100 % is lowered
    // to 5.7. The result also has a floor of 0.05 mm, seen where 5 % of 0.5 mm would be 0.025. The
    // stored percentage is not changed.
    const std::tuple<double, double, double> cazuri[] = {
        {6, 40, 2.4}, {6, 2, 0.3}, {6, 100, 5.7}, {0.5, 5, 0.05}};
    for (const auto& [d, p, mm] : cazuri) {
        s.diametru = d;
        s.pas_lateral = p;
        EXPECT_NEAR(s.pas_lateral_mm(), mm, 1e-12) << d << " " << p;
        EXPECT_EQ(s.pas_lateral, p);
    }
}

TEST(Scula, DefaultToolsInTableOrderWithNewIdentities) {
    const auto a = scule::implicite(), b = scule::implicite();
    // An ASSERT, since the loop below indexes `nume`, which has seven entries.
    ASSERT_EQ(a.size(), 7u);
    const char* nume[] = {"Flat end mill 6 mm", "Flat end mill 3 mm", "Flat end mill 8 mm",
                          "V-bit 90°",          "V-bit 60°",          "Ball nose 6 mm",
                          "Drill 5 mm"};
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].numar, static_cast<int>(i) + 1);
        EXPECT_EQ(a[i].nume, QString::fromUtf8(nume[i]));
        EXPECT_NE(a[i].id, b[i].id);
        // Two calls must agree in everything except the id.
        Scula x = b[i];
        x.id = a[i].id;
        EXPECT_EQ(x, a[i]);
    }
    EXPECT_EQ(a[4].unghi, 60.0);
    EXPECT_EQ(a[5].pas_lateral, 15.0);
    EXPECT_EQ(a[6].tip, "burghiu");
    EXPECT_EQ(a[6].turatie, 6000);
    EXPECT_EQ(a[1].f_coborare, 500.0);
}

} // namespace
