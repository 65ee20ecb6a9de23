#pragma once

// What the icon drawings share inside the module: the hand-over from the
// painter's head, the literal colours, and the drawing of each name, one
// declaration per branch of the chain, grouped by the source file that holds it.

#include "icoane/icoane.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <span>

namespace icoane {

inline constexpr QColor ALB{0xff, 0xff, 0xff};
inline constexpr QColor OTEL{0xc9, 0xce, 0xd6}; // tool shanks, magnet poles

// What the head of `_deseneaza` hands to a branch: the painter, the name
// (for branches that serve a group) and the squares it made with `_patrate`.
struct Desen {
    QPainter& p;
    const QString& nume;
    const QPainterPath& a;
    const QPainterPath& b;
};

using Ramura = void (*)(const Desen&);

// Every branch starts on a painter with no brush: "brush" steps set a solid
// one, "no brush" clears it.
inline void perie(QPainter& p, const QColor& c) {
    p.setBrush(c);
}
inline void fara_perie(QPainter& p) {
    p.setBrush(Qt::NoBrush);
}

// A label font. The families are asked for by name and fontconfig substitutes
// them where they are absent; scripts/instaleaza.sh installs the same
// substitutes everywhere, so labels look alike on every machine.
inline QFont font_eticheta(const QString& familie, int pixeli, bool gras, bool cursiv = false) {
    QFont f(familie);
    f.setPixelSize(pixeli);
    f.setBold(gras);
    f.setItalic(cursiv);
    return f;
}
inline QFont font_ui(int pixeli, bool gras) {
    return font_eticheta(QStringLiteral("Segoe UI"), pixeli, gras);
}

namespace desene {

// selection and basic shape tools (icoane_forme.cpp)
void selectie(const Desen& d);
void noduri(const Desen& d);
void dreptunghi(const Desen& d);
void cerc(const Desen& d);
void arc(const Desen& d);
void linie(const Desen& d);
void polilinie(const Desen& d);
void generata(const Desen& d); // forma, poligon, stea, roata

// path, text, dimension, fill, corner, envelope and repeat tools (icoane_unelte.cpp)
void pe_cale(const Desen& d);
void text(const Desen& d);
void cota(const Desen& d);
void unghi(const Desen& d);
void sterge_segment(const Desen& d);
void umplere(const Desen& d);
void contur(const Desen& d);
void colturi(const Desen& d);
void envelope(const Desen& d);
void repetare(const Desen& d);

// nesting, CAM, assistant, shaping, mirror and rotate (icoane_modelare.cpp)
void nesting(const Desen& d);
void cam(const Desen& d);
void ai(const Desen& d);
void uneste(const Desen& d);
void weld(const Desen& d);
void trim(const Desen& d);
void intersect(const Desen& d);
void simplify(const Desen& d);
void fata(const Desen& d);
void spate(const Desen& d);
void margine(const Desen& d);
void combina(const Desen& d);
void separa(const Desen& d);
void ogl_h(const Desen& d);
void ogl_v(const Desen& d);
void rot(const Desen& d);

// curves, locks, visibility and small edits (icoane_editare.cpp)
void curbe(const Desen& d);
void lacat(const Desen& d); // lacat, lacat_deschis
void plus(const Desen& d);
void sterge(const Desen& d);
void editeaza(const Desen& d);
void ochi(const Desen& d); // ochi, ochi_inchis
void plic(const Desen& d);
void bec(const Desen& d);
void exemplu(const Desen& d);

// size, proportion, library, colour, confirm and move controls (icoane_controale.cpp)
void latime(const Desen& d);       // latime, inaltime
void proportional(const Desen& d); // proportional, proportional_nu
void biblioteca(const Desen& d);
void culoare(const Desen& d);
void aplica(const Desen& d);
void renunta(const Desen& d);
void sus(const Desen& d); // sus, jos
void muta(const Desen& d);
void scara(const Desen& d);
void marime(const Desen& d);

// machine, templates, CAM operations and file commands (icoane_cam.cpp)
void masina(const Desen& d);
void sabloane(const Desen& d);
void op_profil(const Desen& d);
void op_buzunar(const Desen& d);
void op_gaurire(const Desen& d);
void op_gravura_v(const Desen& d);
void op_relief(const Desen& d);
void nou(const Desen& d);
void deschide(const Desen& d);
void salveaza(const Desen& d);

// document commands and panels (icoane_document.cpp)
void importa(const Desen& d);  // importa, exporta
void anuleaza(const Desen& d); // anuleaza, reface
void tot(const Desen& d);
void prindere(const Desen& d);
void tabel(const Desen& d);
void variabile(const Desen& d);
void layere(const Desen& d);
void grila(const Desen& d);
void obiecte(const Desen& d);

// node and segment kinds, fitting, command search, properties (icoane_noduri.cpp)
void nod(const Desen& d); // nod_ascutit, nod_neted, nod_simetric
void seg(const Desen& d); // seg_drept, seg_arc, seg_bezier
void potrivire(const Desen& d);
void lupa(const Desen& d);
void proprietati(const Desen& d);

} // namespace desene

// One test of the chain: a whole name, or a prefix whose branch reads the
// rest of the name itself.
struct Proba {
    QStringView nume;
    Ramura ramura = nullptr;
    bool prefix = false;
};

// The chain of `_deseneaza`, in its order; the first test that holds draws.
std::span<const Proba> lant();

} // namespace icoane
