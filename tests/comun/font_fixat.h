#pragma once

// Geometry taken from the font is only comparable with a known font: every
// test program that includes this fails at once, with a clear message, when
// the default family does not resolve to Liberation Sans.

#include "text_curbe/text_curbe.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace ajutor {

class FontFixat : public ::testing::Environment {
public:
    void SetUp() override {
        const QString gasit = QFontInfo(text_curbe::font_qt("")).family();
        ASSERT_EQ(gasit.toStdString(), "Liberation Sans")
            << "The default text family resolves to '" << gasit.toStdString()
            << "' instead of Liberation Sans: install fonts-liberation2 (scripts/instaleaza.sh) "
               "so that fontconfig maps Arial to it.";
    }
};

inline ::testing::Environment* const font_fixat =
    ::testing::AddGlobalTestEnvironment(new FontFixat);

} // namespace ajutor
