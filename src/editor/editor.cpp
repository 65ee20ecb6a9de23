#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "editor/reguli.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "limbi/limbi.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace editor {

using model::Forma;
using model::FormaPtr;
using model::Intrare;
using model::Json;
using namespace intern;

namespace {

// Two snapshots hold the same drawing: top-level members (without "_sel")
// by value, shape entries by identity first.
bool acelasi_desen(const Stare& a, const Stare& b) {
    Json oa = a.obiect;
    Json ob = b.obiect;
    oa.erase("_sel");
    ob.erase("_sel");
    if (!model::egal(oa, ob)) return false;
    if (a.forme.size() != b.forme.size()) return false;
    if (a.forme.constData() != b.forme.constData())
        for (qsizetype i = 0; i < a.forme.size(); ++i) {
            const Intrare& x = a.forme[i];
            const Intrare& y = b.forme[i];
            if (x != y && !model::egal(*x, *y)) return false;
        }
    return a.imagini == b.imagini && a.poze == b.poze;
}

QString uneste_erori(const QString& a, const QString& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral("; ") + b;
}

} // namespace

// ---------------------------------------------------------------------------
// Module tables

const QStringList& VECTORI() {
    static const QStringList t{QStringLiteral(".pdf"), QStringLiteral(".svg"),
                               QStringLiteral(".eps")};
    return t;
}

const QSet<QString>& INCHISE() {
    static const QSet<QString> t{DREPTUNGHI, model::CERC};
    return t;
}

const QStringList& RIGIDE() {
    static const QStringList t{model::CERC, model::ARC, model::TEXT};
    return t;
}

const DictOrdonat<QString, std::pair<QString, QString>>& LATURI_AXA() {
    static const DictOrdonat<QString, std::pair<QString, QString>> t{
        {QStringLiteral("x"), {QStringLiteral("st"), QStringLiteral("dr")}},
        {QStringLiteral("y"), {QStringLiteral("jos"), QStringLiteral("sus")}}};
    return t;
}

const QRegularExpression& _REF_FORMA() {
    static const QRegularExpression r(QStringLiteral(R"((?<![\w.])([A-Za-z_]\w*)\.)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r;
}

bool _e_inchisa(const Forma& f) {
    if (INCHISE().contains(f.tip)) return true;
    return f.tip == POLILINIE && f.inchisa;
}

double _arie(const calcul::Cutie& c) {
    return std::max(c[2] - c[0], 0.0) * std::max(c[3] - c[1], 0.0);
}

// ---------------------------------------------------------------------------
// Construction

Editor::Editor() : QObject(nullptr), doc(std::make_shared<model::Document>()) {
    _seteaza_calc(std::make_unique<calcul::Calcul>(*doc));
    _inv = {nullptr, {}};
    _ceas_stare = new QTimer(this);
    _ceas_stare->setSingleShot(true);
    _ceas_stare->setInterval(60);
    connect(_ceas_stare, &QTimer::timeout, this, &Editor::_pregateste_stare);
}

Editor::~Editor() = default;

void Editor::_seteaza_calc(std::unique_ptr<calcul::Calcul> c) {
    // The pass reads its document by pointer: whoever still holds the pass
    // keeps that document alive, also after undo or open replaced `doc`.
    std::shared_ptr<const model::Document> d = doc;
    calc = std::shared_ptr<calcul::Calcul>(c.release(), [d](calcul::Calcul* p) mutable {
        calcul::elibereaza(std::unique_ptr<calcul::Calcul>(p), std::move(d));
    });
}

// ---------------------------------------------------------------------------
// Undo snapshots

bool Editor::_cache_valid() const {
    if (!_stare_forme) return false;
    const CacheStare& c = *_stare_forme;
    const model::Document* d = doc.get();
    return d && c.gen == _gen && c.doc.lock().get() == d && c.numar == d->forme.size();
}

Stare Editor::stare() {
    return _stare(false);
}

Stare Editor::_stare(bool complet) {
    std::optional<QList<Intrare>> gata;
    if (!complet && _cache_valid()) gata = _stare_forme->forme;
    Stare s = doc->to_dict_memo(gata);
    if (!gata) _stare_forme = CacheStare{_gen, doc, doc->forme.size(), s.forme};
    Json sel = Json::array();
    for (const QString& n : selectie)
        sel.push_back(u8(n));
    s.obiect["_sel"] = std::move(sel);
    return s;
}

void Editor::_pregateste_stare() {
    if (dialog_modal && dialog_modal()) return;
    (void)stare();
}

void Editor::memoreaza() {
    memoreaza(stare());
}

void Editor::memoreaza(Stare s) {
    if (_salvat_de_luat && !modificat) _salvat = s;
    _salvat_de_luat = false;
    _undo.append(std::move(s));
    if (_undo.size() > MAX_UNDO) _undo.remove(0, _undo.size() - MAX_UNDO);
    _redo.clear();
    modificat = true;
}

bool Editor::alt_desen(const Stare& s) {
    // Shape by shape, not from the cache: a change that no recalculation
    // announced yet is still a change.
    return !acelasi_desen(_stare(true), s);
}

void Editor::_fara_pas(const std::function<void()>& schimba) {
    // The file's drawing is the one before this change when nothing else
    // changed it yet, as for the first recorded step.
    if (_salvat_de_luat && !modificat) {
        _salvat = stare();
        _salvat_de_luat = false;
    }
    schimba();
    modificat = !_salvat || !acelasi_desen(stare(), *_salvat);
}

void Editor::anuleaza(int pasi) {
    _schimba_starea(_undo, _redo, pasi);
}

void Editor::reface(int pasi) {
    _schimba_starea(_redo, _undo, pasi);
}

namespace {

// The current layer as a restore of `s` would leave it: the first layer
// when the drawing of `s` has none of its name.
QString layer_dupa(const Stare& s, const QString& curent) {
    const auto l = s.obiect.find("layere");
    if (l == s.obiect.end() || !l->is_array() || l->empty()) return QStringLiteral("CONTUR");
    for (const Json& x : *l)
        if (x.is_object())
            if (auto n = x.find("nume"); n != x.end() && model::ca_text(*n) == curent)
                return curent;
    const Json& prim = l->front();
    const auto n = prim.is_object() ? prim.find("nume") : prim.end();
    return n != prim.end() ? model::ca_text(*n) : curent;
}

} // namespace

void Editor::_schimba_starea(QList<Stare>& din, QList<Stare>& in, int pasi) {
    if (din.isEmpty() || pasi < 1) return;
    pasi = static_cast<int>(std::min<qsizetype>(pasi, din.size()));
    // The state put aside is compared shape by shape: an edit not yet
    // announced by a recalculation must not be lost from it.
    in.append(_stare(true));
    // A step over a snapshot would put aside that very drawing: its shape
    // entries are the snapshot's, and a restore keeps only the selected
    // names that exist, as the snapshot is read again later anyway.
    const QString layer_inainte = layer_curent;
    for (int i = 1; i < pasi; ++i) {
        in.append(din.takeLast());
        layer_curent = layer_dupa(in.last(), layer_curent);
    }
    Stare d = din.takeLast();
    auto inainte = doc;
    try {
        _restaureaza(d, false);
    } catch (...) {
        // A snapshot that could not be rebuilt stays where it was, and those
        // stepped over with it.
        if (doc == inainte) {
            din.append(std::move(d));
            for (int i = 1; i < pasi; ++i)
                din.append(in.takeLast());
            in.removeLast();
            layer_curent = layer_inainte;
        }
        throw;
    }
}

void Editor::_restaureaza(const Stare& d) {
    _restaureaza(d, true);
}

void Editor::_restaureaza(const Stare& d, bool improspateaza) {
    // Every shape is visited here, cache or not: reuse goes by identity
    // alone, so a memo must describe its shape as it is now.
    if (improspateaza) (void)_stare(true);
    QList<FormaPtr> candidati;
    candidati.reserve(doc->forme.size());
    for (const FormaPtr& f : doc->forme)
        if (!e_copie(*f)) candidati.append(f);
    std::unordered_set<const Forma*> vechi;
    vechi.reserve(static_cast<size_t>(candidati.size()));
    for (const FormaPtr& f : candidati)
        vechi.insert(f.get());

    auto nou = std::make_shared<model::Document>(model::Document::from_dict(d, candidati, true));
    doc = std::move(nou);
    modificat = !_salvat || !acelasi_desen(d, *_salvat);

    QStringList sel;
    if (auto it = d.obiect.find("_sel"); it != d.obiect.end() && it->is_array()) {
        for (const Json& n : *it)
            if (n.is_string()) sel.append(QString::fromStdString(n.get<std::string>()));
    } else {
        sel = selectie;
    }
    QStringList pastrate;
    for (const QString& n : sel)
        if (doc->forma(n)) pastrate.append(n);
    selectie = pastrate;

    QSet<QString> refacute;
    for (const FormaPtr& f : doc->forme)
        if (!vechi.count(f.get())) refacute.insert(f->nume);
    if (reguli::are_reguli(*doc))
        recalculeaza(std::nullopt, false);
    else
        recalculeaza(refacute, false);

    _stare_forme = CacheStare{_gen, doc, doc->forme.size(), d.forme};
    Q_EMIT selectie_schimbata();
}

Editor::Pas::Pas(Editor& ed)
    : ed_(ed), n_(ed._undo.size()), s_(ed.stare()), erori_(std::uncaught_exceptions()) {}

Editor::Pas::~Pas() noexcept(false) {
    const bool in_eroare = std::uncaught_exceptions() > erori_;
    try {
        if (ed_._undo.size() > n_ || ed_.alt_desen(s_)) {
            if (ed_._undo.size() > n_) ed_._undo.remove(n_, ed_._undo.size() - n_);
            ed_.memoreaza(std::move(s_));
        }
    } catch (...) {
        // While the block's own error unwinds, it is the one that reaches the caller.
        if (!in_eroare) throw;
    }
}

// ---------------------------------------------------------------------------
// Recalculation and selection

Editor::Retinere::Retinere(Editor& ed) : ed_(ed) {
    ++ed_._retineri;
}

Editor::Retinere::~Retinere() {
    if (--ed_._retineri > 0 || ed_._amanate.isEmpty()) return;
    // After the work's own result is in, not inside its last step.
    QTimer::singleShot(0, &ed_, [e = &ed_] {
        while (!e->retinut() && !e->_amanate.isEmpty())
            e->_amanate.takeFirst()();
    });
}

void Editor::cand_liber(std::function<void()> f) {
    if (!retinut() && _amanate.isEmpty()) {
        f();
        return;
    }
    _amanate.append(std::move(f));
}

void Editor::recalculeaza(const std::optional<QSet<QString>>& schimbate, bool doar_mutate) {
    DictOrdonat<QString, QString> erori_reguli;
    if (reguli::are_reguli(*doc)) erori_reguli = reguli::regenereaza(*doc);

    const calcul::Calcul* anterior = std::exchange(_pas_nou, false) ? nullptr : calc.get();
    _seteaza_calc(std::make_unique<calcul::Calcul>(*doc, anterior, schimbate, doar_mutate));

    if (schimbate && _cache_valid()) {
        QList<Intrare> l;
        l.reserve(doc->forme.size());
        for (const FormaPtr& f : doc->forme) {
            if (e_copie(*f)) continue;
            if (schimbate->contains(f->nume) || !f->_intrare_salvata)
                l.append(f->to_dict_memo());
            else
                l.append(f->_intrare_salvata);
        }
        _stare_forme = CacheStare{_gen + 1, doc, doc->forme.size(), std::move(l)};
    }
    _dupa_pas(erori_reguli);
}

void Editor::_dupa_pas(const DictOrdonat<QString, QString>& erori_reguli) {
    ++_gen;
    _ceas_stare->start();

    for (const auto& [n, text] : erori_reguli) {
        QString t = uneste_erori(calc->erori.value(n), text);
        if (!t.isEmpty()) calc->erori.insert(n, t);
    }
    _libere.clear();
    _inv = {nullptr, {}};
    if (!doc->layer(layer_curent) && !doc->layere.isEmpty())
        layer_curent = doc->layere.first().nume;
    if (_schimbat_amanat > 0)
        _schimbat_cerut = true;
    else
        Q_EMIT schimbat();
}

QStringList Editor::_fara_copii(const QStringList& nume) const {
    QStringList r;
    r.reserve(nume.size());
    for (const QString& n : nume) {
        FormaPtr f = doc->forma_ptr(n);
        if (!f) continue;
        if (e_copie(*f)) {
            f = doc->forma_ptr(*f->copie_de);
            if (!f) continue;
        }
        if (are_regula(*f)) {
            for (const FormaPtr& g : reguli::grup(*doc, f))
                r.append(g->nume);
        } else {
            r.append(f->nume);
        }
    }
    return r;
}

std::optional<std::pair<QStringList, QList<FormaPtr>>>
Editor::_alese_direct(const QStringList& nume) const {
    // A shape found by the index, neither a copy nor a rule's, stands for
    // itself: each is looked up once and marked by its place.
    const model::Forme& forme = doc->forme;
    const QHash<QString, qsizetype>& idx = forme.index_nume();
    std::vector<uint8_t> ales(static_cast<size_t>(forme.size()), 0);
    std::pair<QStringList, QList<FormaPtr>> r;
    r.first.reserve(nume.size());
    r.second.reserve(nume.size());
    for (const QString& n : nume) {
        const auto it = idx.constFind(n);
        if (it == idx.cend()) {
            if (doc->forma_ptr(n)) return std::nullopt;
            continue;
        }
        const FormaPtr& f = forme.at(*it);
        if (f->nume != n || e_copie(*f) || are_regula(*f)) return std::nullopt;
        uint8_t& a = ales[static_cast<size_t>(*it)];
        if (a) continue;
        a = 1;
        r.first.append(f->nume);
        r.second.append(f);
    }
    return r;
}

void Editor::selecteaza(const QStringList& nume) {
    if (std::optional<std::pair<QStringList, QList<FormaPtr>>> d = _alese_direct(nume)) {
        if (d->first == selectie) return;
        selectie = std::move(d->first);
        const model::Forme& forme = doc->forme;
        // The listeners ask for these very shapes next.
        _sel_cache = CacheSelectie{selectie, doc.get(), forme.lista(), forme.versiune(),
                                   std::move(d->second)};
        Q_EMIT selectie_schimbata();
        return;
    }
    // Names of shapes that exist, each once: a trace selects tens of
    // thousands at once.
    const QStringList alese = _fara_copii(nume);
    QStringList r;
    r.reserve(alese.size());
    QSet<QString> vazute;
    vazute.reserve(alese.size());
    for (const QString& n : alese) {
        const qsizetype inainte = vazute.size();
        vazute.insert(n);
        if (vazute.size() > inainte) r.append(n);
    }
    if (r == selectie) return;
    selectie = r;
    Q_EMIT selectie_schimbata();
}

QList<FormaPtr> Editor::forme_selectate() const {
    // The cache holds the list's buffer: an equal buffer is that very list.
    // A shape renamed in place is looked up anew.
    const model::Forme& forme = doc->forme;
    if (auto& c = _sel_cache; c && c->doc == doc.get() &&
                              c->lista.constData() == forme.lista().constData() &&
                              c->lista.size() == forme.size() && c->versiune == forme.versiune() &&
                              c->selectie == selectie) {
        bool la_fel = true;
        for (qsizetype i = 0, k = 0; la_fel && i < c->forme.size(); ++i, ++k) {
            while (k < selectie.size() && c->forme[i]->nume != selectie[k])
                ++k;
            la_fel = k < selectie.size();
        }
        if (la_fel) {
            c->selectie = selectie;
            return c->forme;
        }
    }
    QList<FormaPtr> r;
    r.reserve(selectie.size());
    for (const QString& n : selectie)
        if (FormaPtr f = doc->forma_ptr(n)) r.append(f);
    _sel_cache = CacheSelectie{selectie, doc.get(), forme.lista(), forme.versiune(), r};
    return r;
}

// ---------------------------------------------------------------------------
// Formula checks and freezing

std::optional<QString> Editor::verifica(const QString& text) const {
    if (!formule::e_formula(text)) return std::nullopt;
    try {
        (void)formule::_parseaza(formule::curata(text));
    } catch (const formule::EroareFormula& e) {
        return e.mesaj();
    }
    return std::nullopt;
}

std::optional<QString> Editor::_verifica_camp(const QString& text) const {
    if (text.trimmed().isEmpty()) return std::nullopt;
    return verifica(text);
}

QString Editor::_normal(const std::optional<QString>& text) {
    QString t = text.value_or(QString()).trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    if (auto v = formule::numar_simplu(t)) return formule::fmt(*v);
    if (t.startsWith(u'=')) return t.mid(1).trimmed();
    return t;
}

bool Editor::ingheata(const QString& nume) {
    if (!_ingheata(nume)) return false;
    // Callers freeze before their own edits, which they have not yet
    // announced: a full pass keeps them seen.
    recalculeaza();
    return true;
}

bool Editor::_ingheata(const QString& nume) {
    Forma* f = doc->forma(nume);
    if (!f || !are(f->gen) || !calc->val.contains(nume)) return false;
    // Looked up first: an unknown generator fails before anything changed.
    const QStringList parametri = generatoare::parametri(*f->gen);
    PuncteText puncte;
    if (auto p = calc->puncte.value(nume))
        for (const Punct3& v : *p)
            puncte.append(text_punct(v));
    QList<PuncteText> inele;
    if (auto in = calc->inele.value(nume))
        for (const auto& inel : *in) {
            PuncteText r;
            for (const Punct3& v : inel)
                r.append(text_punct(v));
            inele.append(r);
        }
    f->puncte = std::move(puncte);
    f->inele = std::move(inele);
    const QStringList& proprii = model::campuri(POLILINIE);
    for (const QString& p : parametri)
        if (!proprii.contains(p)) f->campuri.sterge(p);
    f->gen.reset();
    return true;
}

// ---------------------------------------------------------------------------
// Variables

QString Editor::adauga_variabila() {
    memoreaza();
    QString n = doc->nume_nou(QStringLiteral("v"));
    doc->variabile.append({n, QStringLiteral("0")});
    recalculeaza();
    return n;
}

std::optional<QString> Editor::seteaza_variabila(qsizetype i, const std::optional<QString>& nume,
                                                 const QString& text) {
    // A variable is a size more often than not: its value is bounded too.
    return _in_limita(text, [&] { return _seteaza_variabila(i, nume, text); });
}

std::optional<QString> Editor::_seteaza_variabila(qsizetype i, const std::optional<QString>& nume,
                                                  const QString& text) {
    if (i < 0 || i >= doc->variabile.size()) return std::nullopt;
    const QString vechi = doc->variabile[i].nume;
    const QString formula = doc->variabile[i].formula;
    if (auto e = verifica(text)) return e;
    const QString t = _normal(text);
    const QString n = nume.value_or(QString()).trimmed();
    if (n != vechi) {
        if (!formule::nume_valid(n))
            return limbi::tr("'{name}' is not a valid name: letters, digits and _, no spaces.",
                             {{"name", n}});
        if (doc->nume_folosite().contains(n))
            return limbi::tr("The name {name} is already in use.", {{"name", n}});
    }
    if (n == vechi && t == formula) return std::nullopt;
    memoreaza();
    if (n != vechi) doc->redenumeste(vechi, n);
    doc->variabile[i].formula = t;
    recalculeaza();
    return std::nullopt;
}

QStringList Editor::_in_eroare(const QStringList& nume) const {
    QStringList r;
    if (nume.isEmpty()) return r;
    // The error table's own order: the order shapes were calculated in.
    for (const FormaPtr& f : doc->forme) {
        auto it = calc->erori.constFind(f->nume);
        if (it == calc->erori.cend()) continue;
        for (const QString& n : nume)
            if (it->contains(n)) {
                r.append(f->nume);
                break;
            }
    }
    return r;
}

void Editor::sterge_variabila(qsizetype i) {
    if (i < 0 || i >= doc->variabile.size()) return;
    const QString n = doc->variabile[i].nume;
    memoreaza();
    doc->variabile.removeAt(i);
    recalculeaza();
    const QStringList in_eroare = _in_eroare({n});
    if (!in_eroare.isEmpty())
        Q_EMIT mesaj(limbi::tr("{n} was used in: {names} (now in error).",
                               {{"n", n}, {"names", in_eroare.join(QStringLiteral(", "))}}));
}

} // namespace editor
