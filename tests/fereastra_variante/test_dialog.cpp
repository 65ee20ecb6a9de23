// The variants dialog: layout, rows stored as undo steps, check, preview,
// output group, import and the two outputs, through its real widgets.

#include "ajutor.h"
#include "cam/post.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

using namespace ajutor;
using fereastra_variante::DialogVariante;

namespace {

// Matches the whole text and searches nested children too; null when no button has it.
QPushButton* buton(QWidget& w, const QString& text) {
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The six columns are two fixed ones, the variables L and H, the text field {Name} and the check.
// The two headed "Name" are different things: column 0 names the variant, while column 4 fills the
// text in the drawing, which is why only the latter has a tip.
TEST_F(TestDialog, ColoaneAntetSiSfaturi) {
    auto& d = deschide();
    EXPECT_EQ(d.windowTitle(), "Variants from a Table");
    ASSERT_EQ(d.tabel->columnCount(), 6);
    QStringList antet;
    for (int c = 0; c < 6; ++c)
        antet << d.tabel->horizontalHeaderItem(c)->text();
    EXPECT_EQ(antet, (QStringList{"Name", "Pieces", "L", "H", "Name", "Check"}));
    EXPECT_TRUE(d.tabel->horizontalHeaderItem(0)->toolTip().isEmpty());
    EXPECT_EQ(d.tabel->horizontalHeaderItem(2)->toolTip(), "Variable L; in the drawing: 600");
    EXPECT_EQ(d.tabel->horizontalHeaderItem(4)->toolTip(),
              "Text field {Name}: replaced in the texts of the drawing");
    EXPECT_EQ(d.tabel->columnWidth(0), 160);
    EXPECT_EQ(d.tabel->columnWidth(1), 64);
    EXPECT_EQ(d.tabel->columnWidth(2), 90);
    EXPECT_EQ(d.rezumat->text(), "0 variants, 0 pieces");
    EXPECT_EQ(d.previz->text(), "No variant chosen");
    EXPECT_EQ(d.tabel->rowCount(), 0);
}

// A drawing with no variables and no text fields gives a page without a table, so tabel stays
// null. Closing must cope with that and must leave the document and the undo stack as they were.
TEST_F(TestDialog, PaginaGoala) {
    g.editor_._incarca(std::make_shared<model::Document>(), std::nullopt);
    auto& d = deschide();
    EXPECT_EQ(d.size(), QSize(560, 300));
    EXPECT_EQ(d.tabel, nullptr);
    ASSERT_TRUE(buton(d, "Close"));
    d.reject();
    EXPECT_EQ(pasi(), 0);
    EXPECT_TRUE(g.editor_.doc->variante.empty());
}

TEST_F(TestDialog, RanduleSalvateCaUnPas) {
    // Z is no column of this drawing. It is here to show that a save from the table does not drop
    // values the table cannot show.
    randuri({rand("A", 2, {{"L", "700"}, {"Z", "vechi"}}), rand("B", 1)});
    auto& d = deschide();
    ASSERT_EQ(d.tabel->rowCount(), 2);
    EXPECT_EQ(d.tabel->currentRow(), 0);
    EXPECT_EQ(celula(0, 2), "700");
    // Typing the same text records nothing.
    scrie(0, 2, " 700 ");
    // The cell's text is trimmed before it is compared, so " 700 " equals the stored "700" and
    // neither a step nor a title update follows.
    EXPECT_EQ(pasi(), 0);
    EXPECT_EQ(g.titluri, 0);
    scrie(0, 3, "H/2");
    EXPECT_EQ(pasi(), 1);
    EXPECT_TRUE(g.editor_.modificat);
    EXPECT_EQ(g.titluri, 1);
    // The edit is stored at once, but the check is left to the timer, which is still running here.
    EXPECT_TRUE(d._timer->isActive());
    // The value of a column the drawing does not have stays with its row.
    auto r = variante::randuri(*g.editor_.doc);
    EXPECT_EQ(r[0], rand("A", 2, {{"Z", "vechi"}, {"L", "700"}, {"H", "H/2"}}));
    d.tabel->setCurrentCell(0, 0);
    d.tabel->selectRow(0);
    d._sterge();
    // With the selection cleared, a copy is still made of B, the one row left after the delete.
    d.tabel->clearSelection();
    d._duplica();
    r = variante::randuri(*g.editor_.doc);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], rand("B", 1));
    EXPECT_EQ(r[1], rand("B", 1));
    // Deleting the last rows stores an empty section.
    d.tabel->selectAll();
    d._sterge();
    EXPECT_TRUE(g.editor_.doc->variante.empty());
    // An empty section is left out of the saved form altogether, instead of being written as an
    // empty list.
    EXPECT_EQ(g.editor_.doc->to_dict().obiect.contains("variante"), false);
    // Each change was one step.
    EXPECT_EQ(pasi(), 4);
}

// A save compares meaning where only the key order differs, so H before L is no change. A section
// written in another form is rewritten, as one step.
TEST_F(TestDialog, FormaDiferitaSeRescrieOrdineaCheilorNu) {
    g.editor_.doc->variante = model::citeste_json(
        R"({"randuri": [{"nume": "A", "buc": 1, "val": {"H": "9", "L": "5"}}]})");
    auto& d = deschide();
    d._salveaza();
    EXPECT_EQ(pasi(), 0);
    // The name is padded, the count is a text, H is empty and there is a stray key. After the save
    // the row reads as name A, 1 piece and L alone.
    g.editor_.doc->variante = model::citeste_json(
        R"({"randuri": [{"nume": " A ", "buc": "1", "val": {"L": "5", "H": ""}}], "alt": 1})");
    // A second dialog is needed, because d was filled from the section that has just been
    // replaced.
    DialogVariante d2(g);
    d2._salveaza();
    EXPECT_EQ(pasi(), 1);
    EXPECT_EQ(variante::randuri(*g.editor_.doc)[0], rand("A", 1, {{"L", "5"}}));
}

// The count as _rand reads it from the cell. An empty cell means 1 piece, a comma works as a
// decimal point, and halves go to the even neighbour: 2,5 gives 2 and 3.5 gives 4. Negative,
// unreadable and infinite values give 0. The text is set on the item itself, so values that a cell
// editor would refuse reach the row here.
TEST_F(TestDialog, BucatiCititeDinCelula) {
    randuri({rand("A", 1)});
    auto& d = deschide();
    struct Caz {
        QString text;
        int64_t buc;
    };
    for (const Caz& c : {Caz{"", 1}, Caz{"0", 0}, Caz{"-2", 0}, Caz{"2,5", 2}, Caz{"3.5", 4},
                         Caz{" 7 ", 7}, Caz{"abc", 0}, Caz{"1e3", 1000}, Caz{"inf", 0}}) {
        scrie(0, 1, c.text);
        EXPECT_EQ(d._rand(0).buc, c.buc) << c.text.toStdString();
    }
    // A cell of blanks counts as empty: the row gets no entry for L, not an entry with an empty
    // text.
    scrie(0, 2, "   ");
    EXPECT_TRUE(d._rand(0).val.empty());
}

// Copies go to the end of the table in row order, whatever gaps lie between the chosen rows. Rows
// 1 and 4 of five (B and E) become rows 5 and 6, the first copy becomes the current row, and the
// whole action is one undo step.
TEST_F(TestDialog, DuplicaRandurile1Si4) {
    randuri({rand("A", 1), rand("B", 1), rand("C", 1), rand("D", 1), rand("E", 1)});
    auto& d = deschide();
    // Cleared first, so that a row already selected on opening is not copied as well.
    d.tabel->clearSelection();
    d.tabel->selectionModel()->select(d.tabel->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select without Clear adds this row to the selection and keeps row 1 in it.
    d.tabel->selectionModel()->select(d.tabel->model()->index(4, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    d._duplica();
    ASSERT_EQ(d.tabel->rowCount(), 7);
    EXPECT_EQ(celula(5, 0), "B");
    EXPECT_EQ(celula(6, 0), "E");
    EXPECT_EQ(d.tabel->currentRow(), 5);
    EXPECT_EQ(pasi(), 1);
}

TEST_F(TestDialog, VerificareaSiRezumatul) {
    randuri({rand("A", 2, {{"L", "1234.56"}}), rand("B", 3), rand("Rau", 5, {{"L", "Nu"}}),
             rand("D", 1), rand("Zero", 0)});
    auto& d = deschide();
    // The row gives only L, so the height is the drawing's own 2000. The width 1234.56 is shown
    // with one decimal.
    EXPECT_EQ(celula(0, col_verif()), "✓ 1234.6 × 2000 mm");
    EXPECT_EQ(d.tabel->item(0, col_verif())->foreground().color(), QColor("#2e7d32"));
    EXPECT_TRUE(celula(2, col_verif()).startsWith("⚠ L: "));
    EXPECT_EQ(d.tabel->item(2, col_verif())->foreground().color(), QColor("#c0392b"));
    // The pieces are 2 + 3 + 1 + 0 = 6. The 5 pieces of the failing row are left out of the total
    // and the row is told as an error.
    EXPECT_EQ(d.rezumat->text(), "4 variants, 6 pieces  ·  1 with errors");
    EXPECT_FALSE(d.tabel->item(2, col_verif())->flags() & Qt::ItemIsEditable);
    // Writing the check cells stores nothing and starts no check.
    EXPECT_EQ(pasi(), 0);
    EXPECT_FALSE(d._timer->isActive());
    // Equal rows share one record; the name is part of the key.
    const auto n = d._cache.size();
    // B with 3 pieces was already worked out when the dialog checked its rows on opening, so this
    // call finds its record.
    d._calcul(rand("B", 3));
    EXPECT_EQ(d._cache.size(), n);
    d._calcul(rand("B2", 3));
    EXPECT_EQ(d._cache.size(), n + 1);
    // Each number is a new name and so a new record, until the cache holds 201. The next new row
    // then empties it and leaves only its own record. If the cache were emptied at a lower size,
    // it would never reach 201 and this loop would not end.
    for (int i = 0; d._cache.size() <= 200; ++i)
        d._calcul(rand(QString::number(i), 1));
    d._calcul(rand("nou", 1));
    EXPECT_EQ(d._cache.size(), 1);
}

TEST_F(TestDialog, TextulMarimilor) {
    struct Caz {
        double x;
        QString t;
    };
    for (const Caz& c : {Caz{1234.56, "1234.6"}, Caz{999999.5, "1e+06"}, Caz{0.04, "0"},
                         Caz{0.06, "0.1"}, Caz{80.0, "80"}, Caz{12.25, "12.2"},
                         Caz{123456.7, "123457"}})
        EXPECT_EQ(fereastra_variante::_mm_text(c.x), c.t) << c.x;
}

TEST_F(TestDialog, Previzualizarea) {
    // One row for each case: a name that is markup and must be shown as text, a formula over names
    // the drawing does not have, and a row without a name.
    randuri({rand("<img src='x.png'>", 2), rand("R", 1, {{"L", "a1+a2+a3+a4+a5+a6+a7+a8"}}),
             rand("", 4)});
    auto& d = deschide();
    EXPECT_EQ(d.detalii->text(),
              "<b>&lt;img src='x.png'&gt;</b><br>600 × 2000 mm<br>2 pieces");
    // A good row is painted: not plain white.
    const QImage poza = d.previz->pixmap().toImage();
    ASSERT_EQ(poza.size(), fereastra_variante::PREVIZ);
    // The search stops at the first pixel that is not white, which is enough to show that
    // something was painted.
    bool desenat = false;
    for (int y = 0; y < poza.height() && !desenat; ++y)
        for (int x = 0; x < poza.width() && !desenat; ++x)
            desenat = poza.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(desenat);
    poza.save(captura("variante_previzualizare.png"));
    // The preview follows the current row at once, without waiting for the event loop. A row with
    // no name is titled by its place counted from 1, so index 2 is "Variant 3".
    d.tabel->setCurrentCell(2, 0);
    EXPECT_TRUE(d.detalii->text().startsWith("<b>Variant 3</b><br>"));
    EXPECT_TRUE(d.detalii->text().endsWith("<br>4 pieces"));
    // a1 to a8 are not variables of the door, so the row has no drawing: the preview shows a text
    // in place of the picture and the details give the reason in red.
    d.tabel->setCurrentCell(1, 0);
    EXPECT_EQ(d.previz->text(), "Cannot be drawn");
    EXPECT_TRUE(d.detalii->text().startsWith("<span style='color:#c0392b'>"));
}

// Calls the static painter with layers made by hand, so it needs neither a host nor a dialog and
// the expected pixels can be worked out exactly.
TEST(Pictura, DesenulInPicioareCentratPeAlb) {
    using fereastra_variante::DialogVariante;
    auto alb = [](const QImage& i, int x, int y) {
        return i.pixelColor(x, y) == QColor(Qt::white);
    };
    // No layers at all still give a picture of full size, white all over.
    const QImage gol = DialogVariante::_pictura({});
    EXPECT_EQ(gol.size(), fereastra_variante::PREVIZ);
    for (int y = 0; y < gol.height(); y += 7)
        for (int x = 0; x < gol.width(); x += 7)
            ASSERT_TRUE(alb(gol, x, y));

    // A frame 100 x 50 mm with a hairline, and a red square in its top-left corner.
    export_vector::Strat rama;
    rama.cale.addRect(0, 0, 100, 50);
    rama.contur = QStringLiteral("#000000");
    // At 2.72 px per mm this line is about 0.003 px wide, so it can be seen only if the painter
    // keeps a least width.
    rama.grosime = 0.001;
    export_vector::Strat patrat;
    // y runs upwards in the drawing, so 40 to 50 is the top of the frame. A picture left upside
    // down would have the red square at the bottom.
    patrat.cale.addRect(0, 40, 10, 10);
    patrat.umplere = QStringLiteral("#ff0000");
    const QImage i = DialogVariante::_pictura({rama, patrat});
    i.save(captura("variante_pictura.png"));
    // 272 / 100 px per mm: the frame spans 14 to 286 across, 42 to 178 down.
    const double k = 2.72;
    // 5 mm in from each edge is the middle of the square: 14 + 13.6 gives pixel 27 and 42 + 13.6
    // gives pixel 55. The next check takes the same distance from the bottom edge, where it must
    // be white.
    EXPECT_EQ(i.pixelColor(static_cast<int>(14 + 5 * k), static_cast<int>(42 + 5 * k)),
              QColor(Qt::red));
    EXPECT_TRUE(alb(i, static_cast<int>(14 + 5 * k), static_cast<int>(178 - 5 * k)));
    // The hairline is still seen, and nothing reaches the 14-pixel margin.
    EXPECT_FALSE(alb(i, 150, 178));
    EXPECT_FALSE(alb(i, 286, 110));
    // Leaves one pixel of slack around the 14-pixel margin, for the soft edge of the line drawn on
    // its border.
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            if (x < 13 || x > 287 || y < 13 || y > 207) {
                ASSERT_TRUE(alb(i, x, y)) << x << "," << y;
            }
}

// First the values used with no settings stored, then those read from stored settings by a second
// dialog.
TEST_F(TestDialog, GrupulDeIesire) {
    {
        auto& d = deschide();
        EXPECT_TRUE(d.placa_l->value() == 2800 && d.placa_h->value() == 2070);
        EXPECT_TRUE(d.feluri.valoare("tap")->isChecked());
        EXPECT_TRUE(d.feluri.valoare("pdf")->isChecked());
        EXPECT_FALSE(d.feluri.valoare("dxf")->isChecked());
        EXPECT_FALSE(d.feluri.valoare("quilv")->isChecked());
        EXPECT_EQ(d.feluri.valoare("quilv")->text(), "Quilvane drawing");
        // Where the board option is disabled, this part is skipped. Otherwise the two size boxes
        // must follow the tick both ways.
        if (d.cu_placa->isEnabled()) {
            d.cu_placa->setChecked(false);
            EXPECT_FALSE(d.placa_l->isEnabled() || d.placa_h->isEnabled());
            d.cu_placa->setChecked(true);
            EXPECT_TRUE(d.placa_l->isEnabled() && d.placa_h->isEnabled());
        }
    }
    // The settings are read while a dialog is built, so they are written, and the object let go,
    // before the next one is made.
    auto s = fereastra_variante::_setari();
    s->setValue("variante/placa_l", 5);
    s->setValue("variante/placa_h", 25000);
    // The list is split at commas without trimming: the second entry is " quilv" with its space,
    // which matches no kind and so ticks nothing.
    s->setValue("variante/feluri", "dxf, quilv");
    s.reset();
    DialogVariante d(g);
    // Stored sizes outside the range are brought to its ends, 5 to 10 and 25000 to 20000.
    EXPECT_EQ(d.placa_l->value(), 10);
    EXPECT_EQ(d.placa_h->value(), 20000);
    EXPECT_TRUE(d.feluri.valoare("dxf")->isChecked());
    EXPECT_FALSE(d.feluri.valoare("quilv")->isChecked());
    // The box holds whole millimetres, so 2800.6 is rounded up to 2801 instead of being cut to
    // 2800.
    EXPECT_EQ(DialogVariante::_mm(2800.6)->value(), 2801);
    EXPECT_EQ(DialogVariante::_mm(2800.6)->suffix(), " mm");
}

TEST_F(TestDialog, Importul) {
    randuri({rand("A", 1), rand("B", 1), rand("C", 1)});
    auto& d = deschide();
    const QString csv = tmp.filePath("t.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Nume;L;Culoare;Note;Buc\n1;700;r;n;2\n2;;r;n;1\n3;800;;;1\n4;;;;1\n5;;;;3\n");
    f.close();
    // Cancelled file dialog: nothing stored.
    d._importa();
    EXPECT_EQ(d.tabel->rowCount(), 3);
    // A cancelled file box must not change the remembered folder either.
    EXPECT_TRUE(fereastra_variante::_setari()->value("variante/folder").toString().isEmpty());

    g.de_deschis = csv;
    // 2 is "Cancel" in the question below. The rows stay, yet the folder is remembered, since a
    // file had been chosen by then.
    g.buton = 2;
    d._importa();
    EXPECT_EQ(g.mesaje.back().text, "The table already has 3 rows.");
    EXPECT_EQ(g.butoane_aratate, (QStringList{"Replace them", "Add after them", "Cancel"}));
    EXPECT_EQ(d.tabel->rowCount(), 3);
    EXPECT_EQ(fereastra_variante::_setari()->value("variante/folder").toString(), tmp.path());
    // "Add after them": 3 rows and 5 from the file make 8, and the first new one stands at index
    // 3.
    g.buton = 1;
    d._importa();
    EXPECT_EQ(d.tabel->rowCount(), 8);
    EXPECT_EQ(celula(3, 0), "1");
    EXPECT_EQ(g.mesaje.back().text, "5 rows imported.\n\nColumns that are not in the drawing "
                                    "(left out): Culoare, Note");
    // The two cancelled imports left no step, and the five rows added together are a single one.
    EXPECT_EQ(pasi(), 1);
    // "Replace them" drops all 8 rows and leaves the 5 from the file, again as one step.
    g.buton = 0;
    d._importa();
    EXPECT_EQ(d.tabel->rowCount(), 5);
    EXPECT_EQ(pasi(), 2);

    const QString rau = tmp.filePath("rau.xlsx");
    QFile r(rau);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("not a zip");
    r.close();
    // The answer is still "Replace them", so the 5 rows left afterwards show that a file that
    // cannot be read does not empty the table.
    g.de_deschis = rau;
    d._importa();
    EXPECT_EQ(g.mesaje.back().text, "The table could not be read: rau.xlsx is not an XLSX workbook.");
    EXPECT_EQ(d.tabel->rowCount(), 5);
    // Opening for writing only truncates the file, so it now holds the header and no rows.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Nume;L\n");
    f.close();
    g.de_deschis = csv;
    d._importa();
    EXPECT_EQ(g.mesaje.back().text, "The table has no rows under the header.");
}

// All variants go into one drawing. The path runs from nothing to make, through one good and one
// failing row, to every row failing, which must write no file.
TEST_F(TestDialog, DesenulCuToateVariantele) {
    randuri({rand("A", 0), rand("B", 0)});
    auto& d = deschide();
    d._toate();
    EXPECT_EQ(g.mesaje.back().text, "Add at least one row with pieces.");
    // The output settings are stored only once there is something to make, so this refusal leaves
    // them unset.
    EXPECT_TRUE(fereastra_variante::_setari()->value("variante/placa").isNull());
    // A now has 2 pieces. B has 1 piece but an L that cannot be worked out, so it is left out and
    // named in the message while A is still drawn.
    scrie(0, 1, "2");
    scrie(1, 2, "Nu");
    scrie(1, 1, "1");
    // Given without an extension, the name gets .quilv. Further down PLAN2.QUILV is kept as it is,
    // since the extension is compared without regard to case.
    g.de_salvat = tmp.filePath("plan");
    g.raspuns = QMessageBox::No;
    d._toate();
    ASSERT_TRUE(QFile::exists(tmp.filePath("plan.quilv")));
    // The drawing was loaded without a path, so the box starts in the home folder with a default
    // name.
    EXPECT_EQ(g.start_salvare, QDir::home().filePath("desen - variants.quilv"));
    EXPECT_TRUE(g.mesaje.back().text.startsWith("Saved: plan.quilv\n\nCheck:\n• B left out: L: "));
    EXPECT_TRUE(g.mesaje.back().text.endsWith("\n\nOpen it now?"));
    // The dialog was never shown, so it is the zero result that tells it was not accepted after
    // the answer No.
    EXPECT_TRUE(d.isVisible() || !d.result());
    EXPECT_TRUE(g.deschise.empty());
    const model::Document citit = model::citeste_fisier(tmp.filePath("plan.quilv"));
    // A's two pieces bring a leaf and a text each, 2 × 2 = 4 shapes, and one more is added when
    // the board is ticked.
    EXPECT_EQ(citit.forme.size(), d.cu_placa->isChecked() ? 5 : 4);

    // Answering Yes hands the saved path to the host and closes the dialog as accepted.
    g.raspuns = QMessageBox::Yes;
    g.de_salvat = tmp.filePath("PLAN2.QUILV");
    d._toate();
    ASSERT_EQ(g.deschise.size(), 1u);
    EXPECT_EQ(g.deschise[0].first, tmp.filePath("PLAN2.QUILV"));
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // Every variant failing: nothing written.
    DialogVariante d2(g);
    // d2 starts from the same document, where only B failed. With A broken too there is nothing
    // left to save, although a path is ready.
    d2.tabel->item(0, 2)->setText("Nu");
    d2.tabel->item(1, 2)->setText("Nu");
    g.de_salvat = tmp.filePath("nimic.quilv");
    d2._toate();
    EXPECT_TRUE(g.mesaje.back().text.startsWith("No variant could be drawn.\nA left out: "));
    EXPECT_FALSE(QFile::exists(tmp.filePath("nimic.quilv")));
}

TEST_F(TestDialog, FisierePeVarianta) {
    randuri({rand("A", 1), rand("B", 1), rand("C", 1)});
    auto& d = deschide();
    for (const auto& [k, c] : d.feluri)
        c->setChecked(false);
    d._fisiere();
    EXPECT_EQ(g.mesaje.back().text, "Tick at least one kind of file.");
    d.feluri.valoare("quilv")->setChecked(true);
    d._fisiere();
    // The host still has no folder to give, so the box counts as cancelled. The ticked kinds are
    // remembered even so.
    EXPECT_EQ(fereastra_variante::_setari()->value("variante/feluri").toString(), "quilv");
    EXPECT_EQ(g.start_dosar, QDir::homePath());
    g.dosar = tmp.path();
    d._fisiere();
    EXPECT_EQ(g.mesaje.back().fel, "informatie");
    // Three rows and one kind make three files. With no problem to report, the message is plain
    // information.
    EXPECT_EQ(g.mesaje.back().text, "3 files written in " + tmp.path() + ".");
    d.feluri.valoare("quilv")->setChecked(false);
    d.feluri.valoare("tap")->setChecked(true);
    // No post-processor anywhere: the built-in folder is an empty one.
    post::folder_kit_fortat = tmp.filePath("kit_gol");
    d._fisiere();
    // This override is shared by the whole process, so it is cleared right after the call, before
    // the checks and before other tests can see it.
    post::folder_kit_fortat.clear();
    // A list of problems turns the same message into a warning, even though the run itself went to
    // its end.
    EXPECT_EQ(g.mesaje.back().fel, "avertisment");
    EXPECT_EQ(g.mesaje.back().text, "0 files written in " + tmp.path() +
                                        ".\n\nCheck:\n• No postprocessor was found.");
}

TEST_F(TestDialog, InchidereaSalveaza) {
    randuri({rand("A", 1)});
    auto& d = deschide();
    d.show();
    // With the table's signals blocked the dialog is not told of the new text. It can be stored
    // only if closing reads the table again, which is what the step count before and after Esc
    // shows.
    QSignalBlocker b(d.tabel);
    d.tabel->item(0, 2)->setText("900");
    b.unblock();
    EXPECT_EQ(pasi(), 0);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(pasi(), 1);
    EXPECT_EQ(variante::randuri(*g.editor_.doc)[0].val.valoare("L"), "900");
}

// An empty variable cell shows the drawing's own formula in grey. The test looks at painted
// pixels, because the item's text itself stays empty.
TEST_F(TestDialog, GriInCeluleleGoale) {
    randuri({rand("A", 1, {{"H", "5"}})});
    auto& d = deschide();
    d.show();
    // No row may be selected or current, as highlight colours would change the pixels being
    // counted.
    d.tabel->clearSelection();
    d.tabel->setCurrentCell(-1, -1);
    QCoreApplication::processEvents();
    // The viewport is grabbed, not the whole table, because visualItemRect gives its rectangle in
    // viewport coordinates.
    const QImage img = d.tabel->viewport()->grab().toImage();
    auto gri = [&](int col) {
        const QRect r = d.tabel->visualItemRect(d.tabel->item(0, col));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Accepts a neutral grey around 0x8a (138): red from 99 to 177 and close to blue.
                // That takes in the softened edges of the letters and leaves out black text and
                // the white ground.
                if (std::abs(c.red() - 0x8a) < 40 && std::abs(c.red() - c.blue()) < 12 &&
                    c.red() < 200)
                    ++n;
            }
        return n;
    };
    img.save(captura("variante_gri.png"));
    EXPECT_GT(gri(2), 5);  // L empty: its formula in grey
    EXPECT_EQ(gri(4), 0);  // the text field has no grey value
}

} // namespace

namespace {

// The empty-state page and the import question as the user sees them.
TEST_F(TestDialog, Capturi) {
    // Replaces the door from SetUp, so the dialog opens on its page without a table.
    g.editor_._incarca(std::make_shared<model::Document>(), std::nullopt);
    auto& d = deschide();
    d.show();
    QCoreApplication::processEvents();
    const QImage gol = d.grab().toImage();
    EXPECT_EQ(gol.size(), QSize(560, 300));
    gol.save(captura("variante_gol.png"));
    // The box is built here but not run, so it can be shown and grabbed without waiting for an
    // answer.
    const auto m = comenzi::cutie_butoane(nullptr, "Import table", "The table already has 3 rows.",
                                          {"Replace them", "Add after them", "Cancel"});
    m->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(m->buttons().size(), 3);
    // The last text given must have the reject role, which is what lets Esc and the window's close
    // box count as Cancel.
    EXPECT_EQ(m->buttonRole(m->buttons().last()), QMessageBox::RejectRole);
    m->grab().save(captura("variante_intrebare.png"));
}

} // namespace
