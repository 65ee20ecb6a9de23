// The optional text in the room of one pointer: it reads as std::optional<QString>
// does, a null and an empty text both being values.

#include "baza/text_optional.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

TEST(TextOptional, CitesteCaOptionalulStandard) {
    const QString gol = QLatin1String("");
    ASSERT_FALSE(gol.isNull());
    const std::vector<std::optional<QString>> cazuri = {
        std::nullopt, QString(), gol, QStringLiteral("#336699"), QString(40, u'x')};
    for (const auto& a : cazuri) {
        const TextOptional t = a;
        const std::string caz = a ? (a->isNull() ? "null" : a->toStdString()) : "absent";
        EXPECT_EQ(t.has_value(), a.has_value()) << caz;
        EXPECT_EQ(static_cast<bool>(t), a.has_value()) << caz;
        EXPECT_EQ(std::optional<QString>(t), a) << caz;
        EXPECT_EQ(t.value_or(QStringLiteral("x")), a.value_or(QStringLiteral("x"))) << caz;
        if (a) {
            EXPECT_EQ(*t, *a) << caz;
            EXPECT_EQ(t->isNull(), a->isNull()) << caz;
            EXPECT_TRUE(t == *a) << caz;
            EXPECT_EQ(t == "#336699", *a == QLatin1String("#336699")) << caz;
        } else {
            // An absent text reads as a null one, never as the mark.
            EXPECT_TRUE(t->isNull()) << caz;
            EXPECT_THROW((void)t.value(), std::bad_optional_access) << caz;
            EXPECT_TRUE(t == std::nullopt) << caz;
            EXPECT_FALSE(t == "") << caz;
        }
        for (const auto& b : cazuri) {
            const TextOptional u = b;
            EXPECT_EQ(t == u, a == b) << caz;
            EXPECT_EQ(t == b, a == b) << caz;
        }
        // Copies, moves and a reset keep what std::optional keeps.
        TextOptional c = t;
        EXPECT_TRUE(c == t) << caz;
        TextOptional m = std::move(c);
        EXPECT_TRUE(m == t) << caz;
        EXPECT_EQ(c.has_value(), a.has_value()) << caz; // NOLINT: moved from, still engaged
        m.reset();
        EXPECT_FALSE(m.has_value()) << caz;
        m = std::nullopt;
        EXPECT_FALSE(m.has_value()) << caz;
        m.emplace(gol);
        EXPECT_TRUE(m.has_value() && m->isEmpty()) << caz;
    }
}

// A present text is one pointer to a block copies share; texts made one
// after another from equal texts share one too, so a colour set on many
// shapes is held once. A null text and an empty one never share, and a
// block handed out to be written is nobody else's.
TEST(TextOptional, ValorileEgaleImpartUnBloc) {
    EXPECT_EQ(sizeof(TextOptional), sizeof(void*));
    const TextOptional a = QString::fromLatin1("#336699");
    const TextOptional b = QString::fromLatin1("#336699"); // a buffer of its own
    EXPECT_TRUE(a.acelasi_bloc(b));
    EXPECT_TRUE(
        TextOptional(std::optional<QString>(QString::fromLatin1("#336699"))).acelasi_bloc(a));
    const TextOptional alt = QString::fromLatin1("#336698");
    EXPECT_FALSE(alt.acelasi_bloc(a));
    EXPECT_EQ(*alt, "#336698");

    const TextOptional nul = QString();
    const TextOptional gol = QLatin1String("");
    EXPECT_FALSE(nul.acelasi_bloc(gol));
    EXPECT_TRUE(nul->isNull());
    EXPECT_FALSE(gol->isNull());
    EXPECT_TRUE(nul == gol); // equal as texts, as std::optional<QString> tells them

    // Many texts in between: the block is made again, equal all the same.
    for (int i = 0; i < 100; ++i)
        (void)TextOptional(QString::number(i));
    const TextOptional c = QString::fromLatin1("#336699");
    EXPECT_TRUE(c == a);

    TextOptional scris;
    scris.emplace(QStringLiteral("#336699")) += QLatin1String("ff");
    EXPECT_EQ(*scris, "#336699ff");
    EXPECT_EQ(*a, "#336699");
    EXPECT_EQ(*c, "#336699");
    EXPECT_EQ(*TextOptional(QString::fromLatin1("#336699")), "#336699");

    // Moved from: still engaged, with a null text, as std::optional leaves it.
    TextOptional m = a;
    const TextOptional n = std::move(m);
    EXPECT_TRUE(m.has_value()); // NOLINT: moved from
    EXPECT_TRUE(m->isNull());   // NOLINT: moved from
    EXPECT_TRUE(n.acelasi_bloc(a));
    m = n;
    EXPECT_TRUE(m.acelasi_bloc(a));
}

// Copies of one value made and dropped on several threads at once: the
// block goes exactly once, after the last copy (the sanitizers' run tells
// a block freed twice or never).
TEST(TextOptional, CopiiPeMaiMulteFire) {
    std::vector<TextOptional> comune;
    for (int i = 0; i < 16; ++i)
        comune.emplace_back(QStringLiteral("grup %1").arg(i % 4));
    std::vector<std::thread> fire;
    for (int f = 0; f < 8; ++f)
        fire.emplace_back([&comune, f] {
            std::vector<TextOptional> ale_mele;
            for (int k = 0; k < 20000; ++k) {
                ale_mele.push_back(comune[static_cast<size_t>((k + f) % 16)]);
                ale_mele.emplace_back(QStringLiteral("grup %1").arg(k % 4));
                if (ale_mele.size() > 64) ale_mele.clear();
            }
        });
    for (std::thread& t : fire)
        t.join();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(*comune[static_cast<size_t>(i)], QStringLiteral("grup %1").arg(i % 4));
}

// A long text (an image's data) is not looked for among the recent blocks,
// nor kept alive by them once its values are gone; a value moved into
// itself keeps its text.
TEST(TextOptional, UnTextLungNuRamaneTinut) {
    const QString lung(100000, u'x');
    {
        const TextOptional t = lung;
        EXPECT_EQ(t->size(), lung.size());
    }
    EXPECT_FALSE(lung.data_ptr()->isShared());

    TextOptional a = QStringLiteral("#336699");
    TextOptional& acelasi = a;
    a = std::move(acelasi);
    EXPECT_EQ(*a, "#336699");
    a = acelasi;
    EXPECT_EQ(*a, "#336699");
}
