#pragma once

// Shape generators: regular polygons, stars and involute gears built from a
// parameter table. Pure functions of numbers; the outline is in the figure's
// own frame, centred on the origin.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <QString>
#include <QStringList>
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

// Accessors of the table; an unknown kind raises `EroareCheie`.
QString eticheta(const QString& fel);
QStringList parametri(const QString& fel);
DictOrdonat<QString, QString> implicite(const QString& fel);
DictOrdonat<QString, QString> etichete(const QString& fel);

} // namespace generatoare
