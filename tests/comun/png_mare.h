#pragma once

// A large RGB PNG written row by row, so that a test never holds the
// picture it asks for: white, a black square over its middle half each
// way, at `dpm` dots per metre (no resolution chunk when 0). `cu_date`
// false leaves the pixels out, for readers that must refuse before decoding.

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <zlib.h>

namespace comun {

inline QByteArray png_mare(int w, int h, int dpm = 0, bool cu_date = true) {
    QByteArray r("\x89PNG\r\n\x1a\n", 8);
    const auto bucata = [&r](const char* tip, const QByteArray& date) {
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
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(w), ihdr.data());
    qToBigEndian<quint32>(static_cast<quint32>(h), ihdr.data() + 4);
    ihdr[8] = 8; // bits per channel
    ihdr[9] = 2; // RGB
    bucata("IHDR", ihdr);
    if (dpm > 0) {
        QByteArray phys(9, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(dpm), phys.data());
        qToBigEndian<quint32>(static_cast<quint32>(dpm), phys.data() + 4);
        phys[8] = 1; // per metre
        bucata("pHYs", phys);
    }
    QByteArray idat;
    if (cu_date) {
        QByteArray alb(1 + 3 * static_cast<qsizetype>(w), '\xff');
        alb[0] = 0;
        QByteArray negru = alb;
        std::fill(negru.begin() + 1 + 3 * (w / 4), negru.begin() + 1 + 3 * (w * 3 / 4), '\0');
        z_stream z{};
        deflateInit(&z, Z_BEST_SPEED);
        QByteArray buf(1 << 16, '\0');
        for (int y = 0; y < h; ++y) {
            QByteArray& rand = y >= h / 4 && y < h * 3 / 4 ? negru : alb;
            z.next_in = reinterpret_cast<Bytef*>(rand.data());
            z.avail_in = static_cast<uInt>(rand.size());
            const int gata = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
            do {
                z.next_out = reinterpret_cast<Bytef*>(buf.data());
                z.avail_out = static_cast<uInt>(buf.size());
                deflate(&z, gata);
                idat.append(buf.constData(), buf.size() - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
    }
    bucata("IDAT", idat);
    bucata("IEND", {});
    return r;
}

// A large PNG of one channel, written row by row: `tip` 0 (grey) or 3
// (indexed, black and white), `biti` 1 or 8; the left half dark, the right
// half light.
inline QByteArray png_mare_canal(int w, int h, int tip, int biti) {
    QByteArray r("\x89PNG\r\n\x1a\n", 8);
    const auto bucata = [&r](const char* t, const QByteArray& date) {
        char n[4];
        qToBigEndian<quint32>(static_cast<quint32>(date.size()), n);
        r.append(n, 4);
        const QByteArray corp = QByteArray(t, 4) + date;
        r.append(corp);
        qToBigEndian<quint32>(
            static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(corp.constData()),
                                       static_cast<uInt>(corp.size()))),
            n);
        r.append(n, 4);
    };
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(w), ihdr.data());
    qToBigEndian<quint32>(static_cast<quint32>(h), ihdr.data() + 4);
    ihdr[8] = static_cast<char>(biti);
    ihdr[9] = static_cast<char>(tip);
    bucata("IHDR", ihdr);
    if (tip == 3) bucata("PLTE", QByteArray("\0\0\0\xff\xff\xff", 6));
    const qsizetype octeti = (static_cast<qsizetype>(w) * biti + 7) / 8;
    QByteArray rand(1 + octeti, '\0');
    for (int x = w / 2; x < w; ++x) {
        const int v = biti == 8 ? (tip == 3 ? 1 : 255) : 1;
        if (biti == 8)
            rand[1 + x] = static_cast<char>(v);
        else
            rand[1 + x / 8] = static_cast<char>(rand[1 + x / 8] | (0x80 >> (x % 8)));
    }
    QByteArray idat;
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    QByteArray buf(1 << 16, '\0');
    for (int y = 0; y < h; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(rand.data());
        z.avail_in = static_cast<uInt>(rand.size());
        const int gata = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = static_cast<uInt>(buf.size());
            deflate(&z, gata);
            idat.append(buf.constData(), buf.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    bucata("IDAT", idat);
    bucata("IEND", {});
    return r;
}

} // namespace comun
