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

void DocherAI::_quilvane_ai(int incercari) {
    // One wait at a time: a new reading of the model list starts afresh.
    _reincercare->stop();
    if (_k() != u"quilvane" || _descarca) return;
    model->clear();
    if (!ai_local::motor()) {
        stare->setText(
            limbi::tr("Quilvane AI is missing from this installation. Reinstall Quilvane."));
        return;
    }
    if (!ai_local::instalat()) {
        stare->setText(
            limbi::tr("Quilvane AI runs on this computer, without internet. Press Install "
                      "once; after that it starts by itself with Quilvane."));
        return;
    }
    // A server launched by the previous attempt that has ended with words in
    // its log says why; launching it again would empty that log each second.
    if (incercari > 0) {
        if (const std::optional<QString> c = ai_local::a_cazut(); c && !c->isEmpty()) {
            stare->setText(limbi::tr("Quilvane AI did not start: {e}",
                                     {{QStringLiteral("e"), texte::ultimele(c->trimmed(), 200)}}));
            return;
        }
    }
    ai_local::porneste();
    if (ai_local::raspunde(0.5)) {
        model->addItem(ai_local::MODEL);
        stare->setText(limbi::tr(
            "Ready. The drawing changes only after your request; Keep / Discard at the end."));
        return;
    }
    const std::optional<QString> cazut = ai_local::a_cazut();
    if ((cazut && !cazut->isEmpty()) || incercari > _limita) {
        const QString e = (cazut && !cazut->isEmpty()) ? *cazut : QStringLiteral("timeout");
        stare->setText(limbi::tr("Quilvane AI did not start: {e}",
                                 {{QStringLiteral("e"), texte::ultimele(e.trimmed(), 200)}}));
        return;
    }
    stare->setText(limbi::tr("Quilvane AI is loading..."));
    _incercarea_urmatoare = incercari + 1;
    _reincercare->start(_interval_ms);
}

void DocherAI::_instaleaza() {
    if (_descarca) {
        _descarca->oprit = true;
        return;
    }
    auto d = std::make_shared<Descarcare>();
    _descarca = d;
    b_instaleaza->setText(limbi::tr("Stop the download"));

    // The previous download has reported: its worker and timer are done.
    if (_fir_desc) _fir_desc->deleteLater();
    if (_ceas) _ceas->deleteLater();
    _fir_desc = new _Fir(this);
    connect(
        _fir_desc, &_Fir::gata, this,
        [this](const QVariant& rez, int) { _descarcare_gata(rez.toBool()); }, Qt::QueuedConnection);
    connect(
        _fir_desc, &_Fir::eroare, this,
        [this](const QString& text, int) { _descarcare_esuata(text); }, Qt::QueuedConnection);
    _ceas = new QTimer(this);
    connect(_ceas, &QTimer::timeout, this, &DocherAI::_arata_descarcarea);
    _ceas->start(500);
    _arata_descarcarea();
    _fir_desc->porneste(
        [d] {
            return QVariant(ai_local::descarca([d](int64_t are, int64_t) { d->are = are; },
                                               [d] { return d->oprit.load(); }));
        },
        0);
}

void DocherAI::_arata_descarcarea() {
    const int64_t are = _descarca ? _descarca->are.load() : 0;
    stare->setText(
        limbi::tr("Downloading Quilvane AI: {a} of {t} MB",
                  {{QStringLiteral("a"), QString::number(are / 1000000)},
                   {QStringLiteral("t"), QString::number(ai_local::MARIME() / 1000000)}}));
}

void DocherAI::_descarcare_gata(bool instalat) {
    _descarca.reset();
    _ceas->stop();
    b_instaleaza->setText(_text_instalare(ai_local::MARIME()));
    if (!instalat) {
        stare->setText(limbi::tr("Download stopped. Press Install to continue it."));
        return;
    }
    _incarca_modele();
}

void DocherAI::_descarcare_esuata(const QString& text) {
    _descarca.reset();
    _ceas->stop();
    b_instaleaza->setText(_text_instalare(ai_local::MARIME()));
    stare->setText(limbi::tr("The download did not work: {e}. Check the internet and press Install "
                             "again (it continues where it stopped).",
                             {{QStringLiteral("e"), text}}));
}

} // namespace panou_ai
