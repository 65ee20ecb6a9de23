#include "editor/editor.h"

#include "editor/reguli.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "model/poze.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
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

namespace {

[[noreturn]] void fara_cititor(const QString& cale) {
    throw model::EroareFisier(
        limbi::tr("{name}: files of this kind cannot be read in this version.",
                  {{"name", QFileInfo(cale).fileName()}}));
}

// The suffix that chooses the reader: from the last dot of the file name, lower case.
QString sufix(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype i = nume.lastIndexOf(u'.');
    return i < 0 ? QString() : nume.mid(i).toLower();
}

// Any failure of a drawing read from outside reaches the caller as a file error.
template <class F> auto ca_eroare_fisier(F&& f) {
    try {
        return f();
    } catch (const Eroare&) {
        throw;
    } catch (const std::exception&) {
        throw model::EroareFisier(limbi::tr("The file is not a drawing."));
    }
}

model::DateDocument citeste_date(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw model::EroareFisier(f.errorString());
    const QByteArray date = f.readAll();
    if (f.error() != QFileDevice::NoError) throw model::EroareFisier(f.errorString());
    return ca_eroare_fisier(
        [&] { return model::DateDocument::din_json(model::citeste_json(date)); });
}

std::shared_ptr<model::Document> document_din(const model::DateDocument& d) {
    return ca_eroare_fisier(
        [&] { return std::make_shared<model::Document>(model::Document::from_dict(d)); });
}

bool nume_simplu(const QString& n) {
    static const QRegularExpression r(QStringLiteral(R"(\A\w+\z)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r.match(n).hasMatch();
}

QClipboard* clipboard_sistem() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

// Natural size of a picture in mm, from its stored resolution (96 dpi when none).
std::pair<double, double> marime_naturala(const QByteArray& date) {
    QImage img;
    if (date.isEmpty() || !img.loadFromData(date) || img.isNull())
        throw model::EroareFisier(limbi::tr("not an image"));
    const double r = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780.0;
    const double w = img.width() / r * 1000.0;
    const double h = w * img.height() / std::max(img.width(), 1);
    return {w, h};
}

QByteArray citeste_tot(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw model::EroareFisier(
            limbi::tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    QByteArray date = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw model::EroareFisier(
            limbi::tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    return date;
}

} // namespace

Editor::Cititori& Editor::cititori() {
    static Cititori c;
    return c;
}

// ---- new, open, save ----

void Editor::nou() {
    _incarca(std::make_shared<model::Document>(), std::nullopt);
}

void Editor::_incarca(std::shared_ptr<model::Document> d, const std::optional<QString>& cale_noua,
                      bool gol) {
    doc = std::move(d);
    cale = cale_noua;
    modificat = false;
    _undo.clear();
    _redo.clear();
    selectie.clear();
    _repeta.reset();
    if (!gol) {
        if (!doc->layere.isEmpty()) layer_curent = doc->layere.first().nume;
        recalculeaza();
    }
    Q_EMIT selectie_schimbata();
}

void Editor::deschide(const QString& cale_fisier) {
    const QString s = sufix(cale_fisier);
    const Cititori& c = cititori();
    // Readers fill a drawing of their own: one that fails leaves this one as it was.
    auto gol_nou = [] { return std::make_shared<model::Document>(QList<model::Layer>{}); };
    auto asigura_layer = [](model::Document& d) {
        if (d.layere.isEmpty()) d.asigura_layer(QStringLiteral("CONTUR"));
    };
    if (s == QStringLiteral(".dxf")) {
        if (!c.dxf) fara_cititor(cale_fisier);
        auto d = gol_nou();
        model::Json info = model::Json::object();
        RezultatImport r = c.dxf(cale_fisier, *d, unitati_import, &info);
        asigura_layer(*d);
        _incarca(d, std::nullopt, true);
        recalculeaza();
        modificat = false;
        _spune_sarite(r.sarite, r.noi.size(), false);
        return;
    }
    if (VECTORI().contains(s)) {
        std::optional<model::Json> ascuns =
            c.desen_ascuns ? c.desen_ascuns(cale_fisier) : std::nullopt;
        if (ascuns) {
            auto d = document_din(ca_eroare_fisier(
                [&] { return model::DateDocument::din_json(std::move(*ascuns)); }));
            _incarca(d, std::nullopt);
            Q_EMIT mesaj(limbi::tr("{name}: drawing with formulas from file. Save writes a .quilv.",
                                   {{"name", QFileInfo(cale_fisier).fileName()}}));
            return;
        }
        if (!c.vector) fara_cititor(cale_fisier);
        auto d = gol_nou();
        RezultatImport r = c.vector(cale_fisier, *d);
        asigura_layer(*d);
        _incarca(d, std::nullopt, true);
        layer_curent = doc->layere.first().nume;
        recalculeaza();
        Q_EMIT selectie_schimbata();
        modificat = false;
        _spune_sarite(r.sarite, r.noi.size(), false);
        return;
    }
    _incarca(document_din(citeste_date(cale_fisier)), cale_fisier);
}

void Editor::salveaza(const QString& cale_fisier) {
    model::scrie_fisier(*doc, cale_fisier);
    cale = cale_fisier;
    modificat = false;
}

// ---- clipboard ----

struct Editor::Plasare {
    QList<FormaPtr> forme;
    QStringList nume;
};

void Editor::copiaza() {
    _clipboard.clear();
    model::Poze poze;
    for (const FormaPtr& f : forme_selectate()) {
        _clipboard.append(f->to_dict());
        if (are(f->imagine))
            if (const QByteArray* p = doc->poze.gaseste(*f->imagine)) poze.seteaza(*f->imagine, *p);
    }
    _clipboard_poze = poze;
    if (QClipboard* cb = clipboard_sistem()) {
        Json o = Json::object();
        o["forme"] = Json::array();
        for (const Json& r : _clipboard)
            o["forme"].push_back(r);
        Json p = Json::object();
        for (const auto& [k, v] : poze)
            p[u8(k)] = v.toStdString();
        o["poze"] = std::move(p);
        auto* m = new QMimeData;
        m->setData(QString::fromLatin1(MIME_FORME), model::scrie_json(o));
        cb->setMimeData(m);
    }
}

void Editor::insereaza(double dx, double dy) {
    QList<Json> date = _clipboard;
    model::Poze poze = _clipboard_poze.value_or(model::Poze());
    // The system clipboard holds the newest copy of any editor of the process.
    if (auto sistem = _clipboard_sistem()) std::tie(date, poze) = std::move(*sistem);
    if (date.isEmpty()) return;
    auto p = _pregateste_copii(date);
    memoreaza();
    for (const auto& [k, v] : poze)
        if (!doc->poze.contine(k)) doc->poze.seteaza(k, v);
    _aseaza_copii(*p, dx, dy);
}

std::optional<std::pair<QList<Json>, model::Poze>> Editor::_clipboard_sistem() const {
    QClipboard* cb = clipboard_sistem();
    const QMimeData* m = cb ? cb->mimeData() : nullptr;
    const QString tip = QString::fromLatin1(MIME_FORME);
    if (!m || !m->hasFormat(tip)) return std::nullopt;
    // Another process may have written anything there: what cannot be read
    // counts as no copy of ours.
    try {
        const Json o = model::citeste_json(m->data(tip));
        std::pair<QList<Json>, model::Poze> r;
        for (const Json& f : o.at("forme")) {
            if (!f.is_object()) return std::nullopt;
            r.first.append(f);
        }
        if (auto it = o.find("poze"); it != o.end())
            for (auto p = it->begin(); p != it->end(); ++p)
                r.second.seteaza(QString::fromStdString(p.key()),
                                 QByteArray::fromStdString(p->get<std::string>()));
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Editor::copie_pe_loc() {
    QList<Json> date;
    for (const FormaPtr& f : forme_selectate())
        date.append(f->to_dict());
    _pune_copii(date, 0.0, 0.0);
}

void Editor::_pune_copii(const QList<Json>& date, double dx, double dy) {
    auto p = _pregateste_copii(date);
    _aseaza_copii(*p, dx, dy);
}

std::shared_ptr<Editor::Plasare> Editor::_pregateste_copii(const QList<Json>& date) {
    auto p = std::make_shared<Plasare>();
    for (const Json& r : date)
        p->forme.append(ca_eroare_fisier([&] { return Forma::from_dict(r); }));
    model::MultimeNume folosite = doc->nume_folosite();
    DictOrdonat<QString, QString> harta;
    for (const FormaPtr& f : p->forme) {
        const QString prefix =
            are(f->imagine) ? QStringLiteral("I") : model::TIPURI().gaseste(f->tip)->litera;
        const QString n = model::Document::nume_nou(prefix, folosite);
        folosite.insert(n);
        // An empty name cannot be referred to; a repeated one only by its last shape.
        if (!f->nume.isEmpty()) harta.seteaza(f->nume, n);
        p->nume.append(n);
    }
    const bool simplu =
        std::all_of(harta.begin(), harta.end(), [](const auto& e) { return nume_simplu(e.first); });
    if (simplu) {
        QHash<QString, QString> h;
        for (const auto& [v, n] : harta)
            h.insert(v, n);
        for (const FormaPtr& f : p->forme)
            model::redenumeste_in_forma_mult(*f, h);
    } else {
        const QString tmp = QStringLiteral("__tmp_");
        for (const FormaPtr& f : p->forme)
            for (const auto& [v, n] : harta)
                model::redenumeste_in_forma(*f, v, tmp + n);
        for (const FormaPtr& f : p->forme)
            for (const auto& [v, n] : harta)
                model::redenumeste_in_forma(*f, tmp + n, n);
    }
    for (qsizetype i = 0; i < p->forme.size(); ++i)
        p->forme[i]->nume = p->nume[i];
    return p;
}

void Editor::_aseaza_copii(Plasare& p, double dx, double dy) {
    QSet<QString> grupuri;
    for (const FormaPtr& f : doc->forme)
        if (are(f->grup)) grupuri.insert(*f->grup);
    QHash<QString, QString> harta_grup;
    QHash<QString, QString> harta_regula;
    std::optional<QString> regula_fara_id;
    for (const FormaPtr& f : p.forme) {
        if (are(f->grup)) {
            auto it = harta_grup.find(*f->grup);
            if (it == harta_grup.end()) {
                int k = 1;
                while (grupuri.contains(QStringLiteral("G%1").arg(k)))
                    ++k;
                const QString g = QStringLiteral("G%1").arg(k);
                grupuri.insert(g);
                it = harta_grup.insert(*f->grup, g);
            }
            f->grup = *it;
        }
        if (are_regula(*f) && f->regula->is_object()) {
            Json& r = *f->regula;
            auto id = r.find("id");
            std::optional<QString> vechi;
            if (id != r.end() && !id->is_null()) vechi = model::ca_text(*id);
            QString nou;
            if (vechi) {
                auto it = harta_regula.find(*vechi);
                if (it == harta_regula.end()) it = harta_regula.insert(*vechi, _id_regula());
                nou = *it;
            } else {
                if (!regula_fara_id) regula_fara_id = _id_regula();
                nou = *regula_fara_id;
            }
            r["id"] = u8(nou);
        }
        doc->asigura_layer(f->layer);
        doc->forme.append(f);
    }
    if (reguli::are_reguli(*doc))
        recalculeaza(std::nullopt, false);
    else
        recalculeaza(set_din(p.nume), false);
    if (dx != 0.0 || dy != 0.0) (void)muta(originale(p.nume), dx, dy);
    selecteaza(p.nume);
}

QString Editor::_id_regula() const {
    QSet<QString> folosite;
    for (const FormaPtr& f : doc->forme)
        if (are_regula(*f) && f->regula->is_object())
            if (auto it = f->regula->find("id"); it != f->regula->end() && !it->is_null())
                folosite.insert(model::ca_text(*it));
    int k = 1;
    while (folosite.contains(QStringLiteral("R%1").arg(k)))
        ++k;
    return QStringLiteral("R%1").arg(k);
}

void Editor::_spune_sarite(const DictOrdonat<QString, int>& sarite, std::optional<qsizetype> n,
                           bool cote) {
    QString m;
    if (n)
        m = cote ? limbi::tr("{n} shapes imported, with dimensions locked to the shape around "
                             "them. ",
                             {{"n", *n}})
                 : limbi::tr("{n} shapes imported. ", {{"n", *n}});
    if (!sarite.empty()) {
        QStringList l;
        for (const auto& [fel, k] : sarite)
            l.append(fel + QStringLiteral(" x ") + QString::number(k));
        m += limbi::tr("Skipped (cannot be edited here): ") + l.join(QStringLiteral(", "));
    }
    if (!m.isEmpty()) Q_EMIT mesaj(m);
}

// ---- import and merge ----

QStringList Editor::importa(const QString& cale_fisier) {
    const QString s = sufix(cale_fisier);
    if (s == QStringLiteral(".dxf")) return importa_dxf(cale_fisier);
    if (VECTORI().contains(s)) {
        const Cititori& c = cititori();
        std::optional<model::Json> ascuns =
            c.desen_ascuns ? c.desen_ascuns(cale_fisier) : std::nullopt;
        if (ascuns)
            return _contopeste(ca_eroare_fisier(
                [&] { return model::DateDocument::din_json(std::move(*ascuns)); }));
        if (!c.vector) fara_cititor(cale_fisier);
        return _importa_in_desen([&](model::Document& d) { return c.vector(cale_fisier, d); },
                                 [&](const RezultatImport& r) {
                                     recalculeaza();
                                     selecteaza(r.noi);
                                     _spune_sarite(r.sarite, r.noi.size(), false);
                                 });
    }
    return _contopeste(citeste_date(cale_fisier));
}

QStringList Editor::importa_dxf(const QString& cale_fisier) {
    const Cititori& c = cititori();
    if (!c.dxf) fara_cititor(cale_fisier);
    model::Json info = model::Json::object();
    QStringList noi;
    _importa_in_desen(
        [&](model::Document& d) { return c.dxf(cale_fisier, d, unitati_import, &info); },
        [&](const RezultatImport& r) {
            recalculeaza();
            noi = r.noi;
            if (doc->parametric) noi = _fa_parametric(noi, doc->variabile.isEmpty());
            selecteaza(noi);
            _spune_sarite(r.sarite, noi.size(), doc->parametric);
            double k = 1.0;
            if (auto it = info.find("scara"); it != info.end() && it->is_number())
                k = it->get<double>();
            if (std::abs(k - 1.0) > 1e-12)
                Q_EMIT mesaj(limbi::tr("{n} shapes imported, multiplied by {k} to come out in mm "
                                       "(File > Import units).",
                                       {{"n", noi.size()}, {"k", formule::fmt(k)}}));
        });
    return noi;
}

QStringList
Editor::_importa_in_desen(const std::function<RezultatImport(model::Document&)>& citeste,
                          const std::function<void(const RezultatImport&)>& dupa) {
    // A reader that fails leaves drawing and history as they were.
    const Stare s = stare();
    const bool era_modificat = modificat;
    const QList<Stare> redo = _redo;
    memoreaza(s);
    RezultatImport r;
    try {
        r = citeste(*doc);
    } catch (...) {
        // Put back in place, keeping every shape object: the last pass and
        // the snapshot cache stay those of this very drawing.
        if (alt_desen(s)) {
            QList<FormaPtr> candidati;
            for (const FormaPtr& f : doc->forme)
                if (!e_copie(*f)) candidati.append(f);
            *doc = model::Document::from_dict(s, candidati, true);
            if (reguli::are_reguli(*doc)) recalculeaza(std::nullopt, false);
        }
        _undo.removeLast();
        _redo = redo;
        modificat = era_modificat;
        throw;
    }
    dupa(r);
    return r.noi;
}

QStringList Editor::_contopeste(const model::DateDocument& d) {
    // Everything is read and checked before the first change.
    const Json& o = d.obiect;
    QList<model::Variabila> variabile;
    QList<model::Layer> layere;
    ca_eroare_fisier([&] {
        if (auto it = o.find("variabile"); it != o.end() && !it->is_null()) {
            if (!it->is_array())
                throw model::EroareFisier(
                    limbi::tr("The variables of the drawing are not a list."));
            for (const Json& p : *it) {
                if (!p.is_array() || p.size() != 2)
                    throw model::EroareFisier(
                        limbi::tr("A variable of the drawing is not a pair of name and value."));
                variabile.append({model::ca_text(p[0]), model::ca_text(p[1])});
            }
        }
        if (auto it = o.find("layere"); it != o.end() && !it->is_null()) {
            if (!it->is_array())
                throw model::EroareFisier(limbi::tr("The layers of the drawing are not a list."));
            for (const Json& x : *it) {
                auto n = x.is_object() ? x.find("nume") : x.end();
                if (!x.is_object() || n == x.end() || n->is_null())
                    throw model::EroareFisier(limbi::tr("A layer of the drawing has no name."));
                model::Layer l{model::ca_text(*n)};
                if (auto c = x.find("culoare"); c != x.end() && !c->is_null())
                    l.culoare = model::ca_text(*c);
                layere.append(l);
            }
        }
        return 0;
    });
    QList<Json> forme;
    for (const model::Intrare& e : d.forme)
        forme.append(*e);
    auto p = _pregateste_copii(forme);

    memoreaza();
    const model::MultimeNume folosite = doc->nume_folosite();
    for (const model::Variabila& v : variabile)
        if (!folosite.contains(v.nume)) doc->variabile.append(v);
    for (const model::Layer& l : layere)
        if (!doc->layer(l.nume)) doc->asigura_layer(l.nume).culoare = l.culoare;
    // The pictures the merged shapes show come along, as with a paste.
    for (const FormaPtr& f : p->forme)
        if (are(f->imagine) && !doc->poze.contine(*f->imagine))
            if (const QByteArray* b = d.poze.gaseste(*f->imagine))
                doc->poze.seteaza(*f->imagine, *b);
    _aseaza_copii(*p, 0.0, 0.0);
    return selectie;
}

// ---- layers ----

QString Editor::adauga_layer() {
    memoreaza();
    int i = 1;
    while (doc->layer(QStringLiteral("LAYER%1").arg(i)))
        ++i;
    const QString n = QStringLiteral("LAYER%1").arg(i);
    doc->asigura_layer(n);
    layer_curent = n;
    recalculeaza();
    return n;
}

std::optional<QString> Editor::redenumeste_layer(const QString& vechi,
                                                 const std::optional<QString>& nou_dat) {
    const QString nou = nou_dat.value_or(QString()).trimmed();
    if (nou == vechi) return std::nullopt;
    if (nou.isEmpty()) return limbi::tr("The layer needs a name.");
    if (doc->layer(nou)) return limbi::tr("A layer named {name} already exists.", {{"name", nou}});
    model::Layer* l = doc->layer(vechi);
    if (!l) return std::nullopt;
    memoreaza();
    l->nume = nou;
    for (const FormaPtr& f : doc->forme)
        if (f->layer == vechi) f->layer = nou;
    if (doc->cam.is_object())
        if (auto ops = doc->cam.find("operatii"); ops != doc->cam.end() && ops->is_array())
            for (Json& op : *ops)
                if (op.is_object())
                    if (auto it = op.find("layer");
                        it != op.end() && it->is_string() && QString::fromStdString(*it) == vechi)
                        *it = u8(nou);
    if (layer_curent == vechi) layer_curent = nou;
    recalculeaza();
    return std::nullopt;
}

void Editor::seteaza_layer_vizibil(const QString& nume, bool vizibil) {
    model::Layer* l = doc->layer(nume);
    if (!l || l->vizibil == vizibil) return;
    l->vizibil = vizibil;
    modificat = true;
    _libere.clear();
    if (!vizibil) _deselecteaza_layere({nume});
    Q_EMIT schimbat();
}

void Editor::seteaza_layere_vizibile(const DictOrdonat<QString, bool>& vizibile) {
    bool schimbat_ceva = false;
    for (model::Layer& l : doc->layere)
        if (const bool* v = vizibile.gaseste(l.nume); v && l.vizibil != *v) {
            l.vizibil = *v;
            schimbat_ceva = true;
        }
    if (!schimbat_ceva) return;
    modificat = true;
    _libere.clear();
    QSet<QString> ascunse;
    for (const model::Layer& l : doc->layere)
        if (!l.vizibil) ascunse.insert(l.nume);
    _deselecteaza_layere(ascunse);
    Q_EMIT schimbat();
}

void Editor::seteaza_layere_blocate(const QStringList& nume, bool blocat) {
    const QSet<QString> alese = set_din(nume);
    bool schimbat_ceva = false;
    for (model::Layer& l : doc->layere)
        if (alese.contains(l.nume) && l.blocat != blocat) {
            l.blocat = blocat;
            schimbat_ceva = true;
        }
    if (!schimbat_ceva) return;
    modificat = true;
    if (blocat) _deselecteaza_layere(alese);
    Q_EMIT schimbat();
}

void Editor::_deselecteaza_layere(const QSet<QString>& layere) {
    QStringList sel;
    for (const QString& n : selectie) {
        const Forma* f = doc->forma(n);
        if (!f || !layere.contains(f->layer)) sel.append(n);
    }
    selecteaza(sel);
}

QStringList Editor::forme_pe_layere(const QStringList& nume) const {
    const QSet<QString> alese = set_din(nume);
    QStringList r;
    for (const FormaPtr& f : doc->forme)
        if (alese.contains(f->layer)) r.append(f->nume);
    return r;
}

void Editor::seteaza_layer_culoare(const QStringList& nume, const QString& culoare) {
    memoreaza();
    const QSet<QString> alese = set_din(nume);
    for (model::Layer& l : doc->layere)
        if (alese.contains(l.nume)) l.culoare = culoare;
    recalculeaza();
}

int Editor::sterge_layere_goale() {
    QSet<QString> folosite;
    for (const FormaPtr& f : doc->forme)
        folosite.insert(f->layer);
    QSet<QString> goale;
    for (const model::Layer& l : doc->layere)
        if (!folosite.contains(l.nume)) goale.insert(l.nume);
    if (goale.size() == doc->layere.size() && !doc->layere.isEmpty())
        goale.remove(doc->layere.first().nume);
    if (goale.isEmpty()) return 0;
    memoreaza();
    const qsizetype inainte = doc->layere.size();
    doc->layere.removeIf([&](const model::Layer& l) { return goale.contains(l.nume); });
    if (!doc->layer(layer_curent)) layer_curent = doc->layere.first().nume;
    recalculeaza();
    return static_cast<int>(inainte - doc->layere.size());
}

std::optional<QString> Editor::sterge_layer(const QString& nume) {
    const qsizetype n = forme_pe_layere({nume}).size();
    if (n)
        return limbi::tr("Layer {name} has {n} shapes. Move or delete them first.",
                         {{"name", nume}, {"n", n}});
    if (doc->layere.size() == 1) return limbi::tr("At least one layer must remain.");
    memoreaza();
    doc->layere.removeIf([&](const model::Layer& l) { return l.nume == nume; });
    recalculeaza();
    return std::nullopt;
}

// ---- background images and picture shapes ----

qsizetype Editor::adauga_imagine(const QString& cale_fisier, const std::optional<Punct2>& centru) {
    const QByteArray date = citeste_tot(cale_fisier);
    const auto [w, h] = marime_naturala(date);
    const Punct2 c = centru.value_or(Punct2{0.0, 0.0});
    memoreaza();
    model::ImagineFundal im;
    const QString nume = QFileInfo(cale_fisier).fileName();
    im.membri = Json{{"nume", u8(nume)}, {"date", nullptr}, {"x", c.x - w / 2},
                     {"y", c.y - h / 2}, {"w", w},          {"raport", h / w},
                     {"opacitate", 0.5}, {"blocata", true}, {"vizibila", true}};
    im.date = date.toBase64();
    doc->imagini.append(im);
    Q_EMIT schimbat();
    Q_EMIT mesaj(limbi::tr("Background image: {name}, {w} x {h} mm, locked. Background > Scale "
                           "from two points = give it the real size; Background > Settings = "
                           "transparency, moving.",
                           {{"name", nume}, {"w", formule::fmt(w)}, {"h", formule::fmt(h)}}));
    return doc->imagini.size() - 1;
}

QString Editor::adauga_poza(const QByteArray& date, const QString& nume,
                            const std::optional<Punct2>& centru) {
    const auto [w, h] = marime_naturala(date);
    const Punct2 c = centru.value_or(Punct2{0.0, 0.0});
    memoreaza();
    auto f =
        std::make_shared<Forma>(QString(), DREPTUNGHI, layer_curent,
                                model::Campuri{{QStringLiteral("x"), formule::fmt(c.x - w / 2)},
                                               {QStringLiteral("y"), formule::fmt(c.y - h / 2)},
                                               {QStringLiteral("w"), formule::fmt(w)},
                                               {QStringLiteral("h"), formule::fmt(h)}});
    f->culoare = QString();
    f->imagine = poze::pune(*doc, date);
    f->nume = doc->nume_nou(QStringLiteral("I"));
    doc->asigura_layer(f->layer);
    doc->forme.append(f);
    selectie = {f->nume};
    recalculeaza();
    Q_EMIT selectie_schimbata();
    Q_EMIT mesaj(limbi::tr("Image {name}: {w} x {h} mm. Move it, resize it from the handles or "
                           "type the size in Properties, like a rectangle.",
                           {{"name", nume.isEmpty() ? f->nume : nume},
                            {"w", formule::fmt(w)},
                            {"h", formule::fmt(h)}}));
    return f->nume;
}

void Editor::seteaza_imagine(qsizetype i, const Json& valori, bool memoreaza_pas) {
    if (i < 0 || i >= doc->imagini.size() || !valori.is_object()) return;
    if (memoreaza_pas) memoreaza();
    model::ImagineFundal& im = doc->imagini[i];
    for (auto it = valori.begin(); it != valori.end(); ++it) {
        if (it.key() == "date" && it->is_string()) {
            im.date = QByteArray::fromStdString(it->get<std::string>());
            im.membri["date"] = nullptr;
        } else {
            if (it.key() == "date") im.date.reset();
            im.membri[it.key()] = *it;
        }
    }
    Q_EMIT schimbat();
}

void Editor::sterge_imagine(qsizetype i) {
    if (i < 0 || i >= doc->imagini.size()) return;
    memoreaza();
    doc->imagini.removeAt(i);
    Q_EMIT schimbat();
}

void Editor::calibreaza_imagine(qsizetype i, Punct2 a, Punct2 b, double distanta) {
    if (i < 0 || i >= doc->imagini.size()) return;
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    if (!(d >= 1e-9) || !(distanta > 0)) return;
    const double k = distanta / d;
    Json& m = doc->imagini[i].membri;
    auto numar = [&m](const char* cheie) {
        auto it = m.find(cheie);
        return it != m.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    memoreaza();
    const double w = numar("w") * k;
    m["x"] = a.x + (numar("x") - a.x) * k;
    m["y"] = a.y + (numar("y") - a.y) * k;
    m["w"] = w;
    Q_EMIT schimbat();
    Q_EMIT mesaj(limbi::tr("The image is now {w} x {h} mm.",
                           {{"w", formule::fmt(w)}, {"h", formule::fmt(w * numar("raport"))}}));
}

int Editor::vectorizeaza(qsizetype i, int culori, double netezire, int pete, bool umplere) {
    if (i < 0 || i >= doc->imagini.size()) return 0;
    const Cititori& c = cititori();
    if (!c.vectorizare)
        throw model::EroareFisier(limbi::tr("Vectorizing is not available in this version."));
    const model::ImagineFundal im = doc->imagini[i];
    QList<FormaPtr> noi = c.vectorizare(im, culori, netezire, pete, layer_curent, umplere);
    if (noi.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("No contour was found (try a different number of colors)."));
        return 0;
    }
    memoreaza();
    _inlocuieste({}, noi);
    QString nume;
    if (auto it = im.membri.find("nume"); it != im.membri.end() && !it->is_null())
        nume = model::ca_text(*it);
    if (nume.isEmpty()) nume = limbi::tr("image");
    Q_EMIT mesaj(limbi::tr("Vectorize: {n} shapes from {name}. Hide the image in Background to "
                           "see them better.",
                           {{"n", noi.size()}, {"name", nume}}));
    return static_cast<int>(noi.size());
}

void Editor::_inlocuieste(const QSet<QString>& sterse, const QList<FormaPtr>& noi,
                          const std::optional<QString>& langa) {
    model::MultimeNume folosite = doc->nume_folosite();
    QStringList nume;
    for (const FormaPtr& f : noi) {
        f->nume = model::Document::nume_nou(model::TIPURI().gaseste(f->tip)->litera, folosite);
        folosite.insert(f->nume);
        nume.append(f->nume);
        doc->asigura_layer(f->layer);
    }
    qsizetype poz = doc->forme.size();
    if (langa)
        if (const FormaPtr v = doc->forma_ptr(*langa)) poz = doc->forme.indexOf(v) + 1;
    for (const FormaPtr& f : noi)
        doc->forme.insert(poz++, f);
    if (!sterse.isEmpty()) doc->sterge(sterse);
    recalculeaza();
    selecteaza(nume);
}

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

namespace {

const QString CERC = QStringLiteral("cerc");

const QRegularExpression& ref_fara_grup() {
    static const QRegularExpression r(QStringLiteral(R"((?<![\w.])[A-Za-z_]\w*\.)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r;
}

void nume_din(const QString& t, QSet<QString>& r) {
    auto it = _REF_FORMA().globalMatch(t);
    while (it.hasNext())
        r.insert(it.next().captured(1));
}

template <class F> void texte_campuri_puncte(const Forma& f, F&& fn) {
    for (const auto& [k, v] : f.campuri) {
        (void)k;
        fn(v);
    }
    for (const PunctText& p : f.puncte)
        for (qsizetype k = 0; k < std::min<qsizetype>(p.size(), 4); ++k)
            fn(p[k]);
}

int index_muchie(const std::optional<QString>& m) {
    return calcul::INDEX_MUCHIE().valoare(m.value_or(QStringLiteral("st")), 0);
}

const model::Latura& latura_de(const QString& l) {
    const model::Latura* p = model::LATURI().gaseste(l);
    if (!p) throw model::EroareCheie(QStringLiteral("'%1'").arg(l));
    return *p;
}

} // namespace

QSet<QString> Editor::_referinte(const Forma& f) const {
    QSet<QString> r;
    for (const auto& [l, c] : f.cote) {
        (void)l;
        r.insert(c.ref);
    }
    auto cauta = [&r](const QString& t) {
        if (!t.isEmpty() && !formule::numar_simplu(t)) nume_din(t, r);
    };
    texte_campuri_puncte(f, cauta);
    for (const auto& [l, c] : f.cote) {
        (void)l;
        cauta(c.d.value_or(QString()));
    }
    return r;
}

QSet<QString> Editor::legaturi(const Forma& f) const {
    QSet<QString> gasite;
    texte_campuri_puncte(f, [&gasite](const QString& t) { nume_din(t, gasite); });
    QSet<QString> r;
    for (const QString& n : gasite)
        if (doc->forma(n)) r.insert(n);
    return r;
}

HartaInversa Editor::_inversa() const {
    HartaInversa inv;
    const auto& independente = calc->_stampile;
    for (const FormaPtr& f : doc->forme) {
        const calcul::StampilaPtr* st = independente.gaseste(f->nume);
        if (st && *st && f->cote.empty() && !are_regula(*f) && !e_copie(*f)) continue;
        for (const QString& r : _referinte(*f))
            inv[r].insert(f->nume);
        if (e_copie(*f)) {
            inv[*f->copie_de].insert(f->nume);
            if (const Forma* s = doc->forma(*f->copie_de); s && are_regula(*s)) {
                auto it = s->regula->find("ref");
                if (it != s->regula->end() && it->is_string() && !it->get<std::string>().empty())
                    inv[QString::fromStdString(it->get<std::string>())].insert(f->nume);
            }
        }
    }
    return inv;
}

QSet<QString> Editor::depind_de(const QString& nume, const HartaInversa* inv) {
    if (!inv) {
        if (_inv.first != calc.get()) _inv = {calc.get(), _inversa()};
        inv = &_inv.second;
    }
    QSet<QString> r{nume};
    QStringList stiva{nume};
    while (!stiva.isEmpty()) {
        const QString n = stiva.takeLast();
        auto it = inv->constFind(n);
        if (it == inv->cend()) continue;
        for (const QString& m : *it)
            if (!r.contains(m)) {
                r.insert(m);
                stiva.append(m);
            }
    }
    return r;
}

void Editor::dezleaga(const QStringList& nume, bool memo) {
    QList<FormaPtr> forme;
    for (const QString& n : nume)
        if (FormaPtr f = doc->forma_ptr(n); f && !legaturi(*f).isEmpty()) forme.append(f);
    if (forme.isEmpty()) return;
    if (memo) memoreaza();
    auto numeste = [this](const QString& t) {
        QSet<QString> r;
        nume_din(t, r);
        for (const QString& n : r)
            if (doc->forma(n)) return true;
        return false;
    };
    for (const FormaPtr& f : forme) {
        if (f->tip == POLILINIE) {
            bool legata = false;
            for (const PunctText& p : f->puncte)
                for (qsizetype k = 0; k < std::min<qsizetype>(p.size(), 4) && !legata; ++k)
                    legata = numeste(p[k]);
            if (legata) {
                f->puncte = _puncte_calculate(f->nume);
                for (const char* c : {"x", "y", "w", "h"}) {
                    const QString k = QString::fromLatin1(c);
                    f->campuri.seteaza(k, formule::fmt(calc->valoare(f->nume, k)));
                }
            }
        }
        for (auto& [k, v] : f->campuri)
            if (ref_fara_grup().match(v).hasMatch()) v = formule::fmt(calc->valoare(f->nume, k));
    }
    recalculeaza();
}

// -- free distances --

std::optional<Libera> Editor::cota_libera(const QString& nume, const QString& latura) {
    const QPair<QString, QString> cheie{nume, latura};
    auto it = _libere.constFind(cheie);
    if (it != _libere.cend()) return *it;
    auto r = _cota_libera(nume, latura);
    _libere.insert(cheie, r);
    return r;
}

std::optional<Libera> Editor::_cota_libera(const QString& nume, const QString& latura) {
    const Forma* f = doc->forma(nume);
    auto ic = calc->cutii.constFind(nume);
    if (!f || ic == calc->cutii.cend()) return std::nullopt;
    const calcul::Cutie c = *ic;
    const model::Latura& l = latura_de(latura);
    const double p = c[static_cast<size_t>(l.index)];
    const double s = l.semn;
    const QSet<QString> exclus = depind_de(nume);
    const auto tabel = _cutii_vizibile();
    if (tabel->nume.isEmpty()) return std::nullopt;
    const bool pe_x = l.axa == QStringLiteral("x");
    // Across the axis: the other axis's low and high box indices.
    const size_t lo = pe_x ? 1 : 0;
    const size_t hi = pe_x ? 3 : 2;
    const size_t e0 = pe_x ? 0 : 1;
    const size_t e1 = pe_x ? 2 : 3;
    const double inf = std::numeric_limits<double>::infinity();
    double dmin = inf;
    std::vector<std::array<double, 2>> D(tabel->cutii.size(), {inf, inf});
    for (size_t i = 0; i < tabel->cutii.size(); ++i) {
        const calcul::Cutie& b = tabel->cutii[i];
        if (!(b[lo] < c[hi] + 1e-6 && b[hi] > c[lo] - 1e-6)) continue;
        if (exclus.contains(tabel->nume[static_cast<qsizetype>(i)])) continue;
        const double d0 = (p - b[e0]) * s;
        const double d1 = (p - b[e1]) * s;
        D[i] = {d0 < -1e-6 ? inf : d0, d1 < -1e-6 ? inf : d1};
        dmin = std::min({dmin, D[i][0], D[i][1]});
    }
    if (!std::isfinite(dmin)) return std::nullopt;
    for (size_t i = 0; i < D.size(); ++i)
        for (size_t k = 0; k < 2; ++k)
            if (D[i][k] <= dmin + 1e-6) {
                const QString muchie =
                    pe_x ? (k == 0 ? QStringLiteral("st") : QStringLiteral("dr"))
                         : (k == 0 ? QStringLiteral("jos") : QStringLiteral("sus"));
                return Libera{tabel->nume[static_cast<qsizetype>(i)], muchie,
                              std::max(D[i][k], 0.0)};
            }
    return std::nullopt;
}

std::shared_ptr<const Editor::CutiiVizibile> Editor::_cutii_vizibile() {
    QSet<QString> vizibile;
    for (const model::Layer& l : doc->layere)
        if (l.vizibil) vizibile.insert(l.nume);
    if (_cutii_v && _cutii_v->numar == calc->numar && _cutii_v->vizibile == vizibile)
        return _cutii_v->tabel;
    std::shared_ptr<const CutiiVizibile> tabel;
    if (_cutii_v && calc->numar_anterior && _cutii_v->numar == *calc->numar_anterior &&
        _cutii_v->vizibile == vizibile && calc->doar_refacute &&
        std::all_of(calc->refacute.cbegin(), calc->refacute.cend(),
                    [&](const QString& n) { return _cutii_v->tabel->index.contains(n); })) {
        auto t = std::make_shared<CutiiVizibile>(*_cutii_v->tabel);
        for (const QString& n : calc->refacute)
            if (auto it = calc->cutii.constFind(n); it != calc->cutii.cend())
                t->cutii[static_cast<size_t>(t->index.value(n))] = *it;
        tabel = std::move(t);
    } else {
        auto t = std::make_shared<CutiiVizibile>();
        for (const FormaPtr& f : doc->forme) {
            if (!vizibile.contains(f->layer)) continue;
            auto it = calc->cutii.constFind(f->nume);
            if (it == calc->cutii.cend()) continue;
            t->index.insert(f->nume, t->nume.size());
            t->nume.append(f->nume);
            t->cutii.push_back(*it);
        }
        tabel = std::move(t);
    }
    _cutii_v = CacheCutii{calc->numar, vizibile, tabel};
    return tabel;
}

// -- locking and unlocking sides --

std::optional<QString> Editor::blocheaza(const QString& nume, const QString& latura,
                                         const std::optional<QString>& ref_dat,
                                         const std::optional<QString>& muchie_data, bool cu_pas,
                                         const HartaInversa* inv) {
    Forma* f = doc->forma(nume);
    if (!f) return std::nullopt;
    const model::Latura& l = latura_de(latura);
    QString ref;
    QString muchie;
    if (!ref_dat) {
        auto libera = cota_libera(nume, latura);
        if (!libera) return limbi::tr("There is nothing on that side to lock to.");
        ref = libera->ref;
        muchie = libera->muchie;
    } else {
        ref = *ref_dat;
        muchie = muchie_data.value_or(latura);
    }
    if (depind_de(nume, inv).contains(ref))
        return limbi::tr("{ref} already depends on {name}: this would be a circular reference.",
                         {{"ref", ref}, {"name", nume}});
    if (cu_pas) memoreaza();
    const double p = calc->cutii.value(nume)[static_cast<size_t>(l.index)];
    const double e = calc->cutii.value(ref)[static_cast<size_t>(index_muchie(muchie))];
    _inainte_de_cote(*f);
    f->cote.seteaza(latura, model::CotaBlocata{ref, muchie, formule::fmt((p - e) * l.semn)});
    if (cu_pas) recalculeaza();
    return std::nullopt;
}

void Editor::deblocheaza(const QStringList& nume, const QStringList& laturi) {
    QList<FormaPtr> forme;
    for (const QString& n : nume)
        if (FormaPtr f = doc->forma_ptr(n); f && !f->cote.empty()) forme.append(f);
    if (forme.isEmpty()) return;
    memoreaza();
    for (const FormaPtr& f : forme) {
        QStringList l = laturi;
        if (l.isEmpty())
            for (const auto& [k, c] : f->cote) {
                (void)c;
                l.append(k);
            }
        _scoate_cote(*f, l);
    }
    recalculeaza();
}

std::optional<QString> Editor::seteaza_cota(const QString& nume, const QString& latura,
                                            const QString& text) {
    Forma* f = doc->forma(nume);
    if (!f || !f->cote.contine(latura)) return std::nullopt;
    if (auto e = _verifica_camp(text)) return e;
    const QString t = _normal(text);
    model::CotaBlocata* c = f->cote.gaseste(latura);
    if (c->d.value_or(QStringLiteral("0")) == t) return std::nullopt;
    memoreaza();
    c->d = t;
    recalculeaza();
    return std::nullopt;
}

void Editor::seteaza_fix(const QString& nume, const QString& axa, bool fix) {
    Forma* f = doc->forma(nume);
    if (!f || f->fixe.contains(axa) == fix) return;
    memoreaza();
    _inainte_de_cote(*f);
    if (fix)
        f->fixe.append(axa);
    else
        f->fixe.removeAll(axa);
    recalculeaza();
}

// -- closed shapes and containers --

std::vector<Editor::Inchisa> Editor::_inchise() const {
    std::vector<Inchisa> r;
    for (const FormaPtr& f : doc->forme) {
        if (!_e_inchisa(*f)) continue;
        auto it = calc->cutii.constFind(f->nume);
        if (it == calc->cutii.cend()) continue;
        r.push_back({_arie(*it), f->nume, *it});
    }
    std::sort(r.begin(), r.end(), [](const Inchisa& a, const Inchisa& b) {
        return a.arie != b.arie ? a.arie < b.arie : a.nume < b.nume;
    });
    return r;
}

std::optional<QString> Editor::container(const QString& nume, const HartaInversa* inv,
                                         const std::vector<Inchisa>* inchise) {
    const Forma* f = doc->forma(nume);
    auto ic = calc->cutii.constFind(nume);
    if (!f || ic == calc->cutii.cend()) return std::nullopt;
    const calcul::Cutie c = *ic;
    const double a0 = _arie(c);
    const bool inchisa = _e_inchisa(*f);
    const QSet<QString> exclus = depind_de(nume, inv);
    std::vector<Inchisa> proprii;
    if (!inchise) {
        proprii = _inchise();
        inchise = &proprii;
    }
    auto it = std::lower_bound(inchise->begin(), inchise->end(), a0 - 1e-6,
                               [](const Inchisa& e, double a) { return e.arie < a; });
    for (; it != inchise->end(); ++it) {
        if (exclus.contains(it->nume)) continue;
        const calcul::Cutie& k = it->cutie;
        if (!(k[0] <= c[0] + 1e-6 && k[1] <= c[1] + 1e-6 && k[2] >= c[2] - 1e-6 &&
              k[3] >= c[3] - 1e-6))
            continue;
        if (it->arie > a0 + 1e-6 || !inchisa) return it->nume;
    }
    return std::nullopt;
}

// -- automatic locking --

int Editor::_blocheaza_auto(const QStringList& nume, bool noi) {
    int n = 0;
    HartaInversa inv = _inversa();
    const std::vector<Inchisa> inchise = _inchise();
    QStringList ordine = nume;
    std::stable_sort(ordine.begin(), ordine.end(), [this](const QString& a, const QString& b) {
        return _arie(calc->cutii.value(a)) > _arie(calc->cutii.value(b));
    });
    for (const QString& nm : ordine) {
        Forma* f = doc->forma(nm);
        if (!f) continue;
        const std::optional<QString> ref = container(nm, &inv, &inchise);
        if (!ref) continue;
        for (const auto& [l, date] : model::LATURI()) {
            (void)date;
            if (f->cote.contine(l)) continue;
            if (!blocheaza(nm, l, *ref, l, false, &inv)) ++n;
        }
        inv[*ref].insert(nm);
    }
    if (noi && forme_noi_pastreaza && n > 0) {
        recalculeaza();
        QStringList blocate;
        for (const QString& nm : nume)
            if (const Forma* f = doc->forma(nm); f && !f->cote.empty()) blocate.append(nm);
        const QString aproape = QStringLiteral("aproape");
        (void)_seteaza_mod(blocate, aproape, aproape);
    }
    return n;
}

void Editor::blocheaza_auto(const QStringList& nume) {
    memoreaza();
    const int n = _blocheaza_auto(nume, false);
    recalculeaza();
    if (n > 0)
        Q_EMIT mesaj(limbi::tr("{n} dimensions locked.", {{"n", n}}));
    else
        Q_EMIT mesaj(limbi::tr("Nothing to lock: the shapes are not inside another closed shape."));
}

// -- per-axis parametric modes --

std::pair<QString, QString> Editor::mod_parametric(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    if (!f) return {QStringLiteral("liber"), QStringLiteral("liber")};
    QString r[2];
    int i = 0;
    for (const auto& [axa, laturi] : LATURI_AXA()) {
        const bool a = f->cote.contine(laturi.first);
        const bool b = f->cote.contine(laturi.second);
        if (a && b)
            r[i] = model::SE_INTINDE().contains(f->tip) && !f->fixe.contains(axa)
                       ? QStringLiteral("intinde")
                       : QStringLiteral("centru");
        else if (a)
            r[i] = laturi.first;
        else if (b)
            r[i] = laturi.second;
        else
            r[i] = QStringLiteral("liber");
        ++i;
    }
    return {r[0], r[1]};
}

namespace {

void verifica_mod(const std::optional<QString>& mod, const std::pair<QString, QString>& laturi) {
    if (!mod) return;
    static const QStringList moduri{QStringLiteral("liber"), QStringLiteral("intinde"),
                                    QStringLiteral("centru"), QStringLiteral("aproape")};
    if (moduri.contains(*mod) || *mod == laturi.first || *mod == laturi.second) return;
    throw model::EroareCheie(QStringLiteral("'%1'").arg(*mod));
}

} // namespace

QString Editor::seteaza_mod_parametric(const QStringList& nume, const std::optional<QString>& mod_x,
                                       const std::optional<QString>& mod_y) {
    verifica_mod(mod_x, LATURI_AXA().valoare(QStringLiteral("x")));
    verifica_mod(mod_y, LATURI_AXA().valoare(QStringLiteral("y")));
    QStringList pastrate;
    for (const QString& n : nume)
        if (doc->forma(n)) pastrate.append(n);
    if (pastrate.isEmpty()) return limbi::tr("Select the shapes first.");
    memoreaza();
    const QStringList sarite = _seteaza_mod(pastrate, mod_x, mod_y);
    recalculeaza();
    QString t = limbi::tr("{n} shapes changed.", {{"n", pastrate.size() - sarite.size()}});
    if (!sarite.isEmpty()) {
        t += limbi::tr(" Not linked (not inside another closed shape): ");
        t += sarite.mid(0, 6).join(QStringLiteral(", "));
        if (sarite.size() > 6) t += QStringLiteral(" ...");
    }
    return t;
}

QStringList Editor::_seteaza_mod(const QStringList& forme, const std::optional<QString>& mod_x,
                                 const std::optional<QString>& mod_y) {
    QStringList sarite;
    const HartaInversa inv = _inversa();
    const std::vector<Inchisa> inchise = _inchise();
    for (const QString& nm : forme) {
        FormaPtr f = doc->forma_ptr(nm);
        if (!f) continue;
        std::optional<QString> ref;
        if (!f->cote.empty()) ref = f->cote.begin()->second.ref;
        const std::optional<QString> cereri[2] = {mod_x, mod_y};
        int i = 0;
        for (const auto& [axa, laturi] : LATURI_AXA()) {
            std::optional<QString> mod = cereri[i++];
            const auto& [lo, hi] = laturi;
            if (!mod) continue;
            if (*mod == QStringLiteral("liber")) {
                _scoate_cote(*f, {lo, hi});
                f->fixe.removeAll(axa);
                continue;
            }
            if (!ref) ref = container(nm, &inv, &inchise);
            if (!ref) {
                if (!sarite.contains(nm)) sarite.append(nm);
                break;
            }
            if (*mod == QStringLiteral("aproape")) mod = _latura_apropiata(nm, *ref, axa);
            const bool ambele =
                *mod == QStringLiteral("intinde") || *mod == QStringLiteral("centru");
            QStringList dorite = ambele ? QStringList{lo, hi} : QStringList{*mod};
            QStringList scoase;
            for (const QString& l : {lo, hi})
                if (!dorite.contains(l)) scoase.append(l);
            _scoate_cote(*f, scoase);
            for (const QString& l : dorite) {
                if (f->cote.contine(l)) continue;
                recalculeaza();
                (void)blocheaza(nm, l, *ref, l, false, &inv);
            }
            const bool centru = *mod == QStringLiteral("centru");
            if (centru && !f->fixe.contains(axa)) f->fixe.append(axa);
            if (!centru) f->fixe.removeAll(axa);
        }
    }
    return sarite;
}

QString Editor::_latura_apropiata(const QString& nume, const QString& ref,
                                  const QString& axa) const {
    const calcul::Cutie c = calc->cutii.value(nume);
    const calcul::Cutie r = calc->cutii.value(ref);
    const size_t i = axa == QStringLiteral("x") ? 0 : 1;
    const auto laturi = LATURI_AXA().valoare(axa);
    const double d_lo = c[i] - r[i];
    const double d_hi = r[i + 2] - c[i + 2];
    if (std::abs(d_lo - d_hi) <= CENTRU_TOLERANTA) return QStringLiteral("centru");
    return d_lo < d_hi ? laturi.first : laturi.second;
}

// -- moving shapes --

Editor::Originale Editor::originale(const QStringList& nume) const {
    Originale r;
    for (const QString& n : nume)
        if (const Forma* f = doc->forma(n)) r.seteaza(n, {f->campuri, f->cote});
    return r;
}

QStringList Editor::muta(const Originale& rec, double dx, double dy, bool doar_ele) {
    QStringList blocate;
    QSet<QString> mutate;
    for (const auto& [n, v] : rec) {
        (void)v;
        mutate.insert(n);
    }
    for (const auto& [n, v] : rec) {
        Forma* f = doc->forma(n);
        if (!f) continue;
        f->campuri = v.first;
        f->cote = v.second;
        const auto* axe = model::CAMPURI_AXA().gaseste(f->tip);
        const std::pair<QString, double> deplasari[2] = {{QStringLiteral("x"), dx},
                                                         {QStringLiteral("y"), dy}};
        for (const auto& [axa, t] : deplasari) {
            if (std::abs(t) < 1e-12) continue;
            const auto& [lo, hi] = LATURI_AXA().valoare(axa);
            bool blocata = false;
            for (const QString& l : {lo, hi}) {
                model::CotaBlocata* c = f->cote.gaseste(l);
                if (!c) continue;
                blocata = true;
                if (mutate.contains(c->ref)) continue;
                const model::Latura& lat = latura_de(l);
                if (auto d = formule::adauga(c->d.value_or(QStringLiteral("0")), t * lat.semn))
                    c->d = *d;
                else
                    blocate.append(limbi::tr("{n}: dimension {side}",
                                             {{"n", n}, {"side", lat.eticheta.toLower()}}));
            }
            if (blocata || !axe) continue;
            const model::CampuriAxa* ca = axe->gaseste(axa);
            if (!ca) continue;
            const QStringList& campuri = ca->pozitie.isEmpty() ? ca->intindere : ca->pozitie;
            for (const QString& c : campuri) {
                if (auto nou = formule::adauga(f->campuri.valoare(c, QStringLiteral("0")), t))
                    f->campuri.seteaza(c, *nou);
                else
                    blocate.append(n + u'.' + c);
            }
        }
    }
    if (doar_ele)
        recalculeaza(mutate);
    else
        recalculeaza();
    return blocate;
}

void Editor::muta_cu(double dx, double dy) {
    if (selectie.isEmpty()) return;
    Stare s = stare();
    const QStringList blocate = muta(originale(selectie), dx, dy, true);
    memoreaza(std::move(s));
    noteaza(selectie, transformari::translatie(dx, dy));
    if (!blocate.isEmpty())
        Q_EMIT mesaj(limbi::tr("Not moved (they are formulas): ") +
                     blocate.join(QStringLiteral(", ")));
}

// -- resizing --

Editor::OriginalRedim Editor::original_redim(const QString& nume) const {
    OriginalRedim r;
    if (const Forma* f = doc->forma(nume)) r.campuri = f->campuri;
    r.variabile = doc->variabile;
    r.cutie = calc->cutii.value(nume);
    return r;
}

QStringList Editor::redimensioneaza(const QString& nume, const OriginalRedim& orig,
                                    const calcul::Cutie& cut_noua) {
    Forma* f = doc->forma(nume);
    if (!f) return {};
    f->campuri = orig.campuri;
    doc->variabile = orig.variabile;
    if (f->tip == CERC) return _redimensioneaza_cerc(*f, cut_noua);
    QStringList blocate;
    const auto condusa = calcul::campuri_din_cote(*f);
    const auto valori = [](const calcul::Cutie& c) {
        return std::array<double, 4>{c[0], c[1], c[2] - c[0], c[3] - c[1]};
    };
    const auto noi = valori(cut_noua);
    const auto vechi = valori(orig.cutie);
    const QString campuri[4] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                                QStringLiteral("h")};
    for (size_t i = 0; i < 4; ++i) {
        const QString& c = campuri[i];
        const double v = noi[i];
        if (std::abs(v - vechi[i]) < 1e-9) continue;
        if (const QString* motiv = condusa.gaseste(c)) {
            blocate.append(nume + u'.' + c + QStringLiteral(" (") + *motiv + u')');
            continue;
        }
        const QString text = f->campuri.valoare(c, QStringLiteral("0"));
        if (formule::numar_simplu(text)) {
            f->campuri.seteaza(c, formule::fmt(v));
            continue;
        }
        const QString singur = formule::curata(text);
        auto var = std::find_if(doc->variabile.begin(), doc->variabile.end(),
                                [&](const model::Variabila& x) { return x.nume == singur; });
        if (var != doc->variabile.end() && formule::numar_simplu(var->formula)) {
            var->formula = formule::fmt(v);
            continue;
        }
        blocate.append(nume + u'.' + c + QStringLiteral(" = ") + text);
    }
    recalculeaza();
    return blocate;
}

QStringList Editor::_redimensioneaza_cerc(Forma& f, const calcul::Cutie& cut_noua) {
    QStringList blocate;
    for (const char* c : {"cx", "cy", "r", "rx", "ry"}) {
        const QString k = QString::fromLatin1(c);
        const QString* t = f.campuri.gaseste(k);
        if (t && !formule::numar_simplu(*t))
            blocate.append(f.nume + u'.' + k + QStringLiteral(" = ") + *t);
    }
    if (blocate.isEmpty()) {
        const double rx = std::max((cut_noua[2] - cut_noua[0]) / 2, 0.001);
        const double ry = std::max((cut_noua[3] - cut_noua[1]) / 2, 0.001);
        f.campuri.seteaza(QStringLiteral("cx"), formule::fmt((cut_noua[0] + cut_noua[2]) / 2));
        f.campuri.seteaza(QStringLiteral("cy"), formule::fmt((cut_noua[1] + cut_noua[3]) / 2));
        f.campuri.seteaza(QStringLiteral("r"), formule::fmt(rx));
        if (std::abs(rx - ry) > 1e-9 || f.campuri.contine(QStringLiteral("rx"))) {
            f.campuri.seteaza(QStringLiteral("rx"), formule::fmt(rx));
            f.campuri.seteaza(QStringLiteral("ry"), formule::fmt(ry));
        }
    }
    recalculeaza();
    return blocate;
}

// -- rotation and the remembered transform --

std::pair<double, double> Editor::centru_selectie() const {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.isEmpty()) return {0.0, 0.0};
    return _centru_selectie(forme);
}

std::pair<double, double> Editor::_centru_selectie(const QList<FormaPtr>& forme) const {
    if (forme.isEmpty()) return {0.0, 0.0};
    const double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const FormaPtr& f : forme) {
        const calcul::Cutie c = calc->cutii.value(f->nume);
        x0 = std::min(x0, c[0]);
        y0 = std::min(y0, c[1]);
        x1 = std::max(x1, c[2]);
        y1 = std::max(y1, c[3]);
    }
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

Editor::PregatireRotire Editor::pregateste_rotire(const QStringList& nume) const {
    PregatireRotire r;
    for (const QString& n : nume) {
        const Forma* f = doc->forma(n);
        const calcul::ValoriPtr val = calc->val.value(n);
        if (!f || !val) continue;
        Rotire x{f->to_dict(), *val, {}, {}};
        if (auto v = calc->noduri.value(n))
            x.varfuri = *v;
        else if (auto p = calc->puncte.value(n))
            x.varfuri = *p;
        if (auto in = calc->inele.value(n)) x.inele = *in;
        r.seteaza(n, std::move(x));
    }
    return r;
}

void Editor::roteste_la(const PregatireRotire& prep, double unghi, double cx, double cy) {
    // Positions first: replacing a shape drops the name index.
    std::vector<std::pair<qsizetype, FormaPtr>> noi;
    QSet<QString> schimbate;
    const auto& index = doc->forme.index_nume();
    for (const auto& [n, x] : prep) {
        auto it = index.constFind(n);
        if (it == index.cend()) continue;
        noi.emplace_back(
            *it, transformari::roteste_forma(x.intrare, x.val, x.varfuri, x.inele, unghi, cx, cy));
        schimbate.insert(n);
    }
    for (auto& [i, f] : noi)
        doc->forme.replace(i, std::move(f));
    recalculeaza(schimbate, false);
}

void Editor::roteste(double unghi) {
    if (selectie.isEmpty() || std::abs(unghi) < 1e-12) return;
    const auto [cx, cy] = centru_selectie();
    memoreaza();
    roteste_la(pregateste_rotire(selectie), unghi, cx, cy);
    noteaza(selectie, transformari::rotatie(unghi, cx, cy));
}

void Editor::porneste_repetare(const QStringList& nume, const std::optional<QStringList>& sursa) {
    _repeta = Repetare{set_din(nume), transformari::IDENTITATE, sursa.value_or(QStringList())};
}

void Editor::noteaza(const QStringList& nume, const transformari::Matrice& m) {
    if (_repeta && set_din(nume) == _repeta->copie)
        _repeta->M = transformari::compune(m, _repeta->M);
}

// -- parametric mode, adding shapes --

void Editor::seteaza_parametric(bool da) {
    if (da == doc->parametric) return;
    memoreaza();
    doc->parametric = da;
    if (da && !doc->are_formule() && !doc->forme.isEmpty()) {
        QStringList noi;
        for (const FormaPtr& f : doc->forme)
            if (!e_copie(*f)) noi.append(f->nume);
        (void)_fa_parametric(noi, true);
        Q_EMIT mesaj(limbi::tr("Parametric: the drawing now has W x H, and shapes are linked to "
                               "the shape around them."));
    } else if (da) {
        Q_EMIT mesaj(limbi::tr("Parametric: new shapes link themselves to the shape around them."));
    } else {
        Q_EMIT mesaj(limbi::tr(
            "Free drawing: new shapes no longer link themselves. Existing formulas stay."));
    }
    recalculeaza();
}

QStringList Editor::_fa_parametric(QStringList noi, bool contur) {
    if (contur) {
        FormaPtr ales;
        double arie_max = -1;
        for (const QString& n : noi) {
            FormaPtr f = doc->forma_ptr(n);
            if (!f || (f->tip != DREPTUNGHI && f->tip != POLILINIE) || !_e_inchisa(*f)) continue;
            const double a = _arie(calc->cutii.value(n));
            if (a > arie_max) {
                arie_max = a;
                ales = f;
            }
        }
        const model::MultimeNume folosite = doc->nume_folosite();
        if (ales && !folosite.contains(QStringLiteral("L")) &&
            !folosite.contains(QStringLiteral("H"))) {
            const calcul::Cutie c = calc->cutii.value(ales->nume);
            doc->variabile.append({QStringLiteral("L"), formule::fmt(c[2] - c[0])});
            doc->variabile.append({QStringLiteral("H"), formule::fmt(c[3] - c[1])});
            ales->campuri.seteaza(QStringLiteral("w"), QStringLiteral("L"));
            ales->campuri.seteaza(QStringLiteral("h"), QStringLiteral("H"));
            const QString contur_nume = QStringLiteral("Contur");
            if (!doc->forma(contur_nume)) {
                const QString vechi = ales->nume;
                doc->redenumeste(vechi, contur_nume);
                for (QString& n : noi)
                    if (n == vechi) n = contur_nume;
                // The selection names shapes: it follows the rename.
                for (QString& n : selectie)
                    if (n == vechi) n = contur_nume;
            }
            recalculeaza();
        }
    }
    (void)_blocheaza_auto(noi, true);
    recalculeaza();
    return noi;
}

FormaPtr Editor::adauga_forma(FormaPtr f, bool automat) {
    static const QSet<QString> fara_umplere{QStringLiteral("linie"), QStringLiteral("arc"),
                                            QStringLiteral("text"), QStringLiteral("cota")};
    memoreaza();
    if (f->layer.isEmpty()) f->layer = layer_curent;
    if (!f->umplere && !fara_umplere.contains(f->tip)) f->umplere = umplere_implicita;
    if (!f->culoare) f->culoare = culoare_implicita;
    doc->adauga(f);
    recalculeaza(QSet<QString>{f->nume}, false);
    if (automat && doc->parametric && _blocheaza_auto({f->nume}, true) > 0) recalculeaza();
    selecteaza({f->nume});
    return f;
}

FormaPtr Editor::adauga_generata(const QString& fel, double cx, double cy, double r,
                                 const DictOrdonat<QString, double>& extra) {
    DictOrdonat<QString, double> p;
    for (const auto& [k, v] : generatoare::implicite(fel))
        p.seteaza(k, formule::numar_simplu(v).value_or(0.0));
    for (const auto& [k, v] : extra)
        p.seteaza(k, v);
    auto valori = [&p] {
        ValoriEvaluate v;
        for (const auto& [k, x] : p)
            v.insert(k, x);
        return v;
    };
    if (r > 1e-9)
        for (const auto& [k, v] : generatoare::din_raza(fel, valori(), r))
            p.seteaza(k, v);
    model::Campuri campuri;
    for (const auto& [k, v] : p)
        campuri.seteaza(k, formule::fmt(v));
    const generatoare::Contur contur = generatoare::varfuri(fel, valori());
    ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const geometrie::Cutie c =
        geometrie::cutie(POLILINIE, origine, contur.puncte, true, {}, contur.inele);
    campuri.seteaza(QStringLiteral("x"), formule::fmt(cx + c[0]));
    campuri.seteaza(QStringLiteral("y"), formule::fmt(cy + c[1]));
    campuri.seteaza(QStringLiteral("w"), QStringLiteral("0"));
    campuri.seteaza(QStringLiteral("h"), QStringLiteral("0"));
    auto f = std::make_shared<Forma>(QString(), POLILINIE, layer_curent, campuri, fel);
    f->inchisa = true;
    return adauga_forma(f, false);
}

// ---- end of references, locking, parametric mode, adding shapes, moves, rotation ----

} // namespace editor
