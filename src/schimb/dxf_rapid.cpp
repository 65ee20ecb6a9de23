// The fast path: the optional native library reads the decoded text and
// hands back plain records, which become the same reader result as ours.

#include "baza/kestravon.h"
#include "baza/numere.h"
#include "limbi/limbi.h"
#include "schimb/dxf_intern.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace dxf_io {

using namespace intern;

namespace {

// While are_test is set, nativ() returns this pointer instead of asking the library, so both
// change together in _seteaza_nativ.
DxfCiteste* NATIV_TEST = nullptr;
bool are_test = false;

// A null return means there is no fast path, and the readers below turn it into an empty optional
// instead of an error.
DxfCiteste* nativ() {
    if (are_test) return NATIV_TEST;
    return kestravon::functie<DxfCiteste>("dxf_citeste");
}

// Used once the native function has been called and its answer contradicts itself. Throwing keeps
// this apart from the empty optional, which only says that the fast path gave no result.
[[noreturn]] void esuat() {
    throw Eroare(limbi::tr("The native library kestravon failed."));
}

// Reads the native result's bytes, every read checked against its end.
class Octeti {
public:
    // Only pointers into `b` are kept, so the vector must outlive the reader and must not be
    // resized while it is in use.
    explicit Octeti(const std::vector<unsigned char>& b) : p_(b.data()), s_(b.data() + b.size()) {}
    template <typename T> T numar() {
        if (static_cast<size_t>(s_ - p_) < sizeof(T)) esuat();
        T v;
        // Copied, not cast: after a text of any length the next number can start at an unaligned
        // address.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    // The length in front counts UTF-8 bytes, not characters.
    QString text() {
        const auto n = numar<uint32_t>();
        if (static_cast<size_t>(s_ - p_) < n) esuat();
        QString t = QString::fromUtf8(reinterpret_cast<const char*>(p_), static_cast<qsizetype>(n));
        p_ += n;
        return t;
    }
    // A count of items of `marime` bytes each that the rest can hold.
    size_t numar_de(size_t marime) {
        const auto n = numar<uint32_t>();
        // Dividing what is left cannot overflow, as n * marime could. With 20 bytes left and items
        // of 8, at most 2 are accepted, so a wild count is refused before a vector of that size is
        // allocated.
        if (n > static_cast<size_t>(s_ - p_) / marime) esuat();
        return n;
    }

private:
    const unsigned char* p_;
    const unsigned char* s_;
};

double real(Octeti& r) {
    const double v = r.numar<double>();
    if (!std::isfinite(v)) esuat();
    return v;
}

model::FormaPtr forma(const QString& tip, const QString& layer,
                      std::initializer_list<std::pair<const char*, double>> campuri) {
    model::Campuri c;
    for (const auto& [k, v] : campuri)
        c.seteaza(QString::fromLatin1(k), _f(v));
    return std::make_shared<model::Forma>(QString(), tip, layer, std::move(c));
}

} // namespace

// Null goes back to the library's own function, so a test cannot use it to stand for a missing
// library.
void _seteaza_nativ(DxfCiteste* f) {
    NATIV_TEST = f;
    are_test = f != nullptr;
}

// The value is the third line counted from the key: "$ACADVER", "  1", "AC1015" gives "AC1015",
// with trimmed() taking off a carriage return. Bytes above 0x7f become replacement characters,
// because the encoding is not known yet and is itself chosen from these values.
std::optional<QString> antet(const QByteArray& date, const QByteArray& cheie) {
    const qsizetype i = QByteArrayView(date)
                            .first(std::min<qsizetype>(date.size(), 200000))
                            .indexOf(QByteArrayView(cheie));
    if (i < 0) return std::nullopt;
    const QList<QByteArray> parti = date.mid(i, 200).split('\n');
    if (parti.size() <= 2) return std::nullopt;
    QString t;
    for (const char c : parti[2].trimmed())
        t += static_cast<unsigned char>(c) < 0x80 ? QChar(c) : QChar::ReplacementCharacter;
    return t;
}

std::optional<QString> _text_dxf(const QByteArray& date) {
    if (date.startsWith("AutoCAD Binary DXF")) return std::nullopt;
    const QString versiune = antet(date, "$ACADVER").value_or(QString());
    QByteArrayView b(date);
    // Versions compare as text: "AC1015" sorts below and goes by its code page, "AC1032" sorts
    // above and is read as UTF-8. A file with no version also goes by its code page.
    if (versiune >= QStringLiteral("AC1021")) {
        if (b.startsWith("\xef\xbb\xbf")) b = b.sliced(3);
        return decodeaza_strict(QStringLiteral("UTF-8"), b);
    }
    const QString pagina = antet(date, "$DWGCODEPAGE").value_or(QStringLiteral("ANSI_1252"));
    return decodeaza_strict(codec_pagina(pagina), b);
}

// There are three outcomes: a result, an empty optional when the fast path does not apply, and an
// exception when the native answer is unusable.
std::optional<RezultatCitire> _citeste_rapid_date(const QByteArray& date) {
    DxfCiteste* f = nativ();
    if (!f) return std::nullopt;
    const std::optional<QString> text = _text_dxf(date);
    if (!text) return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    std::vector<unsigned char> buf(static_cast<size_t>(utf8.size()) * 2 + 4096);
    size_t n = f(utf8.constData(), static_cast<size_t>(utf8.size()), geometrie::BEZ, buf.data(),
                 buf.size());
    // A return above the buffer's size is the size needed, so the call is repeated once with
    // exactly that much. The largest size_t is the failure mark and must not reach assign().
    if (n != std::numeric_limits<size_t>::max() && n > buf.size()) {
        buf.assign(n, 0);
        n = f(utf8.constData(), static_cast<size_t>(utf8.size()), geometrie::BEZ, buf.data(),
              buf.size());
    }
    if (n == 0) return std::nullopt;
    if (n == std::numeric_limits<size_t>::max() || n > buf.size()) esuat();
    // Cut to the bytes written, so that the checks in Octeti stop at the real end and not in the
    // unused tail.
    buf.resize(n);

    Octeti in(buf);
    RezultatCitire r;
    r.ins = in.numar<int32_t>();
    // 8 is the least an item can take: 4 bytes of text length and 4 of colour.
    for (size_t i = 0, k = in.numar_de(8); i < k; ++i) {
        const QString nume = in.text();
        // The number is consumed even when it gives no colour, otherwise the next name would be
        // read from the wrong place.
        if (auto c = _culoare(in.numar<int32_t>())) r.culori.seteaza(nume, *c);
    }
    for (size_t i = 0, k = in.numar_de(4); i < k; ++i) {
        const QString tip = in.text(), layer = in.text();
        std::vector<double> val(in.numar_de(8));
        for (double& v : val)
            v = real(in);
        geometrie::Varfuri vf(in.numar_de(24));
        // A braced list is evaluated left to right, which keeps the three reads in stream order.
        for (Punct3& p : vf)
            p = {real(in), real(in), real(in)};
        const bool inchisa = in.numar<uint8_t>() != 0;
        // Flag and text are read for every entity, used or not, so that the next one starts at the
        // right byte.
        const QString s = in.text();
        auto cere = [&](size_t k_val) {
            if (val.size() < k_val) esuat();
        };
        if (tip == u"LINE") {
            cere(4);
            r.bucati.push_back({layer, {{val[0], val[1], 0.0}, {val[2], val[3], 0.0}}, false});
        } else if (tip == u"CIRCLE") {
            cere(3);
            r.forme.append(
                forma(model::CERC, layer, {{"cx", val[0]}, {"cy", val[1]}, {"r", val[2]}}));
        } else if (tip == u"ARC") {
            if (val.size() != 5) esuat();
            // From 30 to 120 degrees the sweep is 90. Equal angles give 0, which stands for a full
            // turn.
            double sweep = numere::mod(val[4] - val[3], 360.0);
            if (sweep == 0.0) sweep = 360.0;
            // A full turn cannot be one bulged segment: its ends coincide and its bulge would be
            // tan(90 degrees).
            if (sweep >= 359.999) {
                r.forme.append(
                    forma(model::CERC, layer, {{"cx", val[0]}, {"cy", val[1]}, {"r", val[2]}}));
            } else {
                const double a1 = val[3] * std::numbers::pi / 180,
                             a2 = val[4] * std::numbers::pi / 180;
                // The bulge is the tangent of a quarter of the sweep: 90 degrees gives tan(22.5) =
                // 0.414. It sits on the first vertex, the one its segment leaves from.
                geometrie::Varfuri arc{
                    {val[0] + val[2] * std::cos(a1), val[1] + val[2] * std::sin(a1),
                     std::tan(sweep * std::numbers::pi / 180 / 4)},
                    {val[0] + val[2] * std::cos(a2), val[1] + val[2] * std::sin(a2), 0.0}};
                arce_din_fisier(arc, false);
                r.bucati.push_back({layer, std::move(arc), false});
            }
        } else if (tip == u"LWPOLYLINE" || tip == u"POLYLINE") {
            if (val.empty()) {
                arce_din_fisier(vf, inchisa);
                r.bucati.push_back({layer, std::move(vf), inchisa});
            } else
                r.sarite[tip] += 1;
        } else if (tip == u"SPLINE") {
            // A spline of fewer than two vertices is dropped without being counted in `sarite`.
            if (vf.size() > 1) r.bucati.push_back({layer, std::move(vf), false});
        } else if (tip == u"TEXT") {
            cere(5);
            auto t = forma(model::TEXT, layer,
                           {{"x", val[0]}, {"y", val[1]}, {"h", val[2]}, {"a", val[3]}});
            // The width factor is kept as a percentage, 0.8 as 80, and only when it differs from
            // 1.
            if (std::fabs(val[4] - 1.0) > 0.000001)
                t->campuri.seteaza(QStringLiteral("kx"), _f(val[4] * 100));
            t->text = s;
            r.forme.append(t);
        } else {
            r.sarite[tip] += 1;
        }
    }
    return r;
}

std::optional<RezultatCitire> _citeste_rapid(const QString& cale) {
    // Asked before the file is opened, so without the library an unreadable file raises no error
    // here.
    if (!nativ()) return std::nullopt;
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw model::EroareFisier(f.errorString());
    return _citeste_rapid_date(f.readAll());
}

} // namespace dxf_io
