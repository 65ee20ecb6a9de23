// The action registry: every command of the window once, under a stable key.

#include "app/app.h"

#include "ajutor/logo.h"
#include "baza/eroare.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/comenzi.h"
#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"

#include <QAction>
#include <QStatusBar>

namespace app {

// Turns a table of command rows into QActions, kept in `a` under a string key that the toolbars
// look up later. _actiuni collects the rows and passes each handler through _comanda, which swaps
// in a status bar message for keys listed in NEDISPONIBILE; _a then builds the action with its
// tips, key and slot. A trigger therefore goes through pazeste into the row's lambda, which calls
// on the window, the editor, the canvas or _pasi. The editor, the canvas and _pasi must exist
// before _actiuni runs, and the toolbars come after it, because they read `a` and add to it.
QAction* Fereastra::_a(const QString& icon, const QString& nume, const QString& text,
                       std::function<void()> functie, const std::optional<QString>& tasta,
                       bool pe_plansa) {
    // The window is the parent and so owns the action; callers and the registry only hold pointers
    // to it. An empty icon name gives an empty QIcon and never reaches icoane::icoana.
    auto* act = new QAction(icon.isEmpty() ? QIcon() : icoane::icoana(icon), nume, this);
    act->setToolTip(_sfat(nume, tasta, text));
    act->setStatusTip(text);
    // No key can arrive in two forms: nullopt from the command table, or an empty string from the
    // tools toolbar, which passes its shortcut as a plain string. Both leave the action without a
    // shortcut.
    if (tasta && !tasta->isEmpty()) {
        act->setShortcut(QKeySequence(*tasta));
        // Canvas keys fire only while the focus is in the canvas or one of its children. That is
        // what lets the single letters R, T, E and B, or Del and Ctrl+C, still reach a text field
        // elsewhere in the window. Other actions keep Qt's window-wide context, but are added to
        // no widget here: their key starts working once a menu or toolbar takes them.
        if (pe_plansa) {
            act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // Qt checks a shortcut's context against the widgets that hold the action, so without
            // this line the key would have no canvas to work in.
            plansa->addAction(act);
        }
    }
    // The handler is moved into the slot and lives as long as the connection. The checked state
    // that triggered() sends is dropped, since commands take no argument; a checkable action such
    // as a tool button uses the same path.
    connect(act, &QAction::triggered, this,
            [f = std::move(functie)](bool) { pazeste([&] { f(); }); });
    return act;
}

std::function<void()> Fereastra::_comanda(const QString& cheie, std::function<void()> functie,
                                          std::function<QString()> nume) {
    // This test has to come before the one for an empty handler: a row without a handler is
    // accepted as long as its key is listed here. A listed key also loses a handler it does have.
    if (NEDISPONIBILE.contains(cheie))
        return [this, nume = std::move(nume)] { _nedisponibil(nume()); };
    // An empty std::function would otherwise throw only when the user triggers the command. Here
    // the mistake shows while the registry is being built, with the key in the message.
    if (!functie) throw Eroare(QStringLiteral("The command %1 has no handler.").arg(cheie));
    return functie;
}

void Fereastra::_nedisponibil(const QString& nume) {
    // The label may carry an & that marks a menu mnemonic, so "&Save" is reported as "Save".
    // remove() edits in place, hence the copy of the const argument. The message leaves the status
    // bar after 6000 ms.
    statusBar()->showMessage(comenzi::nedisponibil(QString(nume).remove(u'&')), 6000);
}

// Fills the registry in one pass: the main rows, the optional nesting row and the tail are joined
// into one list, then each row becomes an action. Calling it again empties `a` first, which also
// drops entries that were added from outside this table.
void Fereastra::_actiuni() {
    // The row lambdas capture this raw pointer by value, so the editor has to outlive the actions.
    // Putting another editor into `ed` later would leave these handlers on the old one; the
    // lambdas that capture `this` read their members at trigger time instead.
    editor::Editor* e = ed.get();
    // Returns by value, so a command gets its own copy of the selection as it stands at trigger
    // time. sterge() can therefore change e->selectie while it works through the list it was
    // given.
    const auto alese = [e] { return e->selectie; };

    // Rows are filled by position, so the field order is part of the table's format. icon and
    // tasta are both const char* and stand next to each other: swapped in a row, they still
    // compile.
    struct Rand {
        // The name under which the toolbars, _tasta_unealta and NEDISPONIBILE refer to the
        // command. Renaming it means changing those strings too, as the compiler does not link
        // them.
        const char* cheie;
        // The visible label. It is what _a calls `nume`, while `descriere` below goes into the
        // parameter that _a calls `text`.
        QString text;
        QString descriere;
        // Icon name, or nullptr for a command without one.
        const char* icon;
        // Key sequence in the form QKeySequence parses, such as "Ctrl+Shift+S", or nullptr for
        // none.
        const char* tasta;
        // True for keys that a text field also needs, such as Ctrl+A or a bare letter; false for
        // keys meant for the whole window, such as Ctrl+S. It has no effect on a row without a
        // key.
        bool pe_plansa;
        std::function<void()> functie; // empty: not part of the program yet
    };
    // limbi::tr runs while the rows are built, so the labels and descriptions are in the language
    // in force at this call. Handlers that need the selection either ask for it through alese() or
    // leave that to the editor's method.
    std::vector<Rand> randuri = {
        {"nou", limbi::tr("New"), limbi::tr("Start a new, empty drawing."), "nou", "Ctrl+N", false,
         [this] { nou(); }},
        {"deschide", limbi::tr("Open"),
         limbi::tr(
             "Open a .quilv drawing, a DXF or a PDF / SVG / EPS written by Quilvane (with its "
             "formulas)."),
         "deschide", "Ctrl+O", false, [this] { deschide(); }},
        {"salveaza", limbi::tr("Save"), limbi::tr("Save the drawing (.quilv, with formulas)."),
         "salveaza", "Ctrl+S", false, [this] { salveaza(); }},
        {"salveaza_ca", limbi::tr("Save As..."), limbi::tr("Save under another name."), nullptr,
         "Ctrl+Shift+S", false, [this] { salveaza_ca(); }},
        {"importa", limbi::tr("Import"),
         limbi::tr("Add a DXF, a .quilv or a PDF / SVG / EPS to the current drawing. Also works by "
                   "dragging it from your file manager onto the canvas."),
         "importa", "Ctrl+I", false, [this] { importa(); }},
        {"exporta",
         limbi::tr("Export All"),
         limbi::tr(
             "Write the whole drawing (visible layers) to DXF, PDF, SVG, EPS or PNG: choose the "
             "type in the save window."),
         "exporta",
         "Ctrl+Shift+E",
         false,
         [this] { exporta(); }},
        {"exporta_layere",
         limbi::tr("Export DXF by Layer..."),
         limbi::tr("One DXF file for each visible layer."),
         nullptr,
         nullptr,
         false,
         [this] { exporta_pe_layere(); }},
        {"exporta_vector",
         limbi::tr("Export PDF / SVG / EPS / PNG..."),
         limbi::tr(
             "PDF, SVG and EPS with true vectors (arcs and curves stay curves), PNG as an image. "
             "In PDF / SVG / EPS the drawing with formulas stays hidden too: opened back in "
             "Quilvane, it is parametric again."),
         nullptr,
         "Ctrl+Shift+P",
         false,
         [this] { exporta_vector(); }},
        {"lista_piese",
         limbi::tr("Import Part List..."),
         limbi::tr("A list of parts from a table (.xlsx / .csv: name, length, width, quantity) as "
                   "rectangles on a new layer, ready for nesting and CAM."),
         "tabel",
         "Ctrl+Shift+L",
         false,
         [this] { lista_piese(); }},
        {"variante",
         limbi::tr("Variants from a Table..."),
         limbi::tr(
             "The same parametric drawing with other values, one row per variant: a drawing with "
             "all of them (for nesting and one program) or files for each one."),
         "tabel",
         "Ctrl+Shift+T",
         false,
         [this] { variante(); }},
        {"exporta_ales",
         limbi::tr("Export Selected Shapes"),
         limbi::tr(
             "Write only the selected shapes to DXF, PDF, SVG, EPS or PNG (nothing selected = the "
             "whole drawing)."),
         "exporta",
         "Ctrl+E",
         false,
         [this] { exporta_alese(); }},
        {"anuleaza", limbi::tr("Undo"), limbi::tr("Back one step."), "anuleaza", "Ctrl+Z", false,
         [this] { _pasi->cere(true); }},
        {"reface", limbi::tr("Redo"), limbi::tr("Forward one step."), "reface", "Ctrl+Y", false,
         [this] { _pasi->cere(false); }},
        {"tot", limbi::tr("Zoom All"), limbi::tr("Zoom to the whole drawing."), "tot", "F", false,
         [this] { plansa->tot(); }},
        {"copiaza", limbi::tr("Copy"), limbi::tr("Copy the selected shapes."), nullptr, "Ctrl+C",
         true, [this] { copiaza(); }},
        {"insereaza", limbi::tr("Paste"),
         limbi::tr(
             "Paste the copied shapes, or a picture copied in another program (a screenshot): it "
             "comes in as an image you can move and resize."),
         nullptr, "Ctrl+V", true, [this] { lipeste(); }},
        {"duplica", limbi::tr("Duplicate"),
         limbi::tr(
             "An ordinary copy, linked to nothing. Move / rotate a copy once (right click while "
             "holding the shape), then each Ctrl+D makes one more the same way."),
         nullptr, "Ctrl+D", true, [e] { e->duplica(); }},
        {"duplica_legat", limbi::tr("Duplicate (linked copies)"),
         limbi::tr(
             "Move / rotate a copy once (right click while holding the shape), then Ctrl+Shift+D "
             "turns that into a rule: the copies build themselves and stay attached to it (a few "
             "times = parts on a circle). The rule is changed in Properties and the whole series "
             "is rebuilt."),
         nullptr, "Ctrl+Shift+D", true, [e] { e->duplica_legat(); }},
        {"pe_cale", limbi::tr("Place on Path"),
         limbi::tr(
             "Select the parts, then with Shift the shape they should sit on (last selected = the "
             "path): the parts are placed along it, at the step set in Properties."),
         "pe_cale", nullptr, false, [e] { e->pune_pe_cale(); }},
        {"separa_copii", limbi::tr("Separate Copies"),
         limbi::tr(
             "The copies made by the rule (Ctrl+Shift+D / on path) become ordinary shapes that no "
             "longer follow the rule."),
         nullptr, nullptr, false,
         [e] {
             // first() needs a non-empty list, so with nothing selected the command does nothing.
             // With several shapes selected, only the first one is passed on.
             if (!e->selectie.isEmpty()) e->separa_copii(e->selectie.first());
         }},
        {"sterge", limbi::tr("Delete"), limbi::tr("Delete the selected shapes."), nullptr, "Del",
         true, [e, alese] { e->sterge(alese()); }},
        {"tot_ales", limbi::tr("Select All"),
         limbi::tr("Select all visible shapes (in point mode: all the points of the shape)."),
         nullptr, "Ctrl+A", true, [this] { _alege_tot(); }},
        {"colturi_d", limbi::tr("Corners..."),
         limbi::tr("Rounding / chamfer / notch on corners, with saved rules."), "colturi", nullptr,
         false, [this] { _docher(QStringLiteral("colturi")); }},
        {"potrivire_d", limbi::tr("Fit Curves (reduce points)..."),
         limbi::tr(
             "An outline with many points becomes arcs, Bezier curves or segments, with the chosen "
             "deviation."),
         "potrivire", nullptr, false, [this] { _docher(QStringLiteral("potrivire")); }},
        {"ogl_h", limbi::tr("Mirror Left-Right"),
         limbi::tr("Mirror about the middle of the selected shapes."), "ogl_h", "Ctrl+H", true,
         [e] { e->oglindeste(true); }},
        {"ogl_v", limbi::tr("Mirror Top-Bottom"),
         limbi::tr("Mirror about the middle of the selected shapes."), "ogl_v", "Ctrl+J", true,
         [e] { e->oglindeste(false); }},
        {"rot", limbi::tr("Rotate 90 Degrees"), limbi::tr("Counterclockwise rotation."), "rot",
         "Ctrl+R", true, [e] { e->roteste90(); }},
        {"grupeaza", limbi::tr("Group Shapes"),
         limbi::tr(
             "The selected shapes are selected and moved together. Ctrl+click selects a single one "
             "from the group."),
         nullptr, "Ctrl+G", true, [e] { e->grupeaza(); }},
        {"degrupeaza", limbi::tr("Ungroup"),
         limbi::tr("Grouped shapes are selected individually again."), nullptr, "Ctrl+Shift+G",
         true, [e] { e->degrupeaza(); }},
        {"ord_fata", limbi::tr("To Front"),
         limbi::tr("The selected shapes go over all the others."), "ord_fata", "Shift+PgUp", true,
         [e] { e->ordine(QStringLiteral("fata")); }},
        {"ord_spate", limbi::tr("To Back"),
         limbi::tr("The selected shapes go under all the others."), "ord_spate", "Shift+PgDown",
         true, [e] { e->ordine(QStringLiteral("spate")); }},
        {"ord_inainte", limbi::tr("Forward One"), limbi::tr("Over the shape above them."),
         "ord_inainte", "Ctrl+PgUp", true, [e] { e->ordine(QStringLiteral("inainte")); }},
        {"ord_inapoi", limbi::tr("Back One"), limbi::tr("Under the shape below them."),
         "ord_inapoi", "Ctrl+PgDown", true, [e] { e->ordine(QStringLiteral("inapoi")); }},
        {"al_st", limbi::tr("Align Left"), limbi::tr("Left edge, as on the last selected shape."),
         "al_st", nullptr, false, [e] { e->aliniaza(QStringLiteral("st")); }},
        {"al_cx", limbi::tr("Center Vertically"),
         limbi::tr("Middle on X (one under the other), as on the last selected shape."), "al_cx",
         nullptr, false, [e] { e->aliniaza(QStringLiteral("cx")); }},
        {"al_dr", limbi::tr("Align Right"), limbi::tr("Right edge, as on the last selected shape."),
         "al_dr", "R", true, [e] { e->aliniaza(QStringLiteral("dr")); }},
        {"al_sus", limbi::tr("Align Top"), limbi::tr("Top edge, as on the last selected shape."),
         "al_sus", "T", true, [e] { e->aliniaza(QStringLiteral("sus")); }},
        {"al_cy", limbi::tr("Center Horizontally"),
         limbi::tr("Middle on Y (side by side), as on the last selected shape."), "al_cy", "E",
         true, [e] { e->aliniaza(QStringLiteral("cy")); }},
        {"al_jos", limbi::tr("Align Bottom"),
         limbi::tr("Bottom edge, as on the last selected shape."), "al_jos", "B", true,
         [e] { e->aliniaza(QStringLiteral("jos")); }},
        {"weld", limbi::tr("Weld"),
         limbi::tr("The selected shapes become a single one, with their common outline."), "weld",
         nullptr, false, [e] { e->operatie(QStringLiteral("weld")); }},
        {"trim", limbi::tr("Trim"),
         limbi::tr("The last selected shape is cut by the others (they stay)."), "trim", nullptr,
         false, [e] { e->operatie(QStringLiteral("trim")); }},
        {"intersect", limbi::tr("Intersect Shapes"),
         limbi::tr("New shape from the common part (the shapes stay)."), "intersect", nullptr,
         false, [e] { e->operatie(QStringLiteral("intersect")); }},
        {"simplify", limbi::tr("Simplify"), limbi::tr("Each shape is cut by the ones above it."),
         "simplify", nullptr, false, [e] { e->operatie(QStringLiteral("simplify")); }},
        {"fata", limbi::tr("Front Minus Back"),
         limbi::tr("The shape on top stays, without what is under it."), "fata", nullptr, false,
         [e] { e->operatie(QStringLiteral("fata")); }},
        {"spate", limbi::tr("Back Minus Front"),
         limbi::tr("The shape underneath stays, without what is over it."), "spate", nullptr, false,
         [e] { e->operatie(QStringLiteral("spate")); }},
        {"margine", limbi::tr("Outer Boundary"),
         limbi::tr("New shape along the outer edge of the selected ones."), "margine", nullptr,
         false, [e] { e->operatie(QStringLiteral("margine")); }},
        {"combina", limbi::tr("Combine"),
         limbi::tr("Closed shapes become a single shape with several outlines (holes stay holes)."),
         "combina", "Ctrl+L", true, [e] { e->combina(); }},
        {"separa", limbi::tr("Break Apart"),
         limbi::tr("Each outline of a combined shape becomes a shape."), "separa", "Ctrl+K", true,
         [e] { e->separa(); }},
        {"curbe", limbi::tr("Convert to Curves"),
         limbi::tr("Rectangle / circle / arc / line -> polyline with points (for point mode)."),
         "curbe", "Ctrl+Q", true, [e] { e->in_curbe(); }},
        {"texte_mari", limbi::tr("Grow Texts to Fit..."),
         limbi::tr(
             "The selected texts (none selected = all) grow as much as they can, up to a height "
             "you choose: each stops when it reaches an outline (any layer) or another text, the "
             "others keep growing. Centred stays centred, against an edge stays there."),
         "text", nullptr, false, [this] { mareste_texte(); }},
        {"texte_intoarse", limbi::tr("Turn Upside-Down Texts"),
         limbi::tr(
             "The selected texts (none selected = all) that read upside down turn 180 degrees in "
             "place, so they read normally."),
         nullptr, nullptr, false, [this] { intoarce_texte(); }},
        {"lacat", limbi::tr("Lock Distances"),
         limbi::tr(
             "The shape follows the shape it sits in: the distances to its edges are locked."),
         "lacat", nullptr, false, [e, alese] { e->blocheaza_auto(alese()); }},
        {"lacat_deschis", limbi::tr("Unlock Distances"),
         limbi::tr("The shape no longer follows anything; it stays in place."), "lacat_deschis",
         nullptr, false, [e, alese] { e->deblocheaza(alese()); }},
    };
    // Asked once, while the registry is built. Where it is false the key "nesting" is simply
    // absent from `a`, so code that looks it up has to allow for that.
    if (nesting::exista())
        randuri.push_back(
            {"nesting", limbi::tr("Nesting (place parts)..."),
             limbi::tr(
                 "The selected parts are placed in the last selected shape (sheet / part), with "
                 "the Morvalet engine."),
             "nesting", nullptr, false, [this] { _docher(QStringLiteral("nesting")); }});
    // Kept as a second list so that the optional nesting row falls between the two. The handlers
    // read `panouri` only when triggered. In "biblioteca" the cast gives null if the "cam" page is
    // not a DocherCAM, and the command then does nothing. "start" and "exemple" are separate
    // entries that open the same screen.
    const std::vector<Rand> coada = {
        {"cam", limbi::tr("CAM Panel"),
         limbi::tr("Toolpaths for the CNC: operations, tools, the program for the machine."), "cam",
         nullptr, false, [this] { _docher(QStringLiteral("cam")); }},
        {"biblioteca", limbi::tr("Tool Library..."),
         limbi::tr("The machine's tools: their kinds, T numbers and the speeds and feeds for each "
                   "material; also the import of a tool database (.vtdb)."),
         "biblioteca", nullptr, false,
         [this] {
             // The CAM page's own button: once closed, the page takes up the
             // materials and tools it changed.
             if (auto* p = qobject_cast<panou_cam::DocherCAM*>(
                     panouri->pagini.valoare(QStringLiteral("cam"))))
                 p->_biblioteca();
         }},
        {"simulare", limbi::tr("3D Simulation..."),
         limbi::tr(
             "Shows how the machine cuts the material, step by step, and checks the program."),
         "sim_3d", "Ctrl+Shift+M", false, [this] { _simulare(); }},
        {"cauta", limbi::tr("Find Command..."),
         limbi::tr("Type part of a command's name (or of what it does) and press Enter."), "lupa",
         "Ctrl+F", false, [this] { cauta_comanda(); }},
        {"start", limbi::tr("Start Screen"),
         limbi::tr("New drawing, open, and the recent drawings with previews."), nullptr, nullptr,
         false, [this] { arata_start(); }},
        {"ajutor",
         limbi::tr("How It Works"),
         limbi::tr("Help, in short."),
         nullptr,
         "F1",
         false,
         [this] { ajutor(); }},
        {"exemple", limbi::tr("Guided Examples..."),
         limbi::tr("Short examples, step by step, checked as you go: the start screen with the "
                   "examples."),
         "exemplu", nullptr, false, [this] { arata_start(); }},
        {"despre", limbi::tr("About {nume}", {{QStringLiteral("nume"), logo::NUME}}),
         limbi::tr("The start window."), nullptr, nullptr, false, [this] { despre(); }},
        {"actualizari",
         limbi::tr("Check for updates..."),
         limbi::tr("Whether a newer Quilvane is available and what it brings."),
         nullptr,
         nullptr,
         false,
         [this] { _verifica_actualizari(); }},
        {"scrie_ne",
         limbi::tr("Write to Us..."),
         limbi::tr(
             "A problem, an idea or a question: it reaches us directly, with the program version."),
         "plic",
         nullptr,
         false,
         [this] { scrie_ne(); }},
    };
    // coada is const, so its rows are copied, handlers included.
    randuri.insert(randuri.end(), coada.begin(), coada.end());

    a.clear();
    // A non-const reference, because the handler is moved out of the row. After the loop the rows'
    // functie fields must not be used again.
    for (Rand& r : randuri) {
        const QString cheie = QString::fromLatin1(r.cheie);
        // The label is looked up by key at trigger time: now the entry is not yet in `a`, since
        // the action is created in the next statement. The key is captured by value because the
        // local string ends with this turn of the loop. If "salveaza" were listed as unavailable,
        // its trigger would read the label "Save" from the registry and report that.
        auto functie = _comanda(cheie, std::move(r.functie),
                                [this, cheie] { return a.valoare(cheie)->text(); });
        // nullptr becomes an empty icon name or nullopt, the forms _a tests for. "salveaza_ca" has
        // a null icon and "Ctrl+Shift+S", so it gets an empty QIcon and a window-wide key; "al_st"
        // has an icon but nullopt as its key.
        a.seteaza(cheie, _a(r.icon ? QString::fromLatin1(r.icon) : QString(), r.text, r.descriere,
                            std::move(functie),
                            r.tasta ? std::optional(QString::fromLatin1(r.tasta)) : std::nullopt,
                            r.pe_plansa));
    }
    // The canvas gets the address of the member, not a copy, so it also sees entries added later,
    // such as "parametric".
    plansa->actiuni = &a;
    // Has to follow the loop, since both actions are looked up in the filled registry. Undo goes
    // first and redo second; their own handlers call back into _pasi with cere(true) and
    // cere(false).
    _pasi->pandeste(a.valoare(QStringLiteral("anuleaza")), a.valoare(QStringLiteral("reface")));
}

} // namespace app
