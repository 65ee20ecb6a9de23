// The background calculation of the job's toolpaths and the showing of its
// results: rows, times, the summary, the table check and the warnings.

#include "panou_cam/panou_cam.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "calcul/calcul.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <limits>
#include <unordered_map>

namespace panou_cam {

using lucrare::Lucrare;
using lucrare::Rezultat;

namespace {

std::atomic<int> in_lucru{0};

// What one run owns. The pass holds a raw pointer into the copy, so it goes
// first.
struct Sarcina {
    Lucrare luc;
    std::unique_ptr<model::Document> doc;
    std::unique_ptr<calcul::Calcul> calc;
    Rezultate rez;
    std::optional<QString> eroare;

    ~Sarcina() { calc.reset(); }
};

const QString SEP = QStringLiteral("  \u00b7  ");

// Any error of the generation becomes the run's error: the worker always
// delivers, so the page never waits on a run that ended. The results are
// moved into their shared records here, off the user-interface thread.
std::pair<Rezultate, std::optional<QString>>
genereaza(const DocherCAM::Generare& gen, const Lucrare& luc, const model::Document& doc,
          const calcul::Calcul& calc) {
    try {
        std::vector<Rezultat> rez = gen ? gen(luc, doc, calc) : luc.genereaza(doc, calc);
        Rezultate r;
        r.reserve(rez.size());
        for (Rezultat& x : rez)
            r.push_back(std::make_shared<const Rezultat>(std::move(x)));
        return {std::move(r), std::nullopt};
    } catch (const Eroare& e) {
        return {{}, e.mesaj()};
    } catch (const std::exception& e) {
        return {{}, QString::fromUtf8(e.what())};
    }
}

} // namespace

int fire_active() {
    return in_lucru.load();
}

void DocherCAM::_recalculeaza() {
    if (!isVisible()) return;
    const Lucrare luc = _lucrare();
    _sincronizeaza_material(luc.material);
    _sincronizeaza_fata2(luc);
    if (_fir) {
        _iar = true;
        return;
    }
    _iar = false;

    auto s = std::make_shared<Sarcina>();
    s->luc = luc;
    s->doc = std::make_unique<model::Document>(ed->doc->copie());
    s->calc = std::make_unique<calcul::Calcul>(*s->doc, ed->calc.get());

    // No parent: the thread must outlive a page that goes while it runs.
    ++in_lucru;
    QThread* fir = QThread::create([s, gen = generare] {
        std::tie(s->rez, s->eroare) = genereaza(gen, s->luc, *s->doc, *s->calc);
        --in_lucru;
    });
    // Delivered on this thread only while the page exists.
    connect(fir, &QThread::finished, this, [this, s, fir] {
        if (_fir == fir) _fir = nullptr;
        Q_EMIT _calculat(s->luc, s->rez, s->eroare);
    });
    connect(fir, &QThread::finished, fir, &QObject::deleteLater);
    _fir = fir;
    fir->start();
    if (_fir) rezumat->setText(limbi::tr("Calculating the toolpaths..."));
}

void DocherCAM::_calculeaza(const Lucrare& luc, const model::Document& doc,
                            const calcul::Calcul& calc) {
    const auto [rez, eroare] = genereaza(generare, luc, doc, calc);
    Q_EMIT _calculat(luc, rez, eroare);
}

void DocherCAM::asteapta() {
    while (_fir) {
        _fir->wait();
        QApplication::processEvents();
    }
}

namespace {

// What one row shows.
struct Rand {
    QString text;
    bool activa = false;
    QString avertismente; // none: the row is drawn as any other
};

Rand rand_op(const lucrare::Operatie& op, const RezultatC& r) {
    Rand rd;
    QString& t = rd.text;
    t = op.titlu();
    if (!op.layer.isEmpty()) t += SEP + limbi::tr("layer {l}", {{QStringLiteral("l"), op.layer}});
    if (op.fata == 2) t += SEP + limbi::tr("side 2");
    t += QStringLiteral("\n   ") + op.unealta().descriere();
    std::vector<model::Json> degajare;
    if (op.tip == QStringLiteral("gravura_v"))
        degajare = op.scule_degajare();
    else if (op.scula_plata.is_object() && !op.scula_plata.empty())
        degajare.push_back(op.scula_plata);
    for (const model::Json& d : degajare) {
        const scule::Scula s = scule::Scula::din_dict(d);
        t += QStringLiteral("  +  T%1 \u00d8%2")
                 .arg(s.numar)
                 .arg(QString::fromStdString(numere::g(s.diametru)));
    }
    if (r && !r->miscari.empty()) t += SEP + lucrare::text_timp(r->timp);
    rd.activa = op.activa;
    if (r) rd.avertismente = r->avertismente.join(QLatin1Char('\n'));
    return rd;
}

// Writes only what differs: a row left as it was costs the list nothing.
void pune_rand(QListWidgetItem& item, const Rand& rd) {
    if (item.text() != rd.text) item.setText(rd.text);
    const Qt::CheckState bifa = rd.activa ? Qt::Checked : Qt::Unchecked;
    if (item.checkState() != bifa) item.setCheckState(bifa);
    const QVariant culoare =
        rd.avertismente.isEmpty() ? QVariant() : QVariant(QBrush(QColor(ROSU)));
    if (item.data(Qt::ForegroundRole) != culoare) item.setData(Qt::ForegroundRole, culoare);
    if (item.toolTip() != rd.avertismente) item.setToolTip(rd.avertismente);
}

} // namespace

void DocherCAM::_rezultate_gata(const Lucrare& luc, const Rezultate& rez,
                                const std::optional<QString>& eroare) {
    _fir = nullptr;
    if (!isVisible()) return;
    if (_iar) {
        _recalculeaza();
        return;
    }
    _rezultate = rez;

    // Matched by identity: a result belongs to its owner, else to its
    // operation. A lone result is the operation's own; several are gathered
    // into a new record, the shown ones left as they are.
    std::unordered_map<const lucrare::Operatie*, size_t> rand_dupa_op;
    for (size_t i = 0; i < luc.operatii.size(); ++i)
        rand_dupa_op.emplace(luc.operatii[i].get(), i);
    _rez_op.assign(luc.operatii.size(), nullptr);
    std::vector<std::shared_ptr<Rezultat>> adunate(luc.operatii.size());
    for (const RezultatC& r : _rezultate) {
        const auto it = rand_dupa_op.find(r->parinte ? r->parinte.get() : r->op.get());
        if (it == rand_dupa_op.end()) continue;
        RezultatC& c = _rez_op[it->second];
        if (!c) {
            c = r;
            continue;
        }
        std::shared_ptr<Rezultat>& a = adunate[it->second];
        if (!a) {
            a = std::make_shared<Rezultat>(*c);
            c = a;
        }
        a->miscari.insert(a->miscari.end(), r->miscari.begin(), r->miscari.end());
        a->avertismente += r->avertismente;
        a->timp += r->timp;
    }

    // Every result counts, the alignment holes too, which belong to no row:
    // the summary then agrees with the report of the saved program.
    double total = 0.0;
    for (const RezultatC& r : _rezultate)
        total += r->timp;
    const int inainte = _rand_dorit.value_or(lista->currentRow());
    _rand_dorit.reset();
    int active = 0;
    {
        const QSignalBlocker b(lista);
        lista->setUpdatesEnabled(false);
        const int n = static_cast<int>(luc.operatii.size());
        // Row i is operation i: the rows there are rewritten in place, those
        // beyond the job go, the missing ones are added; the list is never
        // made anew, which costs a layout of every row.
        while (lista->count() > n)
            delete lista->takeItem(lista->count() - 1);
        for (int i = 0; i < n; ++i) {
            const lucrare::Operatie& op = *luc.operatii[i];
            const Rand rd = rand_op(op, _rez_op[i]);
            QListWidgetItem* item = lista->item(i);
            if (!item) {
                item = new QListWidgetItem(lista);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            }
            pune_rand(*item, rd);
            if (op.activa) ++active;
        }
        lista->setUpdatesEnabled(true);
    }
    if (lista->count() > 0)
        lista->setCurrentRow(std::min(std::max(0, inainte), lista->count() - 1));

    const limbi::Valori v = {{QStringLiteral("n"), QString::number(active)},
                             {QStringLiteral("t"), lucrare::text_timp(total)}};
    QString text = luc.operatii.empty() ? limbi::tr("No operations yet.")
                   : active == 1        ? limbi::tr("1 active operation, estimated time {t}", v)
                                        : limbi::tr("{n} active operations, estimated time {t}", v);
    const QString masa = _peste_masa(luc);
    if (!masa.isEmpty())
        text += QStringLiteral("<br><span style='color:") + ROSU + QStringLiteral("'>") +
                masa.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) +
                QStringLiteral("</span>");
    rezumat->setText(text);

    b_salveaza->setEnabled(std::any_of(_rezultate.begin(), _rezultate.end(),
                                       [](const RezultatC& r) { return !r->miscari.empty(); }));
    _arata_avertismente();
    if (eroare) {
        avert->setText(limbi::tr("The toolpaths could not be computed: {e}",
                                 {{QStringLiteral("e"), *eroare}}));
        avert->setVisible(true);
    }
    _arata_schimbat(arata->isChecked(), false);
}

QString DocherCAM::_peste_masa(const Lucrare& luc) const {
    // Tools that share a number are as wrong on any table: the save refuses them.
    std::vector<scule::Scula> folosite;
    for (const RezultatC& r : _rezultate)
        if (r->op && !r->miscari.empty()) folosite.push_back(r->op->unealta());
    const QString comune = scule::text_numere_comune(scule::numere_comune(folosite));
    const QString masa = _verifica_masa(luc);
    if (comune.isEmpty() || masa.isEmpty()) return comune + masa;
    return comune + u'\n' + masa;
}

QString DocherCAM::_verifica_masa(const Lucrare& luc) const {
    if (luc.material.profil.isEmpty()) return {};
    const auto profil = profiluri::gaseste(luc.material.profil);
    if (!profil) return {};
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const RezultatC& r : _rezultate)
        for (const auto& m : r->miscari) {
            x0 = std::min(x0, m.x);
            x1 = std::max(x1, m.x);
            y0 = std::min(y0, m.y);
            y1 = std::max(y1, m.y);
        }
    if (x0 > x1) return {};
    const double w = x1 - x0, h = y1 - y0;
    const auto [tx, ty] = profil->masa;
    constexpr double TOL = 1e-6;
    if (w <= tx + TOL && h <= ty + TOL) return {};
    QString t = limbi::tr(
        "The job (X {w} × Y {h} mm) is larger than the machine table (X {tw} × Y {th} mm).",
        {{QStringLiteral("w"), QString::fromStdString(numere::fix(w, 0))},
         {QStringLiteral("h"), QString::fromStdString(numere::fix(h, 0))},
         {QStringLiteral("tw"), QString::fromStdString(numere::g(tx))},
         {QStringLiteral("th"), QString::fromStdString(numere::g(ty))}});
    if (h <= tx + TOL && w <= ty + TOL) t += QLatin1Char(' ') + limbi::tr("Turned 90° it fits.");
    return t;
}

void DocherCAM::_arata_avertismente() {
    const int i = lista->currentRow();
    QString t;
    if (i >= 0 && i < static_cast<int>(_rez_op.size()) && _rez_op[i])
        t = _rez_op[i]->avertismente.join(QLatin1Char('\n'));
    avert->setText(t);
    avert->setVisible(!t.isEmpty());
}

} // namespace panou_cam
