/*
 * Makes plain duplicates and linked ones, whose copies come from a rule kept on the source shapes,
 * and edits, detaches or removes such rules. The shapes of one rule carry the same id, and an edit
 * is written to the whole group. The plain and the linked duplicate share _repeta, which holds the
 * last step, its sources and its copy, so one can continue the other. Commands record an undo step
 * before they write and recalculate after, while a guard holds the schimbat signal back until the
 * outermost command ends.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "baza/numere.h"
#include "editor/reguli.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace editor {

using model::Forma;
using model::FormaPtr;
using model::Json;
using namespace intern;

// ---------------------------------------------------------------------------
// One `schimbat` for a command made of several recalculations

Editor::UnSchimbat::UnSchimbat(Editor& ed) : ed_(ed), erori_(std::uncaught_exceptions()) {
    // A counter rather than a flag, so guards can nest when one command calls another.
    ++ed_._schimbat_amanat;
}

// Declared noexcept(false) because a listener of schimbat may throw, and on a normal exit that
// error must reach the caller.
Editor::UnSchimbat::~UnSchimbat() noexcept(false) {
    if (--ed_._schimbat_amanat > 0 || !ed_._schimbat_cerut) return;
    // Cleared before the signal goes out, so a listener that opens a guard of its own does not
    // send the same request again.
    ed_._schimbat_cerut = false;
    // What an error left behind was recalculated too: the listeners hear of it.
    if (std::uncaught_exceptions() > erori_) {
        // An exception leaving a destructor while another one unwinds the stack would end the
        // program, so a listener's error is dropped here and the first one goes on.
        try {
            Q_EMIT ed_.schimbat();
        } catch (...) {
        }
        return;
    }
    Q_EMIT ed_.schimbat();
}

// ---------------------------------------------------------------------------
// Duplicates and linked duplicates

namespace {

QStringList nume_din(const QList<FormaPtr>& forme) {
    QStringList r;
    r.reserve(forme.size());
    for (const FormaPtr& f : forme)
        r.append(f->nume);
    return r;
}

} // namespace

// If the selection is exactly the copy made last, its step is repeated, so the copies continue in
// a row: 20, -20 and then 40, -40 from the first shape. Any other selection starts again with the
// default step.
void Editor::duplica() {
    if (selectie.isEmpty()) return;
    const transformari::Matrice pas = _repeta && set_din(selectie) == _repeta->copie
                                          ? _repeta->M
                                          : transformari::translatie(20.0, -20.0);
    // Taken before copie_pe_loc, after which the selection stands for the copies.
    const QStringList surse = selectie;
    {
        // The block closes both guards before _repeta is written, so the memory is set after the
        // work and its signals are done.
        auto semnal = un_schimbat();
        auto p = un_pas();
        copie_pe_loc();
        aplica_transformare(selectie, pas);
    }
    _repeta = Repetare{set_din(selectie), pas, surse};
}

// Takes one of three ways. A selection wholly under one repeat rule gets one more copy; a
// selection that is the last plain duplicate is turned into a rule on its sources; anything else
// gets a new rule with one copy.
void Editor::duplica_legat() {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.isEmpty()) return;
    auto semnal = un_schimbat();

    const FormaPtr& prima = forme.first();
    if (are_regula(*prima) && prima->regula->is_object() &&
        model::ca_text(prima->regula->value("fel", Json(""))) == QStringLiteral("repeta")) {
        const Json id = reguli::id_regula(*prima);
        const bool aceeasi = std::all_of(forme.cbegin(), forme.cend(), [&](const FormaPtr& f) {
            return are_regula(*f) && f->regula->is_object() &&
                   model::egal(reguli::id_regula(*f), id);
        });
        if (aceeasi) {
            memoreaza();
            // A missing count stands for 1. A plain "3" becomes "4", while a formula such as "k"
            // becomes "k + 1" and so stays tied to its variable.
            const auto it = prima->regula->find("n");
            const QString vechi =
                it == prima->regula->end() ? QStringLiteral("1") : model::ca_text(*it);
            const auto v = formule::numar_simplu(vechi);
            const QString nou = v ? formule::fmt(*v + 1) : vechi + QStringLiteral(" + 1");
            for (const FormaPtr& f : forme)
                (*f->regula)["n"] = u8(nou);
            recalculeaza();
            Q_EMIT mesaj(
                limbi::tr("One more copy ({n}). The rule is changed in Properties.", {{"n", nou}}));
            return;
        }
    }

    // A copy, so the steps below read the same memory whatever happens to _repeta meanwhile.
    const std::optional<Repetare> rep = _repeta;
    QList<FormaPtr> amintite;
    bool toate = rep.has_value();
    if (rep)
        for (const QString& n : rep->sursa) {
            FormaPtr f = doc->forma_ptr(n);
            // One source that is gone makes toate false. The null pointer still enters amintite,
            // but that list is used only when toate holds.
            toate = toate && f;
            amintite.append(f);
        }
    memoreaza();
    transformari::Matrice pas = transformari::translatie(20.0, -20.0);
    int n = 1;
    QList<FormaPtr> surse = forme;
    if (rep && set_din(selectie) == rep->copie && !amintite.isEmpty() && toate) {
        // The ordinary copy just made becomes the rule's first copy.
        pas = rep->M;
        // The plain copy is deleted and the rule makes it again, so 2 means that copy and one new
        // one. With a step of 20, -20 they stand at 20, -20 and 40, -40 from the source.
        n = 2;
        doc->sterge(set_din(selectie));
        recalculeaza();
        surse = amintite;
    } else if (rep) {
        // Unlike duplica, the remembered step is used here even when the selection is not the last
        // copy.
        pas = rep->M;
    }
    _pune_regula(surse, pas, n);
    // The sources are now selected and carry the rule, so the next call raises its count and the
    // plain memory is no longer needed.
    _repeta.reset();
    const limbi::Valori v = {{"rule", transformari::descriere(pas)}, {"n", n}};
    Q_EMIT mesaj(n == 1 ? limbi::tr("Live rule: {rule}, 1 copy. Ctrl+Shift+D = one more; the rule "
                                    "(copies, move, rotation) is changed in Properties.",
                                    v)
                        : limbi::tr("Live rule: {rule}, {n} copies. Ctrl+Shift+D = one more; the "
                                    "rule (copies, move, rotation) is changed in Properties.",
                                    v));
}

// The matrix is carried out as a mirroring, a turn and a move, in this order. Names no longer in
// the document are skipped, and an identity returns before anything is touched.
void Editor::aplica_transformare(const QStringList& nume, const transformari::Matrice& m) {
    QList<FormaPtr> forme;
    for (const QString& n : nume)
        if (FormaPtr f = doc->forma_ptr(n)) forme.append(f);
    if (forme.isEmpty() || transformari::e_identitate(m)) return;
    auto semnal = un_schimbat();
    const auto [oglindita, unghi] = transformari::descompune(m);
    // Read before the shapes change: the turn and the move below both refer to this first centre.
    const auto [cx, cy] = _centru_selectie(forme);
    // About the vertical line and the point through the centre, which stays;
    // the move then carries it to its image.
    if (oglindita) _oglindeste(true, false);
    if (std::abs(unghi) > 1e-9) roteste_la(pregateste_rotire(nume), unghi, cx, cy);
    const auto [tx, ty] = transformari::aplica(m, cx, cy);
    if (std::abs(tx - cx) > 1e-12 || std::abs(ty - cy) > 1e-12)
        (void)muta(originale(nume), tx - cx, ty - cy);
}

// Records no undo step of its own; duplica_legat calls memoreaza before it.
void Editor::_pune_regula(const QList<FormaPtr>& forme, const transformari::Matrice& m, int n) {
    const auto [oglindita, unghi] = transformari::descompune(m);
    // The regeneration turns about this same point: the middle of the
    // sources' joint box.
    const auto [cx, cy] = _centru_selectie(forme);
    // The rule stores how far the centre travels, not the translation part of the matrix. For a
    // quarter turn about the origin that takes a centre at 10, 0 to 0, 10, dx is -10 and dy is 10.
    const auto [tx, ty] = transformari::aplica(m, cx, cy);
    // One id for all the shapes, which makes them a single group for later edits.
    const QString id = _id_regula();
    for (const FormaPtr& f : forme) {
        Json valori = Json::object();
        valori["n"] = u8(formule::fmt(n));
        valori["dx"] = u8(formule::fmt(tx - cx));
        valori["dy"] = u8(formule::fmt(ty - cy));
        valori["u"] = u8(formule::fmt(unghi));
        valori["oglinda"] = oglindita;
        f->regula = reguli::regula_noua(QStringLiteral("repeta"), id, valori);
    }
    recalculeaza();
    selecteaza(nume_din(forme));
}

// ---------------------------------------------------------------------------
// Copy-rule commands

void Editor::pune_pe_cale() {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.size() < 2) {
        Q_EMIT mesaj(limbi::tr("Select the parts, then (with Shift) the shape they sit on: the "
                               "last one selected is the path."));
        return;
    }
    // The order of selection matters: the last shape is the path and gets no rule itself.
    const FormaPtr drum = forme.last();
    const QList<FormaPtr> piese = forme.mid(0, forme.size() - 1);
    const calcul::Cutie c = reguli::cutie_comuna(piese, *calc);
    const double lat = std::max(c[2] - c[0], c[3] - c[1]);
    // A joint box of 40 by 25 gives a step of 50. A very small one, say 0.03, rounds to 0, and a
    // step of zero or one that is not finite is replaced by 10.
    double pas = numere::rotunjeste(1.25 * lat, 1);
    if (pas == 0 || !std::isfinite(pas)) pas = 10;

    auto semnal = un_schimbat();
    memoreaza();
    const QString id = _id_regula();
    for (const FormaPtr& p : piese) {
        Json valori = Json::object();
        valori["ref"] = u8(drum->nume);
        valori["pas"] = u8(formule::fmt(pas));
        p->regula = reguli::regula_noua(QStringLiteral("cale"), id, valori);
    }
    recalculeaza();
    selecteaza(nume_din(piese));
    Q_EMIT mesaj(limbi::tr("The parts now sit on {path}. The step, the count and the start are "
                           "changed in Properties (formulas). The model stays where it is: move "
                           "it aside or onto a hidden layer.",
                           {{"path", drum->nume}}));
}

// A returned text is the error to show. An empty result means the value was set or there was
// nothing to do, also when the shape is missing or has no rule.
std::optional<QString> Editor::seteaza_regula(const QString& nume, const QString& cheie,
                                              const QString& valoare) {
    const Forma* f = doc->forma(nume);
    if (!f || !are_regula(*f)) return std::nullopt;
    // The path is a shape's name, not a formula, so it is neither checked nor normalised as one.
    if (cheie == QStringLiteral("ref")) return _seteaza_regula(nume, cheie, u8(valoare));
    if (auto e = verifica(valoare)) return e;
    return _seteaza_regula(nume, cheie, u8(_normal(valoare)));
}

std::optional<QString> Editor::_seteaza_regula(const QString& nume, const QString& cheie,
                                               Json valoare) {
    FormaPtr f = doc->forma_ptr(nume);
    if (!f || !are_regula(*f) || !f->regula->is_object()) return std::nullopt;
    const std::string k = u8(cheie);
    // An unchanged value leaves without an undo step or a recalculation. Only the named shape is
    // compared.
    if (auto it = f->regula->find(k); it != f->regula->end() && model::egal(*it, valoare))
        return std::nullopt;
    auto semnal = un_schimbat();
    memoreaza();
    for (const FormaPtr& g : reguli::grup(*doc, f))
        if (g->regula->is_object()) (*g->regula)[k] = valoare;
    recalculeaza();
    return std::nullopt;
}

void Editor::separa_copii(const QString& nume) {
    FormaPtr f = doc->forma_ptr(nume);
    if (!f || !are_regula(*f)) return;
    auto semnal = un_schimbat();
    memoreaza();
    // The group is gathered while the rules are still there, since they are what ties its shapes
    // together.
    const QList<FormaPtr> grup = reguli::grup(*doc, f);
    const QSet<QString> surse = set_din(nume_din(grup));
    // The copies lose their link to the source and the sources lose the rule, both before the
    // recalculation, so that it meets ordinary shapes.
    for (const FormaPtr& g : doc->forme)
        if (e_copie(*g) && surse.contains(*g->copie_de)) g->copie_de.reset();
    for (const FormaPtr& g : grup)
        g->regula.reset();
    recalculeaza();
    Q_EMIT mesaj(limbi::tr("The copies are now ordinary shapes (no rule)."));
}

void Editor::scoate_regula(const QString& nume) {
    FormaPtr f = doc->forma_ptr(nume);
    if (!f || !are_regula(*f)) return;
    auto semnal = un_schimbat();
    memoreaza();
    // Only the rules go; copie_de on the copies is not touched here, unlike in separa_copii.
    for (const FormaPtr& g : reguli::grup(*doc, f))
        g->regula.reset();
    recalculeaza();
}

// More than a test: when the shape is a copy it also tells the user why it cannot be changed
// directly. The overload below stays silent.
bool Editor::e_copie(const QString& nume) {
    const Forma* f = doc->forma(nume);
    if (!f || !e_copie(*f)) return false;
    Q_EMIT mesaj(limbi::tr("{name} is a copy from the rule of {src}: change it from the rule. "
                           "Right-click > Detach copies = they become ordinary shapes.",
                           {{"name", nume}, {"src", *f->copie_de}}));
    return true;
}

bool Editor::e_copie(const Forma& f) {
    // The qualifier is needed: inside the class the bare name finds the member functions first,
    // and this one would call itself without end.
    return intern::e_copie(f);
}

} // namespace editor
