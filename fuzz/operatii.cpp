// The shaping operations and the offset contour over a few shapes the bytes
// draw (rectangles, circles, discs of two half circles and bulged polylines
// with holes, on a quarter-millimetre grid so that they touch and run along
// each other, or off it, placed far from the origin and turned): only an Eroare
// escapes, and every record that comes back passes the judge of the
// touching tests: sound rings read back as the program reads them, covering
// what GEOS makes of the same areas.
//
// Bytes: operation, place, contour distance and joins, shape count; then
// per shape its kind and numbers (see `forma`).

#include "baza/eroare.h"
#include "comun.h"
#include "judecator.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace {

using ajutor::Desen;

const QStringList OPERATII{"weld",  "trim",    "intersect",   "simplify", "fata",
                           "spate", "margine", "contur_grup", "contur"};

struct Octeti {
    const uint8_t* d;
    size_t n;
    size_t k = 0;
    // Past the end every byte reads 0.
    uint8_t u() { return k < n ? d[k++] : 0; }
    // Grid coordinates a quarter millimetre apart within 32 mm of the
    // middle; for a shape whose kind byte has its top bit, a thousandth
    // apart, off the 4-decimal texts' grid.
    bool fin = false;
    double coord() {
        if (!fin) return static_cast<int8_t>(u()) / 4.0;
        const int hi = u();
        return static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | u())) / 1024.0;
    }
    double marime() {
        if (!fin) return u() / 4.0;
        const int hi = u();
        return (hi << 8 | u()) / 1024.0;
    }
    // Most segments straight; the rest arcs up to a half circle either way.
    double bulge() {
        const int b = u();
        return b < 160 ? 0.0 : (b - 207) / 48.0;
    }
};

struct Loc {
    double unghi = 0;
    Punct2 deplasare{0, 0};
    Punct2 operator()(double x, double y) const {
        const double c = std::cos(unghi), s = std::sin(unghi);
        return {deplasare.x + c * x - s * y, deplasare.y + s * x + c * y};
    }
};

std::vector<Punct3> varfuri(Octeti& o, const Loc& l, int min, int mod) {
    const int k = min + o.u() % mod;
    std::vector<Punct3> v;
    for (int i = 0; i < k; ++i) {
        const double x = o.coord(), y = o.coord();
        const Punct2 p = l(x, y);
        v.push_back({p.x, p.y, o.bulge()});
    }
    return v;
}

// One shape; a rectangle that is turned is drawn as its four corners.
model::FormaPtr forma(Octeti& o, const Loc& l, const QString& nume) {
    const uint8_t tip = o.u();
    o.fin = (tip & 0x80) != 0;
    switch (tip % 4) {
    case 0: {
        const double x = o.coord(), y = o.coord(), w = o.marime(), h = o.marime();
        const double r = (o.u() % 16) / 2.0;
        if (l.unghi == 0)
            return ajutor::dreptunghi(nume, x + l.deplasare.x, y + l.deplasare.y, w, h, r);
        std::vector<Punct3> v;
        const std::array<Punct2, 4> colturi{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
        for (const Punct2& c : colturi) {
            const Punct2 p = l(c.x, c.y);
            v.push_back({p.x, p.y, 0});
        }
        return ajutor::polilinie(nume, v, true);
    }
    case 1: {
        const double x = o.coord(), y = o.coord();
        const Punct2 c = l(x, y);
        return ajutor::cerc(nume, c.x, c.y, o.marime());
    }
    case 2: {
        // A disc of two half circles from p through the point opposite c.
        const double cx = o.coord(), cy = o.coord(), px = o.coord(), py = o.coord();
        const Punct2 p = l(px, py), q = l(2 * cx - px, 2 * cy - py);
        return ajutor::polilinie(nume, {{p.x, p.y, 1}, {q.x, q.y, 1}}, true);
    }
    default: {
        const std::vector<Punct3> contur = varfuri(o, l, 3, 10);
        std::vector<std::vector<Punct3>> gauri;
        for (int g = o.u() % 3; g > 0; --g)
            gauri.push_back(varfuri(o, l, 2, 6));
        return ajutor::polilinie(nume, contur, true, gauri);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    using namespace judecator;
    Octeti o{date, n < 1024 ? n : 1024};
    const QString op = OPERATII[o.u() % OPERATII.size()];
    const uint8_t b_loc = o.u();
    constexpr double DEPARTE[4]{0, 1e3, 1e5, 1e6};
    Loc loc;
    loc.deplasare = {DEPARTE[b_loc % 4], DEPARTE[b_loc % 4]};
    if (b_loc & 4) loc.unghi = o.u() * 2 * std::numbers::pi / 256;
    const uint8_t b_contur = o.u();
    const double distanta = 0.25 * (1 + (b_contur & 15));
    const bool exterior = (b_contur & 16) == 0, rotund = (b_contur & 32) == 0;
    const int cate = 1 + o.u() % 5;

    Desen d;
    QList<model::FormaPtr> sel;
    for (int i = 0; i < cate; ++i)
        sel.append(d.adauga(forma(o, loc, QString("P%1").arg(i))));

    QList<model::FormaPtr> noi;
    try {
        if (op == "contur")
            noi = operatii::contur(*sel[0], d.calc(), distanta, 1, exterior, rotund);
        else if (op == "contur_grup")
            noi = operatii::contur_grup(sel, d.calc(), distanta, 1, exterior, rotund);
        else
            noi = operatii::booleana(op, sel, d.calc()).noi;
    } catch (const Eroare&) {
        return 0;
    }

    // A rectangle's or circle's own contour is a formula over it: read back
    // only beside its source, which the judge does not do.
    if (op == "contur" && sel[0]->tip != "polilinie") return 0;
    std::string gres;
    try {
        geos::Geometrie g;
        for (const auto& f : sel)
            if (!operatii::poligon(*f, d.calc())) return 0; // no area to judge by
        const double s = exterior ? distanta : -distanta;
        if (op == "contur")
            g = contur_asteptat(operatii::poligon(*sel[0], d.calc()).get(), s, rotund);
        else if (op == "contur_grup") {
            // The union the engine buffers, taken once: GEOS's mitred buffer
            // of the same area differs with where its rings start, and a
            // union of that union starts them elsewhere (1.37 mm2 of spikes
            // at micrometre bulges).
            std::vector<geos::Geometrie> a;
            for (const auto& f : sel)
                if (operatii::e_inchisa(*f)) a.push_back(operatii::poligon(*f, d.calc()));
            g = contur_asteptat(rezultate("weld", a).front().get(), s, rotund);
        } else
            g = asteptat(op, sel, d.calc());
        gres = judeca(noi, g.get());
    } catch (const Eroare&) {
        return 0; // GEOS could not judge it
    }
    if (!gres.empty()) std::fprintf(stderr, "%s: %s\n", qPrintable(op), gres.c_str());
    QV_CERE(gres.empty());
    return 0;
}
