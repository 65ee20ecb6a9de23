/*
 * Checks that texte::json_text quotes a text as pure ASCII JSON that parses back to the same text.
 */
#include "baza/texte.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(JsonText, PlainAsciiThatReadsBack) {
    // JSON would allow 0x7f raw, yet it must come out escaped; the slash stays bare.
    const std::pair<QString, const char*> cazuri[] = {
        {"Ctrl+Shift+S", R"("Ctrl+Shift+S")"},
        {"", R"("")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {QString(QChar(1)) + QChar(0x1f) + QChar(0x7f), R"("\u0001\u001f\u007f")"},
        {u"șă€"_qs, R"("\u0219\u0103\u20ac")"},
        {u"😀"_qs, R"("\ud83d\ude00")"}, // a pair of UTF-16 units
    };
    for (const auto& [text, asteptat] : cazuri) {
        const QString j = texte::json_text(text);
        EXPECT_EQ(j.toStdString(), asteptat);
        // Parsing also catches an expected literal that is itself wrong JSON.
        EXPECT_EQ(QString::fromStdString(nlohmann::json::parse(j.toStdString()).get<std::string>()),
                  text);
    }
}

} // namespace
