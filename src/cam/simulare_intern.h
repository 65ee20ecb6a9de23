#pragma once

// The reader's inner steps, shared with the tests: the words of one line as a
// controller reads them, and the comments the simulation lists.

#include "cam/simulare.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace simulare::intern {

// The letter's bit in the masks of `Cuvinte`.
constexpr uint32_t bit(char litera) {
    return 1u << (litera - 'A');
}

// What a G code is to the reader.
enum class FelG : uint8_t {
    necunoscut, // no controller's code: the line is refused
    citit,      // G0 to G3, G4, G80, G93, G94: read
    neutru,     // a mode that leaves the program's frame as the reader takes it
    incremental,
    inch,
    plan,
    miscare,    // a cycle or a motion the simulation does not draw: a mode of its own
    pozitie,    // a move through a stored or machine position
    decalaj,    // a coordinate offset
    centre,     // absolute arc centres
    compensare, // cutter radius compensation
    pe_rotatie, // feed per revolution
    diametru,   // lathe diameter mode
};

// A G code as ten times its number (G38.2 is 382): its modal group (0 for
// none the reader checks) and what it is to the reader.
struct CodG {
    uint8_t grup = 0;
    FelG fel = FelG::necunoscut;
};
CodG cod_g(int zeci);

// The modal group of an M code (0 for none the reader checks).
int grup_m(int m);

// What one line says, as a controller reads it: blanks go, comments part
// words, a letter takes one number with any signs before it.
struct Cuvinte {
    // The number of each letter A to Z, read from its first word; absent
    // when none reads. G and M keep their lists below instead.
    std::array<std::optional<double>, 26> v{};
    uint32_t scrise = 0;       // letters written with a number that reads
    uint32_t ilizibile = 0;    // letters whose number does not read
    uint32_t de_doua_ori = 0;  // letters written twice (G and M never)
    bool f_fara_numar = false; // an F with no number at all, or one past any machine
    std::vector<int> g;        // the G codes that read, ten times their number, in order
    std::vector<int> m;        // the M codes that read, in order
    QString t_rau;             // the first T that reads but is no tool's, as written
    QString caracter;          // the first character that is no part of a word
    bool n_rau = false;        // a line number that is not first or not a whole number
    bool parametru = false, expresie = false, o_cuvant = false;
    bool deschis = false;       // a comment left open
    bool in_comentariu = false; // a comment holding another "("
    bool inchidere = false;     // a ")" that closes no comment
    // The comments' texts, trimmed and not empty, views into the line.
    std::vector<QStringView> comentarii;

    bool are(char litera) const { return (scrise & bit(litera)) != 0; }
    std::optional<double> val(char litera) const { return v[static_cast<size_t>(litera - 'A')]; }
};

// The words of one line, stripped of blanks at its ends and not empty.
void cuvinte(QStringView linie, Cuvinte& c);

// The comments of a line, left to right: a parenthesised text without a
// closing parenthesis inside, or everything from a semicolon on. Calls
// `gasit(inceput, sfarsit, text)` with the match's span and its text.
void comentarii(QStringView linie,
                const std::function<void(qsizetype, qsizetype, QStringView)>& gasit);

// The straight pieces the timeline makes of a move with this element.
int64_t bucati(const Element& e);

} // namespace simulare::intern
