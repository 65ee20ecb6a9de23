// The refresh after every recalculation: per-shape signatures, style records
// and snap-data entries, redoing as little as the pass allows.

#include "calcul/calcul_paralel.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plansa {

namespace {

using intern::acelasi;
using model::COTA;
using model::TEXT;

QStringList fara(const QStringList& nume, const QSet<QString>& scoase) {
    if (scoase.isEmpty()) return nume;
    QStringList r;
    r.reserve(nume.size());
    for (const QString& n : nume)
        if (!scoase.contains(n)) r.append(n);
    return r;
}

// Texts copied from one another share their buffer: the walk below meets
// ten thousand of them per refresh, and a shared buffer needs no call.
bool acelasi_text(const QString& a, const QString& b) {
    if (a.constData() == b.constData()) return a.size() == b.size();
    return a == b;
}
bool acelasi_text(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b) return !a == !b;
    return acelasi_text(*a, *b);
}

// Most shapes hold no picture: their flags answer without a text compare.
bool alta_poza(const model::Forma& f, const StilForma& s) {
    if (!f.imagine && !s.imagine) return false;
    return !acelasi_text(f.imagine, s.imagine) || f.img_rot != s.img_rot || f.img_ogl != s.img_ogl;
}

// The shape's own attributes differ from those its style record was made from.
bool alt_stil(const model::Forma& f, const StilForma& s) {
    return !acelasi_text(f.culoare, s.culoare) || !acelasi_text(f.umplere, s.umplere) ||
           f.opacitate != s.opacitate || f.grosime != s.grosime ||
           !acelasi_text(f.layer, s.layer) || !acelasi_text(f.copie_de, s.copie_de) ||
           !acelasi_text(f.font, s.font) || !acelasi_text(f.orient, s.orient) ||
           !acelasi_text(f.gen, s.gen) || alta_poza(f, s);
}

bool e_fantoma(const QString& cheie) {
    return cheie.startsWith(u'~');
}

bool finita(const calcul::Cutie& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

StilForma intern::stil_forma(const model::Forma& f, Semnatura sig, const calcul::Calcul& calc) {
    const QString& n = f.nume;
    const auto eroare = calc.erori.constFind(n);
    const auto text = calc.texte.constFind(n);
    return {std::move(sig),
            f.culoare,
            f.umplere,
            f.opacitate,
            f.grosime,
            f.layer,
            f.copie_de,
            f.font,
            f.orient,
            f.gen,
            eroare != calc.erori.cend() ? std::optional<QString>(*eroare) : std::nullopt,
            text != calc.texte.cend() ? std::optional<QString>(*text) : std::nullopt,
            f.imagine,
            f.img_rot,
            f.img_ogl};
}

bool operator==(const Semnatura& a, const Semnatura& b) {
    return a.tip == b.tip && a.inchisa == b.inchisa && a.text == b.text && acelasi(a.val, b.val) &&
           acelasi(a.puncte, b.puncte) && acelasi(a.inele, b.inele);
}

bool operator==(const IntrarePrindere& a, const IntrarePrindere& b) {
    return a.sig == b.sig && a.complet == b.complet && a.pts == b.pts && a.cercuri == b.cercuri &&
           a.seg == b.seg && a.cutie == b.cutie;
}

Semnatura _semnatura(const model::Forma& f, const calcul::Calcul& calc) {
    const QString& n = f.nume;
    return {f.tip, f.inchisa, f.text, calc.val.value(n), calc.puncte.value(n), calc.inele.value(n)};
}

std::optional<Eigen::Array2d> _translatie_sig(const Semnatura& vechi, const Semnatura& nou) {
    if (vechi.tip != nou.tip || vechi.inchisa != nou.inchisa || vechi.text != nou.text ||
        !acelasi(vechi.puncte, nou.puncte) || !acelasi(vechi.inele, nou.inele))
        return std::nullopt;
    const auto* axe = model::CAMPURI_AXA().gaseste(nou.tip);
    if (!axe) return std::nullopt;
    ValoriEvaluate a = vechi.val ? *vechi.val : ValoriEvaluate{};
    ValoriEvaluate b = nou.val ? *nou.val : ValoriEvaluate{};
    if (a.size() != b.size()) return std::nullopt;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (!b.contains(it.key())) return std::nullopt;

    Eigen::Array2d pas(0.0, 0.0);
    int k = 0;
    for (const char* axa : {"x", "y"}) {
        const model::CampuriAxa* c = axe->gaseste(QString::fromLatin1(axa));
        const QStringList mutate = !c                      ? QStringList{}
                                   : !c->pozitie.isEmpty() ? c->pozitie
                                                           : c->intindere;
        std::vector<double> delte;
        for (const QString& camp : mutate)
            if (a.contains(camp)) delte.push_back(b.value(camp) - a.value(camp));
        if (!delte.empty()) {
            // Geometry at a place that is no number cannot be carried anywhere.
            for (const double d : delte)
                if (!std::isfinite(d)) return std::nullopt;
            const auto [mn, mx] = std::minmax_element(delte.begin(), delte.end());
            if (*mx - *mn > 1e-09) return std::nullopt;
            pas[k] = delte.front();
        }
        for (const QString& camp : mutate) {
            a.remove(camp);
            b.remove(camp);
        }
        ++k;
    }
    if (a != b) return std::nullopt;
    return pas;
}

std::optional<calcul::Cutie> Plansa::_cutie_lenesa(const model::Forma& f,
                                                   const calcul::Calcul& calc) {
    const QString& n = f.nume;
    const auto it = calc.cutii.constFind(n);
    if (it == calc.cutii.cend()) return std::nullopt;
    const calcul::Cutie c = *it;
    const calcul::ValoriPtr v = calc.val.value(n);
    static const ValoriEvaluate gol;
    const ValoriEvaluate& val = v ? *v : gol;
    // The last copy alone: listing every offset of a large array costs more
    // than the whole refresh of an ordinary shape.
    const auto [nx, ny] = geometrie::numar_instante(val);
    const double dx = (nx - 1) * val.value(QStringLiteral("px"), 0.0);
    const double dy = (ny - 1) * val.value(QStringLiteral("py"), 0.0);
    const double m =
        0.001 * (std::abs(c[2] - c[0]) + std::abs(c[3] - c[1]) + std::abs(dx) + std::abs(dy)) +
        0.001;
    return calcul::Cutie{std::min(c[0], c[0] + dx) - m, std::min(c[1], c[1] + dy) - m,
                         std::max(c[2], c[2] + dx) + m, std::max(c[3], c[3] + dy) + m};
}

QSet<QString> Plansa::_fata() const {
    // The selection names each shape once: its size settles it before a set
    // of a whole import's names is made.
    const QStringList& alese = ed->selectie;
    if (alese.isEmpty() || (alese.size() > LIMITA_FATA && !_amanat)) return {};
    QSet<QString> sel(alese.cbegin(), alese.cend());
    QSet<QString> r = sel;
    for (const model::FormaPtr& f : ed->doc->forme)
        if (f->copie_de && sel.contains(*f->copie_de)) r.insert(f->nume);
    return r;
}

IntrarePtr Plansa::_date(const QString& n) {
    IntrarePtr* d = _prindere_forme.gaseste(n);
    if (!d) return nullptr;
    if ((*d)->complet) return *d;
    const calcul::Calcul& calc = *ed->calc;
    DatePrindere date;
    if (const model::Forma* f = ed->doc->forma(n); f && calc.val.contains(n))
        date = _prindere_sigura(*f, calc);
    IntrarePtr nou = intern::intrare_completa((*d)->sig, std::move(date), (*d)->cutie);
    *d = nou;
    return nou;
}

const std::vector<const PunctPrindere*>& Plansa::_toate_punctele() {
    if (!_puncte_prindere) {
        ToatePunctele t;
        for (const QString& k : _prindere_forme.chei()) {
            IntrarePtr d = _date(k);
            if (!d) continue;
            for (const PunctPrindere& p : d->pts)
                t.puncte.push_back(&p);
            t.intrari.push_back(std::move(d));
        }
        _puncte_prindere = std::move(t);
    }
    return _puncte_prindere->puncte;
}

void Plansa::_uita_desenul() {
    _stil_forme.clear();
    _ordine_forme.clear();
    _calc_vazut.reset();
    _baza_vazuta.reset();
    _refacute_vazute.clear();
    _prindere_forme.clear();
    _idx.reset();
    _seg_np.clear();
    _puncte_prindere.reset();
    _puncte_np.reset();
    _puncte_sortate.reset();
    _fantome.clear();
    _cutie_sel.reset();
    _fata_vazuta.reset();
    _poligoane.clear();
    _erori_desen.clear();
    _imagini_qt.clear();
    _fundal.reset();
    _imagine_sel.reset();
    ++_versiune_fundal;
    _geom_gl.clear();
    _gl_nume.clear();
    _gl_index.clear();
    _gl_murdare.clear();
    _gl_rest.clear();
    ++_gl_versiune;
    // A gesture under way holds the drawing before: its end must not record it.
    _trage.reset();
    _stare.reset();
    _originale.reset();
    _maner.reset();
    _rot.reset();
    _img_trasa.reset();
    _nod.reset();
    _arc.reset();
    _amanat.reset();
    _mutat = false;
}

void Plansa::_pas_vazut(const calcul::Calcul& calc) {
    _calc_vazut = calc.numar;
    if (calc.doar_refacute && calc.numar_anterior) {
        _baza_vazuta = calc.numar_anterior;
        _refacute_vazute = calc.refacute;
    } else {
        _baza_vazuta.reset();
        _refacute_vazute.clear();
    }
}

void Plansa::_dupa_recalcul() {
    if (_document_vazut != ed->numar_document) {
        _uita_desenul();
        _document_vazut = ed->numar_document;
    }
    _prins.reset();
    if (const std::shared_ptr<editor::VederePregatita> v = std::exchange(ed->vedere_gata, nullptr))
        if (auto* g = dynamic_cast<intern::TabeleGata*>(v.get()); g && _ia_tabelele(*g)) return;
    // Held for the whole refresh: a command run from a slot could replace it.
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const std::shared_ptr<model::Document> document = ed->doc;
    const calcul::Calcul& calc = *pas;
    const model::Document& doc = *document;
    const QSet<QString> fata = _fata();

    QSet<QString> layere;
    for (const model::Layer& l : doc.layere)
        if (l.vizibil) layere.insert(l.nume);
    // Most shapes share their layer's text: its buffer identifies it.
    const QChar* ultim_layer = nullptr;
    bool ultim_vizibil = false;
    const auto vizibil = [&](const QString& layer) {
        if (layer.constData() != ultim_layer) {
            ultim_layer = layer.constData();
            ultim_vizibil = layere.contains(layer);
        }
        return ultim_vizibil;
    };

    // One walk over the drawing: the visible shapes, whether their order is
    // the one last seen and, where the fast path may run, which of them
    // changed a style attribute. Style-only edits leave a shape out of
    // `refacute` (its results are unchanged), yet they change how it is
    // painted. The new order is written out only once it differs.
    const bool frate = calc.doar_refacute && _baza_vazuta && calc.numar_anterior == _baza_vazuta;
    const bool poate_rapid = calc.doar_refacute && (calc.numar_anterior == _calc_vazut || frate) &&
                             _stil_forme.size() == _ordine_forme.size();
    std::vector<const model::Forma*> vizibile;
    vizibile.reserve(static_cast<size_t>(doc.forme.size()));
    std::vector<const model::Forma*> alt_stil_la;
    QStringList ordine;
    bool aceeasi_ordine = true;
    auto stil = _stil_forme.begin();
    const bool peste = !calc.peste_limita.isEmpty();
    for (const model::FormaPtr& fp : doc.forme) {
        const model::Forma* f = fp.get();
        if (!vizibil(f->layer) || (peste && calc.peste_limita.contains(f->nume))) continue;
        const qsizetype i = static_cast<qsizetype>(vizibile.size());
        vizibile.push_back(f);
        if (!aceeasi_ordine) {
            ordine.append(f->nume);
        } else if (i < _ordine_forme.size() && acelasi_text(_ordine_forme.at(i), f->nume)) {
            if (poate_rapid) {
                if (!acelasi_text(stil->first, f->nume) || alt_stil(*f, stil->second))
                    alt_stil_la.push_back(f);
                ++stil;
            }
        } else {
            aceeasi_ordine = false;
            ordine = _ordine_forme.mid(0, i);
            ordine.append(f->nume);
        }
    }
    if (aceeasi_ordine && static_cast<qsizetype>(vizibile.size()) != _ordine_forme.size()) {
        aceeasi_ordine = false;
        ordine = _ordine_forme.mid(0, static_cast<qsizetype>(vizibile.size()));
    }
    if (aceeasi_ordine) ordine = _ordine_forme;
    const bool rapid = poate_rapid && aceeasi_ordine;

    // The fast path edits the tables in place: only the shapes the pass
    // rebuilt or that changed style are looked at, every other entry stays
    // as it is.
    DictOrdonat<QString, IntrarePtr> vechi;
    DictOrdonat<QString, StilForma> stil_vechi;
    // The box index follows the fast path in place while the table keeps its
    // keys and places: a drag then moves a few boxes instead of rebuilding
    // the index of the whole drawing at the next query.
    bool index_pastrat = rapid && _idx && _fantome.empty();
    std::vector<std::pair<QString, calcul::Cutie>> cutii_noi;
    if (rapid) {
        while (!_prindere_forme.empty()) {
            const QString cheie = (_prindere_forme.end() - 1)->first;
            if (!e_fantoma(cheie) || _stil_forme.contine(cheie)) break;
            _prindere_forme.sterge(cheie);
            index_pastrat = false;
        }
        QSet<QString> examinate;
        std::vector<const model::Forma*> alese;
        const std::array<const QStringList*, 2> liste{&calc.refacute, &_refacute_vazute};
        for (const QStringList* lista : liste) {
            if (lista == &_refacute_vazute && !frate) break;
            for (const QString& n : *lista)
                if (_stil_forme.contine(n) && !examinate.contains(n))
                    if (const model::Forma* f = doc.forma(n)) {
                        examinate.insert(n);
                        alese.push_back(f);
                    }
        }
        for (const model::Forma* f : alt_stil_la)
            if (!examinate.contains(f->nume)) alese.push_back(f);
        vizibile = std::move(alese);
    } else {
        vechi = std::move(_prindere_forme);
        _prindere_forme.clear();
        stil_vechi = std::move(_stil_forme);
        _stil_forme.clear();
    }
    const DictOrdonat<QString, IntrarePtr>& intrari = rapid ? _prindere_forme : vechi;

    bool spate = false;
    if (!aceeasi_ordine) {
        spate = fara(ordine, fata) != fara(_ordine_forme, fata);
        _gl_murdare.unite(fata);
        _ordine_forme = ordine;
    }

    const QSet<QString>* refolosite =
        !rapid && calc.numar_anterior == _calc_vazut ? &calc.refolosite() : nullptr;
    _pas_vazut(calc);

    const auto semnatura = [&](const model::Forma& f, const IntrarePtr& d) {
        return refolosite && d && d->sig && refolosite->contains(f.nume) ? *d->sig
                                                                         : _semnatura(f, calc);
    };
    // A whole drawing's signatures and boxes are found on the pass's threads
    // (a drawing just opened); the tables are then filled in order.
    std::vector<std::optional<Semnatura>> sig_gata;
    std::vector<std::optional<calcul::Cutie>> cutii_gata;
    const qsizetype prag = calcul::prag_paralel();
    if (!rapid && prag > 0 && static_cast<qsizetype>(vizibile.size()) >= prag) {
        sig_gata.resize(vizibile.size());
        cutii_gata.resize(vizibile.size());
        constexpr size_t FELIE = 64;
        calcul::pe_felii(vizibile.size(), FELIE, [&](size_t i) {
            const model::Forma& f = *vizibile[i];
            sig_gata[i] = semnatura(f, intrari.valoare(f.nume));
            if (f.tip != TEXT && f.tip != COTA) cutii_gata[i] = _cutie_lenesa(f, calc);
        });
    }
    if (!rapid) {
        _prindere_forme.rezerva(static_cast<qsizetype>(vizibile.size()));
        _stil_forme.rezerva(static_cast<qsizetype>(vizibile.size()));
    }

    for (size_t i = 0; i < vizibile.size(); ++i) {
        const model::Forma* f = vizibile[i];
        const QString& n = f->nume;
        IntrarePtr d = intrari.valoare(n);
        Semnatura sig = sig_gata.empty() ? semnatura(*f, d) : std::move(*sig_gata[i]);
        StilForma st = intern::stil_forma(*f, sig, calc);
        const StilForma* st_vechi = (rapid ? _stil_forme : stil_vechi).gaseste(n);
        if (!st_vechi || !(*st_vechi == st)) {
            if (!fata.contains(n))
                spate = true;
            else
                _gl_murdare.insert(n);
        }
        // The font is no part of the signature, yet a text's box follows it.
        const bool alt_font = f->tip == TEXT && st_vechi && st_vechi->font != f->font;
        if (!d || !d->sig || !(*d->sig == sig) || alt_font) {
            if ((f->tip == TEXT || f->tip == COTA) && calc.val.contains(n)) {
                DatePrindere date = _prindere_sigura(*f, calc);
                const auto cutie = date.cutie;
                d = intern::intrare_completa(sig, std::move(date), cutie);
            } else if (f->tip == TEXT || f->tip == COTA) {
                d = intern::intrare_completa(sig, {}, std::nullopt);
            } else {
                d = intern::intrare_lenesa(sig, cutii_gata.empty() ? _cutie_lenesa(*f, calc)
                                                                   : cutii_gata[i]);
            }
            if (index_pastrat) {
                const IntrarePtr inainte = intrari.valoare(n);
                const auto& a = inainte ? inainte->cutie : std::nullopt;
                if (a != d->cutie) {
                    if (a && d->cutie && finita(*a) && finita(*d->cutie))
                        cutii_noi.emplace_back(n, *d->cutie);
                    else
                        index_pastrat = false;
                }
            }
        }
        _prindere_forme.seteaza(n, std::move(d));
        _stil_forme.seteaza(n, std::move(st));
    }

    for (const auto& [g, fantoma] : _fantome)
        _prindere_forme.seteaza(QStringLiteral("~") + g, fantoma.intrare);

    if (spate) ++_versiune_fundal;
    if (!index_pastrat || !_muta_in_index(cutii_noi)) _idx.reset();
    _puncte_np.reset();
    _puncte_sortate.reset();
    _puncte_prindere.reset();
    update();
}

} // namespace plansa
