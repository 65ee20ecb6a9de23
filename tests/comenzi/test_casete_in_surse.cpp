// No code but the number box's own makes a number box: Qt's plain boxes cut
// what is typed into them ("1e9" becomes 19), and so do its number dialogs.
// The check reads the code without its comments and literals and takes
// every naming of a plain box's class for a box made, unless it only names
// a pointer, a reference, a member or a declaration: so a box made through
// a helper template, an alias or a subclass is found as a plain `new` is.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Whether the word that ends just before `i` is a number (0xFF'FF).
bool numar_inainte(const QString& text, qsizetype i) {
    qsizetype k = i;
    while (k > 0 && (text[k - 1].isLetterOrNumber() || text[k - 1] == u'_'))
        --k;
    return k < i && text[k].isDigit();
}

// `text` with its comments, string and character literals and its includes
// blanked out; the line breaks stay where they were.
QString doar_cod(const QString& text) {
    QString r = text;
    const qsizetype n = r.size();
    const auto sterge = [&r](qsizetype a, qsizetype b) {
        for (qsizetype k = a; k < b; ++k)
            if (r[k] != u'\n') r[k] = u' ';
    };
    bool inceput_de_rand = true;
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        const QChar d = i + 1 < n ? text[i + 1] : QChar();
        if (inceput_de_rand && c == u'#' &&
            QStringView(text).sliced(i + 1).trimmed().startsWith(QStringLiteral("include"))) {
            qsizetype j = i;
            // A directive goes on over escaped line breaks.
            while (j < n && (text[j] != u'\n' || (j > 0 && text[j - 1] == u'\\')))
                ++j;
            sterge(i, j);
            i = j;
            continue;
        }
        if (c == u'\n') {
            inceput_de_rand = true;
            ++i;
            continue;
        }
        if (!c.isSpace()) inceput_de_rand = false;
        if (c == u'/' && d == u'/') {
            qsizetype j = text.indexOf(u'\n', i);
            if (j < 0) j = n;
            sterge(i, j);
            i = j;
        } else if (c == u'/' && d == u'*') {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            sterge(i, j);
            i = j;
        } else if (c == u'R' && d == u'"' && !numar_inainte(text, i)) {
            // R"delim( ... )delim"
            const qsizetype p = text.indexOf(u'(', i + 2);
            const QString sfarsit = u')' + text.mid(i + 2, p - i - 2) + u'"';
            qsizetype j = p < 0 ? -1 : text.indexOf(sfarsit, p + 1);
            j = j < 0 ? n : j + sfarsit.size();
            sterge(i, j);
            i = j;
        } else if (c == u'"' || (c == u'\'' && !numar_inainte(text, i))) {
            // A quote inside a number (1'000) opens no literal; after a
            // prefix (u'x') it does.
            qsizetype j = i + 1;
            while (j < n && text[j] != c && text[j] != u'\n')
                j += text[j] == u'\\' ? 2 : 1;
            j = std::min(j + 1, n);
            sterge(i, j);
            i = j;
        } else {
            ++i;
        }
    }
    return r;
}

// The lines of `text` that make one of Qt's plain number boxes or dialogs.
QStringList cutii_simple(const QString& text) {
    // A plain box's class named as such ...
    static const QRegularExpression clasa(QStringLiteral(R"(\bQ(Double|Abstract)?SpinBox\b)"));
    // ... only to point at one, refer to one, reach a member of it or declare it.
    static const QRegularExpression dupa(QStringLiteral(R"(\s*(const\b\s*)?(\*|&|::))"));
    static const QRegularExpression declarata(
        QStringLiteral(R"(\bclass\s+Q(Double|Abstract)?SpinBox\s*;)"));
    static const QRegularExpression dialog(
        QStringLiteral(R"(QInputDialog::get(Int|Double)\b|QInputDialog::(Int|Double)Input\b)"));
    const QString cod = doar_cod(text);
    QStringList r;
    const auto adauga = [&](qsizetype unde) {
        const qsizetype rand = cod.left(unde).count(u'\n');
        const QString l =
            QString::number(rand + 1) + QStringLiteral(": ") +
            text.section(u'\n', static_cast<int>(rand), static_cast<int>(rand)).trimmed();
        if (!r.contains(l)) r << l;
    };
    for (auto it = clasa.globalMatch(cod); it.hasNext();) {
        const auto m = it.next();
        if (dupa.match(cod, m.capturedEnd(), QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            continue;
        bool declaratie = false;
        for (auto d = declarata.globalMatch(cod); d.hasNext();) {
            const auto k = d.next();
            declaratie |=
                k.capturedStart() <= m.capturedStart() && m.capturedEnd() <= k.capturedEnd();
        }
        if (!declaratie) adauga(m.capturedStart());
    }
    for (auto it = dialog.globalMatch(cod); it.hasNext();)
        adauga(it.next().capturedStart());
    return r;
}

} // namespace

// Every way a piece of code can make a plain box, the ones a pattern for
// `new` and a variable misses included, against the namings that make none.
TEST(CaseteInSurse, TheCheckFindsEveryWayToMakeAPlainBox) {
    struct Caz {
        const char* cod;
        QStringList gasite; // the lines found, as "number: line"
    };
    const Caz cazuri[] = {
        {"auto* s = new QDoubleSpinBox(this);", {"1: auto* s = new QDoubleSpinBox(this);"}},
        {"h = new QSpinBox;", {"1: h = new QSpinBox;"}},
        {"QSpinBox s;", {"1: QSpinBox s;"}},
        {"QDoubleSpinBox b(parent);", {"1: QDoubleSpinBox b(parent);"}},
        {"auto b = std::make_unique<QDoubleSpinBox>();",
         {"1: auto b = std::make_unique<QDoubleSpinBox>();"}},
        {"QDoubleSpinBox{}.value();", {"1: QDoubleSpinBox{}.value();"}},
        // subclasses, however their bases are written
        {"class X : public QSpinBox {", {"1: class X : public QSpinBox {"}},
        {"struct S : QDoubleSpinBox {", {"1: struct S : QDoubleSpinBox {"}},
        {"class Y\n    : public QWidget,\n      private QAbstractSpinBox {\n};",
         {"3: private QAbstractSpinBox {"}},
        // made by a helper, or through another name
        {"template <class T> T* fa(QWidget* p) { return new T(p); }\n"
         "auto* b = fa<QDoubleSpinBox>(this);",
         {"2: auto* b = fa<QDoubleSpinBox>(this);"}},
        {"using Caseta = QSpinBox;\nauto* c = new Caseta;", {"1: using Caseta = QSpinBox;"}},
        {"typedef QDoubleSpinBox Caseta;", {"1: typedef QDoubleSpinBox Caseta;"}},
        // Qt's number dialogs
        {"QInputDialog::getDouble(this, t, l, 1, 0, 9, 2, &ok);",
         {"1: QInputDialog::getDouble(this, t, l, 1, 0, 9, 2, &ok);"}},
        {"d.setInputMode(QInputDialog::IntInput);", {"1: d.setInputMode(QInputDialog::IntInput);"}},
        // namings that make nothing
        {"QDoubleSpinBox* s = nullptr;", {}},
        {"QDoubleSpinBox * s = nullptr;\nconst QSpinBox& r = *t;\nQSpinBox const* c = t;", {}},
        {"connect(s, &QSpinBox::valueChanged, this, f);", {}},
        {"b->setButtonSymbols(QAbstractSpinBox::NoButtons);", {}},
        {"for (auto* c : findChildren<QDoubleSpinBox*>())\n"
         "    qobject_cast<QSpinBox *>(c);",
         {}},
        {"class QSpinBox;\nauto* c = new comenzi::CasetaNumar(this);", {}},
        {"#include <QSpinBox>\n  #  include \"QDoubleSpinBox\"", {}},
        {"#define FA \\\n    new QSpinBox", {"2: new QSpinBox"}},
        {"// a plain new QSpinBox cuts what is typed\n/* QSpinBox s; */", {}},
        {"const char* t = \"new QSpinBox\";\nauto u = R\"x(QSpinBox s; \")x\";\nchar q = '\"';\n"
         "auto v = u'\"'; auto w = LR\"(QSpinBox s;)\";",
         {}},
        // what follows a comment or a literal is still read
        {"int n = 1'000; /* */ QSpinBox s;", {"1: int n = 1'000; /* */ QSpinBox s;"}},
        {"f(\"(\"); QSpinBox s;", {"1: f(\"(\"); QSpinBox s;"}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(cutii_simple(QString::fromUtf8(c.cod)), c.gasite) << c.cod;
}

TEST(CaseteInSurse, OnlyTheNumberBoxMakesNumberBoxes) {
    int citite = 0;
    QStringList gasite;
    for (QDirIterator it(QStringLiteral(QUILVANE_SURSE),
                         {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString cale = it.next();
        if (cale.contains(QStringLiteral("/comenzi/caseta_numar."))) continue;
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
        ++citite;
        for (const QString& l : cutii_simple(QString::fromUtf8(f.readAll())))
            gasite << cale + u':' + l;
    }
    EXPECT_GT(citite, 100);
    EXPECT_TRUE(gasite.isEmpty()) << gasite.join(u'\n').toStdString();
}
