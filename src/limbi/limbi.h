#pragma once

// Language choice and text lookup. Every visible text is an English source
// text passed through `limbi::tr`, which looks it up in the table of the
// language chosen for this run and fills its named placeholders.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace limbi {

struct Limba {
    QString cod;
    QString nume;
};

// Offered languages, in menu order.
extern const QList<Limba> LIMBI;
extern const QString IMPLICITA;
extern const QSet<QString> DREAPTA_STANGA;
// Settings key of the stored choice and the environment variable that forces it.
extern const QString CHEIE_SETARE;
extern const char* const VARIABILA_MEDIU;

// A named value of a placeholder: integer, fractional number or text.
class Valoare {
public:
    Valoare(int v) : v_(static_cast<int64_t>(v)) {}
    Valoare(long v) : v_(static_cast<int64_t>(v)) {}
    Valoare(long long v) : v_(static_cast<int64_t>(v)) {}
    Valoare(unsigned v) : v_(static_cast<int64_t>(v)) {}
    Valoare(unsigned long v) : v_(static_cast<int64_t>(v)) {}
    Valoare(unsigned long long v) : v_(static_cast<int64_t>(v)) {}
    Valoare(double v) : v_(v) {}
    Valoare(float v) : v_(static_cast<double>(v)) {}
    Valoare(const QString& v) : v_(v) {}
    Valoare(const char* v) : v_(QString::fromUtf8(v)) {}
    Valoare(const char16_t* v) : v_(QString::fromUtf16(v)) {}
    const std::variant<int64_t, double, QString>& v() const { return v_; }

private:
    std::variant<int64_t, double, QString> v_;
};

using Valori = std::vector<std::pair<QString, Valoare>>;

// The text to show for `text` in the current language, placeholders filled.
QString tr(const QString& text);
QString tr(const QString& text, const Valori& valori);
inline QString tr(const char* text) { return tr(QString::fromUtf8(text)); }
inline QString tr(const char* text, const Valori& valori) {
    return tr(QString::fromUtf8(text), valori);
}

QString curenta();
void alege(const QString& cod);
Qt::LayoutDirection directie();
QString incarca(const QString& cod);
QString aleasa();
QString din_sistem();
void _asigura();

// The folder of the language tables beside the program (or in the source
// tree when run from a build folder); empty when none is found.
QString folder();

// Fills {name} / {name:spec} placeholders and doubled braces; nothing when a
// placeholder is missing, positional or malformed or its specification does
// not suit the value.
std::optional<QString> umple(const QString& text, const Valori& valori);

// Reads the stored choice; replaceable so that tests need no settings store.
extern std::function<QString()> citeste_setarea;
// When not empty, the tables are read from here instead (tests).
extern QString folder_fortat;

// Forgets the loaded language (tests only: the program loads it once per run).
void _descarca();

} // namespace limbi
