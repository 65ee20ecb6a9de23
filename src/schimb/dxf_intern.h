#pragma once

// The inside of the DXF reader, shared by its source files and its tests:
// the group reader, text decoding, parsed entities, the walk through block
// references and the conversion of one entity into shapes and pieces.

#include "schimb/dxf_io.h"
#include "transformari/transformari.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace dxf_io::intern {

using geometrie::Varfuri;
using transformari::Matrice;

// ---------------------------------------------------------------------------
// Errors

// "The DXF file is damaged at line {n}: {detail}".
[[noreturn]] void stricat(int64_t linie, const QString& detaliu);
// "{name} is too large to import: more than {n} shapes.", or with the
// file's own count of what passed which limit.
class EroarePreaMare : public model::EroareFisier {
public:
    EroarePreaMare(const QString& nume, int64_t n);
    // `cate` shapes, more than MAX_FORME.
    static EroarePreaMare forme(const QString& nume, int64_t cate);
    // `cate` entities (0: too many to count), more than MAX_ENTITATI.
    static EroarePreaMare entitati(const QString& nume, int64_t cate);
    // More than MAX_VARFURI vertices.
    static EroarePreaMare varfuri(const QString& nume);

private:
    explicit EroarePreaMare(const QString& mesaj);
};

// ---------------------------------------------------------------------------
// Groups

// One group as read: its code, the line of the code (binary files count two
// lines per group, as their ASCII form would), and its value: the raw bytes
// of a text, or a number of a binary file.
struct Grup {
    int cod = 0;
    int64_t linie = 0;
    std::string_view text;
    double numar = 0;
    bool binar = false;
};

// Reads the groups of a DXF file one after the other, with one group of look-ahead.
class CititorGrupuri {
public:
    explicit CititorGrupuri(std::string_view date);

    // The next group, false at the end of the data. 999 comments are skipped.
    bool urmator(Grup& g);
    // Puts `g` back: the next `urmator` gives it again.
    void inapoi(const Grup& g);
    bool binar() const { return binar_; }

private:
    bool urmator_text(Grup& g);
    bool urmator_binar(Grup& g);

    const char* p_;
    const char* sfarsit_;
    int64_t linie_ = 1;
    bool binar_ = false;
    bool cod_un_octet_ = false;
    bool are_inapoi_ = false;
    Grup inapoi_;
};

// What reading a numeric value lost, as bits: a magnitude above 1e12, or a
// value that is no finite number at all ("1.2.3", "1x", an empty line).
enum Pierdere : uint8_t { DINCOLO = 1, NENUMAR = 2 };
// The value of a numeric group. A lost value reads as 0 and adds its bit to
// `pierdut`, so that only the entity, or the table value, that holds it is
// left out; a group code that is no number still leaves the file damaged.
double numar(const Grup& g, uint8_t& pierdut);
int64_t intreg(const Grup& g, uint8_t& pierdut);
// A group (0, `nume`).
bool e_zero(const Grup& g, std::string_view nume);

// ---------------------------------------------------------------------------
// Text

// Turns the bytes of one string into text in the file's encoding: UTF-8 from
// AC1021 on (R2007), else the code page of $DWGCODEPAGE; bad bytes become
// U+FFFD. \U+XXXX and \M+nXXXX are decoded in every string.
class Decodor {
public:
    Decodor();
    void seteaza(const QString& versiune, const QString& pagina);
    QString text(std::string_view octeti);
    // The same, remembered: names repeat throughout a file.
    const QString& nume(std::string_view octeti);

private:
    QString bruta(std::string_view octeti);
    bool utf8_ = false;
    QString codec_;
    QStringDecoder decodor_;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> nume_;
    std::array<const std::pair<const std::string, QString>*, 4> recente_{};
    unsigned urmatorul_ = 0;
};

// The codec name of a $DWGCODEPAGE value; "windows-1252" for names not known.
// "Johab" is decoded by our own routine.
QString codec_pagina(const QString& pagina);
// Bytes in a codec of `codec_pagina`, bad bytes as U+FFFD; the check variant
// gives nothing on a bad byte instead.
QString decodeaza(const QString& codec, QByteArrayView octeti);
std::optional<QString> decodeaza_strict(const QString& codec, QByteArrayView octeti);
// \U+XXXX and \M+nXXXX replaced by their characters.
QString escape_unicode(const QString& s);
// The plain text of an MTEXT value: \P a line break, \S a^b; as a/b, other
// codes dropped.
QString mtext_simplu(const QString& s);

// ---------------------------------------------------------------------------
// Parsed entities

enum class Fel : uint8_t {
    LINE,
    CIRCLE,
    ARC,
    LWPOLYLINE,
    POLYLINE,
    ELLIPSE,
    SPLINE,
    TEXT,
    MTEXT,
    INSERT,
    ALTUL
};

struct V3 {
    double x = 0, y = 0, z = 0;
};

struct Spline {
    int grad = 3;
    int flag = 0;
    std::vector<double> noduri;
    std::vector<double> ponderi;
    std::vector<V3> control;
    std::vector<V3> potrivire;
    std::optional<V3> tangenta_start, tangenta_sfarsit;
};

// Indices of the scalar numbers an entity keeps.
enum Nr : uint8_t { N38, N40, N41, N42, N43, N44, N45, N50, N51, NR };

struct Entitate {
    Fel fel = Fel::ALTUL;
    bool hartie = false; // in paper space (67 = 1)
    int i70 = 0, i71 = 0;
    uint16_t are = 0; // bit per Nr present, bit NR + 0: 11 present, + 1: 70, + 2: 71
    double n[NR] = {};
    QString tip;   // the type name as the file gives it
    QString layer; // "0" when it has none
    QString text;  // TEXT, MTEXT; INSERT: the block's key
    V3 p10, p11, extr{0, 0, 1};
    // The `Pierdere` bits of its values: the entity is left out and counted.
    // A Z alone matters only off the drawing's plane.
    uint8_t dincolo = 0, z_dincolo = 0;
    Varfuri vf;                     // polyline vertices with their bulges
    std::shared_ptr<Spline> spline; // SPLINE

    bool are_nr(Nr i) const { return are & (1u << i); }
    double nr(Nr i, double implicit) const { return are_nr(i) ? n[i] : implicit; }
    bool are_11() const { return are & (1u << NR); }
};

// What a walk delivers: entities, and of them those that are a shape
// whatever their neighbours (circles, texts, closed outlines), which no
// joining can merge. Held at Context::PESTE.
struct Cost {
    int64_t entitati = -1;
    int64_t forme = 0;
};

struct Bloc {
    V3 baza;
    uint8_t dincolo = 0; // its base point was lost (`Pierdere`): no reference shows it
    std::vector<Entitate> entitati;
    // What its walk counts at each depth, remembered for one set of blocks
    // (`Context::cost`); -1 while not known.
    mutable uint64_t generatie = 0;
    mutable std::array<Cost, ADANCIME_MAX + 1> cost{};
};

// The points the drawing draws `vf` with: each vertex, a Bezier piece as its
// PUNCTE_BEZIER samples. What a read's pieces count against MAX_VARFURI.
int64_t puncte_desenate(const Varfuri& vf);

// Key of a block name: DXF compares them without regard to case.
QString cheie_bloc(const QString& nume);

// What one read builds up and counts.
struct Context {
    QString nume; // the file's name, for messages
    QHash<QString, Bloc> blocuri;
    int64_t entitati = 0; // delivered by the walk so far
    int64_t stocate = 0;  // kept in block definitions
    int64_t forme = 0;    // of the delivered, those that are a shape on their own
    int64_t varfuri = 0;
    DictOrdonat<QString, int>* sarite = nullptr; // where the walk counts what it cannot expand
    void numara_entitate();                      // raises beyond MAX_ENTITATI
    void numara_stocata();
    void numara_varfuri(size_t n); // raises beyond MAX_VARFURI

    bool lipsa = false;  // the walk met a reference to a block not defined
    bool tarziu = false; // a block was defined after ENTITIES had begun

    void adauga_bloc(const QString& cheie, Bloc b);
    // What the walk of `e` at depth `adancime` delivers, known before
    // anything is built; counts beyond PESTE are PESTE.
    Cost cost(const Entitate& e, int adancime) const;
    static constexpr int64_t PESTE = 1000000000000000000LL;

private:
    Cost cost_bloc(const Bloc& b, int adancime) const;
    uint64_t generatie_ = 1; // of the set of blocks: a new block can change every count
};

// The whole file parsed: header values, layer colours, blocks and, through
// `fiecare`, every entity of the ENTITIES section in file order. When the
// walk met a reference to a block that a later section defines, the entities
// are read once more with every block known: `reia` comes first, so that the
// caller drops what the first reading gave.
struct Antet {
    QString versiune, pagina;
    int64_t ins = 0;
};
Antet parcurge(std::string_view date, Context& ctx, DictOrdonat<QString, QString>& culori,
               const std::function<void(const Entitate&)>& fiecare,
               const std::function<void()>& reia);

// ---------------------------------------------------------------------------
// The walk and the conversion

// `e` placed by `m` at nesting depth `adancime`: a block reference at a
// depth below ADANCIME_MAX is replaced by its block's entities, recursively
// (MINSERT over its grid); everything else reaches `f` with the matrix that
// places it. Paper-space entities are counted, not read. A reference whose
// expansion would pass MAX_ENTITATI raises before anything is built.
void _entitati(const Entitate& e, const Matrice& m, int adancime, Context& ctx,
               const std::function<void(const Entitate&, const Matrice&)>& f);

// What one entity becomes: a shape (circle, text) or a piece.
using Element = std::variant<model::FormaPtr, Bucata>;
// The shapes and pieces of `e` under `m`, in order; an entity that is not
// converted adds 1 to `sarite` under its type.
// `ctx`, when given, bounds the work of curve flattening by the vertex limit.
void _forme_din(const Entitate& e, const Matrice& m, DictOrdonat<QString, int>& sarite,
                const std::function<void(Element)>& f, Context* ctx = nullptr);

// The matrix from an entity's object coordinates (extrusion `n`, elevation
// `z`) to the plan, z dropped.
Matrice ocs(const V3& n, double z);
bool e_asemanare(const Matrice& m);

// ELLIPSE and SPLINE as vertex lists with Bezier control points, one per
// connected run; raises for curves it cannot make exact (rational, degree
// above 3), which then go to `_aplatizeaza_curba`. With `ctx`, a spline
// whose vertices would pass the read's limit is refused before one is made.
std::vector<Varfuri> _curbe_bezier(const Entitate& e, const Matrice& m, Context* ctx = nullptr);
// The curve as straight segments within `tol` of it.
Varfuri _aplatizeaza_curba(const Entitate& e, const Matrice& m, double tol, Context* ctx = nullptr);
// A circular arc (degrees, counter-clockwise from a1 by `baleiaj`, signed)
// as Bezier pieces of at most 90 degrees placed by `m`: first anchor, then
// two controls and an anchor per piece.
Varfuri arc_bezier(double cx, double cy, double r, double a1, double baleiaj, const Matrice& m);

} // namespace dxf_io::intern
