// A large drawing opened from the real window: read on a worker under the
// progress line while the window goes on answering, its Cancel leaving the
// open drawing as it was, a text past the limit refused in words, and a
// costly thumbnail painted off the window's thread.

#include "ajutor.h"
#include "fisiere_mari.h"
#include "linie_lucru.h"

#include "start/recente.h"

#include <QFile>
#include <QImage>
#include <QTimer>

using namespace ajutor;

namespace {

class DeschidereMare : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa();
        ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        ed().modificat = false;
        doc_inainte = ed().doc.get();
    }

    QString scrie(const char* nume, const QByteArray& date) {
        return scrie_fisier(acasa.filePath(QString::fromUtf8(nume)), date);
    }

    // Ctrl+O on the canvas, the open dialog answering `cale`, while a clock
    // of the window's own thread counts its ticks and looks for the line;
    // with `anuleaza` it clicks the line's Cancel once it sees it.
    void deschide(const QString& cale, bool anuleaza) {
        de_deschis = cale;
        const PrivitorLinie linie(anuleaza);
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
        batai += linie.v.batai;
        batai_cu_linia += linie.v.cu_linia;
        if (linie.v.cu_linia) titlu_linie = linie.v.titlu;
    }

    // The drawing open before, untouched.
    void ca_inainte() {
        EXPECT_EQ(ed().doc.get(), doc_inainte);
        ASSERT_EQ(ed().doc->forme.size(), 1);
        EXPECT_EQ(ed().doc->forme.first()->nume, "A");
        EXPECT_FALSE(ed().cale.has_value());
        EXPECT_FALSE(ed().modificat);
    }

    const model::Document* doc_inainte = nullptr;
    int batai = 0, batai_cu_linia = 0;
    QString titlu_linie;
};

// One text of `n` characters among plain shapes.
QByteArray un_text(qsizetype n) {
    return R"({"format": "quilvane", "versiune": 1, "forme": [)"
           R"( {"nume": "R", "tip": "dreptunghi", "campuri": {"w": "10", "h": "10"}},)"
           R"( {"nume": "T1", "tip": "text", "campuri": {"x": "0", "y": "0", "h": "5"},)"
           R"( "text": ")" +
           QByteArray(n, 'x') + "\"}]}";
}

// Refused in words, with the limit and the count; read on a worker while
// the window's clock went on, and the drawing open before is the one open.
TEST_F(DeschidereMare, ATextPastTheLimitIsRefusedInWordsWhileTheWindowAnswers) {
    const QString cale = scrie("text_mare.quilv", un_text(20'000'000));
    deschide(cale, false);
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_EQ(critice[0].text, "Cannot open " + cale +
                                   ":\nThe text of the shape \"T1\" holds 20,000,000 characters; "
                                   "a text holds at most 100,000.");
    EXPECT_EQ(titlu_linie, "Open");
    EXPECT_GT(batai_cu_linia, 0) << "no progress line while the file was read";
    ca_inainte();
    // What stands below the limit opens, alone or among others.
    critice.clear();
    deschide(scrie("text_bun.quilv", un_text(model::MAX_CARACTERE_TEXT)), false);
    EXPECT_TRUE(critice.empty());
    ASSERT_EQ(ed().doc->forme.size(), 2);
    EXPECT_EQ(ed().doc->forme[1]->text.size(), model::MAX_CARACTERE_TEXT);
}

// Cancel while the shapes are read: nothing opened, nothing asked, the
// status line says so; then the same file opens whole.
TEST_F(DeschidereMare, CancelWhileReadingLeavesTheDrawingAsItWas) {
    const QString cale = scrie("multe.quilv", fisiere_mari::quilv(150'000));
    deschide(cale, true);
    EXPECT_GT(batai_cu_linia, 0);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(stare(), "Open stopped: the drawing is as it was.");
    ca_inainte();
    batai = 0;
    deschide(cale, false);
    EXPECT_GT(batai, 1) << "the window stood still while the file was read";
    EXPECT_EQ(ed().doc->forme.size(), 150'000);
    EXPECT_EQ(ed().cale, cale);
}

// What follows the read, the drawing's first pass and the entries its undo
// history keeps, is made on the worker too: the window's clock goes on
// while the bar stands past the reading's share.
TEST_F(DeschidereMare, ThePassAfterTheReadIsMadeWhileTheWindowAnswers) {
    const QString cale = scrie("multe.quilv", fisiere_mari::quilv(150'000));
    de_deschis = cale;
    const PrivitorLinie linie(false, static_cast<int>(editor::Editor::CITIRE * 1000));
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(ed().doc->forme.size(), 150'000);
    EXPECT_EQ(ed().calc->val.size(), 150'000);
    EXPECT_GT(linie.v.peste_prag, 20) << "the window stood still while the pass was made";
}

// A text in 100 x 100 copies: the drawing shows, and the recent list's
// thumbnail, whose paint costs far more than the canvas's, is painted while
// the window goes on with its events.
TEST_F(DeschidereMare, TheThumbnailOfAnArrayOfTextsIsPaintedWhileTheWindowAnswers) {
    const QString cale = acasa.filePath("matrice.quilv");
    {
        editor::Editor e;
        auto t = std::make_shared<model::Forma>("T1", model::TEXT, "CONTUR",
                                                model::Campuri{{"x", "0"},
                                                               {"y", "0"},
                                                               {"h", "5"},
                                                               {"nx", "100"},
                                                               {"ny", "100"},
                                                               {"px", "40"},
                                                               {"py", "10"}});
        t->text = "Quilvane 123";
        e.adauga_forma(t);
        e.salveaza(cale);
    }
    const QString m = recente::_cale_miniatura(cale);
    // Ticks of the window's own clock after the canvas painted the drawing
    // and before the thumbnail was in place.
    int pictat = 0, batai_dupa = 0;
    struct Paza : QObject {
        int* pictat;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*pictat;
            return false;
        }
    } paza;
    paza.pictat = &pictat;
    f->plansa->installEventFilter(&paza);
    QTimer ceas;
    ceas.setInterval(1);
    QObject::connect(&ceas, &QTimer::timeout, [&] {
        if (pictat > 0 && !QFile::exists(m)) ++batai_dupa;
    });
    ceas.start();
    de_deschis = cale;
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(ed().cale, cale);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(m); }, 60000));
    EXPECT_GT(batai_dupa, 20) << "the window stood still while the thumbnail was painted";
    EXPECT_FALSE(QImage(m).isNull());
}

} // namespace
