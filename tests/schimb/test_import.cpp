// The import pipeline: units and scale, names, layers and their colours,
// and the document left as it was when a file fails.

#include "ajutor.h"
#include "formule/formule.h"

#include <QStringList>

using namespace ajutor;

namespace {

// A file with a header ($INSUNITS when given), a layer table and entities.
QByteArray cu_layere(const QByteArray& corp, std::optional<int> ins,
                     std::initializer_list<std::pair<const char*, int>> layere = {}) {
    QByteArray b = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n";
    if (ins) b += "9\n$INSUNITS\n70\n" + QByteArray::number(*ins) + "\n";
    b += "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (const auto& [n, c] : layere)
        b += QByteArray("0\nLAYER\n2\n") + n + "\n62\n" + QByteArray::number(c) + "\n";
    return b + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + corp + "0\nENDSEC\n0\nEOF\n";
}

QByteArray linie(double x1, double y1, double x2, double y2, const char* layer = "0") {
    return QByteArray("0\nLINE\n8\n") + layer + "\n10\n" + QByteArray::number(x1) + "\n20\n" +
           QByteArray::number(y1) + "\n11\n" + QByteArray::number(x2) + "\n21\n" +
           QByteArray::number(y2) + "\n";
}

QByteArray cerc_dxf(double x, double y, double r, const char* layer = "0") {
    return QByteArray("0\nCIRCLE\n8\n") + layer + "\n10\n" + QByteArray::number(x) + "\n20\n" +
           QByteArray::number(y) + "\n40\n" + QByteArray::number(r) + "\n";
}

QStringList layere(const model::Document& d) {
    QStringList r;
    for (const model::Layer& l : d.layere)
        r << l.nume + " " + l.culoare;
    return r;
}

} // namespace

TEST(Import, ScaraSiMarimea) {
    struct Caz {
        int64_t ins;
        const char* unitati;
        double scara;
    };
    const Caz cazuri[] = {{6, "auto", 1000},  {0, "auto", 1},  {13, "auto", 1},   {14, "auto", 100},
                          {2, "auto", 304.8}, {5, "auto", 10}, {6, "mm", 1},      {4, "inch", 25.4},
                          {1, "cm", 10},      {0, "m", 1000},  {1, "other", 25.4}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(dxf_io::scara_import(c.ins, c.unitati), c.scara) << c.ins << " " << c.unitati;

    const auto text = std::make_shared<model::Forma>("", model::TEXT, "0",
                                                     model::Campuri{{"x", "7"}, {"y", "8"}});
    const auto c = std::make_shared<model::Forma>(
        "", model::CERC, "0", model::Campuri{{"cx", "0"}, {"cy", "0"}, {"r", "5"}});
    EXPECT_EQ(dxf_io::_marime({}, {c}), 10);
    EXPECT_EQ(dxf_io::_marime({}, {text}), 0);
    EXPECT_EQ(dxf_io::_marime({{"0", {{0, 0, 0.9}, {100, 20, 0}}, false}}, {}), 100);
    EXPECT_EQ(dxf_io::_marime({}, {}), 0.0);
}

TEST(Import, UnitatileSiVerificareaPlauzibilitatii) {
    struct Caz {
        std::optional<int> ins;
        double lat; // of the drawing, file units
        const char* unitati;
        double scara;
    };
    const Caz cazuri[] = {
        {6, 100, "auto", 1000}, // exactly 100 m is accepted
        {6, 150, "auto", 1},    {2, 400, "auto", 1}, {1, 3000, "auto", 25.4},
        {1, 3000, "mm", 1},     {6, 150, "m", 1000}, {std::nullopt, 10, "auto", 1},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::to_string(c.lat) + " " + c.unitati);
        model::Document d(QList<model::Layer>{});
        model::Json info = model::Json::object();
        const auto r =
            dxf_io::citeste_date(cu_layere(linie(0, 0, c.lat, 0) + cerc_dxf(5, 0, 2.5), c.ins),
                                 "a.dxf", d, c.unitati, &info);
        EXPECT_EQ(info["scara"].get<double>(), c.scara);
        ASSERT_EQ(r.noi, QStringList({"C1", "L1"}));
        EXPECT_EQ(d.forma("C1")->campuri.valoare("r"), formule::fmt(2.5 * c.scara));
        EXPECT_EQ(d.forma("L1")->campuri.valoare("x2"), formule::fmt(c.lat * c.scara));
    }
}

TEST(Import, FisierGolSiLayereExistente) {
    const QByteArray gol = cu_layere({}, 4, {{"0", 5}});
    model::Document nou(QList<model::Layer>{});
    const auto r = dxf_io::citeste_date(gol, "gol.dxf", nou);
    EXPECT_TRUE(r.noi.isEmpty());
    EXPECT_TRUE(r.sarite.empty());
    EXPECT_EQ(layere(nou), QStringList({"CONTUR #1f5fbf"}));

    model::Document d;
    d.layere.append(model::Layer{"0", "#123456"});
    const QStringList inainte = layere(d);
    EXPECT_TRUE(dxf_io::citeste_date(gol, "gol.dxf", d).noi.isEmpty());
    EXPECT_EQ(layere(d), inainte);
    // A file's blue "0" meets the document's own "0": the document's colour stays.
    dxf_io::citeste_date(cu_layere(linie(0, 0, 1, 0, "0"), 4, {{"0", 5}}), "a.dxf", d);
    EXPECT_EQ(layere(d), inainte);
}

TEST(Import, LayereNoiCuCulorileFisierului) {
    model::Document d(QList<model::Layer>{});
    const QByteArray corp = linie(0, 0, 1, 0, "Rosu") + linie(5, 5, 6, 5, "Alb") +
                            linie(9, 9, 8, 9, "rosu") + linie(0, 9, 1, 9, "Negru") +
                            linie(0, 5, 1, 5, "");
    dxf_io::citeste_date(cu_layere(corp, 4, {{"Rosu", 1}, {"Alb", 7}, {"Negru", 250}}), "a.dxf", d);
    // White and black keep the cycle; "rosu" is another name than "Rosu";
    // an empty name reads as "0".
    EXPECT_EQ(layere(d), QStringList({"Rosu #ff0000", "Alb #c0392b", "rosu #27884a",
                                      "Negru #b9770e", "0 #7d3c98"}));
}

TEST(Import, NumeDupaCeleFolosite) {
    model::Document d;
    d.variabile.append(model::Variabila{"P1", "5"});
    d.forme.append(std::make_shared<model::Forma>("C1", model::CERC));
    d.forme.append(std::make_shared<model::Forma>("C2", model::CERC));
    const QByteArray corp = linie(0, 0, 10, 0) + "0\nTEXT\n1\nt\n" + cerc_dxf(1, 1, 1) +
                            "0\nLWPOLYLINE\n10\n0\n20\n0\n42\n1\n10\n5\n20\n0\n" +
                            linie(10, 0, 10, 10) + cerc_dxf(2, 2, 2) + linie(50, 50, 60, 50, "B");
    const auto r = dxf_io::citeste_date(cu_layere(corp, 4), "a.dxf", d);
    // The reader's texts and circles in file order, then the chains.
    EXPECT_EQ(r.noi, QStringList({"T1", "C3", "C4", "P2", "L1"}));
    // The polyline's arc came before the seed line, turned to run its way.
    EXPECT_EQ(d.forma("P2")->puncte.size(), 4);
    EXPECT_EQ(d.forma("P2")->puncte[0][2], "-1");
    for (const QString& n : r.noi)
        EXPECT_EQ(d.forma(n)->nume, n);
}

TEST(Import, UnFisierEsuatLasaDesenulCaInainte) {
    model::Document d;
    d.forme.append(std::make_shared<model::Forma>("D1", model::DREPTUNGHI));
    const QStringList inainte = layere(d);
    // A group code that is no number still refuses the file.
    const QByteArray rau = cu_layere(linie(0, 0, 1, 0, "Nou") + "0\nLINE\nzece\n1\n", 4);
    EXPECT_THROW(dxf_io::citeste_date(rau, "rau.dxf", d), model::EroareFisier);
    EXPECT_THROW(dxf_io::citeste(date("lipsa.dxf"), d), model::EroareFisier);
    EXPECT_EQ(d.forme.size(), 1);
    EXPECT_EQ(layere(d), inainte);
    // More shapes after joining than the limit: refused before any is added.
    QByteArray multe = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i <= dxf_io::MAX_FORME; ++i)
        multe += "0\nCIRCLE\n40\n1\n";
    multe += "0\nENDSEC\n0\nEOF\n";
    try {
        dxf_io::citeste_date(multe, "multe.dxf", d);
        ADD_FAILURE() << "read";
    } catch (const model::EroareFisier& e) {
        EXPECT_EQ(e.mesaj(), "multe.dxf is too large to import: more than 200000 shapes.");
    }
    EXPECT_EQ(d.forme.size(), 1);
}

TEST(Import, ValoriDincoloDeLimitaSeSarCuNumar) {
    // As typed values: what reaches beyond 1e9 mm once in millimetres is
    // skipped and counted, before joining, so its neighbours still come in.
    const QByteArray arc = "0\nLWPOLYLINE\n10\n9e8\n20\n-9e8\n42\n1\n10\n9e8\n20\n9e8\n";
    auto cerc = [](const char* cx, const char* r) {
        return QByteArray("0\nCIRCLE\n10\n") + cx + "\n20\n0\n40\n" + r + "\n";
    };
    const QByteArray corp = linie(0, 0, 10, 0) + linie(0, 0, 2e9, 0) + cerc("0", "5e11") +
                            cerc("999999999", "2") + "0\nTEXT\n10\n1e10\n20\n0\n1\nt\n" +
                            "0\nTEXT\n40\n2e9\n1\nt\n" + arc + cerc("999999995", "2");
    model::Document d(QList<model::Layer>{});
    const auto r = dxf_io::citeste_date(cu_layere(corp, 4), "a.dxf", d);
    EXPECT_EQ(r.noi, QStringList({"C1", "L1"}));
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"shapes beyond 1000000000 mm", 6}}));
    // In metres, 2000 km is beyond; the file's numbers were within.
    model::Document m(QList<model::Layer>{});
    const auto rm = dxf_io::citeste_date(cu_layere(linie(0, 0, 2e6, 0) + linie(0, 5, 5, 5), 6),
                                         "m.dxf", m, "m");
    EXPECT_EQ(rm.noi, QStringList({"L1"}));
    EXPECT_EQ(rm.sarite.valoare("shapes beyond 1000000000 mm"), 1);
}

TEST(Import, FixturaInNoulDocument) {
    const auto r = dxf_io::citeste(date("versiune_R2010.dxf"));
    // Four loose lines became one rectangle; the lines' layer is red.
    const model::Forma* d = r.doc.forma("D1");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->layer, "CONTUR");
    EXPECT_EQ(d->campuri.valoare("w"), "50");
    EXPECT_EQ(r.doc.layer("CONTUR")->culoare, "#ff0000");
    EXPECT_EQ(r.doc.layer("PIESE")->culoare, "#0000ff");
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"HATCH", 3}, {"POINT", 1}}));
    EXPECT_EQ(r.noi.size(), 9);
}
