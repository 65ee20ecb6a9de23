// The refresh after a recalculation: which entries are kept, remade or
// deferred, the background version, the GL dirty set and the front layer.

#include "ajutor.h"

#include "calcul/calcul_paralel.h"
#include "geometrie/geometrie.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <cstdio>

using namespace ajutor;
using plansa::IntrarePtr;
using plansa::Plansa;

namespace {

// Drives one canvas through edits made in the editor and then reads the canvas's own tables to see
// what the refresh did. Most tests follow one pattern: put shapes, note the current entry pointers
// and background version, edit, compare. Pointer equality between entries means the entry was
// kept, while a different pointer or a cleared completion flag means it was remade. Each edit
// recalculates and the canvas refreshes on its own, so values meant as a baseline must be read
// before the edit that is being checked.
class Recalcul : public PlansaTest {
public:
    IntrarePtr intrare(const QString& n) { return p->_prindere_forme.valoare(n); }
    // Names come out in the order the table iterates, so comparing this list checks order as well
    // as content.
    QStringList chei_prindere() const {
        QStringList r;
        for (const auto& [k, v] : p->_prindere_forme)
            r << k;
        return r;
    }
};

} // namespace

TEST_F(Recalcul, PrimaInterogareReimprospateaza) {
    pune({dreptunghi("A", 0, 0, 10, 10)});
    auto q = proaspata();
    // A canvas that has not refreshed yet holds no calculation number. The query on the next line
    // has to trigger the refresh itself, otherwise it would search an empty table.
    EXPECT_FALSE(q->_calc_vazut);
    const auto langa = q->_forme_langa(5, 5, 1);
    EXPECT_EQ(q->_calc_vazut, ed.calc->numar);
    ASSERT_EQ(langa.size(), 1u);
    EXPECT_EQ(langa[0].first, "A");
    // Entries of plain shapes start out deferred; being returned by a proximity query completes
    // them.
    EXPECT_TRUE(langa[0].second->complet);
}

TEST_F(Recalcul, CaleaRapidaPastreazaIntrarea) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10)});
    const IntrarePtr a = intrare("A"), b = intrare("B");
    const int64_t fundal = p->_versiune_fundal;
    // Copied by value, because the refresh below may rewrite the table that the pointer leads
    // into.
    const auto stil_b = *p->_stil_forme.gaseste("B");
    // Putting the shapes may have marked some as dirty. Emptying the set here makes the later
    // check speak for the style edit alone.
    p->_gl_murdare.clear();

    // A style edit leaves the shape's results alone: the pass does not list
    // it as rebuilt, and the canvas still sees the new style.
    ed.seteaza_stil({"A"}, std::nullopt, 0.5);
    ASSERT_TRUE(ed.calc->doar_refacute);
    EXPECT_TRUE(ed.calc->refacute.isEmpty());
    EXPECT_EQ(p->_calc_vazut, ed.calc->numar);
    EXPECT_EQ(intrare("A"), a); // same geometry: the very entry stays
    EXPECT_EQ(intrare("B"), b);
    EXPECT_EQ(p->_stil_forme.gaseste("A")->opacitate, 0.5);
    EXPECT_EQ(*p->_stil_forme.gaseste("B"), stil_b);
    // Nothing is selected, so A is painted with the background, and its new opacity makes that
    // background stale exactly once. Its geometry is unchanged, so the GL set stays empty.
    EXPECT_EQ(p->_versiune_fundal, fundal + 1);
    EXPECT_TRUE(p->_gl_murdare.isEmpty());
    EXPECT_FALSE(p->_idx);
}

TEST_F(Recalcul, FormaDinFataMutata) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10)});
    // Without a completed entry first, the later check for an incomplete one would pass even if
    // the old entry had been kept.
    p->_forme_langa(5, 5, 1); // completes A
    ASSERT_TRUE(intrare("A")->complet);
    ed.selecteaza({"A"});
    // Read after the selection, so that whatever selecting A does to the version is not counted
    // against the move.
    const int64_t fundal = p->_versiune_fundal;
    const IntrarePtr b = intrare("B");

    ed.seteaza_camp("A", "x", "5");
    EXPECT_TRUE(ed.calc->doar_refacute);
    EXPECT_FALSE(intrare("A")->complet); // a new deferred entry
    EXPECT_EQ(intrare("B"), b);
    EXPECT_EQ(p->_gl_murdare, QSet<QString>{"A"});
    // A is selected and so drawn in front. Moving it leaves the background as it was, and only A
    // has to be uploaded again.
    EXPECT_EQ(p->_versiune_fundal, fundal);
    const auto cut = *intrare("A")->cutie;
    // The 20 is width plus height, 10 + 10, which gives a margin of 0.021. With x moved to 5 the
    // left edge of the box is 4.979.
    EXPECT_NEAR(cut[0], 5 - 0.021, 1e-12); // margin 0.001 * 20 + 0.001
}

TEST_F(Recalcul, LayerAscunsSchimbaOrdinea) {
    ed.doc->asigura_layer("L2");
    auto b = dreptunghi("B", 20, 0, 10, 10);
    b->layer = "L2";
    pune({dreptunghi("A", 0, 0, 10, 10), b, dreptunghi("C", 40, 0, 10, 10)});
    ed.selecteaza({"A"});
    p->_gl_murdare.clear();
    const int64_t fundal = p->_versiune_fundal;
    ed.seteaza_layer_vizibil("L2", false);
    // Hiding B's layer takes B out of both the drawing order and the snap table.
    EXPECT_EQ(p->_ordine_forme, (QStringList{"A", "C"}));
    EXPECT_EQ(chei_prindere(), (QStringList{"A", "C"}));
    EXPECT_EQ(p->_versiune_fundal, fundal + 1);
    // A did not change, yet it is marked dirty: a change of order remakes the front layer along
    // with the background.
    EXPECT_EQ(p->_gl_murdare, QSet<QString>{"A"});
}

TEST_F(Recalcul, OrdineaFormelorDinFata) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10),
          dreptunghi("C", 40, 0, 10, 10)});
    ed.selecteaza({"A", "B"});
    p->_gl_murdare.clear();
    const int64_t fundal = p->_versiune_fundal;
    // No stacking command exists yet: the list is reordered and recalculated.
    ed.doc->forme.modifica().swapItemsAt(0, 1);
    ed.recalculeaza();
    EXPECT_EQ(p->_ordine_forme, (QStringList{"B", "A", "C"}));
    // A and B are both in front and C alone is behind, so swapping the first two leaves the
    // background order untouched.
    EXPECT_EQ(p->_versiune_fundal, fundal);
    EXPECT_EQ(p->_gl_murdare, (QSet<QString>{"A", "B"}));

    // From here B belongs to the background. The list goes from B, A, C to C, A, B, so the shapes
    // behind go from B, C to C, B. Selecting and recalculating together raise the version by one.
    ed.selecteaza({"A"});
    ed.doc->forme.modifica().swapItemsAt(0, 2);
    ed.recalculeaza();
    EXPECT_EQ(p->_ordine_forme, (QStringList{"C", "A", "B"}));
    EXPECT_EQ(p->_versiune_fundal, fundal + 1); // B and C, behind the front, swapped
}

TEST_F(Recalcul, FantomeleVinLaSfarsit) {
    ed.doc->asigura_layer("L2");
    auto c = dreptunghi("C", 40, 0, 10, 10);
    c->layer = "L2";
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10), c});
    ed.selecteaza({"A"});
    // Placing the ghosts does not refresh the canvas; the field edit that follows brings "~A" into
    // the snap table.
    p->_pune_fantome({"A"});
    ed.seteaza_camp("A", "x", "3");
    EXPECT_EQ(chei_prindere(), (QStringList{"A", "B", "C", "~A"}));
    ed.seteaza_stil({"B"}, std::nullopt, 0.3); // the fast path keeps them last
    EXPECT_EQ(chei_prindere(), (QStringList{"A", "B", "C", "~A"}));
    ed.seteaza_layer_vizibil("L2", false); // and so does the full one
    EXPECT_EQ(chei_prindere(), (QStringList{"A", "B", "~A"}));
    // Neither the ghost nor the hidden C has a style entry, which leaves A and B.
    EXPECT_EQ(p->_stil_forme.size(), 2);
}

TEST_F(Recalcul, FataLaLimita) {
    QStringList nume;
    // One shape more than the 300 that the front layer accepts, so both sides of the limit can be
    // tried.
    for (int i = 0; i < 301; ++i)
        nume << QString("R%1").arg(i);
    for (const QString& n : nume)
        ed.doc->adauga(dreptunghi(n, 0, 0, 1, 1));
    ed.recalculeaza();
    // A rule's copy, as the rules leave it in the list.
    auto copie = dreptunghi("R0_1", 5, 5, 1, 1);
    copie->copie_de = "R0";
    // Appended after the recalculation and never selected. It can reach the front only through its
    // source, R0.
    ed.doc->forme.append(copie);

    ed.selecteaza(nume.mid(0, 300));
    QSet<QString> asteptat(nume.cbegin(), nume.cbegin() + 300);
    asteptat.insert("R0_1");
    // The limit counts selected names, not the copies they bring: 300 selected plus one copy gives
    // 301 in front.
    EXPECT_EQ(p->_fata(), asteptat);
    ed.selecteaza(nume);
    // With 301 selected the front is given up altogether rather than cut down to 300.
    EXPECT_TRUE(p->_fata().isEmpty());
    // A pending offset lifts the limit, even one of zero: 301 selected and the copy make 302. With
    // an empty selection there is still nothing in front.
    p->_amanat = std::pair{0.0, 0.0};
    EXPECT_EQ(p->_fata().size(), 302);
    ed.selecteaza({});
    EXPECT_TRUE(p->_fata().isEmpty());
}

// The box is worked out from a shape's evaluated fields, without a canvas. It covers the whole
// array and is widened on each side by 0.001 times its width plus height, plus 0.001.
TEST(CutieLenesa, MarjaSiCopii) {
    editor::Editor ed;
    auto a = dreptunghi("A", 0, 0, 10, 5);
    auto b = dreptunghi("B", 0, 0, 10, 5);
    b->campuri.seteaza("nx", "3");
    b->campuri.seteaza("px", "20");
    auto c = dreptunghi("C", 0, 0, 10, 5);
    c->campuri.seteaza("nx", "2");
    // Negative steps make the array grow left and down: with two columns at -10 and two rows at
    // -5, the box spans -10 to 10 and -5 to 5.
    c->campuri.seteaza("ny", "2");
    c->campuri.seteaza("px", "-10");
    c->campuri.seteaza("py", "-5");
    for (const auto& f : {a, b, c})
        ed.doc->adauga(f);
    ed.recalculeaza();
    const auto cut = [&](const model::FormaPtr& f) { return *Plansa::_cutie_lenesa(*f, *ed.calc); };
    const calcul::Cutie ca = cut(a), cb = cut(b), cc = cut(c);
    const double m = 0.001 * (10 + 5 + 10 + 5) + 0.001;
    // A: 0.001 * 15 + 0.001 = 0.016. B: three columns at step 20 reach 2 * 20 + 10 = 50, so 0.001
    // * 55 + 0.001 = 0.056. C spans 20 by 10, so its margin is 0.031.
    const calcul::Cutie asteptate[] = {{-0.016, -0.016, 10.016, 5.016},
                                       {-0.056, -0.056, 50.056, 5.056},
                                       {-10 - m, -5 - m, 10 + m, 5 + m}};
    const calcul::Cutie gasite[] = {ca, cb, cc};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(gasite[i][k], asteptate[i][k], 1e-12) << i << " " << k;
    // X was never added to the drawing, so the calculation has no values for it and there is no
    // box to give.
    auto fara = dreptunghi("X", 0, 0, 1, 1);
    EXPECT_FALSE(Plansa::_cutie_lenesa(*fara, *ed.calc));
}

// Two signatures differ by a translation when every position field moved by the same step and
// everything else is equal. The result is that step, or nothing.
TEST(TranslatieSig, Cazuri) {
    const auto sig = [](const char* tip, ValoriEvaluate v, const QString& text = {}) {
        plansa::Semnatura s;
        s.tip = tip;
        s.text = text;
        s.val = std::make_shared<const ValoriEvaluate>(std::move(v));
        return s;
    };
    const ValoriEvaluate r = {{"x", 0}, {"y", 0}, {"w", 10}, {"h", 5}, {"nx", 1}};
    const ValoriEvaluate l = {{"x1", 0}, {"y1", 0}, {"x2", 10}, {"y2", 0}};
    const ValoriEvaluate c = {{"x1", 0}, {"y1", 0}, {"x2", 10}, {"y2", 0},
                              {"x3", 5}, {"y3", 8}, {"d", 2},   {"ht", 3}};
    const ValoriEvaluate t = {{"x", 1}, {"y", 2}, {"h", 10}, {"a", 0}};
    struct Caz {
        plansa::Semnatura vechi, nou;
        std::optional<std::pair<double, double>> pas;
    };
    // A changed width, a missing field, a changed text or an unknown type gives no step, the last
    // even when both signatures are equal. The two lines fix the tolerance: an end point off by
    // 5e-10 still counts as the same step, one off by 2e-9 does not.
    const Caz cazuri[] = {
        {sig("dreptunghi", r),
         sig("dreptunghi", {{"x", 5}, {"y", -2}, {"w", 10}, {"h", 5}, {"nx", 1}}),
         std::pair{5.0, -2.0}},
        {sig("dreptunghi", r),
         sig("dreptunghi", {{"x", 5}, {"y", 0}, {"w", 11}, {"h", 5}, {"nx", 1}}), std::nullopt},
        {sig("dreptunghi", r), sig("dreptunghi", {{"x", 5}, {"y", 0}, {"w", 10}, {"h", 5}}),
         std::nullopt},
        {sig("linie", l), sig("linie", {{"x1", 3}, {"y1", 0}, {"x2", 13 + 5e-10}, {"y2", 0}}),
         std::pair{3.0, 0.0}},
        {sig("linie", l), sig("linie", {{"x1", 3}, {"y1", 0}, {"x2", 13 + 2e-9}, {"y2", 0}}),
         std::nullopt},
        {sig("cota", c),
         sig("cota", {{"x1", 1},
                      {"y1", 4},
                      {"x2", 11},
                      {"y2", 4},
                      {"x3", 6},
                      {"y3", 12},
                      {"d", 2},
                      {"ht", 3}}),
         std::pair{1.0, 4.0}},
        {sig("cota", c),
         sig("cota", {{"x1", 1},
                      {"y1", 4},
                      {"x2", 11},
                      {"y2", 4},
                      {"x3", 6},
                      {"y3", 12},
                      {"d", 3},
                      {"ht", 3}}),
         std::nullopt},
        {sig("text", t, "ab"), sig("text", {{"x", 1}, {"y", 6}, {"h", 10}, {"a", 0}}, "ab"),
         std::pair{0.0, 4.0}},
        {sig("text", t, "ab"), sig("text", t, "abc"), std::nullopt},
        {sig("necunoscut", t), sig("necunoscut", t), std::nullopt},
    };
    for (const Caz& caz : cazuri) {
        const auto pas = plansa::_translatie_sig(caz.vechi, caz.nou);
        ASSERT_EQ(pas.has_value(), caz.pas.has_value()) << caz.vechi.tip.toStdString();
        // Both sides are empty here, so there is no step to read.
        if (!pas) continue;
        EXPECT_NEAR((*pas)[0], caz.pas->first, 1e-9);
        EXPECT_NEAR((*pas)[1], caz.pas->second, 1e-9);
    }
}

TEST_F(Recalcul, SemnaturaComparaValori) {
    pune({dreptunghi("A", 0, 0, 10, 10)});
    const plansa::Semnatura s = plansa::_semnatura(*ed.doc->forma("A"), *ed.calc);
    plansa::Semnatura copie = s;
    // Equal contents behind other pointers, fields in another order.
    ValoriEvaluate v;
    const QStringList chei = s.val->keys();
    for (auto it = chei.crbegin(); it != chei.crend(); ++it)
        v.insert(*it, s.val->value(*it));
    copie.val = std::make_shared<const ValoriEvaluate>(v);
    // A rectangle has no vertices of its own, so a separate empty list still compares equal.
    copie.puncte = std::make_shared<const geometrie::Varfuri>();
    EXPECT_EQ(copie, s);
    v["w"] = 11;
    // The signature holds its own copy of the values, so the edit to v reaches it only through a
    // new map.
    copie.val = std::make_shared<const ValoriEvaluate>(v);
    EXPECT_FALSE(copie == s);
}

TEST_F(Recalcul, DateSiToatePunctele) {
    pune({dreptunghi("A", 0, 0, 10, 10), text("T", 50, 0, "abc")});
    EXPECT_FALSE(intrare("A")->complet);
    EXPECT_TRUE(intrare("T")->complet); // texts and dimensions at once
    const auto cutie = intrare("A")->cutie;
    // Asking for an entry completes it and stores the completed one in the table. Later calls
    // return that same entry, and its box is the one the deferred entry already had.
    const IntrarePtr d = p->_date("A");
    EXPECT_TRUE(d->complet);
    EXPECT_EQ(d->cutie, cutie);
    EXPECT_EQ(p->_date("A"), d);
    EXPECT_EQ(intrare("A"), d);
    // An unknown name gives a null entry, not an error.
    EXPECT_FALSE(p->_date("NIMENI"));

    const auto* lista = &p->_toate_punctele();
    // Nine points from the rectangle and one from the text. The list is cached, so a second call
    // returns the same address.
    EXPECT_EQ(lista->size(), 9u + 1u);
    EXPECT_EQ(&p->_toate_punctele(), lista);
    EXPECT_EQ(lista->back()->nume, "T");
    ed.seteaza_camp("A", "w", "20");
    // The refresh after an edit drops the cached list, and the next call builds it again.
    EXPECT_FALSE(p->_puncte_prindere);
    EXPECT_EQ(p->_toate_punctele().size(), 10u);
}

TEST_F(Recalcul, DateleCareCadDevinGoale) {
    pune({text("T", 0, 0, "abc"), dreptunghi("A", 20, 0, 10, 10)});
    const geometrie::MasuraText inainte = geometrie::MASURA_TEXT;
    // The text measure is a global function pointer, so replacing it affects every canvas until it
    // is put back.
    geometrie::MASURA_TEXT = [](const QString&, const QString&) -> geometrie::CutieText {
        throw Eroare("masura stricata");
    };
    testing::internal::CaptureStderr();
    auto q = proaspata();
    q->_dupa_recalcul();
    const std::string err = testing::internal::GetCapturedStderr();
    // Put back before the assertions, since a failed ASSERT leaves the test at once and later
    // tests would inherit the throwing measure.
    geometrie::MASURA_TEXT = inainte;
    const IntrarePtr t = q->_prindere_forme.valoare("T");
    ASSERT_TRUE(t);
    // The failed entry counts as complete, with no points and no box, and the error is printed on
    // one line naming the shape.
    EXPECT_TRUE(t->complet);
    EXPECT_TRUE(t->pts.empty());
    EXPECT_FALSE(t->cutie);
    EXPECT_NE(err.find("T: masura stricata"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(q->_forme_langa(25, 5, 1).size(), 1u); // the rest of the drawing still snaps
}

TEST_F(Recalcul, FontulUnuiTextSchimbaCutia) {
    pune({text("T", 0, 0, "abcdef")});
    const auto vechi = *intrare("T")->cutie;
    ed.seteaza_font("T", "Courier New");
    auto q = proaspata();
    q->_dupa_recalcul();
    // The canvas that followed the font change must hold the same content as one built from
    // scratch afterwards. The box must also differ from the old one, or both could be equally
    // stale.
    EXPECT_EQ(*intrare("T"), *q->_prindere_forme.valoare("T"));
    EXPECT_NE(*intrare("T")->cutie, vechi);
}

TEST_F(Recalcul, FormeLangaSiSegmente) {
    ed.doc->asigura_layer("ASCUNS");
    auto h = dreptunghi("H", 0, 0, 10, 10);
    h->layer = "ASCUNS";
    pune({dreptunghi("A", 0, 0, 10, 10), h, dreptunghi("B", 2, 2, 10, 10),
          polilinie("P", {}, true)});
    ed.seteaza_layer_vizibil("ASCUNS", false);
    ed.selecteaza({"A"});
    p->_pune_fantome({"A"});
    ed.seteaza_camp("A", "y", "1"); // a refresh takes the ghost in
    QStringList nume;
    for (const auto& [k, d] : p->_forme_langa(5, 5, 0.5)) {
        nume << k;
        EXPECT_TRUE(d->complet);
    }
    // H lies exactly over A but its layer is hidden, so the query passes it by. The ghost is found
    // like any other entry.
    EXPECT_EQ(nume, (QStringList{"A", "B", "~A"}));
    // The outline without points still takes a place in the order: A 0, B 1, P 2, ~A 3. The hidden
    // H takes none.
    EXPECT_EQ(p->_index().ordine().value("P"), 2);
    EXPECT_EQ(p->_index().ordine().value("~A"), 3);

    const IntrarePtr b = p->_date("B");
    const auto s1 = p->_segmente_np("B", b);
    EXPECT_EQ(s1->rows(), 5);
    EXPECT_EQ((*s1)(0, 0), 2);
    // The segment array is cached, so the same entry gives back the same array.
    EXPECT_EQ(p->_segmente_np("B", b), s1);
    auto copie = std::make_shared<plansa::IntrarePrindere>(*b);
    // The serial number tells entries apart in that cache, so a new one forces a new array even
    // when the content is equal.
    copie->serie = b->serie + 1000000; // equal content, another entry
    EXPECT_NE(p->_segmente_np("B", copie), s1);
    EXPECT_EQ(p->_segmente_np("P", p->_date("P"))->rows(), 0);
}

// A whole drawing just opened is refreshed, framed and painted with work
// shared among threads; what the canvas then holds and shows is what one
// thread gives. Arrays, texts, open and closed outlines, a shape in error.
TEST(RecalculPeFire, UnDesenMareCaPeUnFir) {
    editor::Editor sursa;
    sursa.doc->variabile = {{"L", "40"}};
    for (int i = 0; i < 300; ++i) {
        const double x = (i % 20) * 60.0, y = (i / 20) * 50.0;
        auto d = dreptunghi(QStringLiteral("D%1").arg(i), x, y, 30, 20);
        // Two shapes in three depend on the variable: for i = 8 the width is 40 / 2 + 1 = 21.
        d->campuri.seteaza("w", i % 3 ? QStringLiteral("L/2+%1").arg(i % 7) : QStringLiteral("30"));
        // Six arrays reach 1400 to the left of their first shape, across other cells and beyond
        // the grid, so the shapes overlap in paint order.
        if (i % 50 == 0) {
            d->campuri.seteaza("nx", "3");
            d->campuri.seteaza("px", "-700");
        }
        sursa.doc->forme.append(d);
        sursa.doc->forme.append(cerc(QStringLiteral("C%1").arg(i), x + 45, y + 10, 5 + i % 4));
        if (i % 10 == 0)
            sursa.doc->forme.append(text(QStringLiteral("T%1").arg(i), x, y - 10, "ab"));
        if (i % 15 == 0)
            sursa.doc->forme.append(polilinie(QStringLiteral("P%1").arg(i),
                                              {{"0", "0"}, {QString::number(x), "3"}, {"5", "9"}},
                                              i % 2 == 0));
    }
    auto rau = dreptunghi("R", 0, -100, 10, 10);
    // The name is not among the drawing's variables, so the width cannot be evaluated. R must
    // still get an entry.
    rau->campuri.seteaza("w", "nimic*2");
    sursa.doc->forme.append(rau);
    // The process id keeps test runs going on at the same time from writing to one file.
    const QString cale =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("pe_fire_%1.quilv").arg(QCoreApplication::applicationPid()));
    sursa.salveaza(cale);

    // Entries and styles are held by value, because the canvas they come from is destroyed when
    // the lambda returns.
    struct Vazut {
        std::vector<std::pair<QString, plansa::IntrarePrindere>> intrari;
        std::vector<std::pair<QString, plansa::StilForma>> stiluri;
        double z, tx, ty;
        QImage imagine;
    };
    // The threshold is global, so the old value is saved and put back. Zero serves as the
    // single-threaded run, 16 as the shared one.
    const auto deschide = [&](qsizetype prag) {
        const qsizetype vechi = calcul::prag_paralel();
        calcul::seteaza_prag_paralel(prag);
        editor::Editor ed;
        plansa::Plansa p(ed);
        p.resize(1080, 780);
        p.show();
        // Lets the show and resize take effect before the drawing is opened, so both runs are
        // framed in the same window size.
        QCoreApplication::processEvents();
        ed.deschide(cale);
        p.tot();
        Vazut v;
        v.imagine = p.grab().toImage();
        for (const auto& [k, e] : p._prindere_forme)
            v.intrari.emplace_back(k, *e);
        for (const auto& [k, s] : p._stil_forme)
            v.stiluri.emplace_back(k, s);
        v.z = p.z;
        v.tx = p.tx;
        v.ty = p.ty;
        calcul::seteaza_prag_paralel(vechi);
        return v;
    };
    const Vazut unul = deschide(0), multe = deschide(16);
    // Both runs have read the file by now. Removing it before the ASSERT cleans up even when the
    // count is wrong.
    QFile::remove(cale);
    // 300 rectangles, 300 circles, 30 texts, 20 outlines and R make 651. A matching count also
    // shows that the comparisons below are not made on empty lists.
    ASSERT_EQ(unul.intrari.size(), 651u);
    // Compared exactly, without a tolerance: sharing the work may change neither the order of
    // entries nor the last bit of a number.
    EXPECT_TRUE(unul.intrari == multe.intrari);
    EXPECT_TRUE(unul.stiluri == multe.stiluri);
    EXPECT_EQ(unul.z, multe.z);
    EXPECT_EQ(unul.tx, multe.tx);
    EXPECT_EQ(unul.ty, multe.ty);
    EXPECT_TRUE(unul.imagine == multe.imagine);
}
