// Pictures traced into shapes. The first byte gives the number of colours,
// the rest is the picture file. Whatever the bytes: only an Eroare leaves
// the tracing, and every shape lies inside the picture's rectangle up to the
// smoothing tolerance.

#include "comun.h"
#include "model/model.h"
#include "operatii/operatii.h"
#include "schimb/vectorizare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double X = 5, Y = -3, W = 50, NETEZIRE = 0.4;

bool inauntru(const Punct2& p, double h, double tx, double ty) {
    return p.x >= X - tx && p.x <= X + W + tx && p.y >= Y - ty && p.y <= Y + h + ty;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    if (n < 1) return 0;
    const QByteArray b = intrare(date + 1, n - 1, 1 << 18);
    model::ImagineFundal im;
    im.date = b.toBase64();
    im.membri = {{"nume", "fuzz"}, {"date", nullptr}, {"x", X}, {"y", Y}, {"w", W}};
    QList<model::FormaPtr> forme;
    vectorizare::Pixeli px;
    try {
        forme = vectorizare::forme_din_imagine(im, date[0] % 18, NETEZIRE);
        px = vectorizare::_pixeli(im);
    } catch (const Eroare&) {
        return 0;
    }
    // The rectangle the trace and the canvas give the picture: the stored
    // picture's proportions, which a side of one work pixel no longer shows.
    const double h = px.w0 > 0 ? W * px.h0 / px.w0 : W * px.h / px.w;
    // The smoothing tolerance, in work pixels, on each axis's own pixel size.
    const double tx = NETEZIRE * px.scara * W / px.w + 1e-6;
    const double ty = NETEZIRE * px.scara * h / px.h + 1e-6 * std::max(1.0, h);
    for (const model::FormaPtr& f : forme) {
        const auto n_ = [&](const char* c) {
            return f->campuri.valoare(QString::fromLatin1(c)).toDouble();
        };
        QV_CERE(f->tip == model::POLILINIE || f->tip == model::DREPTUNGHI);
        if (f->tip == model::DREPTUNGHI) {
            QV_CERE(inauntru({n_("x"), n_("y")}, h, tx, ty));
            QV_CERE(inauntru({n_("x") + n_("w"), n_("y") + n_("h")}, h, tx, ty));
            continue;
        }
        QList<PuncteText> inele = f->inele;
        inele.prepend(f->puncte);
        for (const PuncteText& inel : inele) {
            geometrie::Varfuri v;
            for (const PunctText& p : inel)
                v.push_back(
                    {n_("x") + p[0].toDouble(), n_("y") + p[1].toDouble(), p[2].toDouble()});
            for (const Punct2& p : operatii::aplatizeaza(v, true))
                QV_CERE(inauntru(p, h, tx, ty));
        }
    }
    return 0;
}
