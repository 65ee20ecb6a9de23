// Start-up, the crash log and the tooltip text.

#include "app/app.h"

#include "ai/ai_local.h"
#include "ajutor/actualizari.h"
#include "ajutor/logo.h"
#include "andocari/andocari.h"
#include "baza/eroare.h"
#include "limbi/limbi.h"
#include "limbi/tema.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"
#include "schimb/vectorizare.h"
#include "start/ecran_start.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <boost/core/demangle.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace app {

// ---------------------------------------------------------------------------
// Tooltip text

QString _sfat(const QString& nume, const std::optional<QString>& tasta, const QString& text) {
    QString r = QStringLiteral("<p style='white-space:pre-wrap; max-width:360px'><b>") + nume +
                QStringLiteral("</b>");
    if (tasta && !tasta->isEmpty())
        r += QStringLiteral(" &nbsp;<span style='color:#777'>(") + *tasta +
             QStringLiteral(")</span>");
    return r + QStringLiteral("<br>") + text + QStringLiteral("</p>");
}

// ---------------------------------------------------------------------------
// Crash log

std::function<void(const QString&, const QString&)> cutie_eroare =
    [](const QString& titlu, const QString& text) { QMessageBox::critical(nullptr, titlu, text); };

QString _cale_jurnal() {
    QString baza = qEnvironmentVariable("LOCALAPPDATA");
    if (baza.isEmpty()) baza = QDir::homePath();
    return QDir(baza).filePath(QStringLiteral("Halvorin/Quilvane/quilvane_erori.log"));
}

QString _raport(const QString& tip, const QString& val, const QStringList& tb) {
    QString r = QStringLiteral("Calls (outermost first):\n");
    for (const QString& apel : tb)
        r += QStringLiteral("  ") + apel + u'\n';
    r += tip;
    if (!val.isEmpty()) r += QStringLiteral(": ") + val;
    return r + u'\n';
}

void _erori(const QString& tip, const QString& val, const QStringList& tb) noexcept {
    try {
        const QString raport = _raport(tip, val, tb);
        const QString cale = _cale_jurnal();
        // A log that cannot be written costs the log alone.
        if (QDir().mkpath(QFileInfo(cale).absolutePath())) {
            QFile f(cale);
            if (f.open(QIODevice::Append | QIODevice::Text)) f.write((raport + u'\n').toUtf8());
        }
        if (stderr) {
            const QByteArray b = raport.toUtf8();
            std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), stderr);
            std::fflush(stderr);
        }
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) && cutie_eroare)
            cutie_eroare(limbi::tr("{nume} - error", {{QStringLiteral("nume"), logo::NUME}}),
                         raport.right(2000));
    } catch (...) {
        // The hook is the last place an error can go.
    }
}

void _eroarea_curenta() noexcept {
    try {
        const std::type_info* t = abi::__cxa_current_exception_type();
        QString tip = t ? QString::fromStdString(boost::core::demangle(t->name()))
                        : QStringLiteral("unknown error");
        QString val;
        std::shared_ptr<const baza::Urma> urma;
        try {
            throw;
        } catch (const Eroare& e) {
            val = e.mesaj();
            urma = e.urma();
        } catch (const std::exception& e) {
            val = QString::fromUtf8(e.what());
        } catch (...) {
        }
        // Other errors carry no calls of their own: those that reached here do.
        if (!urma) urma = baza::urma_aici();
        _erori(tip, val, urma ? baza::apeluri(*urma) : QStringList());
    } catch (...) {
    }
}

void pazeste(const std::function<void()>& f) noexcept {
    try {
        f();
    } catch (...) {
        _eroarea_curenta();
    }
}

// ---------------------------------------------------------------------------
// Start-up

std::function<double()> ceas = [] {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
};

int _intarziere(double scurs) {
    const double ms = std::trunc((2.0 - scurs) * 1000.0);
    return ms > 0 ? static_cast<int>(ms) : 0;
}

Aplicatie::Aplicatie(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicatie::notify(QObject* obj, QEvent* ev) {
    try {
        return QApplication::notify(obj, ev);
    } catch (...) {
        _eroarea_curenta();
        return false;
    }
}

Pornire::~Pornire() {
    // The reading first: it stops at its next step, and nothing takes it in.
    delete ceas_citire;
    citire.reset();
}

void Pornire::ia_citirea() {
    if (citit || aratat || !citire || citire->folosita || !citire->gata()) return;
    if (ceas_citire) ceas_citire->stop();
    citit = fereastra->_ia_la_pornire(*citire, miniatura);
}

void Pornire::arata() {
    aratat = true;
    if (ceas_citire) ceas_citire->stop();
    // A drawing read already is painted once, framed at the window's size:
    // not first at the size the hidden window had.
    if (citit) fereastra->plansa->setUpdatesEnabled(false);
    fereastra->showMaximized();
    if (ecran) ecran->close();
    if (citit) {
        QCoreApplication::processEvents();
        fereastra->_dupa_deschidere(argv[1], std::move(miniatura));
        fereastra->plansa->setUpdatesEnabled(true);
    } else if (argv.size() > 1) {
        // Still being read: the window waits for it under the progress line.
        CitirePornire* c = citire && !citire->folosita ? citire.get() : nullptr;
        if (!fereastra->deschide(argv[1], c) && ecran_start::arata_la_pornire())
            fereastra->arata_start();
    } else if (ecran_start::arata_la_pornire()) {
        fereastra->arata_start();
    }
}

std::unique_ptr<Pornire> porneste(const QStringList& argv) {
    auto p = std::make_unique<Pornire>();
    p->argv = argv;
    const double t0 = ceas();
    p->ecran.reset(logo::ecran_pornire(limbi::tr("Starting...")));
    p->ecran->show();
    // The readers of the file-exchange modules, before the window uses them:
    // DXF, the drawing that exported files carry, the tracing of pictures.
    dxf_io::instaleaza();
    export_vector::instaleaza();
    import_vector::instaleaza();
    vectorizare::instaleaza();
    // The drawing of the command line is read from here on, on a worker,
    // while the window is built and the splash shows.
    if (argv.size() > 1)
        p->citire = std::make_unique<CitirePornire>(
            argv[1], Fereastra::_unitati_salvate(
                         QSettings(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"))));
    p->fereastra = std::make_unique<Fereastra>();
    p->fereastra->_actualizari =
        actualizari::porneste(p->fereastra.get(), logo::NUME, logo::VERSIUNE);
    p->fereastra->_actualizari->dialoguri = &p->fereastra->dialoguri;
    // The server loads a model of 2.5 GB: only for a page that can use it.
    const auto& pagini = andocari::DOCHERE();
    const bool pagina_ai = std::any_of(pagini.begin(), pagini.end(),
                                       [](const andocari::Docher& d) { return d.cheie == u"ai"; });
    const QSettings setari(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    if (pagina_ai &&
        setari.value(QStringLiteral("ai/furnizor"), QStringLiteral("quilvane")).toString() ==
            u"quilvane") {
        try {
            ai_local::porneste();
        } catch (const std::system_error&) {
            // The assistant's page shows the server's state itself.
        }
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        // Workers first: a round or a download still under way ends and is dropped.
        pazeste([] { ai_local::opreste_firele(); });
        pazeste([] { ai_local::opreste(); });
    });
    if (p->citire) {
        // A drawing small enough to read on the window's thread is in before
        // the splash goes, as it was always; a larger one is taken in as soon
        // as it is read, the splash showing still, or waited for once the
        // window shows.
        if (!Fereastra::_pe_fir_la_deschidere(argv[1])) (void)p->citire->gata(-1);
        p->ia_citirea();
        if (!p->citit) {
            p->ceas_citire = new QTimer(p->fereastra.get());
            p->ceas_citire->setInterval(10);
            QObject::connect(p->ceas_citire, &QTimer::timeout, p->fereastra.get(),
                             [pp = p.get()] { pazeste([pp] { pp->ia_citirea(); }); });
            p->ceas_citire->start();
        }
    }
    p->ecran->mesaj(limbi::tr("Ready"));
    p->intarziere = _intarziere(ceas() - t0);
    QTimer::singleShot(p->intarziere, p->fereastra.get(),
                       [pp = p.get()] { pazeste([pp] { pp->arata(); }); });
    return p;
}

int main(int& argc, char** argv) {
    std::set_terminate([] {
        if (std::current_exception()) {
            try {
                throw;
            } catch (...) {
                _eroarea_curenta();
            }
        }
        std::abort();
    });
    logo::pregateste_windows();
    std::unique_ptr<Aplicatie> aplicatie;
    try {
        aplicatie = std::make_unique<Aplicatie>(argc, argv);
        QApplication::setApplicationName(logo::NUME);
        QApplication::setWindowIcon(logo::icoana());
        QApplication::setLayoutDirection(limbi::directie());
        aplicatie->setStyleSheet(tema::QSS);
        std::unique_ptr<Pornire> p = porneste(QCoreApplication::arguments());
        const int rc = QApplication::exec();
        p.reset();
        // Static destructors must not run under a live CAM worker.
        if (panou_cam::fire_active() > 0) {
            std::fflush(nullptr);
            std::quick_exit(rc);
        }
        return rc;
    } catch (...) {
        _eroarea_curenta();
        return 1;
    }
}

} // namespace app
