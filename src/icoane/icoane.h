#pragma once

// Icons painted in code, by name, on a 24-unit grid, cached once per run; and
// the tool silhouette that the icons share with the CAM tool picture.

#include "baza/eroare.h"

#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace icoane {

// ---- inks ----

inline constexpr QColor NEGRU{0x2b, 0x2f, 0x3a};
inline constexpr QColor GRI{0x8a, 0x8f, 0x99};
inline constexpr QColor ALBASTRU{0x2f, 0x6f, 0xe0};
inline constexpr QColor ALBASTRU_PAL{0x9d, 0xbc, 0xf3};
inline constexpr QColor PORTOCALIU{0xff, 0x8a, 0x1f};
inline constexpr QColor ROSU{0xd0, 0x02, 0x1b};

// ---- catalogue ----

// Every name the program asks for, each with its drawing.
inline constexpr std::array<QStringView, 125> TOATE{u"lupa",
                                                    u"pe_cale",
                                                    u"selectie",
                                                    u"noduri",
                                                    u"dreptunghi",
                                                    u"cerc",
                                                    u"arc",
                                                    u"linie",
                                                    u"polilinie",
                                                    u"forma",
                                                    u"poligon",
                                                    u"stea",
                                                    u"roata",
                                                    u"text",
                                                    u"cota",
                                                    u"unghi",
                                                    u"colturi",
                                                    u"envelope",
                                                    u"repetare",
                                                    u"uneste",
                                                    u"di_st",
                                                    u"di_cx",
                                                    u"di_dr",
                                                    u"di_sh",
                                                    u"di_sus",
                                                    u"di_cy",
                                                    u"di_jos",
                                                    u"di_sv",
                                                    u"sterge_segment",
                                                    u"umplere",
                                                    u"contur",
                                                    u"weld",
                                                    u"trim",
                                                    u"intersect",
                                                    u"simplify",
                                                    u"fata",
                                                    u"spate",
                                                    u"margine",
                                                    u"combina",
                                                    u"separa",
                                                    u"al_st",
                                                    u"al_cx",
                                                    u"al_dr",
                                                    u"al_sus",
                                                    u"al_cy",
                                                    u"al_jos",
                                                    u"ord_fata",
                                                    u"ord_spate",
                                                    u"ord_inainte",
                                                    u"ord_inapoi",
                                                    u"ogl_h",
                                                    u"ogl_v",
                                                    u"rot",
                                                    u"curbe",
                                                    u"lacat",
                                                    u"lacat_deschis",
                                                    u"plus",
                                                    u"sterge",
                                                    u"editeaza",
                                                    u"ochi",
                                                    u"ochi_inchis",
                                                    u"plic",
                                                    u"biblioteca",
                                                    u"culoare",
                                                    u"aplica",
                                                    u"renunta",
                                                    u"sus",
                                                    u"jos",
                                                    u"muta",
                                                    u"scara",
                                                    u"marime",
                                                    u"masina",
                                                    u"sabloane",
                                                    u"op_profil",
                                                    u"op_buzunar",
                                                    u"op_gaurire",
                                                    u"op_gravura_v",
                                                    u"op_relief",
                                                    u"nou",
                                                    u"deschide",
                                                    u"salveaza",
                                                    u"importa",
                                                    u"exporta",
                                                    u"anuleaza",
                                                    u"reface",
                                                    u"tot",
                                                    u"prindere",
                                                    u"variabile",
                                                    u"tabel",
                                                    u"layere",
                                                    u"obiecte",
                                                    u"grila",
                                                    u"proprietati",
                                                    u"nod_ascutit",
                                                    u"nod_neted",
                                                    u"nod_simetric",
                                                    u"seg_drept",
                                                    u"seg_arc",
                                                    u"seg_bezier",
                                                    u"potrivire",
                                                    u"nesting",
                                                    u"cam",
                                                    u"ai",
                                                    u"sim_3d",
                                                    u"sim_play",
                                                    u"sim_pauza",
                                                    u"sim_inceput",
                                                    u"sim_sfarsit",
                                                    u"sim_sus",
                                                    u"sim_iso",
                                                    u"sim_fata",
                                                    u"sim_traseu",
                                                    u"bec",
                                                    u"exemplu",
                                                    u"latime",
                                                    u"inaltime",
                                                    u"proportional",
                                                    u"proportional_nu",
                                                    u"scula_cilindrica",
                                                    u"scula_v",
                                                    u"scula_sferica",
                                                    u"scula_burghiu",
                                                    u"scula_forma",
                                                    u"sim_pas_inapoi",
                                                    u"sim_pas_inainte"};

// Pixel sizes of every icon, in the order they are added.
inline constexpr std::array<int, 4> MARIMI{16, 24, 32, 48};

// An alignment or stacking-order icon whose mode is none of its drawer's.
class EroareMod : public Eroare {
public:
    explicit EroareMod(const QString& mod);
};

// ---- lookup ----

// The icon of a name: four pixmaps (16, 24, 32, 48 px), painted on the first
// request and the same icon afterwards. Never null: a name without a drawing
// gives transparent pixmaps. Throws EroareMod for an "al_"/"ord_" name with
// an unknown mode, and then caches nothing. User-interface thread only, and
// only while the application object exists.
QIcon icoana(const QString& nume);

// The tool of kind `tip` ("cilindrica", "v", "sferica", "burghiu", "forma")
// standing in a transparent picture, with an optional caption underneath;
// `unghi` is a V-bit's included angle in degrees.
QPixmap poza_scula(const QString& tip, int latime = 110, int inaltime = 130,
                   const QString& text = {}, std::optional<double> unghi = std::nullopt);

// ---- section pictures of the CAM operations ----
// Transparent pictures of the size asked for, to scale, their texts never
// translated. A size too small for the drawing, or a number that is not
// finite, leaves the picture empty.

// A length label: one decimal, trailing zeros and point dropped, " mm".
QString _mm(double v);

struct OptiuniGravuraV {
    int latime = 420;
    int inaltime = 140;
    double unghi = 90.0;         // the V-bit's included angle
    double diam_v = 12.0;        // its diameter, mm
    double adancime = 0.0;       // depth limit, mm; 0 or less: none
    double start = 0.0;          // the carved surface this far below the top, mm
    std::vector<double> freze{}; // clearing tools' diameters, any order; only those > 0 drawn
    QString culoare_text = QStringLiteral("#666666");
};

// A narrow V groove and a wide one with a flat floor, the V-bit on its wall
// and the clearing tools on its floor.
QPixmap poza_gravura_v(const OptiuniGravuraV& o = {});

struct OptiuniOperatie {
    int latime = 420;
    int inaltime = 140;
    double grosime = 18.0; // material, mm
    QString tip_scula = QStringLiteral("cilindrica");
    double diam = 6.0;
    double unghi = 90.0;
    double pas_z = 6.0;
    double adancime = 10.0;
    QString parte = QStringLiteral("exterior"); // of a profile; other than these two: inside
    double adaos = 0.0;
    double ciocanire = 0.0;
    double diam_plata = 0.0; // a relief's roughing end mill; 0: none
    QString profil_relief = QStringLiteral("rotund");
    double panta = 0.0;
    bool inversat = false;
    QString culoare_text = QStringLiteral("#666666");
};

// The plate seen from the side with the cut of a "profil", "buzunar",
// "gaurire" or "relief" and its tool; any other kind shows only the
// spoilboard band of a cut deeper than the plate.
QPixmap poza_operatie(const QString& tip, const OptiuniOperatie& o = {});

// ---- drawers, on a painter already scaled to the 24-unit grid ----

// Round caps and joins; the width is in grid units.
QPen _pen(QColor culoare = NEGRU, double gros = 1.6, Qt::PenStyle stil = Qt::SolidLine);

// A node square of half-side `r`; leaves pen NEGRU 0.8 and no brush.
void _nod(QPainter& p, double x, double y, double r = 2.2, QColor culoare = PORTOCALIU);

// An arrow whose head sits at `b`; leaves no pen and no brush.
void _sageata(QPainter& p, QPointF a, QPointF b, double cap = 3.0, QColor culoare = NEGRU,
              double gros = 1.6);

// The two overlapping squares of the shaping icons: (3, 3, 12, 12) and (9, 9, 12, 12).
std::pair<QPainterPath, QPainterPath> _patrate();

struct OptiuniBooleana {
    bool contur_a = true;
    bool contur_b = true;
    bool b_sters = false; // the second square as the removed operand: grey, dashed
    QColor umplere = ALBASTRU;
};

// The result of a shaping operation over the two squares.
void _booleana(QPainter& p, const QPainterPath& rez, const OptiuniBooleana& o = {});

// Alignment ("st", "cx", "dr", "sus", "cy", "jos"), distribution ("st", "cx",
// "dr", "sh", "sus", "cy", "jos", "sv"; any other mode draws as "cy") and
// stacking order ("fata", "spate", "inainte", "inapoi"). `_bare` and `_stiva`
// throw EroareMod before drawing anything for a mode outside their lists.
void _bare(QPainter& p, const QString& mod);
void _distribuire(QPainter& p, const QString& mod);
void _stiva(QPainter& p, const QString& mod);

struct OptiuniScula {
    double x = 12.0;    // the tool's axis
    double varf = 21.0; // y of the tip
    double raza = 4.0;  // half the cutting body's width
    QColor culoare = ALBASTRU;
    double contur = 1.1;                        // outline width; flute marks at 0.8 of it
    std::optional<double> unghi = std::nullopt; // a V-bit's included angle; absent or 0: none given
};

// The side view of a tool of kind `tip`, tip down; leaves its last pen and brush.
void _scula(QPainter& p, const QString& tip, const OptiuniScula& o = {});

// The drawing of one name; a name it does not know draws nothing.
void _deseneaza(QPainter& p, const QString& nume);
// The names beginning with "sim_" or "scula_".
void _deseneaza_cam(QPainter& p, const QString& nume);

// The icon of a name, painted afresh without the cache.
QIcon _construieste(const QString& nume);

} // namespace icoane
