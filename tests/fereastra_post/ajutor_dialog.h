#pragma once

// The post editor and the machine profiles dialog on folders of the test's
// own: settings, the settings base folder (profiles, own posts) and the
// built-in posts; every box, prompt and file dialog answered by the test.

#include "cam/post.h"
#include "cam/profiluri.h"
#include "comenzi/ajutor.h"
#include "comenzi/dialoguri.h"
#include "comun/temp.h"
#include "comun/variabila.h"
#include "model/model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor_dialog {

using model::Json;

inline Json j(const char* text) {
    return model::citeste_json(QByteArray(text));
}

// A one-block definition that loads.
inline Json definitie(const char* nume, bool implicit = false) {
    Json d = {{"format", "qvpost"}, {"nume", nume}};
    if (implicit) d["implicit"] = true;
    d["posturi"] = Json::array({{{"nume", "Generic"},
                                 {"scule", {1, 99}},
                                 {"inceput", Json::array({"G21 G90"})},
                                 {"schimbare", Json::array({"M5", "T[T] M6", "[S] M3"})},
                                 {"sfarsit", {"M5", "M30"}}}});
    return d;
}

// Runs Debian's interpreter to its end: exit code, then what it printed.
inline std::pair<int, QString> python(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON), argumente);
    if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("the judge did not run")};
    }
    const int cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return {cod, QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// build/tests/desen/<name>: pictures left to be looked at.
inline QString captura(const QString& nume) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
    QDir().mkpath(dir);
    return dir + u'/' + nume;
}

// A dialog shown offscreen, ready for the user's clicks.
template <class D> D& arata(std::unique_ptr<D>& d, std::unique_ptr<D> nou) {
    d = std::move(nou);
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    return *d;
}

inline void clic_rand(QListWidget* l, int r) {
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(r)).center());
}

// The next answer a test gave, or `gol` once they run out.
template <class T> T urmator(std::deque<T>& q, T gol = T()) {
    if (q.empty()) return gol;
    T r = std::move(q.front());
    q.pop_front();
    return r;
}

struct Cutie {
    QString titlu;
    QString text;
};

class MediuDialog : public ::testing::Test {
protected:
    SetariTemporare setari_temp;
    QTemporaryDir appdata;
    QTemporaryDir kit;
    QTemporaryDir lucru; // files the user picks or writes elsewhere
    std::unique_ptr<comun::Variabila> var_appdata;
    comenzi::Dialoguri vechi = comenzi::dialoguri();

    // Answers of the question boxes, in turn; Cancel once they run out.
    std::deque<QMessageBox::StandardButton> raspunsuri;
    std::vector<Cutie> intrebari, avertismente, informatii;
    QStringList erori;                             // what reached the program's last net
    std::deque<QStringList> fisiere_alese;         // the multi-file open dialog
    std::deque<QString> fisier_ales;               // the one-file open dialog
    std::deque<QString> de_salvat;                 // the save dialog
    std::vector<Cutie> dialoguri_fisier;           // (title, start)
    std::deque<std::optional<QString>> texte_date; // the text input
    std::vector<QString> texte_propuse;
    // Plays the user inside each modal dialog, in turn, instead of exec.
    std::deque<std::function<void(QDialog&)>> in_dialog;

    void SetUp() override {
        ASSERT_TRUE(appdata.isValid() && kit.isValid() && lucru.isValid());
        var_appdata = std::make_unique<comun::Variabila>("APPDATA", appdata.path().toUtf8());
        post::folder_kit_fortat = kit.path();
        auto& d = comenzi::dialoguri();
        d.intrebare = [this](QWidget*, const QString& t, const QString& x,
                             QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            intrebari.push_back({t, x});
            return urmator(raspunsuri, QMessageBox::Cancel);
        };
        d.avertisment = [this](QWidget*, const QString& t, const QString& x) {
            avertismente.push_back({t, x});
        };
        d.informatie = [this](QWidget*, const QString& t, const QString& x) {
            informatii.push_back({t, x});
        };
        d.deschidere_multe = [this](QWidget*, const QString& t, const QString& s, const QString&) {
            dialoguri_fisier.push_back({t, s});
            return urmator(fisiere_alese);
        };
        d.deschidere = [this](QWidget*, const QString& t, const QString& s, const QString&) {
            dialoguri_fisier.push_back({t, s});
            return urmator(fisier_ales);
        };
        d.salvare = [this](QWidget*, const QString& t, const QString& s, const QString&) {
            dialoguri_fisier.push_back({t, s});
            return urmator(de_salvat);
        };
        d.text = [this](QWidget*, const QString&, const QString&,
                        const QString& propus) -> std::optional<QString> {
            texte_propuse.push_back(propus);
            return urmator(texte_date);
        };
        d.ruleaza = [this](QDialog& dl) {
            if (!in_dialog.empty()) {
                auto f = std::move(in_dialog.front());
                in_dialog.pop_front();
                f(dl);
            }
            return dl.result();
        };
        d.eroare = [this] {
            try {
                throw;
            } catch (const Eroare& e) {
                erori << e.mesaj();
            } catch (const std::exception& e) {
                erori << QString::fromUtf8(e.what());
            }
        };
        kit_post("iso.qvpost", definitie("ISO", true));
        kit_post("grbl.qvpost", definitie("GRBL"));
    }
    void TearDown() override {
        comenzi::dialoguri() = vechi;
        post::folder_kit_fortat.clear();
        var_appdata.reset();
        EXPECT_TRUE(erori.isEmpty()) << erori.join(" | ").toStdString();
    }

    void kit_post(const QString& fisier, const Json& d) {
        QFile f(kit.filePath(fisier));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(model::scrie_json(d));
    }
    QString folder_propriu() const { return post::folder_propriu(); }
    QString folder_profiluri() const { return profiluri::folder(); }
    // One of the user's own posts, saved as the editor saves it.
    void post_propriu(const Json& d) { post::salveaza_propriu(d); }

    profiluri::Profil profil(const QString& nume, const QString& post = QStringLiteral("ISO")) {
        profiluri::Profil p;
        p.nume = nume;
        p.post = post;
        profiluri::salveaza(p);
        return p;
    }
    static QByteArray octeti(const QString& cale) {
        QFile f(cale);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Debian's interpreter reads the file as JSON and compares it with the
    // record; empty when they agree, else what it said.
    QString judeca_json(const QString& cale, const Json& asteptat) {
        const QString a = lucru.filePath(QStringLiteral("asteptat.json"));
        QFile f(a);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + a;
        f.write(QByteArray::fromStdString(asteptat.dump()));
        f.close();
        const auto [cod, iesire] =
            python({QStringLiteral("-c"),
                    QStringLiteral("import json,sys\n"
                                   "a=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                                   "b=json.load(open(sys.argv[2],encoding='utf-8'))\n"
                                   "sys.exit(0 if a==b else print(a,'!=',b) or 1)"),
                    cale, a});
        return cod == 0 ? QString() : iesire;
    }
    // l's checker over sample programs; empty when every one passes.
    QString judeca_gcode(const std::vector<std::pair<QString, QString>>& fisiere) {
        QStringList cai{QStringLiteral(QUILVANE_TESTE_CAM "/verifica_gcode.py")};
        for (const auto& [n, t] : fisiere) {
            const QString c = lucru.filePath(n);
            QFile f(c);
            if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + c;
            f.write(t.toLatin1());
            cai << c;
        }
        if (cai.size() == 1) return QStringLiteral("no program");
        const auto [cod, iesire] = python(cai);
        return cod == 0 ? QString() : iesire;
    }
};

} // namespace ajutor_dialog
