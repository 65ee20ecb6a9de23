#pragma once

// What the window takes in from a worker's pass: the shapes from `de_la` on
// were calculated there, not on the window's thread, and the pass is the one
// a full calculation of the drawing makes.

#include "calcul/calcul.h"
#include "editor/editor.h"

#include <gtest/gtest.h>

namespace trecere_pe_fir {

inline void ca_trecerea_plina(const editor::Editor& ed, qsizetype de_la, bool cu_puncte) {
    const calcul::Calcul& pas = *ed.calc;
    for (qsizetype i = de_la; i < ed.doc->forme.size(); ++i)
        ASSERT_FALSE(pas.refacute.contains(ed.doc->forme[i]->nume)) << i;
    const calcul::Calcul plin(*ed.doc);
    ASSERT_EQ(pas.cutii.size(), plin.cutii.size());
    for (const model::FormaPtr& x : ed.doc->forme) {
        ASSERT_EQ(pas.cutii.value(x->nume), plin.cutii.value(x->nume)) << x->nume.toStdString();
        if (cu_puncte) {
            const calcul::VarfuriPtr a = pas.puncte.value(x->nume), b = plin.puncte.value(x->nume);
            ASSERT_EQ(!a, !b) << x->nume.toStdString();
            if (a) {
                ASSERT_EQ(*a, *b) << x->nume.toStdString();
            }
        }
        ASSERT_EQ(pas.erori.value(x->nume), plin.erori.value(x->nume));
    }
}

} // namespace trecere_pe_fir
