/*
 * Checks the formula help text shown to users and the two style sheets that mark a formula or an
 * error in a field. The help is read in English first and then built from a translation table
 * written to a temporary folder, with its edge placeholder filled in both cases. The styles are
 * judged by rendering real line edits.
 */
#include "ajutor.h"
#include "limbi/limbi.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdlib>

using panouri::AJUTOR_FORMULE;

namespace {

const char* const SURSA = "Type a number or a formula, e.g.:\n"
                          "  L - 2*gr        (variables from the left)\n"
                          "  D1.w / 2        (dimension of another shape: D1.x, D1.w, D1.r ...)\n"
                          "  D1.dr + 10      (edges of any shape: {margini})\n"
                          "  max(L, 300)     (min max abs round sqrt sin cos tan, pi)\n"
                          "Enter = apply. Blue field = formula.";

// A language table of the test's own for the help text, loaded as the
// language of the run, and English again afterwards.
class Limba : public ::testing::Test {
public:
    // The destructor body runs before the members go, so the forced folder is cleared while this
    // directory still exists.
    QTemporaryDir dir;
    void incarca(const QString& traducere) {
        QFile f(dir.filePath("ro.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{SURSA, traducere}}).toJson());
        // Closing flushes the buffered JSON; the load below would otherwise read an incomplete
        // file.
        f.close();
        limbi::folder_fortat = dir.path();
        limbi::incarca("ro");
    }
    ~Limba() override {
        limbi::folder_fortat.clear();
        limbi::_descarca();
    }
};

} // namespace

TEST(Constante, FormulaHelpInEnglish) {
    const QStringList linii = AJUTOR_FORMULE().split('\n');
    ASSERT_EQ(linii.size(), 6);
    EXPECT_EQ(linii[0], "Type a number or a formula, e.g.:");
    EXPECT_EQ(linii[3],
              "  D1.dr + 10      (edges of any shape: st, dr, jos, sus, lat, inalt, mx, my)");
    EXPECT_EQ(linii[5], "Enter = apply. Blue field = formula.");
    // The search finds the first of the two blanks before the bracket, so 2 is added: 16 + 2 = 18
    // for the "L - 2*gr" line.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(linii[i].indexOf("  (") + 2, 18) << i; // the notes in one column
    EXPECT_EQ(&AJUTOR_FORMULE(), &AJUTOR_FORMULE());
}

TEST_F(Limba, HelpTranslatedWithTheEdgesFilled) {
    incarca("Scrieți un număr sau o formulă:\n  D1.dr + 10      (marginile: {margini})");
    EXPECT_EQ(panouri::_ajutor_formule(),
              "Scrieți un număr sau o formulă:\n"
              "  D1.dr + 10      (marginile: st, dr, jos, sus, lat, inalt, mx, my)");
    // A translation naming another placeholder: the English text, filled.
    incarca("Scrieți un număr: {laturi}");
    EXPECT_EQ(panouri::_ajutor_formule(), AJUTOR_FORMULE());
    EXPECT_TRUE(panouri::_ajutor_formule().contains("(edges of any shape: st, dr, jos"));
}

TEST(Constante, FieldStylesPaintAsTheirColours) {
    qApp->setStyleSheet(tema::QSS);
    struct Caz {
        const QString& stil;
        const char* fundal;
        std::optional<QColor> text; // none: the default
    };
    // An unstyled field under the same application sheet supplies the default text colour.
    QLineEdit implicit;
    implicit.ensurePolished();
    const Caz cazuri[] = {{panouri::STIL_FORMULA, "#e6f0ff", QColor("#0b3d91")},
                          {panouri::STIL_EROARE, "#ffe5e5", std::nullopt}};
    for (const Caz& c : cazuri) {
        QLineEdit e;
        e.setStyleSheet(c.stil);
        e.resize(120, 26);
        e.ensurePolished();
        // The middle of an empty 120 x 26 field shows background only, neither border nor text.
        EXPECT_EQ(pictura(e).pixelColor(60, 13), QColor(c.fundal)) << c.fundal;
        EXPECT_EQ(e.palette().color(QPalette::Text),
                  c.text.value_or(implicit.palette().color(QPalette::Text)));
    }
    // The sheet belongs to the whole application, so it is removed for the tests that follow.
    qApp->setStyleSheet(QString());
}
