// The kept copy of a shape's fields, and the view that reads a record and
// such a copy alike.

#include "model/model.h"
#include "model/model_intern.h"

#include <bit>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace model {

namespace {

// The fields a copy holds in its tail when they are not a new record's own,
// in the tail's order. Each takes the room of a text handle or of an
// optional text, so where one stands is told by two counts of the bits below
// its own.
constexpr auto COADA =
    std::make_tuple(&DateForma::puncte, &DateForma::text, &DateForma::fixe, &DateForma::umplere,
                    &DateForma::culoare, &DateForma::inele, &DateForma::orient, &DateForma::gen,
                    &DateForma::font, &DateForma::regula, &DateForma::copie_de, &DateForma::grup,
                    &DateForma::imagine, &DateForma::cote);
constexpr int N = std::tuple_size_v<decltype(COADA)>;
template <int I>
using Tip = std::remove_cvref_t<decltype(std::declval<const DateForma&>().*std::get<I>(COADA))>;
constexpr size_t LOC = sizeof(QString);
constexpr size_t LOC_OPTIONAL = sizeof(TextOptional);

// A bit for each entry of COADA that is a TextOptional, at the entry's own index: umplere, for
// one, is entry 3 and gives 1u << 3.
template <int... I> constexpr uint32_t optionale(std::integer_sequence<int, I...>) {
    return ((std::is_same_v<Tip<I>, TextOptional> ? 1u << I : 0u) | ...);
}
constexpr uint32_t OPTIONALE = optionale(std::make_integer_sequence<int, N>{});

// What loc() relies on. Each entry but the last must have exactly the size it is counted with; the
// last has nothing after it. With LOC a multiple of LOC_OPTIONAL, every offset is a multiple of
// LOC_OPTIONAL, and so suits each type's alignment.
template <int... I> constexpr bool se_potriveste(std::integer_sequence<int, I...>) {
    return ((I == N - 1 || sizeof(Tip<I>) == ((OPTIONALE >> I) & 1u ? LOC_OPTIONAL : LOC)) &&
            ...) &&
           ((alignof(Tip<I>) <= alignof(std::max_align_t) && LOC_OPTIONAL % alignof(Tip<I>) == 0) &&
            ...) &&
           LOC % LOC_OPTIONAL == 0;
}
static_assert(se_potriveste(std::make_integer_sequence<int, N>{}));

// These flags share the word with the N presence bits and sit above them, where loc() masks them
// out.
constexpr uint32_t INCHISA = 1u << N;
constexpr uint32_t IMG_OGL = 1u << (N + 1);
constexpr uint32_t GROSIME = 1u << (N + 2);

// Offset of entry I, from the entries present before it. With puncte (0), umplere (3) and regula
// (9) in the tail, regula stands at LOC + LOC_OPTIONAL. Entry I's own bit is not counted.
template <int I> size_t loc(uint32_t semne) {
    const uint32_t inainte = semne & ((1u << I) - 1u);
    return LOC * static_cast<size_t>(std::popcount(inainte & ~OPTIONALE)) +
           LOC_OPTIONAL * static_cast<size_t>(std::popcount(inainte & OPTIONALE));
}

// Gives a reference into the tail, or into `imp` when the bit is clear. The first kind dies with
// the copy, so the copy must outlive its use.
template <int I> const Tip<I>& ia(const std::byte* coada, uint32_t semne, const DateForma& imp) {
    if (semne & (1u << I))
        return *std::launder(reinterpret_cast<const Tip<I>*>(coada + loc<I>(semne)));
    return imp.*std::get<I>(COADA);
}

template <int I> void distruge(std::byte* coada, uint32_t semne) {
    if (semne & (1u << I))
        std::launder(reinterpret_cast<Tip<I>*>(coada + loc<I>(semne)))->~Tip<I>();
}

// Destroys the present entries with an index below `pana`, so a half-built tail can be undone as
// well as a whole one.
template <int... I>
void distruge_pana(std::byte* coada, uint32_t semne, int pana, std::integer_sequence<int, I...>) {
    ((I < pana ? distruge<I>(coada, semne) : void()), ...);
}

} // namespace

// Never deleted, so references and buffers taken from it stay valid even while other statics are
// destroyed at exit.
const DateForma& intern::forma_noua() {
    static const DateForma* d = new DateForma();
    return *d;
}

// Works in two passes: the first marks the fields that differ from a new record's and adds up
// their sizes, the second builds them in one block of exactly that size.
InstantaneuForma::InstantaneuForma(const DateForma& f)
    : img_rot_(f.img_rot), opacitate_(f.opacitate), grosime_(f.grosime.value_or(0.0)),
      nume_(f.nume), tip_(f.tip), layer_(f.layer), campuri_(f.campuri) {
    const DateForma& imp = intern::forma_noua();
    uint32_t s = 0;
    size_t octeti = 0;
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (
            [&] {
                if (!intern::identic(f.*std::get<I>(COADA), imp.*std::get<I>(COADA))) {
                    s |= 1u << I;
                    octeti += sizeof(Tip<I>);
                }
            }(),
            ...);
    }
    (std::make_integer_sequence<int, N>{});
    if (octeti) {
        coada_ = static_cast<std::byte*>(::operator new(octeti));
        int facute = 0;
        try {
            [&]<int... I>(std::integer_sequence<int, I...>) {
                (
                    [&] {
                        // s already holds all the presence bits, so the offset used here is the
                        // one later reads will compute.
                        if (s & (1u << I)) new (coada_ + loc<I>(s)) Tip<I>(f.*std::get<I>(COADA));
                        // Set only once the entry is built: if entry 4 throws, this is still 4 and
                        // entries 0 to 3 are destroyed.
                        facute = I + 1;
                    }(),
                    ...);
            }
            (std::make_integer_sequence<int, N>{});
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the tail is
            // undone by hand.
            distruge_pana(coada_, s, facute, std::make_integer_sequence<int, N>{});
            ::operator delete(coada_);
            throw;
        }
    }
    if (f.inchisa) s |= INCHISA;
    if (f.img_ogl) s |= IMG_OGL;
    // grosime_ holds 0.0 when there is no thickness; this bit tells that from a real 0.0.
    if (f.grosime) s |= GROSIME;
    semne_ = s;
}

InstantaneuForma::~InstantaneuForma() {
    if (!coada_) return;
    // Memory from plain operator new knows nothing of what was built in it, so the entries are
    // destroyed one by one before it is released.
    distruge_pana(coada_, semne_, N, std::make_integer_sequence<int, N>{});
    ::operator delete(coada_);
}

// A field added to DateForma has to be carried here, in the view of a copy below and in date(), or
// the two views stop telling the same thing.
VedereForma::VedereForma(const DateForma& f)
    : nume(f.nume), tip(f.tip), layer(f.layer), campuri(f.campuri), puncte(f.puncte),
      inchisa(f.inchisa), text(f.text), cote(f.cote), fixe(f.fixe), umplere(f.umplere),
      culoare(f.culoare), inele(f.inele), orient(f.orient), gen(f.gen), font(f.font),
      regula(f.regula), copie_de(f.copie_de), grosime(f.grosime), opacitate(f.opacitate),
      grup(f.grup), imagine(f.imagine), img_rot(f.img_rot), img_ogl(f.img_ogl) {}

VedereForma::VedereForma(const InstantaneuForma& s) : VedereForma(s, intern::forma_noua()) {}

// The numbers given to ia are places in COADA, so a change of order there must be followed here.
// Fields missing from the tail are read from `imp`.
VedereForma::VedereForma(const InstantaneuForma& s, const DateForma& imp)
    : nume(s.nume_), tip(s.tip_), layer(s.layer_), campuri(s.campuri_),
      puncte(ia<0>(s.coada_, s.semne_, imp)), inchisa((s.semne_ & INCHISA) != 0),
      text(ia<1>(s.coada_, s.semne_, imp)), cote(ia<13>(s.coada_, s.semne_, imp)),
      fixe(ia<2>(s.coada_, s.semne_, imp)), umplere(ia<3>(s.coada_, s.semne_, imp)),
      culoare(ia<4>(s.coada_, s.semne_, imp)), inele(ia<5>(s.coada_, s.semne_, imp)),
      orient(ia<6>(s.coada_, s.semne_, imp)), gen(ia<7>(s.coada_, s.semne_, imp)),
      font(ia<8>(s.coada_, s.semne_, imp)), regula(ia<9>(s.coada_, s.semne_, imp)),
      copie_de(ia<10>(s.coada_, s.semne_, imp)),
      grosime((s.semne_ & GROSIME) ? std::optional<double>(s.grosime_) : std::nullopt),
      opacitate(s.opacitate_), grup(ia<11>(s.coada_, s.semne_, imp)),
      imagine(ia<12>(s.coada_, s.semne_, imp)), img_rot(s.img_rot_),
      img_ogl((s.semne_ & IMG_OGL) != 0) {
    // An entry added or removed ahead of these two shifts their places and stops the build here,
    // before the numbers above can pick wrong fields.
    static_assert(std::get<13>(COADA) == &DateForma::cote &&
                  std::get<12>(COADA) == &DateForma::imagine);
}

// Rebuilds a full record through the view, which fills in a new record's value wherever the tail
// has none. Qt texts and lists are assigned by sharing their buffers, not by duplicating them.
DateForma InstantaneuForma::date() const {
    const VedereForma v(*this);
    DateForma d;
    d.nume = v.nume;
    d.tip = v.tip;
    d.layer = v.layer;
    d.campuri = v.campuri;
    d.puncte = v.puncte;
    d.inchisa = v.inchisa;
    d.text = v.text;
    d.cote = v.cote;
    d.fixe = v.fixe;
    d.umplere = v.umplere;
    d.culoare = v.culoare;
    d.inele = v.inele;
    d.orient = v.orient;
    d.gen = v.gen;
    d.font = v.font;
    d.regula = v.regula;
    d.copie_de = v.copie_de;
    d.grosime = v.grosime;
    d.opacitate = v.opacitate;
    d.grup = v.grup;
    d.imagine = v.imagine;
    d.img_rot = v.img_rot;
    d.img_ogl = v.img_ogl;
    return d;
}

// The same object is equal at once; two others are compared field by field through views, so how
// their tails are laid out plays no part.
bool operator==(const InstantaneuForma& a, const InstantaneuForma& b) {
    return &a == &b || intern::egale(VedereForma(a), VedereForma(b));
}

// Compares against a live record without first making a copy of it.
bool operator==(const InstantaneuForma& a, const DateForma& b) {
    return intern::egale(VedereForma(a), VedereForma(b));
}

} // namespace model
