#pragma once

// The 3D simulation of one side of the CAM job: the side's program written
// through the simulator variant of its post and read back; a window that
// plays it into a simulated stock with a timeline, speeds, a choice of
// detail and cards for the job, operations, tools and checks; and the
// OpenGL view that draws the stock as a relief, the cutter and the toolpath.
//
// Everything runs on the user-interface thread. The window and its view
// share the stock and the segment list through shared pointers, so a rebuild
// never leaves the view on a freed stock.

#include "cam/lucrare.h"
#include "cam/profiluri.h"
#include "cam/simulare.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QIcon>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QOpenGLFunctions_3_3_Core;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTimer;
class QToolBar;
class QVBoxLayout;

namespace calcul {
class Calcul;
}

namespace fereastra_sim {

// ---- constants ----

// Playback speed factors, in the order of the speed list.
inline constexpr std::array<int, 9> VITEZE{1, 2, 5, 10, 20, 50, 100, 200, 500};
// Seconds that playing the whole program at the default speed should take.
inline constexpr double DURATA_REDARE = 30.0;

using Culoare = std::array<float, 3>;
inline constexpr Culoare C_FATA{0.91f, 0.85f, 0.74f};
inline constexpr Culoare C_MIEZ{0.76f, 0.6f, 0.4f};
inline constexpr Culoare C_MASA{0.36f, 0.4f, 0.45f};
inline constexpr Culoare C_TAIERE{0.18f, 0.43f, 0.88f};
inline constexpr Culoare C_RAPID{0.95f, 0.52f, 0.12f};
inline constexpr Culoare C_FREZA{0.62f, 0.66f, 0.72f};
inline constexpr Culoare C_TAIS{0.3f, 0.52f, 0.86f};
inline constexpr Culoare C_BURGHIU{0.93f, 0.7f, 0.2f};
inline constexpr Culoare C_MANDRINA{0.3f, 0.32f, 0.36f};
inline constexpr Culoare FUNDAL_SUS{0.86f, 0.89f, 0.93f};
inline constexpr Culoare FUNDAL_JOS{0.58f, 0.63f, 0.7f};
inline const QString ROSU = QStringLiteral("#c0392b");
inline const QString GALBEN = QStringLiteral("#d68910");
inline const QString VERDE = QStringLiteral("#1e8e3e");

// ---- preparation ----

// What makes two tools the same tool under one T number: kind, diameter to
// 3 decimals, a V-bit's angle to 2 (else 0), a form tool's profile exactly.
struct Cheie {
    QString tip;
    double diametru = 0;
    double unghi = 0;
    std::vector<std::pair<double, double>> profil;
    bool operator==(const Cheie&) const = default;
};
Cheie cheie(const scule::Scula& s);
// A tool description without its "T5  " prefix: the text after the first two
// consecutive blanks (all of it when there are none).
QString fara_t(const QString& descriere);

// One operation of the side: its title, the program line of its opening
// comment (0 when not found) and its tool's kind.
struct IntrareOp {
    QString titlu;
    int rand = 0;
    QString tip;
    bool operator==(const IntrareOp&) const = default;
};
using Conflicte = std::vector<std::pair<int, QStringList>>;
// The box (xmin, ymin, xmax, ymax) of the cutting moves of the operation that
// opens on program line `rand`, up to the next operation's line; none when it
// has no cutting move.
std::optional<std::array<double, 4>> cutie_operatie(const std::vector<simulare::Segment>& segmente,
                                                    const std::vector<IntrareOp>& operatii,
                                                    int rand);

// The values the window is built from.
struct Pregatit {
    QString text;
    double z_sus = 0;
    double grosime = 0;
    std::map<int, simulare::Forma> forme;
    std::vector<IntrareOp> operatii;
    std::vector<simulare::Problema> probleme;
    QString nume_post;
    Conflicte conflicte;
    std::optional<lucrare::Cutie> lucrare; // the whole job's box, two-sided or rotary
    // The machine's table, X by Y mm: a program spreading far beyond it is mistyped.
    std::array<double, 2> masa = profiluri::MASA_IMPLICITA;
    // `text` read at `z_sus`, when the preparation has read it already.
    std::optional<simulare::Citire> citire;
};

// The share of the work done, 0 to 1; false when it is asked to stop.
using Progres = std::function<bool(double)>;

// One side of the job as the simulator variant of its post writes it.
// Raises operatii::EroareArgument "No postprocessor was found." before
// generating anything; the job's own errors pass through. `progres` hears
// how far it has got; what comes back once it said stop is not to be used.
Pregatit pregateste(const model::Document& doc, const calcul::Calcul& calc,
                    const lucrare::Lucrare& luc, int fata = 1, const Progres& progres = {});

// What the window reads of its program before it is built: the lines, the
// moves, the block to simulate and the problems in the order the Checks
// card lists them. A program of a million lines takes seconds to read.
struct Citit {
    QStringList linii;
    simulare::Citire citire;
    simulare::Cutie cutie;
    std::vector<simulare::Problema> probleme;
    // The stock at the automatic detail and its timeline, made with the
    // reading (on its thread): the window starts from them. None when that
    // stock cannot be made; the window then says why.
    std::shared_ptr<simulare::Program> prog;
};
// The timeline of `citire` over a new stock of `cutie` at the step `pas`,
// keeping the stock alive; the default cutter for a T number `forme` lacks.
std::shared_ptr<simulare::Program> program_nou(const simulare::Citire& citire,
                                               const std::map<int, simulare::Forma>& forme,
                                               const simulare::Cutie& cutie, double grosime,
                                               double pas, double z_sus);
// Reads `p`'s program as the window does, taking over the reading `p`
// holds; none once `progres` said stop.
std::optional<Citit> citeste_programul(Pregatit& p, const Progres& progres = {});

// ---- geometry of the view ----

// x, y, z, normal x, y, z, red, green, blue.
using Varf = std::array<float, 9>;
using Varfuri = std::vector<Varf>;
using Vec3 = std::array<double, 3>;
// Row-major, for column vectors.
using Mat4 = std::array<float, 16>;

Mat4 _perspectiva(double fovy, double aspect, double near, double far);
Mat4 _priveste(const Vec3& ochi, const Vec3& tinta, const Vec3& sus = {0.0, 0.0, 1.0});

// The triangles (a, b, c) and (a, c, d) with one normal and colour.
Varfuri _quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n,
              const Culoare& culoare);
// A frustum of revolution about the vertical through (x, y).
Varfuri _trunchi(double x, double y, double z0, double r0, double z1, double r1,
                 const Culoare& culoare, int laturi = 28, bool capete = true);
// The cutter with its tip at (x, y, z): cutting part, shank, holder.
Varfuri _scula_3d(double x, double y, double z, const simulare::Forma& forma);

// ---- the 3D view ----

// One mesh of the simple program; made and drawn only with a current context.
class _Plasa {
public:
    explicit _Plasa(QOpenGLFunctions_3_3_Core* gl);
    QOpenGLFunctions_3_3_Core* gl;
    unsigned vao = 0;
    unsigned vbo = 0;
    int n = 0;
    void pune(const Varfuri& varfuri);
    void deseneaza(unsigned mod);
};

extern const char* const _VS_RELIEF;
extern const char* const _FS_RELIEF;
extern const char* const _VS_SIMPLU;
extern const char* const _FS_SIMPLU;

struct SculaVazuta {
    double x, y, z;
    simulare::Forma forma;
};

// The part of the stock one frame draws: grid points i0 … i1 and j0 … j1
// (the last ones included), every `pas`-th of them, cx × cy cells. A sheet
// at a fine detail has tens of millions of cells, far more than the view
// has pixels: drawing each one held the window up for most of a minute.
struct GrilaVazuta {
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    int pas = 1;
    int cx = 0, cy = 0;
    int64_t celule() const { return static_cast<int64_t>(cx) * cy; }
    bool operator==(const GrilaVazuta&) const = default;
};
// The points of `m` that the view `mvp` may show (blocks of them tried
// against the view's box), every `pas`-th, pas the least power of two
// that keeps the cells within `pixeli`: the whole detail once the view is
// close enough.
GrilaVazuta _grila_vazuta(const simulare::Material& m, const Mat4& mvp, int64_t pixeli);

// What a frame's toolpath lines may cover, in the view's pixels over.
inline constexpr double BUGET_TRASEU = 4.0;
// The pixels the toolpath lines cover in a view of w × h pixels, each
// clipped to it, estimated from an even sample of at most 4096 of them:
// a line costs the card what it crosses, and a program of long moves
// over a sheet crossed it a million times a frame.
double _pixeli_traseu(const std::vector<simulare::Segment>& segmente, const Mat4& mvp, int w,
                      int h);
// Every how many-th segment a frame draws, a power of two: the least whose
// lines keep within BUGET_TRASEU × `pixeli_vedere`.
int _pas_traseu(double pixeli_traseu, int64_t pixeli_vedere);

// The deepest cut each coarser view of the stock stands for. Level k (k ≥ 1)
// has max(1, n / 2) texels a side for the n of level k − 1, each the lowest
// of the texels of level k − 1 under it: its own 2 × 2 and, in the last row
// or column, the one left over; level 0 is the stock itself. A frame that
// draws every 2^k-th point reads level k, so no cut lies between the points
// it draws. A height that is no number counts only where all under it are.
struct Minime {
    struct Nivel {
        int nx = 0, ny = 0;
        std::vector<float> z; // ny rows of nx
        float la(int i, int j) const { return z[static_cast<size_t>(j) * nx + i]; }
        const float* rand(int j) const { return z.data() + static_cast<size_t>(j) * nx; }
    };
    std::vector<Nivel> nivele; // level 1 first, down to one texel

    // Every level made again from the stock.
    void reface(const simulare::Material& m);
    // The levels over the stock's changed cells (i0, i1, j0, j1, half-open
    // columns and rows), which must be the stock's shape they were made
    // from; the cells each level changed in, the same way, level 1 first.
    std::vector<std::array<int, 4>> actualizeaza(const simulare::Material& m,
                                                 const std::array<int, 4>& murdar);
};

class Vedere3D : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit Vedere3D(QWidget* parent = nullptr);
    ~Vedere3D() override;

    std::shared_ptr<simulare::Material> material;
    std::shared_ptr<const std::vector<simulare::Segment>> segmente;
    bool traseu = true;
    std::optional<SculaVazuta> scula;
    double yaw = -60.0;
    double pitch = 40.0;
    double dist = 1000.0;
    Vec3 tinta{0.0, 0.0, 0.0};
    std::optional<QPointF> _mouse;
    bool _gata = false;
    bool _mat_nou = true;
    bool _traseu_nou = true;
    int max_textura = 0;
    bool _auto = true;
    // How long the last frame took, ms; while `amana` is set a new tool
    // position waits for the next frame asked for otherwise.
    double ms_cadru = 0;
    bool amana = false;
    // The stock's part the last frame drew.
    GrilaVazuta grila;
    // The stock's coarser levels, uploaded with it.
    Minime minime;

    void pune_material(std::shared_ptr<simulare::Material> m);
    void pune_traseu(std::shared_ptr<const std::vector<simulare::Segment>> s);
    void pune_scula(const std::optional<simulare::Poz>& poz, const simulare::Forma* forma);

    void potriveste();
    // "sus", "iso" or "fata"; another name raises operatii::EroareArgument.
    void vedere(const QString& fel);
    void centreaza(double x, double y);
    // The box (x0, y0)-(x1, y1) in the middle of the view, filling it.
    void incadreaza(double x0, double y0, double x1, double y1);
    Vec3 _ochi() const;
    Mat4 _mvp() const;

    // ---- rendering (with the context current) ----
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    unsigned p_relief = 0;
    unsigned p_simplu = 0;
    unsigned vao_gol = 0;
    unsigned tex = 0;
    std::unique_ptr<_Plasa> pl_fundal, pl_cutie, pl_scula;
    // The toolpath's lines, every 2^k-th segment at index k, made when a
    // frame first needs them; a mesh is kept, emptied, for the next toolpath.
    std::vector<std::unique_ptr<_Plasa>> pl_trasee;
    std::vector<char> trasee_gata;
    // Every how many-th segment the last frame drew, and the pixels its
    // lines then covered, as estimated.
    int pas_traseu = 1;
    double pixeli_traseu = 0;
    unsigned _program(const char* vs, const char* fs);
    void _incarca_material();
    void _cutie();
    // The mesh of every `pas`-th segment.
    _Plasa& _fa_traseu(int pas);
    void _verifica(const char* pas);

Q_SIGNALS:
    void eroare(const QString& text);
    // The context's texture limit, once it is known.
    void textura_maxima(int lim);

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int w, int h) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

// None when a 3.3 core context can be made here, else why not. Tried once:
// a shown GL widget on a platform without GL crashes Qt, so nothing makes
// one without asking first.
std::optional<QString> fara_gl();
// The start-up message of the view, with the reason.
QString mesaj_fara_gl(const QString& motiv);
// The view when GL can be had, else none (the caller shows `mesaj_fara_gl`).
Vedere3D* fa_vedere(QWidget* parinte = nullptr);

// ---- the window ----

// Milliseconds of a monotonic clock; tests replace it to drive playback.
extern std::function<int64_t()> ceas_ms;
// A frame slower than this is not redrawn while the timeline is dragged (ms).
inline constexpr double CADRU_LENT_MS = 150.0;

QString _timp(double s);
QIcon _bulina(const QString& culoare, const QString& semn = {});
QLabel* _titlu(const QString& text);
QListWidget* _lista();

class _Card : public QFrame {
public:
    explicit _Card(const QString& titlu, QWidget* parinte = nullptr);
    QVBoxLayout* lay;
};

class FereastraSim : public QMainWindow {
public:
    FereastraSim(QWidget* parinte, const QString& titlu, const Pregatit& p);
    // From a program read already (`citeste_programul` of `p`).
    FereastraSim(QWidget* parinte, const QString& titlu, const Pregatit& p, Citit c);
    ~FereastraSim() override;

    double z_sus;
    double grosime;
    std::map<int, simulare::Forma> forme;
    std::vector<IntrareOp> operatii;
    QString nume_post;
    QStringList linii;
    simulare::Citire citire;
    simulare::Cutie cutie;
    std::vector<simulare::Problema> probleme;
    std::optional<double> pas;
    std::shared_ptr<simulare::Material> mat;
    std::shared_ptr<simulare::Program> prog;
    bool ruleaza = false;
    int64_t _ceas = 0; // when the playback clock was last started
    QTimer* _timer = nullptr;
    // The texture limit the view reported; 0 until it did (or without a view).
    int max_textura = 0;
    // The first stock and timeline, made with the reading; taken by the first
    // rebuild that wants them.
    std::shared_ptr<simulare::Program> _prog_gata;
    // The program line the line label shows (-1: none, -2: not shown yet).
    int _linie_aratata = -2;
    // The whole second and the percentage the time labels show.
    double _sec_aratat = -2, _proc_aratat = -2;
    // The translated line label around its number, when it can be filled so.
    QString _linie_inainte, _linie_dupa;
    bool _linie_sablon = false;

    QToolBar* bara = nullptr;
    QAction* a_start = nullptr;
    QAction* a_traseu = nullptr;
    QComboBox* cb_viteza = nullptr;
    QComboBox* cb_pas = nullptr;
    Vedere3D* vedere = nullptr; // none when GL cannot be had here
    QLabel* l_fara_gl = nullptr;
    QStackedWidget* stiva = nullptr;
    QLabel* l_acum = nullptr;
    QSlider* slider = nullptr;
    QLabel* l_total = nullptr;
    QLabel* l_linie = nullptr;
    QLabel* l_info = nullptr;
    QListWidget* l_op = nullptr;
    QListWidget* l_scule = nullptr;
    _Card* c_prob = nullptr;
    QListWidget* l_prob = nullptr;

    // A move that takes long goes on in stretches of `_felie_ms` between the
    // window's events, with a progress line and Cancel; what the user does
    // meanwhile takes over from it. The instant it goes to, and the pieces
    // of the way: where it began and where it ends.
    std::optional<double> _tinta;
    int _drum_de_la = 0, _drum_pana = 0;
    int64_t _felie_ms = 40;
    QTimer* _timer_drum = nullptr;
    QWidget* w_drum = nullptr;
    QLabel* l_drum = nullptr;
    QProgressBar* b_drum = nullptr;
    QPushButton* p_renunta = nullptr;

    QAction* _actiune(const QString& icoana_, const QString& text, const QString& sfat,
                      std::function<void()> fn, const QString& tasta = {});
    void _fa_interfata();
    void _reface(bool pastreaza_timpul = true);
    void _umple();
    void _info();
    void _viteza_implicita();
    // Goes to an instant at once (a move under way is dropped).
    void _du_la(double t);
    // Goes to an instant, in stretches when the way is long.
    void _mergi(double t);
    void _felie();
    // Stops a move under way where it has got to.
    void _renunta();
    void _termina_drumul();
    // The labels, the timeline and the tool for the stock's instant.
    void _arata();
    void _pas(int sens);
    void _slider(int v);
    void _start_stop();
    void _opreste();
    void _tic();
    void _pas_schimbat();
    void _traseu(bool pornit);
    // `operatie`: a row of the operation list, which frames the operation's own moves.
    void _la_rand(QListWidgetItem* it, bool operatie = false);
    void _eroare_gl(const QString& text);
    void _textura_maxima(int lim);
    // The playback clock: milliseconds since it was last started, restarted.
    int64_t _restart_ceas();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// ---- opening ----

// Keeps a top-level tool window above the window it was opened from (or the
// modal dialog open now) and out of the application's quit rule.
QWidget* deasupra(QWidget* w, QWidget* parinte);
// `pregatire` and the window's reading of the program it makes run on a
// worker under a progress line with Cancel; then the window, built above
// `parinte`, sized to 90 % of the screen, centred and shown. The work's
// errors pass through before any window is made; cancelled, it makes none
// and gives null.
FereastraSim* deschide(QWidget* parinte, const QString& titlu,
                       const std::function<Pregatit(const Progres&)>& pregatire);
// The side prepared and its program read on a worker under a progress line
// with Cancel, its window built above `parinte`, sized to 90 % of the
// screen, centred and shown. Errors of the preparation pass through before
// any window is made; cancelled, it makes none and gives null.
FereastraSim* arata(QWidget* parinte, const QString& titlu, const model::Document& doc,
                    const calcul::Calcul& calc, const lucrare::Lucrare& luc, int fata = 1);

} // namespace fereastra_sim
