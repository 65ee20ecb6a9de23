/*
 * Supplies the material for damaging a drawing in two ways. At the level of values, cai() lists
 * the places in a parsed tree and valori_ostile() gives what can be put there, so a caller can try
 * each pair. At the level of bytes, muta_octeti() spoils the written text itself, which may then
 * no longer parse. Only the second way is random, and it draws from the caller's generator, so the
 * seed decides the result. No function here keeps state between calls.
 */
#pragma once

// Hostile drawing files for the robustness tests: a valid drawing with every
// kind of content, and seeded mutations of its bytes and of its values.

#include "model/model.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ostil {

using model::Json;

// Every shape kind, a bulged polyline with Bezier nodes, a generated shape,
// locked sides, a copy rule, pictures, variables, layers and a CAM section.
inline const char* const DESEN = R"({
 "format": "quilvane",
 "versiune": 1,
 "variabile": [["lat", "600"], ["inalt", "lat / 2"], ["gros", "18"]],
 "layere": [
  {"nume": "CONTUR", "culoare": "#1f5fbf", "vizibil": true},
  {"nume": "GAURI", "culoare": "#ff0000", "vizibil": false, "blocat": true}
 ],
 "forme": [
  {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "0", "y": "0", "w": "lat", "h": "inalt",
   "r": "5", "r1": "2", "r2": "0", "r3": "10", "r4": "1", "nx": "2", "ny": "3", "px": "700",
   "py": "400"}},
  {"nume": "C1", "tip": "cerc", "layer": "GAURI", "campuri": {"cx": "D1.mx", "cy": "D1.my",
   "r": "20", "rx": "20", "ry": "10"}, "umplere": "#00ff00", "grosime": 0.5, "opacitate": 0.7},
  {"nume": "L1", "tip": "linie", "campuri": {"x1": "0", "y1": "0", "x2": "D1.dr", "y2": "D1.sus"},
   "culoare": "#123456", "grup": "G1"},
  {"nume": "A1", "tip": "arc", "campuri": {"cx": "100", "cy": "100", "r": "50", "a1": "0",
   "a2": "270"}, "grup": "G1"},
  {"nume": "P1", "tip": "polilinie", "campuri": {"x": "10", "y": "10", "w": "200", "h": "100"},
   "puncte": [["0", "0", "0", "5", "rotunjire"], ["100", "0", "0.5"],
              ["100", "50", "0", "3", "tesitura", "bezier"], ["50", "D1.h / 4", "0", "", "", "control"],
              ["0", "50", "-0.3", "2", "scobitura"]],
   "inchisa": true, "inele": [[["20", "20", "0"], ["40", "20", "0"], ["30", "30", "0"]]],
   "cote": {"st": {"ref": "D1", "muchie": "st", "d": "gros"}, "jos": {"ref": "D1", "d": "5"}},
   "fixe": ["x"]},
  {"nume": "P2", "tip": "polilinie", "gen": "stea", "campuri": {"x": "300", "y": "300", "w": "80",
   "h": "80"}},
  {"nume": "P3", "tip": "polilinie", "gen": "roata", "campuri": {"x": "500", "y": "300"}},
  {"nume": "P4", "tip": "polilinie", "gen": "poligon", "campuri": {"x": "700", "y": "300"},
   "regula": {"fel": "repeta", "id": "R1", "ref": "D1"}},
  {"nume": "P4_1", "tip": "polilinie", "gen": "poligon", "campuri": {"x": "800", "y": "300"},
   "copie_de": "P4"},
  {"nume": "T1", "tip": "text", "text": "Șurub «M8» 😀", "font": "Sans",
   "campuri": {"x": "0", "y": "-50", "h": "12", "a": "15", "kx": "80"}},
  {"nume": "K1", "tip": "cota", "orient": "a", "campuri": {"x1": "D1.st", "y1": "0",
   "x2": "D1.dr", "y2": "0", "x3": "0", "y3": "-20", "d": "10", "ht": "5"}},
  {"nume": "K2", "tip": "cota", "orient": "v", "campuri": {"x1": "0", "y1": "0", "x2": "0",
   "y2": "D1.inalt", "x3": "-20", "y3": "0"}},
  {"nume": "I1", "tip": "dreptunghi", "campuri": {"x": "0", "y": "500", "w": "64", "h": "48"},
   "imagine": "ab12", "img_rot": 1, "img_ogl": true}
 ],
 "imagini": [{"nume": "fundal.png", "date": "iVBORw0KGgo=", "x": 0, "y": 0, "w": 100, "h": 50,
   "opacitate": 0.5}],
 "poze": {"ab12": "iVBORw0KGgo="},
 "parametric": true,
 "cam": {"material": {"grosime": 18}, "operatii": [{"nume": "Contur", "forme": ["D1", "P1"],
   "ordine_forme": ["P1", "D1"], "scula": {"diametru": 6}}]},
 "variante": {"randuri": [{"nume": "v1", "buc": 1, "val": {"lat": "800"}}]}
})";

// Values that a hostile file may put anywhere.
inline std::vector<Json> valori_ostile() {
    // The list runs from wrong types through numeric limits to odd strings and containers. The
    // explicit integer types keep the two extremes as integers rather than doubles. The strings
    // built with a length hold bytes that are not valid UTF-8, and a zero byte in the middle that
    // a plain literal would end at.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Json> r = {nullptr,
                           true,
                           false,
                           0,
                           -1,
                           int64_t{std::numeric_limits<int64_t>::min()},
                           uint64_t{std::numeric_limits<uint64_t>::max()},
                           1e308,
                           -1e308,
                           1e-320,
                           inf,
                           -inf,
                           std::numeric_limits<double>::quiet_NaN(),
                           "",
                           "abc",
                           "1e9",
                           "NaN",
                           "-inf",
                           "((((",
                           std::string("\xff\xfe\xc3", 3),
                           std::string("a\0b", 3),
                           Json::array(),
                           Json::array({nullptr, "x", 1.5, Json::array({1})}),
                           Json::object(),
                           Json{{"ref", 5}, {"d", Json::array()}, {"fel", nullptr}}};
    // Deep nesting within the reader's limit, and a long list.
    Json adanc = 1;
    // Each turn wraps the previous value in one more array, so the number 1 ends up 400 arrays
    // deep. Raising the count may cross the reader's nesting limit, and the value would then test
    // that limit instead of the code behind it.
    for (int i = 0; i < 400; ++i)
        adanc = Json::array({std::move(adanc)});
    r.push_back(std::move(adanc));
    Json lung = Json::array();
    // Rows of mixed types: the fourth one is [3, "x", 1.5].
    for (int i = 0; i < 300; ++i)
        lung.push_back(Json::array({i, "x", i * 0.5}));
    r.push_back(std::move(lung));
    // Only digits, yet as a number it lies far beyond the largest double, about 1.8e308.
    r.push_back(std::string(2000, '9'));
    return r;
}

// Every value of the tree, with a way to replace it in a copy of the root.
using Cale = std::vector<Json::json_pointer>;
// Walks the tree depth first and appends to `r` without clearing it. `aici` must be the pointer of
// `j` itself, so the first call takes the root with an empty pointer. For {"a": [1, 2]} the result
// is "", "/a", "/a/0", "/a/1".
inline void cai(const Json& j, const Json::json_pointer& aici, Cale& r) {
    // The parent is listed before its children. Replacing a parent can make the pointers below it
    // invalid, so each replacement needs a fresh copy of the root.
    r.push_back(aici);
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            cai(*it, aici / it.key(), r);
    } else if (j.is_array()) {
        // Array elements are addressed by index, object members by key. A scalar matches neither
        // branch and ends the descent.
        for (size_t i = 0; i < j.size(); ++i)
            cai(j[i], aici / i, r);
    }
}

// One random change of the bytes: flip, insert, delete, duplicate a slice or truncate.
inline QByteArray muta_octeti(QByteArray t, std::mt19937& rng) {
    // Characters that matter to a JSON reader, with a zero byte and two bytes that break UTF-8. It
    // is an array of 20 characters, not a string, so sizeof counts the zero byte and adds no
    // terminator.
    const char speciale[] = {'{', '}', '[', ']', '"', ',',  ':',    '\\',   '-',  '.',
                             'e', '0', '9', 'N', 'I', '\0', '\xff', '\xc3', '\n', ' '};
    // From 1 to 4 changes, each made on the result of the one before.
    int pasi = 1 + static_cast<int>(rng() % 4);
    // Stops once the text is empty, since the position below is a remainder by its size.
    for (int p = 0; p < pasi && !t.isEmpty(); ++p) {
        // The position, the character and the kind are drawn in this order on each pass, even when
        // the kind does not use the character. Adding, removing or moving a draw changes what
        // every seed produces.
        auto poz = static_cast<qsizetype>(rng() % static_cast<uint32_t>(t.size()));
        // Half the time a character from the table, otherwise any byte.
        char c = (rng() % 2) ? speciale[rng() % sizeof(speciale)] : static_cast<char>(rng() % 256);
        switch (rng() % 6) {
        case 0:
            // Flips one bit: with bit 5, '{' (0x7B) becomes '[' (0x5B).
            t[poz] = static_cast<char>(t[poz] ^ (1 << (rng() % 8)));
            break;
        case 1:
            t.insert(poz, c);
            break;
        case 2:
            // Takes out 1 to 8 bytes; near the end, remove() stops at the last one.
            t.remove(poz, 1 + static_cast<qsizetype>(rng() % 8));
            break;
        case 3:
            t[poz] = c;
            break;
        case 4: {
            // Up to 64 bytes, cut to what is left: at position 90 of 100, a draw of 31 gives 10.
            auto n = std::min<qsizetype>(t.size() - poz, 1 + static_cast<qsizetype>(rng() % 64));
            // mid() copies the slice before the insertion shifts the text, so the copy lands just
            // before its original.
            t.insert(poz, t.mid(poz, n));
            break;
        }
        default:
            // Keeps only the bytes before the position; position 0 leaves nothing and ends the
            // loop.
            t.truncate(poz);
            break;
        }
    }
    return t;
}

} // namespace ostil
