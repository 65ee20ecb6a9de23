// The simulation window over any program text, headless (no GL view): built,
// moved to the start, the middle and the end, stepped both ways and rebuilt
// at every detail. Only the system's own errors may escape, no stock beyond
// the simulation's cell bound is ever made, and the timeline's snapshots stay
// within their budget.

#include "fereastra_sim/fereastra_sim.h"
#include "cam/simulare.h"
#include "comenzi/dialoguri.h"
#include "comun.h"

#include <QApplication>
#include <QComboBox>
#include <cstdlib>

using namespace fereastra_sim;

// Fontconfig keeps the caches the application's fonts fill for the life of
// the process (nothing of ours holds them): every run would meet them again.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char nume[] = "fuzz";
        static char* argv[] = {nume, nullptr};
        auto* a = new QApplication(argc, argv);
        // A refused detail warns; nobody is there to close a box.
        comenzi::dialoguri().avertisment = [](QWidget*, const QString&, const QString&) {};
        return a;
    }();
    (void)app;
    Pregatit p;
    p.text = QString::fromUtf8(intrare(date, n, 1 << 14));
    p.grosime = 18.0;
    simulare::Forma f;
    f.raza = 3.0;
    p.forme.emplace(1, f);
    simulare::Forma v;
    v.tip = QStringLiteral("v");
    v.raza = 6.0;
    v.unghi = 60.0;
    p.forme.emplace(2, v);
    try {
        FereastraSim w(nullptr, QStringLiteral("fuzz"), p);
        QV_CERE(w.vedere == nullptr);
        const double total = w.prog->total;
        QV_CERE(std::isfinite(total) && total >= 0);
        for (double t : {0.0, total / 2, total}) {
            w._du_la(t);
            QV_CERE(w.prog->t == t);
        }
        w._pas(1);
        w._pas(-1);
        QV_CERE(w.prog->_folosit <= w.prog->_buget);
        for (int i = 0; i < w.cb_pas->count(); ++i) {
            w.cb_pas->setCurrentIndex(i);
            QV_CERE(static_cast<int64_t>(w.mat->nx) * w.mat->ny <= 16 * simulare::MAX_CELULE);
            QV_CERE(&w.prog->material == w.mat.get());
            w._du_la(w.prog->total);
            QV_CERE(w.prog->_folosit <= w.prog->_buget && w.prog->_buget <= simulare::MAX_COPII);
        }
    } catch (const Eroare&) {
    }
    return 0;
}
