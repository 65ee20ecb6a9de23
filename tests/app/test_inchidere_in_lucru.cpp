// Closing the window while a file is read under the progress line: the
// readers of DXF, PDF and SVG stop at their next steps, so that the window
// goes in a small part of the time the reading takes; and an open that does
// not go through gives the start screen back.

#include "ajutor.h"
#include "fisiere_mari.h"
#include "linie_lucru.h"

#include "comun/asteapta.h"
#include "comun/sistem_ferestre.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"
#include "start/ecran_start.h"

#include <QElapsedTimer>
#include <QWindow>

using namespace ajutor;

namespace {

class InchidereInLucru : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        dxf_io::instaleaza();
        export_vector::instaleaza();
        import_vector::instaleaza();
        fa_activa();
    }
};

// Closed from the title bar while the reader still works (the bar shows
// work going on, no share known): nothing to save, so the window goes once
// the reading stopped, in a small part of what the whole reading takes.
TEST_F(InchidereInLucru, AClosedWindowStopsTheReaderAtItsNextStep) {
    struct Caz {
        const char* fisier;
        QByteArray (*fa)(int);
        int n;
    };
    const Caz cazuri[] = {{"linii.dxf", fisiere_mari::dxf, 150'000},
                          {"cai.pdf", fisiere_mari::pdf, 60'000},
                          {"cai.svg", fisiere_mari::svg, 40'000}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fisier);
        if (!f->isVisible()) fa_activa();
        const QString cale = scrie_fisier(acasa.filePath(c.fisier), c.fa(c.n));
        // The whole reading, alone.
        QElapsedTimer ceas;
        ceas.start();
        ASSERT_TRUE(editor::Editor::citeste(cale, "auto", {}).has_value());
        const double tot = ceas.nsecsElapsed() * 1e-9;

        de_deschis = cale;
        double inchis_la = -1;
        QTimer privitor;
        privitor.setInterval(2);
        QObject::connect(&privitor, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<comenzi::DialogLucru*>(w);
                    d && d->isVisible() && d->bara->maximum() == 0 && inchis_la < 0) {
                    ceas.start();
                    inchis_la = 0;
                    comun::inchide_din_bara(f->windowHandle());
                }
        });
        privitor.start();
        act("deschide")->trigger();
        ASTEAPTA(!f->isVisible());
        const double oprit = ceas.nsecsElapsed() * 1e-9;
        privitor.stop();
        ASSERT_EQ(inchis_la, 0) << "closed before the line showed";
        EXPECT_TRUE(critice.empty());
        EXPECT_TRUE(intrebari.empty());
        EXPECT_EQ(ed().doc->forme.size(), 0);
        EXPECT_LT(oprit, tot / 4) << "the window went after " << oprit << " s of a reading of "
                                  << tot << " s";
    }
}

// Cancel of the line, or a file that cannot be read, leaves the start
// screen over the window as it was before Open.
TEST_F(InchidereInLucru, AnOpenThatDoesNotGoThroughGivesTheStartScreenBack) {
    const QString mare = scrie_fisier(acasa.filePath("cai.svg"), fisiere_mari::svg(40'000));
    const QString stricat = scrie_fisier(acasa.filePath("stricat.quilv"), "{ not json");
    for (const bool anuleaza : {true, false}) {
        SCOPED_TRACE(anuleaza ? "cancelled" : "failed");
        f->arata_start();
        ASSERT_TRUE(f->start->isVisible());
        de_deschis = anuleaza ? mare : stricat;
        critice.clear();
        const PrivitorLinie linie(anuleaza);
        act("deschide")->trigger();
        EXPECT_TRUE(f->start->isVisible());
        EXPECT_EQ(ed().doc->forme.size(), 0);
        if (anuleaza) {
            EXPECT_GT(linie.v.cu_linia, 0);
            EXPECT_EQ(stare(), "Open stopped: the drawing is as it was.");
        } else {
            EXPECT_EQ(critice.size(), 1u);
        }
    }
}

} // namespace
