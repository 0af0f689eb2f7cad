// The screenshots in docs/images: a test grabs each and compares it with the committed file;
// VEXA_WRITE_SCREENSHOTS=1 writes the file again.
#pragma once

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <cstdlib>
#include <string>

namespace fixtures {

inline void MatchScreenshot(const QImage& image, const std::string& file) {
    const std::string committed = std::string(VEXA_SOURCE_DIR) + "/docs/images/" + file;
    const char* write = std::getenv("VEXA_WRITE_SCREENSHOTS");
    if (write && std::string(write) == "1") {
        ASSERT_TRUE(QFontDatabase().families().contains(QString::fromUtf8("WenQuanYi Micro Hei"))) << "the Chinese text needs the font";
        ASSERT_TRUE(image.save(QString::fromStdString(committed), "PNG")) << file;
    }
    EXPECT_EQ(QImage(QString::fromStdString(committed)).size(), image.size()) << file << ": write it with VEXA_WRITE_SCREENSHOTS=1";
}

}  // namespace fixtures
