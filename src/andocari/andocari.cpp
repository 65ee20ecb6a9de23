// The page base, the form helpers, the settings helpers and the table of
// pages.

#include "andocari/andocari.h"

#include "ai/panou_ai.h"
#include "comenzi/comenzi.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace andocari {

// ---- form helpers ----

// The dockers' fields are the CAM page's, with their own defaults.
QDoubleSpinBox* _numar(double minim, double maxim, double val, const QString& sufix, int zecimale) {
    return panou_cam::_numar(minim, maxim, val, sufix, zecimale);
}

QLabel* _info(const QString& text) {
    return panou_cam::_info(text);
}

QPushButton* _buton_icoana(const QString& nume, const QString& sfat, std::function<void()> fn) {
    auto* b = new QPushButton;
    b->setIcon(icoane::icoana(nume));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(sfat);
    // The button is also the connection's context, so the stored function goes away with it. `fn`
    // must not be empty, as calling an empty std::function throws.
    QObject::connect(b, &QPushButton::clicked, b, [fn = std::move(fn)] { fn(); });
    return b;
}

// ---- settings ----

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

// Settings are kept as JSON text. A missing key, a value that is not a string, broken JSON and a
// stored null all give `implicit`, so callers need no error handling; a stored "5" gives the
// number 5.
Json _citeste(const QString& cheie, const Json& implicit) {
    const QVariant v = _setari()->value(cheie, QString());
    if (v.userType() != QMetaType::QString) return implicit;
    QString text = v.toString();
    // An empty text, which is also what a missing key reads as, joins the route of a stored null.
    if (text.isEmpty()) text = QStringLiteral("null");
    Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded() || j.is_null()) return implicit;
    return j;
}

// Turns a stored value into a position from 0 to n - 1, with 0 for whatever does not fit. For n =
// 3, 2 stays 2, 2.9 gives 2 and "1" gives 1, while 3, -1, "2.0", null and booleans give 0.
int _index(const Json& v, int n) {
    int i = 0;
    if (v.is_number_integer()) {
        const auto x = v.get<long long>();
        i = x < 0 || x >= n ? -1 : static_cast<int>(x);
    } else if (v.is_number_float()) {
        const double x = std::trunc(v.get<double>());
        // The range is checked before the cast, because converting NaN or a number too large for
        // int is undefined behaviour.
        i = std::isfinite(x) && x >= 0 && x < n ? static_cast<int>(x) : -1;
    } else if (v.is_string()) {
        bool ok = false;
        const long long x = QString::fromStdString(v.get<std::string>()).trimmed().toLongLong(&ok);
        i = ok && x >= 0 && x < n ? static_cast<int>(x) : -1;
    }
    return i < 0 ? 0 : i;
}

// Strings count by length and not by meaning, so "0" and "false" are true. Null, zero, an empty
// string and an empty array or object are false.
bool _adevarat(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) return !v.get<std::string>().empty();
    return !v.is_null() && !v.empty();
}

// ---- the page base ----

_Docher::_Docher(editor::Editor& ed_, plansa::Plansa& plansa)
    : ed(&ed_), pl(&plansa), lay(new QVBoxLayout(this)) {
    lay->setContentsMargins(8, 8, 8, 8);
}

// An icon passed in `ic` wins. Otherwise the label is compared with the translated words, so a
// caller must pass `text` already translated for Apply or Cancel to get its icon.
QPushButton* _Docher::_aplica(const QString& text, std::function<void()> fn, const QString& ic) {
    auto* b = new QPushButton(text);
    if (!ic.isEmpty())
        b->setIcon(icoane::icoana(ic));
    else if (text == limbi::tr("Apply"))
        b->setIcon(icoane::icoana(QStringLiteral("aplica")));
    else if (text == limbi::tr("Cancel"))
        b->setIcon(icoane::icoana(QStringLiteral("renunta")));
    // `fn` runs before the focus moves, so a focus that it sets itself is overridden while the
    // canvas is visible.
    connect(b, &QPushButton::clicked, this, [this, fn = std::move(fn)] {
        fn();
        // The click took the keys from the canvas: they go back for the next
        // tool key or Delete.
        if (pl->isVisible()) pl->setFocus(Qt::OtherFocusReason);
    });
    return b;
}

// Call it last: the stretch takes the spare height and holds the fields at the top, and a widget
// added later would land below it.
void _Docher::_gata() {
    lay->addStretch(1);
}

// Finishes the page itself, so `_gata` should not be called again after it.
void _Docher::_nedisponibil(const QString& titlu) {
    lay->addWidget(comenzi::eticheta_nedisponibila(titlu));
    _gata();
}

// ---- the table ----

namespace {

// Gives the page classes one common signature, so the table can hold plain function pointers and a
// page is built only when its pointer is called. The new page has no parent yet; the caller takes
// it over.
template <class Pagina> QWidget* fa(editor::Editor& ed, plansa::Plansa& plansa) {
    return new Pagina(ed, plansa);
}

} // namespace

// Both conditions come in as arguments, so a table can be built for each combination without
// touching the environment. There are 11 pages without the optional ones and 13 with both.
std::vector<Docher> _fa_dochere(bool cu_nesting, const QByteArray& ai) {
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
    // Only the exact value "1" adds this page; "true" or an unset variable does not.
    if (ai == "1")
        r.push_back({QStringLiteral("ai"), limbi::tr("AI Assistant"), QStringLiteral("ai"),
                     &fa<panou_ai::DocherAI>});
    return r;
}

const std::vector<Docher>& DOCHERE() {
    // Built at the first call and kept for the whole run. The titles are translated at that
    // moment, so the language must be settled before, and a later change of the variable has no
    // effect.
    static const std::vector<Docher> t = _fa_dochere(nesting::exista(), qgetenv("QUILVANE_AI"));
    return t;
}

} // namespace andocari
