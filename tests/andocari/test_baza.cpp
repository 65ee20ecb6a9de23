// The page base's helpers, the settings helpers and the table of pages.

#include "ajutor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ajutor;
using andocari::Json;

namespace {

class Baza : public DocherTest {};

TEST_F(Baza, ButonulDeAplicareIaIconitaDupaText) {
    andocari::DocherUnire& p = pagina<andocari::DocherUnire>();
    // Counted before the calls, so the check further down can tell that _aplica leaves the page's
    // layout as it was.
    const int inainte = p.lay->count();
    int apasari = 0;
    // Icons are compared by cache key, not by picture. Two icons loaded separately have different
    // keys even when they look the same, so the checks hold only while icoane::icoana hands out
    // copies of one icon per name.
    const auto icoana = [](QPushButton* b) { return b->icon().cacheKey(); };
    const auto cheie = [](const char* n) { return icoane::icoana(QString::fromLatin1(n)).cacheKey(); };
    QPushButton* a = p._aplica(limbi::tr("Apply"), [&] { ++apasari; });
    QPushButton* r = p._aplica(limbi::tr("Cancel"), [] {});
    // A name given explicitly wins over the text: "Apply" alone would bring "aplica".
    QPushButton* u = p._aplica(limbi::tr("Apply"), [] {}, "uneste");
    QPushButton* x = p._aplica("Other", [] {});
    EXPECT_EQ(icoana(a), cheie("aplica"));
    EXPECT_EQ(icoana(r), cheie("renunta"));
    EXPECT_EQ(icoana(u), cheie("uneste"));
    EXPECT_TRUE(x->icon().isNull());
    EXPECT_EQ(p.lay->count(), inainte); // not placed
    a->click();
    EXPECT_EQ(apasari, 1);
    // No layout took the buttons in, so the test frees them itself.
    for (QPushButton* b : {a, r, u, x})
        delete b;
}

TEST_F(Baza, CasutaDeNumarRaporteazaLaEnter) {
    std::unique_ptr<QDoubleSpinBox> s(andocari::_numar());
    EXPECT_EQ(s->minimum(), -100000);
    EXPECT_EQ(s->maximum(), 100000);
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(s->decimals(), 3);
    EXPECT_EQ(s->suffix(), " mm");
    // The start value is held to the range: 25 in 0 to 10 becomes 10.
    std::unique_ptr<QDoubleSpinBox> t(andocari::_numar(0, 10, 25));
    EXPECT_EQ(t->value(), 10);
    // The start value is rounded to the decimals asked for, so 1.23456 with two of them is kept as
    // 1.23.
    std::unique_ptr<QDoubleSpinBox> u(andocari::_numar(0, 10, 1.23456, " %", 2));
    EXPECT_DOUBLE_EQ(u->value(), 1.23);

    s->show();
    // With keyboard tracking on, typing 12.5 would already signal at 1, 12 and 12.5. The spy must
    // stay empty until Return and then hold one signal.
    QSignalSpy spy(s.get(), &QDoubleSpinBox::valueChanged);
    s->setFocus();
    s->selectAll();
    QTest::keyClicks(s.get(), "12.5");
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(s.get(), Qt::Key_Return);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(s->value(), 12.5);

    std::unique_ptr<QLabel> l(andocari::_info("a hint"));
    EXPECT_TRUE(l->wordWrap());
    EXPECT_EQ(l->styleSheet(), "color:#666");
}

TEST_F(Baza, CitireaSetarilorCadeLaImplicit) {
    const Json implicit = Json::array({"rotunjire", "5"});
    const struct {
        const char* nume;
        QVariant valoare;
        Json asteptat;
    } cazuri[] = {
        {"lipsa", QVariant(), implicit},
        {"gol", QString(), implicit},
        {"stricat", QString("[1,"), implicit},
        {"null", QString("null"), implicit},
        {"bun", QString(R"(["tesitura", "2"])"), Json::array({"tesitura", "2"})},
        {"alt fel, citit", QString("7"), Json(7)},
    };
    // An invalid variant stands for an absent key. An empty QString is still a valid variant, so
    // "gol" really stores an empty text.
    for (const auto& c : cazuri) {
        auto s = andocari::_setari();
        if (c.valoare.isValid())
            s->setValue("k", c.valoare);
        else
            s->remove("k");
        // Let go before the read, so _citeste works from what was stored and not beside a settings
        // object still open here.
        s.reset();
        EXPECT_EQ(andocari::_citeste("k", implicit), c.asteptat) << c.nume;
    }
}

TEST_F(Baza, IndiceDinOriceValoare) {
    // With n = 5 the valid results are 0 to 4, and whatever falls outside gives 0, 5 itself
    // included. Numbers are cut (2.7 gives 2), while text must be a whole number, spaces around it
    // allowed. 1e300 does not fit an int, so the range has to be checked before converting.
    const struct {
        Json v;
        int n;
        int asteptat;
    } cazuri[] = {
        {Json(), 5, 0},        {Json("2.5"), 5, 0}, {Json(-1), 5, 0}, {Json(5), 5, 0},
        {Json("3"), 5, 3},     {Json(2.7), 5, 2},   {Json(true), 5, 0}, {Json(" 4 "), 5, 4},
        {Json::array(), 5, 0}, {Json(1e300), 5, 0},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(andocari::_index(c.v, c.n), c.asteptat) << c.v.dump();
}

TEST_F(Baza, TabelulDupaMotorSiVariabila) {
    const auto chei = [](const std::vector<andocari::Docher>& t) {
        QStringList r;
        for (const auto& d : t)
            r << d.cheie;
        return r;
    };
    const QStringList noua = {"transformare", "aliniere", "repetare", "shaping", "colturi",
                              "potrivire",    "contur_d", "envelope", "unire"};
    EXPECT_EQ(chei(andocari::_fa_dochere(false, {})), (noua + QStringList{"parametric_d", "cam"}));
    EXPECT_EQ(chei(andocari::_fa_dochere(true, {})),
              (noua + QStringList{"nesting", "parametric_d", "cam"}));
    EXPECT_EQ(chei(andocari::_fa_dochere(false, "1")),
              (noua + QStringList{"parametric_d", "cam", "ai"}));
    EXPECT_EQ(chei(andocari::_fa_dochere(true, "1")),
              (noua + QStringList{"nesting", "parametric_d", "cam", "ai"}));
    // Only the exact text "1" adds the "ai" row; " 1" and "11" show that it is neither trimmed nor
    // matched by its start. The 12 are the nine common rows plus nesting, parametric_d and cam.
    for (const char* ai : {"0", "true", " 1", "", "11"})
        EXPECT_EQ(andocari::_fa_dochere(true, ai).size(), 12u) << ai;

    // Every row builds its page over the editor and canvas.
    for (const auto& d : andocari::_fa_dochere(true, "1")) {
        // The row returns a bare pointer; owning it here destroys each page before the next is
        // built and before the canvas goes.
        std::unique_ptr<QWidget> w(d.clasa(ed, *pl));
        EXPECT_NE(w, nullptr) << d.cheie.toStdString();
    }
}

} // namespace
