#include "model/model.h"
#include "model/model_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace model {

using limbi::tr;
using namespace intern;

// ---------------------------------------------------------------------------
// The JSON layout

namespace {

// Length of the valid UTF-8 sequence at i, 0 when none starts there.
size_t lungime_utf8(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t l;
    uint32_t cp;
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
    if (i + l > s.size()) return 0;
    for (size_t k = 1; k < l; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((l == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (l == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return l;
}

// The output grows in one buffer that becomes the result without a copy.
class Tampon {
public:
    Tampon() {
        b_.resize(1 << 16);
        p_ = b_.data();
        sf_ = p_ + b_.size();
    }

    void asigura(size_t n) {
        if (static_cast<size_t>(sf_ - p_) >= n) [[likely]]
            return;
        creste(n);
    }
    void pune(char c) {
        asigura(1);
        *p_++ = c;
    }
    void pune(std::string_view s) {
        asigura(s.size());
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    // Room for `n` bytes written straight after `loc()`, then `avans(n)`.
    char* loc() { return p_; }
    void avans(size_t n) { p_ += n; }

    QByteArray rezultat() {
        b_.truncate(p_ - b_.data());
        p_ = sf_ = nullptr;
        return std::move(b_);
    }

private:
    [[gnu::noinline]] void creste(size_t n) {
        const qsizetype folosit = p_ - b_.data();
        b_.resize(std::max<qsizetype>(b_.size() * 2, folosit + static_cast<qsizetype>(n)));
        p_ = b_.data() + folosit;
        sf_ = b_.data() + b_.size();
    }

    QByteArray b_;
    char* p_ = nullptr;
    char* sf_ = nullptr;
};

class Scriitor {
public:
    explicit Scriitor(const char* capat) : capat_(capat), lung_capat_(std::strlen(capat)) {}

    void valoare(const Json& v, int nivel) {
        switch (v.type()) {
        case Json::value_t::object: {
            const bool gol = deschide('{');
            for (auto it = v.begin(); it != v.end(); ++it) {
                membru(nivel + 1, it.key());
                valoare(*it, nivel + 1);
            }
            inchide('}', nivel, gol);
            break;
        }
        case Json::value_t::array: {
            const bool gol = deschide('[');
            for (const Json& e : v) {
                element(nivel + 1);
                valoare(e, nivel + 1);
            }
            inchide(']', nivel, gol);
            break;
        }
        case Json::value_t::string:
            text(v.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            o_.pune(v.get<bool>() ? std::string_view("true") : std::string_view("false"));
            break;
        case Json::value_t::number_integer:
            intreg(v.get<int64_t>());
            break;
        case Json::value_t::number_unsigned:
            intreg(v.get<uint64_t>());
            break;
        case Json::value_t::number_float:
            numar(v.get<double>());
            break;
        default:
            o_.pune("null");
            break;
        }
    }

    // A container opens; true until its first member or element is written.
    bool deschide(char c) {
        o_.pune(c);
        primul_ = true;
        return true;
    }
    // The separator, the line and the key of the next member.
    void membru(int nivel, std::string_view cheie) {
        element(nivel);
        text(cheie);
        o_.pune(": ");
    }
    void membru(int nivel, const char* cheie) { membru(nivel, std::string_view(cheie)); }
    void element(int nivel) {
        if (!primul_) o_.pune(',');
        primul_ = false;
        linie(nivel);
    }
    // An empty container closes on its own line.
    void inchide(char c, int nivel, bool) {
        if (!primul_) linie(nivel);
        primul_ = false;
        o_.pune(c);
    }

    void numar(double x) {
        // The tokens the dynamic language writes; the reader accepts them back.
        if (std::isnan(x))
            o_.pune("NaN");
        else if (std::isinf(x))
            o_.pune(x > 0 ? std::string_view("Infinity") : std::string_view("-Infinity"));
        else
            o_.pune(numere::repr(x));
    }
    template <class I> void intreg(I x) {
        o_.asigura(24);
        char* p = o_.loc();
        const auto r = std::to_chars(p, p + 24, x);
        o_.avans(static_cast<size_t>(r.ptr - p));
    }
    void logic(bool b) { o_.pune(b ? std::string_view("true") : std::string_view("false")); }

    void text(std::string_view s) {
        o_.asigura(s.size() + 2);
        o_.pune('"');
        size_t i = 0;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                size_t l = lungime_utf8(s, i);
                if (l == 0) {
                    o_.pune("\xEF\xBF\xBD"); // a byte that starts no valid sequence
                    ++i;
                } else {
                    o_.pune(s.substr(i, l));
                    i += l;
                }
                continue;
            }
            caracter(c);
            ++i;
        }
        o_.pune('"');
    }

    void text(const QByteArray& s) {
        text(std::string_view(s.constData(), static_cast<size_t>(s.size())));
    }

    // A text of the drawing: ASCII goes straight from its units, anything
    // else through the same UTF-8 conversion as every stored text.
    void text(const QString& s) {
        const auto* u = reinterpret_cast<const char16_t*>(s.constData());
        const qsizetype n = s.size();
        o_.asigura(static_cast<size_t>(n) + 2);
        char* p = o_.loc();
        *p++ = '"';
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = u[i];
            if (c >= 0x80 || c < 0x20 || c == '"' || c == '\\') break;
            *p++ = static_cast<char>(c);
        }
        if (i == n) {
            *p++ = '"';
            o_.avans(static_cast<size_t>(p - o_.loc()));
            return;
        }
        bool ascii = true;
        for (qsizetype k = i; k < n && ascii; ++k)
            ascii = u[k] < 0x80;
        if (!ascii) {
            text(s.toUtf8());
            return;
        }
        o_.avans(static_cast<size_t>(p - o_.loc()));
        for (; i < n; ++i)
            caracter(static_cast<unsigned char>(u[i]));
        o_.pune('"');
    }

    // One shape, member for member as `Forma::to_dict` builds its entry.
    void forma(const Forma& f, int nivel) {
        const int m = nivel + 1;
        const bool gol = deschide('{');
        membru(m, "nume");
        text(f.nume);
        membru(m, "tip");
        text(f.tip);
        membru(m, "layer");
        text(f.layer);
        membru(m, "campuri");
        {
            const bool g = deschide('{');
            for (const auto& [k, v] : f.campuri) {
                element(m + 1);
                text(k);
                o_.pune(": ");
                text(v);
            }
            inchide('}', m, g);
        }
        if (f.tip == QLatin1String("polilinie")) {
            membru(m, "puncte");
            puncte(f.puncte, m);
            membru(m, "inchisa");
            logic(f.inchisa);
        }
        if (scrie_text(f)) {
            membru(m, "text");
            text(f.text);
        }
        if (!f.cote.empty()) {
            membru(m, "cote");
            const bool g = deschide('{');
            for (const auto& [k, c] : f.cote) {
                element(m + 1);
                text(k);
                o_.pune(": ");
                const bool gc = deschide('{');
                membru(m + 2, "ref");
                text(c.ref);
                if (c.muchie) {
                    membru(m + 2, "muchie");
                    text(*c.muchie);
                }
                if (c.d) {
                    membru(m + 2, "d");
                    text(*c.d);
                }
                inchide('}', m + 1, gc);
            }
            inchide('}', m, g);
        }
        if (!f.fixe.isEmpty()) {
            membru(m, "fixe");
            lista_texte(f.fixe, m);
        }
        if (setat(f.umplere)) {
            membru(m, "umplere");
            text(*f.umplere);
        }
        if (f.culoare) {
            membru(m, "culoare");
            text(*f.culoare);
        }
        if (!f.inele.isEmpty()) {
            membru(m, "inele");
            const bool g = deschide('[');
            for (const PuncteText& r : f.inele) {
                element(m + 1);
                puncte(r, m + 1);
            }
            inchide(']', m, g);
        }
        if (f.tip == QLatin1String("cota")) {
            membru(m, "orient");
            text(f.orient);
        }
        if (setat(f.gen)) {
            membru(m, "gen");
            text(*f.gen);
        }
        if (!f.font.isEmpty()) {
            membru(m, "font");
            text(f.font);
        }
        if (f.regula && adevarat(*f.regula)) {
            membru(m, "regula");
            valoare(*f.regula, m);
        }
        if (f.grosime && *f.grosime != 0.0) {
            membru(m, "grosime");
            numar(*f.grosime);
        }
        if (f.opacitate < 1.0) {
            membru(m, "opacitate");
            numar(f.opacitate);
        }
        if (setat(f.grup)) {
            membru(m, "grup");
            text(*f.grup);
        }
        if (setat(f.imagine)) {
            membru(m, "imagine");
            text(*f.imagine);
            if (const int r = rot4(f.img_rot); r != 0) {
                membru(m, "img_rot");
                intreg(r);
            }
            if (f.img_ogl) {
                membru(m, "img_ogl");
                logic(true);
            }
        }
        inchide('}', nivel, gol);
    }

    QByteArray rezultat() { return o_.rezultat(); }

private:
    void caracter(unsigned char c) {
        switch (c) {
        case '"':
            o_.pune("\\\"");
            break;
        case '\\':
            o_.pune("\\\\");
            break;
        case '\n':
            o_.pune("\\n");
            break;
        case '\r':
            o_.pune("\\r");
            break;
        case '\t':
            o_.pune("\\t");
            break;
        case '\b':
            o_.pune("\\b");
            break;
        case '\f':
            o_.pune("\\f");
            break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                const char e[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                o_.pune(std::string_view(e, 6));
            } else {
                o_.pune(static_cast<char>(c));
            }
        }
    }

    void lista_texte(const QStringList& l, int nivel) {
        const bool g = deschide('[');
        for (const QString& t : l) {
            element(nivel + 1);
            text(t);
        }
        inchide(']', nivel, g);
    }

    void puncte(const PuncteText& p, int nivel) {
        const bool g = deschide('[');
        for (const PunctText& pt : p) {
            element(nivel + 1);
            lista_texte(pt, nivel + 1);
        }
        inchide(']', nivel, g);
    }

    void linie(int nivel) {
        o_.asigura(lung_capat_ + static_cast<size_t>(nivel));
        char* p = o_.loc();
        std::memcpy(p, capat_, lung_capat_);
        std::memset(p + lung_capat_, ' ', static_cast<size_t>(nivel));
        o_.avans(lung_capat_ + static_cast<size_t>(nivel));
    }

    const char* capat_;
    size_t lung_capat_;
    Tampon o_;
    bool primul_ = false;
};

// The drawing's top level with the shape list written by `forme`.
template <class Forme>
QByteArray scrie_document(const DateDocument& d, const char* capat, const Forme& forme) {
    Scriitor s(capat);
    const bool gol = s.deschide('{');
    for (auto it = d.obiect.begin(); it != d.obiect.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        s.membru(1, k);
        if (k == "forme" && v.is_null()) {
            forme(s);
        } else if (k == "imagini" && v.is_null()) {
            const bool g = s.deschide('[');
            for (const ImagineFundal& img : d.imagini) {
                s.element(2);
                const bool gi = s.deschide('{');
                for (auto m = img.membri.begin(); m != img.membri.end(); ++m) {
                    s.membru(3, m.key());
                    if (m.key() == "date" && img.date && m->is_null())
                        s.text(*img.date);
                    else
                        s.valoare(*m, 3);
                }
                s.inchide('}', 2, gi);
            }
            s.inchide(']', 1, g);
        } else if (k == "poze" && v.is_null()) {
            const bool g = s.deschide('{');
            for (const auto& [c, p] : d.poze) {
                s.membru(2, std::string_view(u8(c)));
                s.text(p);
            }
            s.inchide('}', 1, g);
        } else {
            s.valoare(v, 1);
        }
    }
    s.inchide('}', 0, gol);
    return s.rezultat();
}

} // namespace

QByteArray scrie_json(const Json& j, const char* capat) {
    Scriitor s(capat);
    s.valoare(j, 0);
    return s.rezultat();
}

QByteArray scrie_json(const DateDocument& d, const char* capat) {
    return scrie_document(d, capat, [&](Scriitor& s) {
        const bool g = s.deschide('[');
        for (const Intrare& e : d.forme) {
            s.element(2);
            s.valoare(*e, 2);
        }
        s.inchide(']', 1, g);
    });
}

QByteArray text_fisier(const Document& doc) {
    // The shapes are written from their fields, not from entries built first.
    return scrie_document(doc.scrie({}), capat_linie(), [&](Scriitor& s) {
        const bool g = s.deschide('[');
        for (const FormaPtr& f : doc.forme) {
            if (setat(f->copie_de)) continue;
            s.element(2);
            s.forma(*f, 2);
        }
        s.inchide(']', 1, g);
    });
}

// ---------------------------------------------------------------------------
// Reading JSON

namespace {

class Cititor {
public:
    explicit Cititor(std::string_view t) : t_(t) {}

    Json document() {
        // A byte-order mark is no part of the drawing: editors on Windows add one.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        spatiu();
        Json v = valoare(0);
        spatiu();
        if (i_ != t_.size()) eroare();
        return v;
    }

private:
    static constexpr int ADANCIME_MAX = 512;

    [[noreturn]] void eroare() const {
        throw EroareFisier(tr("The file is not valid JSON (at byte {poz}).",
                              {{"poz", static_cast<long long>(i_)}}));
    }

    void spatiu() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }

    bool cuvant(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

    Json valoare(int adancime) {
        if (adancime > ADANCIME_MAX) eroare();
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
        std::unordered_map<std::string, size_t> poz;
        spatiu();
        if (i_ < t_.size() && t_[i_] == '}') {
            ++i_;
            return o;
        }
        while (true) {
            spatiu();
            if (i_ >= t_.size() || t_[i_] != '"') eroare();
            std::string k = text();
            spatiu();
            if (i_ >= t_.size() || t_[i_] != ':') eroare();
            ++i_;
            spatiu();
            Json v = valoare(adancime + 1);
            // A repeated key keeps its first place and takes the last value.
            if (auto it = poz.find(k); it != poz.end()) {
                (m.begin() + static_cast<std::ptrdiff_t>(it->second))->second = std::move(v);
            } else {
                poz.emplace(k, m.size());
                m.Container::emplace_back(std::move(k), std::move(v));
            }
            spatiu();
            if (i_ >= t_.size()) eroare();
            if (t_[i_] == ',') {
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
        auto cifre = [&] {
            size_t s = i_;
            while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9')
                ++i_;
            return i_ - s;
        };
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
        if (!real) {
            int64_t x = 0;
            if (auto r = std::from_chars(a, b, x); r.ec == std::errc() && r.ptr == b) return x;
            uint64_t u = 0;
            if (auto r = std::from_chars(a, b, u); r.ec == std::errc() && r.ptr == b) return u;
        }
        double d = 0;
        auto r = std::from_chars(a, b, d);
        if (r.ptr != b) eroare();
        if (r.ec == std::errc::result_out_of_range) {
            // Overflow goes to infinity and underflow to zero, as strtod does.
            d = std::strtod(std::string(a, b).c_str(), nullptr);
        }
        return d;
    }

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
        ++i_;
        std::string s;
        while (true) {
            if (i_ >= t_.size()) eroare();
            unsigned char c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return s;
            }
            if (c < 0x20) eroare();
            if (c >= 0x80) {
                size_t l = lungime_utf8(t_, i_);
                if (l == 0)
                    throw EroareFisier(tr("The file is not UTF-8 text (at byte {poz}).",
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

    std::string_view t_;
    size_t i_ = 0;
};

} // namespace

Json citeste_json(QByteArrayView text) {
    return Cititor(std::string_view(text.data(), static_cast<size_t>(text.size()))).document();
}

// ---------------------------------------------------------------------------
// Files

const char* capat_linie() {
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

Document citeste_fisier(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw EroareFisier(
            tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    QByteArray date = f.readAll();
    try {
        return Document::from_dict(DateDocument::din_json(citeste_json(date)));
    } catch (const Eroare& e) {
        throw EroareFisier(
            tr("Cannot read the drawing {cale}: {motiv}", {{"cale", cale}, {"motiv", e.mesaj()}}));
    }
}

void scrie_fisier(const Document& doc, const QString& cale) {
    QByteArray date = text_fisier(doc);
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(date) != date.size() || !f.commit())
        throw EroareFisier(
            tr("Cannot write {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
}

} // namespace model
