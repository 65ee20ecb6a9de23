// viewBoxes as librsvg reads them: the first four numbers of four or more,
// a box of no size disregarded at the root and drawing nothing inside, and
// one it cannot read (fewer than four numbers, a negative size, a piece
// that is no number) drawing nothing. At the root, which places everything,
// such a box refuses the file in words; inside, it leaves its element out.
// What is passed over is counted.

#include "comun/judecatori.h"
#include "limbi/limbi.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <gtest/gtest.h>

using namespace judecatori;
using vector_ajutor::pictat;

namespace {

const QString PARTI = QStringLiteral("parts that cannot be read");

QByteArray pagina(const QByteArray& vb, const QByteArray& corp = {}) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300mm\" height=\"300mm\" viewBox=\"" +
           vb +
           "\"><rect x=\"10\" y=\"10\" width=\"40\" height=\"30\" fill=\"#0000ff\"/><rect x=\"60\" "
           "y=\"60\" width=\"60\" height=\"60\" fill=\"#008000\"/>" +
           corp + "</svg>";
}

class SvgVedere : public vector_ajutor::FisiereTemporare {};

TEST_F(SvgVedere, RadacinaCaLibrsvg) {
    const struct {
        const char* vb;
        double x; // where the blue rectangle's left edge comes, in mm
        int parti;
    } desenate[] = {
        {"0 0 300 300", 10, 0},           {"0 0 300 300 7", 10, 1},
        {"0,0,300,300,7,8", 10, 1},       {"0 0 150 150 150", 20, 1},
        {"0 0 0 300", 10 * 25.4 / 96, 1}, {"0 0 300 0", 10 * 25.4 / 96, 1},
    };
    for (const auto& c : desenate) {
        SCOPED_TRACE(c.vb);
        const QString cale = scrie(pagina(c.vb), QStringLiteral("t.svg"));
        const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
        ASSERT_EQ(r.forme.size(), 2);
        EXPECT_NEAR(camp(r.forme[0], "x").toDouble(), c.x, 1e-4);
        EXPECT_EQ(r.sarite.valoare(limbi::tr(PARTI), 0), c.parti);
        const QImage lor = din_svg(cale);
        const QImage noi = pictat(cale, lor.size(), 300);
        EXPECT_TRUE(aceeasi_cerneala(noi, lor));
        EXPECT_TRUE(aceleasi_culori(noi, lor));
    }
    // librsvg draws nothing of these; the file is refused, saying why.
    const struct {
        const char* vb;
        const char* motiv;
    } refuzate[] = {
        {"0 0 300", "holds fewer than four numbers"}, {"0 0", "holds fewer than four numbers"},
        {"300", "holds fewer than four numbers"},     {"0 0 -300 300", "has a negative size"},
        {"0 0 300 -300 7", "has a negative size"},    {"0 0 300 zz", "zz is not a number"},
    };
    for (const auto& c : refuzate) {
        SCOPED_TRACE(c.vb);
        const QString cale = scrie(pagina(c.vb), QStringLiteral("t.svg"));
        const std::vector<char> m = masca(din_svg(cale));
        EXPECT_EQ(std::count(m.begin(), m.end(), 1), 0);
        try {
            import_vector::_citeste_svg(cale);
            ADD_FAILURE() << "read";
        } catch (const model::EroareFisier& e) {
            EXPECT_TRUE(e.mesaj().contains(QLatin1String(c.motiv))) << e.mesaj().toStdString();
            EXPECT_TRUE(e.mesaj().contains(QStringLiteral("t.svg"))) << e.mesaj().toStdString();
        }
    }
    const QString fisier = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/i_viewbox_three.svg");
    try {
        import_vector::_citeste_svg(fisier);
        ADD_FAILURE() << "read";
    } catch (const model::EroareFisier& e) {
        EXPECT_EQ(e.mesaj(), QStringLiteral("i_viewbox_three.svg is not a readable SVG file: its "
                                            "viewBox \"0 0 300\" holds fewer than four numbers"));
    }
}

// A nested svg and a symbol with the same forms of box: drawn as librsvg
// draws them, what is passed over counted.
TEST_F(SvgVedere, InterioareCaLibrsvg) {
    const struct {
        const char* vb;
        int interioare; // squares of the nested svg and the symbol that come in
        int parti;
    } cazuri[] = {
        {"0 0 10 10", 2, 0},  {"0 0 10 10 7", 2, 2}, {"0 0 10", 1, 2},
        {"0 0 -10 10", 1, 2}, {"0 0 10 zz", 1, 2},   {"", 1, 1},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.vb);
        const QByteArray vb = c.vb;
        const QString cale = scrie(
            pagina("0 0 300 300",
                   "<svg x=\"150\" y=\"150\" width=\"50\" height=\"50\" viewBox=\"" + vb +
                       "\"><rect width=\"5\" height=\"5\" fill=\"#ff0000\"/></svg><defs><symbol "
                       "id=\"s\" viewBox=\"" +
                       vb +
                       "\"><rect width=\"5\" height=\"5\" fill=\"#ff00ff\"/></symbol></defs><use "
                       "href=\"#s\" x=\"220\" y=\"150\" width=\"50\" height=\"50\"/>"),
            QStringLiteral("t.svg"));
        const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
        EXPECT_EQ(r.forme.size(), 2 + c.interioare);
        EXPECT_EQ(r.sarite.valoare(limbi::tr(PARTI), 0), c.parti);
        const QImage lor = din_svg(cale);
        const QImage noi = pictat(cale, lor.size(), 300);
        EXPECT_TRUE(aceeasi_cerneala(noi, lor));
        EXPECT_TRUE(aceleasi_culori(noi, lor));
    }
}

} // namespace
