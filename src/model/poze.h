#pragma once

// Pictures kept inside the drawing: stored once by a key made from their
// bytes, decoded once per run, and laid onto the rectangle of a picture
// shape in any quarter turn and mirror.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "model/model.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <QTransform>
#include <optional>

namespace poze {

// The first 16 lower-case hex digits of the SHA-1 of the bytes.
QString cheie(const QByteArray& octeti);

// Stores the bytes (base64) under their key when the key is new; returns the key.
QString pune(model::Document& doc, const QByteArray& octeti);

// A picture held decoded takes at most this many bytes, counting at least
// four a pixel: Qt's own allocation limit, so that no reader refuses a
// picture this lets through.
inline constexpr qint64 OCTETI_DECODATI = qint64{128} << 20;
// A picture of more pixels is refused: even read scaled down, its every
// pixel is decoded, which would hold the program for too long.
inline constexpr qint64 PIXELI_CITITI = qint64{1} << 28;
// A picture over the budget in a format that Qt decodes whole before it
// scales (grey, indexed and 1-bit PNGs, BMP, TIFF, ...) is decoded in its
// own format within this many bytes, then brought down to the budget.
inline constexpr qint64 OCTETI_NATIVI = qint64{512} << 20;

// The picture is larger than the program reads, or its file is damaged; the
// message says which, and how large a picture may be.
class EroarePoza : public Eroare {
public:
    using Eroare::Eroare;
};

// A picture as read: over the budget of OCTETI_DECODATI it comes scaled
// down to it, keeping its proportions, in every format Qt reads.
struct Citita {
    QImage imagine;
    // The stored picture's size, px.
    QSize marime;
    // The stored picture's dots per metre across, as Qt reads it unscaled.
    int dpm = 0;
};

// The picture the bytes hold; nothing when they are no picture, EroarePoza
// when it is too large to read even scaled down. Safe from any thread.
std::optional<Citita> citeste(const QByteArray& octeti);

// Reads the picture of `octeti` ahead, on any thread: the next `citeste` of
// the same bytes on the window's thread (the editor measuring the picture,
// the canvas painting it) takes it at once instead of decoding it again.
// Raises what `citeste` raises. The last picture read ahead is kept.
void citeste_inainte(const QByteArray& octeti);

// Raises EroarePoza when the picture file about to be read is too large to
// read, by its first bytes (peeked, not taken), before the whole file is
// read into memory; says nothing of a file whose size it cannot tell.
void refuza_dupa_antet(QIODevice& fisier);

// The image as PNG file bytes; empty when it cannot be encoded.
QByteArray png(const QImage& imagine);

// The decoded picture of a key, from the process-wide cache or decoded from
// the document, through `citeste`; nothing for a missing key or bytes that
// are no image or too large.
// Safe to call from any thread.
std::optional<QImage> qimage(const model::Document& doc, const QString& cheie);

// Maps the picture's unit square (u right, v down) onto the shape's
// rectangle in drawing coordinates, moved by (dx, dy).
QTransform matrice(const model::Forma& f, const ValoriEvaluate& val, double dx = 0.0,
                   double dy = 0.0);

// The picture's orientation after its shape is mirrored (before the turn)
// and turned by `sfert` counter-clockwise quarter turns.
void orienteaza(model::Forma& f, bool oglindita, int sfert);

} // namespace poze
