// The shapes traced from a few generated pictures, held against the shapes
// an earlier build traced from them (the same count, kinds, fills and holes,
// every ring near the one kept, the areas alike) and against the smoothed
// pixel outline they stand for. A faster tracing must not change what the
// user gets. QUILVANE_REFERINTA_NOUA=1 writes the kept shapes anew.

#include "comun/font_fixat.h"
#include "schimb/vectorizare_intern.h"
#include "vectorizare_ajutor.h"

#include <QFile>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vectorizare;
using namespace vectorizare_ajutor;

namespace {

using Json = nlohmann::ordered_json;

const char* const FISIER = QUILVANE_DATE_SCHIMB "/vectorizare_referinta.json";

// Anti-aliased colour patches over each other on grey: five classes.
QImage culori() {
    QImage img(900, 600, QImage::Format_RGB32);
    img.fill(QColor(235, 235, 235));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 40));
    p.drawEllipse(QPointF(250, 300), 200, 160);
    p.setBrush(QColor(30, 90, 200));
    p.drawRoundedRect(QRectF(380, 120, 380, 260), 50, 50);
    p.setBrush(QColor(250, 200, 20));
    p.drawPolygon(QPolygonF({QPointF(300, 560), QPointF(600, 250), QPointF(850, 560)}));
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(560, 420), 60, 60);
    p.end();
    return img;
}

struct Caz {
    const char* nume;
    QImage img;
    int culori;
    double netezire, pete;
};

std::vector<Caz> cazuri() {
    return {
        // Work size: the pattern as painted, 0.1 mm a pixel.
        {"dens", model_dens(1400, 64), 2, 0.4, 20},
        {"desen", desen_cu_text(), 2, 0.4, 20},
        {"culori", culori(), 5, 0.4, 20},
        // Enlarged 2.8 times: smoothing and specks grow with it.
        {"marit", model_dens(500, 60, 12, 3), 2, 1.0, 10},
    };
}

// The smoothing tolerance in mm: px × scale × mm per work pixel, the
// picture placed 140 mm wide.
double toleranta(const Caz& c) {
    const double latura = std::max(c.img.width(), c.img.height());
    const double scara = std::abs(latura - PIXELI_LUCRU) > 50 ? PIXELI_LUCRU / latura : 1.0;
    return c.netezire * scara * 140.0 / std::round(c.img.width() * scara);
}

model::ImagineFundal inregistrare(const Caz& c) {
    return vectorizare_ajutor::inregistrare(c.img, 0, 0, 140);
}

// A shape as kept: its kind, fill and absolute rings ([x, y, bulge] each;
// a rectangle as its four corners).
Json ca_json(const model::Forma& f) {
    Json rs = Json::array();
    const auto n = [&](const char* c) {
        return f.campuri.valoare(QString::fromLatin1(c)).toDouble();
    };
    const auto rotunjit = [](double v) { return std::round(v * 1e5) / 1e5; };
    if (f.tip == model::DREPTUNGHI) {
        Json r = Json::array();
        for (const Punct2& p : vectorizare_ajutor::inele(f)[0])
            r.push_back({rotunjit(p.x), rotunjit(p.y), 0.0});
        rs.push_back(r);
    } else {
        const auto absolut = [&](const PuncteText& pts) {
            Json r = Json::array();
            for (const PunctText& p : pts)
                r.push_back({rotunjit(n("x") + p[0].toDouble()), rotunjit(n("y") + p[1].toDouble()),
                             p[2].toDouble()});
            return r;
        };
        rs.push_back(absolut(f.puncte));
        for (const PuncteText& g : f.inele)
            rs.push_back(absolut(g));
    }
    return {{"tip", f.tip.toStdString()},
            {"umplere", f.umplere ? f.umplere->toStdString() : ""},
            {"inele", rs}};
}

// A kept ring flattened into points, as the traced ones are.
std::vector<Punct2> aplatizat(const Json& inel) {
    geometrie::Varfuri v;
    for (const Json& p : inel)
        v.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
    return operatii::aplatizeaza(v, true);
}

double arie_inele(const std::vector<std::vector<Punct2>>& r) {
    double a = std::abs(geos::arie_dubla_semnata(r[0])) / 2;
    for (size_t i = 1; i < r.size(); ++i)
        a -= std::abs(geos::arie_dubla_semnata(r[i])) / 2;
    return a;
}

// The Hausdorff distance of two closed rings: each ring's points, its edges
// cut to `pas`, against the other ring.
double departare(const std::vector<Punct2>& a, const std::vector<Punct2>& b, double pas) {
    const auto dinspre = [pas](std::vector<Punct2> x, std::vector<Punct2> y) {
        x.push_back(x.front());
        y.push_back(y.front());
        const geos::Geometrie dens = geos::densifica(geos::linie(x).get(), pas);
        const geos::Geometrie linie = geos::linie(y);
        const std::vector<double> d =
            geos::distante_indexate(geos::puncte(dens.get()), linie.get());
        return *std::max_element(d.begin(), d.end());
    };
    return std::max(dinspre(a, b), dinspre(b, a));
}

// A traced shape as compared: class, kind, flattened rings, area, box.
struct Urma {
    std::string umplere, tip;
    std::vector<std::vector<Punct2>> inele;
    double arie, perimetru;
    geos::Anvelopa c;
    double departe(const Urma& u) const {
        return std::max({std::abs(c.xmin - u.c.xmin), std::abs(c.ymin - u.c.ymin),
                         std::abs(c.xmax - u.c.xmax), std::abs(c.ymax - u.c.ymax)});
    }
};

std::vector<Urma> urme(const Json& forme) {
    std::vector<Urma> r;
    for (const Json& f : forme) {
        Urma u{f["umplere"], f["tip"], {}, 0, 0, {INFINITY, INFINITY, -INFINITY, -INFINITY}};
        for (const Json& inel : f["inele"]) {
            u.inele.push_back(aplatizat(inel));
            const auto& p = u.inele.back();
            for (size_t i = 0; i < p.size(); ++i)
                u.perimetru +=
                    std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
        }
        u.arie = arie_inele(u.inele);
        for (const Punct2& p : u.inele[0]) {
            u.c.xmin = std::min(u.c.xmin, p.x);
            u.c.ymin = std::min(u.c.ymin, p.y);
            u.c.xmax = std::max(u.c.xmax, p.x);
            u.c.ymax = std::max(u.c.ymax, p.y);
        }
        r.push_back(std::move(u));
    }
    return r;
}

} // namespace

TEST(Vectorizare, AceleasiFormeCaInainte) {
    Json tot = Json::object();
    for (const Caz& c : cazuri()) {
        const model::ImagineFundal im = inregistrare(c);
        Json forme = Json::array();
        for (const model::FormaPtr& f :
             forme_din_imagine(im, c.culori, c.netezire, c.pete, QStringLiteral("T")))
            forme.push_back(ca_json(*f));
        tot[c.nume] = forme;
    }
    if (qEnvironmentVariableIsSet("QUILVANE_REFERINTA_NOUA")) {
        QFile f(QString::fromUtf8(FISIER));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One shape a line: a change shows where it is.
        std::string text = "{";
        for (auto it = tot.begin(); it != tot.end(); ++it) {
            text += (it == tot.begin() ? "\n" : ",\n") + Json(it.key()).dump() + ": [";
            for (size_t i = 0; i < it->size(); ++i)
                text += (i ? ",\n" : "\n") + (*it)[i].dump();
            text += "\n]";
        }
        f.write(QByteArray::fromStdString(text + "\n}\n"));
        GTEST_SKIP() << "written anew: " << FISIER;
    }
    QFile f(QString::fromUtf8(FISIER));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << FISIER;
    const Json tinut = Json::parse(f.readAll().toStdString());

    for (const Caz& c : cazuri()) {
        SCOPED_TRACE(c.nume);
        const Json& acum = tot[c.nume];
        const Json& atunci = tinut.at(c.nume);
        ASSERT_EQ(acum.size(), atunci.size());
        const double tol = toleranta(c);
        const std::vector<Urma> noi = urme(acum), vechi = urme(atunci);
        std::vector<bool> luata(noi.size());
        double mai_departe = 0, total_acum = 0, total_atunci = 0;
        for (const Urma& b : vechi) {
            // The shape kept is found again by its class and its box.
            size_t ales = noi.size();
            double cel_mai_bun = INFINITY;
            for (size_t i = 0; i < noi.size(); ++i)
                if (!luata[i] && noi[i].umplere == b.umplere && b.departe(noi[i]) < cel_mai_bun) {
                    cel_mai_bun = b.departe(noi[i]);
                    ales = i;
                }
            ASSERT_LT(ales, noi.size()) << b.umplere;
            luata[ales] = true;
            const Urma& a = noi[ales];
            SCOPED_TRACE(testing::Message() << "box " << b.c.xmin << " " << b.c.ymin);
            ASSERT_EQ(a.tip, b.tip);
            ASSERT_EQ(a.inele.size(), b.inele.size());
            mai_departe = std::max(mai_departe, departare(a.inele[0], b.inele[0], tol / 4));
            // Holes in any order, each near its own.
            for (size_t k = 1; k < b.inele.size(); ++k) {
                double d = INFINITY;
                for (size_t q = 1; q < a.inele.size(); ++q)
                    d = std::min(d, departare(a.inele[q], b.inele[k], tol / 4));
                mai_departe = std::max(mai_departe, d);
            }
            // No more than a band of the tolerance along the outline.
            EXPECT_NEAR(a.arie, b.arie, tol * b.perimetru);
            total_acum += a.arie;
            total_atunci += b.arie;
        }
        // Each within 1.25 tol of the same smoothed outline (the test below),
        // and so within twice that of each other: the simplification and the
        // refit start where each ring starts, and only that differs.
        EXPECT_LE(mai_departe, 2.5 * tol);
        EXPECT_NEAR(total_acum, total_atunci, 0.02 * total_atunci);
        // How near the bounds it came, in the test report.
        RecordProperty(std::string(c.nume) + "_fata_de_toleranta",
                       std::to_string(mai_departe / tol));
    }
}

namespace {

// The smoothed outline of every colour class of the picture, placed in mm as
// the shapes are: the rings the simplification and the refit start from.
geos::Geometrie contur_netezit(const Caz& c) {
    const Pixeli px = _pixeli(inregistrare(c));
    const Clase cl = _kmeans(px, c.culori);
    const double k = 140.0 / px.w, ky = 140.0 * c.img.height() / c.img.width() / px.h;
    std::vector<geos::Geometrie> linii;
    for (int j = 0; j < cl.k; ++j) {
        Masca m{px.w, px.h, std::vector<uint8_t>(cl.et.size())};
        for (size_t i = 0; i < cl.et.size(); ++i)
            m.v[i] = cl.et[i] == j;
        for (const intern::Poligon& p : intern::contururi_masca(_netezeste_masca(m))) {
            std::vector<intern::Inel> inele{_chaikin(p.ext)};
            for (const intern::Inel& g : p.gauri)
                inele.push_back(_chaikin(g));
            for (intern::Inel& r : inele) {
                for (Punct2& q : r)
                    q = {k * q.x, ky * (px.h - q.y)};
                r.push_back(r.front());
                linii.push_back(geos::linie(r));
            }
        }
    }
    return geos::multilinie(std::move(linii));
}

// The farthest any point of the rings lies from the outline.
double cel_mai_departe(const std::vector<std::vector<Punct2>>& inele, const GEOSGeometry* contur,
                       double pas) {
    double d = 0;
    for (std::vector<Punct2> r : inele) {
        r.push_back(r.front());
        const geos::Geometrie dens = geos::densifica(geos::linie(r).get(), pas);
        for (const double v : geos::distante_indexate(geos::puncte(dens.get()), contur))
            d = std::max(d, v);
    }
    return d;
}

} // namespace

TEST(Vectorizare, FormeleLangaConturulNetezit) {
    // Simplified within tol / 4 and refitted within tol: every traced ring
    // stays within 1.25 tol of the smoothed pixel outline. The kept shapes
    // of the earlier build meet the same bound.
    QFile f(QString::fromUtf8(FISIER));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << FISIER;
    const Json tinut = Json::parse(f.readAll().toStdString());
    for (const Caz& c : cazuri()) {
        SCOPED_TRACE(c.nume);
        const double tol = toleranta(c);
        const geos::Geometrie contur = contur_netezit(c);
        double acum = 0, atunci = 0;
        for (const model::FormaPtr& forma :
             forme_din_imagine(inregistrare(c), c.culori, c.netezire, c.pete))
            acum = std::max(acum, cel_mai_departe(inele(*forma), contur.get(), tol / 4));
        for (const Urma& u : urme(tinut.at(c.nume)))
            atunci = std::max(atunci, cel_mai_departe(u.inele, contur.get(), tol / 4));
        EXPECT_LE(acum, 1.25 * tol);
        EXPECT_LE(atunci, 1.25 * tol);
        RecordProperty(std::string(c.nume) + "_fata_de_contur", std::to_string(acum / tol));
    }
}
