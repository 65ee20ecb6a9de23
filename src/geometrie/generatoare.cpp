#include "geometrie/generatoare.h"

#include "limbi/limbi.h"

namespace generatoare {

const DictOrdonat<QString, Generator>& GENERATOARE() {
    static const DictOrdonat<QString, Generator> tabel = [] {
        const QString rotatie = limbi::tr("Rotation (degrees)");
        DictOrdonat<QString, Generator> t;
        t.seteaza(QStringLiteral("poligon"),
                  {limbi::tr("Regular polygon"),
                   {{QStringLiteral("n"), limbi::tr("Sides"), QStringLiteral("6")},
                    {QStringLiteral("r"), limbi::tr("Radius (to corner)"), QStringLiteral("50")},
                    {QStringLiteral("rc"), limbi::tr("Corner rounding"), QStringLiteral("0")},
                    {QStringLiteral("rot"), rotatie, QStringLiteral("0")}}});
        t.seteaza(QStringLiteral("stea"),
                  {limbi::tr("Star"),
                   {{QStringLiteral("n"), limbi::tr("Vertices"), QStringLiteral("5")},
                    {QStringLiteral("r"), limbi::tr("Outer radius"), QStringLiteral("50")},
                    {QStringLiteral("ri"), limbi::tr("Inner radius"), QStringLiteral("20")},
                    {QStringLiteral("rot"), rotatie, QStringLiteral("0")}}});
        t.seteaza(QStringLiteral("roata"),
                  {limbi::tr("Gear"),
                   {{QStringLiteral("z"), limbi::tr("Teeth"), QStringLiteral("20")},
                    {QStringLiteral("m"), limbi::tr("Module"), QStringLiteral("2")},
                    {QStringLiteral("ap"), limbi::tr("Pressure angle"), QStringLiteral("20")},
                    {QStringLiteral("gaura"), limbi::tr("Hole diameter"), QStringLiteral("10")},
                    {QStringLiteral("rot"), rotatie, QStringLiteral("0")}}});
        return t;
    }();
    return tabel;
}

namespace {

const Generator& generator(const QString& fel) {
    const Generator* g = GENERATOARE().gaseste(fel);
    if (!g) throw EroareCheie(fel);
    return *g;
}

} // namespace

QString eticheta(const QString& fel) {
    return generator(fel).eticheta;
}

QStringList parametri(const QString& fel) {
    QStringList r;
    for (const auto& p : generator(fel).parametri)
        r << p.cheie;
    return r;
}

DictOrdonat<QString, QString> implicite(const QString& fel) {
    DictOrdonat<QString, QString> r;
    for (const auto& p : generator(fel).parametri)
        r.seteaza(p.cheie, p.implicit);
    return r;
}

DictOrdonat<QString, QString> etichete(const QString& fel) {
    DictOrdonat<QString, QString> r;
    for (const auto& p : generator(fel).parametri)
        r.seteaza(p.cheie, p.eticheta);
    return r;
}

} // namespace generatoare
