// The help texts, judged by Python's HTML parser in both languages, the
// choice of language, and the help dialog's parts.

#include "ajutor/ajutor.h"
#include "ajutor/logo.h"
#include "comenzi/ajutor.h"
#include "limbi/limbi.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// Order matters: the judge's list must equal this one item by item, and the test uses positions 40
// and 41 to bracket the formulas section. Entries are in HTML source form, hence the &gt;. The
// last heading comes from the assistant's text, which is appended to the help.
const QStringList TITLURI_EN = {
    "The tools", "Parametric", "The Parametric dock", "The top bar", "Aligning with keys",
    "Selecting:", "Colors:", "Grouping:", "Getting started:", "Guided examples",
    "Find command (Ctrl+F):", "Shortcuts (Tools &gt; Keyboard Shortcuts):", "Rectangle (F6):",
    "Ellipse (F7):", "Groups (Ctrl+G):", "Stretch on one side only:", "Outline:", "Layers:",
    "Weld, trim, intersect on lines:", "Length:", "Node mode:", "Text:",
    "Nesting, linked parts and several sheets:", "Hints at cursor:", "Language:", "CAM",
    "Machines and postprocessors:", "2.5D relief", "CAM on layers and templates:",
    "Cutting order", "Part list from a table", "Texts in parts", "Variants from a table",
    "Write to us:", "New version:", "Nesting, fast engine:", "Nesting, rectangular parts:",
    "Nesting", "Snapping", "Locked distances:", "Formulas:", "Moving, rotating, copies:",
    "Ready-made shapes", "Point mode", "Corners:", "The panels on the right", "Dimensions:",
    "Images:", "Background:", "Files:", "PDF / SVG / EPS / PNG", "AI Assistant"};

// It runs parallel to the English list, so a section added to one needs its counterpart at the
// same index here.
const QStringList TITLURI_RO = {
    "Uneltele", "Parametric", "Docherul Parametric", "Bara de sus", "Aliniere cu tastele",
    "Alegere:", "Culorile:", "Grupare:", "Inceputul:", "Exemple ghidate",
    "Cauta comanda (Ctrl+F):", "Scurtaturi (Unelte &gt; Scurtaturi de tastatura):",
    "Dreptunghi (F6):", "Elipsa (F7):", "Grupuri (Ctrl+G):", "Lungesti doar pe o parte:",
    "Contur:", "Layere:", "Weld, trim, intersect pe linii:", "Lungime:", "Modul puncte:",
    "Text:", "Nesting, piese legate si mai multe placi:", "Indicii la cursor:", "Limba:", "CAM",
    "Masini si postprocesoare:", "Relief 2.5D", "CAM pe layere si sabloane:",
    "Ordinea de taiere", "Lista de piese din tabel", "Textele din piese", "Variante din tabel",
    "Scrie-ne:", "Versiune noua:", "Nesting, motorul rapid:", "Nesting, piese dreptunghiulare:",
    "Nesting", "Prinderea", "Distante blocate:", "Formule:", "Mutare, rotire, copii:",
    "Forme gata", "Modul puncte", "Colturi:", "Panourile din dreapta", "Cote:", "Imagini:",
    "Fundal:", "Fisiere:", "PDF / SVG / EPS / PNG", "Asistent AI"};

// Python's reading of the help: its headings and the rules it breaks.
QJsonObject judecata(const QString& html) {
    // The directory is deleted when the function returns, so the script has to finish reading
    // within this call.
    QTemporaryDir dir;
    QFile f(dir.filePath("ajutor.html"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(html.toUtf8());
    f.close();
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON),
            {QStringLiteral(QUILVANE_TESTE_AJUTOR "/judecator_ajutor.py"), f.fileName()});
    // The wait also fails when the interpreter cannot be started.
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Output that is not JSON becomes an empty object. Its error list then looks empty, but the
    // comparison of headings still fails.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList texte(const QJsonArray& a) {
    QStringList r;
    for (const auto& v : a)
        r << v.toString();
    return r;
}

// The language of the run, for the life of the object.
struct Limba {
    // The variable belongs to the whole process and is set before _descarca, so a text asked for
    // afterwards is chosen by the new code.
    explicit Limba(const char* cod) {
        qputenv(limbi::VARIABILA_MEDIU, cod);
        limbi::_descarca();
    }
    // English is put back as a fixed value, not the value found at the start, because the other
    // tests compare English texts.
    ~Limba() {
        qputenv(limbi::VARIABILA_MEDIU, "en");
        limbi::_descarca();
    }
};

} // namespace

TEST(Ajutor, AmbeleLimbiTreculDeJudecatorCuTitlurileInOrdine) {
    // The sizes are asserted first, since the loop below indexes the lists directly.
    ASSERT_EQ(TITLURI_EN.size(), 52);
    ASSERT_EQ(TITLURI_RO.size(), 52);
    const struct {
        QString html;
        QStringList titluri;
        const char* formule;
    } cazuri[] = {
        {ajutor::AJUTOR_EN() + u'\n' + ajutor::AI_EN(), TITLURI_EN, "(edges: <code>"},
        {ajutor::AJUTOR_RO() + u'\n' + ajutor::AI_RO(), TITLURI_RO, "(margini: <code>"},
    };
    // The help and the assistant's text are joined by one line break, which is part of the 51
    // breaks expected between 52 paragraphs.
    for (const auto& c : cazuri) {
        const QJsonObject j = judecata(c.html);
        EXPECT_EQ(texte(j["erori"].toArray()), QStringList());
        EXPECT_EQ(texte(j["titluri"].toArray()), c.titluri);
        // The edges' keys, joined, inside the formulas section.
        const QString chei = QString::fromLatin1(c.formule) +
                             QStringLiteral("st, dr, jos, sus, lat, inalt, mx, my</code>)");
        // A missing text gives -1, which fails the first comparison below even if the heading is
        // missing too.
        const qsizetype la = c.html.indexOf(chei);
        EXPECT_GT(la, c.html.indexOf("<p><b>" + c.titluri[40] + "</b>"));
        EXPECT_LT(la, c.html.indexOf("<p><b>" + c.titluri[41] + "</b>"));
        // One paragraph a line.
        EXPECT_EQ(c.html.count(u'\n'), 51);
    }
    // About the size the outline asks of each language.
    EXPECT_GT(ajutor::AJUTOR_EN().toUtf8().size(), 22000);
    // Sizes are in UTF-8 bytes and leave out the assistant's part.
    EXPECT_GT(ajutor::AJUTOR_RO().toUtf8().size(), 22000);
}

// Only "ro" selects Romanian; German, Polish and Portuguese all get the English help.
TEST(Ajutor, RomanaPentruRoEnglezaPentruRestSiAsistentulUltimul) {
    const struct {
        const char* cod;
        bool romana;
    } cazuri[] = {{"ro", true}, {"en", false}, {"de", false}, {"pl", false}, {"pt", false}};
    for (const auto& c : cazuri) {
        // The object must exist before the text is asked for. It dies at the end of each pass, so
        // each case starts from English again.
        Limba l(c.cod);
        const QString t = ajutor::text_ajutor();
        EXPECT_EQ(t.startsWith("<p><b>Uneltele</b>"), c.romana) << c.cod;
        EXPECT_TRUE(t.endsWith((c.romana ? ajutor::AI_RO() : ajutor::AI_EN()))) << c.cod;
    }
}

TEST(Ajutor, DialogulCuSiglaCareDeschideDespre) {
    // The callback holds this counter by reference, so it is declared ahead of the dialog and
    // counts both ways of opening the start window: logo and button.
    int despre = 0;
    QWidget fereastra;
    const auto d = ajutor::dialog(&fereastra, [&] { ++despre; });
    EXPECT_EQ(d->windowTitle(), "Quilvane - how it works");
    EXPECT_EQ(d->size(), QSize(620, 640));
    auto* text = d->findChild<QTextBrowser*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().startsWith("The tools on the left"));
    auto* sigla = d->findChild<QLabel*>("sigla");
    ASSERT_NE(sigla, nullptr);
    EXPECT_EQ(sigla->toolTip(), "Click = the big start window");
    EXPECT_EQ(sigla->pixmap().size(), QSize(72, 72));
    d->show();
    QTest::mouseClick(sigla, Qt::LeftButton);
    EXPECT_EQ(despre, 1);
    // Buttons are found by their English label. If the label changes, nothing is clicked and the
    // counter stays at 1.
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == "About Quilvane") QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(despre, 2);
    // Opening the start window must leave the help open.
    EXPECT_TRUE(d->isVisible());
    d->grab().save(captura("ajutor.png"));
    for (auto* b : d->findChildren<QPushButton*>())
        if (b->text() == "Close") QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    // Close ends the dialog as accepted, not as rejected.
    EXPECT_EQ(d->result(), QDialog::Accepted);
}
