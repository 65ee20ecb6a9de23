// Outlines whose edges cross each other: the painter's stroke of such a
// ring costs by the edges sharing each pixel row, seconds for the {200/99}
// star selected, so past a count of crossings within the view the shape is
// painted from tiles made off the window's thread; and a contour reaching
// far past the view is stroked by what reaches it. The road is judged by
// the edges the painter stroked on the window's thread, not by time.

#include "desen.h"
#include "evenimente.h"
#include "plansa/plansa_desen_intern.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

using namespace ajutor;

namespace {

// The closed polyline through every k-th of n points on a circle of radius
// 50 about (50, 50).
model::FormaPtr stea(const QString& nume, int n, int k) {
    PuncteText pt;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>((i * k) % n) / n;
        pt.append({QString::number(50 + 50 * std::cos(a), 'g', 17),
                   QString::number(50 + 50 * std::sin(a), 'g', 17), "0"});
    }
    return polilinie(nume, pt, true);
}

class Incrucisari : public DesenTest {
public:
    // Painted, then again once the tiles it asked for have come: the
    // window as the user sees it settle.
    QImage asezata() {
        QImage img = poza();
        if (p->_dale) {
            p->_dale->asteapta();
            img = poza();
        }
        return img;
    }
    int portocalii(const QImage& img) {
        return numara(img, img.rect(),
                      [](QRgb c) { return aproape(c, plansa::CULOARE_SELECTIE, 40); });
    }
};

TEST_F(Incrucisari, SteauaAleasaVineDinDaleLaOriceZoom) {
    pune({stea("S", 200, 99)});
    p->tot();
    asezata();
    // Selected by a click on its middle, where all its edges pass.
    evenimente::clic(p.get(), ecran(50, 50));
    ASSERT_EQ(ed.selectie, QStringList{"S"});
    int facute = 0;
    for (const int ture : {0, 6, 12, 18, 24}) {
        SCOPED_TRACE(ture);
        for (; facute < ture; ++facute) {
            evenimente::rotita(p.get(), ecran(50, 50), QPoint(0, 120));
            poza();
        }
        const size_t laturi = p->laturi_pictor;
        const size_t desenate = p->_dale ? p->_dale->desenate : 0;
        const QImage img = asezata();
        EXPECT_EQ(p->laturi_pictor, laturi);
        ASSERT_TRUE(p->_dale);
        EXPECT_GT(p->_dale->desenate, desenate);
        // Its outline is there, in the selection's colour.
        EXPECT_GT(portocalii(img), 500);
    }
    // Deselected with the key, it goes into the background the same way.
    QTest::keyClick(p.get(), Qt::Key_Escape);
    ASSERT_TRUE(ed.selectie.isEmpty());
    const size_t laturi = p->laturi_pictor;
    const QImage img = asezata();
    EXPECT_EQ(p->laturi_pictor, laturi);
    EXPECT_EQ(portocalii(img), 0);
}

TEST_F(Incrucisari, PutineIncrucisariRamanPictorului) {
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        size_t laturi;
    };
    const std::vector<Caz> cazuri{
        {"rectangle", dreptunghi("R", 0, 0, 100, 100), 4},
        {"{21/2} star, 21 crossings", stea("S", 21, 2), 21},
        {"{11/5} star, 44 crossings", stea("S", 11, 5), 11},
        {"{23/11} star, 230 crossings", stea("S", 23, 11), 23},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        QStringList toate;
        for (const model::FormaPtr& f : ed.doc->forme)
            toate << f->nume;
        if (!toate.isEmpty()) ed.sterge(toate);
        pune({c.f});
        for (const bool aleasa : {false, true}) {
            ed.selecteaza(aleasa ? QStringList{c.f->nume} : QStringList{});
            p->tot();
            const size_t laturi = p->laturi_pictor;
            poza();
            EXPECT_EQ(p->laturi_pictor - laturi, c.laturi) << aleasa;
            EXPECT_TRUE(!p->_dale || p->_dale->cerute == 0) << aleasa;
        }
    }
}

TEST_F(Incrucisari, ConturulCareTreceDeVedereSeTrageDoarCatSeVede) {
    // A {21/2} star zoomed in on one of its tips: two edges reach the view.
    pune({stea("S", 21, 2)});
    ed.selecteaza({"S"});
    p->arata_grila = false;
    const std::vector<Punct2> puncte = ed.calc->contururi(*ed.doc->forma("S"))[0].puncte;
    const Punct2 varf = *std::max_element(puncte.begin(), puncte.end(),
                                          [](Punct2 a, Punct2 b) { return a.x < b.x; });
    p->z = 400;
    p->tx = 400 - varf.x * p->z;
    p->ty = 300 + varf.y * p->z;
    const size_t laturi = p->laturi_pictor;
    const QImage img = poza();
    EXPECT_LE(p->laturi_pictor - laturi, 4u);
    EXPECT_TRUE(!p->_dale || p->_dale->cerute == 0);

    // What shows is what the painter's stroke of the whole ring shows, the
    // join at the tip included.
    QImage ref(img.size(), QImage::Format_RGB32);
    ref.fill(FUNDAL_PLANSA);
    {
        QPainter q(&ref);
        q.setRenderHint(QPainter::Antialiasing);
        q.setTransform(p->transformare());
        QPen pen(plansa::CULOARE_SELECTIE, 2.4);
        pen.setCosmetic(true);
        q.setPen(pen);
        q.drawPolygon(plansa::desen::poligon(ed.calc->contururi(*ed.doc->forma("S"))[0].puncte));
    }
    // Every pixel the whole ring's stroke paints is painted alike, and
    // nothing else is but the node mark beside the tip.
    const QPointF la_varf = ecran(varf.x, varf.y);
    int rele = 0, tras = 0, in_plus = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb a = img.pixel(x, y), b = ref.pixel(x, y);
            if (!aproape(b, FUNDAL_PLANSA, 8)) {
                ++tras;
                rele += diferenta(a, b) > 24;
            } else if (!aproape(a, FUNDAL_PLANSA, 8) &&
                       std::hypot(x - la_varf.x(), y - la_varf.y()) > 16) {
                ++in_plus;
            }
        }
    EXPECT_GT(tras, 1000);
    EXPECT_LT(rele, tras / 100);
    EXPECT_LT(in_plus, 20);
}

// The count as it ran before any shortcut: the reference each decision is
// held to.
bool incrucisate_numarat(const std::vector<geometrie::Contur>& contururi,
                         const std::array<double, 4>& b, size_t limita) {
    std::vector<geometrie::Puncte> bucati;
    for (const geometrie::Contur& c : contururi) {
        const size_t n = c.puncte.size();
        for (size_t i = 0; i + 1 < n + (c.inchisa && n > 2 ? 1 : 0); ++i) {
            const Punct2 p = c.puncte[i], q = c.puncte[(i + 1) % n];
            const double dx = q.x - p.x, dy = q.y - p.y;
            if (const auto t = plansa::desen::in_cutie(p.x, p.y, dx, dy, b))
                bucati.push_back({{p.x + dx * t->first, p.y + dy * t->first},
                                  {p.x + dx * t->second, p.y + dy * t->second}});
        }
    }
    const size_t n = bucati.size();
    if (n * (n - std::min<size_t>(n, 1)) / 2 <= limita) return false;
    const geometrie::Intalniri m = geometrie::intalniri(bucati, 4 * limita + 5 * n + 1);
    return m.depasit || m.incrucisari > 4 * limita;
}

// Outlines of every kind the canvas meets, degenerate ones too: the kind's
// name and whether it ever needs the full count.
struct Familie {
    const char* nume;
    bool netede; // no crossings, pieces' boxes seldom meeting
};
std::vector<geometrie::Contur> din_familie(int k, std::mt19937& g) {
    std::uniform_real_distribution<double> u(0, 1);
    const auto cerc = [&](int n, double r, double zgomot, Punct2 c) {
        geometrie::Contur o{{}, true};
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            const double rr = r * (1 + zgomot * (u(g) - 0.5));
            o.puncte.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
        }
        return o;
    };
    const int n = 24 + static_cast<int>(u(g) * 3000);
    switch (k) {
    case 0: // a traced blob
        return {cerc(n, 5 + 50 * u(g), 0.2 / n, {u(g) * 100, u(g) * 100})};
    case 1: { // a traced pattern: many small rings side by side, touching
        std::vector<geometrie::Contur> r;
        for (int i = 0; i < 40; ++i)
            r.push_back(cerc(30, 1, 0.01, {2.1 * (i % 8), 2.1 * (i / 8)}));
        return r;
    }
    case 2: { // a comb: long edges stacked, boxes meeting along x only
        geometrie::Contur o;
        for (int i = 0; i < n / 2; ++i) {
            o.puncte.push_back({i % 2 ? 100.0 : 0.0, static_cast<double>(i)});
            o.puncte.push_back({i % 2 ? 0.0 : 100.0, static_cast<double>(i)});
        }
        return {o};
    }
    case 3: { // a star {n/k}
        geometrie::Contur o{{}, true};
        const int m = 24 + static_cast<int>(u(g) * 300), pas = 1 + static_cast<int>(u(g) * (m / 2));
        for (int i = 0; i < m; ++i) {
            const double a = 2 * std::numbers::pi * ((i * pas) % m) / m;
            o.puncte.push_back({50 + 50 * std::cos(a), 50 + 50 * std::sin(a)});
        }
        return {o};
    }
    case 4: { // back and forth along one line: overlaps, no crossing
        geometrie::Contur o{{}, u(g) < 0.5};
        for (int i = 0; i < 40 + n / 10; ++i)
            o.puncte.push_back({i % 2 ? 10.0 + u(g) : u(g), 0});
        return {o};
    }
    case 5: { // a scribble in a small box
        geometrie::Contur o{{}, u(g) < 0.5};
        for (int i = 0; i < 24 + n / 20; ++i)
            o.puncte.push_back({u(g) * 10, u(g) * 10});
        return {o};
    }
    case 6: { // repeated points, lone points, two-point rings
        std::vector<geometrie::Contur> r;
        for (int i = 0; i < 60; ++i) {
            geometrie::Contur o{{}, u(g) < 0.5};
            const Punct2 p{std::floor(u(g) * 4), std::floor(u(g) * 4)};
            const int m = static_cast<int>(u(g) * 4);
            for (int j = 0; j < m; ++j)
                o.puncte.push_back(u(g) < 0.5 ? p : Punct2{std::floor(u(g) * 4), p.y});
            r.push_back(o);
        }
        return r;
    }
    case 7: { // a value that is no number, or an infinite one
        geometrie::Contur o = cerc(n, 20, 0, {0, 0});
        const double rau[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
        o.puncte[static_cast<size_t>(u(g) * (n - 1))].x = rau[static_cast<int>(u(g) * 3)];
        return {o};
    }
    default: { // very large and very small coordinates
        const double s = u(g) < 0.5 ? 1e300 : 1e-300;
        geometrie::Contur o = cerc(n, 1, 0.2 / n, {0, 0});
        for (Punct2& q : o.puncte)
            q = {q.x * s, q.y * s};
        return {o};
    }
    }
}

TEST(IncrucisariNumar, ScurtaturaNuSchimbaNicioDecizie) {
    const Familie familii[] = {{"blob", true},        {"pattern", true},     {"comb", true},
                               {"star", false},       {"overlaps", false},   {"scribble", false},
                               {"degenerate", false}, {"not finite", false}, {"far scale", true}};
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::mt19937 g(20261231);
    std::uniform_real_distribution<double> u(-20, 120);
    size_t baleieri_netede = 0, baleieri = 0, adevarate = 0, cazuri = 0;
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(familii[k].nume);
        for (int caz = 0; caz < 40; ++caz) {
            const std::vector<geometrie::Contur> c = din_familie(k, g);
            const double x0 = u(g), y0 = u(g);
            const std::array<double, 4> cutii[] = {{-inf, -inf, inf, inf},
                                                   {x0, y0, x0 + 30, y0 + 30}};
            for (const std::array<double, 4>& b : cutii)
                for (const size_t limita : {size_t{4}, plansa::INTALNIRI_DALE}) {
                    size_t n = 0;
                    const bool da = plansa::desen::se_incruciseaza(c, b, limita, &n);
                    ASSERT_EQ(da, incrucisate_numarat(c, b, limita)) << caz << " " << limita;
                    (familii[k].netede && limita == plansa::INTALNIRI_DALE ? baleieri_netede
                                                                           : baleieri) += n;
                    adevarate += da;
                    ++cazuri;
                }
        }
    }
    // Both answers were met, and at the canvas's limit outlines that never
    // cross needed no count.
    EXPECT_GT(adevarate, cazuri / 10);
    EXPECT_GT(baleieri, 0U);
    EXPECT_EQ(baleieri_netede, 0U);
}

} // namespace
