// A 3D model brought in as the height map of a relief, then the relief
// operation started on it.

#include "app/app.h"

#include "baza/numere.h"
#include "comenzi/bara_panouri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"
#include "schimb/import_stl.h"
#include "start/ecran_start.h"

#include <QApplication>
#include <QFileInfo>
#include <new>
#include <utility>
#include <vector>

namespace app {

void Fereastra::importa_stl(const QString& cale) {
    // Only the reader's errors and a model too large for memory are the
    // file's fault; anything else is ours and goes on to the crash report.
    const auto al_fisierului = [&](const std::exception& e) {
        const bool al_lui = dynamic_cast<const import_stl::EroareStl*>(&e) ||
                            dynamic_cast<const std::bad_alloc*>(&e);
        QApplication::restoreOverrideCursor();
        if (al_lui)
            dialoguri.critic(
                this, limbi::tr("Import"),
                limbi::tr("Cannot read {cale}:\n{e}",
                          {{QStringLiteral("cale"), cale}, {QStringLiteral("e"), text_eroare(e)}}));
        return al_lui;
    };
    // The file is read before the question: a file that cannot be a model
    // is refused without asking which side of it is up.
    import_stl::Triunghiuri tri;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        tri = import_stl::citeste(cale);
        // A binary file may count 0 triangles: refused now as the map would.
        if (tri.empty()) throw import_stl::EroareStl(QStringLiteral("no triangles"));
    } catch (const std::exception& e) {
        if (!al_fisierului(e)) throw;
        return;
    }
    QApplication::restoreOverrideCursor();

    const std::vector<std::pair<QString, QString>> sus = {
        {QStringLiteral("z+"), limbi::tr("Z up (as modelled)")},
        {QStringLiteral("z-"), limbi::tr("Z down (upside down)")},
        {QStringLiteral("y+"), limbi::tr("Y up")},
        {QStringLiteral("y-"), limbi::tr("Y down")},
        {QStringLiteral("x+"), limbi::tr("X up")},
        {QStringLiteral("x-"), limbi::tr("X down")},
    };
    QStringList texte;
    for (const auto& [cheie, text] : sus)
        texte << text;
    const auto ales =
        dialoguri.alegere(this, limbi::tr("3D model for a relief"),
                          limbi::tr("Which side of the model faces up (towards the tool)?"), texte, 0);
    if (!ales) return;
    QString cheie = sus.front().first;
    for (const auto& [k, text] : sus)
        if (text == *ales) {
            cheie = k;
            break;
        }

    import_stl::Harta h;
    QByteArray png;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        h = import_stl::harta(tri, cheie);
        png = import_stl::png16(h.valori, h.w, h.h, h.px_mm);
    } catch (const std::exception& e) {
        if (!al_fisierului(e)) throw;
        return;
    }
    QApplication::restoreOverrideCursor();

    start->hide();
    const QString nume = QFileInfo(cale).fileName();
    const QString forma = ed->adauga_poza(png, nume, _centru_ecran());
    plansa->tot();
    auto zecimala = [](double x) { return QString::fromStdString(numere::fix(x, 1)); };
    Q_EMIT ed->mesaj(limbi::tr(
        "3D model {n}: {w} x {h} mm, {z} mm high, as a height map (white = high). Resize it like "
        "a rectangle; the height is set in the Relief operation.",
        {{QStringLiteral("n"), nume},
         {QStringLiteral("w"), zecimala(h.lat)},
         {QStringLiteral("h"), zecimala(h.lung)},
         {QStringLiteral("z"), zecimala(h.inalt)}}));
    if (!(h.inalt > 0)) return;

    panouri->arata(QStringLiteral("cam"));
    auto* cam = findChild<panou_cam::DocherCAM*>();
    if (!cam) return;
    ed->selectie = {forma};
    cam->_noua(QStringLiteral("relief"), numere::rotunjeste(h.inalt, 2));
}

} // namespace app
