// From results to machine programs: origin, post choice, grouping by block
// and tool, arcs, file suffixes, failures and the rotary wrap.

#include "ajutor_lucrare.h"

#include "cam/profiluri.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace cam_test;
using lucrare::Lucrare;
using lucrare::Material;
using lucrare::OperatiePtr;
using lucrare::Rezultat;
using model::Json;
using trasee::Miscare;

namespace {

// A definition whose blocks serve the given tool ranges, named "b1", "b2"...
Json definitie_blocuri(const char* nume, const std::vector<std::pair<int, int>>& game,
                       bool pe_scula = false) {
    Json d = {{"format", "qvpost"}, {"nume", nume}, {"comentariu", "({text})"}};
    if (pe_scula) d["fisier_pe_scula"] = true;
    Json b = Json::array();
    int k = 0;
    for (const auto& [a, z] : game)
        b.push_back({{"nume", QStringLiteral("b%1").arg(++k).toStdString()},
                     {"scule", {a, z}},
                     {"inceput", {"T[T] M06", "[S] M03"}},
                     {"schimbare", {"T[T] M06", "[S] M03"}},
                     {"sfarsit", {"M30"}}});
    d["posturi"] = std::move(b);
    return d;
}

Rezultat rezultat(int scula_nr, trasee::Miscari m, const char* nume = "Op") {
    auto op = std::make_shared<lucrare::Operatie>();
    op->scula = scula(6, scula_nr).in_dict();
    op->nume = QString::fromLatin1(nume);
    return Rezultat{op, std::move(m), {}, 0.0, nullptr, {}};
}

trasee::Miscari doua(double x) {
    return {Miscare::r(x, 0, 20), Miscare::l(x, 0, -1, 1000)};
}

int numara(const QString& text, const QString& bucata) {
    return static_cast<int>(text.count(bucata));
}

TEST(LucrareProgram, ProgramsPerBlockAndPerTool) {
    struct Caz {
        const char* nume;
        std::vector<std::pair<int, int>> game;
        bool pe_scula;
        std::vector<int> scule;
        std::vector<std::pair<std::string, int64_t>> programe; // block, tool at the end
        std::vector<int> schimbari;                            // tool changes per program
    };
    const std::vector<Caz> cazuri{
        {"one block", {{1, 99}}, false, {1, 1, 2}, {{"b1", 2}}, {1}},
        {"a file per tool", {{1, 99}}, true, {1, 1, 2}, {{"b1", 1}, {"b1", 2}}, {0, 0}},
        {"blocks 1-10 and 11-20", {{1, 10}, {11, 20}}, false, {1, 12, 2},
         {{"b1", 1}, {"b2", 12}, {"b1", 2}}, {0, 0, 0}},
    };
    for (const Caz& c : cazuri) {
        const post::Postprocesor p(definitie_blocuri("P", c.game, c.pe_scula));
        std::vector<Rezultat> r;
        for (std::size_t i = 0; i < c.scule.size(); ++i) {
            r.push_back(rezultat(c.scule[i], doua(10.0 * static_cast<double>(i))));
            // A result without moves opens nothing and writes nothing, not even its title.
            r.push_back(rezultat(c.scule[i] + 50, {}, "Gol"));
        }
        const auto prog = lucrare::_scrie(p, r, {0, 0}, 0, 20, std::nullopt, c.pe_scula, Material());
        ASSERT_EQ(prog.size(), c.programe.size()) << c.nume;
        int comentarii = 0;
        for (std::size_t i = 0; i < prog.size(); ++i) {
            EXPECT_EQ(prog[i].bloc.nume.toStdString(), c.programe[i].first) << c.nume;
            EXPECT_EQ(prog[i]._scula, c.programe[i].second) << c.nume;
            const QString t = prog[i].text();
            // The start block names the first tool; every other "T.. M06" is a change.
            EXPECT_EQ(numara(t, QStringLiteral(" M06")) - 1, c.schimbari[i]) << c.nume;
            EXPECT_EQ(numara(t, QStringLiteral("Gol")), 0) << c.nume;
            comentarii += numara(t, QStringLiteral("(Op)"));
        }
        EXPECT_EQ(comentarii, 3) << c.nume;
    }
}

TEST(LucrareProgram, ArcsMeasureFromTheLastPositionWritten) {
    const post::Postprocesor p(definitie_blocuri("P", {{1, 10}, {11, 20}}));
    // The feed ends at (10, 0) in program coordinates; the arc opens the next
    // program and still measures I and J from there, whatever the origin.
    std::vector<Rezultat> r{
        rezultat(1, {Miscare::r(13, 4, 20), Miscare::l(13, 4, -1, 900)}),
        rezultat(12, {Miscare::a(13, 14, -1, 13, 9, false, 800), {'x', 13, 4, -1, 13, 9, true, 800}}),
    };
    auto prog = lucrare::_scrie(p, r, {3, 4}, 0, 20, std::nullopt, false, Material());
    ASSERT_EQ(prog.size(), 2u);
    const QString t = prog[1].text();
    EXPECT_TRUE(t.contains(QStringLiteral("G03X10.000Y10.000Z-1.000I0.000J5.000"))) << t.toStdString();
    // Any other kind of move is an arc too; this one from (10, 10).
    EXPECT_TRUE(t.contains(QStringLiteral("G02Y0.000I0.000J-5.000"))) << t.toStdString();

    // With no position yet, an arc measures from its own end; Z is shifted by dz.
    r = {rezultat(1, {Miscare::a(5, 5, -1, 6, 5, false, 800)})};
    prog = lucrare::_scrie(p, r, {0, 0}, 18, 38, std::nullopt, false, Material());
    EXPECT_TRUE(prog[0].text().contains(QStringLiteral("X5.000Y5.000Z17.000I1.000J0.000")))
        << prog[0].text().toStdString();
}

TEST(LucrareProgram, Origin) {
    Lucrare l;
    auto op = std::make_shared<lucrare::Operatie>();
    const std::vector<Rezultat> r{
        Rezultat{op,
                 {Miscare::r(-50, -80, 20), Miscare::l(10, 20, -1, 1000),
                  Miscare::a(110, 70, -1, 200, 500, true, 1000)},
                 {}, 0.0, nullptr, {}}};
    const std::pair<const char*, Punct2> cazuri[] = {
        {"desen", {0, 0}},         {"stanga_jos", {10, 20}},  {"stanga_sus", {10, 70}},
        {"dreapta_jos", {110, 20}}, {"dreapta_sus", {110, 70}}, {"centru", {60, 45}},
    };
    for (const auto& [o, p] : cazuri) {
        l.material.origine = QString::fromLatin1(o);
        EXPECT_EQ(l.origine(r), p) << o;
        EXPECT_EQ(l.origine({}), (Punct2{0, 0})) << o;
        EXPECT_EQ(l.origine({Rezultat{op, {Miscare::r(5, 5, 5)}, {}, 0.0, nullptr, {}}}),
                  (Punct2{0, 0}))
            << o;
    }
}

class LucrareFisiere : public MediuCam {
protected:
    // A job of on-the-line cuts whose tools are T1 then T2.
    Desen d;
    Lucrare job;
    void SetUp() override {
        MediuCam::SetUp();
        d.dreptunghi("R", 0, 0, 100, 50);
        d.linie("L", 10, 20, 40, 30);
        auto a = operatie("profil", {"R"}, 5, scula(6, 1));
        auto b = operatie("profil", {"L"}, 3, scula(3, 2));
        a->parte = b->parte = QStringLiteral("pe_linie");
        job = Lucrare(std::nullopt, {a, b});
        // The holes by the first cut's own T1: a drill there would be a second T1.
        job.material.reper_scula = scula(6, 1).in_dict();
    }
    QStringList sufixe(const Lucrare& l) {
        QStringList r;
        for (const auto& [s, t] : l.fisiere(d.doc, d.c()).fisiere)
            r.append(s);
        return r;
    }
};

TEST_F(LucrareFisiere, SuffixesPerSideAndPerTool) {
    post_kit("p.qvpost", definitie_blocuri("Simplu", {{1, 99}}));
    post_kit("t.qvpost", definitie_blocuri("Pe scula", {{1, 99}}, true));
    job.material.post = QStringLiteral("Simplu");
    EXPECT_EQ(sufixe(job), QStringList{QString()});
    job.material.post = QStringLiteral("Pe scula");
    EXPECT_EQ(sufixe(job), (QStringList{"_1_T1", "_2_T2"}));
    job.operatii[1]->fata = 2;
    EXPECT_EQ(sufixe(job), (QStringList{"_fata1", "_fata2"}));
    job.operatii[1]->scula = scula(3, 5).in_dict();
    job.operatii.push_back(operatie("profil", {"R"}, 2, scula(6, 7)));
    job.operatii.back()->parte = QStringLiteral("pe_linie");
    job.operatii.back()->fata = 2;
    EXPECT_EQ(sufixe(job), (QStringList{"_fata1", "_fata2_1_T5", "_fata2_2_T7"}));
    // Every text is a whole program of its own.
    for (const auto& [s, t] : job.fisiere(d.doc, d.c()).fisiere)
        EXPECT_TRUE(t.trimmed().endsWith(QStringLiteral("M30"))) << s.toStdString();
    const auto f = job.fisiere(d.doc, d.c());
    ASSERT_EQ(f.rezultate.size(), 4u); // holes and side 1, then side 2 twice
    EXPECT_TRUE(f.rezultate[0].op->nume.startsWith(QStringLiteral("Alignment holes")));
}

TEST_F(LucrareFisiere, FailuresSayWhyAndGiveNothing) {
    // No post at all.
    EXPECT_EQ(mesaj([&] { (void)job.fisiere(d.doc, d.c()); }),
              QStringLiteral("No postprocessor was found."));
    post_kit("p.qvpost", definitie_blocuri("Mic", {{1, 1}}));
    // A tool no block serves.
    EXPECT_EQ(mesaj([&] { (void)job.program(d.doc, d.c()); }).toStdString(),
              std::string("tool T2 cannot be used with the Mic postprocessor (it has T1-T1)"));
    // A rotary job needs the post's rotary axis, even with nothing to cut.
    Lucrare gol;
    gol.material.rotativ = true;
    EXPECT_EQ(mesaj([&] { (void)gol.program(d.doc, d.c()); }),
              QStringLiteral("The Mic postprocessor has no rotary axis. Turn it on in Machines... > "
                             "Postprocessor: Edit... (Rotary axis)."));
    gol.material.rotativ = false;
    EXPECT_EQ(mesaj([&] { (void)gol.program(d.doc, d.c()); }),
              QStringLiteral("There is nothing to cut: no active operation produces a toolpath."));
    EXPECT_EQ(mesaj([&] { (void)gol.program(d.doc, d.c(), nullptr, 2); }),
              QStringLiteral("There is nothing to cut on side 2."));
    // Written unrolled, a rotary job needs no rotary axis.
    job.material.rotativ = true;
    job.operatii.pop_back();
    const auto [text, r] = job.program(d.doc, d.c(), nullptr, 1, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Y50.000")));
}

TEST_F(LucrareFisiere, ThePostOfTheProfileOrOfTheJob) {
    post_kit("a.qvpost", definitie_blocuri("Alfa", {{1, 99}}));
    Json b = definitie_blocuri("Beta", {{1, 99}});
    b["implicit"] = true;
    post_kit("b.qvpost", b);
    profiluri::Profil p;
    p.nume = QStringLiteral("Masina");
    p.post = QStringLiteral("Alfa");
    profiluri::salveaza(p);
    Lucrare l;
    l.material.post = QStringLiteral("Nimeni");
    EXPECT_EQ(l.postprocesor()->nume, QStringLiteral("Beta"));
    l.material.profil = QStringLiteral("Masina");
    l.material.post = QStringLiteral("Beta");
    EXPECT_EQ(l.postprocesor()->nume, QStringLiteral("Alfa"));
    l.material.profil = QStringLiteral("Disparuta");
    EXPECT_EQ(l.postprocesor()->nume, QStringLiteral("Beta"));
}

TEST(LucrareRotativ, TheRotaryWordAndTheFeeds) {
    const post::Postprocesor p(definitie_blocuri("R", {{1, 99}}));
    auto scrie = [&](const char* rot, const trasee::Miscari& m, double ox = 0, double oy = 0) {
        post::Program g(p, p.blocuri[0], 1, 18000, 20, j(rot));
        const auto poz = lucrare::_infasurat(g, m, ox, oy, 0.0, std::nullopt, 50, j(rot));
        QStringList l = g.text().split(QRegularExpression(QStringLiteral("\r?\n")));
        return std::pair{l.mid(2, l.size() - 4), poz};
    };
    // Degrees on a 50 mm cylinder: k = 360 / (pi 50) = 2.29183 degrees per mm.
    auto [l, poz] = scrie(R"({"unitate": "grade"})",
                          {Miscare::r(0, 10, 5), Miscare::l(0, 20, 5, 1000), Miscare::l(7, 20, 5, 1000),
                           Miscare::l(7, 20, 5, 1000)});
    EXPECT_EQ(l, (QStringList{"G00X0.000Y0.000Z5.000A22.918", "G01A45.837F2291.8",
                              "G01X7.000F1000.0"}));
    EXPECT_EQ(poz, (trasee::Poz{7, 20, 5}));
    // The rotary position is measured from the origin's Y; mm when the unit is not degrees.
    std::tie(l, poz) = scrie(R"({"unitate": "mm"})", {Miscare::r(0, 10, 5)}, 0, 4);
    EXPECT_EQ(l.front(), QStringLiteral("G00X0.000Y0.000Z5.000A6.000"));
    // Inverse time: 5 mm at 1000 mm/min is F 200.
    std::tie(l, poz) = scrie(R"({"avans": "invers"})",
                             {Miscare::r(0, 0, 5), Miscare::l(5, 0, 5, 1000)});
    EXPECT_TRUE(l.contains(QStringLiteral("G01X5.000F200.0000"))) << l.join(u'|').toStdString();
    // An arc becomes straight feeds, never an arc word, and never a Y word.
    std::tie(l, poz) = scrie(R"({"unitate": "grade"})", {Miscare::r(10, 0, 5), Miscare::a(0, 10, 5, 0, 0, false, 1000)});
    EXPECT_GT(l.size(), 5);
    for (const QString& x : l.mid(1)) {
        EXPECT_TRUE(x.startsWith(QStringLiteral("G01")) || !x.contains(QStringLiteral("G0")))
            << x.toStdString();
        EXPECT_FALSE(x.contains(u'Y')) << x.toStdString();
        EXPECT_TRUE(x.contains(u'F')) << x.toStdString();
    }
    // A side that starts with a feed reaches its first point at rapid speed.
    std::tie(l, poz) = scrie(R"({"avans": "normal"})", {Miscare::l(1, 2, 3, 500)});
    EXPECT_TRUE(l.front().startsWith(QStringLiteral("G00X1.000Y0.000Z3.000A"))) << l.front().toStdString();
}

} // namespace
