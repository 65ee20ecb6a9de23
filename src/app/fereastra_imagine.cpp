// Background pictures: placing one, choosing one, the Image Settings
// dialog that applies its values live and leaves one undo step or, when
// cancelled, the picture as it was, and the
// Vectorize Image dialog that traces one into shapes.

#include "app/app.h"

#include "baza/eroare.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/lucru.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "model/poze.h"
#include "plansa/plansa.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <type_traits>
#include <utility>

namespace app {

namespace {

const model::Json* membru(const model::Json& m, const char* cheie) {
    auto it = m.find(cheie);
    return it == m.end() || it->is_null() ? nullptr : &*it;
}

// A hand-made record may lack a value or hold another type: the default then.
double numar(const model::Json& m, const char* cheie, double implicit) {
    const model::Json* v = membru(m, cheie);
    return v && v->is_number() ? v->get<double>() : implicit;
}

bool boolean(const model::Json& m, const char* cheie, bool implicit) {
    const model::Json* v = membru(m, cheie);
    return v && v->is_boolean() ? v->get<bool>() : implicit;
}

QString nume_imagine(const model::Json& m) {
    const model::Json* v = membru(m, "nume");
    return v ? model::ca_text(*v) : QString();
}

using comenzi::pe_fir;
using comenzi::Progres;

} // namespace

QLabel* Fereastra::_eticheta_info(const QString& text) {
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color:#666"));
    l->setWordWrap(true);
    return l;
}

void Fereastra::pune_imagine() {
    QStringList tipare;
    for (const QString& s : plansa::IMAGINI())
        tipare << u'*' + s;
    const QString cale = dialoguri.deschidere(this, limbi::tr("Background image"), _dir(),
                                              limbi::tr("Images") + QStringLiteral(" (") +
                                                  tipare.join(u' ') + QStringLiteral(")"));
    if (cale.isEmpty()) return;
    // Before the read: a file that fails still sets the next dialog's folder.
    _tine_dir(cale);
    if (!_citeste_poza_inainte(cale)) return;
    try {
        ed->adauga_imagine(cale, _centru_ecran());
    } catch (const std::exception& e) {
        dialoguri.avertisment(
            this, limbi::tr("Image"),
            limbi::tr("Cannot read: {e}", {{QStringLiteral("e"), text_eroare(e)}}));
    }
}

bool Fereastra::_citeste_poza_inainte(const QString& cale) {
    // Below this a picture decodes faster than a progress line would show.
    constexpr qint64 PIXELI = qint64{8} << 20;
    constexpr qint64 OCTETI = qint64{16} << 20;
    const QSize s = QImageReader(cale).size();
    if (s.isValid() && qint64{s.width()} * s.height() < PIXELI && QFileInfo(cale).size() < OCTETI)
        return true;
    try {
        return pe_fir(this, limbi::tr("Image"), limbi::tr("Reading the picture..."),
                      [cale](const Progres& progres) {
                          QFile f(cale);
                          if (!f.open(QIODevice::ReadOnly)) return false;
                          poze::refuza_dupa_antet(f);
                          const QByteArray octeti = f.readAll();
                          if (!progres(0.3)) return false;
                          poze::citeste_inainte(octeti);
                          return true;
                      })
            .has_value();
    } catch (const std::exception&) {
        // Said by the placing, in its own words, without decoding.
        return true;
    }
}

std::optional<qsizetype> Fereastra::_alege_imagine(const QString& titlu) {
    const QList<model::ImagineFundal>& imagini = ed->doc->imagini;
    if (imagini.isEmpty()) {
        dialoguri.informatie(this, titlu,
                             limbi::tr("There is no background image. Background > Place "
                                       "Background Image (or drag the picture from your file "
                                       "manager onto the canvas)."));
        return std::nullopt;
    }
    if (imagini.size() == 1) return 0;
    QStringList etichete;
    for (qsizetype i = 0; i < imagini.size(); ++i) {
        QString n = nume_imagine(imagini[i].membri);
        if (n.isEmpty()) n = limbi::tr("image");
        etichete << QString::number(i + 1) + QStringLiteral(". ") + n;
    }
    const auto ales = dialoguri.alegere(this, titlu, limbi::tr("Image:"), etichete,
                                        static_cast<int>(etichete.size() - 1));
    if (!ales) return std::nullopt;
    const qsizetype i = etichete.indexOf(*ales);
    if (i < 0) return std::nullopt;
    return i;
}

void Fereastra::setari_imagine() {
    const auto ales = _alege_imagine(limbi::tr("Image Settings"));
    if (!ales) return;
    const qsizetype i = *ales;
    const model::Json m = ed->doc->imagini[i].membri;

    QDialog dlg(this);
    dlg.setWindowTitle(limbi::tr("Image: {nume}", {{QStringLiteral("nume"), nume_imagine(m)}}));
    auto* form = new QFormLayout(&dlg);
    const editor::Stare stare = ed->stare();

    const auto camp = [&dlg](double val, const QString& sufix = QStringLiteral(" mm"),
                             double minim = -10000000.0) {
        auto* c = new comenzi::CasetaNumar(&dlg);
        c->setRange(minim, 10000000.0);
        c->setDecimals(2);
        c->setValue(val);
        c->setSuffix(sufix);
        return c;
    };
    const double w0 = numar(m, "w", 0.0);
    QDoubleSpinBox* w = camp(w0, QStringLiteral(" mm"), 0.01);
    QDoubleSpinBox* x = camp(numar(m, "x", 0.0));
    QDoubleSpinBox* y = camp(numar(m, "y", 0.0));
    auto* opacitate = new QSlider(Qt::Horizontal, &dlg);
    opacitate->setRange(5, 100);
    // Halves to even, as everywhere a stored number is rounded.
    opacitate->setValue(static_cast<int>(std::nearbyint(numar(m, "opacitate", 0.5) * 100.0)));
    auto* blocata =
        new QCheckBox(limbi::tr("Locked (does not move, clicks pass through to the shapes)"), &dlg);
    blocata->setChecked(boolean(m, "blocata", true));
    auto* vizibila = new QCheckBox(limbi::tr("Visible"), &dlg);
    vizibila->setChecked(boolean(m, "vizibila", true));

    form->addRow(limbi::tr("Width"), w);
    form->addRow(_eticheta_info(
        limbi::tr("The height follows the picture ({h} mm now).",
                  {{QStringLiteral("h"), formule::fmt(w0 * numar(m, "raport", 1.0))}})));
    form->addRow(limbi::tr("X (left)"), x);
    form->addRow(limbi::tr("Y (bottom)"), y);
    form->addRow(limbi::tr("Opacity"), opacitate);
    form->addRow(blocata);
    form->addRow(vizibila);

    // Every change writes all six values: the picture shows what the dialog shows.
    const auto aplica = [&] {
        pazeste([&] {
            ed->seteaza_imagine(i,
                                model::Json{{"w", w->value()},
                                            {"x", x->value()},
                                            {"y", y->value()},
                                            {"opacitate", opacitate->value() / 100.0},
                                            {"blocata", blocata->isChecked()},
                                            {"vizibila", vizibila->isChecked()}},
                                false);
        });
    };
    for (QDoubleSpinBox* c : {w, x, y})
        connect(c, &QDoubleSpinBox::valueChanged, &dlg, aplica);
    connect(opacitate, &QSlider::valueChanged, &dlg, aplica);
    connect(blocata, &QCheckBox::toggled, &dlg, aplica);
    connect(vizibila, &QCheckBox::toggled, &dlg, aplica);

    auto* butoane = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(butoane, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QPushButton* sterge =
        butoane->addButton(limbi::tr("Remove Image"), QDialogButtonBox::DestructiveRole);
    bool sters = false;
    connect(sterge, &QPushButton::clicked, &dlg, [&] {
        dlg.reject();
        sters = true;
        pazeste([&] { ed->sterge_imagine(i); });
    });
    form->addRow(butoane);

    // The values apply live; OK keeps them as one step, and Cancel, Esc and
    // the close button put back what the picture had.
    const bool modificat = ed->modificat;
    const int r = dialoguri.ruleaza(dlg);
    if (sters) return;
    if (r != QDialog::Accepted) {
        if (ed->alt_desen(stare)) ed->_restaureaza(stare);
        ed->modificat = modificat;
        _titlu();
        return;
    }
    if (ed->alt_desen(stare)) {
        ed->memoreaza(stare);
        _titlu();
    }
}

void Fereastra::vectorizeaza() {
    const auto ales = _alege_imagine(limbi::tr("Vectorize"));
    if (!ales) return;

    // Every opening starts from the defaults: nothing is kept between uses.
    QDialog dlg(this);
    dlg.setWindowTitle(limbi::tr("Vectorize Image"));
    auto* form = new QFormLayout(&dlg);
    auto* nr_culori = new comenzi::CasetaIntreg(&dlg);
    nr_culori->setRange(2, 16);
    nr_culori->setValue(2);
    nr_culori->setToolTip(
        limbi::tr("2 = black-and-white drawing (the dark parts come out). More = each color of "
                  "the logo becomes shapes filled with it. The background (the color at the edge) "
                  "does not come out."));
    auto* netezire = new comenzi::CasetaNumar(&dlg);
    netezire->setRange(0.05, 10.0);
    netezire->setDecimals(2);
    netezire->setValue(0.4);
    netezire->setSuffix(QStringLiteral(" px"));
    netezire->setToolTip(
        limbi::tr("How far the curves may stray from the pixels: more = fewer points, smoother."));
    auto* pete = new comenzi::CasetaIntreg(&dlg);
    pete->setRange(0, 100000);
    pete->setValue(20);
    pete->setSuffix(QStringLiteral(" px\u00b2"));
    pete->setToolTip(limbi::tr("Specks smaller than this (dust, noise) do not come out."));
    auto* umplere = new QCheckBox(limbi::tr("Shapes filled with the picture's color"), &dlg);
    umplere->setChecked(true);

    form->addRow(limbi::tr("Colors"), nr_culori);
    form->addRow(limbi::tr("Smoothing"), netezire);
    form->addRow(limbi::tr("Ignore specks below"), pete);
    form->addRow(umplere);
    form->addRow(_eticheta_info(
        limbi::tr("Works well on simple pictures: logo, drawing, sketch, silhouettes. The shapes "
                  "come out exactly over the image, on the current layer.")));
    auto* butoane = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(butoane, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(butoane);

    if (dialoguri.ruleaza(dlg) != QDialog::Accepted) return;
    // The tracing reads its own copy of the record on a worker; the window
    // takes the shapes as one step only when it was not stopped. The wait
    // cursor stays while a failure is shown.
    const qsizetype i = *ales;
    const model::ImagineFundal im = ed->doc->imagini[i];
    const int nr = nr_culori->value(), mici = pete->value();
    const double tol = netezire->value();
    const bool plin = umplere->isChecked();
    const QString layer = ed->layer_curent;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The record traced and its index stay what they were until the
        // shapes are in: a reply or a timer meanwhile waits. The shapes go
        // in under the same line, input made meanwhile dropped as during
        // the trace.
        const editor::Editor::Retinere tine = ed->retine();
        // Naming the shapes and the pass over the drawing with them are the
        // worker's too: the window only takes them in.
        std::optional<editor::Editor::Trasate> pregatire = ed->pregatire();
        const auto noi = pe_fir(
            this, limbi::tr("Vectorize Image"), limbi::tr("Tracing the picture..."),
            [&](const Progres& p) {
                // The trace's share of the line; the rest is the shapes'.
                const double parte = pregatire ? 0.9 : 1.0;
                const Progres urma = [&p, parte](double x) { return p(x * parte); };
                // None only when stopped, which pe_fir tells.
                QList<model::FormaPtr> forme =
                    editor::Editor::traseaza(im, nr, tol, mici, layer, plin, urma)
                        .value_or(QList<model::FormaPtr>());
                if (pregatire && p(parte)) {
                    editor::Editor::pregateste(*pregatire, forme, [&p, parte] { return p(parte); });
                    p(1.0);
                }
                return forme;
            },
            [&](const QList<model::FormaPtr>& forme, const comenzi::Spune& spune) {
                if (forme.size() == 1)
                    spune(limbi::tr("Putting the shape in the drawing..."));
                else if (!forme.isEmpty())
                    spune(limbi::tr("Putting the {n:,} shapes in the drawing...",
                                    {{"n", static_cast<long long>(forme.size())}}));
                // The shapes show before their selection's panels are built.
                if (pregatire)
                    ed->pune_trasate(i, *std::exchange(pregatire, std::nullopt),
                                     [this] { plansa->tura_inainte_de_alegere(); });
                else
                    ed->pune_trasate(i, forme);
            });
        if (!noi)
            statusBar()->showMessage(limbi::tr("Vectorize stopped: the drawing is as it was."),
                                     12000);
    } catch (const std::exception& e) {
        dialoguri.avertisment(this, limbi::tr("Vectorizing"),
                              limbi::tr("Failed: {e}", {{QStringLiteral("e"), text_eroare(e)}}));
    }
    QApplication::restoreOverrideCursor();
}

} // namespace app
