#pragma once

// Language choice and text lookup. Every visible text is an English source
// text passed through `limbi::tr`, which looks it up in the table of the
// language chosen for this run and fills its named placeholders.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// The flag painters need the GUI headers only where they are called.
class QColor;
class QIcon;
class QPainter;
class QPixmap;
class QPointF;
class QPolygonF;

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
inline QString tr(const char* text) {
    return tr(QString::fromUtf8(text));
}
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

// The folder of the language tables (the one holding "ro.json") beside the
// program, up the build tree, or in the source tree; empty when none is found.
QString folder();

// Fills {name} / {name:format} placeholders and doubled braces; nothing when a
// placeholder is missing, positional or malformed or its format does
// not suit the value.
std::optional<QString> umple(const QString& text, const Valori& valori);

// Reads the stored choice; replaceable so that tests need no settings store.
extern std::function<QString()> citeste_setarea;
// When not empty, the tables are read from here instead (tests).
extern QString folder_fortat;

// Forgets the loaded language (tests only: the program loads it once per run).
void _descarca();

// --- Translation-table checker (a developer check; its lines are fixed texts) ---

enum class FelConstatare {
    SursaFaraTraducere, // a looked-up text that the reference lacks
    SursaAlteAcolade,   // a looked-up text whose placeholders differ from the reference's
    TabelInvalid,       // a table that is missing or not valid JSON
    FaraTraducere,      // a key of the reference missing from a table
    AlteAcolade,        // a translation whose placeholders differ from its key's
    CheieStraina,       // a key that the reference lacks
};

struct Constatare {
    FelConstatare fel;
    QString linie;
};

// One call of `limbi::tr` with a literal first argument found in a source text.
struct ApelTr {
    int linie; // 1-based line where the call begins
    QString text;
};

// Placeholder names of a text: every "{" followed by word characters.
QSet<QString> acolade(const QString& text);
// The text quoted for a report line: single quotes, or double quotes when it
// holds a single quote and no double quote; control characters escaped.
QString citat(const QString& text);
// The calls of `limbi::tr` whose first argument is one string literal, adjacent
// literals joined and escapes decoded. A bare `tr` counts inside namespace limbi
// and where `using limbi::tr;` or `using namespace limbi;` is in effect.
// Throws Eroare on an unterminated literal or comment.
std::vector<ApelTr> apeluri_tr(const QByteArray& sursa, const QString& nume = QString());

// Checks the tables of `folder_tabele` ("ro.json" is the reference) against the
// texts that the .h/.cpp files under `folder_surse` look up, and against each
// other. Throws Eroare when the reference or a source file cannot be read.
std::vector<Constatare> constatari(const QString& folder_tabele, const QString& folder_surse);
QStringList verifica(const QString& folder_tabele, const QString& folder_surse);
// The tables of `folder()` against the source tree this program was built from.
QStringList verifica();

// --- Painted flags of the Language menu ---

// Three pixmaps of the flag: 24 x 16, 36 x 24 and 48 x 32.
QIcon icoana_steag(const QString& cod);
// The flag of `cod` in a transparent w x h image with rounded corners and a faint
// outline; a code without a design gives the outline alone.
QPixmap steag(const QString& cod, int w = 24, int h = 16);
void _deseneaza_steag(QPainter& p, const QString& cod, double w, double h);
// Stripes top to bottom (or left to right), each reaching half a pixel into
// the next so that no seam shows between antialiased edges.
void _benzi(QPainter& p, double w, double h, const QList<QColor>& culori, bool vertical = false,
            const QList<double>& ponderi = {});
QPolygonF _stea(QPointF c, double r_mare, std::optional<double> r_mic = std::nullopt,
                int colturi = 5, double rot = -90.0);

} // namespace limbi
