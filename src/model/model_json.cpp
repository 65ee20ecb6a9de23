/*
 * Turns JSON values and whole drawings into UTF-8 text, reads such text back, and moves both to
 * and from disk. One writer walks the value and tracks separators, line ends and indentation,
 * while a growing buffer below it collects the bytes and finally becomes the result. A document's
 * top level is walked in its own member order, and a null under certain keys marks where a
 * separately held list is streamed in. Shapes come either from prepared entries or straight from
 * their fields, and both ways must give the same members. Reading checks the bytes before parsing
 * and the numbers after it; file failures surface as EroareFisier.
 */
#include "model/model.h"
#include "model/model_cititor.h"
#include "model/model_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

namespace model {

using limbi::tr;
using namespace intern;

// ---------------------------------------------------------------------------
// The JSON layout

namespace {

// The output grows in one buffer that becomes the result without a copy.
class Tampon {
public:
    // Starts at 64 KiB, so small texts never grow it. `p_` and `sf_` point into the storage of
    // `b_`: whatever resizes `b_` must set both again, as `creste` does.
    Tampon() {
        b_.resize(1 << 16);
        p_ = b_.data();
        sf_ = p_ + b_.size();
    }

    // Makes sure that `n` bytes can be written at `p_`. It may move the storage, so a pointer from
    // `loc()` must be taken after this call, not before.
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
    // Checks nothing: the bytes must have been reserved by `asigura` and already written.
    void avans(size_t n) { p_ += n; }

    // Cuts the unused tail and gives the buffer away, so it is the last call on this object.
    QByteArray rezultat() {
        b_.truncate(p_ - b_.data());
        p_ = sf_ = nullptr;
        return std::move(b_);
    }

private:
    // At least doubles, which keeps the total copying in proportion to the output. With 65536
    // bytes of which 65530 are used, a need of 100 gives 131072, while a need of 200000 gives
    // 265530. Kept out of line so that `asigura` stays small where it is inlined.
    [[gnu::noinline]] void creste(size_t n) {
        // Taken before the resize, which may move the bytes and leave `p_` pointing at the old
        // place.
        const qsizetype folosit = p_ - b_.data();
        b_.resize(std::max<qsizetype>(b_.size() * 2, folosit + static_cast<qsizetype>(n)));
        p_ = b_.data() + folosit;
        sf_ = b_.data() + b_.size();
    }

    QByteArray b_;
    char* p_ = nullptr;
    char* sf_ = nullptr;
};

// Writes JSON as a sequence of calls: `deschide`, then `membru` or `element` before each item,
// then `inchide`. One flag, `primul_`, serves all nesting depths, so a container must be closed
// before its parent goes on. The level passed along is the indentation, one blank per level.
class Scriitor {
public:
    // Keeps the pointer, not the characters: `capat` must outlive the writer.
    explicit Scriitor(const char* capat) : capat_(capat), lung_capat_(std::strlen(capat)) {}
    // One line, ", " between items; with `ascii` every character beyond ASCII as \u escapes.
    struct PeOLinie {
        // When false, valid UTF-8 goes out as it is.
        bool ascii;
    };
    // With `o_linie_` set, `linie` is not called, so the empty line end is of no consequence.
    explicit Scriitor(PeOLinie l)
        : capat_(""), lung_capat_(0), o_linie_(true), ascii_(l.ascii), sep_(", ") {}
    // One line without a blank outside texts: "," between items, ":" after a key.
    explicit Scriitor(Compact)
        : capat_(""), lung_capat_(0), o_linie_(true), sep_(","), sep_cheie_(":") {}

    // Recurses once per nesting depth. `nivel` is the indentation of the line the value starts on;
    // its items go one deeper and its closing bracket returns to it.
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
        // Kinds without a JSON form of their own, binary among them, end up as null too.
        default:
            o_.pune("null");
            break;
        }
    }

    // A container opens; true until its first member or element is written.
    bool deschide(char c) {
        // The result is the same for every call; whether something was written is told by
        // `primul_`, which `element` and `inchide` read.
        o_.pune(c);
        primul_ = true;
        return true;
    }
    // The separator, the line and the key of the next member.
    void membru(int nivel, std::string_view cheie) {
        element(nivel);
        text(cheie);
        o_.pune(sep_cheie_);
    }
    void membru(int nivel, const char* cheie) { membru(nivel, std::string_view(cheie)); }
    // Must come before each item, as it places the comma after the previous one. The first item
    // after a bracket gets a new line but no comma.
    void element(int nivel) {
        if (!primul_) {
            if (sep_.size() == 1)
                o_.pune(sep_[0]);
            else
                o_.pune(sep_);
        }
        primul_ = false;
        if (!o_linie_) linie(nivel);
    }
    // An empty container closes on its own line.
    void inchide(char c, int nivel, bool) {
        // `primul_` still true means that nothing came since the opening bracket, which gives {}
        // or [] without a line between.
        if (!primul_ && !o_linie_) linie(nivel);
        // The closed container is itself an item of its parent, whose next item therefore needs a
        // separator.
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
    // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters, so 24
    // bytes suffice and the result of `to_chars` needs no check.
    template <class I> void intreg(I x) {
        o_.asigura(24);
        char* p = o_.loc();
        const auto r = std::to_chars(p, p + 24, x);
        o_.avans(static_cast<size_t>(r.ptr - p));
    }
    void logic(bool b) { o_.pune(b ? std::string_view("true") : std::string_view("false")); }

    // Takes any bytes and gives valid UTF-8: each byte that starts no valid sequence becomes
    // U+FFFD and the reading resumes at the next byte. The reserve covers a text without escapes;
    // longer output grows in `pune`.
    void text(std::string_view s) {
        o_.asigura(s.size() + 2);
        o_.pune('"');
        size_t i = 0;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                size_t l = lungime_utf8(s, i);
                if (ascii_) {
                    // The replacement is escaped as well, so the output stays pure ASCII even for
                    // broken input.
                    escape(l == 0 ? std::string_view("\xEF\xBF\xBD") : s.substr(i, l));
                    i += l == 0 ? 1 : l;
                } else if (l == 0) {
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
        // Works in the reserved space and counts the bytes with `avans` only once it is known that
        // they stand. A text such as ab"c stops at i = 2 with three bytes written, the opening
        // quote included; the rest then goes through `caracter`.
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
        // The bytes written so far were not counted, so the conversion starts again at the same
        // place and overwrites them.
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
        // Members at their default are left out below, to keep the file small and equal to the
        // entry built elsewhere. A new field must be added in both places, in the same order.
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
            // The keys here are QString, which `membru` does not take, so its three steps are
            // written out.
            for (const auto& [k, v] : f.campuri) {
                element(m + 1);
                text(k);
                o_.pune(sep_cheie_);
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
                o_.pune(sep_cheie_);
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
        // Unlike `umplere` above, an empty text is written here: set but empty is kept apart from
        // not set.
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
        // Zero is treated as not set.
        if (f.grosime && *f.grosime != 0.0) {
            membru(m, "grosime");
            numar(*f.grosime);
        }
        // Full opacity is left out. A NaN compares false and is left out as well.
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
            // The turn is reduced before the test, so 4 quarter turns are left out like 0, and 5
            // are written as 1. Turn and mirroring are written just for a shape that has a
            // picture.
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

    // Most items are held numbers: their digits go straight into the
    // output, as no digit needs escaping.
    void puncte(const PuncteText& p, int nivel) {
        // Writes a list of points, each a list of texts: even a number stands between quotes,
        // which keeps the digits as they were given.
        const bool g = deschide('[');
        for (const PunctText& pt : p) {
            element(nivel + 1);
            const bool h = deschide('[');
            const qsizetype n = pt.size();
            for (qsizetype k = 0; k < n; ++k) {
                element(nivel + 2);
                // 64 bytes for the digits, as `pune_cifre_punct` requires, and two for the quotes.
                // The digits go in at d + 1, so 12.5 gives c = 4, quotes at d[0] and d[5], and an
                // advance of 6.
                o_.asigura(66);
                char* d = o_.loc();
                if (const size_t c = pune_cifre_punct(pt, k, d + 1)) {
                    d[0] = '"';
                    d[c + 1] = '"';
                    o_.avans(c + 2);
                } else {
                    // A count of 0 means that the item is no held number, or one needing the
                    // general way; nothing was counted, so its text is written over the same
                    // place.
                    text(pt.at(k));
                }
            }
            inchide(']', nivel + 1, h);
        }
        inchide(']', nivel, g);
    }

    // One UTF-8 sequence as \uXXXX, in surrogate pairs beyond the first plane.
    void escape(std::string_view u8) {
        const QString q = QString::fromUtf8(u8.data(), static_cast<qsizetype>(u8.size()));
        static const char hex[] = "0123456789abcdef";
        for (const QChar ch : q) {
            const char16_t u = ch.unicode();
            const char e[6] = {
                '\\',       'u', hex[(u >> 12) & 15], hex[(u >> 8) & 15], hex[(u >> 4) & 15],
                hex[u & 15]};
            o_.pune(std::string_view(e, 6));
        }
    }

    void linie(int nivel) {
        const size_t n = lung_capat_ + static_cast<size_t>(nivel);
        // The fixed copies write more than the line needs: up to 2 + 32 bytes even at level 0. The
        // extra 32 hold that surplus, which later output overwrites because only `n` bytes are
        // counted.
        o_.asigura(n + 32);
        char* p = o_.loc();
        if (lung_capat_ >= 1 && lung_capat_ <= 2 && nivel <= 32) {
            // A line's few bytes in fixed-size copies, which need no call;
            // a one-byte end of line copies its terminator too.
            static constexpr char spatii[33] = "                                ";
            std::memcpy(p, capat_, 2);
            // Must follow the copy of the line end, since with a one-byte end it covers the
            // terminator copied along with it.
            std::memcpy(p + lung_capat_, spatii, 32);
        } else {
            std::memcpy(p, capat_, lung_capat_);
            std::memset(p + lung_capat_, ' ', static_cast<size_t>(nivel));
        }
        o_.avans(n);
    }

    // Borrowed from the caller, with its length measured once.
    const char* capat_;
    size_t lung_capat_;
    Tampon o_;
    // True between an opening bracket and the first item after it.
    bool primul_ = false;
    bool o_linie_ = false;
    bool ascii_ = false;
    // In the layout with lines the line end follows the comma, so no blank is needed here.
    std::string_view sep_ = ",";
    std::string_view sep_cheie_ = ": ";
};

// The drawing's top level with the shape list written by `forme`.
template <class Forme>
QByteArray scrie_document(Scriitor&& s, const DateDocument& d, const Forme& forme) {
    // `forme` is called with the writer placed right after its key, and must write exactly one
    // complete value there, indented as a member of level 1.
    const bool gol = s.deschide('{');
    for (auto it = d.obiect.begin(); it != d.obiect.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        s.membru(1, k);
        // Null is the marker for a list held outside `obiect`. If the key holds a real value, that
        // value is written as it is by the last branch, and so is a null under other keys.
        if (k == "forme" && v.is_null()) {
            forme(s);
        } else if (k == "imagini" && v.is_null()) {
            const bool g = s.deschide('[');
            for (const ImagineFundal& img : d.imagini) {
                s.element(2);
                const bool gi = s.deschide('{');
                for (auto m = img.membri.begin(); m != img.membri.end(); ++m) {
                    s.membru(3, m.key());
                    // The same marker one step down: the picture's bytes are held apart in
                    // `img.date` and take the place of the null, so its members keep their order.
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
                // The converted key is a temporary that lives until the end of this call, which is
                // long enough because `text` copies it into the output.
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

// `capat` stands between lines; none follows the last bracket.
QByteArray scrie_json(const Json& j, const char* capat) {
    Scriitor s(capat);
    s.valoare(j, 0);
    return s.rezultat();
}

QByteArray scrie_json_linie(const Json& j, bool ascii) {
    Scriitor s(Scriitor::PeOLinie{ascii});
    s.valoare(j, 0);
    return s.rezultat();
}

namespace {

void forme_din_intrari(Scriitor& s, const DateDocument& d) {
    const bool g = s.deschide('[');
    for (const Intrare& e : d.forme) {
        // Level 2, because the list is itself a member at level 1 of the top object.
        s.element(2);
        s.valoare(e->json(), 2);
    }
    s.inchide(']', 1, g);
}

} // namespace

QByteArray scrie_json(const DateDocument& d, const char* capat) {
    return scrie_document(Scriitor(capat), d, [&](Scriitor& s) { forme_din_intrari(s, d); });
}

QByteArray scrie_json(const Json& j, Compact c) {
    Scriitor s(c);
    s.valoare(j, 0);
    return s.rezultat();
}

QByteArray scrie_json(const DateDocument& d, Compact c) {
    return scrie_document(Scriitor(c), d, [&](Scriitor& s) { forme_din_intrari(s, d); });
}

// The shapes are written from their fields, not from entries built first.
template <class S> QByteArray text_desen(S&& scriitor, const Document& doc) {
    // `doc.scrie({})` supplies the top-level members; the temporary lives until `scrie_document`
    // returns. The shape list comes from the callback, which is used where "forme" is null.
    return scrie_document(std::forward<S>(scriitor), doc.scrie({}), [&](Scriitor& s) {
        const bool g = s.deschide('[');
        for (const FormaPtr& f : doc.forme) {
            // Skipped before `element`, so that a shape left out leaves no comma behind.
            if (setat(f->copie_de)) continue;
            s.element(2);
            s.forma(*f, 2);
        }
        s.inchide(']', 1, g);
    });
}

QByteArray text_fisier(const Document& doc) {
    return text_desen(Scriitor(capat_linie()), doc);
}

QByteArray text_fisier(const Document& doc, const char* capat) {
    return text_desen(Scriitor(capat), doc);
}

QByteArray text_fisier(const Document& doc, Compact c) {
    return text_desen(Scriitor(c), doc);
}

// ---------------------------------------------------------------------------
// Reading JSON

Json citeste_json(QByteArrayView text) {
    return Cititor(std::string_view(text.data(), static_cast<size_t>(text.size()))).document();
}

// Integers are finite by nature, so just the floating values at any depth are tested. Needed
// because the writer's NaN and Infinity are accepted back by the ordinary reader.
bool numere_finite(const Json& v) {
    switch (v.type()) {
    case Json::value_t::number_float:
        return std::isfinite(v.get<double>());
    case Json::value_t::object:
    case Json::value_t::array:
        for (const Json& e : v)
            if (!numere_finite(e)) return false;
        return true;
    default:
        return true;
    }
}

Json citeste_json_strict(QByteArrayView text) {
    // Tested on the raw bytes first: a byte-order mark is valid UTF-8, so the decoder would not
    // report it.
    if (text.startsWith("\xEF\xBB\xBF"))
        throw EroareFisier(tr("The file begins with a byte-order mark."));
    // The decoder converts lazily, when its result becomes a QString, so the discarded string is
    // what makes `hasError` meaningful. Stateless makes a sequence cut off at the end an error
    // instead of a remainder kept for a next call.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(dec.decode(text));
    if (dec.hasError()) throw EroareFisier(tr("The file is not valid UTF-8 text."));
    Json j = citeste_json(text);
    if (!numere_finite(j)) throw EroareFisier(tr("The file holds a number that is not finite."));
    return j;
}

// ---------------------------------------------------------------------------
// Files

QByteArray citeste_octeti(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw EroareFisier(
            tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    QByteArray date = f.readAll();
    // `readAll` returns what it got even when the read fails midway, so the error must be asked
    // for, or a cut file would pass as whole.
    if (f.error() != QFileDevice::NoError)
        throw EroareFisier(
            tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    return date;
}

void scrie_octeti(const QString& cale, const QByteArray& date) {
    // Unbuffered: a buffered write that fails at the flush inside commit() (a
    // full disk) goes unreported and leaves a cut file in place of the old one.
    QSaveFile f(cale);
    // The order matters: a failed or short write skips `commit`, and the QSaveFile then drops its
    // temporary file and leaves the old one untouched. Without the Text flag the line ends reach
    // the disk as they are in `date`.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(date) != date.size() ||
        !f.commit())
        throw EroareFisier(
            tr("Cannot write {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
}

const char* capat_linie() {
#ifdef Q_OS_WIN
    return "\r\n";
#else
    return "\n";
#endif
}

Document citeste_fisier(const QString& cale) {
    // Outside the try: its errors already name the path, and would otherwise be wrapped in a
    // second message.
    const QByteArray date = citeste_octeti(cale);
    try {
        return citeste_text(date);
    } catch (const Eroare& e) {
        throw EroareFisier(
            tr("Cannot read the drawing {cale}: {motiv}", {{"cale", cale}, {"motiv", e.mesaj()}}));
    }
}

void scrie_fisier(const Document& doc, const QString& cale) {
    // The whole text is built before the file is opened, so an exception while writing the JSON
    // leaves the existing file alone.
    scrie_octeti(cale, text_fisier(doc));
}

} // namespace model
