// The maker's addresses come from one place of the build and are of one
// kind: every host under one domain, reached over HTTPS, the support e-mail
// in it too. A default build names no real site at all.

#include "ajutor/actualizari.h"
#include "ajutor/suport.h"
#include "baza/adrese.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The last two labels of a host name: "www.halvorin.example" -> "halvorin.example".
QString domeniu(const QString& gazda) {
    const QStringList p = gazda.split(u'.');
    return p.size() < 2 ? gazda : p[p.size() - 2] + u'.' + p.back();
}

} // namespace

TEST(Adrese, ToateSuntDeAcelasiFel) {
    const QString site = QString::fromUtf8(adrese::SITE);
    const struct {
        const char* ce;
        QString adresa;
    } adrese_[] = {
        {"the web site", site},
        {"the versions file", actualizari::URL},
        {"the download page", actualizari::PAGINA},
        {"the support service", suport::ADRESA},
        {"the model's download site", QString::fromUtf8(adrese::DESCARCARI)},
    };
    const QString d = domeniu(QUrl(site).host());
    ASSERT_FALSE(d.isEmpty());
    for (const auto& a : adrese_) {
        const QUrl u(a.adresa);
        EXPECT_EQ(u.scheme(), "https") << a.ce;
        EXPECT_EQ(domeniu(u.host()), d) << a.ce << ": " << a.adresa.toStdString();
    }
    EXPECT_TRUE(suport::EMAIL.endsWith(u'@' + d) || suport::EMAIL.endsWith(u'.' + d))
        << suport::EMAIL.toStdString();
}
