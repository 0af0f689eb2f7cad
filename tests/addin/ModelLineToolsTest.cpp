// The model-line commands as the command manager runs them: what each builds and sets up, the
// behaviours' prompts, cursors and input, re-execution.
#include <gtest/gtest.h>

#include <functional>

#include "FamCmdCreateArcByCenterEndPtElement.h"
#include "FamCmdCreateRectElement.h"
#include "FamDrawArcByCenterEndPtElementBehavior.h"
#include "FamDrawRectElementBehavior.h"
#include "NewFamilyFixture.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "tfam/RyxDrawActions.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;

namespace {

// Every test starts in a family made from the door template, with an empty message log, so a check
// of the whole log sees only what the test itself caused. The running tool is looked up in the
// action manager's list, independently of what the command reports.
class ModelLineToolsTest : public NewFamilyTest {
protected:
    void SetUp() override {
        // The base fixture is set up first. A failed ASSERT in SetUp makes gtest skip the test
        // body, so no test runs without its family. The log is cleared last; messages left from
        // creating the family would upset the tests that expect an empty or exact list.
        NewFamilyTest::SetUp();
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"门")));
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
    }
    static IAction* TopTool() {
        const std::vector<IActionManager::RunningAction> running = IActionManager::Get()->GetRunningActions();
        return running.empty() ? nullptr : running.back().pAction;
    }
    // The bottom tool once the model-line tool runs (the modify tool stays below it).
    static IAction* DrawingTool() {
        const std::vector<IActionManager::RunningAction> running = IActionManager::Get()->GetRunningActions();
        // Goes up from the bottom of the stack and returns the first match. Searching with start
        // position 0 can only match at the front, which makes rfind a prefix test. Child actions
        // are passed over, so one of them is never returned in place of the tool itself.
        for (const IActionManager::RunningAction& r : running)
            if (!r.isChild && !r.pAction->GetCommandId().empty() && r.pAction->GetCommandId().rfind(L"famDraw", 0) == 0)
                return r.pAction;
        return nullptr;
    }
};

}  // namespace

TEST_F(ModelLineToolsTest, EachCommandBuildsItsToolAndSetsUpItsContext) {
    // The kind selects the class the running tool is checked against. Creator rows are checked
    // only for being a RyxActionBase, so it is the command id check that tells an ellipse tool
    // from a rectangle tool.
    enum Tool { Straight, Arc3, ClassicArc3, Circle, Creator };
    struct Case {
        const wchar_t* id;
        Tool tool;
        bool clearsSelection;
        int setups;              // creation-context set-ups recorded
        bool setupWithoutRef;    // the classic set-up
        bool setupNamesTheTool;  // the set-up is given the tool (else none)
    };
    // The words WithoutReference in an id do not settle the last columns. The three-point arc of
    // that name records a set-up with withoutReference true, the centre arc records an ordinary
    // one, and the rectangle records none, which leaves its last two columns unread.
    const Case cases[] = {
        {L"famDrawStraightModelLineCmd", Straight, true, 1, false, true},
        {L"famDrawArcBy3PtsModelLineCmd", Arc3, false, 1, false, true},
        {L"famDrawArcBy3PtsModelLineWithoutReferenceCmd", ClassicArc3, false, 1, true, true},
        {L"famDrawCircleModelLineCmd", Circle, false, 1, false, true},
        {L"famDrawEllipseArcModelLineCmd", Creator, false, 1, false, false},
        {L"famDrawArcByByCenterEndPtModelLineCmd", Creator, false, 1, false, false},
        {L"famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd", Creator, false, 1, false, false},
        {L"famDrawRectModelLineCmd", Creator, false, 1, false, false},
        {L"famDrawRectModelLineWithoutReferenceCmd", Creator, false, 0, false, false},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.id);
        ICommand* pCommand = ICommandManager::Get()->GetCommand(c.id);
        ASSERT_NE(pCommand, nullptr) << name;
        EXPECT_NE(dynamic_cast<VexaCommandBase*>(pCommand), nullptr) << name;
        EXPECT_TRUE(pCommand->IsEnabled()) << name;
        EXPECT_TRUE(pCommand->IsVisible()) << name;
        EXPECT_EQ(pCommand->ShouldClearSelectionBeforeExecution(), c.clearsSelection) << name;
        EXPECT_TRUE(pCommand->ShouldEnableTransactionBackupBeforeExecution()) << name;

        // Emptied for each row, so the count and the first record below belong to this command
        // alone.
        tfam::AddDynamicPannelUtil::ClearRecordedSetups();
        ASSERT_TRUE(Run(c.id)) << name;
        IAction* pTool = DrawingTool();
        ASSERT_NE(pTool, nullptr) << name;
        EXPECT_EQ(pTool->GetCommandId(), c.id) << name;
        switch (c.tool) {
            case Straight: {
                auto* pLine = dynamic_cast<tfam::RyxActionDrawStraightElement*>(pTool);
                ASSERT_NE(pLine, nullptr) << name;
                EXPECT_EQ(pLine->GetDrawLineMode(), DLM_Chain) << name;
                break;
            }
            case Arc3:
            case ClassicArc3: {
                auto* pArc = dynamic_cast<ActionDrawArcBy3PtsElement*>(pTool);
                ASSERT_NE(pArc, nullptr) << name;
                // Both arc kinds pass the cast to ActionDrawArcBy3PtsElement above. The narrower
                // cast separates them: it must succeed for Arc3 and give null for ClassicArc3.
                EXPECT_EQ(dynamic_cast<tfam::RyxActionDrawArcBy3PtsElement*>(pTool) != nullptr, c.tool == Arc3) << name;
                EXPECT_EQ(pArc->GetDrawArcMode(), DAM_StartEndOnArc) << name;
                break;
            }
            case Circle:
                EXPECT_NE(dynamic_cast<tfam::RyxActionDrawCircleElementBase*>(pTool), nullptr) << name;
                break;
            case Creator:
                EXPECT_NE(dynamic_cast<tfam::RyxActionBase*>(pTool), nullptr) << name;
                break;
        }
        const std::vector<tfam::AddDynamicPannelUtil::Setup>& setups = tfam::AddDynamicPannelUtil::GetRecordedSetups();
        ASSERT_EQ(static_cast<int>(setups.size()), c.setups) << name;
        // The rectangle without reference expects zero set-ups, and reading setups[0] of an empty
        // vector would be undefined.
        if (!setups.empty()) {
            EXPECT_EQ(setups[0].withoutReference, c.setupWithoutRef) << name;
            // Compares addresses, so it has to run while the tool is still on the stack. Creator
            // rows expect null here although a set-up was recorded.
            EXPECT_EQ(setups[0].pAction, c.setupNamesTheTool ? pTool : nullptr) << name;
            EXPECT_EQ(setups[0].pageId, L"zmFamModifyPage") << name;
        }
        // Without this the next row's lookup, which takes the lowest match, could return the tool
        // of this row.
        IActionManager::Get()->PopAllActions();
    }
    EXPECT_TRUE(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().empty());
}

TEST_F(ModelLineToolsTest, CommandsAreOnlyThereInAFamily) {
    // With every view closed the commands stay registered, so GetCommand still finds them; only
    // their enabled and visible states turn false.
    IUiDocumentViewManager::Get()->CloseAll();
    for (const wchar_t* id : {L"famDrawStraightModelLineCmd", L"famDrawArcBy3PtsModelLineCmd",
                              L"famDrawArcBy3PtsModelLineWithoutReferenceCmd", L"famDrawCircleModelLineCmd",
                              L"famDrawEllipseArcModelLineCmd", L"famDrawArcByByCenterEndPtModelLineCmd",
                              L"famDrawArcByByCenterEndPtModelLineWithoutReferenceCmd", L"famDrawRectModelLineCmd",
                              L"famDrawRectModelLineWithoutReferenceCmd"}) {
        ICommand* pCommand = ICommandManager::Get()->GetCommand(id);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_FALSE(pCommand->IsEnabled()) << StringUtil::ToString(id);
        EXPECT_FALSE(pCommand->IsVisible()) << StringUtil::ToString(id);
    }
}

TEST_F(ModelLineToolsTest, BehavioursPromptByStepAndSetTheirCursor) {
    FamDrawArcByCenterEndPtElementBehavior arc(nullptr);
    FamDrawRectElementBehavior rect(nullptr);
    struct Case {
        const char* name;
        // The two behaviours are called through one signature, so a single table can hold the rows
        // of both. The lambdas capture the local objects by reference and are used only inside
        // this test.
        std::function<bool(std::wstring&, int)> prompt;
        int step;
        const wchar_t* text;
    };
    auto arcPrompt = [&arc](std::wstring& text, int step) { return arc.DefinePromptMsg(text, step); };
    auto rectPrompt = [&rect](std::wstring& text, int step) { return rect.DefinePromptMsg(text, step); };
    // Arc steps run from 1 to 3 and rectangle steps from 1 to 2. A step outside the range still
    // returns true but leaves the text alone, which the text preset before each call makes
    // visible.
    const Case cases[] = {
        {"arc 1", arcPrompt, 1, L"单击确定圆弧圆心点"},
        {"arc 2", arcPrompt, 2, L"单击确定圆弧起点"},
        {"arc 3", arcPrompt, 3, L"单击确定圆弧终点"},
        {"arc 0", arcPrompt, 0, L"as it was"},
        {"arc 4", arcPrompt, 4, L"as it was"},
        {"rect 1", rectPrompt, 1, L"绘制矩形 - 请输入第一角点："},
        {"rect 2", rectPrompt, 2, L"绘制矩形 - 请输入另一角点："},
        {"rect 3", rectPrompt, 3, L"as it was"},
    };
    for (const Case& c : cases) {
        std::wstring text = L"as it was";
        EXPECT_TRUE(c.prompt(text, c.step)) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    // The same variable serves both calls. Because the expected values differ, the rectangle check
    // cannot pass on the 4 left by the arc.
    int cursor = 0;
    EXPECT_TRUE(arc.DefineCursorType(cursor));
    EXPECT_EQ(cursor, 4);
    EXPECT_TRUE(rect.DefineCursorType(cursor));
    EXPECT_EQ(cursor, 8);

    // Through the running tools: the prompt line follows the steps.
    for (const wchar_t* id : {L"famDrawArcByByCenterEndPtModelLineCmd", L"famDrawRectModelLineCmd"}) {
        ASSERT_TRUE(Run(id));
        const bool isArc = std::wstring(id).find(L"Arc") != std::wstring::npos;
        ActionBase* pTool = dynamic_cast<ActionBase*>(DrawingTool());
        ASSERT_NE(pTool, nullptr);
        EXPECT_EQ(pTool->GetCursorType(), isArc ? 4 : 8);
        EXPECT_EQ(pTool->GetPromptMessage(), isArc ? L"单击确定圆弧圆心点" : L"绘制矩形 - 请输入第一角点：");
        // One click takes the tool from step 1 to step 2. The same tool object then has to report
        // the second prompt without being run again.
        ViewInput::Click(UiDocumentViewUtils::GetCurrentUiView(), {0, 0, 0});
        EXPECT_EQ(pTool->GetPromptMessage(), isArc ? L"单击确定圆弧起点" : L"绘制矩形 - 请输入另一角点：");
        IActionManager::Get()->PopAllActions();
    }
}

TEST_F(ModelLineToolsTest, OnlyEditOffsetIdSetsTheArcOffset) {
    ASSERT_TRUE(Run(L"famDrawArcByByCenterEndPtModelLineCmd"));
    auto* pTool = dynamic_cast<tfam::RyxActionBase*>(DrawingTool());
    ASSERT_NE(pTool, nullptr);
    // The events go to two receivers: this separate behaviour, whose offset can be read directly,
    // and the running tool, which is checked only for accepting them.
    FamDrawArcByCenterEndPtElementBehavior behaviour(nullptr);
    std::vector<std::wstring> others;
    // Collects the ids the behaviour passes on instead of using itself. Its true becomes the
    // expected result of OnActionInputEvent for those ids.
    behaviour.SetInputEventHandler([&others](IActionInputEventArgs* pArgs) {
        others.push_back(pArgs->GetInputId());
        return true;
    });
    struct Case {
        const wchar_t* id;
        double value;
        double offset;  // after the input
    };
    // The rows share one behaviour, so order matters. 12.5 is set first and has to survive a
    // longer id, a shorter id and one in other letter case; the last row replaces it with -2,
    // which shows that negative values are accepted.
    const Case cases[] = {
        {L"EditOffsetId", 12.5, 12.5}, {L"EditOffsetIdX", 3, 12.5}, {L"EditOffset", 4, 12.5},
        {L"editoffsetid", 5, 12.5},    {L"EditOffsetId", -2, -2},
    };
    // Starts at 1 so that reading 0 proves GetOffset wrote the initial offset.
    double offset = 1;
    EXPECT_TRUE(behaviour.GetOffset(offset));
    EXPECT_EQ(offset, 0);
    for (const Case& c : cases) {
        ActionInputEventArgs args(c.id, Any(c.value));
        EXPECT_TRUE(behaviour.OnActionInputEvent(&args)) << StringUtil::ToString(c.id);
        EXPECT_TRUE(behaviour.GetOffset(offset));
        EXPECT_EQ(offset, c.offset) << StringUtil::ToString(c.id);
        EXPECT_TRUE(pTool->OnActionInputEvent(&args)) << StringUtil::ToString(c.id);
    }
    // Both EditOffsetId inputs are absent: the behaviour used them up and did not forward them.
    EXPECT_EQ(others, std::vector<std::wstring>({L"EditOffsetIdX", L"EditOffset", L"editoffsetid"}));
    EXPECT_TRUE(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().empty());

    // No arguments: refused with a warning, by both behaviours.
    FamDrawRectElementBehavior rect(nullptr);
    EXPECT_FALSE(behaviour.OnActionInputEvent(nullptr));
    EXPECT_FALSE(behaviour.OnPropertyPanelEvent(nullptr));
    EXPECT_FALSE(rect.OnActionInputEvent(nullptr));
    EXPECT_FALSE(pTool->OnActionInputEvent(nullptr));
    // The exact list works because the log was still empty just before. The fourth entry comes
    // from the running tool, and OnPropertyPanelEvent gives the same text as the input event.
    EXPECT_EQ(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts(),
              std::vector<std::wstring>({L"pArgs为空", L"pArgs为空", L"pArgs为空", L"pArgs为空"}));
}

TEST_F(ModelLineToolsTest, ReExecutionForgetsTheToolBuiltBefore) {
    for (const wchar_t* id : {L"famDrawArcByByCenterEndPtModelLineCmd", L"famDrawRectModelLineWithoutReferenceCmd"}) {
        ICommand* pCommand = ICommandManager::Get()->GetCommand(id);
        // Asks the command object for its stored tool, whichever of the two classes it is. The
        // object is fetched once and used across both runs, so state left from the first run would
        // show in the second.
        auto builtTool = [pCommand]() -> IAction* {
            if (auto* pArc = dynamic_cast<FamCmdCreateArcByCenterEndPtElement*>(pCommand))
                return pArc->GetDrawArcAction();
            if (auto* pRect = dynamic_cast<FamCmdCreateRectElement*>(pCommand)) return pRect->GetDrawRectAction();
            return nullptr;
        };
        ASSERT_TRUE(Run(id));
        IAction* pFirst = builtTool();
        EXPECT_EQ(pFirst, DrawingTool());
        ASSERT_TRUE(Run(id));
        IAction* pSecond = builtTool();
        EXPECT_NE(pSecond, nullptr);
        // The second tool is compared with the one now running and not with pFirst, whose object
        // may be gone and whose address could be reused.
        EXPECT_EQ(pSecond, DrawingTool());
        // A reset forgets it.
        auto* pArc = dynamic_cast<FamCmdCreateArcByCenterEndPtElement*>(pCommand);
        auto* pRect = dynamic_cast<FamCmdCreateRectElement*>(pCommand);
        EXPECT_TRUE(pArc ? pArc->ResetCommand() : pRect->ResetCommand());
        // The reset comes before the actions are popped, so the null comes from the command
        // dropping its pointer and not from the tool ending.
        EXPECT_EQ(builtTool(), nullptr);
        IActionManager::Get()->PopAllActions();
    }
}
