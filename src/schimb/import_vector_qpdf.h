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
    // RAU: a token no reader can read, written as a number that is none
    // (1.2.3, --2, 1e400) or a flaw the parser met (see Operatie::defect).
    enum Tip { NUMAR, NUME, TEXT, LOGIC, RAU, ALTUL } tip = ALTUL;
    double numar = 0; // LOGIC: 1 for true
    std::string nume; // with its "/"
};
// No operator takes more operands than this (a colour of 32 components and
// its pattern): the parser keeps as many, the last before the operator, and
// counts the rest.
inline constexpr size_t MAX_OPERANZI = 33;
// A longer name can name nothing; it comes as an operand of no use.
inline constexpr size_t MAX_NUME = 4096;
struct Operatie {
    std::string op; // empty for an inline image
    std::vector<Operand> operanzi;
    size_t pierdute = 0; // operands before the last MAX_OPERANZI, dropped
    // A flaw the parser met in it and went past: an operand no reader can
    // read (a stray ")", "}" or ">", a hex string holding another byte, an
    // array or a dictionary holding a word or a stray delimiter), or, for
    // "]" and ">>" that close nothing, the operator itself.
    bool defect = false;
};

// Runs what the parser delivers. An exception it throws ends the parse and
// passes through unchanged.
class Ascultator {
public:
    virtual ~Ascultator() = default;
    virtual void operatie(const Operatie& o) = 0;
    // A flaw no operation holds: what the content leaves open at its end
    // (a string, an array, an inline image), or a part of it that cannot
    // be decoded.
    virtual void defect() = 0;
    // Before a part of the content is parsed: the bytes decoded and parsed
    // so far (Fisier::octeti_cititi), that part included.
    virtual void octeti(uint64_t /*cititi*/) {}
};

// Cuts decoded content into operations, part after part as a page's
// /Contents gives them: the operands of an operator may stand in an earlier
// part, and what a part leaves open goes on in the next.
class Parcurgere {
public:
    explicit Parcurgere(Ascultator& a);
    ~Parcurgere();
    Parcurgere(const Parcurgere&) = delete;
    Parcurgere& operator=(const Parcurgere&) = delete;
    // Runs what `date` holds whole; returns where what it leaves open
    // begins (date.size() when nothing), to be given again at the start of
    // the next part.
    size_t parte(std::string_view date);
    // The last part: what it leaves open is a flaw.
    void sfarsit(std::string_view date);
    // The most operands held at once so far: never more than MAX_OPERANZI,
    // however many a stream gives.
    size_t tinuti() const;

private:
    class Cititor;
    std::unique_ptr<Cititor> c_;
};

// One whole stream; returns the most operands held at once.
size_t parcurge_operatii(std::string_view date, Ascultator& a);

// A decoded part of content larger than this is unreadable, and so is one
// that would bring the parts decoded at once (a form's inside the page's,
// ...) past MAX_VII.
inline constexpr size_t MAX_FLUX = size_t(64) << 20;
inline constexpr size_t MAX_VII = size_t(128) << 20;

// A tint or shading function of a kind the reader evaluates: exponential
// (type 2) or stitched from others (type 3). Anything else is absent.
struct Functie {
    int tip = 2;
    double d0 = 0, d1 = 1; // the domain
    std::vector<double> c0, c1;
    double n = 1;
    std::vector<Functie> parti;
    std::vector<double> limite, codare; // type 3: Bounds and Encode
    std::vector<double> operator()(double t) const;
    // The colours a gradient passes through, as its stops: each piece's ends.
    void opriri(std::vector<std::vector<double>>& r) const;
};

// A colour space as far as its colours become device ones.
struct Spatiu {
    enum Tip { DISPOZITIV, SEPARARE, INDEXAT, MODEL } tip = DISPOZITIV;
    int intrari = 0;                  // SEPARARE: its inks
    std::optional<Functie> nuanta;    // SEPARARE: the tint transform, when evaluated
    int iesiri = 0;                   // SEPARARE, INDEXAT: components of the base space
    int maxim = 0;                    // INDEXAT: hival
    std::vector<unsigned char> tabel; // INDEXAT: the lookup table
    // Device components of the operands' colour (1, 3 or 4 of them); absent
    // when it makes none.
    std::optional<std::vector<double>> dispozitiv(const std::vector<double>& v) const;
};

// An axial or radial shading as one flat colour: the mean of the colours its
// function passes through, in device components; absent for other kinds.
struct Umbrire {
    std::optional<std::vector<double>> culoare;
};

struct XObiect {
    enum Tip { NIMIC, FORMA, IMAGINE, ALTUL } tip = NIMIC;
    int64_t id = 0;                             // the form's object number and generation
    std::optional<std::vector<double>> matrice; // absent: not six numbers
    int resurse = -1;                           // the form's own, -1 for none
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
    // The page's content, run operation by operation as it is parsed, each
    // part decoded within the limits on its own: a part that cannot be
    // decoded, or is too large, is a flaw of the run and the others are
    // read. Returns the most operands the parser held at once.
    size_t parcurge_pagina(Ascultator& a);
    // The same for a form (the reader keeps what it replays).
    size_t parcurge_forma(int64_t id, Ascultator& a);
    // Bytes decoded and parsed so far, forms at every run included.
    uint64_t octeti_cititi() const;
    // Looked up once per resource dictionary and name: forms may be run
    // millions of times.
    const XObiect& xobiect(int resurse, const std::string& nume);
    // "/ca" of the named graphics state; absent on any failure.
    std::optional<double> opacitate(int resurse, const std::string& nume);
    // The named colour space of "/ColorSpace", or a device or pattern one by
    // its own name; absent when unknown (colours then go by their count).
    std::optional<Spatiu> spatiu(int resurse, const std::string& nume);
    // The named shading of "/Shading".
    Umbrire umbrire(int resurse, const std::string& nume);

private:
    XObiect cauta_xobiect(int resurse, const std::string& nume);
    std::optional<Spatiu> cauta_spatiu(int resurse, const std::string& nume);
    struct Impl;
    std::unique_ptr<Impl> p_;
};

} // namespace import_vector::pdf
