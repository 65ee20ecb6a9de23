#pragma once

// Shape generators: regular polygons, stars and involute gears built from a
// parameter table. Pure functions of numbers; the outline is in the figure's
// own frame, centred on the origin.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace generatoare {

// One parameter of a generator: stored key, label, default formula text.
struct Parametru {
    QString cheie;
    QString eticheta;
    QString implicit;
};

struct Generator {
    QString eticheta;
    std::vector<Parametru> parametri;
};

// A generator kind or parameter key that is not in the table.
class EroareCheie : public Eroare {
public:
    explicit EroareCheie(const QString& cheie) : Eroare(QStringLiteral("'%1'").arg(cheie)) {}
};

// The generator table, kinds "poligon", "stea", "roata" in this order. The
// labels are translated once, on first use.
const DictOrdonat<QString, Generator>& GENERATOARE();

// Samples per gear flank.
inline constexpr int PUNCTE_FLANC = 8;

// Polygon and star counts above these are refused: a formula or a file
// asking for millions of sides would otherwise stall the program.
inline constexpr int64_t MAX_LATURI = 100000;

// Accessors of the table; an unknown kind raises `EroareCheie`.
QString eticheta(const QString& fel);
QStringList parametri(const QString& fel);
DictOrdonat<QString, QString> implicite(const QString& fel);
DictOrdonat<QString, QString> etichete(const QString& fel);

// A closed vertex run, the first vertex not repeated.
using Varfuri = std::vector<Punct3>;

// A generated outline: the points and the holes, in the figure's own frame.
struct Contur {
    Varfuri puncte;
    std::vector<Varfuri> inele;
};

// The outline of a generated shape of kind `fel` from its evaluated values
// (other keys are ignored). Refusals raise `formule::EroareFormula`; a
// required parameter that is missing raises `EroareCheie`.
Contur varfuri(const QString& fel, const ValoriEvaluate& p);

// The parameter values that give a shape of kind `fel` the outer radius `r`,
// to merge into its values `p`.
DictOrdonat<QString, double> din_raza(const QString& fel, const ValoriEvaluate& p, double r);

// The outer radius from the values; the inverse of `din_raza`.
double raza_exterioara(const QString& fel, const ValoriEvaluate& p);

Varfuri _poligon(int64_t n, double r, double rc, double rot);
Varfuri _stea(int64_t n, double r, double ri, double rot);
Contur _roata(int64_t z, double m, double ap, double gaura, double rot);

} // namespace generatoare
