#pragma once

// The clipping region of a PDF page's graphics state: what a gradient drawn
// in it fills. A clip set inside another is the part of the region both
// leave, as viewers paint it; the region is grouped into shapes once, and
// every gradient drawn in it reuses them. A region costs by its edges and
// what they meet, whatever else shares the clip, and the page's regions
// together cost at most what the page can afford.

#include "schimb/import_vector.h"

#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace import_vector {

// What the regions of one page may still cost, in operations of the page
// that take about as long. A region that would cost more is not made, and
// a fill of it is left out, named.
struct BugetDecupaje {
    int64_t ramas = std::numeric_limits<int64_t>::max();
};

class Decupaj : public std::enable_shared_from_this<Decupaj> {
public:
    // The region a fill of `cale` covers, by the nonzero rule or else the
    // even-odd one; the points of `cale` are counted against `buget` and
    // given back with the region.
    Decupaj(Cale cale, Buget& buget, bool nenul = false, BugetDecupaje* pret = nullptr);
    ~Decupaj();
    Decupaj(const Decupaj&) = delete;
    Decupaj& operator=(const Decupaj&) = delete;

    // The region inside both `in` (none: the whole page) and `nou`. Curves
    // stay exact where one region holds the other and where rings meet
    // nothing; where they meet, the overlap is made of straight pieces.
    // `lucru` gets what the overlay cost, in operations of the page that
    // take about as long.
    static std::shared_ptr<const Decupaj> intersecteaza(std::shared_ptr<const Decupaj> in,
                                                        std::shared_ptr<const Decupaj> nou,
                                                        int64_t& lucru);
    static std::shared_ptr<const Decupaj> intersecteaza(std::shared_ptr<const Decupaj> in,
                                                        Cale cale, Buget& buget, int64_t& lucru,
                                                        bool nenul = false);
    // The same region `d` further: made of the one given when it is needed,
    // so that a form drawn at many places makes its region once.
    static std::shared_ptr<const Decupaj> mutat(std::shared_ptr<const Decupaj> r, Punct2 d);
    // What a fill of `cale` by its rule covers, as rings whose even-odd fill
    // as shapes covers the same: none when the path's own shapes do (its
    // parts meet none of the others, a nonzero fill covers what an even-odd
    // one does, and every part has an inside). `nefacuta` is set when the
    // meetings or the limits leave the path to be filled as it is.
    static std::optional<Cale> umplere(const Cale& cale, bool nenul, Buget& buget,
                                       BugetDecupaje* pret, bool& nefacuta);
    static QString text_nenula_nefacuta();
    // The region this one is a moved copy of (itself when it is none), and
    // how far it was moved.
    std::shared_ptr<const Decupaj> baza() const { return baza_ ? baza_ : shared_from_this(); }
    Punct2 deplasare() const { return deplasare_; }
    // How far `cale`, filled by its rule, is this region's own path moved;
    // none when it is another path.
    std::optional<Punct2> acelasi_mutat(const Cale& cale, bool nenul) const;

    // How many shapes a fill of the region makes and how many it leaves out
    // beyond the limit, grouped on the first call only; a region whose
    // outlines meet past MAX_INTALNIRI, or that the page could not afford,
    // is not made, and a fill of it makes nothing.
    struct Grupare {
        int forme = 0;
        int dincolo = 0;
        bool prea_incrucisat = false;
        bool prea_scump = false;
    };
    // Past this many meetings of the edges of one overlay of clips or of one
    // clip that crosses itself, the work of making the region would grow
    // past the page's: such a region is left out, named by its count.
    static constexpr size_t MAX_INTALNIRI = 20000;
    static QString text_prea_incrucisat();
    static QString text_prea_scump();
    // `lucru` gets what making the region for the grouping cost, as
    // intersecteaza counts it.
    const Grupare& grupare(int64_t* lucru = nullptr) const;
    // The shapes of a fill of the region in `umplere` at `opacitate`: made
    // on the first call, copied after.
    QList<model::FormaPtr> forme(const QString& umplere, double opacitate) const;
    int64_t puncte() const;

private:
    struct Sursa;
    struct Regiune;
    using Surse = std::vector<std::shared_ptr<const Sursa>>;
    Decupaj(Buget& buget, BugetDecupaje* pret);
    // What the region is made of: the paths whose fills all cover it, each
    // flattened, with its rule.
    const Surse& surse(int64_t* lucru) const;
    // The region as rings that do not cross, filled even-odd.
    const Regiune& regiune(int64_t* lucru) const;
    // Its one ring, counter-clockwise, when that ring is convex.
    const std::optional<geometrie::Puncte>& convex(int64_t* lucru) const;
    // Charges the page for work about to be done; false when it cannot
    // afford it. `cheltuie` charges work done, whatever is left.
    bool plateste(int64_t n, int64_t* lucru) const;
    void cheltuie(int64_t n, int64_t* lucru) const;
    // A fill whose parts meet one another, a nonzero one that covers other
    // than the path's even-odd fill, or one with parts that cover nothing:
    // the path becomes the region's edges, before it is grouped.
    void dupa_regula(int64_t* lucru) const;
    static std::shared_ptr<const Decupaj> din_inele(const Decupaj& model,
                                                    std::vector<geometrie::Puncte> plate,
                                                    std::vector<Subcale> subcai, Surse surse);
    std::shared_ptr<const Decupaj> nefacut(const Decupaj& alt, bool scump) const;

    mutable Cale cale_;
    Buget& buget_;
    BugetDecupaje* pret_;
    mutable int64_t numarate_ = 0; // points counted against the budget
    bool nenul_ = false;
    mutable bool dupa_regula_ = false;
    mutable int64_t puncte_ = 0;
    std::array<double, 4> cutie_{};        // of its points, control points included
    bool gol_ = true;                      // no part of it can cover anything
    mutable bool prea_incrucisat_ = false; // its outlines meet past MAX_INTALNIRI
    mutable bool prea_scump_ = false;      // past what the page could afford
    std::optional<std::array<double, 4>> dreptunghi_;
    mutable std::optional<Cale> umplere_; // the region's edges, when the path is not its own fill
    mutable std::optional<Grupare> grupare_;
    mutable QList<model::FormaPtr> forme_;
    mutable bool facute_ = false;
    mutable std::optional<Surse> surse_;
    mutable std::unique_ptr<Regiune> regiune_;
    std::shared_ptr<const Decupaj> baza_;
    Punct2 deplasare_{0, 0};
};

// The clips a page set, kept for reuse: a path set again, at the same place
// or moved (a form drawn at another place), takes the region made of it;
// set again inside the same region, or inside that region moved alike, it
// takes the overlay made. What is kept is held: its numbers count as points.
class DecupajeFacute {
public:
    DecupajeFacute(Buget& buget, BugetDecupaje* pret) : buget_(buget), pret_(pret) {}
    ~DecupajeFacute();
    DecupajeFacute(const DecupajeFacute&) = delete;
    DecupajeFacute& operator=(const DecupajeFacute&) = delete;

    // The region inside `in` (none: the whole page) and a fill of `cale`
    // by its rule; `lucru` gets what it cost.
    std::shared_ptr<const Decupaj> decupeaza(std::shared_ptr<const Decupaj> in, Cale cale,
                                             bool nenul, int64_t& lucru);

    // Past this many of each, the oldest go first.
    static constexpr size_t MAX_INTRARI = 4096;

private:
    struct Drum {
        uint64_t cheie;
        std::shared_ptr<const Decupaj> r;
    };
    struct Suprapunere {
        std::shared_ptr<const Decupaj> in, nou; // the bases of the two
        Punct2 d_in, d_nou;                     // how far each was moved
        std::shared_ptr<const Decupaj> r;
        uint64_t cheie;
    };
    std::shared_ptr<const Decupaj> drum(Cale cale, bool nenul);
    void tine(int64_t puncte);

    Buget& buget_;
    BugetDecupaje* pret_;
    std::list<Drum> drumuri_; // the latest first
    std::unordered_multimap<uint64_t, std::list<Drum>::iterator> dupa_cheie_;
    std::list<Suprapunere> suprapuneri_;
    std::unordered_multimap<uint64_t, std::list<Suprapunere>::iterator> dupa_baze_;
    int64_t tinute_ = 0; // points held by both lists
};

} // namespace import_vector
