#pragma once

// The float32 height grid of the CAM side: the simulated stock and the relief
// heights share it, so a relief grid goes into the stock's view as it is.
// `ny` rows of `nx` cells, row-major in one buffer: row j, column i at
// j * nx + i. NaN is allowed (no height there); `plina` reads it as 0.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace simulare {

class Tablou {
public:
    Tablou() = default;
    Tablou(int ny, int nx, float valoare = 0.0f)
        : ny_(std::max(ny, 0)), nx_(std::max(nx, 0)),
          z_(static_cast<size_t>(ny_) * static_cast<size_t>(nx_), valoare) {}

    int ny() const { return ny_; }
    int nx() const { return nx_; }
    size_t marime() const { return z_.size(); }
    bool gol() const { return z_.empty(); }
    bool aceeasi_forma(const Tablou& t) const { return ny_ == t.ny_ && nx_ == t.nx_; }

    float* date() { return z_.data(); }
    const float* date() const { return z_.data(); }
    std::span<float> celule() { return z_; }
    std::span<const float> celule() const { return z_; }
    float* rand(int j) { return z_.data() + static_cast<size_t>(j) * static_cast<size_t>(nx_); }
    const float* rand(int j) const {
        return z_.data() + static_cast<size_t>(j) * static_cast<size_t>(nx_);
    }
    float& operator()(int j, int i) { return rand(j)[i]; }
    float operator()(int j, int i) const { return rand(j)[i]; }

    void umple(float valoare) { std::fill(z_.begin(), z_.end(), valoare); }

    // Copies `randuri` rows of `coloane` cells (row-major) into the grid,
    // which keeps its buffer. Raises operatii::EroareArgument, before
    // anything changes, when the shape differs.
    void pune(const float* date, std::ptrdiff_t randuri, std::ptrdiff_t coloane);
    void pune(const Tablou& t) { pune(t.date(), t.ny(), t.nx()); }

    // The heights with NaN read as 0.0.
    Tablou plina() const {
        Tablou r(*this);
        for (float& v : r.z_)
            if (std::isnan(v)) v = 0.0f;
        return r;
    }

    // The same shape and the same bits in every cell (NaN equal to itself).
    bool identic(const Tablou& t) const {
        return aceeasi_forma(t) &&
               (z_.empty() || std::memcmp(z_.data(), t.z_.data(), z_.size() * sizeof(float)) == 0);
    }

private:
    int ny_ = 0;
    int nx_ = 0;
    std::vector<float> z_;
};

} // namespace simulare
