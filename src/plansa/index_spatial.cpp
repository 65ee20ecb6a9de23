/*
 * Finds the named boxes that meet a rectangle by means of a uniform grid, and measures the
 * distance from a point to many segments. The constructor drops unusable boxes, derives the cell
 * size from the common extent and enters each box into the cells it covers, or into mari when they
 * are too many. Queries gather candidates from the cells and from mari, then compare the boxes
 * themselves. A box can be moved in place with muta until it answers false; the caller then has to
 * build a new index.
 */
#include "plansa/index_spatial.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace index_spatial {

namespace {

bool finita(const Cutie& c) {
    return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]) && std::isfinite(c[3]);
}

// Clamps before the cast, because converting a double that does not fit an int is undefined. With
// origin 0 and step 2, 5.0 gives cell 2, while -3.0 floors to -2 and is held at -1. NaN would pass
// through the clamp, so it is caught first.
int celula_axa(double v, double origine, double pas) {
    const double c = std::floor((v - origine) / pas);
    if (std::isnan(c)) return -1;
    return static_cast<int>(std::clamp(c, -1.0, static_cast<double>(CELULE + 1)));
}

} // namespace

IndexCutii::IndexCutii(std::vector<std::pair<QString, std::optional<Cutie>>> intrare)
    : inceput_(static_cast<size_t>(LATURA) * LATURA + 1, 0) {
    chei.reserve(static_cast<qsizetype>(intrare.size()));
    cutii.reserve(intrare.size());
    for (auto& [k, c] : intrare) {
        if (!c || !finita(*c)) continue;
        chei.append(std::move(k));
        cutii.push_back(*c);
    }
    // With no boxes inceput_ is already all zeros, so every cell reads as empty.
    if (cutii.empty()) return;

    x0 = cutii[0][0];
    y0 = cutii[0][1];
    double xmax = cutii[0][2], ymax = cutii[0][3];
    for (const Cutie& c : cutii) {
        x0 = std::min(x0, c[0]);
        y0 = std::min(y0, c[1]);
        xmax = std::max(xmax, c[2]);
        ymax = std::max(ymax, c[3]);
    }
    // The lower bound keeps the step above zero when all boxes are one and the same point. For an
    // extent of 512 by 100 the step is 2: x = 512 falls in cell 256, which is why each axis has
    // CELULE + 1 cells.
    double lat = std::max({xmax - x0, ymax - y0, 1e-06});
    // Boxes near both ends of the double range overflow the extent.
    if (!std::isfinite(lat)) lat = DBL_MAX;
    pas = lat / CELULE;

    // Two passes: count each cell's keys, then lay them out in key order.
    std::vector<Domeniu> dom(cutii.size());
    domenii_.resize(cutii.size());
    std::vector<int32_t> numar(static_cast<size_t>(LATURA) * LATURA, 0);
    for (size_t k = 0; k < cutii.size(); ++k) {
        Domeniu d = _domeniu(cutii[k]);
        if (d.i0 > d.i1) {
            mari.push_back(static_cast<int32_t>(k));
        } else {
            for (int i = d.i0; i <= d.i1; ++i)
                for (int j = d.j0; j <= d.j1; ++j)
                    ++numar[static_cast<size_t>(i) * LATURA + j];
        }
        dom[k] = d;
        domenii_[k] = {static_cast<int16_t>(d.i0), static_cast<int16_t>(d.j0),
                       static_cast<int16_t>(d.i1), static_cast<int16_t>(d.j1)};
    }
    // Running sums turn counts into starts: counts 2, 0, 3 give 0, 2, 2, 5, and an empty cell has
    // equal start and end.
    for (size_t k = 0; k < numar.size(); ++k) {
        inceput_[k + 1] = inceput_[k] + numar[k];
        if (numar[k]) ++ocupate_;
    }
    continut_.resize(static_cast<size_t>(inceput_.back()));
    // Write cursors, one per cell, copied so that inceput_ itself stays intact. Keys are placed in
    // rising order, so each cell's list is ascending.
    std::vector<int32_t> loc(inceput_.begin(), inceput_.end() - 1);
    for (size_t k = 0; k < dom.size(); ++k) {
        const Domeniu& d = dom[k];
        for (int i = d.i0; i <= d.i1; ++i)
            for (int j = d.j0; j <= d.j1; ++j)
                continut_[static_cast<size_t>(loc[static_cast<size_t>(i) * LATURA + j]++)] =
                    static_cast<int32_t>(k);
    }
}

std::pair<int, int> IndexCutii::_celula(double x, double y) const {
    return {celula_axa(x, x0, pas), celula_axa(y, y0, pas)};
}

IndexCutii::Domeniu IndexCutii::_domeniu(const Cutie& c) const {
    const auto in_grila = [](int v) { return std::clamp(v, 0, CELULE); };
    const auto [i0, j0] = _celula(c[0], c[1]);
    const auto [i1, j1] = _celula(c[2], c[3]);
    Domeniu d{in_grila(i0), in_grila(j0), in_grila(i1), in_grila(j1)};
    const int64_t n = int64_t{d.i1 - d.i0 + 1} * (d.j1 - d.j0 + 1);
    // A box over 32 by 32 cells, 1024, is still entered; 33 by 32, 1056, is not. The reversed
    // range makes every loop over it run zero times.
    if (n > MAX_CELULE) {
        d.i0 = 1;
        d.i1 = 0; // no cells
    }
    return d;
}

bool IndexCutii::muta(int32_t k, const Cutie& c) {
    const auto poz = static_cast<size_t>(k);
    std::array<int16_t, 4>& d = domenii_.at(poz);
    // This key is already tested on every query, so only its box has to change.
    if (d[0] > d[2]) {
        cutii[poz] = c;
        return true;
    }
    const Domeniu nou = _domeniu(c);
    if (nou.i0 == d[0] && nou.j0 == d[1] && nou.i1 == d[2] && nou.j1 == d[3]) {
        cutii[poz] = c;
        return true;
    }
    // A drag moves the same few keys again and again; a change of most of
    // the drawing is cheaper rebuilt.
    if (scoase_ >= std::max<size_t>(64, cutii.size() / 16)) return false;
    ++scoase_;
    // The old entries stay in continut_, but no cell number reaches this value, so walks pass them
    // by. It also exceeds d[2], so the next move takes the first branch and the key is not added
    // to mari twice.
    d[0] = INT16_MAX;
    mari.push_back(k);
    cutii[poz] = c;
    return true;
}

std::vector<int32_t> IndexCutii::_pozitii(double qx0, double qy0, double qx1, double qy1) const {
    std::vector<int32_t> cand;
    if (cutii.empty()) return cand;
    const auto [i0, j0] = _celula(qx0, qy0);
    const auto [i1, j1] = _celula(qx1, qy1);
    const int64_t n = int64_t{i1 - i0 + 1} * (j1 - j0 + 1);
    // When the query spans more cells than are occupied, testing every box is cheaper than
    // walking. The order of the ends is checked apart from n, since two reversed axes can also
    // give a positive product.
    if (i1 >= i0 && j1 >= j0 && n > ocupate_) {
        // Every key not kept out of the cells lies in some occupied cell.
        cand.resize(cutii.size());
        for (size_t k = 0; k < cand.size(); ++k)
            cand[k] = static_cast<int32_t>(k);
    } else {
        cand = mari;
        if (i1 >= i0 && j1 >= j0) {
            const int a0 = std::max(i0, 0), a1 = std::min(i1, CELULE);
            const int b0 = std::max(j0, 0), b1 = std::min(j1, CELULE);
            for (int i = a0; i <= a1; ++i)
                for (int j = b0; j <= b1; ++j) {
                    const size_t c = static_cast<size_t>(i) * LATURA + j;
                    for (int32_t p = inceput_[c]; p < inceput_[c + 1]; ++p) {
                        const int32_t k = continut_[static_cast<size_t>(p)];
                        const auto& d = domenii_[static_cast<size_t>(k)];
                        // Takes a key only in the first cell that its range and the query share. A
                        // box over columns 3 to 6, asked from column 5 on, is taken at 5 and
                        // skipped at 6, so no duplicates need removing.
                        if (i == std::max<int>(d[0], a0) && j == std::max<int>(d[1], b0))
                            cand.push_back(k);
                    }
                }
        }
        // Keys from mari and from several cells are mixed here; sorting brings back the input
        // order.
        std::sort(cand.begin(), cand.end());
    }
    std::vector<int32_t> rez;
    for (int32_t k : cand) {
        const Cutie& c = cutii[static_cast<size_t>(k)];
        // Boxes that only touch the rectangle count as meeting it. A NaN bound fails its
        // comparison, so such a query returns nothing.
        if (c[0] <= qx1 && c[2] >= qx0 && c[1] <= qy1 && c[3] >= qy0) rez.push_back(k);
    }
    return rez;
}

QStringList IndexCutii::in_cutie(double qx0, double qy0, double qx1, double qy1) const {
    QStringList r;
    for (int32_t k : _pozitii(qx0, qy0, qx1, qy1))
        r.append(chei.at(k));
    return r;
}

QStringList IndexCutii::langa(double x, double y, double tol) const {
    return in_cutie(x - tol, y - tol, x + tol, y + tol);
}

QStringList IndexCutii::celula(int i, int j) const {
    QStringList r;
    if (i < 0 || j < 0 || i > CELULE || j > CELULE) return r;
    const size_t c = static_cast<size_t>(i) * LATURA + j;
    // Reads the entries as the constructor laid them; muta does not rewrite them.
    for (int32_t p = inceput_[c]; p < inceput_[c + 1]; ++p)
        r.append(chei.at(continut_[static_cast<size_t>(p)]));
    return r;
}

// Projects the point on each segment as a fraction t, clips t to 0..1 and measures to that spot.
// For the segment (0,0)-(10,0), point (3,4) gives t = 0.3 and distance 4; point (13,4) gives 1.3,
// clipped to 1, and distance 5.
Eigen::ArrayXd dist_segmente(double x, double y, const Segmente& a) {
    const Eigen::ArrayXd ax = a.col(0), ay = a.col(1);
    const Eigen::ArrayXd dx = a.col(2) - ax, dy = a.col(3) - ay;
    const Eigen::ArrayXd l2 = dx * dx + dy * dy;
    const auto lung = l2 >= 1e-12;
    const Eigen::ArrayXd unu = Eigen::ArrayXd::Ones(a.rows());
    const Eigen::ArrayXd zero = Eigen::ArrayXd::Zero(a.rows());
    // Short segments divide by 1 instead of a length near zero and get t = 0, their first point.
    // The mask is an unevaluated Eigen expression over l2, so l2 must stay alive and unchanged
    // until here.
    Eigen::ArrayXd t = lung.select(((x - ax) * dx + (y - ay) * dy) / lung.select(l2, unu), zero);
    t = t.max(0.0).min(1.0);
    const Eigen::ArrayXd ex = ax + t * dx - x, ey = ay + t * dy - y;
    return ex.binaryExpr(ey, [](double u, double v) { return std::hypot(u, v); });
}

} // namespace index_spatial
