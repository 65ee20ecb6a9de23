#pragma once

// The CAM job of a drawing: the stock and job-wide settings, the ordered
// machining operations and their results; the "cam" section of the drawing
// that stores them; the regions and paths an operation's shapes give; the
// generation of every side with the alignment holes and the mirrored second
// side; the program origin, the Z zero and the post; and the assembly of
// machine programs per side and tool, wrapped onto the rotary axis for a
// cylinder.
//
// Generation runs on the CAM worker and on the user-interface thread at the
// same time. The records are never shared between threads; the memos below
// are, and each of their operations holds their lock for that operation only.

#include "cam/post.h"
#include "cam/relief.h"
#include "cam/scule.h"
#include "cam/trasee.h"
#include "operatii/operatii.h"
#include "model/model.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace calcul {
class Calcul;
}

namespace lucrare {

using model::Json;
using trasee::Miscari;

// ---- vocabulary tables ----

// Operation kinds: profile, pocket, drilling, V engraving, relief.
inline const QStringList TIPURI = {QStringLiteral("profil"), QStringLiteral("buzunar"),
                                   QStringLiteral("gaurire"), QStringLiteral("gravura_v"),
                                   QStringLiteral("relief")};
// Profile sides: outside the line, inside it, the tool centre on it.
inline const QStringList PARTI = {QStringLiteral("exterior"), QStringLiteral("interior"),
                                  QStringLiteral("pe_linie")};
// Program origins in X and Y.
inline const QStringList ORIGINI = {QStringLiteral("desen"),       QStringLiteral("stanga_jos"),
                                    QStringLiteral("stanga_sus"),  QStringLiteral("dreapta_jos"),
                                    QStringLiteral("dreapta_sus"), QStringLiteral("centru")};
// Z zeros: material top, spoilboard, machine table, rotary axis.
inline const QStringList Z0 = {QStringLiteral("fata"), QStringLiteral("masa"),
                               QStringLiteral("masina"), QStringLiteral("axa")};
// Turn-over axes of a two-sided job: around a vertical line, around a horizontal one.
inline const QStringList INTOARCERI = {QStringLiteral("stanga_dreapta"),
                                       QStringLiteral("sus_jos")};
// How far a cut may reach below the material before it is reported, mm.
inline constexpr double STRAPUNGERE_MAX = 2.0;
// Largest difference between a circle and the drill for a fitting hole, mm.
inline constexpr double TOL_GAURA = 0.1;
// Shape kinds never machined when an operation takes a whole layer.
inline const QSet<QString> FARA_TRASEU = {QStringLiteral("unghi"), model::COTA};
// More depth passes or pecks than this and an operation is not generated: a
// depth of 1e9 mm must not become a billion moves.
inline constexpr double PASI_MAX = 10000;
// An operation whose toolpath comes out longer than this many moves keeps
// none: a ramp around a pocket's last tiny ring can make millions of laps.
inline constexpr std::size_t MISCARI_MAX = 1000000;

// (xmin, ymin, xmax, ymax), mm.
using Cutie = std::array<double, 4>;

// (stored value, label in the current language) pairs of a choice offered to
// the user; the first is the default.
using Alegeri = std::vector<std::pair<QString, QString>>;

// ---- records ----

// The stock and the settings every operation of the job shares. Lengths in mm.
struct Material {
    double grosime = 18.0;
    QString z0 = QStringLiteral("fata");
    double martir = 0.0;
    QString tip;
    QString origine = QStringLiteral("desen");
    double safe_z = 20.0;
    double gap = 5.0;
    QString post;
    QString profil;
    QString intoarcere = QStringLiteral("stanga_dreapta");
    double dx2 = 0.0;
    double dy2 = 0.0;
    bool reper_gauri = true;
    Json reper_scula = Json::object();
    double reper_dist = 20.0;
    double reper_adanc = 5.0;
    bool rotativ = false;
    double diametru = 50.0;

    bool operator==(const Material&) const = default;

    // Every field under its own name, in field order; a deep copy.
    Json in_dict() const;
    // Read forgivingly (missing keys take defaults, unknown keys are
    // dropped, values that do not convert keep the default) and the choices
    // corrected. A value that is neither a mapping nor empty is refused.
    static Material din_dict(const Json& d);
    // As machined: a cylinder's thickness is its radius.
    Material efectiv() const;
    double circumferinta() const;
    // Added to every Z written so that Z 0 lies where `z0` says.
    double dz() const;
};

// One machining operation as the user set it up.
struct Operatie {
    QString tip = QStringLiteral("profil");
    QString nume;
    QStringList forme;
    QString layer;
    Json scula = Json::object();
    double adancime = 18.5;
    QString parte = QStringLiteral("exterior");
    bool climb = true;
    double rampa = 30.0;
    bool dogbone = false;
    QString mod = QStringLiteral("spirala");
    double unghi = 0.0;
    double adaos = 0.0;
    double ciocanire = 0.0;
    Json scula_plata = Json::object();
    std::vector<Json> scule_rest;
    double start = 0.0;
    bool activa = true;
    int fata = 1;
    QString ordine = QStringLiteral("auto");
    QString capat = QStringLiteral("stanga");
    QString intrare = QStringLiteral("auto");
    QStringList ordine_forme;
    QString profil_relief = QStringLiteral("rotund");
    double panta = 0.0;
    bool inversat = false;
    double netezire = 0.0;
    double pas_fin = 10.0;

    bool operator==(const Operatie&) const = default;

    // Every field under its own name, in field order; a deep copy.
    Json in_dict() const;
    // Read forgivingly, then the choices corrected; a value that is neither a
    // mapping nor empty is refused.
    static Operatie din_dict(const Json& d);

    // The tool ("?" with the defaults when none is chosen), with the
    // material's cutting data when a material is given.
    scule::Scula unealta(const Material* material = nullptr) const;
    // The clearing tools' mappings, largest diameter first (stable).
    std::vector<Json> scule_degajare() const;
    QString titlu() const;
    // `ordine_forme`, or `forme` when no order was arranged; a copy.
    QStringList ordine_manuala() const;
};
// Operations are matched to their results by identity.
using OperatiePtr = std::shared_ptr<Operatie>;
using OperatieC = std::shared_ptr<const Operatie>;

// What generating one operation gives.
struct Rezultat {
    OperatieC op;
    Miscari miscari;
    QStringList avertismente;
    double timp = 0.0;
    OperatieC parinte; // the owning operation of a clearing or roughing pass
    std::vector<Punct2> repere;
};

// ---- the job ----

class Lucrare {
public:
    explicit Lucrare(std::optional<Material> material = std::nullopt,
                     std::vector<OperatiePtr> operatii = {});

    Material material;
    std::vector<OperatiePtr> operatii;

    bool goala() const { return operatii.empty(); }
    // The stored section: "material", then "operatii"; nothing shared with the job.
    Json in_dict() const;
    // Raises operatii::EroareArgument "The CAM job of this drawing cannot be
    // read." for an entry of the wrong kind.
    static Lucrare din_dict(const Json& d);
    static Lucrare din_document(const model::Document& doc);
    void in_document(model::Document& doc) const;
    // A flat job with an active operation on side 2.
    bool doua_fete() const;

    // ---- generation ----

    // The results of the whole job (no side given), of side 1 or of side 2
    // (mirrored, with its climb inverted). Errors of the generators pass through.
    std::vector<Rezultat> genereaza(const model::Document& doc, const calcul::Calcul& calc,
                                    std::optional<int> fata = std::nullopt) const;
    // The active operations of the list, in order, each starting where the
    // previous result with moves ended.
    std::vector<Rezultat> _genereaza(const model::Document& doc, const calcul::Calcul& calc,
                                     const std::vector<OperatiePtr>& operatii_) const;
    // None, or the one result of the alignment holes of a two-sided job.
    std::vector<Rezultat> _gauri_reper(const Cutie& cutie) const;
    // The material's own tool, else the library's first drill, else its first
    // flat end mill; none when there is neither.
    std::optional<scule::Scula> scula_reper() const;
    // The two hole centres, on the turn-over axis beyond the box.
    std::vector<Punct2> centre_reper(const Cutie& cutie) const;
    // The ends of the turn-over axis across the box.
    std::pair<Punct2, Punct2> axa_intoarcere(const Cutie& cutie) const;

    // ---- placing and writing programs ----

    // X0 Y0 of the programs: a point of the box of the feed moves, or (0, 0).
    Punct2 origine(const std::vector<Rezultat>& rezultate) const;
    // The machine profile's post when the profile exists, else the post of
    // that name, the default one or the first; none when there is no post.
    std::optional<post::Postprocesor> postprocesor() const;

    struct Programe {
        post::Postprocesor post;
        std::vector<post::Program> programe;
        std::vector<Rezultat> rezultate;
    };
    // One side written: one program per tool-change block, or per tool when
    // the post writes a file per tool. Raises operatii::EroareArgument with
    // the message for the user; nothing partial is returned.
    Programe _programe(const model::Document& doc, const calcul::Calcul& calc,
                       const post::Postprocesor* postprocesor = nullptr, int fata = 1,
                       bool desfasurat = false) const;
    // The text of one side, its programs joined, and the side's results.
    std::pair<QString, std::vector<Rezultat>> program(const model::Document& doc,
                                                      const calcul::Calcul& calc,
                                                      const post::Postprocesor* postprocesor = nullptr,
                                                      int fata = 1, bool desfasurat = false) const;
    struct Fisiere {
        // (file-name suffix, program text), in writing order.
        std::vector<std::pair<QString, QString>> fisiere;
        std::vector<Rezultat> rezultate; // of every side, side 1 first
    };
    // Every file of the job: one per side ("_fata1", "_fata2" when two-sided),
    // or one per program ("_2_T5") when the post writes a file per tool.
    // A job whose tools share a T number is refused (scule::numere_comune).
    Fisiere fisiere(const model::Document& doc, const calcul::Calcul& calc,
                    const post::Postprocesor* postprocesor = nullptr) const;
};

// ---- the shapes an operation works on, and their order ----

using Forme = QList<model::FormaPtr>;

// The shapes, in drawing order, and the names the operation refers to that
// the drawing no longer has.
struct FormeOp {
    Forme forme;
    QStringList lipsa;
};
FormeOp forme_op(const Operatie& op, const model::Document& doc);
// The one warning for what is missing, or none.
QStringList _lipsa(const Operatie& op, const QStringList& lipsa);
// The cutting-order settings of the operation, the band as wide as the tool.
trasee::Ordine ordine_op(const Operatie& op, const scule::Scula& scula);
// Per shape with usable geometry: its manual rank (its own name's position,
// else its source's) and its region, or its outline as lines.
std::vector<trasee::FormaRang> _rang_forme(const Operatie& op, const Forme& forme,
                                           const calcul::Calcul& calc);
// Per centre, the manual rank of the shape whose circle has it.
trasee::Ranguri _rang_gauri(const Operatie& op, const Forme& forme, const calcul::Calcul& calc,
                            const std::vector<Punct2>& centre);

// ---- the geometry of shapes ----

// The exact rings of every array copy, Bezier runs flattened within TOL_ARC.
operatii::Inele _varfuri_exacte(const model::Forma& f, const calcul::Calcul& calc);
// The even-odd region of a text's letters.
trasee::Arie _arie_text(const model::Forma& f, const calcul::Calcul& calc);
// The even-odd region of the closed shapes and texts, computed afresh.
trasee::Arie _arie_forme(const Forme& forme, const calcul::Calcul& calc);
// The same, kept per pass and name sequence: the very same region to every
// caller of one pass, never to be changed.
trasee::Arie arie_forme(const Forme& forme, const calcul::Calcul& calc);
// The lines and arcs of the closed outlines and of the letters.
std::vector<trasee::Seg> primitive_forme(const Forme& forme, const calcul::Calcul& calc);
// The sharp corners of the closed outlines.
std::vector<trasee::Colt> colturi_forme(const Forme& forme, const calcul::Calcul& calc);
// Every outline as a path, open or closed; texts by their letters.
std::vector<trasee::Drum> drumuri_forme(const Forme& forme, const calcul::Calcul& calc);

// ---- generation of one operation ----

// The warning of a cut that would take more than PASI_MAX depth passes of
// at most max(`pas`, 0.1) down to `adancime`, or with `ciocanire` more pecks
// of `pas` (not above EPS: one plunge); a value that is not finite counts as
// too many. None when the count is within the bound.
std::optional<QString> avertisment_treceri(double adancime, double pas, bool ciocanire = false);
// "The depth goes {mm} mm below the material." with mm in the general format:
// the one text of that warning, which the simulation filters out by equality.
QString avertisment_adancime(double mm);
// Profile, pocket, drilling or on the line, starting above where the previous
// operation ended. Conditions of the drawing become warnings.
Rezultat genereaza_op(const OperatieC& op, const model::Document& doc, const calcul::Calcul& calc,
                      const Material& material, const std::optional<trasee::Poz>& poz);
// The V-carving and relief drivers.
std::vector<Rezultat> genereaza_gravura(const OperatieC& op, const model::Document& doc,
                                        const calcul::Calcul& calc, const Material& material,
                                        const std::optional<trasee::Poz>& poz);
// The moves of a V-carving operation, kept in _MEMORIE_GRAVURA by the driver.
struct MiscariGravura;
MiscariGravura _miscari_gravura(const trasee::Arie& arie, const Forme& forme,
                                const calcul::Calcul& calc, const Operatie& op,
                                const scule::Scula& s, double rc, const Material& material,
                                std::optional<trasee::Poz> poz);
// Every move at or below the material top lowered by `dz`; the list as it is
// when `dz` is not above EPS.
Miscari _coborat(const Miscari& m, double dz);
// The automatic V-carving choice for the operation as the dialog holds it:
// the fields "scula", "adancime", "scula_plata", "scule_rest" and the lines
// that explain them. Raises operatii::EroareArgument with the text to show.
std::pair<Json, QStringList> alege_gravura(const Operatie& op, const model::Document& doc,
                                           const calcul::Calcul& calc, const Material& material,
                                           const std::vector<scule::Scula>& scule);
std::vector<Rezultat> genereaza_relief(const OperatieC& op, const model::Document& doc,
                                       const calcul::Calcul& calc, const Material& material,
                                       const std::optional<trasee::Poz>& poz);
// The height sources of the shapes: each placed copy of a picture, each
// polygon of a closed shape or text.
std::vector<relief::Sursa> surse_relief(const Forme& forme, const model::Document& doc,
                                        const calcul::Calcul& calc, double netezire = 0.0);
// The band around the sources: the finishing tool's diameter and 0.5 mm.
double _margine_relief(const Operatie& op);
// The operation's height grid alone, for the preview; none when there is nothing.
std::optional<relief::Grila> grila_relief(const Operatie& op, const model::Document& doc,
                                          const calcul::Calcul& calc);

// The box of the feed moves' end points; none without a feed move.
std::optional<Cutie> _cutie(const std::vector<Rezultat>& rezultate);
// The result mirrored about the turn-over axis of the box, then shifted.
Rezultat _oglindit(const Rezultat& r, const QString& intoarcere, const Cutie& cutie, double dx,
                   double dy);
// The results with moves written under the post: a new program for each
// change of block (or of tool, with `pe_scula`), each title as a comment,
// X and Y less the origin, Z plus `dz`, I and J from the last position
// written; wrapped onto the rotary axis with `rot`.
std::vector<post::Program> _scrie(const post::Postprocesor& post,
                                  const std::vector<Rezultat>& rezultate, Punct2 origine,
                                  double dz, double safe_z, const std::optional<Json>& rot,
                                  bool pe_scula, const Material& material);
// Writes one result's moves wrapped onto the rotary axis; gives the position
// reached (unrolled, origin applied, without the Z shift).
std::optional<trasee::Poz> _infasurat(post::Program& prog, const Miscari& miscari, double ox,
                                      double oy, double dz, std::optional<trasee::Poz> poz,
                                      double diametru, const Json& rot);

// ---- display texts ----

// The display name of an operation kind; another text comes back unchanged.
QString nume_tip(const QString& tip);
// The display name of a profile side; another text comes back unchanged.
QString nume_parte(const QString& parte);
// "12 min", "1 h 05 min": whole minutes, rounded up; not translated.
QString text_timp(double secunde);
// The labels below are looked up at each call.
Alegeri alegeri_z0(bool rotativ = false);
Alegeri alegeri_origine();
Alegeri alegeri_intoarcere();

// ---- memos ----

// A process-wide memo emptied whole, never entry by entry: when a new key
// arrives while it holds more than `limita` entries. Stored values are never
// changed; callers get them shared and copy what they keep.
template <class V> class Memorie {
public:
    explicit Memorie(std::size_t limita) : limita_(limita) {}
    Memorie(const Memorie&) = delete;
    Memorie& operator=(const Memorie&) = delete;

    std::shared_ptr<const V> cauta(const std::string& cheie) const {
        std::lock_guard<std::mutex> l(m_);
        auto it = date_.find(cheie);
        return it == date_.end() ? nullptr : it->second;
    }
    // Stores the value (the later of two equal insertions wins) and gives
    // back what is stored under the key.
    std::shared_ptr<const V> pune(const std::string& cheie, std::shared_ptr<const V> v) {
        std::lock_guard<std::mutex> l(m_);
        if (!date_.contains(cheie) && date_.size() > limita_) date_.clear();
        date_[cheie] = std::move(v);
        return date_[cheie];
    }
    void goleste() {
        std::lock_guard<std::mutex> l(m_);
        date_.clear();
    }
    std::size_t marime() const {
        std::lock_guard<std::mutex> l(m_);
        return date_.size();
    }

private:
    mutable std::mutex m_;
    std::unordered_map<std::string, std::shared_ptr<const V>> date_;
    std::size_t limita_;
};

// The regions of shape sequences for one calculation pass, named by the
// pass's process-wide number (an address could come back for a new pass).
class MemorieArii {
public:
    // The region of the names on that pass; a pass other than the held one
    // empties the memo first.
    trasee::Arie cauta(int64_t calc, const QStringList& nume);
    // Kept unless another pass took the memo meanwhile; gives back the region
    // stored under the names.
    trasee::Arie pune(int64_t calc, const QStringList& nume, trasee::Arie arie);
    void goleste();
    std::optional<int64_t> calc() const;
    std::size_t marime() const;

private:
    mutable std::mutex m_;
    std::optional<int64_t> calc_;
    QHash<QStringList, trasee::Arie> arii_;
};
MemorieArii& _ARII();

// The V-carving driver's moves of one operation: per clearing tool that was
// processed its stored mapping, moves and warnings, then the V-bit's.
struct MiscariGravura {
    struct Plata {
        Json scula;
        Miscari miscari;
        QStringList avertismente;
    };
    std::vector<Plata> plate;
    Miscari miscari;
    QStringList avertismente;
};
Memorie<MiscariGravura>& _MEMORIE_GRAVURA();
// The relief driver's roughing and finishing moves of one operation, and the
// finishing's point count (above the bound it has no moves).
struct MiscariRelief {
    Miscari degrosare;
    Miscari finisare;
    int64_t puncte = 0;
    // The roughing was left out: its ramp would wind too many times.
    bool rampa_lunga = false;
};
Memorie<MiscariRelief>& _MEMORIE_RELIEF();

} // namespace lucrare
