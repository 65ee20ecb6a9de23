#include "baza/texte.h"

namespace texte {

qsizetype lungime(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        ++n;
    }
    return n;
}

namespace {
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
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace texte
