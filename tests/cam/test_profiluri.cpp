/*
 * Checks how a machine profile is built from JSON, named, compared, saved and read back. The plain
 * cases mostly go through din, which turns a literal into a marked map for Profil::din_dict, so
 * each can vary one member and leave the rest to the defaults. The ProfilFisier cases use the
 * fixture's appdata folder, where exporta, _citeste and rezumat work with real files. Both routes
 * report a refused profile as model::EroareFisier.
 */
#include "ajutor.h"
#include "cam/profiluri.h"
#include "cam/scule.h"

#include <gtest/gtest.h>

using model::Json;
using profiluri::Profil;

namespace {

Profil din(const char* membri, std::optional<QString> cale = std::nullopt) {
    // The literal must be a JSON object. The marker is set after parsing and replaces any "format"
    // in it, so cases about the marker itself have to call din_dict directly.
    Json d = j(membri);
    d["format"] = "qvprofil";
    return Profil::din_dict(d, std::move(cale));
}

using ProfilFisier = MediuCam;

TEST(Profil, MembersFallBackOneByOne) {
    // Only an absent list takes the defaults; one that is present but null or of the wrong kind
    // gives an empty list.
    EXPECT_EQ(din("{}").materiale, scule::materiale_implicite());
    EXPECT_TRUE(din(R"({"materiale": []})").materiale.isEmpty());
    EXPECT_TRUE(din(R"({"materiale": null})").materiale.isEmpty());
    EXPECT_TRUE(din(R"({"materiale": "MDF"})").materiale.isEmpty());
    EXPECT_TRUE(din(R"({"materiale": {"a": 1}})").materiale.isEmpty());
    // Blank entries are dropped, but the kept ones are not trimmed: " Pal " keeps its spaces.
    EXPECT_EQ(din(R"({"materiale": ["MDF", "  ", "", " Pal "]})").materiale,
              QStringList({"MDF", " Pal "}));

    const std::array<double, 2> implicita = profiluri::MASA_IMPLICITA;
    // The size needs two usable numbers, or both fall back together: [1220, "x"] does not keep its
    // 1220. Numeric text converts and a third entry is ignored.
    EXPECT_EQ(din(R"({"masa": [1220]})").masa, implicita);
    EXPECT_EQ(din(R"({"masa": ["1220", "2440"]})").masa, (std::array<double, 2>{1220, 2440}));
    EXPECT_EQ(din(R"({"masa": [1220, 2440, 5]})").masa, (std::array<double, 2>{1220, 2440}));
    EXPECT_EQ(din(R"({"masa": [1220, "x"]})").masa, implicita);
    EXPECT_EQ(din(R"({"masa": "12"})").masa, implicita);

    // Known keys are laid over the defaults, so the count stays at 7 and "extra" is dropped.
    // Values are not checked for type, as "thick" shows.
    const Profil m = din(R"({"material": {"grosime": 12, "extra": 1, "tip": "MDF"}})");
    EXPECT_EQ(m.material.size(), 7u);
    EXPECT_EQ(m.material["grosime"], 12);
    EXPECT_EQ(m.material["tip"], "MDF");
    EXPECT_FALSE(m.material.contains("extra"));
    EXPECT_EQ(din(R"({"material": {"grosime": "thick"}})").material["grosime"], "thick");
    EXPECT_EQ(din(R"({"material": [1, 2]})").material, profiluri::MATERIAL_IMPLICIT());

    EXPECT_EQ(din(R"({"scule": [{"nume": "a"}, 5, "x"]})").scule.size(), 1u);
    // Zero and false read as no tools, whereas 5, true and 2.5 below are refused with an
    // exception.
    for (const char* gol : {R"({"scule": "abc"})", R"({"scule": {"a": {}}})", R"({"scule": 0})",
                            R"({"scule": false})"})
        EXPECT_TRUE(din(gol).scule.empty()) << gol;
    EXPECT_TRUE(din(R"({"sabloane": [1]})").sabloane.empty());
    EXPECT_EQ(din(R"({"post": 7})").post, "7");
    EXPECT_EQ(din(R"({"post": false})").post, "");

    for (const char* rau : {R"({"scule": 5})", R"({"scule": true})", R"({"materiale": 2.5})"})
        EXPECT_THROW(din(rau), model::EroareFisier) << rau;
}

TEST(Profil, NameFromTheFileOrTheDefault) {
    EXPECT_EQ(din(R"({"nume": ""})", QStringLiteral("/x/Router-1.qvprofil")).nume, "Router-1");
    EXPECT_EQ(din(R"({"nume": ""})").nume, "My machine");
    // A zero name counts as empty, so it takes the same fallback as "".
    EXPECT_EQ(din(R"({"nume": 0})").nume, "My machine");
    EXPECT_EQ(din(R"({"nume": "Mill"})", QStringLiteral("/x/a.qvprofil")).nume, "Mill");
}

TEST(Profil, OnlyAProfileMapIsAccepted) {
    for (const char* rau : {R"({"format": "qvpost"})", R"([1, 2])", R"({"nume": "a"})",
                            R"({"format": "QVPROFIL"})", R"("qvprofil")"}) {
        try {
            (void)Profil::din_dict(j(rau));
            // Without this, a map that is wrongly accepted would pass the test silently.
            ADD_FAILURE() << rau;
        } catch (const model::EroareFisier& e) {
            EXPECT_EQ(e.mesaj(), "not a Quilvane machine profile") << rau;
        }
    }
}

TEST(Profil, FileNames) {
    // Outer spaces go and each inner one becomes a hyphen, hence the two in "A--B". Accented
    // letters lose their marks and the ligature splits, but ßøł leaves nothing usable, so the
    // fallback name is taken.
    const std::pair<const char*, const char*> cazuri[] = {
        {"My machine", "My-machine.qvprofil"},
        {"Mașină CNC 2", "Masina-CNC-2.qvprofil"},
        {"  A  B ", "A--B.qvprofil"},
        {"Router/1", "Router1.qvprofil"},
        {"x.y", "xy.qvprofil"},
        {"ßøł", "profil.qvprofil"},
        {"ﬁle", "file.qvprofil"},
        {"a\tb", "ab.qvprofil"},
    };
    for (const auto& [nume, fisier] : cazuri)
        EXPECT_EQ(profiluri::_nume_fisier(QString::fromUtf8(nume)), fisier) << nume;
}

TEST(Profil, EqualityLeavesTheFileOut) {
    Profil a = din(R"({"nume": "A", "scule": [{"diametru": 6}]})");
    Profil b =
        din(R"({"nume": "A", "scule": [{"diametru": 6.0}]})", QStringLiteral("/x/A.qvprofil"));
    EXPECT_EQ(a, b);
    b.masa[0] = 1;
    EXPECT_FALSE(a == b);
}

TEST_F(ProfilFisier, WrittenLayoutReadsBackEqual) {
    Profil p;
    p.nume = u"Mașină"_qs;
    p.post = QStringLiteral("ISO");
    p.scule.push_back(scule::implicite().front().in_dict());
    p.sabloane = j(R"({"Contur": {"adancime": 18.5, "treceri": 3, "gol": []}})");
    p.materiale = {"MDF"};
    const QString cale = appdata.filePath("m.qvprofil");
    profiluri::exporta(p, cale);
    const QByteArray b = citeste(cale);
    EXPECT_TRUE(
        b.startsWith("{\n \"nume\": \"Mașină\",\n \"post\": \"ISO\",\n \"masa\": [\n  2800.0,\n"))
        << b.left(120).toStdString();
    EXPECT_TRUE(b.contains("\"gol\": []"));
    // The file ends at the closing brace, with no line end after it.
    EXPECT_TRUE(b.endsWith("\"versiune\": 1\n}"));
    const Profil inapoi = profiluri::_citeste(cale);
    EXPECT_EQ(inapoi, p);
    EXPECT_EQ(inapoi.cale, cale);
    // Equality ignores the path and treats 6 and 6.0 alike, so the serialised text is compared
    // too.
    EXPECT_EQ(model::scrie_json(inapoi.in_dict(), model::capat_linie()),
              model::scrie_json(p.in_dict(), model::capat_linie()));
}

TEST_F(ProfilFisier, UnreadableFilesNameTheFileAndTheReason) {
    const struct {
        const char* nume;
        QByteArray octeti;
        const char* motiv;
    } cazuri[] = {
        {"bom", "\xEF\xBB\xBF{\"format\": \"qvprofil\"}", "byte-order mark"},
        {"utf8", "{\"format\": \"qvprofil\", \"nume\": \"\xC3\x28\"}", "UTF-8"},
        {"nan", "{\"format\": \"qvprofil\", \"masa\": [NaN, 1]}", "not finite"},
        {"json", "{\"format\": \"qvprofil\",}", "JSON"},
        {"lista", "[]", "not a Quilvane machine profile"},
    };
    for (const auto& c : cazuri) {
        const QString cale = appdata.filePath(QString::fromLatin1(c.nume) + ".qvprofil");
        scrie(cale, c.octeti);
        try {
            (void)profiluri::_citeste(cale);
            ADD_FAILURE() << c.nume;
        } catch (const model::EroareFisier& e) {
            EXPECT_TRUE(e.mesaj().contains(cale)) << e.mesaj().toStdString();
            EXPECT_TRUE(e.mesaj().contains(QString::fromLatin1(c.motiv)))
                << e.mesaj().toStdString();
        }
    }
    EXPECT_THROW((void)profiluri::_citeste(appdata.filePath("lipsa.qvprofil")),
                 model::EroareFisier);
}

TEST_F(ProfilFisier, SummaryNamesThePostprocessorOrAQuestionMark) {
    Profil p;
    p.nume = QStringLiteral("R");
    for (const auto& s : scule::implicite())
        p.scule.push_back(s.in_dict());
    EXPECT_EQ(p.rezumat(), u"? · 7 tools · table X 2800 × Y 2070 mm"_qs);
    post_kit("generic.qvpost", definitie("Generic"));
    // The profile is unchanged since the "?" result: the summary looks for the postprocessor at
    // each call.
    EXPECT_EQ(p.rezumat(), u"Generic · 7 tools · table X 2800 × Y 2070 mm"_qs);
    // Sizes are shown with six significant digits, so 1234567 turns to exponent form while 1234.5
    // stays whole.
    p.masa = {1234.5, 1234567.0};
    EXPECT_EQ(p.rezumat(), u"Generic · 7 tools · table X 1234.5 × Y 1.23457e+06 mm"_qs);
}

} // namespace
