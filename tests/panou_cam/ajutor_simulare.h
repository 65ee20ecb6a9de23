#pragma once

// The real main window with the CAM page's warnings answered by the test, for
// the 3D simulation opened from it (offscreen and under a virtual display).

#include "app/ajutor.h"
#include "comenzi/bara_panouri.h"
#include "fereastra_sim/fereastra_sim.h"
#include "panou_cam/panou_cam.h"

namespace ajutor {

class SimulareFereastra : public TestFereastra {
protected:
    QTemporaryDir appdata;
    std::unique_ptr<comun::Variabila> var_appdata;
    comenzi::Dialoguri vechi = comenzi::dialoguri();
    std::vector<Intrebare> avert;

    void SetUp() override {
        TestFereastra::SetUp();
        var_appdata = std::make_unique<comun::Variabila>("APPDATA", appdata.path().toUtf8());
        comenzi::dialoguri().avertisment = [this](QWidget*, const QString& t, const QString& m) {
            avert.push_back({t, m});
        };
    }
    void TearDown() override {
        if (auto* p = pagina(); p && p->_sim) delete p->_sim.data();
        TestFereastra::TearDown();
        comenzi::dialoguri() = vechi;
        var_appdata.reset();
    }
    panou_cam::DocherCAM* pagina() {
        return f ? qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam")) : nullptr;
    }
    fereastra_sim::FereastraSim* sim() {
        auto* p = pagina();
        return p ? dynamic_cast<fereastra_sim::FereastraSim*>(p->_sim.data()) : nullptr;
    }
};

} // namespace ajutor
