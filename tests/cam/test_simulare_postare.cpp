// Programs the built-in post-processors write, and their simulation variants,
// read back to the moves they were given within the post's decimals, and read
// as LinuxCNC's interpreter reads them.

#include "ajutor_lucrare.h"
#include "cam/post.h"
#include "judecator_gcode.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace simulare;
using trasee::Miscari;

namespace {

// Sorting by file name keeps the order of the posts stable from run to run. A folder with no match
// gives an empty list, over which the loops in the tests would pass without checking anything, so
// the first test asserts a minimum count.
std::vector<post::Postprocesor> posturi_kit() {
    std::vector<post::Postprocesor> r;
    const QDir kit(QStringLiteral(QUILVANE_TESTE_CAM "/../../resurse/post"));
    for (const QString& f : kit.entryList({QStringLiteral("*.qvpost")}, QDir::Files, QDir::Name))
        r.push_back(post::_citeste(kit.filePath(f)));
    return r;
}

// Two tools: rapids, plunges, a ramp, arcs both ways, a whole circle, a helix,
// and coordinates that the post must round.
const Miscari MISCARI_T1{
    trasee::Miscare::r(10, 10, 20),
    trasee::Miscare::r(10, 10, 5),
    trasee::Miscare::l(10, 10, -6, 1000),
    trasee::Miscare::l(110, 10, -6, 3000),
    trasee::Miscare::a(130, 30, -6, 110, 30, false, 3000),
    trasee::Miscare::l(130, 60, -6, 3000),
    trasee::Miscare::a(130, 60, -6, 130, 50, true, 2000),
    trasee::Miscare::a(100, 60, -8, 115, 60, false, 2000),
    trasee::Miscare::l(90, 70, -4, 1500),
    trasee::Miscare::r(90, 70, 20),
};
// Four decimals force a post with three to round: 50.1234 is written 50.123, which is 0.0004 off
// and inside the half unit of 0.0005 that the comparison allows. The arc is a half circle of
// radius 5 about X65.1234.
const Miscari MISCARI_T2{
    trasee::Miscare::r(50.1234, 50.5678, 20),
    trasee::Miscare::l(50.1234, 50.5678, -3, 800),
    trasee::Miscare::l(60.1234, 55.5678, -3, 800),
    trasee::Miscare::a(70.1234, 55.5678, -3, 65.1234, 55.5678, true, 800),
    trasee::Miscare::r(70.1234, 55.5678, 20),
};

// `p` is both input and output: it holds the position before each move and is left at the last
// one, so a second call carries on from there. The moves hold absolute arc centres while the post
// takes offsets from the arc's start. From (110, 10) with centre (110, 30) the offsets are 0 and
// 20.
void scrie(post::Program& g, const Miscari& ms, Poz& p) {
    for (const trasee::Miscare& m : ms) {
        if (m.fel == 'r')
            g.rapid(m.x, m.y, m.z);
        else if (m.fel == 'l')
            g.avans(m.x, m.y, m.z, m.f);
        else
            g.arc(m.x, m.y, m.z, m.cx - p.x, m.cy - p.y, m.orar, m.f);
        // Updated only after the move is written, because the arc offsets above need the point
        // where the move starts.
        p = {m.x, m.y, m.z};
    }
}

// The comments around each tool's moves are the marks `intre` searches for, so their wording must
// match the tests. What the post adds of its own at the start, the end and the tool change falls
// outside them.
QString program(const post::Postprocesor& p) {
    post::Program g(p, p.bloc_pentru(1), 1, 18000, 20.0);
    Poz poz{0, 0, 20};
    g.comentariu(QStringLiteral("T1 begin"));
    scrie(g, MISCARI_T1, poz);
    g.comentariu(QStringLiteral("T1 end"));
    g.schimba_scula(2, 16000);
    g.comentariu(QStringLiteral("T2 begin"));
    scrie(g, MISCARI_T2, poz);
    g.comentariu(QStringLiteral("T2 end"));
    return g.text();
}

// The moves given to a post as a machine makes them: arcs in straight pieces
// when the post writes none.
Miscari asteptate(const Miscari& ms, Poz start, bool arce) {
    Miscari r;
    for (const trasee::Miscare& m : ms) {
        if (m.fel == 'a' && !arce) {
            // A point that carries no height of its own keeps the height at which the arc started.
            for (const post::PunctArc& q :
                 post::_puncte_arc({start.x, start.y, start.z}, m.x, m.y, m.z, m.cx - start.x,
                                   m.cy - start.y, m.orar))
                r.push_back(trasee::Miscare::l(q.x, q.y, q.z.value_or(start.z), m.f));
        } else {
            r.push_back(m);
        }
        // Advanced by the whole move even when the arc was split, so that the next arc's offsets
        // start from its true end.
        start = {m.x, m.y, m.z};
    }
    return r;
}

// The read moves between the lines of two comments.
std::vector<const Miscare*> intre(const Citire& c, const QString& de_la, const QString& pana) {
    // -1 stands for a comment not found. If a text occurs more than once, its last line counts.
    int a = -1, b = -1;
    for (const auto& [l, t] : c.comentarii) {
        if (t == de_la) a = l;
        if (t == pana) b = l;
    }
    EXPECT_TRUE(a > 0 && b > a) << de_la.toStdString();
    std::vector<const Miscare*> r;
    // The pointers lead into `c.miscari`, so the `Citire` must outlive the returned list. Moves on
    // the same line as either comment are left out.
    for (const Miscare& m : c.miscari)
        if (m.linie > a && m.linie < b) r.push_back(&m);
    return r;
}

void compara(const std::vector<const Miscare*>& citite, const Miscari& date, int scula,
             double tol_xy, double tol_f, bool sim) {
    // The loop indexes both lists by the same `i`, so unequal lengths must stop the comparison
    // here.
    ASSERT_EQ(citite.size(), date.size());
    for (size_t i = 0; i < date.size(); ++i) {
        const Miscare& m = *citite[i];
        const trasee::Miscare& d = date[i];
        SCOPED_TRACE(text(m).toStdString());
        EXPECT_EQ(m.tip == Miscare::Tip::rapid, d.fel == 'r');
        EXPECT_NEAR(m.la.x, d.x, tol_xy);
        EXPECT_NEAR(m.la.y, d.y, tol_xy);
        EXPECT_NEAR(m.la.z, d.z, tol_xy);
        if (d.fel != 'r') {
            ASSERT_TRUE(m.avans.has_value());
            EXPECT_NEAR(*m.avans, d.f, tol_f);
        }
        const auto* arc = std::get_if<_Arc>(&m.element);
        ASSERT_EQ(arc != nullptr, d.fel == 'a');
        if (arc) {
            // The centre is read as start plus offset, each rounded by the post, so the two errors
            // can add up: with three decimals, 0.0005 + 0.0005 = 0.001.
            EXPECT_NEAR(arc->c.x, d.cx, 2 * tol_xy);
            EXPECT_NEAR(arc->c.y, d.cy, 2 * tol_xy);
            EXPECT_EQ(arc->orar, d.orar);
        }
        if (sim) {
            EXPECT_EQ(m.scula, scula);
        }
    }
}

TEST(PostareCitita, EveryBuiltInPostReadsBackToItsMoves) {
    const auto posturi = posturi_kit();
    ASSERT_GE(posturi.size(), 5u);
    for (const post::Postprocesor& p0 : posturi) {
        for (const bool sim : {false, true}) {
            const post::Postprocesor p = sim ? post::pentru_simulare(p0) : p0;
            SCOPED_TRACE(p.nume.toStdString() + (sim ? " (simulation)" : ""));
            const QString t = program(p);
            const Citire c = citeste(t);
            // A post that doesn't set this key counts as writing arcs; only an explicit false
            // makes `asteptate` split them.
            const bool arce = p.cnc("arce", true) != false;
            // Half a unit of the last decimal written: three decimals give 0.0005. The 1e-9 leaves
            // room for floating-point error when a value falls right on the half.
            const double tol_xy =
                0.5 * std::pow(10.0, -p.cnc("zecimale_coord", 3).get<double>()) + 1e-9;
            const double tol_f =
                0.5 * std::pow(10.0, -p.cnc("zecimale_avans", 1).get<double>()) + 1e-9;
            compara(intre(c, QStringLiteral("T1 begin"), QStringLiteral("T1 end")),
                    asteptate(MISCARI_T1, {0, 0, 20}, arce), 1, tol_xy, tol_f, sim);
            // The start is where the first tool's moves end, the same position `program` carries
            // across the tool change.
            compara(intre(c, QStringLiteral("T2 begin"), QStringLiteral("T2 end")),
                    asteptate(MISCARI_T2, {90, 70, 20}, arce), 2, tol_xy, tol_f, sim);
            // the simulation variant announces every tool, and nothing is wrong
            if (sim) {
                EXPECT_EQ(c.scule, (std::vector<int>{1, 2}));
            }
            EXPECT_EQ(text(c.probleme), "") << t.toStdString();
        }
    }
}

TEST(PostareCitita, LinuxCncReadsThePostsProgramsAsTheReaderDoes) {
    for (const post::Postprocesor& p0 : posturi_kit())
        for (const post::Postprocesor& p : {p0, post::pentru_simulare(p0)}) {
            SCOPED_TRACE(p.nume.toStdString());
            judecator::compara(program(p));
            for (const auto& [nume, text] : post::program_proba(p)) {
                SCOPED_TRACE(nume.toStdString());
                judecator::compara(text);
            }
        }
}

// Operations named at any length, or with line ends and characters beyond
// ASCII in their names, through every built-in post and its simulation
// variant as the job writes them: every line fits a controller's, LinuxCNC
// reads each program with no error and as the reader does, and no name
// becomes a line of words.
TEST(PostareCitita, LongNamesStayWithinTheControllersLine) {
    // The names cover plain length, two-byte characters (280 of them make 560 bytes), line ends
    // followed by a plausible rapid, and leading blanks with a semicolon.
    const QString nume[] = {
        QString(300, u'x'),
        QStringLiteral("Pocket ") + QString(280, QChar(0x00e9)) + QStringLiteral(" (deep)"),
        QStringLiteral("Profile\nG00 X0 Y0 Z-50\r\n(two lines)"),
        QString(120, u' ') + QString(300, u'w') + QStringLiteral(" ; end"),
    };
    std::vector<lucrare::Rezultat> rezultate;
    int t = 0;
    for (const QString& n : nume) {
        auto op = std::make_shared<lucrare::Operatie>();
        // `t` is raised here and read again below, so the order matters: the second argument runs
        // 2, 1, 2, 1 while the moves alternate between the two lists, starting with `MISCARI_T1`.
        op->scula = cam_test::scula(6, ++t % 2 + 1).in_dict();
        op->nume = n;
        rezultate.push_back({op, t % 2 ? MISCARI_T1 : MISCARI_T2, {}, 0.0, nullptr, {}});
    }
    for (const post::Postprocesor& p0 : posturi_kit())
        for (const post::Postprocesor& p : {p0, post::pentru_simulare(p0)}) {
            SCOPED_TRACE(p.nume.toStdString());
            const bool pe_scula = p.cnc("fisier_pe_scula", false) == true;
            // A post that writes one file per tool may return several programs, and each is
            // checked on its own.
            for (const post::Program& g : lucrare::_scrie(p, rezultate, {0, 0}, 0, 20, std::nullopt,
                                                          pe_scula, lucrare::Material())) {
                const QString prog = g.text();
                SCOPED_TRACE(prog.toStdString());
                const QString nl =
                    prog.contains(u'\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
                QStringList linii = prog.split(nl);
                // The program ends with a line end, so splitting leaves an empty last element that
                // is no line.
                linii.removeLast();
                // Length is counted in UTF-8 bytes with the line end included, so an é weighs two
                // and a CRLF two more.
                for (const QString& l : linii)
                    EXPECT_LE(l.toUtf8().size() + nl.size(), post::LUNGIME_LINIE)
                        << l.toStdString();
                const Citire c = citeste(prog);
                EXPECT_EQ(text(c.probleme), "");
                // The lowest height in either list is -8, so a move to -50 could only come from
                // the second line of the third name being read as code.
                for (const Miscare& m : c.miscari)
                    EXPECT_NE(m.la.z, -50.0);
                judecator::compara(prog);
            }
        }
}

} // namespace
