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

using model::DREPTUNGHI;
using model::POLILINIE;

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

// After new plain-number points: x and y follow the lower-left corner of the
// points' box from `vechi` to `nou`, w and h its size (`_marime_fireasca`
// for such points), each where it holds a plain number.
inline void muta_la_cutie(model::Forma& f, const geometrie::Cutie& vechi,
                          const geometrie::Cutie& nou) {
    const QString zero = QStringLiteral("0");
    const std::pair<QString, double> pozitii[] = {{QStringLiteral("x"), nou[0] - vechi[0]},
                                                  {QStringLiteral("y"), nou[1] - vechi[1]}};
    for (const auto& [c, d] : pozitii)
        if (auto t = formule::adauga(f.campuri.valoare(c, zero), d)) f.campuri.seteaza(c, *t);
    const std::pair<QString, double> marimi[] = {{QStringLiteral("w"), nou[2] - nou[0]},
                                                 {QStringLiteral("h"), nou[3] - nou[1]}};
    for (const auto& [c, m] : marimi)
        if (formule::numar_simplu(f.campuri.valoare(c, zero)))
            f.campuri.seteaza(c, formule::fmt(m));
}

// The sides of `f` locked to a shape named in `nume`.
inline QStringList laturi_spre(const model::Forma& f, const QSet<QString>& nume) {
    QStringList r;
    for (const auto& [latura, cota] : f.cote)
        if (nume.contains(cota.ref)) r.append(latura);
    return r;
}

} // namespace editor::intern
