#include "andocari/andocari.h"

#include "ai/panou_ai.h"
#include "comenzi/comenzi.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"
#include "panou_cam/panou_cam.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace andocari {

_Docher::_Docher(editor::Editor& ed_, plansa::Plansa& plansa)
    : ed(&ed_), pl(&plansa), lay(new QVBoxLayout(this)) {
    lay->setContentsMargins(8, 8, 8, 8);
}

void _Docher::_gata() {
    lay->addStretch(1);
}

void _Docher::_nedisponibil(const QString& titlu) {
    lay->addWidget(comenzi::eticheta_nedisponibila(titlu));
    _gata();
}

DocherTransformare::DocherTransformare(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Transform"));
}

DocherAliniere::DocherAliniere(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Align and Distribute"));
}

DocherRepetare::DocherRepetare(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Step and Repeat"));
}

DocherShaping::DocherShaping(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Shaping"));
}

DocherColturi::DocherColturi(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Corners"));
}

DocherPotrivire::DocherPotrivire(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Fit Curves"));
}

DocherContur::DocherContur(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Contour"));
}

DocherEnvelope::DocherEnvelope(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Envelope"));
}

DocherUnire::DocherUnire(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Join Curves"));
}

DocherNesting::DocherNesting(editor::Editor& ed_, plansa::Plansa& plansa) : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Nesting"));
}

DocherParametric::DocherParametric(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa) {
    _nedisponibil(limbi::tr("Parametric"));
}

namespace {

template <class Pagina> QWidget* fa(editor::Editor& ed, plansa::Plansa& plansa) {
    return new Pagina(ed, plansa);
}

} // namespace

std::vector<Docher> _fa_dochere(bool cu_nesting, bool cu_ai) {
    std::vector<Docher> r = {
        {QStringLiteral("transformare"), limbi::tr("Transform"), QStringLiteral("rot"),
         &fa<DocherTransformare>},
        {QStringLiteral("aliniere"), limbi::tr("Align and Distribute"), QStringLiteral("al_cx"),
         &fa<DocherAliniere>},
        {QStringLiteral("repetare"), limbi::tr("Step and Repeat"), QStringLiteral("repetare"),
         &fa<DocherRepetare>},
        {QStringLiteral("shaping"), limbi::tr("Shaping"), QStringLiteral("weld"),
         &fa<DocherShaping>},
        {QStringLiteral("colturi"), limbi::tr("Corners"), QStringLiteral("colturi"),
         &fa<DocherColturi>},
        {QStringLiteral("potrivire"), limbi::tr("Fit Curves"), QStringLiteral("potrivire"),
         &fa<DocherPotrivire>},
        {QStringLiteral("contur_d"), limbi::tr("Contour"), QStringLiteral("contur"),
         &fa<DocherContur>},
        {QStringLiteral("envelope"), limbi::tr("Envelope"), QStringLiteral("envelope"),
         &fa<DocherEnvelope>},
        {QStringLiteral("unire"), limbi::tr("Join Curves"), QStringLiteral("uneste"),
         &fa<DocherUnire>},
    };
    if (cu_nesting)
        r.push_back({QStringLiteral("nesting"), limbi::tr("Nesting"), QStringLiteral("nesting"),
                     &fa<DocherNesting>});
    r.push_back({QStringLiteral("parametric_d"), limbi::tr("Parametric"),
                 QStringLiteral("variabile"), &fa<DocherParametric>});
    r.push_back({QStringLiteral("cam"), limbi::tr("CAM"), QStringLiteral("cam"),
                 &fa<panou_cam::DocherCAM>});
    if (cu_ai)
        r.push_back({QStringLiteral("ai"), limbi::tr("AI Assistant"), QStringLiteral("ai"),
                     &fa<panou_ai::DocherAI>});
    return r;
}

const std::vector<Docher>& DOCHERE() {
    static const std::vector<Docher> t =
        _fa_dochere(nesting::exista(), qgetenv("QUILVANE_AI") == "1");
    return t;
}

} // namespace andocari
