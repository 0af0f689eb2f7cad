/*
 * Drives a title bar with mouse events and reads its signals, looks up style data by name, and
 * changes the global snap settings to compare two ways of restoring them. The tests share no
 * fixture and do not depend on each other's order. The snap settings are one object for the whole
 * process, so their test first puts them into a known state and ends with a host reset. The title
 * bar is a widget and needs a running QApplication.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "vexa/SnapSettings.h"
#include "vexa/Testing.h"
#include "vexa/TitleBar.h"

using namespace vexa;

TEST(ZmTitleBar, ButtonsAndDragReportRequests) {
    ZmTitleBar bar(nullptr, QStringLiteral("标题"));
    bar.resize(300, 30);
    bar.show();
    EXPECT_EQ(bar.text(), QStringLiteral("标题"));
    bar.setIconVisible(false);
    bar.setMaxButtonVisible(false);
    // isHidden tells whether the child itself was hidden, whatever the state of its parent. The
    // child is dereferenced unchecked, so the object name must exist.
    auto hidden = [&bar](const char* name) { return bar.findChild<QWidget*>(QString::fromLatin1(name))->isHidden(); };
    EXPECT_TRUE(hidden("trax_title_icon"));
    EXPECT_TRUE(hidden("trax_title_max"));
    EXPECT_FALSE(hidden("trax_title_min"));

    // The spies have to be connected before the events are sent, as they count only what is
    // emitted later.
    QSignalSpy closes(&bar, &ZmTitleBar::closeRequested);
    QSignalSpy moves(&bar, &ZmTitleBar::moveRequested);
    QTest::mouseClick(bar.findChild<QPushButton*>(QStringLiteral("trax_title_close")), Qt::LeftButton);
    EXPECT_EQ(closes.count(), 1);

    const QPoint start(100, 15);
    QMouseEvent press(QEvent::MouseButtonPress, start, bar.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers straight to the bar and at once, so no child under the point can take the
    // event and the signals have been emitted when it returns.
    QApplication::sendEvent(&bar, &press);
    for (const QPoint& to : {QPoint(110, 20), QPoint(105, 20)}) {
        QMouseEvent move(QEvent::MouseMove, to, bar.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(105, 20), bar.mapToGlobal(QPoint(105, 20)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &release);
    // The left button is still given as held in this move, so the bar has to remember the release
    // and cannot go by the button state alone.
    QMouseEvent after(QEvent::MouseMove, QPoint(0, 0), bar.mapToGlobal(QPoint(0, 0)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &after);  // no longer dragging
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves[0][1].toPoint(), QPoint(10, 5));
    // Each request carries the distance from the previous move, not from the press: going from
    // (110, 20) to (105, 20) gives (-5, 0), where counting from the press would give (5, 5).
    EXPECT_EQ(moves[1][1].toPoint(), QPoint(-5, 0));
}

TEST(ZmStyleSheetHelper, KnowsTheTraxStyleOfFramelessDialogs) {
    EXPECT_TRUE(ZmStyleSheetHelper::Instance()->GetStyleData(QStringLiteral("new_trax")).contains("use_trax_title"));
    // An unknown name gives empty data.
    EXPECT_TRUE(ZmStyleSheetHelper::Instance()->GetStyleData(QStringLiteral("old_style")).isEmpty());
}

TEST(SnapSettings, RestoreDefaultsAndHostResetPutEverythingBack) {
    ISnapSettings* pSettings = ISnapSettings::GetGlobalSnapSettings();
    // Restored first so that a change left by an earlier test is not taken for a default. The copy
    // below is by value, because the pointer leads to the live object.
    pSettings->RestoreDefaults();
    const ISnapSettings defaults = *pSettings;
    // The first round restores through the settings themselves, the second through the host reset.
    // Negating the flags makes sure they differ from the defaults each time.
    for (int round = 0; round < 2; ++round) {
        pSettings->SetSnapDisabled(!defaults.GetSnapDisabled());
        pSettings->SetTangentSnap(!defaults.GetTangentSnap());
        pSettings->SetSnapDistance(77);
        pSettings->SetAngleIncrements({1, 2});
        pSettings->SetLengthIncrements({});
        EXPECT_EQ(pSettings->GetSnapDistance(), 77);
        EXPECT_EQ(pSettings->GetAngleIncrements(), std::vector<double>({1, 2}));
        if (round == 0) pSettings->RestoreDefaults();
        else Testing::ResetHostState();
        EXPECT_EQ(pSettings->GetSnapDisabled(), defaults.GetSnapDisabled()) << round;
        EXPECT_EQ(pSettings->GetTangentSnap(), defaults.GetTangentSnap()) << round;
        EXPECT_EQ(pSettings->GetSnapDistance(), defaults.GetSnapDistance()) << round;
        EXPECT_EQ(pSettings->GetAngleIncrements(), defaults.GetAngleIncrements()) << round;
        EXPECT_EQ(pSettings->GetLengthIncrements(), defaults.GetLengthIncrements()) << round;
        // If the default list were empty, setting it to empty above would change nothing and its
        // comparison would prove nothing.
        EXPECT_FALSE(defaults.GetLengthIncrements().empty());
    }
}
