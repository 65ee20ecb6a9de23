// A long PNG export from the real window: the picture is written on a worker
// under a progress line that moves, and its Cancel writes nothing, leaving
// an old file as it was.

#include "ajutor.h"

#include "comenzi/lucru.h"
#include "comun/judecatori.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace ajutor;

namespace {

class ExportLung : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa();
        // A circle in 150 x 700 copies: at 72 dpi a picture of 4247 x 19838 px.
        auto cerc = std::make_shared<model::Forma>("C", model::CERC, "CONTUR",
                                                   model::Campuri{{"cx", "0"},
                                                                  {"cy", "0"},
                                                                  {"r", "4"},
                                                                  {"nx", "150"},
                                                                  {"ny", "700"},
                                                                  {"px", "10"},
                                                                  {"py", "10"}});
        ed().adauga_forma(cerc);
        ed().selecteaza({});
        ed().recalculeaza();
        in_dialog = [](QDialog& d) {
            for (const auto& [nume, v] :
                 {std::pair<const char*, QVariant>{"fel", "png"}, {"dpi", 72}}) {
                auto* c = d.findChild<QComboBox*>(nume);
                ASSERT_TRUE(c) << nume;
                c->setCurrentIndex(c->findData(v));
            }
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        };
    }
    QString in_acasa(const char* n) { return acasa.filePath(QString::fromUtf8(n)); }
    static QByteArray octeti(const QString& cale) {
        QFile f(cale);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void scrie_vechi(const QString& cale) {
        QFile vechi(cale);
        ASSERT_TRUE(vechi.open(QIODevice::WriteOnly));
        vechi.write("the old picture");
    }
    static QByteArray octeti_inceput(const QString& cale) {
        QFile f(cale);
        return f.open(QIODevice::ReadOnly) ? f.read(7) : QByteArray();
    }
    void exporta() {
        // The progress line took the keyboard; the window has it back.
        QApplication::setActiveWindow(f.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->plansa->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(f->plansa, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    }

    // What the progress line showed, looked at every few milliseconds.
    struct Vazut {
        QString titlu, text;
        std::vector<int> valori;
    };
    // Watches the progress line; `anuleaza_la` (per mille) clicks its Cancel,
    // and a `poza` keeps a picture of it once it is a third of the way.
    std::unique_ptr<QTimer> priveste(Vazut& v, int anuleaza_la = -1, QString poza = {}) {
        auto t = std::make_unique<QTimer>();
        t->setInterval(5);
        QObject::connect(t.get(), &QTimer::timeout, [&v, anuleaza_la, poza]() mutable {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = dynamic_cast<comenzi::DialogLucru*>(w);
                if (!d || !d->isVisible() || d->oprit) continue;
                if (v.titlu.isEmpty()) {
                    v.titlu = d->windowTitle();
                    v.text = d->eticheta->text();
                }
                const int x = d->bara->value();
                if (v.valori.empty() || v.valori.back() != x) v.valori.push_back(x);
                if (!poza.isEmpty() && x > 333) {
                    d->grab().save(poza);
                    poza.clear();
                }
                if (anuleaza_la >= 0 && x > anuleaza_la)
                    QTest::mouseClick(
                        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                        Qt::LeftButton);
            }
        });
        t->start();
        return t;
    }
};

TEST_F(ExportLung, ThePictureShowsItsProgressAndCancelWritesNothing) {
    const QString cale = in_acasa("copii.png");
    de_salvat = cale;
    scrie_vechi(cale);
    Vazut v;
    {
        const auto t = priveste(v, 0);
        exporta();
    }
    EXPECT_EQ(v.titlu, "Export");
    EXPECT_EQ(v.text, "Writing " + cale + "...");
    ASSERT_FALSE(v.valori.empty());
    EXPECT_GT(v.valori.back(), 0);
    EXPECT_LT(v.valori.back(), 1000) << "stopped on the way";
    EXPECT_EQ(stare(), "Export stopped: nothing was written.");
    EXPECT_EQ(octeti(cale), "the old picture");
    EXPECT_EQ(QDir(acasa.path()).entryList({"*.png"}, QDir::Files), QStringList{"copii.png"})
        << "nothing half-written beside it";
    EXPECT_TRUE(avertismente.empty());

    // Left to run, the line moves on to the written picture.
    Vazut pana_la_capat;
    {
        const auto t = priveste(pana_la_capat, -1, judecatori::captura("export_progres.png"));
        exporta();
    }
    EXPECT_GE(pana_la_capat.valori.size(), 3u);
    EXPECT_TRUE(std::is_sorted(pana_la_capat.valori.begin(), pana_la_capat.valori.end()));
    EXPECT_EQ(stare(), "PNG written: " + cale + " (4247 x 19838 px, 72 dpi)");
    const judecatori::Iesire j = judecatori::ruleaza(JUDE_PNGCHECK, {QStringLiteral("-q"), cale});
    EXPECT_EQ(j.cod, 0) << j.out.toStdString();
}

// A PDF, SVG or EPS of a large drawing held the window up for seconds with
// no progress line, and a DXF too: every export is written on a worker under
// the progress line, the window's events going on meanwhile (the line is
// seen by a timer of the window's own), and its Cancel writes nothing.
TEST_F(ExportLung, EveryFormatIsWrittenUnderTheProgressLine) {
    struct Caz {
        const char* ext;
        const char* scris; // the start of the status once written
    };
    for (const Caz& c : {Caz{"pdf", "PDF written: "}, Caz{"svg", "SVG written: "},
                         Caz{"eps", "EPS written: "}, Caz{"dxf", "DXF written: "}}) {
        SCOPED_TRACE(c.ext);
        const QString cale = in_acasa("copii.") + QString::fromLatin1(c.ext);
        de_salvat = cale;
        in_dialog = [&c](QDialog& d) {
            auto* fel = d.findChild<QComboBox*>("fel");
            ASSERT_TRUE(fel);
            fel->setCurrentIndex(fel->findData(QString::fromLatin1(c.ext)));
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        };
        // From File > Export, which asks the type by the file's name; the DXF's
        // writer takes the drawing in one step, so only its line is looked at.
        const bool dxf = QByteArray(c.ext) == "dxf";
        for (const bool anuleaza : {true, false}) {
            if (dxf && anuleaza) continue;
            scrie_vechi(cale);
            Vazut v;
            {
                const auto t = priveste(v, anuleaza ? 0 : -1);
                act("exporta")->trigger();
            }
            EXPECT_EQ(v.titlu, "Export");
            EXPECT_EQ(v.text, "Writing " + cale + "...");
            if (anuleaza) {
                EXPECT_EQ(stare(), "Export stopped: nothing was written.");
                EXPECT_EQ(octeti(cale), "the old picture");
                EXPECT_EQ(QDir(acasa.path()).entryList({"copii.*"}, QDir::Files),
                          QStringList{QFileInfo(cale).fileName()})
                    << "nothing half-written beside it";
            } else {
                EXPECT_TRUE(stare().startsWith(QString::fromLatin1(c.scris) + cale))
                    << stare().toStdString();
                EXPECT_NE(octeti(cale), "the old picture");
            }
        }
        EXPECT_TRUE(avertismente.empty());
        QFile::remove(cale);
    }
}

TEST_F(ExportLung, ACancelOnceThePictureIsInPlaceSaysItWasWritten) {
    const QString cale = in_acasa("copii.png");
    de_salvat = cale;
    // Cancel as soon as the new picture has taken the old one's place, while
    // the progress line still shows; the line may close first, so a few tries.
    bool apasat = false;
    for (int incercare = 0; incercare < 6 && !apasat; ++incercare) {
        scrie_vechi(cale);
        QTimer t;
        t.setInterval(1);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (apasat || octeti_inceput(cale) == "the old") return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<comenzi::DialogLucru*>(w); d && d->isVisible()) {
                    QTest::mouseClick(
                        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                        Qt::LeftButton);
                    apasat = true;
                }
        });
        t.start();
        exporta();
    }
    ASSERT_TRUE(apasat) << "the line was gone each time before the picture was in place";
    EXPECT_EQ(octeti_inceput(cale), QByteArray("\x89PNG\r\n\x1a", 7));
    EXPECT_EQ(stare(), "PNG written: " + cale + " (4247 x 19838 px, 72 dpi)");
}

} // namespace
