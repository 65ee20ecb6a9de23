// The writer's rules, case by case: colours, lineweights, numbers and names,
// which layers and shapes go into a file, what each kind becomes, the
// B-spline of a run, one file per layer, and the failures.

#include "scriere_ajutor.h"

#include <QDir>
#include <QFileInfo>

using namespace ajutor;

namespace {

// Gives each test its own temporary folder and a few helpers that read the written DXF as plain
// text, without dxf_io::citeste. grupuri turns the file into a flat list of (code, value) pairs,
// and entitati, layere and valori each walk that list with a small state of their own. A test
// therefore writes with dxf_io::scrie first and then asks about the path it wrote.
class Reguli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // CURBE is global and the tests change its mode, often inside a loop. Putting the default back
    // here, even after a failed assertion, keeps one test's mode from reaching the next.
    void TearDown() override { dxf_io::CURBE = dxf_io::Curbe{}; }
    QString cale(const QString& nume) { return dir.filePath(nume); }
    // The file's groups as (code, value) lines.
    static QList<std::pair<int, QString>> grupuri(const QString& cale) {
        QFile f(cale);
        f.open(QIODevice::ReadOnly);
        const QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
        QList<std::pair<int, QString>> r;
        // Lines are taken two at a time, so the empty string left after the last line break finds
        // no partner and is dropped. Only the code is trimmed; the value is kept exactly as
        // written, so a stray blank in it would show up in the comparisons.
        for (qsizetype i = 0; i + 1 < l.size(); i += 2)
            r.append({l[i].trimmed().toInt(), l[i + 1]});
        return r;
    }
    // The types of the model-space entities, in order.
    static QStringList entitati(const QString& cale) {
        const auto g = grupuri(cale);
        QStringList r;
        bool in = false;
        for (qsizetype i = 0; i < g.size(); ++i) {
            // The section's name is the group 2 right after the SECTION pair. The flag turns on
            // after that pair has gone by, and ENDSEC clears it before the append below, so
            // neither marker is listed among the entities.
            if (g[i].first == 2 && i > 0 && g[i - 1].second == "SECTION") in = g[i].second == "ENTITIES";
            if (g[i].first == 0 && g[i].second == "ENDSEC") in = false;
            if (in && g[i].first == 0) r << g[i].second;
        }
        return r;
    }
    // Names from the layer records, in file order. A record starts with the pair (0, LAYER) and
    // runs to the next code 0. The table that holds the records also carries the word LAYER, but
    // under code 2, so it is not taken for a record.
    static QStringList layere(const QString& cale) {
        const auto g = grupuri(cale);
        QStringList r;
        for (qsizetype i = 0; i + 2 < g.size(); ++i)
            if (g[i].first == 0 && g[i].second == "LAYER")
                for (qsizetype j = i + 1; j < g.size() && g[j].first != 0; ++j)
                    if (g[j].first == 2) r << g[j].second;
        return r;
    }
    // The values of group `cod` in the first entity of type `tip`.
    static QStringList valori(const QString& cale, const QString& tip, int cod) {
        const auto g = grupuri(cale);
        QStringList r;
        bool in = false;
        for (const auto& [c, v] : g) {
            if (c == 0) {
                // The next code 0 ends the entity, so later ones of the same type are not mixed
                // in. The search covers the whole file and not just ENTITIES: the first record of
                // this type in any section is the one read. A group that repeats inside the entity
                // gives all its values in order.
                if (in) break;
                in = v == tip;
                continue;
            }
            if (in && c == cod) r << v;
        }
        return r;
    }
};

// Builds a document from shapes alone and leaves the layers as a default model::Document has them.
// The tests that use it put their shapes on CONTUR, which is written without further setup, unlike
// the layer "Fara" in CeLayereSiCeFormeIntra.
model::Document cu(std::initializer_list<model::FormaPtr> forme) {
    model::Document d;
    for (const auto& f : forme)
        d.forme.append(f);
    return d;
}

} // namespace

TEST(ScriereTabele, CuloriGrosimiNumere) {
    struct Rgb {
        QString text;
        std::array<int, 3> rgb;
    };
    // Leading # signs are optional and may repeat, and digits after the sixth are ignored: 1f, 5f,
    // bf give 31, 95, 191. Fewer than six digits, or anything that is not a hex digit, gives
    // white. "#+1+2+3" guards against a number parser that would accept "+1" as a pair.
    for (const Rgb& c : {Rgb{"#1f5fbf", {31, 95, 191}}, Rgb{"1f5fbf", {31, 95, 191}},
                         Rgb{"##1f5fbf", {31, 95, 191}}, Rgb{"#1f5fbf80", {31, 95, 191}},
                         Rgb{"#abc", {255, 255, 255}}, Rgb{"#12345g", {255, 255, 255}},
                         Rgb{"#+1+2+3", {255, 255, 255}}, Rgb{"", {255, 255, 255}}})
        EXPECT_EQ(dxf_io::_rgb(c.text), c.rgb) << c.text.toStdString();
    struct Aci {
        QString culoare;
        int index;
    };
    // The pure colours must hit their own index, and black goes to 250, not to 7, which stands for
    // white. #1f5fbf has no exact entry, so it tests the nearest match.
    for (const Aci& c : {Aci{"#ff0000", 1}, Aci{"#ffff00", 2}, Aci{"#00ff00", 3}, Aci{"#00ffff", 4},
                         Aci{"#0000ff", 5}, Aci{"#ff00ff", 6}, Aci{"#ffffff", 7}, Aci{"#000000", 250},
                         Aci{"#808080", 8}, Aci{"#c0c0c0", 9}, Aci{"#1f5fbf", 152}}) {
        const auto [r, g, b] = dxf_io::_rgb(c.culoare);
        EXPECT_EQ(dxf_io::_cel_mai_apropiat(r, g, b), c.index) << c.culoare.toStdString();
    }
    struct Grosime {
        double mm;
        int lw;
    };
    // Millimetres become hundredths and then the nearest lineweight DXF allows. 0.375 mm is 37.5,
    // halfway between 35 and 40, and 0.65 mm is 65, halfway between 60 and 70: a tie goes to the
    // thinner one. 0.01 mm gives 5 and not 0, though 0 is nearer, and 3 mm stops at 211, the
    // thickest.
    for (const Grosime& c : {Grosime{0.25, 25}, Grosime{0.16, 15}, Grosime{0.375, 35},
                             Grosime{0.65, 60}, Grosime{0.01, 5}, Grosime{3, 211}})
        EXPECT_EQ(dxf_io::_grosime(c.mm), c.lw) << c.mm;
    struct Numar {
        double x;
        std::string text;
    };
    // At most ten decimals, trailing zeros removed but one digit always left after the point, and
    // no exponent at either end of the range. -1e-12 rounds to zero at ten decimals and must lose
    // its minus sign as well.
    for (const Numar& c : {Numar{0, "0.0"}, Numar{-0.0, "0.0"}, Numar{-1e-12, "0.0"},
                           Numar{12, "12.0"}, Numar{0.1, "0.1"}, Numar{1.0 / 3, "0.3333333333"},
                           Numar{-2.5, "-2.5"}, Numar{1e15, "1000000000000000.0"},
                           Numar{1e-7, "0.0000001"}})
        EXPECT_EQ(dxf_io::_numar(c.x), c.text) << c.x;
    // DXF has no text for a value that is not a number, so the writer throws instead of putting
    // one into the file.
    EXPECT_THROW(dxf_io::_numar(std::numeric_limits<double>::quiet_NaN()), model::EroareFisier);
}

TEST(ScriereTabele, NumeDeLayerSiDeFisier) {
    // Each of the twelve separators in the name turns into one underscore, so the length stays the
    // same. An empty name becomes "_", because a layer record needs a name.
    EXPECT_EQ(dxf_io::_nume_layer("a<b>c/d\\e\"f:g;h?i*j|k=l,m"), "a_b_c_d_e_f_g_h_i_j_k_l_m");
    EXPECT_EQ(dxf_io::_nume_layer(""), "_");
    EXPECT_EQ(dxf_io::_nume_layer("a\tb\nc"), "a b c");
    // CR and LF each become a blank, hence two blanks between x and y. A raw line break inside a
    // value would push every later code and value out of step.
    EXPECT_EQ(dxf_io::_text_dxf_curat("x\r\ny\u0007z"), "x  y z");
    struct Caz {
        QString layer, fisier;
    };
    // Letters and digits count by Unicode, so Ø, 日本 and the Arabic digit stay. The emoji takes two
    // UTF-16 units but gives a single underscore, which means the name is walked by code points.
    // Unlike _nume_layer, an empty name stays empty. Different layers can end up with the same
    // file name; UnFisierPeLayer covers that case.
    for (const Caz& c : {Caz{"Cut 3/4", "Cut_3_4"}, Caz{"Ø6 mm", "Ø6_mm"}, Caz{"a.b-c_d", "a.b-c_d"},
                         Caz{"", ""}, Caz{"日本 ٣", "日本_٣"}, Caz{"😀x", "_x"}, Caz{"A:B", "A_B"}})
        EXPECT_EQ(dxf_io::_nume_fisier(c.layer), c.fisier) << c.layer.toStdString();
}

TEST_F(Reguli, CeLayereSiCeFormeIntra) {
    model::Document d;
    // The records cover two names that differ in case only, the layer "0" that a new drawing
    // already has, a hidden layer and one without shapes. "Fara", used by shape F below, has no
    // record at all.
    d.layere = {model::Layer{"Cut", "#ff0000"}, model::Layer{"CUT", "#00ff00"},
                model::Layer{"0", "#00ff00"}, model::Layer{"Ascuns", "#0000ff", false},
                model::Layer{"Gol", "#ffffff"}};
    d.forme.append(forma("A", model::LINIE, "Cut", {{"x2", "1"}}));
    d.forme.append(forma("B", model::LINIE, "CUT", {{"x2", "2"}}));
    d.forme.append(forma("C", model::LINIE, "0", {{"x2", "3"}}));
    d.forme.append(forma("H", model::LINIE, "Ascuns", {{"x2", "4"}}));
    d.forme.append(forma("F", model::LINIE, "Fara", {{"x2", "5"}}));
    auto p = forma("I", model::DREPTUNGHI, "Cut", {{"w", "5"}, {"h", "5"}});
    // A shape that carries an image is a picture. It is not written in any of the calls below,
    // even when its name is in the selection.
    p->imagine = "k";
    d.forme.append(p);
    // Visible layers: one entry for Cut and CUT, named after the first; "0"
    // is the new drawing's own; shapes keep their own layer names.
    EXPECT_EQ(dxf_io::scrie(d, cale("a.dxf")), 3);
    // "Gol" is listed although no shape lies on it: the table follows the visible layers, not the
    // layers in use.
    EXPECT_EQ(layere(cale("a.dxf")), QStringList({"0", "Cut", "Gol"}));
    EXPECT_EQ(entitati(cale("a.dxf")), QStringList({"LINE", "LINE", "LINE"}));
    // Named layers: hidden ones too, and a layer without a record.
    EXPECT_EQ(dxf_io::scrie(d, cale("b.dxf"), QSet<QString>{"Ascuns", "Fara"}), 2);
    // F is written and counted, yet "Fara" is missing from the table, because only layers with a
    // record get an entry.
    EXPECT_EQ(layere(cale("b.dxf")), QStringList({"0", "Ascuns"}));
    // A selection decides the layers and ignores `layere`; names missing add nothing.
    EXPECT_EQ(dxf_io::scrie(d, cale("c.dxf"), QSet<QString>{"Cut"}, QSet<QString>{"H", "zz", "I"}), 0 + 1);
    EXPECT_EQ(layere(cale("c.dxf")), QStringList({"0", "Cut", "Ascuns"}));
    // An empty set is not the same as no set: it selects nothing, while std::nullopt means no
    // restriction. The next call checks the same for the layer argument.
    EXPECT_EQ(dxf_io::scrie(d, cale("d.dxf"), std::nullopt, QSet<QString>{}), 0);
    EXPECT_EQ(dxf_io::scrie(d, cale("e.dxf"), QSet<QString>{}), 0);
    EXPECT_EQ(layere(cale("e.dxf")), QStringList({"0"}));
    EXPECT_EQ(judeca(cale("a.dxf")), "");
    // All layers hidden: a valid file with nothing in it.
    for (model::Layer& l : d.layere)
        l.vizibil = false;
    EXPECT_EQ(dxf_io::scrie(d, cale("f.dxf")), 0);
    EXPECT_TRUE(entitati(cale("f.dxf")).isEmpty());
    EXPECT_EQ(judeca(cale("f.dxf")), "");
}

TEST_F(Reguli, CeDevineFiecareFel) {
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        QString mod;
        QStringList entitati;
    };
    auto cerc = [](model::Campuri c) { return forma("C", model::CERC, "CONTUR", std::move(c)); };
    auto arc = [](model::Campuri c) { return forma("A", model::ARC, "CONTUR", std::move(c)); };
    // The mode matters for elliptic shapes only: ELLIPSE in spline mode, LWPOLYLINE in arc mode.
    // Radii 1e-10 apart still count as a circle. With ry 0 the shape is a polyline even in spline
    // mode, since an ELLIPSE cannot have an axis ratio of 0.
    const std::vector<Caz> cazuri = {
        {"circle", cerc({{"r", "5"}}), dxf_io::SPLINE, {"CIRCLE"}},
        {"circle, arcs", cerc({{"r", "5"}}), dxf_io::ARCE, {"CIRCLE"}},
        {"radii apart below 1e-9", cerc({{"rx", "5"}, {"ry", "5.0000000001"}}), dxf_io::SPLINE, {"CIRCLE"}},
        {"elliptic circle", cerc({{"rx", "10"}, {"ry", "5"}}), dxf_io::SPLINE, {"ELLIPSE"}},
        {"elliptic circle, arcs", cerc({{"rx", "10"}, {"ry", "5"}}), dxf_io::ARCE, {"LWPOLYLINE"}},
        {"flat ellipse", cerc({{"rx", "10"}, {"ry", "0"}}), dxf_io::SPLINE, {"LWPOLYLINE"}},
        {"arc", arc({{"r", "9"}, {"a1", "30"}, {"a2", "120"}}), dxf_io::SPLINE, {"ARC"}},
        {"elliptic arc", arc({{"rx", "5"}, {"ry", "10"}, {"a2", "90"}}), dxf_io::ARCE, {"LWPOLYLINE"}},
        {"rectangle", forma("D", model::DREPTUNGHI, "CONTUR", {{"w", "4"}, {"h", "2"}, {"r", "1"}}),
         dxf_io::SPLINE, {"LWPOLYLINE"}},
        {"text", forma("T", model::TEXT, "CONTUR", {{"h", "3"}, {"kx", "0"}}), dxf_io::ARCE, {"TEXT"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        dxf_io::CURBE.mod = c.mod;
        const QString f = cale("x.dxf");
        EXPECT_EQ(dxf_io::scrie(cu({c.f}), f), 1);
        EXPECT_EQ(entitati(f), c.entitati);
    }
    // The ellipse of a vertical arc: major axis (0, ry), parameters as computed.
    dxf_io::CURBE.mod = dxf_io::SPLINE;
    const QString f = cale("e.dxf");
    dxf_io::scrie(cu({arc({{"rx", "5"}, {"ry", "10"}, {"a1", "0"}, {"a2", "90"}})}), f);
    // DXF wants the longer axis as the major one and a ratio of at most 1, so the axis is (0, 10)
    // and the ratio 5 / 10 = 0.5. Parameters count from that axis: 0 to 90 degrees becomes -90 to
    // 0, that is -1.5707963268 to 0. The negative start is kept and not moved up by a full turn.
    EXPECT_EQ(valori(f, "ELLIPSE", 11), QStringList({"0.0"}));
    EXPECT_EQ(valori(f, "ELLIPSE", 21), QStringList({"10.0"}));
    EXPECT_EQ(valori(f, "ELLIPSE", 40), QStringList({"0.5"}));
    EXPECT_EQ(valori(f, "ELLIPSE", 41), QStringList({"-1.5707963268"}));
    EXPECT_EQ(valori(f, "ELLIPSE", 42), QStringList({"0.0"}));
    // A rounded rectangle has its quarter bulges in both modes.
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        dxf_io::CURBE.mod = mod;
        dxf_io::scrie(cu({forma("D", model::DREPTUNGHI, "CONTUR", {{"w", "10"}, {"h", "8"}, {"r", "2"}})}), f);
        // A bulge is the tangent of a quarter of the arc's angle, so a 90 degree corner gives
        // tan(pi / 8), about 0.4142. There are exactly four values because the straight sides
        // write no group 42. Group 70 set to 1 marks the outline as closed.
        EXPECT_EQ(valori(f, "LWPOLYLINE", 42),
                  QStringList(4, QString::fromStdString(dxf_io::_numar(std::tan(std::numbers::pi / 8)))));
        EXPECT_EQ(valori(f, "LWPOLYLINE", 70), QStringList({"1"}));
    }
    // A text 0 % wide is 0.01 wide; one with a colour and a width carries both.
    auto t = forma("T", model::TEXT, "CONTUR", {{"h", "3"}, {"kx", "0"}});
    t->culoare = "#102030";
    t->grosime = 0.5;
    dxf_io::scrie(cu({t}), f);
    EXPECT_EQ(valori(f, "TEXT", 41), QStringList({"0.01"}));
    // The true colour is one whole number, red * 65536 + green * 256 + blue, here 1056816. The
    // width is in hundredths of a millimetre, so 0.5 gives 50.
    EXPECT_EQ(valori(f, "TEXT", 420), QStringList({QString::number(0x102030)}));
    EXPECT_EQ(valori(f, "TEXT", 370), QStringList({"50"}));
    // A colour that is not hex is still written, as the white that _rgb falls back to. A width of
    // 0 writes no group 370 at all.
    t->culoare = "rosu";
    t->grosime = 0.0;
    dxf_io::scrie(cu({t}), f);
    EXPECT_EQ(valori(f, "TEXT", 420), QStringList({QString::number(0xffffff)}));
    EXPECT_TRUE(valori(f, "TEXT", 370).isEmpty());
}

TEST_F(Reguli, PoliliniiCopiiSiCote) {
    // One vertex writes nothing; two holes write three entities and count 1;
    // an array shifts every copy, the first at its place.
    auto unu = forma("P1", model::POLILINIE, "CONTUR", {});
    unu->puncte = {{"0", "0", "0"}};
    auto gauri = forma("P2", model::POLILINIE, "CONTUR", {{"nx", "2"}, {"px", "100"}});
    gauri->puncte = {{"0", "0", "0"}, {"50", "0", "0"}, {"50", "50", "0"}, {"0", "50", "0"}};
    gauri->inchisa = true;
    gauri->inele = {{{"10", "10", "0"}, {"20", "10", "0"}, {"20", "20", "0"}},
                    {{"30", "30", "0"}, {"40", "30", "0"}, {"40", "40", "0"}}};
    const QString f = cale("p.dxf");
    // The count is of shape copies, not of entities: P2 has nx 2 and so counts 2, while each copy
    // writes its outline and two holes, 2 * 3 = 6 polylines.
    EXPECT_EQ(dxf_io::scrie(cu({unu, gauri}), f), 2);
    EXPECT_EQ(entitati(f), QStringList(6, "LWPOLYLINE"));
    const auto g = grupuri(f);
    QStringList x;
    // Group 10 repeats for every vertex, but only the first one in a polyline comes right after
    // group 43. This picks one starting x per entity: 0, 10 and 30 for the outline and holes, then
    // the same plus the step px of 100.
    for (qsizetype i = 0; i < g.size(); ++i)
        if (g[i].first == 10 && i > 0 && g[i - 1].first == 43) x << g[i].second;
    EXPECT_EQ(x, QStringList({"0.0", "10.0", "30.0", "100.0", "110.0", "130.0"}));
    // Dimensions: decimals from a whole-number text, else 2 and no zeros.
    struct Cota {
        QString text;
        QStringList dec;
    };
    // A count beyond what DXF holds (0 to 8) is held within it.
    for (const Cota& c : {Cota{"3", {"271", "3", "179", "3"}}, Cota{" +4 ", {"271", "4", "179", "4"}},
                          Cota{"-1", {"271", "0", "179", "0"}}, Cota{"12", {"271", "8", "179", "8"}},
                          Cota{"", {"271", "2", "78", "8", "179", "2"}},
                          Cota{"2.0", {"271", "2", "78", "8", "179", "2"}}}) {
        auto k = forma("K", model::COTA, "CONTUR", {{"x2", "10"}, {"d", "5"}});
        k->orient = "v";
        k->text = c.text;
        dxf_io::scrie(cu({k}), f);
        QStringList dec;
        const auto x2 = valori(f, "DIMENSION", 1070);
        // The settings are stored as a number followed by its value. A match takes both and skips
        // them, so a value is never mistaken for the next setting's number. Otherwise the step is
        // one, because valori keeps only group 1070 and a setting whose value has another code
        // leaves its number alone in the list.
        for (qsizetype i = 0; i + 1 < x2.size();) {
            if (x2[i] == "271" || x2[i] == "78" || x2[i] == "179") {
                dec << x2[i] << x2[i + 1];
                i += 2;
            } else {
                ++i;
            }
        }
        EXPECT_EQ(dec, c.dec) << c.text.toStdString();
        // The orientation "v" turns the dimension line by 90 degrees.
        EXPECT_EQ(valori(f, "DIMENSION", 50), QStringList({"90.0"}));
    }
}

TEST(ScriereTabele, BSpline) {
    constexpr double B = geometrie::BEZ;
    struct Caz {
        const char* nume;
        geometrie::Varfuri vf;
        bool inchis;
        size_t bucati;
    };
    // The third number of a vertex is a bulge, or BEZ to mark a Bezier control point. An arc is
    // cut into pieces of 15 degrees, so a half circle gives 12 and the Bezier after it one more.
    // Controls before the first real point of an open run are dropped. Two equal points with a
    // bulge have no chord to bend and count as one piece.
    const std::vector<Caz> cazuri = {
        {"half circle", {{0, 0, 1}, {10, 0, 0}, {10, 5, B}, {0, 5, 0}}, false, 12 + 1},
        {"one 15 degree piece", {{0, 0, std::tan(15 * std::numbers::pi / 180 / 4)}, {10, 0, 0}, {10, 5, B}, {0, 5, 0}}, false, 2},
        {"clockwise half", {{0, 0, -1}, {10, 0, 0}, {10, 5, B}, {0, 5, 0}}, false, 13},
        {"bulge 1e-12 is straight", {{0, 0, 1e-12}, {10, 0, 0}, {10, 5, B}, {0, 5, 0}}, false, 2},
        {"a Bezier closing a closed run", {{0, 0, 0}, {10, 0, 0}, {10, 10, B}, {0, 10, B}}, true, 2},
        {"leading controls of an open run", {{5, 5, B}, {0, 0, 0}, {10, 0, 0}, {10, 5, B}, {0, 5, 0}}, false, 2},
        {"a point twice with a bulge", {{0, 0, 0.5}, {0, 0, 0}, {10, 5, B}, {0, 5, 0}}, false, 2},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const dxf_io::BSpline s = dxf_io::_bspline(c.vf, c.inchis, 100, 200);
        const size_t m = c.bucati;
        EXPECT_EQ(s.grad, 3);
        // Neighbouring cubic pieces share an end point, hence 3 m + 1 controls; the knots are that
        // plus degree plus one, 3 m + 5. For 13 pieces this is 40 controls and 44 knots. The knot
        // count is an ASSERT because the lines below index into the list.
        EXPECT_EQ(s.control.size(), 3 * m + 1);
        ASSERT_EQ(s.noduri.size(), 3 * m + 5);
        EXPECT_EQ(std::vector<double>(s.noduri.begin(), s.noduri.begin() + 4), std::vector<double>(4, 0.0));
        EXPECT_EQ(s.noduri.back(), static_cast<double>(m));
        EXPECT_EQ(s.noduri[4], m > 1 ? 1.0 : static_cast<double>(m));
        // The curve starts at the first real point moved by the offset 100. When the run opens
        // with a control point, that is vertex 1 and not vertex 0.
        EXPECT_NEAR(s.control.front().x, 100 + c.vf[c.vf[0].b >= B / 10 ? 1 : 0].x, 1e-9);
    }
    // A straight piece among Bezier ones has its handles at the thirds.
    const auto s = dxf_io::_bspline({{0, 0, 0}, {9, 0, 0}, {9, 5, B}, {0, 5, 0}}, false, 0, 0);
    EXPECT_NEAR(s.control[1].x, 3, 1e-12);
    EXPECT_NEAR(s.control[2].x, 6, 1e-12);
    // A half circle runs its 12 pieces counter-clockwise from p0.
    const auto h = dxf_io::_bspline({{0, 0, 1}, {10, 0, 0}}, false, 0, 0);
    // The centre is (5, 0) and the radius 5. control[3] is the end of the first piece, 15 degrees
    // on from (0, 0): about (0.170, -1.294). The negative y shows the direction, since going
    // counter-clockwise from the left end passes below the chord.
    EXPECT_NEAR(h.control[3].x, 5 - 5 * std::cos(15 * std::numbers::pi / 180), 1e-9);
    EXPECT_NEAR(h.control[3].y, -5 * std::sin(15 * std::numbers::pi / 180), 1e-9);
    // A run of controls alone has no point to start from, and a single point has no piece. Both
    // throw instead of giving an empty curve.
    EXPECT_THROW(dxf_io::_bspline({{0, 0, B}, {1, 1, B}}, false, 0, 0), model::EroareFisier);
    EXPECT_THROW(dxf_io::_bspline({{0, 0, 0}}, false, 0, 0), model::EroareFisier);
}

TEST_F(Reguli, UnFisierPeLayer) {
    model::Document d;
    // "Gaur/i" and "Gaur:i" are different layers whose names clean to the same "Gaur_i". "Gol" has
    // no shapes and gets no file.
    d.layere = {model::Layer{"CONTUR"}, model::Layer{"Gaur/i"}, model::Layer{"Gol"},
                model::Layer{"Gaur:i", "#1f5fbf", false}, model::Layer{"Poze"}};
    d.forme.append(forma("A", model::LINIE, "CONTUR", {{"x2", "1"}}));
    d.forme.append(forma("B", model::LINIE, "Gaur/i", {{"x2", "2"}}));
    d.forme.append(forma("C", model::LINIE, "Gaur:i", {{"x2", "3"}}));
    auto p = forma("I", model::DREPTUNGHI, "Poze", {{"w", "5"}, {"h", "5"}});
    p->imagine = "k";
    d.forme.append(p);
    const QStringList r = dxf_io::scrie_pe_layere(d, dir.path(), "piesa");
    QStringList nume;
    for (const QString& c : r)
        nume << QFileInfo(c).fileName();
    // A hidden layer gets its file; a clash gets "_2"; pictures alone, an empty file.
    EXPECT_EQ(nume, QStringList({"piesa_CONTUR.dxf", "piesa_Gaur_i.dxf", "piesa_Gaur_i_2.dxf",
                                 "piesa_Poze.dxf"}));
    EXPECT_EQ(entitati(r[1]), QStringList({"LINE"}));
    // The name inside the file is cleaned as well, not just the file name.
    EXPECT_EQ(layere(r[1]), QStringList({"0", "Gaur_i"}));
    // The end x of 3 belongs to shape C, so the file with the suffix holds the second layer of the
    // clash and the two were not merged.
    EXPECT_EQ(valori(r[2], "LINE", 11), QStringList({"3.0"}));
    EXPECT_TRUE(entitati(r[3]).isEmpty());
    EXPECT_TRUE(dxf_io::scrie_pe_layere(model::Document(), dir.path(), "gol").isEmpty());
}

TEST_F(Reguli, EsecurileLasaFisierulVechi) {
    const model::Document d = cu({forma("A", model::LINIE, "CONTUR", {{"x2", "1"}})});
    // A missing folder: the system's reason, nothing written.
    try {
        dxf_io::scrie(d, cale("lipsa/a.dxf"));
        ADD_FAILURE() << "written";
    } catch (const model::EroareFisier& e) {
        EXPECT_TRUE(e.mesaj().startsWith("The file could not be written: ")) << e.mesaj().toStdString();
        // The fixed beginning is 31 characters long, so a size above 32 proves that a reason
        // follows it.
        EXPECT_GT(e.mesaj().size(), 32);
    }
    // The writer does not create the missing folder on the way to failing.
    EXPECT_FALSE(QFileInfo::exists(cale("lipsa")));
    // A value that is not finite leaves its shape in error and out of the
    // file, which holds the others.
    model::Document rau = cu({forma("A", model::LINIE, "CONTUR", {{"x2", "1e308 * 10"}}),
                              forma("B", model::LINIE, "CONTUR", {{"x2", "3"}})});
    const QString f = cale("rau.dxf");
    // 1e308 * 10 overflows to infinity, which puts A in error. The call still succeeds and counts
    // only B.
    EXPECT_EQ(dxf_io::scrie(rau, f), 1);
    EXPECT_EQ(valori(f, "LINE", 11), QStringList({"3.0"}));
    // Every shape in error: refused as the other exports refuse it, and the
    // file written before stays as it was.
    rau.forme.removeAt(1);
    try {
        // An empty choice of shapes writes a valid empty file, as CeLayereSiCeFormeIntra shows.
        // Here a shape was wanted but is in error, so the call throws and names it.
        dxf_io::scrie(rau, f);
        ADD_FAILURE() << "an empty drawing was written";
    } catch (const model::EroareFisier& e) {
        EXPECT_TRUE(e.mesaj().startsWith("nothing to export: A in error ("))
            << e.mesaj().toStdString();
    }
    // The same path still gives the 3.0 of the earlier write, so the refusal came before the old
    // content was touched.
    EXPECT_EQ(valori(f, "LINE", 11), QStringList({"3.0"}));
}
