#pragma once

// The engine package's modules by name. The program looks them up at run time
// and treats a module that is missing, or whose loading fails, as absent.
// The table is written out here and built on first use: modules that
// registered themselves from static initialisers would be dropped with their
// object files by the static link.

#include "nesting_engine/nfp.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

namespace registru {

inline constexpr std::string_view NFP = "morvalet.motor.nfp";
inline constexpr std::string_view NEST_NFP = "morvalet.motor.nest_nfp";

// "morvalet.motor.nfp": the no-fit-polygon primitives.
struct ModulNfp {
    std::vector<nfp::Triunghi> (*triangulate)(std::span<const Punct2>);
    std::vector<Punct2> (*minkowski_convex)(std::span<const Punct2>, std::span<const Punct2>);
    std::vector<Punct2> (*boundary_points)(const GEOSGeometry*, std::size_t);
    nfp::Descompunere (*descompune)(std::span<const Punct2>);
    nfp::Descompunere (*convexa)(std::span<const Punct2>);
    geos::Geometrie (*suma)(const nfp::Descompunere&, const nfp::Descompunere&,
                            const nfp::Oprire&, nfp::MuncaSuma*);
};

// "morvalet.motor.nest_nfp": the placement scores.
struct ModulNestNfp {
    double (*scor_orizontal)(double, double);
    double (*scor_vertical)(double, double);
};

using Modul = std::variant<const ModulNfp*, const ModulNestNfp*>;

// A module that cannot be loaded; never shown to the user.
class ModulLipsa : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The module of that name; raises ModulLipsa when there is none or its loading fails.
Modul incarca(std::string_view nume);

// Tests: a module can be hidden, or made to fail while it loads.
enum class Stare { prezent, ascuns, esueaza };
void _seteaza(std::string_view nume, Stare s);

} // namespace registru
