// Background pictures in the real window: placing one, choosing one, and
// the Image Settings dialog typed into as a user would, with the undo step
// it leaves.

#include "ajutor.h"
#include "dialog_numar.h"

#include "comenzi/lucru.h"
#include "comun/png_mare.h"

#include <QMenuBar>

#include <QBuffer>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtEndian>
#include <memory>

using namespace ajutor;

namespace {

model::Json& membri(editor::Editor& e, qsizetype i) {
    return e.doc->imagini[i].membri;
}

double numar(editor::Editor& e, qsizetype i, const char* cheie) {
    return membri(e, i).at(cheie).get<double>();
}

// The controls of the open dialog, in form order.
struct Controale {
    QDoubleSpinBox* w;
    QDoubleSpinBox* x;
    QDoubleSpinBox* y;
    QSlider* opacitate;
    QCheckBox* blocata;
    QCheckBox* vizibila;
    QPushButton* sterge;
    QLabel* info;
};

Controale controale(QDialog& d) {
    const auto c = d.findChildren<QDoubleSpinBox*>();
    const auto b = d.findChildren<QCheckBox*>();
    Controale r{c.value(0), c.value(1), c.value(2), d.findChild<QSlider*>(),
                b.value(0), b.value(1), nullptr,    nullptr};
    for (QPushButton* p : d.findChildren<QPushButton*>())
        if (p->text() == "Remove Image") r.sterge = p;
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->text().startsWith("The height follows")) r.info = l;
    return r;
}

// Typing into a spin box replaces its number, the suffix stays.
void tasteaza(QDoubleSpinBox* c, const QString& text) {
    c->setFocus();
    c->selectAll();
    QTest::keyClicks(c, text);
}

} // namespace

class TestImagine : public TestFereastra {
protected:
    // A picture file of `w` x `h` pixels at 10 pixels per mm.
    QString poza(const QString& nume, int w = 400, int h = 200) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(200, 180, 120));
        img.setDotsPerMeterX(10000);
        img.setDotsPerMeterY(10000);
        const QString c = acasa.filePath(nume);
        QDir().mkpath(QFileInfo(c).absolutePath());
        EXPECT_TRUE(img.save(c));
        return c;
    }
    // The drawing with `n` pictures, saved, so that nothing is pending.
    void cu_imagini(int n) {
        for (int i = 0; i < n; ++i)
            ed().adauga_imagine(poza(QStringLiteral("p%1.png").arg(i + 1)));
        ed().salveaza(acasa.filePath("cu_imagini.quilv"));
    }
    void seteaza(qsizetype i, const model::Json& v) { ed().seteaza_imagine(i, v, false); }
};

TEST_F(TestImagine, PunereaUneiImaginiDeFundal) {
    const QString p = poza("poze/a.png");
    fa();
    de_deschis = p;
    f->a.valoare("tot")->trigger();
    const Punct2 v = f->_centru_ecran();
    f->pune_imagine();
    ASSERT_EQ(dialoguri_deschidere.size(), 1u);
    EXPECT_EQ(dialoguri_deschidere[0].titlu, "Background image");
    EXPECT_EQ(dialoguri_deschidere[0].start, QDir::homePath());
    EXPECT_EQ(dialoguri_deschidere[0].filtru,
              "Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.tif *.tiff)");
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    // 40 x 20 mm, centred on the view, locked and half transparent.
    EXPECT_NEAR(numar(ed(), 0, "w"), 40, 1e-9);
    EXPECT_NEAR(numar(ed(), 0, "x"), v.x - 20, 1e-9);
    EXPECT_NEAR(numar(ed(), 0, "y"), v.y - 10, 1e-9);
    EXPECT_EQ(ed()._undo.size(), 1);
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("poze"));

    // A file that is no picture: a warning, nothing added, its folder kept.
    QDir().mkpath(acasa.filePath("rau"));
    QFile rau(acasa.filePath("rau/x.png"));
    ASSERT_TRUE(rau.open(QIODevice::WriteOnly));
    rau.write("not a picture");
    rau.close();
    de_deschis = acasa.filePath("rau/x.png");
    f->pune_imagine();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Image");
    EXPECT_EQ(avertismente[0].text, "Cannot read: not an image");
    EXPECT_EQ(ed().doc->imagini.size(), 1);
    EXPECT_EQ(ed()._undo.size(), 1);
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("rau"));
    // Cancelled: nothing.
    de_deschis.clear();
    f->pune_imagine();
    EXPECT_EQ(ed().doc->imagini.size(), 1);
}

TEST_F(TestImagine, AlegereaImaginii) {
    fa();
    int deschise = 0;
    QString titlu;
    in_dialog = [&](QDialog& d) {
        ++deschise;
        titlu = d.windowTitle();
    };
    // None: a word, and no dialog.
    f->setari_imagine();
    ASSERT_EQ(informatii.size(), 1u);
    EXPECT_EQ(informatii[0].titlu, "Image Settings");
    EXPECT_TRUE(informatii[0].text.startsWith("There is no background image."));
    EXPECT_EQ(deschise, 0);
    // One: no chooser.
    cu_imagini(1);
    f->setari_imagine();
    EXPECT_EQ(alegeri, 0);
    EXPECT_EQ(deschise, 1);
    EXPECT_EQ(titlu, "Image: p1.png");
    // Three, one without a name: the last added offered first.
    cu_imagini(2);
    seteaza(1, {{"nume", nullptr}});
    de_ales = std::nullopt;
    f->setari_imagine();
    EXPECT_EQ(elemente_alese, QStringList({"1. p1.png", "2. image", "3. p2.png"}));
    EXPECT_EQ(curent_ales, 2);
    EXPECT_EQ(deschise, 1);
    de_ales = "2. image";
    f->setari_imagine();
    EXPECT_EQ(deschise, 2);
    EXPECT_EQ(titlu, "Image: ");
    de_ales = "3. p2.png";
    f->setari_imagine();
    EXPECT_EQ(titlu, "Image: p2.png");
}

TEST_F(TestImagine, CeSeTasteazaSeVedeIndataSiLasaUnPas) {
    fa();
    cu_imagini(1);
    seteaza(0, {{"w", 100.0}, {"x", 10.0}, {"y", 20.0}, {"raport", 0.5}});
    std::vector<double> latimi;
    QObject::connect(&ed(), &editor::Editor::schimbat, f.get(),
                     [&] { latimi.push_back(numar(ed(), 0, "w")); });
    const qsizetype pasi = ed()._undo.size();
    QString info;
    in_dialog = [&](QDialog& d) {
        Controale c = controale(d);
        ASSERT_TRUE(c.w && c.info);
        EXPECT_EQ(c.w->text(), "100.00 mm");
        tasteaza(c.w, "250");
        info = c.info->text();
        EXPECT_TRUE(d.grab().save(captura("setari_imagine.png")));
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    };
    f->setari_imagine();
    // Each typed digit applied at once; the label kept the height it opened with.
    EXPECT_EQ(latimi, (std::vector<double>{2, 25, 250}));
    EXPECT_EQ(info, "The height follows the picture (50 mm now).");
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    EXPECT_TRUE(ed().modificat);
    EXPECT_TRUE(f->windowTitle().endsWith(" *"));
    ed().anuleaza();
    EXPECT_EQ(numar(ed(), 0, "w"), 100);

    // The changes seen live are kept by OK, as one step; Esc, Cancel and the
    // close button put back what the picture had, with no step and the
    // drawing's mark as it was.
    enum class Cum { Esc, Renunta, Cruce, Ok };
    for (const Cum cum : {Cum::Esc, Cum::Renunta, Cum::Cruce, Cum::Ok}) {
        SCOPED_TRACE(static_cast<int>(cum));
        ed().modificat = false;
        const qsizetype n = ed()._undo.size();
        const model::Json inainte = membri(ed(), 0);
        double vazut = 0;
        in_dialog = [&](QDialog& d) {
            Controale c = controale(d);
            c.opacitate->setValue(80);
            tasteaza(c.x, "-5.5");
            c.blocata->setChecked(false);
            vazut = numar(ed(), 0, "x");
            QDialogButtonBox* bb = d.findChild<QDialogButtonBox*>();
            switch (cum) {
            case Cum::Esc:
                QTest::keyClick(&d, Qt::Key_Escape);
                break;
            case Cum::Renunta:
                QTest::mouseClick(bb->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                break;
            case Cum::Cruce:
                d.close();
                break;
            case Cum::Ok:
                QTest::mouseClick(bb->button(QDialogButtonBox::Ok), Qt::LeftButton);
                break;
            }
            EXPECT_FALSE(d.isVisible());
        };
        f->setari_imagine();
        EXPECT_EQ(vazut, -5.5) << "not applied live";
        if (cum == Cum::Ok) {
            EXPECT_EQ(ed()._undo.size(), n + 1);
            EXPECT_EQ(numar(ed(), 0, "opacitate"), 0.8);
            EXPECT_EQ(numar(ed(), 0, "x"), -5.5);
            EXPECT_FALSE(membri(ed(), 0).at("blocata").get<bool>());
            EXPECT_TRUE(ed().modificat);
        } else {
            EXPECT_EQ(ed()._undo.size(), n);
            EXPECT_TRUE(model::egal(membri(ed(), 0), inainte)) << membri(ed(), 0).dump();
            EXPECT_FALSE(ed().modificat);
            EXPECT_FALSE(f->windowTitle().endsWith(" *"));
        }
    }
}

TEST_F(TestImagine, OValoareIntoarsaLaLocNuLasaNimic) {
    fa();
    cu_imagini(1);
    seteaza(0, {{"w", 100.0}, {"x", 10.0}, {"y", 20.0}, {"opacitate", 0.5}});
    const qsizetype pasi = ed()._undo.size();
    in_dialog = [&](QDialog& d) {
        Controale c = controale(d);
        tasteaza(c.w, "101");
        tasteaza(c.w, "100");
        c.vizibila->setChecked(false);
        c.vizibila->setChecked(true);
    };
    f->setari_imagine();
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_FALSE(ed().modificat);
    EXPECT_EQ(f->windowTitle(), "Quilvane - cu_imagini.quilv");
}

TEST_F(TestImagine, ValorileSuntRotunjiteCaInDialog) {
    fa();
    cu_imagini(1);
    const struct {
        model::Json inainte;
        int opacitate;     // what the slider shows
        double w, x, opac; // what the first change writes
    } cazuri[] = {
        {{{"w", 123.456}, {"x", 1.005}, {"opacitate", 0.5}}, 50, 123.46, 1.0, 0.5},
        {{{"w", 10.0}, {"x", 0.0}, {"opacitate", 0.01}}, 5, 10, 0, 0.05},
        {{{"w", 10.0}, {"x", 0.0}, {"opacitate", nullptr}}, 50, 10, 0, 0.5},
        {{{"w", 10.0}, {"x", 0.0}, {"opacitate", 0.125}}, 12, 10, 0, 0.12},
        {{{"w", 10.0}, {"x", 0.0}, {"opacitate", 0.375}}, 38, 10, 0, 0.38},
    };
    for (const auto& c : cazuri) {
        seteaza(0, c.inainte);
        const qsizetype n = ed()._undo.size();
        int aratat = -1;
        in_dialog = [&](QDialog& d) {
            Controale k = controale(d);
            aratat = k.opacitate->value();
            // Even ticking Visible off and on writes what the dialog shows.
            k.vizibila->setChecked(false);
            k.vizibila->setChecked(true);
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        };
        f->setari_imagine();
        EXPECT_EQ(aratat, c.opacitate) << c.inainte.dump();
        EXPECT_DOUBLE_EQ(numar(ed(), 0, "w"), c.w);
        EXPECT_DOUBLE_EQ(numar(ed(), 0, "x"), c.x);
        EXPECT_DOUBLE_EQ(numar(ed(), 0, "opacitate"), c.opac);
        EXPECT_EQ(ed()._undo.size(), n + 1) << c.inainte.dump();
    }
}

TEST_F(TestImagine, EliminareaPrimeiSiUltimeiDinDoua) {
    for (const qsizetype ales : {0, 1}) {
        fa();
        cu_imagini(2);
        de_ales = ales == 0 ? "1. p1.png" : "2. p2.png";
        const qsizetype pasi = ed()._undo.size();
        in_dialog = [&](QDialog& d) {
            Controale c = controale(d);
            c.opacitate->setValue(70);
            QTest::mouseClick(c.sterge, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        };
        f->setari_imagine();
        ASSERT_EQ(ed().doc->imagini.size(), 1) << ales;
        EXPECT_EQ(model::ca_text(membri(ed(), 0).at("nume")), ales == 0 ? "p2.png" : "p1.png");
        EXPECT_EQ(ed()._undo.size(), pasi + 1) << ales;
        ed().anuleaza();
        ASSERT_EQ(ed().doc->imagini.size(), 2);
        EXPECT_EQ(numar(ed(), ales, "opacitate"), 0.7) << ales;
        EXPECT_EQ(numar(ed(), 1 - ales, "opacitate"), 0.5) << ales;
        EXPECT_EQ(ed()._undo.size(), pasi);
    }
}

TEST_F(TestImagine, ScaraDinDouaPuncteDinMeniu) {
    fa();
    QAction* a = nullptr;
    for (QAction* x : f->menuBar()->findChildren<QAction*>())
        if (x->text() == "Two-Point Scale") a = x;
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(stare(), "Place a background image first (Background > Place Background Image..., "
                       "or drag the picture onto the canvas).");
    de_deschis = poza("poze/a.png");
    f->pune_imagine();
    a->trigger();
    EXPECT_EQ(stare(), "Scale: click a point on the picture, then another one whose distance you "
                       "know (Esc = cancel).");
    EXPECT_TRUE(f->plansa->_calibrare.has_value());
    EXPECT_EQ(ed()._undo.size(), 1);
}

// A 12000 x 12000 PNG at 300 dpi takes 576 MB decoded, over Qt's 128 MB:
// placed from the menu or dropped onto the canvas it was refused as "Cannot
// read: not an image". It comes in read scaled down, at the size it stands
// for, and is painted.
TEST_F(TestImagine, APictureOverTheMemoryBudgetComesInAtItsSize) {
    const QString cale = acasa.filePath("mare.png");
    {
        QFile fisier(cale);
        ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
        fisier.write(comun::png_mare(12000, 12000, 11811));
    }
    fa();
    QAction* pune = nullptr;
    for (QAction* x : f->menuBar()->findChildren<QAction*>())
        if (x->text() == "Place Background Image...") pune = x;
    ASSERT_NE(pune, nullptr);
    de_deschis = cale;
    pune->trigger();
    ASSERT_TRUE(avertismente.empty()) << avertismente[0].text.toStdString();
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    const double w = 12000.0 / 11811 * 1000;
    EXPECT_DOUBLE_EQ(numar(ed(), 0, "w"), w);
    EXPECT_DOUBLE_EQ(numar(ed(), 0, "raport"), 1.0);

    // The black square shows through the half-transparent picture.
    f->plansa->tot();
    QCoreApplication::processEvents();
    const QImage ecran = f->plansa->grab().toImage();
    EXPECT_TRUE(ecran.save(captura("poza_mare.png")));
    const double x = numar(ed(), 0, "x"), y = numar(ed(), 0, "y");
    const QPoint mijloc = f->plansa->la_ecran(x + w / 2, y + w / 2).toPoint();
    const QPoint margine = f->plansa->la_ecran(x + w / 8, y + w / 2).toPoint();
    EXPECT_LT(qGray(ecran.pixel(mijloc)), 160);
    EXPECT_GT(qGray(ecran.pixel(margine)), 230);

    // Dropped: a picture shape of the same size.
    const qsizetype n = ed().doc->forme.size();
    EXPECT_EQ(lasa_fisier(cale, QPointF(f->plansa->width() / 2.0, f->plansa->height() / 2.0)),
              std::make_pair(true, true));
    ASSERT_EQ(ed().doc->forme.size(), n + 1) << stare().toStdString();
    const model::FormaPtr poza = ed().doc->forme.last();
    EXPECT_NEAR(poza->campuri.valoare("w").toDouble(), w, 1e-3);
    EXPECT_NEAR(poza->campuri.valoare("h").toDouble(), w, 1e-3);
}

// A picture past what can be read is called too large, whether placed from
// the menu or dropped, told by its header before the file is read (a
// 20000 x 20000 BMP of 1.2 GB, here a file with its header and a hole);
// a grey PNG over the memory budget comes in at its size, as colour ones do.
TEST_F(TestImagine, APictureTooLargeIsCalledSoAndAGreyOneComesIn) {
    const QString bmp = acasa.filePath("mare.bmp");
    {
        QByteArray b(54, '\0');
        b[0] = 'B';
        b[1] = 'M';
        qToLittleEndian<quint32>(54, b.data() + 10);
        qToLittleEndian<quint32>(40, b.data() + 14);
        qToLittleEndian<qint32>(20000, b.data() + 18);
        qToLittleEndian<qint32>(20000, b.data() + 22);
        qToLittleEndian<quint16>(1, b.data() + 26);
        qToLittleEndian<quint16>(24, b.data() + 28);
        QFile fisier(bmp);
        ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
        fisier.write(b);
        ASSERT_TRUE(fisier.resize(54 + qint64{60000} * 20000));
    }
    const QString gri = acasa.filePath("gri.png");
    {
        QFile fisier(gri);
        ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
        fisier.write(comun::png_mare_canal(12000, 12000, 0, 8));
    }
    fa();
    QAction* pune = nullptr;
    for (QAction* x : f->menuBar()->findChildren<QAction*>())
        if (x->text() == "Place Background Image...") pune = x;
    ASSERT_NE(pune, nullptr);
    const QString prea_mare = "the picture is too large: 20000 x 20000 pixels; at most 268 "
                              "million pixels can be read.";
    de_deschis = bmp;
    pune->trigger();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].text, "Cannot read: " + prea_mare);
    EXPECT_TRUE(ed().doc->imagini.isEmpty());
    const qsizetype n = ed().doc->forme.size();
    EXPECT_EQ(lasa_fisier(bmp, QPointF(f->plansa->width() / 2.0, f->plansa->height() / 2.0)),
              std::make_pair(true, true));
    EXPECT_EQ(ed().doc->forme.size(), n);
    EXPECT_EQ(stare(), "Cannot read mare.bmp: " + prea_mare);

    avertismente.clear();
    de_deschis = gri;
    pune->trigger();
    ASSERT_TRUE(avertismente.empty()) << avertismente[0].text.toStdString();
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    EXPECT_DOUBLE_EQ(numar(ed(), 0, "w"), 12000.0 / 3780 * 1000);
    f->plansa->tot();
    QCoreApplication::processEvents();
    const QImage ecran = f->plansa->grab().toImage();
    EXPECT_TRUE(ecran.save(captura("poza_gri_mare.png")));
    const double x = numar(ed(), 0, "x"), y = numar(ed(), 0, "y"), w = numar(ed(), 0, "w");
    // The dark left half shows through the half-transparent picture.
    EXPECT_LT(qGray(ecran.pixel(f->plansa->la_ecran(x + w / 4, y + w / 2).toPoint())), 160);
    EXPECT_GT(qGray(ecran.pixel(f->plansa->la_ecran(x + w * 3 / 4, y + w / 2).toPoint())), 230);
}

// The distance typed into the scale's own dialog: 1e9 is not cut to 19 nor
// 12abc to 12; each is refused under the box and the dialog stays open
// until a distance it holds is typed.
TEST_F(TestImagine, ScaraRefuzaCeNuPoateTine) {
    fa();
    de_deschis = poza("poze/a.png");
    f->pune_imagine();
    ASSERT_EQ(ed().doc->imagini.size(), 1);
    const double w0 = numar(ed(), 0, "w");
    f->plansa->porneste_calibrarea();
    QStringList spuse;
    in_dialogul_urmator([&](QWidget& d) {
        for (const char* t : {"1e9", "12abc"})
            spuse << scrie_si_enter(d, t);
        spuse << scrie_si_enter(d, "40");
    });
    const auto la = [&](double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); };
    const double x = numar(ed(), 0, "x"), y = numar(ed(), 0, "y");
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, la(x + 5, y + 5));
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, la(x + 25, y + 5));
    QCoreApplication::processEvents();
    ASSERT_EQ(spuse.size(), 3);
    EXPECT_TRUE(spuse[0].startsWith("1e9 is outside 0.001 to 10000000.000."))
        << spuse[0].toStdString();
    EXPECT_TRUE(spuse[1].startsWith("\"12abc\" is not a number.")) << spuse[1].toStdString();
    EXPECT_EQ(spuse[2], "closed");
    // 20 mm between the points are 40 in reality: the picture doubles.
    EXPECT_NEAR(numar(ed(), 0, "w"), 2 * w0, 1e-6);
}

// A large picture is read on a worker under the progress line, whether it
// is placed from the menu or dropped on the canvas; Cancel there places
// nothing. A small one comes in at once, with no line.
TEST_F(TestImagine, ALargePictureIsReadUnderTheProgressLine) {
    fa();
    const QString mare = acasa.filePath("mare.png");
    {
        QFile fisier(mare);
        ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
        fisier.write(comun::png_mare(6000, 4000, 10000));
    }
    const QString mica = poza("mica.png");
    struct Vazut {
        QString titlu, text;
    };
    // The line as it shows; `renunta` clicks its Cancel.
    const auto priveste = [](Vazut& v, bool renunta) {
        auto t = std::make_unique<QTimer>();
        t->setInterval(2);
        QObject::connect(t.get(), &QTimer::timeout, [&v, renunta] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = dynamic_cast<comenzi::DialogLucru*>(w);
                if (!d || !d->isVisible() || d->oprit) continue;
                v = {d->windowTitle(), d->eticheta->text()};
                if (renunta)
                    QTest::mouseClick(
                        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                        Qt::LeftButton);
            }
        });
        t->start();
        return t;
    };
    enum class Cum { Meniu, Lasat };
    for (const Cum cum : {Cum::Meniu, Cum::Lasat})
        for (const bool renunta : {true, false})
            for (const QString& cale : {mare, mica}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                                 .arg(static_cast<int>(cum))
                                 .arg(renunta)
                                 .arg(QFileInfo(cale).fileName())
                                 .toStdString());
                const qsizetype imagini = ed().doc->imagini.size();
                const qsizetype forme = ed().doc->forme.size();
                Vazut v;
                {
                    const auto t = priveste(v, renunta);
                    if (cum == Cum::Meniu) {
                        de_deschis = cale;
                        f->pune_imagine();
                    } else {
                        lasa_fisier(cale, f->plansa->rect().center());
                    }
                }
                const bool pusa = !renunta || cale == mica;
                if (cale == mare) {
                    EXPECT_EQ(v.titlu, "Image");
                    EXPECT_EQ(v.text, "Reading the picture...");
                } else {
                    EXPECT_TRUE(v.titlu.isEmpty()) << "a line for a small picture";
                }
                if (cum == Cum::Meniu) {
                    ASSERT_EQ(ed().doc->imagini.size(), imagini + (pusa ? 1 : 0));
                    // 10 pixels a mm: the picture's own size.
                    if (pusa) {
                        EXPECT_NEAR(numar(ed(), imagini, "w"), cale == mare ? 600 : 40, 1e-9);
                    }
                } else {
                    EXPECT_EQ(ed().doc->forme.size(), forme + (pusa ? 1 : 0));
                }
                EXPECT_TRUE(avertismente.empty());
            }
}

// A BMP whose pixels end past the end of its file is refused as damaged,
// not placed as a picture of some size.
TEST_F(TestImagine, ADamagedBmpIsRefusedWithItsReason) {
    fa();
    QImage img(30, 20, QImage::Format_RGB888);
    img.fill(Qt::gray);
    QByteArray bmp;
    {
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buf, "BMP"));
    }
    const QString cale = acasa.filePath("taiat.bmp");
    {
        QFile fisier(cale);
        ASSERT_TRUE(fisier.open(QIODevice::WriteOnly));
        fisier.write(bmp.left(bmp.size() / 3));
    }
    de_deschis = cale;
    f->pune_imagine();
    EXPECT_TRUE(ed().doc->imagini.isEmpty());
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].text,
              "Cannot read: the picture file is damaged: its pixels end past the end of the file.");
}
