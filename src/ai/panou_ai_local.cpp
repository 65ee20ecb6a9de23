// The assistant's page and the built-in model: waiting for its server, and
// installing its model file.

#include "ai/panou_ai.h"

#include "ai/ai_local.h"
#include "baza/texte.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace panou_ai {

// Three conditions together: the engine is there, the model file is not yet, and this build has
// what are_amprenta asks for, without which _quilvane_ai offers no install either.
bool DocherAI::_instalabil() {
    return ai_local::motor() && !ai_local::instalat() && ai_local::are_amprenta();
}

// Makes one attempt to bring up the built-in model and, when it is still loading, books the next
// through `_reincercare`. `incercari` is the number of attempts already made in this wait, 0 for a
// fresh one. Each early return leaves the page with its own explanation and no timer running.
void DocherAI::_quilvane_ai(int incercari) {
    // One wait at a time: a new reading of the model list starts afresh.
    _reincercare->stop();
    // The user may have chosen another provider while the timer ran, and during a download the
    // status line belongs to _arata_descarcarea; in both cases the page is left as it is.
    if (_k() != u"quilvane" || _descarca) return;
    model->clear();
    if (!ai_local::motor()) {
        _fara_model(
            limbi::tr("Quilvane AI is missing from this installation. Reinstall Quilvane."));
        return;
    }
    if (!ai_local::instalat()) {
        if (!ai_local::are_amprenta()) {
            _fara_model(limbi::tr(
                "This build of Quilvane cannot install Quilvane AI: it names no checked model "
                "file to download. Choose LM Studio, Ollama or an API key in the list above."));
            return;
        }
        _fara_model(limbi::tr("Quilvane AI runs on this computer, without internet. Press Install "
                              "once; after that it starts by itself with Quilvane."),
                    limbi::tr("Quilvane AI is not installed yet. Press Install Quilvane AI above "
                              "once, or choose another model in the list above."));
        return;
    }
    // A server launched by the previous attempt that has ended with words in
    // its log says why; launching it again would empty that log each second.
    if (incercari > 0) {
        if (const std::optional<QString> c = ai_local::a_cazut(); c && !c->isEmpty()) {
            _nu_a_pornit(texte::ultimele(c->trimmed(), 200));
            return;
        }
    }
    // Reached on each attempt that finds the model installed and no failure text, not only on the
    // first.
    ai_local::porneste();
    if (ai_local::raspunde(0.5)) {
        model->addItem(ai_local::MODEL);
        stare->setText(limbi::tr(
            "Ready. The drawing changes only after your request; Keep / Discard at the end."));
        return;
    }
    // Three answers are possible: none, an empty text, or a text with the reason. Only the last
    // ends the wait early; an empty one is treated like slow loading until the limit is passed.
    const std::optional<QString> cazut = ai_local::a_cazut();
    // The comparison is strict and counting starts at 0: with a `_limita` of 3, attempts 0 to 3
    // book another one and attempt 4 gives up with "timeout".
    if ((cazut && !cazut->isEmpty()) || incercari > _limita) {
        const QString e = (cazut && !cazut->isEmpty()) ? *cazut : QStringLiteral("timeout");
        _nu_a_pornit(texte::ultimele(e.trimmed(), 200));
        return;
    }
    _fara_model(limbi::tr("Quilvane AI is loading..."),
                limbi::tr("Quilvane AI is still loading. Send the request again once the page "
                          "says Ready."));
    // A timer's signal carries no argument, so the number of the next attempt waits in a field.
    // The timer is started last, after the stop at the top has cleared the earlier wait.
    _incercarea_urmatoare = incercari + 1;
    _reincercare->start(_interval_ms);
}

// `e` is either the trimmed end of the server's own words, at most 200 characters, or "timeout".
void DocherAI::_nu_a_pornit(const QString& e) {
    _fara_model(limbi::tr("Quilvane AI did not start: {e}", {{QStringLiteral("e"), e}}),
                limbi::tr("Quilvane AI did not start ({e}). Choose it again in the list above to "
                          "try once more, or choose another model.",
                          {{QStringLiteral("e"), e}}));
}

// One button starts and stops the download, and a set `_descarca` tells which press this is.
// Stopping only raises the flag: the button and the state change back when the worker reports
// through _descarcare_gata or _descarcare_esuata.
void DocherAI::_instaleaza() {
    if (_descarca) {
        _descarca->oprit = true;
        return;
    }
    // Shared by the page and the worker, so the worker's copy stays valid even after the page has
    // reset its own.
    auto d = std::make_shared<Descarcare>();
    _descarca = d;
    b_instaleaza->setText(limbi::tr("Stop the download"));
    _de_ce = limbi::tr("Quilvane AI is still downloading. Send the request once it is installed "
                       "and the page says Ready.");

    // The previous download has reported: its worker and timer are done.
    if (_fir_desc) _fir_desc->deleteLater();
    if (_ceas) _ceas->deleteLater();
    _fir_desc = new _Fir(this);
    // The queued connection runs the handler in the page's thread, where widgets may be touched,
    // and not in the worker that emits the signal.
    connect(
        _fir_desc, &_Fir::gata, this,
        [this](const QVariant& rez, int) { _descarcare_gata(rez.toBool()); }, Qt::QueuedConnection);
    connect(
        _fir_desc, &_Fir::eroare, this,
        [this](const QString& text, int) { _descarcare_esuata(text); }, Qt::QueuedConnection);
    // The page polls the byte count twice a second, so the pace of the display does not depend on
    // how often the download reports.
    _ceas = new QTimer(this);
    connect(_ceas, &QTimer::timeout, this, &DocherAI::_arata_descarcarea);
    _ceas->start(500);
    _arata_descarcarea();
    // The worker's function captures only `d`, not the page: it writes the bytes received and
    // reads the stop flag, and leaves the widgets to the timer.
    _fir_desc->porneste(
        [d] {
            return QVariant(ai_local::descarca([d](int64_t are, int64_t) { d->are = are; },
                                               [d] { return d->oprit.load(); }));
        },
        0);
}

void DocherAI::_arata_descarcarea() {
    // The count is read atomically, as the worker may be writing it. Whole division rounds down:
    // 1999999 bytes show as 1 MB.
    const int64_t are = _descarca ? _descarca->are.load() : 0;
    stare->setText(
        limbi::tr("Downloading Quilvane AI: {a} of {t} MB",
                  {{QStringLiteral("a"), QString::number(are / 1000000)},
                   {QStringLiteral("t"), QString::number(ai_local::MARIME() / 1000000)}}));
}

// Runs when the worker ended without an error; false means that it was stopped, not that it
// failed.
void DocherAI::_descarcare_gata(bool instalat) {
    // This comes before the model list is read again, because _quilvane_ai returns at once while
    // `_descarca` is set.
    _descarca.reset();
    _ceas->stop();
    b_instaleaza->setText(_text_instalare(ai_local::MARIME()));
    if (!instalat) {
        _fara_model(limbi::tr("Download stopped. Press Install to continue it."),
                    limbi::tr("Quilvane AI is not installed: its download was stopped. Press "
                              "Install Quilvane AI above to continue it."));
        return;
    }
    _incarca_modele();
}

// Clears the same state as _descarcare_gata, so that the next press of the button starts a
// download instead of asking one to stop.
void DocherAI::_descarcare_esuata(const QString& text) {
    _descarca.reset();
    _ceas->stop();
    b_instaleaza->setText(_text_instalare(ai_local::MARIME()));
    _fara_model(limbi::tr("The download did not work: {e}. Check the internet and press Install "
                          "again (it continues where it stopped).",
                          {{QStringLiteral("e"), text}}));
}

} // namespace panou_ai
