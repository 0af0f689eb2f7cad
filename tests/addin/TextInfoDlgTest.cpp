// The annotation text dialog offscreen: its defaults, what its number fields let through, what it
// hands back, and its font chooser.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <cmath>

#include "Commands/OpenFileUtils.h"
#include "Screenshots.h"
#include "ShellFixture.h"
#include "common/FamilyFixtures.h"
#include "ui/TextInfoDlg.h"
#include "vexa/CommonDialog.h"
#include "vexa/FileSystem.h"
#include "vexa/Testing.h"

using namespace vexa;

namespace {

// Points the font search at a folder of its own, so the default font path does not depend on the
// fonts installed on the machine. The folder does not exist until a test creates it, which makes
// the dialog fall back to the font file beside the executable.
class TextInfoDlgTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_folders.reset(new fixtures::HostFolders());
        // No system font by default.
        Testing::SetSystemFontFolders({*m_folders / L"fonts"});
    }
    void TearDown() override {
        HostTest::TearDown();
        m_folders.reset();
    }
    static QLineEdit* Edit(TextInfoDlg& dialog, const char* name) {
        return dialog.findChild<QLineEdit*>(QString::fromUtf8(name));
    }
    // Goes through the pointer that Edit returns, so the field must exist; the form test checks
    // that first.
    static std::wstring Text(TextInfoDlg& dialog, const char* name) { return Edit(dialog, name)->text().toStdWString(); }

    std::unique_ptr<fixtures::HostFolders> m_folders;
};

}  // namespace

// Compares the texts of the form, then the default font path without and with a system font.
TEST_F(TextInfoDlgTest, TheFormAndItsDefaults) {
    TextInfoDlg dialog;
    EXPECT_EQ(dialog.objectName().toStdWString(), L"TextInfoDlg");
    EXPECT_EQ(dialog.windowTitle().toStdWString(), L"文字信息");
    EXPECT_EQ(dialog.size(), QSize(358, 211));
    struct Case {
        const char* name;
        std::wstring text;
    };
    const Case labels[] = {{"curStyleLabel", L"字体路径："}, {"curStyleLabel_2", L"文字内容："},
                           {"curStyleLabel_3", L"文字高度："}, {"curStyleLabel_5", L"文字角度："}};
    for (const Case& c : labels) {
        auto* p = dialog.findChild<QLabel*>(QString::fromUtf8(c.name));
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->text().toStdWString(), c.text) << c.name;
    }
    const Case buttons[] = {{"okBtn", L"确定"}, {"cancelBtn", L"取消"}, {"fontPathButton", L"..."}};
    for (const Case& c : buttons) {
        auto* p = dialog.findChild<QPushButton*>(QString::fromUtf8(c.name));
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_EQ(p->text().toStdWString(), c.text) << c.name;
    }
    // The default angle .0 starts with a point, which the validator test below refuses in .5: the
    // validator limits what is typed, not what the code sets.
    const Case edits[] = {{"textContentEdit", L"orvane"}, {"textHeightEdit", L"1000.0"}, {"textAngleEdit", L".0"},
                          {"fontPathEdit", GetExeDirPath() + L"FZLTHJW.TTF"}};
    for (const Case& c : edits) {
        ASSERT_NE(Edit(dialog, c.name), nullptr) << c.name;
        EXPECT_EQ(Text(dialog, c.name), c.text) << c.name;
    }
    auto* pOk = dialog.findChild<QPushButton*>(QString::fromUtf8("okBtn"));
    auto* pCancel = dialog.findChild<QPushButton*>(QString::fromUtf8("cancelBtn"));
    EXPECT_LT(pOk->x(), pCancel->x()) << "OK first";

    // Where the system has the font, its full path.
    const std::wstring font = *m_folders / L"fonts/truetype/simkai.ttf";
    ASSERT_TRUE(FileUtility::CreateDirectories(*m_folders / L"fonts/truetype"));
    ASSERT_TRUE(FileUtility::WriteFile(font, "font"));
    // A second dialog, because the font path is filled in when the dialog is constructed, and the
    // first one was built before the file existed.
    TextInfoDlg withFont;
    EXPECT_EQ(Text(withFont, "fontPathEdit"), font);
    EXPECT_EQ(FontPath::GetSystemFontPath(L"simkai.ttf"), font);
    EXPECT_EQ(FontPath::GetSystemFontPath(L"none.ttf"), L"");
}

// Both fields follow the same rules: no sign, no exponent, no leading point and no second point. A
// negative height or angle therefore cannot be typed.
TEST_F(TextInfoDlgTest, TheNumberFieldsTakeDigitsWithOneInnerPoint) {
    TextInfoDlg dialog;
    struct Case {
        const char* text;
        bool typed;
    };
    const Case cases[] = {{"-1", false}, {".5", false}, {"1a", false}, {"1e3", false},
                          {"12.5", true}, {"90", true},  {"1.2.3", false}};
    for (const char* name : {"textHeightEdit", "textAngleEdit"}) {
        const QValidator* pValidator = Edit(dialog, name)->validator();
        ASSERT_NE(pValidator, nullptr) << name;
        for (const Case& c : cases) {
            QString text = QString::fromUtf8(c.text);
            int position = 0;
            // Intermediate counts as typed too, because a line edit turns down just what its
            // validator calls Invalid. validate takes its arguments by non-const reference, hence
            // the local copies.
            EXPECT_EQ(pValidator->validate(text, position) != QValidator::Invalid, c.typed) << name << " " << c.text;
        }
    }
}

// The angle is read in degrees and becomes a unit vector in the xy plane: 0 gives 1,0,0 and 90
// gives 0,1,0. An empty height is read as 0.
TEST_F(TextInfoDlgTest, GetTextInfoReadsTheFields) {
    struct Case {
        const char* name;
        QString height, angle;
        double expectedHeight;
        Vector3d direction;
    };
    const Case cases[] = {
        {"defaults", QString::fromUtf8("1000.0"), QString::fromUtf8(".0"), 1000, {1, 0, 0}},
        {"90 degrees", QString::fromUtf8("250"), QString::fromUtf8("90"), 250, {0, 1, 0}},
        {"empty height", QString(), QString::fromUtf8("0"), 0, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        TextInfoDlg dialog;
        Edit(dialog, "textHeightEdit")->setText(c.height);
        Edit(dialog, "textAngleEdit")->setText(c.angle);
        std::wstring fontPath, text;
        // Starts at a value that no row expects, so a height that was not written would show, even
        // in the row that expects 0.
        double height = -1;
        Vector3d direction;
        dialog.GetTextInfo(fontPath, text, height, direction);
        EXPECT_EQ(text, L"orvane") << c.name;
        EXPECT_EQ(fontPath, GetExeDirPath() + L"FZLTHJW.TTF") << c.name;
        EXPECT_DOUBLE_EQ(height, c.expectedHeight) << c.name;
        // Compared with a tolerance, because the cosine of 90 degrees does not come out as exactly
        // 0 in floating point.
        EXPECT_TRUE(Vector3dUtils::IsEqual(direction, c.direction, 1e-12)) << c.name;
    }
}

// The answer is queued before the click, since the click opens the chooser and takes the answer at
// once. An empty path stands for cancelling and must not overwrite the path chosen before.
TEST_F(TextInfoDlgTest, TheFontChooserIsAnsweredOrCancelled) {
    TextInfoDlg dialog;
    auto* pButton = dialog.findChild<QPushButton*>(QString::fromUtf8("fontPathButton"));
    Testing::QueueOpenFileAnswer(L"/fonts/chosen.ttf");
    pButton->click();
    ASSERT_EQ(Testing::GetFileDialogs().size(), 1u);
    EXPECT_EQ(Testing::GetFileDialogs()[0].title, L"选择字体文件");
    EXPECT_EQ(Testing::GetFileDialogs()[0].filter, L"字体文件(*.ttc *.ttf *.shx);;All files(*.*)");
    EXPECT_EQ(Text(dialog, "fontPathEdit"), L"/fonts/chosen.ttf");
    Testing::QueueOpenFileAnswer(L"");
    pButton->click();
    EXPECT_EQ(Text(dialog, "fontPathEdit"), L"/fonts/chosen.ttf") << "cancelling keeps the path";
}

// A scripted answer names the dialog, the entries for its fields and the button to press. Entries
// go through the validators like typed text: 12.5 is taken and OK pressed, while -5 is refused, so
// the height stays at 1000.0, the button is not pressed and one error is recorded.
TEST_F(TextInfoDlgTest, ScriptedEntriesPassTheValidators) {
    {
        TextInfoDlg dialog;
        Testing::QueueDialogAnswer({L"TextInfoDlg", {{L"textHeightEdit", L"12.5"}, {L"textAngleEdit", L"90"}}, L"okBtn"});
        EXPECT_EQ(UiCommonDialog::ExecModalDialog(&dialog), QDialog::Accepted);
        EXPECT_EQ(Text(dialog, "textHeightEdit"), L"12.5");
    }
    TextInfoDlg dialog;
    Testing::QueueDialogAnswer({L"TextInfoDlg", {{L"textHeightEdit", L"-5"}}, L"okBtn"});
    EXPECT_EQ(UiCommonDialog::ExecModalDialog(&dialog), QDialog::Rejected) << "a refused entry presses nothing";
    EXPECT_EQ(Text(dialog, "textHeightEdit"), L"1000.0");
    ASSERT_EQ(Testing::GetDialogErrors().size(), 1u);
    // The error was expected, so it is removed and does not stay on record.
    Testing::ClearDialogErrors();
}

TEST_F(TextInfoDlgTest, Screenshot) {
    // Made before the dialog, so that the font is in place while the dialog is built and outlives
    // it.
    fixtures::ScreenshotFont font;
    TextInfoDlg dialog;
    // A fixed text, because the default path contains the folder of the executable and would make
    // the picture differ between machines.
    Edit(dialog, "fontPathEdit")->setText(QString::fromUtf8("/usr/share/fonts/simkai.ttf"));
    fixtures::Screenshot(&dialog, "text-info-dialog.png");
}
