// The README's screenshots: offscreen grabs in the font the Chinese texts need, written again
// with VEXA_WRITE_SCREENSHOTS=1 and otherwise checked against the committed file's size.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace fixtures {

/*! Sets the screenshot font for its lifetime. */
class ScreenshotFont {
public:
    ScreenshotFont() : m_oldFont(QApplication::font()) {
        QApplication::setFont(QFont(QString::fromUtf8("WenQuanYi Micro Hei"), 9));
        QFont::insertSubstitution(QString::fromUtf8("微软雅黑"), QString::fromUtf8("WenQuanYi Micro Hei"));
    }
    ~ScreenshotFont() {
        QFont::removeSubstitutions(QString::fromUtf8("微软雅黑"));
        QApplication::setFont(m_oldFont);
    }

private:
    QFont m_oldFont;
};

// Writes the image to docs/images/FILE (when asked) or checks the committed file's size.
inline void SaveOrCheckScreenshot(const QImage& image, const char* file) {
    const std::string committed = std::string(VEXA_SOURCE_DIR) + "/docs/images/" + file;
    const char* write = std::getenv("VEXA_WRITE_SCREENSHOTS");
    if (write && std::string(write) == "1") {
        ASSERT_TRUE(QFontDatabase().families().contains(QString::fromUtf8("WenQuanYi Micro Hei"))) << "the Chinese text needs the font";
        ASSERT_TRUE(image.save(QString::fromStdString(committed), "PNG")) << file;
    }
    EXPECT_EQ(QImage(QString::fromStdString(committed)).size(), image.size()) << file << ": write it with VEXA_WRITE_SCREENSHOTS=1";
}

// Shows the widget, grabs it into docs/images/FILE (when asked) or checks the file, hides it.
inline void Screenshot(QWidget* pWidget, const char* file) {
    pWidget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pWidget)) << file;
    SaveOrCheckScreenshot(pWidget->grab().toImage(), file);
    pWidget->hide();
}

}  // namespace fixtures
