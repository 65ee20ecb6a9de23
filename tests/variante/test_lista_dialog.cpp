// The Import Part List dialog: column items, presets, refresh, the piece
// limit, the text size modes and what OK remembers.

#include "ajutor.h"
#include "comenzi/ajutor.h"

#include "variante/lista_piese.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

using namespace lista_piese;

namespace {

// Drives the part list dialog through its widgets, without showing it, and checks the preview, the
// summary, the OK button and the stored settings. Each test opens DialogListaPiese on a table,
// changes a combo box, check box or field, and reads the refreshed list and labels. Accepting
// through _ok writes the settings that the next dialog starts from, while reject leaves them
// alone. The fixture's SetariTemporare is built anew for each test, and usi is the usual table,
// with a header and two parts.
class Dialog : public ::testing::Test {
protected:
    SetariTemporare setari;
    variante::Tabel usi = {{"Name", "Length", "Width", "Qty", "Notes"},
                           {"Door", "600", "2000", "2", "hinges"},
                           {"Shelf", "500", "300", "1", ""}};
};

TEST_F(Dialog, Litere) {
    // The numbering has no zero digit: 26 single letters take 0 to 25, the 676 pairs take 26 to
    // 701, and 702 starts the three-letter names.
    const std::pair<int, QString> c[] = {{0, "A"},  {25, "Z"},  {26, "AA"},   {27, "AB"},
                                         {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [i, l] : c)
        EXPECT_EQ(_litera(i), l) << i;
}

TEST_F(Dialog, ColoaneSiGhicite) {
    variante::Tabel t = usi;
    // The longest row decides the number of columns, not the header: 28 columns plus the leading
    // "(none)" item make 29.
    t[1].resize(28);
    DialogListaPiese d(t, "<img src=x>.csv", nullptr, "Doors_text");
    QComboBox* n = d.c.valoare("nume");
    ASSERT_EQ(n->count(), 29);
    EXPECT_EQ(n->itemText(0), "(none)");
    // A required column asks for a choice where an optional one offers "(none)".
    EXPECT_EQ(d.c.valoare("latime")->itemText(0), "(choose a column)");
    EXPECT_EQ(n->itemText(1), "A · Name");
    // Item 0 is the empty choice, so item 6 is column 5, letter F. It has no header text, and the
    // letter stands alone.
    EXPECT_EQ(n->itemText(6), "F");
    EXPECT_EQ(n->itemText(28), "AB");
    EXPECT_EQ(n->currentIndex(), 1);
    // Combo indexes are one above the column numbers: Length is column 1 and sits at index 2.
    EXPECT_EQ(d.c.valoare("lungime")->currentIndex(), 2);
    EXPECT_EQ(d.c.valoare("latime")->currentIndex(), 3);
    EXPECT_TRUE(d.antet->isChecked());
    EXPECT_EQ(d.lista.size(), 2u);
    EXPECT_TRUE(d.b_ok->isEnabled());
    // Quantities 2 and 1 add up to 3 pieces from 2 rows.
    EXPECT_EQ(d.rezumat->text(), "2 parts, 3 pieces.");
    EXPECT_EQ(d.prev->rowCount(), 2);
    EXPECT_EQ(d.prev->item(0, 4)->text(), "hinges");
    EXPECT_FALSE(d.prev->isColumnHidden(4));
    // The file's name is shown as text.
    EXPECT_TRUE(d.findChildren<QLabel*>().first()->text().contains("&lt;img src=x&gt;.csv"));
    EXPECT_EQ(d.info_text->textFormat(), Qt::PlainText);
    EXPECT_EQ(d.info_text->text(), "The texts go on the layer “Doors_text”, inside each part: "
                                   "they move with it at nesting and are not cut.");
    // A prefix made only of spaces counts as empty, so the name stays as it was.
    d.prefix->setText("   ");
    EXPECT_EQ(d.lista[0].nume, "Door");
    d.prefix->setText("C1_");
    EXPECT_EQ(d.lista[0].nume, "C1_Door");
    EXPECT_EQ(d.prev->item(0, 0)->text(), "C1_Door");
    // Going back to the empty choice takes away a required size, which must empty the preview and
    // block OK.
    d.c.valoare("lungime")->setCurrentIndex(0);
    EXPECT_FALSE(d.b_ok->isEnabled());
    EXPECT_EQ(d.rezumat->text(),
              "<span style='color:#c0392b'>Choose the columns with the width and the height.</span>");
    EXPECT_EQ(d.prev->rowCount(), 0);
}

TEST_F(Dialog, LimitaSiErori) {
    // 5000 pieces is the last accepted total; the same row with 5001 is refused below.
    variante::Tabel t = {{"Name", "L", "l", "Qty"}, {"A", "10", "10", "5000"}};
    {
        DialogListaPiese d(t, "t.csv", nullptr, "T_text");
        EXPECT_TRUE(d.b_ok->isEnabled());
    }
    t[1][3] = "5001";
    for (int i = 0; i < 7; ++i)
        t.append({"R", "x", "1"});
    DialogListaPiese d(t, "t.csv", nullptr, "T_text");
    EXPECT_FALSE(d.b_ok->isEnabled());
    const QString s = d.rezumat->text();
    // The limit message comes first, then the row errors. The header is row 1 and part A is row 2,
    // so the first bad row is row 3.
    EXPECT_TRUE(s.startsWith("1 part, 5001 pieces. <span style='color:#c0392b'>At most 5000 "
                             "pieces at once.</span><br><span style='color:#c0392b'>Row 3:"));
    // Seven rows fail, six are listed, and the ellipsis stands for the rest.
    EXPECT_EQ(s.count("Row "), 6);
    EXPECT_TRUE(s.endsWith("<br>…</span>"));
    // Without a header: no notes column hides the preview's column; no text disables the size.
    DialogListaPiese f({{"A", "10", "10"}}, "f.csv", nullptr, "F_text");
    EXPECT_FALSE(f.antet->isChecked() && f.lista.size() == 1);
    // There is no notes column, so without names nothing is left to write: the size controls are
    // disabled and the info text is emptied.
    f.scrie_nume->setChecked(false);
    EXPECT_TRUE(f.prev->isColumnHidden(4));
    EXPECT_FALSE(f.marime->isEnabled());
    EXPECT_FALSE(f.h_text->isEnabled());
    EXPECT_TRUE(f.info_text->text().isEmpty());
}

TEST_F(Dialog, ModurileDeMarimeSiMemoria) {
    {
        DialogListaPiese d(usi, "u.csv", nullptr, "U_text");
        EXPECT_EQ(d.marime->currentIndex(), 0);
        EXPECT_EQ(d.h_text->value(), 80);
        EXPECT_EQ(d._eticheta_h->text(), "Maximum height");
        // Both size modes share one field, yet each keeps its own value: 35 typed in mode 1 must
        // not replace the 80 of mode 0.
        d.marime->setCurrentIndex(1);
        EXPECT_EQ(d.h_text->value(), 20);
        EXPECT_EQ(d._eticheta_h->text(), "Text height");
        d.h_text->setValue(35);
        d.marime->setCurrentIndex(0);
        EXPECT_EQ(d.h_text->value(), 80);
        d.prefix->setText(" P_ ");
        d.asezare->setCurrentIndex(2);
        d.c.valoare("nume")->setCurrentIndex(0);
        d._ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    auto s = _setari();
    // Both heights are stored under their own keys, including the one whose mode was not active at
    // OK.
    EXPECT_EQ(s->value("lista_piese/h_text").toDouble(), 35);
    EXPECT_EQ(s->value("lista_piese/h_max").toDouble(), 80);
    EXPECT_EQ(s->value("lista_piese/prefix").toString(), "P_");
    // The name column was set to "(none)", so it has no entry. The columns stored below count from
    // 0, unlike the combo indexes.
    EXPECT_EQ(s->value("lista_piese/harta").toString(),
              R"({"latime": "Width", "lungime": "Length", "buc": "Qty", "text": "Notes"})");
    EXPECT_EQ(s->value("lista_piese/coloane").toString(),
              R"({"latime": 2, "lungime": 1, "buc": 3, "text": 4})");
    // The next opening starts from what was remembered.
    DialogListaPiese d(usi, "u.csv", nullptr, "U_text");
    EXPECT_EQ(d.prefix->text(), "P_");
    EXPECT_EQ(d.asezare->currentIndex(), 2);
    // Nothing was remembered for the name, so it is guessed again from the header text "Name".
    EXPECT_EQ(d.c.valoare("nume")->currentIndex(), 1);
    // OK without a header keeps the remembered header texts.
    d.antet->setChecked(false);
    d.c.valoare("lungime")->setCurrentIndex(3);
    d._ok();
    // Only the column numbers are updated here. Index 3 stores column 2 for lungime, the same
    // column as latime, as one column may serve both sizes.
    EXPECT_EQ(_setari()->value("lista_piese/harta").toString(),
              R"({"latime": "Width", "lungime": "Length", "buc": "Qty", "text": "Notes"})");
    EXPECT_EQ(_setari()->value("lista_piese/coloane").toString(),
              R"({"nume": 0, "latime": 2, "lungime": 2, "buc": 3, "text": 4})");
}

TEST_F(Dialog, SetariCititeCuGrija) {
    // The settings hold broken values on purpose: text that is not JSON, an array where an object
    // belongs, and indexes out of range. The dialog must still open with valid choices and fall
    // back to guessing the columns.
    auto s = _setari();
    s->setValue("lista_piese/harta", "not json");
    s->setValue("lista_piese/coloane", "[1, 2]");
    s->setValue("lista_piese/asezare", -1);
    s->setValue("lista_piese/marime_text", 3);
    s->setValue("lista_piese/prefix", "X");
    s.reset();
    {
        DialogListaPiese d(usi, "u.csv", nullptr, "U_text");
        EXPECT_EQ(d.asezare->currentIndex(), 2);
        EXPECT_EQ(d.marime->currentIndex(), 1);
        EXPECT_EQ(d.c.valoare("lungime")->currentIndex(), 2);
        d.prefix->setText("changed");
        d.reject();
    }
    // Cancelling stores nothing, so the earlier prefix survives the edit.
    EXPECT_EQ(_setari()->value("lista_piese/prefix").toString(), "X");
}

} // namespace
