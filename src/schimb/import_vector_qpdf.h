#pragma once

// The PDF file as the page reader needs it: pages, the media box, resource
// lookups and content streams cut into operations as they run. qpdf stays behind
// this header, whose source builds as C++17 (see pdf_atasate.h).

#include <array>
#include <cstdint>
#include <functional>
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
    // A part cut short by a limit: what it holds before the cut is run, the
    // word the cut falls in and what it leaves open are lost with what
    // follows, one flaw; the next part starts afresh.
    void taiata(std::string_view date);
    // The most operands held at once so far: never more than MAX_OPERANZI,
    // however many a stream gives.
    size_t tinuti() const;

private:
    class Cititor;
    std::unique_ptr<Cititor> c_;
};

// One whole stream; returns the most operands held at once.
size_t parcurge_operatii(std::string_view date, Ascultator& a);

// Of a decoded part of content only what comes before this many bytes is
// read, and before what would bring the parts decoded at once (a form's
// inside the page's, ...) past MAX_VII.
inline constexpr size_t MAX_FLUX = size_t(64) << 20;
inline constexpr size_t MAX_VII = size_t(128) << 20;

// A limit of the import that the objects a page refers to went past. Past
// one of colours the colour is grey and counted; past the bytes of forms and
// resources the reader refuses the page naming it.
struct Depasire : std::exception {
    enum Ce { PARTI_FUNCTII, PASI_FUNCTII, OCTETI_OBIECTE } ce;
    explicit Depasire(Ce c) : ce(c) {}
    const char* what() const noexcept override { return "a limit of the import"; }
};
// Parts of colour functions read, each object once however often it is reused.
inline constexpr int64_t MAX_PARTI_FUNCTII = 100000;
// Steps of colour functions evaluated, every colour of the page included.
inline constexpr int64_t MAX_PASI_FUNCTII = 100000000;
// Bytes held by what the file's objects were read into: colour spaces,
// functions with their samples and programs, and shadings on one side;
// forms and resource dictionaries on the other, each as much.
inline constexpr int64_t MAX_OCTETI_OBIECTE = int64_t(64) << 20;

// The steps the functions of one file have run; past MAX_PASI_FUNCTII it
// throws Depasire.
struct Pasi {
    int64_t n = 0;
    void adauga(int64_t k) {
        n += k;
        verifica();
    }
    void verifica() const {
        if (n > MAX_PASI_FUNCTII) throw Depasire(Depasire::PASI_FUNCTII);
    }
};

// One step of a calculator function: an operator, a value to push, or a
// jump over the steps a false condition skips (forward only: a program
// runs each step at most once).
struct Pas {
    uint8_t op = 0;
    double numar = 0; // a value, or how many steps a jump skips
};

// The calculator program of a type 4 function, "{ ... }"; absent when it
// does not parse or holds more than `max` steps.
std::optional<std::vector<Pas>> program_ps(std::string_view text, size_t max);

// A tint or shading function: sampled (type 0), exponential (2), stitched
// from others (3) or a calculator program (4).
struct Functie {
    int tip = 2;
    std::vector<double> domeniu{0, 1}; // two numbers per input
    std::vector<double> interval;      // two per output; empty: not clipped
    std::vector<double> c0, c1;        // 2
    double n = 1;
    // 3: parts shared by object, however often the file reuses them
    std::vector<std::shared_ptr<const Functie>> parti;
    std::vector<double> limite, codare;
    // 0: the samples as the file packs them, `biti` each, the first input
    // varying fastest, each decoded into its output's range when it is read;
    // and where each input falls among them
    std::vector<int> marimi;
    std::vector<double> codare_e, decodare;
    std::string esantioane;
    int biti = 8;
    std::vector<Pas> program; // 4
    Pasi* pasi = nullptr;     // where the steps are counted

    size_t intrari() const { return domeniu.size() / 2; }
    size_t iesiri() const;
    // Absent when the inputs are not its own count or the program fails.
    // Throws Depasire once the file's steps are spent.
    std::optional<std::vector<double>> operator()(const std::vector<double>& x) const;
};

// A colour space as far as its colours become device ones.
struct Spatiu {
    // PESTE: one a limit of the import left unread; its colours are grey.
    enum Tip { DISPOZITIV, SEPARARE, INDEXAT, MODEL, PESTE } tip = DISPOZITIV;
    int intrari = 0;                          // SEPARARE: its inks
    std::shared_ptr<const Functie> nuanta;    // SEPARARE: the tint transform, when read
    int iesiri = 0;                           // SEPARARE, INDEXAT: components of the base space
    int maxim = 0;                            // INDEXAT: hival
    std::shared_ptr<const std::string> tabel; // INDEXAT: the lookup, shared by its stream
    std::shared_ptr<const Spatiu> baza;       // INDEXAT: a base of inks, whose colours it takes
    // SEPARARE: the latest tints and the colours they gave, each evaluated
    // once: a page sets one tint thousands of times. A space belongs to one
    // read, on one thread.
    struct Memorat {
        std::vector<double> t, culoare;
        bool gri = false; // the transform gave no colour
    };
    static constexpr size_t MAX_MEMORATE = 8;
    mutable std::vector<Memorat> memorate;
    mutable size_t urmatorul = 0; // the entry to replace next
    // Device components of the operands' colour (1, 3 or 4 of them); absent
    // when it makes none. Where a limit of the import is reached on the way
    // the colour is the grey of its tints and `peste` is set; without
    // `peste` the limit's Depasire passes through. Where the tint transform
    // could not be read, or gives no colour, the colour is that grey too and
    // `fara_nuanta`, when given, is set.
    std::optional<std::vector<double>> dispozitiv(const std::vector<double>& v,
                                                  bool* peste = nullptr,
                                                  bool* fara_nuanta = nullptr) const;
};

// The mean of the colours a gradient's function passes through, as its
// stops (each part's ends, an end where the next part begins counted once),
// in device components through `s`; each part is reckoned once however
// often the function reuses it. `fara_nuanta` as for Spatiu::dispozitiv.
std::optional<std::vector<double>> media_opriri(const Functie& f, const Spatiu& s,
                                                bool* fara_nuanta = nullptr);

// An axial or radial shading as one flat colour: the mean of the colours its
// function passes through, in device components; absent for other kinds.
struct Umbrire {
    std::optional<std::vector<double>> culoare;
    bool peste = false;       // a limit of the import was reached reading it
    bool fara_nuanta = false; // its space's tint transform gave no colour: grey
};

// An object by its number and generation themselves: no two objects share a key.
struct IdObiect {
    int obj = 0, gen = 0;
    bool operator==(const IdObiect& o) const { return obj == o.obj && gen == o.gen; }
    bool operator<(const IdObiect& o) const { return obj != o.obj ? obj < o.obj : gen < o.gen; }
};

struct XObiect {
    enum Tip { NIMIC, FORMA, IMAGINE, ALTUL } tip = NIMIC;
    IdObiect id;                                // the form's
    std::optional<std::vector<double>> matrice; // absent: not six numbers
    int resurse = -1;                           // the form's own, -1 for none
    bool grup = false;                          // a transparency group
};

// An annotation of the first page that a viewer shows.
struct Adnotare {
    XObiect aspect;                     // its normal appearance, a form
    std::array<double, 4> dreptunghi{}; // /Rect, as written
    std::array<double, 4> cutie{};      // the appearance's /BBox
    bool fara_aspect = false;           // one viewers draw that has no appearance to draw
};

// What the file's objects were read into, against the limits above.
struct Retinute {
    int64_t obiecte = 0; // entries of the object tables
    int64_t octeti = 0;
    int64_t parti = 0; // function parts
    int64_t pasi = 0;  // steps of functions run
};

// Lookups by name go through the resource dictionary to the object the name
// resolves to, which is read once: a name the resources lack, or a thousand
// names of one object, hold nothing more.
class Fisier {
public:
    // Every qpdf failure becomes EroarePdf; running out of memory stays
    // std::bad_alloc.
    explicit Fisier(const std::string& cale);
    ~Fisier();
    Fisier(const Fisier&) = delete;
    Fisier& operator=(const Fisier&) = delete;

    size_t pagini() const;
    // The first page's media box, lower left first; absent when not numbers.
    std::optional<std::array<double, 4>> cutie_media();
    // The first page's unit in points (/UserUnit): 1 unless a positive number.
    double unitate_pagina();
    // The first page's resources (a handle) and its content, if it has any.
    int resurse_pagina();
    bool are_continut();
    // The page's content, run operation by operation as it is parsed, each
    // part decoded within the limits on its own: a part that cannot be
    // decoded, or is too large, is a flaw of the run and the others are
    // read. Returns the most operands the parser held at once.
    size_t parcurge_pagina(Ascultator& a);
    // The same for a form (the reader keeps what it replays).
    size_t parcurge_forma(IdObiect id, Ascultator& a);
    // Bytes decoded and parsed so far, forms at every run included.
    uint64_t octeti_cititi() const;
    // The named XObject; forms may be drawn millions of times.
    const XObiect& xobiect(int resurse, const std::string& nume);
    // The first page's annotations in the order they are drawn, each handed
    // to `f` as it is read; those hidden, pop-ups and links of no border
    // without an appearance, and what cannot be read, are passed over.
    void adnotari(const std::function<void(const Adnotare&)>& f);
    // What the reader takes of a named graphics state: "/ca" (absent on
    // any failure), and whether it sets a soft mask, which is not drawn.
    struct StareGrafica {
        std::optional<double> ca;
        bool masca = false;
    };
    StareGrafica stare_grafica(int resurse, const std::string& nume);
    // The named colour space of "/ColorSpace", or a device or pattern one by
    // its own name; null when unknown (colours then go by their count).
    std::shared_ptr<const Spatiu> spatiu(int resurse, const std::string& nume);
    // The named shading of "/Shading".
    const Umbrire& umbrire(int resurse, const std::string& nume);
    Retinute retinute() const;

private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

} // namespace import_vector::pdf
