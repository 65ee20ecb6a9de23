// Keys go where the user looks: to a menu while it is open, to the field of
// the property bar clicked straight from a Properties field, and Delete to
// what the Objects, Layers and CAM lists show as chosen.

#include "ajutor.h"

#include "comenzi/bara_panouri.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panou_proprietati.h"
#include "panouri/panouri.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>

using namespace ajutor;

namespace {

class TastePrivire : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa_activa();
        doua_alese();
        ed().selecteaza({});
        f->plansa->tot();
        QCoreApplication::processEvents();
    }
    // A message hook a test sets is taken back even when an assertion ends it.
    void TearDown() override {
        panouri::dialoguri() = dialoguri_vechi;
        TestFereastra::TearDown();
    }
    const panouri::Dialoguri dialoguri_vechi = panouri::dialoguri();
    QPoint pe_ecran(double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); }
};

} // namespace

// The canvas's menu open over a chosen shape: letters, Delete and a tool's
// key are the menu's, and the drawing, the tool and the selection stay as
// the menu was opened on.
TEST_F(TastePrivire, WhileTheCanvasMenuIsOpenItsKeysAreItsOwn) {
    ed().selecteaza({"A"});
    focus_plansa();
    bool deschis = false;
    QStringList unelte;
    QStringList forme_in_meniu;
    QTimer::singleShot(0, f.get(), [&] {
        QWidget* m = QApplication::activePopupWidget();
        deschis = qobject_cast<QMenu*>(m) != nullptr;
        if (!deschis) return;
        for (const auto& k : {Qt::Key_L, Qt::Key_A, Qt::Key_B, Qt::Key_Delete, Qt::Key_F6}) {
            QTest::keyClick(m, k);
            QCoreApplication::processEvents();
            unelte << f->plansa->unealta;
            forme_in_meniu << forme(ed()).join(u',');
        }
        EXPECT_EQ(QApplication::activePopupWidget(), m) << "the menu closed under the keys";
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::mouseClick(f->plansa, Qt::RightButton, {}, pe_ecran(50, 25));
    QCoreApplication::processEvents();
    ASSERT_TRUE(deschis);
    EXPECT_EQ(unelte, QStringList(5, "selectie"));
    EXPECT_EQ(forme_in_meniu, QStringList(5, "A,B"));
    EXPECT_EQ(ed().selectie, QStringList{"A"});
    EXPECT_FALSE(QApplication::activePopupWidget());
    // Once the menu is gone the keys are the canvas's again.
    focus_plansa();
    tasta(Qt::Key_Delete);
    EXPECT_EQ(forme(ed()), QStringList{"B"});
}

// A click from the Properties panel's Name field straight into the property
// bar's X field: the rename rebuilds the bar, and the keys stay in its X.
TEST_F(TastePrivire, AClickFromTheNameFieldIntoTheBarsXKeepsTheKeys) {
    ed().selecteaza({"A"});
    f->_docher(QStringLiteral("proprietati"));
    QCoreApplication::processEvents();
    QLineEdit* nume = nullptr;
    for (QLineEdit* e : f->proprietati->findChildren<QLineEdit*>())
        if (e->isVisible() && e->text() == u"A") nume = e;
    ASSERT_TRUE(nume);
    QTest::mouseClick(nume, Qt::LeftButton, {}, nume->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), nume);
    QTest::keyClick(nume, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nume, "Usa");
    app::_CampBara* x = f->_campuri_bp.valoare(QStringLiteral("X"));
    ASSERT_TRUE(x && x->isVisible());
    QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().selectie, QStringList{"Usa"});
    const QPointer<app::_CampBara> x_nou = f->_campuri_bp.valoare(QStringLiteral("X"));
    ASSERT_TRUE(x_nou);
    EXPECT_EQ(QApplication::focusWidget(), x_nou);
    for (const char* k : {"p", "e", "n"})
        QTest::keyClicks(QApplication::focusWidget(), k);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->plansa->unealta, "selectie");
    ASSERT_TRUE(x_nou) << "the bar was built again under the keys";
    EXPECT_TRUE(x_nou->text().endsWith("pen")) << x_nou->text().toStdString();
    QTest::keyClick(x_nou, Qt::Key_Escape);
    EXPECT_EQ(forme(ed()), QStringList({"Usa", "B"}));
}

// Delete acts on what the focused view shows as chosen, by a click on its
// row as the user chooses it: a shape in the Objects list, an operation in
// the CAM list (one undo step, the shapes kept), a layer in the Layers table
// (as the layer's own Delete: an empty one goes, one with shapes is refused
// saying so); the drawing's shapes stay chosen and are not touched by the
// last two. A layer's name being typed keeps Delete for its text.
TEST_F(TastePrivire, DeleteActsOnWhatTheFocusedViewShowsAsChosen) {
    ed().adauga_layer();
    const QString gol = ed().doc->layere.back().nume;
    ed().doc->cam = model::Json::parse(R"({"operatii": [
        {"tip": "profil", "layer": "CONTUR", "nume": "Outline"},
        {"tip": "buzunar", "layer": "CONTUR", "nume": "Pocket"}]})");
    Q_EMIT ed().schimbat();
    QStringList mesaje;
    panouri::dialoguri().mesaj = [&](QWidget*, panouri::FelMesaj, const QString&,
                                     const QString& t) { mesaje << t; };
    const auto operatii = [this] {
        QStringList r;
        for (const model::Json& o : ed().doc->cam.value("operatii", model::Json::array()))
            r << QString::fromStdString(o.value("nume", std::string()));
        return r;
    };
    const auto clic = [](QAbstractItemView* v, const QModelIndex& i) {
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        QCoreApplication::processEvents();
    };

    // The CAM list: the clicked operation goes, in one undo step.
    f->_docher(QStringLiteral("cam"));
    auto* cam = f->findChild<panou_cam::DocherCAM*>();
    cam->_recalculeaza();
    cam->asteapta();
    QCoreApplication::processEvents();
    ASSERT_EQ(cam->lista->count(), 2);
    ed().selecteaza({"A"});
    clic(cam->lista, cam->lista->model()->index(1, 0));
    ASSERT_EQ(cam->lista->currentRow(), 1);
    tasta(Qt::Key_Delete);
    EXPECT_EQ(operatii(), QStringList{"Outline"});
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_EQ(ed().selectie, QStringList{"A"});
    act("anuleaza")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(operatii(), QStringList({"Outline", "Pocket"}));

    // The Layers table: the empty layer goes; the one with shapes stays.
    f->docuri.valoare(QStringLiteral("layere"))->show();
    f->docuri.valoare(QStringLiteral("layere"))->raise();
    QCoreApplication::processEvents();
    auto* t = f->findChild<panouri::PanouLayere*>()->tab;
    const auto rand_layer = [&](const QString& n) {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, panouri::PanouLayere::C_NUME)->text() == n)
                return t->model()->index(r, panouri::PanouLayere::C_NUME);
        return QModelIndex();
    };
    ed().selecteaza({"A"});
    clic(t, rand_layer(gol));
    ASSERT_EQ(f->findChild<panouri::PanouLayere*>()->alese(), QStringList{gol});
    tasta(Qt::Key_Delete);
    EXPECT_EQ(ed().doc->layer(gol), nullptr);
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_TRUE(mesaje.isEmpty()) << mesaje.join(u'\n').toStdString();
    clic(t, rand_layer(QStringLiteral("CONTUR")));
    tasta(Qt::Key_Delete);
    EXPECT_TRUE(ed().doc->layer(QStringLiteral("CONTUR")));
    EXPECT_EQ(forme(ed()), QStringList({"A", "B"}));
    EXPECT_EQ(mesaje, QStringList{"Layer CONTUR has 2 shapes. Move or delete them first."});
    EXPECT_EQ(operatii(), QStringList({"Outline", "Pocket"}));
    panouri::dialoguri() = dialoguri_vechi;

    // The Objects list: the shape clicked there.
    f->docuri.valoare(QStringLiteral("obiecte"))->show();
    f->docuri.valoare(QStringLiteral("obiecte"))->raise();
    QCoreApplication::processEvents();
    auto* v = f->findChild<panouri::PanouObiecte*>()->lista;
    for (int r = 0; r < v->model()->rowCount(); ++r)
        if (v->model()->index(r, 0).data().toString().startsWith(u'B'))
            clic(v, v->model()->index(r, 0));
    ASSERT_EQ(ed().selectie, QStringList{"B"});
    tasta(Qt::Key_Delete);
    EXPECT_EQ(forme(ed()), QStringList{"A"});
    EXPECT_EQ(operatii(), QStringList({"Outline", "Pocket"}));

    // The canvas: its chosen shape.
    ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
    ed().selecteaza({"B"});
    f->plansa->setFocus(Qt::MouseFocusReason);
    tasta(Qt::Key_Delete);
    EXPECT_EQ(forme(ed()), QStringList{"A"});
    EXPECT_EQ(operatii(), QStringList({"Outline", "Pocket"}));

    // A layer's name being typed: Delete takes out a letter.
    ed().selecteaza({"A"});
    f->docuri.valoare(QStringLiteral("layere"))->raise();
    QCoreApplication::processEvents();
    const QModelIndex nume = rand_layer(QStringLiteral("CONTUR"));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(nume).center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(nume).center());
    auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(e);
    QTest::keyClick(e, Qt::Key_Home);
    tasta(Qt::Key_Delete);
    EXPECT_EQ(e->text(), "ONTUR");
    EXPECT_EQ(forme(ed()), QStringList{"A"});
    QTest::keyClick(e, Qt::Key_Escape);
}
