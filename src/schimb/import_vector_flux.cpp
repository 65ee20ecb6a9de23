// A decoded content stream cut into operations in one pass over its bytes.
// Operands are kept only as far as the page reader reads them: numbers,
// names, strings, and anything else as one operand of no use. Whatever
// does not close (a string, an array, a dictionary, an inline image) or
// closes what was never opened makes the stream unreadable.

#include "schimb/import_vector_qpdf.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace import_vector::pdf {

namespace {

// Byte classes: 1 white, 2 delimiter, 0 regular.
constexpr std::array<uint8_t, 256> CLASE = [] {
    std::array<uint8_t, 256> t{};
    for (const char c : {'\0', '\t', '\n', '\f', '\r', ' '})
        t[static_cast<unsigned char>(c)] = 1;
    for (const char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        t[static_cast<unsigned char>(c)] = 2;
    return t;
}();

bool alb(unsigned char c) {
    return CLASE[c] == 1;
}
bool obisnuit(unsigned char c) {
    return CLASE[c] == 0;
}
int hex(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number as PDF writes one: a sign, digits and at most one point. An
// integer beyond 64 bits is the real of its digits, as readers take it.
bool numar(std::string_view t, double& v) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool cifre = false, punct = false;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j] >= '0' && t[j] <= '9')
            cifre = true;
        else if (t[j] == '.' && !punct)
            punct = true;
        else
            return false;
    }
    if (!cifre) return false;
    // Short integers, most of any stream, without the general conversion.
    if (!punct && t.size() - i <= 15) {
        int64_t n = 0;
        for (size_t j = i; j < t.size(); ++j)
            n = n * 10 + (t[j] - '0');
        v = static_cast<double>(t[0] == '-' ? -n : n);
        return true;
    }
    const std::string_view c = t.substr(t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(c.data(), c.data() + c.size(), v);
    return r.ec == std::errc() && r.ptr == c.data() + c.size();
}

class Cititor {
public:
    Cititor(std::string_view d, Ascultator& a, Operatii* retine, bool* prea_multe)
        : p_(d.data()), e_(d.data() + d.size()), a_(a), retine_(retine), prea_multe_(prea_multe) {}

    bool ruleaza() {
        for (;;) {
            sari_alb();
            if (p_ == e_) return true;
            if (!element()) return false;
        }
    }

private:
    void sari_alb() {
        while (p_ != e_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (alb(c))
                ++p_;
            else if (c == '%') {
                while (p_ != e_ && *p_ != '\n' && *p_ != '\r')
                    ++p_;
            } else
                return;
        }
    }

    std::string_view cuvant() {
        const char* s = p_;
        while (p_ != e_ && obisnuit(static_cast<unsigned char>(*p_)))
            ++p_;
        return {s, static_cast<size_t>(p_ - s)};
    }

    // One top-level token: an operand joins the list, an operator ends it.
    bool element() {
        const char c = *p_;
        if (c == '[' || (c == '<' && p_ + 1 != e_ && p_[1] == '<')) {
            if (!compus()) return false;
            operanzi_.push_back({Operand::ALTUL, 0, {}});
            return true;
        }
        if (c == '(' || c == '<') {
            if (!(c == '(' ? sir() : sir_hex())) return false;
            operanzi_.push_back({Operand::TEXT, 0, {}});
            return true;
        }
        if (c == '/') {
            operanzi_.push_back({Operand::NUME, 0, nume()});
            return true;
        }
        if (!obisnuit(static_cast<unsigned char>(c))) return false; // ) ] > { }
        const std::string_view t = cuvant();
        double v = 0;
        if (numar(t, v)) {
            operanzi_.push_back({Operand::NUMAR, v, {}});
            return true;
        }
        if (t == "true" || t == "false" || t == "null") {
            operanzi_.push_back({Operand::ALTUL, 0, {}});
            return true;
        }
        opereaza(t);
        return t != "ID" || imagine();
    }

    void opereaza(std::string_view op) {
        o_.op.assign(op);
        o_.operanzi.swap(operanzi_);
        operanzi_.clear();
        if (retine_ && !*prea_multe_) {
            if (retine_->size() < MAX_RETINUTE)
                retine_->push_back(o_);
            else {
                *prea_multe_ = true;
                Operatii().swap(*retine_);
            }
        }
        a_.operatie(o_);
    }

    // Inline image data after ID: one white byte, then everything up to an
    // EI that stands as a word of its own. It comes as an operation without
    // an operator, then EI.
    bool imagine() {
        if (p_ != e_) ++p_;
        for (const char* q = p_; q + 2 <= e_; ++q) {
            if (q[0] != 'E' || q[1] != 'I') continue;
            const bool inainte = q == p_ || alb(static_cast<unsigned char>(q[-1]));
            const bool dupa = q + 2 == e_ || !obisnuit(static_cast<unsigned char>(q[2]));
            if (!inainte || !dupa) continue;
            p_ = q + 2;
            opereaza({});
            opereaza("EI");
            return true;
        }
        return false;
    }

    std::string nume() {
        ++p_;
        std::string n = "/";
        const std::string_view t = cuvant();
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '#' && i + 2 < t.size() && hex(static_cast<unsigned char>(t[i + 1])) >= 0 &&
                hex(static_cast<unsigned char>(t[i + 2])) >= 0) {
                n += static_cast<char>(hex(static_cast<unsigned char>(t[i + 1])) * 16 +
                                       hex(static_cast<unsigned char>(t[i + 2])));
                i += 2;
            } else
                n += t[i];
        }
        return n;
    }

    bool sir() {
        int adancime = 0;
        for (++p_; p_ != e_; ++p_) {
            if (*p_ == '\\') {
                if (++p_ == e_) return false;
            } else if (*p_ == '(')
                ++adancime;
            else if (*p_ == ')' && adancime-- == 0) {
                ++p_;
                return true;
            }
        }
        return false;
    }

    bool sir_hex() {
        for (++p_; p_ != e_; ++p_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '>') {
                ++p_;
                return true;
            }
            if (!alb(c) && hex(c) < 0) return false;
        }
        return false;
    }

    // An array or a dictionary with all it holds; an operator inside is an error.
    bool compus() {
        std::string deschise;
        do {
            sari_alb();
            if (p_ == e_) return false;
            const char c = *p_;
            if (c == '[') {
                deschise += ']';
                ++p_;
            } else if (c == '<' && p_ + 1 != e_ && p_[1] == '<') {
                deschise += '>';
                p_ += 2;
            } else if (c == ']' || (c == '>' && p_ + 1 != e_ && p_[1] == '>')) {
                if (deschise.empty() || deschise.back() != c) return false;
                deschise.pop_back();
                p_ += c == ']' ? 1 : 2;
            } else if (c == '(') {
                if (!sir()) return false;
            } else if (c == '<') {
                if (!sir_hex()) return false;
            } else if (c == '/') {
                ++p_;
                cuvant();
            } else if (obisnuit(static_cast<unsigned char>(c))) {
                const std::string_view t = cuvant();
                double v = 0;
                if (!numar(t, v) && t != "true" && t != "false" && t != "null") return false;
            } else
                return false;
        } while (!deschise.empty());
        return true;
    }

    const char* p_;
    const char* e_;
    Ascultator& a_;
    Operatii* retine_;
    bool* prea_multe_;
    Operatie o_;
    std::vector<Operand> operanzi_;
};

} // namespace

bool parcurge_operatii(std::string_view date, Ascultator& a, Operatii* retine, bool* prea_multe) {
    bool fara = false;
    return Cititor(date, a, retine, prea_multe ? prea_multe : &fara).ruleaza();
}

} // namespace import_vector::pdf
