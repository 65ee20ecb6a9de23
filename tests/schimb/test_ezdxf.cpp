// The fixtures read as ezdxf reads them: every outline within 0.01 of
// ezdxf's, entity by entity in model-space order with block references
// expanded, every text at ezdxf's place, height and angle, and the same
// entity types left out.

#include "ajutor.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <set>

using namespace ajutor;
using dxf_io::Bucata;

namespace {

double unghi(double a) {
    double d = std::fmod(a, 360.0);
    if (d < 0) d += 360;
    return d;
}

Linie puncte(const model::Json& r) {
    Linie l;
    for (const auto& p : r["puncte"])
        l.push_back({p[0].get<double>(), p[1].get<double>()});
    return l;
}

bool aproape(Punct2 a, Punct2 b, double tol) {
    return std::hypot(a.x - b.x, a.y - b.y) <= tol;
}

// Debian's interpreter with `argumente`, then the bytes `b` as a file.
struct Python {
    int cod = -1;
    QByteArray out, err;
};
Python python(const QByteArray& b, const QStringList& argumente) {
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("t.dxf"));
    QFile f(cale);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    f.close();
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON), argumente + QStringList{cale});
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// ezdxf's reading of the bytes `b`, by ezdxf_citeste.py with `optiuni`.
model::Json ezdxf(const QByteArray& b, const QStringList& optiuni = {}) {
    const Python r = python(
        b, QStringList{QStringLiteral(QUILVANE_DATE_SCHIMB "/../ezdxf_citeste.py")} + optiuni);
    EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    return r.cod == 0 ? model::citeste_json(r.out) : model::Json();
}

// ezdxf takes a polyline placed by a matrix that is no similarity apart into
// one entity per segment: those that follow on are one piece of ours.
void compara(const QString& nume) {
    SCOPED_TRACE(nume.toStdString());
    const model::Json j = lectura(nume + ".json");
    const Citit c = elemente(octeti(nume + ".dxf"));
    const model::Json& ref = j["entitati"];
    size_t k = 0;
    for (size_t i = 0; i < c.elemente.size(); ++i) {
        ASSERT_LT(k, ref.size()) << "more elements than ezdxf's entities";
        SCOPED_TRACE("element " + std::to_string(i) + ", " + ref[k]["tip"].get<std::string>());
        const model::Json& r = ref[k++];
        const auto& el = c.elemente[i];
        if (r.contains("puncte")) {
            Linie lor = puncte(r), noi;
            // A curve the fallback flattened lies within its own 0.05.
            double tol = 0.01;
            if (const auto* b = std::get_if<Bucata>(&el)) {
                noi = aplatizeaza(b->vf, b->inchisa);
                if (r["tip"] == "SPLINE" && !geometrie::are_bezier(b->vf) && b->vf.size() > 8)
                    tol = 0.051;
                if (!aproape(lor.front(), noi.front(), 0.01) &&
                    aproape(lor.back(), noi.front(), 0.01))
                    std::reverse(lor.begin(), lor.end());
                while (!aproape(lor.back(), noi.back(), 0.01) && k < ref.size() &&
                       ref[k].contains("puncte")) {
                    Linie urm = puncte(ref[k]);
                    if (aproape(urm.back(), lor.back(), 1e-6)) std::reverse(urm.begin(), urm.end());
                    if (!aproape(urm.front(), lor.back(), 1e-6)) break;
                    ++k;
                    lor.insert(lor.end(), urm.begin() + 1, urm.end());
                }
            } else {
                const model::Forma& f = *std::get<model::FormaPtr>(el);
                ASSERT_EQ(f.tip, model::CERC);
                noi = cerc(camp(f, "cx"), camp(f, "cy"), camp(f, "r"));
            }
            EXPECT_LE(distanta(noi, lor), tol);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<model::FormaPtr>(el));
        const model::Forma& f = *std::get<model::FormaPtr>(el);
        ASSERT_EQ(f.tip, model::TEXT);
        EXPECT_NEAR(camp(f, "x"), r["x"].get<double>(), 1e-3);
        EXPECT_NEAR(camp(f, "y"), r["y"].get<double>(), 1e-3);
        EXPECT_NEAR(camp(f, "h"), r["h"].get<double>(), 1e-3);
        const double da = unghi(camp(f, "a") - r["a"].get<double>());
        EXPECT_LT(std::min(da, 360 - da), 1e-3);
        const double lat = f.campuri.contine("kx") ? camp(f, "kx") / 100 : 1.0;
        if (r["tip"] == "TEXT") {
            EXPECT_NEAR(lat, r["lat"].get<double>(), 1e-3);
        } else {
            EXPECT_FALSE(f.campuri.contine("kx"));
        }
    }
    EXPECT_EQ(k, ref.size()) << "fewer elements than ezdxf's entities";
    DictOrdonat<QString, int> sarite;
    for (auto it = j["sarite"].begin(); it != j["sarite"].end(); ++it)
        sarite.seteaza(QString::fromStdString(it.key()), it.value().get<int>());
    EXPECT_EQ(c.sarite.size(), sarite.size());
    for (const auto& [tip, n] : sarite)
        EXPECT_EQ(c.sarite.valoare(tip), n) << tip.toStdString();
}

} // namespace

TEST(LaFelCaEzdxf, VersiunileSiFisierulBinar) {
    for (const char* v :
         {"versiune_R12", "versiune_R2000", "versiune_R2004", "versiune_R2007", "versiune_R2010",
          "versiune_R2013", "versiune_R2018", "binar", "binar_r12"})
        compara(QString::fromLatin1(v));
}

TEST(LaFelCaEzdxf, BlocuriOglinditeRotiteScalateSiMinsert) {
    compara(QStringLiteral("blocuri"));
}

TEST(LaFelCaEzdxf, ExtruziuneaInJos) {
    compara(QStringLiteral("extruziune"));
}

TEST(LaFelCaEzdxf, CurbeSplineSiElipse) {
    for (const char* v : {"spline", "elipse", "cirilic", "inch", "metri", "fara_unitati"})
        compara(QString::fromLatin1(v));
}

// Columns of recent versions: a block after 101 reuses the text's own codes.
TEST(LaFelCaEzdxf, MTextCuObiecteIncorporate) {
    compara(QStringLiteral("mtext_coloane"));
}

// Blocks defined after ENTITIES, one of them nested in the other and one
// over a grid, written here: ezdxf draws every reference, and so do we, in
// the same order and places.
TEST(LaFelCaEzdxf, BlocuriDupaEntitati) {
    const QByteArray entitati =
        dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}}) +
        dxf({{0, "INSERT"}, {2, "B"}, {10, "100"}, {20, "0"}, {41, "2"}, {42, "2"}, {50, "30"}}) +
        dxf({{0, "INSERT"}, {2, "A"}, {10, "0"}, {20, "50"}, {70, "2"}, {44, "30"}}) +
        dxf({{0, "CIRCLE"}, {10, "0"}, {20, "100"}, {40, "5"}});
    const QByteArray blocuri =
        dxf({{0, "BLOCK"}, {2, "B"},   {70, "0"},    {10, "0"}, {20, "0"},     {0, "LINE"},
             {10, "0"},    {20, "0"},  {11, "5"},    {21, "5"}, {0, "INSERT"}, {2, "A"},
             {10, "10"},   {20, "0"},  {0, "ARC"},   {10, "0"}, {20, "0"},     {40, "3"},
             {50, "0"},    {51, "90"}, {0, "ENDBLK"}}) +
        dxf({{0, "BLOCK"},  {2, "A"},      {70, "0"},     {10, "0"},  {20, "0"},
             {0, "CIRCLE"}, {10, "0"},     {20, "0"},     {40, "2"},  {0, "POLYLINE"},
             {66, "1"},     {70, "1"},     {0, "VERTEX"}, {10, "-1"}, {20, "-1"},
             {42, "0.5"},   {0, "VERTEX"}, {10, "1"},     {20, "-1"}, {0, "VERTEX"},
             {10, "1"},     {20, "1"},     {0, "VERTEX"}, {10, "-1"}, {20, "1"},
             {0, "SEQEND"}, {0, "ENDBLK"}});
    const QByteArray b = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                         "0\nSECTION\n2\nENTITIES\n" +
                         entitati + "0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + blocuri +
                         "0\nENDSEC\n0\nEOF\n";
    const model::Json lor = ezdxf(b);

    const Citit noi = elemente(b);
    EXPECT_TRUE(noi.sarite.empty());
    ASSERT_EQ(noi.elemente.size(), lor.size());
    ASSERT_EQ(lor.size(), 10u);
    for (size_t i = 0; i < lor.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i) + ", " + lor[i]["tip"].get<std::string>());
        Linie l;
        if (const auto* x = std::get_if<Bucata>(&noi.elemente[i])) {
            l = aplatizeaza(x->vf, x->inchisa);
        } else {
            const model::Forma& c = *std::get<model::FormaPtr>(noi.elemente[i]);
            ASSERT_EQ(c.tip, model::CERC);
            l = cerc(camp(c, "cx"), camp(c, "cy"), camp(c, "r"));
        }
        EXPECT_LE(distanta(l, puncte(lor[i])), 0.01);
    }
}

// A value beyond 1e12 costs its entity, not the file, and is counted with
// the shapes beyond the limit; ezdxf reads the same file whole. A Z beyond
// it changes nothing in the drawing's plane; a number too small for a
// double is 0.
TEST(LaFelCaEzdxf, NumereDincoloDe1e12) {
    const QByteArray linie = dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}});
    const QByteArray entitati =
        linie + dxf({{0, "LINE"}, {67, "1"}, {10, "1e20"}, {20, "0"}, {11, "1"}, {21, "0"}}) +
        dxf({{0, "LINE"}, {10, "0"}, {20, "5"}, {30, "1e20"}, {11, "10"}, {21, "5"}}) +
        dxf({{0, "LINE"}, {10, "1e20"}, {20, "0"}, {11, "1"}, {21, "0"}}) +
        dxf({{0, "LINE"}, {10, "1e-400"}, {20, "9"}, {11, "1"}, {21, "9"}}) +
        dxf({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1e300"}}) +
        dxf({{0, "ELLIPSE"},
             {10, "0"},
             {20, "0"},
             {11, "5"},
             {21, "0"},
             {40, "1e300"},
             {41, "0"},
             {42, "6.283185307179586"}}) +
        dxf({{0, "INSERT"}, {2, "B"}, {10, "0"}, {20, "0"}, {41, "1e300"}}) +
        dxf({{0, "LINE"}, {10, "0"}, {20, "20"}, {11, "1e400"}, {21, "20"}}) +
        dxf({{0, "LINE"}, {10, "5e10"}, {20, "0"}, {11, "1"}, {21, "0"}});
    const QByteArray b = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                         "0\nSECTION\n2\nBLOCKS\n" +
                         bloc_cerc("B") + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entitati +
                         "0\nENDSEC\n0\nEOF\n";
    const model::Json lor = ezdxf(b, {QStringLiteral("--tipuri")});
    EXPECT_EQ(lor, model::Json::parse(R"(["LINE", "LINE", "LINE", "LINE", "CIRCLE", "ELLIPSE",
        "INSERT", "LINE", "LINE"])"));

    model::Document d(QList<model::Layer>{});
    const dxf_io::Rezultat r = dxf_io::citeste_date(b, QStringLiteral("mari.dxf"), d);
    ASSERT_EQ(r.noi.size(), 3);
    std::set<double> y;
    for (const QString& n : r.noi) {
        EXPECT_EQ(d.forma(n)->tip, model::LINIE) << n.toStdString();
        y.insert(camp(*d.forma(n), "y1"));
    }
    EXPECT_EQ(y, (std::set<double>{0, 5, 9}));
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"paper-space entities", 1},
                                                   {"shapes beyond 1000000000 mm", 6}}));
}

// A layer colour, a block flag and $INSUNITS above 1e12 take their defaults
// (colour 7, flag 0, no units) and are counted; ezdxf reads the file whole,
// the reference expanded.
TEST(LaFelCaEzdxf, AntetSiTabeleDincoloDe1e12) {
    const QByteArray b =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n1e13\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" +
        dxf({{0, "LAYER"}, {2, "MARE"}, {70, "0"}, {62, "1e13"}, {6, "CONTINUOUS"}}) +
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
        dxf({{0, "BLOCK"},
             {2, "B"},
             {70, "1e13"},
             {10, "0"},
             {20, "0"},
             {0, "CIRCLE"},
             {8, "MARE"},
             {10, "0"},
             {20, "0"},
             {40, "1"},
             {0, "ENDBLK"}}) +
        "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
        dxf({{0, "LINE"}, {8, "MARE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}}) +
        dxf({{0, "INSERT"}, {2, "B"}, {10, "20"}, {20, "0"}}) + "0\nENDSEC\n0\nEOF\n";
    const model::Json lor = ezdxf(b);
    ASSERT_EQ(lor.size(), 2u);
    EXPECT_EQ(lor[0]["tip"], "LINE");
    EXPECT_EQ(lor[1]["tip"], "CIRCLE");

    model::Document d(QList<model::Layer>{});
    const dxf_io::Rezultat r = dxf_io::citeste_date(b, QStringLiteral("antet.dxf"), d);
    ASSERT_EQ(r.noi.size(), 2);
    // Circles come before the pieces that are joined.
    const model::Forma& l = *d.forma(r.noi[1]);
    ASSERT_EQ(l.tip, model::LINIE);
    // No units: the file's numbers are millimetres as they stand.
    EXPECT_EQ(camp(l, "x2"), 10);
    const model::Forma& c = *d.forma(r.noi[0]);
    ASSERT_EQ(c.tip, model::CERC);
    EXPECT_EQ(camp(c, "cx"), 20);
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"header and table values above 1e12", 3}}));
    // Colour 7 is white, which the layer then leaves for its palette colour.
    const dxf_io::RezultatCitire citit = dxf_io::_citeste_biblioteca_date(b, "antet.dxf");
    EXPECT_EQ(citit.ins, 0);
    EXPECT_EQ(citit.culori, (DictOrdonat<QString, QString>{{"MARE", "#ffffff"}}));
}

// One malformed number loses its entity, counted, not the file; in a table
// its value takes the default, counted. ezdxf's own reader refuses both
// files; its recover reads the LINE on KEEP in each, and in the second the
// LINE on the layer whose colour is "1x" as well, which we keep too.
TEST(LaFelCaEzdxf, NumereStricate) {
    struct Caz {
        const char* fisier;
        size_t forme;
        const char* numarat;
    };
    const Caz cazuri[] = {
        {"numar_stricat_linie.dxf", 1, "entities with a value that is not a number"},
        {"numar_stricat_culoare.dxf", 2, "header and table values that are not numbers"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.fisier);
        const QByteArray b = octeti(QString::fromLatin1(c.fisier));
        const model::Json lor = ezdxf(b, {QStringLiteral("--recupereaza")});
        std::vector<const model::Json*> pe_keep;
        for (const auto& e : lor["entitati"])
            if (e["layer"] == "KEEP") pe_keep.push_back(&e);
        ASSERT_EQ(pe_keep.size(), 1u);
        EXPECT_LE(distanta(puncte(*pe_keep[0]), {{0, 0}, {100, 0}}), 1e-9);

        model::Document d(QList<model::Layer>{});
        const dxf_io::Rezultat r = dxf_io::citeste_date(b, QString::fromLatin1(c.fisier), d);
        ASSERT_EQ(static_cast<size_t>(r.noi.size()), c.forme);
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{c.numarat, 1}}));
        std::set<QString> layere;
        for (const QString& n : r.noi)
            layere.insert(d.forma(n)->layer);
        std::set<QString> ale_lor;
        for (const auto& e : lor["entitati"])
            if (e["layer"] == "KEEP" || c.forme == 2)
                ale_lor.insert(QString::fromStdString(e["layer"].get<std::string>()));
        EXPECT_EQ(layere, ale_lor);
        const model::Forma& keep = *d.forma(r.noi[0]);
        ASSERT_EQ(keep.tip, model::LINIE);
        EXPECT_EQ(keep.layer, "KEEP");
        EXPECT_EQ(camp(keep, "x2"), 100);
    }
    // The colour lost takes the default, 7, which the layer leaves for its
    // palette colour.
    const dxf_io::RezultatCitire citit =
        dxf_io::_citeste_biblioteca_date(octeti("numar_stricat_culoare.dxf"), "c.dxf");
    EXPECT_EQ(citit.culori, (DictOrdonat<QString, QString>{{"L1", "#ffffff"}}));
}

namespace {

// Whether ezdxf's own reader opens the file: the judge of a header value.
bool ezdxf_deschide(const QByteArray& b) {
    return python(b, {QStringLiteral("-c"),
                      QStringLiteral("import ezdxf, sys; ezdxf.readfile(sys.argv[1])")})
               .cod == 0;
}

// The closed outline of an imported polyline, in drawing millimetres.
Linie contur(const model::Forma& f) {
    Varfuri vf;
    for (const auto& p : f.puncte)
        vf.push_back(
            {camp(f, "x") + p[0].toDouble(), camp(f, "y") + p[1].toDouble(), p[2].toDouble()});
    Linie l = aplatizeaza(vf, true);
    l.push_back(l.front());
    return l;
}

} // namespace

// A closed LWPOLYLINE whose four vertices are a box's corners crossed, from
// each start either way round, is the bow tie ezdxf reads, 289.7 mm round,
// never its 240 mm box; the same corners in their order are a rectangle.
// Written out again, the bow tie is still what ezdxf reads.
TEST(LaFelCaEzdxf, PapionulRamanePapion) {
    const Punct2 papion[4] = {{0, 0}, {60, 60}, {60, 0}, {0, 60}};
    QByteArray corp;
    for (int k = 0; k < 8; ++k) {
        QByteArray e = "0\nLWPOLYLINE\n100\nAcDbEntity\n8\nP\n100\nAcDbPolyline\n90\n4\n70\n1\n";
        for (int i = 0; i < 4; ++i) {
            const Punct2 p = papion[k < 4 ? (k + i) % 4 : (k + 4 - i) % 4];
            e += "10\n" + QByteArray::number(p.x + 100 * k) + "\n20\n" + QByteArray::number(p.y) +
                 "\n";
        }
        corp += e;
    }
    corp += dxf({{0, "LWPOLYLINE"},
                 {100, "AcDbEntity"},
                 {8, "P"},
                 {100, "AcDbPolyline"},
                 {90, "4"},
                 {70, "1"},
                 {10, "900"},
                 {20, "0"},
                 {10, "960"},
                 {20, "0"},
                 {10, "960"},
                 {20, "60"},
                 {10, "900"},
                 {20, "60"}});
    const QByteArray b = fisier(corp);
    const model::Json lor = ezdxf(b);
    ASSERT_EQ(lor.size(), 9u);

    model::Document d(QList<model::Layer>{});
    const dxf_io::Rezultat r = dxf_io::citeste_date(b, QStringLiteral("papion.dxf"), d);
    ASSERT_EQ(r.noi.size(), 9);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const model::Forma& f = *d.forma(r.noi[k]);
        ASSERT_EQ(f.tip, model::POLILINIE);
        EXPECT_TRUE(f.inchisa);
        const Linie c = contur(f);
        EXPECT_LE(distanta(c, puncte(lor[static_cast<size_t>(k)])), 1e-9);
        double lungime = 0;
        for (size_t i = 1; i < c.size(); ++i)
            lungime += std::hypot(c[i].x - c[i - 1].x, c[i].y - c[i - 1].y);
        EXPECT_NEAR(lungime, 120 + 120 * std::sqrt(2.0), 1e-9);
    }
    EXPECT_EQ(d.forma(r.noi[8])->tip, model::DREPTUNGHI);

    QTemporaryDir dir;
    const QString scris = dir.filePath(QStringLiteral("scris.dxf"));
    dxf_io::scrie(d, scris);
    QFile f(scris);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const model::Json inapoi = ezdxf(f.readAll());
    ASSERT_EQ(inapoi.size(), 9u);
    for (size_t k = 0; k < 8; ++k)
        EXPECT_LE(distanta(puncte(inapoi[k]), puncte(lor[k])), 1e-4) << k;
}

// $INSUNITS that is no number refuses the file, naming the value and its
// line, as ezdxf's reader refuses it: read as no unit, an inch drawing would
// come in 25.4 times too small. The values ezdxf reads as inches, we read
// as inches too.
TEST(LaFelCaEzdxf, UnitateaCareNuENumarRefuzaFisierul) {
    auto cu_unitatea = [](const char* v) {
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n" + QByteArray(v) +
               "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
               dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "100"}, {21, "0"}}) +
               "0\nENDSEC\n0\nEOF\n";
    };
    for (const char* rau : {"1x", "1.2.3", "x", "nan", "inf", "0x1", "1 1", "--1"}) {
        SCOPED_TRACE(rau);
        const QByteArray b = cu_unitatea(rau);
        EXPECT_FALSE(ezdxf_deschide(b));
        model::Document d(QList<model::Layer>{});
        try {
            dxf_io::citeste_date(b, QStringLiteral("unitate.dxf"), d);
            ADD_FAILURE() << "read";
        } catch (const model::EroareFisier& e) {
            EXPECT_EQ(e.mesaj(),
                      QStringLiteral("The DXF file is damaged at line 11: the drawing unit "
                                     "$INSUNITS is %1, not a number")
                          .arg(QString::fromLatin1(rau)));
        }
        EXPECT_TRUE(d.forme.isEmpty());
    }
    for (const char* bun : {"1", "+1", " 1 ", "01"}) {
        SCOPED_TRACE(bun);
        const QByteArray b = cu_unitatea(bun);
        EXPECT_TRUE(ezdxf_deschide(b));
        model::Document d(QList<model::Layer>{});
        const dxf_io::Rezultat r = dxf_io::citeste_date(b, QStringLiteral("unitate.dxf"), d);
        ASSERT_EQ(r.noi.size(), 1);
        EXPECT_EQ(camp(*d.forma(r.noi[0]), "x2"), 2540);
        EXPECT_TRUE(r.sarite.empty());
    }
}
