// The optional text in the room of one text: it reads as std::optional<QString>
// does, a null and an empty text both being values.

#include "baza/text_optional.h"

#include <gtest/gtest.h>
#include <optional>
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
