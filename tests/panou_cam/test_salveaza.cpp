// Saving the machine programs: where the dialog opens, which files are
// written under which names, the bytes they hold, and the report.

#include "ajutor_dialog.h"

#include <QDir>
#include <QFile>

using namespace ajutor_cam;

namespace {

class Salvare : public MediuDialog {
protected:
    QTemporaryDir iesire;
    // The dialog's arguments, and the path the test answers with.
    QString start, filtru, raspuns;
    int intrebari = 0;

    void SetUp() override {
        MediuDialog::SetUp();
        comenzi::dialoguri().salvare = [this](QWidget*, const QString&, const QString& s,
                                              const QString& f) {
            ++intrebari;
            start = s;
            filtru = f;
            return raspuns;
        };
        ed->adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    }
    void job(Json ops, Json material = Json::object()) {
        material["profil"] = "Masina";
        for (Json& o : ops) {
            o["forme"] = {"A"};
            o["scula"] = biblioteca_test()[1];
        }
        pune_cam({{"material", material}, {"operatii", ops}});
    }
    QStringList fisiere() const { return QDir(iesire.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray citeste(const QString& nume) const {
        QFile f(iesire.filePath(nume));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString folder_tinut() const { return panou_cam::_setari()->value("cam/folder").toString(); }
};

// A name typed with a machine-program extension keeps it; the post's
// extension goes onto any other name, once.
TEST_F(Salvare, TheChosenNameGetsThePostsExtensionOnce) {
    job({{{"tip", "profil"}}});
    auto& pg = pagina();
    const std::pair<const char*, const char*> cazuri[] = {
        {"Part.TAP", "Part.tap"}, {"part", "part.tap"},
        {"part.nc", "part.nc"},   {"program_n.gcode", "program_n.gcode"},
        {"v1.2", "v1.2.tap"},     {"part.txt", "part.txt.tap"}};
    for (const auto& [ales, scris] : cazuri) {
        raspuns = iesire.filePath(QString::fromUtf8(ales));
        mesaje.clear();
        pg._salveaza();
        EXPECT_TRUE(QFile::exists(iesire.filePath(QString::fromUtf8(scris)))) << ales;
        ASSERT_EQ(mesaje.size(), 1U);
        EXPECT_EQ(mesaje[0].fel, "informatie");
        EXPECT_EQ(mesaje[0].titlu, "Save the program");
        EXPECT_TRUE(mesaje[0].text.startsWith(QStringLiteral("Saved: ") + scris + "\n"))
            << mesaje[0].text.toStdString();
    }
    EXPECT_EQ(fisiere(), QStringList({"Part.tap", "part.nc", "part.tap", "part.txt.tap",
                                      "program_n.gcode", "v1.2.tap"}));
    EXPECT_EQ(folder_tinut(), iesire.path());

    // The report counts line feeds and adds nothing for a one-file job.
    const QByteArray t = citeste("part.tap");
    EXPECT_TRUE(
        mesaje[0].text.contains(QString::number(t.count('\n')) + " lines, estimated time "));
    EXPECT_EQ(mesaje[0].text.count('\n'), 1);
    for (const char c : t)
        EXPECT_GE(static_cast<signed char>(c), 0) << "ASCII only";
}

TEST_F(Salvare, TheDialogStartsInTheRememberedFolderElseBesideTheDrawingElseHome) {
    job({{{"tip", "profil"}}});
    auto& pg = pagina();
    pg._salveaza(); // cancelled: no message, nothing written
    EXPECT_EQ(start, QDir(QDir::homePath()).filePath("program.tap"));
    EXPECT_EQ(filtru, "CNC program (*.tap);;All files (*)");
    EXPECT_TRUE(mesaje.empty());
    EXPECT_TRUE(folder_tinut().isEmpty());

    ed->cale = QDir::tempPath() + "/elsewhere/Cabinet.qvd";
    pg._salveaza();
    EXPECT_EQ(start, QDir::tempPath() + "/elsewhere/Cabinet.tap");
    panou_cam::_setari()->setValue("cam/folder", iesire.path());
    pg._salveaza();
    EXPECT_EQ(start, iesire.filePath("Cabinet.tap"));
    EXPECT_TRUE(fisiere().isEmpty());
}

TEST_F(Salvare, RefusalsAndWriteFailuresWarnAndKeepTheFolder) {
    auto& pg = pagina();
    raspuns = iesire.filePath("x");
    pg._salveaza(); // no operation: the job refuses before asking for a name
    ASSERT_EQ(mesaje.size(), 1U);
    EXPECT_EQ(mesaje[0].fel, "avertisment");
    EXPECT_EQ(mesaje[0].titlu, "Save the program");
    EXPECT_FALSE(mesaje[0].text.isEmpty());
    EXPECT_EQ(intrebari, 0);

    job({{{"tip", "profil"}}});
    mesaje.clear();
    raspuns = iesire.filePath("missing/folder/x");
    pg._salveaza();
    ASSERT_EQ(mesaje.size(), 1U);
    EXPECT_EQ(mesaje[0].fel, "avertisment");
    EXPECT_TRUE(mesaje[0].text.startsWith("The file could not be written: "))
        << mesaje[0].text.toStdString();
    EXPECT_TRUE(folder_tinut().isEmpty());
    EXPECT_TRUE(fisiere().isEmpty());
}

TEST_F(Salvare, ATwoSidedJobWritesOneFilePerSideAndSaysHowToTurn) {
    for (const bool gauri : {true, false}) {
        job({{{"tip", "profil"}}, {{"tip", "profil"}, {"fata", 2}, {"adancime", 5}}},
            {{"intoarcere", "stanga_dreapta"}, {"reper_gauri", gauri}});
        auto& pg = pagina();
        raspuns = iesire.filePath("two");
        mesaje.clear();
        pg._salveaza();
        ASSERT_EQ(mesaje.size(), 1U);
        EXPECT_EQ(fisiere(), QStringList({"two_fata1.tap", "two_fata2.tap"}));
        const QString t = mesaje[0].text;
        EXPECT_TRUE(t.startsWith("Saved: two_fata1.tap, two_fata2.tap\n")) << t.toStdString();
        EXPECT_TRUE(t.contains("\nTwo sides: run the side 1 files, turn the sheet over "
                               "left-right (around a vertical line), then run side 2."))
            << t.toStdString();
        EXPECT_EQ(t.contains(" Before turning it over, put dowels in the alignment holes."), gauri);
        EXPECT_FALSE(t.contains("tool changer"));
    }
}

// The Save button with a name typed as program_n.nc for this .tap post: each
// side's file keeps the typed extension after its suffix.
TEST_F(Salvare, ANameTypedWithItsExtensionKeepsItOnEveryFile) {
    job({{{"tip", "profil"}}, {{"tip", "profil"}, {"fata", 2}, {"adancime", 5}}},
        {{"intoarcere", "stanga_dreapta"}});
    auto& pg = pagina();
    pg.asteapta();
    raspuns = iesire.filePath("program_n.nc");
    QTest::mouseClick(pg.b_salveaza, Qt::LeftButton);
    ASSERT_EQ(mesaje.size(), 1U) << (mesaje.empty() ? "" : mesaje[0].text.toStdString());
    EXPECT_EQ(fisiere(), QStringList({"program_n_fata1.nc", "program_n_fata2.nc"}));
    EXPECT_TRUE(mesaje[0].text.startsWith("Saved: program_n_fata1.nc, program_n_fata2.nc\n"))
        << mesaje[0].text.toStdString();
}

// Two different cutters under one T number: the machine would cut the second
// operation with the first tool. The page says so in red beside the table
// check, and Save the program refuses before asking for a name.
TEST_F(Salvare, ToolsSharingANumberAreNamedAndNotSaved) {
    Json patru = scula("f4", "cilindrica", 1, "Downcut 4", 4);
    job({{{"tip", "profil"}}, {{"tip", "profil"}, {"parte", "interior"}}});
    Json cam = ed->doc->cam;
    cam["operatii"][1]["scula"] = patru;
    pune_cam(cam);
    auto& pg = pagina();
    pg.asteapta();
    const QString comun =
        "T1 is given to different tools: \u201cMill 6\u201d (Flat end mill 6 mm) / \u201cDowncut "
        "4\u201d (Flat end mill 4 mm). The machine holds one tool as T1: give each tool its own "
        "number in the Tool Library.";
    EXPECT_TRUE(pg.rezumat->text().contains("<span style='color:#c0392b'>" + comun + "</span>"))
        << pg.rezumat->text().toStdString();
    QCoreApplication::processEvents();
    pg.grab().save(dosar_desen() + "/cam_numere_comune.png");

    raspuns = iesire.filePath("dup");
    QTest::mouseClick(pg.b_salveaza, Qt::LeftButton);
    ASSERT_EQ(mesaje.size(), 1U);
    EXPECT_EQ(mesaje[0].fel, "avertisment");
    EXPECT_EQ(mesaje[0].titlu, "Save the program");
    EXPECT_EQ(mesaje[0].text, comun);
    EXPECT_EQ(intrebari, 0);
    EXPECT_TRUE(fisiere().isEmpty());

    // The same cutter under its number twice, another name and feeds, is one tool.
    Json alt_nume = biblioteca_test()[1];
    alt_nume["nume"] = "Mill 6 fast";
    alt_nume["f_taiere"] = 5000;
    alt_nume["id"] = "f6b";
    cam["operatii"][1]["scula"] = alt_nume;
    pune_cam(cam);
    mesaje.clear();
    pg._salveaza();
    ASSERT_EQ(mesaje.size(), 1U);
    EXPECT_EQ(mesaje[0].fel, "informatie");
    EXPECT_EQ(fisiere(), QStringList({"dup.tap"}));
}

} // namespace
