// The shape tools: add_shapes, change_shape, delete_shapes, add_layer.

#include "ai/ai_unelte.h"

#include "editor/editor.h"

#include <QSet>

namespace ai_unelte {

namespace {

// Turns the model's shape and layer requests into changes of the open document. New shapes are
// built and checked apart from the drawing and join it only when the whole list has passed;
// existing shapes are edited in place. Each tool ends with a recalculation and builds its reply
// after it. The add, change and delete tools also keep the list of touched shapes in step with
// names, and the last two do so for the selection.
std::string u8(const QString& s) {
    return s.toStdString();
}

// Used when the points were put inside campuri as a text that is not valid JSON.
const QString& text_puncte_camp() {
    static const QString t =
        QStringLiteral("puncte must be a list [[x, y, bulge], ...] next to campuri, not a field");
    return t;
}

// The given points as three-text entries; Json arrays only.
PuncteText puncte_din(const Json& v) {
    // Empty or absent points give an empty list, and the callers enforce the minimum of two. A
    // missing bulge becomes "0", a straight segment: [0, "H"] turns into "0", "H", "0". Members
    // after the third are ignored.
    PuncteText r;
    if (!model::adevarat(v)) return r;
    if (!v.is_array()) throw ArgumentGresit(QStringLiteral("'puncte' must be a list of points"));
    for (const Json& p : v) {
        if (!p.is_array() || p.size() < 2)
            throw ArgumentGresit(
                QStringLiteral("every point must be a list [x, y, bulge] of at least 2 members"));
        r.append({_sir(p[0]), _sir(p[1]), p.size() > 2 ? _sir(p[2]) : QStringLiteral("0")});
    }
    return r;
}

// A value the model gives where a text is expected: its text form.
QString text_din(const Json& v) {
    // Null gives the empty text, which means an automatic name for "nume" and the current layer
    // for "layer".
    return model::adevarat(v) ? model::ca_text(v) : QString();
}

// Goes through _literal, so the refusal shows the types as a quoted list in the order of the
// model's table.
const QString& lista_tipuri() {
    static const QString t = [] {
        Json l = Json::array();
        for (const auto& [k, tip] : model::TIPURI())
            if (k != model::COTA) l.push_back(u8(k));
        return _literal(l);
    }();
    return t;
}

} // namespace

// Reads the document's editor but changes nothing, so a refusal at any step leaves the drawing as
// it was. The type is settled first because the handling of points and text depends on it.
model::FormaPtr Unelte::_forma_din(const Json& d) const {
    if (!d.is_object()) throw ArgumentGresit(QStringLiteral("every shape must be an object"));
    const auto camp = [&d](const char* k) -> Json {
        const auto it = d.find(k);
        return it == d.end() ? Json() : *it;
    };

    const Json tip_dat = camp("tip");
    // A type that is not a text is still shown in the refusal as it was given; a missing one reads
    // "unknown type None".
    const QString tip =
        tip_dat.is_string() ? QString::fromStdString(tip_dat.get<std::string>()) : QString();
    if (!tip_dat.is_string() || !model::TIPURI().contine(tip) || tip == model::COTA)
        throw EroareForma(QStringLiteral("unknown type %1; use one of %2")
                              .arg(_literal(tip_dat), lista_tipuri()));

    Json campuri = Json::object();
    // Absent fields are accepted as an empty map. A text here raises EroareForma, so the answer
    // names the shape by its number; other wrong kinds end the call as wrong arguments.
    if (const Json c = camp("campuri"); model::adevarat(c)) {
        if (c.is_string())
            throw EroareForma(QStringLiteral("campuri must be a map field -> number or formula"));
        if (!c.is_object()) throw ArgumentGresit(QStringLiteral("'campuri' must be an object"));
        campuri = c;
    }

    Json puncte = camp("puncte");
    // Accepts points placed inside campuri when none were given beside it. They are copied out
    // before the erase and must leave the map, or the loop below would check them as a formula.
    if (tip == model::POLILINIE && campuri.contains("puncte") && !model::adevarat(puncte)) {
        puncte = campuri["puncte"];
        campuri.erase("puncte");
        if (puncte.is_string()) {
            const std::string& t = puncte.get_ref<const std::string&>();
            try {
                // The points may also be JSON written as a text, such as "[[0, 0], [100, 0]]". The
                // parse finishes before the assignment replaces the text that t refers to.
                puncte = Json::parse(t);
            } catch (const nlohmann::json::parse_error&) {
                throw EroareForma(text_puncte_camp());
            }
        }
    }

    model::Campuri valori;
    for (const auto& [k, v] : campuri.items()) {
        const QString t = _sir(v);
        // Each field is checked as it will be stored, so a number 600 is checked as "600".
        if (const std::optional<QString> e = ed.verifica(t))
            throw EroareForma(QStringLiteral("field %1: %2").arg(QString::fromStdString(k), *e));
        valori.seteaza(QString::fromStdString(k), t);
    }

    const QString layer = text_din(camp("layer"));
    auto f = std::make_shared<model::Forma>(
        text_din(camp("nume")), tip, layer.isEmpty() ? ed.layer_curent : layer, std::move(valori));
    if (tip == model::POLILINIE) {
        f->puncte = puncte_din(puncte);
        // Closed unless told otherwise; a polyline meant to stay open has to send false.
        f->inchisa = d.contains("inchisa") ? model::adevarat(d["inchisa"]) : true;
        if (f->puncte.size() < 2)
            throw EroareForma(QStringLiteral("a polyline needs at least 2 points"));
    }
    if (tip == model::TEXT) f->text = text_din(camp("text"));
    return f;
}

// Works in two phases, first building each shape, then adding them. An ArgumentGresit is not
// caught here and goes up to ruleaza, still before anything has been added.
QString Unelte::_add_shapes(const Json& shapes) {
    if (!shapes.is_array()) throw ArgumentGresit(QStringLiteral("'shapes' must be a list"));
    QList<model::FormaPtr> noi;
    int i = 0;
    for (const Json& d : shapes) {
        // Counted from 1 and raised before the try, so the number in the refusal matches the
        // position in the model's list.
        ++i;
        try {
            noi.append(_forma_din(d));
        } catch (const EroareForma& e) {
            QString nume;
            if (d.is_object()) {
                // The contains test comes first because reading a missing key from a constant
                // object is undefined in the JSON library. Without a name, the type identifies the
                // shape.
                nume = text_din(d.contains("nume") ? d["nume"] : Json());
                if (nume.isEmpty()) nume = model::ca_text(d.contains("tip") ? d["tip"] : Json());
            }
            // The number is filled in first, then the name and the message in one step, so a %3
            // inside a name is not taken for a placeholder.
            return QStringLiteral("shape %1 (%2): %3; NOTHING was added -- fix it and call "
                                  "add_shapes again with all the shapes (do not tell the user it "
                                  "was drawn)")
                .arg(i)
                .arg(nume, e.mesaj());
        }
    }
    // The names are read from what adauga returns, since a shape sent without one gets its name on
    // being added.
    QStringList nume;
    for (model::FormaPtr& f : noi)
        nume << ed.doc->adauga(f)->nume;
    ed.recalculeaza();
    _atinge(nume);
    return _raspuns(nume);
}

QString Unelte::_change_shape(const QString& nume_, const Json& campuri, const Json& layer,
                              const Json& puncte, const Json& inchisa, const Json& text,
                              const Json& nume_nou) {
    // A working copy, because a rename changes which name the later steps and the reply use.
    QString nume = nume_;
    model::Document& doc = *ed.doc;
    model::Forma* f = doc.forma(nume);
    if (!f) return QStringLiteral("there is no shape ") + nume;

    if (model::adevarat(campuri)) {
        if (!campuri.is_object())
            throw ArgumentGresit(QStringLiteral("'campuri' must be an object"));
        for (const auto& [k, v] : campuri.items()) {
            const QString t = _sir(v);
            if (const std::optional<QString> e = ed.verifica(t))
                return QStringLiteral("field %1: %2").arg(QString::fromStdString(k), *e);
            f->campuri.seteaza(QString::fromStdString(k), t);
        }
    }
    if (model::adevarat(layer)) {
        if (!layer.is_string()) throw ArgumentGresit(QStringLiteral("'layer' must be a text"));
        const QString l = QString::fromStdString(layer.get<std::string>());
        // The layer is created if needed before the shape refers to it.
        doc.asigura_layer(l);
        f->layer = l;
    }
    // Tested for null and not for emptiness, so an empty list is refused by the two-point minimum
    // instead of passing as "not given". On other shape types the points are ignored.
    if (!puncte.is_null() && f->tip == model::POLILINIE) {
        if (!puncte.is_array())
            throw ArgumentGresit(QStringLiteral("'puncte' must be a list of points"));
        PuncteText p = puncte_din(puncte);
        // The rest of the program keeps polylines at two points or more.
        if (p.size() < 2) return QStringLiteral("a polyline needs at least 2 points");
        f->puncte = std::move(p);
    }
    // False is a real value here and opens the outline, so only null means "leave it". In the same
    // way an empty text below clears the shape's text.
    if (!inchisa.is_null()) f->inchisa = model::adevarat(inchisa);
    if (!text.is_null()) f->text = model::ca_text(text);
    if (model::adevarat(nume_nou)) {
        if (!nume_nou.is_string())
            throw ArgumentGresit(QStringLiteral("'nume_nou' must be a text"));
        const QString nou = QString::fromStdString(nume_nou.get<std::string>());
        // Renaming a shape to its present name does nothing; without this test the shape would
        // find itself and report its own name as taken.
        if (nou != nume) {
            // A variable's name is taken too: a rename would otherwise merge
            // the shape with it under one name.
            bool variabila = false;
            for (const model::Variabila& v : doc.variabile)
                variabila = variabila || v.nume == nou;
            if (doc.forma(nou) || variabila) return QStringLiteral("the name %1 is taken").arg(nou);
            doc.redenumeste(nume, nou);
            // Replaces the entry in its place. Otherwise _atinge would add the new name and leave
            // the old one behind, which no longer names this shape.
            const qsizetype i = atinse.indexOf(nume);
            if (i >= 0) atinse[i] = nou;
            // The same shape stays selected under its new name.
            for (QString& s : ed.selectie)
                if (s == nume) s = nou;
            nume = nou;
        }
    }
    ed.recalculeaza();
    _atinge({nume});
    return _raspuns({nume});
}

// First sorts the requests into found and missing without touching the document, then removes the
// found ones in one go.
QString Unelte::_delete_shapes(const Json& names) {
    if (!names.is_array()) throw ArgumentGresit(QStringLiteral("'names' must be a list"));
    model::Document& doc = *ed.doc;
    Json sterse = Json::array();
    Json lipsa = Json::array();
    QSet<QString> gasite;
    for (const Json& n : names) {
        if (n.is_string()) {
            const QString t = QString::fromStdString(n.get<std::string>());
            if (doc.forma(t)) {
                sterse.push_back(n);
                gasite.insert(t);
                continue;
            }
        }
        // Reached by unknown names and by entries that are not texts; both are sent back as they
        // were given.
        lipsa.push_back(n);
    }
    // Copies go with their source, since they would otherwise refer to a shape that is gone. They
    // are not listed under "deleted", which repeats only the names asked for.
    QList<model::FormaPtr> rest;
    rest.reserve(doc.forme.size());
    for (const model::FormaPtr& f : doc.forme)
        if (!gasite.contains(f->nume) && !(f->copie_de && gasite.contains(*f->copie_de)))
            rest.append(f);
    doc.forme = model::Forme(std::move(rest));
    for (const QString& n : gasite)
        atinse.removeAll(n);
    ed.recalculeaza();
    // A selection naming deleted shapes would be read back to the model.
    QStringList sel;
    for (const QString& n : ed.selectie)
        if (doc.forma(n)) sel << n;
    // The filtered list can only be shorter or the same, so comparing sizes is enough to see
    // whether the selection has to change.
    if (sel.size() != ed.selectie.size()) ed.selecteaza(sel);

    Json r = Json::object();
    r["deleted"] = std::move(sterse);
    if (!lipsa.empty()) r["not_found"] = std::move(lipsa);
    return QString::fromUtf8(model::scrie_json_linie(r, true));
}

QString Unelte::_add_layer(const QString& nume, const Json& culoare) {
    model::Document& doc = *ed.doc;
    // An existing layer is returned as it is, so calling this again with a colour recolours it.
    model::Layer& l = doc.asigura_layer(nume);
    if (culoare.is_string()) {
        const QString c = QString::fromStdString(culoare.get<std::string>());
        // Takes the #rgb and #rrggbb lengths, 4 and 7 characters with the sign. "red" leaves the
        // colour unchanged, and the call still succeeds.
        if (c.startsWith(u'#') && (c.size() == 4 || c.size() == 7)) l.culoare = c;
    }
    ed.recalculeaza();
    Json layere = Json::array();
    for (const model::Layer& x : doc.layere)
        layere.push_back(u8(x.nume));
    Json r = Json::object();
    r["layers"] = std::move(layere);
    return QString::fromUtf8(model::scrie_json_linie(r, true));
}

} // namespace ai_unelte
