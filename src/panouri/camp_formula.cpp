// The number-or-formula field of the properties panel.

#include "formule/formule.h"
#include "limbi/limbi.h"
#include "panouri/panouri.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace panouri {

bool e_formula_panou(const QString& text) {
    return !text.isEmpty() && formule::e_formula(text);
}

CampFormula::CampFormula(Aplica aplica, QWidget* parent)
    : QWidget(parent), _aplica(std::move(aplica)), edit(new QLineEdit), valoare(new QLabel) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(edit, 1);
    lay->addWidget(valoare);
    valoare->setMinimumWidth(70);
    valoare->setStyleSheet(QStringLiteral("color: #666;"));
    edit->setToolTip(AJUTOR_FORMULE());
    connect(edit, &QLineEdit::editingFinished, this, &CampFormula::_gata);
}

// Shows the stored text with its value. `_text` is updated even while the user is typing, because
// `_gata` compares the typed text with it and falls back on it.
void CampFormula::seteaza(const QString& text, std::optional<double> v, bool eroare) {
    _text = text;
    // The user's typing wins over the refresh until the edit is finished.
    if (!edit->hasFocus() && edit->text() != text) edit->setText(text);
    const bool formula = e_formula_panou(text);
    const QString stil = eroare ? STIL_EROARE : formula ? STIL_FORMULA : QString();
    if (edit->styleSheet() != stil) edit->setStyleSheet(stil);
    // The label gets a value only for a formula: a plain number would just be shown twice.
    const QString eticheta =
        v && formula ? QStringLiteral("= ") + formule::fmt(*v) : QString();
    if (valoare->text() != eticheta) valoare->setText(eticheta);
}

void CampFormula::_gata() {
    // The message below takes the focus from the field, which can emit `editingFinished` again.
    // The flag drops that nested call, so one bad text is not applied and reported twice.
    if (_in_gata) return;
    const QString t = edit->text();
    if (t.trimmed() == _text) return;
    _in_gata = true;
    // Lowers the flag on each way out, an exception from `_aplica` included; left up, it would
    // make the field ignore later edits.
    const struct Iesire {
        bool& b;
        ~Iesire() { b = false; }
    } iesire{_in_gata};
    // No text, or an empty one, means the value was taken; anything else is the reason for
    // refusal.
    const std::optional<QString> err = _aplica(t);
    if (err && !err->isEmpty()) {
        edit->setStyleSheet(STIL_EROARE);
        edit->setToolTip(*err + QStringLiteral("\n\n") + AJUTOR_FORMULE());
        // A text that does not read is shown with where it stops making sense.
        const QString unde = formule::unde_nu_intelege(t);
        arata_mesaj(this, FelMesaj::Avertisment, limbi::tr("Formula"),
                    unde.isEmpty() ? *err : *err + u'\n' + unde);
        // The stored text and its style come back after a refusal, while the tooltip keeps the
        // reason until a later text is accepted.
        edit->setText(_text);
        edit->setStyleSheet(e_formula_panou(_text) ? STIL_FORMULA : QString());
    } else {
        edit->setToolTip(AJUTOR_FORMULE());
        // While the field has focus, `seteaza` updates `_text` but not the field; here the field
        // catches up.
        edit->setText(_text);
    }
}

} // namespace panouri
