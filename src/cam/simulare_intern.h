#pragma once

// The reader's inner steps, shared with the tests: the words of one line, found
// either by the patterns themselves (any text) or by a direct scan that gives
// the same answer for lines of plain ASCII, which is nearly every program.

#include "cam/simulare.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace simulare::intern {

// What one line (comments removed, upper case) says.
struct Cuvinte {
    int g_miscare = -1;    // the first G word that is 0, 1, 2 or 3; -1 for none
    bool m30 = false;      // program end
    std::optional<int> t;  // the T number of a tool change
    bool porneste = false; // M3, M4 or the text M33
    bool opreste = false;  // M5
    bool g53 = false;      // machine coordinates
    std::optional<double> f, x, y, z, i, j;
    std::optional<double> r; // an arc's radius (R), which the reader does not follow
    std::optional<double> s; // the spindle speed
    // G93, G94 or G95, the last of them on the line; 0 for none.
    int mod_avans = 0;
    bool g4 = false; // a dwell
    // The first P written with a number, an exponent allowed (past the
    // double range: infinite); the time of a dwell.
    std::optional<double> p;
    // An F or a P is written but none with a number that reads.
    bool f_rau = false, p_rau = false;
    // The letters of F, X, Y, Z, I, J, R, S, T, G and M (one bit each, in
    // that order) whose number no machine reads: one past any machine (then
    // absent), one followed by an exponent (read without it), or none at all
    // (a word such as nan or inf after it is taken with it); of a code (G,
    // M) also a sign, a second point, or a fraction that is not zero on a
    // code the reader acts on (G2.5, M3.5).
    uint16_t ilizibile = 0;
    // The first T number that reads but is no tool's (below 0, with a
    // fraction, past what a controller holds), as written.
    QString t_rau;
    bool operator==(const Cuvinte&) const = default;
};

// By the patterns, compiled once, with Unicode classes.
Cuvinte cuvinte_tipare(const QString& linie);
// By a direct scan of an upper-case ASCII line (into `c`, every field set).
Cuvinte cuvinte_ascii(std::string_view linie);
void cuvinte_ascii(std::string_view linie, Cuvinte& c);

// The comments of a line, left to right: a parenthesised text without a
// closing parenthesis inside, or everything from a semicolon on. Calls
// `gasit(inceput, sfarsit, text)` with the match's span and its text.
void comentarii(QStringView linie,
                const std::function<void(qsizetype, qsizetype, QStringView)>& gasit);

// The straight pieces the timeline makes of a move with this element.
int64_t bucati(const Element& e);

// The reader with the patterns on every line (the scan never used).
Citire citeste_tipare(const QString& text, double z_sus = 0.0);

} // namespace simulare::intern
