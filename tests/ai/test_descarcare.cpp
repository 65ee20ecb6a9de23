// The model's files and its resumable, verified download.

#include "ajutor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ai_local;
using ajutor_ai::Local;
using ajutor_ai::model;
using ajutor_ai::server;
using ajutor_ai::Variabila;
using fals::Cerere;
using fals::Raspuns;

namespace {

// Ways the site can answer. Scurt and Lung get the length wrong, while Stricat keeps the length
// and changes one bit, so only the checksum can notice it.
enum class Site { Bun, FaraRange, Scurt, Lung, Stricat, Lipsa };

// The download site: honours "Range: bytes=N-" unless told otherwise.
void site(Site fel) {
    // Each call starts a new record, so cereri()[0] is the first request to the site in its
    // current form.
    server().goleste();
    server().trateaza([fel](const Cerere& c) {
        if (fel == Site::Lipsa) return Raspuns::text(404, "Not Found", "gone");
        QByteArray corp = model();
        // Flips the lowest bit of the middle byte. The size stays right, so the download gets as
        // far as the checksum.
        if (fel == Site::Stricat)
            corp[corp.size() / 2] = static_cast<char>(corp[corp.size() / 2] ^ 1);
        if (fel == Site::Lung) corp += QByteArray(5000, 'z');
        qint64 de_la = 0;
        const QByteArray r = c.antet("Range");
        // Example: "bytes=1500000-" loses its first 6 characters and the final dash, leaving
        // 1500000. Only this open-ended form is understood.
        if (fel != Site::FaraRange && r.startsWith("bytes="))
            de_la = r.mid(6).chopped(1).toLongLong();
        Raspuns x;
        // Without an offset the answer is a plain 200 with the whole body. FaraRange always ends
        // up here, even when a range was asked for.
        x.stare = de_la ? 206 : 200;
        x.motiv = de_la ? "Partial Content" : "OK";
        x.antete = {{"Content-Type", "application/octet-stream"}};
        x.corp = corp.mid(de_la);
        if (fel == Site::Scurt) {
            // The server announces the whole rest but closes at half of it.
            x.lungime = x.corp.size();
            x.corp = x.corp.left(x.corp.size() / 2);
        }
        return x;
    });
}

QString parte() {
    return cale_model() + ".part";
}

// Needs a live Local, whose temporary folder dosar() points into. The file is closed on return, so
// descarca() finds all the bytes. A failed ASSERT leaves only this function, not the test.
void scrie_parte(const QByteArray& b) {
    ASSERT_TRUE(QDir().mkpath(dosar()));
    QFile f(parte());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// A missing file and an empty one both give an empty array, so the tests check existence
// separately.
QByteArray citeste(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when nothing was thrown. An exception that is not an Eroare passes through and fails the
// test.
QString mesaj(const std::function<void()>& f) {
    try {
        f();
    } catch (const Eroare& e) {
        return e.mesaj();
    }
    return {};
}

// Collects the running totals and checks that each call names the full size. The callback holds a
// pointer to this object, which must therefore outlive the download.
struct Progres {
    std::vector<int64_t> are;
    std::function<void(int64_t, int64_t)> fn() {
        return [this](int64_t a, int64_t t) {
            EXPECT_EQ(t, MARIME());
            are.push_back(a);
        };
    }
};

} // namespace

TEST(FisiereModel, DosarulProgramulSiInstalarea) {
    Local l;
    EXPECT_EQ(dosar(), QDir(l.dir.path()).filePath("Halvorin/Quilvane AI"));
    EXPECT_EQ(cale_model(), QDir(dosar()).filePath("quilvane-ai-4b-Q4_K_M.gguf"));
    EXPECT_EQ(FISIER, "quilvane-ai-4b-Q4_K_M.gguf");
    EXPECT_EQ(MODEL, "quilvane-ai");
    EXPECT_EQ(CONTEXT, 16384);
    {
        // An empty LOCALAPPDATA counts as not set, and the folder falls back to the home
        // directory.
        Variabila gol("LOCALAPPDATA", "");
        EXPECT_EQ(dosar(), QDir(QDir::homePath()).filePath("Halvorin/Quilvane AI"));
    }
    ASSERT_TRUE(motor());
    EXPECT_EQ(*motor(), QDir(QUILVANE_LLAMA_FALS).filePath("llama-server"));

    // A QUILVANE_LLAMA folder without the program: the search goes on.
    Local fara(false);
    EXPECT_FALSE(motor());
    // An empty home makes sure that the first search finds nothing. The program appears only with
    // the file created below.
    QTemporaryDir acasa;
    Variabila home("HOME", acasa.path().toUtf8());
    EXPECT_FALSE(motor());
    const QString bin = acasa.filePath("modele_antrenare/llama-bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    // An empty file is enough: motor() goes by its presence, not its content. The temporary QFile
    // closes it at the end of the statement.
    QFile(QDir(bin).filePath("llama-server")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(motor());
    EXPECT_EQ(*motor(), QDir(bin).filePath("llama-server"));
}

TEST(FisiereModel, InstalatCereProgramulSiMarimeaExacta) {
    {
        Local l;
        EXPECT_FALSE(instalat());
        const qint64 m = MARIME();
        const struct {
            qint64 marime;
            bool instalat;
        } cazuri[] = {{m, true}, {m - 1, false}, {m + 1, false}, {0, false}};
        // One byte less or more than MARIME() is already not installed, so a partly written model
        // is never taken for a whole one.
        for (const auto& c : cazuri) {
            l.pune_model(c.marime);
            EXPECT_EQ(instalat(), c.instalat) << c.marime;
        }
    }
    // The other half of the condition: the model has its full size but the program is missing.
    Local fara(false);
    fara.pune_model();
    EXPECT_FALSE(instalat());
}

TEST(Descarcare, DeLaZeroPanaLaModelulVerificat) {
    Local l;
    site(Site::Bun);
    // The recorded values are totals so far, not piece sizes: 1048576, 2097152, 3145728 and then
    // the full size.
    Progres p;
    EXPECT_TRUE(descarca(p.fn()));
    ASSERT_EQ(server().cereri().size(), 1);
    EXPECT_FALSE(server().cereri()[0].are_antet("Range"));
    EXPECT_EQ(citeste(cale_model()), model());
    EXPECT_FALSE(QFile::exists(parte()));
    EXPECT_TRUE(instalat());
    // One call per piece of 1 MiB, the last one short.
    EXPECT_EQ(p.are, (std::vector<int64_t>{1 << 20, 2 << 20, 3 << 20, MARIME()}));
}

TEST(Descarcare, ReluareaCuRangeSauDeLaCapat) {
    // Not a multiple of 1 MiB, so the download resumes in the middle of what was a piece the first
    // time.
    const qint64 n = 1500000;
    {
        Local l;
        scrie_parte(model().left(n));
        site(Site::Bun);
        Progres p;
        EXPECT_TRUE(descarca(p.fn()));
        EXPECT_EQ(server().cereri()[0].antet("Range"), "bytes=1500000-");
        ASSERT_FALSE(p.are.empty());
        // Bytes already on disk count as progress, and pieces are measured from the resume point:
        // 1500000 + 1048576 = 2548576.
        EXPECT_EQ(p.are.front(), n + (1 << 20));
        EXPECT_EQ(citeste(cale_model()), model());
    }
    {
        // The server ignores the range: the file starts over.
        Local l;
        // Filler that differs from the model: if the new body were appended to it, or only partly
        // replaced it, the final comparison would fail.
        scrie_parte(QByteArray(n, 'q'));
        site(Site::FaraRange);
        Progres p;
        EXPECT_TRUE(descarca(p.fn()));
        EXPECT_EQ(p.are.front(), 1 << 20);
        EXPECT_EQ(citeste(cale_model()), model());
    }
    {
        // Already whole (the program was closed during the check): no request.
        Local l;
        scrie_parte(model());
        // A site that answers 404 to everything: any request would make the download fail.
        site(Site::Lipsa);
        EXPECT_TRUE(descarca());
        EXPECT_TRUE(server().cereri().isEmpty());
        EXPECT_EQ(citeste(cale_model()), model());
    }
}

TEST(Descarcare, CorpPreaScurtSauPreaLung) {
    Local l;
    site(Site::Scurt);
    const QString m = mesaj([] { descarca(); });
    // Read from the disk, because how much arrives before the connection closes is not fixed. The
    // message must name this same number.
    const qint64 pe_disc = QFileInfo(parte()).size();
    EXPECT_GT(pe_disc, 0);
    EXPECT_EQ(m, QStringLiteral("incomplete download: %1 of %2 bytes").arg(pe_disc).arg(MARIME()));
    // The next call resumes where the file ends.
    site(Site::Bun);
    EXPECT_TRUE(descarca());
    EXPECT_EQ(server().cereri()[0].antet("Range"), "bytes=" + QByteArray::number(pe_disc) + "-");
    EXPECT_EQ(citeste(cale_model()), model());

    // A second temporary folder, so the long body does not meet files left by the first half.
    Local l2;
    site(Site::Lung);
    const QString m2 = mesaj([] { descarca(); });
    EXPECT_TRUE(m2.startsWith("incomplete download: ")) << m2.toStdString();
    EXPECT_TRUE(m2.endsWith(QStringLiteral(" of %1 bytes").arg(MARIME())));
    // Split at spaces, the message has the received count as its third word, index 2. It counts
    // the surplus too, although the surplus is not written.
    EXPECT_GT(m2.section(' ', 2, 2).toLongLong(), MARIME());
    // Nothing past the whole size reaches the disk.
    EXPECT_LE(QFileInfo(parte()).size(), MARIME());
    EXPECT_FALSE(QFile::exists(cale_model()));
}

TEST(Descarcare, SumaGresitaStergeParteaSiReiaDeLaZero) {
    Local l;
    site(Site::Stricat);
    // The part has to go: a part of full size is checked without a request, so a damaged one would
    // fail again on each later call.
    EXPECT_EQ(mesaj([] { descarca(); }), "the downloaded file is damaged; try again");
    EXPECT_FALSE(QFile::exists(parte()));
    EXPECT_FALSE(QFile::exists(cale_model()));
    site(Site::Bun);
    EXPECT_TRUE(descarca());
    EXPECT_FALSE(server().cereri()[0].are_antet("Range"));
}

TEST(Descarcare, OprireaInainteDePrimaBucata) {
    const qint64 n = 777;
    {
        Local l;
        scrie_parte(model().left(n));
        site(Site::Bun);
        // A stop is a false result, not an error. The question is asked before the first piece is
        // written, so the part keeps its 777 bytes.
        EXPECT_FALSE(descarca({}, [] { return true; }));
        EXPECT_EQ(citeste(parte()), model().left(n));
    }
    {
        Local l;
        scrie_parte(model().left(n));
        site(Site::FaraRange);
        EXPECT_FALSE(descarca({}, [] { return true; }));
        // The site sent the whole file instead of the rest, so the old part was emptied before the
        // stop was asked about.
        EXPECT_EQ(QFileInfo(parte()).size(), 0);
    }
    {
        // A stop after the second piece keeps both.
        Local l;
        site(Site::Bun);
        // The answers are no, no, yes. Two pieces are written before the third question, which
        // leaves exactly 2 MiB.
        int intrebari = 0;
        EXPECT_FALSE(descarca({}, [&] { return ++intrebari > 2; }));
        EXPECT_EQ(citeste(parte()), model().left(2 << 20));
    }
}

TEST(Descarcare, EroareaHttpLasaParteaNeschimbata) {
    Local l;
    scrie_parte(model().left(10));
    site(Site::Lipsa);
    EXPECT_EQ(mesaj([] { descarca(); }), "HTTP 404: Not Found");
    // The status is checked before the part is touched, so a later call can still resume from
    // these 10 bytes.
    EXPECT_EQ(citeste(parte()), model().left(10));
}

TEST(Descarcare, SumaSha256AFisierului) {
    Local l;
    scrie_parte("abc");
    // The digest is written in lower-case hex, and the comparison depends on that.
    EXPECT_EQ(_sha256_fisier(parte()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
