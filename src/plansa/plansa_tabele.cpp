// The canvas vocabulary: tools, snap kinds, suffixes, the one-decimal
// formatter and the in-place text field.

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace plansa {

using limbi::tr;

// Holds the canvas's constant tables, a number formatter and a one-line text editor. The tables
// are built on the first call and handed out by const reference. The tool tables share one set of
// keys and the snap tables another, so a key renamed in one table has to be renamed in its
// companions; _semn_prindere, for instance, finds its label in PRINDERI. _CampText reports Enter,
// Esc and the loss of focus through its terminat callback, with true for done and false for
// cancelled.
const DictOrdonat<QString, Unealta>& UNELTE() {
    // The labels are translated while the table is built, so the interface language has to be set
    // before the first call; later calls return the same texts.
    static const DictOrdonat<QString, Unealta> t = [] {
        DictOrdonat<QString, Unealta> r;
        auto rand = [&r](const char* cheie, QString eticheta, const char* scurtatura) {
            r.seteaza(QString::fromLatin1(cheie),
                      Unealta{std::move(eticheta), QString::fromLatin1(scurtatura)});
        };
        rand("selectie", tr("Select"), "V");
        rand("noduri", tr("Node edit mode"), "F10");
        rand("dreptunghi", tr("Rectangle"), "F6");
        rand("cerc", tr("Ellipse"), "F7");
        rand("arc", tr("Arc"), "A");
        rand("linie", tr("Line"), "L");
        rand("polilinie", tr("Polyline"), "P");
        rand("forma", tr("Preset shapes (polygon, star, gear)"), "Y");
        rand("text", tr("Text"), "F8");
        rand("cota", tr("Dimension (distance)"), "D");
        rand("unghi", tr("Angle dimension"), "Shift+D");
        rand("sterge_segment", tr("Delete segment"), "G");
        rand("umplere", tr("Smart fill"), "U");
        rand("contur", tr("Contour"), "C");
        return r;
    }();
    return t;
}

namespace {

// The values arrive already translated; only the keys are plain literals, read as Latin-1.
DictOrdonat<QString, QString> traduse(std::initializer_list<std::pair<const char*, QString>> l) {
    DictOrdonat<QString, QString> r;
    for (const auto& [k, v] : l)
        r.seteaza(QString::fromLatin1(k), v);
    return r;
}

} // namespace

// Carries the same keys as UNELTE, one text for each tool, so a tool added there needs a text here
// as well.
const DictOrdonat<QString, QString>& AJUTOR_UNELTE() {
    static const DictOrdonat<QString, QString> t = traduse({
        {"selectie",
         tr("Click = select, Shift+click = add, drag on empty space = box select, drag a shape = "
            "move (right-click while holding = move a copy), drag a corner = resize. Another click "
            "on a selected shape = rotate (corner arrows). The shape's distances: gray = free "
            "(click = lock), blue = locked (click = type a value, right-click = unlock).")},
        {"noduri",
         tr("Points (or double-click a shape): click / Shift+click / box = select points, "
            "Ctrl+A = all. Top: sharp / smooth / symmetric point, straight segment / arc / "
            "curve, corner with saved rule, Fit curves. Drag a point = move it; the round "
            "handles bend the curve, the orange circle bends the arc. Double-click a point = "
            "delete it, on the outline = new point.")},
        {"dreptunghi", tr("Drag from one corner to the opposite one. Shift or Ctrl = square.")},
        {"cerc", tr("Drag from one corner to the opposite one = ellipse. Ctrl = circle, Shift = "
                    "circle from the center out to the radius.")},
        {"arc", tr("Press at the center, drag to the start of the arc; the arc comes out as 90 "
                   "degrees (angles are changed in Properties).")},
        {"linie", tr("Drag from one end to the other.")},
        {"polilinie", tr("Click for each point. Click on the first point = close, double-click / "
                         "Enter / right-click = done, Backspace = delete the last point.")},
        {"forma", tr("Press at the center and drag out to the radius. At the top choose the shape "
                     "(polygon, star, gear) and how many sides / points / teeth; the rest (radii, "
                     "module, rounding) in Properties, as formulas.")},
        {"text", tr("Click where the text starts and type it on the drawing (Enter = done, Esc = "
                    "cancel). Click an existing text = edit it.")},
        {"cota",
         tr("Press on the first point, drag to the second and release (or click, click), "
            "then move the mouse to where the dimension goes and click. The dimension stays "
            "linked to the points and changes with them. Top: auto / horizontal / vertical / "
            "parallel.")},
        {"unghi",
         tr("Press on the vertex, drag to a point of the first arm and release; go to a "
            "point of the second arm and click; then move the mouse to where the angle goes "
            "and click (the side the mouse is on = the measured angle).")},
        {"sterge_segment", tr("Click a piece between two intersections = it is deleted (red = what "
                              "gets deleted). Without intersections the whole shape is deleted.")},
        {"umplere", tr("Click inside a closed area (bounded by any shapes) = new shape with the "
                       "outline of the area.")},
        {"contur", tr("Click a shape = contour at the distance and number of steps set at the top "
                      "(outside / inside).")},
    });
    return t;
}

// Has no entry for "selectie" and "noduri", so a lookup with the current tool must cope with a
// missing key.
const DictOrdonat<QString, QString>& INDICII_START() {
    static const DictOrdonat<QString, QString> t = traduse({
        {"dreptunghi", tr("Drag: corner to corner")},
        {"cerc", tr("Drag: corner to corner (Ctrl = circle)")},
        {"arc", tr("Drag from the center")},
        {"linie", tr("Drag: end to end")},
        {"polilinie", tr("Click the points")},
        {"forma", tr("Drag from the center")},
        {"text", tr("Click where the text starts")},
        {"cota", tr("Drag: from point to point")},
        {"unghi", tr("Drag from the vertex")},
        {"sterge_segment", tr("Click the piece to delete")},
        {"umplere", tr("Click inside a closed area")},
        {"contur", tr("Click a shape")},
    });
    return t;
}

// The keys are the values compared with s.fel in _semn_prindere, which shows the label in lower
// case. A new kind needs an entry here, and a branch there if it is to have its own glyph.
const DictOrdonat<QString, QString>& PRINDERI() {
    static const DictOrdonat<QString, QString> t = traduse({
        {"nod", tr("Node")},
        {"mijloc", tr("Midpoint")},
        {"centru", tr("Center")},
        {"quadrant", tr("Quadrant")},
        {"intersectie", tr("Intersection")},
        {"perpendicular", tr("Perpendicular")},
        {"tangent", tr("Tangent")},
        {"pe_obiect", tr("On object")},
        {"grila", tr("Grid")},
    });
    return t;
}

// Ranks the snap kinds in three groups: exact points of the drawing at 0, perpendicular and
// tangent at 1, and a mere point on an object at 2. "grila" has no rank, so code that looks up a
// kind must handle it separately.
const DictOrdonat<QString, int>& PRIORITATE() {
    static const DictOrdonat<QString, int> t = {
        {QStringLiteral("nod"), 0},         {QStringLiteral("centru"), 0},
        {QStringLiteral("quadrant"), 0},    {QStringLiteral("mijloc"), 0},
        {QStringLiteral("intersectie"), 0}, {QStringLiteral("perpendicular"), 1},
        {QStringLiteral("tangent"), 1},     {QStringLiteral("pe_obiect"), 2},
    };
    return t;
}

const QStringList& FISIERE_IMPORT() {
    // Suffixes carry their dot and are in lower case; a file name's ending has to be brought to
    // that form before an exact comparison.
    static const QStringList t = {".dxf", ".quilv", ".pdf", ".svg", ".eps"};
    return t;
}

const QStringList& IMAGINI() {
    static const QStringList t = {".png", ".jpg",  ".jpeg", ".bmp",
                                  ".gif", ".webp", ".tif",  ".tiff"};
    return t;
}

// Gives at most one decimal and drops a zero one: 2.5 stays "2.5", while 3 is first written "3.0"
// and loses its last two characters.
QString _z(double v) {
    QString s = QString::fromStdString(numere::fix(v, 1));
    if (s.endsWith(QLatin1String(".0"))) s.chop(2);
    return s;
}

// ---------------------------------------------------------------------------

_CampText::_CampText(QWidget* parent) : QLineEdit(parent) {}

// Without a callback this does nothing, and the field stays as it is.
void _CampText::gata(bool ok) {
    // The callback may close this field and drop or replace itself.
    if (auto f = terminat) f(ok);
}

void _CampText::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape:
        // Esc and Enter stop here and are not passed to QLineEdit. The event stays accepted, so
        // the parent widget, with its own meaning for these keys, doesn't act on them too.
        gata(false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        gata(true);
        return;
    default:
        QLineEdit::keyPressEvent(ev);
    }
}

void _CampText::focusOutEvent(QFocusEvent* ev) {
    // The base class goes first, since the callback run by gata may close the field.
    QLineEdit::focusOutEvent(ev);
    // Leaving the field counts as done, not as cancelled. A popup, such as the field's own context
    // menu, takes the focus only for a while and must not end the typing. Hiding a focused field
    // also takes its focus away, so a callback that does so can be called again from here, with
    // true even after Esc, unless it clears terminat first.
    if (ev->reason() != Qt::PopupFocusReason) gata(true);
}

} // namespace plansa
