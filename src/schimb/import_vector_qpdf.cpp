// Built as C++17: see pdf_atasate.h.

#include "schimb/import_vector_qpdf.h"
#include "schimb/qpdf_comun.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>

namespace import_vector::pdf {

namespace {

using namespace std::string_view_literals;

// The dictionaries of names in a resource dictionary that the reader looks in.
enum Fel { SPATII, XOBIECTE, STARI, UMBRIRI };
constexpr const char* FELURI[] = {"/ColorSpace", "/XObject", "/ExtGState", "/Shading"};

// Samples of one sampled function, and steps of one calculator program.
constexpr size_t MAX_ESANTIOANE = size_t(1) << 22;
constexpr size_t MAX_PROGRAM = 100000;
constexpr size_t MAX_TEXT_PROGRAM = size_t(1) << 20;
// Functions inside functions, colour spaces inside colour spaces.
constexpr int ADANCIME_FUNCTII = 8;
constexpr int ADANCIME_SPATII = 2;

// What ends the import passes through the lookups that otherwise fail softly.
void trece(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const Depasire*>(&e)) throw;
}

// An array of at most `max` numbers; empty when longer or not all numbers.
std::vector<double> numere(QPDFObjectHandle a, int max = 64) {
    std::vector<double> r;
    if (!a.isArray() || a.getArrayNItems() > max) return r;
    for (int i = 0; i < a.getArrayNItems(); ++i) {
        QPDFObjectHandle x = a.getArrayItem(i);
        if (!x.isNumber()) return {};
        r.push_back(x.getNumericValue());
    }
    return r;
}

double numar(QPDFObjectHandle d, const char* cheie, double implicit) {
    QPDFObjectHandle x = d.getKey(cheie);
    return x.isNumber() ? x.getNumericValue() : implicit;
}

// Components of a device space by its name; 0 for none. Compared as views,
// length first: a page may name millions of other spaces.
int componente(std::string_view n) {
    if (n == "/DeviceGray"sv || n == "/G"sv || n == "/CalGray"sv) return 1;
    if (n == "/DeviceRGB"sv || n == "/RGB"sv || n == "/CalRGB"sv) return 3;
    if (n == "/DeviceCMYK"sv || n == "/CMYK"sv) return 4;
    return 0;
}

std::shared_ptr<const Spatiu> dispozitiv(int n, Spatiu::Tip tip = Spatiu::DISPOZITIV) {
    auto s = std::make_shared<Spatiu>();
    s->intrari = n;
    s->tip = n == 0 && tip == Spatiu::DISPOZITIV ? Spatiu::MODEL : tip;
    return s;
}

// The first `n` bytes of a stream decoded, fewer when it is shorter; absent
// when it cannot be decoded that far.
std::optional<std::string> primele(QPDFObjectHandle s, size_t n) {
    std::string r;
    try {
        qpdf_comun::Primele c(r, n);
        if (!s.pipeStreamData(&c, 0, qpdf_dl_generalized, true)) return std::nullopt;
    } catch (const qpdf_comun::Primele::Plin&) {
    } catch (const std::exception& e) {
        trece(e);
        return std::nullopt;
    }
    return r;
}

template <typename T> size_t octeti(const std::vector<T>& v) {
    return v.capacity() * sizeof(T);
}

} // namespace

struct Fisier::Impl {
    QPDF q;
    std::vector<QPDFObjectHandle> pagini;
    // A resource dictionary by handle, its dictionaries of names looked up once.
    struct Resurse {
        QPDFObjectHandle d;
        std::optional<QPDFObjectHandle> fel[4];
    };
    std::vector<Resurse> resurse;
    std::map<QPDFObjGen, int> resurse_obiect;
    std::map<IdObiect, QPDFObjectHandle> forme;
    // What the names resolve to, each object read once, by its number.
    std::map<QPDFObjGen, XObiect> xobiecte, aspecte;
    std::map<QPDFObjGen, std::shared_ptr<const Spatiu>> spatii;
    std::map<QPDFObjGen, std::shared_ptr<const Functie>> functii;
    std::map<QPDFObjGen, std::shared_ptr<const std::string>> tabele;
    std::map<QPDFObjGen, Umbrire> umbriri;
    // An object written in its dictionary has no number: it is read once
    // for that dictionary and name, as many as the file's bytes hold.
    std::map<std::pair<int, std::string>, std::shared_ptr<const Spatiu>> spatii_directe;
    std::map<std::pair<int, std::string>, Umbrire> umbriri_directe;
    const std::shared_ptr<const Spatiu> gri = dispozitiv(1), rgb = dispozitiv(3),
                                        cmyk = dispozitiv(4), model = dispozitiv(0),
                                        peste = dispozitiv(0, Spatiu::PESTE);
    // Functions a limit stopped: never read again.
    std::set<QPDFObjGen> functii_peste;
    Pasi pasi;
    Retinute ret;
    int64_t octeti_culori = 0, octeti_altele = 0;
    size_t vii = 0;      // bytes of the streams decoded and still held
    uint64_t citite = 0; // bytes decoded and parsed so far

    // One more object held, of about `n` bytes, its entry in a table
    // included; those of colours against their own limit, so that colours
    // never take what forms need. Past the limit nothing is held.
    void tine(size_t n, bool culoare = false) {
        const auto c = static_cast<int64_t>(n + 64);
        int64_t& parte = culoare ? octeti_culori : octeti_altele;
        if (parte + c > MAX_OCTETI_OBIECTE) throw Depasire(Depasire::OCTETI_OBIECTE);
        parte += c;
        ++ret.obiecte;
        ret.octeti += c;
    }

    // One handle per dictionary object, however many forms share it.
    int handle(QPDFObjectHandle h) {
        const bool indirect = h.isIndirect();
        if (indirect) {
            auto it = resurse_obiect.find(h.getObjGen());
            if (it != resurse_obiect.end()) return it->second;
        }
        resurse.push_back({h, {}});
        const int r = static_cast<int>(resurse.size() - 1);
        if (indirect) resurse_obiect.emplace(h.getObjGen(), r);
        tine(sizeof(Resurse));
        return r;
    }

    // The object `nume` names in the resources' dictionary of that kind.
    std::optional<QPDFObjectHandle> intrare(int r, Fel k, const std::string& nume) {
        Resurse& x = resurse.at(static_cast<size_t>(r));
        std::optional<QPDFObjectHandle>& d = x.fel[k];
        if (!d) d = x.d.isDictionary() ? x.d.getKey(FELURI[k]) : QPDFObjectHandle::newNull();
        if (!d->isDictionary()) return std::nullopt;
        // A key whose value is null is absent, and one lookup serves both.
        QPDFObjectHandle o = d->getKey(nume);
        if (o.isNull()) return std::nullopt;
        return o;
    }

    // A part decoded, after `rest` (what the part before left open) and a
    // white byte, into a buffer of at most `max` bytes: past that only what
    // comes before the limit is kept (`taiata`). What qpdf recovers (a wrong
    // /Length, a damaged checksum) is read as it gives it, as other readers
    // draw it; a filter it cannot apply leaves bytes that are no content.
    // The part is measured by a first decoding: a buffer that grows by
    // doubling would hold up to three times a long part at once.
    struct Parte {
        std::string date;
        bool taiata = false;
    };
    std::optional<Parte> decodeaza(QPDFObjectHandle s, const std::string& rest) {
        const size_t max = std::min(MAX_FLUX, MAX_VII > vii ? MAX_VII - vii : 0);
        if (!s.isStream() || rest.size() + 1 >= max) return std::nullopt;
        const size_t loc = max - rest.size() - 1;
        try {
            auto treci = [&](Pipeline& p) {
                bool filtrat = false;
                try {
                    s.pipeStreamData(&p, &filtrat, 0, qpdf_dl_generalized, true);
                } catch (const qpdf_comun::Primele::Plin&) {
                }
                return filtrat;
            };
            // One byte past the room tells a part that fills it from one
            // that goes on.
            qpdf_comun::Numarator n(loc + 1);
            if (!treci(n)) return std::nullopt;
            Parte r;
            r.taiata = n.n > loc;
            r.date.reserve(rest.size() + 1 + std::min(n.n, loc));
            if (!rest.empty()) r.date.append(rest).push_back('\n');
            qpdf_comun::Primele c(r.date, max);
            if (!treci(c)) return std::nullopt;
            return r;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Each part decoded within the limits on its own and cut into
    // operations as they run, the parser going on from one part to the next.
    // What a part leaves open is parsed again with the next: past MAX_FLUX
    // bytes so carried in all, it is lost where it stands, so that parts
    // cannot parse one open array over and over. A part past the limits
    // keeps what it draws before them.
    size_t parcurge(const std::vector<QPDFObjectHandle>& parti, Ascultator& a) {
        Parcurgere p(a);
        std::string rest;
        size_t purtate = 0;
        for (const QPDFObjectHandle& s : parti) {
            std::optional<Parte> parte = decodeaza(s, rest);
            if ((!parte || parte->taiata) && !rest.empty()) {
                // Too large with what it would close: that stays open.
                p.sfarsit(rest);
                rest.clear();
                parte = decodeaza(s, rest);
            }
            if (!parte) {
                a.defect();
                continue;
            }
            const std::string& date = parte->date;
            citite += date.size();
            a.octeti(citite);
            vii += date.size();
            struct Elibereaza {
                size_t& vii;
                size_t n;
                ~Elibereaza() { vii -= n; }
            } e{vii, date.size()};
            if (parte->taiata) {
                p.taiata(date);
                continue;
            }
            const size_t deschis = p.parte(date);
            const std::string_view ramas = std::string_view(date).substr(deschis);
            if (purtate + ramas.size() > MAX_FLUX) {
                p.sfarsit(ramas);
                rest.clear();
            } else {
                purtate += ramas.size();
                rest.assign(ramas);
            }
        }
        p.sfarsit(rest);
        return p.tinuti();
    }

    // A device or pattern space by its own name.
    std::shared_ptr<const Spatiu> numit(const std::string& n) const {
        if (n == "/Pattern"sv) return model;
        const int k = componente(n);
        return k == 1 ? gri : k == 3 ? rgb : k == 4 ? cmyk : nullptr;
    }
    std::shared_ptr<const Functie> functie(QPDFObjectHandle f, int adancime = 0);
    std::shared_ptr<const Functie> citeste_functie(QPDFObjectHandle f, int adancime);
    bool esantioane(QPDFObjectHandle f, QPDFObjectHandle d, Functie& r);
    bool program(QPDFObjectHandle f, Functie& r);
    std::shared_ptr<const Spatiu> spatiu(QPDFObjectHandle cs, int adancime = 0);
    std::shared_ptr<const Spatiu> citeste_spatiu(QPDFObjectHandle cs, int adancime);
    std::shared_ptr<const std::string> tabel(QPDFObjectHandle t, size_t n);
    Umbrire citeste_umbrire(QPDFObjectHandle s);
    // An appearance is a form whatever its /Subtype says.
    XObiect citeste_xobiect(QPDFObjectHandle x, bool forma = false);

    // An object read once by its number; `citeste` makes it. One among its
    // own parts ends at the depth limit, which bounds the reading.
    template <typename T, typename F>
    std::shared_ptr<const T> o_data(std::map<QPDFObjGen, std::shared_ptr<const T>>& tabel,
                                    QPDFObjectHandle h, F&& citeste) {
        if (!h.isIndirect()) return citeste();
        const QPDFObjGen og = h.getObjGen();
        auto it = tabel.find(og);
        if (it != tabel.end()) return it->second;
        std::shared_ptr<const T> r = citeste();
        return tabel.emplace(og, std::move(r)).first->second;
    }
};

std::shared_ptr<const Functie> Fisier::Impl::functie(QPDFObjectHandle f, int adancime) {
    if (adancime > ADANCIME_FUNCTII) return nullptr;
    const bool indirect = f.isIndirect();
    if (indirect && functii_peste.count(f.getObjGen())) throw Depasire(Depasire::OCTETI_OBIECTE);
    try {
        return o_data(functii, f, [&] { return citeste_functie(f, adancime); });
    } catch (const Depasire&) {
        if (indirect) functii_peste.insert(f.getObjGen());
        throw;
    }
}

std::shared_ptr<const Functie> Fisier::Impl::citeste_functie(QPDFObjectHandle f, int adancime) {
    QPDFObjectHandle d = f.isStream() ? f.getDict() : f;
    if (!d.isDictionary()) return nullptr;
    if (++ret.parti > MAX_PARTI_FUNCTII) throw Depasire(Depasire::PARTI_FUNCTII);
    auto r = std::make_shared<Functie>();
    r->pasi = &pasi;
    const double tip = numar(d, "/FunctionType", -1);
    const std::vector<double> dom = numere(d.getKey("/Domain"));
    const std::vector<double> interval = numere(d.getKey("/Range"));
    if (tip == 2 || tip == 3) {
        if (dom.size() >= 2) r->domeniu = {dom[0], dom[1]};
    } else {
        // Sampled and calculator functions must say their inputs and outputs.
        if (dom.size() < 2 || dom.size() % 2 || interval.size() < 2 || interval.size() % 2)
            return nullptr;
        r->domeniu = dom;
        r->interval = interval;
    }
    if (tip == 2) {
        r->c0 = d.hasKey("/C0") ? numere(d.getKey("/C0")) : std::vector<double>{0};
        r->c1 = d.hasKey("/C1") ? numere(d.getKey("/C1")) : std::vector<double>{1};
        r->n = numar(d, "/N", 1);
        if (r->c0.empty() || r->c0.size() != r->c1.size() || !std::isfinite(r->n)) return nullptr;
    } else if (tip == 3) {
        r->tip = 3;
        QPDFObjectHandle fs = d.getKey("/Functions");
        if (!fs.isArray() || fs.getArrayNItems() < 1 || fs.getArrayNItems() > 256) return nullptr;
        for (int i = 0; i < fs.getArrayNItems(); ++i) {
            std::shared_ptr<const Functie> p = functie(fs.getArrayItem(i), adancime + 1);
            if (!p) return nullptr;
            r->parti.push_back(std::move(p));
        }
        r->limite = numere(d.getKey("/Bounds"), 255);
        r->codare = numere(d.getKey("/Encode"), 512);
        if (r->limite.size() + 1 != r->parti.size() || r->codare.size() != 2 * r->parti.size())
            return nullptr;
    } else if (tip == 0) {
        r->tip = 0;
        if (!f.isStream() || !esantioane(f, d, *r)) return nullptr;
    } else if (tip == 4) {
        r->tip = 4;
        if (!f.isStream() || !program(f, *r)) return nullptr;
    } else
        return nullptr;
    if ((tip == 2 || tip == 3) && interval.size() == 2 * r->iesiri()) r->interval = interval;
    tine(sizeof(Functie) + octeti(r->domeniu) + octeti(r->interval) + octeti(r->c0) +
             octeti(r->c1) + octeti(r->parti) + octeti(r->limite) + octeti(r->codare) +
             octeti(r->marimi) + octeti(r->codare_e) + octeti(r->decodare) +
             r->esantioane.capacity() + octeti(r->program),
         true);
    return r;
}

// The samples of a type 0 function, each decoded into its output's range.
// Samples of any width up to 32 bits are read, and data shorter than the
// table, as viewers read them (see `esantion`).
bool Fisier::Impl::esantioane(QPDFObjectHandle f, QPDFObjectHandle d, Functie& r) {
    const size_t m = r.intrari(), k = r.iesiri();
    const std::vector<double> marimi = numere(d.getKey("/Size"));
    const double biti = numar(d, "/BitsPerSample", 0);
    if (m > 8 || k > 32 || marimi.size() != m || !(biti >= 1 && biti <= 32) ||
        biti != std::floor(biti))
        return false;
    size_t total = k;
    for (double x : marimi) {
        if (!(x >= 1) || x != std::floor(x)) return false;
        // A table past the limit is a colour past it: grey, counted.
        if (x > static_cast<double>(MAX_ESANTIOANE)) throw Depasire(Depasire::OCTETI_OBIECTE);
        total *= static_cast<size_t>(x);
        if (total > MAX_ESANTIOANE) throw Depasire(Depasire::OCTETI_OBIECTE);
        r.marimi.push_back(static_cast<int>(x));
    }
    r.codare_e = numere(d.getKey("/Encode"));
    if (r.codare_e.size() != 2 * m) {
        r.codare_e.clear();
        for (int x : r.marimi)
            r.codare_e.insert(r.codare_e.end(), {0.0, x - 1.0});
    }
    r.decodare = numere(d.getKey("/Decode"));
    if (r.decodare.size() != 2 * k) r.decodare = r.interval;
    r.biti = static_cast<int>(biti);
    const size_t lungime = (total * static_cast<size_t>(biti) + 7) / 8;
    // Past the limit before a byte is decoded.
    if (octeti_culori + static_cast<int64_t>(lungime) > MAX_OCTETI_OBIECTE)
        throw Depasire(Depasire::OCTETI_OBIECTE);
    std::optional<std::string> date = primele(f, lungime);
    if (!date) return false;
    r.esantioane = std::move(*date);
    r.esantioane.shrink_to_fit();
    return true;
}

bool Fisier::Impl::program(QPDFObjectHandle f, Functie& r) {
    std::string text;
    try {
        // qpdf reports a stream it could not decode, or one past the cap, as false.
        qpdf_comun::Colector c(text, MAX_TEXT_PROGRAM);
        if (!f.pipeStreamData(&c, 0, qpdf_dl_generalized, true)) return false;
    } catch (const std::exception& e) {
        trece(e);
        return false;
    }
    std::optional<std::vector<Pas>> p = program_ps(text, MAX_PROGRAM);
    if (!p) return false;
    r.program = std::move(*p);
    return true;
}

std::shared_ptr<const Spatiu> Fisier::Impl::spatiu(QPDFObjectHandle cs, int adancime) {
    if (cs.isName()) return numit(cs.getName());
    if (adancime > ADANCIME_SPATII) return nullptr;
    // A limit met on the way leaves the space grey, the page read.
    return o_data(spatii, cs, [&] {
        try {
            return citeste_spatiu(cs, adancime);
        } catch (const Depasire&) {
            return peste;
        }
    });
}

std::shared_ptr<const std::string> Fisier::Impl::tabel(QPDFObjectHandle t, size_t n) {
    if (t.isString()) {
        tine(t.getStringValue().size(), true);
        return std::make_shared<const std::string>(t.getStringValue());
    }
    if (!t.isStream()) return nullptr;
    auto it = tabele.find(t.getObjGen());
    if (it != tabele.end()) return it->second;
    std::optional<std::string> b = primele(t, n);
    if (!b) return nullptr;
    tine(b->size(), true);
    return tabele.emplace(t.getObjGen(), std::make_shared<const std::string>(std::move(*b)))
        .first->second;
}

std::shared_ptr<const Spatiu> Fisier::Impl::citeste_spatiu(QPDFObjectHandle cs, int adancime) {
    if (!cs.isArray() || cs.getArrayNItems() < 1 || !cs.getArrayItem(0).isName()) return nullptr;
    auto r = std::make_shared<Spatiu>();
    const std::string fel = cs.getArrayItem(0).getName();
    auto baza = [&](QPDFObjectHandle b) -> int {
        const std::shared_ptr<const Spatiu> s = spatiu(b, adancime + 1);
        return s && s->tip == Spatiu::DISPOZITIV ? s->intrari : 0;
    };
    if (fel == "/ICCBased" && cs.getArrayNItems() >= 2 && cs.getArrayItem(1).isStream()) {
        const double n = numar(cs.getArrayItem(1).getDict(), "/N", 0);
        if (n != 1 && n != 3 && n != 4) return nullptr;
        r->intrari = static_cast<int>(n);
    } else if (fel == "/Pattern") {
        r->tip = Spatiu::MODEL;
    } else if (fel == "/CalRGB" || fel == "/CalGray") {
        r->intrari = fel == "/CalRGB" ? 3 : 1;
    } else if ((fel == "/Indexed" || fel == "/I") && cs.getArrayNItems() >= 4) {
        r->tip = Spatiu::INDEXAT;
        // Its entries are colours of the base: device components, or the
        // tints of inks that go through their own transform.
        const std::shared_ptr<const Spatiu> b = spatiu(cs.getArrayItem(1), adancime + 1);
        if (b && (b->tip == Spatiu::DISPOZITIV || b->tip == Spatiu::SEPARARE))
            r->iesiri = b->intrari;
        if (b && b->tip == Spatiu::SEPARARE) r->baza = b;
        QPDFObjectHandle hi = cs.getArrayItem(2);
        if (r->iesiri == 0 || !hi.isNumber()) return nullptr;
        r->maxim = static_cast<int>(std::max(0.0, std::min(255.0, hi.getNumericValue())));
        r->tabel = tabel(cs.getArrayItem(3), 4 * 256);
    } else if ((fel == "/Separation" || fel == "/DeviceN") && cs.getArrayNItems() >= 4) {
        r->tip = Spatiu::SEPARARE;
        QPDFObjectHandle inks = cs.getArrayItem(1);
        r->intrari = fel == "/Separation" ? 1 : (inks.isArray() ? inks.getArrayNItems() : 0);
        if (r->intrari < 1 || r->intrari > 32) return nullptr;
        r->iesiri = baza(cs.getArrayItem(2));
        if (r->iesiri) r->nuanta = functie(cs.getArrayItem(3));
    } else
        return nullptr;
    const size_t memorate =
        r->tip == Spatiu::SEPARARE
            ? Spatiu::MAX_MEMORATE *
                  (sizeof(Spatiu::Memorat) + sizeof(double) * static_cast<size_t>(r->intrari + 4))
            : 0;
    tine(sizeof(Spatiu) + memorate, true);
    return r;
}

Umbrire Fisier::Impl::citeste_umbrire(QPDFObjectHandle s) {
    Umbrire r;
    QPDFObjectHandle sd = s.isStream() ? s.getDict() : s;
    if (!sd.isDictionary()) return r;
    const double tip = numar(sd, "/ShadingType", 0);
    if (tip != 2 && tip != 3) return r;
    const std::shared_ptr<const Spatiu> cs = spatiu(sd.getKey("/ColorSpace"));
    QPDFObjectHandle fn = sd.getKey("/Function");
    if (!cs || fn.isArray()) return r;
    const std::shared_ptr<const Functie> f = functie(fn);
    // Each colour the gradient passes through weighs alike, as the stops
    // of an SVG gradient do.
    if (f) r.culoare = media_opriri(*f, *cs, &r.fara_nuanta);
    return r;
}

XObiect Fisier::Impl::citeste_xobiect(QPDFObjectHandle x, bool forma) {
    XObiect r;
    QPDFObjectHandle dict = x.getDict();
    QPDFObjectHandle sub = dict.getKey("/Subtype");
    const std::string s = sub.isName() ? sub.getName() : std::string();
    if (s == "/Image" && !forma) {
        r.tip = XObiect::IMAGINE;
        return r;
    }
    if (s != "/Form" && !forma) {
        r.tip = XObiect::ALTUL;
        return r;
    }
    r.tip = XObiect::FORMA;
    const QPDFObjGen og = x.getObjGen();
    r.id = {og.getObj(), og.getGen()};
    forme.emplace(r.id, x);
    QPDFObjectHandle m = dict.getKey("/Matrix");
    if (m.isNull())
        r.matrice = std::vector<double>{1, 0, 0, 1, 0, 0};
    else if (m.isArray() && m.getArrayNItems() == 6) {
        std::vector<double> v;
        for (int i = 0; i < 6; ++i) {
            QPDFObjectHandle e = m.getArrayItem(i);
            if (!e.isNumber()) break;
            v.push_back(e.getNumericValue());
        }
        if (v.size() == 6) r.matrice = v;
    }
    QPDFObjectHandle res = dict.getKey("/Resources");
    r.resurse = res.isDictionary() ? handle(res) : -1;
    QPDFObjectHandle g = dict.getKey("/Group");
    r.grup =
        g.isDictionary() && g.getKey("/S").isName() && g.getKey("/S").getName() == "/Transparency";
    return r;
}

template <typename F> auto ca_eroare(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const QPDFExc& e) {
        throw EroarePdf(e.getMessageDetail(), e.getErrorCode() == qpdf_e_password);
    } catch (const EroarePdf&) {
        throw;
    } catch (const std::exception& e) {
        trece(e);
        throw EroarePdf(e.what(), false);
    }
}

Fisier::Fisier(const std::string& cale) : p_(std::make_unique<Impl>()) {
    ca_eroare([&] {
        qpdf_comun::tacut(p_->q);
        p_->q.processFile(cale.c_str());
        p_->pagini = p_->q.getAllPages();
        return 0;
    });
}

Fisier::~Fisier() = default;

size_t Fisier::pagini() const {
    return p_->pagini.size();
}

std::optional<std::array<double, 4>> Fisier::cutie_media() {
    return ca_eroare([&]() -> std::optional<std::array<double, 4>> {
        QPDFObjectHandle b = QPDFPageObjectHelper(p_->pagini.front()).getMediaBox();
        if (!b.isArray() || b.getArrayNItems() < 4) return std::nullopt;
        std::array<double, 4> r{};
        for (int i = 0; i < 4; ++i) {
            QPDFObjectHandle x = b.getArrayItem(i);
            if (!x.isNumber()) return std::nullopt;
            r[static_cast<size_t>(i)] = x.getNumericValue();
        }
        return r;
    });
}

double Fisier::unitate_pagina() {
    return ca_eroare([&] {
        const double u = numar(p_->pagini.front(), "/UserUnit", 1);
        return std::isfinite(u) && u > 0 ? u : 1.0;
    });
}

int Fisier::resurse_pagina() {
    return ca_eroare([&] {
        QPDFObjectHandle r =
            QPDFPageObjectHelper(p_->pagini.front()).getAttribute("/Resources", false);
        return p_->handle(r.isDictionary() ? r : QPDFObjectHandle::newDictionary());
    });
}

bool Fisier::are_continut() {
    return ca_eroare([&] { return p_->pagini.front().hasKey("/Contents"); });
}

size_t Fisier::parcurge_pagina(Ascultator& a) {
    std::vector<QPDFObjectHandle> parti;
    try {
        QPDFObjectHandle c = p_->pagini.front().getKey("/Contents");
        if (c.isArray())
            for (int i = 0; i < c.getArrayNItems(); ++i)
                parti.push_back(c.getArrayItem(i));
        else
            parti.push_back(c);
    } catch (const std::exception&) {
        a.defect();
        return 0;
    }
    return p_->parcurge(parti, a);
}

size_t Fisier::parcurge_forma(IdObiect id, Ascultator& a) {
    return p_->parcurge({p_->forme.at(id)}, a);
}

uint64_t Fisier::octeti_cititi() const {
    return p_->citite;
}

const XObiect& Fisier::xobiect(int resurse, const std::string& nume) {
    static const XObiect nimic;
    try {
        std::optional<QPDFObjectHandle> x = p_->intrare(resurse, XOBIECTE, nume);
        if (!x || !x->isStream() || !x->isIndirect()) return nimic;
        const QPDFObjGen og = x->getObjGen();
        auto it = p_->xobiecte.find(og);
        if (it != p_->xobiecte.end()) return it->second;
        XObiect r;
        try {
            r = p_->citeste_xobiect(*x);
        } catch (const std::exception& e) {
            trece(e);
            r = XObiect{};
        }
        p_->tine(sizeof(XObiect));
        return p_->xobiecte.emplace(og, std::move(r)).first->second;
    } catch (const std::exception& e) {
        trece(e);
        return nimic;
    }
}

void Fisier::adnotari(const std::function<void(const Adnotare&)>& f) {
    QPDFObjectHandle lista;
    try {
        lista = p_->pagini.front().getKey("/Annots");
    } catch (const std::exception& e) {
        trece(e);
        return;
    }
    if (!lista.isArray()) return;
    const int n = lista.getArrayNItems();
    for (int i = 0; i < n; ++i) {
        Adnotare a;
        try {
            QPDFObjectHandle d = lista.getArrayItem(i);
            if (!d.isDictionary()) continue;
            // Hidden (2) or not for viewing (32): viewers draw nothing of it.
            const double semne = numar(d, "/F", 0);
            const auto biti = std::isfinite(semne) && std::fabs(semne) < 2147483648.0
                                  ? static_cast<int64_t>(semne)
                                  : 0;
            if (biti & (2 | 32)) continue;
            const std::vector<double> r = numere(d.getKey("/Rect"));
            if (r.size() != 4) continue;
            std::copy(r.begin(), r.end(), a.dreptunghi.begin());
            QPDFObjectHandle ap = d.getKey("/AP");
            QPDFObjectHandle normal =
                ap.isDictionary() ? ap.getKey("/N") : QPDFObjectHandle::newNull();
            // Appearances by state: the one the annotation is in.
            if (normal.isDictionary()) {
                QPDFObjectHandle stare = d.getKey("/AS");
                normal =
                    stare.isName() ? normal.getKey(stare.getName()) : QPDFObjectHandle::newNull();
            }
            if (!normal.isStream()) {
                QPDFObjectHandle sub = d.getKey("/Subtype");
                const std::string fel = sub.isName() ? sub.getName() : std::string();
                // A pop-up draws nothing; a link only its border, unless
                // that is of no width.
                if (fel == "/Popup") continue;
                if (fel == "/Link") {
                    const std::vector<double> b = numere(d.getKey("/Border"));
                    QPDFObjectHandle bs = d.getKey("/BS");
                    if ((b.size() >= 3 && b[2] == 0) ||
                        (bs.isDictionary() && numar(bs, "/W", 1) == 0))
                        continue;
                }
                a.fara_aspect = true;
            } else {
                const std::vector<double> c = numere(normal.getDict().getKey("/BBox"));
                if (c.size() != 4 || !normal.isIndirect()) continue;
                std::copy(c.begin(), c.end(), a.cutie.begin());
                const QPDFObjGen og = normal.getObjGen();
                auto it = p_->aspecte.find(og);
                if (it == p_->aspecte.end()) {
                    XObiect x = p_->citeste_xobiect(normal, true);
                    p_->tine(sizeof(XObiect));
                    it = p_->aspecte.emplace(og, std::move(x)).first;
                }
                a.aspect = it->second;
            }
        } catch (const std::exception& e) {
            trece(e);
            continue;
        }
        f(a);
    }
}

Fisier::StareGrafica Fisier::stare_grafica(int resurse, const std::string& nume) {
    StareGrafica r;
    try {
        std::optional<QPDFObjectHandle> s = p_->intrare(resurse, STARI, nume);
        if (!s || !s->isDictionary()) return r;
        // /None, or a name of no mask, clears it: nothing is left out.
        r.masca = s->getKey("/SMask").isDictionary();
        QPDFObjectHandle ca = s->getKey("/ca");
        if (ca.isNumber()) r.ca = ca.getNumericValue();
    } catch (const std::exception& e) {
        trece(e);
    }
    return r;
}

std::shared_ptr<const Spatiu> Fisier::spatiu(int resurse, const std::string& nume) {
    try {
        if (nume == "/Pattern"sv || componente(nume)) return p_->numit(nume);
        std::optional<QPDFObjectHandle> cs = p_->intrare(resurse, SPATII, nume);
        if (!cs) return nullptr;
        if (cs->isIndirect() || !cs->isArray()) return p_->spatiu(*cs);
        auto it = p_->spatii_directe.find({resurse, nume});
        if (it == p_->spatii_directe.end()) {
            std::shared_ptr<const Spatiu> s = p_->spatiu(*cs);
            try {
                p_->tine(nume.size(), true);
            } catch (const Depasire&) {
                s = p_->peste;
            }
            it = p_->spatii_directe.emplace(std::make_pair(resurse, nume), std::move(s)).first;
        }
        return it->second;
    } catch (const std::exception& e) {
        trece(e);
        return nullptr;
    }
}

const Umbrire& Fisier::umbrire(int resurse, const std::string& nume) {
    static const Umbrire nimic;
    try {
        std::optional<QPDFObjectHandle> s = p_->intrare(resurse, UMBRIRI, nume);
        if (!s) return nimic;
        // A limit met on the way leaves the shading grey, the page read.
        auto citeste = [&](size_t n) {
            Umbrire u;
            try {
                u = p_->citeste_umbrire(*s);
                p_->tine(n, true);
            } catch (const Depasire&) {
                u = Umbrire{std::nullopt, true};
            } catch (const std::exception& e) {
                trece(e);
                u = Umbrire{};
            }
            return u;
        };
        if (s->isIndirect()) {
            const QPDFObjGen og = s->getObjGen();
            auto it = p_->umbriri.find(og);
            if (it == p_->umbriri.end())
                it = p_->umbriri.emplace(og, citeste(sizeof(Umbrire))).first;
            return it->second;
        }
        auto it = p_->umbriri_directe.find({resurse, nume});
        if (it == p_->umbriri_directe.end())
            it = p_->umbriri_directe
                     .emplace(std::make_pair(resurse, nume), citeste(sizeof(Umbrire) + nume.size()))
                     .first;
        return it->second;
    } catch (const std::exception& e) {
        trece(e);
        return nimic;
    }
}

Retinute Fisier::retinute() const {
    Retinute r = p_->ret;
    r.pasi = p_->pasi.n;
    return r;
}

} // namespace import_vector::pdf
