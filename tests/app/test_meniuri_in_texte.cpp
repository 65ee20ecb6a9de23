// Every menu path that the help and the shipped guided examples name, as
// "A > B > C" or as "X (Menu)", is in the real window's menus, in each
// language the text is written in.

#include "ajutor.h"
#include "ajutor/ajutor.h"
#include "limbi/limbi.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

using namespace ajutor;

namespace {

// The language of the run, for the life of the object.
struct Limba {
    explicit Limba(const QString& cod) {
        qputenv(limbi::VARIABILA_MEDIU, cod.toUtf8());
        limbi::_descarca();
    }
    ~Limba() {
        qputenv(limbi::VARIABILA_MEDIU, "en");
        limbi::_descarca();
    }
};

// A label as the reader matches it: no accelerator, no trailing dots, no
// markup, case and accents aside (the Romanian help is written without them).
QString curat(QString s) {
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(u'&');
    s.replace(u'\x01', u'&');
    s.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    s = s.trimmed();
    while (s.endsWith(u'.') || s.endsWith(u'\u2026'))
        s.chop(1);
    QString r;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) r += c;
    return r.toCaseFolded().simplified();
}

// Every path from a menu title down: each submenu and each entry.
QList<QStringList> cai_meniuri(QMenuBar* bara) {
    QList<QStringList> cai;
    std::function<void(QMenu*, const QStringList&)> coboara = [&](QMenu* m,
                                                                  const QStringList& sus) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || a->text().isEmpty()) continue;
            const QStringList cale = sus + QStringList{curat(a->text())};
            cai << cale;
            if (a->menu()) coboara(a->menu(), cale);
        }
    };
    for (QAction* a : bara->actions()) {
        if (!a->menu()) continue;
        const QStringList sus{curat(a->text())};
        cai << sus;
        coboara(a->menu(), sus);
    }
    return cai;
}

struct Gasit {
    QString unde; // the text's name, for the failure
    QStringList cale;
};

// "A &gt; B &gt; C" in an <i>, <b> or bracketed run, and "<b>X</b> (Menu)"
// where Menu is one of the window's menus.
QList<Gasit> cai_numite(const QString& unde, QString html, const QSet<QString>& meniuri) {
    html.replace(QStringLiteral(" > "), QStringLiteral(" &gt; "));
    QList<Gasit> r;
    static const QRegularExpression cale_re(
        QStringLiteral("(?:<(?:i|b)>|\\()([^<>()]*?&gt;[^<>()]*)(?:</(?:i|b)>|\\))"));
    for (auto it = cale_re.globalMatch(html); it.hasNext();) {
        QStringList p;
        for (const QString& bucata : it.next().captured(1).split(QStringLiteral("&gt;")))
            p << curat(bucata);
        r << Gasit{unde, p};
    }
    static const QRegularExpression in_meniu(
        QStringLiteral("<(i|b)>([^<]+)</\\1>\\s*\\((?:<i>)?([^<()]+)(?:</i>)?\\)"));
    for (auto it = in_meniu.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString meniu = curat(m.captured(3));
        if (meniuri.contains(meniu)) r << Gasit{unde, {meniu, curat(m.captured(2))}};
    }
    return r;
}

// Path roots that are no menu of the window: folders and the CAM page's
// Templates button.
const QSet<QString> ALTE_RADACINI = {curat("Documents"), curat("Documente"), curat("Templates"),
                                     curat("Sabloane")};

class TestMeniuriInTexte : public TestFereastra {
protected:
    // The window's menus in `cod`, then every named path checked against them.
    void verifica(const QString& cod, const QList<std::pair<QString, QString>>& texte) {
        Limba l(cod);
        fa();
        const QList<QStringList> cai = cai_meniuri(f->menuBar());
        QSet<QString> meniuri;
        for (const QStringList& c : cai)
            if (c.size() == 1) meniuri << c[0];
        int numite = 0;
        for (const auto& [unde, html] : texte)
            for (const Gasit& g : cai_numite(unde, html, meniuri)) {
                if (!meniuri.contains(g.cale[0])) {
                    EXPECT_TRUE(ALTE_RADACINI.contains(g.cale[0]))
                        << cod.toStdString() << ", " << g.unde.toStdString() << ": no menu named "
                        << g.cale.join(" > ").toStdString();
                    continue;
                }
                ++numite;
                const bool are = std::any_of(cai.begin(), cai.end(), [&](const QStringList& c) {
                    return c.size() >= g.cale.size() && c.mid(0, g.cale.size()) == g.cale;
                });
                EXPECT_TRUE(are) << cod.toStdString() << ", " << g.unde.toStdString() << ": "
                                 << g.cale.join(" > ").toStdString() << " is not in the menus";
            }
        f.reset();
        EXPECT_GT(numite + static_cast<int>(texte.isEmpty()), 0) << cod.toStdString();
    }
};

// The step texts, titles and descriptions of every shipped example, per language.
QMap<QString, QList<std::pair<QString, QString>>> texte_exemple() {
    QMap<QString, QList<std::pair<QString, QString>>> r;
    QSet<QString> coduri;
    for (const limbi::Limba& l : limbi::LIMBI)
        coduri << l.cod;
    const QDir d(QStringLiteral(QUILVANE_RESURSE "/exemple"));
    for (const QString& sub : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile fi(d.filePath(sub + QStringLiteral("/exemplu.json")));
        EXPECT_TRUE(fi.open(QIODevice::ReadOnly)) << sub.toStdString();
        const auto j = nlohmann::json::parse(fi.readAll().toStdString());
        std::function<void(const nlohmann::json&, const QString&)> umbla =
            [&](const nlohmann::json& v, const QString& unde) {
                if (v.is_array()) {
                    for (size_t i = 0; i < v.size(); ++i)
                        umbla(v[i], unde + QStringLiteral(" %1").arg(i + 1));
                    return;
                }
                if (!v.is_object()) return;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const QString k = QString::fromStdString(it.key());
                    if (it->is_string() && coduri.contains(k))
                        r[k] << std::pair{unde, QString::fromStdString(it->get<std::string>())};
                    else
                        umbla(*it, unde + u' ' + k);
                }
            };
        umbla(j, sub);
    }
    return r;
}

} // namespace

TEST_F(TestMeniuriInTexte, AjutorulInAmbeleLimbi) {
    verifica("en", {{"help", ajutor::AJUTOR_EN() + ajutor::AI_EN()}});
    verifica("ro", {{"help", ajutor::AJUTOR_RO() + ajutor::AI_RO()}});
}

TEST_F(TestMeniuriInTexte, ExempleleLivrateInFiecareLimba) {
    const auto texte = texte_exemple();
    ASSERT_EQ(texte.size(), static_cast<qsizetype>(std::size(limbi::LIMBI)));
    for (auto it = texte.begin(); it != texte.end(); ++it)
        verifica(it.key(), it.value());
}

// The reader itself: both forms found, and a wrong menu or entry caught.
TEST(MeniuriInTexte, CititorulGasesteAmbeleForme) {
    const QSet<QString> meniuri = {curat("&File"), curat("&Shapes"), curat("&Arrange")};
    const QList<Gasit> g = cai_numite(
        "t",
        "<p>STL comes in through <i>File &gt; Import...</i>; choose <b>Outer Boundary</b> "
        "(Arrange), then <b>Weld</b> (Ctrl+W) and Save (<i>Ctrl+S</i>); Shortcuts (Tools &gt; "
        "Keyboard Shortcuts): and File > Recent Drawings.</p>",
        meniuri);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[0].cale, (QStringList{"file", "import"}));
    EXPECT_EQ(g[1].cale, (QStringList{"tools", "keyboard shortcuts"}));
    EXPECT_EQ(g[2].cale, (QStringList{"arrange", "outer boundary"}));
    EXPECT_EQ(curat("F&ișier"), "fisier");
}
