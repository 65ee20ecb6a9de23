// Construction of the canvas and its view transform.

#include "plansa/plansa.h"
#include "texte/texte.h"

#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QVariant>
#include <chrono>

namespace plansa {

// Input flags and defaults come first, then the two timers, then the editor's signals. The editor
// is held by plain pointer and not owned, so it must stay alive while the canvas uses it.
Plansa::Plansa(editor::Editor& editor, QWidget* parent) : QWidget(parent), ed(&editor) {
    // Texts are measured by their glyphs from the first canvas on.
    static const bool masura = (texte::instaleaza(), true);
    (void)masura;

    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(400, 300);

    for (const auto& [k, eticheta] : PRINDERI())
        prinderi.insert(k);
    forma_numar = {
        {QStringLiteral("poligon"), 6}, {QStringLiteral("stea"), 5}, {QStringLiteral("roata"), 20}};

    const QVariant indicii = QSettings(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"))
                                 .value(QStringLiteral("indicii"), QStringLiteral("true"));
    // A settings store may hand a boolean back as text; then only exactly "true" turns the hints
    // on.
    arata_indicii =
        indicii.typeId() == QMetaType::Bool ? indicii.toBool() : indicii.toString() == u"true";

    timp_monoton = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    arata_meniu = [](QMenu& m, const QPoint& unde) { m.exec(unde); };

    // Starting it again while it runs restarts the 120 ms, so it fires once, after the last start.
    _vedere_exacta = new QTimer(this);
    _vedere_exacta->setSingleShot(true);
    _vedere_exacta->setInterval(120);
    connect(_vedere_exacta, &QTimer::timeout, this, &Plansa::_vedere_oprita);
    _felie_urmatoare = new QTimer(this);
    _felie_urmatoare->setSingleShot(true);
    // Zero interval: it fires once the event loop has handled the events already waiting.
    _felie_urmatoare->setInterval(0);
    connect(_felie_urmatoare, &QTimer::timeout, this, &Plansa::_continua_fundal);

    connect(ed, &editor::Editor::schimbat, this, &Plansa::_dupa_recalcul);
    connect(ed, &editor::Editor::selectie_schimbata, this, &Plansa::_selectie_noua);
    ed->fa_vedere = &Plansa::_fa_tabele;
}

Plansa::~Plansa() = default;

// The negative y scale makes y grow upwards: with z 0.5, tx 60 and ty 500, (100, 200) lands on
// (110, 400).
QTransform Plansa::transformare() const {
    return QTransform(z, 0, 0, -z, tx, ty);
}

// Inverts `la_ecran`, so z must not be zero: (110, 400) gives back (100, 200).
Punct2 Plansa::la_lume(const QPointF& p) const {
    return {(p.x() - tx) / z, (ty - p.y()) / z};
}

QPointF Plansa::la_ecran(double x, double y) const {
    return {x * z + tx, ty - y * z};
}

void Plansa::_vedere_oprita() {
    _exact_acum = true;
    update();
}

} // namespace plansa
