// The family-type command "fam.edit.familytype": its parameters, its log lines, and the one
// transaction around its dialog, reached through the command manager and replayed journals.
#include "Actions/FamilyTypeEditAction.h"
#include "FamilyTypeEditFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Dimension.h"
#include "tfam/Solver.h"
#include "vexa/UndoRedo.h"

using namespace vexa;

namespace {

// The tests recognise the edit by this name, both among the committed transactions and in the undo
// list, so it has to match the action's text character for character.
const wchar_t* const kTransaction = L"修改主工程文档中的族类型参数，更新Type和Instance";

// Counts exact matches of the name, so transactions the tests commit for their own preparation,
// such as "rename" or "constrain", do not disturb the result.
int CountCommitted(const IDocument* pDocument) {
    const auto& names = pDocument->GetCommittedTransactionNames();
    return static_cast<int>(std::count(names.begin(), names.end(), std::wstring(kTransaction)));
}

std::string S(const std::wstring& text) { return StringUtil::ToString(text); }

// The lines of the host's journal log written since it held that many.
std::vector<std::wstring> LogLinesSince(size_t count) {
    // The count is limited to the present length, so that the start never lies behind the end:
    // with 3 lines held before and 5 now the last two are returned, and with a log that has become
    // shorter the result is empty.
    const std::vector<std::wstring> lines = Testing::GetLogLines(L"journal");
    return std::vector<std::wstring>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end());
}

}  // namespace

TEST_F(FamilyTypeEditTest, TheCommandChecksItsParametersAndLogsWhatItEdits) {
    using P = CommandParameters;
    const CommandParameterValue family(L"桌子");
    const CommandParameterValue type(L"A");
    // One row per call of the command. The warnings and log lines are compared as complete lists
    // in their order, so an extra message fails a row just as a missing one does.
    struct Case {
        const char* name;
        P parameters;
        std::vector<std::wstring> warnings;
        std::vector<std::wstring> logLines;
        bool dialog;
    };
    const std::wstring count = L"FamilyTypeEditCmd命令参数个数不正确";
    const std::wstring value = L"FamilyTypeEditCmd命令参数值不正确";
    // The rows follow the order of the checks. A wrong key passes the check of the count and then
    // gives two warnings, the missing parameter and the bad value. The unknown family logs
    // nothing, while the unknown type still logs the family, because that name is found and logged
    // before the type is looked up.
    const Case cases[] = {
        {"family and type", P{{L"FamilyName", family}, {L"FamilyType", type}}, {}, {L"桌子", L"A"}, true},
        {"three parameters", P{{L"FamilyName", family}, {L"FamilyType", type}, {L"X", type}}, {count}, {}, false},
        {"one parameter", P{{L"FamilyName", family}}, {count}, {}, false},
        {"another key", P{{L"FamilyName", family}, {L"Type", type}}, {L"没有找到所需参数", value}, {}, false},
        {"an empty family name", P{{L"FamilyName", CommandParameterValue(L"")}, {L"FamilyType", type}}, {value}, {}, false},
        {"an empty type name", P{{L"FamilyName", family}, {L"FamilyType", CommandParameterValue(L"")}}, {value}, {}, false},
        {"an unknown family", P{{L"FamilyName", CommandParameterValue(L"椅子")}, {L"FamilyType", type}}, {value}, {}, false},
        {"a type the family lacks", P{{L"FamilyName", family}, {L"FamilyType", CommandParameterValue(L"C")}}, {value},
         {L"桌子"}, false},
    };
    for (const Case& c : cases) {
        // The debug messages are cleared for each row, whereas the journal log and the list of
        // dialogs keep growing. Those two are therefore measured against their length before the
        // run.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        const size_t logLinesBefore = Testing::GetLogLines(L"journal").size();
        const size_t dialogsBefore = Testing::GetModalDialogs().size();
        // An answer is queued just for the row that opens a dialog; one queued for another row
        // would be left over for a later dialog. Rejecting keeps the data as it was for the rows
        // that follow.
        if (c.dialog) Answer({}, L"reject");
        EXPECT_TRUE(ICommandManager::Get()->ExecuteCommand(L"fam.edit.familytype", c.parameters)) << c.name;
        EXPECT_EQ(Warnings(), c.warnings) << c.name;
        EXPECT_EQ(LogLinesSince(logLinesBefore), c.logLines) << c.name;
        ASSERT_EQ(Testing::GetModalDialogs().size(), dialogsBefore + (c.dialog ? 1 : 0)) << c.name;
        if (c.dialog) {
            EXPECT_EQ(Testing::GetModalDialogs().back().title, L"族类型和参数") << c.name;
        }
        // The modify command being current again shows that the edit action has ended, also where
        // it was refused before any dialog.
        EXPECT_EQ(IActionManager::CurrentAction()->GetCommandId(), L"zmModifyCmd") << c.name << ": the action finished";
    }
    EXPECT_EQ(CountCommitted(m_pHost), 0);
}

// Starts the action directly, without the command, whose own checks would stop both rows earlier.
// This covers the action's own handling of a family or a type that cannot be found.
TEST_F(FamilyTypeEditTest, AnActionWhoseFamilyIsGoneEndsWithoutADialog) {
    struct Case {
        const char* name;
        ElementId family;
        const wchar_t* type;
    };
    const Case cases[] = {{"no such family", ElementId(987654), L"A"}, {"no such type", m_pFamily->GetElementId(), L"C"}};
    for (const Case& c : cases) {
        const size_t dialogsBefore = Testing::GetModalDialogs().size();
        OwnerPtr<FamilyTypeEditAction> opAction = NewOwnerPtr<FamilyTypeEditAction>();
        opAction->SetFamilyId(c.family);
        opAction->SetFamilyTypeName(c.type);
        // The action is moved into the manager, so opAction is empty from here on; the family and
        // the type have to be set before.
        IActionManager::Get()->StartAction(OwnerPtr<IAction>(std::move(opAction)));
        EXPECT_EQ(IActionManager::CurrentAction()->GetCommandId(), L"zmModifyCmd") << c.name;
        EXPECT_EQ(Testing::GetModalDialogs().size(), dialogsBefore) << c.name;
        EXPECT_FALSE(m_pHost->GetOpenTransaction()) << c.name;
    }
    EXPECT_EQ(CountCommitted(m_pHost), 0);
}

TEST_F(FamilyTypeEditTest, AnAcceptedEditIsOneUndoStepOfTheTypeAndItsInstanceType) {
    // Each pair names a widget or cell and the text to put there, and the last argument is the
    // button that ends the dialog. Column 1 holds the values. The answer must be queued before
    // RunEdit, which does not return until the dialog has closed.
    Answer({{Cell(RowOf(L"长度"), 1), L"15"}, {Cell(RowOf(L"数量"), 1), L"5"}, {Cell(RowOf(L"材质"), 1), L"石"}}, L"accept");
    ASSERT_TRUE(RunEdit(L"桌子", L"A"));
    EXPECT_EQ(CountCommitted(m_pHost), 1);
    // The front of the list is the step that the next undo takes back.
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pHost).front(), kTransaction);
    struct Case {
        const wchar_t* parameter;
        const wchar_t* edited;
        const wchar_t* before;
    };
    // The formula's value follows the new length.
    const Case cases[] = {{L"长度", L"15", L"12"}, {L"数量", L"5", L"3"}, {L"材质", L"石", L"木"}, {L"半长", L"7.5", L"6"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TypeValue(L"A", c.parameter), c.edited) << S(c.parameter);
        // 半长 is worked out by a formula, 15 / 2 = 7.5 after the edit and 12 / 2 = 6 before it. It
        // is compared on the family type and left out of the comparison with the instance type.
        if (std::wstring(c.parameter) != L"半长") {
            EXPECT_EQ(InstanceValue(L"A", c.parameter), c.edited) << S(c.parameter);
        }
    }
    EXPECT_EQ(TypeValue(L"B", L"长度"), L"20");

    // A single undo has to bring back all the values at once, on the family type and on its
    // instance type, since the whole edit is one step.
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmUndoCmd"));
    for (const Case& c : cases) EXPECT_EQ(TypeValue(L"A", c.parameter), c.before) << S(c.parameter) << " undone";
    EXPECT_EQ(InstanceValue(L"A", L"长度"), L"12");
}

TEST_F(FamilyTypeEditTest, CancellingAfterATypeSwitchAndALinkChangeLeavesNothing) {
    struct Case {
        const char* name;
        const wchar_t* button;
    };
    const Case cases[] = {{"Cancel", L"cancelButton"}, {"Escape or the close box", L"reject"}};
    for (const Case& c : cases) {
        const size_t undoSteps = UndoRedoUtils::GetUndoNames(m_pHost).size();
        // The steps run in this order, and cells named after the combo box belong to type B.
        // Switching writes A's 15 into the document, and the link is bound as soon as it is
        // chosen, so there are real changes for the cancel to take back.
        Answer({{Cell(RowOf(L"长度"), 1), L"15"},
                {L"typecomboBox", L"B"},
                {Cell(RowOf(L"长度"), 3), L"宽度"},
                {Cell(RowOf(L"数量"), 1), L"9"}},
               c.button);
        ASSERT_TRUE(RunEdit(L"桌子", L"A")) << c.name;
        // The dialog's result is 0 when it was rejected and 1 when it was accepted.
        EXPECT_EQ(Testing::GetModalDialogs().back().result, 0) << c.name;
        EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pHost).size(), undoSteps) << c.name;
        EXPECT_EQ(TypeValue(L"A", L"长度"), L"12") << c.name;
        EXPECT_EQ(InstanceValue(L"A", L"长度"), L"12") << c.name;
        EXPECT_EQ(TypeValue(L"B", L"长度"), L"20") << c.name;
        EXPECT_EQ(TypeValue(L"B", L"数量"), L"4") << c.name;
        EXPECT_EQ(Links(L"B"), L"") << c.name;
    }
    EXPECT_EQ(CountCommitted(m_pHost), 0);
}

TEST_F(FamilyTypeEditTest, ATypeSwitchWritesTheShownTypeFirstAndALinkIsKeptOnAccept) {
    Answer({{Cell(RowOf(L"长度"), 1), L"15"},
            {L"typecomboBox", L"B"},
            {Cell(RowOf(L"长度"), 1), L"25"},
            {Cell(RowOf(L"角度"), 3), L"开启角"}},
           L"accept");
    ASSERT_TRUE(RunEdit(L"桌子", L"A"));
    EXPECT_EQ(CountCommitted(m_pHost), 1);
    // This 15 was typed before the switch to B and is no longer shown when the dialog is accepted,
    // so it can only have been written at the switch.
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"15");
    EXPECT_EQ(InstanceValue(L"A", L"长度"), L"15");
    EXPECT_EQ(TypeValue(L"B", L"长度"), L"25");
    // The linked angle takes the main family's value, in the type too.
    EXPECT_EQ(Links(L"B"), L"角度<-开启角");
    EXPECT_EQ(TypeValue(L"B", L"角度"), L"30");
    EXPECT_EQ(InstanceValue(L"B", L"角度"), L"30");
    EXPECT_EQ(Links(L"A"), L"");
}

TEST_F(FamilyTypeEditTest, ValuesAreWrittenOnlyWhenTheyParseWholeAndMoveBeyondTheTolerance) {
    struct Case {
        const wchar_t* parameter;
        const wchar_t* typed;
        const wchar_t* stored;  // the type's text afterwards
        bool refused;           // a message, and OK leaves the dialog open
    };
    // Unedited, A holds 90, 12, 3 and 木. A change of 0.0004 in the angle or 0.0005 in the length
    // counts as none, while 0.05 and 0.002 are written. Numbers may have spaces around them, but a
    // text keeps its trailing space. For 3.5 the stored 3 is the old value and not a rounded one,
    // as the refusal shows.
    const Case cases[] = {
        {L"角度", L"90.000000", L"90", false}, {L"角度", L"90.0004", L"90", false}, {L"角度", L"90.05", L"90.05", false},
        {L"角度", L"91", L"91", false},        {L"长度", L"12.0005", L"12", false}, {L"长度", L"12.002", L"12.002", false},
        {L"长度", L" 14 ", L"14", false},      {L"长度", L"abc", L"12", true},      {L"长度", L"12mm", L"12", true},
        {L"长度", L"", L"12", true},           {L"长度", L"inf", L"12", true},      {L"数量", L"7", L"7", false},
        {L"数量", L"3.5", L"3", true},         {L"数量", L"x", L"3", true},         {L"材质", L"木", L"木", false},
        {L"材质", L"木 ", L"木 ", false},      {L"材质", L"", L"", false},
    };
    for (const Case& c : cases) {
        const std::string name = S(c.parameter) + " \"" + S(c.typed) + "\"";
        const size_t boxesBefore = Testing::GetMessageBoxes().size();
        // Queued before the run, like the second answer below it: the dialog takes both while
        // RunEdit is still working.
        Answer({{Cell(RowOf(c.parameter), 1), c.typed}}, L"accept");
        // After a refusal the dialog is still open: it takes the next answer.
        if (c.refused) Answer({}, L"reject");
        ASSERT_TRUE(RunEdit(L"桌子", L"A")) << name;
        EXPECT_EQ(TypeValue(L"A", c.parameter), c.stored) << name;
        EXPECT_EQ(InstanceValue(L"A", c.parameter), c.stored) << name;
        EXPECT_EQ(Testing::GetModalDialogs().back().result, c.refused ? 0 : 1) << name;
        if (c.refused) {
            ASSERT_EQ(Testing::GetMessageBoxes().size(), boxesBefore + 1) << name;
            EXPECT_EQ(Testing::GetMessageBoxes().back().title, L"族类型和参数") << name;
            // The message has to quote both the parameter's name and the text as it was typed,
            // each within Chinese quotation marks.
            const std::wstring& text = Testing::GetMessageBoxes().back().text;
            EXPECT_NE(text.find(L"“" + std::wstring(c.parameter) + L"”"), std::wstring::npos) << name << ": " << S(text);
            EXPECT_NE(text.find(L"“" + std::wstring(c.typed) + L"”"), std::wstring::npos) << name << ": " << S(text);
        } else {
            EXPECT_EQ(Testing::GetMessageBoxes().size(), boxesBefore) << name;
        }
        // Takes back a value that was written, so that the next row starts from the original type.
        // The name is checked first because a row that changed nothing may leave no step, and an
        // undo would then take back one that belongs to the preparation.
        if (UndoRedoUtils::CanUndo(m_pHost) && UndoRedoUtils::GetUndoNames(m_pHost).front() == kTransaction) {
            ASSERT_TRUE(UndoRedoUtils::Undo(m_pHost, nullptr)) << name;
        }
    }
}

TEST_F(FamilyTypeEditTest, ARefusedValueKeepsTheDialogOpenUntilItIsMended) {
    // The first accept is refused because of the count, although the length is valid. The second
    // answer mends the count alone, so the 15 found afterwards shows that the other cell kept its
    // text while the dialog stayed open.
    Answer({{Cell(RowOf(L"长度"), 1), L"15"}, {Cell(RowOf(L"数量"), 1), L"很多"}}, L"accept");
    Answer({{Cell(RowOf(L"数量"), 1), L"8"}}, L"okButton");
    ASSERT_TRUE(RunEdit(L"桌子", L"A"));
    EXPECT_EQ(Testing::GetModalDialogs().back().result, 1);
    // Both answers went to the same dialog, so the refusal did not close it and open another.
    EXPECT_EQ(Testing::GetModalDialogs().back().answersUsed, 2);
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"15");
    EXPECT_EQ(TypeValue(L"A", L"数量"), L"8");
    ASSERT_EQ(Testing::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Testing::GetMessageBoxes()[0].buttons, MessageBoxButtons::Notice);
    EXPECT_EQ(CountCommitted(m_pHost), 1);
}

TEST_F(FamilyTypeEditTest, ARenamedTypeStillReachesItsInstanceType) {
    // Renames the family type alone. The instance type keeps its old name, as the assertion below
    // confirms, so a search by name would miss it and the edit has to find it in another way.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pHost, L"rename");
    ASSERT_TRUE(Type(L"A")->SetName(L"A2"));
    op->Commit();
    ASSERT_FALSE(m_pFamily->GetInstanceTypeByName(L"A2"));
    Answer({{Cell(RowOf(L"长度"), 1), L"15"}}, L"accept");
    ASSERT_TRUE(RunEdit(L"桌子", L"A2"));
    EXPECT_EQ(TypeValue(L"A2", L"长度"), L"15");
    EXPECT_EQ(InstanceValue(L"A2", L"长度"), L"15");
}

TEST_F(FamilyTypeEditTest, AReplayedJournalSwitchesTypesEditsAndLinks) {
    // Cells are written as tableWidget[row,column] and counted from 0: [0,1] is the value of 长度
    // and [3,3] the link of 材质. The type is switched first, so both apply to B although the
    // command names A.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"answer dialog FamilyTypeEditDlg typecomboBox=B tableWidget[0,1]=25 \"tableWidget[3,3]=说明\" accept\n"
        L"command fam.edit.familytype FamilyName=桌子 FamilyType=A\n"
        L"print dialogs\n",
        Path(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "dialog: 族类型和参数 (FamilyTypeEditDlg) -> accepted\n");
    EXPECT_EQ(TypeValue(L"B", L"长度"), L"25");
    EXPECT_EQ(Links(L"B"), L"材质<-说明");
    EXPECT_EQ(TypeValue(L"B", L"材质"), L"主体");

    // A link the list does not offer is no answer: the dialog is rejected and the record fails.
    const fixtures::Replay refused = fixtures::PlayJournal(
        L"answer dialog FamilyTypeEditDlg \"tableWidget[0,3]=说明\" accept\n"
        L"command fam.edit.familytype FamilyName=桌子 FamilyType=A\n",
        Path(L""));
    EXPECT_EQ(refused.failedLine, 2);
    EXPECT_NE(refused.error.find("has no entry \"说明\""), std::string::npos) << refused.error;
    // Drops the dialog error that this replay was meant to cause. It comes after the checks of the
    // message.
    Testing::ClearDialogErrors();
    EXPECT_EQ(Links(L"A"), L"");
}

TEST_F(FamilyTypeEditTest, AFailingSolveAfterAcceptIsShownAndRolledBack) {
    // Two planes 600 apart, labelled "宽度" and locked at 600 as well; "宽度" then becomes 700, which
    // the lock cannot take.
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pHost);
    FamilyParameterDefinition* pWidth = pManager->GetParameterDefinition(L"宽度");
    ElementId left;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pHost, L"constrain");
        // Adds a plane across the X axis at the given x and returns it in the form in which the
        // dimensions take their references. It has to be called while the transaction above is
        // open.
        auto plane = [this](const wchar_t* name, double x) {
            IReferencePlane* p = fixtures::Add<IReferencePlane>(m_pHost, name);
            p->SetOrigin(Vector3d(x, 0, 0));
            p->SetNormal(Vector3d(1, 0, 0));
            p->SetDirection(Vector3d(0, 1, 0));
            return tfam::DimensionReference{p->GetElementId(), {}, GNRT_Node};
        };
        const tfam::DimensionReference l = plane(L"左", -300);
        const tfam::DimensionReference r = plane(L"右", 300);
        left = l.elementId;
        ASSERT_TRUE(tfam::FamMultiDistanceDimension::CreateOnReferences(m_pHost, {l, r}, pWidth->GetElementId()));
        // The same two planes get a second dimension, this one without a parameter. Locking its
        // segments fixes the distance at the present 300 - (-300) = 600, whatever value 宽度 takes
        // later.
        tfam::FamMultiDistanceDimension* pLocked = tfam::FamMultiDistanceDimension::CreateOnReferences(m_pHost, {l, r});
        ASSERT_TRUE(pLocked);
        for (tfam::FamDistanceConstraint* pSegment : pLocked->GetSegments()) ASSERT_TRUE(pSegment->SetIsLocked(true));
        ASSERT_TRUE(pManager->SetParameterValueAsDouble(pWidth, 700));
        // The commit succeeds although 700 now stands against the locked 600. The conflict comes
        // to light in the solve that follows the accepted edit.
        ASSERT_TRUE(op->Commit());
    }
    // Taken after the preparation, whose own undo step must not be counted as one left by the
    // edit.
    const size_t undoSteps = UndoRedoUtils::GetUndoNames(m_pHost).size();
    const size_t boxesBefore = Testing::GetMessageBoxes().size();

    Answer({{Cell(RowOf(L"长度"), 1), L"15"}}, L"accept");
    ASSERT_TRUE(RunEdit(L"桌子", L"A"));
    // The dialog itself was accepted; the solve fails after it has closed, which is why the
    // message comes in a box of its own with another title.
    EXPECT_EQ(Testing::GetModalDialogs().back().result, 1);
    ASSERT_EQ(Testing::GetMessageBoxes().size(), boxesBefore + 1);
    const MessageBoxRecord& box = Testing::GetMessageBoxes().back();
    EXPECT_EQ(box.title, L"几何约束判断");
    // The report can still be read after the rollback, and the text shown must be the one that
    // belongs to its code.
    const tfam::SolveReport* pReport = tfam::SolverHelper::GetLastSolveReport(m_pHost);
    ASSERT_TRUE(pReport);
    EXPECT_NE(pReport->code, tfam::SolveResult_Success);
    EXPECT_EQ(box.text, tfam::SolverHelper::GetSolveResultString(pReport->code));
    EXPECT_FALSE(box.text.empty());
    EXPECT_EQ(box.buttons, MessageBoxButtons::Notice);
    // Rolled back: no step, the type as it was, nothing moved.
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pHost).size(), undoSteps);
    EXPECT_EQ(CountCommitted(m_pHost), 0);
    EXPECT_EQ(TypeValue(L"A", L"长度"), L"12");
    EXPECT_EQ(InstanceValue(L"A", L"长度"), L"12");
    // The plane is looked up again by its id, and its position shows that the failed solve left
    // the geometry where it was.
    EXPECT_EQ(m_pHost->GetElement(left)->QueryObject<IReferencePlane>()->GetOrigin().X(), -300);
}
