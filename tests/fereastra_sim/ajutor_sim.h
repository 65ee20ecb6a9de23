#pragma once

// What the simulation tests share: a job on a drawing of its own with a
// post in the test's own built-in folder, and a window made from a program
// text, with its warning boxes answered.

#include "cam/ajutor.h"
#include "cam/ajutor_lucrare.h"
#include "comenzi/dialoguri.h"
#include "fereastra_sim/fereastra_sim.h"
#include "programe_sim.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace sim_test {

using fereastra_sim::FereastraSim;
using fereastra_sim::Pregatit;
using model::Json;

inline Json post_iso(const char* nume = "ISO", const char* comentariu = "({text})") {
    Json d = {{"format", "qvpost"}, {"nume", nume}, {"implicit", true}, {"comentariu", comentariu}};
    d["posturi"] = Json::array({{{"nume", "Generic"},
                                 {"scule", {1, 99}},
                                 {"inceput", {"G21 G90", "[S] M03"}},
                                 {"schimbare", {"M05", "[S] M03"}},
                                 {"sfarsit", {"M05", "M30"}}}});
    return d;
}

// A flat end mill 6 mm as T1 and a 40 × 30 pocket cut 3 mm deep at 600 mm/min.
inline QString program_buzunar() {
    return QStringLiteral("G21 G90\nT1 M06\nM03 S18000\n(Pocket)\nG0 X10 Y10 Z5\nG1 Z-3 F600\n"
                          "G1 X50 Y10\nG1 X50 Y40\nG1 X10 Y40\nG1 X10 Y10\nG0 Z5\nM30\n");
}

inline Pregatit pregatit(const QString& text, std::vector<simulare::Problema> probleme = {}) {
    Pregatit p;
    p.text = text;
    p.grosime = 18.0;
    simulare::Forma f;
    f.raza = 3.0;
    f.nume = QStringLiteral("T1 Flat end mill 6 mm");
    p.forme.emplace(1, f);
    p.operatii = {{QStringLiteral("Pocket"), 4, QStringLiteral("cilindrica")}};
    p.probleme = std::move(probleme);
    p.nume_post = QStringLiteral("ISO");
    return p;
}

class MediuSim : public MediuCam {
protected:
    comenzi::Dialoguri vechi = comenzi::dialoguri();
    std::function<int64_t()> ceas_vechi = fereastra_sim::ceas_ms;
    QStringList avertismente;
    int64_t ceas = 0;

    void SetUp() override {
        MediuCam::SetUp();
        comenzi::dialoguri().avertisment = [this](QWidget*, const QString& t, const QString& m) {
            avertismente << t + QStringLiteral(" | ") + m;
        };
        fereastra_sim::ceas_ms = [this] { return ceas; };
    }
    void TearDown() override {
        comenzi::dialoguri() = vechi;
        fereastra_sim::ceas_ms = ceas_vechi;
        MediuCam::TearDown();
    }
};

} // namespace sim_test
