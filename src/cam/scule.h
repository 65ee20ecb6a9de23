#pragma once

// Cutting tools: the tool record with its cutting data per material, the
// effective radius at a depth, feeds and stepover, the default tools and
// materials, and the tool library kept inside a machine profile.

#include "baza/tipuri.h"
#include "model/model.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace profiluri {
struct Profil;
}

namespace scule {

// The five tool kinds, in their order.
inline const QStringList TIPURI = {QStringLiteral("cilindrica"), QStringLiteral("v"),
                                   QStringLiteral("sferica"), QStringLiteral("burghiu"),
                                   QStringLiteral("forma")};
// The fields that cutting data per material may replace, in the order they are applied.
inline const QStringList DATE_TAIERE = {QStringLiteral("turatie"), QStringLiteral("f_taiere"),
                                        QStringLiteral("f_coborare"), QStringLiteral("pas_z"),
                                        QStringLiteral("pas_lateral")};
// Advisable feed per tooth as fractions of the diameter: lower, upper.
inline constexpr std::pair<double, double> AVANS_DINTE{0.01, 0.05};
// Resampling step and simplification tolerance of form-tool profiles, mm.
inline constexpr double PAS_PROFIL = 0.05;
inline constexpr double TOL_PROFIL = 0.01;

// One point of a form-tool profile: r from the axis, h above the tip, mm.
using PunctProfil = std::pair<double, double>;
// A drawn polyline in drawing mm; straight pieces between its points.
using Polilinie = std::vector<Punct2>;
// Beyond these a drawing is refused as too large for a tool profile: the
// sampling and the symmetry test would hold the window for minutes.
inline constexpr double MAX_ESANTIOANE = 2'000'000;
inline constexpr size_t MAX_PUNCTE = 200'000;

// 12 random lowercase hexadecimal digits.
QString id_nou();

// One cutting tool. Plain value: callers change fields directly. Units are
// mm, degrees, mm/min and rpm; `pas_lateral` is a percentage of the diameter.
struct Scula {
    QString nume;
    QString tip = QStringLiteral("cilindrica");
    double diametru = 6.0;
    double unghi = 90.0; // included angle of a V-bit
    int numar = 1;       // the T number of the tool change
    int turatie = 18000;
    double f_taiere = 3000.0;
    double f_coborare = 1000.0;
    double pas_z = 6.0;
    double pas_lateral = 40.0;
    int dinti = 2;
    QString grup; // empty: the group of its kind
    QString note;
    // Material name -> map of some DATE_TAIERE keys to values; any other key
    // is kept and never applied.
    model::Json date = model::Json::object();
    std::vector<PunctProfil> profil;
    QString id = id_nou();

    bool operator==(const Scula&) const = default;

    // The dictionary form, sixteen entries in field order; a deep copy.
    model::Json in_dict() const;
    // Read forgivingly: a value that does not convert leaves its field at the
    // default, a kind outside TIPURI becomes "cilindrica", a damaged profile
    // becomes empty, cutting data that are not maps are dropped. `d` must be
    // an object (anything else reads as an empty one).
    static Scula din_dict(const model::Json& d);

    // "T1  Flat end mill 6 mm", with the angle of a V-bit or the height of a
    // form tool's profile.
    QString descriere() const;
    // `grup`, or the display name of the kind when it is empty.
    QString grup_afisat() const;

    double raza() const { return diametru / 2.0; }
    // The cutting radius at a depth below the tip (negative depths count as 0).
    double raza_la(double adancime) const;
    // The largest h of a form tool's profile; 0 for every other kind.
    double inaltime_profil() const;
    // Stores the profile and sets the diameter to twice its largest r, to 4
    // decimals; an empty profile leaves the diameter.
    void pune_profil(std::vector<PunctProfil> puncte);
    // The same from stored data: every element a pair of numbers (or texts of
    // numbers). Raises operatii::EroareArgument and changes nothing otherwise.
    void pune_profil_json(const model::Json& puncte);
    // The tool as used on a material: itself (a copy of the same value) when
    // the name is empty or has no cutting data, else with that material's
    // cutting data laid over its own; unconvertible values are skipped.
    Scula pe_material(const QString& material) const;
    // Feed per tooth in mm; 0 when the speed or the tooth count is not positive.
    double avans_dinte() const;
    // The advisable feed per tooth in mm: (lower, upper).
    std::pair<double, double> avans_dinte_bun() const;
    // The stepover in mm: the percentage held between 5 and 95, at least 0.05 mm.
    double pas_lateral_mm() const;
};

// The translated display name of a kind; any other text comes back unchanged.
QString nume_tip(const QString& tip);

// Whether two records are one cutter: kind, diameter to 3 decimals, a V-bit's
// angle to 2, a form tool's profile. Name, number, group and cutting data do
// not count; a machine holds one cutter per T number.
bool acelasi_taietor(const Scula& a, const Scula& b);
// The T numbers that the tools, in order of use, give to different cutters,
// in order of first use, each with its cutters as the user knows them.
std::vector<std::pair<int, QStringList>> numere_comune(const std::vector<Scula>& scule);
// The refusal that names them, one line per number; empty when there are none.
QString text_numere_comune(const std::vector<std::pair<int, QStringList>>& comune);

// The six default material names in the current language, a new list each call.
QStringList materiale_implicite();
// The seven default tools, new records (new ids) on every call.
std::vector<Scula> implicite();

// The tool library of a profile (the active one when none is given): its
// tools in stored order, or the default tools when it holds none.
std::vector<Scula> biblioteca(const profiluri::Profil* profil = nullptr);
// Stores the tools as the library of the profile (changed in place), or of
// the active profile, and saves that profile. Errors of saving reach the caller.
void salveaza_biblioteca(const std::vector<Scula>& scule, profiluri::Profil* profil = nullptr);

// ---------------------------------------------------------------------------
// Form-tool profiles

// The default profile: a flat tip to r 3, a concave quarter circle to
// (9, 6) and a straight side to h 12. A new list on every call.
std::vector<PunctProfil> profil_implicit();
// Douglas-Peucker against the whole line through the chord: a subset of the
// given points in their order, first and last always kept; a point at
// exactly `tol` is dropped.
std::vector<PunctProfil> _simplifica(const std::vector<PunctProfil>& pts, double tol);
// The lower envelope of the polylines folded about the axis x = `axa` (the
// smallest x when absent), sampled every PAS_PROFIL, closed by the outer side
// and simplified at TOL_PROFIL; empty when the lines hold no piece. Points
// or an axis that are not finite, and drawings beyond MAX_PUNCTE or
// MAX_ESANTIOANE, raise operatii::EroareArgument.
std::vector<PunctProfil> profil_din_linii(const std::vector<Polilinie>& linii,
                                          std::optional<double> axa = std::nullopt);
// Closed outlines win over open lines; a mirror-symmetric drawing takes its
// middle as the axis ("mijloc"), any other its left edge ("stanga"). Open
// lines that join into one chain going out from that edge keep their own
// points; every other drawing is sampled by profil_din_linii.
std::pair<std::vector<PunctProfil>, QString> profil_din_desen(const std::vector<Polilinie>& linii);

// The conversions of stored values that the tool record applies, shared with
// the profiles: nothing when the value does not convert.
std::optional<double> ca_real(const model::Json& v);
std::optional<int> ca_intreg(const model::Json& v);

} // namespace scule
