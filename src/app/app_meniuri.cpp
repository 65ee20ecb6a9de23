// The menu bar, with the DXF import-unit and curve options of the File menu.

#include "app/app.h"

#include "comenzi/comenzi.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "schimb/dxf_io.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace app {

namespace {

// Registry entries by key, an empty key a separator. `sari` passes over a
// key the registry lacks (only the Arrange menu may lack one).
void pune(QMenu* m, const DictOrdonat<QString, QAction*>& a, const QStringList& chei,
          bool sari = false) {
    for (const QString& k : chei) {
        if (k.isEmpty()) {
            // QMenu by default draws neighbouring separators as one, so a group left empty by
            // passed-over keys shows no double line.
            m->addSeparator();
            continue;
        }
        QAction* act = a.valoare(k);
        if (!act && sari) continue;
        m->addAction(act);
    }
}

} // namespace

// Needs the canvas and a filled registry `a`, so the constructor calls it after both. The View and
// Tools menus are kept as members because _panouri and _scurtaturi add their own rows to them
// later.
void Fereastra::_meniuri() {
    QMenuBar* bara = menuBar();

    QMenu* fisier = bara->addMenu(limbi::tr("&File"));
    pune(fisier, a, {u"nou"_s, u"deschide"_s, u"salveaza"_s, u"salveaza_ca"_s});
    fisier->addSeparator();
    meniu_recente =
        fisier->addMenu(icoane::icoana(QStringLiteral("deschide")), limbi::tr("Recent Drawings"));
    // The rows are made each time the submenu is about to open, so nothing has to refresh them in
    // between.
    connect(meniu_recente, &QMenu::aboutToShow, this,
            [this] { pazeste([this] { _umple_recente(); }); });
    // The leading empty key draws the line between the recent drawings and the import and export
    // commands.
    pune(fisier, a,
         {QString(), u"importa"_s, u"lista_piese"_s, u"exporta_ales"_s, u"exporta"_s,
          u"exporta_layere"_s, u"exporta_vector"_s, QString(), u"variante"_s});
    _meniu_unitati(fisier->addMenu(limbi::tr("Import Units")));
    _meniu_curbe(fisier->addMenu(limbi::tr("Curves in DXF")));
    fisier->addSeparator();
    QAction* iesire = fisier->addAction(limbi::tr("Exit"));
    // close() goes through closeEvent, so Exit asks the same question about unsaved work as the
    // window's own close button.
    connect(iesire, &QAction::triggered, this, [this] { pazeste([this] { close(); }); });

    QMenu* editare = bara->addMenu(limbi::tr("&Edit"));
    pune(editare, a,
         {u"anuleaza"_s, u"reface"_s, QString(), u"copiaza"_s, u"insereaza"_s, u"duplica"_s,
          u"duplica_legat"_s, u"sterge"_s, u"tot_ales"_s});

    meniu_vedere = bara->addMenu(limbi::tr("&View"));
    pune(meniu_vedere, a, {u"tot"_s, u"cauta"_s, u"start"_s});
    QAction* indicii = meniu_vedere->addAction(limbi::tr("Hints at Cursor"));
    indicii->setCheckable(true);
    // Set before toggled is connected: setting it afterwards could run _indicii while the window
    // is still being built.
    indicii->setChecked(plansa->arata_indicii);
    indicii->setToolTip(
        limbi::tr("Short hints next to the mouse: what to do now, and the sizes while you draw."));
    connect(indicii, &QAction::toggled, this, [this](bool da) { pazeste([&] { _indicii(da); }); });
    // The rows below this line come from _panouri, which runs later in the constructor.
    meniu_vedere->addSeparator();

    // Align Left and Center Vertically show the tool keys that align.
    QMenu* aranjare = new comenzi::MeniuCuTaste(limbi::tr("&Arrange"), bara);
    bara->addMenu(aranjare);
    pune(aranjare, a,
         {u"grupeaza"_s,       u"degrupeaza"_s,  QString(),         u"al_st"_s,     u"al_cx"_s,
          u"al_dr"_s,          u"al_sus"_s,      u"al_cy"_s,        u"al_jos"_s,    QString(),
          u"ord_fata"_s,       u"ord_inainte"_s, u"ord_inapoi"_s,   u"ord_spate"_s, QString(),
          u"ogl_h"_s,          u"ogl_v"_s,       u"rot"_s,          QString(),      u"texte_mari"_s,
          u"texte_intoarse"_s, QString(),        u"pe_cale"_s,      u"nesting"_s,   u"cam"_s,
          u"biblioteca"_s,     u"simulare"_s,    u"separa_copii"_s, QString(),      u"lacat"_s,
          u"lacat_deschis"_s},
         true);

    QMenu* forme = bara->addMenu(limbi::tr("&Shapes"));
    pune(forme, a,
         {u"weld"_s, u"trim"_s, u"intersect"_s, u"simplify"_s, u"fata"_s, u"spate"_s, u"margine"_s,
          QString(), u"combina"_s, u"separa"_s, u"curbe"_s, QString(), u"colturi_d"_s,
          u"potrivire_d"_s});

    QMenu* fundal = bara->addMenu(limbi::tr("Bac&kground"));
    // The rows live only while _meniuri runs. Whatever a click needs afterwards must be copied out
    // of them, as the loop below does.
    const struct {
        const char* cheie;
        QString text;
        QString sfat;
        std::function<void()> functie; // empty: not part of the program yet
    } intrari[] = {
        {"pune_imagine", limbi::tr("Place Background Image..."),
         limbi::tr(
             "A picture on the canvas, semi-transparent and locked: you draw over it. (A picture "
             "dragged onto the canvas or pasted with Ctrl+V comes in as an image you can move and "
             "resize.)"),
         [this] { pune_imagine(); }},
        {"porneste_calibrarea", limbi::tr("Two-Point Scale"),
         limbi::tr(
             "Click two points on the picture and type the real distance: the picture takes its "
             "true size."),
         [this] { plansa->porneste_calibrarea(); }},
        {"setari_imagine", limbi::tr("Image Settings..."),
         limbi::tr("Transparency, size, position, locked / hidden."), [this] { setari_imagine(); }},
        {"vectorizeaza", limbi::tr("Vectorize Image..."),
         limbi::tr("The picture's outlines become shapes (trace), by color."),
         [this] { vectorizeaza(); }},
    };
    for (const auto& i : intrari) {
        QAction* act = fundal->addAction(i.text);
        act->setToolTip(i.sfat);
        // The text is captured by value because the array is gone by the time the command runs.
        // The resulting callable is copied into the connection for the same reason.
        auto f = _comanda(QString::fromLatin1(i.cheie), i.functie, [t = i.text] { return t; });
        connect(act, &QAction::triggered, this, [f] { pazeste(f); });
    }

    // It shows the Line and Contour keys, which their hidden key actions hold.
    meniu_unelte = new comenzi::MeniuCuTaste(limbi::tr("&Tools"), bara);
    // Empty at this point apart from what later builders put in; _scurtaturi adds the separator
    // and the Keyboard Shortcuts row at the end.
    bara->addMenu(meniu_unelte);

    QMenu* limba = bara->addMenu(limbi::tr("La&nguage"));
    // An action group is exclusive by default, so checking one language unchecks the one before.
    // The window owns the group, which keeps it alive after this method returns.
    auto* grup_limbi = new QActionGroup(this);
    for (const limbi::Limba& l : limbi::LIMBI) {
        QAction* act = limba->addAction(limbi::icoana_steag(l.cod), l.nume);
        act->setCheckable(true);
        act->setChecked(l.cod == limbi::curenta());
        grup_limbi->addAction(act);
        // The outer lambda keeps its own copy of the code, since it outlives the loop. The inner
        // one may use a reference, because pazeste runs it during the click.
        connect(act, &QAction::triggered, this,
                [this, cod = l.cod] { pazeste([&] { schimba_limba(cod); }); });
    }

    QMenu* ajutor = bara->addMenu(limbi::tr("&Help"));
    pune(ajutor, a,
         {u"ajutor"_s, u"exemple"_s, u"scrie_ne"_s, QString(), u"actualizari"_s, u"despre"_s});

    // Only the menus that exist now; later builders set their own.
    for (QMenu* m : bara->findChildren<QMenu*>())
        m->setToolTipsVisible(true);
}

// Building this menu also loads the saved unit into the editor. That has to come before the loop,
// which compares each code with ed->unitati_import to place the check mark.
void Fereastra::_meniu_unitati(QMenu* m) {
    m->setToolTipsVisible(true);
    ed->unitati_import = _unitati_salvate(setari);
    auto* grup = new QActionGroup(this);
    for (const auto& [cod, eticheta] : dxf_io::UNITATI()) {
        QAction* act = m->addAction(eticheta);
        act->setCheckable(true);
        act->setChecked(cod == ed->unitati_import);
        // "auto" has no single factor to show, so it gets a sentence of its own; the other codes
        // show their millimetres from MM_PE_UNITATE.
        act->setToolTip(
            cod == u"auto"
                ? limbi::tr("The unit written in the DXF; if missing or obviously wrong, mm.")
                : limbi::tr(
                      "One unit in the file = {mm} mm.",
                      {{QStringLiteral("mm"), formule::fmt(dxf_io::MM_PE_UNITATE.valoare(cod))}}));
        // setChecked does not emit triggered, so placing the check mark above never writes the
        // settings; only a chosen row does.
        connect(act, &QAction::triggered, this,
                [this, c = cod] { pazeste([&] { _seteaza_unitati(c); }); });
        grup->addAction(act);
    }
}

// Takes effect at once through the editor and is stored as well. The code should be a key of
// UNITATI, which also supplies the label for the message.
void Fereastra::_seteaza_unitati(const QString& cod) {
    ed->unitati_import = cod;
    setari.setValue(QStringLiteral("unitati_import"), cod);
    statusBar()->showMessage(
        limbi::tr("DXFs are read in: {unitate}.",
                  {{QStringLiteral("unitate"), dxf_io::UNITATI().valoare(cod)}}),
        6000);
}

// Loads the stored choice into dxf_io::CURBE, which is shared state, and then builds rows that
// read their check marks from it. The loading must therefore stay ahead of the loop.
void Fereastra::_meniu_curbe(QMenu* m) {
    m->setToolTipsVisible(true);
    const QString mod = setari.value(QStringLiteral("dxf_curbe"), dxf_io::ARCE).toString();
    bool ok = false;
    // Read as text and then parsed, so that a damaged entry is noticed: "abc" leaves ok false and
    // the default tolerance is used.
    double tol =
        setari.value(QStringLiteral("dxf_toleranta"), arce::TOLERANTA).toString().toDouble(&ok);
    if (!ok) tol = arce::TOLERANTA;
    // Anything other than SPLINE, an unknown word included, counts as ARCE.
    dxf_io::CURBE.mod = mod == dxf_io::SPLINE ? dxf_io::SPLINE : dxf_io::ARCE;
    // A stored tolerance counts only when it is one of those offered.
    dxf_io::CURBE.toleranta =
        std::find(arce::TOLERANTE.begin(), arce::TOLERANTE.end(), tol) != arce::TOLERANTE.end()
            ? tol
            : arce::TOLERANTA;
    // One group spans both sides of the separator below, so the exact row and the deviation rows
    // exclude each other.
    auto* grup = new QActionGroup(this);
    for (const double t : arce::TOLERANTE) {
        const QString ts = formule::fmt(t);
        QAction* act = m->addAction(
            limbi::tr("Arcs and lines, deviation {t} mm", {{QStringLiteral("t"), ts}}));
        act->setCheckable(true);
        // Comparing doubles with == holds here because a tolerance taken from the settings was
        // matched against this same list. In SPLINE mode no deviation row is checked, though the
        // tolerance is still kept.
        act->setChecked(dxf_io::CURBE.mod == dxf_io::ARCE && dxf_io::CURBE.toleranta == t);
        act->setToolTip(
            limbi::tr("Any CNC reads them. Curves become the longest possible circular arcs, "
                      "which do not stray from the curve by more than {t} mm.",
                      {{QStringLiteral("t"), ts}}));
        connect(act, &QAction::triggered, this,
                [this, t] { pazeste([&] { _seteaza_curbe(dxf_io::ARCE, t); }); });
        grup->addAction(act);
    }
    m->addSeparator();
    QAction* exact = m->addAction(limbi::tr("Exact curves (SPLINE, ELLIPSE)"));
    exact->setCheckable(true);
    exact->setChecked(dxf_io::CURBE.mod == dxf_io::SPLINE);
    exact->setToolTip(
        limbi::tr("Exact curve, for drawing programs. Some machines do not read SPLINE."));
    // The tolerance is read at the click, not when the menu is built. Someone who picked another
    // deviation and then exact curves keeps that deviation in the settings.
    connect(exact, &QAction::triggered, this, [this] {
        pazeste([this] { _seteaza_curbe(dxf_io::SPLINE, dxf_io::CURBE.toleranta); });
    });
    grup->addAction(exact);
}

// Both values are set and stored together whichever row was chosen. The keys must match those
// _meniu_curbe reads, or the choice is lost at the next start. Callers pass ARCE or SPLINE, and a
// tolerance from the offered list or the current one.
void Fereastra::_seteaza_curbe(const QString& mod, double tol) {
    dxf_io::CURBE.mod = mod;
    dxf_io::CURBE.toleranta = tol;
    setari.setValue(QStringLiteral("dxf_curbe"), mod);
    setari.setValue(QStringLiteral("dxf_toleranta"), tol);
    // The deviation is named only for arcs, since it says nothing about exact curves.
    statusBar()->showMessage(
        mod == dxf_io::ARCE
            ? limbi::tr("Curves come out in DXF as arcs and lines (deviation {tol} mm).",
                        {{QStringLiteral("tol"), formule::fmt(tol)}})
            : limbi::tr("Curves come out in DXF as exact SPLINE / ELLIPSE."),
        6000);
}

} // namespace app
