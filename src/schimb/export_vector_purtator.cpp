// The drawing carried inside exported files: packed into base64 text for SVG
// and EPS, attached as JSON to PDF, and read back from any of the three.

#include "schimb/export_vector.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "schimb/export_vector_intern.h"
#include "schimb/pdf_atasate.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <zlib.h>

namespace export_vector {

using limbi::tr;

namespace {

// Unpacked drawings larger than this are refused: a small payload must not
// expand into all memory.
constexpr size_t MAX_DESPACHETAT = size_t{256} << 20;

// The reason is for the reader of the code: the carrier answers none whatever it was.
[[noreturn]] void stricat(const char* /*motiv*/) {
    throw model::EroareFisier(tr("The drawing carried in the file is damaged."));
}

// Standard base64 as the lenient decoder reads it: characters outside the
// alphabet are skipped, a complete padding ends the data, and data that stops
// inside a quantum is an error.
QByteArray din_base64(const QString& text) {
    static const std::array<signed char, 128> tabel = [] {
        std::array<signed char, 128> t{};
        t.fill(-1);
        const char* alfabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(alfabet[i])] = static_cast<signed char>(i);
        return t;
    }();
    for (const QChar c : text)
        if (c.unicode() >= 128) stricat("not ASCII");
    QByteArray o;
    o.reserve(text.size() / 4 * 3 + 3);
    int poz = 0, umplutura = 0;
    unsigned stanga = 0;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'=') {
            if (poz >= 2 && poz + ++umplutura >= 4) return o;
            continue;
        }
        const int v = tabel[c];
        if (v < 0) continue;
        umplutura = 0;
        const unsigned u = static_cast<unsigned>(v);
        switch (poz) {
        case 0:
            stanga = u;
            break;
        case 1:
            o.append(static_cast<char>(((stanga << 2) | (u >> 4)) & 0xff));
            stanga = u & 0x0f;
            break;
        case 2:
            o.append(static_cast<char>(((stanga << 4) | (u >> 2)) & 0xff));
            stanga = u & 0x03;
            break;
        default:
            o.append(static_cast<char>(((stanga << 6) | u) & 0xff));
            stanga = 0;
            break;
        }
        poz = (poz + 1) % 4;
    }
    if (poz != 0) stricat("incorrect base64 padding");
    return o;
}

// Deflated a piece at a time: the output grows as it is made, with no room
// for the worst case beside the input (tens of megabytes on a big drawing).
QByteArray comprima(const QByteArray& date) {
    z_stream z{};
    // Past a megabyte the last level costs five times the time for 3 % of
    // the size (seconds on a drawing of a million points); readers take
    // either.
    const int nivel = date.size() <= (1 << 20) ? 9 : 6;
    if (deflateInit(&z, nivel) != Z_OK) throw std::bad_alloc();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(date.constData()));
    z.avail_in = static_cast<uInt>(date.size());
    QByteArray o;
    std::array<char, 1 << 16> buf;
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf.data());
        z.avail_out = static_cast<uInt>(buf.size());
        r = deflate(&z, Z_FINISH);
        o.append(buf.data(), static_cast<qsizetype>(buf.size() - z.avail_out));
    }
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw std::bad_alloc();
    return o;
}

// A zlib stream (raw deflate and gzip are refused), at most MAX_DESPACHETAT bytes.
QByteArray decomprima(const QByteArray& date) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw std::bad_alloc();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(date.constData()));
    z.avail_in = static_cast<uInt>(date.size());
    QByteArray o;
    int r = Z_OK;
    std::array<char, 1 << 16> buf;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf.data());
        z.avail_out = static_cast<uInt>(buf.size());
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) break;
        const size_t scris = buf.size() - z.avail_out;
        if (static_cast<size_t>(o.size()) + scris > MAX_DESPACHETAT) {
            inflateEnd(&z);
            stricat("too large");
        }
        o.append(buf.data(), static_cast<qsizetype>(scris));
        if (r == Z_OK && z.avail_in == 0 && scris == 0) break;
    } while (r != Z_STREAM_END);
    inflateEnd(&z);
    if (r != Z_STREAM_END) stricat("not a complete zlib stream");
    return o;
}

// Strict UTF-8 JSON.
model::Json json_utf8(const QByteArray& date) {
    if (!date.isValidUtf8()) stricat("not UTF-8");
    return model::citeste_json(date);
}

QByteArray citeste_tot(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read");
    QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError) throw std::runtime_error("cannot read");
    return b;
}

std::optional<model::Json> din_pdf(const QString& cale) {
    const QByteArray date = citeste_tot(cale);
    const std::optional<std::string> c =
        pdf_atasate::citeste(date.constData(), static_cast<size_t>(date.size()),
                             NUME_ATASAT.toStdString(), MAX_DESPACHETAT);
    if (!c) return std::nullopt;
    return json_utf8(QByteArray(c->data(), static_cast<qsizetype>(c->size())));
}

// The lines of a text, broken at every line break the dynamic language knows.
bool capat_de_linie(char16_t c) {
    switch (c) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x1c:
    case 0x1d:
    case 0x1e:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

std::optional<model::Json> din_eps(const QString& text) {
    QString tot;
    bool gasit = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i <= n) {
        qsizetype j = i;
        while (j < n && !capat_de_linie(text[j].unicode()))
            ++j;
        if (QStringView(text).sliced(i, j - i).startsWith(_EPS_LINIE)) {
            gasit = true;
            tot += QStringView(text)
                       .sliced(i + _EPS_LINIE.size(), j - i - _EPS_LINIE.size())
                       .trimmed();
        }
        if (j >= n) break;
        i = j + 1;
        if (text[j] == u'\r' && i < n && text[i] == u'\n') ++i;
    }
    if (!gasit) return std::nullopt;
    return _despacheteaza(tot);
}

// The first "<quilvane:desen ...>payload</quilvane:desen>", found in one pass:
// every start between two '>' leads to the same '>' and fails alike.
std::optional<model::Json> din_svg(const QString& text) {
    static const QString inceput = QStringLiteral("<quilvane:desen");
    static const QString sfarsit = QStringLiteral("</quilvane:desen>");
    qsizetype de_la = 0;
    for (;;) {
        const qsizetype s = text.indexOf(inceput, de_la);
        if (s < 0) return std::nullopt;
        const qsizetype g = text.indexOf(u'>', s + inceput.size());
        if (g < 0) return std::nullopt;
        // Empty comments cut a long payload into text nodes XML readers take;
        // their characters are none of base64's, which the decoding skips.
        static const QString rupt = QStringLiteral("<!---->");
        qsizetype e = g + 1;
        while (e < text.size() && (text[e] != u'<' || QStringView(text).sliced(e).startsWith(rupt)))
            e += text[e] == u'<' ? rupt.size() : 1;
        if (e > g + 1 && QStringView(text).sliced(e).startsWith(sfarsit))
            return _despacheteaza(QStringView(text).sliced(g + 1, e - g - 1).trimmed().toString());
        de_la = g + 1;
    }
}

} // namespace

// The drawing's text is written shape by shape from their fields: a tree of
// 200,000 shapes would hold a kilobyte each.
QString _impacheteaza(const model::Document& doc) {
    const QByteArray z = comprima(model::text_fisier(doc, model::COMPACT));
    return QString::fromLatin1(z.toBase64());
}

model::Json _despacheteaza(const QString& text) {
    return json_utf8(decomprima(din_base64(text)));
}

std::optional<model::Json> desen_ascuns(const QString& cale) {
    try {
        const QString nume = QFileInfo(cale).fileName();
        const qsizetype punct = nume.lastIndexOf(u'.');
        const QString sufix = punct < 0 ? QString() : nume.mid(punct).toLower();
        if (sufix == u".pdf") return din_pdf(cale);
        if (sufix != u".svg" && sufix != u".eps") return std::nullopt;
        const QString text = QString::fromUtf8(citeste_tot(cale));
        return sufix == u".svg" ? din_svg(text) : din_eps(text);
    } catch (...) {
        // A foreign or damaged file carries no drawing, whatever went wrong.
        return std::nullopt;
    }
}

void instaleaza() {
    editor::Editor::cititori().desen_ascuns = [](const QString& cale) {
        return desen_ascuns(cale);
    };
}

namespace intern {

QByteArray ataseaza(const QByteArray& pdf, const model::Document& doc) {
    QByteArray json = model::text_fisier(doc, "\n");
    // The text grew by doubling: its spare room goes before qpdf packs it.
    json.squeeze();
    const std::string o = pdf_atasate::ataseaza(
        pdf.constData(), static_cast<size_t>(pdf.size()), NUME_ATASAT.toStdString(), json.data(),
        static_cast<size_t>(json.size()), "application/json");
    return QByteArray(o.data(), static_cast<qsizetype>(o.size()));
}

} // namespace intern

} // namespace export_vector
