// A closed outline of four corners read from DXF, SVG and PDF alike: a
// rectangle only where its corners lie on their box within the 4 decimals
// a record keeps, whatever the part's size. Tapers and skews of 3 m and
// 30 m strips and of small parts keep their true corners (ezdxf's for DXF,
// the written numbers for SVG and PDF); true rectangles, their corners
// taken from any start or turned a quarter, and noise at rounding level
// still come in as rectangles.

#include "ajutor.h"
#include "vector_ajutor.h"

#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"

#include <QProcess>
#include <cmath>
#include <numbers>

namespace {

using Colturi = std::vector<Punct2>;

struct Caz {
    std::string nume;
    Colturi c;   // counter-clockwise in mm, Y up
    bool dreptunghi;
};

// The family: each size true, turned, from another corner, with noise, then
// tapered (one corner lowered) and skewed (the top edge moved along) by δ.
std::vector<Caz> cazuri() {
    std::vector<Caz> r;
    const std::pair<double, double> marimi[] = {{3000, 50}, {30000, 200}, {10, 4}, {0.5, 0.3}};
    for (const auto& [w, h] : marimi) {
        const std::string m = std::to_string(w) + "x" + std::to_string(h);
        const double x = 7.25, y = 3.5;
        const Colturi drept{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        r.push_back({m + " true", drept, true});
        r.push_back({m + " from the third corner",
                     {drept[2], drept[3], drept[0], drept[1]}, true});
        // A quarter turn about the origin, through the sine and cosine.
        Colturi rotit;
        const double a = std::numbers::pi / 2;
        for (const Punct2& p : drept)
            rotit.push_back({p.x * std::cos(a) - p.y * std::sin(a) + w + 100,
                             p.x * std::sin(a) + p.y * std::cos(a)});
        r.push_back({m + " turned a quarter", rotit, true});
        Colturi zgomot = drept;
        zgomot[1].x += 3e-5;
        zgomot[2].y -= 4e-5;
        zgomot[3].x -= 2e-5;
        r.push_back({m + " rounding noise", zgomot, true});
        for (const double d : {2.0, 0.02, 3e-4}) {
            if (d >= h / 4) continue;
            Colturi ingust = drept;
            ingust[2].y -= d;
            r.push_back({m + " taper " + std::to_string(d), ingust, false});
            Colturi oblic = drept;
            oblic[2].x += d;
            oblic[3].x += d;
            r.push_back({m + " skew " + std::to_string(d), oblic, false});
        }
    }
    return r;
}

QByteArray numar(double v) {
    return QByteArray::number(v, 'f', 9);
}

// Our outline's corners: the rectangle's four, or the polyline's points.
Colturi ale_noastre(const model::Forma& f) {
    using ajutor::camp;
    const double x = camp(f, "x"), y = camp(f, "y");
    if (f.tip == model::DREPTUNGHI) {
        const double w = camp(f, "w"), h = camp(f, "h");
        return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    }
    Colturi r;
    for (const auto& p : f.puncte)
        r.push_back({x + p[0].toDouble(), y + p[1].toDouble()});
    return r;
}

// Every corner of each list within `tol` of one of the other's.
::testing::AssertionResult acelasi_contur(const Colturi& noi, const Colturi& ei, double tol) {
    const auto acoperit = [tol](const Colturi& a, const Colturi& b) -> std::optional<Punct2> {
        for (const Punct2& p : a) {
            bool gasit = false;
            for (const Punct2& q : b)
                gasit = gasit || (std::abs(p.x - q.x) <= tol && std::abs(p.y - q.y) <= tol);
            if (!gasit) return p;
        }
        return std::nullopt;
    };
    if (noi.size() != ei.size())
        return ::testing::AssertionFailure() << noi.size() << " corners for " << ei.size();
    if (const auto p = acoperit(noi, ei))
        return ::testing::AssertionFailure() << "our corner (" << p->x << ", " << p->y
                                             << ") is none of theirs";
    if (const auto p = acoperit(ei, noi))
        return ::testing::AssertionFailure()
               << "their corner (" << p->x << ", " << p->y << ") is lost";
    return ::testing::AssertionSuccess();
}

// A record rounds to 4 decimals; a squared-off corner moves by 2e-4 at least.
constexpr double JUDECATA = 1.5e-4;

class ImportDreptunghiuri : public vector_ajutor::FisiereTemporare {
protected:
    // The one closed shape a reader made of the file, checked against `ei`.
    void judeca(const Caz& c, const QList<model::FormaPtr>& forme, const Colturi& ei) {
        ASSERT_EQ(forme.size(), 1);
        const model::Forma& f = *forme.front();
        EXPECT_EQ(f.tip, c.dreptunghi ? model::DREPTUNGHI : model::POLILINIE);
        EXPECT_TRUE(acelasi_contur(ale_noastre(f), ei, JUDECATA));
    }
};

// ezdxf's vertices of the first polyline of a file.
Colturi ale_ezdxf(const QString& cale) {
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON),
            {QStringLiteral(QUILVANE_DATE_SCHIMB "/../ezdxf_citeste.py"), cale});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    Colturi r;
    for (const auto& e : model::citeste_json(p.readAllStandardOutput())) {
        if (e["tip"] != "LWPOLYLINE") continue;
        for (const auto& v : e["puncte"])
            r.push_back({v[0].get<double>(), v[1].get<double>()});
        break;
    }
    // The closing point repeats the first.
    if (r.size() > 1 && r.front().x == r.back().x && r.front().y == r.back().y) r.pop_back();
    return r;
}

TEST_F(ImportDreptunghiuri, Dxf) {
    for (const Caz& c : cazuri()) {
        SCOPED_TRACE(c.nume);
        QByteArray corp = "0\nLWPOLYLINE\n100\nAcDbEntity\n8\nP\n100\nAcDbPolyline\n90\n4\n70\n1\n";
        for (const Punct2& p : c.c)
            corp += "10\n" + numar(p.x) + "\n20\n" + numar(p.y) + "\n";
        const QString cale =
            scrie(ajutor::fisier(corp, "9\n$INSUNITS\n70\n4\n"), QStringLiteral("t.dxf"));
        const Colturi ei = ale_ezdxf(cale);
        ASSERT_EQ(ei.size(), 4u);
        dxf_io::RezultatNou r = dxf_io::citeste(cale);
        QList<model::FormaPtr> forme;
        for (const QString& n : r.noi)
            forme.append(r.doc.forma_ptr(n));
        judeca(c, forme, ei);
    }
}

TEST_F(ImportDreptunghiuri, Svg) {
    for (const Caz& c : cazuri()) {
        SCOPED_TRACE(c.nume);
        // One unit a millimetre, the page 40 m high: y down is H - y.
        constexpr double H = 40000;
        QByteArray puncte;
        for (const Punct2& p : c.c)
            puncte += numar(p.x) + "," + numar(H - p.y) + " ";
        const QString cale = scrie(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40000mm\" height=\"40000mm\" "
            "viewBox=\"0 0 40000 40000\"><polygon fill=\"#008000\" points=\"" +
                puncte + "\"/></svg>",
            QStringLiteral("t.svg"));
        judeca(c, import_vector::_citeste_svg(cale).forme, c.c);
    }
}

TEST_F(ImportDreptunghiuri, Pdf) {
    for (const Caz& c : cazuri()) {
        SCOPED_TRACE(c.nume);
        // In points, the page's unit: the reader takes them back to mm.
        const double pt = 72 / 25.4;
        QByteArray flux = "0 0 1 rg\n";
        for (size_t i = 0; i < c.c.size(); ++i)
            flux += numar(c.c[i].x * pt) + " " + numar(c.c[i].y * pt) + (i ? " l\n" : " m\n");
        flux += "h f\n";
        const QString cale = scrie(vector_ajutor::pagina(flux, "<< >>", {}, "[0 0 120000 120000]"),
                                   QStringLiteral("t.pdf"));
        judeca(c, import_vector::_citeste_pdf(cale).forme, c.c);
    }
}

// Strips of 3000 by 50 tapering to 48, or with the top moved along by 2, as
// other programs wrote them: each keeps its true corners.
TEST_F(ImportDreptunghiuri, StrisuriScrise) {
    const QString d = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");
    const auto cu_umplere = [](const QList<model::FormaPtr>& forme, const char* culoare) {
        QList<model::FormaPtr> r;
        for (const model::FormaPtr& f : forme)
            if (f->umplere == QLatin1String(culoare)) r.append(f);
        return r;
    };
    const Caz polilinie{"", {}, false};
    for (const char* nume :
         {"t_dxf_lw_taper_3000x50_to_48.dxf", "t_dxf_lw_skew_3000x50_top_shifted_2.dxf"}) {
        SCOPED_TRACE(nume);
        const QString cale = d + QLatin1String(nume);
        dxf_io::RezultatNou r = dxf_io::citeste(cale);
        QList<model::FormaPtr> forme;
        for (const QString& n : r.noi)
            if (r.doc.forma_ptr(n)->layer == u"SHAPE") forme.append(r.doc.forma_ptr(n));
        const Colturi ei = ale_ezdxf(cale);
        ASSERT_EQ(ei.size(), 4u);
        judeca(polilinie, forme, ei);
    }
    judeca(polilinie,
           cu_umplere(import_vector::_citeste_svg(d + "t_svg_polygon_taper_3000x50_to_48.svg").forme,
                      "#008000"),
           {{0, 3100}, {3000, 3100}, {3000, 3052}, {0, 3050}});
    const double k = 25.4 / 72;
    judeca(polilinie,
           cu_umplere(import_vector::_citeste_pdf(d + "t_pdf_fill_taper_3000x50_to_48.pdf").forme,
                      "#008000"),
           {{0, 0}, {3000 * k, 0}, {3000 * k, 48 * k}, {0, 50 * k}});
}

} // namespace
