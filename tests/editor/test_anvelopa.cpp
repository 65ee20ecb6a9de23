// Applying an envelope: shapes replaced in place by their deformed outlines.

#include "operatii_ajutor.h"

#include "anvelopa/anvelopa.h"
#include "limbi/limbi.h"

#include <limits>

using namespace ajutor;

namespace {

using Noduri = std::vector<Punct2>;

// A new frame on the box, as the envelope tool opens it.
Noduri cadru(const calcul::Cutie& c, const QString& mod = "arc") {
    // The box unpacks in the order left, bottom, right, top, which the aliases and index loops
    // elsewhere rely on too.
    const auto [st, jos, dr, sus] = c;
    const double mx = (st + dr) / 2, my = (jos + sus) / 2;
    // Corners take the even indices and side middles the odd ones, counter-clockwise from the
    // bottom left. For the box 0, 0, 100, 50 node 3 is (100, 25) and node 5 is (50, 50).
    Noduri n{{st, jos}, {mx, jos}, {dr, jos}, {dr, my}, {dr, sus}, {mx, sus}, {st, sus}, {st, my}};
    if (mod == "dublu") {
        // Here the odd nodes sit a quarter of the way along, measured from the left or from the
        // bottom on every side. So node 5 lands at x = 25 on a side 100 wide, not at 75, although
        // the ring runs right to left there.
        n[1] = {st + (dr - st) * 0.25, jos};
        n[3] = {dr, jos + (sus - jos) * 0.25};
        n[5] = {st + (dr - st) * 0.25, sus};
        n[7] = {st, jos + (sus - jos) * 0.25};
    }
    if (mod == "liber") {
        // Each pair gives the two corners of a side, left to right or bottom to top, so the top
        // runs from 6 to 4 and not along the ring. Four extra nodes per side bring the total from
        // 8 to 24. The fraction 3/6 is skipped because the side's middle is already in the list.
        const int laturi[4][2] = {{0, 2}, {2, 4}, {6, 4}, {0, 6}};
        for (const auto& l : laturi) {
            const Punct2 a = n[static_cast<size_t>(l[0])], b = n[static_cast<size_t>(l[1])];
            for (const double t : {1 / 6.0, 2 / 6.0, 4 / 6.0, 5 / 6.0})
                n.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    return n;
}

const calcul::Cutie CUTIE{0, 0, 100, 50};

class Anvelopa : public EditorTest {
public:
    calcul::Cutie cutie(const QString& n) { return ed.calc->cutii.value(n); }
    QStringList ordinea() { return ajutor::ordinea(ed); }
    // The default frame is the undeformed one, and the source box is CUTIE in every call, so a
    // test that wants another box must call the editor directly.
    void aplica(const QStringList& nume, const Noduri& n = cadru(CUTIE),
                const QString& mod = "arc") {
        ed.aplica_anvelopa(nume, mod, n, CUTIE);
    }
};

// The tolerance leaves room for curves that come back as straight segments, whose box can fall
// slightly short of the true curve's.
void aproape(const calcul::Cutie& a, const calcul::Cutie& b, double tol = 0.02) {
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << i;
}

// Changes the shape it is given and hands back the same pointer. The values set here are the ones
// the tests expect to find on the result.
model::FormaPtr stilat(model::FormaPtr f) {
    f->layer = "TAIERE";
    f->umplere = "#ff0000";
    f->culoare = "#00ff00";
    f->grosime = 0.7;
    f->opacitate = 0.5;
    f->grup = "G4";
    return f;
}

} // namespace

TEST_F(Anvelopa, CadrulNedeformatLasaFormeleUndeErau) {
    auto c = stilat(forma("C1", "cerc", {{"cx", "50"}, {"cy", "25"}, {"r", "10"}}));
    pune({dreptunghi("D1", "10", "10", "30", "20"), c,
          forma("L1", "linie", {{"x1", "60"}, {"y1", "5"}, {"x2", "95"}, {"y2", "45"}}),
          forma("A1", "arc", {{"cx", "80"}, {"cy", "25"}, {"r", "8"}, {"a1", "0"}, {"a2", "180"}}),
          polilinie("P1", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, false,
                    {{"x", "2"}, {"y", "30"}, {"w", "10"}, {"h", "10"}})});
    // Recorded before the first application, because afterwards the same names belong to the
    // replaced shapes.
    std::map<QString, calcul::Cutie> inainte;
    for (const QString n : {"D1", "C1", "L1", "A1", "P1"})
        inainte[n] = cutie(n);
    // Each mode must start from the original shapes, so the loop ends with an undo and a
    // comparison of the whole drawing with its text from before.
    for (const QString& mod : anvelopa::MODURI().chei()) {
        SCOPED_TRACE(mod.toStdString());
        const QByteArray t0 = text_desen(ed);
        un_pas_exact(*this, [&] {
            aplica({"D1", "C1", "L1", "A1", "P1"}, cadru(CUTIE, mod), mod);
        });
        EXPECT_EQ(ordinea(), QStringList({"D1", "C1", "L1", "A1", "P1"}));
        EXPECT_EQ(ed.selectie, QStringList({"D1", "C1", "L1", "A1", "P1"}));
        for (const auto& [n, c0] : inainte)
            aproape(cutie(n), c0);
        // A single undo has to restore all five shapes, which holds only if the whole application
        // was one step.
        ed.anuleaza();
        ASSERT_TRUE(text_desen(ed) == t0);
    }
    // The last undo left the originals in place, so the envelope is applied once more, in the
    // default mode, for the detailed checks.
    aplica({"D1", "C1", "L1", "A1", "P1"});
    // Closed outlines stay closed, open ones open; every segment straight.
    EXPECT_EQ(f("D1").tip, "dreptunghi") << "an axis-aligned rectangle stays one";
    EXPECT_EQ(f("C1").tip, "polilinie");
    EXPECT_TRUE(f("C1").inchisa);
    for (const QString n : {"L1", "A1", "P1"}) {
        EXPECT_EQ(f(n).tip, "polilinie") << n.toStdString();
        EXPECT_FALSE(f(n).inchisa) << n.toStdString();
    }
    // The third text of a point is its bulge; "0" means the segment that starts there is straight.
    for (const QString n : {"C1", "A1"})
        for (const PunctText& p : f(n).puncte)
            EXPECT_EQ(p.value(2), "0");
    // The result keeps the source's layer and style, nothing else.
    const model::Forma& r = f("C1");
    EXPECT_EQ(r.layer, "TAIERE");
    EXPECT_EQ(r.umplere, "#ff0000");
    EXPECT_EQ(r.culoare, "#00ff00");
    EXPECT_EQ(r.grosime, 0.7);
    EXPECT_EQ(r.opacitate, 0.5);
    EXPECT_EQ(r.grup, "G4");
}

TEST_F(Anvelopa, CadrulDeformatMutaContururile) {
    pune({dreptunghi("D1", "0", "0", "100", "50"), dreptunghi("D2", "40", "20", "10", "5")});
    // The top-right corner pulled out: the box's corner follows it, the
    // bottom-left stays, and an inner rectangle leans with the frame.
    Noduri n = cadru(CUTIE, "drept");
    // Only the top-right corner moves, by (40, 20) from (100, 50); the side middles next to it
    // keep their old places.
    n[4] = {140, 70};
    ed.aplica_anvelopa({"D1", "D2"}, "drept", n, CUTIE);
    EXPECT_EQ(f("D1").tip, "polilinie");
    aproape(cutie("D1"), {0, 0, 140, 70});
    const calcul::Cutie d2 = cutie("D2");
    // D2 was 10 wide with its left edge at 40. Merely shifting it would fail the width check, and
    // stretching it from a fixed left edge would fail the next one.
    EXPECT_GT(d2[2] - d2[0], 10.5);
    EXPECT_GT(d2[0], 40);
}

TEST_F(Anvelopa, GauriCopiiSiLanturiDeschise) {
    // Holes stay holes; every copy of an array is one more ring.
    auto p =
        polilinie("P1", {{"0", "0", "0"}, {"20", "0", "0"}, {"20", "20", "0"}, {"0", "20", "0"}},
                  true, {{"x", "0"}, {"y", "0"}, {"w", "20"}, {"h", "20"}});
    p->inele = {{{"5", "5", "0"}, {"10", "5", "0"}, {"10", "10", "0"}}};
    auto d = dreptunghi("D1", "50", "0", "8", "8");
    // Three copies at a pitch of 12 start at x = 50, 62 and 74. Each is 8 wide, so they stay apart
    // and give three separate outlines.
    d->campuri.seteaza("nx", "3");
    d->campuri.seteaza("px", "12");
    auto l = forma("L1", "linie", {{"x1", "0"}, {"y1", "40"}, {"x2", "30"}, {"y2", "45"}});
    // Two copies at a pitch of 3: the second line runs from (0, 43) to (30, 48).
    l->campuri.seteaza("ny", "2");
    l->campuri.seteaza("py", "3");
    // An open outline with closed rings: the closed result comes first, under
    // the source's name, the open one after it under a new name.
    auto m = polilinie("P2", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, false,
                       {{"x", "70"}, {"y", "30"}, {"w", "10"}, {"h", "10"}});
    // Of these two closed rings the first becomes P2's outline and the second its only ring, which
    // is why one ring is expected below.
    m->inele = {{{"1", "1", "0"}, {"4", "1", "0"}, {"4", "4", "0"}},
                {{"6", "6", "0"}, {"9", "6", "0"}, {"9", "9", "0"}}};
    // Z is not in the list of names. Being last, it shows that new shapes go right after their
    // source and not at the end of the drawing.
    pune({p, d, l, m, dreptunghi("Z", "0", "0", "1", "1")});
    un_pas_exact(*this, [&] { aplica({"P1", "D1", "L1", "P2"}); });
    EXPECT_EQ(f("P1").inele.size(), 1);
    EXPECT_EQ(f("D1").tip, "polilinie");
    EXPECT_EQ(f("D1").inele.size(), 2) << "the second and third copies";
    // Had the count stayed at 3, the rings would be repeated by the array a second time.
    EXPECT_EQ(f("D1").campuri.valoare("nx", "1"), "1") << "the copies are rings now";
    EXPECT_EQ(f("L1").puncte.size(), 2);
    EXPECT_TRUE(f("P2").inchisa);
    EXPECT_EQ(f("P2").inele.size(), 1);
    // L1's second copy and P2's outline became new open polylines.
    EXPECT_EQ(ordinea(), QStringList({"P1", "D1", "L1", "P3", "P2", "P4", "Z"}));
    EXPECT_EQ(ed.selectie, QStringList({"P1", "D1", "L1", "P3", "P2", "P4"}));
    EXPECT_FALSE(f("P3").inchisa);
    EXPECT_FALSE(f("P4").inchisa);
    // The box of L1, 0, 40, 30, 45, raised by the pitch of 3.
    aproape(cutie("P3"), {0, 43, 30, 48});
}

TEST_F(Anvelopa, TexteSiCote) {
    auto t = stilat(forma("T1", "text", {{"x", "10"}, {"y", "10"}, {"h", "10"}}));
    t->text = "Ok";
    auto gol = forma("T2", "text", {{"x", "60"}, {"y", "10"}, {"h", "10"}});
    // Spaces alone draw nothing, so this text has no outline to deform.
    gol->text = "   ";
    auto k = forma("K1", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "50"}, {"y2", "0"}});
    pune({t, gol, k});
    // The whole dimension is kept as JSON, so a change to any saved field would show in the
    // comparison.
    const QByteArray cota = model::scrie_json(f("K1").to_dict());
    // Names that cannot be deformed are passed over as long as at least one shape can be; compare
    // the refusal when only a dimension is named.
    un_pas_exact(*this, [&] { aplica({"K1", "T1", "T2"}); });
    // The text became its outline under its own name and style; the one
    // without an outline and the dimension are left and not selected.
    EXPECT_EQ(f("T1").tip, "polilinie");
    EXPECT_TRUE(f("T1").text.isEmpty());
    EXPECT_TRUE(f("T1").font.isEmpty());
    EXPECT_EQ(f("T1").layer, "TAIERE");
    EXPECT_FALSE(f("T1").inele.isEmpty()) << "the counter of the O";
    EXPECT_EQ(f("T2").tip, "text");
    EXPECT_EQ(model::scrie_json(f("K1").to_dict()), cota);
    EXPECT_EQ(ed.selectie, QStringList({"T1"}));

    // A frame shrunk onto one point yields no chain: the text stays
    // converted, undistorted, and is not selected.
    ed.anuleaza();
    // Eight equal, finite nodes are a valid count for "arc", so the call is not refused at the
    // start and gets as far as the deformation.
    ed.aplica_anvelopa({"T1"}, "arc", Noduri(8, Punct2{5, 5}), CUTIE);
    EXPECT_EQ(f("T1").tip, "polilinie");
    EXPECT_TRUE(ed.selectie.isEmpty());
}

TEST_F(Anvelopa, RefuzuriInainteDePas) {
    pune({dreptunghi("D1", "10", "10", "20", "20"),
          forma("K1", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "50"}, {"y2", "0"}})});
    ed.selecteaza({"D1"});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString finite = limbi::tr("The values must be finite numbers.");
    Noduri cu_nan = cadru(CUTIE);
    // One bad coordinate among sixteen must be enough to refuse the call.
    cu_nan[3].y = nan;
    struct Caz {
        const char* caz;
        QStringList nume;
        QString mod;
        Noduri noduri;
        calcul::Cutie cutie;
        QString mesaj;
    };
    // Only the two cases with non-finite numbers expect a message; the others expect an empty one.
    // "liber" needs 24 nodes and "arc" needs 8, so each is tried with the other's frame.
    const Caz cazuri[] = {
        {"only dimensions", {"K1"}, "arc", cadru(CUTIE), CUTIE, {}},
        {"missing names", {"Nimeni", ""}, "arc", cadru(CUTIE), CUTIE, {}},
        {"unknown mode", {"D1"}, "zz", cadru(CUTIE), CUTIE, {}},
        {"8 nodes for liber", {"D1"}, "liber", cadru(CUTIE), CUTIE, {}},
        {"24 nodes for arc", {"D1"}, "arc", cadru(CUTIE, "liber"), CUTIE, {}},
        {"no nodes", {"D1"}, "drept", {}, CUTIE, {}},
        {"box not finite", {"D1"}, "arc", cadru(CUTIE), {0, 0, nan, 50}, finite},
        {"node not finite", {"D1"}, "arc", cu_nan, CUTIE, finite},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.caz);
        refuza(
            *this, [&] { ed.aplica_anvelopa(c.nume, c.mod, c.noduri, c.cutie); }, c.mesaj);
    }
}
