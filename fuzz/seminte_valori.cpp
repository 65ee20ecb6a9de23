// The seeds of the export harness: drawings whose angles, radii, sizes and
// counts are as large, small or odd as a field can hold, each kind in a file
// of its own so that the fuzzer can mix them.

#include "model/model.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace model;

namespace {

void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cale));
}

FormaPtr forma(const QString& tip, Campuri c) {
    return std::make_shared<Forma>(QString(), tip, QStringLiteral("CONTUR"), std::move(c));
}

// Every shape named after its place, as the program names them.
Document desen(QList<FormaPtr> forme) {
    Document d;
    int i = 0;
    for (FormaPtr& f : forme) {
        f->nume = QStringLiteral("F%1").arg(++i);
        d.forme.append(std::move(f));
    }
    return d;
}

const char* const MARI[] = {"1e19", "-1e19", "4.6e18", "1e300", "-1e300", "1e308", "1e308*10"};

Document unghiuri() {
    QList<FormaPtr> f;
    const char* perechi[][2] = {{"1e19", "0"},       {"1e300", "5"},    {"1e19", "1e19"},
                                {"4.6e18", "0"},     {"0", "-1e19"},    {"-1e300", "1e300"},
                                {"1e308", "-1e308"}, {"1e308*10", "0"}, {"0", "0/0"},
                                {"350", "10"},       {"0", "1e12"},     {"1e9", "-1e9"}};
    for (const auto& [a1, a2] : perechi) {
        f << forma(ARC, {{"cx", "0"}, {"cy", "0"}, {"r", "10"}, {"a1", a1}, {"a2", a2}});
        f << forma(ARC,
                   {{"cx", "50"}, {"cy", "0"}, {"rx", "20"}, {"ry", "10"}, {"a1", a1}, {"a2", a2}});
    }
    return desen(f);
}

Document raze() {
    QList<FormaPtr> f;
    for (const char* r : {"0", "1e-300", "-5", "1e154", "1e300", "1e308*10"}) {
        f << forma(CERC, {{"cx", "0"}, {"cy", "0"}, {"r", r}});
        f << forma(CERC, {{"cx", "0"}, {"cy", "0"}, {"rx", r}, {"ry", "3"}});
        f << forma(
            ARC, {{"cx", r}, {"cy", "0"}, {"rx", "1e-9"}, {"ry", r}, {"a1", "1e19"}, {"a2", "0"}});
        f << forma(DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", r}, {"h", "1e-300"}, {"r", r}});
        f << forma(LINIE, {{"x1", "0"}, {"y1", r}, {"x2", r}, {"y2", "0"}});
    }
    return desen(f);
}

Document numere() {
    QList<FormaPtr> f;
    // A count far past the copy limit (a full 1000 x 1000 array takes seconds
    // in every writer), and steps that leave the double range.
    f << forma(DREPTUNGHI, {{"x", "0"},
                            {"y", "0"},
                            {"w", "1"},
                            {"h", "1"},
                            {"nx", "1e6"},
                            {"ny", "3"},
                            {"px", "2"},
                            {"py", "2"}});
    f << forma(CERC, {{"cx", "0"}, {"cy", "0"}, {"r", "1"}, {"nx", "3"}, {"px", "1e308"}});
    f << forma(ARC, {{"cx", "0"},
                     {"cy", "0"},
                     {"r", "1"},
                     {"a1", "1e19"},
                     {"a2", "1e19"},
                     {"nx", "-1"},
                     {"ny", "1e300"}});
    // Bulges at the Bezier marker and beyond it, and a long point list.
    auto p = forma(POLILINIE, {{"x", "0"}, {"y", "0"}});
    p->puncte = {{"0", "0", "99999.99"}, {"10", "0", "1e300"},  {"10", "10", "-1e5"},
                 {"0", "10", "1000000"}, {"5", "5", "1000000"}, {"0", "0", "0.9999999"}};
    p->inchisa = true;
    f << p;
    auto lung = forma(POLILINIE, {{"x", "1e300"}, {"y", "-1e300"}});
    for (int i = 0; i < 600; ++i)
        lung->puncte.append({QString::number(i), QString::number(i % 7), i % 3 ? "0" : "0.5"});
    f << lung;
    // Texts and dimensions of absurd heights and angles.
    auto t = forma(TEXT, {{"x", "0"}, {"y", "0"}, {"h", "1e300"}, {"a", "1e19"}});
    t->text = QStringLiteral("Q").repeated(2000);
    f << t;
    auto k = forma(COTA, {{"x1", "0"},
                          {"y1", "0"},
                          {"x2", "1e300"},
                          {"y2", "0"},
                          {"x3", "1e19"},
                          {"y3", "-1e19"},
                          {"d", "1e300"},
                          {"ht", "1e-300"}});
    k->orient = QStringLiteral("u");
    f << k;
    return desen(f);
}

// Values a drawing file may hold beyond what the property bar takes: every
// kind of value that reaches the geometry, not finite or past the limit.
Document limite() {
    QList<FormaPtr> f;
    f << forma(DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "40"}, {"h", "20"}});
    f << forma(DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "1e100"}, {"h", "10"}});
    f << forma(DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "1e999"}, {"h", "10"}});
    f << forma(DREPTUNGHI, {{"x", "nan"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
    f << forma(DREPTUNGHI, {{"x", "9e8"}, {"y", "0"}, {"w", "9e8"}, {"h", "10"}});
    f << forma(DREPTUNGHI,
               {{"x", "F1.dr"}, {"y", "0"}, {"w", "F2.w"}, {"h", "1"}, {"px", "1e100"}});
    auto t = forma(TEXT, {{"x", "0"}, {"y", "0"}, {"h", "1e18"}});
    t->text = QStringLiteral("Hello");
    f << t;
    // Some 460 m wide: wider than any PNG at any resolution offered.
    auto lat = forma(TEXT, {{"x", "0"}, {"y", "0"}, {"h", "20"}, {"kx", "500000"}});
    lat->text = QStringLiteral("Quilvane");
    f << lat;
    f << forma(CERC, {{"cx", "5"}, {"cy", "5"}, {"r", "1e300"}});
    f << forma(ARC, {{"cx", "0"}, {"cy", "0"}, {"r", "5"}, {"a1", "nan"}, {"a2", "1e19"}});
    auto p = forma(POLILINIE, {{"x", "0"}, {"y", "0"}});
    p->puncte = {{"0", "0", "0", "1e300", "rotunjire"}, {"1e12", "0", "nan"}, {"5", "5", "0"}};
    p->inele = {{{"1", "1", "0"}, {"2", "1", "0"}, {"1", "inf", "0"}}};
    p->inchisa = true;
    f << p;
    auto k = forma(DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "5"}, {"h", "5"}});
    k->cote.seteaza(QStringLiteral("st"), CotaBlocata{QStringLiteral("F1"), QStringLiteral("dr"),
                                                      QStringLiteral("1e100")});
    k->grosime = 1e300;
    f << k;
    f << forma(DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "1e8"}, {"h", "10"}});
    return desen(f);
}

} // namespace

void seminte_limite(const QString& dosar) {
    QDir().mkpath(dosar);
    scrie(dosar + QStringLiteral("/limite.quilv"), text_fisier(limite()));
    // The same kinds as the numbers of the file itself, as a hand-edited file has them.
    scrie(dosar + QStringLiteral("/limite_numere.quilv"), R"({"forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": 1e100, "h": 10}},
 {"nume": "D2", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": 1e999, "h": 10}},
 {"nume": "T1", "tip": "text", "text": "Hello", "campuri": {"x": 0, "y": 0, "h": 1e18}},
 {"nume": "C1", "tip": "cerc", "campuri": {"cx": 5, "cy": 5, "r": 1e300}},
 {"nume": "D3", "tip": "dreptunghi", "grosime": 1e300, "campuri": {"x": 0, "y": 0, "w": 40, "h": 20}}
]})");
}

void seminte_export_desen(const QString& dosar, const Document& desen_obisnuit) {
    QDir().mkpath(dosar);
    scrie(dosar + QStringLiteral("/obisnuit.quilv"), text_fisier(desen_obisnuit));
    scrie(dosar + QStringLiteral("/unghiuri.quilv"), text_fisier(unghiuri()));
    scrie(dosar + QStringLiteral("/raze.quilv"), text_fisier(raze()));
    scrie(dosar + QStringLiteral("/numere.quilv"), text_fisier(numere()));
    // One file per huge angle, each alone on an elliptic and a circular arc.
    int i = 0;
    for (const char* a : MARI) {
        const Document d = desen(
            {forma(ARC,
                   {{"cx", "0"}, {"cy", "0"}, {"rx", "20"}, {"ry", "10"}, {"a1", a}, {"a2", a}}),
             forma(ARC, {{"cx", "0"}, {"cy", "0"}, {"r", "20"}, {"a1", a}, {"a2", "0"}})});
        scrie(dosar + QStringLiteral("/unghi_%1.quilv").arg(++i), text_fisier(d));
    }
}
