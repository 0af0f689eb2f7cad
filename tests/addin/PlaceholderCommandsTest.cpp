/*
 * Runs two commands that do nothing but show a message box, and checks the box's title, text and
 * button count, that the model stays as it was, and when each command is enabled and visible with
 * and without an open document.
 */
#include "ViewToolFixture.h"
#include "vexa/Shell.h"

using namespace vexa;

TEST_F(ViewToolTest, PlaceholderCommandsShowTheirBoxAndChangeNothing) {
    struct Case {
        const wchar_t* id;
        const wchar_t* title;
        const wchar_t* text;
        int buttons;
    };
    const Case cases[] = {{L"cmdNotImplemented", L"指示", L"该命令还未完成，敬请期待！", 1},
                          {L"zmShowHidePropertyPalette", L"TODO", L"添加视图管理器面板后再实现！", 2}};
    // The whole model is taken as XML, so the comparison after both commands catches a change to
    // any data that it writes out.
    const std::string modelData = m_pDoc->GetModelDataXml();
    for (const Case& c : cases) {
        const size_t before = Testing::GetMessageBoxes().size();
        // The commands are handed a parameter they have no use for; it must neither stop them nor
        // alter the box.
        ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(c.id, {{L"ignored", CommandParameterValue(L"1")}}));
        ASSERT_EQ(Testing::GetMessageBoxes().size(), before + 1) << StringUtil::ToString(c.id);
        const MessageBoxRecord& box = Testing::GetMessageBoxes().back();
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.buttons, c.buttons);
    }
    EXPECT_TRUE(Testing::GetDialogErrors().empty());
    EXPECT_EQ(m_pDoc->GetModelDataXml(), modelData);
    EXPECT_TRUE(Committed().empty());
}

TEST_F(ViewToolTest, PlaceholderAvailability) {
    ICommand* pNotImplemented = ICommandManager::Get()->GetCommand(L"cmdNotImplemented");
    ICommand* pPalette = ICommandManager::Get()->GetCommand(L"zmShowHidePropertyPalette");
    EXPECT_TRUE(pNotImplemented->IsEnabled() && pNotImplemented->IsVisible());
    EXPECT_TRUE(pPalette->IsEnabled() && pPalette->IsVisible());
    // Without a document: the palette entry is hidden, yet enabled while an animation is edited.
    IUiDocumentViewManager::Get()->CloseAll();
    Testing::SetAnimationEnvironment(true);
    // Negating the "or" requires both answers to be false, whereas a negated "and" would pass with
    // only one of them false.
    EXPECT_FALSE(pNotImplemented->IsEnabled() || pNotImplemented->IsVisible());
    EXPECT_TRUE(pPalette->IsEnabled());
    EXPECT_FALSE(pPalette->IsVisible());
}
