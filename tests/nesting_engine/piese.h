#pragma once

// Pieces and settings for the sheet-nesting tests.

#include "nesting_engine/nest_engine.h"

#include <memory>
#include <vector>

namespace piese {

using nest_engine::NestSettings;
using nest_engine::PieceP;

inline nest_engine::Contur contur(std::vector<Punct2> p) {
    return std::make_shared<std::vector<Punct2>>(std::move(p));
}

inline PieceP piesa(std::vector<Punct2> p, const QString& ref = QStringLiteral("P")) {
    auto r = std::make_shared<nest_engine::Piece>();
    r->outline = contur(std::move(p));
    r->ref = ref;
    r->allow_rot_90 = true;
    return r;
}

inline PieceP drept(double w, double h, const QString& ref = QStringLiteral("P"), double x = 0,
                    double y = 0) {
    return piesa({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, ref);
}

// An L of w x h with arms of thickness t.
inline PieceP el(double w, double h, double t, const QString& ref = QStringLiteral("L")) {
    return piesa({{0, 0}, {w, 0}, {w, t}, {t, t}, {t, h}, {0, h}}, ref);
}

// A sheet with every required setting.
inline NestSettings setari(double w = 1000, double h = 500, double margin = 10,
                           double spacing = 0) {
    NestSettings s;
    s.plate_w = w;
    s.plate_h = h;
    s.margin = margin;
    s.usable_w = w - 2 * margin;
    s.usable_h = h - 2 * margin;
    s.spacing = spacing;
    s.step = 20.0;
    s.group_pieces = false;
    s.respect_grain = false;
    s.allow_rot_90 = false;
    s.allow_rot_180 = false;
    s.allow_rot_270 = false;
    return s;
}

// A fine comb of 5,002 coordinates: 1,250 teeth 0.05 mm wide and 10 mm
// tall, 0.15 mm apart, on a 250 x 2 mm base.
inline std::vector<Punct2> pieptene_fin() {
    std::vector<Punct2> c{{0, 0}, {250, 0}};
    for (int k = 1250; k-- > 0;) {
        c.push_back({0.2 * k + 0.125, 12});
        c.push_back({0.2 * k + 0.075, 12});
        c.push_back({0.2 * k + 0.075, 2});
        c.push_back({0.2 * k - 0.075 + (k == 0 ? 0.075 : 0), 2});
    }
    return c;
}

inline std::vector<PieceP> copii(int n, double w, double h) {
    std::vector<PieceP> v;
    for (int i = 0; i < n; ++i)
        v.push_back(drept(w, h, QStringLiteral("R%1").arg(i)));
    return v;
}

} // namespace piese
