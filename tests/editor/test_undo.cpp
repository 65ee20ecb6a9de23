// Undo snapshots, the one-step scope, undo and redo, restoring by identity.

#include "ajutor.h"

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <stdexcept>

using namespace ajutor;

namespace {

class Undo : public EditorTest {
protected:
    // The tests rely on this order and these sizes: A is entry 0 in a snapshot's shape list, B is
    // 1 and C is 2, and A starts with a width of 10.
    void SetUp() override { pune({dreptunghi("A"), dreptunghi("B", "20"), dreptunghi("C", "40")}); }
};

} // namespace

TEST(EditorNou, StareInitiala) {
    editor::Editor ed;
    EXPECT_TRUE(ed.selectie.isEmpty());
    EXPECT_EQ(ed.layer_curent, "CONTUR");
    ASSERT_EQ(ed.doc->layere.size(), 1);
    EXPECT_EQ(ed.doc->layere[0].nume, "CONTUR");
    EXPECT_FALSE(ed.cale.has_value());
    EXPECT_FALSE(ed.modificat);
    EXPECT_TRUE(ed._undo.isEmpty());
    EXPECT_TRUE(ed._redo.isEmpty());
    EXPECT_EQ(ed.unitati_import, "auto");
    EXPECT_FALSE(ed.forme_noi_pastreaza);
    // Generation 0 with no stored shape list means that the first snapshot has nothing to reuse.
    EXPECT_EQ(ed._gen, 0);
    EXPECT_FALSE(ed._stare_forme.has_value());
    EXPECT_FALSE(ed.umplere_implicita.has_value());
    EXPECT_FALSE(ed._repeta.has_value());
    ASSERT_NE(ed.calc, nullptr);
    // The calculation points at the editor's own document, not at a copy, so the two must be
    // replaced together.
    EXPECT_EQ(ed.calc->doc, ed.doc.get());
    EXPECT_FALSE(ed._ceas_stare->isActive());
    EXPECT_TRUE(ed._ceas_stare->isSingleShot());
    EXPECT_EQ(ed._ceas_stare->interval(), 60);
    EXPECT_EQ(ed._ceas_stare->parent(), &ed);
}

TEST(EditorNou, Tabele) {
    using model::Forma;
    struct Caz {
        const char* tip;
        bool inchisa;
        bool asteptat;
    };
    // Rectangles and circles count as closed even with the flag off, and a line stays open even
    // with it on. Only for the polyline does the flag decide, so it appears here with both values.
    const Caz cazuri[] = {{"dreptunghi", false, true}, {"cerc", false, true},
                          {"polilinie", true, true},   {"polilinie", false, false},
                          {"linie", true, false},      {"arc", false, false},
                          {"text", false, false},      {"cota", false, false}};
    for (const Caz& c : cazuri) {
        auto f = forma("X", c.tip);
        f->inchisa = c.inchisa;
        EXPECT_EQ(editor::_e_inchisa(*f), c.asteptat) << c.tip;
    }
    QStringList gasite;
    // Only the name before the first dot is captured. "x.y.z" gives x once, and its tail y.z must
    // not be taken as a second reference to a shape y.
    auto it = editor::_REF_FORMA().globalMatch("a.b + Aa.lat * 2 + x.y.z");
    while (it.hasNext())
        gasite << it.next().captured(1);
    EXPECT_EQ(gasite, (QStringList{"a", "Aa", "x"}));
    EXPECT_EQ(editor::_arie({0, 0, 2, 3}), 6.0);
    // A negative extent gives area 0, not -6, so an inverted box cannot count as a negative area.
    EXPECT_EQ(editor::_arie({0, 0, -2, 3}), 0.0);
    EXPECT_EQ(editor::VECTORI(), (QStringList{".pdf", ".svg", ".eps"}));
}

TEST_F(Undo, StareRefolosesteListaPanaLaRecalculare) {
    ed.selectie = {"A"};
    editor::Stare s1 = ed.stare();
    ed.selectie = {"B"};
    editor::Stare s2 = ed.stare();
    // Equal constData() pointers prove that both snapshots share one buffer. Comparing the
    // contents would also pass for two equal copies, and would not show that the list was reused.
    EXPECT_EQ(s1.forme.constData(), s2.forme.constData());
    // The selection lives in each snapshot's own object, outside the shared shape list. That is
    // why s1 still says A after s2 was taken with B.
    EXPECT_EQ(s1.obiect["_sel"], model::Json::array({"A"}));
    EXPECT_EQ(s2.obiect["_sel"], model::Json::array({"B"}));

    // A shape added without recalculating changes the count: no reuse.
    ed.doc->adauga(dreptunghi("D"));
    editor::Stare s3 = ed.stare();
    ASSERT_EQ(s3.forme.size(), 4);
    EXPECT_EQ(s3.forme[3]->json()["nume"], "D");
    // The list itself is new, but its first three entries are the same pointers as in s1. Only the
    // added shape needed a new record.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s3.forme[i], s1.forme[i]);
}

TEST_F(Undo, RecalculareCuNumePregatesteListaUrmatoare) {
    editor::Stare s1 = ed.stare();
    f("A").campuri.seteaza("w", "33");
    // Naming the changed shapes lets the editor prepare the next list at once: A gets a new
    // record, while B and C keep the ones that s1 already holds.
    ed.recalculeaza(QSet<QString>{"A"});
    ASSERT_TRUE(ed._stare_forme.has_value());
    EXPECT_EQ(ed._stare_forme->gen, ed._gen);
    editor::Stare s2 = ed.stare();
    // The snapshot takes over the prepared list without copying it, which is allowed only while
    // the list's generation equals _gen.
    EXPECT_EQ(s2.forme.constData(), ed._stare_forme->forme.constData());
    EXPECT_NE(s2.forme[0], s1.forme[0]);
    EXPECT_EQ(s2.forme[0]->json()["campuri"]["w"], "33");
    EXPECT_EQ(s2.forme[1], s1.forme[1]);
    EXPECT_EQ(s2.forme[2], s1.forme[2]);

    // Without names the cache goes stale and the next snapshot compares.
    const int64_t gen = ed._gen;
    ed.recalculeaza();
    // Only _gen moves on here. The stored list keeps its older number, and that difference is what
    // marks it as stale.
    EXPECT_EQ(ed._gen, gen + 1);
    EXPECT_NE(ed._stare_forme->gen, ed._gen);
}

TEST_F(Undo, IstoriaPastreazaCelMult200) {
    for (int i = 0; i < 250; ++i) {
        // The snapshot is taken before the edit, so pass i stores x = i (for i of 1 or more) and
        // then writes i + 1.
        ed.memoreaza();
        f("A").campuri.seteaza("x", QString::number(i + 1));
        ed.recalculeaza(QSet<QString>{"A"});
    }
    EXPECT_EQ(ed._undo.size(), editor::MAX_UNDO);
    for (int i = 0; i < 200; ++i)
        ed.anuleaza();
    // Of 250 snapshots the oldest 50 (passes 0 to 49) were dropped. The oldest one left comes from
    // pass 50, when x was still 50, so 200 undos stop there and not at the original value.
    EXPECT_EQ(camp("A", "x"), "50");
    EXPECT_EQ(ed._undo.size(), 0);
    EXPECT_EQ(ed._redo.size(), 200);
    uita();
    // Undo on an empty history must change nothing and send no signal; otherwise listeners would
    // rebuild for no reason.
    ed.anuleaza();
    EXPECT_EQ(camp("A", "x"), "50");
    EXPECT_TRUE(jurnal.isEmpty());
}

TEST_F(Undo, AnulareSiRefacere) {
    ed.selecteaza({"A"});
    ed.seteaza_camp("A", "w", "50");
    ed.selecteaza({"B", "C"});
    uita();
    QSignalSpy schimbat(&ed, &editor::Editor::schimbat);
    QSignalSpy selectie(&ed, &editor::Editor::selectie_schimbata);

    ed.anuleaza();
    EXPECT_EQ(schimbat.count(), 1);
    EXPECT_EQ(selectie.count(), 1);
    EXPECT_EQ(camp("A", "w"), "10");
    // Undo brings back the selection stored with the snapshot, taken when only A was chosen, and
    // not the later choice of B and C.
    EXPECT_EQ(ed.selectie, QStringList{"A"});
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "selectie"}));
    EXPECT_TRUE(ed.modificat);

    uita();
    ed.reface();
    EXPECT_EQ(camp("A", "w"), "50");
    // Redo returns to the moment just before the undo, because undo stored the state it was
    // leaving. That state had B and C selected.
    EXPECT_EQ(ed.selectie, (QStringList{"B", "C"}));
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "selectie"}));

    // A new step after undo drops the redo history.
    ed.anuleaza();
    ed.seteaza_camp("B", "w", "7");
    EXPECT_TRUE(ed._redo.isEmpty());
    uita();
    ed.reface();
    EXPECT_TRUE(jurnal.isEmpty());
}

TEST_F(Undo, RefacereDupaSalvareRamaneModificata) {
    ed.seteaza_camp("A", "w", "50");
    // The flag is cleared by hand while the history stays. Undo and redo then end on the very
    // content that was marked as saved, yet the mark must be set: it is not worked out by
    // comparing contents.
    ed.modificat = false; // as saving leaves it
    ed.anuleaza();
    ed.reface();
    EXPECT_TRUE(ed.modificat);
}

TEST_F(Undo, RestaurarePastreazaFormeleNeschimbate) {
    editor::Stare s = ed.stare();
    model::Forma* b = ed.doc->forma("B");
    // Held, so that the rebuilt C cannot take the freed one's address.
    model::FormaPtr c_vechi = ed.doc->forma_ptr("C");
    model::Forma* c = c_vechi.get();
    // The step is recorded from a snapshot taken earlier instead of a new one. This lets the end
    // of the test check that undo hands back the list of s itself.
    ed.memoreaza(s);
    f("A").campuri.seteaza("w", "99");
    ed.doc->sterge({"C"});
    ed.doc->adauga(dreptunghi("D"));
    ed.recalculeaza();

    ed.anuleaza();
    ASSERT_EQ(ed.doc->forme.size(), 3);
    EXPECT_EQ(ed.doc->forma("B"), b); // kept by identity
    EXPECT_NE(ed.doc->forma("C"), c); // deleted since: rebuilt
    EXPECT_EQ(ed.doc->forma("D"), nullptr);
    EXPECT_EQ(camp("A", "w"), "10");
    // The list is copied and sorted because the order of recalculation is not part of the check. A
    // is in it because its width changed and C because it was rebuilt; B must be absent.
    QStringList refacute = ed.calc->refacute;
    refacute.sort();
    EXPECT_EQ(refacute, (QStringList{"A", "C"}));
    // The next snapshot is the restored one's own shape list.
    EXPECT_EQ(ed.stare().forme.constData(), s.forme.constData());
}

TEST_F(Undo, SelectiaRestaurataFaraFormeDisparute) {
    ed.selectie = {"C", "A"};
    editor::Stare s = ed.stare();
    ed.memoreaza(s);
    ed.doc->sterge({"C"});
    ed.recalculeaza();
    ed.selectie = {};
    // This snapshot is taken after C was deleted. Below, its selection is edited to name C anyway,
    // which makes a state whose selection refers to a shape it does not contain.
    editor::Stare fara_c = ed.stare();
    ed._restaureaza(s);
    EXPECT_EQ(ed.selectie, (QStringList{"C", "A"}));
    fara_c.obiect["_sel"] = model::Json::array({"C", "A"});
    ed._restaureaza(fara_c);
    // Names without a shape in the restored drawing are dropped and the rest stay selected. When C
    // does exist, as in the restore of s above, the order C, A is kept as well.
    EXPECT_EQ(ed.selectie, QStringList{"A"});
}

TEST_F(Undo, AltDesenIgnoraSelectia) {
    editor::Stare s = ed.stare();
    ed.selectie = {"A"};
    EXPECT_FALSE(ed.alt_desen(s));
    ed.doc->variabile.append(model::Variabila{"L", "5"});
    EXPECT_TRUE(ed.alt_desen(s));
    // Taking the variable out again makes the drawing equal to the snapshot, so the answer comes
    // from comparing contents and not from a flag saying that something was touched.
    ed.doc->variabile.clear();
    EXPECT_FALSE(ed.alt_desen(s));
    // An edit that no recalculation announced yet counts too.
    f("B").campuri.seteaza("h", "3");
    EXPECT_TRUE(ed.alt_desen(s));
}

TEST_F(Undo, UnPas) {
    // Each case gives a block to run inside one step scope, the number of undo steps it must leave
    // and whether the drawing must end up marked as modified.
    struct Caz {
        const char* nume;
        std::function<void(Undo&)> bloc;
        qsizetype pasi;
        bool modificat;
    };
    const Caz cazuri[] = {
        {"nothing", [](Undo&) {}, 0, false},
        {"selection only",
         [](Undo& t) {
             t.ed.selecteaza({"A", "B"});
         },
         0, false},
        {"three commands",
         [](Undo& t) {
             t.ed.seteaza_camp("A", "w", "1");
             t.ed.seteaza_camp("B", "w", "2");
             t.ed.seteaza_camp("C", "w", "3");
         },
         1, true},
        {"nested scopes",
         [](Undo& t) {
             // The scope lasts as long as this variable, so it needs a name: an unnamed temporary
             // would end before the first edit. The inner scope q must not add a step of its own,
             // hence one step for both edits.
             auto p = t.ed.un_pas();
             t.ed.seteaza_camp("A", "w", "1");
             {
                 auto q = t.ed.un_pas();
                 t.ed.seteaza_camp("B", "w", "2");
             }
         },
         1, true},
        {"recorded, then put back by hand",
         [](Undo& t) {
             // An explicit recording counts even though the width goes from 10 to 1 and back to
             // 10. The scope may skip a step only when nothing was recorded and nothing differs.
             t.ed.memoreaza();
             t.f("A").campuri.seteaza("w", "1");
             t.ed.recalculeaza();
             t.f("A").campuri.seteaza("w", "10");
             t.ed.recalculeaza();
         },
         1, true},
        {"changed, not yet recalculated", [](Undo& t) { t.f("A").campuri.seteaza("w", "1"); }, 1,
         true},
        {"changed without recording",
         [](Undo& t) {
             t.f("A").campuri.seteaza("w", "1");
             t.ed.recalculeaza();
         },
         1, true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ed._undo.clear();
        // One redo entry is planted so that the test can see whether the scope drops it. Blocks
        // that leave no step must keep it, and the others must clear it.
        ed._redo = {ed.stare()};
        ed.modificat = false;
        const editor::Stare inceput = ed.stare();
        {
            // The inner braces end the scope before the checks. The step is recorded when pas is
            // destroyed, so reading the history any earlier would miss it.
            auto pas = ed.un_pas();
            c.bloc(*this);
        }
        EXPECT_EQ(ed._undo.size(), c.pasi);
        EXPECT_EQ(ed.modificat, c.modificat);
        EXPECT_EQ(ed._redo.size(), c.pasi ? 0 : 1);
        if (c.pasi) {
            ed.anuleaza();
            // A single undo must take back the whole block, for example all three widths 1, 2 and
            // 3. It also returns the shared editor to its starting drawing for the next case.
            EXPECT_FALSE(ed.alt_desen(inceput));
            EXPECT_TRUE(ed._undo.isEmpty());
        }
    }
}

TEST_F(Undo, UnPasCuEroareInregistreazaSiTransmite) {
    EXPECT_THROW(
        {
            auto pas = ed.un_pas();
            ed.seteaza_camp("A", "w", "5");
            throw std::runtime_error("stop");
        },
        std::runtime_error);
    // The scope was closed by stack unwinding, and it still recorded the edit made before the
    // throw. Without that step the new width could not be undone.
    ASSERT_EQ(ed._undo.size(), 1);
    EXPECT_EQ(camp("A", "w"), "5"); // the change stays; undo takes it back
    ed.anuleaza();
    EXPECT_EQ(camp("A", "w"), "10");
}

TEST_F(Undo, CeasulPregatesteStarea) {
    // Prepared means a snapshot of this generation; there may be none at all.
    auto pregatita = [this] { return ed._stare_forme && ed._stare_forme->gen == ed._gen; };
    ed.recalculeaza();
    // A recalculation without names leaves no usable shape list and starts the timer instead, so
    // the comparison of all shapes is put off until the event loop is idle for a while.
    EXPECT_TRUE(ed._ceas_stare->isActive());
    EXPECT_FALSE(pregatita());

    // An open modal dialog holds the preparation back.
    ed.dialog_modal = [] { return true; };
    ed._pregateste_stare();
    EXPECT_FALSE(pregatita());

    // The timer's own expiry makes the snapshot (run without waiting 60 ms).
    ed.dialog_modal = [] { return false; };
    ed._ceas_stare->setInterval(0);
    ed._ceas_stare->start();
    // A single-shot timer turns inactive when it fires, which ends the loop. The limit of 100
    // passes makes a timer that never fires fail the test instead of hanging it.
    for (int i = 0; i < 100 && ed._ceas_stare->isActive(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(pregatita());
}

TEST_F(Undo, PasulCalcululuiPastreazaDocumentulSau) {
    // Only the calculation is held here, not its document. It must keep that document alive by
    // itself, because undo puts another one in the editor while earlier results may still be in
    // use.
    std::shared_ptr<calcul::Calcul> vechi = ed.calc;
    ed.seteaza_camp("A", "w", "50");
    ed.anuleaza(); // replaces the document
    EXPECT_NE(vechi->doc, ed.doc.get());
    EXPECT_EQ(vechi->doc->forme.size(), 3); // still alive and readable
}

namespace {

// The same history of edits made in one editor: shapes added, moved,
// resized and deleted, chosen, layers added (each made current) and
// deleted, a variable set.
void istorie(editor::Editor& e) {
    e.doc->adauga(dreptunghi("A"));
    e.recalculeaza();
    // Ends on a layer just made current.
    for (int i = 0; i < 28; ++i) {
        const QString n = QStringLiteral("R%1").arg(i);
        // The cases build on each other: i = 3 adds R3 on a new layer and i = 4 deletes both,
        // using i - 1 for the name. The last pass is i = 27, and 27 % 6 = 3, so the final layer is
        // not deleted. Changing the count of 28 changes this ending.
        switch (i % 6) {
        case 0:
            e.adauga_forma(dreptunghi(n, QString::number(i * 12)));
            break;
        case 1:
            e.selecteaza({QStringLiteral("A"), QStringLiteral("R%1").arg(i - 1)});
            e.muta_cu(1, 0);
            break;
        case 2:
            (void)e.seteaza_camp(QStringLiteral("A"), QStringLiteral("w"), QString::number(i));
            break;
        case 3: {
            // On a layer of its own, which the next step deletes with it:
            // the layer's name comes back with the next one.
            auto r = dreptunghi(n, "0", QString::number(i * 12));
            r->layer = e.adauga_layer();
            e.adauga_forma(r);
            break;
        }
        case 4:
            e.selecteaza({QStringLiteral("R%1").arg(i - 1)});
            e.sterge({QStringLiteral("R%1").arg(i - 1)});
            EXPECT_EQ(e.sterge_layer(e.layer_curent), std::nullopt);
            break;
        default:
            (void)e.seteaza_variabila(0, QStringLiteral("v1"), QString::number(i));
        }
        if (i == 5) (void)e.adauga_variabila();
    }
}

// What one editor holds that the next command or step reads.
void la_fel(editor::Editor& a, editor::Editor& b) {
    EXPECT_EQ(model::text_fisier(*a.doc), model::text_fisier(*b.doc));
    EXPECT_EQ(a.selectie, b.selectie);
    EXPECT_EQ(a.layer_curent, b.layer_curent);
    EXPECT_EQ(bool(a.modificat), bool(b.modificat));
    for (const auto& [x, y] : {std::pair{&a._undo, &b._undo}, std::pair{&a._redo, &b._redo}}) {
        // An assertion rather than an expectation, because the loop below indexes both histories
        // with the size of the first.
        ASSERT_EQ(x->size(), y->size());
        for (qsizetype i = 0; i < x->size(); ++i) {
            model::Json p = (*x)[i].ca_json(), q = (*y)[i].ca_json();
            // The selections stored in history entries are left out of the comparison. Only the
            // live selection, checked above, has to agree.
            p.erase("_sel");
            q.erase("_sel");
            EXPECT_TRUE(model::egal(p, q)) << i;
        }
    }
}

} // namespace

// Steps taken many at once leave drawing, selection, current layer, mark and
// both histories as the same steps one at a time, with one rebuild each
// time; and what follows them (more steps, a new edit) goes on alike.
TEST(UndoInRand, ManyStepsAtOnceLeaveWhatOneAtATimeLeaves) {
    // Counts may exceed what the history holds: after 12 back, 200 forward can redo only 12. A
    // count of 0 must do nothing at all.
    struct Caz {
        int inapoi, inainte, iar_inapoi;
    };
    // Seven back cross the drawing before its current layer was made, to one
    // where a layer of that name stood.
    const Caz cazuri[] = {{1, 1, 1},   {5, 3, 7},    {7, 2, 9},  {30, 30, 30},
                          {200, 0, 0}, {12, 200, 4}, {2, 1, 200}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(testing::Message() << c.inapoi << " back, " << c.inainte << " forward, "
                                        << c.iar_inapoi << " back");
        // Both editors go through the same history. From then on a takes n steps in one call and b
        // takes them one by one, so b serves as the reference.
        editor::Editor a, b;
        istorie(a);
        istorie(b);
        la_fel(a, b);
        int rebuilds = 0;
        QObject::connect(&a, &editor::Editor::schimbat, [&rebuilds] { ++rebuilds; });
        const auto pasi = [&](int n, bool inapoi) {
            // This is worked out before the call, since the call itself moves entries between the
            // two histories. With nothing to do no rebuild is allowed; otherwise exactly one is,
            // however large n is.
            const bool nimic = (inapoi ? a._undo : a._redo).isEmpty() || n == 0;
            rebuilds = 0;
            inapoi ? a.anuleaza(n) : a.reface(n);
            EXPECT_EQ(rebuilds, nimic ? 0 : 1);
            for (int i = 0; i < n; ++i)
                inapoi ? b.anuleaza() : b.reface();
            la_fel(a, b);
        };
        pasi(c.inapoi, true);
        pasi(c.inainte, false);
        pasi(c.iar_inapoi, true);
        // An edit after the jumps must drop the redo history in both editors alike. Going all the
        // way back and forward again then shows that the remaining entries are still sound.
        a.adauga_forma(dreptunghi("Z"));
        b.adauga_forma(dreptunghi("Z"));
        la_fel(a, b);
        pasi(200, true);
        pasi(200, false);
    }
}
