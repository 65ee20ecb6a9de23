// The fixtures read as ezdxf reads them: every outline within 0.01 of
// ezdxf's, entity by entity in model-space order with block references
// expanded, every text at ezdxf's place, height and angle, and the same
// entity types left out.

#include "ajutor.h"

#include <QStringList>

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
