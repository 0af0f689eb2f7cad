// The README's screenshots of a running tool's dynamic panel.
#pragma once

#include <QPushButton>
#include <QWidget>

#include "Screenshots.h"
#include "WidgetFit.h"
#include "ryx/ValueInput.h"

namespace fixtures {

/*! The running tool's panel laid out and shown, each row checked to fit, then written or checked as
    docs/images/FILE (SaveOrCheckScreenshot); the caller holds the ScreenshotFont. */
inline void ScreenshotDynamicPanel(const char* file) {
    ASSERT_NE(ryx::DynamicPanel::current(), nullptr);
    QWidget* pPanel = ryx::DynamicPanel::current()->widget();
    ASSERT_NE(pPanel, nullptr);
    pPanel->adjustSize();
    pPanel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pPanel));
    for (const std::string& fault : WidgetsThatDoNotFit(*pPanel)) ADD_FAILURE() << fault;
    Screenshot(pPanel, file);
}

}  // namespace fixtures
