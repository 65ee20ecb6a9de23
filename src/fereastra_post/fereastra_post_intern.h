#pragma once

// Reading a definition that may hold anything: each value of the wrong type
// reads as the default the editor would show for it.

#include "model/model.h"

#include <QString>
#include <cstdint>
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

} // namespace fereastra_post::intern
