#pragma once

// The PDF file as the page reader needs it: pages, the media box, resource
// lookups and content streams cut into operations as they run. qpdf stays behind
// this header, whose source builds as C++17 (see pdf_atasate.h).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace import_vector::pdf {

// A file qpdf refuses; `parola` when it needs a password.
struct EroarePdf : std::runtime_error {
    EroarePdf(const std::string& m, bool p) : std::runtime_error(m), parola(p) {}
    bool parola;
};

struct Operand {
    enum Tip { NUMAR, NUME, TEXT, ALTUL } tip = ALTUL;
    double numar = 0;
    std::string nume; // with its "/"
};
struct Operatie {
    std::string op; // empty for an inline image
    std::vector<Operand> operanzi;
};
using Operatii = std::vector<Operatie>;

// Runs what the parser delivers. An exception it throws ends the parse and
// passes through unchanged.
class Ascultator {
public:
    virtual ~Ascultator() = default;
    virtual void operatie(const Operatie& o) = 0;
    // A parse that can still fail begins; `sfarsit` closes it, false when the
    // stream proved unreadable and what it ran is to be undone.
    virtual void inceput() = 0;
    virtual void sfarsit(bool citit) = 0;
};

// Operations of a form kept for replaying; a larger form is parsed anew at
// each run, which the operation limit bounds.
inline constexpr size_t MAX_RETINUTE = 100000;

// Runs the operations of decoded content on `a` as they are read; false when
// it does not parse. A small form's operations also go to `retine` until
// they pass MAX_RETINUTE, which sets `prea_multe` and empties it.
bool parcurge_operatii(std::string_view date, Ascultator& a, Operatii* retine = nullptr,
                       bool* prea_multe = nullptr);

// A decoded stream larger than this is unreadable.
inline constexpr size_t MAX_FLUX = size_t(64) << 20;

struct XObiect {
    enum Tip { NIMIC, FORMA, IMAGINE, ALTUL } tip = NIMIC;
    int64_t id = 0;                      // the form's object number and generation
    std::optional<std::vector<double>> matrice; // absent: not six numbers
    int resurse = -1;                    // the form's own, -1 for none
};

class Fisier {
public:
    // Every qpdf failure becomes EroarePdf.
    explicit Fisier(const std::string& cale);
    ~Fisier();
    Fisier(const Fisier&) = delete;
    Fisier& operator=(const Fisier&) = delete;

    size_t pagini() const;
    // The first page's media box, lower left first; absent when not numbers.
    std::optional<std::array<double, 4>> cutie_media();
    // The first page's resources (a handle) and its content, if it has any.
    int resurse_pagina();
    bool are_continut();
    // The page's content, run operation by operation as it is parsed; false
    // when it cannot be decoded or parsed, or is too large.
    bool parcurge_pagina(Ascultator& a);
    // The same for a form. A small form is parsed once and then replayed:
    // forms may be run millions of times.
    bool parcurge_forma(int64_t id, Ascultator& a);
    // Looked up once per resource dictionary and name: forms may be run
    // millions of times.
    XObiect xobiect(int resurse, const std::string& nume);
    // "/ca" of the named graphics state; absent on any failure.
    std::optional<double> opacitate(int resurse, const std::string& nume);

private:
    XObiect cauta_xobiect(int resurse, const std::string& nume);
    struct Impl;
    std::unique_ptr<Impl> p_;
};

} // namespace import_vector::pdf
