#include "editor/editor.h"

#include "editor/reguli.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_set>

namespace editor {

using model::Forma;
using model::FormaPtr;
using model::Intrare;
using model::Json;

namespace {

const QString POLILINIE = QStringLiteral("polilinie");
const QString DREPTUNGHI = QStringLiteral("dreptunghi");

bool are(const std::optional<QString>& s) {
    return s && !s->isEmpty();
}

bool e_copie(const Forma& f) {
    return are(f.copie_de);
}

bool are_regula(const Forma& f) {
    return f.regula && model::adevarat(*f.regula);
}

std::string u8(const QString& s) {
    return s.toStdString();
}

QSet<QString> set_din(const QStringList& l) {
    return QSet<QString>(l.cbegin(), l.cend());
}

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
    static const QSet<QString> t{DREPTUNGHI, QStringLiteral("cerc")};
    return t;
}

const QStringList& RIGIDE() {
    static const QStringList t{QStringLiteral("cerc"), QStringLiteral("arc"),
                               QStringLiteral("text")};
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
    calc = std::shared_ptr<calcul::Calcul>(c.release(), [d](calcul::Calcul* p) { delete p; });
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

void Editor::anuleaza() {
    _schimba_starea(_undo, _redo);
}

void Editor::reface() {
    _schimba_starea(_redo, _undo);
}

void Editor::_schimba_starea(QList<Stare>& din, QList<Stare>& in) {
    if (din.isEmpty()) return;
    // The state put aside is compared shape by shape: an edit not yet
    // announced by a recalculation must not be lost from it.
    in.append(_stare(true));
    Stare d = din.takeLast();
    auto inainte = doc;
    try {
        _restaureaza(d, false);
    } catch (...) {
        // A snapshot that could not be rebuilt stays where it was.
        if (doc == inainte) {
            din.append(std::move(d));
            in.removeLast();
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
    modificat = true;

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

void Editor::recalculeaza(const std::optional<QSet<QString>>& schimbate, bool doar_mutate) {
    DictOrdonat<QString, QString> erori_reguli;
    if (reguli::are_reguli(*doc)) erori_reguli = reguli::regenereaza(*doc);

    _seteaza_calc(std::make_unique<calcul::Calcul>(*doc, calc.get(), schimbate, doar_mutate));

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
    Q_EMIT schimbat();
}

QStringList Editor::_fara_copii(const QStringList& nume) const {
    QStringList r;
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

void Editor::selecteaza(const QStringList& nume) {
    QStringList r;
    QSet<QString> vazute;
    for (const QString& n : _fara_copii(nume)) {
        if (vazute.contains(n)) continue;
        vazute.insert(n);
        if (doc->forma(n)) r.append(n);
    }
    if (r == selectie) return;
    selectie = r;
    Q_EMIT selectie_schimbata();
}

QList<FormaPtr> Editor::forme_selectate() const {
    QList<FormaPtr> r;
    for (const QString& n : selectie)
        if (FormaPtr f = doc->forma_ptr(n)) r.append(f);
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

namespace {

PunctText text_punct(const Punct3& p) {
    return {formule::fmt(p.x), formule::fmt(p.y), formule::fmt(p.b)};
}

} // namespace

bool Editor::ingheata(const QString& nume) {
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
    // Callers freeze before their own edits, which they have not yet
    // announced: a full pass keeps them seen.
    recalculeaza();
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

// ---------------------------------------------------------------------------
// Files, clipboard, import, layers, pictures

// ---- end of files, clipboard, import, layers, pictures ----

// ---------------------------------------------------------------------------
// Fields, points, corners

std::optional<QString> Editor::seteaza_camp(const QString& nume, const QString& camp,
                                            const QString& text) {
    Forma* f = doc->forma(nume);
    if (!f) return std::nullopt;
    if (auto e = _verifica_camp(text)) return e;
    const QString t = _normal(text);
    if (const QString* v = f->campuri.gaseste(camp); v && *v == t) return std::nullopt;
    memoreaza();
    f->campuri.seteaza(camp, t);
    recalculeaza(QSet<QString>{nume});
    return std::nullopt;
}

void Editor::colturi_diferite(const QString& nume, bool da) {
    Forma* f = doc->forma(nume);
    if (!f || f->tip != DREPTUNGHI) return;
    bool diferite = false;
    for (const QString& r : model::RAZE_COLTURI())
        if (f->campuri.contine(r)) diferite = true;
    if (da == diferite) return;
    memoreaza();
    if (da) {
        const QString r = f->campuri.valoare(QStringLiteral("r"), QStringLiteral("0"));
        for (const QString& k : model::RAZE_COLTURI())
            f->campuri.seteaza(k, r);
    } else {
        for (const QString& k : model::RAZE_COLTURI())
            f->campuri.sterge(k);
    }
    recalculeaza(QSet<QString>{nume});
    Q_EMIT selectie_schimbata();
}

void Editor::_marime_fireasca(Forma& f) {
    geometrie::Varfuri v;
    v.reserve(static_cast<size_t>(f.puncte.size()));
    for (const PunctText& p : f.puncte) {
        double c[3] = {0, 0, 0};
        for (qsizetype k = 0; k < 3; ++k) {
            if (k >= p.size()) {
                // A point without its bulge item is straight; without x or y it is unreadable.
                if (k < 2) return;
                continue;
            }
            auto n = formule::numar_simplu(p[k]);
            if (!n) return;
            c[k] = *n;
        }
        v.push_back({c[0], c[1], c[2]});
    }
    ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const geometrie::Cutie c = geometrie::cutie(POLILINIE, origine, v, f.inchisa);
    const std::pair<const char*, double> marimi[] = {{"w", c[2] - c[0]}, {"h", c[3] - c[1]}};
    for (const auto& [k, m] : marimi) {
        const QString camp = QString::fromLatin1(k);
        if (formule::numar_simplu(f.campuri.valoare(camp, QStringLiteral("0"))))
            f.campuri.seteaza(camp, formule::fmt(m));
    }
}

std::optional<QString> Editor::seteaza_punct(const QString& nume, qsizetype i, qsizetype k,
                                             const QString& text) {
    Forma* f = doc->forma(nume);
    if (!f || i < 0 || i >= f->puncte.size() || k < 0 || k > 3) return std::nullopt;
    if (auto e = _verifica_camp(text)) return e;
    const QString t = _normal(text);
    const PunctText& p = f->puncte[i];
    if (k < p.size() && p[k] == t) return std::nullopt;
    memoreaza();
    PunctText& q = f->puncte[i];
    while (q.size() <= k)
        q.append(q.size() == 2 ? QStringLiteral("0") : QString());
    q[k] = t;
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
    return std::nullopt;
}

std::optional<QString> Editor::seteaza_colt(const QString& nume, qsizetype i,
                                            const std::optional<QString>& fel_dat,
                                            const std::optional<QString>& raza_data) {
    Forma* f = doc->forma(nume);
    if (!f || i < 0 || i >= f->puncte.size()) return std::nullopt;
    const PunctText p = f->puncte[i];
    QString fel_vechi;
    QString raza_veche = QStringLiteral("5");
    if (p.size() >= 5) {
        fel_vechi = p[4];
        if (!p[3].isEmpty()) raza_veche = p[3];
    }
    std::optional<QString> fel = fel_dat;
    std::optional<QString> raza;
    if (raza_data) {
        if (auto e = _verifica_camp(*raza_data)) return e;
        raza = _normal(*raza_data);
        if (!fel && fel_vechi.isEmpty()) fel = QStringLiteral("rotunjire");
    }
    if (!fel) fel = fel_vechi;
    PunctText nou = p.mid(0, 3);
    while (nou.size() < 3)
        nou.append(QStringLiteral("0"));
    if (!fel->isEmpty()) nou << raza.value_or(raza_veche) << *fel;
    nou = noduri::cu_fel_nod(nou, noduri::fel_nod(p));
    if (nou == p) return std::nullopt;
    memoreaza();
    f->puncte[i] = nou;
    recalculeaza(QSet<QString>{nume});
    return std::nullopt;
}

void Editor::adauga_punct(const QString& nume) {
    Forma* f = doc->forma(nume);
    if (!f) return;
    memoreaza();
    if (f->puncte.isEmpty()) {
        f->puncte.append({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    } else {
        const PunctText& u = f->puncte.last();
        auto item = [&u](qsizetype k) {
            return k < u.size() ? formule::numar_simplu(u[k]).value_or(0.0) : 0.0;
        };
        f->puncte.append(
            {formule::fmt(item(0) + 50.0), formule::fmt(item(1)), QStringLiteral("0")});
    }
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
}

void Editor::sterge_punct(const QString& nume, qsizetype i) {
    Forma* f = doc->forma(nume);
    if (!f) return;
    if (f->puncte.size() <= 2) {
        Q_EMIT mesaj(limbi::tr("A polyline needs at least 2 points."));
        return;
    }
    if (i < 0 || i >= f->puncte.size()) return;
    memoreaza();
    f->puncte.removeAt(i);
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
}

void Editor::seteaza_inchisa(const QString& nume, bool inchisa) {
    Forma* f = doc->forma(nume);
    if (!f || f->inchisa == inchisa) return;
    memoreaza();
    f->inchisa = inchisa;
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
}

// ---------------------------------------------------------------------------
// Text, layer, rename, delete

void Editor::_seteaza_text_forma(const QString& nume, QString model::DateForma::*camp,
                                 const QString& valoare) {
    Forma* f = doc->forma(nume);
    if (!f || f->*camp == valoare) return;
    memoreaza();
    f->*camp = valoare;
    recalculeaza(QSet<QString>{nume});
}

void Editor::seteaza_text(const QString& nume, const QString& text) {
    _seteaza_text_forma(nume, &model::DateForma::text, text);
}

void Editor::seteaza_font(const QString& nume, const QString& font) {
    _seteaza_text_forma(nume, &model::DateForma::font, font);
}

void Editor::seteaza_orient(const QString& nume, const QString& orient) {
    _seteaza_text_forma(nume, &model::DateForma::orient, orient);
}

void Editor::seteaza_layer(const QStringList& nume, const QString& layer) {
    if (layer.isEmpty()) return;
    QList<Forma*> forme;
    for (const QString& n : nume)
        if (Forma* f = doc->forma(n)) forme.append(f);
    if (std::all_of(forme.cbegin(), forme.cend(), [&](Forma* f) { return f->layer == layer; }))
        return;
    memoreaza();
    doc->asigura_layer(layer);
    QSet<QString> schimbate;
    for (Forma* f : forme) {
        f->layer = layer;
        schimbate.insert(f->nume);
    }
    recalculeaza(schimbate);
}

std::optional<QString> Editor::redenumeste(const QString& vechi,
                                           const std::optional<QString>& nou_dat) {
    const QString nou = nou_dat.value_or(QString()).trimmed();
    if (nou == vechi) return std::nullopt;
    if (!formule::nume_valid(nou))
        return limbi::tr("'{name}' is not a valid name: letters, digits and _, no spaces, must "
                         "not start with a digit.",
                         {{"name", nou}});
    if (doc->nume_folosite().contains(nou))
        return limbi::tr("The name {name} is already in use.", {{"name", nou}});
    memoreaza();
    doc->redenumeste(vechi, nou);
    for (QString& n : selectie)
        if (n == vechi) n = nou;
    recalculeaza();
    Q_EMIT selectie_schimbata();
    return std::nullopt;
}

void Editor::sterge(const QStringList& nume) {
    const QSet<QString> sterse = set_din(nume);
    if (sterse.isEmpty()) return;
    memoreaza();
    QStringList eliberate;
    for (const FormaPtr& f : doc->forme) {
        if (sterse.contains(f->nume)) continue;
        QStringList laturi;
        for (const auto& [latura, cota] : f->cote)
            if (sterse.contains(cota.ref)) laturi.append(latura);
        if (laturi.isEmpty()) continue;
        _scoate_cote(*f, laturi);
        eliberate.append(f->nume);
    }
    doc->sterge(sterse);
    recalculeaza();
    const QStringList in_eroare = _in_eroare(QStringList(sterse.cbegin(), sterse.cend()));
    selecteaza({});
    QString m = limbi::tr("Deleted: {n}.", {{"n", sterse.size()}});
    if (!eliberate.isEmpty())
        m += limbi::tr(" Dimensions relative to them were unlocked (shapes stay in place): "
                       "{names}.",
                       {{"names", eliberate.join(QStringLiteral(", "))}});
    if (!in_eroare.isEmpty())
        m += limbi::tr(" Formulas that used them (now in error): {names}.",
                       {{"names", in_eroare.join(QStringLiteral(", "))}});
    Q_EMIT mesaj(m);
}

// ---------------------------------------------------------------------------
// Lock-driven fields

void Editor::_inainte_de_cote(Forma& f) {
    for (const auto& [camp, motiv] : calcul::campuri_din_cote(f)) {
        (void)motiv;
        f.campuri.seteaza(camp, formule::fmt(calc->valoare(f.nume, camp)));
    }
}

void Editor::_scoate_cote(Forma& f, const QStringList& laturi) {
    _inainte_de_cote(f);
    for (const QString& l : laturi)
        f.cote.sterge(l);
    _inainte_de_cote(f);
}

// ---------------------------------------------------------------------------
// Styles

void Editor::_coloreaza_selectia(std::optional<QString> model::DateForma::*camp,
                                 const std::optional<QString>& culoare) {
    memoreaza();
    QSet<QString> schimbate;
    for (const FormaPtr& f : forme_selectate()) {
        (*f).*camp = culoare;
        schimbate.insert(f->nume);
    }
    recalculeaza(schimbate);
}

void Editor::seteaza_umplere(const std::optional<QString>& culoare) {
    if (forme_selectate().isEmpty()) {
        umplere_implicita = culoare;
        Q_EMIT mesaj(are(culoare) ? limbi::tr("Nothing selected: new shapes will get this fill.")
                                  : limbi::tr("Nothing selected: new shapes will have no fill."));
        return;
    }
    _coloreaza_selectia(&model::DateForma::umplere, culoare);
}

void Editor::seteaza_culoare_contur(const std::optional<QString>& culoare) {
    if (forme_selectate().isEmpty()) {
        culoare_implicita = culoare;
        Q_EMIT mesaj(limbi::tr("Nothing selected: new shapes will get this outline."));
        return;
    }
    _coloreaza_selectia(&model::DateForma::culoare, culoare);
}

void Editor::seteaza_stil(const QStringList& nume, std::optional<double> grosime,
                          std::optional<double> opacitate) {
    struct Nou {
        Forma* f;
        std::optional<double> g;
        double o;
    };
    QList<Nou> noi;
    for (const QString& n : nume) {
        Forma* f = doc->forma(n);
        if (!f) continue;
        std::optional<double> g = f->grosime;
        if (grosime) g = *grosime > 1e-9 ? grosime : std::nullopt;
        double o = opacitate ? std::clamp(*opacitate, 0.0, 1.0) : f->opacitate;
        // A NaN opacity would never compare equal and never clamp.
        if (std::isnan(o)) o = f->opacitate;
        noi.append({f, g, o});
    }
    if (std::all_of(noi.cbegin(), noi.cend(), [](const Nou& x) {
            return x.f->grosime == x.g && std::abs(x.f->opacitate - x.o) <= 1e-9;
        }))
        return;
    memoreaza();
    QSet<QString> schimbate;
    for (const Nou& x : noi) {
        x.f->grosime = x.g;
        x.f->opacitate = x.o;
        schimbate.insert(x.f->nume);
    }
    recalculeaza(schimbate);
}

// ---------------------------------------------------------------------------
// Groups

QStringList Editor::grupul(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    if (!f || !are(f->grup)) return {nume};
    QStringList r;
    for (const FormaPtr& g : doc->forme)
        if (g->grup == f->grup) r.append(g->nume);
    return r;
}

void Editor::grupeaza() {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.size() < 2) {
        Q_EMIT mesaj(limbi::tr("Select at least two shapes to group them."));
        return;
    }
    QSet<QString> folosite;
    for (const FormaPtr& f : doc->forme)
        if (are(f->grup)) folosite.insert(*f->grup);
    int n = 1;
    while (folosite.contains(QStringLiteral("G%1").arg(n)))
        ++n;
    const QString id = QStringLiteral("G%1").arg(n);
    memoreaza();
    QSet<QString> vechi;
    QSet<const Forma*> alese;
    for (const FormaPtr& f : forme) {
        alese.insert(f.get());
        if (are(f->grup)) vechi.insert(*f->grup);
    }
    QSet<QString> schimbate;
    for (const FormaPtr& f : doc->forme)
        if (alese.contains(f.get()) || (are(f->grup) && vechi.contains(*f->grup))) {
            f->grup = id;
            schimbate.insert(f->nume);
        }
    recalculeaza(schimbate);
    selecteaza(grupul(forme.first()->nume));
    Q_EMIT mesaj(limbi::tr("Grouped: {n} shapes. Ctrl+click selects one from the group.",
                           {{"n", selectie.size()}}));
}

void Editor::degrupeaza() {
    QSet<QString> iduri;
    for (const FormaPtr& f : forme_selectate())
        if (are(f->grup)) iduri.insert(*f->grup);
    if (iduri.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("The selected shapes are not grouped."));
        return;
    }
    memoreaza();
    QSet<QString> schimbate;
    for (const FormaPtr& f : doc->forme)
        if (are(f->grup) && iduri.contains(*f->grup)) {
            f->grup.reset();
            schimbate.insert(f->nume);
        }
    recalculeaza(schimbate);
    Q_EMIT selectie_schimbata();
    Q_EMIT mesaj(limbi::tr("Ungrouped: {n} groups.", {{"n", iduri.size()}}));
}

// ---------------------------------------------------------------------------
// Computed points

PuncteText Editor::_puncte_calculate(const QString& nume) const {
    PuncteText r;
    const calcul::ColturiPtr colturi = calc->colturi.value(nume);
    const calcul::VarfuriPtr noduri = calc->noduri.value(nume);
    if (!noduri) return r;
    for (size_t i = 0; i < noduri->size(); ++i) {
        PunctText p = text_punct((*noduri)[i]);
        if (colturi)
            if (auto it = colturi->find(static_cast<int>(i)); it != colturi->end())
                p << formule::fmt(it->second.raza) << it->second.fel;
        r.append(p);
    }
    return r;
}

// ---------------------------------------------------------------------------
// References, locking, parametric mode, adding shapes, moves, rotation

// ---- end of references, locking, parametric mode, adding shapes, moves, rotation ----

} // namespace editor
