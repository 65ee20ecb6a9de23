// One path of very many subpaths: its shapes are counted before any is made,
// so a path past the shape limit is refused with little more memory than
// its points, SVG and PDF alike. The count stops early on rings whose boxes
// touch no other's, which nothing can hold.

#include "comun/ostil_vector.h"
#include "comun/varf_alocat.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_inele.h"
#include "vector_ajutor.h"

#include <gtest/gtest.h>
#include <random>

using geometrie::Varfuri;
using import_vector::_departe_de_toate;

namespace {

// Rings of every kind the readers make (sharp, with arcs, with control
// points) placed on a half-unit grid, so their boxes are exact in any
// precision, crowded or spread as `loc` says.
std::vector<Varfuri> inele(std::mt19937& g, int n, double loc) {
    std::uniform_int_distribution<int> poz(0, static_cast<int>(loc * 2));
    std::uniform_int_distribution<int> lat(1, 8);
    std::vector<Varfuri> r;
    for (int i = 0; i < n; ++i) {
        const double x = poz(g) / 2.0, y = poz(g) / 2.0, w = lat(g) / 2.0, h = lat(g) / 2.0;
        switch (g() % 3) {
        case 0:
            r.push_back({{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}});
            break;
        case 1: // a half disc bulging below its chord
            r.push_back({{x + w, y + h / 2, 1}, {x, y + h / 2, 0}});
            break;
        default:
            r.push_back({{x, y, 0}, {x + w, y, geometrie::BEZ}, {x + w, y + h, geometrie::BEZ},
                         {x, y + h, 0}});
        }
    }
    return r;
}

// The box a ring cannot leave: its true one, or its control points' for a
// curve.
geometrie::Cutie cutie(const Varfuri& v) {
    if (!geometrie::are_bezier(v))
        return geometrie::cutie(model::POLILINIE, {{"x", 0.0}, {"y", 0.0}}, v, true);
    geometrie::Cutie b{v[0].x, v[0].y, v[0].x, v[0].y};
    for (const Punct3& q : v)
        b = {std::min(b[0], q.x), std::min(b[1], q.y), std::max(b[2], q.x), std::max(b[3], q.y)};
    return b;
}

// Against every pair of boxes, and against which rings the grouping finds
// held by none: the count is exact, stops only past its bound, and each ring
// it counts is a shape of its own.
TEST(SubcaiMulte, InelePeCareNimicNuLeTine) {
    std::mt19937 g(8);
    for (const double loc : {20.0, 200.0, 2000.0}) {
        const std::vector<Varfuri> v = inele(g, 400, loc);
        std::vector<const Varfuri*> p;
        for (const Varfuri& x : v)
            p.push_back(&x);
        std::vector<geometrie::Cutie> c;
        for (const Varfuri& x : v)
            c.push_back(cutie(x));
        const import_vector::Cuib cuib = import_vector::_cuib(p);
        int64_t singure = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            bool atinsa = false;
            for (size_t j = 0; j < v.size() && !atinsa; ++j)
                atinsa = j != i && c[i][0] <= c[j][2] && c[j][0] <= c[i][2] &&
                         c[i][1] <= c[j][3] && c[j][1] <= c[i][3];
            if (atinsa) continue;
            ++singure;
            EXPECT_EQ(cuib.adancime[i], 0) << "ring " << i << " at " << loc;
        }
        SCOPED_TRACE(loc);
        EXPECT_EQ(_departe_de_toate(p), singure);
        if (singure > 10) {
            EXPECT_GT(_departe_de_toate(p, singure / 2), singure / 2);
        }
        EXPECT_EQ(_departe_de_toate(p, singure), singure);
    }
}

class SubcaiMulteFisiere : public vector_ajutor::FisiereTemporare {};

// A million squares in one path, SVG or PDF, on a grid or in one row:
// refused at the shape limit, before the shapes, within 300 MB of the
// allocator's (they took 1.9 GB and 420 MB built first). Fewer come in whole.
TEST_F(SubcaiMulteFisiere, RefuzateLaLimitaInainteDeForme) {
    QByteArray rand;
    for (int i = 0; i < 1'000'000; ++i)
        rand += QByteArray::number(i * 2) + " 0 1 1 re\n";
    const struct {
        const char* nume;
        QByteArray fisier;
    } cazuri[] = {
        {"t.svg", ostil_vector::subcai_svg(1'000'000)},
        {"t.pdf", ostil_vector::subcai_pdf(1'000'000)},
        {"t.pdf", ostil_vector::pagina_flate(rand + "f\n")},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const QString cale = scrie(c.fisier, QString::fromLatin1(c.nume));
        QString mesaj;
        const size_t varf = varf_alocat::peste([&] {
            model::Document doc(QList<model::Layer>{});
            try {
                import_vector::citeste(cale, doc);
            } catch (const model::EroareFisier& e) {
                mesaj = e.mesaj();
            }
            EXPECT_TRUE(doc.forme.isEmpty());
        });
        EXPECT_EQ(mesaj, QString::fromLatin1(c.nume) +
                             " is too large to import: more than 200000 shapes.");
        if (varf_alocat::masurabil) {
            EXPECT_LT(varf, size_t(300) << 20);
        }
    }
    for (const auto& [nume, fisier] :
         {std::pair{"mic.svg", ostil_vector::subcai_svg(20000)},
          std::pair{"mic.pdf", ostil_vector::subcai_pdf(20000)}}) {
        const import_vector::CitireForme r =
            nume == std::string("mic.svg")
                ? import_vector::_citeste_svg(scrie(fisier, QString::fromLatin1(nume)))
                : import_vector::_citeste_pdf(scrie(fisier, QString::fromLatin1(nume)));
        EXPECT_EQ(r.forme.size(), 20000) << nume;
        EXPECT_TRUE(r.sarite.empty()) << nume;
    }
}

} // namespace
