// The shape context menu: both layouts from a test registry of actions,
// the selection it opens on, and the entries it builds itself.

#include "evenimente.h"

#include <QAction>
#include <QMenu>
#include <memory>

using namespace ajutor;
using namespace evenimente;

namespace {

// Key -> text of the window's actions the menu may show.
const std::pair<const char*, const char*> ACTIUNI[] = {{"grupeaza", "Group Shapes"},
                                                       {"degrupeaza", "Ungroup"},
                                                       {"copiaza", "Copy"},
                                                       {"insereaza", "Paste"},
                                                       {"duplica", "Duplicate"},
                                                       {"sterge", "Delete"},
                                                       {"tot_ales", "Select All"},
                                                       {"al_st", "Align Left"},
                                                       {"al_cx", "Center Vertically"},
                                                       {"al_dr", "Align Right"},
                                                       {"al_sus", "Align Top"},
                                                       {"al_cy", "Center Horizontally"},
                                                       {"al_jos", "Align Bottom"},
                                                       {"weld", "Weld"},
                                                       {"trim", "Trim"},
                                                       {"intersect", "Intersect Shapes"},
                                                       {"simplify", "Simplify"},
                                                       {"fata", "Front Minus Back"},
                                                       {"spate", "Back Minus Front"},
                                                       {"margine", "Outer Boundary"},
                                                       {"combina", "Combine"},
                                                       {"ord_fata", "To Front"},
                                                       {"ord_inainte", "Forward One"},
                                                       {"ord_inapoi", "Back One"},
                                                       {"ord_spate", "To Back"},
                                                       {"ogl_h", "Mirror Left-Right"},
                                                       {"ogl_v", "Mirror Top-Bottom"},
                                                       {"rot", "Rotate 90 Degrees"},
                                                       {"curbe", "Convert to Curves"},
                                                       {"separa", "Break Apart"},
                                                       {"pe_cale", "Place on Path"},
                                                       {"nesting", "Nesting (place parts)..."},
                                                       {"separa_copii", "Separate Copies"},
                                                       {"exporta_ales", "Export Selected Shapes"}};

// The menu as it shows: separators collapsed and trimmed, submenus in braces.
QStringList intrari(const QMenu& m) {
    QStringList r;
    for (QAction* a : m.actions()) {
        if (a->isSeparator()) {
            // A separator counts only after a real entry, so leading and repeated ones vanish:
            // separator, Copy, separator, separator, Paste reads as Copy, |, Paste.
            if (!r.isEmpty() && r.last() != "|") r << "|";
        } else if (a->menu()) {
            // Submenus are flattened by recursion into one string, which lets a whole layout be
            // compared as a plain list; a submenu with no entries still shows, as in "Order{}".
            r << a->text() + "{" + intrari(*a->menu()).join(",") + "}";
        } else {
            r << a->text();
        }
    }
    // Repeated separators were already collapsed above, so at most one can be left at the end and
    // a single removal is enough.
    if (!r.isEmpty() && r.last() == "|") r.removeLast();
    return r;
}

// Depth-first search that returns the first match, testing a submenu's own title before its
// contents, and null when nothing matches. The comparison uses the raw action text, so an
// ampersand in a layer name has to be given doubled.
QAction* gaseste(const QMenu& m, const QString& text) {
    for (QAction* a : m.actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* b = gaseste(*a->menu(), text)) return b;
    }
    return nullptr;
}

// Fixture that fills the canvas's action registry and replaces the hook that shows the menu, so a
// right click records the entries and optionally triggers one instead of opening a popup.
class MeniuPlansa : public Gest {
public:
    // Owns the actions, while registru holds plain pointers to them; erasing a key from the
    // registry therefore leaves its action alive.
    std::vector<std::unique_ptr<QAction>> proprii;
    DictOrdonat<QString, QAction*> registru;
    // Entries of the last menu shown. It keeps its old value if a click shows none, which is why
    // arataturi counts the calls separately.
    QStringList vazut;
    // Optional step run on the menu while it still exists. It stays set for later clicks, so a
    // test must replace it before a click that should trigger something else.
    std::function<void(QMenu&)> alege;
    int arataturi = 0;
    QPoint unde;

    MeniuPlansa() {
        for (const auto& [k, t] : ACTIUNI) {
            proprii.push_back(std::make_unique<QAction>(QString::fromUtf8(t)));
            // The pointer stays valid when the vector grows, because only the unique_ptr objects
            // move and not the actions they own.
            registru.seteaza(QString::fromLatin1(k), proprii.back().get());
        }
        // The canvas gets the address of the member, so keys that a test removes later are missing
        // from the next menu.
        p->actiuni = &registru;
        p->arata_meniu = [this](QMenu& m, const QPoint& g) {
            ++arataturi;
            unde = g;
            // Recorded before alege runs, so the list describes the menu as it opened, whatever
            // the triggered entry changes.
            vazut = intrari(m);
            if (alege) alege(m);
        };
        p->prindere = false;
    }
    // Takes drawing coordinates, which la turns into a canvas position. Only a press is sent, with
    // no release, so the returned list is fresh only if the hook ran during that press.
    QStringList clic_dreapta(double x, double y) {
        apasa(p.get(), la(x, y), Qt::RightButton);
        return vazut;
    }
};

const QStringList DISTANTE_LIBERE{"Distances{Lock distances to the surrounding shape}"};

// Expected layout for a selection. grupuri adds the grouping entries and the Align and Shaping
// submenus; layere is the comma-joined inside of the layer submenu, while distante is the whole
// Distances entry, braces included.
QStringList complet(bool grupuri, const QString& layere, const QString& distante) {
    QStringList r;
    if (grupuri)
        r << "Group Shapes"
          << "Ungroup"
          << "|";
    r << "Copy"
      << "Paste"
      << "Duplicate"
      << "Delete"
      << "|";
    if (grupuri)
        r << "Align{Align Left,Center Vertically,Align Right,|,Align Top,Center "
             "Horizontally,Align Bottom}"
          << "Shaping{Weld,Trim,Intersect Shapes,Simplify,Front Minus Back,Back Minus Front,"
             "Outer Boundary,|,Combine}";
    r << "Order{To Front,Forward One,Back One,To Back}"
      << "Mirror Left-Right"
      << "Mirror Top-Bottom"
      << "Rotate 90 Degrees"
      << "Convert to Curves"
      << "Break Apart"
      << "|"
      << "Move to layer{" + layere + "}" << distante << "|"
      << "Place on Path"
      << "Nesting (place parts)..."
      << "Separate Copies"
      << "Export Selected Shapes";
    return r;
}

} // namespace

TEST_F(MeniuPlansa, FaraSelectie) {
    EXPECT_EQ(clic_dreapta(500, 300), (QStringList{"Paste", "Select All", "|", "Zoom to fit"}));
    EXPECT_EQ(unde, p->mapToGlobal(la(500, 300).toPoint()));
    pune({dreptunghi("A", 1000, 1000, 10, 10)});
    // The shape at (1000, 1000) gives the fit something to frame and is far from the click at
    // (500, 300), so the short menu opens again.
    alege = [](QMenu& m) { gaseste(m, "Zoom to fit")->trigger(); };
    clic_dreapta(500, 300);
    EXPECT_NE(p->z, 2);
    EXPECT_EQ(arataturi, 2);
}

TEST_F(MeniuPlansa, SelectiaPeCareSeDeschide) {
    pune({dreptunghi("g1", 0, 0, 10, 10), dreptunghi("g2", 20, 0, 10, 10),
          dreptunghi("g3", 40, 0, 10, 10), dreptunghi("a", 0, 50, 10, 10),
          dreptunghi("b", 20, 50, 10, 10), dreptunghi("c", 40, 50, 10, 10)});
    ed.selecteaza({"g1", "g2", "g3"});
    ed.grupeaza();
    // Cleared so that the click at (25, 5), inside g2, lands on a shape that is not selected and
    // has to bring in g1 and g3 by itself.
    ed.selecteaza({});
    const QString layere = "CONTUR";
    // An unselected grouped shape brings its group: the full layout.
    EXPECT_EQ(clic_dreapta(25, 5), complet(true, layere, DISTANTE_LIBERE.first()));
    EXPECT_EQ(sel(), (QStringList{"g1", "g2", "g3"}));
    // One ungrouped shape while two others are selected: it alone.
    ed.selecteaza({"a", "b"});
    EXPECT_EQ(clic_dreapta(45, 55), complet(false, layere, DISTANTE_LIBERE.first()));
    EXPECT_EQ(sel(), QStringList{"c"});
    // Part of a multiple selection, or empty canvas: the selection stays.
    ed.selecteaza({"a", "b"});
    clic_dreapta(5, 55);
    EXPECT_EQ(sel(), (QStringList{"a", "b"}));
    const QStringList doua = clic_dreapta(500, 500);
    EXPECT_EQ(sel(), (QStringList{"a", "b"}));
    EXPECT_TRUE(doua.contains("Group Shapes"));
    // a and b are selected together but belong to no group, so there is nothing to ungroup.
    EXPECT_FALSE(doua.contains("Ungroup"));
}

TEST_F(MeniuPlansa, StratSiDistante) {
    auto x = dreptunghi("X", 0, 0, 10, 10);
    auto leg = dreptunghi("L", 30, 0, 10, 10);
    // The formula gives 0 + 30 = 30, where L already stands, so the link exists without moving the
    // shape.
    leg->campuri.seteaza("x", "X.x + 30");
    pune({dreptunghi("Cadru", -50, -50, 200, 200), x, leg});
    ed.doc->asigura_layer("COTE");
    ed.doc->asigura_layer("A&B");
    ed.selecteaza({"X"});
    // Qt reads a single ampersand in action text as a shortcut marker, so the layer A&B appears as
    // A&&B; the layer's own name keeps one.
    const QString layere = "CONTUR,COTE,A&&B";
    // L depends on X, yet X gets no unlink entry: that entry belongs to the shape whose field
    // holds the reference.
    EXPECT_EQ(clic_dreapta(5, 5), complet(false, layere, DISTANTE_LIBERE.first()));
    ASSERT_FALSE(ed.blocheaza("X", "st"));
    // Without the grouping entries, Distances is at index 13, after twelve other entries and
    // separators up to index 11 and the layer submenu at 12.
    EXPECT_EQ(clic_dreapta(5, 5).at(13),
              "Distances{Lock distances to the surrounding shape,Unlock all distances}");
    ed.selecteaza({"L"});
    EXPECT_EQ(clic_dreapta(35, 5).at(13), "Distances{Lock distances to the surrounding shape,"
                                          "Unlink from other shapes (stays where it is)}");

    // A layer entry moves the selection there in one step.
    const qsizetype pasi = ed._undo.size();
    alege = [](QMenu& m) { gaseste(m, "A&&B")->trigger(); };
    clic_dreapta(35, 5);
    EXPECT_EQ(ed.doc->forma("L")->layer, "A&B");
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    alege = [](QMenu& m) { gaseste(m, "Unlink from other shapes (stays where it is)")->trigger(); };
    clic_dreapta(35, 5);
    // Unlinking replaces the formula with its current value, 30, so L keeps its place but no
    // longer follows X.
    EXPECT_EQ(camp("L", "x"), "30");
}

TEST_F(MeniuPlansa, RegistruIncompletSauLipsa) {
    pune({dreptunghi("A", 0, 0, 10, 10)});
    ed.selecteaza({"A"});
    registru.sterge("nesting");
    const QStringList fara = clic_dreapta(5, 5);
    EXPECT_EQ(fara.mid(fara.size() - 4),
              (QStringList{"|", "Place on Path", "Separate Copies", "Export Selected Shapes"}));
    // Every key of a run missing: its separators collapse with it.
    for (const char* k : {"copiaza", "insereaza", "duplica", "sterge"})
        registru.sterge(k);
    // A single ungrouped shape has no grouping entries either, so with the four editing keys gone
    // the Order submenu comes first.
    EXPECT_EQ(clic_dreapta(5, 5).first(), "Order{To Front,Forward One,Back One,To Back}");

    // With no registry at all, what remains is what the canvas builds itself: an empty Order
    // submenu, the layers and the distances.
    p->actiuni = nullptr;
    EXPECT_EQ(clic_dreapta(5, 5),
              (QStringList{"Order{}", "|", "Move to layer{CONTUR}", DISTANTE_LIBERE.first()}));
    ed.selecteaza({});
    // Paste and Select All come from the registry, so on empty canvas only the zoom entry is left
    // and the separator before it is trimmed.
    EXPECT_EQ(clic_dreapta(500, 500), QStringList{"Zoom to fit"});
}
