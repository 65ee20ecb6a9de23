#pragma once

// Large PNGs written row by row, so that a test never holds the picture it
// asks for.

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <zlib.h>

namespace comun {

namespace png_intern {

inline void bucata(QByteArray& r, const char* tip, const QByteArray& date) {
    char n[4];
    qToBigEndian<quint32>(static_cast<quint32>(date.size()), n);
    r.append(n, 4);
    const QByteArray corp = QByteArray(tip, 4) + date;
    r.append(corp);
    qToBigEndian<quint32>(
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(corp.constData()),
                                   static_cast<uInt>(corp.size()))),
        n);
    r.append(n, 4);
}

inline QByteArray ihdr(int w, int h, int biti, int tip) {
    QByteArray d(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(w), d.data());
    qToBigEndian<quint32>(static_cast<quint32>(h), d.data() + 4);
    d[8] = static_cast<char>(biti);
    d[9] = static_cast<char>(tip);
    return d;
}

// The compressed rows: `rand(y)` gives row y with its filter byte.
inline QByteArray randuri(int h, const std::function<QByteArray&(int)>& rand) {
    QByteArray idat;
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray buf(1 << 16, '\0');
    for (int y = 0; y < h; ++y) {
        QByteArray& r = rand(y);
        z.next_in = reinterpret_cast<Bytef*>(r.data());
        z.avail_in = static_cast<uInt>(r.size());
        const int gata = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, gata);
            idat.append(buf.constData(), buf.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return idat;
}

} // namespace png_intern

// RGB: white, a black square over its middle half each way, at `dpm` dots
// per metre (no resolution chunk when 0). `cu_date` false leaves the pixels
// out, for readers that must refuse before decoding.
inline QByteArray png_mare(int w, int h, int dpm = 0, bool cu_date = true) {
    QByteArray r("\x89PNG\r\n\x1a\n", 8);
    png_intern::bucata(r, "IHDR", png_intern::ihdr(w, h, 8, 2));
    if (dpm > 0) {
        QByteArray phys(9, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(dpm), phys.data());
        qToBigEndian<quint32>(static_cast<quint32>(dpm), phys.data() + 4);
        phys[8] = 1; // per metre
        png_intern::bucata(r, "pHYs", phys);
    }
    QByteArray idat;
    if (cu_date) {
        QByteArray alb(1 + 3 * static_cast<qsizetype>(w), '\xff');
        alb[0] = 0;
        QByteArray negru = alb;
        std::fill(negru.begin() + 1 + 3 * (w / 4), negru.begin() + 1 + 3 * (w * 3 / 4), '\0');
        idat = png_intern::randuri(
            h, [&](int y) -> QByteArray& { return y >= h / 4 && y < h * 3 / 4 ? negru : alb; });
    }
    png_intern::bucata(r, "IDAT", idat);
    png_intern::bucata(r, "IEND", {});
    return r;
}

// One channel: `tip` 0 (grey) or 3 (indexed, black and white), `biti` 1 or
// 8; the left half dark, the right half light.
inline QByteArray png_mare_canal(int w, int h, int tip, int biti) {
    QByteArray r("\x89PNG\r\n\x1a\n", 8);
    png_intern::bucata(r, "IHDR", png_intern::ihdr(w, h, biti, tip));
    if (tip == 3) png_intern::bucata(r, "PLTE", QByteArray("\0\0\0\xff\xff\xff", 6));
    QByteArray rand(1 + (static_cast<qsizetype>(w) * biti + 7) / 8, '\0');
    for (int x = w / 2; x < w; ++x) {
        if (biti == 8)
            rand[1 + x] = static_cast<char>(tip == 3 ? 1 : 255);
        else
            rand[1 + x / 8] = static_cast<char>(rand[1 + x / 8] | (0x80 >> (x % 8)));
    }
    png_intern::bucata(r, "IDAT", png_intern::randuri(h, [&](int) -> QByteArray& { return rand; }));
    png_intern::bucata(r, "IEND", {});
    return r;
}

} // namespace comun
