// The simulation window's own cost, frames apart:
// - a pocket of about 20,000 moves on a 400 × 300 mm block at 0.25 mm
//   (1.92 M cells), played in ticks of 16 ms at 50×: the window's tick
//   against the simulation's du_la alone over the same moments (bound 1.1×,
//   counter "ratio");
// - preparing a one-sided job of 20 operations against writing its program
//   alone (bound 1.3×, counter "ratio");
// - on a 2440 × 1220 mm sheet, of 32 pocketed parts (second argument 0) or
//   a ball end's wave over all of it (1), at every detail the window offers
//   for it (0.25 to 2 mm), five steps back and five forward by program line
//   at the finished job and again after a jump to 48 %: the slowest step
//   back beside the slowest step forward (bound: "over_ms", the difference,
//   under 1000), with the whole program played ("full_ms"), the jump
//   ("jump_ms") and the peer, steps back from a snapshot without the
//   records of the last pieces ("back_snapshot_ms"), reported. Under a display
//   (see below) every step counts the frame drawn after it;
// - on the same sheet of pockets, shown in a 1200 × 800 window, at 0.25 mm
//   (argument 0) beside 1 mm (1), the peer: the detail chosen from 2 mm, a
//   step back and one forward, Start, Finished and a drag of the timeline,
//   each the longest the window's events wait until it is done and drawn
//   ("*_ms"; bound 500), with the cells drawn in the last frame ("drawn");
// - opening a program of 10^6 lines (cuts, or rapids through the stock that
//   each make a problem) as the CAM page does, read on a worker under a
//   progress line: the longest the window's events wait until it stands on
//   the finished job ("answer_ms"; bound 500), the whole opening beside one
//   reading of the text, the peer ("open_ms", "read_ms"), its memory, and
//   the machine's load meanwhile ("load"). Under a display the frames count:
//   each draws the toolpath within its budget of the view's pixels.
// And the frames of the 3D view, 800 × 600, on the same block with a ball end
// over it:
// - after a 40 × 40-cell cut against a frame with nothing to upload (bound
//   1.1×, counter "ratio"; "upload_ms" is the partial upload alone);
// - with a new stock, the whole texture uploaded (reported, counter "ratio");
// - the ball end's mesh made and handed to GL against a frame (bound 0.05×,
//   counter "ratio").
// Each runs the pair in turn and keeps the fastest of each.
//
// The frames need a display: xvfb-run -a env LIBGL_ALWAYS_SOFTWARE=1
// QT_QPA_PLATFORM=xcb build/bench/bench_fereastra_sim. Without one they skip.

#include "fereastra_sim/fereastra_sim.h"
#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "cam/post.h"
#include "comenzi/dialoguri.h"
#include "comun/raspuns.h"
#include "fereastra_sim/programe_sim.h"
#include "model/model.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QOpenGLFunctions_3_3_Core>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace fereastra_sim;

namespace {

using bench::Ceas;
using bench::secunde;

// Zig-zag rows about 0.5 mm apart over 374 × 274 mm, each row cut in 38 pieces:
// with the cutter's radius and the margin the block is 400 × 300 mm.
QString program_buzunar() {
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X13 Y13 Z5\nG1 Z-6 F3000\n");
    // 20,000 pieces make 527 rows (the last one short), spread over the height.
    const double dy = 274.0 / 527;
    int n = 0;
    for (int r = 0; n < 20000; ++r) {
        const double y = 13 + dy * r;
        for (int k = 1; k <= 38 && n < 20000; ++k, ++n) {
            const double x = r % 2 ? 387 - 374.0 * k / 38 : 13 + 374.0 * k / 38;
            t += QStringLiteral("G1 X%1 Y%2\n").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
        }
        t += QStringLiteral("G1 Y%1\n").arg(y + dy, 0, 'f', 3);
    }
    return t + QStringLiteral("G0 Z5\nM30\n");
}

void BM_TicFereastra(benchmark::State& st) {
    Pregatit p;
    p.text = program_buzunar();
    p.grosime = 18;
    simulare::Forma f;
    f.raza = 3;
    p.forme.emplace(1, f);
    FereastraSim w(nullptr, QStringLiteral("bench"), p);
    w.pas = 0.25;
    w._reface(false);
    if (w.mat->nx * static_cast<int64_t>(w.mat->ny) != 1'920'000)
        st.SkipWithError("the block should have 1.92 M cells");
    const double total = w.prog->total;
    simulare::Material m(w.cutie.x, w.cutie.y, w.cutie.latime, w.cutie.inaltime, 18, 0.25);
    simulare::Program singur(w.citire, w.forme, f, m, 0);
    std::vector<double> momente;
    for (double t = 0; t < total; t += 0.016 * 50)
        momente.push_back(t);
    // The two play side by side, 64 ticks (about 1.5 ms) each in turn, so a
    // load that comes and goes on the machine falls on both alike; which one
    // opens a stretch alternates, so neither always finds the other's cache.
    constexpr std::size_t BUCATA = 64;
    double cel_fereastra = 1e300, cel_singur = 1e300;
    bool intai = true;
    for (auto _ : st) {
        w._du_la(0);
        singur.du_la(0);
        double tf = 0, tp = 0;
        for (std::size_t k0 = 0; k0 < momente.size(); k0 += BUCATA) {
            const std::size_t k1 = std::min(momente.size(), k0 + BUCATA);
            const auto fereastra = [&] {
                const auto a = Ceas::now();
                for (std::size_t k = k0; k < k1; ++k)
                    w._du_la(momente[k]);
                tf += secunde(a, Ceas::now());
            };
            const auto program = [&] {
                const auto a = Ceas::now();
                for (std::size_t k = k0; k < k1; ++k)
                    benchmark::DoNotOptimize(singur.du_la(momente[k]));
                tp += secunde(a, Ceas::now());
            };
            bench::pe_rand(intai, fereastra, program);
        }
        cel_fereastra = std::min(cel_fereastra, tf);
        cel_singur = std::min(cel_singur, tp);
        st.SetIterationTime(tf);
    }
    st.counters["ratio"] = cel_fereastra / cel_singur;
    st.counters["ticks"] = static_cast<double>(momente.size());
}
BENCHMARK(BM_TicFereastra)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// Until a move under way has got where it goes, the window's events served,
// and with a view until its next frame is drawn.
double pana_ajunge(FereastraSim& w, const std::function<void()>& fa) {
    const auto a = Ceas::now();
    fa();
    while (w._tinta)
        QCoreApplication::processEvents();
    if (w.vedere && w.isVisible()) (void)w.vedere->grabFramebuffer();
    return secunde(a, Ceas::now());
}

// A 6 mm ball end over the whole sheet in rows 2 mm apart, each in pieces of
// 10 mm on a wave in Z: heights differ in every cell it passed, so the
// snapshots cannot be packed and few fit the budget.
QString program_val() {
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X0 Y0 Z5\nG1 Z-2 F6000\n");
    for (int r = 0; 2 * r <= 1220; ++r)
        for (int k = 0; k <= 244; ++k) {
            const double x = r % 2 ? 2440 - 10.0 * k : 10.0 * k;
            const double z = -2 - 1.5 * std::sin(x / 37.0 + r / 11.0);
            t += QStringLiteral("G1 X%1 Y%2 Z%3\n").arg(x).arg(2 * r).arg(z, 0, 'f', 4);
        }
    return t + QStringLiteral("G0 Z5\nM30\n");
}

void BM_PasInapoi(benchmark::State& st) {
    const double pas = simulare::PASI[static_cast<size_t>(st.range(0))];
    Pregatit p;
    p.text = st.range(1) ? program_val() : sim_test::program_foaie(true);
    p.grosime = 18;
    simulare::Forma f;
    f.raza = 3;
    if (st.range(1)) f.tip = QStringLiteral("sferica");
    p.forme.emplace(1, f);
    comenzi::dialoguri().avertisment = [](QWidget*, const QString&, const QString&) {};
    FereastraSim w(nullptr, QStringLiteral("bench"), p);
    if (w.vedere) {
        // With GL each step counts its frame too.
        w.resize(1200, 800);
        w.show();
        QElapsedTimer t;
        t.start();
        while (!w.vedere->_gata && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    pana_ajunge(w, [] {});
    w.pas = pas;
    w._reface(false);
    if (w.mat->pas != pas) {
        st.SkipWithError("the window does not offer this detail for the sheet");
        return;
    }
    double plin = 0, salt = 0, inapoi = 0, inainte = 0;
    for (auto _ : st) {
        plin = pana_ajunge(w, [&] { w._mergi(w.prog->total); });
        const auto pasi = [&] {
            for (int k = 0; k < 5; ++k)
                inapoi = std::max(inapoi, pana_ajunge(w, [&] { w._pas(-1); }));
            for (int k = 0; k < 5; ++k)
                inainte = std::max(inainte, pana_ajunge(w, [&] { w._pas(1); }));
        };
        pasi();
        salt = pana_ajunge(w, [&] { w._slider(4800); });
        pasi();
        st.SetIterationTime(inapoi);
    }
    // The peer: the same steps back with no records kept, from a snapshot.
    double din_copie = 0;
    pana_ajunge(w, [&] { w._mergi(w.prog->total); });
    w.prog->_buget_urme = 0;
    w.prog->_urme.clear();
    w.prog->_folosit_urme = 0;
    w.prog->_urme_de_la = w.prog->k;
    for (int k = 0; k < 5; ++k)
        din_copie = std::max(din_copie, pana_ajunge(w, [&] { w._pas(-1); }));
    st.counters["back_snapshot_ms"] = din_copie * 1e3;
    st.counters["cells"] = static_cast<double>(w.mat->nx) * w.mat->ny;
    st.counters["pieces"] = static_cast<double>(w.prog->segmente.size());
    st.counters["full_ms"] = plin * 1e3;
    st.counters["jump_ms"] = salt * 1e3;
    st.counters["back_ms"] = inapoi * 1e3;
    st.counters["fwd_ms"] = inainte * 1e3;
    st.counters["over_ms"] = (inapoi - inainte) * 1e3;
}
BENCHMARK(BM_PasInapoi)
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The longest the window's events wait while `fa` runs and what it leaves
// to do (a move in stretches, a frame) is done: how long the window does
// not answer. A timer of its own notes each turn of the event loop.
double raspuns(FereastraSim& w, const std::function<void()>& fa) {
    const bench::PauzaEvenimente pauza;
    fa();
    // Until the move has arrived and its frame is drawn, and a turn after.
    const auto inceput = Ceas::now();
    int dupa = 0;
    while ((w._tinta || dupa < 3) && secunde(inceput, Ceas::now()) < 600) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!w._tinta) ++dupa;
    }
    if (w.vedere) (void)w.vedere->grabFramebuffer();
    return pauza.cea_mai_lunga();
}

void mouse(QWidget* w, QEvent::Type fel, QPoint p, Qt::MouseButtons butoane) {
    QMouseEvent e(fel, p, w->mapToGlobal(p), Qt::LeftButton, butoane, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// On the 2440 × 1220 mm sheet at a detail (argument: 0.25 mm or 1 mm), as
// the user does it: the detail chosen from 2 mm, a step back and forward,
// Start, Finished and a drag of the timeline from 90 % to 40 %; for each,
// the longest the window does not answer ("*_ms"). Needs a display.
void BM_RaspunsFoaie(benchmark::State& st) {
    const double pas = st.range(0) == 0 ? 0.25 : 1.0;
    Pregatit p;
    p.text = sim_test::program_foaie(true);
    p.grosime = 18;
    simulare::Forma f;
    f.raza = 3;
    p.forme.emplace(1, f);
    comenzi::dialoguri().avertisment = [](QWidget*, const QString&, const QString&) {};
    FereastraSim w(nullptr, QStringLiteral("bench"), p);
    if (!w.vedere) {
        st.SkipWithError("no GL view: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        return;
    }
    w.resize(1200, 800);
    w.show();
    QElapsedTimer t;
    t.start();
    while (!w.vedere->_gata && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto actiune = [&w](const char* tasta) {
        for (QAction* a : w.bara->actions())
            if (a->shortcut() == QKeySequence(QString::fromLatin1(tasta))) return a;
        return static_cast<QAction*>(nullptr);
    };
    QSlider* s = w.slider;
    const auto la = [s](int proc) { return QPoint(s->width() * proc / 100, s->height() / 2); };
    std::map<std::string, double> cel;
    for (auto _ : st) {
        std::map<std::string, double> r;
        raspuns(w, [&] { w.cb_pas->setCurrentIndex(w.cb_pas->findData(2.0)); });
        r["detail_ms"] = raspuns(w, [&] { w.cb_pas->setCurrentIndex(w.cb_pas->findData(pas)); });
        r["back_ms"] = raspuns(w, [&] { actiune("Ctrl+Left")->trigger(); });
        r["fwd_ms"] = raspuns(w, [&] { actiune("Ctrl+Right")->trigger(); });
        r["home_ms"] = raspuns(w, [&] { actiune("Home")->trigger(); });
        r["end_ms"] = raspuns(w, [&] { actiune("End")->trigger(); });
        r["drag_ms"] = raspuns(w, [&] {
            mouse(s, QEvent::MouseButtonPress, la(90), Qt::LeftButton);
            for (int proc = 80; proc >= 40; proc -= 10)
                mouse(s, QEvent::MouseMove, la(proc), Qt::LeftButton);
            mouse(s, QEvent::MouseButtonRelease, la(40), Qt::NoButton);
        });
        for (const auto& [k, v] : r)
            cel[k] = cel.contains(k) ? std::min(cel[k], v) : v;
        st.SetIterationTime(r["back_ms"]);
    }
    if (w.mat->pas != pas) st.SkipWithError("the window does not offer this detail");
    for (const auto& [k, v] : cel)
        st.counters[k] = v * 1e3;
    st.counters["cells"] = static_cast<double>(w.mat->nx) * w.mat->ny;
    st.counters["drawn"] = static_cast<double>(w.vedere->grila.celule());
}
BENCHMARK(BM_RaspunsFoaie)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A program of 10^6 lines, moves of 10^9 mm along X; with argument 1 each a
// rapid through the stock, so that every line has a problem.
QString program_milion(bool prin_material) {
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X0 Y0 Z5\nG1 Z-1 F3000\n");
    t.reserve(24'000'000);
    const QString g = prin_material ? QStringLiteral("G0 X") : QStringLiteral("G1 X");
    for (int i = 0; i < 1'000'000; ++i) {
        t += g;
        t += i % 2 ? QStringLiteral("1000000000") : QStringLiteral("0");
        t += QStringLiteral(" Y") + QString::number(i % 1000) + u'\n';
    }
    return t + QStringLiteral("M30\n");
}

double rss_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Opening that program as the CAM page does, its preparation standing in
// for the job's: the longest the window's events wait from the command to
// the window on the finished job ("answer_ms", bound 500), the whole
// opening ("open_ms") beside reading the text once, the peer ("read_ms"),
// and the memory the window holds ("rss_mb").
void BM_DeschideMilion(benchmark::State& st) {
    Pregatit p;
    p.text = program_milion(st.range(0) != 0);
    p.grosime = 18;
    simulare::Forma f;
    f.raza = 3;
    p.forme.emplace(1, f);
    comenzi::dialoguri().avertisment = [](QWidget*, const QString&, const QString&) {};
    QWidget parinte;
    parinte.resize(800, 600);
    parinte.show();
    double cel_raspuns = 1e300, cel_deschis = 1e300, cel_citit = 1e300, rss = 0;
    for (auto _ : st) {
        const auto c0 = Ceas::now();
        benchmark::DoNotOptimize(simulare::citeste(p.text, 0.0));
        cel_citit = std::min(cel_citit, secunde(c0, Ceas::now()));
        const double rss0 = rss_mb();
        const bench::PauzaEvenimente pauza;
        const auto a = Ceas::now();
        FereastraSim* w =
            deschide(&parinte, QStringLiteral("bench"), [&p](const Progres&) { return p; });
        if (!w) {
            st.SkipWithError("the opening was cancelled");
            return;
        }
        while (w->_tinta)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double deschis = secunde(a, Ceas::now());
        const double cel_mai_lung = pauza.cea_mai_lunga();
        rss = rss_mb() - rss0;
        delete w;
        cel_raspuns = std::min(cel_raspuns, cel_mai_lung);
        cel_deschis = std::min(cel_deschis, deschis);
        st.SetIterationTime(cel_mai_lung);
    }
    st.counters["answer_ms"] = cel_raspuns * 1e3;
    st.counters["open_ms"] = cel_deschis * 1e3;
    st.counters["read_ms"] = cel_citit * 1e3;
    st.counters["rss_mb"] = rss;
    st.counters["load"] = bench::incarcare();
}
BENCHMARK(BM_DeschideMilion)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_Pregateste(benchmark::State& st) {
    QTemporaryDir kit, acasa;
    qputenv("APPDATA", acasa.path().toUtf8());
    post::folder_kit_fortat = kit.path();
    {
        QFile f(kit.filePath(QStringLiteral("iso.qvpost")));
        f.open(QIODevice::WriteOnly);
        f.write(R"j({"format": "qvpost", "nume": "ISO", "implicit": true, "comentariu": "({text})",
            "posturi": [{"nume": "S", "scule": [1, 99], "inceput": ["G21 G90", "[S] M03"],
                         "schimbare": ["[S] M03"], "sfarsit": ["M30"]}]})j");
    }
    model::Document doc;
    lucrare::Lucrare luc;
    for (int i = 0; i < 20; ++i) {
        const QString nm = QStringLiteral("R%1").arg(i);
        model::DateForma d;
        d.nume = nm;
        d.tip = model::DREPTUNGHI;
        d.layer = QStringLiteral("CONTUR");
        d.campuri.seteaza(QStringLiteral("x"), QString::number((i % 5) * 120));
        d.campuri.seteaza(QStringLiteral("y"), QString::number((i / 5) * 90));
        d.campuri.seteaza(QStringLiteral("w"), QStringLiteral("100"));
        d.campuri.seteaza(QStringLiteral("h"), QStringLiteral("70"));
        doc.adauga(std::make_shared<model::Forma>(std::move(d)));
        auto o = std::make_shared<lucrare::Operatie>();
        o->tip = i % 2 ? QStringLiteral("buzunar") : QStringLiteral("profil");
        o->forme = {nm};
        o->adancime = 6;
        scule::Scula s;
        s.numar = 1 + i % 3;
        s.diametru = 6 - i % 3;
        s.pas_z = 3;
        o->scula = s.in_dict();
        luc.operatii.push_back(o);
    }
    const calcul::Calcul calc(doc);
    const post::Postprocesor sim = post::pentru_simulare(*luc.postprocesor());
    (void)luc.program(doc, calc, &sim, 1, true);
    double cel_prep = 1e300, cel_program = 1e300;
    // In turn, each first every other time: the program alone would otherwise
    // always find what the preparation just wrote in the cache.
    bool intai = true;
    for (auto _ : st) {
        const auto prep = [&] {
            const auto a = Ceas::now();
            benchmark::DoNotOptimize(pregateste(doc, calc, luc));
            return secunde(a, Ceas::now());
        };
        const auto program = [&] {
            const auto a = Ceas::now();
            benchmark::DoNotOptimize(luc.program(doc, calc, &sim, 1, true));
            return secunde(a, Ceas::now());
        };
        double tp = 0, tg = 0;
        bench::pe_rand(
            intai, [&] { tp = prep(); }, [&] { tg = program(); });
        cel_prep = std::min(cel_prep, tp);
        cel_program = std::min(cel_program, tg);
        st.SetIterationTime(tp);
    }
    st.counters["ratio"] = cel_prep / cel_program;
    post::folder_kit_fortat.clear();
}
BENCHMARK(BM_Pregateste)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The frame itself, without the compositor's copy to the screen.
class VedereMasurata : public Vedere3D {
public:
    using Vedere3D::paintGL;
};

struct Scena {
    std::unique_ptr<VedereMasurata> v; // none without GL
    std::shared_ptr<simulare::Material> mat;
    simulare::Forma bila;
    std::optional<QString> motiv; // why no frame can be drawn here
    int taieturi = 0;
};

Scena& scena() {
    // Left to the end of the process: the view must not outlive the
    // application object in static destruction.
    static Scena* gata = [] {
        auto* s = new Scena;
        if (const auto m = fara_gl()) {
            s->motiv = *m + QStringLiteral(": run under xvfb-run with QT_QPA_PLATFORM=xcb");
            return s;
        }
        s->v = std::make_unique<VedereMasurata>();
        QObject::connect(s->v.get(), &Vedere3D::eroare, [s](const QString& e) { s->motiv = e; });
        s->mat = std::make_shared<simulare::Material>(0, 0, 400, 300, 18, 0.25);
        s->bila.tip = QStringLiteral("sferica");
        s->bila.raza = 3;
        s->v->resize(800, 600);
        s->v->pune_material(s->mat);
        s->v->pune_traseu(std::make_shared<const std::vector<simulare::Segment>>());
        s->v->pune_scula(simulare::Poz{200, 150, -6}, &s->bila);
        s->v->show();
        QElapsedTimer t;
        t.start();
        while (!s->v->_gata && !s->motiv && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!s->v->_gata && !s->motiv) s->motiv = QStringLiteral("the 3D view did not start");
        s->v->potriveste();
        return s;
    }();
    return *gata;
}

// One frame, finished by the rasteriser.
double cadru(Scena& s) {
    s.v->makeCurrent();
    const auto a = Ceas::now();
    s.v->paintGL();
    s.v->gl->glFinish();
    const double t = secunde(a, Ceas::now());
    s.v->doneCurrent();
    return t;
}

// The scene, or none after the reason was given to the benchmark.
Scena* cu_gl(benchmark::State& st) {
    Scena& s = scena();
    if (!s.motiv) cadru(s); // what an earlier benchmark left to upload
    if (s.motiv) {
        st.SkipWithError(s.motiv->toStdString().c_str());
        return nullptr;
    }
    return &s;
}

// A 40 × 40-cell cut, somewhere else each time so no upload finds its rows cached.
void taie_40(Scena& s) {
    simulare::Material& m = *s.mat;
    const int i0 = 40 * (s.taieturi % (m.nx / 40)),
              j0 = 40 * (s.taieturi / (m.nx / 40) % (m.ny / 40));
    ++s.taieturi;
    for (int j = j0; j < j0 + 40; ++j)
        for (int i = i0; i < i0 + 40; ++i)
            m.z(j, i) = std::max(m.z(j, i) - 0.01f, static_cast<float>(-m.grosime));
    m._marcheaza(i0, i0 + 40, j0, j0 + 40);
}

// The frame after `pregatire` against a frame with nothing to upload, in turn.
void pereche(benchmark::State& st, Scena& s, const std::function<void()>& pregatire) {
    double cel_gol = 1e300, cel_incarcat = 1e300;
    bool intai = true;
    for (auto _ : st) {
        double tg = 0, ti = 0;
        const auto incarcat = [&] {
            pregatire();
            ti = cadru(s);
        };
        bench::pe_rand(intai, incarcat, [&] { tg = cadru(s); });
        cel_gol = std::min(cel_gol, tg);
        cel_incarcat = std::min(cel_incarcat, ti);
        st.SetIterationTime(ti);
    }
    if (s.motiv) st.SkipWithError(s.motiv->toStdString().c_str());
    st.counters["ratio"] = cel_incarcat / cel_gol;
    st.counters["empty_ms"] = cel_gol * 1e3;
}

void BM_CadruMurdar(benchmark::State& st) {
    Scena* s = cu_gl(st);
    if (!s) return;
    pereche(st, *s, [s] { taie_40(*s); });
    // The upload alone, well below the frames' noise on a loaded machine.
    double cel = 1e300;
    for (int k = 0; k < 20; ++k) {
        taie_40(*s);
        s->v->makeCurrent();
        const auto a = Ceas::now();
        s->v->_incarca_material();
        s->v->gl->glFinish();
        cel = std::min(cel, secunde(a, Ceas::now()));
        s->v->doneCurrent();
    }
    st.counters["upload_ms"] = cel * 1e3;
}
BENCHMARK(BM_CadruMurdar)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_CadruMaterialNou(benchmark::State& st) {
    if (Scena* s = cu_gl(st)) pereche(st, *s, [s] { s->v->pune_material(s->mat); });
}
BENCHMARK(BM_CadruMaterialNou)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Scula(benchmark::State& st) {
    Scena* s = cu_gl(st);
    if (!s) return;
    double cel_cadru = 1e300, cel_scula = 1e300;
    for (auto _ : st) {
        cel_cadru = std::min(cel_cadru, cadru(*s));
        s->v->makeCurrent();
        const auto a = Ceas::now();
        s->v->pl_scula->pune(_scula_3d(200, 150, -6, s->bila));
        s->v->gl->glFinish();
        const double t = secunde(a, Ceas::now());
        s->v->doneCurrent();
        cel_scula = std::min(cel_scula, t);
        st.SetIterationTime(t);
    }
    st.counters["ratio"] = cel_scula / cel_cadru;
}
BENCHMARK(BM_Scula)->UseManualTime()->Iterations(12)->Unit(benchmark::kMicrosecond);

} // namespace
