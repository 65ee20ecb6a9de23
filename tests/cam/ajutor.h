#pragma once

// What the CAM tests share: each test gets its own settings base folder
// (APPDATA) and its own built-in post-processor folder, so stores never see
// one another and the real home is never touched.

#include "cam/post.h"
#include "model/model.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// A JSON text of the tests as data (NaN and Infinity allowed).
inline model::Json j(const char* text) {
    return model::citeste_json(QByteArray(text));
}

// The message of the error the call raises.
inline QString mesaj(const std::function<void()>& f) {
    try {
        f();
    } catch (const Eroare& e) {
        return e.mesaj();
    }
    return QStringLiteral("(no error)");
}

class MediuCam : public ::testing::Test {
protected:
    QTemporaryDir appdata;
    QTemporaryDir kit;

    void SetUp() override {
        ASSERT_TRUE(appdata.isValid() && kit.isValid());
        qputenv("APPDATA", appdata.path().toUtf8());
        post::folder_kit_fortat = kit.path();
    }
    void TearDown() override {
        qunsetenv("APPDATA");
        post::folder_kit_fortat.clear();
    }

    QString setari() const { return appdata.filePath(QStringLiteral("Quilvane")); }
    QString profiluri() const { return setari() + QStringLiteral("/profiluri"); }
    QString posturi() const { return setari() + QStringLiteral("/post"); }

    static void scrie(const QString& cale, const QByteArray& b) {
        QDir().mkpath(QFileInfo(cale).absolutePath());
        QFile f(cale);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << cale.toStdString();
        f.write(b);
    }
    static QByteArray citeste(const QString& cale) {
        QFile f(cale);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    // A small definition that loads: one block for tools 1 to 99.
    static model::Json definitie(const char* nume) {
        model::Json d = {{"format", "qvpost"}, {"nume", nume}};
        d["posturi"] = model::Json::array({{{"nume", "Generic"},
                                            {"scule", {1, 99}},
                                            {"inceput", model::Json::array()},
                                            {"schimbare", model::Json::array()},
                                            {"sfarsit", {"M30"}}}});
        return d;
    }
    void post_kit(const QString& fisier, const model::Json& d) {
        scrie(kit.filePath(fisier), model::scrie_json(d));
    }
    void post_propriu(const QString& fisier, const model::Json& d) {
        scrie(posturi() + u'/' + fisier, model::scrie_json(d));
    }
};

// Debian's python3, the outside judge of written files: its exit code and
// what it wrote (standard output, then standard error).
inline std::pair<int, QString> python(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON), argumente);
    if (!p.waitForFinished(120000)) return {-1, QStringLiteral("python3 did not finish")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}
