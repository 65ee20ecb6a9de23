/*
 * Turns the bytes of an STL model into triangles, the triangles into a 16-bit height map, and the
 * map into a PNG. citeste loads a file and passes its bytes to citeste_date, which picks the
 * binary or the ASCII reader; both give the same list of triangles. harta works on a turned copy,
 * moves it into the pixel frame, lets _lot and _mare raise the cells of one shared Grila, then
 * scales the cells to 16 bits. png16 takes the values, size and scale that harta returns.
 */
#include "schimb/import_stl.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace import_stl {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Being noreturn, it can end the catch blocks of functions that must return a value.
[[noreturn]] void fara_memorie() {
    throw EroareStl(QStringLiteral("not enough memory for the model"));
}

QString citat(std::string_view t) {
    // A hostile token may be megabytes long: the message names its start.
    constexpr size_t MAX = 40;
    QString s = QString::fromLatin1(t.data(), static_cast<qsizetype>(std::min(t.size(), MAX)));
    if (t.size() > MAX) s += QStringLiteral("...");
    return u'\'' + s + u'\'';
}

// ---- binary ----

Triunghiuri binar(const char* p, uint32_t n) {
    // The caller has matched n against the size of the data, so this allocation is bounded by
    // bytes really present and the reads below stay inside them. The vertices of triangle 0 start
    // at byte 96, those of triangle 1 at byte 146.
    Triunghiuri r(n);
    for (uint32_t t = 0; t < n; ++t) {
        // Normal (12 bytes) skipped, then three vertices, then the attribute word.
        const char* v = p + 84 + 50 * static_cast<size_t>(t) + 12;
        for (int k = 0; k < 3; ++k) {
            double c[3];
            for (int a = 0; a < 3; ++a) {
                // Records are 50 bytes long, so the floats are often not aligned to 4 bytes;
                // qFromLittleEndian reads from any address.
                const float f = qFromLittleEndian<float>(v + 12 * k + 4 * a);
                if (!std::isfinite(f))
                    throw EroareStl(
                        QStringLiteral("coordinate is not a finite number (triangle %1)").arg(t + 1));
                c[a] = f;
            }
            r[t][k] = {c[0], c[1], c[2]};
        }
    }
    return r;
}

// ---- ASCII ----

// The whitespace of the pattern: Python's, limited to ASCII.
bool alb(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '\x1c' && c <= '\x1f');
}

// Only a character class: "1-2" passes here and is refused later by numar. The letters of "nan"
// and "inf" do not pass, so a vertex written with them is no match at all.
bool de_numar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Above or below the double range, decided from the written magnitude: only
// values beyond 1e308 or below 1e-323 get here, so the sign of the decimal
// exponent of the first significant digit tells which.
bool depaseste(std::string_view s) {
    // Expects a magnitude without its sign. "1e400" has its first significant digit one place
    // before the point, so 400 + 1 > 0 means too large; "0.001e-330" gives -330 - 2, too small.
    const size_t e = s.find_first_of("eE");
    const std::string_view mant = s.substr(0, e);
    long long exp = 0;
    if (e != std::string_view::npos) {
        std::string_view x = s.substr(e + 1);
        bool minus = false;
        if (!x.empty() && (x[0] == '+' || x[0] == '-')) {
            minus = x[0] == '-';
            x.remove_prefix(1);
        }
        // The cap keeps exp * 10 far from overflowing, however many digits the exponent has.
        for (char c : x)
            exp = std::min(exp * 10 + (c - '0'), 1LL << 40);
        if (minus) exp = -exp;
    }
    // Without a point, the whole mantissa counts as standing before it.
    const size_t punct = std::min(mant.find('.'), mant.size());
    for (size_t i = 0; i < mant.size(); ++i) {
        if (mant[i] < '1' || mant[i] > '9') continue;
        const long long poz = i < punct ? static_cast<long long>(punct - i)
                                        : -static_cast<long long>(i - punct - 1);
        return exp + poz > 0;
    }
    return false;
}

// Ordinary decimal notation: an optional sign, digits with an optional point,
// an optional exponent. Beyond the range: infinity or zero, signed.
bool numar(std::string_view t, double& v) {
    std::string_view s = t;
    // from_chars takes no leading plus, so it is removed here. A second sign must be refused at
    // once, or "+-5" would be read as -5.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) return false;
    }
    if (s.empty()) return false;
    const char* sf = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), sf, v, std::chars_format::general);
    // The whole token has to be used up: "1.2.3" stops at the second point and "1e" before the
    // letter, and both fail.
    if (p != sf || ec == std::errc::invalid_argument) return false;
    // from_chars leaves v untouched in this case, so it must be set here. The caller then refuses
    // an infinity but accepts a zero.
    if (ec == std::errc::result_out_of_range) {
        const bool minus = s[0] == '-';
        if (minus) s.remove_prefix(1);
        v = depaseste(s) ? INF : 0.0;
        if (minus) v = -v;
    }
    return true;
}

Triunghiuri ascii(std::string_view text) {
    // Only the word "vertex" followed by three numbers matters; facets, loops and normals are
    // passed over. Vertices are collected in one flat list and grouped by threes at the end. The
    // first bad value is remembered rather than thrown, so that the count can be checked first.
    std::vector<Varf> vf;
    QString eroare;
    size_t poz = 0;
    const size_t n = text.size();
    while ((poz = text.find("vertex", poz)) != std::string_view::npos) {
        size_t q = poz + 6;
        std::string_view tok[3];
        bool potrivit = true;
        for (auto& t : tok) {
            const size_t a = q;
            while (q < n && alb(text[q]))
                ++q;
            const size_t b = q;
            while (q < n && de_numar(text[q]))
                ++q;
            // Each number needs whitespace before it and at least one character of its own, so
            // "vertex1 2 3" does not match.
            if (a == b || b == q) {
                potrivit = false;
                break;
            }
            t = text.substr(b, q - b);
        }
        if (!potrivit) {
            // Moving on by one character lets the search find a keyword inside the text just
            // tried: "vertex vertex 1 2 3" still yields one vertex.
            ++poz;
            continue;
        }
        poz = q;
        Varf v;
        double* c[3] = {&v.x, &v.y, &v.z};
        // After the first error nothing more is converted; later vertices are stored only to be
        // counted, since the list is discarded when eroare is thrown.
        for (int a = 0; a < 3 && eroare.isEmpty(); ++a) {
            if (!numar(tok[a], *c[a]))
                eroare = QStringLiteral("could not convert string to float: ") + citat(tok[a]);
            else if (!std::isfinite(*c[a]))
                eroare = QStringLiteral("coordinate is not a finite number: ") + citat(tok[a]);
        }
        vf.push_back(v);
    }
    // Every match counts before any value is judged, as the pattern finds them.
    if (vf.size() < 3) throw EroareStl(QStringLiteral("no triangles"));
    if (!eroare.isEmpty()) throw EroareStl(eroare);
    // One or two vertices left over at the end are dropped: 7 vertices make 2 triangles.
    Triunghiuri r(vf.size() / 3);
    for (size_t t = 0; t < r.size(); ++t)
        r[t] = {vf[3 * t], vf[3 * t + 1], vf[3 * t + 2]};
    return r;
}

} // namespace

// The order is fixed: orienteaza uses a key's index here as its case number.
const QStringList& AXE() {
    static const QStringList a = {QStringLiteral("z+"), QStringLiteral("z-"), QStringLiteral("y+"),
                                  QStringLiteral("y-"), QStringLiteral("x+"), QStringLiteral("x-")};
    return a;
}

Triunghiuri citeste_date(const QByteArray& date) {
    try {
        const uint64_t marime = static_cast<uint64_t>(date.size());
        if (marime >= 84) {
            // In 64 bits: a lying count cannot wrap around to the size.
            const uint32_t n = qFromLittleEndian<uint32_t>(date.constData() + 80);
            // 12 triangles need exactly 684 bytes; one byte more or less and the data is scanned
            // as text.
            if (84 + 50 * static_cast<uint64_t>(n) == marime) return binar(date.constData(), n);
        }
        // The bytes of 128 and above are dropped before the text is scanned.
        const auto inalt = [](char c) { return static_cast<unsigned char>(c) >= 128; };
        if (std::none_of(date.begin(), date.end(), inalt))
            return ascii(std::string_view(date.constData(), static_cast<size_t>(date.size())));
        // Dropping a byte joins its neighbours, so two digits parted by one are read as a single
        // number.
        std::string text;
        text.reserve(static_cast<size_t>(date.size()));
        std::copy_if(date.begin(), date.end(), std::back_inserter(text),
                     [&](char c) { return !inalt(c); });
        return ascii(text);
    } catch (const std::bad_alloc&) {
        fara_memorie();
    }
}

Triunghiuri citeste(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw EroareStl(f.errorString());
    QByteArray date;
    try {
        date = f.readAll();
    } catch (const std::bad_alloc&) {
        fara_memorie();
    }
    // readAll cannot report a failure through its result, so a read broken off halfway shows only
    // here.
    if (f.error() != QFileDevice::NoError) throw EroareStl(f.errorString());
    return citeste_date(date);
}

Triunghiuri orienteaza(const Triunghiuri& tri, const QString& sus) {
    const qsizetype k = AXE().indexOf(sus);
    if (k < 0) throw EroareStl(QStringLiteral("unknown up side '%1'").arg(sus));
    Triunghiuri r(tri.size());
    for (size_t t = 0; t < tri.size(); ++t)
        for (int i = 0; i < 3; ++i) {
            const auto [x, y, z] = tri[t][i];
            Varf& v = r[t][i];
            // The new z is the coordinate named by the key, negated for the minus sides. The other
            // two are placed and signed so that the determinant stays +1, a pure rotation: for
            // "y+", (1, 2, 3) becomes (1, -3, 2).
            switch (k) {
            case 0: v = {x, y, z}; break;
            case 1: v = {x, -y, -z}; break;
            case 2: v = {x, -z, y}; break;
            case 3: v = {x, z, -y}; break;
            case 4: v = {y, z, x}; break;
            default: v = {-y, z, -x}; break;
            }
        }
    return r;
}

// ---- rasterising ----

namespace {

// Twice the signed area seen from above: positive when counterclockwise, zero for a vertical
// triangle. Corners (0, 0), (2, 0), (0, 2) give 4.
double arie(const Triunghi& t) {
    const auto& [a, b, c] = t;
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// The surface height at the cell centre (px, py), or nothing outside the
// triangle; a centre on an edge or a vertex counts for every triangle
// sharing it, whatever the winding.
bool inaltime(const Triunghi& t, double ar, double px, double py, double& z) {
    const auto& [a, b, c] = t;
    // Dividing by the signed area turns the weights of an inside point positive for either
    // winding.
    const double w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / ar;
    const double w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / ar;
    const double w2 = 1.0 - w0 - w1;
    // The small tolerance keeps rounding from leaving a hole along an edge shared by two
    // triangles. Written as a negation, the test also rejects NaN weights.
    if (!(w0 >= -1e-9 && w1 >= -1e-9 && w2 >= -1e-9)) return false;
    z = w0 * a.z + w1 * b.z + w2 * c.z;
    return true;
}

double span(const Triunghi& t) {
    const auto [x0, x1] = std::minmax({t[0].x, t[1].x, t[2].x});
    const auto [y0, y1] = std::minmax({t[0].y, t[1].y, t[2].y});
    return std::max(x1 - x0, y1 - y0);
}

} // namespace

void _lot(Grila& buf, std::span<const Triunghi> lot, int k) {
    for (const Triunghi& t : lot) {
        const double ar = arie(t);
        // Seen edge-on, a triangle covers no area, and inaltime would divide by almost zero.
        if (!(std::abs(ar) > 1e-12)) continue;
        const auto i0 = static_cast<int64_t>(std::floor(std::min({t[0].x, t[1].x, t[2].x})));
        const auto j0 = static_cast<int64_t>(std::floor(std::min({t[0].y, t[1].y, t[2].y})));
        // Correct only if the triangle spans at most k pixels, which harta ensures. From x = 3.7
        // to 5.7 with k = 2, the cells 3, 4 and 5 cover it; a wider triangle would lose cells.
        for (int64_t j = std::max<int64_t>(j0, 0); j <= std::min<int64_t>(j0 + k, buf.h - 1); ++j)
            for (int64_t i = std::max<int64_t>(i0, 0); i <= std::min<int64_t>(i0 + k, buf.w - 1);
                 ++i) {
                double z;
                if (inaltime(t, ar, static_cast<double>(i) + 0.5, static_cast<double>(j) + 0.5, z)) {
                    double& c = buf.la(static_cast<int>(i), static_cast<int>(j));
                    c = std::max(c, z);
                }
            }
    }
}

void _mare(Grila& buf, const Triunghi& t) {
    const double ar = arie(t);
    if (std::abs(ar) < 1e-12) return;
    const auto [x0, x1] = std::minmax({t[0].x, t[1].x, t[2].x});
    const auto [y0, y1] = std::minmax({t[0].y, t[1].y, t[2].y});
    const int64_t i0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(x0)));
    // The upper bounds are exclusive and may take in a cell too many; inaltime turns that one
    // away.
    const int64_t i1 = std::min<int64_t>(buf.w, static_cast<int64_t>(std::ceil(x1)) + 1);
    const int64_t j0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(y0)));
    const int64_t j1 = std::min<int64_t>(buf.h, static_cast<int64_t>(std::ceil(y1)) + 1);
    for (int64_t j = j0; j < j1; ++j)
        for (int64_t i = i0; i < i1; ++i) {
            double z;
            if (inaltime(t, ar, static_cast<double>(i) + 0.5, static_cast<double>(j) + 0.5, z)) {
                double& c = buf.la(static_cast<int>(i), static_cast<int>(j));
                c = std::max(c, z);
            }
        }
}

Harta harta(const Triunghiuri& tri, const QString& sus, int max_px) {
    if (tri.empty()) throw EroareStl(QStringLiteral("no triangles"));
    if (max_px < 1) throw EroareStl(QStringLiteral("the height map needs at least one pixel"));
    try {
        Triunghiuri p = orienteaza(tri, sus);
        Varf mn{INF, INF, INF}, mx{-INF, -INF, -INF};
        for (const Triunghi& t : p)
            for (const Varf& v : t) {
                // std::min and std::max as called below would silently skip a NaN, so it has to be
                // caught before them.
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    throw EroareStl(QStringLiteral("coordinate is not a finite number"));
                mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
                mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
            }
        Harta r;
        r.lat = mx.x - mn.x;
        r.lung = mx.y - mn.y;
        r.inalt = mx.z - mn.z;
        // Only the horizontal extents must be positive; a model without height passes and gives a
        // map of zeros.
        if (r.lat <= 0 || r.lung <= 0) throw EroareStl(QStringLiteral("flat model"));
        // The difference of two finite coordinates can still overflow, as with 1e308 and -1e308.
        if (!std::isfinite(r.lat) || !std::isfinite(r.lung) || !std::isfinite(r.inalt))
            throw EroareStl(QStringLiteral("model too large"));
        r.px_mm = max_px / std::max(r.lat, r.lung);
        if (!std::isfinite(r.px_mm)) throw EroareStl(QStringLiteral("model too small"));
        // A model of 80 x 50 mm at 1600 pixels gets 20 pixels per mm and a map of 1600 x 1000. A
        // very thin strip still gets 2 pixels across.
        r.w = std::max(2, static_cast<int>(std::ceil(r.lat * r.px_mm)));
        r.h = std::max(2, static_cast<int>(std::ceil(r.lung * r.px_mm)));

        // From here x and y are in pixels from the lowest corner, while z stays in millimetres.
        for (Triunghi& t : p)
            for (Varf& v : t)
                v = {(v.x - mn.x) * r.px_mm, (v.y - mn.y) * r.px_mm, v.z - mn.z};

        Grila buf{r.w, r.h, std::vector<double>(static_cast<size_t>(r.w) * r.h, -INF)};
        // Size classes (0, 1], (1, 2], (2, 4], (4, 8]: one batch each, then the
        // large ones one by one. Every write keeps the maximum, so the order
        // of classes and triangles does not matter.
        auto inceput = p.begin();
        for (int k = 1; k <= LOT_MIC; k *= 2) {
            // partition moves the triangles of this class to the front of those still waiting, and
            // the next class starts behind them. One spanning 3 pixels fails for k = 1 and 2 and
            // is drawn with k = 4. Only the private copy is reordered.
            const auto sfarsit =
                std::partition(inceput, p.end(), [k](const Triunghi& t) { return span(t) <= k; });
            if (sfarsit != inceput) _lot(buf, std::span<const Triunghi>(inceput, sfarsit), k);
            inceput = sfarsit;
        }
        for (auto it = inceput; it != p.end(); ++it)
            _mare(buf, *it);

        r.valori.resize(buf.v.size());
        const double scara = std::max(r.inalt, 1e-9);
        for (int j = 0; j < r.h; ++j) {
            const double* rand = &buf.v[static_cast<size_t>(j) * r.w];
            // The grid starts at the smallest Y and the map at the largest, so rows are written in
            // reverse: with h = 1000, row 0 goes to row 999.
            uint16_t* tinta = &r.valori[static_cast<size_t>(r.h - 1 - j) * r.w];
            for (int i = 0; i < r.w; ++i) {
                // Cells that no triangle reached become as dark as the model's lowest point.
                const double z = rand[i] == -INF ? 0.0 : rand[i];
                // The edge tolerance of inaltime can push a height slightly past the extremes; the
                // clamp keeps the conversion to 16 bits in range.
                const double u = r.inalt > 0 ? std::clamp(z / scara, 0.0, 1.0) : 0.0;
                tinta[i] = static_cast<uint16_t>(std::nearbyint(u * 65535.0));
            }
        }
        return r;
    } catch (const std::bad_alloc&) {
        fara_memorie();
    } catch (const std::length_error&) {
        // A vector asked for more than its max_size throws length_error instead of bad_alloc.
        fara_memorie();
    }
}

QByteArray png16(const std::vector<uint16_t>& valori, int w, int h, double px_mm) {
    // This check also keeps the row copies below inside valori.
    if (w < 1 || h < 1 || valori.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        throw EroareStl(QStringLiteral("the height map does not match its size"));
    // 20 pixels per mm become 20000 dots per metre. A NaN scale fails the negated range test as
    // well.
    const double dpm = std::nearbyint(px_mm * 1000.0);
    // Qt ignores a resolution of 0 and a PNG holds no more than 32 bits.
    if (!(dpm >= 1 && dpm <= INT_MAX))
        throw EroareStl(QStringLiteral("the model's scale does not fit a PNG file"));
    QImage img(w, h, QImage::Format_Grayscale16);
    if (img.isNull()) fara_memorie();
    // Rows are copied one at a time because QImage pads each line to a multiple of 4 bytes: 3
    // values fill 6 bytes of an 8-byte line.
    for (int r = 0; r < h; ++r)
        std::memcpy(img.scanLine(r), &valori[static_cast<size_t>(r) * w],
                    2 * static_cast<size_t>(w));
    img.setDotsPerMeterX(static_cast<int>(dpm));
    img.setDotsPerMeterY(static_cast<int>(dpm));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG")) throw EroareStl(QStringLiteral("the PNG cannot be written"));
    return b;
}

} // namespace import_stl
