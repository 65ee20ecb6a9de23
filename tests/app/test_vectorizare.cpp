// Vectorize Image in the real window: a painted picture placed from the
// Background menu, the dialog typed into and clicked, the traced shapes and
// their one undo step, and the paths that trace nothing or fail.

#include "ajutor.h"
#include "trecere_pe_fir.h"

#include "comenzi/comenzi.h"
#include "comenzi/lucru.h"
#include "comun/asteapta.h"
#include "comun/sistem_ferestre.h"
#include "schimb/vectorizare.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>

using namespace ajutor;

namespace {

QAction* din_meniu(QMenuBar* bara, const QString& titlu) {
    for (const comenzi::Comanda& c : comenzi::actiuni_din(bara))
        if (c.actiune->text() == titlu) return c.actiune;
    return nullptr;
}

// What the dialog showed when it opened.
struct Aratat {
    QString titlu;
    int culori = 0;
    QString netezire, pete;
    bool umplere = false;
    QString info;
};

struct Controale {
    QSpinBox* culori = nullptr;
    QDoubleSpinBox* netezire = nullptr;
    QSpinBox* pete = nullptr;
    QCheckBox* umplere = nullptr;
    QDialogButtonBox* butoane = nullptr;
};

Controale controale(QDialog& d) {
    const auto s = d.findChildren<QSpinBox*>();
    return {s.value(0), d.findChild<QDoubleSpinBox*>(), s.value(1), d.findChild<QCheckBox*>(),
            d.findChild<QDialogButtonBox*>()};
}

void tasteaza(QAbstractSpinBox* c, const QString& text) {
    c->setFocus();
    c->selectAll();
    QTest::keyClicks(c, text);
}

} // namespace

class TestVectorizare : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        vectorizare::instaleaza();
    }

    // Black shapes on white, 1400 x 1000 px at 10 px per mm.
    QString poza(const QString& nume, bool goala = false) {
        QImage img(1400, 1000, QImage::Format_RGB32);
        img.fill(Qt::white);
        if (!goala) {
            QPainter p(&img);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(QPoint(350, 500), 250, 250);
            p.drawRect(750, 250, 450, 150);
            p.drawPolygon(QPolygon({QPoint(750, 850), QPoint(975, 500), QPoint(1200, 850)}));
            p.setBrush(Qt::white);
            p.drawEllipse(QPoint(350, 500), 90, 90);
        }
        img.setDotsPerMeterX(10000);
        img.setDotsPerMeterY(10000);
        const QString c = acasa.filePath(nume);
        EXPECT_TRUE(img.save(c));
        return c;
    }

    QAction* intrare(const char* text) {
        return din_meniu(f->menuBar(), QString::fromLatin1(text));
    }

    // Place Background Image... with the file chooser answered.
    void pune(const QString& cale) {
        de_deschis = cale;
        intrare("Place Background Image...")->trigger();
    }

    // The dialog as it opens; then `joaca` plays the user in it.
    Aratat aratat;
    std::function<void(QDialog&, Controale&)> joaca;
    int deschideri = 0;

    void vectorizeaza() {
        in_dialog = [this](QDialog& d) {
            ++deschideri;
            Controale c = controale(d);
            ASSERT_TRUE(c.culori && c.netezire && c.pete && c.umplere && c.butoane);
            aratat = {d.windowTitle(), c.culori->value(),      c.netezire->text(),
                      c.pete->text(),  c.umplere->isChecked(), {}};
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->text().startsWith("Works well")) aratat.info = l->text();
            if (joaca) joaca(d, c);
        };
        intrare("Vectorize Image...")->trigger();
    }

    void apasa(QDialogButtonBox* b, QDialogButtonBox::StandardButton buton) {
        QTest::mouseClick(b->button(buton), Qt::LeftButton);
    }
};

TEST_F(TestVectorizare, DinMeniuCuTreiCuloriFaraUmplere) {
    fa();
    pune(poza("logo.png"));
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    ed().adauga_layer();
    const QString layer = ed().layer_curent;
    ASSERT_NE(layer, "CONTUR");
    const qsizetype pasi = ed()._undo.size();
    const qsizetype forme_inainte = ed().doc->forme.size();

    joaca = [&](QDialog& d, Controale& c) {
        tasteaza(c.culori, "3");
        QTest::mouseClick(c.umplere, Qt::LeftButton);
        EXPECT_FALSE(c.umplere->isChecked());
        EXPECT_TRUE(d.grab().save(captura("vectorizare_dialog.png")));
        apasa(c.butoane, QDialogButtonBox::Ok);
    };
    vectorizeaza();

    EXPECT_EQ(aratat.titlu, "Vectorize Image");
    EXPECT_EQ(aratat.culori, 2);
    EXPECT_EQ(aratat.netezire, "0.40 px");
    EXPECT_EQ(aratat.pete, "20 px²");
    EXPECT_TRUE(aratat.umplere);
    EXPECT_FALSE(aratat.info.isEmpty());

    // The disc with its hole, the bar, the triangle: unfilled, on the current
    // layer, selected, one undo step.
    QList<model::FormaPtr> noi;
    for (qsizetype i = forme_inainte; i < ed().doc->forme.size(); ++i)
        noi.append(ed().doc->forme[i]);
    ASSERT_EQ(noi.size(), 3);
    QStringList nume;
    for (const model::FormaPtr& f_ : noi) {
        EXPECT_EQ(f_->umplere, std::nullopt);
        EXPECT_EQ(f_->layer, layer);
        nume << f_->nume;
    }
    EXPECT_EQ(ed().selectie, nume);
    EXPECT_EQ(
        stare(),
        "Vectorize: 3 shapes from logo.png. Hide the image in Background to see them better.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    // Over the picture: every shape inside its rectangle.
    const model::Json& m = ed().doc->imagini[0].membri;
    const double x = m["x"].get<double>(), y = m["y"].get<double>(), w = m["w"].get<double>();
    for (const QString& n : nume) {
        const geometrie::Cutie c = ed().calc->cutii.value(n);
        EXPECT_GE(c[0], x - 0.05);
        EXPECT_GE(c[1], y - 0.05);
        EXPECT_LE(c[2], x + w + 0.05);
        EXPECT_LE(c[3], y + w * 1000 / 1400 + 0.05);
    }
    // The traced drawing, picture hidden, to be looked at.
    ed().seteaza_imagine(0, {{"vizibila", false}}, false);
    f->plansa->tot();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(captura("vectorizare_plansa.png")));
    ed().seteaza_imagine(0, {{"vizibila", true}}, false);
    // The same drawing for the program itself to open.
    ed().salveaza(captura("vectorizat.quilv"));

    ed().anuleaza();
    EXPECT_EQ(ed().doc->forme.size(), forme_inainte);
}

// With a reason already showing under Colors, 99 typed there and a click on
// OK: the dialog stays, says why, and its lines cover none of the dialog's
// own texts; the next OK traces with the colours that stayed.
TEST_F(TestVectorizare, OkReadsTheBoxesFirstAndTheReasonCoversNothing) {
    fa();
    pune(poza("logo.png"));
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    const qsizetype forme_inainte = ed().doc->forme.size();
    bool ramas = false;
    joaca = [&](QDialog& d, Controale& c) {
        const auto scrie = [&c](const char* t) {
            QTest::mouseClick(c.culori->findChild<QLineEdit*>(), Qt::LeftButton);
            ASSERT_TRUE(c.culori->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), t);
        };
        scrie("1e9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* r = d.findChild<QLabel*>("refuz");
        ASSERT_TRUE(r && r->isVisible());
        scrie("99");
        apasa(c.butoane, QDialogButtonBox::Ok);
        ramas = d.isVisible();
        EXPECT_EQ(c.culori->value(), 2);
        EXPECT_TRUE(r->isVisible());
        EXPECT_TRUE(r->text().startsWith("99 is outside 2 to 16.")) << r->text().toStdString();
        const auto loc = [&d](QWidget* w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
        for (QWidget* w : d.findChildren<QWidget*>()) {
            if (w == r || !w->isVisible() ||
                !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                  qobject_cast<QAbstractSpinBox*>(w)))
                continue;
            EXPECT_FALSE(loc(r).intersects(loc(w)))
                << "over " << w->metaObject()->className() << " "
                << w->property("text").toString().toStdString();
        }
        EXPECT_TRUE(d.grab().save(captura("vectorizare_refuz_la_ok.png")));
        if (ramas) apasa(c.butoane, QDialogButtonBox::Ok);
    };
    vectorizeaza();
    ASSERT_TRUE(ramas);
    // Two colours: the disc, the bar and the triangle.
    EXPECT_EQ(ed().doc->forme.size(), forme_inainte + 3);
}

TEST_F(TestVectorizare, CelelalteCai) {
    fa();
    // No picture: the chooser's word, no dialog. It names the file manager
    // in words that hold on every system, not one system's program.
    vectorizeaza();
    ASSERT_EQ(informatii.size(), 1u);
    EXPECT_EQ(informatii[0].titlu, "Vectorize");
    EXPECT_EQ(informatii[0].text,
              "There is no background image. Background > Place Background Image (or drag the "
              "picture from your file manager onto the canvas).");
    EXPECT_EQ(deschideri, 0);
    EXPECT_FALSE(intrare("Import")->statusTip().contains("Explorer"));

    pune(poza("logo.png"));
    const qsizetype pasi = ed()._undo.size();
    const qsizetype n = ed().doc->forme.size();

    // Cancel after changing the values: nothing, and no cursor left.
    joaca = [&](QDialog&, Controale& c) {
        tasteaza(c.culori, "5");
        tasteaza(c.netezire, "3");
        apasa(c.butoane, QDialogButtonBox::Cancel);
    };
    vectorizeaza();
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_EQ(ed().doc->forme.size(), n);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Opened again: the defaults, whatever was typed before.
    joaca = [&](QDialog&, Controale& c) { apasa(c.butoane, QDialogButtonBox::Cancel); };
    vectorizeaza();
    EXPECT_EQ(aratat.culori, 2);
    EXPECT_EQ(aratat.netezire, "0.40 px");
    EXPECT_EQ(aratat.pete, "20 px²");
    EXPECT_TRUE(aratat.umplere);
    EXPECT_EQ(deschideri, 2);

    // Two pictures: the chooser offers the last one first; a blank one
    // traces to nothing, which only the status line says.
    pune(poza("gol.png", true));
    const qsizetype pasi2 = ed()._undo.size();
    de_ales = "2. gol.png";
    joaca = [&](QDialog&, Controale& c) { apasa(c.butoane, QDialogButtonBox::Ok); };
    vectorizeaza();
    EXPECT_EQ(elemente_alese, QStringList({"1. logo.png", "2. gol.png"}));
    EXPECT_EQ(curent_ales, 1);
    EXPECT_EQ(stare(), "No contour was found (try a different number of colors).");
    EXPECT_TRUE(avertismente.empty());
    EXPECT_EQ(ed()._undo.size(), pasi2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Corrupt picture data: the warning under the wait cursor, nothing recorded.
    ed().seteaza_imagine(1, {{"date", "bm90IGEgcGljdHVyZQ=="}}, false);
    const qsizetype pasi3 = ed()._undo.size();
    bool cursor_de_asteptare = false;
    f->dialoguri.avertisment = [&](QWidget*, const QString& titlu, const QString& text) {
        avertismente.push_back({titlu, text});
        const QCursor* c = QApplication::overrideCursor();
        cursor_de_asteptare = c && c->shape() == Qt::WaitCursor;
    };
    vectorizeaza();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Vectorizing");
    EXPECT_EQ(avertismente[0].text, "Failed: the image cannot be read");
    EXPECT_TRUE(cursor_de_asteptare);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ed()._undo.size(), pasi3);
    EXPECT_EQ(ed().doc->forme.size(), n);
}

// A picture 1 px wide and 100,000 px long is placed, and Vectorize traces it
// (it said "Failed: the image cannot be read"): its black band comes out as
// one shape, in one undo step.
TEST_F(TestVectorizare, AStripOnePixelWideIsTraced) {
    fa();
    QImage img(1, 100000, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int r = 40000; r < 70000; ++r)
        img.setPixel(0, r, qRgb(0, 0, 0));
    const QString cale = acasa.filePath("banda.png");
    ASSERT_TRUE(img.save(cale));
    pune(cale);
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    const qsizetype n = ed().doc->forme.size();
    const qsizetype pasi = ed()._undo.size();
    joaca = [&](QDialog&, Controale& c) {
        tasteaza(c.pete, "0");
        apasa(c.butoane, QDialogButtonBox::Ok);
    };
    vectorizeaza();
    EXPECT_TRUE(avertismente.empty())
        << (avertismente.empty() ? "" : avertismente[0].text.toStdString());
    ASSERT_EQ(ed().doc->forme.size(), n + 1) << stare().toStdString();
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    // The band lies over rows 40,000 ... 70,000 of the placed picture.
    const model::Json& m = ed().doc->imagini.at(0).membri;
    const double y = m["y"].get<double>(), w = m["w"].get<double>();
    const double h = w * 100000;
    const auto c = ed().calc->cutii.value(ed().doc->forme[ed().doc->forme.size() - 1]->nume);
    EXPECT_NEAR(c[3], y + h * 0.6, h * 0.01);
    EXPECT_NEAR(c[1], y + h * 0.3, h * 0.01);
}

// A dense picture took 15 s on the window's thread with no progress; Esc did
// nothing and what was clicked meanwhile was applied afterwards. The trace
// runs on a worker under a progress line: Esc stops it with the drawing as
// it was; a trace left to finish comes as one step; neither lets a click on
// a shape or a tool key made meanwhile reach the drawing.
TEST_F(TestVectorizare, ATraceShowsItsProgressAndEscStopsIt) {
    fa();
    // Dots of 5 x 5 px every 9 px: some 24,000 parts to trace.
    QImage img(1400, 1400, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        for (int y = 4; y + 5 < 1400; y += 9)
            for (int x = 4; x + 5 < 1400; x += 9)
                p.fillRect(x, y, 5, 5, Qt::black);
    }
    const QString cale = acasa.filePath("puncte.png");
    ASSERT_TRUE(img.save(cale));
    pune(cale);
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    const model::Json& m = ed().doc->imagini[0].membri;
    const double x0 = m["x"].get<double>(), y0 = m["y"].get<double>();
    ed().adauga_forma(dreptunghi("A", x0 - 300, y0, 100, 100));
    ed().selecteaza({});
    f->plansa->tot();
    QCoreApplication::processEvents();
    const QPoint pe_a = f->plansa->mapTo(f.get(), f->plansa->la_ecran(x0 - 250, y0 + 50).toPoint());

    for (const bool opreste : {true, false}) {
        const qsizetype n = ed().doc->forme.size();
        const qsizetype pasi = ed()._undo.size();
        bool vazut = false;
        QTimer ceas;
        ceas.setInterval(5);
        QObject::connect(&ceas, &QTimer::timeout, f.get(), [&] {
            if (vazut) return;
            for (QDialog* d : f->findChildren<QDialog*>()) {
                auto* bara = d->findChild<QProgressBar*>();
                if (!d->isVisible() || !bara || bara->value() <= 0) continue;
                vazut = true;
                // Over the window, which it holds by dropping its input
                // rather than as a modal box: the window's close must reach it.
                ASSERT_TRUE(d->windowHandle());
                EXPECT_EQ(d->windowHandle()->transientParent(), f->windowHandle());
                if (!opreste) {
                    EXPECT_TRUE(d->grab().save(captura("vectorizare_progres.png")));
                }
                // Through the window system, and straight to the canvas as a
                // window that kept the keyboard gets them.
                QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, pe_a);
                QTest::keyClick(f->windowHandle(), Qt::Key_L);
                QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->mapFrom(f.get(), pe_a));
                QTest::keyClick(f->plansa, Qt::Key_L);
                if (opreste) QTest::keyClick(f->plansa, Qt::Key_Escape);
                return;
            }
        });
        ceas.start();
        joaca = [&](QDialog&, Controale& c) {
            tasteaza(c.pete, "0");
            apasa(c.butoane, QDialogButtonBox::Ok);
        };
        vectorizeaza();
        ceas.stop();
        QCoreApplication::processEvents();

        ASSERT_TRUE(vazut) << opreste;
        EXPECT_TRUE(avertismente.empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(f->plansa->unealta, plansa::SELECTIE) << opreste;
        if (opreste) {
            EXPECT_EQ(stare(), "Vectorize stopped: the drawing is as it was.");
            EXPECT_EQ(ed().doc->forme.size(), n);
            EXPECT_EQ(ed()._undo.size(), pasi);
            EXPECT_TRUE(ed().selectie.isEmpty());
        } else {
            ASSERT_GT(ed().doc->forme.size(), n + 20000);
            EXPECT_EQ(ed()._undo.size(), pasi + 1);
            EXPECT_EQ(ed().selectie.size(), ed().doc->forme.size() - n);
            EXPECT_FALSE(ed().selectie.contains("A"));
        }
    }
}

namespace {

// Dots of 5 x 5 px every 9 px: some 24,000 parts, a trace of some seconds.
QImage poza_densa() {
    QImage img(1400, 1400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 4; y + 5 < 1400; y += 9)
        for (int x = 4; x + 5 < 1400; x += 9)
            p.fillRect(x, y, 5, 5, Qt::black);
    return img;
}

} // namespace

class TestVectorizareLunga : public TestVectorizare {
protected:
    void SetUp() override {
        TestVectorizare::SetUp();
        fa();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        const QString cale = acasa.filePath("puncte.png");
        ASSERT_TRUE(poza_densa().save(cale));
        pune(cale);
        ASSERT_EQ(ed().doc->imagini.size(), 1);
        joaca = [this](QDialog&, Controale& c) {
            tasteaza(c.pete, "0");
            apasa(c.butoane, QDialogButtonBox::Ok);
        };
    }
    // Runs `cand_lucreaza` once, as soon as the trace shows progress.
    void in_timpul_urmaririi(std::function<void(QDialog&)> cand_lucreaza) {
        vazut = false;
        auto* ceas = new QTimer(f.get());
        ceas->setInterval(5);
        QObject::connect(ceas, &QTimer::timeout, f.get(), [this, ceas, cand_lucreaza] {
            if (vazut) return;
            for (QDialog* d : f->findChildren<QDialog*>()) {
                auto* bara = d->findChild<QProgressBar*>();
                if (!d->isVisible() || !bara || bara->value() <= 0) continue;
                vazut = true;
                ceas->stop();
                cand_lucreaza(*d);
                return;
            }
        });
        ceas->start();
    }
    bool vazut = false;
};

// After a click on the window during a trace, Esc (even twice) no longer
// stopped it: the window had the keyboard, and Qt drops the keys of a window
// a modal dialog blocks before any widget sees them. Esc stops it wherever
// the keys are.
TEST_F(TestVectorizareLunga, EscStopsItWhereverTheKeysAre) {
    const auto prin_fereastra = [this](QDialog&) {
        // The window system gives the keys to the window clicked; they go
        // to whichever window has them then.
        f->windowHandle()->requestActivate();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    };
    const auto dintr_un_doc = [this](QDialog&) {
        QDockWidget* d = f->docuri.valoare("layere");
        d->setFloating(true);
        d->show();
        QTest::keyClick(d, Qt::Key_Escape);
    };
    for (const auto& esc : {std::function<void(QDialog&)>(prin_fereastra),
                            std::function<void(QDialog&)>(dintr_un_doc)}) {
        const qsizetype n = ed().doc->forme.size();
        in_timpul_urmaririi(esc);
        vectorizeaza();
        ASSERT_TRUE(vazut);
        EXPECT_EQ(stare(), "Vectorize stopped: the drawing is as it was.");
        EXPECT_EQ(ed().doc->forme.size(), n);
    }
}

// The title bar's close during a trace was dropped without a word, then it
// stopped the trace first and asked about unsaved work after: Cancel there
// left the window without its trace, and without a word. The close asks at
// once, the trace going on under its line: Cancel keeps the window and the
// trace, whose shapes come in as one step; Discard, or nothing to save,
// stops the trace and closes.
TEST_F(TestVectorizareLunga, ClosingFromTheTitleBarAsksWhileTheTraceGoesOn) {
    const QString salvat = acasa.filePath("cu_poza.quilv");
    struct Caz {
        bool salvat;
        QMessageBox::StandardButton raspuns;
        bool inchisa;
    };
    for (const Caz& c :
         {Caz{false, QMessageBox::Cancel, false}, Caz{false, QMessageBox::Discard, true},
          Caz{true, QMessageBox::Cancel, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.salvat ? "saved" : "modified") << ", answer " << c.raspuns);
        if (!f->isVisible()) {
            fa();
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
            pune(acasa.filePath("puncte.png"));
        }
        if (c.salvat) {
            ASSERT_NO_THROW(ed().salveaza(salvat));
        }
        ASSERT_EQ(ed().modificat, !c.salvat);
        const qsizetype n = ed().doc->forme.size();
        const qsizetype pasi = ed()._undo.size();
        intrebari.clear();
        raspuns = c.raspuns;
        // What the window showed when it asked.
        qsizetype forme_la_intrebare = -1;
        bool linie_la_intrebare = false;
        const auto intrebare = f->dialoguri.intrebare;
        f->dialoguri.intrebare = [&, intrebare](QWidget* w, const QString& t, const QString& x,
                                                QMessageBox::StandardButtons b,
                                                QMessageBox::StandardButton i) {
            forme_la_intrebare = ed().doc->forme.size();
            for (QWidget* v : QApplication::topLevelWidgets())
                linie_la_intrebare |= v->isVisible() && dynamic_cast<comenzi::DialogLucru*>(v);
            return intrebare(w, t, x, b, i);
        };
        in_timpul_urmaririi([this](QDialog&) { comun::inchide_din_bara(f->windowHandle()); });
        vectorizeaza();
        ASSERT_TRUE(vazut);
        ASTEAPTA(!f->isVisible() || !ed().modificat || ed().doc->forme.size() > n);
        QCoreApplication::processEvents();
        if (c.salvat) {
            EXPECT_TRUE(intrebari.empty());
        } else {
            ASSERT_EQ(intrebari.size(), 1u);
            EXPECT_EQ(intrebari[0].text, "Save the drawing first?");
            EXPECT_EQ(forme_la_intrebare, n);
            EXPECT_TRUE(linie_la_intrebare) << "asked once the trace had stopped";
        }
        EXPECT_EQ(!f->isVisible(), c.inchisa);
        if (c.inchisa) {
            EXPECT_EQ(ed().doc->forme.size(), n);
            EXPECT_EQ(ed()._undo.size(), pasi);
        } else {
            EXPECT_GT(ed().doc->forme.size(), n + 20000) << "the trace was lost to the close";
            EXPECT_EQ(ed()._undo.size(), pasi + 1);
            EXPECT_TRUE(f->isVisible());
        }
    }
}

// The question of a close, asked while the trace runs, is a box of its own
// over the window the line holds: its keys reach it (the line dropped them,
// and took its Esc for a stop of the trace). Esc there is its Cancel: the
// window and the trace stay, and the shapes come in.
TEST_F(TestVectorizareLunga, TheCloseQuestionTakesItsOwnKeys) {
    const qsizetype n = ed().doc->forme.size();
    ASSERT_TRUE(ed().modificat);
    bool esc_primit = false;
    f->dialoguri.intrebare = [&](QWidget* w, const QString& t, const QString& x,
                                 QMessageBox::StandardButtons b, QMessageBox::StandardButton i) {
        QMessageBox box(QMessageBox::Question, t, x, b, w);
        box.setDefaultButton(i);
        QTimer::singleShot(100, &box, [&] {
            box.activateWindow();
            QTest::keyClick(&box, Qt::Key_Escape);
            esc_primit = !box.isVisible();
            // A box that took no key would stand for ever.
            if (box.isVisible()) box.done(QMessageBox::Cancel);
        });
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    in_timpul_urmaririi([this](QDialog&) { comun::inchide_din_bara(f->windowHandle()); });
    vectorizeaza();
    ASSERT_TRUE(vazut);
    EXPECT_TRUE(esc_primit) << "the box did not take its Esc";
    EXPECT_TRUE(f->isVisible());
    EXPECT_GT(ed().doc->forme.size(), n + 20000) << "the box's Esc stopped the trace";
}

// After a long trace the line closed, then the window froze while the
// shapes went in, and a click made then was applied afterwards, taking the
// new shapes' selection away. The shapes go in under the same line, and a
// click made meanwhile is dropped as during the trace; the entries of the
// undo history come made from the worker (the window's thread made them
// after, as long again as the rest).
TEST_F(TestVectorizareLunga, TheShapesGoInUnderTheSameLineAndInputMeanwhileIsDropped) {
    const qsizetype n = ed().doc->forme.size();
    // A place on the canvas beside the picture, where a click selects nothing.
    const model::Json& m = ed().doc->imagini[0].membri;
    const QPoint gol = f->plansa->mapTo(
        f.get(),
        f->plansa->la_ecran(m["x"].get<double>() - 20, m["y"].get<double>() + 20).toPoint());
    ASSERT_TRUE(f->plansa->geometry().contains(gol));
    QString linia;
    bool trimis = false;
    bool cu_intrari = false;
    QObject::connect(&ed(), &editor::Editor::schimbat, f.get(), [&] {
        if (trimis || ed().doc->forme.size() <= n) return;
        trimis = true;
        // The entries the undo history keeps of them came with them.
        cu_intrari = std::all_of(ed().doc->forme.begin() + n, ed().doc->forme.end(),
                                 [](const model::FormaPtr& x) { return x->_intrare_salvata; });
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<comenzi::DialogLucru*>(v); d && d->isVisible())
                linia = d->eticheta->text();
        // What the user does while the shapes go in waits in the window
        // system's queue until the window's events are next handled.
        comun::clic_in_coada(f->windowHandle(), gol, f->mapToGlobal(gol));
    });
    vectorizeaza();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(trimis);
    const qsizetype noi = ed().doc->forme.size() - n;
    ASSERT_GT(noi, 20000);
    EXPECT_EQ(linia, QStringLiteral("Putting the %1 shapes in the drawing...")
                         .arg(QLocale(QLocale::English).toString(noi)));
    EXPECT_EQ(ed().selectie.size(), noi) << "a click made meanwhile was applied";
    EXPECT_TRUE(cu_intrari) << "the window's thread made the new shapes' entries";
}

// The program's loop ended during a trace (the program quitting) waited for
// the whole trace, nothing stopping the worker, and then put its shapes in.
TEST_F(TestVectorizareLunga, QuittingStopsIt) {
    const qsizetype n = ed().doc->forme.size();
    const qsizetype pasi = ed()._undo.size();
    in_timpul_urmaririi([](QDialog&) { QCoreApplication::exit(0); });
    // The program's own loop, which the quit ends.
    QTimer::singleShot(0, f.get(), [this] { vectorizeaza(); });
    QCoreApplication::exec();
    ASSERT_TRUE(vazut);
    EXPECT_EQ(stare(), "Vectorize stopped: the drawing is as it was.");
    EXPECT_EQ(ed().doc->forme.size(), n);
    EXPECT_EQ(ed()._undo.size(), pasi);
}

// Timers and network replies run during a trace: an edit they bring (an
// assistant's reply) waits until the traced shapes are in, as its own step.
TEST_F(TestVectorizareLunga, AnEditFromElsewhereWaitsForTheShapes) {
    const qsizetype n = ed().doc->forme.size();
    const qsizetype pasi = ed()._undo.size();
    qsizetype la_editare = -1;
    in_timpul_urmaririi([&](QDialog&) {
        ed().cand_liber([&] {
            la_editare = ed().doc->forme.size();
            ed().adauga_forma(dreptunghi("Z", -500, 0, 10, 10));
        });
        EXPECT_EQ(la_editare, -1);
    });
    vectorizeaza();
    ASSERT_TRUE(vazut);
    ASTEAPTA(la_editare >= 0);
    EXPECT_GT(la_editare, n + 20000);
    EXPECT_NE(ed().doc->forma("Z"), nullptr);
    EXPECT_EQ(ed()._undo.size(), pasi + 2);
}

// The traced shapes' pass over the drawing ran on the window's thread after
// the trace, the window still and Cancel greyed. It is made on the worker,
// the trace's line full to its share and Cancel live: Cancel then leaves the
// drawing as it was; else the window only takes the pass in, its results
// those of a whole pass over the drawing.
TEST_F(TestVectorizareLunga, TheShapesArePreparedOnTheWorkerWithCancelLive) {
    for (const bool opreste : {true, false}) {
        SCOPED_TRACE(opreste ? "cancelled" : "put in");
        const qsizetype n = ed().doc->forme.size();
        const qsizetype pasi = ed()._undo.size();
        bool apasat = false;
        int raspunsuri = 0;
        QTimer ceas;
        ceas.setInterval(5);
        QObject::connect(&ceas, &QTimer::timeout, f.get(), [&] {
            for (QWidget* v : QApplication::topLevelWidgets()) {
                auto* d = dynamic_cast<comenzi::DialogLucru*>(v);
                if (!d || !d->isVisible() || d->bara->value() < 900 || !d->butoane->isEnabled())
                    continue;
                ++raspunsuri;
                if (opreste && !apasat) {
                    apasat = true;
                    QTest::mouseClick(d->butoane->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                }
            }
        });
        ceas.start();
        // When the shapes come in, before anything of the window asks: their
        // lengths, which the Properties panel adds up once they are
        // selected, were measured with the pass.
        qsizetype masurate = -1;
        const QMetaObject::Connection intrare =
            QObject::connect(&ed(), &editor::Editor::schimbat, f.get(), [&] {
                if (masurate >= 0 || ed().doc->forme.size() <= n) return;
                masurate = 0;
                for (qsizetype i = n; i < ed().doc->forme.size(); ++i)
                    masurate += ed().calc->lungime(ed().doc->forme[i]->nume).has_value();
            });
        vectorizeaza();
        QObject::disconnect(intrare);
        ceas.stop();
        QCoreApplication::processEvents();
        EXPECT_GT(raspunsuri, 0) << "the window did not answer after the trace";
        if (opreste) {
            ASSERT_TRUE(apasat);
            EXPECT_EQ(stare(), "Vectorize stopped: the drawing is as it was.");
            EXPECT_EQ(ed().doc->forme.size(), n);
            EXPECT_EQ(ed()._undo.size(), pasi);
            continue;
        }
        const qsizetype noi = ed().doc->forme.size() - n;
        ASSERT_GT(noi, 20000);
        EXPECT_EQ(ed()._undo.size(), pasi + 1);
        EXPECT_EQ(ed().selectie.size(), noi);
        EXPECT_EQ(masurate, noi);
        // Nothing of the trace was calculated on the window's thread.
        ASSERT_NO_FATAL_FAILURE(trecere_pe_fir::ca_trecerea_plina(ed(), n, true));
        ed().anuleaza();
        EXPECT_EQ(ed().doc->forme.size(), n);
    }
}
