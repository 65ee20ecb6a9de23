// Files for each variant: names, kinds, problems, progress, drawing files.

#include "ajutor.h"
#include "cam/lucrare.h"
#include "cam/post.h"
#include "comun/temp.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace ajutor;
using variante::Rand;

namespace {

// Exports the variants of a drawing into a temporary folder and checks the names, contents,
// problems and progress that come out. Each test hands variante::exporta a document, rows of name,
// quantity and values, a folder and a list of kinds, then compares scrise, the written paths in
// order, with probleme, the messages. The paths are cut down to file names first, so expectations
// do not depend on the temporary folder. Written files are read back, or passed to outside
// programs for PDF and DXF. Two tests change the global post::folder_kit_fortat and clear it
// through a local object's destructor.
QStringList nume(const QStringList& cai) {
    QStringList r;
    for (const QString& c : cai)
        r << QFileInfo(c).fileName();
    return r;
}

TEST(Fisiere, NumeleFisierelor) {
    FolderTemporar tmp;
    auto d = usa();
    const auto r = variante::exporta(
        *d,
        {Rand{"A", 2, {}}, Rand{"B", 0, {}}, Rand{"", 1, {}}, Rand{"a", 1, {}}, Rand{"A", 1, {}},
         Rand{"Door 600/800", 1, {}}, Rand{"CON", 1, {}}},
        tmp.dir.path(), {"quilv"}, "Cabinet");
    EXPECT_TRUE(r.probleme.isEmpty()) << r.probleme.join("\n").toStdString();
    // B has quantity 0 and gets no file, yet it still counts as a row, so the nameless third row
    // becomes Cabinet_3. Names that differ only in case count as equal: "a" turns into a_, and the
    // second "A" finds both A and a_ taken and becomes A__. The slash cannot stand in a file name,
    // and CON is a reserved device name on Windows.
    EXPECT_EQ(nume(r.scrise), (QStringList{"A.quilv", "Cabinet_3.quilv", "a_.quilv", "A__.quilv",
                                          "Door 600_800.quilv", "CON_.quilv"}));
    for (const QString& c : r.scrise)
        EXPECT_TRUE(QFileInfo(c).isFile()) << c.toStdString();
    // Without a base name the fallback is "varianta", and the number is again the row's position
    // (3), not its place among the rows that are exported.
    EXPECT_EQ(nume(variante::exporta(*d, {Rand{"", 0, {}}, Rand{"", 0, {}}, Rand{"", 1, {}}},
                                     tmp.dir.path(), {"quilv"})
                       .scrise),
              QStringList{"varianta_3.quilv"});
}

TEST(Fisiere, FisierulDesenuluiUneiVariante) {
    FolderTemporar tmp;
    auto d = usa();
    d->variante = variante::sectiune({Rand{"Stanga", 1, {{"L", "700"}, {"Name", "Stânga"}}}});
    d->cam = model::citeste_json(R"({"operatii": [{"forme": ["D1"]}]})");
    const QString vechi = tmp.cale("Stanga.quilv");
    {
        // A file of the same name is already there; the export has to replace it rather than pick
        // a free name as it does for clashes within one run.
        QFile f(vechi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const auto r = variante::exporta(*d, variante::randuri(*d), tmp.dir.path(), {"quilv"});
    ASSERT_EQ(r.scrise, QStringList{vechi});
    // The exported file is a drawing of its own: the row's L has become the variable's formula,
    // its Name has reached the text of T1, the job is kept and the list of variants is gone.
    const model::Document citit = model::citeste_fisier(vechi);
    EXPECT_TRUE(citit.variante.empty());
    EXPECT_EQ(citit.cam, d->cam);
    EXPECT_EQ(citit.variabile[0].formula, "700");
    EXPECT_EQ(citit.forma("T1")->text, "Stânga");
    QFile f(vechi);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The raw bytes are searched because an empty list written under the key would read back just
    // like a missing key.
    EXPECT_FALSE(b.contains("\"variante\""));
    // Written as the editor saves: UTF-8, not escaped.
    EXPECT_TRUE(b.contains("Stânga"));
}

TEST(Fisiere, ProblemeSiProgres) {
    FolderTemporar tmp;
    // No post-processor anywhere: the built-in folder is an empty one.
    post::folder_kit_fortat = tmp.cale("kit_gol");
    // The destructor runs even when an ASSERT leaves the test early, so the forced folder cannot
    // leak into later tests of the same process.
    struct Inapoi {
        ~Inapoi() { post::folder_kit_fortat.clear(); }
    } inapoi;
    auto d = usa();
    std::vector<std::pair<int64_t, int64_t>> pasi;
    const auto r = variante::exporta(
        *d,
        {Rand{"A", 1, {}}, Rand{"B", 0, {}},
         Rand{"C", 1, {{"L", "x1 + x2"}, {"H", "1/0"}}}, Rand{"D", 1, {}}},
        tmp.dir.path(), {"tap", "pdf", "quilv"}, QString(),
        [&](int64_t i, int64_t n) { pasi.emplace_back(i, n); });
    // No program, every other kind written.
    EXPECT_EQ(nume(r.scrise), (QStringList{"A.pdf", "A.quilv", "D.pdf", "D.quilv"}));
    // The missing postprocessor is reported once for the whole run, not once for A and once for D;
    // the second message belongs to row C.
    ASSERT_EQ(r.probleme.size(), 2) << r.probleme.join("\n").toStdString();
    EXPECT_EQ(r.probleme[0], "No postprocessor was found.");
    EXPECT_TRUE(r.probleme[1].startsWith("C left out: L: ")) << r.probleme[1].toStdString();
    // One separator means two joined errors: both L and H of row C fail, and they share a single
    // message.
    EXPECT_EQ(r.probleme[1].count("; "), 1) << r.probleme[1].toStdString();
    // The total counts rows with a nonzero quantity, here A, C and D. C fails and gets no call,
    // but it keeps its position, so the steps go from 1 to 3.
    EXPECT_EQ(pasi, (std::vector<std::pair<int64_t, int64_t>>{{1, 3}, {3, 3}}));

    // No kinds: nothing written, failing rows still reported, progress for the others.
    pasi.clear();
    const auto g = variante::exporta(*d, {Rand{"A", 1, {}}, Rand{"C", 1, {{"L", "Nu"}}}},
                                     tmp.dir.path(), {}, QString(),
                                     [&](int64_t i, int64_t n) { pasi.emplace_back(i, n); });
    EXPECT_TRUE(g.scrise.isEmpty());
    EXPECT_EQ(g.probleme.size(), 1);
    // Two rows count towards the total and the second fails, so only step 1 of 2 is announced,
    // even though no kind was asked for.
    EXPECT_EQ(pasi, (std::vector<std::pair<int64_t, int64_t>>{{1, 2}}));
}

TEST(Fisiere, UnRandCuCinciEroriDaTreiLinii) {
    FolderTemporar tmp;
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"A", "1"}, {"B", "1"}, {"C", "1"}, {"D", "1"}, {"E", "1"}};
    const auto r = variante::exporta(
        *d, {Rand{"R", 1, {{"A", "z"}, {"B", "z"}, {"C", "z"}, {"D", "z"}, {"E", "z"}}}},
        tmp.dir.path(), {"quilv"});
    ASSERT_EQ(r.probleme.size(), 1);
    EXPECT_TRUE(r.probleme[0].startsWith("R left out: A: "));
    // Two separators mean three messages: the errors of A, B and C are shown, those of D and E are
    // left out.
    EXPECT_EQ(r.probleme[0].count("; "), 2);
    EXPECT_TRUE(r.probleme[0].contains("C: "));
    EXPECT_FALSE(r.probleme[0].contains("D: "));
}

TEST(Fisiere, UnDosarCareNuPoateFiScris) {
    FolderTemporar tmp;
    auto d = usa();
    const QString lipsa = tmp.cale("nu/exista");
    // The target folder does not exist. The failure of one file does not stop the next, and each
    // message names the row and the kind.
    const auto r =
        variante::exporta(*d, {Rand{"A", 1, {}}, Rand{"B", 1, {}}}, lipsa, {"quilv"});
    EXPECT_TRUE(r.scrise.isEmpty());
    ASSERT_EQ(r.probleme.size(), 2);
    EXPECT_TRUE(r.probleme[0].startsWith("A (quilv): "));
    EXPECT_TRUE(r.probleme[1].startsWith("B (quilv): "));
    // The export must not create the missing folder by itself.
    EXPECT_FALSE(QFileInfo::exists(lipsa));
}

// Fails the test unless the judge accepts, with its output.
void judeca(const QString& program, const QStringList& argumente) {
    QProcess p;
    p.start(program, argumente);
    // waitForFinished also returns false when the program could not be started, so a missing judge
    // fails the test instead of passing unnoticed. The ASSERT leaves only this function; the
    // calling test goes on with its next file.
    ASSERT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0)
        << argumente.join(u' ').toStdString() << ": "
        << (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

TEST(Fisiere, PdfulSiDxfulFiecareiVariante) {
    FolderTemporar tmp;
    auto d = usa();
    const auto r =
        variante::exporta(*d, {Rand{"A", 1, {{"L", "600"}}}, Rand{"B", 2, {{"L", "750"}}}},
                          tmp.dir.path(), {"pdf", "dxf"});
    EXPECT_TRUE(r.probleme.isEmpty()) << r.probleme.join("\n").toStdString();
    // Files come row by row, with the kinds in the order asked for. Quantity 2 for B does not
    // produce a second set. The indexes used further down rely on this order, hence the ASSERT.
    ASSERT_EQ(nume(r.scrise), (QStringList{"A.pdf", "A.dxf", "B.pdf", "B.dxf"}));
    for (const QString& c : r.scrise) {
        if (c.endsWith(".pdf")) {
            judeca(QStringLiteral(JUDE_QPDF), {QStringLiteral("--check"), c});
            // Rendering the pages shows that the PDF can be drawn, beyond the structural check; 10
            // dots per inch keeps it quick. The images land beside the PDF in the temporary
            // folder.
            judeca(QStringLiteral(JUDE_PDFTOPPM), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                   QStringLiteral("10"), c, c + "_pag"});
        } else {
            judeca(QStringLiteral(QUILVANE_PYTHON), {QStringLiteral(QUILVANE_JUDECATOR_DXF), c});
        }
    }
    // Each PDF carries its own variant's drawing.
    const std::optional<model::Json> purtat = export_vector::desen_ascuns(r.scrise[2]);
    // Index 2 is B.pdf. The optional must hold a value before it is dereferenced below.
    ASSERT_TRUE(purtat);
    EXPECT_EQ(model::Document::from_dict(*purtat).variabile[0].formula, "750");
    // Each file holds its own variant: the leaf, the widest shape read back,
    // is as wide as the row says.
    auto latime = [](const QString& cale) {
        const dxf_io::RezultatNou n = dxf_io::citeste(cale, QStringLiteral("mm"));
        const calcul::Calcul c(n.doc);
        double w = 0;
        // The width of a box is its element 2 minus its element 0; the largest over all shapes is
        // returned, or 0 for a drawing without shapes.
        for (auto it = c.cutii.begin(); it != c.cutii.end(); ++it)
            w = std::max(w, (*it)[2] - (*it)[0]);
        return w;
    };
    // Indexes 1 and 3 are the two DXF files, expected at the row values 600 and 750.
    EXPECT_NEAR(latime(r.scrise[1]), 600, 1e-6);
    EXPECT_NEAR(latime(r.scrise[3]), 750, 1e-6);
}

TEST(Fisiere, ProgrameleDeMasinaAleFiecareiVariante) {
    FolderTemporar tmp;
    post::folder_kit_fortat = tmp.cale("kit");
    struct Inapoi {
        ~Inapoi() { post::folder_kit_fortat.clear(); }
    } inapoi;
    QDir().mkpath(tmp.cale("kit"));
    {
        QFile f(tmp.cale("kit/simplu.qvpost"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This small postprocessor is all the kit folder holds. Its "extensie" makes the programs
        // end in .nc although the kind asked for is "tap", and its comment pattern turns the
        // operation name into (Contur).
        f.write(model::scrie_json(model::citeste_json(R"j({"format": "qvpost", "nume": "Simplu",
            "extensie": ".nc", "comentariu": "({text})", "posturi": [{"nume": "S", "scule": [1, 99],
            "inceput": ["T[T] M06"], "schimbare": ["T[T] M06"], "sfarsit": ["M30"]}]})j")));
    }
    auto d = usa();
    auto contur = std::make_shared<lucrare::Operatie>();
    // D1 is in the drawing, while Lipsa is not and has to come back as a problem for each variant.
    contur->forme = {"D1", "Lipsa"};
    contur->parte = "pe_linie";
    contur->adancime = 3;
    contur->nume = "Contur";
    // The job has to be stored in the document before the export, which receives nothing but the
    // document and the rows.
    lucrare::Lucrare(std::nullopt, {contur}).in_document(*d);
    const auto r = variante::exporta(*d, {Rand{"A", 1, {{"L", "600"}}}, Rand{"B", 1, {{"L", "750"}}}},
                                     tmp.dir.path(), {"tap"});
    EXPECT_EQ(nume(r.scrise), (QStringList{"A.nc", "B.nc"}));
    // Each variant's own job, on its own drawing.
    auto text = [&](const QString& n) {
        QFile f(tmp.cale(n));
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    EXPECT_TRUE(text("A.nc").contains("X600.000")) << text("A.nc").toStdString();
    EXPECT_TRUE(text("B.nc").contains("X750.000"));
    // A must not contain B's width, which would mean that the variants share one toolpath.
    EXPECT_FALSE(text("A.nc").contains("X750.000"));
    EXPECT_TRUE(text("B.nc").contains("(Contur)"));
    // A missing shape is only a warning: both programs were written from the shape that remains.
    EXPECT_EQ(r.probleme, (QStringList{"A: Missing shapes (deleted or renamed): Lipsa",
                                       "B: Missing shapes (deleted or renamed): Lipsa"}));

    // A job that cuts nothing says so per variant.
    lucrare::Lucrare().in_document(*d);
    // The job just stored is empty, so the export reports the row and the kind instead of a
    // program.
    const auto g = variante::exporta(*d, {Rand{"A", 1, {}}}, tmp.dir.path(), {"tap"});
    EXPECT_EQ(g.probleme, QStringList{"A (tap): There is nothing to cut: no active operation produces a toolpath."});
}

} // namespace
