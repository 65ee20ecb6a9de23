#pragma once

// Helpers shared by the canvas's source files.

#include "baza/eroare.h"
#include "plansa/plansa.h"

#include <QHash>
#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <optional>

namespace plansa::intern {

// Gestures (`_trage`) and the tool keys the handlers test.
inline const QString MUTA = QStringLiteral("muta");
inline const QString CHENAR = QStringLiteral("chenar");
inline const QString MANER = QStringLiteral("maner");
inline const QString IMAGINE = QStringLiteral("imagine");
inline const QString CENTRU_ROT = QStringLiteral("centru_rot");
inline const QString ROTESTE = QStringLiteral("roteste");
inline const QString ANVELOPA = QStringLiteral("anvelopa");
inline const QString DESEN = QStringLiteral("desen");
inline const QString NOD = QStringLiteral("nod");
using model::ARC;
inline const QString CHENAR_NODURI = QStringLiteral("chenar_noduri");

using model::CERC;
using model::DREPTUNGHI;
using model::LINIE;
using model::POLILINIE;
inline const QString FORMA = QStringLiteral("forma");
using model::COTA;
using model::TEXT;
inline const QString UNGHI = QStringLiteral("unghi");
inline const QString STERGE_SEGMENT = QStringLiteral("sterge_segment");

// Runs an event handler's work so that no error leaves the event loop: the
// editor's refusals go to the status line, anything else there too and as
// one line on standard error.
template <class F> void cu_garda(editor::Editor& ed, F&& f) {
    try {
        f();
    } catch (const Eroare& e) {
        Q_EMIT ed.mesaj(e.mesaj());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quilvane: plansa: %s\n", e.what());
        std::fflush(stderr);
        Q_EMIT ed.mesaj(QString::fromUtf8(e.what()));
    }
}

// The square of resize handle `i` (0-3 corners, 4-7 sides) drawn at `q`,
// without its pen: the side handles are longer along their side.
inline QRectF patrat_maner(QPointF q, size_t i) {
    double w = MANER_PX, h = MANER_PX;
    if (i == 5 || i == 7) {
        w = MANER_PX - 1.5;
        h = MANER_PX + 1;
    } else if (i == 4 || i == 6) {
        w = MANER_PX + 1;
        h = MANER_PX - 1.5;
    }
    return QRectF(q.x() - w, q.y() - h, 2 * w, 2 * h);
}

// The arc of a rotation handle drawn about `q`, without its pens.
inline QRectF arc_rotire(QPointF q) {
    return QRectF(q.x() - 7, q.y() - 7, 14, 14);
}

// A serial number no entry has had before.
inline uint64_t serie_noua() {
    static std::atomic<uint64_t> ultima{0};
    return ++ultima;
}

// A complete entry from the snap data of a shape.
inline IntrarePtr intrare_completa(std::optional<Semnatura> sig, DatePrindere date,
                                   std::optional<calcul::Cutie> cutie) {
    auto e = std::make_shared<IntrarePrindere>();
    e->sig = std::move(sig);
    e->complet = true;
    e->pts = std::move(date.pts);
    e->cercuri = std::move(date.cercuri);
    e->seg = std::move(date.seg);
    e->cutie = cutie;
    e->serie = serie_noua();
    return e;
}

// The same results: one shared entry, or equal ones, none being as empty.
template <class T>
bool acelasi(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    if (a == b) return true;
    static const T gol{};
    return (a ? *a : gol) == (b ? *b : gol);
}

// An entry whose snap data is made when first asked for.
inline IntrarePtr intrare_lenesa(std::optional<Semnatura> sig, std::optional<calcul::Cutie> cutie) {
    auto e = std::make_shared<IntrarePrindere>();
    e->sig = std::move(sig);
    e->cutie = cutie;
    e->serie = serie_noua();
    return e;
}

// How a visible shape with the signature `sig` is painted after `calc`.
StilForma stil_forma(const model::Forma& f, Semnatura sig, const calcul::Calcul& calc);

// A drawing's canvas tables made off the window's thread from a shape list
// and its pass, every entry new, in the order the refresh would make them.
struct TabeleGata : editor::VederePregatita {
    QList<model::FormaPtr> lista;
    std::shared_ptr<const calcul::Calcul> pas;
    // Each layer's name and whether it was shown.
    QList<std::pair<QString, bool>> layere;
    QStringList ordine;
    DictOrdonat<QString, IntrarePtr> prindere;
    DictOrdonat<QString, StilForma> stil;
    // Texts and dimensions with values: their snap data is made with their
    // entry, with fonts only the window's thread may use.
    std::vector<const model::Forma*> de_completat;
};

// The box around the boxes that `cutii` holds for `nume`, none when it
// holds none of them; `gasite` receives the names that have one, in order.
inline std::optional<calcul::Cutie> cutie_comuna(const calcul::Tabel<calcul::Cutie>& cutii,
                                                 const QStringList& nume,
                                                 QStringList* gasite = nullptr) {
    std::optional<calcul::Cutie> r;
    for (const QString& n : nume) {
        const auto it = cutii.constFind(n);
        if (it == cutii.cend()) continue;
        if (gasite) gasite->append(n);
        if (!r) {
            r = *it;
            continue;
        }
        (*r)[0] = std::min((*r)[0], (*it)[0]);
        (*r)[1] = std::min((*r)[1], (*it)[1]);
        (*r)[2] = std::max((*r)[2], (*it)[2]);
        (*r)[3] = std::max((*r)[3], (*it)[3]);
    }
    return r;
}

} // namespace plansa::intern
