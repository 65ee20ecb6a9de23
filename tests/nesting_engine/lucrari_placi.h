/*
 * Draws nesting jobs from a seed, packs a job into bytes and unpacks bytes into a job. The byte
 * form has no header or lengths beyond the piece and vertex counts, so the writer and the reader
 * agree only through the order in which they handle fields; a change to one needs the same change
 * in the other. Random jobs keep whole millimetres and names ending in one digit, because the byte
 * form holds little more. The reader takes modulos of the counts and gets zeros past the end, so a
 * byte string of whatever length ends as a job, and it applies poison last, over finished values.
 */
#pragma once

// Seeded random sheet-nesting jobs (rectangles, L shapes, grained pieces,
// cabinets, a few too large) and their byte form for the fuzz harness:
// sizes in whole millimetres, coordinates as 16-bit tenths of a millimetre,
// a poison byte per outline that brings in NaN, infinities and repeats.
// Reads past the end give zeros.

#include "piese.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace lucrari_placi {

using nest_engine::NestSettings;
using nest_engine::PieceP;

struct Lucrare {
    std::vector<PieceP> piese;
    NestSettings s;
    bool vertical = false;
    // The byte form's poison: of the settings, and per piece of its outline.
    uint8_t otrava_setari = 0;
    // May be shorter than piese: a piece without an entry is written with poison 0, which changes
    // nothing.
    std::vector<uint8_t> otrava;
};

// GCC 12 loses track of the pieces' inlined make_shared here and reports a
// write into a pointer member (-Wstringop-overflow, fuzz build only).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// Each draw moves the one generator on, so adding or removing a draw changes everything drawn
// after it for the same seed.
inline Lucrare aleatoare(unsigned samanta, double spacing) {
    std::mt19937 g(samanta);
    // Both ends are included: intre(1, 3) adds a remainder of 0 to 2 to 1.
    const auto intre = [&g](int a, int b) { return a + static_cast<int>(g() % (b - a + 1)); };
    Lucrare l;
    l.s = piese::setari(intre(400, 1200), intre(300, 800), intre(0, 15), spacing);
    l.s.step = intre(5, 40);
    l.s.group_pieces = g() % 2 == 0;
    l.s.respect_grain = g() % 2 == 0;
    l.s.allow_rot_90 = g() % 2 == 0;
    l.s.allow_rot_180 = g() % 2 == 0;
    l.s.allow_rot_270 = g() % 2 == 0;
    l.s.grain_continuous = g() % 4 == 0;
    l.s.free_rotation = g() % 5 == 0;
    l.s.free_step = 45;
    l.vertical = g() % 3 == 0;
    const int n = intre(1, 14);
    for (int i = 0; i < n; ++i) {
        const double w = intre(20, 300), h = intre(20, 250);
        const QString ref = QStringLiteral("R%1").arg(intre(1, 5));
        // The L's arm is a third of the shorter side rounded down, 16 for 100 x 50, so its corners
        // stay on whole millimetres.
        PieceP p = g() % 3 == 0 ? piese::el(w, h, std::floor(std::min(w, h) / 3), ref)
                                : piese::drept(w, h, ref);
        // Longer than the diagonal of the largest sheet drawn (1200 x 800, about 1442), so no turn
        // makes it fit. This replaces the whole piece, so it must come before the cabinet and
        // grain are set.
        if (g() % 12 == 0) p = piese::drept(2000, 30, ref);
        p->cabinet = QStringLiteral("C%1").arg(intre(1, 3));
        p->allow_rot_90 = g() % 3 != 0;
        if (g() % 3 == 0) {
            p->has_grain = true;
            p->grain = g() % 2 ? QStringLiteral("H") : QStringLiteral(" v ");
        }
        l.piese.push_back(p);
    }
    return l;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A grain's place here is its code in the byte form, so reordering changes what stored bytes mean.
// The writer's loop and the reader's modulo both rely on there being 5 entries.
inline const QString FIBRE[] = {QString(), QStringLiteral("H"), QStringLiteral(" h "),
                                QStringLiteral("V"), QStringLiteral("x")};

// Reads low byte first. It keeps a reference, so the array must outlive it.
class Cititor {
public:
    explicit Cititor(const QByteArray& b) : b_(b) {}
    uint8_t octet() { return i_ < b_.size() ? static_cast<uint8_t>(b_[i_++]) : (++i_, 0); }
    uint16_t u16() {
        // The low byte is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const uint16_t a = octet();
        return static_cast<uint16_t>(a | (octet() << 8));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }

private:
    const QByteArray& b_;
    qsizetype i_ = 0;
};

// Keeps the low 16 bits, low byte first. A coordinate of -0.1 mm arrives as -1, is written FF FF,
// and i16() reads it back as -1.
inline void u16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xff));
    b.append(static_cast<char>((v >> 8) & 0xff));
}

// Expects the settings dereferenced here to be set, and a cabinet or ref that is present to be
// non-empty and end in a digit, since only that digit is kept.
inline QByteArray codeaza(const Lucrare& l) {
    QByteArray b;
    const NestSettings& s = l.s;
    u16(b, static_cast<int>(*s.plate_w));
    u16(b, static_cast<int>(*s.plate_h));
    b.append(static_cast<char>(*s.margin));
    // Tenths in one byte: 2.5 mm is written as 25, and 25.5 mm is the most it can hold.
    b.append(static_cast<char>(std::lround(*s.spacing * 10)));
    b.append(static_cast<char>(*s.step));
    b.append(static_cast<char>(*s.free_step));
    // The place in this array is the bit number that decodeaza tests: group_pieces is 1,
    // allow_rot_270 is 16, vertical is 128.
    const bool f[] = {*s.group_pieces,    *s.respect_grain, *s.allow_rot_90,
                      *s.allow_rot_180,    s.allow_rot_270.value_or(true),
                      s.grain_continuous.value_or(false), s.free_rotation.value_or(false),
                      l.vertical};
    int fl = 0;
    for (int k = 0; k < 8; ++k)
        fl |= f[k] ? 1 << k : 0;
    b.append(static_cast<char>(fl));
    b.append(static_cast<char>(l.otrava_setari));
    b.append(static_cast<char>(l.piese.size()));
    for (size_t i = 0; i < l.piese.size(); ++i) {
        const PieceP& p = l.piese[i];
        u16(b, static_cast<int>(p->outline->size()));
        for (const Punct2& q : *p->outline) {
            u16(b, static_cast<int>(std::lround(q.x * 10)));
            u16(b, static_cast<int>(std::lround(q.y * 10)));
        }
        b.append(static_cast<char>(i < l.otrava.size() ? l.otrava[i] : 0));
        int g = 0;
        if (p->has_grain.value_or(false)) {
            g = 4;
            // The empty grain, at place 0, is written as 5, because a code of 0 means no grain at
            // all; the reader's modulo 5 brings 5 back to 0.
            for (int k = 0; k < 5; ++k)
                if (p->grain.value_or(QString()) == FIBRE[k]) g = k == 0 ? 5 : k;
        }
        // The low three bits hold the grain code and bit 8 the quarter turn.
        b.append(static_cast<char>(g | (p->allow_rot_90.value_or(false) ? 8 : 0)));
        b.append(static_cast<char>(p->cabinet ? p->cabinet->back().digitValue() : 0));
        b.append(static_cast<char>(p->ref ? p->ref->back().digitValue() : 0));
    }
    return b;
}

// At most 24 pieces of at most 5000 vertices.
inline Lucrare decodeaza(const QByteArray& b) {
    Cititor c(b);
    Lucrare l;
    NestSettings& s = l.s;
    // Separate declarators fix the order of the reads, which function arguments would not.
    const double w = c.u16(), h = c.u16(), m = c.octet();
    // The usable size is derived here and may be negative: a sheet 0 wide with a margin of 255
    // gives -510. Poison put in below does not reach it, so a NaN plate_w stands beside a finite
    // usable_w.
    s = piese::setari(w, h, m, c.octet() / 10.0);
    s.step = c.octet();
    s.free_step = c.octet();
    const int fl = c.octet();
    s.group_pieces = fl & 1;
    s.respect_grain = fl & 2;
    s.allow_rot_90 = fl & 4;
    s.allow_rot_180 = fl & 8;
    s.allow_rot_270 = (fl & 16) != 0;
    s.grain_continuous = (fl & 32) != 0;
    s.free_rotation = (fl & 64) != 0;
    l.vertical = fl & 128;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The poison goes into the values themselves; the job's own poison fields stay at their
    // defaults.
    switch (c.octet()) {
    case 1: s.plate_w = nan; break;
    case 2: s.spacing = inf; break;
    case 3: s.free_step = nan; break;
    case 4: s.margin = -inf; break;
    default: break;
    }
    // Counts wrap instead of being refused: 24 stays 24, 25 gives no pieces and 30 gives 5.
    const int n = c.octet() % 25;
    for (int i = 0; i < n; ++i) {
        std::vector<Punct2> p;
        const int k = c.u16() % 5001;
        for (int j = 0; j < k; ++j) {
            const double x = c.i16() / 10.0;
            p.push_back({x, c.i16() / 10.0});
        }
        // An outline may have no vertices, hence the checks before the first or last one is
        // touched.
        switch (c.octet()) {
        case 1: if (!p.empty()) p[0].x = nan; break;
        case 2: if (!p.empty()) p.back().y = inf; break;
        case 3: {
            // A vector may not insert a range of its own elements, so the copy is needed. A, B, C
            // becomes A, B, C, A, B, C, and 5000 vertices become 10,000.
            const auto q = p;
            p.insert(p.end(), q.begin(), q.end());
            break;
        }
        case 4: if (!p.empty()) p.push_back(p.front()); break;
        default: break;
        }
        PieceP r = piese::piesa(std::move(p), QStringLiteral("R%1").arg(0));
        const int g = c.octet();
        // Codes 1 to 7 all give a grain, with 6 and 7 wrapping to places 1 and 2. Code 0 leaves
        // both grain fields as piesa left them.
        if (g % 8) {
            r->has_grain = true;
            r->grain = FIBRE[(g % 8) % 5];
        }
        r->allow_rot_90 = (g & 8) != 0;
        r->cabinet = QStringLiteral("C%1").arg(c.octet() % 10);
        r->ref = QStringLiteral("R%1").arg(c.octet() % 10);
        l.piese.push_back(r);
    }
    return l;
}

} // namespace lucrari_placi
