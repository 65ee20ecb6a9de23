#include "editor/reguli.h"

namespace reguli {

namespace {

bool are_regula(const model::Forma& f) {
    return f.regula && model::adevarat(*f.regula);
}

bool e_copie(const model::Forma& f) {
    return f.copie_de && !f.copie_de->isEmpty();
}

// The rule's "id" as a value; a rule without one never groups with others.
const model::Json* id_regula(const model::Forma& f) {
    if (!are_regula(f) || !f.regula->is_object()) return nullptr;
    auto it = f.regula->find("id");
    return it == f.regula->end() ? nullptr : &*it;
}

} // namespace

bool are_reguli(const model::Document& doc) {
    for (const model::FormaPtr& f : doc.forme)
        if (are_regula(*f) || e_copie(*f)) return true;
    return false;
}

QList<model::FormaPtr> grup(const model::Document& doc, const model::FormaPtr& f) {
    const model::Json* id = f ? id_regula(*f) : nullptr;
    if (!id) return {f};
    QList<model::FormaPtr> r;
    for (const model::FormaPtr& g : doc.forme) {
        const model::Json* alt = id_regula(*g);
        if (alt && model::egal(*alt, *id)) r.append(g);
    }
    return r;
}

DictOrdonat<QString, QString> regenereaza(model::Document& doc) {
    QList<model::FormaPtr> rest;
    rest.reserve(doc.forme.size());
    for (const model::FormaPtr& f : doc.forme)
        if (!e_copie(*f)) rest.append(f);
    if (rest.size() != doc.forme.size()) doc.forme = model::Forme(std::move(rest));
    return {};
}

} // namespace reguli
