// The tools' instructions and schemas, the dispatcher and the routines every
// tool shares.

#include "ai/ai_unelte.h"

#include "baza/numere.h"
#include "editor/editor.h"

#include <QSet>
#include <cmath>
#include <functional>

namespace ai_unelte {

namespace {

// Holds what the model is told and the gate its calls come back through. Names, descriptions and
// schemas are built once, on first use, and handed out by reference. A call enters at ruleaza,
// which checks the argument names against its own signature table, passes the values to the
// matching tool method and turns results and exceptions alike into text. The tool methods convert
// values with _sir, recalculate, then build their reply from the editor's current pass, so a reply
// made before recalculating would show old boxes and errors.
std::string u8(const QString& s) {
    return s.toStdString();
}

} // namespace

// The raw literal keeps its line breaks as part of the text, and the closing delimiter sits right
// after the last sentence so that no break ends it. Field names, type names and units here have to
// agree with the schemas and the model's field tables, because the assistant writes its calls from
// this text. Check of the bulge rule: a half circle on a chord of 10 has a sagitta of 5, so 2*5/10
// = 1, which equals tan(180/4).
const QString& INSTRUCTIUNI() {
    static const QString t = QString::fromUtf8(
        R"TXT(You are the drawing assistant inside Quilvane, a parametric 2D drawing program
for CNC parts). You change the open drawing ONLY through the tools. Units are mm; origin (0, 0) is bottom-left,
Y grows upward. Reply to the user in the language they write in, briefly (what you drew, the main sizes).

How a drawing works:
- Every field is TEXT: a number ("600") or a formula ("L - 2*18"). Prefer formulas over the drawing's
  variables (L, H, ...) so the drawing stays parametric: when the user changes L everything recomputes.
- Formulas: + - * / // % **, parentheses, min max abs round sqrt, sin cos tan atan atan2 (in DEGREES), pi,
  variables, and the measures of other shapes: D1.lat (width), D1.inalt (height), D1.st (left), D1.dr (right),
  D1.jos (bottom), D1.sus (top), D1.mx, D1.my (middle). No if / int / floor: use // for the integer part.
- Every shape has a unique name (D1, C1, HOLE_TOP...) and a layer. Holes and cut-outs are separate shapes
  (circles / closed outlines inside the part); do not do booleans.

Shape types and their fields:
- rectangle (tip "dreptunghi"): x y w h r -- x, y = bottom-left corner, r = corner radius (0 = sharp)
- circle ("cerc"): cx cy r -- RADIUS, not diameter ("35/2" for a 35 mm hole)
- line ("linie"): x1 y1 x2 y2
- arc ("arc"): cx cy r a1 a2 -- degrees, counter-clockwise from a1 to a2
- text ("text"): x y h a + "text" -- h = letter height, a = angle
- polyline ("polilinie"): x y w h + "puncte" + "inchisa". Put x="0", y="0", w="0", h="0" and write the point
  coordinates directly (they may be formulas). The polyline is moved so that the bottom-left corner of its box
  (arcs included) sits at x, y: for a shape that does not start at 0, 0 write the points from 0 and put its
  position in x, y. puncte = [[x, y, bulge], ...]; bulge = the arc from this point to
  the next: 0 = straight, else tan(arc_angle/4), positive = counter-clockwise, 1 / -1 = half circle; for a sagitta
  s on a chord c: bulge = 2*s/c. inchisa=true closes the outline (do not repeat the first point).
- Repetition on any shape: nx ny px py = how many copies on X / Y and the step between them, e.g. a column of
  holes every 32 mm: {"cx": "37", "cy": "150", "r": "2.5", "ny": "(H - 300)//32 + 1", "py": "32"}.

Usual layers: CONTUR (outline cut), GAURI (holes), BUZUNARE (pockets), NUMERE, INFO (texts).

Work method: first call read_drawing if the request refers to what is already drawn. Create the variables,
then the shapes. Every tool answers with the computed boxes (left, bottom, right, top) and the errors: check the
sizes and fix the errors before you finish. Do not delete or change shapes the user did not ask about.)TXT");
    return t;
}

// The doubled braces matter: a list of pairs becomes a JSON object, while a single {"type",
// "string"} would become an array of two texts.
const Json& _CAMP() {
    static const Json j = {
        {"type", "object"},
        {"description", "field -> number or formula, as text"},
        {"additionalProperties", {{"type", "string"}}},
    };
    return j;
}

// Coordinates may come as texts or as numbers, since puncte_din passes each one through _sir. The
// schema sets no minimum length; the two-member minimum per point is checked when the points are
// converted.
const Json& _PUNCTE() {
    static const Json j = {
        {"type", "array"},
        {"description", "polyline points [[x, y, bulge], ...] (texts or numbers)"},
        {"items", {{"type", "array"}, {"items", {{"type", Json::array({"string", "number"})}}}}},
    };
    return j;
}

const Json& _FORMA() {
    // The type list is read from the model's own table, so a type added there is offered here too.
    // COTA is left out because _forma_din refuses it.
    static const Json j = [] {
        Json tipuri = Json::array();
        for (const auto& [k, t] : model::TIPURI())
            if (k != model::COTA) tipuri.push_back(u8(k));
        Json p = Json::object();
        p["nume"] = {{"type", "string"}, {"description", "unique name; empty = automatic"}};
        p["tip"] = {{"type", "string"}, {"enum", tipuri}};
        p["layer"] = {{"type", "string"}};
        p["campuri"] = _CAMP();
        p["puncte"] = _PUNCTE();
        p["inchisa"] = {{"type", "boolean"}};
        p["text"] = {{"type", "string"}};
        Json f = Json::object();
        f["type"] = "object";
        f["properties"] = std::move(p);
        // Only these two are demanded. A shape without a layer goes on the editor's current one,
        // and a polyline without "inchisa" is closed.
        f["required"] = Json::array({"tip", "campuri"});
        return f;
    }();
    return j;
}

namespace {

// With nullopt the "required" key is absent altogether, not an empty list. Both arguments are
// taken by value and moved into the result.
Json parametri(Json proprietati, std::optional<Json> necesari) {
    Json j = Json::object();
    j["type"] = "object";
    j["properties"] = std::move(proprietati);
    if (necesari) j["required"] = std::move(*necesari);
    return j;
}

Json tip(const char* t) {
    return Json{{"type", t}};
}

} // namespace

// The names and parameters here must match SEMNATURI below: ruleaza checks calls against that
// table and not against these schemas, so a parameter added only here would be refused as
// unexpected.
const std::vector<Unealta>& UNELTE() {
    static const std::vector<Unealta> t = [] {
        std::vector<Unealta> r;
        {
            Json p = Json::object();
            p["only_selected"] = {{"type", "boolean"},
                                  {"description", "only the shapes the user selected"}};
            r.push_back({QStringLiteral("read_drawing"),
                         QStringLiteral("The drawing as it is now: variables, layers, shapes "
                                        "(fields, computed box, errors)."),
                         parametri(std::move(p), std::nullopt)});
        }
        {
            Json p = Json::object();
            p["variables"] = _CAMP();
            r.push_back({QStringLiteral("set_variables"),
                         QStringLiteral("Create or change variables of the drawing (name -> "
                                        "formula). Variables may use each other."),
                         parametri(std::move(p), Json::array({"variables"}))});
        }
        {
            Json p = Json::object();
            p["shapes"] = {{"type", "array"}, {"items", _FORMA()}};
            r.push_back({QStringLiteral("add_shapes"), QStringLiteral("Add shapes to the drawing."),
                         parametri(std::move(p), Json::array({"shapes"}))});
        }
        {
            // There is no "tip" here, so a shape keeps its type for life; sending one is answered
            // as an unexpected argument. Only "nume" is required, and what is left out stays
            // unchanged.
            Json p = Json::object();
            p["nume"] = tip("string");
            p["campuri"] = _CAMP();
            p["layer"] = tip("string");
            p["puncte"] = _PUNCTE();
            p["inchisa"] = tip("boolean");
            p["text"] = tip("string");
            p["nume_nou"] = {{"type", "string"},
                             {"description", "rename (formulas that use it follow)"}};
            r.push_back({QStringLiteral("change_shape"),
                         QStringLiteral("Change an existing shape: only the given fields / "
                                        "properties change."),
                         parametri(std::move(p), Json::array({"nume"}))});
        }
        {
            Json p = Json::object();
            p["names"] = {{"type", "array"}, {"items", tip("string")}};
            r.push_back({QStringLiteral("delete_shapes"), QStringLiteral("Delete shapes by name."),
                         parametri(std::move(p), Json::array({"names"}))});
        }
        {
            Json p = Json::object();
            p["nume"] = tip("string");
            p["culoare"] = tip("string");
            // The colour is optional. _add_layer takes only the # forms and otherwise leaves the
            // layer's colour as it is.
            r.push_back({QStringLiteral("add_layer"),
                         QStringLiteral("Create a layer (if it does not exist) with a color like "
                                        "#c0392b."),
                         parametri(std::move(p), Json::array({"nume"}))});
        }
        return r;
    }();
    return t;
}

// ---------------------------------------------------------------------------
// Values

QString _sir(const Json& v) {
    // Fields and variables are stored as text, so each JSON kind the model may send is reduced to
    // one formula text here. The callers pass that text to the editor's check before storing it.
    switch (v.type()) {
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
    case Json::value_t::number_integer:
        return QString::number(v.get<int64_t>());
    // Kept apart from the signed case because the JSON parser stores non-negative integers as
    // unsigned, and values above the signed 64-bit range would not survive a conversion to
    // int64_t.
    case Json::value_t::number_unsigned:
        return QString::number(v.get<uint64_t>());
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        // 600.0 becomes "600" and 2.5 stays "2.5". The zero test also holds for -0.0, which is
        // therefore written "0" without a sign. Infinities and NaN fail isfinite and go to repr.
        if (std::isfinite(d) && d == std::trunc(d))
            return d == 0 ? QStringLiteral("0") : QString::fromStdString(numere::fix(d, 0));
        return QString::fromStdString(numere::repr(d));
    }
    case Json::value_t::string:
        return QString::fromStdString(v.get_ref<const std::string&>()).trimmed();
    case Json::value_t::null:
        return {};
    // Lists and maps end up here as their JSON text, which lets the formula check judge them like
    // any other text.
    default:
        return QString::fromUtf8(model::scrie_json_linie(v, false)).trimmed();
    }
}

namespace {

QString literal_text(const QString& s) {
    // Single quotes are the default; double quotes are used only when the text has a single quote
    // and no double one. So it's is written "it's", while a text holding both kinds stays in
    // single quotes with its own single quotes escaped.
    const bool ghilimele = s.contains(u'\'') && !s.contains(u'"');
    const QChar q = ghilimele ? u'"' : u'\'';
    QString r = q;
    // Going character by character means an added backslash is never escaped a second time. Only
    // the chosen quote needs an escape. Other control characters become two hex digits, so 0x1b is
    // written \x1b.
    for (const QChar c : s) {
        if (c == u'\\')
            r += QStringLiteral("\\\\");
        else if (c == q)
            r += QStringLiteral("\\") + c;
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else if (c == u'\r')
            r += QStringLiteral("\\r");
        else if (c == u'\t')
            r += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            r += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            r += c;
    }
    return r + q;
}

} // namespace

// Lists and maps recurse, with texts quoted at every depth: {"a": [1, null]} gives {'a': [1,
// None]}. Map keys keep the order in which they were given, because Json is the ordered kind.
QString _literal(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null:
        return QStringLiteral("None");
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Json::value_t::string:
        return literal_text(QString::fromStdString(v.get_ref<const std::string&>()));
    case Json::value_t::array: {
        QStringList p;
        for (const Json& x : v)
            p << _literal(x);
        return u'[' + p.join(QStringLiteral(", ")) + u']';
    }
    case Json::value_t::object: {
        QStringList p;
        for (const auto& [k, x] : v.items())
            p << literal_text(QString::fromStdString(k)) + QStringLiteral(": ") + _literal(x);
        return u'{' + p.join(QStringLiteral(", ")) + u'}';
    }
    default:
        return model::ca_text(v);
    }
}

// ---------------------------------------------------------------------------
// The runner

Unelte::Unelte(editor::Editor& ed_) : ed(ed_) {}

// The linear search keeps the order of first touch, which a set would lose. _change_shape renames
// entries in this list and _delete_shapes removes them, so it follows the drawing's current names.
void Unelte::_atinge(const QStringList& nume) {
    for (const QString& n : nume)
        if (!atinse.contains(n)) atinse.append(n);
}

Json Unelte::_stare_forme(const QStringList& nume) const {
    // Holding the shared pointer keeps this pass alive while it is read. The caller must have
    // recalculated after its last change.
    const std::shared_ptr<calcul::Calcul> c = ed.calc;
    Json r = Json::array();
    // A name unknown to the pass still gets a record, holding only "nume". The box and the error
    // are looked up separately, so a shape may report either, both or neither.
    for (const QString& n : nume) {
        Json s = Json::object();
        s["nume"] = u8(n);
        if (c) {
            if (const auto it = c->cutii.constFind(n); it != c->cutii.cend()) {
                Json b = Json::array();
                // Two decimals are for display only: 85.714 is sent as 85.71, while the pass keeps
                // its full value.
                for (const double x : it.value())
                    b.push_back(numere::rotunjeste(x, 2));
                s["box"] = std::move(b);
            }
            const QString e = c->erori.value(n);
            if (!e.isEmpty()) s["error"] = u8(e);
        }
        r.push_back(std::move(s));
    }
    return r;
}

// Works in two steps: first the failures of variables the document lists, in that order, then the
// names left over, sorted so that the reply does not depend on the container's own order. Without
// a pass, or without failures, the object is empty and callers leave the key out.
Json Unelte::erori_variabile() const {
    Json r = Json::object();
    const std::shared_ptr<calcul::Calcul> c = ed.calc;
    if (!c || c->var_erori.isEmpty()) return r;
    // Names already reported. It keeps a name listed twice in the document from being handled
    // twice and tells the second step what is left.
    QSet<QString> scrise;
    for (const model::Variabila& v : ed.doc->variabile) {
        if (scrise.contains(v.nume)) continue;
        if (const auto it = c->var_erori.constFind(v.nume); it != c->var_erori.cend()) {
            r[u8(v.nume)] = u8(it.value());
            scrise.insert(v.nume);
        }
    }
    QStringList rest;
    for (auto it = c->var_erori.cbegin(); it != c->var_erori.cend(); ++it)
        if (!scrise.contains(it.key())) rest << it.key();
    rest.sort();
    for (const QString& n : rest)
        r[u8(n)] = u8(c->var_erori.value(n));
    return r;
}

// Variable failures go into each shape reply, since a shape's box may depend on a variable that
// this call did not touch.
QString Unelte::_raspuns(const QStringList& nume) const {
    Json r = Json::object();
    r["shapes"] = _stare_forme(nume);
    Json e = erori_variabile();
    if (!e.empty()) r["variable_errors"] = std::move(e);
    return QString::fromUtf8(model::scrie_json_linie(r, false));
}

namespace {

// Each tool's parameters, the required ones first.
struct Semnatura {
    const char* nume;
    std::vector<const char*> parametri;
    // How many leading entries of parametri are required. With 1 for change_shape, only "nume" is
    // checked and the other six are optional.
    size_t necesari;
};

// A new tool needs a row here, an entry in UNELTE and a branch in ruleaza.
const std::vector<Semnatura>& SEMNATURI() {
    static const std::vector<Semnatura> s = {
        {"read_drawing", {"only_selected"}, 0},
        {"set_variables", {"variables"}, 1},
        {"add_shapes", {"shapes"}, 1},
        {"change_shape", {"nume", "campuri", "layer", "puncte", "inchisa", "text", "nume_nou"}, 1},
        {"delete_shapes", {"names"}, 1},
        {"add_layer", {"nume", "culoare"}, 1},
    };
    return s;
}

// The library's message without its "[json.exception.…] " tag.
QString mesaj_json(const std::exception& e) {
    QString m = QString::fromUtf8(e.what());
    // The tag ends at the first "] ", and the two added characters step over it: in "[tag] text"
    // it is found at 4, so the message starts at 6. A message without a tag is returned whole.
    if (m.startsWith(u'[')) {
        const qsizetype i = m.indexOf(QStringLiteral("] "));
        if (i >= 0) m = m.mid(i + 2);
    }
    return m;
}

// Names are not converted: a number sent as a name is refused here, before the tool method runs
// and can touch the drawing.
QString text_necesar(const Json& v, const char* parametru) {
    if (!v.is_string())
        throw ArgumentGresit(QStringLiteral("'%1' must be a text").arg(QLatin1String(parametru)));
    return QString::fromStdString(v.get_ref<const std::string&>());
}

} // namespace

// The steps run from cheap to specific: find the tool, settle the arguments into an object, refuse
// unknown names, refuse missing ones, then dispatch. An unknown tool is answered with a text, not
// an exception.
QString Unelte::ruleaza(const QString& nume, const Json& arg) {
    const Semnatura* s = nullptr;
    for (const Semnatura& x : SEMNATURI())
        if (nume == QLatin1String(x.nume)) s = &x;
    if (!s) return QStringLiteral("unknown tool ") + nume;

    // The handlers go from derived to base. ArgumentGresit is an Eroare, and type_error is a JSON
    // exception, which in turn is a std::exception; placed later, the first two would lose their
    // "wrong arguments: " prefix.
    try {
        // Null arguments count as an empty object, so read_drawing, which requires nothing, can be
        // called without any.
        const Json a = model::adevarat(arg) ? arg : Json::object();
        if (!a.is_object())
            throw ArgumentGresit(
                QStringLiteral("the arguments must be an object of named parameters"));
        for (const auto& [k, v] : a.items()) {
            bool stiut = false;
            for (const char* p : s->parametri)
                stiut = stiut || k == p;
            if (!stiut)
                throw ArgumentGresit(QStringLiteral("%1() got an unexpected argument '%2'")
                                         .arg(nume, QString::fromStdString(k)));
        }
        // Only presence is tested. {"shapes": null} passes here and is refused by _add_shapes,
        // which wants a list.
        for (size_t i = 0; i < s->necesari; ++i)
            if (!a.contains(s->parametri[i]))
                throw ArgumentGresit(QStringLiteral("%1() is missing the required argument '%2'")
                                         .arg(nume, QLatin1String(s->parametri[i])));
        // An absent parameter is read as null, so the tool methods treat "not sent" and "sent as
        // null" the same way.
        const auto p = [&a](const char* k) -> Json {
            const auto it = a.find(k);
            return it == a.end() ? Json() : *it;
        };

        if (nume == u"read_drawing") return _read_drawing(model::adevarat(p("only_selected")));
        if (nume == u"set_variables") return _set_variables(p("variables"));
        if (nume == u"add_shapes") return _add_shapes(p("shapes"));
        if (nume == u"change_shape")
            return _change_shape(text_necesar(p("nume"), "nume"), p("campuri"), p("layer"),
                                 p("puncte"), p("inchisa"), p("text"), p("nume_nou"));
        if (nume == u"delete_shapes") return _delete_shapes(p("names"));
        // No name test is needed, because the table lookup leaves only add_layer at this point. A
        // tool added to the table without its own branch above would land here.
        return _add_layer(text_necesar(p("nume"), "nume"), p("culoare"));
    } catch (const ArgumentGresit& e) {
        return QStringLiteral("wrong arguments: ") + e.mesaj();
    } catch (const nlohmann::json::type_error& e) {
        return QStringLiteral("wrong arguments: ") + mesaj_json(e);
    } catch (const Eroare& e) {
        return QStringLiteral("error: ") + e.mesaj();
    } catch (const nlohmann::json::exception& e) {
        return QStringLiteral("error: ") + mesaj_json(e);
    } catch (const std::exception& e) {
        return QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
}

} // namespace ai_unelte
