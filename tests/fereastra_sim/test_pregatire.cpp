// One side of a real job prepared for the simulation: cutters and T-number
// conflicts, the rows of the operations, the generation's warnings, the box.

#include "ajutor_sim.h"

#include "operatii/operatii.h"

#include <cmath>

using namespace sim_test;
using cam_test::Desen;
using cam_test::operatie;
using cam_test::scula;
using lucrare::Lucrare;

namespace {

// Each test starts with a new drawing holding the shapes A and B and a post in the kit. The name
// Lipsa is not drawn, so operations that use it stand for missing shapes.
class Pregatire : public sim_test::MediuSim {
protected:
    Desen d;
    void SetUp() override {
        MediuSim::SetUp();
        // Written anew for each test, so a test may delete this file or write another post under
        // the same name without touching the others.
        post_kit(QStringLiteral("iso.qvpost"), post_iso());
        d.dreptunghi("A", 0, 0, 100, 60);
        d.dreptunghi("B", 150, 0, 40, 40);
    }
    Pregatit prep(const Lucrare& luc, int fata = 1) {
        return fereastra_sim::pregateste(d.doc, d.c(), luc, fata);
    }
    // The title goes in as UTF-8 and ends up as the comment by which pregateste finds the
    // operation's row. Without further arguments the operation cuts A, 3 mm deep.
    static lucrare::OperatiePtr op(const char* nume, const scule::Scula& s,
                                   QStringList forme = {"A"}, double adancime = 3.0) {
        auto o = operatie("profil", forme, adancime, s);
        o->nume = QString::fromUtf8(nume);
        return o;
    }
};

TEST_F(Pregatire, WithoutAPostNothingIsGenerated) {
    QFile::remove(kit.filePath("iso.qvpost"));
    Lucrare luc(std::nullopt, {op("Cut", scula(6))});
    EXPECT_EQ(mesaj([&] { prep(luc); }), "No postprocessor was found.");
}

TEST_F(Pregatire, CuttersAndConflictsByTNumber) {
    auto s6 = scula(6, 3), s3 = scula(3, 3), s6b = scula(6, 3), bila = scula(4, 3, "sferica");
    s6b.id = "altul"; // the same tool under another identity
    s3.id = "s3";
    bila.id = "bila";
    // These two differ by 0.0001 mm and share T1, yet count as one cutter: only T3 may appear
    // among the conflicts.
    auto t1a = scula(6.0001, 1), t1b = scula(6.0002, 1);
    t1b.id = "t1b";
    Lucrare luc(std::nullopt, {op("a", s6), op("b", s3), op("c", s6b), op("d", bila),
                               op("e", t1a, {"B"}), op("f", t1b, {"B"})});
    const Pregatit p = prep(luc);
    // Four tools sit on T3, but s6 and s6b differ only in their id, so three descriptions remain,
    // in the order in which the operations first use them.
    ASSERT_EQ(p.conflicte.size(), 1u);
    EXPECT_EQ(p.conflicte[0].first, 3);
    EXPECT_EQ(p.conflicte[0].second,
              QStringList({"Flat end mill 6 mm", "Flat end mill 3 mm", "Ball nose 4 mm"}));
    ASSERT_EQ(p.forme.size(), 2u);
    // The first cutter met under a number gives its shape: 6 / 2 = 3 for T3, not the 1.5 or 2 of
    // the later ones.
    EXPECT_EQ(p.forme.at(3).raza, 3.0);
    EXPECT_EQ(p.forme.at(1).raza, 6.0001 / 2);
    EXPECT_EQ(p.nume_post, "ISO");
    EXPECT_EQ(p.z_sus, 0.0);
    EXPECT_EQ(p.grosime, 18.0);
    // The checks of the window see the conflict through verifica.
    const auto v = simulare::verifica(simulare::citeste(p.text), p.forme, 18, 0, 2, p.conflicte);
    EXPECT_FALSE(v.empty());
}

TEST_F(Pregatire, FormToolsWithOneDescriptionButTwoProfiles) {
    auto a = scula(6, 2, "forma"), b = scula(6, 2, "forma");
    // Both profiles start and end at the same points; the middle point (3, 1) alone makes the
    // second another shape.
    a.pune_profil({{0, 0}, {3, 2}});
    b.pune_profil({{0, 0}, {3, 1}, {3, 2}});
    b.id = "b";
    // With equal descriptions, the conflict below can only come from comparing the profiles.
    ASSERT_EQ(a.descriere(), b.descriere());
    Lucrare luc(std::nullopt, {op("a", a), op("b", b)});
    const Pregatit p = prep(luc);
    ASSERT_EQ(p.conflicte.size(), 1u);
    EXPECT_EQ(p.conflicte[0].second.size(), 2);
    // The text appears twice, because the list keeps one entry per different cutter, not per
    // different description.
    EXPECT_EQ(p.conflicte[0].second[0], p.conflicte[0].second[1]);
}

TEST_F(Pregatire, RowsOfTheOperations) {
    // Parentheses and letters outside ASCII leave the comment; two equal
    // titles take the first and the second matching comment.
    Lucrare luc(std::nullopt, {op("Contur (ăș) 1", scula(6)), op("Twice", scula(6)),
                               op("Twice", scula(6), {"B"}), op("Nothing", scula(6), {"Lipsa"})});
    const Pregatit p = prep(luc);
    const QStringList linii = p.text.split('\n');
    ASSERT_EQ(p.operatii.size(), 3u); // a result without moves has no row
    EXPECT_EQ(p.operatii[0].titlu, "Contur (ăș) 1");
    // Rows count from 1, hence the - 1 into the split text. The brackets inside the title are
    // dropped and ăș becomes as, so the title must be changed the same way before it is compared.
    EXPECT_EQ(linii[p.operatii[0].rand - 1].trimmed(), "(Contur as 1)");
    EXPECT_EQ(linii[p.operatii[1].rand - 1].trimmed(), "(Twice)");
    EXPECT_EQ(linii[p.operatii[2].rand - 1].trimmed(), "(Twice)");
    // Were each title searched from the top, both operations would land on the first (Twice).
    EXPECT_LT(p.operatii[1].rand, p.operatii[2].rand);
    for (const auto& o : p.operatii)
        EXPECT_EQ(o.tip, "cilindrica");
    // The post announces every tool for the simulator.
    EXPECT_TRUE(p.text.contains("T1 M06"));
}

TEST_F(Pregatire, RowsOfTitlesTooLongOrBrokenForOneLine) {
    // A title too long for a controller's line is cut in its comment, one
    // with a line end keeps it inside as a blank: each finds its row.
    const std::string lung(300, 'x');
    Lucrare luc(std::nullopt, {op(lung.c_str(), scula(6)), op("Two\nlines", scula(6))});
    const Pregatit p = prep(luc);
    const QStringList linii = p.text.split('\n');
    ASSERT_EQ(p.operatii.size(), 2u);
    // A row of 0 means not found and would index the list at -1, so the test stops here first.
    ASSERT_GT(p.operatii[0].rand, 0);
    EXPECT_TRUE(linii[p.operatii[0].rand - 1].trimmed().startsWith(QStringLiteral("(xxxx")));
    EXPECT_TRUE(linii[p.operatii[0].rand - 1].trimmed().endsWith(QStringLiteral("x...)")));
    ASSERT_GT(p.operatii[1].rand, 0);
    EXPECT_EQ(linii[p.operatii[1].rand - 1].trimmed(), "(Two lines)");
}

TEST_F(Pregatire, ACommentTemplateWithOtherWordsFindsNoRow) {
    post_kit(QStringLiteral("iso.qvpost"), post_iso("ISO", "(op: {text})"));
    Lucrare luc(std::nullopt, {op("Cut", scula(6))});
    const Pregatit p = prep(luc);
    ASSERT_EQ(p.operatii.size(), 1u);
    // The added words keep the comment from equalling the title. The operation stays in the list,
    // with row 0 for no known line.
    EXPECT_EQ(p.operatii[0].rand, 0);
}

TEST_F(Pregatire, WarningsWithoutTheDepthWarning) {
    // 25 mm in 18 mm stock: the checks report the table cut themselves.
    Lucrare luc(std::nullopt,
                {op("Deep", scula(6), {"A", "Lipsa"}, 25.0), op("Gone", scula(5, 4), {"Lipsa"})});
    const Pregatit p = prep(luc);
    // One warning from Deep for its missing shape and two from Gone, in the order of the
    // operations; the depth warning of Deep is left out.
    ASSERT_EQ(p.probleme.size(), 3u);
    for (const auto& pr : p.probleme) {
        EXPECT_EQ(pr.gravitate, simulare::Problema::Gravitate::atentie);
        EXPECT_EQ(pr.linie, 0);
        EXPECT_FALSE(pr.mesaj.contains("below the material")) << pr.mesaj.toStdString();
    }
    EXPECT_TRUE(p.probleme[0].mesaj.startsWith("Deep: ")) << p.probleme[0].mesaj.toStdString();
    EXPECT_EQ(p.probleme[1].mesaj, "Gone: Missing shapes (deleted or renamed): Lipsa");
    EXPECT_EQ(p.probleme[2].mesaj, "Gone: No shapes.");
    // The result without moves still brings its cutter.
    EXPECT_TRUE(p.forme.contains(4));
    // Generating directly shows that the depth warning does arise, 25 - 18 = 7 mm, so its absence
    // above comes from the filtering in pregateste.
    const auto r = luc.genereaza(d.doc, d.c());
    EXPECT_TRUE(r[0].avertismente.contains(lucrare::avertisment_adancime(7)));
}

TEST_F(Pregatire, TheWholeJobsBox) {
    Lucrare flat(std::nullopt, {op("a", scula(6))});
    EXPECT_FALSE(prep(flat).lucrare);

    lucrare::Material m;
    m.dx2 = 2.5;
    m.dy2 = -1.5;
    m.reper_gauri = false;
    auto f2 = op("b", scula(6), {"B"});
    f2->fata = 2;
    Lucrare doua(m, {op("a", scula(6)), f2});
    ASSERT_TRUE(doua.doua_fete());
    const auto b1 = prep(doua, 1).lucrare, b2 = prep(doua, 2).lucrare;
    ASSERT_TRUE(b1 && b2);
    // The box is left, bottom, right, top. Both edges of an axis move by the same offset, so side
    // 2 sees the same box shifted by dx2 and dy2, not a box of its own operations.
    EXPECT_NEAR((*b2)[0] - (*b1)[0], 2.5, 1e-9);
    EXPECT_NEAR((*b2)[1] - (*b1)[1], -1.5, 1e-9);
    EXPECT_NEAR((*b2)[2] - (*b1)[2], 2.5, 1e-9);
    EXPECT_NEAR((*b2)[3] - (*b1)[3], -1.5, 1e-9);

    lucrare::Material r;
    r.rotativ = true;
    r.diametru = 50;
    r.z0 = "axa";
    Lucrare rot(r, {op("a", scula(6), {"B"}, 1.0)});
    const Pregatit p = prep(rot);
    ASSERT_TRUE(p.lucrare);
    // Y runs around the cylinder here: the box must span at least the circumference, 50 * pi or
    // about 157.08 mm, although only B is cut.
    EXPECT_GE((*p.lucrare)[3] - (*p.lucrare)[1], 50 * M_PI - 1e-9);
    // With Z zero on the axis, the top lies at the radius, 50 / 2 = 25, and the thickness reaches
    // from there down to the axis.
    EXPECT_EQ(p.grosime, 25.0);
    EXPECT_EQ(p.z_sus, 25.0);
}

TEST_F(Pregatire, TheMachinesTable) {
    Lucrare fara(std::nullopt, {op("a", scula(6))});
    EXPECT_EQ(prep(fara).masa, profiluri::MASA_IMPLICITA);
    profiluri::Profil pr = profiluri::activ();
    pr.nume = QStringLiteral("Big");
    pr.masa = {6000, 2100};
    profiluri::salveaza(pr);
    lucrare::Material m;
    // The material picks the profile by name; the job above, without a material, gets the default
    // table.
    m.profil = QStringLiteral("Big");
    Lucrare cu(m, {op("a", scula(6))});
    EXPECT_EQ(prep(cu).masa, (std::array<double, 2>{6000, 2100}));
}

TEST_F(Pregatire, KeysAndDescriptions) {
    auto v = scula(6, 1, "v");
    v.unghi = 90.004;
    auto v2 = v;
    v2.unghi = 89.996;
    // 90.004 and 89.996 both round to 90.00, so such a tiny difference makes no new key; 89.9
    // does.
    EXPECT_EQ(fereastra_sim::cheie(v), fereastra_sim::cheie(v2));
    v2.unghi = 89.9;
    EXPECT_NE(fereastra_sim::cheie(v), fereastra_sim::cheie(v2));
    auto c = scula(6);
    c.unghi = 30; // the angle of a flat end mill does not count
    EXPECT_EQ(fereastra_sim::cheie(c), fereastra_sim::cheie(scula(6)));
    EXPECT_EQ(fereastra_sim::fara_t("T12  V-bit 6 mm 90°"), "V-bit 6 mm 90°");
    // A single blank does not cut the text: only the T number with its two blanks is taken off in
    // front.
    EXPECT_EQ(fereastra_sim::fara_t("no blanks"), "no blanks");
}

} // namespace
