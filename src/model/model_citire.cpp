// Reading a drawing straight into shapes. A large drawing is mostly shape
// entries of plain texts; building a JSON tree of them first, converting it
// and freeing it costs several times the reading itself. Anything this reader
// does not know for certain (a member of another type, a repeated key, an
// error) is left to the tree reader, so results and messages stay its own.

#include "model/model.h"
#include "model/model_cititor.h"
#include "model/model_intern.h"

#include <QByteArrayView>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace model {

using namespace intern;

namespace {

// The reader gives way: the tree reader decides this part.
struct Ocolire {};
// The caller asked the reading to stop.
struct Oprire {};

// The shape members read here, one bit each.
enum Cheie : int {
    K_NUME,
    K_TIP,
    K_LAYER,
    K_CAMPURI,
    K_PUNCTE,
    K_INCHISA,
    K_TEXT,
    K_COTE,
    K_FIXE,
    K_UMPLERE,
    K_CULOARE,
    K_INELE,
    K_ORIENT,
    K_GEN,
    K_FONT,
    K_GRUP,
    K_IMAGINE,
    K_ALTA
};

Cheie cheie(std::string_view k) {
    static const std::unordered_map<std::string_view, Cheie> t = {
        {"nume", K_NUME},       {"tip", K_TIP},         {"layer", K_LAYER},
        {"campuri", K_CAMPURI}, {"puncte", K_PUNCTE},   {"inchisa", K_INCHISA},
        {"text", K_TEXT},       {"cote", K_COTE},       {"fixe", K_FIXE},
        {"umplere", K_UMPLERE}, {"culoare", K_CULOARE}, {"inele", K_INELE},
        {"orient", K_ORIENT},   {"gen", K_GEN},         {"font", K_FONT},
        {"grup", K_GRUP},       {"imagine", K_IMAGINE}};
    auto it = t.find(k);
    return it == t.end() ? K_ALTA : it->second;
}

class CititorDesen : public Cititor {
public:
    explicit CititorDesen(std::string_view t,
                          const std::function<bool(double)>* progres = nullptr)
        : Cititor(t), progres_(progres) {}

    // The document, or nothing when the tree reader must read this text.
    std::optional<Document> desen() {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        spatiu();
        if (i_ >= t_.size() || t_[i_] != '{') return std::nullopt;
        ++i_;
        Json o = Json::object();
        auto& m = o.get_ref<Json::object_t&>();
        QList<FormaPtr> forme;
        spatiu();
        if (i_ < t_.size() && t_[i_] == '}') return std::nullopt;
        while (true) {
            std::string k = citeste_cheie();
            for (const auto& [c, v] : m)
                if (c == k) return std::nullopt;
            if (k == "forme") {
                if (i_ >= t_.size() || t_[i_] != '[') return std::nullopt;
                lista_forme(forme);
                m.Container::emplace_back(std::move(k), nullptr);
            } else {
                const size_t start = i_;
                Json v = valoare(1);
                tine_versiune(k, v, start);
                m.Container::emplace_back(std::move(k), std::move(v));
            }
            spatiu();
            if (i_ >= t_.size()) eroare();
            if (t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (t_[i_] != '}') eroare();
            ++i_;
            break;
        }
        spatiu();
        if (i_ != t_.size()) eroare();
        // The tree reader gives the refusal of an object that is no drawing.
        if (!are_chei_desen(o)) return std::nullopt;
        return Document::_din_parti(DateDocument::din_json(std::move(o)), std::move(forme));
    }

private:
    // Equal short texts share one buffer: a drawing repeats "0", "0.5" and its
    // field names many thousand times. A slot keeps the last text of its hash.
    // The table stays small: most coordinates are met once, and replacing a
    // slot then touches a text read a moment ago rather than one long cold.
    struct Loc {
        uint64_t a = 0, b = 0;
        size_t n = SIZE_MAX;
        QString q;
    };
    std::vector<Loc> loc_ = std::vector<Loc>(
        std::clamp<size_t>(std::bit_ceil(t_.size() / 64 + 1), size_t{64}, size_t{1024}));

    QString comun(std::string_view v) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, v.data(), std::min<size_t>(v.size(), 8));
        if (v.size() > 8) std::memcpy(&b, v.data() + 8, v.size() - 8);
        uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ v.size();
        h ^= h >> 31;
        Loc& l = loc_[h & (loc_.size() - 1)];
        if (l.n == v.size() && l.a == a && l.b == b) return l.q;
        QString q = QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
        l.a = a;
        l.b = b;
        l.n = v.size();
        l.q = q;
        return q;
    }

    // A text of plain ASCII without escapes, as a view of the input; nothing
    // (and nothing read) for any other.
    std::optional<std::string_view> text_simplu() {
        const size_t max = std::min(t_.size(), i_ + 1 + 64);
        for (size_t j = i_ + 1; j < max; ++j) {
            const auto c = static_cast<unsigned char>(t_[j]);
            if (c == '"') {
                const std::string_view v = t_.substr(i_ + 1, j - i_ - 1);
                i_ = j + 1;
                return v;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return std::nullopt;
        }
        return std::nullopt;
    }

    // A member name: a view of the input, or of `loc` when it had to be decoded.
    std::string_view cheie_membru(std::string& loc) {
        if (!la('"')) eroare();
        if (auto v = text_simplu()) return *v;
        loc = text();
        return loc;
    }

    QString qtext() {
        if (auto v = text_simplu()) {
            if (v->size() <= 16) return comun(*v);
            return QString::fromLatin1(v->data(), static_cast<qsizetype>(v->size()));
        }
        const std::string s = text();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }

    bool la(char c) const { return i_ < t_.size() && t_[i_] == c; }

    // After an element: true at ',' (more follow), false at the closing mark.
    bool urmeaza(char inchis) {
        spatiu();
        if (la(',')) {
            ++i_;
            spatiu();
            return true;
        }
        if (!la(inchis)) eroare();
        ++i_;
        return false;
    }

    // At an opening mark; true when the container is empty (and consumed).
    bool deschis_gol(char inchis) {
        ++i_;
        spatiu();
        if (la(inchis)) {
            ++i_;
            return true;
        }
        return false;
    }

    QString text_sau_ocolire() {
        if (!la('"')) throw Ocolire{};
        return qtext();
    }

    QStringList lista_texte() {
        if (!la('[')) throw Ocolire{};
        if (deschis_gol(']')) return {};
        // Gathered first: the list is then allocated once at its size.
        lucru_.clear();
        do
            lucru_.push_back(text_sau_ocolire());
        while (urmeaza(']'));
        QStringList l;
        l.reserve(static_cast<qsizetype>(lucru_.size()));
        for (QString& x : lucru_)
            l.append(std::move(x));
        return l;
    }
    std::vector<QString> lucru_;

    PuncteText puncte() {
        if (!la('[')) throw Ocolire{};
        PuncteText p;
        if (deschis_gol(']')) return p;
        do
            p.append(lista_texte());
        while (urmeaza(']'));
        return p;
    }

    Campuri campuri() {
        if (!la('{')) throw Ocolire{};
        Campuri c;
        if (deschis_gol('}')) return c;
        do {
            if (!la('"')) eroare();
            QString k = qtext();
            dupa_cheie();
            c.seteaza(k, text_sau_ocolire());
        } while (urmeaza('}'));
        return c;
    }

    void dupa_cheie() {
        spatiu();
        if (!la(':')) eroare();
        ++i_;
        spatiu();
    }

    CotaBlocata cota() {
        if (!la('{')) throw Ocolire{};
        CotaBlocata c;
        if (deschis_gol('}')) return c;
        bool ref = false;
        std::string loc;
        do {
            const std::string_view k = cheie_membru(loc);
            dupa_cheie();
            if (k == "ref" && !ref) {
                c.ref = text_sau_ocolire();
                ref = true;
            } else if (k == "muchie" && !c.muchie) {
                c.muchie = text_sau_ocolire();
            } else if (k == "d" && !c.d) {
                c.d = text_sau_ocolire();
            } else {
                throw Ocolire{};
            }
        } while (urmeaza('}'));
        return c;
    }

    Cote cote() {
        if (!la('{')) throw Ocolire{};
        Cote c;
        if (deschis_gol('}')) return c;
        do {
            if (!la('"')) eroare();
            QString k = qtext();
            dupa_cheie();
            c.seteaza(k, cota());
        } while (urmeaza('}'));
        return c;
    }

    bool adevar() {
        if (cuvant("true")) return true;
        if (cuvant("false")) return false;
        throw Ocolire{};
    }

    // One shape entry at its '{'. Members of other types, repeated members
    // and members not listed here send this entry through its tree.
    FormaPtr forma() {
        const size_t start = i_;
        try {
            if (auto f = forma_directa()) return f;
        } catch (const Ocolire&) {
        }
        i_ = start;
        return Forma::from_dict(valoare(2));
    }

    FormaPtr forma_directa() {
        DateForma f;
        if (deschis_gol('}')) return nullptr;
        uint32_t vazute = 0;
        std::string loc;
        do {
            const std::string_view k = cheie_membru(loc);
            dupa_cheie();
            const Cheie c = cheie(k);
            if (c == K_ALTA || (vazute & (1u << c))) return nullptr;
            vazute |= 1u << c;
            switch (c) {
            case K_NUME:
                f.nume = text_sau_ocolire();
                break;
            case K_TIP:
                f.tip = text_sau_ocolire();
                break;
            case K_LAYER:
                f.layer = text_sau_ocolire();
                break;
            case K_CAMPURI:
                f.campuri = campuri();
                break;
            case K_PUNCTE:
                f.puncte = puncte();
                break;
            case K_INCHISA:
                f.inchisa = adevar();
                break;
            case K_TEXT:
                f.text = text_sau_ocolire();
                break;
            case K_COTE:
                f.cote = cote();
                break;
            case K_FIXE:
                f.fixe = lista_texte();
                break;
            case K_UMPLERE:
                f.umplere = text_sau_ocolire();
                break;
            case K_CULOARE:
                f.culoare = text_sau_ocolire();
                break;
            case K_INELE: {
                if (!la('[')) return nullptr;
                if (deschis_gol(']')) break;
                do
                    f.inele.append(puncte());
                while (urmeaza(']'));
                break;
            }
            case K_ORIENT:
                f.orient = text_sau_ocolire();
                break;
            case K_GEN:
                f.gen = text_sau_ocolire();
                break;
            case K_FONT:
                f.font = text_sau_ocolire();
                break;
            case K_GRUP:
                f.grup = text_sau_ocolire();
                break;
            case K_IMAGINE:
                f.imagine = text_sau_ocolire();
                break;
            case K_ALTA:
                return nullptr;
            }
        } while (urmeaza('}'));
        if (!(vazute & (1u << K_NUME)) || !(vazute & (1u << K_TIP))) return nullptr;
        verifica_text(f);
        return std::make_shared<Forma>(std::move(f));
    }

    void lista_forme(QList<FormaPtr>& forme) {
        if (deschis_gol(']')) return;
        if (t_.size() - i_ >= PRAG_FIRE) {
            std::vector<size_t> margini;
            const size_t start = i_;
            if (margini_forme(margini)) {
                forme_pe_fire(margini, forme);
                return;
            }
            i_ = start;
        }
        do {
            if (!la('{')) throw Ocolire{};
            forme.append(forma());
            if ((forme.size() & 255) == 0) intreaba();
        } while (urmeaza(']'));
    }

    // Whether to go on; Oprire when the caller said no.
    void intreaba(double parte) const {
        if (progres_ && *progres_ && !(*progres_)(parte)) throw Oprire{};
    }
    void intreaba() const { intreaba(static_cast<double>(i_) / static_cast<double>(t_.size())); }

    const std::function<bool(double)>* progres_;

    // Below this many bytes of shapes the threads cost more than they save.
    static constexpr size_t PRAG_FIRE = size_t{1} << 20;

    // Where each entry of the shape list starts and ends, read past the
    // list's ']'; false when the list is not a plain row of objects, which
    // the reader then reads in order and judges itself.
    bool margini_forme(std::vector<size_t>& margini) {
        const size_t n = t_.size();
        const char* s = t_.data();
        for (;;) {
            if (!la('{')) return false;
            margini.push_back(i_);
            if (!peste_obiect(s, n)) return false;
            margini.push_back(i_);
            spatiu();
            if (la(']')) {
                ++i_;
                return true;
            }
            if (!la(',')) return false;
            ++i_;
            spatiu();
        }
    }

    // From an object's '{' to past its closing mark, counting brackets
    // outside texts; false at the end of the input.
    bool peste_obiect(const char* s, size_t n) {
        int adancime = 0;
        bool in_text = false;
        const auto semn = [&](char c) {
            if (in_text) {
                if (c == '\\') {
                    ++i_; // the escaped byte
                } else if (c == '"') {
                    in_text = false;
                }
            } else if (c == '"') {
                in_text = true;
            } else if (c == '{' || c == '[') {
                ++adancime;
            } else if (c == '}' || c == ']') {
                --adancime;
            }
        };
#if defined(__SSE2__)
        // Sixteen bytes at a time: most of a drawing is blanks and digits.
        const auto egal = [](__m128i b, char c) { return _mm_cmpeq_epi8(b, _mm_set1_epi8(c)); };
        while (i_ + 16 <= n) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i_));
            const __m128i m = _mm_or_si128(_mm_or_si128(_mm_or_si128(egal(b, '"'), egal(b, '\\')),
                                                        _mm_or_si128(egal(b, '{'), egal(b, '}'))),
                                           _mm_or_si128(egal(b, '['), egal(b, ']')));
            auto biti = static_cast<unsigned>(_mm_movemask_epi8(m));
            const size_t baza = i_;
            size_t sarit = 0; // an escape at the block's end reaches into the next
            while (biti) {
                const size_t j = baza + static_cast<size_t>(std::countr_zero(biti));
                biti &= biti - 1;
                if (j < sarit) continue;
                i_ = j;
                semn(s[j]);
                sarit = i_ + 1;
                if (adancime == 0 && !in_text) {
                    i_ = j + 1;
                    return true;
                }
            }
            i_ = std::max(baza + 16, sarit);
        }
#endif
        while (i_ < n) {
            semn(s[i_++]);
            if (adancime == 0 && !in_text) return true;
        }
        return false;
    }

    // The entries between `margini` read on several threads, each by a reader
    // of its own, and put in order. An entry that fails or ends elsewhere
    // than its closing mark gives the whole text to the tree reader, as the
    // reading in order would.
    void forme_pe_fire(const std::vector<size_t>& margini, QList<FormaPtr>& forme) {
        const size_t k = margini.size() / 2;
        std::vector<FormaPtr> rez(k);
        std::atomic<size_t> urmator{0};
        std::atomic<bool> esec{false}, oprit{false};
        // A text past the limit is refused as in order, not read again.
        std::exception_ptr refuz;
        std::atomic_flag refuz_luat;
        const auto corp = [&](bool intreaba_aici) {
            CititorDesen c(t_);
            constexpr size_t FELIE = 16;
            for (;;) {
                const size_t a = urmator.fetch_add(FELIE, std::memory_order_relaxed);
                if (a >= k || esec.load(std::memory_order_relaxed)) return;
                for (size_t j = a; j < std::min(k, a + FELIE); ++j) {
                    try {
                        c.i_ = margini[2 * j];
                        rez[j] = c.forma();
                        if (c.i_ != margini[2 * j + 1]) esec = true;
                    } catch (const EroareTextLung&) {
                        if (!refuz_luat.test_and_set()) refuz = std::current_exception();
                        esec = true;
                    } catch (...) {
                        esec = true;
                    }
                }
                // Asked on this thread alone: the caller's question is not shared.
                if (intreaba_aici && progres_ && *progres_ &&
                    !(*progres_)(static_cast<double>(margini[2 * std::min(k, a + FELIE) - 1]) /
                                 static_cast<double>(t_.size()))) {
                    oprit = true;
                    esec = true;
                }
            }
        };
        // The messages of a failing entry are made on the threads: the
        // language's table is loaded here first.
        limbi::curenta();
        const unsigned fire = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> lucratori;
        lucratori.reserve(fire - 1);
        for (unsigned j = 1; j < fire; ++j) {
            // Fewer threads when the system gives no more: the rest read here.
            try {
                lucratori.emplace_back(corp, false);
            } catch (const std::system_error&) {
                break;
            }
        }
        corp(true);
        for (std::thread& t : lucratori)
            t.join();
        if (oprit) throw Oprire{};
        if (refuz) std::rethrow_exception(refuz);
        if (esec) throw Ocolire{};
        forme.reserve(static_cast<qsizetype>(k));
        for (FormaPtr& f : rez)
            forme.append(std::move(f));
    }
};

} // namespace

namespace {

// The file's own words for a version this program does not know.
Document cu_versiunea_scrisa(Document d, std::string_view scrisa) {
    if (!d.versiune_noua.isEmpty() && !scrisa.empty())
        d.versiune_noua = QString::fromUtf8(scrisa.data(), static_cast<qsizetype>(scrisa.size()));
    return d;
}

} // namespace

std::optional<Document> citeste_text(QByteArrayView text,
                                     const std::function<bool(double)>& progres) {
    const std::string_view t(text.data(), static_cast<size_t>(text.size()));
    try {
        CititorDesen c(t, &progres);
        if (auto d = c.desen()) return cu_versiunea_scrisa(std::move(*d), c.versiune());
    } catch (const Oprire&) {
        return std::nullopt;
    } catch (const EroareTextLung&) {
        // The tree reader would refuse it the same, after reading it all again.
        throw;
    } catch (const std::exception&) {
        // The tree reader gives the error, or the document, of its own.
    } catch (const Ocolire&) {
    }
    if (progres && !progres(0.0)) return std::nullopt;
    Cititor c(t);
    Json j = c.document();
    if (progres && !progres(0.9)) return std::nullopt;
    Document d = Document::from_dict(DateDocument::din_fisier(std::move(j)));
    // Checked here, not in every reading of an entry: an undo rebuilds
    // entries too, of texts the editor made, and must not fail on them.
    for (const FormaPtr& f : d.forme)
        verifica_text(*f);
    return cu_versiunea_scrisa(std::move(d), c.versiune());
}

Document citeste_text(QByteArrayView text) {
    return *citeste_text(text, {});
}

} // namespace model
