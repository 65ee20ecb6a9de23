// A decoded content stream cut into operations in one pass over its bytes.
// Operands are kept only as far as the page reader reads them: numbers,
// names, strings, and anything else as one operand of no use; no more of
// them than an operator takes, so a run of millions costs nothing. A flaw
// costs what it falls in, as other readers of PDF recover from it: a stray
// "]" or ">>" is an operator of its own, a stray ")", "}" or ">", a hex
// string with another byte and an array holding a word are operands of no
// use; the operation that holds one says so. What a part of the content
// leaves open goes on in the next part; what the last leaves open is lost.

#include "schimb/import_vector_qpdf.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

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

// Where a number begins: a token so written is an operand even when it is
// no number, and only the operation that uses it is lost.
bool ca_numar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// A word an array or a dictionary may hold.
bool valoare(std::string_view t) {
    double v = 0;
    return numar(t, v) || ca_numar(t[0]) || t == "true" || t == "false" || t == "null";
}

// Of internal linkage, so that the whole of it may be inlined into its loop.
class Cititor {
public:
    explicit Cititor(Ascultator& a) : a_(a) {}

    size_t parte(std::string_view d, bool ultima, bool taiata = false) {
        ultima_ = ultima;
        b_ = p_ = d.data();
        e_ = d.data() + d.size();
        for (;;) {
            sari_alb();
            if (p_ == e_) break;
            const char* s = p_;
            const bool defect = defect_;
            if (element()) continue;
            if (!ultima) {
                // Given again, whole, with the next part.
                p_ = s;
                defect_ = defect;
                return static_cast<size_t>(s - b_);
            }
            // It swallows the rest: one flaw, and its operands never meet an operator.
            defect_ = true;
            break;
        }
        if (ultima) {
            if (defect_ || taiata) a_.defect();
            n_ = cap_ = pierdute_ = 0;
            defect_ = false;
        }
        return d.size();
    }

    size_t tinuti = 0; // the most operands held at once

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

    Operand& slot(size_t i) { return inel_[(cap_ + i) % MAX_OPERANZI]; }
    const Operand& slot(size_t i) const { return inel_[(cap_ + i) % MAX_OPERANZI]; }

    // The operands an operator takes stand right before it: of a longer
    // run the earliest go. A ring of reused slots, so that millions of
    // operands cost no allocation each.
    Operand& pune(Operand::Tip tip, double v = 0) {
        Operand* o;
        if (n_ < MAX_OPERANZI) {
            o = &slot(n_++);
            tinuti = std::max(tinuti, n_);
        } else {
            o = &inel_[cap_];
            cap_ = (cap_ + 1) % MAX_OPERANZI;
            ++pierdute_;
        }
        o->tip = tip;
        o->numar = v;
        o->nume.clear();
        return *o;
    }

    // An operand that no reader can read: it costs the operation it falls in.
    void rau() {
        pune(Operand::RAU);
        defect_ = true;
    }
    void pune_citit(Operand::Tip tip, bool defect) {
        if (defect)
            rau();
        else
            pune(tip);
    }

    // One top-level element: an operand joins the list, an operator ends
    // it. False when the data ends inside it.
    bool element() {
        const char c = *p_;
        if (c == '[' || (c == '<' && p_ + 1 != e_ && p_[1] == '<')) {
            bool defect = false;
            if (!compus(defect)) return false;
            pune_citit(Operand::ALTUL, defect);
            return true;
        }
        if (c == '(') {
            if (!sir()) return false;
            pune(Operand::TEXT);
            return true;
        }
        if (c == '<') {
            bool defect = false;
            if (!sir_hex(defect)) return false;
            pune_citit(Operand::TEXT, defect);
            return true;
        }
        if (c == '/') {
            ++p_;
            const std::string_view t = cuvant();
            if (t.size() < MAX_NUME)
                nume(t, pune(Operand::NUME).nume);
            else
                pune(Operand::ALTUL);
            return true;
        }
        if (c == ']' || c == '>') {
            // ">>" and "]" close nothing here: an operator no reader knows.
            // A lone ">" is no token at all.
            const bool dict = c == '>' && p_ + 1 != e_ && p_[1] == '>';
            p_ += dict ? 2 : 1;
            defect_ = true;
            if (c == ']' || dict)
                opereaza(dict ? ">>" : "]");
            else
                rau();
            return true;
        }
        if (!obisnuit(static_cast<unsigned char>(c))) { // ) { }
            ++p_;
            rau();
            return true;
        }
        const char* s = p_;
        const std::string_view t = cuvant();
        double v = 0;
        if (numar(t, v)) {
            pune(Operand::NUMAR, v);
            return true;
        }
        if (ca_numar(t[0])) {
            pune(Operand::RAU);
            return true;
        }
        if (t == "true" || t == "false") {
            pune(Operand::LOGIC, t == "true" ? 1.0 : 0.0);
            return true;
        }
        if (t == "null") {
            pune(Operand::ALTUL);
            return true;
        }
        if (t == "ID") {
            if (imagine()) return true;
            p_ = s;
            return false;
        }
        opereaza(t);
        return true;
    }

    void opereaza(std::string_view op) {
        o_.op.assign(op);
        o_.operanzi.resize(n_);
        for (size_t i = 0; i < n_; ++i) {
            Operand& a = slot(i);
            Operand& b = o_.operanzi[i];
            b.tip = a.tip;
            b.numar = a.numar;
            b.nume.swap(a.nume);
        }
        n_ = cap_ = 0;
        o_.pierdute = pierdute_;
        pierdute_ = 0;
        o_.defect = defect_;
        defect_ = false;
        a_.operatie(o_);
    }

    // The value of an inline image's key, by its full or short name, among
    // the operands held for ID.
    const Operand* cheie(std::string_view lung, std::string_view scurt) const {
        for (size_t i = 0; i + 1 < n_; i += 2) {
            const Operand& k = slot(i);
            if (k.tip == Operand::NUME && (k.nume.substr(1) == lung || k.nume.substr(1) == scurt))
                return &slot(i + 1);
        }
        return nullptr;
    }

    // The bytes of unfiltered inline image data, from its dictionary;
    // absent when they cannot be told.
    std::optional<double> octeti_imagine() const {
        if (cheie("Filter", "F")) return std::nullopt;
        auto numar_ = [&](std::string_view l, std::string_view s) -> std::optional<double> {
            const Operand* o = cheie(l, s);
            if (!o || o->tip != Operand::NUMAR || o->numar < 0 || o->numar != std::floor(o->numar))
                return std::nullopt;
            return o->numar;
        };
        const auto w = numar_("Width", "W"), h = numar_("Height", "H");
        if (!w || !h) return std::nullopt;
        double biti = 0, culori = 0;
        if (const Operand* m = cheie("ImageMask", "IM");
            m && m->tip == Operand::LOGIC && m->numar) {
            biti = 1;
            culori = 1;
        } else {
            const auto b = numar_("BitsPerComponent", "BPC");
            const Operand* cs = cheie("ColorSpace", "CS");
            if (!b || !cs) return std::nullopt;
            biti = *b;
            if (cs->tip == Operand::ALTUL) // an array: only Indexed is allowed inline
                culori = 1;
            else if (cs->tip == Operand::NUME) {
                const std::string_view n = std::string_view(cs->nume).substr(1);
                if (n == "G" || n == "DeviceGray" || n == "CalGray")
                    culori = 1;
                else if (n == "RGB" || n == "DeviceRGB" || n == "CalRGB")
                    culori = 3;
                else if (n == "CMYK" || n == "DeviceCMYK")
                    culori = 4;
            }
        }
        if (culori == 0 || biti < 1 || biti > 16) return std::nullopt;
        return *h * std::ceil(*w * culori * biti / 8);
    }

    bool ei_la(const char* q) const {
        return q + 2 <= e_ && q[0] == 'E' && q[1] == 'I' &&
               (q + 2 == e_ || !obisnuit(static_cast<unsigned char>(q[2])));
    }

    // Inline image data after ID and one white byte: as many bytes as its
    // dictionary gives when they are followed by EI, else everything up to
    // an EI that stands as a word of its own. It comes as ID, then an
    // operation without an operator, then EI. The data ends with its part:
    // without EI there it is one flaw, and the next part is read afresh;
    // false, nothing run, when the data holds no EI in the last part.
    bool imagine() {
        if (p_ != e_) ++p_;
        const char* gasit = nullptr;
        if (const auto n = octeti_imagine(); n && *n <= static_cast<double>(e_ - p_)) {
            const char* q = p_ + static_cast<size_t>(*n);
            while (q != e_ && alb(static_cast<unsigned char>(*q)))
                ++q;
            if (ei_la(q)) gasit = q;
        }
        for (const char* q = p_; !gasit && q + 2 <= e_; ++q)
            if ((q == p_ || alb(static_cast<unsigned char>(q[-1]))) && ei_la(q)) gasit = q;
        if (!gasit && !ultima_) {
            p_ = e_;
            n_ = cap_ = pierdute_ = 0;
            defect_ = false;
            a_.defect();
            return true;
        }
        if (!gasit) return false;
        opereaza("ID");
        p_ = gasit + 2;
        opereaza({});
        opereaza("EI");
        return true;
    }

    static void nume(std::string_view t, std::string& n) {
        n.clear();
        n.push_back('/');
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '#' && i + 2 < t.size() && hex(static_cast<unsigned char>(t[i + 1])) >= 0 &&
                hex(static_cast<unsigned char>(t[i + 2])) >= 0) {
                n += static_cast<char>(hex(static_cast<unsigned char>(t[i + 1])) * 16 +
                                       hex(static_cast<unsigned char>(t[i + 2])));
                i += 2;
            } else
                n += t[i];
        }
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

    // Up to its ">", whatever it holds: a byte that is no digit is a flaw.
    bool sir_hex(bool& defect) {
        for (++p_; p_ != e_; ++p_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '>') {
                ++p_;
                return true;
            }
            if (!alb(c) && hex(c) < 0) defect = true;
        }
        return false;
    }

    // An array or a dictionary with all it holds, up to the closing that
    // matches its opening; a word or a stray delimiter inside is a flaw.
    bool compus(bool& defect) {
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
                if (deschise.back() == c)
                    deschise.pop_back();
                else
                    defect = true;
                p_ += c == ']' ? 1 : 2;
            } else if (c == '(') {
                if (!sir()) return false;
            } else if (c == '<') {
                if (!sir_hex(defect)) return false;
            } else if (c == '/') {
                ++p_;
                cuvant();
            } else if (obisnuit(static_cast<unsigned char>(c))) {
                if (!valoare(cuvant())) defect = true;
            } else {
                defect = true; // ) { } >
                ++p_;
            }
        } while (!deschise.empty());
        return true;
    }

    const char* b_ = nullptr;
    const char* p_ = nullptr;
    const char* e_ = nullptr;
    Ascultator& a_;
    Operatie o_;
    std::array<Operand, MAX_OPERANZI> inel_;
    size_t cap_ = 0, n_ = 0; // the ring's first slot and its length
    size_t pierdute_ = 0;
    bool defect_ = false; // in the operands held
    bool ultima_ = false; // the part is the content's last
};

} // namespace

class Parcurgere::Cititor : public pdf::Cititor {
public:
    using pdf::Cititor::Cititor;
};

Parcurgere::Parcurgere(Ascultator& a) : c_(std::make_unique<Cititor>(a)) {}
Parcurgere::~Parcurgere() = default;

size_t Parcurgere::parte(std::string_view date) {
    return c_->parte(date, false);
}

void Parcurgere::sfarsit(std::string_view rest) {
    c_->parte(rest, true);
}

void Parcurgere::taiata(std::string_view date) {
    size_t n = date.size();
    while (n > 0 && obisnuit(static_cast<unsigned char>(date[n - 1])))
        --n;
    c_->parte(date.substr(0, n), true, true);
}

size_t Parcurgere::tinuti() const {
    return c_->tinuti;
}

size_t parcurge_operatii(std::string_view date, Ascultator& a) {
    Parcurgere p(a);
    p.sfarsit(date);
    return p.tinuti();
}

} // namespace import_vector::pdf
