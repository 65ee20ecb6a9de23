#pragma once

// The clipping region of a PDF page's graphics state: what a gradient drawn
// in it fills. A clip set inside another is the part of the region both
// leave, as viewers paint it; the region is grouped into shapes once, and
// every gradient drawn in it reuses them.

#include "schimb/import_vector.h"

#include <memory>
#include <optional>

namespace import_vector {

class Decupaj {
public:
    // The region a fill of `cale` covers, by the nonzero rule or else the
    // even-odd one; the points of `cale` are counted against `buget` and
    // given back with the region.
    Decupaj(Cale cale, Buget& buget, bool nenul = false);
    ~Decupaj();
    Decupaj(const Decupaj&) = delete;
    Decupaj& operator=(const Decupaj&) = delete;

    // The region inside both `in` (none: the whole page) and a fill of
    // `cale`. Curves stay exact where one region holds the other; else the
    // overlap is made of straight pieces. `lucru` gets what the overlay
    // cost, in operations of the page that take about as long.
    static std::shared_ptr<const Decupaj> intersecteaza(std::shared_ptr<const Decupaj> in,
                                                        Cale cale, Buget& buget, int64_t& lucru,
                                                        bool nenul = false);

    // How many shapes a fill of the region makes and how many it leaves out
    // beyond the limit, grouped on the first call only; a region whose
    // outlines meet past MAX_INTALNIRI is not made, and a fill of it makes
    // nothing.
    struct Grupare {
        int forme = 0;
        int dincolo = 0;
        bool prea_incrucisat = false;
    };
    // Past this many meetings of the edges of one overlay of clips or of one
    // clip that crosses itself, the work of making the region would grow
    // past the page's: such a region is left out, named by its count.
    static constexpr size_t MAX_INTALNIRI = 20000;
    static QString text_prea_incrucisat();
    // `lucru` gets what making the region for the grouping cost, as
    // intersecteaza counts it.
    const Grupare& grupare(int64_t* lucru = nullptr) const;
    // The shapes of a fill of the region in `umplere` at `opacitate`: made
    // on the first call, copied after.
    QList<model::FormaPtr> forme(const QString& umplere, double opacitate) const;
    int64_t puncte() const { return puncte_; }

private:
    struct Regiune;
    Decupaj(Cale cale, Buget& buget, int64_t numarate, bool nenul = false);
    const Regiune& regiune() const;
    // A fill whose parts meet one another, or a nonzero one that covers
    // other than the path's even-odd fill: the path becomes the region's
    // edges, before it is grouped.
    void dupa_regula(int64_t* lucru) const;

    mutable Cale cale_;
    Buget& buget_;
    mutable int64_t numarate_; // points counted against the budget
    bool nenul_ = false;
    mutable bool dupa_regula_ = false;
    mutable int64_t puncte_ = 0;
    std::array<double, 4> cutie_{};        // of its points, control points included
    bool gol_ = true;                      // no part of it can cover anything
    mutable bool prea_incrucisat_ = false; // its outlines meet past MAX_INTALNIRI
    std::optional<std::array<double, 4>> dreptunghi_;
    mutable std::optional<Grupare> grupare_;
    mutable QList<model::FormaPtr> forme_;
    mutable bool facute_ = false;
    mutable std::unique_ptr<Regiune> regiune_;
};

} // namespace import_vector
