#pragma once

// Post-processors: the definition with its tool-change blocks and the one
// number format of machine programs; the library of definitions in the
// built-in folder and in the user's own folder; the writer `Program` that
// turns moves into G-code text; joining programs, the simulator variant and
// the sample programs. The library keeps nothing in memory: every listing
// reads the files as they are.

#include "model/model.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace post {

// The placeholder words of block lines, in their order.
inline const QStringList CUVINTE = {QStringLiteral("[T]"),     QStringLiteral("[S]"),
                                    QStringLiteral("[SAFEZ]"), QStringLiteral("[ZH]"),
                                    QStringLiteral("[XH]"),    QStringLiteral("[YH]")};
// Largest distance between an arc and the straight moves that replace it, mm.
inline constexpr double TOLERANTA_ARC = 0.01;
// The most bytes a controller reads as one line, its line end counted
// (LinuxCNC's interpreter: 252 characters and the line feed).
inline constexpr int LUNGIME_LINIE = 253;

// One tool-change block: the tools it serves and its literal lines.
struct Bloc {
    QString nume;
    QStringList inceput;   // start of a program
    QStringList schimbare; // at a tool change
    QStringList sfarsit;   // end of a program
    int64_t scula_min = 1;
    int64_t scula_max = 99;
    double z_home = 40.0;
    double x_home = 0.0;
    double y_home = 0.0;

    bool operator==(const Bloc&) const = default;

    // From a block object; raises operatii::EroareArgument for a block that
    // is not an object, a range of fewer than two whole numbers, a list that
    // is not a list, or a home coordinate that is not a finite number.
    static Bloc din(const model::Json& b);
    bool are(int64_t scula) const { return scula_min <= scula && scula <= scula_max; }
};

// One loaded definition. `date` is the caller's own mapping: a later edit of
// it shows through `cnc`, `cod`, `f_coord`, `f_avans` and `descriere`;
// `nume`, `extensie` and `blocuri` are taken once, when the record is made.
struct Postprocesor {
    // Raises operatii::EroareArgument "the postprocessor has no blocks" when
    // "posturi" is missing, null or empty, and the error of a malformed block.
    explicit Postprocesor(std::shared_ptr<model::Json> date,
                          std::optional<QString> cale = std::nullopt);
    // A record over a mapping of its own.
    explicit Postprocesor(model::Json date, std::optional<QString> cale = std::nullopt);
    // The same over blocks already made from this mapping's "posturi", so an
    // editor that changes only other settings does not make them again.
    Postprocesor(std::shared_ptr<model::Json> date, std::vector<Bloc> blocuri);

    std::shared_ptr<model::Json> date;
    std::optional<QString> cale; // the file it was read from
    QString nume;                // "nume", else the file's stem, else "?"
    QString extensie;            // "extensie" as text; ".tap" only when missing
    std::vector<Bloc> blocuri;   // never empty

    // The description in the current language ("en", then "ro" in its place).
    QString descriere() const;
    // The first block that serves the tool; raises operatii::EroareArgument
    // "tool T{t} cannot be used with the {p} postprocessor (it has {i})".
    const Bloc& bloc_pentru(int64_t scula) const;
    // The top-level setting as stored (a stored null stays null), or `implicit`.
    model::Json cnc(const std::string& cheie, model::Json implicit = nullptr) const;
    // The motion code of "coduri", or `implicit`.
    QString cod(const std::string& nume, const QString& implicit) const;
    // A coordinate and a feed in the definition's decimals; raise
    // operatii::EroareArgument as `_fmt` does, or for an unreadable setting.
    QString f_coord(double v) const;
    QString f_avans(double v) const;

private:
    Postprocesor(std::shared_ptr<model::Json> date, std::optional<QString> cale,
                 std::optional<std::vector<Bloc>> blocuri);
};

// The number format of machine programs: fixed point with exactly
// `zecimale` digits, the exact binary value rounded with ties to even, "."
// as separator, never an exponent and never a minus on a text whose digits
// are all zero. Raises operatii::EroareArgument for decimals outside 0 to 100
// and for a value that is not finite.
QString _fmt(double v, int64_t zecimale);

// The text folded to plain ASCII: compatibility decomposition, then every
// character beyond ASCII dropped.
QString _ascii(const QString& text);
QString _ascii(const model::Json& valoare);
// A text as a comment of a program carries it: folded to ASCII, without
// parentheses, each control character a blank.
QString _text_comentariu(const QString& text);

// ---- the library ----

// The built-in folder: "resurse/post" beside the translation tables, as a
// canonical path; `folder_kit_fortat` takes its place when set (tests).
QString FOLDER_KIT();
extern QString folder_kit_fortat;
// "post" in the settings base folder (not created).
QString folder_propriu();

// The definition of a file. Raises model::EroareFisier for a file that
// cannot be read, a byte-order mark, bytes that are not UTF-8, text that is
// not JSON (a non-finite number included), not an object or another
// "format"; the record's own refusals pass through.
Postprocesor _citeste(const QString& cale);
// The built-in definitions, then the user's own, each folder in file-name
// order (case ignored, then exact); one per name, a later file of a name
// taking the earlier one's place. Unreadable files are left out.
std::vector<Postprocesor> disponibile();
// The available definition of exactly that name, else the first marked
// "implicit", else the first; none when there is none at all.
std::optional<Postprocesor> gaseste(const QString& nume);
// The same look-up over a list already read.
std::optional<Postprocesor> gaseste(const std::vector<Postprocesor>& lista, const QString& nume);
// Read from a file directly in the built-in folder.
bool e_din_kit(const Postprocesor& p);
// The built-in definition of that name (the first in file order), or none.
std::optional<Postprocesor> din_kit(const QString& nume);
// A name as the stem of a file name: folded to ASCII, only letters, digits,
// "_", "-" and blanks kept, trimmed, each blank a hyphen; `gol` when nothing is left.
QString _tulpina_fisier(const QString& nume, const QString& gol);
// The file name (without folder) a definition of that name is saved under.
QString nume_fisier(const QString& nume);
// Saves a copy of the definition, "format" set to "qvpost", in the user's
// folder and returns it read back. The copy is checked first, so nothing is
// written for a definition that does not load. The new file is written
// before the older files of the same name are removed; a file of another
// definition is never replaced (a free name "-2", "-3"... is taken).
// Raises model::EroareFisier for errors of the file system.
Postprocesor salveaza_propriu(const model::Json& date);
// Deletes the file of a user's own definition; built-in ones and ones
// without a file are left alone, a file already gone is no error.
void sterge_propriu(const Postprocesor& p);

// ---- the writer ----

// A point of a linearised arc; `z` is absent when the arc has none.
struct PunctArc {
    double x = 0, y = 0;
    std::optional<double> z;
    PunctArc() = default;
    PunctArc(double x_, double y_, std::optional<double> z_ = std::nullopt) : x(x_), y(y_), z(z_) {}
    bool operator==(const PunctArc&) const = default;
};

// The arc from `start` to (x, y, z) about start + (i, j), as straight pieces
// within TOLERANTA_ARC: the points after the start, the last one the given
// end itself. An end equal to the start is a full turn. Raises
// operatii::EroareArgument for a value that is not finite.
std::vector<PunctArc> _puncte_arc(const PunctArc& start, double x, double y,
                                  std::optional<double> z, double i, double j, bool orar);

// One machine program under one definition and one of its blocks. Moves are
// in machine coordinates; a word is written only when its value text
// changes. The settings are read when the writer is made.
class Program {
public:
    // Raises operatii::EroareArgument when no block of the definition holds
    // the tool, for a speed that is not a number, and for a start line whose
    // placeholders cannot be written.
    Program(Postprocesor post, Bloc bloc, int64_t scula, double turatie, double safe_z,
            std::optional<model::Json> rotativ = std::nullopt);

    void rapid(std::optional<double> x = {}, std::optional<double> y = {},
               std::optional<double> z = {}, std::optional<double> a = {});
    // `f` is the feed in mm/min, or the inverse-time value in G93 mode.
    void avans(std::optional<double> x = {}, std::optional<double> y = {},
               std::optional<double> z = {}, std::optional<double> f = {},
               std::optional<double> a = {});
    // To (x, y, z) about the current position + (i, j).
    void arc(double x, double y, std::optional<double> z, double i, double j, bool orar,
             std::optional<double> f = {});
    void schimba_scula(int64_t scula, double turatie);
    // A comment line: the text folded to ASCII, without parentheses and with
    // each control character a blank, so that it stays one comment. One too
    // long for a controller's line is cut, ending in "...".
    void comentariu(const QString& text);
    // The whole program with its end lines and line ends; the writer is not
    // changed. Every line fits a controller's line (LUNGIME_LINIE); one of
    // the definition's own lines that does not raises operatii::EroareArgument.
    QString text() const;

    Postprocesor post; // only read
    Bloc bloc;         // only read; compared with the block of the next tool
    int64_t _scula = 0;
    int64_t _turatie = 0;
    double _safe_z = 0;

    // Internal steps, named after the writer's own: one word, placeholders,
    // a numbered line, the current position and the rotary word.
    bool _w(std::string& linie, std::string_view litera, std::optional<double> val,
            bool avans = false, bool mereu = false);
    std::string _expand(const QString& linie) const;
    void _adauga(std::string linie);
    void _muta(std::optional<double> x, std::optional<double> y, std::optional<double> z);
    bool _a(std::string& linie, std::optional<double> a);

private:
    struct Linie {
        bool numerotata;
        std::string text;        // UTF-8
        bool comentariu = false; // the template filled with a comment, which may be cut
        std::string corp;        // that comment
    };
    std::vector<Linie> _linii;
    // Modal memory: word letter -> the value text last written.
    std::vector<std::pair<std::string, std::string>> _st;
    bool _dupa_rapid = true;
    std::array<std::optional<double>, 3> _poz;
    std::string _sp;
    std::optional<model::Json> _rot;
    std::string _litera_rot;
    bool _invers = false;
    // The settings, read once.
    std::string _cod_rapid, _cod_avans, _cod_orar, _cod_trig;
    std::string _comentariu;
    bool _arce = true;
    std::optional<int64_t> _z_coord, _z_avans; // absent: not a whole number

    std::string* memorie(std::string_view litera);
    void coord(std::string& o, double v) const;
    // The comment line cut to `loc` bytes; empty when even "..." does not fit.
    std::string comentariu_taiat(const std::string& corp, size_t loc) const;
};

// ---- joining, simulation and samples ----

// The finished texts joined into one: the end code's line ("lipire_scoate",
// "M30") dropped from the last line of every program but the last.
QString lipeste(const Postprocesor& post, const std::vector<Program>& programe);
// A variant for the simulation: one file, comments on, and every start and
// tool-change block announcing its tool with "T[T] M06". The given post is
// not changed.
Postprocesor pentru_simulare(const Postprocesor& post);
// The sample program files of a definition: (file name, text) pairs.
std::vector<std::pair<QString, QString>> program_proba(const Postprocesor& post);

} // namespace post
