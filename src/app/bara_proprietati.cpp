// The context property bar's frame: the toolbar, its typed fields and their
// keys, the rebuild that picks the bar for the tool and selection, typed
// values, and the refresh after every change of the drawing.

#include "app/app.h"
#include "app/bara_proprietati_intern.h"

#include "baza/eroare.h"
#include "calcul/calcul.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/celule.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <cmath>

namespace app {

namespace {

// The reasons told while a field of the bar commits, for that field.
QStringList* refuzuri_comitere = nullptr;

// A field's keys and focus around its commits: Tab commits before the
// focus moves, and a refused value keeps the keys for mending; a field left
// after a refusal shows the drawing's value again.
class PazaCamp : public QObject {
public:
    PazaCamp(_CampBara* camp, std::function<void()> reimprospateaza)
        : QObject(camp), camp_(camp), reimprospateaza_(std::move(reimprospateaza)) {
        camp->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* ev) override {
        if (o != camp_) return false;
        if (ev->type() == QEvent::KeyPress) {
            const auto* k = static_cast<const QKeyEvent*>(ev);
            const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                             !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (!tab || !camp_->isModified()) return false;
            const QPointer<PazaCamp> eu(this);
            Q_EMIT camp_->editingFinished();
            return eu && comenzi::celula_refuzata(camp_);
        }
        if (ev->type() == QEvent::FocusOut && comenzi::celula_refuzata(camp_)) {
            comenzi::marcheaza_refuz(camp_, {});
            QTimer::singleShot(0, this, [this] { pazeste(reimprospateaza_); });
        }
        return false;
    }

private:
    _CampBara* const camp_;
    std::function<void()> reimprospateaza_;
};

// After a commit of `tastat` in `camp`: a refusal while the field still has the keys
// (Enter, Tab) is told by it, and the field keeps them for mending; else
// the field is left unmarked.
void arata_refuzul(_CampBara* camp, const QString& motiv, const QString& tastat) {
    if (!motiv.isEmpty() && camp->hasFocus() && camp->isVisible()) {
        comenzi::spune_sub_camp(camp, motiv, tastat);
        comenzi::marcheaza_refuz(camp, motiv);
        camp->selectAll();
        return;
    }
    comenzi::marcheaza_refuz(camp, {});
    if (QLabel* l = comenzi::refuz_sub_camp(camp)) l->hide();
}

} // namespace

void refuza_in_bara(editor::Editor& ed, const QString& mesaj, const QString& unde) {
    Q_EMIT ed.mesaj(mesaj);
    if (refuzuri_comitere) refuzuri_comitere->append(unde.isEmpty() ? mesaj : mesaj + u'\n' + unde);
}

_CampBara::_CampBara(plansa::Plansa* plansa, QWidget* parent)
    : QLineEdit(parent), _plansa(plansa) {}

void _CampBara::focusInEvent(QFocusEvent* ev) {
    _la_intrare = text();
    QLineEdit::focusInEvent(ev);
}

void _CampBara::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        // With the signals blocked, leaving the field commits nothing.
        blockSignals(true);
        setText(_la_intrare);
        setModified(false);
        if (_plansa) _plansa->setFocus();
        blockSignals(false);
        ev->accept();
        return;
    }
    QLineEdit::keyPressEvent(ev);
    // A refused value keeps the keys here, with its reason by the field.
    if ((ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) && _plansa &&
        !comenzi::celula_refuzata(this)) {
        // Committed already: leaving must not commit the same text again.
        blockSignals(true);
        _plansa->setFocus();
        blockSignals(false);
    }
}

void _CampBara::focusOutEvent(QFocusEvent* ev) {
    // Leaving a field that was not edited commits nothing: a shown value is
    // rounded and would move what it shows.
    const bool tacut = !isModified() && !signalsBlocked();
    if (tacut) blockSignals(true);
    QLineEdit::focusOutEvent(ev);
    if (tacut) blockSignals(false);
}

bool _e_formula_intreaga(const QString& t, double acum) {
    const QString aratat = formule::fmt(acum);
    if (QString(t).replace(u',', u'.').startsWith(QString(aratat).replace(u',', u'.'))) return true;
    if (t.startsWith(u'*') || t.startsWith(u'/')) return false;
    const QString s = QString(t).remove(u' ');
    int adancime = 0;
    QChar inainte;
    bool are_inainte = false;
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == u'(')
            ++adancime;
        else if (ch == u')')
            --adancime;
        else if ((ch == u'+' || ch == u'-') && adancime == 0 && are_inainte &&
                 (inainte.isLetterOrNumber() || inainte == u'.' || inainte == u'_' ||
                  inainte == u')'))
            return true;
        inainte = ch;
        are_inainte = true;
    }
    return false;
}

void Fereastra::_bara_proprietati() {
    bp = new QToolBar(limbi::tr("Properties"), this);
    bp->setObjectName(QStringLiteral("bara_proprietati"));
    bp->setMovable(false);
    // The theme's roomy buttons would push the commands of a selection past
    // the right edge of a 1,500-px window; this bar packs them closer.
    bp->setStyleSheet(QStringLiteral("QToolBar { spacing:2px; }\n"
                                     "QToolBar::separator { margin:4px 3px; }\n"
                                     "QToolButton { padding:1px; }"));
    addToolBar(bp);
    // One height for every bar, that of the tallest (two rows of fields), so
    // that the canvas below does not move when the bar changes.
    const auto col = _coloana();
    _camp(QStringLiteral("X"), QString(), 95, {}, std::nullopt, std::nullopt, col);
    _camp(QStringLiteral("Y"), QString(), 95, {}, std::nullopt, std::nullopt, col);
    bp->setMinimumHeight(bp->sizeHint().height());
    const QList<QAction*> proba = bp->actions();
    bp->clear();
    qDeleteAll(proba);
    _campuri_bp.clear();
}

_CampBara* Fereastra::_camp(const QString& eticheta, const QString& sfat, int latime,
                            std::function<void(const QString&)> apasa,
                            const std::optional<QString>& icoana_,
                            const std::optional<QString>& nume,
                            std::function<void(QWidget*)> pune) {
    auto* cutie = new QWidget;
    cutie->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* lay = new QHBoxLayout(cutie);
    lay->setContentsMargins(4, 0, 4, 0);
    lay->setSpacing(3);
    auto* et = new QLabel(eticheta);
    et->setStyleSheet(QStringLiteral("color:#555"));
    if (icoana_ && !icoana_->isEmpty()) {
        // Until an icon has a drawing the label keeps its text.
        const QIcon ic = icoane::icoana(*icoana_);
        if (!ic.isNull()) et->setPixmap(ic.pixmap(20, 20));
    }
    auto* camp = new _CampBara(plansa);
    camp->setFixedWidth(latime);
    const QString s = _sfat(nume.value_or(eticheta), std::nullopt, sfat);
    camp->setToolTip(s);
    et->setToolTip(s);
    if (apasa) {
        connect(camp, &QLineEdit::editingFinished, this, [camp, apasa = std::move(apasa)] {
            pazeste([&] {
                const QPointer<_CampBara> c(camp);
                camp->setModified(false);
                QStringList refuzuri;
                QStringList* const afara = std::exchange(refuzuri_comitere, &refuzuri);
                struct Inapoi {
                    QStringList* afara;
                    ~Inapoi() { refuzuri_comitere = afara; }
                } inapoi{afara};
                // The field shows the drawing's value again once the commit is
                // refused: the reason quotes what was typed.
                const QString tastat = camp->text();
                apasa(tastat);
                if (c) arata_refuzul(c, refuzuri.isEmpty() ? QString() : refuzuri.last(), tastat);
            });
        });
        new PazaCamp(camp, [this] { _dupa_schimbare(); });
    }
    lay->addWidget(et);
    lay->addWidget(camp);
    if (pune)
        pune(cutie);
    else
        bp->addWidget(cutie);
    return camp;
}

std::function<void(QWidget*)> Fereastra::_coloana() {
    auto* cutie = new QWidget;
    cutie->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* lay = new QVBoxLayout(cutie);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    bp->addWidget(cutie);
    return [lay](QWidget* w) { lay->addWidget(w, 0, Qt::AlignRight); };
}

void Fereastra::_reface_bara() {
    // A click from another field into one of the bar commits that field, and
    // the commit may rebuild the bar: its counterpart takes the keys.
    const QString in_mutare = _camp_bara_in_mutare();
    // A field that still has the focus must not commit into the next bar
    // while it is taken down.
    for (const auto& [k, camp] : _campuri_bp)
        camp->blockSignals(true);
    const QList<QAction*> vechi = bp->actions();
    bp->clear();
    // The bar's own widget actions and separators go with their widgets;
    // the registry's actions stay. Later, as a field may still be inside
    // its own key handler.
    for (QAction* act : vechi)
        if (act->parent() == bp) act->deleteLater();
    if (_bara_gen) _bara_gen->deleteLater();
    _bara_gen = new QObject(bp);
    _campuri_bp.clear();
    _act_nod.clear();

    const QString u = plansa->unealta;
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    if (u == u"cota" || u == u"unghi")
        _bara_cota();
    else if (u == u"forma")
        _bara_forma();
    else if (u == u"contur")
        _bara_contur();
    else if (u == plansa::NODURI && sel.size() == 1 && sel.first()->tip == model::POLILINIE)
        _bara_noduri(sel.first());
    else if (sel.isEmpty())
        _bara_model();
    else
        _bara_selectie(sel);
    _dupa_schimbare();
    _da_focus_in_bara(in_mutare);
}

QString Fereastra::_camp_bara_in_mutare() const {
    // Qt has made the clicked field the focus already; its move is not done.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == _focus_stabil) return {};
    for (const auto& [k, camp] : _campuri_bp)
        if (camp == focus) return k;
    return {};
}

void Fereastra::_da_focus_in_bara(const QString& cheie) {
    if (cheie.isEmpty()) return;
    // The new bar shows its fields once it is laid out, on the next turn.
    QTimer::singleShot(0, this, [this, cheie] {
        if (_CampBara* c = _campuri_bp.valoare(cheie); c && c->isVisible() && c->isEnabled())
            c->setFocus(Qt::MouseFocusReason);
    });
}

std::optional<double> Fereastra::_valoare_scrisa(const QString& c, const QString& text,
                                                 double acum) {
    QString t = text;
    const QString aratat = formule::fmt(acum);
    if (t.startsWith(u'=')) {
        t = t.mid(1).trimmed();
    } else if (t.size() > 1 && QStringLiteral("+-*/").contains(t[0]) &&
               !_e_formula_intreaga(t, acum)) {
        t = u'(' + aratat + u')' + t;
    }
    // Commas are decimal points unless they may separate a call's arguments.
    if (!QString(t).remove(u'(' + aratat + u')').contains(u'(')) t.replace(u',', u'.');
    // A refused value is told by the field it was typed in and in the status
    // line, and the field shows the value again; no box, whose click would
    // be the user's next one lost.
    const auto refuza = [&](const QString& motiv, const QString& unde) {
        refuza_in_bara(*ed, c + QStringLiteral(": ") + motiv, unde);
        _dupa_schimbare();
        return std::nullopt;
    };
    double v = 0;
    try {
        v = ed->calc->evalueaza(t);
    } catch (const Eroare& e) {
        return refuza(e.mesaj(), formule::unde_nu_intelege(t));
    }
    // A non-finite value would be written as 0 into the fields it reached.
    if (!std::isfinite(v)) return refuza(calcul::nefinit(text, v) + u'.', {});
    if (std::abs(v) > editor::LIMITA_MM) return refuza(editor::prea_mare(), {});
    return v;
}

void Fereastra::_dupa_schimbare() {
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    const calcul::Calcul& calc = *ed->calc;
    // Every chosen name stands for a shape: the names are the selection's,
    // whose box the canvas keeps for its frame.
    const bool toate = sel.size() == ed->selectie.size();
    QStringList nume;
    if (toate) {
        nume = ed->selectie;
    } else {
        for (const model::FormaPtr& f : sel)
            nume.append(f->nume);
    }
    // A shape in error has the box of its fallback, whose failed values
    // count as 0: W = 1/0 is no width of 0.
    bool peste_limita = false, in_eroare = false;
    if (!calc.peste_limita.isEmpty() || !calc.erori.isEmpty())
        for (const QString& n : nume) {
            peste_limita = peste_limita || calc.peste_limita.contains(n);
            in_eroare = in_eroare || calc.erori.contains(n);
        }
    if (!sel.isEmpty() && _campuri_bp.contine(QStringLiteral("X"))) {
        // A box beyond the limit would show as nonsense: the fields stay empty.
        const std::optional<calcul::Cutie> cut = peste_limita ? std::nullopt
                                                 : toate      ? plansa->_cutie_selectie()
                                                              : plansa::cutie_apucabila(calc, nume);
        if ((!cut && peste_limita) || in_eroare)
            for (const auto& [k, camp] : _campuri_bp)
                if (k != u"unghi" && !camp->hasFocus()) camp->clear();
        if (cut && !in_eroare) {
            const auto [st, jos, dr, sus] = *cut;
            std::vector<std::pair<QString, double>> valori = {{QStringLiteral("X"), st},
                                                              {QStringLiteral("Y"), jos},
                                                              {QStringLiteral("W"), dr - st},
                                                              {QStringLiteral("H"), sus - jos}};
            if (_campuri_bp.contine(QStringLiteral("lungime"))) {
                const auto l = _linie(*sel.first());
                valori.emplace_back(QStringLiteral("lungime"), l[2]);
                valori.emplace_back(QStringLiteral("unghi_linie"), l[3]);
            }
            for (const auto& [k, v] : valori) {
                _CampBara* camp = _campuri_bp.valoare(k);
                if (!camp || (camp->hasFocus() && camp->isModified())) continue;
                camp->setText(formule::fmt(v));
            }
        }
    } else if (sel.isEmpty()) {
        for (const auto& [k, camp] : _campuri_bp) {
            if (camp->hasFocus()) continue;
            for (const model::Variabila& var : ed->doc->variabile)
                if (var.nume == k) {
                    camp->setText(var.formula);
                    break;
                }
        }
    }

    // What reshapes or places the selection has no measure to work from
    // while a shape of it lies beyond the limit, and would write over the
    // values the file gave it.
    const qsizetype n = sel.size();
    for (const char* k : {"weld", "trim", "intersect", "simplify", "fata", "spate", "combina",
                          "pe_cale", "al_st", "al_cx", "al_dr", "al_sus", "al_cy", "al_jos"})
        if (QAction* act = a.valoare(QString::fromLatin1(k)))
            act->setEnabled(n >= 2 && !peste_limita);
    for (const char* k : {"margine", "ogl_h", "ogl_v", "rot", "curbe", "lacat", "separa"})
        if (QAction* act = a.valoare(QString::fromLatin1(k)))
            act->setEnabled(n >= 1 && !peste_limita);
    for (const char* k : {"ord_fata", "ord_inainte", "ord_inapoi", "ord_spate", "lacat_deschis"})
        if (QAction* act = a.valoare(QString::fromLatin1(k))) act->setEnabled(n >= 1);
    const bool cu_regula = std::any_of(sel.cbegin(), sel.cend(), [](const model::FormaPtr& f) {
        return f->regula && !f->regula->empty() && !f->regula->is_null();
    });
    if (QAction* act = a.valoare(QStringLiteral("separa_copii"))) act->setEnabled(cu_regula);

    _arata_culori(sel);
    _stari_noduri();
}

} // namespace app
