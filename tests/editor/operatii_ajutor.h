#pragma once

// Checks shared by the tests of the shape commands: the stacking order, and
// a command that is exactly one undo step.

#include "ajutor.h"

#include <functional>
#include <optional>

namespace ajutor {

inline QStringList ordinea(const editor::Editor& ed) {
    QStringList r;
    for (const auto& f : ed.doc->forme)
        r << f->nume;
    return r;
}

inline QByteArray text_desen(const editor::Editor& ed) {
    return model::text_fisier(*ed.doc);
}

// The command is one undo step: Undo gives back the exact drawing and the
// selection, Redo the result. Leaves the result in place. `schimbat`: how
// many times the command itself announced a pass, when that is checked.
inline void un_pas_exact(EditorTest& t, const std::function<void()>& comanda,
                         std::optional<int> schimbat = std::nullopt) {
    editor::Editor& ed = t.ed;
    const QByteArray inainte = text_desen(ed);
    const QStringList sel = ed.selectie;
    const qsizetype u = t.pasi();
    t.uita();
    comanda();
    ASSERT_EQ(t.pasi(), u + 1);
    if (schimbat) {
        EXPECT_EQ(t.jurnal.count("schimbat"), *schimbat);
    }
    const QByteArray dupa = text_desen(ed);
    const QStringList sel_dupa = ed.selectie;
    ed.anuleaza();
    EXPECT_TRUE(text_desen(ed) == inainte);
    EXPECT_EQ(ed.selectie, sel);
    ed.reface();
    EXPECT_TRUE(text_desen(ed) == dupa);
    EXPECT_EQ(ed.selectie, sel_dupa);
}

// The command refuses: no step, the drawing byte for byte as it was, and
// exactly the message given (none when empty).
inline void refuza(EditorTest& t, const std::function<void()>& comanda, const QString& mesaj) {
    const QByteArray inainte = text_desen(t.ed);
    const QStringList sel = t.ed.selectie;
    const qsizetype u = t.pasi();
    t.uita();
    comanda();
    EXPECT_EQ(t.pasi(), u);
    EXPECT_TRUE(text_desen(t.ed) == inainte);
    EXPECT_EQ(t.ed.selectie, sel);
    EXPECT_EQ(t.mesaje, mesaj.isEmpty() ? QStringList() : QStringList{mesaj});
}

} // namespace ajutor
