#pragma once

// Shapes of very many points painted from tiles: pictures a few hundred
// device pixels square, made on worker threads for one view and look and
// kept while both stay. A repaint then draws pictures instead of filling and
// stroking millions of edges on the window's thread; a pan reuses every tile
// it still shows, and tiles not made yet are asked for and painted when
// they come.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPolygonF>
#include <QThreadPool>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace plansa {

// A shape's contours as the painter draws them: each polygon with its
// closed flag.
using Poligoane = std::vector<std::pair<QPolygonF, bool>>;

// Past this many points a shape is painted from tiles, and a fill whose
// edges run longer than this many pixels on the screen: the painter's
// antialiased fill keeps the cells of each pixel row in a list it walks
// for every edge that crosses the row.
inline constexpr size_t PUNCTE_DALE = 100000;
inline constexpr double PIXELI_DALE = 50000;
// Past this many crossings of its edges within the painted area, a shape's
// fill and outline alike: the painter's antialiased stroke of a ring that
// crosses itself costs by how many of its edges share each pixel row, the
// {200/99} star a second at any zoom.
inline constexpr size_t INTALNIRI_DALE = 256;
// A slice of a picture painted on the window's thread: about 50 ms of small
// shapes or of stroked edges.
inline constexpr qsizetype FELIE_FORME = 2500;
inline constexpr size_t FELIE_LATURI = 400000;
// And at most this long: what a shape costs the painter grows with the
// pixels it covers, which neither count tells.
inline constexpr double FELIE_SECUNDE = 0.08;
inline constexpr qsizetype FELIE_MIN = 200;
// The side of a tile, device pixels.
inline constexpr int LATURA_DALA = 256;
// The memory the tiles of one canvas may hold.
inline constexpr qint64 OCTETI_DALE = 256LL << 20;

// What the tiles show of a shape: its even-odd fill, none for no fill, and
// its outline pen (Qt::NoPen for none), as the painter would use them.
struct AspectDala {
    std::optional<QColor> umplere;
    QPen pen{Qt::NoPen};
    bool operator==(const AspectDala& o) const { return umplere == o.umplere && pen == o.pen; }
};

// The view a set of tiles is made for: device pixels per millimetre on
// each axis (y negative: up on the sheet is down on the screen), the
// device pixel ratio, and the offset of the tile frame from whole device
// pixels in 1/256 of a pixel. A pan by whole pixels keeps the view.
struct VedereDala {
    double sx = 1;
    double sy = -1;
    double dpr = 1;
    int fx = 0;
    int fy = 0;
    bool operator==(const VedereDala&) const = default;
};

// A shape's polygons with the box of each (x0, y0, x1, y1, millimetres),
// shared read-only with the workers.
struct GeometrieDala {
    explicit GeometrieDala(std::shared_ptr<const Poligoane> p);
    std::shared_ptr<const Poligoane> pol;
    std::vector<std::array<double, 4>> cutii;
    std::array<double, 4> cutie{0, 0, 0, 0}; // of them all; empty when x0 > x1
};

// The number of points of the polygons.
size_t puncte(const Poligoane& pol);

// Tile (i, j) of the shape in view `v` and look `a`: device pixels
// [i * LATURA_DALA, (i + 1) * LATURA_DALA) of the tile frame, premultiplied,
// carrying the view's pixel ratio; null when nothing falls on it. The
// painting is the painter's own: the even-odd fill of the closed polygons of
// more than two points, then the outlines, copies on the same pixels
// stroked once. Stops early, with a null picture, once `oprit` is set.
QImage deseneaza_dala(const GeometrieDala& g, const AspectDala& a, const VedereDala& v, int i,
                      int j, const std::atomic<bool>* oprit = nullptr);

// The tiles of one canvas: asked for by its paints, made on a pool of its
// own, handed back to the window's thread. `la_gata` runs there when tiles
// a paint missed have come, at most every few tens of milliseconds.
class Dale {
public:
    explicit Dale(std::function<void()> la_gata);
    ~Dale();
    Dale(const Dale&) = delete;
    Dale& operator=(const Dale&) = delete;

    // Paints the shape into `p` from the tiles of p's view that are made,
    // within `lume` (x0, y0, x1, y1, millimetres), and asks for the others;
    // where a tile is missing, the shape's tiles of another view stand in,
    // scaled. False, with nothing painted, when p does not paint pixels or
    // its transform is more than a scale and a shift.
    bool deseneaza(QPainter& p, const std::shared_ptr<const Poligoane>& pol, const AspectDala& a,
                   const std::array<double, 4>& lume);

    // Work counters, for tests that judge cost by them: tiles asked of the
    // workers, tiles they made, tiles drawn into paints, and tiles paints
    // needed that were not made yet.
    size_t cerute = 0;
    size_t facute() const;
    size_t desenate = 0;
    size_t lipsa = 0;
    qint64 octeti() const { return octeti_; }
    // Blocks until every tile asked for has been made and handed over.
    void asteapta();

    struct Stare;

private:
    struct Strat;
    std::shared_ptr<Stare> stare_;
    std::vector<std::shared_ptr<Strat>> straturi_;
    std::vector<std::shared_ptr<const GeometrieDala>> geometrii_;
    std::function<void()> la_gata_;
    QThreadPool pool_;
    std::unique_ptr<QObject> receptor_; // lives on the window's thread
    bool programat_ = false;
    uint64_t tic_ = 0;
    qint64 octeti_ = 0;

    std::shared_ptr<const GeometrieDala> _geometrie(const std::shared_ptr<const Poligoane>& pol);
    void _primeste();
    void _curata();
};

} // namespace plansa
