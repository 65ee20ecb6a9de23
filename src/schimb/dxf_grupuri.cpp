// The groups of a DXF file, ASCII or binary, and the text of its strings.

#include "limbi/limbi.h"
#include "schimb/dxf_intern.h"

#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dxf_io::intern {

namespace {

// The marker is 18 characters of name, CR, LF, 0x1A and the literal's own NUL, 22 bytes in all.
// The constructor compares every one of them, so this text and LUNG_SANTINELA must change
// together.
constexpr char SANTINELA[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr size_t LUNG_SANTINELA = 22; // the text above and its NUL

// '\n' is left out because lines are split at it. '\r' is in, so the CR of a CRLF ending falls off
// codes and numbers.
bool e_spatiu(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the same bytes, and a string of blanks only gives an empty view.
std::string_view taie(std::string_view s) {
    while (!s.empty() && e_spatiu(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && e_spatiu(s.back()))
        s.remove_suffix(1);
    return s;
}

// The kind of value a group code carries in a binary file.
enum class Valoare { TEXT, REAL, I16, I32, I64, BOOL, OCTETI, NICIUNA };

// The tests run upwards and each relies on the earlier ones having returned: 75 fails `c <= 59`
// and passes `c <= 79`, so it is I16. In a binary file the kind decides how many bytes the value
// takes, so one wrong row would put every later group out of step. A text file uses the result
// only to refuse codes that give NICIUNA.
Valoare valoare_cod(int c) {
    if (c < 0) return Valoare::NICIUNA;
    if (c <= 9) return Valoare::TEXT;
    if (c <= 59) return Valoare::REAL;
    if (c <= 79) return Valoare::I16;
    if (c <= 89) return Valoare::NICIUNA;
    if (c <= 99) return Valoare::I32;
    if (c == 100 || c == 101 || c == 102 || c == 105) return Valoare::TEXT;
    if (c < 110) return Valoare::NICIUNA;
    if (c <= 149) return Valoare::REAL;
    if (c < 160) return Valoare::NICIUNA;
    if (c <= 169) return Valoare::I64;
    if (c <= 179) return Valoare::I16;
    if (c < 210) return Valoare::NICIUNA;
    if (c <= 239) return Valoare::REAL;
    if (c < 270) return Valoare::NICIUNA;
    if (c <= 289) return Valoare::I16;
    if (c <= 299) return Valoare::BOOL;
    if (c <= 309) return Valoare::TEXT;
    if (c <= 319) return Valoare::OCTETI;
    if (c <= 369) return Valoare::TEXT;
    if (c <= 389) return Valoare::I16;
    if (c <= 399) return Valoare::TEXT;
    if (c <= 409) return Valoare::I16;
    if (c <= 419) return Valoare::TEXT;
    if (c <= 429) return Valoare::I32;
    if (c <= 439) return Valoare::TEXT;
    if (c <= 459) return Valoare::I32;
    if (c <= 469) return Valoare::REAL;
    if (c <= 481) return Valoare::TEXT;
    if (c == 999) return Valoare::TEXT;
    if (c < 1000) return Valoare::NICIUNA;
    if (c == 1004) return Valoare::OCTETI;
    if (c <= 1009) return Valoare::TEXT;
    if (c <= 1059) return Valoare::REAL;
    if (c <= 1070) return Valoare::I16;
    if (c == 1071) return Valoare::I32;
    return Valoare::NICIUNA;
}

// Values in the file have no alignment, hence memcpy and not a cast pointer. The caller must have
// checked that sizeof(T) bytes remain.
template <typename T> T citeste_le(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v; // the project builds for little-endian machines only
}

QString detaliu_cod() {
    return limbi::tr("bad group code");
}

} // namespace

// Declared [[noreturn]], and callers lean on that: they go on without a return or break after it.
void stricat(int64_t linie, const QString& detaliu) {
    throw model::EroareFisier(limbi::tr("The DXF file is damaged at line {n}: {detail}",
                                        {{"n", linie}, {"detail", detaliu}}));
}

EroarePreaMare::EroarePreaMare(const QString& nume, int64_t n)
    : model::EroareFisier(limbi::tr("{name} is too large to import: more than {n} shapes.",
                                    {{"name", nume}, {"n", n}})) {}

EroarePreaMare::EroarePreaMare(const QString& mesaj) : model::EroareFisier(mesaj) {}

EroarePreaMare EroarePreaMare::forme(const QString& nume, int64_t cate) {
    return EroarePreaMare(
        limbi::tr("{name} is too large to import: it holds {count} shapes, more than {n}.",
                  {{"name", nume}, {"count", cate}, {"n", MAX_FORME}}));
}

// With no usable count the message names only the limit.
EroarePreaMare EroarePreaMare::entitati(const QString& nume, int64_t cate) {
    if (cate <= 0)
        return EroarePreaMare(limbi::tr("{name} is too large to import: more than {n} entities.",
                                        {{"name", nume}, {"n", MAX_ENTITATI}}));
    return EroarePreaMare(
        limbi::tr("{name} is too large to import: it holds {count} entities, more than {n}.",
                  {{"name", nume}, {"count", cate}, {"n", MAX_ENTITATI}}));
}

EroarePreaMare EroarePreaMare::varfuri(const QString& nume) {
    return EroarePreaMare(limbi::tr("{name} is too large to import: more than {n} points.",
                                    {{"name", nume}, {"n", MAX_VARFURI}}));
}

// ---- groups ----

CititorGrupuri::CititorGrupuri(std::string_view date)
    : p_(date.data()), sfarsit_(date.data() + date.size()) {
    // The reader keeps pointers into `date`, and the text of each group is a view into it, so
    // those bytes must outlive both the reader and its groups.
    if (date.size() >= LUNG_SANTINELA &&
        std::memcmp(date.data(), SANTINELA, LUNG_SANTINELA) == 0) {
        binar_ = true;
        // After the marker, bytes 00 53 mean one-byte codes, while 00 00 53 mean two-byte codes.
        p_ += LUNG_SANTINELA;
        // The first group is (0, SECTION): one code byte is followed by its
        // text at once, two code bytes by a second zero.
        cod_un_octet_ = sfarsit_ - p_ >= 2 && p_[0] == 0 && p_[1] == 'S';
    } else if (date.size() >= 3 && std::memcmp(date.data(), "\xef\xbb\xbf", 3) == 0) {
        // Left in place, the byte order mark would stand before the first code, which accepts only
        // blanks and digits.
        p_ += 3;
    }
}

// There is one slot, so a second call before `urmator` replaces the first group. The line counter
// is not wound back, because the group carries its own line.
void CititorGrupuri::inapoi(const Grup& g) {
    inapoi_ = g;
    are_inapoi_ = true;
}

bool CititorGrupuri::urmator(Grup& g) {
    if (are_inapoi_) {
        are_inapoi_ = false;
        g = inapoi_;
        return true;
    }
    // A 999 comment is read in full, value included, before it is dropped, so the next pass starts
    // on a code.
    for (;;) {
        const bool are = binar_ ? urmator_binar(g) : urmator_text(g);
        if (!are) return false;
        if (g.cod != 999) return true;
    }
}

bool CititorGrupuri::urmator_text(Grup& g) {
    auto linie = [this](std::string_view& rand) {
        // Moves p_ past one line and counts it. A last line without '\n' ends at the end of the
        // data.
        const char* nl = static_cast<const char*>(
            std::memchr(p_, '\n', static_cast<size_t>(sfarsit_ - p_)));
        const char* capat = nl ? nl : sfarsit_;
        rand = std::string_view(p_, static_cast<size_t>(capat - p_));
        p_ = nl ? nl + 1 : sfarsit_;
        ++linie_;
    };
    if (p_ >= sfarsit_) return false;
    // Taken before the line is read, so it is the number of the code line; the value stands on la
    // + 1.
    const int64_t la = linie_;
    std::string_view rand;
    linie(rand);
    // The code: an integer between blanks, read by hand (it is every other line).
    const char* c = rand.data();
    const char* s = c + rand.size();
    while (c < s && e_spatiu(*c))
        ++c;
    // A blank code line is accepted only when nothing but blanks and line ends follow; anywhere
    // else the pairs of code and value would be out of step.
    if (c == s) {
        // Blank lines at the very end are no group.
        const char* q = p_;
        while (q < sfarsit_ && (e_spatiu(*q) || *q == '\n'))
            ++q;
        if (q == sfarsit_) {
            p_ = sfarsit_;
            return false;
        }
        stricat(la, detaliu_cod());
    }
    int cod = 0, cifre = 0;
    // Six digits cannot overflow an int. A seventh stays unread, so `c != s` below raises the
    // error; a minus sign ends the same way, with no digits counted.
    while (c < s && *c >= '0' && *c <= '9' && cifre < 6) {
        cod = cod * 10 + (*c++ - '0');
        ++cifre;
    }
    while (c < s && e_spatiu(*c))
        ++c;
    if (cifre == 0 || c != s || valoare_cod(cod) == Valoare::NICIUNA) stricat(la, detaliu_cod());
    // An empty value still needs its own line end: data that stops right after the code line has
    // no value at all.
    if (p_ >= sfarsit_) stricat(la + 1, limbi::tr("the value is missing"));
    std::string_view val;
    linie(val);
    // Only the CR of the line ending goes. Other blanks may belong to a text, so the readers of
    // numbers and `e_zero` trim for themselves.
    if (!val.empty() && val.back() == '\r') val.remove_suffix(1);
    g.cod = cod;
    g.linie = la;
    g.text = val;
    // `numar` is not set for a text value, so a reader of the group must look at `binar` first.
    g.binar = false;
    return true;
}

bool CititorGrupuri::urmator_binar(Grup& g) {
    if (p_ >= sfarsit_) return false;
    const int64_t la = linie_;
    linie_ += 2;
    // Has to run before each fixed-size read, since the reads themselves check nothing.
    auto cere = [&](ptrdiff_t n) {
        if (sfarsit_ - p_ < n) stricat(la, limbi::tr("the binary value is cut off"));
    };
    int cod;
    if (cod_un_octet_) {
        cod = static_cast<unsigned char>(*p_++);
        // 255 announces a longer code in the next two bytes: FF E8 03 is 1000. A negative one is
        // refused by `valoare_cod`.
        if (cod == 255) {
            cere(2);
            cod = citeste_le<int16_t>(p_);
            p_ += 2;
        }
    } else {
        cere(2);
        cod = citeste_le<uint16_t>(p_);
        p_ += 2;
    }
    g.cod = cod;
    g.linie = la;
    g.text = {};
    g.numar = 0;
    // The numeric kinds keep this. TEXT and OCTETI set it back to false, because their value lies
    // in `text`, as in a text file.
    g.binar = true;
    switch (valoare_cod(cod)) {
    case Valoare::NICIUNA:
        // Raises, so control does not run on into the TEXT case.
        stricat(la, detaliu_cod());
    case Valoare::TEXT: {
        // The text runs up to its NUL, which is consumed but not part of the value. With no NUL
        // left in the data the value counts as cut off.
        const char* z =
            static_cast<const char*>(std::memchr(p_, 0, static_cast<size_t>(sfarsit_ - p_)));
        if (!z) stricat(la, limbi::tr("the binary value is cut off"));
        g.text = std::string_view(p_, static_cast<size_t>(z - p_));
        g.binar = false;
        p_ = z + 1;
        break;
    }
    case Valoare::REAL:
        cere(8);
        g.numar = citeste_le<double>(p_);
        p_ += 8;
        break;
    case Valoare::I16:
        cere(2);
        g.numar = citeste_le<int16_t>(p_);
        p_ += 2;
        break;
    case Valoare::I32:
        cere(4);
        g.numar = citeste_le<int32_t>(p_);
        p_ += 4;
        break;
    case Valoare::I64:
        cere(8);
        // A double holds whole numbers exactly up to 2^53; larger ones are rounded here.
        g.numar = static_cast<double>(citeste_le<int64_t>(p_));
        p_ += 8;
        break;
    case Valoare::BOOL:
        cere(1);
        g.numar = static_cast<unsigned char>(*p_);
        p_ += 1;
        break;
    case Valoare::OCTETI: {
        cere(1);
        // One byte gives the length, 0 to 255, and that many raw bytes follow.
        const auto n = static_cast<unsigned char>(*p_++);
        cere(n);
        g.text = std::string_view(p_, n);
        g.binar = false;
        p_ += n;
        break;
    }
    }
    return true;
}

namespace {

// A numeric group's value, and what of it was lost.
uint8_t citeste_numar(const Grup& g, double& v) {
    v = g.numar;
    if (!g.binar) {
        std::string_view t = taie(g.text);
        // std::from_chars takes a leading minus but no plus.
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // Parsing stops at the first character that does not fit, so the end must be checked too:
        // "1.2.3" stops after "1.2" and is no number.
        const bool tot = !t.empty() && r.ptr == t.data() + t.size();
        if (r.ec == std::errc::result_out_of_range && tot) {
            // Too small for a double is 0; too large is beyond any limit.
            const size_t e = t.find_first_of("eE");
            v = 0;
            // "1e-400" is kept as 0 with nothing lost, while "1e400" reports DINCOLO.
            return e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-' ? 0 : DINCOLO;
        }
        if (r.ec != std::errc() || !tot) {
            v = 0;
            return NENUMAR;
        }
    }
    // "inf" and "nan" parse, and a binary file holds any bits.
    if (!std::isfinite(v)) {
        v = 0;
        return NENUMAR;
    }
    return std::fabs(v) <= 1e12 ? 0 : DINCOLO;
}

} // namespace

// The bit is added with OR, so one `pierdut` can gather the losses of many values; the caller has
// to start it at 0.
double numar(const Grup& g, uint8_t& pierdut) {
    double v = 0;
    if (const uint8_t p = citeste_numar(g, v)) {
        pierdut |= p;
        return 0;
    }
    return v;
}

int64_t intreg(const Grup& g, uint8_t& pierdut) {
    if (!g.binar) {
        std::string_view t = taie(g.text);
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        int64_t v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // "7" is taken here. "7.0" stops at the point and goes on to `numar`, as does a row of
        // digits too long for int64_t, which then reports DINCOLO.
        if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) {
            if (v <= 1000000000000LL && v >= -1000000000000LL) return v;
            pierdut |= DINCOLO;
            return 0;
        }
    }
    // Some writers put reals where integers belong.
    return static_cast<int64_t>(std::trunc(numar(g, pierdut)));
}

// Blanks around the text are ignored, but case counts.
bool e_zero(const Grup& g, std::string_view nume) {
    return g.cod == 0 && taie(g.text) == nume;
}

// ---- code pages ----

namespace {

struct Pagina {
    const char* dxf;
    const char* codec;
};

// $DWGCODEPAGE names to codecs.
constexpr Pagina PAGINI[] = {
    {"ANSI_874", "windows-874"},   {"ANSI_932", "Shift_JIS"},    {"ANSI_936", "GBK"},
    {"ANSI_949", "windows-949"},   {"ANSI_950", "Big5"},         {"ANSI_1250", "windows-1250"},
    {"ANSI_1251", "windows-1251"}, {"ANSI_1252", "windows-1252"}, {"ANSI_1253", "windows-1253"},
    {"ANSI_1254", "windows-1254"}, {"ANSI_1255", "windows-1255"}, {"ANSI_1256", "windows-1256"},
    {"ANSI_1257", "windows-1257"}, {"ANSI_1258", "windows-1258"}, {"ANSI_1361", "Johab"},
    {"DOS437", "IBM437"},          {"DOS737", "IBM737"},         {"DOS775", "IBM775"},
    {"DOS850", "IBM850"},          {"DOS852", "IBM852"},         {"DOS855", "IBM855"},
    {"DOS857", "IBM857"},          {"DOS860", "IBM860"},         {"DOS861", "IBM861"},
    {"DOS862", "IBM862"},          {"DOS863", "IBM863"},         {"DOS864", "IBM864"},
    {"DOS865", "IBM865"},          {"DOS866", "IBM866"},         {"DOS869", "IBM869"},
    {"DOS932", "Shift_JIS"},       {"BIG5", "Big5"},             {"GB2312", "GBK"},
    {"KSC5601", "windows-949"},    {"JOHAB", "Johab"},           {"MACINTOSH", "macintosh"},
};

// Compared with ==, which heeds case, so the "Johab" entries in PAGINI and CODEC_M must be spelled
// exactly like this.
const QString JOHAB = QStringLiteral("Johab");

// Johab's Hangul syllables by their three 5-bit parts; the symbols and
// Hanja move to their KS X 1001 rows and decode as EUC-KR.
QString din_johab(QByteArrayView b) {
    static const char16_t INITIALE[] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                        0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                        0x314a, 0x314b, 0x314c, 0x314d, 0x314e};
    static const char16_t FINALE[] = {0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137,
                                      0x3139, 0x313a, 0x313b, 0x313c, 0x313d, 0x313e, 0x313f,
                                      0x3140, 0x3141, 0,      0x3142, 0x3144, 0x3145, 0x3146,
                                      0x3147, 0x3148, 0x314a, 0x314b, 0x314c, 0x314d, 0x314e};
    // Index is the 5-bit vowel part: 0 to 20 is a vowel in Unicode order, -2 the filler for no
    // vowel, -1 an unused code.
    static const int MEDIALE[32] = {-1, -1, -2, 0,  1,  2,  3,  4,  -1, -1, 5,  6,  7,  8,  9,  10,
                                    -1, -1, 11, 12, 13, 14, 15, 16, -1, -1, 17, 18, 19, 20, -1, -1};
    QStringDecoder euc("EUC-KR", QStringConverter::Flag::Stateless);
    QString r;
    r.reserve(b.size());
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto b1 = static_cast<unsigned char>(b[i]);
        if (b1 < 0x80) {
            r += QChar(b1);
            continue;
        }
        // A lead byte with nothing after it gives one U+FFFD.
        if (i + 1 >= b.size()) {
            r += QChar::ReplacementCharacter;
            break;
        }
        const auto b2 = static_cast<unsigned char>(b[++i]);
        const int c = (b1 << 8) | b2;
        if (b1 >= 0x84 && b1 <= 0xd3) {
            // The top bit marks a two-byte character, then come 5 bits each for initial, vowel and
            // final. 0x8861 splits into 2, 3, 1.
            const int ini = (c >> 10) & 31, med = (c >> 5) & 31, fin = c & 31;
            const int m = MEDIALE[med];
            // 1 means no final and 18 is unused, so the numbers close up around it: 17 gives 16
            // and 19 gives 17.
            const int f = fin == 1 ? 0 : fin >= 2 && fin <= 17 ? fin - 1 : fin >= 19 && fin <= 29 ? fin - 2 : -1;
            if (ini >= 2 && ini <= 20 && m >= 0 && f >= 0) {
                // Unicode orders syllables by initial, then 21 vowels, then 28 finals. 0x8861
                // gives U+AC00 and 0x8862, with final 2, U+AC01; the last combination is U+D7A3.
                r += QChar(static_cast<char16_t>(0xac00 + ((ini - 2) * 21 + m) * 28 + f));
            } else if (ini == 1 && m == -2 && fin == 1) {
                // All three parts are fillers, which is the wide space. The next three branches
                // handle a single letter with fillers in the other two places.
                r += QChar(0x3000);
            } else if (ini >= 2 && ini <= 20 && m == -2 && fin == 1) {
                r += QChar(INITIALE[ini - 2]);
            } else if (ini == 1 && m >= 0 && fin == 1) {
                r += QChar(static_cast<char16_t>(0x314f + m));
            } else if (ini == 1 && m == -2 && fin >= 2 && fin <= 29 && FINALE[fin - 2]) {
                // The 0 in FINALE stands at the unused final 18 and sends it to the replacement
                // character.
                r += QChar(FINALE[fin - 2]);
            } else {
                r += QChar::ReplacementCharacter;
            }
            continue;
        }
        if ((b1 >= 0xd9 && b1 <= 0xde) || (b1 >= 0xe0 && b1 <= 0xf9)) {
            // Each lead byte covers two rows of 94, and the second byte chooses between them: D9
            // 31 is row 0x21, cell 0x21, while D9 A1 is row 0x22, cell 0x21.
            int k1 = b1 <= 0xde ? (b1 - 0xd9) * 2 + 0x21 : (b1 - 0xe0) * 2 + 0x4a, k2 = -1;
            if (b2 >= 0x31 && b2 <= 0x7e)
                k2 = b2 - 0x31 + 0x21;
            else if (b2 >= 0x91 && b2 <= 0xa0)
                k2 = b2 - 0x91 + 0x6f;
            else if (b2 >= 0xa1 && b2 <= 0xfe) {
                ++k1;
                k2 = b2 - 0xa1 + 0x21;
            }
            if (k2 >= 0) {
                // EUC-KR is the row and cell with their high bits set, so D9 31 is decoded as A1
                // A1.
                const char ks[2] = {static_cast<char>(k1 | 0x80), static_cast<char>(k2 | 0x80)};
                r += euc.decode(QByteArrayView(ks, 2));
                continue;
            }
        }
        // A bad pair costs its first byte; a plain character after it stays.
        r += QChar::ReplacementCharacter;
        // Steps back so that the loop reads the ASCII byte again as a character of its own.
        if (b2 < 0x80) --i;
    }
    return r;
}

bool ascii(QByteArrayView b) {
    for (const char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A decoder that holds back an unfinished character at the end drops it:
// a NUL after the bytes finishes it as a bad pair. Some codecs put U+001A
// in place of a bad byte.
QString cu_capat(QStringDecoder& d, QByteArrayView b) {
    QByteArray x(b.data(), b.size());
    x.append('\0');
    QString r = d.decode(x);
    // The NUL is still there only if the decoder did not use it up to close an unfinished
    // character.
    if (r.endsWith(QChar(0))) r.chop(1);
    // Done only when the input has no 0x1A of its own, since afterwards the two could not be told
    // apart.
    if (!b.contains('\x1a')) r.replace(QChar(0x1a), QChar::ReplacementCharacter);
    return r;
}

} // namespace

QString codec_pagina(const QString& pagina) {
    const QString p = pagina.trimmed();
    for (const Pagina& x : PAGINI)
        if (p.compare(QLatin1String(x.dxf), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(x.codec);
    return QStringLiteral("windows-1252");
}

QString decodeaza(const QString& codec, QByteArrayView octeti) {
    // ASCII bytes stand for themselves whatever the codec, which spares the decoder for most plain
    // names and numbers.
    if (ascii(octeti)) return QString::fromLatin1(octeti);
    if (codec == JOHAB) return din_johab(octeti);
    if (codec.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(octeti);
    QStringDecoder d(codec.toLatin1().constData(), QStringConverter::Flag::Stateless);
    // Which codecs exist depends on how Qt was built, so a name from PAGINI may have no decoder.
    if (!d.isValid()) d = QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
    return cu_capat(d, octeti);
}

// Gives nothing for an unavailable codec as well, where `decodeaza` would fall back to
// windows-1252.
std::optional<QString> decodeaza_strict(const QString& codec, QByteArrayView octeti) {
    if (codec == JOHAB) {
        QString r = din_johab(octeti);
        // `din_johab` reports a bad byte only through U+FFFD, so that character is the test.
        if (r.contains(QChar::ReplacementCharacter)) return std::nullopt;
        return r;
    }
    QStringDecoder d(codec.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!d.isValid()) return std::nullopt;
    QString r = d.decode(octeti);
    if (d.hasError()) return std::nullopt;
    return r;
}

// ---- escapes and MTEXT ----

namespace {

int hexa(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// The number of four hexadecimal digits at s[i], or -1.
int patru_hexa(const QString& s, qsizetype i) {
    if (i + 4 > s.size()) return -1;
    int v = 0;
    for (qsizetype k = 0; k < 4; ++k) {
        const int h = hexa(s[i + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// The codecs of \M+n, n = 1..5.
const char* const CODEC_M[] = {"Shift_JIS", "Big5", "windows-949", "Johab", "GBK"};

} // namespace

QString escape_unicode(const QString& s) {
    if (!s.contains(u'\\')) return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape that proves incomplete falls through to the end of the loop body, and its
        // backslash is copied like any other character.
        if (s[i] == u'\\' && i + 2 < s.size() && s[i + 2] == u'+') {
            const QChar k = s[i + 1].toUpper();
            if (k == u'U') {
                const int v = patru_hexa(s, i + 3);
                if (v >= 0) {
                    // One UTF-16 unit is added, so a character beyond U+FFFF comes out whole when
                    // its two surrogates are written as two escapes in a row.
                    r += QChar(static_cast<char16_t>(v));
                    // \U+0041 has seven characters; the loop's own ++i is the seventh.
                    i += 6;
                    continue;
                }
            } else if (k == u'M' && i + 3 < s.size()) {
                const int n = s[i + 3].unicode() - '0';
                const int v = patru_hexa(s, i + 4);
                if (n >= 1 && n <= 5 && v >= 0) {
                    // The four digits are two bytes, high one first: \M+182A0 picks Shift_JIS and
                    // the bytes 82 A0, which give U+3042.
                    const char b[2] = {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
                    r += decodeaza(QString::fromLatin1(CODEC_M[n - 1]), QByteArrayView(b, 2));
                    i += 7;
                    continue;
                }
            }
        }
        r += s[i];
    }
    return r;
}

QString mtext_simplu(const QString& s) {
    QString r;
    r.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        // Bare braces only group formatting; escaped ones are kept in the switch below.
        if (c == u'{' || c == u'}') continue;
        // A backslash that ends the string has no code after it and stays as text.
        if (c != u'\\' || i + 1 >= n) {
            r += c;
            continue;
        }
        const QChar k = s[++i];
        switch (k.unicode()) {
        case 'P':
        case 'N':
            r += u'\n';
            break;
        case '~':
            r += QChar(0x00a0);
            break;
        case '\\':
        case '{':
        case '}':
            r += k;
            break;
        // These codes take no value, so only the letter is dropped. In the default case they would
        // swallow text up to the next ';'.
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'X':
            break;
        case 'S': {
            // A stacked fraction up to its ';': a^b, a/b and a#b read as a/b.
            const qsizetype sf = s.indexOf(u';', i + 1);
            const QString t = s.mid(i + 1, (sf < 0 ? n : sf) - i - 1);
            qsizetype sep = -1;
            // The first separator not preceded by a backslash splits the fraction: \S+0.1^-0.2;
            // reads as +0.1/-0.2.
            for (qsizetype j = 0; j < t.size() && sep < 0; ++j)
                if ((t[j] == u'^' || t[j] == u'/' || t[j] == u'#') && (j == 0 || t[j - 1] != u'\\'))
                    sep = j;
            if (sep < 0)
                r += t;
            else
                r += t.left(sep) + u'/' + t.mid(sep + 1);
            // Leaves `i` on the ';' for the loop to step over. Without a ';' the rest of the
            // string was the fraction and the loop ends.
            i = sf < 0 ? n : sf;
            break;
        }
        default: {
            // A code with a value runs up to its ';'.
            const qsizetype sf = s.indexOf(u';', i + 1);
            // \H2.5;A leaves just A. If no ';' follows, the rest of the string is dropped.
            i = sf < 0 ? n : sf;
            break;
        }
        }
    }
    return r;
}

// ---- the decoder of one file ----

Decodor::Decodor()
    : codec_(QStringLiteral("windows-1252")),
      decodor_("windows-1252", QStringConverter::Flag::Stateless) {}

void Decodor::seteaza(const QString& versiune, const QString& pagina) {
    // A plain string comparison, which suits version names of equal length: AC1015 sorts before
    // AC1021. An empty version sorts first and so uses the code page.
    utf8_ = versiune >= QStringLiteral("AC1021");
    codec_ = utf8_ ? QStringLiteral("UTF-8") : codec_pagina(pagina);
    // For UTF-8 and Johab `decodor_` keeps its earlier codec, which does no harm because `bruta`
    // tests for both before using it.
    if (codec_ != JOHAB && !utf8_) {
        decodor_ =
            QStringDecoder(codec_.toLatin1().constData(), QStringConverter::Flag::Stateless);
        if (!decodor_.isValid())
            decodor_ = QStringDecoder("windows-1252", QStringConverter::Flag::Stateless);
    }
    // Remembered names were decoded with the former encoding. `recente_` points into this map, so
    // the two must be emptied together, and references that `nume` returned earlier end here.
    nume_.clear();
    recente_ = {};
}

// Makes the same choices as `decodeaza`, but with a decoder built once per file. It is stateless,
// so one string leaves nothing behind for the next.
QString Decodor::bruta(std::string_view o) {
    const QByteArrayView b(o.data(), static_cast<qsizetype>(o.size()));
    if (ascii(b)) return QString::fromLatin1(b);
    if (utf8_) return QString::fromUtf8(b);
    if (codec_ == JOHAB) return din_johab(b);
    return cu_capat(decodor_, b);
}

QString Decodor::text(std::string_view octeti) {
    // Escapes are looked for after decoding, because the second byte of a Shift_JIS or Big5
    // character can be 0x5C, the code of a backslash.
    return escape_unicode(bruta(octeti));
}

const QString& Decodor::nume(std::string_view octeti) {
    // Type and layer names alternate: the last few are compared first.
    for (const auto* r : recente_)
        if (r && r->first == octeti) return r->second;
    // The transparent hash lets the map be searched with the view itself; a std::string is made
    // only for a new name.
    auto it = nume_.find(octeti);
    if (it == nume_.end()) it = nume_.emplace(std::string(octeti), text(octeti)).first;
    // Replaces the oldest of the four entries. The pointers stay good as the map grows, since
    // std::unordered_map does not move its elements on a rehash.
    recente_[urmatorul_++ % 4] = &*it;
    return it->second;
}

} // namespace dxf_io::intern
