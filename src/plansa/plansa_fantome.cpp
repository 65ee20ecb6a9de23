// Ghosts: shapes being edited keep offering, as snap targets, the points,
// circles and outlines they had when the edit began.

#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <cstdio>
#include <exception>

namespace plansa {

// Takes and drops frozen copies of shapes' snap data. Adding a ghost copies the points, circles,
// segments and contours of the current calculation, renames the snap entries to "~" plus the
// shape's name, and stores them in _fantome under the plain name. A name already there is skipped,
// so repeated calls keep the earliest copy. Removal runs _dupa_recalcul only when some ghost went.
void Plansa::_pune_fantome(const QStringList& nume) {
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const calcul::Calcul& calc = *pas;
    for (const QString& n : nume) {
        if (_fantome.contine(n) || !calc.val.contains(n)) continue;
        const model::Forma* f = ed->doc->forma(n);
        if (!f) continue;
        const QString k = QStringLiteral("~") + n;
        DatePrindere date = _prindere_sigura(*f, calc);
        for (PunctPrindere& p : date.pts) {
            p.nume = k;
            p.legatura.reset(); // a ghost's point is never linked
        }
        for (CercPrindere& c : date.cercuri)
            c.nume = k;
        for (SegmentPrindere& s : date.seg)
            s.nume = k;
        // Copied out before date is moved: the order in which the call's arguments are evaluated
        // is not fixed.
        const auto cutie = date.cutie;
        Fantoma fantoma;
        try {
            fantoma.contururi = calc.contururi(*f);
        } catch (const std::exception& e) {
            // The ghost is still stored, with its snap entries but no contours.
            std::fprintf(stderr, "Quilvane: plansa fara contur pentru %s: %s\n",
                         n.toUtf8().constData(), e.what());
        }
        fantoma.intrare = intern::intrare_completa(std::nullopt, std::move(date), cutie);
        _fantome.seteaza(n, std::move(fantoma));
    }
}

void Plansa::_scoate_fantome(const QSet<QString>& pastreaza) {
    bool toate = true;
    for (const auto& [n, f] : _fantome)
        toate = toate && pastreaza.contains(n);
    if (toate) return;
    DictOrdonat<QString, Fantoma> raman;
    for (auto& [n, f] : _fantome)
        if (pastreaza.contains(n)) raman.seteaza(n, std::move(f));
    _fantome = std::move(raman);
    _dupa_recalcul();
}

} // namespace plansa
