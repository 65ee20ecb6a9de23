// Tool keys reach the canvas from wherever a click left the focus in the
// window, except a text field, which keeps its letters; a dialog closed over
// another leaves the keys with the window.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/dialoguri.h"
#include "comun/asteapta.h"
#include "limbi/limbi.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFontComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <set>

using namespace ajutor;

namespace {

// A widget the user types text into, as the user sees it: a box of its own,
// not the line edit inside a combo or spin box.
bool ia_text(const QWidget* w) {
    if (w->focusProxy()) return false;
    if (const auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    if (const auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QKeySequenceEdit*>(w);
}

class TesteTasteDinPanouri : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa_activa();
        doua_alese();
        ed().selecteaza({});
        QCoreApplication::processEvents();
    }
    void clic_in(QWidget* w, QPoint unde) {
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton, {}, unde);
        QCoreApplication::processEvents();
    }
    QDockWidget* doc(const char* cheie) { return f->docuri.valoare(QString::fromLatin1(cheie)); }
    void arata_doc(const char* cheie) {
        doc(cheie)->show();
        doc(cheie)->raise();
        QCoreApplication::processEvents();
    }
    // F7, F6 and L, each through whatever holds the focus.
    void tastele_merg(const char* unde) {
        SCOPED_TRACE(unde);
        ASSERT_NE(QApplication::focusWidget(), f->plansa) << "the click left the canvas focused";
        tasta(Qt::Key_F7);
        EXPECT_EQ(f->plansa->unealta, "cerc");
        tasta(Qt::Key_F6);
        EXPECT_EQ(f->plansa->unealta, "dreptunghi");
        tasta(Qt::Key_L);
        EXPECT_EQ(f->plansa->unealta, "linie");
        EXPECT_EQ(QApplication::focusWidget(), f->plansa);
        f->plansa->seteaza_unealta("selectie");
    }
};

} // namespace

TEST_F(TesteTasteDinPanouri, TastaUneilteDupaUnClicInPanouri) {
    // A name in Objects.
    arata_doc("obiecte");
    auto* obiecte = f->findChild<panouri::PanouObiecte*>();
    ASSERT_NE(obiecte, nullptr);
    QListView* l = obiecte->lista;
    clic_in(l->viewport(), l->visualRect(l->model()->index(0, 0)).center());
    ASSERT_FALSE(ed().selectie.isEmpty());
    ed().selecteaza({});
    tastele_merg("Objects");

    // A row of Layers.
    arata_doc("layere");
    auto* layere = f->findChild<panouri::PanouLayere*>();
    ASSERT_NE(layere, nullptr);
    clic_in(layere->tab->viewport(), layere->tab->visualItemRect(layere->tab->item(0, 0)).center());
    tastele_merg("Layers");

    // The Variables tab of the docks.
    QTabBar* file = nullptr;
    int i_var = -1;
    for (QTabBar* b : f->findChildren<QTabBar*>())
        for (int i = 0; i < b->count(); ++i)
            if (b->tabText(i) == "Variables") {
                file = b;
                i_var = i;
            }
    ASSERT_NE(file, nullptr);
    file->setFocusPolicy(Qt::StrongFocus);
    clic_in(file, file->tabRect(i_var).center());
    file->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    tastele_merg("Variables tab");

    // A row of the CAM operation list.
    f->panouri->arata(QStringLiteral("cam"));
    auto* cam = qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
    ASSERT_NE(cam, nullptr);
    comenzi::Dialoguri& comune = comenzi::dialoguri();
    const auto ruleaza = comune.ruleaza;
    comune.ruleaza = f->dialoguri.ruleaza;
    in_dialog = [](QDialog& d) { d.accept(); };
    cam->_noua(QStringLiteral("profil"));
    in_dialog = nullptr;
    comune.ruleaza = ruleaza;
    ASTEAPTA_EGAL(cam->lista->count(), 1);
    clic_in(cam->lista->viewport(), cam->lista->visualItemRect(cam->lista->item(0)).center());
    tastele_merg("CAM operation list");
}

TEST_F(TesteTasteDinPanouri, UnCampDeTextIsiPastreazaLiterele) {
    f->panouri->arata(QStringLiteral("cam"));
    ed().selecteaza({"A"});
    QCoreApplication::processEvents();
    app::_CampBara* c = f->_campuri_bp.valoare(QStringLiteral("W"));
    ASSERT_NE(c, nullptr);
    c->setFocus(Qt::MouseFocusReason);
    c->selectAll();
    QTest::keyClick(c, Qt::Key_L);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->plansa->unealta, "selectie");
    EXPECT_EQ(c->text(), "l");
    EXPECT_EQ(QApplication::focusWidget(), c);
}

TEST_F(TesteTasteDinPanouri, DupaODialogInchisaPesteAltaTasteleRamanFerestrei) {
    // The Tool Library's Cancel asks first, then the library closes; under X
    // the window system then left no window active. Played here by taking
    // the activation away once both are gone: the keys must come back.
    QDialog d(f.get());
    d.setWindowTitle("Tool Library");
    QObject::connect(&d, &QDialog::rejected, &d, [] { QApplication::setActiveWindow(nullptr); });
    QTimer::singleShot(0, &d, [&] {
        QMessageBox m(QMessageBox::Question, "Tool Library", "Close?", QMessageBox::Yes, &d);
        QTimer::singleShot(0, &m, [&] { m.done(QMessageBox::Yes); });
        m.exec();
        d.reject();
    });
    d.exec();
    // Through GoogleTest: a QTRY_ that never came true returned from the test
    // without a failure, and the test passed without the mend it checks.
    ASTEAPTA_EGAL(QApplication::activeWindow(), f.get());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    tasta(Qt::Key_F7);
    EXPECT_EQ(f->plansa->unealta, "cerc");
    // Ctrl+O is not lost either: it asks for the file.
    raspuns = QMessageBox::Discard;
    tasta(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialoguri_deschidere.size(), 1U);
}

// Letters typed into a field are the field's, whatever kind of field: on the
// nesting page "12abc" ran Align Bottom on b and picked Contour on c.
TEST_F(TesteTasteDinPanouri, FiecareCampIsiPastreazaLiterele) {
    ed().adauga_forma(dreptunghi("Foaie", 0, 200, 1000, 600));
    ed().selecteaza({"A", "B", "Foaie"});
    f->panouri->arata(QStringLiteral("nesting"));
    auto* p = qobject_cast<andocari::DocherNesting*>(f->panouri->pagini.valoare("nesting"));
    ASSERT_NE(p, nullptr);
    // A rotation without 90 degrees, so that "Rotate 90° at the end" is open.
    p->rotiri->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < p->rotiri->count() && !p->rot_plus->isEnabled(); ++i)
        QTest::keyClick(p->rotiri, Qt::Key_Down);
    ASSERT_TRUE(p->rot_plus->isEnabled());
    const QByteArray desen = model::text_fisier(*ed().doc);
    struct Caz {
        QComboBox* c;
        const char* text;
    };
    for (const Caz& k : {Caz{p->distanta, "9a9"}, Caz{p->rot_plus, "auto"}, Caz{p->rot_plus, "no"},
                         Caz{p->distanta, "12abc"}}) {
        SCOPED_TRACE(k.text);
        clic_in(k.c->lineEdit(), k.c->lineEdit()->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), k.c);
        QTest::keyClick(k.c, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), k.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(k.c->currentText(), k.text);
        EXPECT_EQ(f->plansa->unealta, "selectie");
        EXPECT_EQ(QApplication::focusWidget(), k.c);
        EXPECT_EQ(model::text_fisier(*ed().doc), desen);
    }
    // The page reads what was typed and refuses it with its reason.
    clic_in(p->buton, p->buton->rect().center());
    EXPECT_EQ(p->rezultat->text(), limbi::tr("{nume}: type a number in mm (e.g. 6).",
                                             {{"nume", limbi::tr("Spacing between pieces")}}));

    // Every other field of every page and panel, the Properties font box of
    // a text among them: a tool key typed there is a letter.
    ed().adauga_forma(ajutor::forma_text("T1", "Usa", 0, -100, 20));
    ed().selecteaza({"T1"});
    f->panouri->arata(QStringLiteral("proprietati"));
    QCoreApplication::processEvents();
    ASSERT_NE(f->proprietati->findChild<QFontComboBox*>(), nullptr);
    std::set<const QWidget*> incercate;
    bool cu_font = false; // the panel may rebuild it on the way
    const auto incearca = [&](QWidget* radacina, const QString& unde) {
        // A letter may rebuild the panel it was typed into.
        QList<QPointer<QWidget>> toate;
        for (QWidget* w : radacina->findChildren<QWidget*>())
            toate.append(w);
        for (const QPointer<QWidget>& w : toate) {
            if (!w || !ia_text(w) || !w->isVisible() || !w->isEnabled()) continue;
            w->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            if (QApplication::focusWidget() != w) continue;
            SCOPED_TRACE((unde + u' ' + w->metaObject()->className() + u' ' + w->objectName())
                             .toStdString());
            incercate.insert(w);
            cu_font = cu_font || qobject_cast<QFontComboBox*>(w.data());
            QTest::keyClick(w, Qt::Key_A);
            QCoreApplication::processEvents();
            EXPECT_EQ(f->plansa->unealta, "selectie");
            if (w) {
                EXPECT_EQ(QApplication::focusWidget(), w.data());
                // Backed out, so that no field commits the letter and
                // rebuilds its panel under the sweep.
                QTest::keyClick(w, Qt::Key_Escape);
                QCoreApplication::processEvents();
            }
            f->plansa->seteaza_unealta("selectie");
        }
    };
    for (const auto& [cheie, d] : f->docuri) {
        d->show();
        d->raise();
        QCoreApplication::processEvents();
        incearca(d, cheie);
    }
    for (const auto& [cheie, pagina] : f->panouri->pagini) {
        f->panouri->arata(cheie);
        QCoreApplication::processEvents();
        incearca(pagina, cheie);
    }
    incearca(f.get(), QStringLiteral("window"));
    EXPECT_TRUE(incercate.count(p->distanta));
    EXPECT_TRUE(cu_font);

    // A font's whole name typed into the Properties font box stays there.
    f->panouri->arata(QStringLiteral("proprietati"));
    QCoreApplication::processEvents();
    auto* font = f->proprietati->findChild<QFontComboBox*>();
    ASSERT_NE(font, nullptr);
    clic_in(font->lineEdit(), font->lineEdit()->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), font);
    QTest::keyClick(font, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Sans Bold Condensed");
    QCoreApplication::processEvents();
    EXPECT_TRUE(font->currentText().startsWith("Sans Bold Condensed"))
        << font->currentText().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), font);
    EXPECT_EQ(f->plansa->unealta, "selectie");
}
