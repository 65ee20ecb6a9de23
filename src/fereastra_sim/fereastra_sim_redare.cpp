// The simulation window at work: rebuilding the stock for a detail, filling
// the cards, going to a moment, playing, stepping, and the reactions to the
// timeline, the lists, the keys, a GL failure and closing.

#include "fereastra_sim/fereastra_sim.h"

#include "baza/numere.h"
#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "limbi/tema.h"
#include "operatii/operatii.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QStringBuilder>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace fereastra_sim {

namespace {

// Columns and rows of a stock of that size and step, as the stock counts them.
std::pair<double, double> celule(double w, double h, double pas) {
    return {std::max(2.0, std::ceil(w / pas)), std::max(2.0, std::ceil(h / pas))};
}

// The timeline's place for an instant: the last whose instant is not after
// it, so that a place the user picked reads back as itself; the end exactly
// at the end.
int loc_pe_cronologie(double acum, double total) {
    if (!(total > 0) || !(acum > 0)) return 0;
    if (acum >= total) return 10000;
    int v = static_cast<int>(std::floor(10000.0 * acum / total));
    while (v < 10000 && total * (v + 1) / 10000.0 <= acum)
        ++v;
    while (v > 0 && total * v / 10000.0 > acum)
        --v;
    return v;
}

// The rows a card lists at most: a program with a problem on each of a
// million lines made a million rows, minutes and gigabytes before the
// window showed. The count of the rest closes the list.
constexpr size_t RANDURI_MAX = 1000;

void nelistate(QListWidget* l, size_t n) {
    auto* it = new QListWidgetItem(
        limbi::tr("… and {n:,} more, not listed", {{"n", static_cast<long long>(n)}}), l);
    it->setFlags(Qt::ItemIsEnabled);
}

QString icoana_tip(const QString& tip) {
    return QStringLiteral("scula_") +
           (scule::TIPURI.contains(tip) ? tip : QStringLiteral("cilindrica"));
}

} // namespace

int64_t FereastraSim::_restart_ceas() {
    const int64_t acum = ceas_ms();
    const int64_t dt = acum - _ceas;
    _ceas = acum;
    return dt;
}

void FereastraSim::_reface(bool pastreaza_timpul) {
    const double t = prog && pastreaza_timpul ? _tinta.value_or(prog->t) : 0.0;
    const double w = cutie.latime, h = cutie.inaltime;
    const int lim = max_textura;
    // Once the texture limit is known the automatic step keeps within it too.
    double p = 0;
    if (pas && *pas != 0) {
        p = *pas;
    } else {
        p = simulare::PASI.back();
        for (double c : simulare::PASI) {
            const auto [nx, ny] = celule(w, h, c);
            if ((w / c) * (h / c) <= static_cast<double>(simulare::MAX_CELULE) &&
                (lim == 0 || std::max(nx, ny) <= lim)) {
                p = c;
                break;
            }
        }
    }
    // Checked before anything is allocated: a grid over the limit or the
    // stock's own cell bound is refused with the same warning.
    const auto [nx, ny] = celule(w, h, p);
    bool refuzat = lim != 0 && std::max(nx, ny) > lim;
    // The stock and timeline made with the reading, when they are the ones wanted.
    std::shared_ptr<simulare::Program> gata = std::exchange(_prog_gata, nullptr);
    if (gata && (refuzat || gata->material.pas != p)) gata.reset();
    std::shared_ptr<simulare::Material> nou;
    if (!refuzat && !gata) {
        try {
            nou = std::make_shared<simulare::Material>(cutie.x, cutie.y, w, h, grosime, p);
        } catch (const operatii::EroareArgument&) {
            if (!prog) throw;
            refuzat = true;
        }
    }
    if (refuzat) {
        comenzi::dialoguri().avertisment(
            this, limbi::tr("3D simulation"),
            limbi::tr(
                "The detail of {p:g} mm is too fine for this video card; choose a larger one.",
                {{"p", p}}));
        cb_pas->setCurrentIndex(0);
        return;
    }
    _termina_drumul();
    if (gata) {
        prog = std::move(gata);
    } else {
        simulare::Forma implicita;
        implicita.raza = 3.0;
        implicita.nume = QStringLiteral("6 mm");
        // The program cuts the stock it holds by reference: it keeps the stock alive.
        prog = std::shared_ptr<simulare::Program>(
            new simulare::Program(citire, forme, implicita, *nou, z_sus),
            [nou](simulare::Program* q) { delete q; });
    }
    mat = std::shared_ptr<simulare::Material>(prog, &prog->material);
    _linie_aratata = -2;
    _sec_aratat = _proc_aratat = -2;
    if (vedere) {
        vedere->pune_material(mat);
        vedere->pune_traseu(
            std::shared_ptr<const std::vector<simulare::Segment>>(prog, &prog->segmente));
    }
    _umple();
    _info();
    // Playing goes on from the same instant; else the new stock is cut there
    // in stretches.
    if (ruleaza)
        _du_la(t);
    else
        _mergi(t);
}

void FereastraSim::_textura_maxima(int lim) {
    // The limit comes from the view's first initialisation, after the
    // constructor already built the stock unchecked: check it now.
    max_textura = lim;
    const double w = cutie.latime, h = cutie.inaltime;
    for (double c : simulare::PASI) {
        const auto [nx, ny] = celule(w, h, c);
        if ((w / c) * (h / c) <= static_cast<double>(simulare::MAX_CELULE) &&
            std::max(nx, ny) <= lim) {
            cb_pas->setItemText(0, limbi::tr("Automatic ({p:g} mm)", {{"p", c}}));
            break;
        }
    }
    if (!mat || lim <= 0 || std::max(mat->nx, mat->ny) <= lim) return;
    const double p = mat->pas;
    comenzi::dialoguri().avertisment(
        this, limbi::tr("3D simulation"),
        limbi::tr("The detail of {p:g} mm is too fine for this video card; choose a larger one.",
                  {{"p", p}}));
    pas.reset();
    {
        const QSignalBlocker b(cb_pas);
        cb_pas->setCurrentIndex(0);
    }
    _reface();
}

void FereastraSim::_umple() {
    l_op->clear();
    for (const IntrareOp& o : operatii) {
        auto* it = new QListWidgetItem(icoane::icoana(icoana_tip(o.tip)), o.titlu, l_op);
        it->setData(Qt::UserRole, o.rand);
        if (o.rand != 0) it->setToolTip(limbi::tr("Go to the start of this operation"));
    }
    l_scule->clear();
    size_t scule_listate = 0;
    for (int t : citire.scule) {
        if (scule_listate++ == RANDURI_MAX) break;
        const simulare::Forma& f = prog->forma(t);
        const QString text =
            forme.contains(t) ? f.nume : limbi::tr("T{t} (not in the job)", {{"t", t}});
        new QListWidgetItem(icoane::icoana(icoana_tip(f.tip)), text, l_scule);
    }
    if (citire.scule.size() > RANDURI_MAX) nelistate(l_scule, citire.scule.size() - RANDURI_MAX);
    l_prob->clear();
    int grave = 0, atentie = 0;
    size_t listate = 0;
    const auto rand = [this, &listate](const simulare::Problema& pr, const QIcon& ic) {
        if (listate++ >= RANDURI_MAX) return;
        const bool are = pr.linie != 0;
        const QString text = are ? limbi::tr("Line {n}: ", {{"n", pr.linie}}) + pr.mesaj : pr.mesaj;
        auto* it = new QListWidgetItem(ic, text, l_prob);
        it->setData(Qt::UserRole, pr.linie);
        if (are) it->setToolTip(limbi::tr("Go to this place in the program"));
    };
    const QIcon rosu = _bulina(ROSU, QStringLiteral("!")),
                galben = _bulina(GALBEN, QStringLiteral("i"));
    for (const simulare::Problema& pr : probleme)
        if (pr.gravitate == simulare::Problema::Gravitate::grav) {
            rand(pr, rosu);
            ++grave;
        }
    for (const simulare::Problema& pr : probleme)
        if (pr.gravitate != simulare::Problema::Gravitate::grav) {
            rand(pr, galben);
            ++atentie;
        }
    if (listate > RANDURI_MAX) nelistate(l_prob, listate - RANDURI_MAX);
    if (probleme.empty())
        new QListWidgetItem(_bulina(VERDE, QString(QChar(0x2713))), limbi::tr("No problem found."),
                            l_prob);
    QString titlu, culoare;
    if (grave) {
        titlu = limbi::tr("Checks: {n} to fix", {{"n", grave}});
        culoare = ROSU;
    } else if (atentie) {
        titlu = limbi::tr("Checks: {n} to look at", {{"n", atentie}});
        culoare = GALBEN;
    } else {
        titlu = limbi::tr("Checks: all good");
        culoare = VERDE;
    }
    auto* l = qobject_cast<QLabel*>(c_prob->lay->itemAt(0)->widget());
    l->setText(titlu);
    l->setStyleSheet(QStringLiteral("font-weight:600; color:") + culoare +
                     QStringLiteral("; padding:2px 0"));
}

void FereastraSim::_info() {
    const simulare::Material& m = prog->material;
    const auto rand = [](const QString& eticheta, const QString& valoare) {
        return QStringLiteral("<tr><td style='color:") + tema::TEXT_STERS +
               QStringLiteral("; padding-right:10px'>") + eticheta + QStringLiteral("</td><td>") +
               valoare + QStringLiteral("</td></tr>");
    };
    const int64_t puncte = static_cast<int64_t>(m.nx) * m.ny;
    QString html = QStringLiteral("<table>");
    html += rand(limbi::tr("Material"),
                 limbi::tr("{w:g} × {h:g} × {g:g} mm", {{"w", numere::rotunjeste_par(m.latime)},
                                                        {"h", numere::rotunjeste_par(m.inaltime)},
                                                        {"g", grosime}}));
    html += rand(QString(),
                 QStringLiteral("<span style='color:") + tema::TEXT_STERS + QStringLiteral("'>") +
                     limbi::tr("the toolpaths + {m:g} mm around", {{"m", simulare::MARGINE}}) +
                     QStringLiteral("</span>"));
    // A post named with "<" would vanish in rich text.
    html += rand(limbi::tr("Machine"), nume_post.toHtmlEscaped());
    html += rand(limbi::tr("Time"),
                 prog->total < simulare::TIMP_MAX
                     ? limbi::tr("about {t}", {{"t", lucrare::text_timp(prog->total)}})
                     : limbi::tr("beyond reading"));
    html += rand(limbi::tr("Detail"),
                 limbi::tr("{p:g} mm ({n:,} points)", {{"p", m.pas}, {"n", puncte}}));
    html += QStringLiteral("</table>");
    l_info->setText(html);
}

void FereastraSim::_viteza_implicita() {
    const double vrut = std::max(prog->total / DURATA_REDARE, 0.1);
    std::size_t k = 0;
    double best = 0;
    for (std::size_t i = 0; i < VITEZE.size(); ++i) {
        const double d = std::abs(std::log(VITEZE[i] / vrut));
        if (i == 0 || d < best) {
            best = d;
            k = i;
        }
    }
    cb_viteza->setCurrentIndex(static_cast<int>(k));
}

void FereastraSim::_du_la(double t) {
    _termina_drumul();
    prog->du_la(t);
    _arata();
}

void FereastraSim::_mergi(double t) {
    _termina_drumul();
    _tinta = t;
    prog->_inapoi(t);
    _drum_de_la = prog->k;
    _drum_pana = prog->bucati_pana(t);
    {
        const QSignalBlocker b(slider);
        slider->setValue(loc_pe_cronologie(t, prog->total));
    }
    _felie();
}

void FereastraSim::_felie() {
    if (!_tinta) return;
    const int64_t c0 = ceas_ms();
    if (prog->spre(*_tinta, [this, c0] { return ceas_ms() - c0 >= _felie_ms; })) {
        _termina_drumul();
        _arata();
        return;
    }
    const int d = std::max(1, _drum_pana - _drum_de_la);
    b_drum->setValue(static_cast<int>(1000.0 * (prog->k - _drum_de_la) / d));
    if (w_drum->isHidden()) {
        l_drum->setText(limbi::tr("Going to {t}", {{"t", _timp(*_tinta)}}));
        w_drum->show();
    }
    // The view is drawn on arrival only: at a fine detail one frame can cost
    // more than the whole way.
    _timer_drum->start();
}

void FereastraSim::_termina_drumul() {
    _tinta.reset();
    _timer_drum->stop();
    w_drum->hide();
}

void FereastraSim::_renunta() {
    if (!_tinta) return;
    _termina_drumul();
    _du_la(prog->t);
}

void FereastraSim::_arata() {
    const auto [poz, s] = prog->pozitie(prog->t);
    // A tick moves the time far more often than the texts change: each label
    // is rewritten only when what it shows changes. The view asks for its own
    // repaint when it gets the tool.
    const int nr = s ? s->linie : -1;
    // A slow frame would hold a drag of the timeline up: drawn when it ends.
    if (vedere) vedere->amana = slider->isSliderDown() && vedere->ms_cadru > CADRU_LENT_MS;
    if (vedere)
        vedere->pune_scula(s ? std::optional(poz) : std::nullopt,
                           s ? &prog->forma(s->scula) : nullptr);
    if (nr != _linie_aratata) {
        _linie_aratata = nr;
        if (s) {
            const QStringView text =
                nr > 0 && nr <= linii.size() ? QStringView(linii[nr - 1]).trimmed() : QStringView();
            if (_linie_sablon)
                l_linie->setText(_linie_inainte % QString::number(nr) % _linie_dupa % u":  " %
                                 text);
            else
                l_linie->setText(limbi::tr("Line {n}", {{"n", nr}}) % u":  " % text);
        } else {
            l_linie->clear();
        }
    }
    const double total = prog->total, acum = prog->t;
    const double sec = numere::rotunjeste_par(acum);
    if (sec != _sec_aratat) {
        _sec_aratat = sec;
        l_acum->setText(_timp(acum));
    }
    // Half to even like every other number shown; Qt's 'f' rounds 12.5 up.
    const double proc = total > 0 ? numere::rotunjeste_par(100.0 * acum / total) : -1;
    if (proc != _proc_aratat) {
        _proc_aratat = proc;
        l_total->setText(total > 0 ? _timp(total) + QStringLiteral("   ") +
                                         QString::number(static_cast<int64_t>(proc)) + u'%'
                                   : QString());
    }
    const QSignalBlocker b(slider);
    slider->setValue(loc_pe_cronologie(acum, total));
}

void FereastraSim::_pas(int sens) {
    _opreste();
    const auto& seg = prog->segmente;
    // A step while a move is under way goes on from where that move goes.
    const double t = _tinta.value_or(prog->t);
    std::optional<double> tinta;
    for (std::size_t i = 0; i < seg.size(); ++i) {
        if (i + 1 < seg.size() && seg[i + 1].linie == seg[i].linie) continue;
        const double c = seg[i].t1;
        if (sens > 0) {
            if (c > t + 1e-9) {
                tinta = c;
                break;
            }
        } else if (c < t - 1e-9) {
            tinta = tinta ? std::max(*tinta, c) : c;
        }
    }
    _mergi(tinta ? *tinta : (sens > 0 ? prog->total : 0.0));
}

void FereastraSim::_slider(int v) {
    _opreste();
    _mergi(prog->total * v / 10000.0);
}

void FereastraSim::_start_stop() {
    if (ruleaza) {
        _opreste();
        return;
    }
    _renunta();
    if (prog->t >= prog->total) _du_la(0);
    ruleaza = true;
    a_start->setText(limbi::tr("Pause"));
    a_start->setIcon(icoane::icoana(QStringLiteral("sim_pauza")));
    _restart_ceas();
    _timer->start();
}

void FereastraSim::_opreste() {
    ruleaza = false;
    _timer->stop();
    a_start->setText(limbi::tr("Play"));
    a_start->setIcon(icoane::icoana(QStringLiteral("sim_play")));
}

void FereastraSim::_tic() {
    const double dt = static_cast<double>(_restart_ceas()) / 1000.0;
    const QVariant d = cb_viteza->currentData();
    const double factor = d.isValid() ? d.toDouble() : 1.0;
    _du_la(prog->t + dt * factor);
    if (prog->t >= prog->total) _opreste();
}

void FereastraSim::_pas_schimbat() {
    const QVariant d = cb_pas->currentData();
    if (d.isValid())
        pas = d.toDouble();
    else
        pas.reset();
    _reface();
}

void FereastraSim::_traseu(bool pornit) {
    if (!vedere) return;
    vedere->traseu = pornit;
    vedere->update();
}

std::optional<std::array<double, 4>> cutie_operatie(const std::vector<simulare::Segment>& segmente,
                                                    const std::vector<IntrareOp>& operatii,
                                                    int rand) {
    int pana = std::numeric_limits<int>::max();
    for (const IntrareOp& o : operatii)
        if (o.rand > rand) pana = std::min(pana, o.rand);
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const simulare::Segment& s : segmente) {
        if (s.linie < rand || s.linie >= pana || s.tip == simulare::Miscare::Tip::rapid) continue;
        for (const simulare::Poz& q : {s.p0, s.p1}) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
    }
    if (!(x0 <= x1)) return std::nullopt;
    return std::array<double, 4>{x0, y0, x1, y1};
}

void FereastraSim::_la_rand(QListWidgetItem* it, bool operatie) {
    const QVariant d = it->data(Qt::UserRole);
    if (!d.isValid() || d.toInt() == 0) return;
    _opreste();
    const int rand = d.toInt();
    const double t = prog->timp_linie(rand);
    _mergi(t);
    if (!vedere) return;
    // At its first line the tool still stands where the operation before
    // ended: an operation is framed by the moves of its own lines.
    if (operatie)
        if (const auto c = cutie_operatie(prog->segmente, operatii, rand)) {
            vedere->incadreaza((*c)[0], (*c)[1], (*c)[2], (*c)[3]);
            return;
        }
    if (const auto [poz, s] = prog->pozitie(t); s) vedere->centreaza(poz.x, poz.y);
}

void FereastraSim::_eroare_gl(const QString& text) {
    l_fara_gl->setText(text);
    stiva->setCurrentWidget(l_fara_gl);
}

void FereastraSim::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && prog) {
        _opreste();
        const double d = prog->total / 200.0;
        _mergi(_tinta.value_or(prog->t) + (e->key() == Qt::Key_Right ? d : -d));
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && _tinta) {
        _renunta();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void FereastraSim::closeEvent(QCloseEvent* e) {
    _timer->stop();
    _termina_drumul();
    QMainWindow::closeEvent(e);
}

} // namespace fereastra_sim
