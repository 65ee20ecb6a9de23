// The text commands: Grow Texts to Fit and Turn Upside-Down Texts, on the
// selected texts or, with nothing selected, on all of them.

#include "app/app.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "texte/texte.h"

#include <QStatusBar>

namespace app {

void Fereastra::mareste_texte() {
    if (texte::texte(*ed).isEmpty()) {
        statusBar()->showMessage(
            limbi::tr("No text to grow (select texts, or nothing for all of them)."), 6000);
        return;
    }
    bool ok = false;
    double h = setari.value(QStringLiteral("texte/h_max"), texte::H_MAX).toDouble(&ok);
    if (!ok) h = texte::H_MAX;
    const auto ales =
        dialoguri.numar(this, limbi::tr("Grow Texts to Fit"),
                        limbi::tr("Maximum height of the texts (mm):"), h, 2.0, 1000.0, 1);
    if (!ales) return;
    setari.setValue(QStringLiteral("texte/h_max"), *ales);
    const auto [n, k] = texte::mareste(*ed, std::nullopt, *ales);
    const limbi::Valori v = {{QStringLiteral("n"), n}, {QStringLiteral("k"), k}};
    statusBar()->showMessage(n == 1 ? limbi::tr("1 text grown; {k} had no room to grow.", v)
                                    : limbi::tr("{n} texts grown; {k} had no room to grow.", v),
                             8000);
}

void Fereastra::intoarce_texte() {
    const int n = texte::intoarce(*ed);
    statusBar()->showMessage(
        n == 1   ? limbi::tr("1 text turned to read normally.")
        : n != 0 ? limbi::tr("{n} texts turned to read normally.", {{QStringLiteral("n"), n}})
                 : limbi::tr("No text reads upside down."),
        6000);
}

} // namespace app
