/*
 * Brings drawings, vector files, clipboard shapes and pictures into the editor, and handles its
 * layers and background images. Long work is split in two: one function reads and calculates into
 * a bundle of its own (Deschis, Importat or Trasate), and a second one takes the finished list and
 * pass into `doc` and `calc`. A bundle prepared for adding shapes holds only while the open
 * drawing and its pass are those it was made from; otherwise the shapes go in through an ordinary
 * step. Undoable edits call memoreaza before they touch the document, and input that can fail is
 * read and checked before that.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "calcul/calcul_paralel.h"
#include "editor/reguli.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "model/oprire_citire.h"
#include "model/poze.h"
#include "operatii/operatii.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

namespace editor {

using model::Forma;
using model::FormaPtr;
using model::Intrare;
using model::Json;
using namespace intern;

// Files, clipboard, import, layers, pictures

namespace {

// The view's tables made on the worker stand for the one refresh `pas`
// runs, and for nothing after it.
template <class F>
void cu_vedere(std::shared_ptr<VederePregatita>& gata, std::shared_ptr<VederePregatita> v,
               F&& pas) {
    // The guard clears the tables on each way out, also when `pas` throws, so a later refresh
    // cannot pick up a view made for another pass.
    gata = std::move(v);
    const auto uitat = qScopeGuard([&gata] { gata.reset(); });
    pas();
}

// Declared noreturn so that callers can go straight on to use the reader after the check. The
// message shows the file name without its folders.
[[noreturn]] void fara_cititor(const QString& cale) {
    throw model::EroareFisier(
        limbi::tr("{name}: files of this kind cannot be read in this version.",
                  {{"name", QFileInfo(cale).fileName()}}));
}

// The suffix that chooses the reader: from the last dot of the file name, lower case.
QString sufix(const QString& cale) {
    // Folders are cut off first, so a dot in a folder name does not count: "/a.b/Plan.v2.DXF"
    // gives ".dxf" and "/a.b/Plan" gives an empty suffix.
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype i = nume.lastIndexOf(u'.');
    return i < 0 ? QString() : nume.mid(i).toLower();
}

// Any failure of a drawing read from outside reaches the caller as a file error.
template <class F> auto ca_eroare_fisier(F&& f) {
    // The program's own errors pass unchanged and keep their precise message. Other standard
    // exceptions, such as a JSON value of the wrong type, become the general one.
    try {
        return f();
    } catch (const Eroare&) {
        throw;
    } catch (const std::exception&) {
        throw model::EroareFisier(limbi::tr("The file is not a drawing."));
    }
}

// readAll cannot report a failure through its result, so the error state is checked after it;
// otherwise a file cut short by a read error would be parsed as if it were whole.
QByteArray citeste_octeti(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw model::EroareFisier(f.errorString());
    QByteArray date = f.readAll();
    if (f.error() != QFileDevice::NoError) throw model::EroareFisier(f.errorString());
    return date;
}

// The bytes are read outside the wrapper, which covers only the parsing, so a file that cannot be
// opened is reported with the system's reason.
model::DateDocument citeste_date(const QString& cale) {
    const QByteArray date = citeste_octeti(cale);
    return ca_eroare_fisier(
        [&] { return model::DateDocument::din_fisier(model::citeste_json(date)); });
}

std::shared_ptr<model::Document> document_din(const model::DateDocument& d) {
    return ca_eroare_fisier(
        [&] { return std::make_shared<model::Document>(model::Document::from_dict(d)); });
}

// True when the whole name consists of letters, digits and underscores, in any script: "D1"
// passes, "D-1" and an empty name do not. Using \z instead of $ also refuses a name with a line
// break at its end. _numeste_copii picks its way of renaming by this.
bool nume_simplu(const QString& n) {
    static const QRegularExpression r(QStringLiteral(R"(\A\w+\z)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r.match(n).hasMatch();
}

// Every drawing from outside passes here before it reaches the editor: a
// text past the limit is refused as the drawing file refuses it.
template <class L> void verifica_texte(const L& forme) {
    for (const FormaPtr& f : forme)
        model::verifica_text(*f);
}

// The clipboard exists only in a GUI application. Under a plain QCoreApplication, or with none at
// all, the cast gives null and the callers do without the system clipboard.
QClipboard* clipboard_sistem() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

// Natural size of a picture in mm, from its stored resolution (96 dpi when
// none): a picture read scaled down stands for the size it is stored at.
std::pair<double, double> marime_naturala(const QByteArray& date) {
    const std::optional<poze::Citita> c = date.isEmpty() ? std::nullopt : poze::citeste(date);
    if (!c) throw model::EroareFisier(limbi::tr("not an image"));
    // Resolution is in dots per metre, and 96 dpi is about 3780 of them. A picture of 1890 x 945
    // pixels without a resolution gives 1890 / 3780 * 1000 = 500 mm in width.
    const double r = c->dpm > 0 ? c->dpm : 3780.0;
    const double w = c->marime.width() / r * 1000.0;
    // The height follows from the width and the pixel ratio, so the picture is never distorted:
    // 500 * 945 / 1890 = 250 mm. The lower bound of 1 keeps a zero width from being divided by.
    const double h = w * c->marime.height() / std::max(c->marime.width(), 1);
    return {w, h};
}

// A picture file's bytes.
QByteArray citeste_tot(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw model::EroareFisier(
            limbi::tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    // A picture too large is told before its whole file is read.
    poze::refuza_dupa_antet(f);
    QByteArray date = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw model::EroareFisier(
            limbi::tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    return date;
}

// A DXF, PDF, SVG or EPS read by its reader into `d`; or, from a PDF, SVG or
// EPS an export wrote, the drawing with formulas it carries, `d` left alone.
struct CititVector {
    // What the reader added and skipped; it stays empty when `ascuns` is set.
    Editor::RezultatImport r;
    bool dxf = false;
    std::optional<model::DateDocument> ascuns;
};
// The suffix decides first: a .dxf goes to its own reader and is not searched for a carried
// drawing. For the other kinds the carried drawing is looked for before the outlines are read,
// since it still has its formulas. `info` is passed on for a DXF only.
CititVector citeste_vector_in(const QString& cale, model::Document& d, const QString& unitati,
                              model::Json* info) {
    const Editor::Cititori& c = Editor::cititori();
    CititVector v;
    if (sufix(cale) == QStringLiteral(".dxf")) {
        if (!c.dxf) fara_cititor(cale);
        v.dxf = true;
        v.r = c.dxf(cale, d, unitati, info);
        return v;
    }
    // An unset `desen_ascuns` reader counts the same as a file that carries no drawing, so the
    // outlines are then read as usual.
    if (std::optional<model::Json> ascuns = c.desen_ascuns ? c.desen_ascuns(cale) : std::nullopt) {
        v.ascuns =
            ca_eroare_fisier([&] { return model::DateDocument::din_json(std::move(*ascuns)); });
        return v;
    }
    if (!c.vector) fara_cititor(cale);
    v.r = c.vector(cale, d);
    return v;
}

} // namespace

// One table for the whole process, created on first use and handed out by reference so that
// readers can be set in it. An entry left empty means that kind of file is refused with a message,
// or for `desen_ascuns` passed over.
Editor::Cititori& Editor::cititori() {
    static Cititori c;
    return c;
}

// ---- new, open, save ----

void Editor::nou() {
    // A new drawing takes the same way as an opened one, so history, selection and path are reset
    // alike.
    _incarca(std::make_shared<model::Document>(), std::nullopt);
}

// Swaps in another document and resets what belonged to the former one. With `gol` the current
// layer and the pass are left to the caller, as _ia_citit does for vector files. With `gata` the
// pass made beforehand is taken in instead of calculating one here.
void Editor::_incarca(std::shared_ptr<model::Document> d, const std::optional<QString>& cale_noua,
                      bool gol, Deschis* gata) {
    doc = std::move(d);
    ++numar_document;
    // A shape of the drawing before may share a name and a record with one
    // of this drawing, never its results.
    _pas_nou = true;
    cale = cale_noua;
    modificat = false;
    // The saved snapshot is dropped and the flag raised; salveaza does the reverse, storing a
    // snapshot and lowering the flag.
    _salvat.reset();
    _salvat_de_luat = true;
    _undo.clear();
    _redo.clear();
    // The selection is a list of names, so it must be empty before the pass: an old name could
    // match an unrelated shape of the new drawing.
    selectie.clear();
    _repeta.reset();
    if (!gol) {
        if (!doc->layere.isEmpty()) layer_curent = doc->layere.first().nume;
        gata ? _ia_pasul(*gata) : recalculeaza();
    }
    Q_EMIT selectie_schimbata();
}

// Reads and takes in at one go on the calling thread. Without a progress callback nothing asks the
// reading to stop, so the optional is used directly.
void Editor::deschide(const QString& cale_fisier) {
    deschide_citit(cale_fisier, *citeste(cale_fisier, unitati_import, {}));
}

// Whatever is neither .dxf nor among the vector suffixes counts as a drawing file, also a name
// without a suffix. A file of a foreign kind therefore fails while it is parsed, not here.
bool Editor::e_fisier_desen(const QString& cale_fisier) {
    const QString s = sufix(cale_fisier);
    return s != QStringLiteral(".dxf") && !VECTORI().contains(s);
}

// Reads a file and prepares all the window needs, without touching the open drawing. An empty
// result means that `progres` returned false; a file that cannot be read throws instead. The part
// up to CITIRE is the reading, the rest the preparation.
std::optional<Editor::Deschis> Editor::citeste(const QString& cale_fisier, const QString& unitati,
                                               const std::function<bool(double)>& progres) {
    // A reader that tells no share shows work going on.
    const auto spune = [&progres](double f) { return !progres || progres(f); };
    Deschis d;
    if (e_fisier_desen(cale_fisier)) {
        // The reading's own share is scaled into the first CITIRE part of the line: 0.5 becomes
        // half of CITIRE. A negative share stands for "unknown" and must pass unscaled.
        std::optional<std::shared_ptr<model::Document>> doc = _citeste_desen(
            cale_fisier, [&spune](double f) { return spune(f < 0 ? f : CITIRE * f); });
        if (!doc) return std::nullopt;
        d.doc = std::move(*doc);
    } else {
        if (!spune(-1.0)) return std::nullopt;
        // The readers ask now and then whether to go on.
        try {
            // The guard lets a reader ask through `spune` while it works. A refusal comes back as
            // CitireOprita, which is turned into the empty result here, so stopping is not
            // reported as a damaged file.
            const model::PazaCitire paza([&spune] { return spune(-1.0); });
            d = _citeste_vector(cale_fisier, unitati);
        } catch (const model::CitireOprita&) {
            return std::nullopt;
        }
    }
    if (!spune(CITIRE)) return std::nullopt;
    if (!_pregateste(d, [&spune] { return spune(CITIRE); })) return std::nullopt;
    if (!spune(1.0)) return std::nullopt;
    return d;
}

std::optional<std::shared_ptr<model::Document>>
Editor::_citeste_desen(const QString& cale_fisier, const std::function<bool(double)>& progres) {
    // The bytes count as the first 0.05 of the work and parsing as the other 0.95, so a parser
    // halfway through reports 0.05 + 0.475 = 0.525.
    const QByteArray date = citeste_octeti(cale_fisier);
    if (progres && !progres(0.05)) return std::nullopt;
    std::optional<model::Document> d = ca_eroare_fisier([&] {
        return model::citeste_text(
            date, [&progres](double f) { return !progres || progres(0.05 + 0.95 * f); });
    });
    if (!d) return std::nullopt;
    return std::make_shared<model::Document>(std::move(*d));
}

Editor::Deschis Editor::_citeste_vector(const QString& cale_fisier, const QString& unitati) {
    // Readers fill a drawing of their own: one that fails leaves this one as it was.
    Deschis v;
    v.vector = true;
    // Starts with an explicitly empty list of layers, so that the layers found afterwards are
    // those the file brought.
    v.doc = std::make_shared<model::Document>(QList<model::Layer>{});
    model::Json info = model::Json::object();
    CititVector c = citeste_vector_in(cale_fisier, *v.doc, unitati, &info);
    v.dxf = c.dxf;
    v.r = std::move(c.r);
    if (c.ascuns) {
        v.ascuns = true;
        // The carried drawing takes the place of the whole document made for the reader; its texts
        // are still checked below like those of a vector file.
        v.doc = document_din(*c.ascuns);
    }
    verifica_texte(v.doc->forme);
    // _ia_citit takes the first layer as the current one, so a vector file that brings no layers
    // must be given one.
    if (!v.ascuns && v.doc->layere.isEmpty()) v.doc->asigura_layer(QStringLiteral("CONTUR"));
    return v;
}

bool Editor::_pregateste(Deschis& d, const std::function<bool()>& continua) {
    // What the window's first recalculation of the drawing would do: the
    // copies of its rules, then a pass from nothing.
    model::Document& document = *d.doc;
    // The copies have to exist before the pass below reads the document. Errors of the rules are
    // kept, because _ia_pasul hands them on with the pass.
    if (reguli::are_reguli(document)) d.erori_reguli = reguli::regenereaza(document);
    // The pass refers to its document, so its deleter holds a share of it. Whoever lets go of the
    // pass last, the document is still there until elibereaza has taken both.
    std::shared_ptr<const model::Document> tine = d.doc;
    d.pas = std::shared_ptr<calcul::Calcul>(
        new calcul::Calcul(document, nullptr), [tine](calcul::Calcul* p) mutable {
            calcul::elibereaza(std::unique_ptr<calcul::Calcul>(p), std::move(tine));
        });
    // The first snapshot would make every entry on the window's thread.
    d.intrari.reserve(document.forme.size());
    for (const FormaPtr& f : document.forme) {
        // Asks whether to go on just before the 4096th entry and then once more for each further
        // 4096, since asking at each shape would cost more than it tells. A smaller drawing is not
        // asked here at all.
        if (d.intrari.size() % 4096 == 4095 && !continua()) return false;
        // Copies made by a rule get no entry of their own; they are made again from the rule's
        // source.
        if (!e_copie(*f)) d.intrari.append(f->to_dict_memo());
    }
    return true;
}

void Editor::deschide_citit(const QString& cale_fisier, Deschis citit) {
    // The callback runs once, so the bundle can be moved out of it.
    _cu_revenire(cale_fisier, [&] { _ia_citit(cale_fisier, std::move(citit)); });
}

void Editor::_cu_revenire(const QString& cale_fisier, const std::function<void()>& deschide) {
    // A drawing that reads but whose first pass fails (a damaged file) must
    // leave the open drawing, its history and its pass as they were: the pass
    // reads its document by pointer.
    auto doc_vechi = doc;
    auto cale_veche = cale;
    const bool modificat_vechi = modificat;
    auto salvat_vechi = _salvat;
    const bool de_luat_vechi = _salvat_de_luat;
    auto undo_vechi = _undo;
    auto redo_vechi = _redo;
    auto selectie_veche = selectie;
    auto repeta_vechi = _repeta;
    const QString layer_vechi = layer_curent;
    try {
        deschide();
    } catch (...) {
        // Remembered before the rollback to tell whether the load had got as far as swapping the
        // document. Only then can listeners have heard of an empty selection that is now undone.
        const auto doc_nou = doc;
        doc = std::move(doc_vechi);
        cale = std::move(cale_veche);
        modificat = modificat_vechi;
        _salvat = std::move(salvat_vechi);
        _salvat_de_luat = de_luat_vechi;
        _undo = std::move(undo_vechi);
        _redo = std::move(redo_vechi);
        selectie = std::move(selectie_veche);
        _repeta = std::move(repeta_vechi);
        layer_curent = layer_vechi;
        _pas_nou = false;
        // Imported drawings told of their empty selection before their pass.
        if (doc_nou && doc_nou != doc &&
            (sufix(cale_fisier) == QStringLiteral(".dxf") ||
             VECTORI().contains(sufix(cale_fisier))))
            Q_EMIT selectie_schimbata();
        // The state is back, but the caller still has to learn why the file did not open.
        throw;
    }
}

// Takes a read file in as the open drawing. A native or carried drawing is loaded like any other;
// a plain vector file also needs a current layer and a report of what was skipped.
void Editor::_ia_citit(const QString& cale_fisier, Deschis d) {
    if (!d.vector || d.ascuns) {
        // Only a native file gives its path to the drawing. One carried in a PDF, SVG or EPS opens
        // without a path, so `cale` does not point at the export it came from.
        _incarca(d.doc, d.vector ? std::nullopt : std::optional<QString>(cale_fisier), false, &d);
        if (d.ascuns)
            Q_EMIT mesaj(limbi::tr("{name}: drawing with formulas from file. Save writes a .quilv.",
                                   {{"name", QFileInfo(cale_fisier).fileName()}}));
        return;
    }
    // Loaded with `gol`, because the current layer must be set between the swap of the document
    // and the taking of the pass.
    _incarca(d.doc, std::nullopt, true);
    if (!d.dxf) layer_curent = doc->layere.first().nume;
    _ia_pasul(d);
    if (!d.dxf) Q_EMIT selectie_schimbata();
    // Cleared once more after the pass, so that opening a file does not by itself count as a
    // change.
    modificat = false;
    _spune_sarite(d.r.sarite, d.r.noi.size(), false);
}

// Uses up the bundle: pass, entries and view are moved out of it. The entries are stamped `_gen +
// 1` because they are stored before _dupa_pas runs; _importa_pregatit stores its own after the
// recalculation and uses `_gen` as it stands.
void Editor::_ia_pasul(Deschis& d) {
    calc = std::move(d.pas);
    _pas_nou = false;
    // The entries stand for the shapes as the pass read them: the next
    // snapshot takes them as they are.
    _stare_forme = CacheStare{_gen + 1, doc, doc->forme.size(), std::move(d.intrari)};
    // The rules' errors go into the pass after the view was made.
    cu_vedere(vedere_gata, d.erori_reguli.empty() ? std::move(d.vedere) : nullptr,
              [&] { _dupa_pas(d.erori_reguli); });
}

void Editor::salveaza(const QString& cale_fisier) {
    // Written first: when this throws, path, saved snapshot and the modified flag still describe
    // the file saved before.
    model::scrie_fisier(*doc, cale_fisier);
    cale = cale_fisier;
    modificat = false;
    _salvat = stare();
    _salvat_de_luat = false;
}

// ---- clipboard ----

struct Editor::Plasare {
    // New shapes and their new names, matched by index. _numeste_copii fills both and
    // _aseaza_copii puts them into the drawing.
    QList<FormaPtr> forme;
    QStringList nume;
};

// Copies the selection as data, not as pointers, so later edits do not change what gets pasted.
// The bytes of the pictures used go along, since a paste may land in a drawing that does not have
// them. With nothing selected the clipboard ends up empty.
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
        // The layout _clipboard_sistem reads back: "forme" is a list of shape records, "poze" an
        // object from picture key to its stored bytes.
        Json o = Json::object();
        o["forme"] = Json::array();
        for (const Json& r : _clipboard)
            o["forme"].push_back(r);
        Json p = Json::object();
        for (const auto& [k, v] : poze)
            p[u8(k)] = v.toStdString();
        o["poze"] = std::move(p);
        // The clipboard takes ownership of the data in setMimeData, so it is not deleted here.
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
    // Shapes are built and named before memoreaza: a record that cannot be read throws while
    // drawing and history are still unchanged.
    auto p = _pregateste_copii(date);
    memoreaza();
    // The pictures go in before the shapes that show them. A key the drawing already has keeps its
    // own bytes.
    for (const auto& [k, v] : poze)
        if (!doc->poze.contine(k)) doc->poze.seteaza(k, v);
    _aseaza_copii(*p, dx, dy);
}

// Returns nothing when the clipboard holds no shapes in this format or cannot be read, and
// insereaza then uses the editor's own copy. A readable record with an empty list is a valid
// answer: it replaces that copy, and nothing is pasted.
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
            // One entry of the wrong kind refuses the whole record, so that a paste is never
            // partial.
            if (!f.is_object()) return std::nullopt;
            r.first.append(f);
        }
        // The pictures are optional; a record without them still gives its shapes.
        if (auto it = o.find("poze"); it != o.end())
            for (auto p = it->begin(); p != it->end(); ++p)
                r.second.seteaza(QString::fromStdString(p.key()),
                                 QByteArray::fromStdString(p->get<std::string>()));
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Duplicates the selection at zero offset. The clipboard is not involved, so what was copied
// earlier can still be pasted.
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

// Each record becomes a shape of its own, and one bad record throws before any of them reaches the
// drawing.
std::shared_ptr<Editor::Plasare> Editor::_pregateste_copii(const QList<Json>& date) {
    QList<FormaPtr> forme;
    for (const Json& r : date)
        forme.append(ca_eroare_fisier([&] { return Forma::from_dict(r); }));
    return _pregateste_copii(std::move(forme));
}

std::shared_ptr<Editor::Plasare> Editor::_pregateste_copii(QList<FormaPtr> forme) {
    // Names are chosen against all those the drawing uses at this moment, so the result should be
    // placed before anything else is added.
    return _numeste_copii(std::move(forme), doc->nume_folosite());
}

// Gives the shapes free names and makes the references among them follow. With D1 and D2 taken, a
// pasted D1 and D2 might become D3 and D4, and a formula D1.x inside the second then reads D3.x.
// References to shapes outside the set are not in the map and keep pointing at the old ones.
std::shared_ptr<Editor::Plasare> Editor::_numeste_copii(QList<FormaPtr> forme,
                                                        model::MultimeNume folosite) {
    auto p = std::make_shared<Plasare>();
    p->forme = std::move(forme);
    DictOrdonat<QString, QString> harta;
    for (const FormaPtr& f : p->forme) {
        // A picture is stored as a rectangle but named with I, as adauga_poza does; the others
        // take the letter of their type.
        const QString prefix =
            are(f->imagine) ? QStringLiteral("I") : model::TIPURI().gaseste(f->tip)->litera;
        const QString n = model::Document::nume_nou(prefix, folosite);
        // Each new name joins the used ones at once, or two copies of the same type would get the
        // same name.
        folosite.insert(n);
        // An empty name cannot be referred to; a repeated one only by its last shape.
        if (!f->nume.isEmpty()) harta.seteaza(f->nume, n);
        p->nume.append(n);
    }
    const bool simplu =
        std::all_of(harta.begin(), harta.end(), [](const auto& e) { return nume_simplu(e.first); });
    // Plain names are replaced together in one go from a table, so no result is renamed a second
    // time.
    if (simplu) {
        QHash<QString, QString> h;
        for (const auto& [v, n] : harta)
            h.insert(v, n);
        for (const FormaPtr& f : p->forme)
            model::redenumeste_in_forma_mult(*f, h);
    } else {
        // Here names are replaced one after another, which could chain: with A to B and B to C, a
        // reference to A would end as C. The first round therefore goes to marked names such as
        // __tmp_B, and the second takes the mark off.
        const QString tmp = QStringLiteral("__tmp_");
        for (const FormaPtr& f : p->forme)
            for (const auto& [v, n] : harta)
                model::redenumeste_in_forma(*f, v, tmp + n);
        for (const FormaPtr& f : p->forme)
            for (const auto& [v, n] : harta)
                model::redenumeste_in_forma(*f, tmp + n, n);
    }
    // A shape's own name is set by position at the end, because shapes with an empty or repeated
    // old name cannot be told apart through the map.
    for (qsizetype i = 0; i < p->forme.size(); ++i)
        p->forme[i]->nume = p->nume[i];
    return p;
}

// Puts named shapes into the drawing: fresh groups and rule ids, the layers they need, a pass, the
// move and the selection. It records no step itself; insereaza and _contopeste do that before they
// call it.
void Editor::_aseaza_copii(Plasare& p, double dx, double dy) {
    QSet<QString> grupuri;
    for (const FormaPtr& f : doc->forme)
        if (are(f->grup)) grupuri.insert(*f->grup);
    QHash<QString, QString> harta_grup;
    QHash<QString, QString> harta_regula;
    std::optional<QString> regula_fara_id;
    for (const FormaPtr& f : p.forme) {
        if (are(f->grup)) {
            // Copies from one group stay together but apart from the originals. With G1 and G2 in
            // use, copies of G1 all go to G3; a second copied group then gets G4, because G3 is
            // counted as used.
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
            // Ids are compared as text, so a number and the same number written as text count as
            // one rule.
            if (id != r.end() && !id->is_null()) vechi = model::ca_text(*id);
            QString nou;
            if (vechi) {
                auto it = harta_regula.find(*vechi);
                // _id_regula looks for free ids among the shapes of the drawing. This works for
                // several rules in a row because each shape is appended at the end of its turn,
                // before the next id is asked for.
                if (it == harta_regula.end()) it = harta_regula.insert(*vechi, _id_regula());
                nou = *it;
            } else {
                // Rules that came without an id all share one new id, made when the first of them
                // turns up.
                if (!regula_fara_id) regula_fara_id = _id_regula();
                nou = *regula_fara_id;
            }
            r["id"] = u8(nou);
        }
        doc->asigura_layer(f->layer);
        doc->forme.append(f);
    }
    // With copy rules in the drawing, old or just pasted, the copies may change too, so the pass
    // is not narrowed to the new names.
    if (reguli::are_reguli(*doc))
        recalculeaza(std::nullopt, false);
    else
        recalculeaza(set_din(p.nume), false);
    // The move comes after the pass, and a zero offset skips it.
    if (dx != 0.0 || dy != 0.0) (void)muta(originale(p.nume), dx, dy);
    selecteaza(p.nume);
}

// Gives the lowest free rule id: with R1 and R3 in use it returns R2. Rules without an id are not
// counted.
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

// Builds one message from two optional parts. Without `n` only the skipped kinds are told, and
// when both parts are empty no message is sent.
void Editor::_spune_sarite(const DictOrdonat<QString, int>& sarite, std::optional<qsizetype> n,
                           bool cote) {
    QString m;
    if (n == 1)
        m = cote ? limbi::tr("1 shape imported, with dimensions locked to the shape around it. ")
                 : limbi::tr("1 shape imported. ");
    else if (n)
        m = cote ? limbi::tr("{n} shapes imported, with dimensions locked to the shape around "
                             "them. ",
                             {{"n", *n}})
                 : limbi::tr("{n} shapes imported. ", {{"n", *n}});
    if (!sarite.empty()) {
        QStringList l;
        // Gives entries such as "HATCH x 3", joined by commas in the order of the table.
        for (const auto& [fel, k] : sarite)
            l.append(fel + QStringLiteral(" x ") + QString::number(k));
        m += limbi::tr("Skipped (cannot be edited here): ") + l.join(QStringLiteral(", "));
    }
    if (!m.isEmpty()) Q_EMIT mesaj(m);
}

// ---- import and merge ----

QStringList Editor::importa(const QString& cale_fisier) {
    return importa_citit(*citeste_import(cale_fisier, pentru_import(), {}));
}

// Makes what a reader needs to work away from the open drawing: a document with the same layers
// and the names in use, but no shapes.
Editor::Importat Editor::pentru_import() const {
    Importat i;
    i.doc = std::make_shared<model::Document>(doc->layere);
    i.layere = doc->layere.size();
    i.unitati = unitati_import;
    // The names in use are all a reader asks of the shapes: held as
    // variables, which the stand-in's own names are counted with.
    for (const FormaPtr& f : doc->forme)
        i.doc->variabile.append({f->nume, QString()});
    for (const model::Variabila& v : doc->variabile)
        i.doc->variabile.append({v.nume, QString()});
    i.parametric = doc->parametric;
    // When the drawing cannot be prepared for, `pregatit` stays empty and importa_citit takes the
    // ordinary way.
    if (std::optional<Trasate> t = pregatire())
        i.pregatit = std::make_shared<Trasate>(std::move(*t));
    return i;
}

std::optional<Editor::Importat> Editor::citeste_import(const QString& cale_fisier, Importat i,
                                                       const std::function<bool(double)>& progres) {
    const auto mai_departe = [&progres](double f) { return !progres || progres(f); };
    // The readers tell no share: the line shows that work goes on.
    if (!mai_departe(-1.0)) return std::nullopt;
    std::optional<model::DateDocument> desen;
    if (!e_fisier_desen(cale_fisier)) {
        CititVector c;
        try {
            const model::PazaCitire paza([&mai_departe] { return mai_departe(-1.0); });
            c = citeste_vector_in(cale_fisier, *i.doc, i.unitati, &i.info);
        } catch (const model::CitireOprita&) {
            return std::nullopt;
        }
        i.dxf = c.dxf;
        i.r = std::move(c.r);
        desen = std::move(c.ascuns);
    } else {
        desen = citeste_date(cale_fisier);
    }
    if (!mai_departe(0.8)) return std::nullopt;
    if (desen) {
        i.desen = true;
        _citeste_contopire(*desen, i);
    } else {
        i.forme = i.doc->forme.lista();
    }
    verifica_texte(i.forme);
    if (!mai_departe(0.9)) return std::nullopt;
    // A prepared pass fits only when the window's step merely adds layers and shapes. New
    // variables, groups, pictures or rules change more than that, and a DXF in a parametric
    // drawing is reworked by _fa_parametric afterwards.
    if ((i.desen && !_contopire_simpla(i)) || (!i.desen && i.dxf && i.parametric))
        i.pregatit.reset();
    if (i.pregatit) {
        Trasate& t = *i.pregatit;
        if (i.desen) {
            // Named and placed as the window's merge would: the names in
            // use are the stand-in's, the layers the drawing's copy.
            auto p = _numeste_copii(std::move(i.forme), i.doc->nume_folosite());
            i.forme = std::move(p->forme);
            for (const model::Layer& l : i.layere_desen)
                if (!t.doc->layer(l.nume)) t.doc->asigura_layer(l.nume).culoare = l.culoare;
            for (const FormaPtr& f : i.forme)
                t.doc->asigura_layer(f->layer);
        } else {
            // Named by the reader already; the layers the file brought come
            // after the drawing's, as the window's step appends them.
            for (qsizetype k = i.layere; k < i.doc->layere.size(); ++k)
                t.doc->layere.append(i.doc->layere[k]);
        }
        t.forme = i.forme;
        _pregateste_pas(t, [&mai_departe] { return mai_departe(0.9); });
        // _pregateste_pas returns early without a word when it is stopped, so the question is put
        // again here.
        if (!mai_departe(0.95)) return std::nullopt;
    }
    return i;
}

// Tells whether a merge comes down to adding shapes and layers. Variables must all have names
// already in use, as _contopeste does not add those; groups and rules would need new ids, and
// pictures would have to be brought along.
bool Editor::_contopire_simpla(const Importat& i) {
    const model::MultimeNume folosite = i.doc->nume_folosite();
    return std::all_of(i.variabile.cbegin(), i.variabile.cend(),
                       [&](const model::Variabila& v) { return folosite.contains(v.nume); }) &&
           std::none_of(i.forme.cbegin(), i.forme.cend(), [](const FormaPtr& f) {
               return are(f->grup) || are(f->imagine) || are_regula(*f);
           });
}

QStringList Editor::importa_citit(Importat i, const std::function<void()>& intre) {
    // The conditions are checked again because the window was free while the file was read. The
    // layer count must be the same, since new layers are taken by index, and a drawing turned
    // parametric meanwhile needs the longer way for a DXF.
    if (i.pregatit && i.pregatit->pas && !i.forme.isEmpty() && _pregatit_valabil(*i.pregatit) &&
        doc->layere.size() == i.layere && (i.desen || !i.dxf || !doc->parametric))
        return _importa_pregatit(i, intre);
    // Shapes the reader named are named anew, their references following.
    if (i.desen) return _contopeste(i);
    // Adds only the layers past the mark; those before it are copies of the drawing's own.
    const auto pune = [&i](model::Document& d) {
        for (qsizetype k = i.layere; k < i.doc->layere.size(); ++k)
            d.layere.append(i.doc->layere[k]);
        d.forme.append(i.forme);
        return i.r;
    };
    if (!i.dxf)
        return _importa_in_desen(pune, [&](const RezultatImport& r) {
            recalculeaza();
            selecteaza(r.noi);
            _spune_importate(i, r.noi.size());
        });
    QStringList noi;
    _importa_in_desen(pune, [&](const RezultatImport& r) {
        recalculeaza();
        // In a parametric drawing the names to select are those _fa_parametric returns, not those
        // of the reader, and the message counts them.
        noi = r.noi;
        if (doc->parametric) noi = _fa_parametric(noi, doc->variabile.isEmpty());
        selecteaza(noi);
        _spune_importate(i, noi.size());
    });
    return noi;
}

QStringList Editor::_importa_pregatit(Importat& i, const std::function<void()>& intre) {
    // The worker's pass read this very list with the new shapes: the
    // window's step only takes list and pass in.
    Trasate& t = *i.pregatit;
    const bool pus = _cu_restaurare([&] {
        Stare s = stare();
        // The entries are copied out before the snapshot moves into the history; they are joined
        // below with those of the new shapes.
        QList<Intrare> intrari = s.forme;
        memoreaza(std::move(s));
        // The panels of the selection the new one replaces are not built
        // anew for the drawing with the new shapes.
        selecteaza({});
        const model::Document& cu_layere = i.desen ? *t.doc : *i.doc;
        for (qsizetype k = i.layere; k < cu_layere.layere.size(); ++k)
            doc->layere.append(cu_layere.layere[k]);
        // The whole list is replaced by the one the pass was made over, so that document and pass
        // agree from the start.
        doc->forme.modifica() = t.doc->forme.lista();
        calc = t.pas;
        cu_vedere(vedere_gata, std::move(t.vedere),
                  [this] { recalculeaza(QSet<QString>{}, false); });
        // The worker may have stopped before it made an entry for each new shape. Only a complete
        // set is stored; entries and shapes are matched in number.
        if (t.intrari.size() == t.forme.size())
            _stare_forme = CacheStare{_gen, doc, doc->forme.size(), intrari + t.intrari};
    });
    // The step did not go through, so there are no new shapes to select or report.
    if (!pus) return {};
    // What reacts to the new shapes and what reacts to their selection
    // each take a turn of their own.
    if (intre) intre();
    if (i.desen) {
        QStringList alese;
        alese.reserve(t.forme.size());
        for (const FormaPtr& f : t.forme)
            alese.append(f->nume);
        selecteaza(alese);
        // Returns what the selection really holds after the call, as _contopeste does.
        return selectie;
    }
    selecteaza(i.r.noi);
    _spune_importate(i, i.r.noi.size());
    return i.r.noi;
}

void Editor::_spune_importate(const Importat& i, qsizetype n) {
    if (!i.dxf) {
        _spune_sarite(i.r.sarite, n, false);
        return;
    }
    _spune_sarite(i.r.sarite, n, doc->parametric);
    double k = 1.0;
    if (auto it = i.info.find("scara"); it != i.info.end() && it->is_number())
        k = it->get<double>();
    // The factor is told only when it changed something: 25.4, as from inches to mm, is reported,
    // while 1 or a rounding difference from it is not. A missing factor counts as 1.
    if (std::abs(k - 1.0) > 1e-12)
        Q_EMIT mesaj(n == 1 ? limbi::tr("1 shape imported, multiplied by {k} to come out in "
                                        "mm (File > Import units).",
                                        {{"k", formule::fmt(k)}})
                            : limbi::tr("{n} shapes imported, multiplied by {k} to come out "
                                        "in mm (File > Import units).",
                                        {{"n", n}, {"k", formule::fmt(k)}}));
}

// Runs the reader and what follows it as one step. The result is declared outside the callback
// because its names are returned after the step has closed.
QStringList
Editor::_importa_in_desen(const std::function<RezultatImport(model::Document&)>& citeste,
                          const std::function<void(const RezultatImport&)>& dupa) {
    // A reader that fails leaves drawing and history as they were.
    RezultatImport r;
    _cu_restaurare([&] {
        memoreaza();
        r = citeste(*doc);
        dupa(r);
    });
    return r.noi;
}

// Splits a drawing record into variables, layers, shapes and pictures in `i`. A missing or null
// list counts as empty, but one of the wrong kind refuses the whole file.
void Editor::_citeste_contopire(const model::DateDocument& d, Importat& i) {
    // Everything is read and checked before the first change.
    const Json& o = d.obiect;
    ca_eroare_fisier([&] {
        if (auto it = o.find("variabile"); it != o.end() && !it->is_null()) {
            if (!it->is_array())
                throw model::EroareFisier(
                    limbi::tr("The variables of the drawing are not a list."));
            for (const Json& p : *it) {
                // A variable is a pair such as ["L", "120"]; both parts are kept as text.
                if (!p.is_array() || p.size() != 2)
                    throw model::EroareFisier(
                        limbi::tr("A variable of the drawing is not a pair of name and value."));
                i.variabile.append({model::ca_text(p[0]), model::ca_text(p[1])});
            }
        }
        if (auto it = o.find("layere"); it != o.end() && !it->is_null()) {
            if (!it->is_array())
                throw model::EroareFisier(limbi::tr("The layers of the drawing are not a list."));
            for (const Json& x : *it) {
                auto n = x.is_object() ? x.find("nume") : x.end();
                if (!x.is_object() || n == x.end() || n->is_null())
                    throw model::EroareFisier(limbi::tr("A layer of the drawing has no name."));
                // Name and colour are the parts taken over from a layer; its other settings start
                // from their defaults.
                model::Layer l{model::ca_text(*n)};
                if (auto c = x.find("culoare"); c != x.end() && !c->is_null())
                    l.culoare = model::ca_text(*c);
                i.layere_desen.append(l);
            }
        }
        return 0;
    });
    for (const model::Intrare& e : d.forme)
        i.forme.append(ca_eroare_fisier([&] { return Forma::from_dict(*e); }));
    i.poze = d.poze;
}

// The ordinary merge, made on the window's thread. Naming comes before memoreaza, so a failure
// there leaves no step behind.
QStringList Editor::_contopeste(Importat& i) {
    auto p = _pregateste_copii(std::move(i.forme));

    memoreaza();
    // The open drawing has precedence: a variable whose name is already used by a shape or
    // variable is not added, and merged formulas that use the name read the existing value.
    const model::MultimeNume folosite = doc->nume_folosite();
    for (const model::Variabila& v : i.variabile)
        if (!folosite.contains(v.nume)) doc->variabile.append(v);
    // A layer that exists under the same name keeps its colour; the file's colour is given only to
    // layers added here.
    for (const model::Layer& l : i.layere_desen)
        if (!doc->layer(l.nume)) doc->asigura_layer(l.nume).culoare = l.culoare;
    // The pictures the merged shapes show come along, as with a paste.
    for (const FormaPtr& f : p->forme)
        if (are(f->imagine) && !doc->poze.contine(*f->imagine))
            if (const QByteArray* b = i.poze.gaseste(*f->imagine))
                doc->poze.seteaza(*f->imagine, *b);
    _aseaza_copii(*p, 0.0, 0.0);
    return selectie;
}

// ---- layers ----

QString Editor::adauga_layer() {
    memoreaza();
    // Takes the first free number: with LAYER1 and LAYER3 present the new one is LAYER2.
    int i = 1;
    while (doc->layer(QStringLiteral("LAYER%1").arg(i)))
        ++i;
    const QString n = QStringLiteral("LAYER%1").arg(i);
    doc->asigura_layer(n);
    layer_curent = n;
    recalculeaza();
    return n;
}

// Returns a text to show when the new name is refused. An empty result means that the layer was
// renamed or that there was nothing to do, as with an unchanged name or an unknown layer.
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
    // Operations stored under `cam` refer to layers by name, so they must follow too or they would
    // point at a layer that no longer exists. Entries of an unexpected form are left as they are.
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

// Shows or hides a layer without memoreaza and without a recalculation. Setting the state it
// already has does nothing and sends no signal.
void Editor::seteaza_layer_vizibil(const QString& nume, bool vizibil) {
    model::Layer* l = doc->layer(nume);
    if (!l || l->vizibil == vizibil) return;
    _fara_pas([&] { l->vizibil = vizibil; });
    _libere.clear();
    // Shapes on a hidden layer leave the selection, so that commands do not act on something out
    // of sight.
    if (!vizibil) _deselecteaza_layere({nume});
    Q_EMIT schimbat();
}

void Editor::seteaza_layere_vizibile(const DictOrdonat<QString, bool>& vizibile) {
    // Checked beforehand, so that a call with no effect neither clears `_libere` nor sends a
    // signal. Layers not named in the table keep their state.
    const bool schimbat_ceva =
        std::any_of(doc->layere.cbegin(), doc->layere.cend(), [&](const model::Layer& l) {
            const bool* v = vizibile.gaseste(l.nume);
            return v && l.vizibil != *v;
        });
    if (!schimbat_ceva) return;
    _fara_pas([&] {
        for (model::Layer& l : doc->layere)
            if (const bool* v = vizibile.gaseste(l.nume)) l.vizibil = *v;
    });
    _libere.clear();
    // Collects each hidden layer of the drawing, not just those hidden by this call.
    QSet<QString> ascunse;
    for (const model::Layer& l : doc->layere)
        if (!l.vizibil) ascunse.insert(l.nume);
    _deselecteaza_layere(ascunse);
    Q_EMIT schimbat();
}

void Editor::seteaza_layere_blocate(const QStringList& nume, bool blocat) {
    const QSet<QString> alese = set_din(nume);
    const bool schimbat_ceva =
        std::any_of(doc->layere.cbegin(), doc->layere.cend(), [&](const model::Layer& l) {
            return alese.contains(l.nume) && l.blocat != blocat;
        });
    if (!schimbat_ceva) return;
    _fara_pas([&] {
        for (model::Layer& l : doc->layere)
            if (alese.contains(l.nume)) l.blocat = blocat;
    });
    // Locking takes the shapes of the named layers out of the selection; unlocking leaves the
    // selection alone.
    if (blocat) _deselecteaza_layere(alese);
    Q_EMIT schimbat();
}

// A selected name is dropped only when its shape is found on one of these layers. A name without a
// shape in the document stays selected.
void Editor::_deselecteaza_layere(const QSet<QString>& layere) {
    QStringList sel;
    for (const QString& n : selectie) {
        const Forma* f = doc->forma(n);
        if (!f || !layere.contains(f->layer)) sel.append(n);
    }
    selecteaza(sel);
}

// The names come in stacking order, whatever the order of the layers asked for.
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

// Removes layers no shape is on and returns how many went. Nothing to remove means no step and 0.
int Editor::sterge_layere_goale() {
    QSet<QString> folosite;
    for (const FormaPtr& f : doc->forme)
        folosite.insert(f->layer);
    QSet<QString> goale;
    for (const model::Layer& l : doc->layere)
        if (!folosite.contains(l.nume)) goale.insert(l.nume);
    // When no layer is in use the first one is kept, because the drawing must not end up without
    // layers; the fallback just below relies on it.
    if (goale.size() == doc->layere.size() && !doc->layere.isEmpty())
        goale.remove(doc->layere.first().nume);
    if (goale.isEmpty()) return 0;
    memoreaza();
    const qsizetype inainte = doc->layere.size();
    doc->layere.removeIf([&](const model::Layer& l) { return goale.contains(l.nume); });
    // The current layer may be among those removed, and new shapes must not go to a layer that is
    // gone.
    if (!doc->layer(layer_curent)) layer_curent = doc->layere.first().nume;
    recalculeaza();
    return static_cast<int>(inainte - doc->layere.size());
}

// Returns the reason when the layer cannot go, and nothing on success. A layer with shapes is
// refused, and so is the last one left.
std::optional<QString> Editor::sterge_layer(const QString& nume) {
    const qsizetype n = forme_pe_layere({nume}).size();
    if (n == 1)
        return limbi::tr("Layer {name} has 1 shape. Move or delete it first.", {{"name", nume}});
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
    // The file is read and measured before the step is recorded, so a file that is no picture
    // leaves no trace in the history.
    const QByteArray date = citeste_tot(cale_fisier);
    const auto [w, h] = marime_naturala(date);
    const Punct2 c = centru.value_or(Punct2{0.0, 0.0});
    memoreaza();
    model::ImagineFundal im;
    const QString nume = QFileInfo(cale_fisier).fileName();
    // The picture is centred on the point: 500 x 250 mm around 0,0 starts at -250,-125. Its height
    // is not stored, only the ratio, here 0.5. "date" is null because the bytes are held apart, in
    // `im.date`.
    im.membri = Json{{"nume", u8(nume)}, {"date", nullptr}, {"x", c.x - w / 2},
                     {"y", c.y - h / 2}, {"w", w},          {"raport", h / w},
                     {"opacitate", 0.5}, {"blocata", true}, {"vizibila", true}};
    im.date = date.toBase64();
    doc->imagini.append(im);
    Q_EMIT schimbat();
    Q_EMIT mesaj(limbi::tr("Background image: {name}, {w} x {h} mm, locked. Background > "
                           "Two-Point Scale = give it the real size; Background > Image "
                           "Settings... = transparency, moving.",
                           {{"name", nume}, {"w", formule::fmt(w)}, {"h", formule::fmt(h)}}));
    return doc->imagini.size() - 1;
}

QString Editor::adauga_poza(const QByteArray& date, const QString& nume,
                            const std::optional<Punct2>& centru) {
    const auto [w, h] = marime_naturala(date);
    const Punct2 c = centru.value_or(Punct2{0.0, 0.0});
    memoreaza();
    // The picture is an ordinary rectangle whose fields are written as formula text, so moving,
    // resizing and typing a size work on it like on others.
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
    // The selection is set before the pass but announced after it, so listeners find the new shape
    // already calculated.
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

// Sets the given members of a background image and leaves the others. With `memoreaza_pas` false
// no step is recorded, so several calls can belong to one recorded earlier.
void Editor::seteaza_imagine(qsizetype i, const Json& valori, bool memoreaza_pas) {
    if (i < 0 || i >= doc->imagini.size() || !valori.is_object()) return;
    if (memoreaza_pas) memoreaza();
    model::ImagineFundal& im = doc->imagini[i];
    for (auto it = valori.begin(); it != valori.end(); ++it) {
        // Picture data given as text goes to `im.date`, with null in its place among the members.
        // Any other value for "date" removes the stored bytes.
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
    // Written as negated comparisons so that a NaN is refused as well. Points closer than 1e-9
    // would give a huge or infinite factor.
    if (!(d >= 1e-9) || !(distanta > 0)) return;
    const double k = distanta / d;
    Json& m = doc->imagini[i].membri;
    // A member that is missing or is no number is read as 0.
    auto numar = [&m](const char* cheie) {
        auto it = m.find(cheie);
        return it != m.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    memoreaza();
    const double w = numar("w") * k;
    // Scales around `a`, which stays where it was clicked. With a at 10,0, b at 60,0 and a
    // distance of 100 the factor is 2: an image at x 0 and 200 wide moves to 10 + (0 - 10) * 2 =
    // -10 and becomes 400 wide.
    m["x"] = a.x + (numar("x") - a.x) * k;
    m["y"] = a.y + (numar("y") - a.y) * k;
    m["w"] = w;
    Q_EMIT schimbat();
    Q_EMIT mesaj(limbi::tr("The image is now {w} x {h} mm.",
                           {{"w", formule::fmt(w)}, {"h", formule::fmt(w * numar("raport"))}}));
}

// Traces and places at one go. No progress callback is given, so nothing asks the tracing to stop
// and the optional is used directly.
int Editor::vectorizeaza(qsizetype i, int culori, double netezire, int pete, bool umplere) {
    if (i < 0 || i >= doc->imagini.size()) return 0;
    return pune_trasate(i,
                        *traseaza(doc->imagini[i], culori, netezire, pete, layer_curent, umplere));
}

std::optional<QList<FormaPtr>> Editor::traseaza(const model::ImagineFundal& im, int culori,
                                                double netezire, int pete, const QString& layer,
                                                bool umplere,
                                                const std::function<bool(double)>& progres) {
    // Works from its arguments and the table of readers alone; the shapes it returns are not yet
    // in any drawing.
    const Cititori& c = cititori();
    if (!c.vectorizare)
        throw model::EroareFisier(limbi::tr("Vectorizing is not available in this version."));
    return c.vectorizare(im, culori, netezire, pete, layer, umplere, progres);
}

namespace {

// Falls back to a general word when the name is missing, null or empty, so messages never show a
// gap.
QString nume_imagine(const model::ImagineFundal& im) {
    const model::Json& m = im.membri;
    QString nume;
    if (auto it = m.find("nume"); it != m.end() && !it->is_null()) nume = model::ca_text(*it);
    return nume.isEmpty() ? limbi::tr("image") : nume;
}

QString spus_trasate(qsizetype n, const QString& nume) {
    return n == 1 ? limbi::tr("Vectorize: 1 shape from {name}. Hide the image in Background to "
                              "see it better.",
                              {{"name", nume}})
                  : limbi::tr("Vectorize: {n} shapes from {name}. Hide the image in Background "
                              "to see them better.",
                              {{"n", n}, {"name", nume}});
}

} // namespace

// The ordinary way to add traced shapes, also used when a prepared pass no longer fits. Returns
// how many were added; an index without an image gives 0 with no message.
int Editor::pune_trasate(qsizetype i, const QList<FormaPtr>& noi) {
    if (i < 0 || i >= doc->imagini.size()) return 0;
    if (noi.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("No contour was found (try a different number of colors)."));
        return 0;
    }
    const QString nume = nume_imagine(doc->imagini[i]);
    memoreaza();
    _inlocuieste({}, noi);
    Q_EMIT mesaj(spus_trasate(noi.size(), nume));
    return static_cast<int>(noi.size());
}

// Takes a copy of the drawing for a worker to add shapes to and calculate. There is none when the
// current pass is out of date, since the new pass is built upon it.
std::optional<Editor::Trasate> Editor::pregatire() const {
    // Copy rules are regenerated in the drawing itself before its pass.
    if (_pas_nou || reguli::are_reguli(*doc)) return std::nullopt;
    Trasate t;
    t.doc = std::make_shared<model::Document>(doc->layere);
    t.doc->variabile = doc->variabile;
    // The list is copied, but its entries are the same shape objects, which is how the finished
    // list can later take the place of the drawing's own.
    t.doc->forme = model::Forme(doc->forme.lista());
    // Holding this copy is what makes the later check work: while the data is shared, a change to
    // the drawing's list moves that list to new memory, and the addresses differ.
    t.lista_inainte = doc->forme.lista();
    // Keeps the former pass alive, so that its address cannot be reused by a newer one and be
    // taken for it.
    t.anterior = calc;
    t.fa_vedere = fa_vedere;
    return t;
}

// Names the shapes, places them and calculates the pass in the copy. An empty list leaves `t.pas`
// unset, and pune_trasate then takes the ordinary way, which tells that nothing was found.
void Editor::pregateste(Trasate& t, QList<FormaPtr> noi, const std::function<bool()>& continua) {
    t.forme = std::move(noi);
    if (t.forme.isEmpty()) return;
    // Named and placed as the window's own step would: at the end, each
    // after the names already used.
    model::MultimeNume folosite = t.doc->nume_folosite();
    for (const FormaPtr& f : t.forme) {
        f->nume = model::Document::nume_nou(model::TIPURI().gaseste(f->tip)->litera, folosite);
        folosite.insert(f->nume);
        t.doc->asigura_layer(f->layer);
    }
    _pregateste_pas(t, continua);
}

void Editor::_pregateste_pas(Trasate& t, const std::function<bool()>& continua) {
    t.doc->forme.append(t.forme);
    // As in _pregateste, the deleter keeps the document for as long as the pass that reads it.
    std::shared_ptr<const model::Document> d = t.doc;
    t.pas = std::shared_ptr<calcul::Calcul>(
        new calcul::Calcul(*t.doc, t.anterior.get()), [d](calcul::Calcul* p) mutable {
            calcul::elibereaza(std::unique_ptr<calcul::Calcul>(p), std::move(d));
        });
    // Their total length, which the window shows once they are selected.
    std::atomic<bool> oprit{false};
    // The work is shared out in slices of 256. The loop cannot be left midway, so after a stop the
    // remaining turns return at once. `continua` is asked at the start of a slice, so it must bear
    // being called from several threads.
    calcul::pe_felii(static_cast<size_t>(t.forme.size()), 256, [&](size_t k) {
        if (oprit.load(std::memory_order_relaxed)) return;
        if (k % 256 == 0 && continua && !continua()) {
            oprit.store(true);
            return;
        }
        // A length that cannot be made now fails again where it is shown.
        // `at`: the list is shared, and a detach on each thread would race.
        try {
            operatii::lungimi(*t.forme.at(static_cast<qsizetype>(k)), *t.pas);
        } catch (...) {
        }
    });
    if (oprit.load()) return;
    // The snapshot after the step would make them on the window's thread.
    t.intrari.reserve(t.forme.size());
    for (const FormaPtr& f : t.forme) {
        // Stopping here leaves the entries incomplete, which is why those who take them compare
        // their number with the shapes.
        if (t.intrari.size() % 4096 == 4095 && continua && !continua()) return;
        t.intrari.append(f->to_dict_memo());
    }
    // The view comes last because it is made from the finished pass; without one the window builds
    // its own.
    if (t.fa_vedere && (!continua || continua())) t.vedere = t.fa_vedere(*t.doc, t.pas);
}

// The prepared list and pass may replace the drawing's only if nothing changed in between: the
// same pass object, the same list in the same memory, no new pass due and no copy rules added.
bool Editor::_pregatit_valabil(const Trasate& t) const {
    const QList<FormaPtr>& lista = doc->forme.lista();
    return calc.get() == t.anterior.get() && lista.size() == t.lista_inainte.size() &&
           lista.constData() == t.lista_inainte.constData() && !_pas_nou &&
           !reguli::are_reguli(*doc);
}

// Takes in the shapes together with the worker's pass, which spares the window the calculation.
// `intre` is called between adding the shapes and selecting them.
int Editor::pune_trasate(qsizetype i, Trasate t, const std::function<void()>& intre) {
    // The drawing or its pass changed since the copy: the shapes go in as
    // the window's own step, named anew.
    if (!t.pas || i < 0 || i >= doc->imagini.size() || !_pregatit_valabil(t))
        return pune_trasate(i, t.forme);
    const QString nume = nume_imagine(doc->imagini[i]);
    Stare s = stare();
    // Copied before the snapshot moves into the history, to be joined with the new shapes' entries
    // below.
    QList<Intrare> intrari = s.forme;
    memoreaza(std::move(s));
    selecteaza({});
    QStringList alese;
    alese.reserve(t.forme.size());
    for (const FormaPtr& f : t.forme) {
        alese.append(f->nume);
        // The worker added missing layers only to its copy; the drawing needs them as well before
        // it takes the list.
        doc->asigura_layer(f->layer);
    }
    doc->forme.modifica() = t.doc->forme.lista();
    // The worker's pass read this very list: the window's pass over it
    // only takes its results.
    calc = t.pas;
    cu_vedere(vedere_gata, std::move(t.vedere), [this] { recalculeaza(QSet<QString>{}, false); });
    // The drawing's entries, then those the worker made of the new shapes.
    if (t.intrari.size() == t.forme.size())
        _stare_forme = CacheStare{_gen, doc, doc->forme.size(), intrari + t.intrari};
    if (intre) intre();
    selecteaza(alese);
    Q_EMIT mesaj(spus_trasate(alese.size(), nume));
    return static_cast<int>(alese.size());
}

// ---- end of files, clipboard, import, layers, pictures ----

} // namespace editor
