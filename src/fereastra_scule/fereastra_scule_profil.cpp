// Form-tool profiles in the library window: from the drawing, from a DXF
// file, and the dimensioned drawing for the tool maker.

#include "fereastra_scule/fereastra_scule.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "profil_scula/profil_scula.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <algorithm>

namespace fereastra_scule {

namespace {

// Shared by the DXF import and the export, so each starts in the folder the other used last.
const QString CHEIE_DOSAR = QStringLiteral("scule/dosar_profil");
// The largest diameter the box takes for the tools it is typed for.
constexpr double MAX_DIAMETRU = 100.0;

// Lines, arcs, polylines and the outlines of rectangles and circles; not a
// picture (a rectangle holding one), a text or a dimension.
bool e_linie(const model::Forma& f) {
    if (f.tip == model::DREPTUNGHI) return !f.imagine;
    return f.tip == model::LINIE || f.tip == model::ARC || f.tip == model::POLILINIE ||
           f.tip == model::CERC;
}

// QSettings can be neither copied nor moved. Returning the temporary directly works because it is
// built in the caller's place; a named local returned here would not compile.
QSettings setari() {
    return QSettings(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

} // namespace

// Fits the form to the chosen kind of tool. _pune_profil calls it too, after a new profile, to
// renew the diameter box and the text with the sizes.
void DialogScule::_unghi_vizibil() {
    const QString cod = tip->currentData().toString();
    const bool v = cod == QLatin1String("v");
    const bool forma = cod == QLatin1String("forma");
    unghi->setVisible(v);
    r_unghi->setVisible(v);
    g_profil->setVisible(forma);
    dia->setEnabled(!forma);
    dia->setToolTip(forma ? limbi::tr("Comes from the profile.") : QString());
    {
        // A profile may be wider than a diameter can be typed: the box shows
        // the tool's own, not its limit.
        const bool incarc = _incarc;
        // Changing the limit or the value makes the box emit its change signal, and _incarc marks
        // that as loading, not typing. The earlier flag is put back instead of cleared, because
        // the caller may be in the middle of a load itself.
        _incarc = true;
        const double d = forma && curenta ? curenta->diametru : 0.0;
        // The limit is raised before the value is set, or the box would clamp it. A profile 130 mm
        // wide gives a limit of 130; one of 40 mm, or another kind of tool, gives 100.
        dia->setMaximum(std::max(MAX_DIAMETRU, d));
        if (forma && curenta) dia->setValue(d);
        _incarc = incarc;
    }
    if (!forma || !curenta) return;
    const limbi::Valori valori = {
        {QStringLiteral("d"), curenta->diametru},
        {QStringLiteral("h"), numere::rotunjeste(curenta->inaltime_profil(), 3)},
        {QStringLiteral("n"), static_cast<int64_t>(curenta->profil.size())}};
    t_profil->setText(
        curenta->profil.size() == 1
            ? limbi::tr("Ø {d:g} mm, {h:g} mm tall, 1 point. Draw it in Quilvane (half or whole), "
                        "select it and press From Drawing.",
                        valori)
            : limbi::tr("Ø {d:g} mm, {h:g} mm tall, {n} points. Draw it in Quilvane (half or "
                        "whole), select it and press From Drawing.",
                        valori));
    const editor::Editor* ed = _editor();
    const bool poate = ed && !ed->forme_selectate().isEmpty();
    b_din_desen->setEnabled(poate);
    if (!poate)
        b_din_desen->setToolTip(
            limbi::tr("Select the profile in the drawing first (close this window, "
                      "select it, open the library again)."));
}

// Climbs from the parent, not from this window, and returns the first "editor" property that holds
// an Editor. An ancestor without one yields null from the cast and the climb goes on; callers must
// expect null when it reaches the top.
editor::Editor* DialogScule::_editor() const {
    for (QObject* w = parent(); w; w = w->parent())
        if (auto* ed = qobject_cast<editor::Editor*>(w->property("editor").value<QObject*>()))
            return ed;
    return nullptr;
}

// Both sources, the drawing and the DXF file, end here; sursa serves only to name the source in
// the refusal. The tool is changed after the profile has passed the checks, so a refusal leaves it
// as it was.
void DialogScule::_pune_profil(const std::vector<scule::Polilinie>& linii, const QString& sursa) {
    const SculaPtr s = curenta;
    if (!s) return;
    std::vector<scule::PunctProfil> pr;
    QString axa;
    try {
        std::tie(pr, axa) = scule::profil_din_desen(linii);
    } catch (const Eroare&) {
        // A drawing the profile reader refuses holds no usable profile.
        pr.clear();
    }
    double r = 0;
    for (const auto& p : pr)
        r = std::max(r, p.first);
    // A drawing that raised an error has an empty list and lands here too, so both failures give
    // one message. Otherwise it takes two points and a largest first coordinate of at least 0.05.
    if (pr.size() < 2 || r < 0.05) {
        comenzi::dialoguri().avertisment(
            this, windowTitle(),
            limbi::tr(
                "No profile was found in {s}: draw the cutting edge as lines, arcs or curves.",
                {{QStringLiteral("s"), sursa}}));
        return;
    }
    s->pune_profil(std::move(pr));
    murdar = true;
    // The box still has its earlier limit here, so a wide profile may be clamped for a moment.
    // _unghi_vizibil, called next, raises the limit and sets the diameter again.
    _incarc = true;
    dia->setValue(s->diametru);
    _incarc = false;
    _unghi_vizibil();
    desen->arata(s);
    _actualizeaza_item();
    const QString t_axa = axa == QLatin1String("mijloc")
                              ? limbi::tr("The drawing is symmetric: the axis is in its middle.")
                              : limbi::tr("The axis is the left edge of the drawing.");
    comenzi::dialoguri().informatie(
        this, windowTitle(),
        limbi::tr("Profile taken: Ø {d:g} mm, {h:g} mm tall. {axa}",
                  {{QStringLiteral("d"), s->diametru},
                   {QStringLiteral("h"), numere::rotunjeste(s->inaltime_profil(), 3)},
                   {QStringLiteral("axa"), t_axa}}));
}

void DialogScule::_profil_din_desen() {
    editor::Editor* ed = _editor();
    if (!ed) return;
    const QList<model::FormaPtr> forme = ed->forme_selectate();
    // The conversion of the shapes below dereferences calc, so an editor without one stops here.
    if (forme.isEmpty() || !ed->calc) return;
    // A picture's box, a text's letters or a dimension are no cutting edge.
    QStringList altele;
    // One unsuitable shape refuses the whole selection, and the message names each such shape,
    // rather than taking a profile from what is left.
    for (const model::FormaPtr& f : forme)
        if (!e_linie(*f)) altele << f->nume;
    if (!altele.isEmpty()) {
        comenzi::dialoguri().avertisment(
            this, windowTitle(),
            limbi::tr("Not a line shape: {nume}. The profile is taken only from lines, arcs, "
                      "curves and outlines: select only the cutting edge.",
                      {{QStringLiteral("nume"), altele.join(QStringLiteral(", "))}}));
        return;
    }
    _pune_profil(profil_scula::linii_din_forme(forme, *ed->calc), limbi::tr("the selected shapes"));
}

void DialogScule::_profil_din_dxf() {
    const QString cale = comenzi::dialoguri().deschidere(this, limbi::tr("Profile from DXF"),
                                                         setari().value(CHEIE_DOSAR).toString(),
                                                         QStringLiteral("DXF (*.dxf)"));
    if (cale.isEmpty()) return;
    // The folder is remembered before the file is read, so the next dialog opens there even when
    // this file is refused.
    setari().setValue(CHEIE_DOSAR, QFileInfo(cale).absolutePath());
    std::vector<scule::Polilinie> linii;
    try {
        linii = profil_scula::linii_din_dxf(cale);
    } catch (const std::exception& e) {
        // Any error of the reading is this refusal, not only the program's own
        // (whose what() is its message).
        comenzi::dialoguri().avertisment(
            this, windowTitle(),
            limbi::tr("The file could not be read: {e}",
                      {{QStringLiteral("e"), QString::fromUtf8(e.what())}}));
        return;
    }
    _pune_profil(linii, QFileInfo(cale).fileName());
}

void DialogScule::_exporta_profil() {
    const SculaPtr s = curenta;
    if (!s || s->profil.size() < 2) return;
    QString baza;
    // Letters and digits of any script stay, as do blank, "-", "_" and "."; the rest become "_",
    // so "Ø12/R3" gives "Ø12_R3". The loop goes by UTF-16 units: a character stored as a surrogate
    // pair turns into two underscores.
    for (const QChar c : s->nume)
        baza += c.isLetterOrNumber() || QStringLiteral(" -_.").contains(c) ? c : QChar(u'_');
    while (baza.startsWith(u' '))
        baza.remove(0, 1);
    while (baza.endsWith(u' '))
        baza.chop(1);
    // Reached by an empty name and by one made only of blanks, which the trimming above has used
    // up.
    if (baza.isEmpty()) baza = QStringLiteral("profil");
    const QString dosar = setari().value(CHEIE_DOSAR).toString();
    const QString propus =
        dosar.isEmpty() ? baza + QStringLiteral(".pdf") : QDir(dosar).filePath(baza + ".pdf");
    auto [cale, filtru] = comenzi::dialoguri().salvare_filtru(
        this, limbi::tr("Export the profile"), propus, QStringLiteral("PDF (*.pdf);;DXF (*.dxf)"),
        QStringLiteral("PDF (*.pdf)"));
    if (cale.isEmpty()) return;
    // A name typed without an extension takes it from the chosen filter: "ogee" under the DXF
    // filter becomes "ogee.dxf". A filter without "dxf" in it, an empty one included, gives
    // ".pdf".
    if (profil_scula::_extensie(cale).isEmpty())
        cale += filtru.contains(QLatin1String("dxf"), Qt::CaseInsensitive) ? QStringLiteral(".dxf")
                                                                           : QStringLiteral(".pdf");
    setari().setValue(CHEIE_DOSAR, QFileInfo(cale).absolutePath());
    try {
        // Only EroareFisier is turned into a message here; other exceptions pass to the caller.
        // The file is opened for viewing only after the export has returned normally.
        profil_scula::exporta(*s, cale);
    } catch (const model::EroareFisier& e) {
        comenzi::dialoguri().avertisment(
            this, windowTitle(),
            limbi::tr("The file could not be saved: {e}", {{QStringLiteral("e"), e.mesaj()}}));
        return;
    }
    comenzi::dialoguri().deschide_url(QUrl::fromLocalFile(cale));
}

} // namespace fereastra_scule
