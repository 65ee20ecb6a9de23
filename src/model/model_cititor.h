/*
 * Reads JSON text into a Json tree in one forward pass, by recursive descent over a single byte
 * cursor. document() skips a byte-order mark and blanks, and valoare() picks a reader from the
 * first byte it sees. obiect() and lista() call valoare() again one level deeper. Each reader
 * starts with the cursor on the first byte of its piece and leaves it just past the last, which is
 * what lets them be chained. Any fault throws EroareFisier with the cursor's position, so no
 * partial tree is returned.
 */
#pragma once

// The strict JSON reader of drawing files, shared by the tree reader and the
// direct drawing reader that builds shapes without a tree.

#include "limbi/limbi.h"
#include "model/model.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace model::intern {

// Length of the valid UTF-8 sequence at i, 0 when none starts there.
inline size_t lungime_utf8(std::string_view s, size_t i) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and miss the
    // ranges below. The caller must pass an i inside s, as the first byte is read unchecked.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t l;
    uint32_t cp;
    // C0 and C1 could start nothing but overlong forms of ASCII, and bytes above F4 would pass
    // U+10FFFF. ASCII bytes get 0 as well, so text() handles them without coming here.
    if (c >= 0xC2 && c <= 0xDF) {
        l = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        l = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        l = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the following bytes without a bounds check.
    if (i + l > s.size()) return 0;
    for (size_t k = 1; k < l; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below 0x800, and ED A0 80
    // decodes to 0xD800. Two-byte forms need no test, since C2 80 already gives 0x80.
    if ((l == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (l == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return l;
}

// One reader serves one text, once: nothing rewinds the cursor. The text is held as a view, so it
// must outlive the reader and what versiune() returns.
class Cititor {
public:
    explicit Cititor(std::string_view t) : t_(t) {}

    Json document() {
        // A byte-order mark is no part of the drawing: editors on Windows add one.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        spatiu();
        Json v = valoare(0);
        spatiu();
        // Anything but blanks after the value is refused: "{} x" fails at byte 3.
        if (i_ != t_.size()) eroare();
        return v;
    }

    // The top-level "versiune" as the file writes it, when it is a number:
    // its value would say 99999999999999999999 as 1e+20 and 1e400 as inf.
    std::string_view versiune() const { return versiune_; }

protected:
    // The outermost value has depth 0 and depth 512 still passes; a value at 513 is refused,
    // scalar or not. The limit also bounds the recursion, and with it the stack a hostile nesting
    // could use.
    static constexpr int ADANCIME_MAX = 512;

    // A member's key and its colon, with the blanks around them.
    std::string citeste_cheie() {
        spatiu();
        if (i_ >= t_.size() || t_[i_] != '"') eroare();
        std::string k = text();
        spatiu();
        if (i_ >= t_.size() || t_[i_] != ':') eroare();
        ++i_;
        // Leaves the cursor on the value's first byte, which obiect() records as the start of the
        // version's text.
        spatiu();
        return k;
    }

    // Reports the cursor as it stands, so a caller must not move past the fault first. Being
    // noreturn lets valoare() end without a return.
    [[noreturn]] void eroare() const {
        throw EroareFisier(limbi::tr("The file is not valid JSON (at byte {poz}).",
                                     {{"poz", static_cast<long long>(i_)}}));
    }

    void spatiu() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }

    // Moves the cursor only on a match. What follows the word is not looked at: in "truex" the x
    // is refused by whoever expects a comma, a bracket or the end.
    bool cuvant(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

    // Nesting past any drawing's is refused for what it is, not as a fault
    // of the text: it is valid JSON all the same.
    [[noreturn]] void prea_adanc() const {
        throw EroareFisier(limbi::tr(
            "The file is nested too deep: more than {n} levels of "
            "brackets, at byte {poz}.",
            {{"n", static_cast<long long>(ADANCIME_MAX)}, {"poz", static_cast<long long>(i_)}}));
    }

    // The caller has already skipped blanks; a blank here would count as a fault. A word that does
    // not match breaks out of the switch to the eroare() at the end.
    Json valoare(int adancime) {
        if (adancime > ADANCIME_MAX) prea_adanc();
        if (i_ >= t_.size()) eroare();
        char c = t_[i_];
        switch (c) {
        case '{':
            return obiect(adancime);
        case '[':
            return lista(adancime);
        case '"':
            return Json(text());
        case 't':
            if (cuvant("true")) return true;
            break;
        case 'f':
            if (cuvant("false")) return false;
            break;
        case 'n':
            if (cuvant("null")) return nullptr;
            break;
        // NaN and Infinity are not standard JSON but are accepted here; "-Infinity" starts with a
        // minus and is taken by numar().
        case 'N':
            if (cuvant("NaN")) return std::numeric_limits<double>::quiet_NaN();
            break;
        case 'I':
            if (cuvant("Infinity")) return std::numeric_limits<double>::infinity();
            break;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) return numar();
        }
        eroare();
    }

    Json obiect(int adancime) {
        ++i_;
        Json o = Json::object();
        auto& m = o.get_ref<Json::object_t&>();
        // Place of each key in m, so that a repeat is found by hash rather than by walking the
        // members. Places stay right because members are only appended or overwritten:
        // {"a":1,"b":2,"a":3} ends as a=3, b=2.
        std::unordered_map<std::string, size_t> poz;
        spatiu();
        if (i_ < t_.size() && t_[i_] == '}') {
            ++i_;
            return o;
        }
        while (true) {
            std::string k = citeste_cheie();
            const size_t start = i_;
            Json v = valoare(adancime + 1);
            // Has to run here: v and k are moved from below, and the cursor still stands at the
            // value's end, before the blanks are skipped.
            if (adancime == 0) tine_versiune(k, v, start);
            // A repeated key keeps its first place and takes the last value.
            if (auto it = poz.find(k); it != poz.end()) {
                (m.begin() + static_cast<std::ptrdiff_t>(it->second))->second = std::move(v);
            } else {
                // The key is copied and the size read before the append, so the stored place is
                // the one the new member is about to take.
                poz.emplace(k, m.size());
                m.Container::emplace_back(std::move(k), std::move(v));
            }
            spatiu();
            if (i_ >= t_.size()) eroare();
            if (t_[i_] == ',') {
                // After a comma the loop demands another key, so "{"a":1,}" is refused at the
                // closing brace.
                ++i_;
                continue;
            }
            if (t_[i_] == '}') {
                ++i_;
                return o;
            }
            eroare();
        }
    }

    Json lista(int adancime) {
        ++i_;
        Json a = Json::array();
        auto& v = a.get_ref<Json::array_t&>();
        spatiu();
        // The empty list is recognised only here; after a comma a value is required, so "[1,]"
        // fails in valoare().
        if (i_ < t_.size() && t_[i_] == ']') {
            ++i_;
            return a;
        }
        while (true) {
            spatiu();
            v.push_back(valoare(adancime + 1));
            spatiu();
            if (i_ >= t_.size()) eroare();
            if (t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (t_[i_] == ']') {
                ++i_;
                return a;
            }
            eroare();
        }
    }

    Json numar() {
        size_t start = i_;
        bool real = false;
        if (t_[i_] == '-') {
            ++i_;
            if (cuvant("Infinity")) return -std::numeric_limits<double>::infinity();
        }
        // Passes over a run of digits and gives its length; 0 means that a required digit is
        // missing.
        auto cifre = [&] {
            size_t s = i_;
            while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9')
                ++i_;
            return i_ - s;
        };
        // A leading zero stands alone: in "01" the number ends after the 0, and the caller then
        // refuses the 1.
        if (i_ < t_.size() && t_[i_] == '0')
            ++i_;
        else if (cifre() == 0)
            eroare();
        if (i_ < t_.size() && t_[i_] == '.') {
            ++i_;
            real = true;
            if (cifre() == 0) eroare();
        }
        if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            ++i_;
            real = true;
            if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
            if (cifre() == 0) eroare();
        }
        const char* a = t_.data() + start;
        const char* b = t_.data() + i_;
        // Whole numbers keep their exact value while they fit: 9223372036854775808 is one too many
        // for int64_t and goes to uint64_t, while 18446744073709551616 fits neither and becomes a
        // double.
        if (!real) {
            int64_t x = 0;
            if (auto r = std::from_chars(a, b, x); r.ec == std::errc() && r.ptr == b) return x;
            uint64_t u = 0;
            if (auto r = std::from_chars(a, b, u); r.ec == std::errc() && r.ptr == b) return u;
        }
        double d = 0;
        auto r = std::from_chars(a, b, d);
        // An out-of-range number still moves ptr to its end, so this test catches only text that
        // was not wholly read and leaves range to the next one.
        if (r.ptr != b) eroare();
        if (r.ec == std::errc::result_out_of_range) {
            // Overflow goes to infinity and underflow to zero, as strtod does.
            d = std::strtod(std::string(a, b).c_str(), nullptr);
        }
        return d;
    }

    // Takes exactly four digits, the cursor being just past the "u". The length is checked once,
    // before any is read; each digit shifts the earlier ones up, so 00e9 gives 0xE9.
    uint32_t hex4() {
        if (i_ + 4 > t_.size()) eroare();
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = t_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                eroare();
        }
        return v;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate; text() sees to both. U+00E9
    // becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
    static void pune_utf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::string text() {
        // Steps over the opening quote, which the caller has already seen.
        ++i_;
        std::string s;
        while (true) {
            if (i_ >= t_.size()) eroare();
            unsigned char c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return s;
            }
            // Raw control characters, line breaks among them, must be written as escapes inside a
            // string.
            if (c < 0x20) eroare();
            if (c >= 0x80) {
                size_t l = lungime_utf8(t_, i_);
                if (l == 0)
                    throw EroareFisier(limbi::tr("The file is not UTF-8 text (at byte {poz}).",
                                                 {{"poz", static_cast<long long>(i_)}}));
                s.append(t_.substr(i_, l));
                i_ += l;
                continue;
            }
            if (c != '\\') {
                s += static_cast<char>(c);
                ++i_;
                continue;
            }
            ++i_;
            if (i_ >= t_.size()) eroare();
            char e = t_[i_++];
            switch (e) {
            case '"':
                s += '"';
                break;
            case '\\':
                s += '\\';
                break;
            case '/':
                s += '/';
                break;
            case 'b':
                s += '\b';
                break;
            case 'f':
                s += '\f';
                break;
            case 'n':
                s += '\n';
                break;
            case 'r':
                s += '\r';
                break;
            case 't':
                s += '\t';
                break;
            case 'u': {
                uint32_t cp = hex4();
                // A high surrogate joins with a low one right after it: D83D DE00 gives 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600.
                if (cp >= 0xD800 && cp <= 0xDBFF && t_.substr(i_, 2) == "\\u") {
                    size_t inapoi = i_;
                    i_ += 2;
                    uint32_t jos = hex4();
                    if (jos >= 0xDC00 && jos <= 0xDFFF)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (jos - 0xDC00);
                    else
                        i_ = inapoi;
                }
                // A lone surrogate cannot stand in UTF-8 text.
                if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
                pune_utf8(s, cp);
                break;
            }
            default:
                eroare();
            }
        }
    }

    // After a top-level member read from `start`.
    void tine_versiune(std::string_view k, const Json& v, size_t start) {
        // The last "versiune" wins, as it does in the tree, and one that is not a number clears
        // what an earlier one left. The cursor must still be just past the value.
        if (k == "versiune") versiune_ = v.is_number() ? t_.substr(start, i_ - start) : "";
    }

    std::string_view t_;
    // Next byte to read. It is moved only past bytes known to exist, so it never exceeds
    // t_.size(), beyond which substr() would throw.
    size_t i_ = 0;
    std::string_view versiune_;
};

} // namespace model::intern
