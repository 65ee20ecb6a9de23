#pragma once

// The catalogue of guided examples: one folder per example with its
// description "exemplu.json", found among the examples that travel with the
// program and those downloaded later; each example's progress is kept in
// the settings store.

#include "model/model.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace editor {
class Editor;
}

namespace exemple {

class Gazda;
using Json = nlohmann::ordered_json;

// Two numbers of a step condition count as equal within this much.
inline constexpr double TOLERANTA = 0.5;

struct Exemplu {
    QString id;
    QString dosar;
    Json titlu;     // a text, or language code -> text
    Json descriere; // as `titlu`
    int minute = 5;
    int ordine = 100;
    QStringList fisiere;
    std::vector<Json> pasi;

    // "start.quilv" of the folder when it exists on disk now.
    std::optional<QString> start() const;
    // "rezultat.quilv" when it exists, else the start drawing.
    std::optional<QString> rezultat() const;
};

// The shipped examples: "exemple" in the resource folder beside the
// program. Tests set `dosar_kit_fortat` instead.
QString dosar_kit();
extern QString dosar_kit_fortat;
// Where downloaded examples are looked for (not created).
QString dosar_descarcate();
// The user's copies of an example's extra files (not created).
QString dosar_lucru(const Exemplu& ex);

std::unique_ptr<QSettings> _setari();
// One example folder, or none when it is not a readable example.
std::optional<Exemplu> _citeste(const QString& dosar);
// Every example once per id (a downloaded one replaces a shipped one), by
// `ordine`, then by title in the current language.
std::vector<Exemplu> lista();
// The current language's text of a per-language text.
QString text(const Json& d);
// Copies the extra files that the working folder lacks and returns that
// folder; none when the example has no extra files. Throws Eroare when the
// folder cannot be made or a file cannot be copied.
std::optional<QString> pregateste_fisiere(const Exemplu& ex);
// (step reached, finished) as stored.
std::pair<int, bool> progres(const Exemplu& ex);
// Records a step reached and, once, the finish; never lowers either.
void tine_progres(const Exemplu& ex, int pas, bool gata = false);

// ---------------------------------------------------------------------------
// Step conditions: a small declarative language read from the example file.
// A condition is empty (null, false, {}, [], "", 0: never met), a list (met
// when every element is) or a record whose keys are tests run in the order
// they stand, stopping at the first that fails; an unknown key fails.

// An empty value, in the sense of the example file: null, false, {}, [], "", 0.
bool gol(const Json& v);
// Whether the condition holds in the window now. Reads only; a malformed
// condition throws Eroare (or a JSON type error), which the card counts as
// not met.
bool indeplinit(const Json& cond, Gazda& app);
// The drawing's shapes, in order, that pass the shape filter `c`; rule
// copies never do. Besides kind, layer, values and formulas, `cote` lists
// sides that must carry a locked distance (["dr"]: the right side locked).
std::vector<model::FormaPtr> _forme_potrivite(const editor::Editor& ed, const Json& c);
// Some rectangle of the sheet size, either way round, holds every piece of
// the layer inside its box.
bool _in_placa(const editor::Editor& ed, const Json& c);
// Within TOLERANTA, the bound included; `b` as a number or a numeric text.
bool _aproape(double a, const Json& b);
// The operations of the drawing's CAM job, in list order, each a record of
// its fields by name.
std::vector<Json> _operatii(const model::Document& doc);

} // namespace exemple
