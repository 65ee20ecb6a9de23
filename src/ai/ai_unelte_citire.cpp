// The tools read_drawing and set_variables.

#include "ai/ai_unelte.h"

#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"

#include <QSet>

namespace ai_unelte {

namespace {

// Answers what the drawing contains and lets the model define its variables. Reading changes
// nothing and does not recalculate: it joins the document's stored formulas with the boxes and
// errors of the editor's latest pass. Setting variables checks and stores the formulas first,
// recalculates once, and then reads the new values back from the fresh pass.
std::string u8(const QString& s) {
    return s.toStdString();
}

// An unset and an empty copie_de both mean an ordinary shape. Copies are left out of the listing,
// and _delete_shapes removes them together with their source.
bool e_copie(const model::Forma& f) {
    return f.copie_de && !f.copie_de->isEmpty();
}

} // namespace

QString Unelte::_read_drawing(bool only_selected) const {
    const model::Document& doc = *ed.doc;
    const std::shared_ptr<calcul::Calcul> c = ed.calc;
    // A set, because the selection is tested once per shape when only_selected is given.
    const QSet<QString> alese(ed.selectie.cbegin(), ed.selectie.cend());

    Json r = Json::object();
    // Written as pairs such as ["L", "600"] in a list, which keeps the document's order and would
    // also show a repeated name.
    Json var = Json::array();
    for (const model::Variabila& v : doc.variabile)
        var.push_back(Json::array({u8(v.nume), u8(v.formula)}));
    r["variables"] = std::move(var);
    Json layere = Json::array();
    for (const model::Layer& l : doc.layere)
        layere.push_back(u8(l.nume));
    r["layers"] = std::move(layere);
    Json sel = Json::array();
    for (const QString& n : ed.selectie)
        sel.push_back(u8(n));
    r["selected"] = std::move(sel);

    Json forme = Json::array();
    // Counts the shapes that pass the filters, including those beyond the limit. That is why the
    // loop continues instead of stopping: with 200 matching shapes, 150 are listed and the note
    // can say "150 of 200".
    qsizetype candidati = 0;
    for (const model::FormaPtr& fp : doc.forme) {
        const model::Forma& f = *fp;
        if (e_copie(f)) continue;
        if (only_selected && !alese.contains(f.nume)) continue;
        if (++candidati > MAX_FORME_LISTA) continue;

        Json s = Json::object();
        s["nume"] = u8(f.nume);
        s["tip"] = u8(f.tip);
        s["layer"] = u8(f.layer);
        const QStringList& ale_tipului = model::campuri(f.tip);
        Json campuri = Json::object();
        // Fields of the type are listed whatever they hold. Others appear only when they differ
        // from the plain texts "0" and "1", so an extra field holding "32" is shown and one
        // holding "1" is not. The comparison is on text, so "1.0" would be shown.
        for (const auto& [k, v] : f.campuri)
            if (ale_tipului.contains(k) || (v != u"0" && v != u"1")) campuri[u8(k)] = u8(v);
        s["campuri"] = std::move(campuri);
        if (f.tip == model::POLILINIE) {
            // Points are sent as their stored texts, so formulas in them reach the model
            // unevaluated; computed sizes come from the box.
            Json p = Json::array();
            for (qsizetype i = 0; i < f.puncte.size() && i < MAX_PUNCTE_LISTA; ++i) {
                Json punct = Json::array();
                for (const QString& x : f.puncte[i])
                    punct.push_back(u8(x));
                p.push_back(std::move(punct));
            }
            s["puncte"] = std::move(p);
            s["inchisa"] = f.inchisa;
        }
        if (f.tip == model::TEXT) s["text"] = u8(f.text);
        // Only the presence of a picture is told, not its content.
        if (f.imagine && !f.imagine->isEmpty()) s["picture"] = true;
        // Before any pass exists, the shapes are still listed, without box or error.
        if (c) {
            if (const auto it = c->cutii.constFind(f.nume); it != c->cutii.cend()) {
                Json b = Json::array();
                for (const double x : it.value())
                    b.push_back(numere::rotunjeste(x, 2));
                s["box"] = std::move(b);
            }
            const QString e = c->erori.value(f.nume);
            if (!e.isEmpty()) s["error"] = u8(e);
        }
        forme.push_back(std::move(s));
    }
    r["shapes"] = std::move(forme);
    if (candidati > MAX_FORME_LISTA)
        r["note"] = "only the first " + std::to_string(MAX_FORME_LISTA) + " of " +
                    std::to_string(candidati) + " shapes";
    return QString::fromUtf8(model::scrie_json_linie(r, false));
}

// The reply gives each variable's computed value under the key the model sent, so it can compare
// the result with what it meant.
QString Unelte::_set_variables(const Json& variables) {
    if (!variables.is_object())
        throw ArgumentGresit(QStringLiteral("'variables' must be an object name -> formula"));
    model::Document& doc = *ed.doc;
    for (const auto& [cheie, valoare] : variables.items()) {
        // Trimmed before the checks, so " L " and "L" address the same variable.
        const QString nume = QString::fromStdString(cheie).trimmed();
        // Only names a formula can use: a function's or a constant's name, or
        // one outside the formula language's alphabet, would never evaluate.
        if (!formule::nume_valid(nume))
            return u'\'' + nume + QStringLiteral("' is not a valid variable name");
        // Points into the document's list. It stays valid because the list grows only in the
        // branch where this is null.
        model::Variabila* rand = nullptr;
        for (model::Variabila& v : doc.variabile)
            if (v.nume == nume) {
                rand = &v;
                break;
            }
        // A new variable named like a shape would be renamed along with it.
        if (!rand && doc.forma(nume))
            return u'\'' + nume + QStringLiteral("' is the name of a shape; choose another name");
        // The same text is checked and stored, so what verifica accepted is what the pass
        // evaluates.
        const QString text = _sir(valoare);
        if (const std::optional<QString> e = ed.verifica(text))
            return QStringLiteral("variable ") + nume + QStringLiteral(": ") + *e;
        if (rand)
            rand->formula = text;
        else
            doc.variabile.append({nume, text});
    }
    // One pass after the whole batch, so the values read below take account of all the variables
    // just stored.
    ed.recalculeaza();

    const std::shared_ptr<calcul::Calcul> c = ed.calc;
    Json val = Json::object();
    // Looks up the trimmed name but answers under the original key. Values are rounded to four
    // decimals: 600/7 is reported as 85.7143. A name without a value gets 0, and variable_errors
    // carries the reason when the pass recorded one.
    for (const auto& [cheie, valoare] : variables.items()) {
        const QString nume = QString::fromStdString(cheie).trimmed();
        if (const auto it = c->var.constFind(nume); it != c->var.cend())
            val[cheie] = numere::rotunjeste(it.value(), 4);
        else
            val[cheie] = 0;
    }
    Json r = Json::object();
    r["variables"] = std::move(val);
    Json e = erori_variabile();
    if (!e.empty()) r["variable_errors"] = std::move(e);
    return QString::fromUtf8(model::scrie_json_linie(r, false));
}

} // namespace ai_unelte
