// Reading STL models: agreement with numpy-stl on its own files, the binary
// form decided by the size alone, the ASCII scanner equal to its pattern,
// values that are not finite numbers, and the six up sides.

#include "stl_ajutor.h"

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using namespace stl_ajutor;
using import_stl::citeste;
using import_stl::citeste_date;
using import_stl::EroareStl;

namespace {

// The message of the error the bytes give, or nothing when they read.
std::optional<std::string> eroare(const QByteArray& b) {
    // Only EroareStl is caught; any other exception goes on and fails the test. Bytes that read
    // well give nullopt, which equals no message, so a comparison with an expected text fails when
    // no error was raised.
    try {
        citeste_date(b);
    } catch (const EroareStl& e) {
        return e.mesaj().toStdString();
    }
    return std::nullopt;
}

// Every coordinate here is exact in float32. The binary form stores floats, so the triangles can
// be compared for equality after a round trip.
const Triunghiuri DOUA = {{Varf{0, 0, 0}, {1, 0, 0}, {0, 1, 1}},
                          {Varf{1, 1, 2}, {-1.5, 0.25, 3}, {4, 5, 6}}};

} // namespace

TEST(Stl, CitireaAcordaCuJudecatorul) {
    QTemporaryDir d;
    // fixturi has to run first: it puts the files into the folder that citeste reads from below.
    // The size is an ASSERT, since an empty list would let the loop pass without checking
    // anything.
    const auto fix = fixturi(d.path());
    ASSERT_EQ(fix.size(), 5u);
    for (const Fixtura& f : fix) {
        SCOPED_TRACE(f.fisier.toStdString());
        const Triunghiuri t = citeste(d.filePath(f.fisier));
        EXPECT_EQ(t.size(), f.n);
        // Starting from the infinities lets the first vertex set both ends. A file that gave no
        // vertices would keep them and fail the comparison with the judge's box.
        std::array<double, 3> mn{INFINITY, INFINITY, INFINITY}, mx{-INFINITY, -INFINITY, -INFINITY};
        for (const Triunghi& tr : t)
            for (const Varf& v : tr) {
                const double c[3] = {v.x, v.y, v.z};
                for (int a = 0; a < 3; ++a) {
                    mn[a] = std::min(mn[a], c[a]);
                    mx[a] = std::max(mx[a], c[a]);
                }
            }
        // The judge holds float32: the ASCII values differ in their last bits.
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(mn[a], f.min[a], 1e-5);
            EXPECT_NEAR(mx[a], f.max[a], 1e-5);
        }
    }
}

TEST(Stl, FormaBinaraSeVedeDinMarime) {
    const QByteArray doua = binar(DOUA);
    // 80 bytes of header and 4 of count, then 50 for each triangle: 84 + 2 * 50 = 184. This
    // equality between size and count is the whole test for the binary form.
    ASSERT_EQ(doua.size(), 84 + 100);
    EXPECT_EQ(citeste_date(doua), DOUA);
    // "solid" in the header does not make it text.
    EXPECT_EQ(citeste_date(binar(DOUA, "solid cube")), DOUA);
    // 84 bytes with a count of 0: binary, without triangles.
    EXPECT_TRUE(citeste_date(binar({})).empty());

    // Bytes that pass for a text file whose size matches its count.
    QByteArray text = "vertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\n";
    // Padding to 80 bytes makes the text fill the header exactly, so the count lands at offset 80.
    // Its length of 4 is given because the literal contains zero bytes. mid(84) adds just the 50
    // byte record, for 134 in all. Read as text, these bytes would give the vertices 1 to 9
    // instead of DOUA[1].
    text.append(80 - text.size(), ' ');
    text += QByteArray("\x01\0\0\0", 4);
    text += binar({DOUA[1]}).mid(84);
    EXPECT_EQ(citeste_date(text), Triunghiuri{DOUA[1]});

    // Not binary by their size: read as text, where nothing matches.
    const struct {
        const char* caz;
        QByteArray b;
    } ascii[] = {
        {"one byte more", doua + 'x'},
        {"cut short", doua.left(doua.size() - 1)},
        {"a count that lies", binar(DOUA, "binary", 0xFFFFFFFFu)},
        // 84 + 50 n equals the size in 32 bits only.
        {"a count that wraps around", binar(DOUA, "binary", 2u + (1u << 31))},
        {"83 bytes", QByteArray(83, '\0')},
    };
    // A size that does not fit is no error of its own; the bytes go to the text scanner, which
    // finds nothing. For the count 2 + 2^31 the full size is 184 + 25 * 2^32, which cut to 32 bits
    // is 184, the real size. The sum must therefore be done in a wider type.
    for (const auto& c : ascii)
        EXPECT_EQ(eroare(c.b), "no triangles") << c.caz;
}

TEST(Stl, TextulSeCitesteCaTiparul) {
    using V = std::vector<Varf>;
    // Flattens the triangles into one list of vertices, so the cases can show which matches were
    // kept and in what order.
    const auto varfuri = [](const QByteArray& b) {
        V r;
        for (const Triunghi& t : citeste_date(b))
            r.insert(r.end(), t.begin(), t.end());
        return r;
    };
    // The scanner looks for the word vertex followed by three numbers and ignores the rest of the
    // STL grammar. Each three matches make a triangle, wherever facets begin or end, so seven
    // vertices give two triangles. A vertex that does not match, such as "1,5 2 3" or "inf 0 0",
    // is skipped without an error and does not break the grouping.
    const struct {
        const char* caz;
        QByteArray text;
        V asteptat;
    } cazuri[] = {
        {"the 7th vertex is dropped",
         "solid x\nfacet normal 0 0 1\nouter loop\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\n"
         "endloop\nendfacet\nvertex 1 1 1\nvertex 2 2 2\nvertex 3 3 3\nvertex 9 9 9\nendsolid\n",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
        {"no line structure, starts inside a word, any whitespace",
         "xvertex\t1\n2\r\n3 vertex  4\v5\f6vertex 7 8 9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"upper case and foreign characters do not match; grouping goes on",
         "VERTEX 0 0 0\nvertex 1 2 3\nvertex 1,5 2 3\nvertex inf 0 0\nvertex 4 5 6\nvertex 7 8 9",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"a failed match is searched again after its start",
         "vertex vertex 1 2 3 vertex 4 5 vertex 4 5 6 vertex 7 8 9",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"number forms", "vertex .5 5. +1E+05 vertex -0.25e-1 1e2 -3\nvertex 0 -0 +0.0",
         {{0.5, 5, 100000}, {-0.025, 100, -3}, {0, 0, 0}}},
        {"below the range: zero or the subnormal", "vertex 1e-999 -1e-999 4e-324 vertex 0 0 0 vertex 1 1 1",
         {{0, 0, 4.9406564584124654e-324}, {0, 0, 0}, {1, 1, 1}}},
        {"bytes of 128 and above are dropped first",
         "ver\xc3\xa9tex 1\xff.5 2 3\nvertex 4 5 6\nvertex 7 8 9", {{1.5, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(varfuri(c.text), c.asteptat) << c.caz;
    // The sign of a zero below the range is kept.
    EXPECT_TRUE(std::signbit(varfuri("vertex -1e-999 0 0 vertex 0 0 0 vertex 0 0 0")[0].x));

    // These values are made of characters a number may contain, so they match the pattern and fail
    // only when converted, which is an error and not a skip. Overflow is refused too, while 1e-999
    // above reads as zero. A long value is cut in the message.
    const struct {
        QByteArray valoare;
        const char* mesaj;
    } rele[] = {
        {"+-1", "could not convert string to float: '+-1'"},
        {"1e", "could not convert string to float: '1e'"},
        {".", "could not convert string to float: '.'"},
        {"1.2.3", "could not convert string to float: '1.2.3'"},
        {"--1", "could not convert string to float: '--1'"},
        {"e5", "could not convert string to float: 'e5'"},
        {"1e999", "coordinate is not a finite number: '1e999'"},
        {"-1E+400", "coordinate is not a finite number: '-1E+400'"},
        {"1" + QByteArray(400, '0'), "coordinate is not a finite number: '1000000000000000000000000000000000000000...'"},
    };
    // The bad value sits in the second of three vertices, so the triangle is complete and its
    // values do get converted.
    for (const auto& r : rele)
        EXPECT_EQ(eroare("vertex 0 0 0\nvertex 1 " + r.valoare + " 2\nvertex 3 4 5\n"), r.mesaj)
            << r.valoare.toStdString();
    // Fewer than three matches: no triangles, whatever the values hold.
    EXPECT_EQ(eroare("vertex 0 0 0\nvertex 1 2 3\n"), "no triangles");
    // The same "1.2.3" gives no conversion error here: with two matches there is no triangle, and
    // that is reported first.
    EXPECT_EQ(eroare("vertex 0 0 0\nvertex 1.2.3 2 3\n"), "no triangles");
    EXPECT_EQ(eroare(""), "no triangles");
}

TEST(Stl, CoordonateNefiniteInBinar) {
    for (const double rau : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL}) {
        Triunghiuri t = DOUA;
        // The third vertex of the second triangle. The message counts triangles from 1, so index 1
        // is reported as triangle 2.
        t[1][2].y = rau;
        EXPECT_EQ(eroare(binar(t)), "coordinate is not a finite number (triangle 2)");
    }
}

TEST(Stl, FisierulCareNuSeCiteste) {
    QTemporaryDir d;
    try {
        citeste(d.filePath("lipsa.stl"));
        ADD_FAILURE() << "a missing file read";
    } catch (const EroareStl& e) {
        EXPECT_FALSE(e.mesaj().isEmpty());
    }
    // A folder exists but cannot be read as a file, and it must end in the same error type as a
    // missing path.
    EXPECT_THROW(citeste(d.path()), EroareStl);
}

TEST(Stl, CeleSaseOrientariSuntRotatii) {
    // The first vertex has three different sizes, 1, 2 and 3, so its image shows where each axis
    // went and with which sign.
    const Triunghiuri unu = {{Varf{1, 2, 3}, {1, 0, 0}, {0, 1, 0}}};
    const struct {
        const char* sus;
        Varf v;
    } randuri[] = {{"z+", {1, 2, 3}},  {"z-", {1, -2, -3}}, {"y+", {1, -3, 2}},
                   {"y-", {1, 3, -2}}, {"x+", {2, 3, 1}},   {"x-", {-2, 3, -1}}};
    ASSERT_EQ(import_stl::AXE().size(), 6);
    for (size_t i = 0; i < std::size(randuri); ++i) {
        const auto& r = randuri[i];
        // The rows stand in the order of AXE, so this fixes the order of the list as well as its
        // names.
        EXPECT_EQ(import_stl::AXE()[static_cast<qsizetype>(i)], r.sus);
        const Triunghiuri t = import_stl::orienteaza(unu, r.sus);
        EXPECT_EQ(t[0][0], r.v) << r.sus;
        // The images of the unit vectors: a rotation has determinant +1.
        const Triunghiuri e =
            import_stl::orienteaza({{Varf{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, r.sus);
        const auto& [a, b, c] = e[0];
        // a, b and c are the images of the x, y and z axes. For "y+" they are (1, 0, 0), (0, 0, 1)
        // and (0, -1, 0), which gives 1. A mirror image would give -1 and turn the triangles
        // inside out. The entries are 0, 1 or -1, so the comparison can be exact.
        const double det = a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                           a.z * (b.x * c.y - b.y * c.x);
        EXPECT_EQ(det, 1.0) << r.sus;
    }
    // orienteaza returns new triangles and leaves its input as it was. A side without a sign, such
    // as "z", is refused and not taken as "z+".
    EXPECT_EQ(unu[0][0], (Varf{1, 2, 3}));
    EXPECT_THROW(import_stl::orienteaza(unu, "z"), EroareStl);
}
