// No code but the number box's own makes a number box: Qt's plain boxes cut
// what is typed into them ("1e9" becomes 19), and so do its number dialogs.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The lines of `text` that make one of Qt's plain number boxes or dialogs.
QStringList cutii_simple(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(new\s+Q(Double)?SpinBox\b|\bQ(Double)?SpinBox\s+[A-Za-z_]\w*\s*[;({=]|)"
        R"(make_(unique|shared)<\s*Q(Double)?SpinBox\s*>|public\s+Q(Double)?SpinBox\b|)"
        R"(QInputDialog::get(Int|Double)\b|QInputDialog::(Int|Double)Input\b)"));
    QStringList r;
    const QStringList linii = text.split(u'\n');
    for (qsizetype i = 0; i < linii.size(); ++i) {
        const QString l = linii[i].trimmed();
        if (l.startsWith(QStringLiteral("//"))) continue;
        if (re.match(l).hasMatch()) r << QString::number(i + 1) + QStringLiteral(": ") + l;
    }
    return r;
}

} // namespace

TEST(CaseteInSurse, TheCheckFindsEveryWayToMakeAPlainBox) {
    for (const char* t :
         {"auto* s = new QDoubleSpinBox(this);", "h = new QSpinBox;", "QSpinBox s;",
          "QDoubleSpinBox b(parent);", "auto b = std::make_unique<QDoubleSpinBox>();",
          "class X : public QSpinBox {", "QInputDialog::getDouble(this, t, l, 1, 0, 9, 2, &ok);",
          "d.setInputMode(QInputDialog::IntInput);"})
        EXPECT_EQ(cutii_simple(QString::fromLatin1(t)).size(), 1) << t;
    for (const char* t : {"QDoubleSpinBox* s = nullptr;", "connect(s, &QSpinBox::valueChanged,",
                          "auto* c = new comenzi::CasetaNumar(this);", "#include <QSpinBox>",
                          "// a plain new QSpinBox cuts what is typed"})
        EXPECT_TRUE(cutii_simple(QString::fromLatin1(t)).isEmpty()) << t;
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
