#pragma once

// Reading a definition that may hold anything: each value of the wrong type
// reads as the default the editor would show for it. Also the small widget
// helpers and the guarded write that the profiles dialog shares.

#include "comenzi/dialoguri.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "operatii/operatii.h"

#include <QComboBox>
#include <QListWidgetItem>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace fereastra_post::intern {

using model::Json;

inline const Json* membru(const Json& d, const char* cheie) {
    if (!d.is_object()) return nullptr;
    const auto it = d.find(cheie);
    return it == d.end() ? nullptr : &*it;
}

inline QString text(const Json& d, const char* cheie, const QString& implicit = QString()) {
    const Json* v = membru(d, cheie);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : implicit;
}

inline int64_t intreg(const Json* v, int64_t implicit) {
    if (!v || !v->is_number()) return implicit;
    return model::ca_intreg(*v).value_or(implicit);
}

inline int64_t intreg(const Json& d, const char* cheie, int64_t implicit) {
    return intreg(membru(d, cheie), implicit);
}

inline double real(const Json& d, const char* cheie, double implicit) {
    const Json* v = membru(d, cheie);
    if (!v || !v->is_number()) return implicit;
    return model::ca_real(*v).value_or(implicit);
}

inline bool flag(const Json& d, const char* cheie, bool implicit) {
    const Json* v = membru(d, cheie);
    if (!v) return implicit;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return model::ca_real(*v).value_or(0) != 0;
    return implicit;
}

// A non-empty object member, else null.
inline const Json* obiect(const Json& d, const char* cheie) {
    const Json* v = membru(d, cheie);
    return v && v->is_object() && !v->empty() ? v : nullptr;
}

// The tool range of a block: [1, 99] where "scule" or an element of it is
// missing or not a number.
inline std::pair<int64_t, int64_t> interval(const Json& bloc) {
    const Json* s = membru(bloc, "scule");
    if (!s || !s->is_array() || s->empty()) return {1, 99};
    return {intreg(&(*s)[0], 1), intreg(s->size() > 1 ? &(*s)[1] : nullptr, 99)};
}

inline Json u8(const QString& s) {
    return s.toStdString();
}

inline int in_int(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline QPushButton* buton(const QString& text, const QString& sfat) {
    auto* b = new QPushButton(text);
    b->setToolTip(sfat);
    return b;
}

// Selects the entry whose data equals `v`, else the first one.
inline void alege_date(QComboBox* c, const QString& v) {
    const int i = c->findData(v);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

// The index of the first record of exactly that name; 0 when none has it.
template <class V> int rand_nume(const V& lista, const QString& nume) {
    for (size_t i = 0; i < lista.size(); ++i)
        if (lista[i]->nume == nume) return static_cast<int>(i);
    return 0;
}

// The item's font made bold.
inline void ingroasa(QListWidgetItem* it) {
    QFont f = it->font();
    f.setBold(true);
    it->setFont(f);
}

// Runs a write; a file that cannot be written (or a definition the store
// refuses) is said in a box titled `titlu` instead of reaching the crash
// report: false then, and the caller keeps its state.
template <class F> bool scrie(QWidget* parinte, const QString& titlu, F&& f) {
    QString motiv;
    try {
        f();
        return true;
    } catch (const model::EroareFisier& e) {
        motiv = e.mesaj();
    } catch (const operatii::EroareArgument& e) {
        motiv = e.mesaj();
    }
    comenzi::dialoguri().avertisment(
        parinte, titlu, limbi::tr("The file could not be written: {e}", {{"e", motiv}}));
    return false;
}

} // namespace fereastra_post::intern
