// API keys: the stored form, and the per-user protection behind it.

#include "ajutor.h"

#include "ai/ai_furnizori.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ai_furnizori;
using ajutor_ai::Variabila;

namespace {

// A home of the test's own, where the per-user key lives.
struct Acasa {
    QTemporaryDir dir;
    Variabila home{"HOME", dir.path().toUtf8()};
    Variabila local{"LOCALAPPDATA", "", true};
    QString cheie() const { return dir.filePath("Halvorin/Quilvane/ai_cheie.bin"); }
};

} // namespace

TEST(Chei, DusIntorsCuLitereNeAsciiFaraCheiaInClar) {
    Acasa a;
    const QString cheie = QStringLiteral("sk-test-Ăîșț-€-😀-0123456789");
    const QString stocat = ascunde(cheie);
    ASSERT_TRUE(stocat.startsWith("dp:"));
    EXPECT_FALSE(stocat.contains("sk-test"));
    EXPECT_FALSE(QByteArray::fromBase64(stocat.mid(3).toLatin1()).contains("sk-test"));
    EXPECT_EQ(arata(stocat), cheie);
    // A fresh nonce every time: the same key never gives the same text twice.
    EXPECT_NE(ascunde(cheie), stocat);

    struct stat st {};
    ASSERT_EQ(::stat(a.cheie().toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(a.dir.filePath("Halvorin/Quilvane").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(Chei, CeNuSePoateDezvaluiDaTextulGol) {
    Acasa a;
    const QString stocat = ascunde("sk-test-flip");
    ASSERT_TRUE(stocat.startsWith("dp:"));
    QByteArray b = QByteArray::fromBase64(stocat.mid(3).toLatin1());
    for (const qsizetype i : {qsizetype(0), qsizetype(15), b.size() - 1}) {
        QByteArray c = b;
        c[i] = static_cast<char>(c[i] ^ 0x01);
        EXPECT_EQ(arata("dp:" + QString::fromLatin1(c.toBase64())), "") << i;
    }
    const struct {
        const char* stocat;
    } cazuri[] = {{""},       {"dp:"},     {"dp:!!not base64!!"}, {"sk-test-plain"},
                  {"b6:%%%"}, {"dp:QUJD"}, {"xx:c2stdGVzdA=="}};
    for (const auto& c : cazuri)
        EXPECT_EQ(arata(QString::fromLatin1(c.stocat)), "") << c.stocat;
    EXPECT_EQ(ascunde(""), "");
    // Bytes that are not UTF-8 give no key either.
    EXPECT_EQ(arata("b6:" + QString::fromLatin1(QByteArray("\xff\xfe", 2).toBase64())), "");
    EXPECT_EQ(arata("dp:" + QString::fromLatin1(_dpapi(QByteArray("\xc3", 1), true).toBase64())),
              "");
}

TEST(Chei, FormaVecheB6SeCiteste) {
    Acasa a;
    EXPECT_EQ(
        arata("b6:" + QString::fromLatin1(QStringLiteral("sk-test-veche-ș").toUtf8().toBase64())),
        QStringLiteral("sk-test-veche-ș"));
}

TEST(Chei, AltUtilizatorSauOCheieStricataNuDezvaluie) {
    QString stocat;
    QString cale;
    {
        Acasa a;
        stocat = ascunde("sk-test-other-home");
        cale = a.cheie();
        ASSERT_TRUE(stocat.startsWith("dp:"));
        // Another home: another key, and the stored text stays sealed.
        {
            Acasa b;
            EXPECT_EQ(arata(stocat), "");
            // Revealing makes no key.
            EXPECT_FALSE(QFile::exists(b.cheie()));
        }
        EXPECT_EQ(arata(stocat), "sk-test-other-home");

        // A key others may read is no key.
        ASSERT_EQ(::chmod(cale.toUtf8().constData(), 0644), 0);
        EXPECT_EQ(arata(stocat), "");
        EXPECT_EQ(ascunde("sk-test-x"), "");
        ASSERT_EQ(::chmod(cale.toUtf8().constData(), 0600), 0);
        EXPECT_EQ(arata(stocat), "sk-test-other-home");

        // A key of the wrong length.
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("x");
        f.close();
        EXPECT_EQ(arata(stocat), "");
    }
}

TEST(Chei, CheiaCareNuSePoateScrieDaTextulGol) {
    Acasa a;
    // A folder where the key file should be: no rights would not stop root.
    ASSERT_TRUE(QDir().mkpath(a.cheie()));
    EXPECT_EQ(ascunde("sk-test-cannot"), "");
    EXPECT_THROW(_dpapi("x", true), std::system_error);
}
