/*
 * Turns an icon name into a QIcon by painting it at four sizes and keeping the result. A request
 * first looks in a shared cache; on a miss the name is painted once per size, and each painting
 * walks a table of names and prefixes to find its drawing function. The cache is emptied by a
 * routine that Qt runs when the application object is destroyed, registered on the first request.
 */
#include "icoane/icoane.h"

#include "icoane/icoane_intern.h"
#include "limbi/limbi.h"

#include <QCoreApplication>
#include <QHash>

namespace icoane {

EroareMod::EroareMod(const QString& mod)
    : Eroare(limbi::tr("Unknown icon mode: {mod}", {{"mod", mod}})) {}

namespace {

// Cuts off the three characters of "di_", so "di_st" reaches the drawer as mode "st".
void prefix_di(const Desen& d) {
    _distribuire(d.p, d.nume.mid(3));
}
// Unlike the other prefix adapters, passes the name whole, since two prefixes, "sim_" and
// "scula_", lead here.
void prefix_cam(const Desen& d) {
    _deseneaza_cam(d.p, d.nume);
}
void prefix_al(const Desen& d) {
    _bare(d.p, d.nume.mid(3));
}
void prefix_ord(const Desen& d) {
    _stiva(d.p, d.nume.mid(4));
}

using namespace desene;

// The first match wins. Entries without `true` need the full name, so "lacat" does not catch
// "lacat_deschis"; both share one drawing function, which receives the requested name. A prefix
// entry placed before a longer exact name would hide it.
constexpr Proba LANT[] = {
    {u"selectie", selectie},
    {u"noduri", noduri},
    {u"dreptunghi", dreptunghi},
    {u"cerc", cerc},
    {u"arc", arc},
    {u"linie", linie},
    {u"polilinie", polilinie},
    {u"forma", generata},
    {u"poligon", generata},
    {u"stea", generata},
    {u"roata", generata},
    {u"pe_cale", pe_cale},
    {u"text", text},
    {u"cota", cota},
    {u"unghi", unghi},
    {u"sterge_segment", sterge_segment},
    {u"umplere", umplere},
    {u"contur", contur},
    {u"colturi", colturi},
    {u"envelope", envelope},
    {u"di_", prefix_di, true},
    {u"repetare", repetare},
    {u"nesting", nesting},
    {u"cam", cam},
    {u"sim_", prefix_cam, true},
    {u"scula_", prefix_cam, true},
    {u"ai", ai},
    {u"uneste", uneste},
    {u"weld", weld},
    {u"trim", trim},
    {u"intersect", intersect},
    {u"simplify", simplify},
    {u"fata", fata},
    {u"spate", spate},
    {u"margine", margine},
    {u"combina", combina},
    {u"separa", separa},
    {u"al_", prefix_al, true},
    {u"ord_", prefix_ord, true},
    {u"ogl_h", ogl_h},
    {u"ogl_v", ogl_v},
    {u"rot", rot},
    {u"curbe", curbe},
    {u"lacat", lacat},
    {u"lacat_deschis", lacat},
    {u"plus", plus},
    {u"sterge", sterge},
    {u"editeaza", editeaza},
    {u"ochi", ochi},
    {u"ochi_inchis", ochi},
    {u"plic", plic},
    {u"bec", bec},
    {u"exemplu", exemplu},
    {u"latime", latime},
    {u"inaltime", latime},
    {u"proportional", proportional},
    {u"proportional_nu", proportional},
    {u"biblioteca", biblioteca},
    {u"culoare", culoare},
    {u"aplica", aplica},
    {u"renunta", renunta},
    {u"sus", sus},
    {u"jos", sus},
    {u"muta", muta},
    {u"scara", scara},
    {u"marime", marime},
    {u"masina", masina},
    {u"sabloane", sabloane},
    {u"op_profil", op_profil},
    {u"op_buzunar", op_buzunar},
    {u"op_gaurire", op_gaurire},
    {u"op_gravura_v", op_gravura_v},
    {u"op_relief", op_relief},
    {u"nou", nou},
    {u"deschide", deschide},
    {u"salveaza", salveaza},
    {u"importa", importa},
    {u"exporta", importa},
    {u"anuleaza", anuleaza},
    {u"reface", anuleaza},
    {u"tot", tot},
    {u"prindere", prindere},
    {u"tabel", tabel},
    {u"variabile", variabile},
    {u"layere", layere},
    {u"grila", grila},
    {u"obiecte", obiecte},
    {u"nod_ascutit", nod},
    {u"nod_neted", nod},
    {u"nod_simetric", nod},
    {u"seg_drept", seg},
    {u"seg_arc", seg},
    {u"seg_bezier", seg},
    {u"potrivire", potrivire},
    {u"lupa", lupa},
    {u"proprietati", proprietati},
};

// Only an empty map at load: the icons themselves need the application object,
// and go before it does.
QHash<QString, QIcon> cache;
bool golire_inscrisa = false;

// Clearing the flag as well lets a later application object register the routine again, because Qt
// runs a registered routine only once.
void goleste_cache() {
    cache.clear();
    golire_inscrisa = false;
}

} // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const Proba> lant() {
    return LANT;
}

void _deseneaza(QPainter& p, const QString& nume) {
    p.setRenderHint(QPainter::Antialiasing);
    const auto [a, b] = _patrate();
    for (const Proba& t : LANT) {
        if (t.prefix ? nume.startsWith(t.nume) : nume == t.nume) {
            t.ramura(Desen{p, nume, a, b});
            return;
        }
    }
}

QIcon _construieste(const QString& nume) {
    QIcon ic;
    for (int m : MARIMI) {
        QPixmap pm(m, m);
        // A new pixmap holds undefined pixels, so it is cleared before painting.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Real division: 16 px is two thirds of a unit per pixel, not 0.
        const double k = m / 24.0;
        p.scale(k, k);
        _deseneaza(p, nume);
        // The painter must let go of the pixmap before the icon takes its copy.
        p.end();
        ic.addPixmap(pm, QIcon::Normal, QIcon::Off);
    }
    return ic;
}

QIcon icoana(const QString& nume) {
    if (!golire_inscrisa) {
        qAddPostRoutine(goleste_cache);
        golire_inscrisa = true;
    }
    auto it = cache.constFind(nume);
    // A name without a drawing is cached too, as a transparent icon, so it is not painted again.
    if (it != cache.constEnd()) return *it;
    // Stored only once all four sizes are painted: a failing drawing leaves no entry.
    return *cache.insert(nume, _construieste(nume));
}

} // namespace icoane
