// The CAM job on real drawings through the editor: warnings, the drawing
// file, renaming, programs judged by the G-code checker, and two threads.

#include "ajutor_lucrare.h"

#include "cam/simulare.h"
#include "comun/font_fixat.h"
#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace cam_test;
using lucrare::Lucrare;
using lucrare::OperatiePtr;
using lucrare::Rezultat;
using model::Json;

namespace {

// The fields are given as text and stay text here, so a value may be a formula, which a
// calculation pass evaluates later. The shape belongs to no drawing until the caller adds it.
model::FormaPtr forma(const QString& nume, const QString& tip, const Campuri& c) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    for (const auto& [k, v] : c)
        d.campuri.seteaza(k, v);
    return std::make_shared<model::Forma>(std::move(d));
}

// Each test gets its own editor with the same five shapes, one of each kind the warnings tell
// apart: a closed rectangle, an array of circles, a text, an open line and a dimension. A change
// to a shape here moves the numbers expected in the tests below.
class LucrareDesen : public MediuCam {
protected:
    editor::Editor ed;
    QTemporaryDir dir;

    void SetUp() override {
        MediuCam::SetUp();
        ed.adauga_forma(forma("D1", model::DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "100"}, {"h", "60"}}));
        // Three circles in a row, 25 mm apart, with centres at x = 20, 45 and 70; drilling C1
        // therefore gives three start points.
        ed.adauga_forma(forma("C1", model::CERC,
                              {{"cx", "20"}, {"cy", "20"}, {"r", "4"}, {"nx", "3"}, {"px", "25"}}));
        auto t = forma("T1", model::TEXT, {{"x", "150"}, {"y", "0"}, {"h", "30"}});
        t->text = QStringLiteral("O");
        ed.adauga_forma(t);
        ed.adauga_forma(forma("L1", model::LINIE, {{"x1", "0"}, {"y1", "80"}, {"x2", "100"}, {"y2", "80"}}));
        ed.adauga_forma(forma("K1", model::COTA,
                              {{"x1", "0"}, {"y1", "-10"}, {"x2", "100"}, {"y2", "-10"}, {"d", "5"}}));
        // The generic built-in post of the program.
        QFile::copy(QStringLiteral(QUILVANE_TESTE_CAM "/../../resurse/post/iso.qvpost"),
                    kit.filePath(QStringLiteral("iso.qvpost")));
    }

    std::vector<Rezultat> genereaza(const Lucrare& l) { return l.genereaza(*ed.doc, *ed.calc); }
};

TEST_F(LucrareDesen, WarningsOnADrawing) {
    auto op = [](const char* tip, QStringList forme, double adancime) {
        auto o = operatie(tip, std::move(forme), adancime);
        return o;
    };
    // The default material is 18 mm thick, so 20.01 goes 2.01 mm below it. The drilling next to it
    // stops at exactly 20.0 and gets no depth warning.
    auto buzunar = op("buzunar", {"D1", "C1", "T1", "L1", "K1"}, 20.01);
    // C1 has radius 4, hence the 8 mm holes under a 6 mm drill. The rectangle is passed over
    // without a word because a circle is among the shapes.
    auto gaurire = op("gaurire", {"C1", "D1"}, 20.0);
    gaurire->scula = scula(6, 2, "burghiu").in_dict();
    auto pe_linie = op("profil", {"L1", "K1"}, 2);
    pe_linie->parte = QStringLiteral("pe_linie");
    auto lipsa = op("profil", {"X", "D1"}, 5);
    Lucrare l(std::nullopt, {buzunar, gaurire, pe_linie, lipsa});
    // The job takes the way through the drawing's stored form and back, so the results hold
    // rebuilt operations and can't be compared by pointer with the ones above.
    l.in_document(*ed.doc);
    const auto r = genereaza(Lucrare::din_document(*ed.doc));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].avertismente,
              (QStringList{QStringLiteral("The depth goes 2.01 mm below the material."),
                           QStringLiteral("The open lines among the chosen shapes are left out.")}));
    EXPECT_EQ(r[1].avertismente,
              QStringList{QStringLiteral("Holes of 8 mm are drilled with the 6 mm tool, in the centre.")});
    EXPECT_EQ(r[1].repere.size(), 3u);
    EXPECT_TRUE(r[2].avertismente.isEmpty());
    EXPECT_EQ(r[3].avertismente,
              QStringList{QStringLiteral("Missing shapes (deleted or renamed): X")});
    for (const Rezultat& x : r)
        EXPECT_FALSE(x.miscari.empty()) << x.op->titlu().toStdString();
}

TEST_F(LucrareDesen, TheJobInTheDrawingFile) {
    auto a = operatie("profil", {"D1", "C1"}, 5);
    // The manual order is the reverse of the list of shapes, so the rename further down has to
    // find D1 at a different place in each list.
    a->ordine = QStringLiteral("manual");
    a->ordine_forme = {QStringLiteral("C1"), QStringLiteral("D1")};
    Lucrare l(std::nullopt, {a});
    l.material.grosime = 12;
    l.in_document(*ed.doc);
    const QString cale = dir.filePath(QStringLiteral("j.quilv"));
    ed.salveaza(cale);

    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Json fisier = model::citeste_json(f.readAll());
    EXPECT_EQ(fisier.at("cam"), l.in_dict());
    // The number of keys an operation is saved with. Adding or dropping a saved field fails here,
    // even when writing and reading still agree with each other.
    EXPECT_EQ(fisier.at("cam").at("operatii")[0].size(), 28u);

    editor::Editor altul;
    altul.deschide(cale);
    const Lucrare citit = Lucrare::din_document(*altul.doc);
    EXPECT_EQ(citit.in_dict(), l.in_dict());

    // A rename reaches the names of the shapes and nothing else of the job
    // (the drawing model keeps the manual order in step as well).
    ASSERT_FALSE(altul.redenumeste(QStringLiteral("D1"), QStringLiteral("Capac")));
    // Starting from the whole job as it was saved and changing two lists makes the comparison
    // catch a rename that touches anything else.
    Json asteptat = l.in_dict();
    asteptat["operatii"][0]["forme"] = {"Capac", "C1"};
    asteptat["operatii"][0]["ordine_forme"] = {"C1", "Capac"};
    EXPECT_EQ(altul.doc->cam, asteptat);
}

// Feed ends (X, Y) of a program text, modal words carried.
std::vector<Punct2> capete(const QString& text) {
    std::vector<Punct2> r;
    double x = 0, y = 0;
    int g = 0;
    static const QRegularExpression cuvant(QStringLiteral("([GXY])(-?[0-9.]+)"));
    for (const QString& linie : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        // Comment lines go first, since their text may hold a letter and digits that look like a
        // word.
        if (linie.startsWith(u'(')) continue;
        bool muta = false;
        for (auto it = cuvant.globalMatch(linie); it.hasNext();) {
            const auto m = it.next();
            const double v = m.captured(2).toDouble();
            if (m.captured(1) == u"G") g = static_cast<int>(v);
            // The comma puts both assignments in one statement, so the condition covers the flag
            // too.
            if (m.captured(1) == u"X") (x = v, muta = true);
            if (m.captured(1) == u"Y") (y = v, muta = true);
        }
        // G1 to G3 are the line and the two arcs. A rapid still updates x and y, so a later feed
        // with only one of the words gets the right other coordinate; a line with Z alone adds no
        // point.
        if (muta && g >= 1 && g <= 3) r.push_back({x, y});
    }
    return r;
}

TEST_F(LucrareDesen, ATwoSidedJobEndToEnd) {
    auto contur = operatie("profil", {"D1"}, 12);
    auto gauri = operatie("gaurire", {"C1"}, 6, scula(8, 2, "burghiu"));
    auto text = operatie("profil", {"T1"}, 1.5, scula(2, 3));
    text->parte = QStringLiteral("interior");
    auto buzunar = operatie("buzunar", {"D1"}, 2, scula(6, 1));
    // One active operation on side 2 is what makes the job two-sided and splits the programs into
    // two files.
    buzunar->fata = 2;
    Lucrare l(std::nullopt, {contur, gauri, text, buzunar});
    l.material.reper_scula = scula(5, 4, "burghiu").in_dict();
    const auto f = l.fisiere(*ed.doc, *ed.calc);
    ASSERT_EQ(f.fisiere.size(), 2u);
    EXPECT_EQ(f.fisiere[0].first, QStringLiteral("_fata1"));
    EXPECT_EQ(f.fisiere[1].first, QStringLiteral("_fata2"));

    const auto [cod, iesire] = verifica_programe(dir, f);
    EXPECT_EQ(cod, 0) << iesire.toStdString();
    // The simulation reads both sides back without a problem.
    for (const auto& [s, t] : f.fisiere) {
        const simulare::Citire c = simulare::citeste(t);
        EXPECT_FALSE(c.miscari.empty()) << s.toStdString();
        for (const simulare::Problema& p : c.probleme)
            ADD_FAILURE() << s.toStdString() << " line " << p.linie << ": "
                          << p.mesaj.toStdString();
    }

    // Both sides within the box of the job as drawn (the alignment holes lie
    // beyond it, on the axis); side 2 is the pocket turned over.
    const std::optional<lucrare::Cutie> b = lucrare::_cutie(l.genereaza(*ed.doc, *ed.calc));
    ASSERT_TRUE(b);
    const auto doi = capete(f.fisiere[1].second);
    ASSERT_FALSE(doi.empty());
    double xmin = 1e9, xmax = -1e9;
    for (const Punct2& p : doi) {
        EXPECT_GE(p.x, (*b)[0] - 1e-3);
        EXPECT_LE(p.x, (*b)[2] + 1e-3);
        EXPECT_GE(p.y, (*b)[1] - 1e-3);
        EXPECT_LE(p.y, (*b)[3] + 1e-3);
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
    }
    // The pocket sits at 3 to 97 as drawn, mirrored about the box's middle.
    const double m = (*b)[0] + (*b)[2];
    // The 6 mm tool keeps 3 mm from the edges of the 100 mm rectangle, so its centre runs from 3
    // to 97. Mirroring sends x to m - x, which swaps the ends: the lowest x comes from 97. The box
    // covers the whole job, so m need not be 100.
    EXPECT_NEAR(xmin, m - 97, 1e-3);
    EXPECT_NEAR(xmax, m - 3, 1e-3);
    EXPECT_TRUE(f.fisiere[0].second.contains(QStringLiteral("(Alignment holes")));
}

TEST_F(LucrareDesen, TwoThreadsGenerateOneJobAlike) {
    (void)limbi::tr("Pocket"); // the table loads lazily, without a lock
    auto a = operatie("buzunar", {"D1", "T1"}, 4);
    auto b = operatie("profil", {"C1", "T1"}, 3);
    b->ordine = QStringLiteral("manual");
    Lucrare l(std::nullopt, {a, b});
    l.in_document(*ed.doc);
    // The reference comes from one thread, before the others start.
    const std::vector<Rezultat> asteptat = l.genereaza(*ed.doc, *ed.calc);
    // Both threads copy the same drawing at the same time, so nothing may change it until they are
    // joined. The outcome goes into a flag, and the checks are made on the main thread.
    auto fir = [&](int n, bool& bine) {
        // Each thread its own drawing and its own passes, as the CAM worker has.
        const model::Document doc = ed.doc->copie();
        const Lucrare job = Lucrare::din_document(doc);
        bine = true;
        for (int i = 0; i < n && bine; ++i) {
            // A new pass each round, because regions are kept per pass: reusing one would leave
            // most rounds with little to compute.
            const calcul::Calcul calc(doc);
            const auto r = job.genereaza(doc, calc);
            bine = r.size() == asteptat.size();
            for (std::size_t k = 0; bine && k < r.size(); ++k)
                bine = r[k].miscari == asteptat[k].miscari &&
                       r[k].avertismente == asteptat[k].avertismente;
        }
    };
    bool b1 = false, b2 = false;
    // std::thread copies its arguments, so the flag needs std::ref to come back. Each flag has one
    // writer and is read only after the join, which is why no lock is needed.
    std::thread t1(fir, 200, std::ref(b1));
    std::thread t2(fir, 200, std::ref(b2));
    t1.join();
    t2.join();
    EXPECT_TRUE(b1);
    EXPECT_TRUE(b2);
}

} // namespace
