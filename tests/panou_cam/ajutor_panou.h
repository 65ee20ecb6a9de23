#pragma once

// The CAM page on a drawing of its own: settings, the settings base folder
// (machine profiles, activ.json) and the built-in post-processors all in
// folders of the test's own; the page shown, so that it synchronises.

#include "cam/post.h"
#include "cam/profiluri.h"
#include "comenzi/ajutor.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "model/model.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor_cam {

using model::Json;

inline Json j(const char* text) {
    return model::citeste_json(QByteArray(text));
}

inline model::FormaPtr dreptunghi(const QString& nume, double x, double y, double w, double h) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::DREPTUNGHI;
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.campuri.seteaza(QStringLiteral("w"), QString::number(w));
    d.campuri.seteaza(QStringLiteral("h"), QString::number(h));
    return std::make_shared<model::Forma>(std::move(d));
}

// The texts of a list's entries, in order.
inline QStringList texte(const QComboBox& c) {
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

// The item data of a list's entries, as texts.
inline QStringList date(const QComboBox& c) {
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemData(i).toString();
    return r;
}

// A one-block post-processor definition that loads.
inline Json definitie(const char* nume, bool implicit = false) {
    Json d = {{"format", "qvpost"}, {"nume", nume}};
    if (implicit) d["implicit"] = true;
    d["posturi"] = Json::array({{{"nume", "Generic"},
                                 {"scule", {1, 99}},
                                 {"inceput", Json::array()},
                                 {"schimbare", Json::array()},
                                 {"sfarsit", {"M30"}}}});
    return d;
}

class MediuPanou : public ::testing::Test {
protected:
    SetariTemporare setari_temp;
    QTemporaryDir appdata;
    QTemporaryDir kit;
    comenzi::Dialoguri dialoguri_vechi = comenzi::dialoguri();
    std::unique_ptr<editor::Editor> ed;
    std::unique_ptr<plansa::Plansa> pl;
    std::unique_ptr<panou_cam::DocherCAM> p;
    // Errors that reached the program's hook, by message.
    QStringList erori;

    void SetUp() override {
        ASSERT_TRUE(appdata.isValid() && kit.isValid());
        qputenv("APPDATA", appdata.path().toUtf8());
        post::folder_kit_fortat = kit.path();
        post_kit("iso.qvpost", definitie("ISO", true));
        post_kit("alt.qvpost", definitie("Other"));
        comenzi::dialoguri().eroare = [this] {
            try {
                throw;
            } catch (const Eroare& e) {
                erori << e.mesaj();
            } catch (const std::exception& e) {
                erori << QString::fromUtf8(e.what());
            }
        };
        ed = std::make_unique<editor::Editor>();
        pl = std::make_unique<plansa::Plansa>(*ed);
    }
    void TearDown() override {
        p.reset();
        pl.reset();
        ed.reset();
        comenzi::dialoguri() = dialoguri_vechi;
        qunsetenv("APPDATA");
        post::folder_kit_fortat.clear();
    }

    QString folder_profiluri() const {
        return appdata.filePath(QStringLiteral("Quilvane/profiluri"));
    }
    QByteArray activ_json() const {
        QFile f(folder_profiluri() + QStringLiteral("/activ.json"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void post_kit(const QString& fisier, const Json& d) {
        QFile f(kit.filePath(fisier));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(model::scrie_json(d));
    }

    // A machine profile saved in the store.
    profiluri::Profil profil(const QString& nume, const QString& post = QStringLiteral("ISO"),
                             const char* material = "{}", QStringList materiale = {},
                             std::vector<Json> scule = {}) {
        profiluri::Profil pr;
        pr.nume = nume;
        pr.post = post;
        const Json m = j(material);
        for (const auto& [k, v] : m.items())
            pr.material[k] = v;
        pr.materiale = std::move(materiale);
        pr.scule = std::move(scule);
        profiluri::salveaza(pr);
        return pr;
    }

    // The drawing's job section as stored, through the drawing's own writer.
    void pune_cam(const Json& cam) {
        ed->doc->cam = cam;
    }

    // The page built and shown on the drawing as it is now.
    panou_cam::DocherCAM& pagina() {
        p = std::make_unique<panou_cam::DocherCAM>(*ed, *pl);
        p->resize(420, 1000);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        return *p;
    }

    // The page brought in step with the drawing, as its timer would.
    void sincronizeaza() {
        p->_recalculeaza();
    }

    Json material_stocat() const {
        return ed->doc->cam.value("material", Json::object());
    }
};

} // namespace ajutor_cam
