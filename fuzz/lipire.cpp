// Pasting what another process left on the clipboard. Whatever the bytes:
// only an Eroare leaves the editor, the drawing stays readable, and undo
// gives back the drawing as it was before the paste.

#include "comun.h"
#include "editor/editor.h"
#include "model/model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdint>
#include <memory>

namespace {

// Qt keeps references to argc and argv for as long as the application lives, so they are static;
// the one instance serves every run and is never deleted.
QGuiApplication* aplicatie() {
    static int argc = 1;
    static char nume[] = "fuzz_lipire";
    static char* argv[] = {nume, nullptr};
    // Qt reads this while the application is constructed, so it has to be set first; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    return a;
}

// A new editor for each input, so no drawing or undo step carries over between runs.
std::unique_ptr<editor::Editor> editor_cu_desen() {
    auto ed = std::make_unique<editor::Editor>();
    static const QByteArray desen = R"({"format": "quilvane", "versiune": 1,
 "variabile": [["L", "40"]], "layere": [{"nume": "CONTUR", "culoare": "#1f5fbf", "vizibil": true}],
 "forme": [{"nume": "D1", "tip": "dreptunghi", "layer": "CONTUR",
            "campuri": {"x": "0", "y": "0", "w": "L", "h": "L/2"}},
           {"nume": "C1", "tip": "cerc", "layer": "CONTUR",
            "campuri": {"cx": "D1.dr + 5", "cy": "0", "r": "3"}}],
 "parametric": true})";
    ed->doc = std::make_shared<model::Document>(model::citeste_text(desen));
    ed->recalculeaza();
    return ed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    aplicatie();
    const QByteArray text = intrare(date, n, 1 << 16);
    auto ed = editor_cu_desen();
    const QByteArray inainte = model::text_fisier(*ed->doc);
    // The clipboard takes ownership in setMimeData, so there is no delete here.
    auto* m = new QMimeData;
    m->setData(QString::fromLatin1(editor::Editor::MIME_FORME), text);
    QGuiApplication::clipboard()->setMimeData(m);
    try {
        ed->insereaza(5, -5);
    } catch (const Eroare&) {
        // A refused paste must leave the text byte for byte as it was, with no undo.
        QV_CERE(model::text_fisier(*ed->doc) == inainte);
        return 0;
    }
    const QByteArray dupa = model::text_fisier(*ed->doc);
    // This stands outside the try: an Eroare on reading back ends the run as a failure.
    QV_CERE(model::text_fisier(model::citeste_text(dupa)) == dupa);
    // A paste that changed nothing skips the undo; otherwise a single undo must restore
    // everything.
    if (dupa != inainte) {
        ed->anuleaza();
        QV_CERE(model::text_fisier(*ed->doc) == inainte);
    }
    return 0;
}
