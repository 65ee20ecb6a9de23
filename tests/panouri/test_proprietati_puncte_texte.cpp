// The points table shows each item's very text, numbers held as numbers
// included, and a typed cell holds what the point holds.

#include "proprietati.h"

#include "editor/editor.h"

namespace {

// Puts coordinate texts into a polyline, reads them back from the table, then types over the first
// cell and undoes it. The list pairs spellings of equal value, such as 1e3 and 1E3, so a cell that
// reformatted its number would fail.
const QStringList TEXTE = {
    "0",       "-0",    "0.0",  "-0.0", "2.0",   "1.50",   "1e3",
    "1E3",     "+1",    "0x10", "0.1",  "1e-05", "5e-324", "0.10000000000000001",
    "12.3456", "L/1000"};

class PuncteTexte : public ajutor::ProprietatiTest {
public:
    QString text(int r, int c) { return tab()->item(r, c)->text(); }
};

} // namespace

TEST_F(PuncteTexte, CellsShowTheTextsGivenAndTypedOnesComeBack) {
    const auto n = TEXTE.size();
    PuncteText puncte;
    // The second column is the list shifted by one and wrapped: row 15 holds L/1000 and 0.
    for (qsizetype i = 0; i < n; ++i)
        puncte.append(PunctText{TEXTE[i], TEXTE[(i + 1) % n], i % 2 ? "0" : "0.0"});
    deschide({ajutor::polilinie("P1", puncte, false)}, {"P1"}, {{"L", "300"}});
    ASSERT_TRUE(tab());
    ASSERT_EQ(tab()->rowCount(), n);
    for (int r = 0; r < n; ++r) {
        EXPECT_EQ(text(r, 0), TEXTE[r]);
        EXPECT_EQ(text(r, 1), TEXTE[(r + 1) % n]);
        EXPECT_EQ(text(r, 2), r % 2 ? "0" : "0.0");
    }
    for (const QString t : {"7.0", "-0", "1.50", "1e-05", "2.5"}) {
        ajutor::dublu_clic(*tab(), 0, 0);
        ajutor::scrie(*tab(), t);
        EXPECT_EQ(text(0, 0), f("P1").puncte[0][0]) << qPrintable(t);
        EXPECT_EQ(f("P1").puncte[0].value(1), TEXTE[1]);
    }
    // One undo step per typed text, five in all; the count must follow the list above.
    ed.anuleaza(5);
    EXPECT_EQ(text(0, 0), TEXTE[0]);
    EXPECT_EQ(f("P1").puncte, puncte);
}
