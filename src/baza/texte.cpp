/*
 * Measures, cuts, compares and escapes texts held as UTF-16. Counting, cutting and comparing step
 * by code point, taking a high surrogate and the low one after it as one character and a lone
 * surrogate as a character of its own. Escaping works by single units instead, and the path helper
 * cuts at the last point of the file name.
 */
#include "baza/texte.h"

#include <QFileInfo>

namespace texte {

qsizetype lungime(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

QString primele(const QString& s, qsizetype n) {
    qsizetype i = 0;
    // Stops at the end of the text, so a larger `n` gives it whole; zero or less gives an empty
    // one.
    for (qsizetype k = 0; k < n && i < s.size(); ++k)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(i);
}

QString ultimele(const QString& s, qsizetype n) {
    qsizetype i = s.size();
    for (qsizetype k = 0; k < n && i > 0; ++k) {
        --i;
        // Looks backwards: from the end of "a" plus a surrogate pair, one step lands on the low
        // half and moves on to the high one, index 1.
        if (i > 0 && s[i].isLowSurrogate() && s[i - 1].isHighSurrogate()) --i;
    }
    return s.mid(i);
}

namespace {
// Moves `i` past the character it returns; `i` must be inside the text.
char32_t urmator(const QString& s, qsizetype& i) {
    char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        char32_t r = QChar::surrogateToUcs4(c, s[i + 1].unicode());
        i += 2;
        return r;
    }
    ++i;
    return c;
}
} // namespace

int compara(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = urmator(a, i), y = urmator(b, j);
        if (x != y) return x < y ? -1 : 1;
    }
    // One text is a prefix of the other here, and the longer sorts after.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

QString json_text(const QString& s) {
    static const char hex[] = "0123456789abcdef";
    QString r;
    r.reserve(s.size() + 2);
    r += u'"';
    for (QChar q : s) {
        const char16_t c = q.unicode();
        switch (c) {
        case u'"':
            r += QStringLiteral("\\\"");
            break;
        case u'\\':
            r += QStringLiteral("\\\\");
            break;
        case u'\n':
            r += QStringLiteral("\\n");
            break;
        case u'\r':
            r += QStringLiteral("\\r");
            break;
        case u'\t':
            r += QStringLiteral("\\t");
            break;
        case u'\b':
            r += QStringLiteral("\\b");
            break;
        case u'\f':
            r += QStringLiteral("\\f");
            break;
        default:
            if (c >= 0x20 && c <= 0x7e) {
                r += q;
            } else {
                r += QStringLiteral("\\u");
                // Takes four bits at a time from the top, so U+00E9 becomes 00e9, always four
                // digits.
                for (int k = 12; k >= 0; k -= 4)
                    r += QLatin1Char(hex[(c >> k) & 15]);
            }
        }
    }
    r += u'"';
    return r;
}

QString tulpina(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype punct = nume.lastIndexOf(u'.');
    // Covers both no point (-1) and a leading one (0).
    return punct <= 0 ? nume : nume.left(punct);
}

} // namespace texte
