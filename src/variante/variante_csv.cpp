// Delimited text: decoding, the delimiter sniffer and the splitter, which
// follows the dynamic language's csv reader in its default, non-strict mode.

#include "variante/variante.h"
#include "variante/variante_intern.h"

#include "limbi/limbi.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <array>

namespace variante {

namespace {

// Bytes 0x80-0xFF of code page 1250; 0 marks the five bytes it leaves
// undefined (Qt's own decoder turns those into control characters).
constexpr std::array<char16_t, 128> CP1250 = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160,
    0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0,
    0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1,
    0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
    0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2,
    0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
    0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159,
    0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// The sniffer looks at this many characters.
constexpr qsizetype ESANTION = 4096;

bool e_capat(QChar c) {
    return c == u'\n' || c == u'\r';
}

} // namespace

std::optional<QString> _cp1250(const QByteArray& date) {
    QString r(date.size(), Qt::Uninitialized);
    QChar* p = r.data();
    for (const char b : date) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80) {
            *p++ = QChar(u);
            continue;
        }
        const char16_t c = CP1250[u - 0x80];
        if (c == 0) return std::nullopt;
        *p++ = QChar(c);
    }
    return r;
}

QString _decodeaza(const QByteArray& date) {
    QByteArrayView b(date);
    if (b.startsWith("\xEF\xBB\xBF")) b = b.sliced(3);
    // Only one mark is dropped: a second one stays in the text.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString t = utf8.decode(b);
    if (!utf8.hasError()) return t;
    if (auto c = _cp1250(date)) return *c;
    return QString::fromLatin1(date);
}

namespace {

// The reader's state machine over the whole text. A field is kept as a run
// of the text while it is one, so most fields are copied once, when the
// sink takes them. The sink gets `camp(QStringView)` and `rand()`.
template <class Sink> void imparte(const QString& text, const Dialect& d, Sink& sink) {
    enum Stare { START_RAND, START_CAMP, IN_CAMP, IN_GHILIMELE, GHILIMEA_IN_GHILIMELE, CAPAT };
    QString buf;                 // what a field gathered before its current run
    qsizetype a = 0, b = 0;      // the current run [a, b) of the text
    qsizetype lungime = 0;       // code points of the field
    bool are_campuri = false;    // the record holds a field
    Stare s = START_RAND;
    const QChar* t = text.constData();

    auto adauga = [&](qsizetype i) {
        if (!t[i].isLowSurrogate()) {
            if (lungime >= LUNGIME_CELULA)
                throw EroareTabel(limbi::tr("A cell is longer than {n} characters.",
                                            {{"n", static_cast<long long>(LUNGIME_CELULA)}}));
            ++lungime;
        }
        if (b == a) {
            a = i;
            b = i + 1;
        } else if (b == i) {
            ++b;
        } else {
            buf.append(QStringView(t + a, b - a));
            a = i;
            b = i + 1;
        }
    };
    auto salveaza = [&] {
        if (buf.isEmpty()) {
            sink.camp(QStringView(t + a, b - a));
        } else {
            buf.append(QStringView(t + a, b - a));
            sink.camp(QStringView(buf));
            buf.clear();
        }
        a = b = 0;
        lungime = 0;
        are_campuri = true;
    };
    auto gata = [&] {
        sink.rand();
        are_campuri = false;
    };
    // One character at i, or the end of a line (i < 0).
    auto pas = [&](qsizetype i) {
        const bool sfarsit = i < 0;
        const QChar c = sfarsit ? QChar() : t[i];
        const bool capat = !sfarsit && e_capat(c);
        switch (s) {
        case START_RAND:
            if (sfarsit) {
                gata();
                return;
            }
            if (capat) {
                s = CAPAT;
                return;
            }
            s = START_CAMP;
            [[fallthrough]];
        case START_CAMP:
            if (capat || sfarsit) {
                salveaza();
                s = sfarsit ? START_RAND : CAPAT;
            } else if (c == d.ghilimele) {
                s = IN_GHILIMELE;
            } else if (c == u' ' && d.sari_spatii) {
            } else if (c == d.delimitator) {
                salveaza();
            } else {
                adauga(i);
                s = IN_CAMP;
            }
            break;
        case IN_CAMP:
            if (capat || sfarsit) {
                salveaza();
                s = sfarsit ? START_RAND : CAPAT;
            } else if (c == d.delimitator) {
                salveaza();
                s = START_CAMP;
            } else {
                adauga(i);
            }
            break;
        case IN_GHILIMELE:
            if (sfarsit) {
            } else if (c == d.ghilimele) {
                s = d.dublate ? GHILIMEA_IN_GHILIMELE : IN_CAMP;
            } else {
                adauga(i);
            }
            break;
        case GHILIMEA_IN_GHILIMELE:
            if (!sfarsit && c == d.ghilimele) {
                adauga(i);
                s = IN_GHILIMELE;
            } else if (!sfarsit && c == d.delimitator) {
                salveaza();
                s = START_CAMP;
            } else if (capat || sfarsit) {
                salveaza();
                s = sfarsit ? START_RAND : CAPAT;
            } else {
                // Text after a closing quote is kept.
                adauga(i);
                s = IN_CAMP;
            }
            break;
        case CAPAT:
            if (sfarsit) {
                gata();
                s = START_RAND;
            }
            break;
        }
        if (s == START_RAND && sfarsit && are_campuri) gata();
    };

    // Lines end after LF, CR LF or a lone CR; each is followed by its end mark.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // The common case, inside an unquoted field, without the state machine.
        if (s == IN_CAMP) {
            const qsizetype j0 = i;
            while (i < n && t[i] != d.delimitator && !e_capat(t[i]))
                ++i;
            if (i > j0) {
                qsizetype cp = 0;
                for (qsizetype j = j0; j < i; ++j)
                    cp += !t[j].isLowSurrogate();
                if (lungime + cp > LUNGIME_CELULA)
                    throw EroareTabel(limbi::tr("A cell is longer than {n} characters.",
                                                {{"n", static_cast<long long>(LUNGIME_CELULA)}}));
                if (b == j0) {
                    b = i;
                } else {
                    if (b > a) buf.append(QStringView(t + a, b - a));
                    a = j0;
                    b = i;
                }
                lungime += cp;
            }
            if (i == n) {
                pas(-1);
                break;
            }
        }
        const QChar c = t[i];
        pas(i);
        ++i;
        if (c == u'\r' && i < n && t[i] == u'\n') {
            pas(i);
            ++i;
            pas(-1);
        } else if (e_capat(c) || i == n) {
            pas(-1);
        }
    }
    // The end of the text ends an open quote.
    if (s == IN_GHILIMELE || lungime != 0 || !buf.isEmpty()) {
        salveaza();
        gata();
    }
}

// Every record, fields as they are.
struct Inregistrari {
    QList<QStringList> r;
    QStringList rec;
    void camp(QStringView v) { rec.append(v.toString()); }
    void rand() {
        r.append(std::move(rec));
        rec = QStringList();
    }
};

// Trimmed fields; records without a non-empty field dropped.
struct Curate {
    Tabel r;
    QStringList rec;
    bool plin = false;
    void camp(QStringView v) {
        const QStringView c = v.trimmed();
        plin = plin || !c.isEmpty();
        rec.append(c.toString());
    }
    void rand() {
        const qsizetype n = rec.size();
        if (plin) r.append(std::move(rec));
        rec = QStringList();
        rec.reserve(n);
        plin = false;
    }
};

} // namespace

QList<QStringList> _imparte(const QString& text, const Dialect& d) {
    Inregistrari t;
    imparte(text, d, t);
    return std::move(t.r);
}

std::optional<Dialect> _adulmeca(const QString& text) {
    QString e = text.left(ESANTION);
    if (text.size() > ESANTION && !e_capat(e.back())) {
        // The last line is cut by the sample.
        qsizetype k = e.size();
        while (k > 0 && !e_capat(e[k - 1]))
            --k;
        e.truncate(k);
    }
    if (e.trimmed().isEmpty()) return std::nullopt;

    // The quote character: quoted fields that start a field and end one.
    auto campuri_citate = [&e](QChar q) {
        const QString g = QRegularExpression::escape(QString(q));
        const QRegularExpression r(QStringLiteral("(?:^|[;,\\t])[ ]*") + g +
                                       QStringLiteral("(?:[^") + g + QStringLiteral("]|") + g +
                                       g + QStringLiteral(")*") + g +
                                       QStringLiteral("[ ]*(?=[;,\\t\\r\\n]|$)"),
                                   QRegularExpression::MultilineOption);
        qsizetype k = 0;
        auto it = r.globalMatch(e);
        while (it.hasNext()) {
            it.next();
            ++k;
        }
        return k;
    };
    Dialect baza;
    if (campuri_citate(u'\'') > campuri_citate(u'"')) baza.ghilimele = u'\'';

    std::optional<Dialect> ales;
    qsizetype cel_mai_lat = 0;
    // In the order that wins a tie.
    for (const QChar del : {QChar(u','), QChar(u'\t'), QChar(u';')}) {
        Dialect d = baza;
        d.delimitator = del;
        // Blanks after the delimiter are skipped when every delimiter has one.
        qsizetype cu_spatiu = 0, toate = 0;
        bool citat = false;
        for (qsizetype i = 0; i < e.size(); ++i) {
            if (e[i] == d.ghilimele) citat = !citat;
            if (citat || e[i] != del) continue;
            ++toate;
            if (i + 1 < e.size() && e[i + 1] == u' ') ++cu_spatiu;
        }
        if (toate == 0) continue;
        d.sari_spatii = cu_spatiu == toate;
        qsizetype latime = -1;
        bool la_fel = true;
        for (const QStringList& rec : _imparte(e, d)) {
            bool gol = true;
            for (const QString& c : rec)
                if (!c.trimmed().isEmpty()) gol = false;
            if (gol) continue;
            if (latime < 0)
                latime = rec.size();
            else if (rec.size() != latime)
                la_fel = false;
        }
        if (!la_fel || latime < 2) continue;
        if (latime > cel_mai_lat) {
            cel_mai_lat = latime;
            ales = d;
        }
    }
    return ales;
}

Dialect _dialect(const QString& text) {
    if (auto d = _adulmeca(text)) return *d;
    Dialect d;
    d.delimitator = text.count(u';') > text.count(u',') ? u';' : u',';
    return d;
}

Tabel _citeste_text(const QByteArray& date) {
    if (date.size() > MAX_TEXT)
        throw EroareTabel(limbi::tr("The file is larger than {n} MiB.",
                                    {{"n", static_cast<long long>(MAX_TEXT / (1024 * 1024))}}));
    const QString text = _decodeaza(date);
    Curate c;
    imparte(text, _dialect(text), c);
    return std::move(c.r);
}

} // namespace variante
