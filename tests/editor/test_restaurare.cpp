// A command that fails half-way leaves no trace.

#include "ajutor.h"
#include "operatii/operatii.h"

using namespace ajutor;

namespace {

class Restaurare : public EditorTest {
protected:
    void SetUp() override {
        pune({dreptunghi("A"), dreptunghi("B", "20"), forma("C", "cerc", {{"r", "=A.lat"}})});
        ed.selecteaza({"A"});
        // One step to undo and one to redo.
        ed.seteaza_camp("A", "w", "12");
        ed.seteaza_camp("A", "w", "14");
        ed.anuleaza();
        uita();
    }
    QByteArray text() const { return model::text_fisier(*ed.doc); }
};

struct Esec : Eroare {
    Esec() : Eroare("half-way") {}
};

} // namespace

TEST_F(Restaurare, EroareaPuneTotInapoiSiMergeMaiDeparte) {
    const QByteArray inainte = text();
    const qsizetype u = pasi(), r = ed._redo.size();
    ed.modificat = false;
    auto incearca = [&](const std::function<void()>& pana_la_eroare) {
        EXPECT_THROW(ed._cu_restaurare([&] {
            pana_la_eroare();
            throw Esec();
        }),
                     Esec);
        EXPECT_EQ(text(), inainte);
        EXPECT_EQ(pasi(), u);
        EXPECT_EQ(ed._redo.size(), r);
        EXPECT_FALSE(ed.modificat);
        EXPECT_EQ(ed.selectie, QStringList{"A"});
        EXPECT_DOUBLE_EQ(ed.calc->valoare("C", "r"), 12);
    };
    // Changed, recorded, recalculated and reselected before failing.
    incearca([&] {
        ed.memoreaza();
        f("A").campuri.seteaza("w", "50");
        ed.doc->sterge({"B"});
        ed.recalculeaza();
        ed.selecteaza({"C"});
    });
    EXPECT_EQ(jurnal.count("schimbat"), 2) << "the failed pass, then the restored one";
    // Changed in place, not yet recalculated: the pass is still the right one.
    uita();
    incearca([&] {
        auto pas = ed.un_pas();
        f("A").campuri.seteaza("w", "70");
    });
    EXPECT_EQ(jurnal.count("schimbat"), 0);
    // The next step remembers the drawing as it is, not the failed change.
    ed.seteaza_camp("B", "w", "3");
    ed.anuleaza();
    EXPECT_EQ(text(), inainte);
    // Inside a step of the caller, the failed command records nothing.
    {
        auto pas = ed.un_pas();
        EXPECT_THROW(ed._cu_restaurare([&] {
            ed.memoreaza();
            f("B").campuri.seteaza("h", "1");
            throw Esec();
        }),
                     Esec);
    }
    EXPECT_EQ(pasi(), u);
    EXPECT_EQ(text(), inainte);
}

TEST_F(Restaurare, IstoriaPlinaRamaneIntreaga) {
    for (int i = 0; i < editor::MAX_UNDO; ++i)
        ed.seteaza_camp("B", "h", QString::number(i + 1));
    ASSERT_EQ(pasi(), editor::MAX_UNDO);
    const QList<editor::Stare> istoria = ed._undo;
    auto aceeasi = [&](qsizetype k, const editor::Stare& s) {
        return ed._undo[k].forme == s.forme && model::egal(ed._undo[k].obiect, s.obiect);
    };
    EXPECT_THROW(ed._cu_restaurare([&] {
        ed.seteaza_camp("B", "h", "999");
        throw Esec();
    }),
                 Esec);
    ASSERT_EQ(pasi(), editor::MAX_UNDO);
    EXPECT_TRUE(aceeasi(0, istoria.first()));
    EXPECT_TRUE(aceeasi(pasi() - 1, istoria.last()));
    // A command that succeeds pushes the oldest step out, as always.
    EXPECT_TRUE(ed._cu_restaurare([&] { ed.seteaza_camp("B", "h", "1000"); }));
    ASSERT_EQ(pasi(), editor::MAX_UNDO);
    EXPECT_TRUE(aceeasi(0, istoria[1]));
    EXPECT_TRUE(aceeasi(pasi() - 2, istoria.last()));
    EXPECT_TRUE(ed._redo.isEmpty());
}

TEST_F(Restaurare, RefuzulOperatiilorSeSpune) {
    const QByteArray inainte = text();
    const qsizetype u = pasi();
    EXPECT_FALSE(ed._cu_restaurare([&] {
        ed.memoreaza();
        f("B").campuri.seteaza("w", "1");
        ed.recalculeaza();
        throw operatii::EroareArgument("At least two closed shapes are needed.");
    }));
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(pasi(), u);
    EXPECT_EQ(mesaje, QStringList{"At least two closed shapes are needed."});
}
