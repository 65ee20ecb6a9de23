// Grow Texts to Fit and Turn Upside-Down Texts from the window: what they
// act on, the height asked for, and what the status line says.

#include "ajutor.h"
#include "comenzi/dialoguri.h"
#include "dialog_numar.h"

using namespace ajutor;

namespace {

model::FormaPtr text(const QString& nume, double x, double y, double h, double a = 0) {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("text");
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.campuri.seteaza(QStringLiteral("h"), QString::number(h));
    d.campuri.seteaza(QStringLiteral("a"), QString::number(a));
    d.text = QStringLiteral("Door");
    return std::make_shared<model::Forma>(std::move(d));
}

} // namespace

class TestTexteComenzi : public TestFereastra {
protected:
    QString h(const QString& nume) {
        return ed().doc->forma(nume)->campuri.valoare(QStringLiteral("h"));
    }
};

TEST_F(TestTexteComenzi, CresterePanaLaInaltimeaAleasa) {
    fa();
    ed().adauga_forma(dreptunghi("R", -500, -500, 1000, 1000));
    ed().adauga_forma(text("T", -20, -5, 10));
    ed().adauga_forma(text("U", -20, 300, 10));

    // Only another shape selected: nothing to act on, no height asked.
    ed().selecteaza({"R"});
    act("texte_mari")->trigger();
    EXPECT_EQ(stare(), "No text to grow (select texts, or nothing for all of them).");
    EXPECT_TRUE(numere.empty());

    // Cancelled: neither the drawing nor the stored height changes.
    ed().selecteaza({"T"});
    const qsizetype pasi = ed()._undo.size();
    act("texte_mari")->trigger();
    ASSERT_EQ(numere.size(), 1u);
    EXPECT_EQ(numere[0], std::make_tuple(QString("Grow Texts to Fit"), 80.0, 2.0, 1000.0, 1));
    EXPECT_EQ(h("T"), "10");
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_FALSE(setari_program().contains("texte/h_max"));

    // Only the selected one grows, up to the height chosen, in one step.
    de_numar = 40.0;
    act("texte_mari")->trigger();
    EXPECT_EQ(h("T"), "40");
    EXPECT_EQ(h("U"), "10");
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    EXPECT_EQ(stare(), "1 text grown; 0 had no room to grow.");
    EXPECT_EQ(setari_program().value("texte/h_max").toDouble(), 40.0);
    // The next time the last height is offered.
    ed().selecteaza({});
    de_numar = std::nullopt;
    act("texte_mari")->trigger();
    EXPECT_EQ(std::get<1>(numere.back()), 40.0);
}

TEST_F(TestTexteComenzi, IntoarcereaTextelorRasturnate) {
    fa();
    act("texte_intoarse")->trigger();
    EXPECT_EQ(stare(), "No text reads upside down.");
    ed().adauga_forma(text("T", 0, 0, 10, 180));
    ed().adauga_forma(text("U", 0, 100, 10, 0));
    ed().selecteaza({});
    const qsizetype pasi = ed()._undo.size();
    act("texte_intoarse")->trigger();
    EXPECT_EQ(stare(), "1 text turned to read normally.");
    EXPECT_EQ(ed().doc->forma("T")->campuri.valoare("a"), "0");
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    act("texte_intoarse")->trigger();
    EXPECT_EQ(stare(), "No text reads upside down.");
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
}

// The height typed into the window's own dialog: 1e9 is not cut to 19 nor
// 12abc to 12; each is refused under the box, and the dialog stays open.
TEST_F(TestTexteComenzi, InaltimeaScrisaNuEsteTaiata) {
    fa();
    f->dialoguri.numar = comenzi::Dialoguri::implicite().numar; // the dialog the window has
    ed().adauga_forma(text("T", -20, -5, 10));
    ed().selecteaza({"T"});
    QStringList spuse;
    in_dialogul_urmator([&](QWidget& d) {
        for (const char* t : {"1e9", "12abc", "0"})
            spuse << scrie_si_enter(d, t);
        spuse << scrie_si_enter(d, "40");
    });
    act("texte_mari")->trigger();
    ASSERT_EQ(spuse.size(), 4);
    EXPECT_TRUE(spuse[0].startsWith("1e9 is outside 2.0 to 1000.0.")) << spuse[0].toStdString();
    EXPECT_TRUE(spuse[1].startsWith("\"12abc\" is not a number.")) << spuse[1].toStdString();
    EXPECT_TRUE(spuse[2].startsWith("0 is outside 2.0 to 1000.0.")) << spuse[2].toStdString();
    EXPECT_EQ(spuse[3], "closed");
    EXPECT_EQ(h("T"), "40");
    EXPECT_EQ(setari_program().value("texte/h_max").toDouble(), 40.0);
}
