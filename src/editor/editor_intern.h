#pragma once

// Small helpers shared by the editor's source files (one per command family).

#include "baza/tipuri.h"
#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "model/model.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace editor::intern {

inline const QString POLILINIE = QStringLiteral("polilinie");
inline const QString DREPTUNGHI = QStringLiteral("dreptunghi");

inline bool are(const std::optional<QString>& s) {
    return s && !s->isEmpty();
}

inline bool e_copie(const model::Forma& f) {
    return are(f.copie_de);
}

inline bool are_regula(const model::Forma& f) {
    return f.regula && model::adevarat(*f.regula);
}

inline std::string u8(const QString& s) {
    return s.toStdString();
}

inline QSet<QString> set_din(const QStringList& l) {
    return QSet<QString>(l.cbegin(), l.cend());
}

inline PunctText text_punct(const Punct3& p) {
    return {formule::fmt(p.x), formule::fmt(p.y), formule::fmt(p.b)};
}

// The box of the outline of polyline points in their own frame.
inline geometrie::Cutie cutie_puncte(const geometrie::Varfuri& puncte, bool inchisa) {
    static const ValoriEvaluate ORIGINE{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    return geometrie::cutie(POLILINIE, ORIGINE, puncte, inchisa);
}

} // namespace editor::intern
