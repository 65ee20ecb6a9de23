// The post editor over any definition. Whatever the bytes: loading them into
// the dialog, one change of the General tab, one of the blocks tab, a new
// block and the sample let only an Eroare escape; the loading flag is clear
// afterwards; and the definition then either builds a post-processor or the
// editor names its problem.

#include "cam/post.h"
#include "comun.h"
#include "fereastra_post/fereastra_post.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

using model::Json;

namespace {

struct Mediu {
    QTemporaryDir acasa, kit;
    int argc = 1;
    char nume[16] = "post_editor";
    char* argv[2] = {nume, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<fereastra_post::DialogPost> d;
    Mediu() {
        // The real home is never touched.
        qputenv("APPDATA", acasa.path().toUtf8());
        qputenv("HOME", acasa.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        post::folder_kit_fortat = kit.path();
        app = std::make_unique<QApplication>(argc, argv);
        d = std::make_unique<fereastra_post::DialogPost>();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static Mediu mediu;
    const QByteArray text = intrare(date, n, 1 << 16);
    Json def;
    try {
        def = model::citeste_json(text);
    } catch (const Eroare&) {
        return 0;
    }
    fereastra_post::DialogPost& d = *mediu.d;
    d.sursa.reset();
    d.date = def;
    d.murdar = false;
    try {
        d._in_campuri();
        QV_CERE(!d._incarc);
        d._schimbat();
        d._schimbat_bloc();
        d._bloc_nou();
        d._reface_proba();
    } catch (const Eroare&) {
    }
    QV_CERE(!d._incarc);
    QV_CERE(d.date.has_value());

    bool construieste = false;
    try {
        (void)post::Postprocesor(model::citeste_json(model::scrie_json(*d.date)));
        construieste = true;
    } catch (const Eroare&) {
    }
    // The first problem, or the engine's own refusal shown in red by the sample.
    QV_CERE(construieste || !d._probleme().isEmpty() || !d.eroare->text().isEmpty());
    if (construieste && d._probleme().isEmpty())
        QV_CERE(!d._fisiere.empty() || !d.eroare->text().isEmpty());
    return 0;
}
