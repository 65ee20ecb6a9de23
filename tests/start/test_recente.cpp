// The recent-drawings list: one entry per file whatever form its path was
// given in, at most ten, and vanished files dropped.

#include "comenzi/ajutor.h"
#include "start/recente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Recente : public ::testing::Test {
protected:
    SetariTemporare setari;
    QTemporaryDir dir;

    QString fisier(const QString& nume) {
        const QString c = dir.filePath(nume);
        QDir().mkpath(QFileInfo(c).absolutePath());
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
        return QFileInfo(c).canonicalFilePath();
    }
    static QString stocat() { return setari_program().value(recente::CHEIE).toString(); }
    static void stocheaza(const QString& text) { setari_program().setValue(recente::CHEIE, text); }
};

TEST_F(Recente, TheNewestComesFirstAndAtMostTenStay) {
    QStringList cai;
    for (int i = 1; i <= 11; ++i) {
        cai.prepend(fisier(QStringLiteral("d%1.quilv").arg(i)));
        recente::adauga(cai.first());
    }
    const QStringList l = recente::lista();
    ASSERT_EQ(l.size(), recente::MAXIM);
    EXPECT_EQ(l, cai.mid(0, 10));
    EXPECT_FALSE(l.contains(dir.filePath("d1.quilv")));
    // Adding one already listed moves it up instead of repeating it.
    recente::adauga(cai[5]);
    const QStringList m = recente::lista();
    EXPECT_EQ(m.size(), 10);
    EXPECT_EQ(m.first(), cai[5]);
    EXPECT_EQ(m.count(cai[5]), 1);
}

TEST_F(Recente, OtherFormsOfAPathNameTheSameEntry) {
    const QString a = fisier("sub/a.quilv");
    const QString b = fisier("b.quilv");
    recente::adauga(a);
    recente::adauga(b);
    ASSERT_TRUE(QFile::link(dir.filePath("sub"), dir.filePath("legatura")));
    ASSERT_TRUE(QFile::link(a, dir.filePath("scurtatura.quilv")));
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("sub")));
    const struct {
        const char* fel;
        QString cale;
    } forme[] = {
        {"relative", QStringLiteral("a.quilv")},
        {"dotted", dir.filePath("sub/../sub/./a.quilv")},
        {"through a linked folder", dir.filePath("legatura/a.quilv")},
        {"a link to the file", dir.filePath("scurtatura.quilv")},
    };
    for (const auto& f : forme) {
        recente::adauga(b);
        recente::adauga(f.cale);
        EXPECT_EQ(recente::lista(), QStringList({a, b})) << f.fel;
    }
    // Removing goes by the file, too.
    recente::scoate(QStringLiteral("./a.quilv"));
    EXPECT_EQ(recente::lista(), QStringList({b}));
    QDir::setCurrent(cwd);
#ifndef Q_OS_WIN
    // Letter case makes another file here.
    const QString mare = fisier("B.quilv");
    recente::adauga(mare);
    EXPECT_EQ(recente::lista(), QStringList({mare, b}));
#endif
}

TEST_F(Recente, VanishedFilesLeaveTheStoreOnlyWhenTheListIsRead) {
    const QString a = fisier("a.quilv");
    const QString b = fisier("b.quilv");
    const QString c = fisier("c.quilv");
    recente::adauga(c);
    recente::adauga(b);
    recente::adauga(a);
    // All there: nothing is written, not even in another layout.
    const QString text = QStringLiteral("[\"%1\" ,\"%2\",  \"%3\"]").arg(a, b, c);
    stocheaza(text);
    EXPECT_EQ(recente::lista(), QStringList({a, b, c}));
    EXPECT_EQ(stocat(), text);
    // A deleted file and a folder in its place go.
    QFile::remove(b);
    QFile::remove(c);
    QDir().mkpath(c);
    EXPECT_EQ(recente::lista(), QStringList({a}));
    EXPECT_EQ(recente::_citeste(), QStringList({a}));
    recente::goleste();
    EXPECT_EQ(stocat(), "[]");
    EXPECT_TRUE(recente::lista().isEmpty());
}

TEST_F(Recente, AnUnreadableStoreReadsAsNoEntries) {
    const QString a = fisier("a.quilv");
    for (const char* rau : {"not json", "{\"a\": 1}", "", "[1, null"}) {
        stocheaza(QString::fromUtf8(rau));
        EXPECT_TRUE(recente::_citeste().isEmpty()) << rau;
    }
    stocheaza(QStringLiteral("[1, \"%1\", null, [\"x\"]]").arg(a));
    EXPECT_EQ(recente::_citeste(), QStringList({a}));
    // The next write keeps only the texts, names beyond ASCII intact.
    const QString u = fisier(QStringLiteral("u\u0219\u0103.quilv"));
    recente::adauga(u);
    EXPECT_EQ(recente::_citeste(), QStringList({u, a}));
}

} // namespace
