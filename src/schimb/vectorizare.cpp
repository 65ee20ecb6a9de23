// A picture record to filled shapes laid over it, class by class.

#include "schimb/vectorizare_intern.h"

#include "editor/editor.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vectorizare {

namespace {

// A value of the record that must be a finite number.
double numar(const model::Json& m, const char* cheie) {
    // Text that looks like a number is refused too, and so are NaN and infinity, which would
    // otherwise spread into every coordinate.
    const auto it = m.find(cheie);
    if (it == m.end() || !it->is_number() || !std::isfinite(it->get<double>()))
        throw EroareImagine(limbi::tr("The picture record has no valid \"{cheie}\" number.",
                                      {{QStringLiteral("cheie"), QString::fromLatin1(cheie)}}));
    return it->get<double>();
}

// `y0` is the top edge of the picture, since row 0 lies on top. With x0 = 10, y0 = 90 and both
// scales 0.1, the pixel corner (100, 200) lands at (20, 70).
struct Asezare {
    double x0, y0, k, ky;
};

// From the pixel frame to the drawing: scaled about the origin, the rows
// turned upwards, moved onto the picture's place.
void asaza(intern::Inel& inel, const Asezare& a) {
    // Turning the rows upwards also reverses the way each ring runs.
    for (Punct2& p : inel)
        p = {a.k * p.x + a.x0, -a.ky * p.y + a.y0};
}

// The shares of the work: the picture read and its colours grouped, then
// within each class its outlines, their smoothing and their refitting.
constexpr double INCEPUT = 0.1;
// Both are shares of one class's span, not of the whole work; refitting takes what is left after
// the second.
constexpr double FAZA_CONTUR = 0.1;
constexpr double FAZA_NETED = 0.6;

// Each channel is rounded, clamped and padded to two digits: 255, 127.6, 4 gives #ff8004.
QString hex(const float* c) {
    QString s = QStringLiteral("#");
    for (int a = 0; a < 3; ++a) {
        const int v = static_cast<int>(std::clamp(std::nearbyint(c[a]), 0.0f, 255.0f));
        s += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
    }
    return s;
}

} // namespace

QList<model::FormaPtr> forme_din_imagine(const model::ImagineFundal& im, double culori,
                                         double netezire, double pete, const QString& layer,
                                         bool umplere, const Progres& progres) {
    // The exception is what ends the work at whatever depth a step reports from; an empty
    // `progres` never stops it.
    const auto raporteaza = [&progres](double f) {
        if (progres && !progres(std::clamp(f, 0.0, 1.0)))
            throw Oprita(limbi::tr("The tracing was stopped."));
    };
    // The record and the settings are checked before any work.
    const model::Json& m = im.membri;
    if (!im.date) throw EroareImagine(limbi::tr("The picture record holds no image data."));
    const double x = numar(m, "x");
    const double y = numar(m, "y");
    const double w_mm = numar(m, "w");
    // A missing or null "raport" leaves the proportions to the picture. One of another type
    // becomes NaN, so that the check below refuses it instead of passing it over.
    std::optional<double> raport;
    if (const auto it = m.find("raport"); it != m.end() && !it->is_null())
        raport = it->is_number() ? it->get<double>() : std::nan("");
    if (!(w_mm > 0) || (raport && !(std::isfinite(*raport) && *raport > 0)))
        throw EroareImagine(
            limbi::tr("The picture's width and proportions must be positive numbers."));
    if (!(std::isfinite(netezire) && netezire >= 0 && std::isfinite(pete) && pete >= 0))
        throw EroareImagine(
            limbi::tr("The smoothing and the speck size must be numbers of at least 0."));

    raporteaza(0);
    const Pixeli px = _pixeli(im);
    // The decoded size goes before the work size: a 14000 x 5 picture worked on at 1400 x 1 would
    // otherwise come out twice as high.
    const double h_mm = raport      ? w_mm * *raport
                        : px.w0 > 0 ? w_mm * px.h0 / px.w0
                                    : w_mm * px.h / px.w;
    // Numbers that each hold but whose sizes overflow: no place for shapes.
    if (!std::isfinite(h_mm) || !std::isfinite(x + w_mm) || !std::isfinite(y + h_mm))
        throw EroareImagine(
            limbi::tr("The picture record is damaged: its size is not a finite number."));
    // A length scales once and an area twice: at a scale of 0.5, a smoothing of 0.4 becomes 0.2
    // and a speck of 20 becomes 5.
    netezire *= px.scara;
    pete *= px.scara * px.scara;
    // NaN is caught first because the clamp would let it through to the integer cast. 7.9 gives 7
    // classes, 40 gives 16.
    const int k =
        std::isnan(culori) ? 2 : static_cast<int>(std::clamp(std::trunc(culori), 2.0, 16.0));
    const Clase cl = _kmeans(px, k);
    raporteaza(INCEPUT);
    const int W = px.w, H = px.h;

    // The background: the class most frequent along the border (top, bottom,
    // left, right; the corners count twice), the lowest index on ties.
    std::vector<size_t> margine(static_cast<size_t>(k), 0);
    const auto et = [&](int c, int r) {
        return static_cast<size_t>(cl.et[static_cast<size_t>(r) * W + c]);
    };
    for (int c = 0; c < W; ++c) {
        ++margine[et(c, 0)];
        ++margine[et(c, H - 1)];
    }
    for (int r = 0; r < H; ++r) {
        ++margine[et(0, r)];
        ++margine[et(W - 1, r)];
    }
    const auto fundal =
        static_cast<int>(std::max_element(margine.begin(), margine.end()) - margine.begin());

    Asezare a{x, y + h_mm, w_mm / W, h_mm / H};
    // The smaller of the two scales, so that the tolerance exceeds `netezire` pixels in neither
    // direction.
    const double tol_mm = netezire * std::min(a.k, a.ky);

    std::vector<size_t> numar_pixeli(static_cast<size_t>(k), 0);
    for (const int32_t j : cl.et)
        ++numar_pixeli[static_cast<size_t>(j)];
    std::vector<int> ordine;
    for (int j = 0; j < k; ++j)
        if (j != fundal) ordine.push_back(j);
    // The order of the classes is the order of the shapes returned. Being stable, the sort keeps
    // equal classes by index, and the result repeatable.
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int p, int q) { return numar_pixeli[p] > numar_pixeli[q]; });

    // Each class's share of the rest is its share of the pixels traced.
    size_t de_trasat = 0;
    // This is 0 when every pixel is background, and the shares below are then NaN. No class left
    // has a pixel in that case, so the loop must leave at the empty area before any share is
    // reported.
    for (const int j : ordine)
        de_trasat += numar_pixeli[static_cast<size_t>(j)];
    size_t trasati = 0;
    QList<model::FormaPtr> out;
    for (const int j : ordine) {
        const double de_la =
            INCEPUT + (1 - INCEPUT) * static_cast<double>(trasati) / static_cast<double>(de_trasat);
        // Counted before the loop can skip the class, so that progress still reaches the end.
        // Classes of 300 and 100 pixels span 0.1 to 0.775 and 0.775 to 1.
        trasati += numar_pixeli[static_cast<size_t>(j)];
        const double pana_la =
            INCEPUT + (1 - INCEPUT) * static_cast<double>(trasati) / static_cast<double>(de_trasat);
        // Maps a step's own 0 ... 1 into the class's span: for a span of 0.1 to 0.775, smoothing
        // reports from 0.1675 to 0.505. The bounds are captured by value because the returned
        // function outlives this call.
        const auto faza = [&](double prima, double ultima) {
            return [&raporteaza, prima, ultima, de_la, pana_la](double f) {
                raporteaza(de_la + (pana_la - de_la) * (prima + (ultima - prima) * f));
            };
        };
        Masca masca{W, H, std::vector<uint8_t>(cl.et.size())};
        std::transform(cl.et.begin(), cl.et.end(), masca.v.begin(),
                       [j](int32_t e) { return e == j ? 1 : 0; });
        // The majority filter can wipe out a class made only of lone pixels, which then gives no
        // shape.
        const std::vector<intern::Poligon> arie = intern::contururi_masca(_netezeste_masca(masca));
        if (arie.empty()) continue;
        std::vector<intern::Poligon> neted =
            intern::neted(arie, netezire, pete, faza(FAZA_CONTUR, FAZA_NETED));
        if (neted.empty()) continue;
        // Placed only after smoothing, whose tolerance and speck size are in work pixels; from
        // here on the tolerance is `tol_mm`.
        for (intern::Poligon& p : neted) {
            asaza(p.ext, a);
            for (intern::Inel& g : p.gauri)
                asaza(g, a);
        }
        const geos::Geometrie asezat = intern::ca_geos(neted);

        model::Forma sablon(QString(), model::POLILINIE, layer);
        if (umplere) sablon.umplere = hex(&cl.centre[3 * static_cast<size_t>(j)]);
        sablon.culoare = std::nullopt;
        out.append(intern::forme_refacute(asezat.get(), sablon, tol_mm, faza(FAZA_NETED, 1)));
    }
    raporteaza(1);
    return out;
}

// Only a stop becomes an empty optional, which the caller can tell from an empty list, the result
// of a picture with nothing to trace. An EroareImagine passes through to the caller with its
// message.
void instaleaza() {
    editor::Editor::cititori().vectorizare =
        [](const model::ImagineFundal& im, int culori, double netezire, int pete,
           const QString& layer, bool umplere,
           const Progres& progres) -> std::optional<QList<model::FormaPtr>> {
        try {
            return forme_din_imagine(im, culori, netezire, pete, layer, umplere, progres);
        } catch (const Oprita&) {
            return std::nullopt;
        }
    };
}

} // namespace vectorizare
