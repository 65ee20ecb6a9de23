// The envelope on the canvas: opened on the selection, its nodes dragged
// with the outlines following live, then handed to the editor in one step
// or dropped. An open envelope never changes the drawing.

#include "anvelopa/anvelopa.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"
#include "text_curbe/text_curbe.h"

#include <QMouseEvent>
#include <cmath>

namespace plansa {

using namespace intern;

namespace {

void adauga_inele(std::vector<anvelopa::Inel>& r, const model::Forma& f,
                  const calcul::Calcul& calc) {
    for (operatii::InelFin& i : operatii::inele_fine(f, calc))
        r.push_back({std::move(i.puncte), i.inchis});
}

} // namespace

bool Plansa::porneste_anvelopa(const QString& mod) {
    if (!anvelopa::MODURI().contine(mod)) throw geometrie::EroareCheie(mod);
    QList<model::FormaPtr> forme;
    for (const model::FormaPtr& f : ed->forme_selectate())
        if (f->tip != COTA) forme.append(f);
    if (forme.isEmpty()) {
        Q_EMIT ed->mesaj(limbi::tr("Select the shapes to distort."));
        return false;
    }
    const std::optional<calcul::Cutie> cut = _cutie_selectie();
    if (!cut || (*cut)[2] - (*cut)[0] < 1e-9 || (*cut)[3] - (*cut)[1] < 1e-9) {
        Q_EMIT ed->mesaj(limbi::tr("Distort needs shapes with width and height."));
        return false;
    }
    // Taken before anything changes: a failing outline leaves no trace.
    std::vector<anvelopa::Inel> inele;
    QStringList nume;
    const std::shared_ptr<calcul::Calcul> calc = ed->calc;
    for (const model::FormaPtr& f : forme) {
        nume.append(f->nume);
        if (f->tip != TEXT) {
            adauga_inele(inele, *f, *calc);
            continue;
        }
        const calcul::ValoriPtr v = calc->val.value(f->nume);
        if (!v) continue;
        model::FormaPtr curbe = text_curbe::in_curbe(*f, *v);
        if (!curbe) continue;
        curbe->nume = f->nume;
        model::Document doc;
        doc.adauga(curbe);
        const calcul::Calcul separat(doc);
        adauga_inele(inele, *curbe, separat);
    }
    const anvelopa::Noduri noduri = anvelopa::noduri_initiale(*cut, mod);

    seteaza_unealta(SELECTIE);
    mod_rotire = false;
    anvelopa = Anvelopa{mod, noduri, *cut, nume, std::move(inele), {}};
    _previz_anvelopa();
    Q_EMIT ed->mesaj(
        limbi::tr("Distort: drag the nodes (red squares). Enter / Apply = done, Esc = cancel."));
    Q_EMIT anvelopa_schimbata();
    return true;
}

void Plansa::seteaza_mod_anvelopa(const QString& mod) {
    if (!anvelopa || anvelopa->mod == mod) return;
    anvelopa->noduri = anvelopa::schimba_mod(anvelopa->noduri, anvelopa->mod, mod);
    anvelopa->mod = mod;
    _previz_anvelopa();
}

void Plansa::_previz_anvelopa() {
    if (!anvelopa) return;
    try {
        anvelopa->previz =
            anvelopa::deformeaza(anvelopa->inele, anvelopa->mod, anvelopa->noduri, anvelopa->cutie);
    } catch (const Eroare& e) {
        // The last preview stays: the frame still shows where the nodes are.
        Q_EMIT ed->mesaj(e.mesaj());
    }
    update();
}

std::vector<int> Plansa::_noduri_anvelopa_vazute() const {
    std::vector<int> r;
    if (!anvelopa) return r;
    if (anvelopa->mod == u"drept") return {0, 2, 4, 6};
    const int n = anvelopa->mod == u"liber" ? 24 : 8;
    for (int i = 0; i < n; ++i)
        r.push_back(i);
    return r;
}

std::optional<int> Plansa::_nod_anvelopa_la(const QPointF& pos) const {
    if (!anvelopa) return std::nullopt;
    constexpr double zona = MANER_PX + 3;
    for (const int i : _noduri_anvelopa_vazute()) {
        const Punct2 w = anvelopa->noduri[static_cast<size_t>(i)];
        const QPointF q = la_ecran(w.x, w.y);
        if (std::abs(q.x() - pos.x()) <= zona && std::abs(q.y() - pos.y()) <= zona) return i;
    }
    return std::nullopt;
}

void Plansa::_muta_nod_anvelopa(double x, double y) {
    // Closed mid-drag (Return or Escape with the button held): the rest of
    // the drag has nothing to move.
    if (!anvelopa || !_nod_anv) return;
    anvelopa->noduri = anvelopa::muta_nod(anvelopa->mod, anvelopa->noduri, *_nod_anv, x, y);
    _previz_anvelopa();
}

void Plansa::aplica_anvelopa() {
    // Cleared first: the selection change the editor's apply makes must not
    // find an envelope to cancel.
    const std::optional<Anvelopa> a = std::exchange(anvelopa, std::nullopt);
    _nod_anv.reset();
    if (a) {
        cu_garda(*ed, [&] { ed->aplica_anvelopa(a->forme, a->mod, a->noduri, a->cutie); });
    }
    Q_EMIT anvelopa_schimbata();
    update();
}

void Plansa::renunta_anvelopa() {
    anvelopa.reset();
    _nod_anv.reset();
    Q_EMIT anvelopa_schimbata();
    update();
}

} // namespace plansa
