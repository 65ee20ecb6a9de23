#pragma once

// Pictures kept inside the drawing: stored once by a key made from their
// bytes, decoded once per run, and laid onto the rectangle of a picture
// shape in any quarter turn and mirror.

#include "baza/tipuri.h"
#include "model/model.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTransform>
#include <optional>

namespace poze {

// The first 16 lower-case hex digits of the SHA-1 of the bytes.
QString cheie(const QByteArray& octeti);

// Stores the bytes (base64) under their key when the key is new; returns the key.
QString pune(model::Document& doc, const QByteArray& octeti);

// The image as PNG file bytes; empty when it cannot be encoded.
QByteArray png(const QImage& imagine);

// The decoded picture of a key, from the process-wide cache or decoded from
// the document; nothing for a missing key or bytes that are no image.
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
