// The CAM section of a drawing. Whatever the bytes: only an Eroare leaves the
// reader; a job that reads writes a section that reads back as the same job;
// generating it on a small fixed drawing and writing its programs finish,
// raising nothing but an Eroare.

#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "comun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using model::Json;

namespace {

struct Mediu {
    QTemporaryDir acasa, kit;
    model::Document doc;
    std::unique_ptr<calcul::Calcul> calc;
    std::optional<post::Postprocesor> post;

    Mediu() {
        // The real home is never touched.
        qputenv("APPDATA", acasa.path().toUtf8());
        qputenv("HOME", acasa.path().toUtf8());
        post::folder_kit_fortat = kit.path();
        auto forma = [&](const char* nume, const QString& tip, model::Campuri c) {
            doc.adauga(std::make_shared<model::Forma>(QString::fromLatin1(nume), tip,
                                                      QStringLiteral("CONTUR"), std::move(c)));
        };
        forma("D1", model::DREPTUNGHI, {{"x", "0"}, {"y", "0"}, {"w", "40"}, {"h", "20"}});
        forma("C1", model::CERC, {{"cx", "60"}, {"cy", "10"}, {"r", "4"}, {"nx", "2"}, {"px", "12"}});
        forma("L1", model::LINIE, {{"x1", "0"}, {"y1", "30"}, {"x2", "40"}, {"y2", "35"}});
        forma("A1", model::ARC, {{"cx", "20"}, {"cy", "50"}, {"r", "10"}, {"a1", "0"}, {"a2", "200"}});
        calc = std::make_unique<calcul::Calcul>(doc);
        // A post with a rotary axis: flat jobs ignore it, rotary ones wrap.
        post.emplace(model::citeste_json(R"j({"format": "qvpost", "nume": "F", "comentariu": "({text})",
            "rotativ": {"litera": "A", "unitate": "grade"},
            "posturi": [{"nume": "S", "scule": [1, 99], "inceput": ["T[T] M06"],
                         "schimbare": ["T[T] M06"], "sfarsit": ["M30"]}]})j"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static Mediu mediu;
    const QByteArray text = intrare(date, n, 1 << 13);
    Json d;
    try {
        d = model::citeste_json(text);
    } catch (const Eroare&) {
        return 0;
    }
    std::optional<lucrare::Lucrare> l;
    try {
        l = lucrare::Lucrare::din_dict(d);
    } catch (const Eroare&) {
        return 0;
    }
    const Json scris = l->in_dict();
    const lucrare::Lucrare inapoi = lucrare::Lucrare::din_dict(scris);
    QV_CERE(inapoi.material == l->material);
    QV_CERE(inapoi.operatii.size() == l->operatii.size());
    for (std::size_t i = 0; i < l->operatii.size(); ++i)
        QV_CERE(*inapoi.operatii[i] == *l->operatii[i]);
    QV_CERE(inapoi.in_dict() == scris);

    // Each run's time stays bounded: the first few operations are generated.
    if (l->operatii.size() > 3) l->operatii.resize(3);
    try {
        (void)l->genereaza(mediu.doc, *mediu.calc);
        (void)l->fisiere(mediu.doc, *mediu.calc, &*mediu.post);
    } catch (const Eroare&) {
    }
    return 0;
}
