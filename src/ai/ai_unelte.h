#pragma once

// The assistant's six tools: what the model is told about them (the system
// instructions and the parameter schemas) and the runner that carries out
// one call against the open drawing's editor. The tools change the document
// directly and recalculate once; they record no undo step (the panel makes
// the whole request one).

#include "baza/eroare.h"
#include "model/model.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace editor {
class Editor;
}

namespace ai_unelte {

using Json = nlohmann::ordered_json;

// The system instructions sent with every chat request (English, 33 lines,
// no line break at the end).
const QString& INSTRUCTIUNI();

// The most shape records that read_drawing lists.
inline constexpr int MAX_FORME_LISTA = 150;
// The most points of one polyline that read_drawing lists.
inline constexpr int MAX_PUNCTE_LISTA = 60;

// Shared parameter schemas: a field map, a point list, one new shape.
const Json& _CAMP();
const Json& _PUNCTE();
const Json& _FORMA();

struct Unealta {
    QString nume;
    QString descriere;
    Json parametri; // a JSON Schema object
};
// The six tools in the order the model is told them.
const std::vector<Unealta>& UNELTE();

// An argument of the wrong form: the dispatcher answers "wrong arguments: ".
class ArgumentGresit : public Eroare {
public:
    using Eroare::Eroare;
};

// One shape object that add_shapes refuses (the add_shapes refusal wraps it).
class EroareForma : public Eroare {
public:
    using Eroare::Eroare;
};

// The formula text stored for a value the model sent: true/false as 1/0,
// an integral float as its exact integer digits, other floats as their
// shortest text, texts trimmed, null as the empty text, lists and maps as
// their JSON text.
QString _sir(const Json& v);
// The value written as the dynamic language's literal ('text', None, True,
// 5, 2.5, [...], {...}), as the refusals name given values.
QString _literal(const Json& v);

// The tool runner of one request.
class Unelte {
public:
    explicit Unelte(editor::Editor& ed);

    editor::Editor& ed;
    // Shapes touched during the request, in order of first touch, no repeats.
    QStringList atinse;

    // One tool call; every outcome is a text for the model.
    QString ruleaza(const QString& nume, const Json& arg);

    void _atinge(const QStringList& nume);
    // For each name (repeats kept): "nume", then "box" and "error" when the
    // editor's current pass has them.
    Json _stare_forme(const QStringList& nume) const;
    // {"shapes": ..., "variable_errors": ... when any}, one line, non-ASCII raw.
    QString _raspuns(const QStringList& nume) const;

    QString _read_drawing(bool only_selected = false) const;
    QString _set_variables(const Json& variables);
    // One shape built from the model's object, not yet in the drawing.
    // Raises EroareForma for what add_shapes refuses, ArgumentGresit for a
    // malformed object or point.
    model::FormaPtr _forma_din(const Json& d) const;
    QString _add_shapes(const Json& shapes);
    // An argument left null is not given.
    QString _change_shape(const QString& nume, const Json& campuri = nullptr,
                          const Json& layer = nullptr, const Json& puncte = nullptr,
                          const Json& inchisa = nullptr, const Json& text = nullptr,
                          const Json& nume_nou = nullptr);
    QString _delete_shapes(const Json& names);
    QString _add_layer(const QString& nume, const Json& culoare = nullptr);

private:
    // The document's failing variables, in the order of their definition.
    Json erori_variabile() const;
};

} // namespace ai_unelte
