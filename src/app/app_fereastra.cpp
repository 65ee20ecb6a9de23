// The main window's frame: construction order, status bar and the wiring
// of the editor's and the canvas's signals.

#include "app/app.h"

#include "ajutor/logo.h"
#include "baza/obiecte.h"
#include "calcul/calcul.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/comenzi.h"
#include "comenzi/rotita.h"
#include "comenzi/scurtaturi.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "start/ecran_start.h"
#include "start/gazda.h"
#include "start/ghid.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace app {

Fereastra::Fereastra()
    : setari(QStringLiteral("Quilvane"), QStringLiteral("Quilvane")),
      ed(std::make_unique<editor::Editor>()), dialoguri(comenzi::dialoguri()) {
    // What the pages below the window fail to do reaches the crash hook.
    comenzi::dialoguri().eroare = [] { _eroarea_curenta(); };
    // The editor skips its background work while a dialog of ours is open.
    ed->dialog_modal = [] { return QApplication::activeModalWidget() != nullptr; };
    // Before any page is built: every control it makes follows the wheel's rule.
    comenzi::rotita_doar_cu_focus();
    // And every table's number cells are typed into the program's own box.
    comenzi::casete_in_tabele();
    plansa = new plansa::Plansa(*ed);

    if (QClipboard* cb = QGuiApplication::clipboard())
        connect(cb, &QClipboard::dataChanged, this, [this, cb] {
            // Our own Copy offers its shapes there too: that is no outside change.
            const QMimeData* m = cb->mimeData();
            if (!m || !m->hasFormat(QString::fromLatin1(editor::Editor::MIME_FORME)))
                _clip_extern = true;
        });

    resize(1500, 900);
    setCentralWidget(plansa);
    setIconSize(QSize(24, 24));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    _pasi = std::make_unique<CoadaPasi>(*this);
    _actiuni();
    _meniuri();
    _bara_standard();
    addToolBarBreak();
    _bara_proprietati();
    _bara_unelte();
    _panouri();
    _bara_paleta();
    _scurtaturi();

    coord = new QLabel;
    coord->setMinimumWidth(170);
    culori = new QLabel;
    n_ales = new QLabel;
    statusBar()->addPermanentWidget(n_ales);
    statusBar()->addPermanentWidget(culori);
    statusBar()->addPermanentWidget(coord);

    _conexiuni();
    _pazeste_focusul();
    plansa->citeste_poza = [this](const QString& cale) { return _citeste_poza_inainte(cale); };

    ed->recalculeaza();
    _titlu();
    _reface_bara();
    QTimer::singleShot(0, plansa, [this] { pazeste([this] { plansa->tot(); }); });

    _cautare = nullptr;
    start = new ecran_start::EcranStart(plansa);
    start->hide();
    connect(start, &ecran_start::EcranStart::nou, this,
            [this] { pazeste([this] { a.valoare(QStringLiteral("nou"))->trigger(); }); });
    connect(start, &ecran_start::EcranStart::deschide, this,
            [this] { pazeste([this] { a.valoare(QStringLiteral("deschide"))->trigger(); }); });
    connect(start, &ecran_start::EcranStart::importa, this,
            [this] { pazeste([this] { a.valoare(QStringLiteral("importa"))->trigger(); }); });
    connect(start, &ecran_start::EcranStart::deschide_cale, this,
            [this](const QString& c) { pazeste([&] { _deschide_recent(c); }); });
    connect(start, &ecran_start::EcranStart::exemplu, this,
            [this](const QString& id) { pazeste([&] { porneste_exemplu(id); }); });

    _gazda = _gazda_ghid(*this);
    ghid = new ghid::Ghid(*_gazda);
    connect(ghid, &ghid::Ghid::alte_exemple, this, [this] { pazeste([this] { arata_start(); }); });

    connect(ed.get(), &editor::Editor::schimbat, this, [this] {
        pazeste([this] {
            if (start->isVisible() && ed->modificat) start->hide();
        });
    });
}

Fereastra::~Fereastra() {
    // The close ~QWidget makes moves the focus: what the application tells
    // would reach a window already taken down.
    disconnect(qApp, nullptr, this, nullptr);
    obiecte::desprinde_copiii(this);
    qApp->removeEventFilter(this);
    // What works on the editor goes before it.
    for (auto& [cheie, dock] : docuri)
        delete dock;
    delete takeCentralWidget();
}

void Fereastra::_conexiuni() {
    connect(plansa, &plansa::Plansa::cursor_mutat, this, [this](double x, double y) {
        pazeste([&] {
            coord->setText(QStringLiteral("X ") + QString::number(x, 'f', 1) +
                           QStringLiteral("   Y ") + QString::number(y, 'f', 1));
        });
    });
    connect(ed.get(), &editor::Editor::mesaj, this,
            [this](const QString& t) { pazeste([&] { statusBar()->showMessage(t, 12000); }); });
    connect(ed.get(), &editor::Editor::schimbat, this, [this] { pazeste([this] { _titlu(); }); });
    connect(ed.get(), &editor::Editor::modificat_schimbat, this,
            [this] { pazeste([this] { _titlu(); }); });
    connect(ed.get(), &editor::Editor::schimbat, this,
            [this] { pazeste([this] { _dupa_schimbare(); }); });
    connect(ed.get(), &editor::Editor::schimbat, this,
            [this] { pazeste([this] { _spune_erori(); }); });
    connect(ed.get(), &editor::Editor::selectie_schimbata, this,
            [this] { pazeste([this] { _reface_bara(); }); });
    connect(ed.get(), &editor::Editor::selectie_schimbata, this,
            [this] { pazeste([this] { _numara_alese(); }); });
    connect(plansa, &plansa::Plansa::unealta_schimbata, this,
            [this](const QString&) { pazeste([this] { _reface_bara(); }); });
    connect(plansa, &plansa::Plansa::noduri_schimbate, this, [this] {
        pazeste([this] {
            if (plansa->unealta == plansa::NODURI)
                QTimer::singleShot(0, this, [this] { pazeste([this] { _reface_bara(); }); });
        });
    });
}

void Fereastra::_spune_erori() {
    // The names of the drawing before mean other shapes now.
    const bool desen_nou = _document_spus != ed->numar_document;
    _document_spus = ed->numar_document;
    if (desen_nou) _erori_spuse.clear();
    // Shapes that fail alike are named together, the first few of them.
    DictOrdonat<QString, QStringList> noi;
    QHash<QString, QString> acum;
    QStringList toate;
    for (auto it = ed->calc->erori.cbegin(); it != ed->calc->erori.cend(); ++it) {
        acum.insert(it.key(), it.value());
        if (_erori_spuse.value(it.key()) != it.value()) {
            noi[it.value()].append(it.key());
            toate.append(it.key());
        }
    }
    _erori_spuse = std::move(acum);
    if (noi.empty()) return;
    // In drawing order, as the objects list shows them.
    const auto in_ordine = [this](QStringList nume) {
        QHash<QString, qsizetype> loc;
        for (qsizetype i = ed->doc->forme.size() - 1; i >= 0; --i)
            loc.insert(ed->doc->forme[i]->nume, i);
        std::sort(nume.begin(), nume.end(), [&loc](const QString& p, const QString& q) {
            return loc.value(p, -1) < loc.value(q, -1);
        });
        return nume;
    };
    const auto primele = [](const QStringList& nume, qsizetype cate) {
        QString r = nume.mid(0, cate).join(QStringLiteral(", "));
        if (nume.size() > cate) r += QStringLiteral(" ...");
        return r;
    };
    if (desen_nou) {
        // Every shape in error at once: a drawing may hold errors of several kinds.
        toate = in_ordine(toate);
        const QString prima = toate.first();
        const QString text =
            toate.size() == 1
                ? limbi::tr("{nume} has an error (marked in red): {e}",
                            {{QStringLiteral("nume"), prima},
                             {QStringLiteral("e"), ed->calc->erori.value(prima)}})
                : limbi::tr("{n} shapes have errors (marked in red): {lista}. {nume}: {e}",
                            {{QStringLiteral("n"), static_cast<long long>(toate.size())},
                             {QStringLiteral("lista"), primele(toate, 6)},
                             {QStringLiteral("nume"), prima},
                             {QStringLiteral("e"), ed->calc->erori.value(prima)}});
        statusBar()->showMessage(text, 12000);
        // Red where the user can find them: a shape beyond the limit has no
        // outline on the canvas, its row in Objects is red.
        if (QDockWidget* const* d = docuri.gaseste(QStringLiteral("obiecte"))) (*d)->raise();
        return;
    }
    const QString text = noi.begin()->first;
    const QStringList nume = in_ordine(noi.begin()->second);
    statusBar()->showMessage(primele(nume, 4) + QStringLiteral(": ") + text, 12000);
}

bool Fereastra::_inchide_in_lucru() {
    bool poate = false;
    pazeste([&] { poate = _poate_pierde(); });
    _inchidere_aprobata = poate;
    return poate;
}

void Fereastra::closeEvent(QCloseEvent* ev) {
    // Asked already, while the work the close stopped still ran.
    if (std::exchange(_inchidere_aprobata, false)) {
        ev->accept();
        return;
    }
    bool poate = false;
    pazeste([&] { poate = _poate_pierde(); });
    if (poate)
        ev->accept();
    else
        ev->ignore();
}

} // namespace app
