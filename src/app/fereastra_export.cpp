// The export commands: one file of a type chosen in the save window, the
// options of the picture and vector types with their live size readout, and
// one DXF per layer.

#include "app/app.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "comenzi/lucru.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <memory>

namespace app {

namespace ev = export_vector;

namespace {

// Writes the open drawing to a file the user names, as DXF, as a vector or pixel format, or as a
// set of DXFs split by layer. A command settles the path and the options, takes a copy of the
// document, and has _pe_fir_export run the writer on it behind a progress line; an empty string
// back from there means nothing was written. Choices live in the settings under export_ keys:
// _optiuni_vector stores what the dialog returned, and _optiuni_salvate reads it back, both to
// fill the next dialog and to export without one.
constexpr int STARE_MS = 8000;

QString unu(double x) {
    return QString::fromStdString(numere::fix(x, 1));
}

// "5", "0.5", "0.002": the form the scale setting and the record keep.
QString text_factor(double x) {
    // 17 significant digits are enough for a double to come back from text unchanged, so a scale
    // saved by this form still equals its list entry when alege compares with ==.
    return QString::fromStdString(numere::g(x, 17));
}

// "SVG" and "svg" give "SVG (*.svg)". exporta finds the chosen type by comparing whole filter
// strings, so the form must be the same wherever a filter is built.
QString filtru(const QString& eticheta, const QString& ext) {
    return eticheta + QStringLiteral(" (*.") + ext + u')';
}

// Selects the entry carrying this data, or the first entry when none does, so a stale setting
// never leaves the box without a current choice.
void alege(QComboBox* c, const QVariant& valoare) {
    int i = c->findData(valoare);
    // Numbers compare by value: a saved 5.0 is the entry 5.
    if (i < 0 && valoare.canConvert<double>()) {
        bool ok = false;
        // The saved scale arrives as text, and canConvert looks at the type alone: "incape" gets
        // this far too, and only ok = false keeps it out of the loop.
        const double x = valoare.toString().toDouble(&ok);
        // Just the entries stored as double are compared; the worded ones beside them are passed
        // over.
        for (int k = 0; ok && k < c->count(); ++k)
            if (c->itemData(k).typeId() == QMetaType::Double && c->itemData(k).toDouble() == x)
                i = k;
    }
    // An index of -1, nothing found, becomes 0.
    c->setCurrentIndex(std::max(i, 0));
}

// The options dialog: the controls under their names, so that tests and
// the refresh find them, and the rows it shows or hides by format.
class DialogExport : public QDialog {
public:
    // Without ext the user picks the format here, starting from the saved one; with ext the format
    // is fixed and its row hidden. An empty set of shapes is stored as no set, so doar_ has a
    // value only when there is something to restrict the export to.
    DialogExport(Fereastra& f, const std::optional<QString>& ext,
                 const std::optional<QSet<QString>>& doar)
        : QDialog(&f), f_(f), ext_(ext), doar_(doar && !doar->isEmpty() ? doar : std::nullopt) {
        const OptiuniExport start = f._optiuni_salvate(
            ext.value_or(
                f.setari.value(QStringLiteral("export_format"), QStringLiteral("pdf")).toString()),
            doar);
        setWindowTitle(ext ? limbi::tr("Export {format}", {{"format", ev::FORMATE().valoare(*ext)}})
                           : limbi::tr("Export PDF / SVG / EPS / PNG"));
        // Room for the info texts to wrap in a few lines rather than many.
        setMinimumWidth(420);
        form_ = new QFormLayout(this);

        fel = combo(QStringLiteral("fel"));
        for (const auto& [k, v] : ev::FORMATE())
            fel->addItem(v, k);
        alege(fel, start.ext);
        dpi = combo(QStringLiteral("dpi"));
        for (const int d : ev::DPI_PNG)
            dpi->addItem(QString::number(d) + QStringLiteral(" dpi"), d);
        alege(dpi, start.dpi);
        transparent = new QCheckBox(limbi::tr("Transparent background (otherwise white)"), this);
        transparent->setObjectName(QStringLiteral("transparent"));
        transparent->setChecked(start.transparent);
        foaie = combo(QStringLiteral("foaie"));
        // The empty key stands for no sheet: the scale and orientation rows hide, and
        // _scrie_vector passes nullopt as the sheet.
        foaie->addItem(limbi::tr("Drawing size (1:1)"), QString());
        for (const auto& [k, m] : ev::FOI())
            foaie->addItem(k + QStringLiteral(" (") + QString::fromStdString(numere::g(m.latime)) +
                               QStringLiteral(" x ") +
                               QString::fromStdString(numere::g(m.inaltime)) +
                               QStringLiteral(" mm)"),
                           k);
        alege(foaie, start.foaie);
        scara = combo(QStringLiteral("scara"));
        scara->addItem(limbi::tr("Largest round scale that fits on a sheet"),
                       QStringLiteral("incape"));
        scara->addItem(limbi::tr("Fill the sheet (any scale)"), QStringLiteral("umple"));
        // Fixed scales carry a double and the two choices above carry words; scara_aleasa tells
        // them apart by that type.
        for (const double x : ev::SCARI)
            scara->addItem(limbi::tr("{scara} (on several sheets if it does not fit)",
                                     {{"scara", ev::text_scara(x)}}),
                           x);
        alege(scara, start.scara);
        orientare = combo(QStringLiteral("orientare"));
        orientare->addItem(limbi::tr("Automatic (best)"), QStringLiteral("auto"));
        orientare->addItem(limbi::tr("Portrait"), QStringLiteral("portret"));
        orientare->addItem(limbi::tr("Landscape"), QStringLiteral("peisaj"));
        alege(orientare, start.orientare);
        alese = new QCheckBox(
            limbi::tr("Selected shapes only ({n})", {{"n", doar_ ? doar_->size() : 0}}), this);
        alese->setObjectName(QStringLiteral("alese"));
        // On by default with a selection; off and locked without one.
        alese->setChecked(doar_.has_value());
        alese->setEnabled(doar_.has_value());
        if (!doar_)
            alese->setToolTip(limbi::tr("Nothing is selected: the whole drawing comes out."));
        marime = new QLabel(this);
        marime->setObjectName(QStringLiteral("marime"));
        // The label is made by the window, so it is handed to the dialog, which deletes it along
        // with its other children.
        info = f._eticheta_info(QString());
        info->setParent(this);
        info->setObjectName(QStringLiteral("info"));
        arata = new QCheckBox(limbi::tr("Show these options at every export"), this);
        arata->setObjectName(QStringLiteral("arata"));
        // Kept as the text "true" or "false", and on when never saved. exporta reads the same key
        // to decide whether to open this dialog at all.
        arata->setChecked(
            f.setari.value(QStringLiteral("export_arata_optiuni"), QStringLiteral("true"))
                .toString() == u"true");
        arata->setToolTip(limbi::tr(
            "Unchecked: Export uses the options chosen now, without asking. File > Export PDF "
            "/ SVG / EPS / PNG... (Ctrl+Shift+P) always shows them."));

        // Connected after the boxes are filled and set. Any earlier, addItem and alege would fire
        // actualizeaza, which reads controls not yet created.
        for (QComboBox* c : {fel, dpi, foaie, scara, orientare})
            connect(c, &QComboBox::currentIndexChanged, this,
                    [this](int) { pazeste([this] { actualizeaza(); }); });
        connect(alese, &QCheckBox::toggled, this,
                [this](bool) { pazeste([this] { actualizeaza(); }); });

        form_->addRow(limbi::tr("Format"), fel);
        form_->addRow(limbi::tr("Resolution"), dpi);
        form_->addRow(transparent);
        form_->addRow(limbi::tr("Page"), foaie);
        form_->addRow(limbi::tr("Scale"), scara);
        form_->addRow(limbi::tr("Orientation"), orientare);
        form_->addRow(alese);
        form_->addRow(limbi::tr("Size"), marime);
        form_->addRow(info);
        form_->addRow(arata);
        auto* butoane = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        ok_ = butoane->button(QDialogButtonBox::Ok);
        connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form_->addRow(butoane);
        // Last in the constructor: it uses ok_, and setRowVisible can find only widgets that are
        // already in the form.
        actualizeaza();
    }

    QComboBox* fel;
    QComboBox* dpi;
    QCheckBox* transparent;
    QComboBox* foaie;
    QComboBox* scara;
    QComboBox* orientare;
    QCheckBox* alese;
    QLabel* marime;
    QLabel* info;
    QCheckBox* arata;

    // A word goes out as it is, a number through text_factor, so 0.5 becomes "0.5". This one form
    // serves the layout preview, the writer and the export_scara setting.
    QString scara_aleasa() const {
        const QVariant v = scara->currentData();
        return v.typeId() == QMetaType::Double ? text_factor(v.toDouble()) : v.toString();
    }

    // Works out the visible rows, the OK button, the size line and the hint afresh from what the
    // boxes hold now. It runs at every change of a box or of the selected-only tick; the
    // transparent tick is not connected, as it changes no size.
    void actualizeaza() {
        const QString fmt = fel->currentData().toString();
        const bool png = fmt == u"png";
        const bool pe_foi = fmt == u"pdf" && !foaie->currentData().toString().isEmpty();
        // Only ofera_rezolutii turns OK off, and it runs for PNG alone. Without this reset, a PNG
        // too large at every resolution would leave OK off after a switch to PDF.
        ok_->setEnabled(true);
        form_->setRowVisible(fel, !ext_);
        form_->setRowVisible(dpi, png);
        form_->setRowVisible(transparent, png);
        form_->setRowVisible(foaie, fmt == u"pdf");
        form_->setRowVisible(scara, pe_foi);
        form_->setRowVisible(orientare, pe_foi);

        // No set means the whole drawing, which is what clearing the tick asks for.
        const std::optional<QSet<QString>> limita =
            alese->isChecked() ? doar_ : std::optional<QSet<QString>>();
        QString text;
        try {
            const ev::Straturi s = ev::straturi(*f_.ed->doc, f_.ed->calc.get(), limita);
            // With nothing to export the reason takes the place of the size, and no bounding box
            // is asked of the layers.
            if (const std::optional<QString> nimic =
                    ev::nimic_de_exportat(*f_.ed->doc, *f_.ed->calc, limita, s)) {
                text = *nimic;
            } else {
                const QRectF r = ev::cutie(s);
                text = unu(r.width()) + QStringLiteral(" x ") + unu(r.height()) +
                       QStringLiteral(" mm");
                if (png) {
                    // Must come before the size in pixels is worked out: it may move the dpi box
                    // to a coarser entry, and the next line reads that box.
                    const QString refuz = ofera_rezolutii(r);
                    const auto [w, h] = ev::marime_png(r, dpi->currentData().toInt());
                    const auto px = [](double l) { return QString::fromStdString(numere::fix(l, 0)); };
                    text += QStringLiteral(" = ") + px(w) + QStringLiteral(" x ") + px(h) +
                            QStringLiteral(" px");
                    if (!refuz.isEmpty()) text += u'\n' + refuz;
                }
                if (pe_foi) {
                    // The factor takes drawing millimetres to paper: a drawing 400 mm wide at
                    // factor 0.5 reads 200 mm on paper.
                    const ev::Asezare a =
                        ev::aseaza(r, foaie->currentData().toString(), scara_aleasa(),
                                   orientare->currentData().toString());
                    text += u'\n' + limbi::tr("on paper: {w} x {h} mm, {scara}",
                                              {{"w", unu(r.width() * a.factor)},
                                               {"h", unu(r.height() * a.factor)},
                                               {"scara", a.text()}});
                }
            }
        } catch (const std::exception& e) {
            // A drawing past the export's budget says so here already.
            text = text_eroare(e);
        }
        marime->setText(text);
        if (png)
            info->setText(limbi::tr("Pixel image, at true size."));
        else if (pe_foi)
            info->setText(limbi::tr(
                "The sheet shows the scale and a ruler: print at real size (100%) and measure "
                "the ruler to check. On several sheets: cut along the dotted line and glue in "
                "the order written at the bottom. The drawing with formulas stays hidden in "
                "the file."));
        else
            info->setText(
                limbi::tr("Vectors at true size (1:1, in mm). The drawing with formulas stays "
                          "hidden in the file: File > Open resumes it as parametric."));
        // Rows and text lines have come or gone, so the dialog is fitted to them again.
        adjustSize();
    }

    // Hidden rows are read too: a PDF export still carries the dpi box's value, so the saved PNG
    // choices survive it. doar stays unset unless the tick is on.
    OptiuniExport rezultat() const {
        OptiuniExport o;
        o.ext = fel->currentData().toString();
        if (alese->isChecked() && doar_) o.doar = doar_;
        o.dpi = dpi->currentData().toInt();
        o.transparent = transparent->isChecked();
        o.foaie = foaie->currentData().toString();
        o.scara = scara_aleasa();
        o.orientare = orientare->currentData().toString();
        return o;
    }

private:
    // Only the resolutions whose picture is written are offered, the chosen
    // one falling to the finest of those; with none, OK is off and the
    // reason (what the writer would say) is given.
    QString ofera_rezolutii(const QRectF& r) {
        // A combo box has this model unless given another. If the cast fails no entry is greyed
        // out, but the choice is still moved to one that can be written.
        auto* m = qobject_cast<QStandardItemModel*>(dpi->model());
        int cea_mai_fina = -1;
        // The last entry that passes is kept, so it is the finest only while DPI_PNG is listed in
        // rising order. If entries 0 and 1 pass out of four, the result is 1: a choice of 3 drops
        // to 1, a choice of 0 stays.
        for (int i = 0; i < dpi->count(); ++i) {
            const auto [w, h] = ev::marime_png(r, dpi->itemData(i).toInt());
            const bool scris = ev::refuz_png(w, h).isEmpty();
            if (QStandardItem* x = m ? m->item(i) : nullptr) x->setEnabled(scris);
            if (scris) cea_mai_fina = i;
        }
        ok_->setEnabled(cea_mai_fina >= 0);
        // With none, the least is shown with the writer's words for it.
        if (std::max(cea_mai_fina, 0) < dpi->currentIndex()) {
            // The change would otherwise signal currentIndexChanged and start a second
            // actualizeaza inside the one now running.
            const QSignalBlocker b(dpi);
            dpi->setCurrentIndex(std::max(cea_mai_fina, 0));
        }
        if (cea_mai_fina >= 0) return {};
        // When no entry passes, the box has just been brought to entry 0, so the refusal given is
        // the one for that resolution.
        const auto [w, h] = ev::marime_png(r, dpi->currentData().toInt());
        return ev::refuz_png(w, h);
    }

    QComboBox* combo(const QString& nume) {
        auto* c = new QComboBox(this);
        c->setObjectName(nume);
        return c;
    }

    Fereastra& f_;
    std::optional<QString> ext_;
    std::optional<QSet<QString>> doar_;
    QFormLayout* form_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace

// Gives one of the two words or a positive finite number as text. A saved "0.50" comes back as
// "0.5", while "-2" or unreadable text becomes "incape".
QString Fereastra::_scara_salvata() {
    const QString t =
        setari.value(QStringLiteral("export_scara"), QStringLiteral("incape")).toString();
    if (t == u"incape" || t == u"umple") return t;
    // Only a scale the arrangement can divide by: not "nan", "inf", 0 or below.
    const std::optional<double> x = numere::real_din_text(t);
    // isfinite is needed beside the sign test, because nan <= 0 and inf <= 0 are both false.
    if (!x || !std::isfinite(*x) || *x <= 0) return QStringLiteral("incape");
    return text_factor(*x);
}

// Builds the options from the settings alone, with a fallback for each key never saved. The caller
// supplies the format and the shapes.
OptiuniExport Fereastra::_optiuni_salvate(const QString& ext,
                                          const std::optional<QSet<QString>>& doar) {
    OptiuniExport o;
    o.ext = ext;
    o.doar = doar;
    o.foaie = setari.value(QStringLiteral("export_foaie"), QString()).toString();
    // A saved sheet that FOI does not list falls back to the drawing's own size.
    if (!ev::FOI().contine(o.foaie)) o.foaie.clear();
    bool ok = false;
    // ok is false for a value that is no number, where toInt would give 0 dpi.
    o.dpi = setari.value(QStringLiteral("export_dpi"), 300).toInt(&ok);
    if (!ok) o.dpi = 300;
    o.transparent =
        setari.value(QStringLiteral("export_transparent"), QStringLiteral("true")).toString() ==
        u"true";
    o.scara = _scara_salvata();
    o.orientare =
        setari.value(QStringLiteral("export_orientare"), QStringLiteral("auto")).toString();
    return o;
}

// Callers ask only when the pass has errors. Anything but Yes stops the export before a file is
// touched.
bool Fereastra::_accepta_erori() {
    // The pass keeps its errors unordered: name them as the drawing lists them.
    QStringList nume;
    for (const model::FormaPtr& f : ed->doc->forme) {
        // Ten names at most, to keep the question short; further shapes with errors go unnamed.
        if (nume.size() == 10) break;
        if (ed->calc->erori.contains(f->nume)) nume << f->nume;
    }
    return dialoguri.intrebare(
               this, limbi::tr("Export"),
               limbi::tr("Some shapes have formula errors ({nume}).\nThey come out with "
                         "value 0 where the formula does not work. Export anyway?",
                         {{"nume", nume.join(QStringLiteral(", "))}}),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes;
}

void Fereastra::_nu_scrie(const QString& cale, const std::exception& e) {
    dialoguri.avertisment(
        this, limbi::tr("Export"),
        limbi::tr("Could not write {cale}:\n{e}", {{"cale", cale}, {"e", text_eroare(e)}}));
}

void Fereastra::_scrie_vector(const QString& cale, const OptiuniExport& opt) {
    if (!ed->calc->erori.isEmpty() && !_accepta_erori()) return;
    const std::optional<QString> foaie =
        opt.foaie.isEmpty() ? std::nullopt : std::optional(opt.foaie);
    // A large drawing takes long in any format: written on a worker, from a
    // drawing of its own, under a progress line whose Cancel writes nothing.
    const auto doc = std::make_shared<const model::Document>(ed->doc->copie());
    // Shares ownership of the pass, so it stays alive for the worker even if the editor takes up a
    // new one. It is taken together with the copy, so formulas and values belong to the same
    // state.
    const std::shared_ptr<const calcul::Calcul> calc = ed->calc;
    QString stare;
    try {
        // The job captures locals by reference, which holds because _pe_fir_export comes back only
        // when the job is over.
        stare = _pe_fir_export(cale, [&](const comenzi::Progres& progres) {
            return ev::exporta(cale, *doc, calc.get(), opt.doar, opt.dpi, opt.transparent, foaie,
                               opt.scara, opt.orientare, progres);
        });
    } catch (const std::exception& e) {
        _nu_scrie(cale, e);
        return;
    }
    // A stop has already been reported by _pe_fir_export. The folder is remembered only after a
    // file was written.
    if (stare.isEmpty()) return;
    _tine_dir(cale);
    statusBar()->showMessage(stare, STARE_MS);
}

// scrie must return a non-empty text once it has written, since an empty one is reported to the
// user as a stopped export. What pe_fir itself returns is not used.
QString Fereastra::_pe_fir_export(const QString& cale,
                                  const std::function<QString(const comenzi::Progres&)>& scrie) {
    // What the worker wrote, not what the line says: a Cancel that comes once
    // the file is in place stops nothing.
    QString scris;
    comenzi::pe_fir(this, limbi::tr("Export"), limbi::tr("Writing {cale}...", {{"cale", cale}}),
                    [&](const comenzi::Progres& progres) {
                        scris = scrie(progres);
                        return true;
                    });
    if (scris.isEmpty())
        statusBar()->showMessage(limbi::tr("Export stopped: nothing was written."), STARE_MS);
    return scris;
}

void Fereastra::_scrie_dxf(const QString& cale, const std::optional<QSet<QString>>& doar) {
    if (!ed->calc->erori.isEmpty() && !_accepta_erori()) return;
    const auto doc = std::make_shared<const model::Document>(ed->doc->copie());
    QString stare;
    try {
        stare = _pe_fir_export(cale, [&](const comenzi::Progres& progres) -> QString {
            // The writer takes the drawing in one step: a Cancel is heard before it.
            if (!progres(0.0)) return {};
            const int64_t n = dxf_io::scrie(*doc, cale, std::nullopt, doar);
            return n == 1 ? limbi::tr("DXF written: {cale} (1 entity)", {{"cale", cale}})
                          : limbi::tr("DXF written: {cale} ({n} entities)",
                                      {{"cale", cale}, {"n", n}});
        });
    } catch (const std::exception& e) {
        // A missing folder or a read-only file is the user's to mend, not a crash.
        _nu_scrie(cale, e);
        return;
    }
    if (stare.isEmpty()) return;
    _tine_dir(cale);
    statusBar()->showMessage(stare, STARE_MS);
}

// Cancel returns nothing and leaves the settings untouched. OK saves every choice at once, before
// any file is written, so they stay even if the save window is then cancelled or the write fails.
std::optional<OptiuniExport> Fereastra::_optiuni_vector(const std::optional<QString>& ext,
                                                        const std::optional<QSet<QString>>& doar) {
    DialogExport d(*this, ext, doar);
    if (dialoguri.ruleaza(d) != QDialog::Accepted) return std::nullopt;
    const OptiuniExport o = d.rezultat();
    setari.setValue(QStringLiteral("export_format"), o.ext);
    setari.setValue(QStringLiteral("export_dpi"), o.dpi);
    setari.setValue(QStringLiteral("export_transparent"),
                    o.transparent ? QStringLiteral("true") : QStringLiteral("false"));
    setari.setValue(QStringLiteral("export_foaie"), o.foaie);
    setari.setValue(QStringLiteral("export_scara"), o.scara);
    setari.setValue(QStringLiteral("export_orientare"), o.orientare);
    setari.setValue(QStringLiteral("export_arata_optiuni"),
                    d.arata->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    return o;
}

// Asks for the path first and takes the type from it; the options come second, and only for types
// other than DXF.
void Fereastra::exporta(const std::optional<QSet<QString>>& doar) {
    const bool alese = doar && !doar->isEmpty();
    const QString titlu = alese ? limbi::tr("Export Selected Shapes") : limbi::tr("Export");
    DictOrdonat<QString, QString> tipuri = {{QStringLiteral("dxf"), QStringLiteral("DXF")}};
    for (const auto& [k, v] : ev::FORMATE())
        tipuri.seteaza(k, v);
    QStringList filtre;
    // Filled in the order of tipuri, as chei is below, so one index serves both lists.
    for (const auto& [k, v] : tipuri)
        filtre << filtru(v, k);
    QString ultim = setari.value(QStringLiteral("export_ultim"), QStringLiteral("dxf")).toString();
    // An unknown type would make indice return the size of chei, one past the last filter that
    // filtre.at may take.
    if (!tipuri.contine(ultim)) ultim = QStringLiteral("dxf");

    const QString inceput = QDir(_dir()).filePath(_baza_export() + u'.' + ultim);
    const std::vector<QString> chei = tipuri.chei();
    const auto indice = [&chei](const QString& k) {
        return static_cast<qsizetype>(std::find(chei.begin(), chei.end(), k) - chei.begin());
    };
    auto [cale, ales] = dialoguri.salvare_filtru(
        this, titlu, inceput, filtre.join(QStringLiteral(";;")), filtre.at(indice(ultim)));
    if (cale.isEmpty()) return;
    QString tip = ev::_extensie(cale);
    // An extension that is known wins over the filter: "plan.svg" is SVG whatever was picked. With
    // the SVG filter, "plan" becomes "plan.svg" and "plan.v2" becomes "plan.v2.svg".
    if (!tipuri.contine(tip)) {
        // The chosen filter names the type; the typed name gets its extension.
        const qsizetype i = filtre.indexOf(ales);
        // A filter text that is not in the list gives -1, and the last used type stands in.
        tip = i >= 0 ? chei.at(static_cast<size_t>(i)) : ultim;
        cale += u'.' + tip;
    }
    setari.setValue(QStringLiteral("export_ultim"), tip);

    if (tip == u"dxf") {
        _scrie_dxf(cale, alese ? doar : std::nullopt);
        return;
    }
    // The dialog opens only while its own tick asks for it; otherwise the saved options are used
    // as they are. The type is already settled, so the dialog hides its format row.
    const std::optional<OptiuniExport> opt =
        setari.value(QStringLiteral("export_arata_optiuni"), QStringLiteral("true")).toString() ==
                u"true"
            ? _optiuni_vector(tip, doar)
            : std::optional(_optiuni_salvate(tip, doar));
    if (!opt) return;
    _scrie_vector(cale, *opt);
}

// No selection gives nullopt rather than an empty set, the form that stands for the whole drawing.
std::optional<QSet<QString>> Fereastra::_alese_export() {
    if (ed->selectie.isEmpty()) return std::nullopt;
    return QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend());
}

void Fereastra::exporta_alese() {
    exporta(_alese_export());
}

// The reverse order of exporta: the format is chosen in the options dialog, so the path can only
// be asked for afterwards. The dialog opens here whatever export_arata_optiuni says.
void Fereastra::exporta_vector() {
    const std::optional<OptiuniExport> opt = _optiuni_vector(std::nullopt, _alese_export());
    if (!opt) return;
    const QString& ext = opt->ext;
    setari.setValue(QStringLiteral("export_ultim"), ext);
    QString cale = dialoguri.salvare(this, limbi::tr("Export"),
                                     QDir(_dir()).filePath(_baza_export() + u'.' + ext),
                                     filtru(ev::FORMATE().valoare(ext), ext));
    if (cale.isEmpty()) return;
    // Compared in lower case, so "Plan.PDF" is kept. Another type's extension is not replaced:
    // "plan.svg" with PDF chosen becomes "plan.svg.pdf".
    if (!cale.toLower().endsWith(u'.' + ext)) cale += u'.' + ext;
    _scrie_vector(cale, *opt);
}

void Fereastra::exporta_pe_layere() {
    const QString folder = dialoguri.dosar(this, limbi::tr("Folder for the DXFs"), _dir());
    if (folder.isEmpty()) return;
    // Asked once for all the layers, before the first file.
    if (!ed->calc->erori.isEmpty() && !_accepta_erori()) return;
    const auto doc = std::make_shared<const model::Document>(ed->doc->copie());
    const QString baza = _baza_export();
    // Kept outside the job, whose returned text only says whether it ran. The list of paths is
    // needed afterwards for the closing message.
    QStringList scrise;
    try {
        if (_pe_fir_export(folder, [&](const comenzi::Progres& progres) -> QString {
                if (!progres(0.0)) return {};
                scrise = dxf_io::scrie_pe_layere(*doc, folder, baza);
                return folder;
            }).isEmpty())
            return;
    } catch (const std::exception& e) {
        // The files written before the failing layer stay.
        _nu_scrie(folder, e);
        return;
    }
    QStringList native;
    for (const QString& c : scrise)
        native << QDir::toNativeSeparators(c);
    dialoguri.informatie(this, limbi::tr("Export"), limbi::tr("Written:\n") + native.join(u'\n'));
}

} // namespace app
