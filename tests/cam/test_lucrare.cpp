/*
 * Checks the CAM job from stored JSON to the values the program derives from it. The reading tests
 * feed small JSON entries through din_dict and look at what in_dict writes back, so one comparison
 * covers both the conversion and the defaults. The document tests store a job in a model::Document
 * and show that the two no longer influence each other. The remaining tests fill Material and
 * Operatie directly, which skips the corrections made while reading, and check the Z shift,
 * titles, tool choice and shape lookup. Expected texts are the English ones.
 */
#include "ajutor.h"
#include "cam/lucrare.h"

#include "limbi/limbi.h"
#include "model/model.h"

#include <cmath>
#include <gtest/gtest.h>

using lucrare::Lucrare;
using lucrare::Material;
using lucrare::Operatie;
using model::Json;

namespace {

// The comparison is on the dumped text, so the kind of a value counts as well as its size: 7 read
// into a length must come back as 7.0, and a string keeps its JSON quotes.
std::string text(const Json& v) {
    return v.dump();
}

// A value that cannot be converted falls back to its field's default and does not make the
// operation unreadable. What counts as convertible differs by field, so the rows below are the
// contract for old or hand-edited drawings.
TEST(LucrareCitire, OperationValuesConvertOrKeepTheDefault) {
    struct Caz {
        const char* intrare; // one stored operation
        const char* camp;
        const char* asteptat; // the field as written back
    };
    // For fata, numbers are truncated (2.7 gives 2), the text "2" is accepted, "2.0" is not an
    // integer text, and 3 or 0 gives 1 instead of being clamped. Lengths take a fully numeric text
    // only; NaN, infinity and the overflowing "1e999" give 18.5. Unknown choices return to the
    // default, except mod, which keeps any text here. Flags follow emptiness, so the text "false"
    // is true and "" is false. A forme value that is not a list becomes an empty list, not one
    // split into characters.
    const Caz cazuri[] = {
        {R"({"fata": 3})", "fata", "1"},
        {R"({"fata": 0})", "fata", "1"},
        {R"({"fata": "2"})", "fata", "2"},
        {R"({"fata": 2.7})", "fata", "2"},
        {R"({"fata": "2.0"})", "fata", "1"},
        {R"({"fata": true})", "fata", "1"},
        {R"({"fata": NaN})", "fata", "1"},
        {R"({"adancime": "abc"})", "adancime", "18.5"},
        {R"({"adancime": "12.5"})", "adancime", "12.5"},
        {R"({"adancime": " 12.5 x"})", "adancime", "18.5"},
        {R"({"adancime": NaN})", "adancime", "18.5"},
        {R"({"adancime": Infinity})", "adancime", "18.5"},
        {R"({"adancime": "1e999"})", "adancime", "18.5"},
        {R"({"adancime": true})", "adancime", "1.0"},
        {R"({"adancime": null})", "adancime", "18.5"},
        {R"({"adancime": 7})", "adancime", "7.0"},
        {R"({"tip": "frezare"})", "tip", R"("profil")"},
        {R"({"tip": "gravura_v"})", "tip", R"("gravura_v")"},
        {R"({"parte": "alta"})", "parte", R"("exterior")"},
        {R"({"ordine": "manual"})", "ordine", R"("manual")"},
        {R"({"ordine": "aleator"})", "ordine", R"("auto")"},
        {R"({"capat": "sus"})", "capat", R"("sus")"},
        {R"({"capat": "mijloc"})", "capat", R"("stanga")"},
        {R"({"intrare": "colt"})", "intrare", R"("colt")"},
        {R"({"intrare": "nicaieri"})", "intrare", R"("auto")"},
        {R"({"profil_relief": "con"})", "profil_relief", R"("con")"},
        {R"({"profil_relief": "plat"})", "profil_relief", R"("rotund")"},
        {R"({"mod": "oricum"})", "mod", R"("oricum")"},
        {R"({"climb": 0})", "climb", "false"},
        {R"({"climb": "false"})", "climb", "true"},
        {R"({"climb": ""})", "climb", "false"},
        {R"({"activa": []})", "activa", "false"},
        {R"({"nume": 5})", "nume", R"("5")"},
        {R"({"nume": 2.5})", "nume", R"("2.5")"},
        {R"({"nume": null})", "nume", R"("")"},
        {R"({"scula": null})", "scula", "{}"},
        {R"({"scula": [1]})", "scula", "{}"},
        {R"({"scula": {"diametru": 3}})", "scula", R"({"diametru":3})"},
        {R"({"forme": ["D1", 2, 2.5]})", "forme", R"(["D1","2","2.5"])"},
        {R"({"forme": "D1"})", "forme", "[]"},
        {R"({"forme": 3})", "forme", "[]"},
        {R"({"scule_rest": [{"diametru": 3}, 4]})", "scule_rest", R"([{"diametru":3},"4"])"},
        {R"({"titlu": "x", "nimic": 1})", "nume", R"("")"},
    };
    for (const Caz& c : cazuri) {
        // Only the tested field is present in the input; the rest take their defaults. The lookup
        // with at throws if in_dict leaves the field out, so a missing key cannot pass unnoticed.
        const Json d = Operatie::din_dict(j(c.intrare)).in_dict();
        EXPECT_EQ(text(d.at(c.camp)), c.asteptat) << c.intrare;
    }
}

// Besides converting single values, reading a material corrects combinations. The zero must suit
// the stock: "axa" holds only with rotativ, "masa" only without it, and a mismatch becomes "fata".
// A diameter of 0 or below becomes 50, and the text "nu" for reper_gauri is true because it is not
// empty.
TEST(LucrareCitire, MaterialValuesAndCorrections) {
    struct Caz {
        const char* intrare;
        const char* camp;
        const char* asteptat;
    };
    const Caz cazuri[] = {
        {R"({"grosime": "12.5"})", "grosime", "12.5"},
        {R"({"grosime": "gros"})", "grosime", "18.0"},
        {R"({"grosime": null})", "grosime", "18.0"},
        {R"({"grosime": -Infinity})", "grosime", "18.0"},
        {R"({"reper_gauri": "nu"})", "reper_gauri", "true"},
        {R"({"reper_gauri": 0})", "reper_gauri", "false"},
        {R"({"z0": "axa"})", "z0", R"("fata")"},
        {R"({"z0": "masa"})", "z0", R"("masa")"},
        {R"({"z0": "cer"})", "z0", R"("fata")"},
        {R"({"rotativ": true, "z0": "masa"})", "z0", R"("fata")"},
        {R"({"rotativ": true, "z0": "masina"})", "z0", R"("fata")"},
        {R"({"rotativ": true, "z0": "axa"})", "z0", R"("axa")"},
        {R"({"diametru": 0})", "diametru", "50.0"},
        {R"({"diametru": -3})", "diametru", "50.0"},
        {R"({"diametru": 80})", "diametru", "80.0"},
        {R"({"origine": "mijloc"})", "origine", R"("desen")"},
        {R"({"origine": "centru"})", "origine", R"("centru")"},
        {R"({"intoarcere": "oblic"})", "intoarcere", R"("stanga_dreapta")"},
        {R"({"tip": 4})", "tip", R"("4")"},
        {R"({"reper_scula": "burghiu"})", "reper_scula", "{}"},
        {R"({"necunoscut": 1})", "grosime", "18.0"},
    };
    for (const Caz& c : cazuri) {
        const Json d = Material::din_dict(j(c.intrare)).in_dict();
        EXPECT_EQ(text(d.at(c.camp)), c.asteptat) << c.intrare;
    }
    // Null and an empty mapping must both equal a default-built Material, which ties the defaults
    // used in reading to those of the type itself.
    EXPECT_EQ(Material::din_dict(Json()), Material());
    EXPECT_EQ(Material::din_dict(Json::object()), Material());
}

// Non-empty data of the wrong kind refuses the whole job, unlike a bad value inside an operation,
// which only loses that value. The distinction is narrow: a null material reads as the default,
// while a null operatii is refused although "", {} and [] count as no operations.
TEST(LucrareCitire, EntriesOfTheWrongKindAreRefused) {
    const QString refuz = QStringLiteral("The CAM job of this drawing cannot be read.");
    for (const char* t : {R"([1])", R"(5)", R"("cam")", R"({"material": "x"})",
                          R"({"material": [1]})", R"({"operatii": null})", R"({"operatii": 5})",
                          R"({"operatii": true})", R"({"operatii": "ab"})",
                          R"({"operatii": {"a": 1}})", R"({"operatii": ["x"]})",
                          R"({"operatii": [{}, 3]})"})
        EXPECT_EQ(mesaj([&] { (void)Lucrare::din_dict(j(t)); }), refuz) << t;
    // Empty values in place of a mapping or of the list read as nothing.
    for (const char* t :
         {R"(null)", R"({})", R"([])", R"("")", R"(false)", R"({"material": null})",
          R"({"material": 0})", R"({"operatii": ""})", R"({"operatii": {}})", R"({"operatii": []})"}) {
        const Lucrare l = Lucrare::din_dict(j(t));
        EXPECT_TRUE(l.goala()) << t;
        EXPECT_FALSE(l.doua_fete()) << t;
        EXPECT_EQ(l.material, Material()) << t;
    }
    // Null and false inside the list become default operations and keep their places, so the third
    // entry is still at index 2. A text or a number in the same place is refused, as above.
    const Lucrare l = Lucrare::din_dict(j(R"({"operatii": [null, false, {"tip": "buzunar"}]})"));
    ASSERT_EQ(l.operatii.size(), 3u);
    EXPECT_EQ(*l.operatii[0], Operatie());
    EXPECT_EQ(*l.operatii[1], Operatie());
    EXPECT_EQ(l.operatii[2]->tip, QStringLiteral("buzunar"));
}

TEST(LucrareCitire, WrittenWholeInFieldOrderAndReadBackEqual) {
    const Lucrare l = Lucrare::din_dict(
        j(R"({"operatii": [{"adancime": 3, "forme": ["A"]}], "material": {"post": "Generic"}})"));
    // The order of the keys is compared, not just their presence, so this relies on Json keeping
    // insertion order. A field added to Material or Operatie has to be added to the lists below at
    // the position where it is written.
    const Json d = l.in_dict();
    std::vector<std::string> chei;
    for (auto it = d.begin(); it != d.end(); ++it)
        chei.push_back(it.key());
    EXPECT_EQ(chei, (std::vector<std::string>{"material", "operatii"}));
    std::vector<std::string> mat;
    for (auto it = d["material"].begin(); it != d["material"].end(); ++it)
        mat.push_back(it.key());
    EXPECT_EQ(mat, (std::vector<std::string>{"grosime", "z0", "martir", "tip", "origine", "safe_z",
                                             "gap", "post", "profil", "intoarcere", "dx2", "dy2",
                                             "reper_gauri", "reper_scula", "reper_dist",
                                             "reper_adanc", "rotativ", "diametru"}));
    std::vector<std::string> op;
    for (auto it = d["operatii"][0].begin(); it != d["operatii"][0].end(); ++it)
        op.push_back(it.key());
    EXPECT_EQ(op, (std::vector<std::string>{
                      "tip",         "nume",      "forme",        "layer",         "scula",
                      "adancime",    "parte",     "climb",        "rampa",         "dogbone",
                      "mod",         "unghi",     "adaos",        "ciocanire",     "scula_plata",
                      "scule_rest",  "start",     "activa",       "fata",          "ordine",
                      "capat",       "intrare",   "ordine_forme", "profil_relief", "panta",
                      "inversat",    "netezire",  "pas_fin"}));

    // A job with every kind of value survives the round trip.
    Material m;
    // Values away from the defaults are used where possible, because a field dropped in writing or
    // reading would otherwise come back equal by chance.
    m.grosime = 12.25;
    m.z0 = QStringLiteral("masina");
    m.reper_scula = Json{{"nume", "Drill"}, {"diametru", 5.0}};
    // Flat stock is required here: with rotativ true, reading would turn "masina" into "fata" and
    // the round trip would not be equal.
    m.rotativ = false;
    auto o = std::make_shared<Operatie>();
    o->tip = QStringLiteral("gravura_v");
    // The second name is outside ASCII, so the text conversion in both directions is exercised
    // too.
    o->forme = {QStringLiteral("T1"), QStringLiteral("Ö2")};
    o->scule_rest = {Json{{"diametru", 3.0}}};
    o->fata = 2;
    o->climb = false;
    o->ordine_forme = {QStringLiteral("Ö2")};
    const Lucrare a(m, {o, std::make_shared<Operatie>()});
    const Lucrare b = Lucrare::din_dict(a.in_dict());
    EXPECT_EQ(b.material, a.material);
    ASSERT_EQ(b.operatii.size(), 2u);
    EXPECT_EQ(*b.operatii[0], *o);
    EXPECT_EQ(*b.operatii[1], Operatie());
    EXPECT_EQ(b.in_dict(), a.in_dict());
}

// Isolation is checked both ways: edits to the job after saving, and edits to a job read from the
// document.
TEST(LucrareDocument, TheSectionIsACopyOfTheJob) {
    model::Document doc;
    EXPECT_TRUE(Lucrare::din_document(doc).goala());
    auto o = std::make_shared<Operatie>();
    o->forme = {QStringLiteral("D1")};
    Lucrare l(std::nullopt, {o});
    l.in_document(doc);
    const Json inainte = doc.cam;
    // The job is changed in three places after the snapshot: inside an existing operation through
    // its shared pointer, in the list of operations, and in the material. None may reach the
    // stored section, which must still give one operation with D1 alone.
    o->forme.append(QStringLiteral("D2"));
    l.operatii.push_back(std::make_shared<Operatie>());
    l.material.grosime = 3;
    EXPECT_EQ(doc.cam, inainte);
    const Lucrare inapoi = Lucrare::din_document(doc);
    ASSERT_EQ(inapoi.operatii.size(), 1u);
    EXPECT_EQ(inapoi.operatii[0]->forme, QStringList{QStringLiteral("D1")});
    // The job built from the document holds nothing of it.
    inapoi.operatii[0]->forme.clear();
    EXPECT_EQ(doc.cam, inainte);
}

TEST(LucrareDocument, TwoSidedOnlyWithAnActiveSideTwoOperationOnFlatStock) {
    struct Caz {
        bool rotativ;
        int fata;
        bool activa;
        bool doua;
    };
    // The first row meets the three conditions; each later row breaks exactly one of them:
    // inactive, rotary, or side one.
    for (const Caz c : {Caz{false, 2, true, true}, Caz{false, 2, false, false},
                        Caz{true, 2, true, false}, Caz{false, 1, true, false}}) {
        Material m;
        m.rotativ = c.rotativ;
        auto o = std::make_shared<Operatie>();
        o->fata = c.fata;
        o->activa = c.activa;
        // The default operation comes first, so the side-two operation has to be found beyond the
        // start of the list.
        EXPECT_EQ(Lucrare(m, {std::make_shared<Operatie>(), o}).doua_fete(), c.doua)
            << c.rotativ << c.fata << c.activa;
    }
}

// The shift depends on where zero lies. From "masa" it is the thickness, 18. From "masina" the
// martir is added, 18 + 12 = 30, but a negative one counts as nothing, so -3 leaves 18. On rotary
// stock "axa" gives half the diameter, 50 / 2 = 25.
TEST(LucrareMaterial, ZShiftMachinedMaterialAndCircumference) {
    struct Caz {
        bool rotativ;
        const char* z0;
        double grosime, martir, diametru, dz;
    };
    for (const Caz c : {Caz{false, "masa", 18, 0, 50, 18}, Caz{false, "masina", 18, 12, 50, 30},
                        Caz{false, "masina", 18, 3, 50, 21}, Caz{false, "masina", 18, -3, 50, 18},
                        Caz{false, "fata", 18, 5, 50, 0}, Caz{false, "axa", 18, 5, 50, 0},
                        Caz{true, "axa", 18, 5, 50, 25}, Caz{true, "fata", 18, 5, 50, 0},
                        Caz{true, "masa", 18, 5, 50, 0}}) {
        // Fields are set directly, so pairs that reading would correct, such as rotary with "masa"
        // or flat with "axa", reach dz and must give 0.
        Material m;
        m.rotativ = c.rotativ;
        m.z0 = QString::fromLatin1(c.z0);
        m.grosime = c.grosime;
        m.martir = c.martir;
        m.diametru = c.diametru;
        EXPECT_DOUBLE_EQ(m.dz(), c.dz) << c.rotativ << c.z0 << c.martir;
    }
    Material m;
    EXPECT_EQ(m.efectiv(), m);
    m.rotativ = true;
    m.diametru = 40;
    // For a cylinder the thickness to machine is the radius, 40 / 2 = 20. It is returned in a
    // separate Material; the stored 18 must stay, so that it is still there if the stock is made
    // flat again.
    const Material e = m.efectiv();
    EXPECT_DOUBLE_EQ(e.grosime, 20.0);
    EXPECT_DOUBLE_EQ(m.grosime, 18.0);
    EXPECT_TRUE(e.rotativ);
    EXPECT_NEAR(m.circumferinta(), 125.66370614359172, 1e-12);
}

// Seconds are rounded up to whole minutes before hours are split off: 3541 s becomes 60 minutes
// and so "1 h 00 min", not "60 min". NaN reads as no time.
TEST(LucrareTexte, TimeTexts) {
    const std::pair<double, const char*> cazuri[] = {
        {0, "0 min"},         {1, "1 min"},          {60, "1 min"},
        {61, "2 min"},        {59 * 60 + 1, "1 h 00 min"}, {2 * 3600 + 5 * 60, "2 h 05 min"},
        {NAN, "0 min"},       {36000, "10 h 00 min"},
    };
    for (const auto& [s, t] : cazuri)
        EXPECT_EQ(lucrare::text_timp(s), QString::fromLatin1(t)) << s;
}

TEST(LucrareTexte, NamesTitlesAndChoices) {
    // Known kinds are translated; an unknown one, like an empty side below, comes back unchanged.
    EXPECT_EQ(lucrare::nume_tip(QStringLiteral("gravura_v")), QStringLiteral("V engraving"));
    EXPECT_EQ(lucrare::nume_tip(QStringLiteral("frezare")), QStringLiteral("frezare"));
    EXPECT_EQ(lucrare::nume_parte(QString()), QString());
    EXPECT_EQ(lucrare::nume_parte(QStringLiteral("pe_linie")), QStringLiteral("On the line"));

    struct Caz {
        const char* tip;
        const char* parte;
        double adancime, start;
        const char* titlu;
    };
    // Only profiles name their side. Depths are written in short form, 18.0 as 18 and 0.00001 as
    // 1e-05. For V engraving the depth is a maximum shown only when positive, and the same holds
    // for the start, so -1 and -1 leave the bare name.
    for (const Caz c : {Caz{"profil", "exterior", 18.5, 0, "Profile outside 18.5 mm"},
                        Caz{"profil", "pe_linie", 2, 0, "Profile on the line 2 mm"},
                        Caz{"profil", "interior", 18.0, 0, "Profile inside 18 mm"},
                        Caz{"buzunar", "interior", 6, 0, "Pocket 6 mm"},
                        Caz{"gaurire", "exterior", 0.00001, 0, "Drilling 1e-05 mm"},
                        Caz{"gravura_v", "exterior", 0, 0, "V engraving"},
                        Caz{"gravura_v", "exterior", 3, 0, "V engraving max 3 mm"},
                        Caz{"gravura_v", "exterior", 0, 2.5, "V engraving (start 2.5 mm)"},
                        Caz{"gravura_v", "exterior", -1, -1, "V engraving"},
                        Caz{"relief", "exterior", 10, 0, "Relief 10 mm"}}) {
        Operatie o;
        o.tip = QString::fromLatin1(c.tip);
        o.parte = QString::fromLatin1(c.parte);
        o.adancime = c.adancime;
        o.start = c.start;
        EXPECT_EQ(o.titlu(), QString::fromLatin1(c.titlu));
        // A name given by the user replaces the built title entirely.
        o.nume = QStringLiteral("Contur capac");
        EXPECT_EQ(o.titlu(), QStringLiteral("Contur capac"));
    }

    const auto z = lucrare::alegeri_z0();
    const auto zr = lucrare::alegeri_z0(true);
    ASSERT_EQ(z.size(), 3u);
    ASSERT_EQ(zr.size(), 2u);
    EXPECT_EQ(z[0].first, QStringLiteral("fata"));
    EXPECT_EQ(zr[0].first, QStringLiteral("fata"));
    EXPECT_EQ(zr[1].second, QStringLiteral("Rotary axis (centre of the cylinder)"));
    // The choices must follow ORIGINI in number and order, so that an index means the same entry
    // in both.
    ASSERT_EQ(lucrare::alegeri_origine().size(), static_cast<std::size_t>(lucrare::ORIGINI.size()));
    for (qsizetype i = 0; i < lucrare::ORIGINI.size(); ++i)
        EXPECT_EQ(lucrare::alegeri_origine()[static_cast<std::size_t>(i)].first, lucrare::ORIGINI[i]);
    EXPECT_EQ(lucrare::alegeri_intoarcere()[1].first, QStringLiteral("sus_jos"));
}

TEST(LucrareOperatie, ToolsAndClearingTools) {
    Operatie o;
    // Without a stored tool a placeholder is returned, not an error, and its 6 mm diameter keeps
    // later calculations possible.
    const scule::Scula fara = o.unealta();
    EXPECT_EQ(fara.nume, QStringLiteral("?"));
    EXPECT_DOUBLE_EQ(fara.diametru, 6.0);

    scule::Scula s;
    s.nume = QStringLiteral("Freza");
    s.f_taiere = 2000;
    // Values listed under a material's name override the tool's own: MDF gives 4500. A material
    // with no entry, or no material at all, falls back to 2000.
    s.date = Json{{"MDF", {{"f_taiere", 4500}, {"turatie", 16000}}}};
    o.scula = s.in_dict();
    Material m;
    m.tip = QStringLiteral("MDF");
    EXPECT_DOUBLE_EQ(o.unealta(&m).f_taiere, 4500.0);
    EXPECT_EQ(o.unealta(&m).turatie, 16000);
    m.tip = QStringLiteral("Sticla");
    EXPECT_DOUBLE_EQ(o.unealta(&m).f_taiere, 2000.0);
    EXPECT_DOUBLE_EQ(o.unealta().f_taiere, 2000.0);

    auto d = [](double x, const char* n) { return Json{{"diametru", x}, {"nume", n}}; };
    o.scule_rest = {d(6, "a"), Json::object(), d(12, "b"), Json("x")};
    auto nume = [](const std::vector<Json>& l) {
        std::string r;
        for (const Json& e : l)
            r += e.at("nume").get<std::string>();
        return r;
    };
    // The empty mapping and the plain text are dropped and larger tools come first, so b (12 mm)
    // precedes a (6 mm).
    EXPECT_EQ(nume(o.scule_degajare()), "ba");
    o.scula_plata = d(6, "p");
    o.scule_rest = {d(6, "r")};
    // The flat-bottom tool joins the list, and equal diameters are neither merged nor swapped: p
    // stays ahead of r.
    EXPECT_EQ(nume(o.scule_degajare()), "pr");

    o.forme = {QStringLiteral("A"), QStringLiteral("B")};
    // With no manual order stored, the shapes' own order is used. Appending to the result must
    // leave the operation's two shapes alone.
    QStringList manual = o.ordine_manuala();
    EXPECT_EQ(manual, o.forme);
    manual.append(QStringLiteral("C"));
    EXPECT_EQ(o.forme.size(), 2);
    o.ordine_forme = {QStringLiteral("B")};
    EXPECT_EQ(o.ordine_manuala(), QStringList{QStringLiteral("B")});

    const trasee::Ordine ord = [&] {
        Operatie p;
        p.ordine = QStringLiteral("mici");
        p.capat = QStringLiteral("sus");
        p.intrare = QStringLiteral("colt");
        return lucrare::ordine_op(p, s);
    }();
    EXPECT_EQ(ord.strategie, QStringLiteral("mici"));
    EXPECT_EQ(ord.capat, QStringLiteral("sus"));
    EXPECT_EQ(ord.intrare, QStringLiteral("colt"));
    // The tool's diameter was left at its default above, and the width comes out as 6.
    EXPECT_DOUBLE_EQ(ord.latime, 6.0);
}

model::FormaPtr forma(model::Document& doc, const char* nume, const QString& tip, const char* layer,
                      const char* copie_de = nullptr) {
    auto f = std::make_shared<model::Forma>(QString::fromLatin1(nume), tip, QString::fromLatin1(layer));
    if (copie_de) f->copie_de = QString::fromLatin1(copie_de);
    return doc.adauga(f);
}

// Selection by layer and by name differ. A layer skips the dimension K1 and does not bring D1's
// copies from another layer. Names keep K1 and also bring the copies of D1, wherever they are
// drawn.
TEST(LucrareOperatie, ShapesByLayerOrByNameAndWhatIsMissing) {
    model::Document doc;
    forma(doc, "D1", model::DREPTUNGHI, "PIESE");
    forma(doc, "K1", model::COTA, "PIESE");
    forma(doc, "D2", model::DREPTUNGHI, "PIESE");
    forma(doc, "D1_c1", model::DREPTUNGHI, "ALT", "D1");
    forma(doc, "D1_c2", model::DREPTUNGHI, "ALT", "D1");
    forma(doc, "D1_c3", model::DREPTUNGHI, "ALT", "D1");
    auto nume = [](const lucrare::Forme& l) {
        QStringList r;
        for (const auto& f : l)
            r.append(f->nume);
        return r.join(u',');
    };

    Operatie pe_layer;
    pe_layer.layer = QStringLiteral("PIESE");
    auto r = lucrare::forme_op(pe_layer, doc);
    EXPECT_EQ(nume(r.forme), QStringLiteral("D1,D2"));
    EXPECT_TRUE(r.lipsa.isEmpty());
    EXPECT_TRUE(lucrare::_lipsa(pe_layer, r.lipsa).isEmpty());

    Operatie pe_nume;
    pe_nume.forme = {QStringLiteral("K1"), QStringLiteral("D1"), QStringLiteral("D2")};
    r = lucrare::forme_op(pe_nume, doc);
    // The result follows the order of the document, not of the request, which named K1 first.
    EXPECT_EQ(nume(r.forme), QStringLiteral("D1,K1,D2,D1_c1,D1_c2,D1_c3"));

    pe_nume.forme = {QStringLiteral("D2"), QStringLiteral("X9"), QStringLiteral("X3")};
    r = lucrare::forme_op(pe_nume, doc);
    EXPECT_EQ(nume(r.forme), QStringLiteral("D2"));
    // Missing names are reported in the order they were asked for, while the shapes that do exist
    // are still returned.
    EXPECT_EQ(r.lipsa, (QStringList{QStringLiteral("X9"), QStringLiteral("X3")}));
    EXPECT_EQ(lucrare::_lipsa(pe_nume, r.lipsa),
              QStringList{QStringLiteral("Missing shapes (deleted or renamed): X9, X3")});

    // A layer that is gone is reported through the same list; whether the message speaks of a
    // layer or of shapes depends on how the operation selects.
    pe_layer.layer = QStringLiteral("STERS");
    r = lucrare::forme_op(pe_layer, doc);
    EXPECT_TRUE(r.forme.isEmpty());
    EXPECT_EQ(r.lipsa, QStringList{QStringLiteral("STERS")});
    EXPECT_EQ(lucrare::_lipsa(pe_layer, r.lipsa),
              QStringList{QStringLiteral("Layer STERS no longer exists (deleted?).")});
}

} // namespace
