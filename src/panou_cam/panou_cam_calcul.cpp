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
#include <map>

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
    std::vector<Rezultat> rez;
    std::optional<QString> eroare;

    ~Sarcina() { calc.reset(); }
};

const QString SEP = QStringLiteral("  \u00b7  ");

// Any error of the generation becomes the run's error: the worker always
// delivers, so the page never waits on a run that ended.
std::pair<std::vector<Rezultat>, std::optional<QString>>
genereaza(const DocherCAM::Generare& gen, const Lucrare& luc, const model::Document& doc,
          const calcul::Calcul& calc) {
    try {
        return {gen ? gen(luc, doc, calc) : luc.genereaza(doc, calc), std::nullopt};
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

void DocherCAM::_rezultate_gata(const Lucrare& luc, const std::vector<Rezultat>& rez,
                                const std::optional<QString>& eroare) {
    _fir = nullptr;
    if (!isVisible()) return;
    if (_iar) {
        _recalculeaza();
        return;
    }
    _rezultate = rez;

    // Matched by identity: a result belongs to its owner, else to its operation.
    std::map<const lucrare::Operatie*, Rezultat> pe_op;
    for (const Rezultat& r : _rezultate) {
        const lucrare::Operatie* al = r.parinte ? r.parinte.get() : r.op.get();
        const auto [it, nou] = pe_op.try_emplace(al, r);
        if (nou) continue;
        Rezultat& c = it->second;
        c.miscari.insert(c.miscari.end(), r.miscari.begin(), r.miscari.end());
        c.avertismente += r.avertismente;
        c.timp += r.timp;
    }
    _rez_op.clear();
    for (const auto& op : luc.operatii) {
        const auto it = pe_op.find(op.get());
        _rez_op.push_back(it == pe_op.end() ? std::nullopt : std::optional(it->second));
    }

    // Every result counts, the alignment holes too, which belong to no row:
    // the summary then agrees with the report of the saved program.
    double total = 0.0;
    for (const Rezultat& r : _rezultate)
        total += r.timp;
    const int inainte = _rand_dorit.value_or(lista->currentRow());
    _rand_dorit.reset();
    int active = 0;
    {
        const QSignalBlocker b(lista);
        lista->clear();
        for (size_t i = 0; i < luc.operatii.size(); ++i) {
            const lucrare::Operatie& op = *luc.operatii[i];
            const std::optional<Rezultat>& r = _rez_op[i];
            QString t = op.titlu();
            if (!op.layer.isEmpty())
                t += SEP + limbi::tr("layer {l}", {{QStringLiteral("l"), op.layer}});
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

            auto* item = new QListWidgetItem(t, lista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(op.activa ? Qt::Checked : Qt::Unchecked);
            if (r && !r->avertismente.isEmpty()) {
                item->setForeground(QBrush(QColor(ROSU)));
                item->setToolTip(r->avertismente.join(QLatin1Char('\n')));
            }
            if (op.activa) ++active;
        }
    }
    if (lista->count() > 0)
        lista->setCurrentRow(std::min(std::max(0, inainte), lista->count() - 1));

    QString text = luc.operatii.empty()
                       ? limbi::tr("No operations yet.")
                       : limbi::tr("{n} active operations, estimated time {t}",
                                   {{QStringLiteral("n"), QString::number(active)},
                                    {QStringLiteral("t"), lucrare::text_timp(total)}});
    const QString masa = _peste_masa(luc);
    if (!masa.isEmpty())
        text += QStringLiteral("<br><span style='color:") + ROSU + QStringLiteral("'>") +
                masa.toHtmlEscaped() + QStringLiteral("</span>");
    rezumat->setText(text);

    b_salveaza->setEnabled(std::any_of(_rezultate.begin(), _rezultate.end(),
                                       [](const Rezultat& r) { return !r.miscari.empty(); }));
    _arata_avertismente();
    if (eroare) {
        avert->setText(limbi::tr("The toolpaths could not be computed: {e}",
                                 {{QStringLiteral("e"), *eroare}}));
        avert->setVisible(true);
    }
    _arata_schimbat(arata->isChecked(), false);
}

QString DocherCAM::_peste_masa(const Lucrare& luc) const {
    if (luc.material.profil.isEmpty()) return {};
    const auto profil = profiluri::gaseste(luc.material.profil);
    if (!profil) return {};
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const Rezultat& r : _rezultate)
        for (const auto& m : r.miscari) {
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
