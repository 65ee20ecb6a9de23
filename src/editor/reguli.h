#pragma once

// Copy rules: live copies of source shapes, rebuilt from their rules at
// every recalculation and never saved. A rule is stored on each of its
// sources; sources whose rules share an "id" form one group, repeated or
// laid along a path as one block about the centre of the whole group.

#include "baza/dict.h"
#include "calcul/calcul.h"
#include "model/model.h"
#include "transformari/transformari.h"

#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace reguli {

// The most placements one rule makes.
inline constexpr int MAX_COPII = 2000;

// One parameter row of a rule kind.
struct Parametru {
    QString cheie;
    QString eticheta;
    QString implicit;
};

// Rule kind -> label: "repeta", "cale". Built on first use.
const DictOrdonat<QString, QString>& FELURI();
// Rule kind -> its parameter rows, in record order. Built on first use.
const DictOrdonat<QString, QList<Parametru>>& CAMPURI();

// A new record of `fel` (a key of CAMPURI, else EroareCheie): fel, id, every
// parameter at its default, then "oglinda" false ("repeta") or "ref" "" and
// "tangent" true; each member of `valori` (an object) then replaces its key
// or is appended.
model::Json regula_noua(const QString& fel, const QString& id,
                        const model::Json& valori = model::Json::object());

// Some shape carries a copy rule or is a copy made by one.
bool are_reguli(const model::Document& doc);

// The shapes, in document order, whose rule has the same "id" as the rule of
// `f` (records without one match each other); `f` alone when it has no rule.
QList<model::FormaPtr> grup(const model::Document& doc, const model::FormaPtr& f);

// The rule's "id"; null when it has none (absent and null are alike).
model::Json id_regula(const model::Forma& f);

// The box around the boxes of the shapes in the pass.
calcul::Cutie cutie_comuna(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc);
// The middle of that box.
std::pair<double, double> _centru(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc);

// One parameter evaluated in the pass: its text, or `implicit` when it is
// missing or empty. Raises EroareFormula.
double _numar(calcul::Calcul& calc, const model::Json& r, const QString& cheie,
              const QString& implicit = QStringLiteral("0"));

// The placement matrices of one group, in copy order. Raises EroareFormula.
std::vector<transformari::Matrice> _matrici(const model::Json& r,
                                            const QList<model::FormaPtr>& forme,
                                            calcul::Calcul& calc, const model::Document& doc);
std::vector<transformari::Matrice> _pe_cale(const model::Json& r,
                                            const QList<model::FormaPtr>& forme,
                                            calcul::Calcul& calc, const model::Document& doc,
                                            double cx, double cy);

// Removes every rule copy and rebuilds the copies of every rule from its
// sources, each source followed by its copies. Returns source name -> error
// text of the groups that failed.
DictOrdonat<QString, QString> regenereaza(model::Document& doc);

} // namespace reguli
