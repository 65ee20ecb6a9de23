// A 3D model through the window's Import: the up side asked, the height map
// placed as one undo step, and the relief operation started with the model's
// height on the CAM page.

#include "ajutor.h"

#include "comenzi/bara_panouri.h"
#include "panou_cam/dialog_operatie.h"
#include "panou_cam/panou_cam.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <array>
#include <vector>

using namespace ajutor;

namespace {

// ASCII STL of the triangles, each given by its three corners.
QByteArray stl(const std::vector<std::array<std::array<double, 3>, 3>>& tri) {
    QByteArray r = "solid m\n";
    for (const auto& t : tri) {
        r += "facet normal 0 0 0\nouter loop\n";
        for (const auto& v : t)
            r += QStringLiteral("vertex %1 %2 %3\n")
                     .arg(v[0], 0, 'g', 17)
                     .arg(v[1], 0, 'g', 17)
                     .arg(v[2], 0, 'g', 17)
                     .toUtf8();
        r += "endloop\nendfacet\n";
    }
    return r + "endsolid m\n";
}

// A pyramid on a w x l base with its apex h above the centre: a height map
// that rises from every edge to the middle.
QByteArray piramida(double w, double l, double h) {
    const std::array<double, 3> a{0, 0, 0}, b{w, 0, 0}, c{w, l, 0}, d{0, l, 0},
        v{w / 2, l / 2, h};
    return stl({{a, c, b}, {a, d, c}, {a, b, v}, {b, c, v}, {c, d, v}, {d, a, v}});
}

class ImportStl : public TestFereastra {
protected:
    QTemporaryDir appdata;
    std::unique_ptr<Variabila> var_appdata;
    comenzi::Dialoguri vechi = comenzi::dialoguri();
    std::optional<lucrare::Operatie> deschisa; // the relief dialog, as opened
    bool accepta = true;

    void SetUp() override {
        TestFereastra::SetUp();
        var_appdata = std::make_unique<Variabila>("APPDATA", appdata.path().toUtf8());
        comenzi::dialoguri().ruleaza = [this](QDialog& d) {
            auto* o = qobject_cast<panou_cam::DialogOperatie*>(&d);
            EXPECT_NE(o, nullptr);
            if (!o) return 0;
            deschisa = o->op;
            if (!accepta) return int(QDialog::Rejected);
            d.show();
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            return d.result();
        };
    }
    void TearDown() override {
        TestFereastra::TearDown();
        comenzi::dialoguri() = vechi;
        var_appdata.reset();
    }
    QString fisier(const QString& nume, const QByteArray& date) {
        QFile out(acasa.filePath(nume));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(date);
        return out.fileName();
    }
    // Import, the file chosen, the up side answered.
    void importa(const QString& cale, std::optional<QString> sus) {
        de_deschis = cale;
        de_ales = std::move(sus);
        act("importa")->trigger();
        QCoreApplication::processEvents();
    }
    QString pagina_curenta() { return f->panouri->curent().value_or(QString()); }
};

TEST_F(ImportStl, AModelBecomesAHeightMapAndAReliefOfItsHeight) {
    fa();
    const QString cale = fisier("part.stl", piramida(120, 80, 15));
    importa(cale, QStringLiteral("Z up (as modelled)"));
    // The Import filter offers models, and the up side is asked as the table has it.
    ASSERT_FALSE(dialoguri_deschidere.empty());
    EXPECT_TRUE(dialoguri_deschidere.back().filtru.contains("(*.stl)"));
    EXPECT_EQ(elemente_alese, QStringList({"Z up (as modelled)", "Z down (upside down)", "Y up",
                                           "Y down", "X up", "X down"}));
    EXPECT_EQ(curent_ales, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_EQ(ed().doc->forme.size(), 1);
    const QString poza = ed().doc->forme[0]->nume;
    EXPECT_EQ(stare(), "3D model part.stl: 120.0 x 80.0 mm, 15.0 mm high, as a height map (white "
                       "= high). Resize it like a rectangle; the height is set in the Relief "
                       "operation.");
    // The CAM page opened the relief dialog on the picture, with the model's height.
    EXPECT_EQ(pagina_curenta(), "cam");
    ASSERT_TRUE(deschisa);
    EXPECT_EQ(deschisa->tip, "relief");
    EXPECT_DOUBLE_EQ(deschisa->adancime, 15.0);
    EXPECT_EQ(deschisa->forme, QStringList({poza}));
    const model::Json ops = ed().doc->cam.value("operatii", model::Json::array());
    ASSERT_EQ(ops.size(), 1u);
    // The picture and the operation are two steps.
    ed().anuleaza();
    EXPECT_EQ(ed().doc->forme.size(), 1);
    EXPECT_TRUE(ed().doc->cam.value("operatii", model::Json::array()).empty());
    ed().anuleaza();
    EXPECT_TRUE(ed().doc->forme.isEmpty());
    ed().reface();
    f->plansa->grab().save(captura("stl_harta.png"));
}

TEST_F(ImportStl, TheHeightIsRoundedForTheDepthAndAFlatModelStartsNothing) {
    fa();
    accepta = false;
    importa(fisier("inalt.stl", piramida(50, 40, 12.3456)), QStringLiteral("Z up (as modelled)"));
    EXPECT_TRUE(stare().contains("12.3 mm high")) << stare().toStdString();
    ASSERT_TRUE(deschisa);
    EXPECT_DOUBLE_EQ(deschisa->adancime, 12.35);
    EXPECT_TRUE(ed().doc->cam.value("operatii", model::Json::array()).empty());

    // One face in a plane: a picture, the message with 0.0, no page and no operation.
    deschisa.reset();
    f->panouri->arata(QStringLiteral("proprietati"));
    QByteArray plat = "solid p\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 30 0 "
                      "0\nvertex 0 20 0\nendloop\nendfacet\nendsolid p\n";
    importa(fisier("plat.stl", plat), QStringLiteral("Z up (as modelled)"));
    EXPECT_EQ(ed().doc->forme.size(), 2);
    EXPECT_TRUE(stare().contains("0.0 mm high")) << stare().toStdString();
    EXPECT_FALSE(deschisa);
    EXPECT_EQ(pagina_curenta(), "proprietati");
}

TEST_F(ImportStl, CancelAndBadFilesChangeNothing) {
    fa();
    const QString bun = fisier("bun.stl", piramida(10, 10, 5));
    importa(bun, std::nullopt);
    EXPECT_EQ(alegeri, 1);
    EXPECT_TRUE(ed().doc->forme.isEmpty());
    EXPECT_TRUE(critice.empty());

    // A file that holds no model is refused before the up side is asked;
    // flatness depends on the side chosen.
    struct Caz {
        QString cale;
        QString motiv;
        bool intreaba;
    };
    QByteArray binar_gol(80, ' ');
    binar_gol.append(4, '\0');
    const Caz cazuri[] = {
        {fisier("gol.stl", "solid gol\nendsolid gol\n"), "no triangles", false},
        {fisier("gol_binar.stl", binar_gol), "no triangles", false},
        {fisier("linie.stl", "solid l\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 10 "
                             "0 0\nvertex 20 0 0\nendloop\nendfacet\nendsolid l\n"),
         "flat model", true},
        {acasa.filePath("lipsa.stl"), "", false},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.cale.toStdString());
        critice.clear();
        const int intrebat = alegeri;
        importa(c.cale, QStringLiteral("Z up (as modelled)"));
        EXPECT_EQ(alegeri - intrebat, c.intreaba ? 1 : 0);
        ASSERT_EQ(critice.size(), 1u);
        EXPECT_EQ(critice[0].titlu, "Import");
        const QStringList linii = critice[0].text.split('\n');
        EXPECT_EQ(linii[0], "Cannot read " + c.cale + ":");
        if (!c.motiv.isEmpty()) EXPECT_EQ(linii.value(1), c.motiv);
        else EXPECT_FALSE(linii.value(1).isEmpty());
        EXPECT_TRUE(ed().doc->forme.isEmpty());
        EXPECT_TRUE(ed()._undo.isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
