#pragma once

// Helpers of the command-layer tests: a settings store of the test's own and
// the screenshots that the tests leave in the build tree for a look.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

// Every settings store opened while it lives, whatever its names, is a file
// in a fresh folder: the tests of one program run in parallel processes.
struct SetariTemporare {
    QTemporaryDir dir;
    SetariTemporare() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
};

// The program's store, as the panel bar opens it.
inline QSettings setari_program() {
    return QSettings(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

// The widget as painted on a transparent image: what it leaves unpainted
// stays transparent.
inline QImage pictura(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

inline QString captura(const QString& nume) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/capturi");
    QDir().mkpath(dir);
    return dir + u'/' + nume;
}
