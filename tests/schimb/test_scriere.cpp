// The writer judged from outside by ezdxf, in both curve modes, and read
// back by our own reader.

#include "scriere_ajutor.h"

using namespace ajutor;

namespace {

class Scriere : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void TearDown() override { dxf_io::CURBE = dxf_io::Curbe{}; }
    QString cale(const char* nume) { return dir.filePath(QString::fromLatin1(nume)); }
};

} // namespace

TEST_F(Scriere, JudecatorulPrimesteFisierulInAmbeleModuri) {
    const model::Document d = desen_proba();
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        SCOPED_TRACE(mod.toStdString());
        dxf_io::CURBE.mod = mod;
        const QString f = cale(mod == dxf_io::ARCE ? "arce.dxf" : "spline.dxf");
        // Shape copies: 6 of the array, the rest once each, no picture, no hidden layer.
        EXPECT_EQ(dxf_io::scrie(d, f), 6 + 14);
        EXPECT_EQ(judeca(f, asteptat(d)), "");
    }
}

TEST_F(Scriere, InapoiPrinCititorulNostru) {
    model::Document d = desen_proba();
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        SCOPED_TRACE(mod.toStdString());
        dxf_io::CURBE.mod = mod;
        const QString f = cale("dus_intors.dxf");
        dxf_io::scrie(d, f);
        model::Json info = model::Json::object();
        const auto r = dxf_io::citeste(f, dxf_io::AUTO, &info);
        EXPECT_EQ(info["scara"].get<double>(), 1.0);
        // Layers in their palette colours: #1f5fbf is index 152.
        EXPECT_EQ(r.doc.layer("CONTUR")->culoare, "#0052a5");
        EXPECT_EQ(r.doc.layer("Gaur_i")->culoare, "#ff0000");
        EXPECT_EQ(r.doc.layer("Ascuns"), nullptr);
        EXPECT_EQ(r.sarite.valoare("DIMENSION"), 4);
        QStringList tipuri;
        for (const auto& f2 : r.doc.forme)
            tipuri << f2->tip;
        EXPECT_EQ(tipuri.count(model::DREPTUNGHI), 7); // the array and the rounded one
        EXPECT_EQ(tipuri.count(model::CERC), 1);
        EXPECT_EQ(tipuri.count(model::TEXT), 2);
        // The rounded rectangle comes back as one.
        bool rotunjit = false;
        for (const auto& f2 : r.doc.forme)
            rotunjit = rotunjit || (f2->tip == model::DREPTUNGHI && f2->campuri.valoare("r") == "6");
        EXPECT_TRUE(rotunjit);
        // Bezier points come back in spline mode.
        bool bezier = false;
        for (const auto& f2 : r.doc.forme)
            for (const auto& p : f2->puncte)
                bezier = bezier || p.value(2) == "1000000";
        EXPECT_EQ(bezier, mod == dxf_io::SPLINE);
        // The text with a line break is one line of blanks.
        bool doua = false;
        for (const auto& f2 : r.doc.forme)
            doua = doua || f2->text == "two lines";
        EXPECT_TRUE(doua);
    }
}

// Arcs whose angles are so large that a turn no longer changes them are
// written, in both curve modes, as the arcs their exact remainders name; an
// arc drawn whole (equal ends, a sweep of a turn or more) is written whole,
// an ellipse from 0, and no angle runs to hundreds of digits.
TEST_F(Scriere, HugeArcAnglesAreWrittenAsTheArcsTheyName) {
    model::Document d;
    d.layere = {model::Layer{"CONTUR", "#000000"}};
    const struct {
        const char* a1;
        const char* a2;
        const char* ry;
        double start, sweep;
    } arce[] = {{"1e19", "0", "10", 280, 80},    {"1e19", "1e19", "5", 280, 360},
                {"1e300", "5", "5", 0, 5},       {"0", "-1e19", "5", 0, 80},
                {"0", "1e300", "10", 0, 360},    {"0", "1e300", "5", 0, 360},
                {"1e19", "1e19 + 2048", "10", 280, 360},
                {"30", "30", "10", 30, 360},     {"30", "30", "5", 30, 360},
                {"-500", "-100", "10", 220, 360}};
    int i = 0;
    for (const auto& a : arce)
        d.forme.append(forma(
            QString("A%1").arg(i++), model::ARC, "CONTUR",
            {{"cx", "0"}, {"cy", "0"}, {"rx", "10"}, {"ry", a.ry}, {"a1", a.a1}, {"a2", a.a2}}));
    const double pi = std::numbers::pi;
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        SCOPED_TRACE(mod.toStdString());
        dxf_io::CURBE.mod = mod;
        const QString f = cale("mari.dxf");
        EXPECT_EQ(dxf_io::scrie(d, f), std::size(arce));
        Json ent = Json::array();
        for (const auto& a : arce) {
            const bool cerc = QString(a.ry) == "10";
            const double t = a.start * pi / 180, s = a.sweep * pi / 180;
            Json e{{"tip", cerc ? "ARC" : mod == dxf_io::SPLINE ? "ELLIPSE" : "LWPOLYLINE"}};
            e["primitive"] = Json::array({cerc ? Json{{"a", {0.0, 0.0, 10.0, t, s}}}
                                               : Json{{"e", {0.0, 0.0, 10.0, 5.0, t, s}}}});
            ent.push_back(e);
        }
        QFile citit(f);
        ASSERT_TRUE(citit.open(QIODevice::ReadOnly));
        const QList<QByteArray> linii = citit.readAll().split('\n');
        for (qsizetype k = 0; k + 1 < linii.size(); k += 2) {
            const int cod = linii[k].trimmed().toInt();
            if (cod == 50 || cod == 51 || cod == 41 || cod == 42) {
                EXPECT_LE(linii[k + 1].trimmed().size(), 20) << "group " << cod;
            }
        }
        const Json asteptat{
            {"toleranta", mod == dxf_io::SPLINE ? 1e-6 : 1.25 * dxf_io::CURBE.toleranta},
            {"entitati", ent},
            {"cote", Json::array()}};
        EXPECT_EQ(judeca(f, asteptat), "");
    }
}
