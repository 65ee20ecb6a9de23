// The relief operation driver: its sources from the drawing, warnings,
// roughing and finishing results, and the move memo.

#include "ajutor_lucrare.h"

#include "cam/relief.h"
#include "cam/simulare.h"
#include "model/poze.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cam_test;
using lucrare::Material;
using lucrare::Rezultat;

namespace {

class Relief : public MediuCam {
protected:
    void SetUp() override {
        MediuCam::SetUp();
        lucrare::_MEMORIE_RELIEF().goleste();
    }
};

QString poza_gri(model::Document& doc, int w, int h) {
    QImage img(w, h, QImage::Format_Grayscale8);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            img.scanLine(j)[i] = static_cast<uchar>((i * 255) / std::max(1, w - 1));
    return poze::pune(doc, poze::png(img));
}

std::vector<Rezultat> genereaza(Desen& d, const lucrare::OperatiePtr& op, const Material& m = {}) {
    return lucrare::genereaza_relief(op, d.doc, d.c(), m, std::nullopt);
}

} // namespace

TEST_F(Relief, AvertismenteFaraMiscari) {
    Desen d;
    d.doc.asigura_layer(QStringLiteral("GOL"));
    d.linie("L1", 0, 0, 50, 0);
    auto pe_layer = operatie("relief", {}, 3, scula(3, 1, "sferica"));
    pe_layer->layer = QStringLiteral("GOL");
    auto lipsa = operatie("relief", {"X"}, 3, scula(3, 1, "sferica"));
    auto deschise = operatie("relief", {"L1"}, 3, scula(3, 1, "sferica"));
    const struct {
        lucrare::OperatiePtr op;
        QString ultim;
    } cazuri[] = {{pe_layer, "Layer GOL has no shapes."},
                  {lipsa, "No shapes."},
                  {deschise, "A relief is made from pictures (height maps) and closed shapes."}};
    for (const auto& c : cazuri) {
        const auto r = genereaza(d, c.op);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].miscari.empty());
        ASSERT_FALSE(r[0].avertismente.isEmpty());
        EXPECT_EQ(r[0].avertismente.last().toStdString(), c.ultim.toStdString());
    }
}

TEST_F(Relief, FinisareFaraDegrosare) {
    Desen d;
    d.cerc("C", 20, 20, 8);
    Material m;
    m.grosime = 18;
    auto op = operatie("relief", {"C"}, 10, scula(3, 1, "sferica"));
    const auto r = genereaza(d, op, m);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GT(taieri(r[0].miscari), 10u);
    EXPECT_TRUE(
        r[0].avertismente.contains("Without roughing, the finishing tool goes down in 2 steps."));
    // The finishing goes down in two levels: nothing below −5 on the first.
    double jos = 0;
    for (const auto& x : r[0].miscari)
        jos = std::min(jos, x.z);
    EXPECT_GE(jos, -10 - 1e-6);
    EXPECT_LT(jos, -5);
    op->adancime = 20;
    op->scula = scula(3, 1, "cilindrica").in_dict();
    const auto r2 = genereaza(d, op, m);
    EXPECT_TRUE(r2[0].avertismente.contains("The relief is deeper than the material (18 mm)."));
    EXPECT_TRUE(r2[0].avertismente.contains(
        "A ball nose finishes a relief smoothly; a flat end mill leaves steps."));
    EXPECT_FALSE(r2[0].miscari.empty());
    op->adancime = 6;
    op->scula = scula(3, 1, "sferica").in_dict();
    const auto r3 = genereaza(d, op, m);
    for (const QString& a : r3[0].avertismente)
        EXPECT_FALSE(a.startsWith("Without"));
}

TEST_F(Relief, PreaMulteTreceriSuntUnAvertisment) {
    // 20,000 mm at 0.1 mm a pass: 200,000 levels, past what the levels'
    // builder takes. The operation warns; the job goes on.
    Desen d;
    d.cerc("C", 20, 20, 8);
    scule::Scula bila = scula(3, 1, "sferica");
    bila.pas_z = 0.1;
    const QString treceri = QStringLiteral(
        "The depth needs more than 10000 passes; check the depth and the step-down.");
    auto op = operatie("relief", {"C"}, 20000, bila);
    std::vector<Rezultat> r;
    ASSERT_NO_THROW(r = genereaza(d, op));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].miscari.empty());
    EXPECT_TRUE(r[0].avertismente.contains(treceri));
    for (const QString& a : r[0].avertismente)
        EXPECT_FALSE(a.startsWith("Without")) << a.toStdString();
    // A roughing tool whose levels are as many: both results say so.
    scule::Scula freza = scula(6, 2, "cilindrica");
    freza.pas_z = 1;
    op->scula_plata = freza.in_dict();
    ASSERT_NO_THROW(r = genereaza(d, op));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].miscari.empty());
    EXPECT_EQ(r[0].avertismente, QStringList{treceri});
    EXPECT_TRUE(r[1].miscari.empty());
    EXPECT_TRUE(r[1].avertismente.contains(treceri));
    // 5,000 levels over every finishing point: bounded by the points they
    // visit, nothing made.
    op = operatie("relief", {"C"}, 500, bila);
    ASSERT_NO_THROW(r = genereaza(d, op));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].miscari.empty());
    ASSERT_FALSE(r[0].avertismente.isEmpty());
    bool multe = false;
    for (const QString& a : r[0].avertismente)
        multe |= a.startsWith("The relief passes would be too many (");
    EXPECT_TRUE(multe) << r[0].avertismente.join(" | ").toStdString();
}

TEST_F(Relief, ORampaPesteMargineLasaDegrosareaDeoparte) {
    // The roughing's wall rings are some 100 mm: a ramp of 10¹² mm would wind
    // round them billions of times, and one that is not finite stops the
    // pocket. The roughing says so and cuts nothing; the finishing goes down
    // in steps as without a roughing that cut.
    Desen d;
    d.dreptunghi("D", 0, 0, 60, 40);
    const QString rampa = QStringLiteral(
        "The ramp winds more than 10000 times around the contours; make it shorter.");
    for (const double r : {1e12, std::numeric_limits<double>::quiet_NaN()}) {
        lucrare::_MEMORIE_RELIEF().goleste();
        auto op = operatie("relief", {"D"}, 8, scula(3, 1, "sferica"));
        op->profil_relief = QStringLiteral("tesit");
        op->panta = 3;
        op->scula_plata = scula(6, 2, "cilindrica").in_dict();
        op->rampa = r;
        std::vector<Rezultat> rez;
        ASSERT_NO_THROW(rez = genereaza(d, op)) << r;
        ASSERT_EQ(rez.size(), 2u);
        EXPECT_TRUE(rez[0].miscari.empty());
        EXPECT_EQ(rez[0].avertismente, QStringList{rampa});
        EXPECT_GT(taieri(rez[1].miscari), 0u);
        // Read from the memo, the same warning.
        EXPECT_EQ(genereaza(d, op)[0].avertismente, QStringList{rampa});
    }
}

TEST_F(Relief, DegrosareApoiFinisare) {
    Desen d;
    d.dreptunghi("D", 0, 0, 60, 40);
    auto op = operatie("relief", {"D"}, 8, scula(3, 1, "sferica"));
    op->profil_relief = QStringLiteral("tesit");
    op->panta = 3;
    op->scula_plata = scula(6, 2, "cilindrica").in_dict();
    const auto r = genereaza(d, op);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].parinte, op);
    EXPECT_EQ(r[0].op->nume.toStdString(), (op->titlu() + " · roughing").toStdString());
    EXPECT_EQ(r[0].op->scula.value("diametru", 0.0), 6.0);
    EXPECT_GT(taieri(r[0].miscari), 0u);
    EXPECT_TRUE(r[0].avertismente.isEmpty());
    EXPECT_EQ(r[1].op, op);
    EXPECT_GT(taieri(r[1].miscari), 0u);
    // The finishing follows the surface in one pass after a roughing.
    for (const QString& a : r[1].avertismente)
        EXPECT_FALSE(a.startsWith("Without"));
    // A ball nose roughs all the same, and says it should not; a relief
    // shallower than the allowance leaves it nothing.
    op->scula_plata = scula(6, 2, "sferica").in_dict();
    op->adancime = 0.4;
    op->adaos = 0.5;
    const auto r2 = genereaza(d, op);
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_TRUE(r2[0].miscari.empty());
    EXPECT_TRUE(r2[0].avertismente.contains("The roughing tool must be a flat end mill."));
    EXPECT_TRUE(r2[0].avertismente.contains(
        "Roughing: nothing to clear with the 6 mm tool (the relief is shallow or narrow)."));
}

TEST_F(Relief, SurseDinPozeSiNetezire) {
    Desen d;
    const QString cheie = poza_gri(d.doc, 600, 10);
    auto f = d.dreptunghi("P", 0, 0, 40, 60);
    f->imagine = cheie;
    f->img_rot = 1;
    d.calc.reset();
    relief::_goleste_poze();
    // A quarter turn: the picture's width lies along the 60 mm side, so
    // 1 mm of smoothing is 600 / 60 = 10 pixels, the same entry as 10.04.
    const auto s = lucrare::surse_relief(d.forme({"P"}), d.doc, d.c(), 1.0);
    ASSERT_EQ(s.size(), 1u);
    const auto& p = std::get<relief::Poza>(s[0]);
    EXPECT_EQ(relief::valori_poza(cheie, *poze::qimage(d.doc, cheie), 10.04).valori,
              p.valori.valori);
    EXPECT_NEAR(geos::arie(p.arie.get()), 2400, 1e-6);
    // 3 × 2 copies share one array.
    f->campuri.seteaza("nx", "3");
    f->campuri.seteaza("ny", "2");
    f->campuri.seteaza("px", "50");
    f->campuri.seteaza("py", "70");
    d.calc.reset();
    const auto s6 = lucrare::surse_relief(d.forme({"P"}), d.doc, d.c(), 1.0);
    ASSERT_EQ(s6.size(), 6u);
    for (const auto& x : s6)
        EXPECT_EQ(std::get<relief::Poza>(x).valori.valori, p.valori.valori);
    // A text: one contour per letter polygon.
    d.text("T", "OI", 0, 100, 20);
    const auto st = lucrare::surse_relief(d.forme({"T"}), d.doc, d.c(), 0);
    EXPECT_EQ(st.size(), 2u);
    for (const auto& x : st)
        EXPECT_TRUE(std::holds_alternative<relief::Contur>(x));
}

TEST_F(Relief, FormaPePozaSeFiniseaza) {
    // The shape lies inside the picture: the finishing rows still cross it.
    Desen d;
    auto f = d.dreptunghi("P", 0, 0, 40, 40);
    f->imagine = poza_gri(d.doc, 8, 8);
    d.dreptunghi("D", 15, 15, 10, 10);
    auto op = operatie("relief", {"P", "D"}, 4, scula(3, 1, "sferica"));
    const auto g = lucrare::grila_relief(*op, d.doc, d.c());
    ASSERT_TRUE(g);
    const auto r = genereaza(d, op);
    int peste = 0;
    for (const auto& m : r.back().miscari)
        peste += m.fel == 'l' && m.x > 16 && m.x < 24 && m.y > 16 && m.y < 24;
    EXPECT_GT(peste, 10);
}

TEST_F(Relief, Memoria) {
    Desen d;
    d.cerc("C", 20, 20, 8);
    auto op = operatie("relief", {"C"}, 3, scula(3, 1, "sferica"));
    const auto a = genereaza(d, op);
    EXPECT_EQ(lucrare::_MEMORIE_RELIEF().marime(), 1u);
    const auto b = lucrare::genereaza_relief(op, d.doc, d.din_nou(), {}, std::nullopt);
    EXPECT_EQ(lucrare::_MEMORIE_RELIEF().marime(), 1u);
    EXPECT_EQ(a[0].miscari, b[0].miscari);
    EXPECT_NE(a[0].miscari.data(), b[0].miscari.data());
    // Nine more keys: the tenth different key finds nine entries and starts over.
    for (int k = 1; k <= 8; ++k) {
        op->adancime = 3 + 0.1 * k;
        genereaza(d, op);
    }
    EXPECT_EQ(lucrare::_MEMORIE_RELIEF().marime(), 9u);
    op->adancime = 5;
    genereaza(d, op);
    EXPECT_EQ(lucrare::_MEMORIE_RELIEF().marime(), 1u);
}

TEST_F(Relief, InLucrareProgrameVerificate) {
    // Through the job: the roughing then the finishing, written as programs
    // that the independent checker passes and the reader reads back cleanly.
    Desen d;
    d.cerc("C", 30, 30, 15);
    auto op = operatie("relief", {"C"}, 6, scula(3, 1, "sferica"));
    op->scula_plata = scula(6, 2, "cilindrica").in_dict();
    lucrare::Lucrare l(std::nullopt, {op});
    const auto rez = l.genereaza(d.doc, d.c());
    ASSERT_EQ(rez.size(), 2u);
    EXPECT_EQ(rez[0].parinte, op);
    EXPECT_GT(taieri(rez[0].miscari), 0u);
    EXPECT_GT(taieri(rez[1].miscari), 0u);
    // The generic built-in post of the program.
    QFile::copy(QStringLiteral(QUILVANE_TESTE_CAM "/../../resurse/post/iso.qvpost"),
                kit.filePath(QStringLiteral("iso.qvpost")));
    QTemporaryDir dir;
    const auto f = l.fisiere(d.doc, d.c());
    ASSERT_FALSE(f.fisiere.empty());
    for (const auto& [s, t] : f.fisiere) {
        const simulare::Citire citit = simulare::citeste(t);
        EXPECT_FALSE(citit.miscari.empty());
        for (const simulare::Problema& p : citit.probleme)
            ADD_FAILURE() << "line " << p.linie << ": " << p.mesaj.toStdString();
    }
    const auto [cod, iesire] = verifica_programe(dir, f);
    EXPECT_EQ(cod, 0) << iesire.toStdString();
}
