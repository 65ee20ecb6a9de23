// The nesting page: its options, the selection's state, and the run behind
// Nest, whose search goes to a worker while the page waits under a progress
// dialog with Stop.

#include "andocari/andocari.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "calcul/calcul.h"
#include "comenzi/oprire.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <cmath>
#include <mutex>
#include <thread>

namespace andocari {

namespace {

// Restores the run options from the settings, tells what the selection would nest and runs the
// search behind Nest. aseaza checks the typed options, saves them, then takes one sheet at a time:
// it measures zone and outlines on the window's thread, hands copies to a worker, waits in a local
// event loop and applies the placements before the next sheet is measured. What is left over goes
// to a copy of the sheet or, if it lies on a sheet at the end, below the drawing. ruleaza_ keeps a
// second run out, and dupa_rulare_ keeps the selection a run leaves from being read as a new
// request.
QString text_json(const Json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>())
                         : QString::fromStdString(v.dump());
}

// A decimal number, or nothing; infinities and NaN would reach GEOS.
std::optional<double> numar(const QString& t) {
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The value is written as JSON text, the form _citeste parses: a box text of 6 is stored with its
// quotes and comes back as text, a list index comes back as a number.
void scrie(QSettings& s, const char* cheie, const Json& v) {
    s.setValue(QString::fromLatin1(cheie), QString::fromStdString(v.dump()));
}

// Whether the outline, at one of the angles the search may turn it by, fits
// the zone's box; a little slack keeps a piece exactly as wide as the zone.
bool _incape_in(const GEOSGeometry* contur, const geos::Anvelopa& zona,
                const std::vector<double>& unghiuri, const nesting::PragRotire& prag) {
    constexpr double JOC = 1e-6;
    std::vector<double> toate = unghiuri;
    // No listed angle means the outline is tried as it is drawn.
    if (toate.empty()) toate.push_back(0.0);
    // The extra rotation at the end turns what is left by 90 degrees.
    if (prag.fel != nesting::PragRotire::Fel::niciunul)
        for (double u : unghiuri)
            toate.push_back(u + 90.0);
    // The test compares boxes. A 300 x 100 outline in a 150 x 400 zone fails at 0 degrees, since
    // 300 > 150, and passes at 90 as 100 x 300. True does not promise a place in a zone with
    // slanted sides or holes; false means that none of the angles can work.
    const double W = zona.xmax - zona.xmin, H = zona.ymax - zona.ymin;
    for (double u : toate) {
        const geos::Geometrie r = geos::roteste(contur, u, {0.0, 0.0});
        // An empty outline has no box to compare; if it is empty at each angle the answer is
        // false.
        if (geos::e_gol(r.get())) continue;
        const geos::Anvelopa b = geos::anvelopa(r.get());
        if (b.xmax - b.xmin <= W + JOC && b.ymax - b.ymin <= H + JOC) return true;
    }
    return false;
}

// The common box of several shapes, as xmin, ymin, xmax, ymax: (0, 0, 10, 5) and (8, -2, 20, 4)
// give (0, -2, 20, 5). Names without a box are skipped, and if none has one the result is empty,
// which callers must check.
std::optional<calcul::Cutie> cutie_nume(const calcul::Calcul& calc, const QStringList& nume) {
    std::optional<calcul::Cutie> r;
    for (const QString& n : nume) {
        const auto it = calc.cutii.constFind(n);
        if (it == calc.cutii.cend()) continue;
        const calcul::Cutie& c = *it;
        if (!r)
            r = c;
        else
            r = calcul::Cutie{std::min((*r)[0], c[0]), std::min((*r)[1], c[1]),
                              std::max((*r)[2], c[2]), std::max((*r)[3], c[3])};
    }
    return r;
}

// The selection's state over the form: as tall as the longest of its usual
// texts at its width, and never shorter than a text it showed there, so that
// the boxes under it stay where the user aims while the text changes.
class EtichetaStare : public QLabel {
public:
    explicit EtichetaStare(QStringList rezerva) : rezerva_(std::move(rezerva)) {
        // Word wrap makes the label's height depend on its width, which is what leads a layout to
        // ask heightForWidth.
        setWordWrap(true);
    }
    int heightForWidth(int w) const override {
        int h = QLabel::heightForWidth(w);
        // The tallest height known for this width; 0 means it was not measured yet, and then the
        // reserve texts are laid out once. The reference points into the hash, so nothing called
        // before the return may insert into inaltimi_.
        int& vazut = inaltimi_[w];
        if (vazut == 0)
            for (const QString& t : rezerva_)
                vazut = std::max(vazut, inaltime(t, w));
        vazut = std::max(vazut, h);
        return vazut;
    }

private:
    QStringList rezerva_;
    mutable QHash<int, int> inaltimi_;

    // The height the label would take for `t` at width `w`, laid out as it
    // lays out its own text.
    int inaltime(const QString& t, int w) const {
        QTextDocument d;
        d.setDefaultFont(font());
        // A text document has a margin of its own by default, which would be counted on top of the
        // label's.
        d.setDocumentMargin(0);
        d.setHtml(t);
        const QMargins m = contentsMargins();
        const int cadru = 2 * (frameWidth() + margin());
        // A negative text width would switch wrapping off and give the height of a single line, so
        // a very narrow label is measured at 1.
        d.setTextWidth(std::max(1, w - m.left() - m.right() - cadru));
        return static_cast<int>(std::ceil(d.size().height())) + m.top() + m.bottom() + cadru;
    }
};

// Touching is not overlapping: boxes (0, 0, 10, 10) and (10, 0, 20, 10) share an edge, 10 < 10
// fails, and the answer is false.
bool se_suprapun(const calcul::Cutie& a, const calcul::Cutie& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

} // namespace

// Suggestions for the editable box, not limits: _mm also takes other values typed there.
const QStringList& DocherNesting::DISTANTE() {
    static const QStringList t{"0", "2", "3", "4", "5", "6", "8", "10", "12", "15", "20"};
    return t;
}

const QStringList& DocherNesting::MARGINI() {
    static const QStringList t{"0", "3", "5", "10", "15", "20"};
    return t;
}

QComboBox* DocherNesting::_lista(const QStringList& valori, const QString& curent,
                                 const QString& sfat) {
    auto* c = new QComboBox;
    c->setEditable(true);
    // A list offers, it never completes: "1" typed stays 1, where the
    // editable box's completer would take it as the first item it begins,
    // 10, and the run would use ten times the spacing asked.
    c->setCompleter(nullptr);
    c->addItems(valori);
    // Follows addItems, because the first item added to an empty box becomes current and would
    // replace the text.
    c->setEditText(curent);
    c->setToolTip(sfat);
    c->lineEdit()->setPlaceholderText(QStringLiteral("mm"));
    return c;
}

// Builds the form from the saved options. Fixed lists are restored by position, editable ones by
// text. A list is filled before its saved position is applied, since _index checks the position
// against the number of items and gives 0 for one that no longer exists.
DocherNesting::DocherNesting(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), cautare(&DocherNesting::cautare_reala) {
    using nesting::MODURI;
    lay->addWidget(_info(limbi::tr(
        "Select the pieces, then with Shift the sheet / part they should go in (the last "
        "selected = the target, any closed shape). What is already drawn on the target is left "
        "free; holes and text inside a piece's outline move with it. Ctrl+Z undoes.")));
    // Long sample values, so that the height reserved for the state label also covers a text with
    // large counts and sizes.
    const limbi::Valori lung = {{"n", 999LL},
                                {"k", 999LL},
                                {"tinta", QStringLiteral("P9999")},
                                {"w", 9999.9},
                                {"h", 9999.9}};
    stare = new EtichetaStare(
        {limbi::tr("Select the pieces, then Shift-click the sheet / piece to place them in (the "
                   "last one selected = target)."),
         limbi::tr("<b>{n} shapes / groups in {k} pieces</b> to place in <b>{tinta}</b> ({w:g} x "
                   "{h:g} mm): shapes that overlap are nested together.",
                   lung)});
    lay->addWidget(stare);

    auto* form = new QFormLayout;
    distanta = _lista(DISTANTE(), text_json(_citeste("nest_distanta", "6")),
                      limbi::tr("Between pieces (usually the cutter diameter). You can also type "
                                "another value."));
    margine = _lista(MARGINI(), text_json(_citeste("nest_margine", "5")),
                     limbi::tr("From the edge of the target to the pieces. You can also type "
                               "another value."));
    rotiri = new QComboBox;
    for (const auto& [k, v] : nesting::ROTIRI())
        rotiri->addItem(k);
    rotiri->setCurrentIndex(_index(_citeste("nest_rotiri_i", 0), rotiri->count()));
    rotiri->setToolTip(limbi::tr("How the pieces may be rotated so that more of them fit."));
    // Without a saved value the box shows the second entry of the threshold list, so that list
    // needs at least two.
    rot_plus =
        _lista(nesting::PRAGURI_ROTIRE(),
               text_json(_citeste("nest_rot_plus", nesting::PRAGURI_ROTIRE()[1].toStdString())),
               limbi::tr("The pieces are placed with the rotation above. Once the target "
                         "is covered beyond this, the rest may also be rotated 90 degrees "
                         "so that it fits; as few as possible are rotated.\nAuto: the "
                         "target is first filled with the large pieces, without rotation; "
                         "what did not fit may then be rotated, and compaction starts from "
                         "there.\nYou can also type another percentage."));
    rot_plus->lineEdit()->setPlaceholderText(QStringLiteral("%"));
    // Connected after rot_plus is made, because the handler reaches into it. The restored rotation
    // was set before the connection, so the direct call below brings the box in line with it.
    connect(rotiri, &QComboBox::currentTextChanged, this, [this] { _rot_plus_activ(); });
    _rot_plus_activ();
    umplere = new QComboBox;
    for (const auto& [k, v] : nesting::UMPLERE())
        umplere->addItem(k);
    umplere->setCurrentIndex(_index(_citeste("nest_umplere_i", 0), umplere->count()));
    umplere->setToolTip(limbi::tr(
        "By rows: a free strip is left at the top. By columns: a strip is left on the right."));
    mod = new QComboBox;
    for (const auto& [k, v] : MODURI())
        mod->addItem(k);
    mod->setCurrentIndex(_index(_citeste("nest_mod_i", 0), mod->count()));
    QString sfat_mod = limbi::tr(
        "NFP: places once, fast.\nNFP + compaction: after placing, searches for as long as you "
        "allow for a denser layout (pieces are pulled together, other orders are tried); the best "
        "one is kept.");
    // The paragraph about the fast engine appears only when the mode table lists that mode.
    if (MODURI().contine(nesting::MOD_RAPID()))
        sfat_mod += u'\n' + limbi::tr("Fast engine: the same search, tens of times faster, so in "
                                      "the same time it tries many more layouts; on "
                                      "non-rectangular pieces it also searches with the real "
                                      "shapes.");
    mod->setToolTip(sfat_mod);
    timp = _lista(nesting::TIMPI_COMPACTARE(), text_json(_citeste("nest_timp", "15")),
                  limbi::tr("How long compaction searches. You can also type another value; Stop "
                            "keeps what it found."));
    timp->lineEdit()->setPlaceholderText(QStringLiteral("s"));
    // The value behind a mode says whether it compacts, and a name not in the table counts as no.
    // aseaza asks the same question before it reads the time, so a greyed time is not used.
    const auto timp_activ = [this] {
        timp->setEnabled(MODURI().valoare(mod->currentText(), false));
    };
    connect(mod, &QComboBox::currentTextChanged, this, timp_activ);
    timp_activ();
    copii = new QCheckBox(limbi::tr("Copies of the sheet for the pieces left over"));
    copii->setToolTip(limbi::tr("What does not fit goes on a copy of the sheet, to the right of it "
                                "(not touching), then on another one, until all pieces are "
                                "placed."));
    copii->setChecked(_adevarat(_citeste("nest_copii", true)));
    citibile = new QCheckBox(limbi::tr("Turn the texts that end up upside down"));
    citibile->setToolTip(limbi::tr(
        "Off: the texts turn with their part, so you can see which part was rotated (you can turn "
        "them later: Arrange > Turn Upside-Down Texts).\nOn: the texts of the rotated parts that "
        "would read upside down turn 180 degrees in place."));
    citibile->setChecked(_adevarat(_citeste("nest_texte_citibile", false)));
    dist_placi = _lista({"100", "200", "300", "500", "1000"},
                        text_json(_citeste("nest_dist_placi", numere::g(nesting::DISTANTA_PLACI))),
                        limbi::tr("Gap between the sheet and its copy. You can also type another "
                                  "value."));
    connect(copii, &QCheckBox::toggled, dist_placi, &QWidget::setEnabled);
    // toggled does not fire for the value just restored, so the gap box gets its state here.
    dist_placi->setEnabled(copii->isChecked());

    form->addRow(limbi::tr("Mode"), mod);
    form->addRow(limbi::tr("Compaction time (s)"), timp);
    form->addRow(limbi::tr("Spacing between pieces"), distanta);
    form->addRow(limbi::tr("Margin"), margine);
    form->addRow(limbi::tr("Rotation"), rotiri);
    form->addRow(limbi::tr("Rotate 90° at the end"), rot_plus);
    form->addRow(limbi::tr("Fill order"), umplere);
    form->addRow(QString(), copii);
    form->addRow(QString(), citibile);
    form->addRow(limbi::tr("Gap between sheets"), dist_placi);
    lay->addLayout(form);

    buton = _aplica(
        limbi::tr("Nest"), [this] { aseaza(); }, QStringLiteral("nesting"));
    lay->addWidget(buton);
    rezultat = _info(QString());
    lay->addWidget(rezultat);
    _gata();

    // A new selection ends the state left by a run, and the label may name a target again. aseaza
    // selects pieces too, which is why it sets dupa_rulare_ after its own call to selecteaza.
    connect(ed, &editor::Editor::selectie_schimbata, this, [this] {
        dupa_rulare_ = false;
        _din_selectie();
    });
    // A drawing without history was just made or opened, or the run was
    // undone: the last report tells of another drawing.
    connect(ed, &editor::Editor::schimbat, this, [this] {
        // pas_raport_ is tested first because _pas_raportat reads it without a check. While a run
        // lasts it is empty, so changes made by the run do not clear the report by this second
        // condition.
        if ((ed->_undo.isEmpty() && !ed->modificat) || (pas_raport_ && !_pas_raportat())) {
            rezultat->clear();
            pas_raport_.reset();
        }
    });
    _din_selectie();
}

DocherNesting::~DocherNesting() = default;

// When the chosen rotation already contains 90 degrees, as in a list of 0 and 90, a final quarter
// turn adds nothing and its box is greyed. A rotation name that is not in the table leaves the box
// enabled.
void DocherNesting::_rot_plus_activ() {
    const auto* unghiuri = nesting::ROTIRI().gaseste(rotiri->currentText());
    const bool cu_90 =
        unghiuri && std::find(unghiuri->begin(), unghiuri->end(), 90.0) != unghiuri->end();
    rot_plus->setEnabled(!cu_90);
}

nesting::PragRotire DocherNesting::_prag_rotire() const {
    // A greyed box counts as no extra rotation, whatever text it still shows. The same empty
    // result comes back for a blank text and for the words for no.
    if (!rot_plus->isEnabled()) return {};
    QString t = rot_plus->currentText().trimmed().toLower();
    if (t.isEmpty() || t == u"nu" || t == u"no" || t == limbi::tr("no").toLower()) return {};
    // The translated "auto" need not begin with those four letters.
    if (t.startsWith(u"auto") || t.startsWith(limbi::tr("auto").toLower()))
        return nesting::PragRotire::automat();
    // A percent sign and a decimal comma are accepted: "80,5 %" becomes 80.5 and is returned as
    // the share 0.805.
    t.remove(u'%');
    t.replace(u',', u'.');
    const auto v = numar(t.trimmed());
    if (!v)
        throw Eroare(
            limbi::tr("Rotate 90° at the end: choose no / auto or type a percentage (e.g. 80)."));
    // Both ends are allowed; 0 is a real threshold here, unlike the word no.
    if (*v < 0 || *v > 100)
        throw Eroare(limbi::tr("Rotate 90° at the end: the percentage must be between 0 and 100."));
    return nesting::PragRotire::de(*v / 100);
}

double DocherNesting::_mm(const QComboBox* combo, const QString& nume) {
    // Comma and unit are optional: "6,5 mm" reads as 6.5. An empty box is no number and raises the
    // first message below.
    QString t = combo->currentText();
    t.replace(u',', u'.');
    t.remove(QStringLiteral("mm"));
    const auto v = numar(t.trimmed());
    if (!v) throw Eroare(limbi::tr("{nume}: type a number in mm (e.g. 6).", {{"nume", nume}}));
    // Zero passes, as a spacing or margin of none.
    if (*v < 0) throw Eroare(limbi::tr("{nume} cannot be negative.", {{"nume", nume}}));
    // Beyond the drawing's own limit a length is no number of millimetres the
    // geometry can work with: 1e308 would overflow to infinity inside GEOS.
    if (*v > calcul::LIMITA_MM)
        throw Eroare(limbi::tr("{nume}: {text} mm is too large (at most {max} mm).",
                               {{"nume", nume},
                                {"text", t.trimmed()},
                                {"max", QString::number(calcul::LIMITA_MM, 'f', 0)}}));
    return *v;
}

namespace {

// The selection as the nesting module reads it, with a target that has no
// area refused for what it is: a sheet 0 mm wide was offered, then refused
// as "nothing is left of the target" with no margin at all.
nesting::Alegere alegere_pagina(const editor::Editor& ed, bool cu_piese = true) {
    nesting::Alegere a = nesting::alegere(ed, cu_piese);
    // A refusal already made by the nesting module is kept as it is.
    if (a.eroare || !a.tinta) return a;
    double arie = 0;
    QString nume;
    // The target may consist of several shapes. One of them with an area is enough; shapes in
    // error are skipped, and the first of the others gives its name to the message.
    for (const QString& n : *a.tinta)
        if (const model::Forma* f = ed.doc->forma(n); f && !nesting::_in_eroare(ed, n)) {
            if (nume.isEmpty()) nume = n;
            arie = std::max(arie, nesting::_arie(ed, *f));
        }
    // With no name found, each shape of the target is missing or in error, and the zero area says
    // nothing about the target itself.
    if (arie > 0 || nume.isEmpty()) return a;
    const auto c = ed.calc->cutii.value(nume);
    // The shapes left out are named before the refusal, since they may be why the wrong shape was
    // taken as the target.
    QString lasate;
    for (const QString& t :
         {nesting::text_in_eroare(a.in_eroare), nesting::text_fara_arie(a.fara_arie)})
        if (!t.isEmpty()) lasate += t + u' ';
    a.eroare = lasate + limbi::tr("The target ({n}) is {w:g} x {h:g} mm: it has no area to place "
                                  "pieces in.",
                                  {{"n", nume}, {"w", c[2] - c[0]}, {"h", c[3] - c[1]}});
    // A refused selection hands out no pieces, so a caller cannot go on with them by mistake.
    a.piese.clear();
    return a;
}

} // namespace

void DocherNesting::_din_selectie() {
    // A hidden page does not follow the selection; showEvent catches up. The call from the
    // constructor still gets through, because the label is empty then.
    if (!isVisible() && !stare->text().isEmpty()) return;
    if (dupa_rulare_) {
        // The placed pieces are selected, and the last of them would be the
        // target of the next run.
        stare->setText(limbi::tr("Select the pieces, then Shift-click the sheet / piece to place "
                                 "them in (the last one selected = target)."));
        buton->setEnabled(false);
        return;
    }
    // Read with false, the selection is counted in shapes and groups, without joining the ones
    // that overlap. That is n below; k counts the joined pieces. Five shapes of which two overlap
    // give n = 5 and k = 4.
    const nesting::Alegere a = alegere_pagina(*ed, false);
    if (a.eroare) {
        stare->setText(*a.eroare);
    } else {
        const QString tinta = a.tinta->back();
        const auto c = ed->calc->cutii.value(tinta);
        // Overlapping shapes are placed as one rigid piece: the count says so
        // before the run rather than after it.
        const size_t n = a.piese.size();
        // Starts equal to n, so that if the joined reading fails the label falls back to the plain
        // count.
        size_t k = n;
        try {
            k = nesting::alegere(*ed).piese.size();
        } catch (const Eroare&) {
            // An outline GEOS refuses is told by the run itself.
        }
        const limbi::Valori v = {{"n", static_cast<long long>(n)},
                                 {"k", static_cast<long long>(k)},
                                 {"tinta", tinta},
                                 {"w", c[2] - c[0]},
                                 {"h", c[3] - c[1]}};
        if (k < n)
            stare->setText(
                k == 1 ? limbi::tr("<b>{n} shapes / groups in 1 piece</b> to place in "
                                   "<b>{tinta}</b> ({w:g} x {h:g} mm): shapes that overlap are "
                                   "nested together.",
                                   v)
                       : limbi::tr("<b>{n} shapes / groups in {k} pieces</b> to place in "
                                   "<b>{tinta}</b> ({w:g} x {h:g} mm): shapes that overlap are "
                                   "nested together.",
                                   v));
        else
            stare->setText(n == 1 ? limbi::tr("<b>1 shape / group</b> to place in <b>{tinta}</b> "
                                              "({w:g} x {h:g} mm).",
                                              v)
                                  : limbi::tr("<b>{n} shapes / groups</b> to place in "
                                              "<b>{tinta}</b> ({w:g} x {h:g} mm).",
                                              v));
    }
    buton->setEnabled(!a.eroare);
}

// Recognises the step by the address of its shape list. QList copies share one buffer until one of
// them is changed, so the copy in pas_raport_ and the entry in the history have the same address,
// and holding the copy keeps that address from being used for another list. pas_raport_ must be
// set before the call.
bool DocherNesting::_pas_raportat() const {
    return std::any_of(ed->_undo.cbegin(), ed->_undo.cend(), [this](const editor::Stare& s) {
        return s.forme.constData() == pas_raport_->constData();
    });
}

void DocherNesting::showEvent(QShowEvent* ev) {
    _Docher::showEvent(ev);
    // "Select the pieces, then Shift-click the sheet" must hold also for
    // pieces already laid out on that sheet.
    pl->adauga_fara_inlocuire = true;
    _din_selectie();
}

void DocherNesting::hideEvent(QHideEvent* ev) {
    _Docher::hideEvent(ev);
    // The flag sits on the canvas, which outlives the page's turn on screen; left set, it would
    // change selecting for the other pages too.
    pl->adauga_fara_inlocuire = false;
}

// --- the run ---

nesting::Rezultat DocherNesting::cautare_reala(const Cerere& c, const nesting::Progres& progres) {
    // These are borrowed pointers into c, which must live until the search returns. A missing
    // outline stays in the list as null, so that the positions in the result still match the
    // pieces.
    std::vector<const GEOSGeometry*> contururi, obstacole;
    for (const auto& g : c.contururi)
        contururi.push_back(g.get());
    for (const auto& g : c.obstacole)
        obstacole.push_back(g.get());
    return nesting::aseaza(contururi, c.zona.get(), obstacole, c.distanta, c.rotiri,
                           {.umplere = c.umplere,
                            .progres = progres,
                            .compactare = c.compactare,
                            .prag_rotire = c.prag,
                            .rapid = c.rapid});
}

// Runs one search on its own thread while the window keeps handling events, then returns its
// result or raises its error here. The function does not return before the thread has ended, which
// is what lets the thread use local variables by reference.
nesting::Rezultat DocherNesting::_cauta_pe_fir(Cerere c,
                                               const std::shared_ptr<std::atomic<bool>>& oprit) {
    // The latest report waits here; one update is posted while none is pending.
    struct Raport {
        std::mutex m;
        double facut = 0, total = 1;
        QString text;
        bool asteapta = false;
    };
    // Shared, because an update still queued when this function returns will read it later.
    auto raport = std::make_shared<Raport>();
    QProgressDialog* d = dialog;
    // Called on the worker, so it touches just the locked report and the atomic flag; the dialog
    // is changed on its own thread, through the queued call.
    const nesting::Progres progres = [raport, oprit, d](double f, double t, const QString& text) {
        bool trimite = false;
        {
            std::lock_guard<std::mutex> l(raport->m);
            raport->facut = f;
            raport->total = t;
            raport->text = text;
            // One update is in the queue at a time. If three reports arrive before the window gets
            // to it, one call is posted and it shows the third.
            trimite = !raport->asteapta;
            raport->asteapta = true;
        }
        if (trimite)
            QMetaObject::invokeMethod(
                d,
                [raport, d] {
                    double facut, total;
                    QString eticheta;
                    {
                        std::lock_guard<std::mutex> l(raport->m);
                        facut = raport->facut;
                        total = raport->total;
                        eticheta = raport->text;
                        raport->asteapta = false;
                    }
                    // The lock is released by now. setValue on a modal progress dialog handles
                    // events, and another queued update run from there would wait for the same
                    // mutex on the same thread.
                    d->setLabelText(eticheta);
                    // The bar runs from 0 to 1000: 30 done of 120 shows 250. The tiny minimum
                    // keeps a total of 0 from dividing by zero.
                    d->setValue(static_cast<int>(std::trunc(1000 * facut / std::max(total, 1e-9))));
                },
                Qt::QueuedConnection);
        // False asks the search to stop; it is the way Stop and Esc reach the worker.
        return !oprit->load();
    };
    nesting::Rezultat r;
    std::exception_ptr eroare;
    std::atomic<bool> gata{false};
    // Belongs to the thread that waits, so a call queued to it wakes that thread's event loop.
    QObject trezire;
    // An exception that left the thread's function would end the program, so whatever is thrown is
    // carried over and raised again after the join.
    std::thread fir([&] {
        try {
            r = cautare(c, progres);
        } catch (...) {
            eroare = std::current_exception();
        }
        // Set before the wake-up call. The other way round, the loop could wake, still read false
        // and go back to sleep with nothing left to wake it.
        gata = true;
        // Wakes the waiting loop below.
        QMetaObject::invokeMethod(
            &trezire, [] {}, Qt::QueuedConnection);
    });
    QEventLoop bucla;
    // Sleeps until an event comes, then looks at the flag again. Clicks on Stop and the progress
    // updates are handled in here.
    while (!gata.load())
        bucla.processEvents(QEventLoop::WaitForMoreEvents);
    // Joined before r and eroare are read: the join makes the worker's writes visible, and trezire
    // must not go away while the thread may still post to it.
    fir.join();
    if (eroare) std::rethrow_exception(eroare);
    return r;
}

// Builds the report sentence by sentence from the counts of the run and the search's own figures.
// The figures are those of the first sheet, as aseaza keeps no others.
QString DocherNesting::_raport(int asezate, size_t total, size_t forme, size_t placi, size_t ramase,
                               size_t mutate, const nesting::Info& info,
                               const QStringList& blocate) const {
    using nest_drept::Cheie;
    // A figure that is absent reads as 0, so an optional one can be tested without asking for it
    // first.
    const auto numar_info = [&info](const char* k) {
        const auto* v = info.gaseste(QString::fromLatin1(k));
        return v ? std::get<double>(*v) : 0.0;
    };
    // A share of the sheet, rounded: a rounding below zero read "-0%".
    const auto procent = [&numar_info](const char* k) {
        const double v = numar_info(k);
        return v > 0 ? v : 0.0;
    };
    // Reads the entry without checking that it is there, so it is called only after "ordini" has
    // been found.
    const auto cheie = [&info](const char* k) {
        return std::get<Cheie>(*info.gaseste(QString::fromLatin1(k)));
    };
    const limbi::Valori v = {{"n", asezate}, {"total", static_cast<long long>(total)}};
    QString t = total == 1 ? limbi::tr("Placed {n} of 1 piece.", v)
                           : limbi::tr("Placed {n} of {total} pieces.", v);
    // More shapes than pieces means overlapping ones were joined: 5 shapes in 4 pieces adds the
    // sentence, 4 in 4 does not.
    if (forme > total) {
        const limbi::Valori u = {{"n", static_cast<long long>(forme)},
                                 {"k", static_cast<long long>(total)}};
        t += u' ' + (total == 1 ? limbi::tr("{n} shapes / groups in 1 piece: shapes that overlap "
                                            "are nested together.",
                                            u)
                                : limbi::tr("{n} shapes / groups in {k} pieces: shapes that "
                                            "overlap are nested together.",
                                            u));
    }
    // placi counts the original too: 3 sheets are reported as the original and 2 copies.
    if (placi == 2)
        t += u' ' + limbi::tr("Sheets used: 2 (the original and 1 copy to the right).");
    else if (placi > 2)
        t += u' ' + limbi::tr("Sheets used: {k} (the original and {c} copies to the right).",
                              {{"k", static_cast<long long>(placi)},
                               {"c", static_cast<long long>(placi - 1)}});
    // Those moved are part of those left over, so the difference cannot wrap below zero: 5 left
    // and 2 moved leave 3 in place.
    const size_t raman = ramase - mutate;
    if (raman == 1)
        t += u' ' + limbi::tr("1 does not fit (it stays where it was, selected).");
    else if (raman > 1)
        t += u' ' + limbi::tr("{n} do not fit (they stay where they were, selected).",
                              {{"n", static_cast<long long>(raman)}});
    if (mutate == 1)
        t += u' ' + limbi::tr("1 does not fit: it was moved off the sheet, below the drawing, "
                              "selected.");
    else if (mutate > 1)
        t += u' ' + limbi::tr("{n} do not fit: they were moved off the sheet, below the drawing, "
                              "selected.",
                              {{"n", static_cast<long long>(mutate)}});
    const bool cu_ordini = info.contine(QStringLiteral("ordini"));
    bool castig = false;
    // The first cost entry must fall by more than 0.5 to count as a gain: from 3 to 2 does, from 3
    // to 2.6 does not, since 2.6 is not below 2.5.
    if (cu_ordini) castig = cheie("cost")[0] < cheie("cost_start")[0] - 0.5;
    if (cu_ordini && castig) {
        t += u' ' + limbi::tr("Utilization {a:g}% -> {b:g}% (compaction searched for {s:g} s).",
                              {{"a", procent("umplere_start")},
                               {"b", procent("umplere")},
                               {"s", numar_info("secunde")}});
    } else if (!info.empty()) {
        t += u' ' + limbi::tr("Utilization {u:g}%.", {{"u", procent("umplere")}});
    }
    // Compaction ran without that gain, and the first case that holds is told: a shorter used
    // length, then a lower cost, then nothing better.
    if (cu_ordini && !castig) {
        const Cheie c = cheie("cost"), c0 = cheie("cost_start");
        const double s = numar_info("secunde");
        // The length is compared when the second cost entry is 0 before and after, and 0.05 mm is
        // the least difference told: 812.5 against 820 counts, 819.97 against 820 does not.
        if (c[1] == 0 && c0[1] == 0 && numar_info("folosit") < numar_info("folosit_start") - 0.05) {
            const bool vertical = std::get<bool>(*info.gaseste(QStringLiteral("vertical")));
            t += u' ' + limbi::tr("Compaction ({s:g} s) squeezed the pieces: {b:g} mm used instead "
                                  "of {a:g} mm {directia}.",
                                  {{"s", s},
                                   {"b", numar_info("folosit")},
                                   {"a", numar_info("folosit_start")},
                                   {"directia",
                                    vertical ? limbi::tr("in width") : limbi::tr("in height")}});
        } else if (c < c0) {
            t += u' ' + limbi::tr("Compaction ({s:g} s) found a layout with a larger free "
                                  "remnant.",
                                  {{"s", s}});
        } else {
            t += u' ' + limbi::tr("Compaction ({s:g} s) found nothing denser; the simple layout "
                                  "was kept.",
                                  {{"s", s}});
        }
    }
    if (numar_info("rotite") != 0) {
        t += u' ' + limbi::tr("Rotated by 90°: {n}",
                              {{"n", static_cast<long long>(numar_info("rotite"))}});
        // This part closes the sentence begun above, with the threshold if one was reached and
        // with a bare full stop otherwise.
        t += info.contine(QStringLiteral("prag"))
                 ? limbi::tr(" (after {prag:g}% covered).", {{"prag", numar_info("prag")}})
                 : QStringLiteral(".");
    }
    // At most eight names are listed, to keep the report short.
    if (!blocate.isEmpty())
        t += u' ' + limbi::tr("Could not be moved (formulas): ") + blocate.mid(0, 8).join(", ");
    return t;
}

// Shifts the leftover units that overlap a sheet into one row below the drawing. With the lowest
// shape at y = 0 and a spacing of 6, the gap is 10 and the row's top is at -10; units 50 and 30
// wide then start at x = 0 and x = 60 from a sheet whose left edge is 0. Units beside the sheets
// stay where they are.
size_t DocherNesting::_scoate_de_pe_placi(const std::vector<QStringList>& piese,
                                          const std::vector<size_t>& ramase,
                                          const std::vector<QStringList>& placi, double dist,
                                          QStringList& blocate) {
    const calcul::Calcul& calc = *ed->calc;
    std::vector<calcul::Cutie> foi;
    for (const QStringList& p : placi)
        if (const auto c = cutie_nume(calc, p)) foi.push_back(*c);
    // Filled together, so that entry k of both lists is the same unit.
    std::vector<QStringList> de_mutat;
    std::vector<calcul::Cutie> cutii;
    for (size_t i : ramase) {
        const auto c = cutie_nume(calc, piese[i]);
        // A unit without a box, or outside the drawing's limit, cannot be placed in a row by its
        // size and is left alone.
        if (!c || !calcul::in_limita(*c)) continue;
        if (std::any_of(foi.cbegin(), foi.cend(),
                        [&c](const calcul::Cutie& f) { return se_suprapun(*c, f); })) {
            de_mutat.push_back(piese[i]);
            cutii.push_back(*c);
        }
    }
    if (de_mutat.empty()) return 0;
    // One row under everything drawn, from the first sheet's left edge: no
    // place there overlaps a shape.
    double jos = foi.empty() ? cutii.front()[1] : foi.front()[1];
    // Shapes outside the limit are passed over, or a single stray one would drag the row far away
    // from the drawing.
    for (auto it = calc.cutii.cbegin(); it != calc.cutii.cend(); ++it)
        if (calcul::in_limita(*it)) jos = std::min(jos, (*it)[1]);
    const double spatiu = std::max(dist, 10.0);
    const double sus = jos - spatiu;
    double x = foi.empty() ? cutii.front()[0] : foi.front()[0];
    DictOrdonat<int, nesting::Plasare> asezari;
    for (size_t k = 0; k < de_mutat.size(); ++k) {
        const calcul::Cutie& c = cutii[k];
        // Brings the box's left edge to x and its top edge to the row's top: a box from y = 20 to
        // 50 with the row at -10 moves by -60 and ends at -40 to -10.
        asezari.seteaza(static_cast<int>(k), {0.0, x - c[0], sus - c[3]});
        x += c[2] - c[0] + spatiu;
    }
    blocate.append(nesting::aplica(*ed, de_mutat, asezari));
    return de_mutat.size();
}

// The refusals below write their reason to rezultat and return while ruleaza_ is still false and
// the drawing is untouched. From the moment the flag is set, the ways out pass through the
// clean-up after the try block.
void DocherNesting::aseaza() {
    // The page waits in its own event loop while a run lasts: a second Nest
    // would start a run inside the first.
    if (ruleaza_) return;
    // Whatever this run writes in the report is not the last run's.
    pas_raport_.reset();
    const nesting::Alegere a = alegere_pagina(*ed);
    if (a.eroare) {
        rezultat->setText(*a.eroare);
        return;
    }
    // Refers into a, which therefore has to live to the end of the run. ramase and incape hold or
    // use positions in this list.
    const std::vector<QStringList>& piese = a.piese;
    const QStringList tinta = *a.tinta;
    // What the pieces were made of, for the report: the run changes the selection.
    const size_t forme = nesting::alegere(*ed, false).piese.size();
    double dist = 0, marg = 0, dist_pl = 0, compactare = 0;
    nesting::PragRotire prag;
    try {
        dist = _mm(distanta, limbi::tr("Spacing between pieces"));
        marg = _mm(margine, limbi::tr("Margin"));
        dist_pl = _mm(dist_placi, limbi::tr("Gap between sheets"));
        prag = _prag_rotire();
    } catch (const Eroare& e) {
        rezultat->setText(e.mesaj());
        return;
    }
    // A spacing beyond the sheet's size leaves one piece to a sheet, each on
    // a copy of its own.
    if (const auto c = cutie_nume(*ed->calc, tinta)) {
        const double w = (*c)[2] - (*c)[0], h = (*c)[3] - (*c)[1];
        // The longer side counts: on a 600 x 400 target a spacing of 500 passes and 650 is
        // refused.
        if (dist > std::max(w, h)) {
            rezultat->setText(
                limbi::tr("{nume}: {d:g} mm is larger than the target {tinta} ({w:g} x {h:g} mm).",
                          {{"nume", limbi::tr("Spacing between pieces")},
                           {"d", dist},
                           {"tinta", tinta.back()},
                           {"w", w},
                           {"h", h}}));
            return;
        }
    }
    // In a mode without compaction the time box is not read at all, and compactare stays 0 even if
    // the text there is no number.
    if (nesting::MODURI().valoare(mod->currentText(), false)) {
        try {
            // _mm does the parsing, but its messages speak of millimetres, so they are replaced
            // below by ones in seconds.
            compactare = _mm(timp, limbi::tr("Compaction time"));
        } catch (const Eroare&) {
            // A number too large is told as such, in seconds.
            const auto v = numar(timp->currentText().replace(u',', u'.').trimmed());
            rezultat->setText(
                v && *v > calcul::LIMITA_MM
                    ? limbi::tr("Compaction time: {text} s is too long (at most {max} s).",
                                {{"text", timp->currentText().trimmed()},
                                 {"max", QString::number(calcul::LIMITA_MM, 'f', 0)}})
                    : limbi::tr("Compaction time: type a number of seconds (e.g. 15)."));
            return;
        }
    }
    {
        // Reached after the typed values were parsed, so a text that was refused is not
        // remembered. The store is closed at the end of the block, which writes it out before the
        // long search begins.
        auto s = _setari();
        scrie(*s, "nest_distanta", distanta->currentText().toStdString());
        scrie(*s, "nest_margine", margine->currentText().toStdString());
        scrie(*s, "nest_rotiri_i", rotiri->currentIndex());
        scrie(*s, "nest_umplere_i", umplere->currentIndex());
        scrie(*s, "nest_mod_i", mod->currentIndex());
        scrie(*s, "nest_timp", timp->currentText().toStdString());
        scrie(*s, "nest_rot_plus", rot_plus->currentText().toStdString());
        scrie(*s, "nest_copii", copii->isChecked());
        scrie(*s, "nest_dist_placi", dist_placi->currentText().toStdString());
        scrie(*s, "nest_texte_citibile", citibile->isChecked());
    }
    // Shapes in error, left out of the pieces, the target and the zone.
    QStringList in_eroare = a.in_eroare;
    {
        // A trial of the first sheet's zone, so that a margin that eats up the whole target is
        // told before a dialog opens. It also finds shapes in error the selection did not name.
        const nesting::ZonaTinta z = nesting::zona_tintei(*ed, tinta, piese, marg);
        for (const QString& n : z.in_eroare)
            if (!in_eroare.contains(n)) in_eroare.append(n);
        if (!z.zona || geos::e_gol(z.zona.get())) {
            rezultat->setText(limbi::tr("With a {marg:g} mm margin nothing is left of the target.",
                                        {{"marg", marg}}));
            return;
        }
    }

    // Set after the last early return; an exit between this line and the clean-up would leave Nest
    // dead for good.
    ruleaza_ = true;
    // Events are handled during the run, so the widget may be gone at the end; the pointer then
    // reads null.
    const QPointer<QWidget> focus_inainte = QApplication::focusWidget();
    auto* d =
        new QProgressDialog(limbi::tr("Placing the pieces..."), limbi::tr("Stop"), 0, 1000, this);
    d->setWindowTitle(limbi::tr("Nesting"));
    // By default a progress dialog waits some seconds before it appears.
    d->setMinimumDuration(0);
    d->setMinimumWidth(420);
    // The page's event loop keeps taking input during the search; the modal dialog blocks the
    // window, so the drawing cannot be edited under the run.
    d->setWindowModality(Qt::WindowModal);
    // The bar reaching its end must not close the dialog between sheets.
    d->setAutoClose(false);
    d->setAutoReset(false);
    auto oprit = std::make_shared<std::atomic<bool>>(false);
    // Stop does no more than raise a flag. What the search had found by then still comes back and
    // is applied, and no further sheet is started.
    connect(d, &QProgressDialog::canceled, d, [oprit] { oprit->store(true); });
    dialog = d;
    // Esc stops the run wherever the keys are, also after a click on the
    // window the dialog blocks.
    std::optional<comenzi::OprireCuEsc> esc(std::in_place, d, [oprit] { oprit->store(true); });
    d->show();
    // Gives the dialog a chance to paint before this thread is busy measuring outlines.
    QCoreApplication::processEvents();

    // Positions in piese of what is still to be placed; at the start that is the whole list.
    std::vector<size_t> ramase(piese.size());
    for (size_t i = 0; i < ramase.size(); ++i)
        ramase[i] = i;
    // The original sheet comes first, and copies are added behind it. The last entry is the sheet
    // being filled.
    std::vector<QStringList> placi{tinta};
    QStringList blocate;
    nesting::Info info;
    int asezate = 0;
    const std::vector<double> unghiuri = nesting::ROTIRI().valoare(rotiri->currentText());
    const QString fel_umplere = nesting::UMPLERE().valoare(umplere->currentText());
    const bool rapid = mod->currentText() == nesting::MOD_RAPID();
    std::exception_ptr eroare;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The history's last step before the run: a full history stays as long.
    const auto ultimul = [this]() -> const void* {
        return ed->_undo.isEmpty() ? nullptr : ed->_undo.last().forme.constData();
    };
    const qsizetype pasi_inainte = ed->_undo.size();
    const void* ultim_inainte = ultimul();
    const auto tine_pasul = [&] {
        // A full history drops its oldest step when a new one is added, so its length can stay the
        // same; the changed last step then shows that the run did alter the drawing.
        if (ed->_undo.size() > pasi_inainte || ultimul() != ultim_inainte)
            pas_raport_ = ed->_undo.last().forme;
    };
    // Whether each unit could go on an empty copy of the sheet at all: one
    // that cannot is not worth a copy, nor a copy's search.
    std::vector<char> incape(piese.size(), 1);
    size_t mutate = 0;
    try {
        // Holds the changes of the whole run together as one undo step. It ends with the try
        // block, before tine_pasul looks at the history.
        auto pas = ed->un_pas();
        for (;;) {
            const QStringList foaie = placi.back();
            const bool prima = placi.size() == 1;
            // The first sheet is offered everything, since what can fit is not known yet. A copy
            // is offered only the units found able to fit, and the others wait in deoparte.
            std::vector<size_t> oferite, deoparte;
            for (size_t i : ramase)
                (prima || incape[i] ? oferite : deoparte).push_back(i);
            std::vector<QStringList> de_pus;
            for (size_t i : oferite)
                de_pus.push_back(piese[i]);
            // Measured anew for each sheet, after the previous placements were applied.
            nesting::ZonaTinta z = nesting::zona_tintei(*ed, foaie, de_pus, marg);
            Cerere c;
            for (size_t k = 0; k < de_pus.size(); ++k) {
                const nesting::Geo g = nesting::_contur_piesa(*ed, de_pus[k]);
                // Measured once, on the original. Copies are made from the same target, so the
                // answer is reused for them.
                if (prima)
                    incape[oferite[k]] =
                        g && z.zona && !geos::e_gol(z.zona.get()) &&
                        _incape_in(g.get(), geos::anvelopa(z.zona.get()), unghiuri, prag);
                // The worker gets its own copy. A missing outline is passed as null and not
                // dropped, so that position k still means de_pus[k].
                c.contururi.push_back(g ? geos::clona(g.get()) : nullptr);
            }
            c.zona = std::move(z.zona);
            c.obstacole = std::move(z.obstacole);
            c.distanta = dist;
            c.rotiri = unghiuri;
            c.umplere = fel_umplere;
            c.compactare = compactare;
            c.prag = prag;
            c.rapid = rapid;
            const nesting::Rezultat r = _cauta_pe_fir(std::move(c), oprit);
            // Copies hold just the remainder, and their low utilization would misrepresent the
            // run.
            if (placi.size() == 1) info = r.info;
            if (!r.asezari.empty())
                blocate.append(nesting::aplica(*ed, de_pus, r.asezari, citibile->isChecked()));
            asezate += static_cast<int>(r.asezari.size());
            std::vector<size_t> urmatoare = std::move(deoparte);
            // The search counts within what it was offered, and oferite leads back to piese: with
            // {1, 4, 7} offered and {0, 2} left out, units 1 and 7 remain. A waiting unit 3 joins
            // them, and sorting gives {1, 3, 7}, the order of the selection.
            for (int k : r.afara)
                urmatoare.push_back(oferite[static_cast<size_t>(k)]);
            std::sort(urmatoare.begin(), urmatoare.end());
            ramase = std::move(urmatoare);
            // A copy that took nothing is deleted again, and the loop ends, as another copy would
            // fare the same. The original is not touched by this.
            if (placi.size() > 1 && r.asezari.empty()) {
                ed->sterge(placi.back());
                placi.pop_back();
                break;
            }
            // One leftover able to fit an empty sheet justifies a copy; if none can, the loop ends
            // here.
            const bool de_copiat = std::any_of(ramase.cbegin(), ramase.cend(),
                                               [&incape](size_t i) { return incape[i] != 0; });
            // The count includes the original, so the run makes at most MAX_PLACI copies.
            if (!de_copiat || !copii->isChecked() || oprit->load() ||
                placi.size() > static_cast<size_t>(nesting::MAX_PLACI))
                break;
            const int k = static_cast<int>(placi.size());
            // Copied from the original target and not from the previous copy, with k = 1 for the
            // first one.
            placi.push_back(nesting::copie_tinta(*ed, tinta, k, dist_pl));
            const limbi::Valori v = {{"k", static_cast<long long>(placi.size())},
                                     {"n", static_cast<long long>(ramase.size())}};
            d->setLabelText(ramase.size() == 1
                                ? limbi::tr("Sheet {k}: placing the piece left over...", v)
                                : limbi::tr("Sheet {k}: placing the {n} pieces left over...", v));
        }
        // Left where they were, pieces of an earlier layout would lie over the new one.
        if (!ramase.empty()) mutate = _scoate_de_pe_placi(piese, ramase, placi, dist, blocate);
    } catch (...) {
        // Whatever went wrong is kept until the cursor, the dialog and the flag have been put
        // back.
        eroare = std::current_exception();
    }
    // Runs after a failure too, so that undoing a run that stopped halfway also clears its
    // message.
    tine_pasul();
    esc.reset();
    QApplication::restoreOverrideCursor();
    // Cleared before the dialog closes, so no one finds a pointer to a dialog on its way out.
    // Deleting it later lets updates already queued for it still run on a living object.
    dialog = nullptr;
    d->close();
    d->deleteLater();
    ruleaza_ = false;
    // Without a window manager nothing hands the keys back once the dialog
    // is gone, and Ctrl+Z right after the run would go nowhere.
    window()->activateWindow();
    if (focus_inainte) focus_inainte->setFocus(Qt::OtherFocusReason);
    if (eroare) {
        try {
            // Only Eroare is turned into a message; other exceptions leave the method from here,
            // after the clean-up.
            std::rethrow_exception(eroare);
        } catch (const Eroare& e) {
            // GEOS refusing an outline: what was applied stays, as one step.
            const QString t = limbi::tr("Nesting stopped: {e}", {{"e", e.mesaj()}});
            rezultat->setText(t);
            Q_EMIT ed->mesaj(t);
            pl->update();
            return;
        }
    }

    QStringList alese;
    // Leftovers are selected if there are some, so the user can deal with them at once; otherwise
    // the placed pieces are.
    if (!ramase.empty()) {
        for (size_t i : ramase)
            alese.append(piese[i]);
    } else {
        for (const QStringList& u : piese)
            alese.append(u);
    }
    ed->selecteaza(alese);
    // Set after selecteaza, because the selection signal clears the flag; the refresh that follows
    // then greys Nest until the user selects again.
    dupa_rulare_ = true;
    _din_selectie();
    QString t =
        _raport(asezate, piese.size(), forme, placi.size(), ramase.size(), mutate, info, blocate);
    if (!in_eroare.isEmpty()) t += u' ' + nesting::text_in_eroare(in_eroare);
    if (!a.fara_arie.isEmpty()) t += u' ' + nesting::text_fara_arie(a.fara_arie);
    // The notes on shapes in error, without area or read as a union follow the report, so the user
    // sees what was left out or treated differently.
    if (const QStringList x = nesting::citite_ca_uniune(*ed, piese); !x.isEmpty())
        t += u' ' + nesting::text_citite_ca_uniune(x);
    rezultat->setText(t);
    Q_EMIT ed->mesaj(t);
    pl->update();
}

} // namespace andocari
