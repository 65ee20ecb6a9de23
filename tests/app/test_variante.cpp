// Variants from a Table from the window: the shortcut opens the dialog, the
// user edits its table with real keys, and the drawing with all variants
// comes back opened with its pieces selected, the sheet last.

#include "ajutor.h"

#include "fereastra_variante/fereastra_variante.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

using namespace ajutor;
using fereastra_variante::DialogVariante;

namespace {

// A door: variables L and H, a leaf, a text "{Name}".
void usa(editor::Editor& ed) {
    ed.doc->variabile = {{"L", "600"}, {"H", "2000"}};
    ed.adauga_forma(dreptunghi("D1", 0, 0, 600, 2000));
    ed.seteaza_camp("D1", "w", "L");
    ed.seteaza_camp("D1", "h", "H");
    ed.adauga_forma(ajutor::forma_text("T1", "{Name}", 50, 50, 40));
}

// Types into a cell as a user does: the cell gets the keyboard, the text, Return.
void tasteaza(QTableWidget* t, int r, int c, const QString& text) {
    t->setCurrentCell(r, c);
    QCoreApplication::processEvents();
    QTest::keyClick(t->viewport(), Qt::Key_F2);
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

class TestVariante : public TestFereastra {};

TEST_F(TestVariante, DeLaScurtaturaLaDesenulCuToateVariantele) {
    fa();
    usa(ed());
    const qsizetype pasi_inainte = ed()._undo.size();
    EXPECT_FALSE(app::NEDISPONIBILE.contains("variante"));
    de_salvat = acasa.filePath("usi.quilv");
    // "Open it now?", then the main drawing's unsaved changes are dropped.
    raspunsuri_rand = {QMessageBox::Yes, QMessageBox::Discard};
    bool rulat = false;
    in_dialog = [&](QDialog& d) {
        rulat = true;
        auto& v = dynamic_cast<DialogVariante&>(d);
        for (auto* b : v.findChildren<QPushButton*>())
            if (b->text() == "Add row") QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(v.tabel->rowCount(), 1);
        tasteaza(v.tabel, 0, 2, "L+100");
        tasteaza(v.tabel, 0, 1, "2,5");
        EXPECT_EQ(v._rand(0).buc, 2);
        EXPECT_TRUE(v._timer->isActive());
        v._timer->stop();
        v._verifica();
        EXPECT_EQ(v.tabel->item(0, 5)->text(), "✓ 700 × 2000 mm");
        EXPECT_EQ(v.rezumat->text(), "1 variant, 2 pieces");
        // One undo step per edit in the main drawing: the row, L, the pieces.
        EXPECT_EQ(ed()._undo.size(), pasi_inainte + 3);
        v.show();
        QCoreApplication::processEvents();
        v.grab().save(captura("variante_dialog.png"));
        for (auto* b : v.findChildren<QPushButton*>())
            if (b->text() == "Drawing with all variants...") QTest::mouseClick(b, Qt::LeftButton);
    };
    focus_plansa();
    QTest::keyClick(f.get(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(rulat);
    // The window opened the written drawing, pieces first, the sheet last.
    ASSERT_EQ(ed().cale, acasa.filePath("usi.quilv"));
    const QStringList sel = ed().selectie;
    if (act("nesting")) {
        // Two pieces of a leaf and a text, then the sheet.
        ASSERT_EQ(sel.size(), 5);
        EXPECT_EQ(ed().doc->forma(sel.last())->layer, variante::LAYER_PLACA);
    } else {
        // Without the nesting engine there is no sheet, and nothing is selected.
        EXPECT_TRUE(sel.isEmpty());
        EXPECT_EQ(ed().doc->forme.size(), 4);
    }
    f->grab().save(captura("variante_fereastra.png"));
}

TEST_F(TestVariante, FisierePeVariantaDinFereastra) {
    fa();
    usa(ed());
    ed().doc->variante =
        variante::sectiune({variante::Rand{"A", 1, {}}, variante::Rand{"B", 2, {}}});
    bool rulat = false;
    in_dialog = [&](QDialog& d) {
        rulat = true;
        auto& v = dynamic_cast<DialogVariante&>(d);
        for (const auto& [k, c] : v.feluri)
            c->setChecked(k != "tap");
        f->dialoguri.dosar = [&](QWidget*, const QString&, const QString&) {
            return acasa.path();
        };
        v._fisiere();
        QTest::keyClick(&v, Qt::Key_Escape);
    };
    act("variante")->trigger();
    ASSERT_TRUE(rulat);
    ASSERT_FALSE(informatii.empty());
    EXPECT_EQ(informatii.back().text, "6 files written in " + acasa.path() + ".");
    // Every PDF passes qpdf's check.
    for (const char* n : {"A.pdf", "B.pdf"}) {
        QProcess p;
        p.start(QStringLiteral(JUDE_QPDF), {QStringLiteral("--check"), acasa.filePath(n)});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << n << ": " << p.readAllStandardOutput().toStdString();
    }
    // Every DXF passes ezdxf's audit.
    for (const char* n : {"A.dxf", "B.dxf"}) {
        QProcess p;
        p.start(QStringLiteral(QUILVANE_PYTHON),
                {QStringLiteral(QUILVANE_JUDECATOR_DXF), acasa.filePath(n)});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0)
            << n << ": " << (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    }
    // Every drawing file reopens through File > Open.
    for (const char* n : {"A.quilv", "B.quilv"}) {
        const QString c = acasa.filePath(n);
        ASSERT_TRUE(QFile::exists(c));
        f->deschide(c);
        EXPECT_EQ(ed().cale, c);
        EXPECT_TRUE(ed().doc->variante.empty());
    }
}

TEST_F(TestVariante, DeschideVarianteSelecteazaPieseleSiPlaca) {
    fa();
    editor::Editor alt;
    alt.adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    alt.adauga_forma(dreptunghi("S", 0, -300, 100, 100));
    alt.adauga_forma(dreptunghi("B", 20, 0, 10, 10));
    alt.adauga_forma(dreptunghi("C", 40, 0, 10, 10));
    const QString cale = acasa.filePath("v.quilv");
    alt.salveaza(cale);
    f->deschide_variante(cale, QString("S"));
    EXPECT_EQ(ed().selectie, (QStringList{"A", "B", "C", "S"}));
    f->deschide_variante(cale, std::nullopt);
    EXPECT_TRUE(ed().selectie.isEmpty());
    f->deschide_variante(acasa.filePath("lipsa.quilv"), QString("S"));
    EXPECT_FALSE(critice.empty());
}
