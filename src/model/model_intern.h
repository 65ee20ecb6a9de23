#pragma once

// Helpers that the record code and the file code of the model share.

#include "model/model.h"

#include <QString>
#include <optional>
#include <string>

namespace model {

// The data a shape's remembered entry was written from.
struct Forma::Stare {
    Intrare intrare;
    DateForma date;
};

namespace intern {

// Set and not empty.
inline bool setat(const std::optional<QString>& s) {
    return s && !s->isEmpty();
}

// A dimension keeps the decimals of its label in `text`: written too when
// set, or a saved dimension would lose them.
inline bool scrie_text(const DateForma& f) {
    return f.tip == QLatin1String("text") || (f.tip == QLatin1String("cota") && !f.text.isEmpty());
}

inline std::string u8(const QString& s) {
    return s.toStdString();
}

// A quarter-turn count reduced into 0..3.
int rot4(int r);

} // namespace intern
} // namespace model
