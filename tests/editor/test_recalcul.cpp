// Recalculation and the selection rules.

#include "ajutor.h"

using namespace ajutor;

namespace {

class Recalcul : public EditorTest {};

// Shapes given the same id belong to one rule, and selecting one of them selects them all.
model::FormaPtr cu_regula(const QString& nume, const char* id) {
    auto f = dreptunghi(nume);
    f->regula = model::Json{{"fel", "repeta"}, {"id", id}};
    return f;
}

// The source is held by name only, so a copy can point to a shape that is not in the drawing.
model::FormaPtr copie(const QString& nume, const QString& sursa) {
    auto f = dreptunghi(nume);
    f->copie_de = sursa;
    return f;
}

} // namespace

TEST_F(Recalcul, PasNouDinCelAnterior) {
    pune({dreptunghi("A")});
    const int64_t gen = ed._gen;
    const int64_t numar = ed.calc->numar;
    ed.recalculeaza();
    const int64_t al_doilea = ed.calc->numar;
    ed.recalculeaza(QSet<QString>{"A"});
    EXPECT_EQ(ed._gen, gen + 2);
    // Each result remembers the number of the one before it, so the third pass must point to the
    // second and not to the one made by the setup.
    EXPECT_EQ(ed.calc->numar_anterior, al_doilea);
    EXPECT_GT(al_doilea, numar);
    EXPECT_TRUE(ed.calc->doar_refacute);
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "schimbat"}));
}

TEST_F(Recalcul, StratulCurentRamaneValid) {
    ed.doc->asigura_layer("L2");
    pune({dreptunghi("A")});
    ed.layer_curent = "L2";
    // The layer is removed straight from the document, which leaves the editor holding the name of
    // a layer that is gone.
    ed.doc->layere.removeAt(1);
    QString la_semnal;
    // The value is read inside the signal: listeners must already see a valid layer, so the
    // correction has to come before schimbat is emitted.
    QObject::connect(&ed, &editor::Editor::schimbat, [&] { la_semnal = ed.layer_curent; });
    ed.recalculeaza();
    EXPECT_EQ(la_semnal, "CONTUR");
}

TEST_F(Recalcul, ReculculareaStergeCopiileSiCacheurile) {
    pune({cu_regula("A", "R1")});
    auto veche = copie("A_1", "A");
    // A copy made by hand takes the name the rule uses, so the test can tell a stale object from a
    // regenerated one.
    ed.doc->sterge({"A_1"});
    ed.doc->forme.append(veche);
    // Both caches get made-up entries, which the recalculation must throw away because they
    // describe the previous result.
    ed._libere.insert({"A", "st"}, std::nullopt);
    ed._inv = {ed.calc.get(), {{"A", {"B"}}}};
    ed.selectie = {"A_1"};
    ed.recalculeaza();
    // The stale copy is gone; the rule made a fresh one under the same name.
    ASSERT_NE(ed.doc->forma("A_1"), nullptr);
    // The variable veche still owns the old object, so its address cannot be reused and the
    // comparison of pointers is reliable.
    EXPECT_NE(ed.doc->forma("A_1"), veche.get());
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_TRUE(ed._libere.isEmpty());
    EXPECT_EQ(ed._inv.first, nullptr);
    EXPECT_TRUE(ed._inv.second.isEmpty());
    EXPECT_EQ(ed.selectie, QStringList{"A_1"}); // the selection is left alone
    EXPECT_EQ(jurnal, QStringList{"schimbat"});
}

TEST_F(Recalcul, SelectieReguli) {
    pune({cu_regula("S1", "R1"), dreptunghi("X"), cu_regula("S2", "R1"), cu_regula("S3", "R1"),
          cu_regula("T", "R2")});
    // Copies are placed after the recalculation that would clear them.
    ed.doc->forme.append(copie("S2_1", "S2"));
    // There is no Z in the drawing, so this copy leads to no source and selecting it yields
    // nothing.
    ed.doc->forme.append(copie("Z_1", "Z"));
    struct Caz {
        QStringList cerute;
        QStringList selectate;
    };
    // A copy stands for its source, and a source brings in its whole rule: S2_1 leads to S2, then
    // to S1, S2 and S3 in drawing order. Unknown names and repeats are dropped.
    const Caz cazuri[] = {
        {{"X", "Y", "X"}, {"X"}},     {{"S2_1"}, {"S1", "S2", "S3"}},
        {{"S3"}, {"S1", "S2", "S3"}}, {{"S2_1", "S2", "X"}, {"S1", "S2", "S3", "X"}},
        {{"T", "Z_1"}, {"T"}},
    };
    for (const Caz& c : cazuri) {
        ed.selecteaza(c.cerute);
        EXPECT_EQ(ed.selectie, c.selectate) << c.cerute.join(",").toStdString();
    }
}

TEST_F(Recalcul, SelecteazaSemnaleazaDoarSchimbarea) {
    pune({dreptunghi("A"), dreptunghi("B")});
    struct Caz {
        QStringList cerute;
        QStringList selectate;
        bool semnal;
    };
    // The rows depend on their order, as each starts from the selection the previous one left. A
    // new order of the same names counts as a change; "nimic" signals once, when it empties the
    // selection, and not again.
    const Caz cazuri[] = {
        {{}, {}, false},
        {{"A", "B", "A"}, {"A", "B"}, true},
        {{"B", "A"}, {"B", "A"}, true},
        {{"B", "A"}, {"B", "A"}, false},
        {{"nimic"}, {}, true},
        {{"nimic"}, {}, false},
    };
    for (const Caz& c : cazuri) {
        uita();
        ed.selecteaza(c.cerute);
        EXPECT_EQ(ed.selectie, c.selectate);
        EXPECT_EQ(jurnal, c.semnal ? QStringList{"selectie"} : QStringList{});
    }
    // Selecting is not an edit, so it leaves no undo step.
    EXPECT_TRUE(ed._undo.isEmpty());
}

TEST_F(Recalcul, FormeSelectateSarFormeleSterse) {
    pune({dreptunghi("A"), dreptunghi("B"), dreptunghi("C")});
    ed.selecteaza({"C", "A"});
    ed.doc->sterge({"C"});
    ed.recalculeaza();
    QStringList nume;
    for (const auto& f : ed.forme_selectate())
        nume << f->nume;
    EXPECT_EQ(nume, QStringList{"A"});
    // The deleted name stays in the selection; only the lookup skips it.
    EXPECT_EQ(ed.selectie, (QStringList{"C", "A"}));
}

// The chosen shapes are looked up once per selection and shape list: after
// any change between two asks they are still the drawing's own objects, as
// a lookup by name finds them now.
TEST_F(Recalcul, FormeSelectateSuntCeleDinDesenDupaOriceSchimbare) {
    struct Caz {
        const char* nume;
        std::function<void()> schimba;
    };
    const Caz cazuri[] = {
        {"nothing", [] {}},
        {"moved, then undone",
         [&] {
             // Asking between the move and the undo stores a lookup for the moved state, which
             // must not outlive the undo.
             ed.muta_cu(5, 0);
             (void)ed.forme_selectate();
             ed.anuleaza();
         }},
        {"renamed in place", [&] { ed.doc->forma("A")->nume = "Z"; }},
        {"replaced by a copy of the same name",
         [&] { ed.doc->forme.replace(0, std::make_shared<model::Forma>(*ed.doc->forme[0])); }},
        {"the same selection made anew", [&] { ed.selectie = QStringList(ed.selectie); }},
        {"a chosen shape deleted", [&] { ed.doc->sterge({"B"}); }},
        {"a missing chosen name given to a new shape", [&] { ed.adauga_forma(dreptunghi("Y")); }},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ed.doc->forme.clear();
        pune({dreptunghi("A"), dreptunghi("B"), dreptunghi("C")});
        ed.selecteaza({"C", "A", "B"});
        // Y is appended directly because selecteaza would drop an unknown name. The ask that
        // follows fills the stored lookup before the change is made.
        ed.selectie.append("Y");
        (void)ed.forme_selectate();
        c.schimba();
        // The expected list is looked up afresh in selection order, without the missing names.
        // Comparing shared pointers checks identity, so an equal copy left over from before the
        // change would fail.
        QList<model::FormaPtr> acum;
        for (const QString& n : ed.selectie)
            if (model::FormaPtr f = ed.doc->forma_ptr(n)) acum.append(f);
        EXPECT_EQ(ed.forme_selectate(), acum);
    }
}
