#include "ajutor_cam.h"

#include <gtest/gtest.h>

namespace cam_test {

namespace {

void adauga_inel(const GEOSGeometry* r, bg::model::ring<PunctB, false, true>& out) {
    for (const Punct2& p : geos::puncte(r))
        out.push_back(pb(p));
}

} // namespace

void aproape(Punct2 a, Punct2 b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

MultiB multi_b(const trasee::Arie& a) {
    MultiB m;
    for (const trasee::Arie& p : trasee::poligoane(a)) {
        PoligonB q;
        adauga_inel(geos::exterior(p.get()), q.outer());
        for (int i = 0; i < geos::numar_gauri(p.get()); ++i) {
            q.inners().emplace_back();
            adauga_inel(geos::gaura(p.get(), i), q.inners().back());
        }
        bg::correct(q);
        m.push_back(q);
    }
    return m;
}

trasee::Arie regiune(const trasee::Inel& ext, const std::vector<trasee::Inel>& gauri) {
    QList<QList<Punct2>> g;
    for (const auto& h : gauri)
        g.append(QList<Punct2>(h.begin(), h.end()));
    return trasee::arie(geos::poligon(QList<Punct2>(ext.begin(), ext.end()), g));
}

trasee::Inel cerc_poligon(double cx, double cy, double r, int n) {
    trasee::Inel c;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * PI * i / n;
        c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.push_back(c.front());
    return c;
}

std::vector<Punct3> dreptunghi_rotunjit(double x0, double y0, double w, double h, double r) {
    const double b = std::tan(PI / 8);
    const double x1 = x0 + w, y1 = y0 + h;
    if (r <= 0) return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    return {{x0 + r, y0, 0}, {x1 - r, y0, b}, {x1, y0 + r, 0}, {x1, y1 - r, b},
            {x1 - r, y1, 0}, {x0 + r, y1, b}, {x0, y1 - r, 0}, {x0, y0 + r, b}};
}

QString refuz(const std::function<void()>& f) {
    try {
        f();
    } catch (const operatii::EroareArgument& e) {
        return e.mesaj();
    }
    return {};
}

std::vector<Pas> reia(const trasee::Miscari& m, const trasee::Poz& start) {
    std::vector<Pas> r;
    trasee::Poz p = start;
    for (const trasee::Miscare& x : m) {
        Pas pas{x, p, 0};
        if (x.fel == 'a') {
            const double r0 = std::hypot(p.x - x.cx, p.y - x.cy);
            const double r1 = std::hypot(x.x - x.cx, x.y - x.cy);
            EXPECT_NEAR(r0, r1, 1e-9) << "arc " << r.size() << " does not start on its circle";
            double a0 = std::atan2(p.y - x.cy, p.x - x.cx), a1 = std::atan2(x.y - x.cy, x.x - x.cx);
            double d = x.orar ? a0 - a1 : a1 - a0;
            d = std::fmod(std::fmod(d, 2 * PI) + 2 * PI, 2 * PI);
            if (d < 1e-12) d = 2 * PI;
            pas.lungime_xy = r1 * d;
        } else {
            pas.lungime_xy = std::hypot(x.x - p.x, x.y - p.y);
        }
        r.push_back(pas);
        p = {x.x, x.y, x.z};
    }
    return r;
}

void z_liniar(const std::vector<Pas>& pasi, std::size_t i0, std::size_t i1, double z0, double z1,
              double tol) {
    double tot = 0;
    for (std::size_t i = i0; i < i1; ++i)
        tot += pasi[i].lungime_xy;
    ASSERT_GT(tot, 0);
    EXPECT_NEAR(pasi[i0].de_la.z, z0, tol);
    double s = 0;
    for (std::size_t i = i0; i < i1; ++i) {
        s += pasi[i].lungime_xy;
        EXPECT_NEAR(pasi[i].m.z, z0 + (z1 - z0) * s / tot, tol) << "move " << i;
    }
}

std::vector<Punct3D> esantioane(const std::vector<Pas>& pasi, double pas_grade) {
    std::vector<Punct3D> r;
    for (const Pas& p : pasi) {
        const trasee::Miscare& m = p.m;
        if (m.fel != 'a') {
            r.push_back({m.x, m.y, m.z});
            continue;
        }
        const double rr = std::hypot(m.x - m.cx, m.y - m.cy);
        const double a0 = std::atan2(p.de_la.y - m.cy, p.de_la.x - m.cx);
        const double sweep = p.lungime_xy / rr;
        const int n = std::max(1, static_cast<int>(std::ceil(sweep * 180 / PI / pas_grade)));
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            const double a = a0 + (m.orar ? -1 : 1) * sweep * t;
            r.push_back({m.cx + rr * std::cos(a), m.cy + rr * std::sin(a),
                         p.de_la.z + (m.z - p.de_la.z) * t});
        }
    }
    return r;
}

} // namespace cam_test
