// Import Part List from the window: the shortcut, the file chooser, the
// dialog driven by keys and clicks, and what the drawing gets.

#include "ajutor.h"

#include "variante/lista_piese.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

using namespace ajutor;

namespace {

QStringList pe_layer(editor::Editor& ed, const QString& layer) {
    QStringList r;
    for (const auto& f : ed.doc->forme)
        if (f->layer == layer) r << (f->tip == model::TEXT ? "T:" + f->text : f->nume);
    return r;
}

QPushButton* adauga_buton(QDialog& d) {
    for (auto* b : d.findChildren<QPushButton*>())
        if (b->text() == "Add to the drawing") return b;
    return nullptr;
}

} // namespace

class TestListaPiese : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        QProcess p;
        p.start(QStringLiteral(QUILVANE_PYTHON),
                {QStringLiteral(QUILVANE_JUDECATOR), "usi", acasa.path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // One import through the shortcut; `joaca` plays the user in the dialog.
    void importa(const QString& fisier, std::function<void(lista_piese::DialogListaPiese&)> joaca) {
        de_deschis = fisier.isEmpty() ? QString() : acasa.filePath(fisier);
        in_dialog = [joaca](QDialog& d) { joaca(dynamic_cast<lista_piese::DialogListaPiese&>(d)); };
        focus_plansa();
        QTest::keyClick(f.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    }
};

TEST_F(TestListaPiese, DouaImporturiUndoSiAnulare) {
    fa();
    EXPECT_FALSE(app::NEDISPONIBILE.contains("lista_piese"));
    importa("Doors.xlsx", [](lista_piese::DialogListaPiese& d) {
        d.show();
        QCoreApplication::processEvents();
        // Placing by keyboard: row, then back from column.
        d.asezare->setFocus();
        QTest::keyClick(d.asezare, Qt::Key_Down);
        QTest::keyClick(d.asezare, Qt::Key_Up);
        EXPECT_EQ(d.fel_asezare(), "randuri");
        EXPECT_EQ(d.rezumat->text(), "3 parts, 7 pieces.");
        d.grab().save(captura("lista_piese_dialog.png"));
        QTest::mouseClick(adauga_buton(d), Qt::LeftButton);
    });
    ASSERT_TRUE(ed().doc->layer("Doors"));
    EXPECT_EQ(pe_layer(ed(), "Doors"),
              (QStringList{"Door_1", "Door_2", "Shelf", "Side_panel_1", "Side_panel_2",
                           "Side_panel_3", "Side_panel_4"}));
    EXPECT_EQ(ed().doc->forma("Shelf")->campuri.valoare("w"), "560.5");
    const QStringList texte = pe_layer(ed(), "Doors_text");
    EXPECT_TRUE(texte.contains("T:Door (1/2)"));
    EXPECT_TRUE(texte.contains("T:hinges left"));
    EXPECT_FALSE(texte.contains("T:DOOR"));
    EXPECT_EQ(ed().selectie, pe_layer(ed(), "Doors"));
    EXPECT_EQ(stare(), "7 parts added on layer Doors: select a sheet and start the nesting.");
    f->grab().save(captura("lista_piese_margine.png"));

    // The second import goes to Doors 2, centred texts this time.
    importa("Doors.xlsx", [](lista_piese::DialogListaPiese& d) {
        d.marime->setFocus();
        QTest::keyClick(d.marime, Qt::Key_Down);
        EXPECT_FALSE(d.lipit());
        QTest::keyClicks(d.prefix, "B_");
        QTest::mouseClick(adauga_buton(d), Qt::LeftButton);
    });
    ASSERT_TRUE(ed().doc->layer("Doors 2"));
    EXPECT_TRUE(pe_layer(ed(), "Doors 2").contains("B_Door_1"));
    f->grab().save(captura("lista_piese_centrat.png"));

    // One undo takes the whole second import back, its layers included.
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(ed().doc->layer("Doors 2"));
    EXPECT_FALSE(ed().doc->layer("Doors 2_text"));
    EXPECT_EQ(pe_layer(ed(), "Doors").size(), 7);

    // Cancel in the dialog adds nothing, and the folder is remembered.
    const qsizetype n = ed().doc->forme.size();
    importa("Doors.csv", [](lista_piese::DialogListaPiese& d) {
        EXPECT_EQ(d.c.valoare("latime")->currentIndex(), 3);
        EXPECT_EQ(d.c.valoare("buc")->currentIndex(), 4);
        d.reject();
    });
    EXPECT_EQ(ed().doc->forme.size(), n);
    EXPECT_EQ(f->setari.value("lista_piese/dosar").toString(), acasa.path());
    // Cancel in the file chooser.
    importa(QString(), [](lista_piese::DialogListaPiese&) { ADD_FAILURE(); });
    EXPECT_EQ(ed().doc->forme.size(), n);
}

// Enter in the read-only preview pressed "Add to the drawing": it is the
// table's key, and adds nothing; Enter on the button still adds.
TEST_F(TestListaPiese, EnterInThePreviewAddsNothing) {
    fa();
    const qsizetype n = ed().doc->forme.size();
    bool ramas = false;
    importa("Doors.xlsx", [&](lista_piese::DialogListaPiese& d) {
        ASSERT_GT(d.prev->rowCount(), 1);
        QTest::mouseClick(d.prev->viewport(), Qt::LeftButton, {},
                          d.prev->visualRect(d.prev->model()->index(1, 0)).center());
        ASSERT_EQ(QApplication::focusWidget(), d.prev);
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(d.prev, k);
        QCoreApplication::processEvents();
        ramas = d.isVisible();
        EXPECT_EQ(d.prev->currentRow(), 1);
        if (ramas) QTest::keyClick(adauga_buton(d), Qt::Key_Return);
    });
    EXPECT_TRUE(ramas) << "Enter in the table pressed Add to the drawing";
    EXPECT_GT(ed().doc->forme.size(), n);
}

// "1e9" in the spacing is not cut to 19 mm, nor "12abc" in the maximum
// height to 12: each is refused under its box, which keeps the keys, the
// first click on Add stays in the dialog, and the parts come 20 mm apart as
// the box said.
TEST_F(TestListaPiese, TheSpacingAndTheHeightRefuseWhatTheyCannotHold) {
    fa();
    QStringList motive;
    bool ramas = false;
    importa("Doors.xlsx", [&](lista_piese::DialogListaPiese& d) {
        for (auto [c, t] : {std::pair{d.distanta, "1e9"}, std::pair{d.h_text, "12abc"}}) {
            QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
            ASSERT_TRUE(c->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), t);
            QTest::mouseClick(adauga_buton(d), Qt::LeftButton);
            ramas = d.isVisible();
            if (!ramas) return;
            // The box keeps the keys, its reason under it.
            EXPECT_TRUE(c->hasFocus());
            for (QLabel* l : d.findChildren<QLabel*>("refuz"))
                if (l->isVisible()) motive << l->text();
        }
        EXPECT_EQ(d.distanta->value(), 20);
        EXPECT_EQ(d.h_text->value(), 80);
        d.grab().save(captura("lista_piese_refuzuri.png"));
        QTest::mouseClick(adauga_buton(d), Qt::LeftButton);
    });
    ASSERT_TRUE(ramas);
    ASSERT_EQ(motive.size(), 2) << motive.join('|').toStdString();
    EXPECT_EQ(motive.filter(QRegularExpression("^1e9 is outside 0.0 to 1000.0.")).size(), 1);
    EXPECT_EQ(motive.filter(QRegularExpression("^\"12abc\" is not a number.")).size(), 1);
    // Next to each other in a row, 20 mm apart.
    const auto* a = ed().doc->forma("Door_1");
    const auto* b = ed().doc->forma("Door_2");
    ASSERT_TRUE(a && b);
    const geometrie::Cutie ca = ed().calc->cutii.value("Door_1");
    const geometrie::Cutie cb = ed().calc->cutii.value("Door_2");
    EXPECT_NEAR(cb[0] - ca[2], 20, 1e-9);
}

// Sizes a typed value could not have are refused by row and value, from a
// workbook as from a text table; the rows within the limit still come in.
TEST_F(TestListaPiese, MarimiPesteLimita) {
    fa();
    for (const char* fisier : {"Huge.csv", "Huge.xlsx"}) {
        QString rezumat;
        importa(fisier, [&](lista_piese::DialogListaPiese& d) {
            rezumat = d.rezumat->text();
            if (QString(fisier).endsWith("csv")) {
                d.show();
                QCoreApplication::processEvents();
                d.grab().save(captura("lista_piese_limita.png"));
            }
            QTest::mouseClick(adauga_buton(d), Qt::LeftButton);
        });
        EXPECT_EQ(rezumat, QString("1 part, 2 pieces.<br><span style='color:#c0392b'>"
                                   "Row 3: %1 is too large: sizes stay within 1000000000 mm.<br>"
                                   "Row 4: %2 is too large: sizes stay within 1000000000 mm."
                                   "</span>")
                               .arg(QString(fisier).endsWith("csv") ? "1e300" : "1e+300",
                                    QString(fisier).endsWith("csv") ? "2e9" : "2000000000"))
            << fisier;
        EXPECT_TRUE(stare().startsWith("2 parts added on layer Huge")) << stare().toStdString();
    }
    // Each size within the limit, but one after the other they would reach
    // beyond it: refused as a whole, the drawing as it was.
    const qsizetype n = ed().doc->forme.size();
    const qsizetype pasi = ed()._undo.size();
    importa("Long.csv", [](lista_piese::DialogListaPiese& d) {
        QTest::mouseClick(adauga_buton(d), Qt::LeftButton);
    });
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Import Part List");
    EXPECT_EQ(avertismente[0].text,
              "Too large: sizes and coordinates stay within 1000000000 mm. Nothing was changed.");
    EXPECT_EQ(ed().doc->forme.size(), n);
    EXPECT_EQ(ed()._undo.size(), pasi);
}

TEST_F(TestListaPiese, TabelStricatSauGol) {
    fa();
    QFile r(acasa.filePath("rau.xlsx"));
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("PK\x03\x04 broken");
    r.close();
    importa("rau.xlsx", [](lista_piese::DialogListaPiese&) { ADD_FAILURE(); });
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_EQ(critice[0].titlu, "Import Part List");
    EXPECT_EQ(critice[0].text,
              "Cannot read " + acasa.filePath("rau.xlsx") + ":\nrau.xlsx is not an XLSX workbook.");
    QFile g(acasa.filePath("gol.csv"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("\n \n");
    g.close();
    importa("gol.csv", [](lista_piese::DialogListaPiese&) { ADD_FAILURE(); });
    ASSERT_EQ(informatii.size(), 1u);
    EXPECT_EQ(informatii[0].text, "The table is empty.");
    EXPECT_TRUE(ed().doc->forme.isEmpty());
}
