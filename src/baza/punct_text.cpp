/*
 * Decides whether an item's text can be held as a double, and makes that text again on demand.
 * Appending tries the number form for the first three items, and what does not fit goes to a
 * shared list holding only the text items, in order. Reading takes the two-bit form of an item and
 * either formats the double or finds its place in that list. Edits in the middle go through a
 * plain list and a full rebuild, because an item's form depends on its position. Equality and
 * hashing work on the held forms, which relies on equal texts at one position being held alike.
 */
#include "baza/punct_text.h"

#include "baza/numere.h"

#include <QHashFunctions>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace punct_text {

namespace {

// Past the longest text of a double written out without an exponent
// (about 330 characters for the smallest subnormal).
constexpr qsizetype LUNGIME_MAX = 400;

} // namespace

// `v` is written only when the result is 1 or 2; on 0 the caller's value is untouched.
int fel_numar(QStringView t, double& v) {
    const qsizetype n = t.size();
    // The length limit also bounds the copy into `buf` below.
    if (n == 0 || n > LUNGIME_MAX) return 0;
    const char16_t c0 = t[0].unicode();
    if (!((c0 >= u'0' && c0 <= u'9') || c0 == u'-')) return 0;
    char buf[LUNGIME_MAX];
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = t[k].unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e'))
            return 0;
        buf[k] = static_cast<char>(c);
    }
    double x = 0;
    const auto [fin, ec] = std::from_chars(buf, buf + n, x);
    // from_chars stops at the first character it cannot use, so "1-2" parses as 1 and is turned
    // down here because `fin` is short of the end.
    if (ec != std::errc() || fin != buf + n || !std::isfinite(x)) return 0;
    char out[LUNGIME_MAX + 8];
    const auto r = std::to_chars(out, out + sizeof out, x, std::chars_format::fixed);
    // Only an exact round trip counts: "1.50" reads as 1.5, which is written "1.5", so the lengths
    // differ and the item stays a text.
    if (r.ec == std::errc() && r.ptr - out == n &&
        std::memcmp(out, buf, static_cast<size_t>(n)) == 0) {
        v = x;
        return 1;
    }
    // A repr text that the fixed layout did not match ends in ".0" or has an exponent, so other
    // texts skip the costlier call. "2.0" fails above against "2" and matches here, giving 2.
    const bool poate_repr = (n >= 3 && buf[n - 2] == '.' && buf[n - 1] == '0') ||
                            std::memchr(buf, 'e', static_cast<size_t>(n)) != nullptr;
    if (poate_repr) {
        const std::string s = numere::repr(x);
        if (static_cast<qsizetype>(s.size()) == n &&
            std::memcmp(s.data(), buf, static_cast<size_t>(n)) == 0) {
            v = x;
            return 2;
        }
    }
    return 0;
}

namespace {

// The texts of the whole numbers below this, which most items are (every
// straight bulge is "0"), kept once: an item read as one of them makes no
// text of its own.
constexpr int INTREGI = 10000;

struct Intregi {
    char16_t t[INTREGI][4];
    quint8 n[INTREGI];
};

// Built once, at first use, under the thread-safe initialisation of a local static. It is never
// freed, because strings handed out by text_numar point straight into it.
const Intregi& intregi() {
    static const Intregi* const p = [] {
        auto* r = new Intregi;
        for (int i = 0; i < INTREGI; ++i) {
            char b[8];
            const auto e = std::to_chars(b, b + sizeof b, i);
            r->n[i] = static_cast<quint8>(e.ptr - b);
            for (int k = 0; k < r->n[i]; ++k)
                r->t[i][k] = static_cast<char16_t>(b[k]);
        }
        return r;
    }();
    return *p;
}

} // namespace

QString text_numar(double v, int fel) {
    if (fel == 2) return numere::reprQ(v);
    // Negative zero passes `v >= 0`, so the sign bit is tested too; without that "-0" would come
    // back as "0".
    if (v >= 0 && v < INTREGI && !std::signbit(v) && v == std::trunc(v)) {
        const Intregi& t = intregi();
        const int i = static_cast<int>(v);
        return QString::fromRawData(reinterpret_cast<const QChar*>(t.t[i]), t.n[i]);
    }
    char out[LUNGIME_MAX + 8];
    const auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::fixed);
    return QString::fromLatin1(out, r.ptr - out);
}

} // namespace punct_text

PunctText::PunctText(const QStringList& l) {
    for (const QString& s : l)
        append(s);
}

PunctText::PunctText(std::initializer_list<QString> l) {
    for (const QString& s : l)
        append(s);
}

// Counts the text items before `i`, since numbers take no place in the list. For "1", "a", "2",
// "b", item 3 has one text among the first three, so it is at position 1.
qsizetype PunctText::loc_text(qsizetype i) const {
    qsizetype k = 0;
    const qsizetype capat = i < NUMERE ? i : NUMERE;
    for (qsizetype j = 0; j < capat; ++j)
        if (fel(j) == FEL_TEXT) ++k;
    return i < NUMERE ? k : k + (i - NUMERE);
}

QString PunctText::at(qsizetype i) const {
    Q_ASSERT(i >= 0 && i < n_);
    if (const quint8 f = fel(i)) return punct_text::text_numar(nr_[i], f);
    return texte_.constData()->l.at(loc_text(i));
}

QString PunctText::value(qsizetype i, const QString& implicit) const {
    return i >= 0 && i < n_ ? at(i) : implicit;
}

void PunctText::append(const QString& s) {
    if (n_ < NUMERE) {
        double v = 0;
        if (const int f = punct_text::fel_numar(s, v)) {
            nr_[n_] = v;
            // The two bits of a new slot are still zero, so OR is enough. "2", "x", "2.0" gives 1
            // | 0 | 2 << 4 = 33.
            fel_ = static_cast<quint8>(fel_ | f << (2 * n_));
            ++n_;
            return;
        }
    }
    if (!texte_) texte_ = new Texte;
    // The non-const access detaches the shared block first, so copies of this point keep their own
    // list.
    texte_->l.append(s);
    ++n_;
}

void PunctText::append(const QStringList& l) {
    for (const QString& s : l)
        append(s);
}

// Edits in the middle are rare (a few items of one point): the point is
// built again, which keeps every item in its one held form.
void PunctText::replace(qsizetype i, const QString& s) {
    QStringList l = lista();
    l.replace(i, s);
    *this = PunctText(l);
}

// Later items shift by one and may change form: "x" put before "1", "2", "3" moves "3" to index 3,
// where it is held as a text.
void PunctText::insert(qsizetype i, const QString& s) {
    QStringList l = lista();
    l.insert(i, s);
    *this = PunctText(l);
}

void PunctText::removeAt(qsizetype i) {
    QStringList l = lista();
    l.removeAt(i);
    *this = PunctText(l);
}

void PunctText::resize(qsizetype n) {
    QStringList l = lista();
    l.resize(n);
    *this = PunctText(l);
}

PunctText PunctText::mid(qsizetype pos, qsizetype len) const {
    return PunctText(lista().mid(pos, len));
}

PunctText PunctText::operator+(const QStringList& l) const {
    PunctText r = *this;
    r.append(l);
    return r;
}

QString PunctText::join(QStringView sep) const {
    return lista().join(sep);
}

QString PunctText::join(QChar sep) const {
    return lista().join(sep);
}

qsizetype PunctText::indexOf(const QString& s, qsizetype from) const {
    // A negative `from` starts at the first item, not counted back from the end.
    for (qsizetype i = from < 0 ? 0 : from; i < n_; ++i)
        if (at(i) == s) return i;
    return -1;
}

QStringList PunctText::lista() const {
    QStringList l;
    l.reserve(n_);
    for (qsizetype i = 0; i < n_; ++i)
        l.append(at(i));
    return l;
}

bool operator==(const PunctText& a, const PunctText& b) {
    // Equal form bits mean the same slots hold texts, so the two text lists line up item for item.
    if (a.n_ != b.n_ || a.fel_ != b.fel_) return false;
    for (int i = 0; i < PunctText::NUMERE; ++i)
        if (a.fel(i) != PunctText::FEL_TEXT &&
            std::bit_cast<quint64>(a.nr_[i]) != std::bit_cast<quint64>(b.nr_[i]))
            return false;
    if (a.texte_ == b.texte_) return true;
    static const QStringList gol;
    const QStringList& ta = a.texte_ ? a.texte_.constData()->l : gol;
    const QStringList& tb = b.texte_ ? b.texte_.constData()->l : gol;
    return ta == tb;
}

bool operator==(const PunctText& a, const QStringList& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < b.size(); ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

// Mixes in just what operator== compares, number bits included, so equal points hash alike. A
// field added to one must be added to the other.
size_t PunctText::hash(size_t seed) const {
    size_t h = qHashMulti(seed, n_, fel_);
    for (int i = 0; i < NUMERE; ++i)
        if (fel(i) != FEL_TEXT) h = qHashMulti(h, std::bit_cast<quint64>(nr_[i]));
    if (texte_)
        for (const QString& s : texte_.constData()->l)
            h = qHashMulti(h, s);
    return h;
}
