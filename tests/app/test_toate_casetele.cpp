// Every number box the window can show is the program's own: found by
// walking the real window (each tool, each kind of selected shape, each
// panel page, every menu entry and every window these open, in the states
// their own controls give them) and typed into as a user does it. None may
// keep a value cut from what was typed, none may let its window close over
// a refused value, and each refusal is told in its place.

#include "ajutor.h"
#include "plimbare.h"

#include "cam/lucrare.h"
#include "cam/post.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/dialoguri.h"
#include "panouri/panouri.h"
#include "start/ecran_start.h"
#include "variante/variante.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace ajutor;

namespace {

// The process's hooks, given back when the test ends.
struct Hooks {
    comenzi::Dialoguri comenzi_ = comenzi::dialoguri();
    panouri::Dialoguri panouri_ = panouri::dialoguri();
    ~Hooks() {
        comenzi::dialoguri() = comenzi_;
        panouri::dialoguri() = panouri_;
    }
};

// Every entry of the menu bar, with its path.
void intrari(QMenu* m, const QString& sus, std::vector<std::pair<QString, QAction*>>& r) {
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        const QString cale = sus + QStringLiteral(" > ") + a->text().remove(u'&');
        if (a->menu())
            intrari(a->menu(), cale, r);
        else
            r.emplace_back(cale, a);
    }
}

} // namespace

class TestToateCasetele : public TestFereastra {
protected:
    Hooks hooks;
    plimbare::Plimbare p;
    QString desen;
    int mesaje_panouri = 0;

    // The drawing walked: every kind of shape, a background picture, a CAM
    // job with an operation, a variable; saved, so that each step opens it.
    void pregateste() {
        fa();
        // A copy: the walk saves the drawing it opens.
        desen = acasa.filePath("walk.quilv");
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(QUILVANE_RESURSE "/exemple/cam_profil/rezultat.quilv"), desen));
        QFile(desen).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f->deschide(desen);
        ASSERT_TRUE(ed().doc->forma("G1"));
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int x = 40; x < 160; ++x)
            for (int y = 20; y < 80; ++y)
                img.setPixelColor(x, y, Qt::black);
        const QString poza = acasa.filePath("poza.png");
        ASSERT_TRUE(img.save(poza));
        de_deschis = poza;
        f->pune_imagine();
        de_deschis.clear();
        ASSERT_FALSE(ed().doc->imagini.isEmpty());
        const QString json = QStringLiteral(R"([
            {"nume": "T1", "tip": "text", "text": "ABC", "campuri": {"x": "20", "y": "20", "h": "10"}},
            {"nume": "P1", "tip": "polilinie", "inchis": true,
             "puncte": [["0", "0"], ["50", "0"], ["25", "40"]], "campuri": {"x": "500", "y": "0"}},
            {"nume": "L1", "tip": "linie", "campuri": {"x1": "0", "y1": "300", "x2": "100", "y2": "300"}},
            {"nume": "A1", "tip": "arc", "campuri": {"cx": "200", "cy": "400", "r": "30", "a1": "0", "a2": "90"}},
            {"nume": "Q1", "tip": "cota", "campuri": {"x1": "0", "y1": "-50", "x2": "400", "y2": "-50", "d": "10"}}
        ])");
        for (const auto& j : model::Json::parse(json.toStdString()))
            ed().adauga_forma(model::Forma::from_dict(j));
        ed().adauga_variabila();
        // Two variants, whose table the walk types into.
        ed().doc->variante = variante::sectiune({variante::Rand{QStringLiteral("Small"), 1, {}},
                                                 variante::Rand{QStringLiteral("Large"), 2, {}}});
        // A post of the user's own, whose fields the post editor lets one type into.
        model::Json post_propriu = *post::disponibile().front().date;
        post_propriu["nume"] = "My post";
        post::salveaza_propriu(post_propriu);
        QFile csv(acasa.filePath("piese.csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write("Name;Length;Width;Qty\nSide;600;300;2\nTop;800;400;1\n");
        csv.close();
        ASSERT_TRUE(f->salveaza());
        ASSERT_EQ(ed().cale, std::optional<QString>(desen));

        // The window's own dialogs run and are walked as they show; the
        // boxes that only ask a file, a folder or a yes give no answer.
        f->dialoguri.ruleaza = [](QDialog& d) { return d.exec(); };
        f->dialoguri.numar = comenzi::cere_numar;
        f->dialoguri.deschidere = [this](QWidget*, const QString& titlu, const QString&,
                                         const QString&) {
            return titlu == QStringLiteral("Import Part List") ? acasa.filePath("piese.csv")
                                                               : QString();
        };
        f->dialoguri.meniu = [](QMenu&, const QPoint&) -> QAction* { return nullptr; };
        // Of the pictures offered, the last placed.
        f->dialoguri.alegere = [](QWidget*, const QString&, const QString&,
                                  const QStringList& elemente, int) -> std::optional<QString> {
            if (elemente.isEmpty()) return std::nullopt;
            return elemente.back();
        };
        comenzi::dialoguri() = f->dialoguri;
        panouri::dialoguri().mesaj = [this](QWidget*, panouri::FelMesaj, const QString&,
                                            const QString&) { ++mesaje_panouri; };
        p.cutii = [this] {
            return static_cast<int>(mesaje_panouri + avertismente.size() + critice.size() +
                                    informatii.size() + intrebari.size() + cutii_butoane.size());
        };
        panouri::dialoguri().culoare = [](const QColor&, QWidget*, const QString&) {
            return QColor();
        };
        panouri::dialoguri().meniu = [](QMenu&, const QPoint&) -> QAction* { return nullptr; };
        p.principala = f.get();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }

    void din_nou() {
        f->deschide(desen);
        ed().selecteaza({QStringLiteral("Panou"), QStringLiteral("T1")});
        QCoreApplication::processEvents();
    }

    void raport() {
        for (const QString& g : p.greseli)
            ADD_FAILURE() << g.toStdString();
        plimbare::Plimbare::urma(
            QStringLiteral("%1 boxes in %2 windows").arg(p.casete).arg(p.ferestre.size()));
    }
};

// The bars and pages of the main window: in each tool, with each kind of
// shape selected, and every panel page with the states its controls give.
TEST_F(TestToateCasetele, TheMainWindowsBarsAndPages) {
    pregateste();
    p.tipuri(f.get(), QStringLiteral("main window"));
    auto* bara = f->findChild<QToolBar*>(QStringLiteral("unelte"));
    ASSERT_TRUE(bara);
    for (const auto& [cheie, act] : f->_unelte) {
        din_nou();
        QWidget* b = bara->widgetForAction(act);
        ASSERT_TRUE(b) << cheie.toStdString();
        p.pas(QStringLiteral("tool ") + cheie, [&] { QTest::mouseClick(b, Qt::LeftButton); });
        p.scrie_toate(f.get(), QStringLiteral("tool ") + cheie);
    }
    std::vector<std::pair<QString, QString>> forme; // (name, kind): the drawing is opened again
    for (const auto& forma : ed().doc->forme)
        forme.emplace_back(forma->nume, forma->tip);
    for (const auto& [nume, tip] : forme) {
        din_nou();
        ed().selecteaza({nume});
        QCoreApplication::processEvents();
        p.scrie_toate(f.get(), QStringLiteral("selected ") + tip);
        f->_docher(QStringLiteral("proprietati"));
        p.stari(f->proprietati, QStringLiteral("Properties of ") + tip);
    }
    // The Layers, Objects and Variables docks, their rows and cells.
    for (const auto& [cheie, dock] : f->docuri) {
        if (cheie == u"panouri") continue;
        din_nou();
        dock->show();
        dock->raise();
        QCoreApplication::processEvents();
        p.stari(dock->widget(), QStringLiteral("dock ") + cheie);
    }
    QStringList operatii;
    for (const QString& tip : lucrare::TIPURI)
        operatii << lucrare::nume_tip(tip);
    // Each page opened as the user opens one that is not in the bar: from
    // View > Open Panel.
    QMenu* deschide = nullptr;
    for (QMenu* m : f->menuBar()->findChildren<QMenu*>())
        if (m->title() == QStringLiteral("Open Panel")) deschide = m;
    ASSERT_TRUE(deschide);
    ASSERT_EQ(deschide->actions().size(), f->panouri->butoane.size());
    for (qsizetype i = 0; i < f->panouri->butoane.size(); ++i) {
        const QString cheie = f->panouri->butoane.chei()[static_cast<size_t>(i)];
        din_nou();
        p.pas(QStringLiteral("panel ") + cheie, [&] { deschide->actions()[i]->trigger(); });
        QWidget* pagina = f->panouri->pagini.valoare(cheie);
        ASSERT_TRUE(pagina && pagina->isVisible()) << cheie.toStdString();
        p.stari(pagina, QStringLiteral("panel ") + cheie, operatii);
    }
    raport();
    // The walk reached the pages' windows, not only the pages.
    EXPECT_GT(p.casete, 40);
    const QString vazute = p.ferestre.join(u'\n');
    for (const char* t : {"[Machine Profiles]", "[Tool Library", "[Postprocessors", "[Materials]"})
        EXPECT_TRUE(vazute.contains(t)) << t << "\n" << vazute.toStdString();
    for (const QString& t : operatii)
        EXPECT_TRUE(vazute.contains(QStringLiteral("> ") + t)) << t.toStdString();
    // The tables of the docks and of Properties were typed into.
    const QString tabele = p.tabele.join(u'\n');
    for (const char* t : {"Value / formula", "Name (you draw on the selected one)", "X Y Arc"})
        EXPECT_TRUE(tabele.contains(QString::fromUtf8(t))) << t << "\n" << tabele.toStdString();
}

// Every entry of the menus, each from the same drawing, and every window it
// opens; and the scale's two clicks on the picture.
TEST_F(TestToateCasetele, EveryMenuEntryAndTheWindowsItOpens) {
    pregateste();
    std::vector<std::pair<QString, QAction*>> toate;
    for (QAction* m : f->menuBar()->actions())
        if (m->menu()) intrari(m->menu(), m->text().remove(u'&'), toate);
    // Those that end the walk: the program or the drawing gone, the language
    // rebuilt, the network asked.
    const QStringList sari = {QStringLiteral("File > Exit"), QStringLiteral("File > New"),
                              QStringLiteral("File > Open"),
                              QStringLiteral("Help > Check for updates...")};
    for (const auto& [cale, act] : toate) {
        if (sari.contains(cale) || cale.startsWith(QStringLiteral("Language")) ||
            cale.startsWith(QStringLiteral("File > Recent Drawings")))
            continue;
        din_nou();
        p.pas(cale, [act = act] { act->trigger(); });
        if (f->start->isVisible()) f->start->hide();
    }
    din_nou();
    p.pas(QStringLiteral("Background > Two-Point Scale, two clicks"), [&] {
        for (QAction* m : f->menuBar()->actions())
            if (m->menu())
                for (QAction* a : m->menu()->actions())
                    if (a->text() == QStringLiteral("Two-Point Scale")) a->trigger();
        f->plansa->tot();
        const QPointF a = f->plansa->rect().center() - QPointF(40, 0);
        QTest::mouseClick(f->plansa, Qt::LeftButton, {}, a.toPoint());
        QTest::mouseClick(f->plansa, Qt::LeftButton, {}, (a + QPointF(80, 0)).toPoint());
    });
    raport();
    const QString vazute = p.ferestre.join(u'\n');
    for (const char* t : {"[Import Part List]", "[Vectorize Image]", "[Image Scale]",
                          "[Grow Texts to Fit]", "[Variants from a Table]", "[Tool Library"})
        EXPECT_TRUE(vazute.contains(QString::fromUtf8(t), Qt::CaseInsensitive))
            << t << "\n"
            << vazute.toStdString();
    const QString tabele = p.tabele.join(u'\n');
    EXPECT_TRUE(tabele.contains(QStringLiteral("Variants from a Table | Name Pieces")))
        << tabele.toStdString();
    // Every column of the variants table typed into, and the dialog closed by
    // alt+F4 over an open edit.
    QStringList coloane = {QStringLiteral("Name"), QStringLiteral("Pieces")};
    for (const QString& c : variante::coloane(*ed().doc))
        coloane << c;
    for (const QString& c : coloane)
        EXPECT_TRUE(p.coloane.contains(QStringLiteral("Variants from a Table | ") + c))
            << c.toStdString() << "\n"
            << p.coloane.join(u'\n').toStdString();
    EXPECT_TRUE(p.inchise_cu_editare.contains(QStringLiteral("Variants from a Table")))
        << p.inchise_cu_editare.join(u'\n').toStdString();
}
