// The family scale, the editing of a selected form and the editing of a selected instance's family.
#include <algorithm>

#include "OpenFamilyFixture.h"
#include "PlacementFixture.h"
#include "common/PlayJournal.h"
#include "common/SolverFixture.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/CommonDialog.h"
#include "vexa/EditMode.h"
#include "vexa/JournalManager.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace {

// The journal tests further down spell these ids out inside their journal text, so a renamed
// command has to be changed in both places.
const wchar_t* const kScale = L"famCmdSetFamilyScale";
const wchar_t* const kEditForm = L"zmEditForm";
const wchar_t* const kEditFamily = L"zmEditFamilyOfSelectedInstance";

// The returned value says that the command was executed, not that it changed something: the scale
// test below expects true for refused and cancelled input as well, and judges the outcome by the
// scale, the message and the undo steps.
bool RunCommand(const wchar_t* id) { return ICommandManager::Get()->ExecuteCommand(id, {}); }
// Asks the command anew on every call, so the answer follows the selection and the edit mode of
// that moment. The command pointer is used unchecked, so the id must be registered.
bool Enabled(const wchar_t* id) { return ICommandManager::Get()->GetCommand(id)->IsEnabled(); }

// VEXA_SOURCE_DIR has to be a macro that expands to a narrow string literal, since it is joined to
// the literal beside it at compile time; the path is widened only afterwards.
std::wstring Example(const std::wstring& name) { return StringUtil::ToWString(VEXA_SOURCE_DIR "/examples/") + name; }

}  // namespace

// Gives each test the sample family as a freshly opened document with an empty undo list.
// EditFormTest builds on it too and adds a form to the same sample, so a change to the sample or
// to this set-up reaches both groups of tests.
class FamilyScaleTest : public OpenFamilyTest {
protected:
    void SetUp() override {
        OpenFamilyTest::SetUp();
        m_pFamily = OpenSavedSample(L"scaled.fmx");
        ASSERT_TRUE(m_pFamily);
        // The tests compare the whole list of undo steps, so steps left from opening the sample
        // would be counted as the command's own.
        m_pFamily->ClearUndoRedo();
    }
    double Scale() const { return tfam::FamFamilyManager::Get(m_pFamily)->GetScale(); }

    // A plain pointer that this class does not delete. It must not be used after the document is
    // closed, which is why the journal test reads the reopened file through CurrentDocument().
    IDocument* m_pFamily = nullptr;
};

// The whole trimmed text must be a finite number above zero; anything else is refused with a
// notice and changes nothing, and a cancel or an empty text changes nothing silently.
TEST_F(FamilyScaleTest, TheScaleIsReadWholeAndOnlyANumberAboveZeroIsSet) {
    struct Case {
        const char* name;
        bool ok;
        const wchar_t* text;
        double scale;  // after the run
        bool refused;
    };
    // "2,5" and "1.5x" begin with a valid number, so a parser that stops at the first bad
    // character would set 2 or 1.5. "1e999" is well formed but lies beyond the range of a double.
    // The cancel row carries a valid 3 to prove that the button decides and not the text.
    const Case cases[] = {
        {"spaces around", true, L" 2.5 ", 2.5, false}, {"zero", true, L"0", 1, true},
        {"negative", true, L"-1", 1, true},            {"a comma", true, L"2,5", 1, true},
        {"a trailing letter", true, L"1.5x", 1, true}, {"no number", true, L"abc", 1, true},
        {"too large", true, L"1e999", 1, true},        {"empty", true, L"", 1, false},
        {"cancel", false, L"3", 1, false},
    };
    for (const Case& c : cases) {
        // Repeats the set-up so that each row starts from the sample's scale of 1. The checks
        // below rely on it: they expect one input box in all, the initial text "1.00", and 1 as
        // the scale after a refusal.
        SetUp();
        // The answer has to be queued before the command runs, because the command asks for its
        // input while it executes.
        CommonDialogAnswers::QueueInputBoxAnswer(c.ok, c.text);
        ASSERT_TRUE(RunCommand(kScale)) << c.name;
        ASSERT_EQ(CommonDialogAnswers::GetInputBoxes().size(), 1u) << c.name;
        const InputBoxRecord& box = CommonDialogAnswers::GetInputBoxes()[0];
        EXPECT_EQ(box.title, L"设置缩放比例") << c.name;
        EXPECT_EQ(box.prompt, L"缩放比例值(大于0的数字): ") << c.name;
        EXPECT_EQ(box.initialText, L"1.00") << c.name;
        EXPECT_DOUBLE_EQ(Scale(), c.scale) << c.name;
        EXPECT_EQ(LastMessage(), c.refused ? L"提示 | 输入不合法！ | 1" : L"") << c.name;
        // The expected steps are derived from the scale: 2.5 differs from the starting 1 and
        // expects one step, the other rows stay at 1 and expect none. A new row that validly
        // enters 1 would not be told apart from a refusal here.
        const std::vector<std::wstring> steps = c.scale != 1 ? std::vector<std::wstring>{L"设置缩小比例"} : std::vector<std::wstring>{};
        EXPECT_EQ(m_pFamily->GetUndoStepNames(), steps) << c.name;
    }
}

// The box starts with the present scale to two decimals; the scale is one undo step and saved.
TEST_F(FamilyScaleTest, AJournalSetsTheScaleThatTheNextBoxShowsAndTheFileKeeps) {
    // The second run is there to show the box after a change: 0.126 appears rounded as "0.13",
    // while the stored scale keeps all its digits, as the check after reopening proves. Its cancel
    // adds no second step to the undo list.
    const fixtures::Replay replay = fixtures::PlayJournal(L"answer inputbox 0.126\n"
                                                          L"command famCmdSetFamilyScale\n"
                                                          L"answer inputbox cancel\n"
                                                          L"command famCmdSetFamilyScale\n"
                                                          L"print inputboxes\n"
                                                          L"print undo\n",
                                                          Path(L""));
    // Zero means that every journal line ran; a failure gives the line's number, counted from 1.
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // The prompt itself ends in a space, so two spaces stand before the following bar. Both have
    // to stay in the expected text.
    EXPECT_EQ(replay.out,
              "inputbox: 设置缩放比例 | 缩放比例值(大于0的数字):  | \"1.00\" -> \"0.126\"\n"
              "inputbox: 设置缩放比例 | 缩放比例值(大于0的数字):  | \"0.13\" -> cancel\n"
              "undo: 设置缩小比例\nredo: none\n");
    ASSERT_TRUE(fixtures::SaveFamily(m_pFamily, Path(L"saved.fmx")));
    // Closing the document before opening the saved file makes sure that the scale read next comes
    // from the file and not from the document still in memory.
    IDocumentManager::Get()->CloseDocument(m_pFamily);
    ASSERT_TRUE(OpenPath(Path(L"saved.fmx")));
    EXPECT_DOUBLE_EQ(tfam::FamFamilyManager::Get(CurrentDocument())->GetScale(), 0.126);
}

TEST_F(FamilyScaleTest, AProjectHasNoFamilyManagerToScale) {
    Testing::ViewFixture project =
        Testing::CreateDocumentWithView(L"project", L"PlanViewType", ModelViewKind_Plan, L"标高 1");
    // The command works on the current document, so the project's view is activated to take the
    // place of the family opened by the set-up. The command then stops at the missing manager,
    // before it asks for a number.
    IUiDocumentViewManager::Get()->ActivateUiView(project.pUiView);
    ASSERT_TRUE(RunCommand(kScale));
    EXPECT_EQ(CountWarning(L"pFamFamilyManager为空"), 1);
    EXPECT_TRUE(CommonDialogAnswers::GetInputBoxes().empty());
}

// The box is not part of the set-up: a test has to call MakeBox first, and until then the three
// ids below name no element.
class EditFormTest : public FamilyScaleTest {
protected:
    // A box extruded from a rectangle sketch, made through the modelling library.
    void MakeBox() {
        // The elements are made in dependency order inside one transaction: the plane, the sketch
        // on it, the lines in the sketch, and then the extrusion that takes the finished sketch.
        // What is kept afterwards are ids, not pointers.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pFamily, L"form");
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pFamily, Coordinate3d());
        m_sketch = tfam::FamSketch::Create(m_pFamily, pPlane->GetElementId())->GetElementId();
        const Vector3d corners[] = {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}};
        // The remainder closes the outline: for i = 3 the end index is (3 + 1) % 4 = 0, so the
        // last line runs from (0, 400, 0) back to the origin.
        for (int i = 0; i < 4; ++i)
            tfam::Fam2DSketchLine::Create(m_pFamily, m_sketch, pPlane->GetElementId(), corners[i], corners[(i + 1) % 4], 0);
        tfam::FamExtrusion* pForm = tfam::FamExtrusion::Create(m_pFamily, m_sketch, 0, 300);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(pForm);
        m_form = pForm->GetElementId();
        m_plane = fixtures::AddPlaneAt(m_pFamily, L"旁边", Vector3d(1, 0, 0), 900)->GetElementId();
        op->Commit();
    }
    // Clears first, so that the given ids are the whole selection afterwards; an empty list just
    // deselects.
    static void Select(const std::vector<ElementId>& ids) {
        ISelection::Get()->Clear(nullptr);
        for (const ElementId& id : ids) ISelection::Get()->Add(id);
    }

    ElementId m_sketch;
    ElementId m_form;
    ElementId m_plane;
};

TEST_F(EditFormTest, EditFormIsOnForOneSelectedFormOutsideAnEditMode) {
    MakeBox();
    struct Case {
        const char* name;
        // A function rather than a ready state, because a row must be arranged when its turn
        // comes. Entering the sketch mode while the table is being built would spoil the rows
        // before it.
        std::function<void()> arrange;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing selected", [] { Select({}); }, false},
        {"the form", [this] { Select({m_form}); }, true},
        {"the form and a plane", [this] { Select({m_form, m_plane}); }, false},
        {"a reference plane", [this] { Select({m_plane}); }, false},
        {"the form in a sketch mode",
         [this] {
             Select({m_form});
             tfam::FamCurrentSketch::EnterSketchEditMode(m_pFamily, m_sketch);
         },
         false},
    };
    for (const Case& c : cases) {
        // Repeats until EndEditMode reports false, so that no mode left open by an earlier row can
        // decide the result of the next. The body is empty because the call in the condition does
        // the work.
        while (IEditMode::EndEditMode(m_pFamily)) {
        }
        c.arrange();
        EXPECT_EQ(Enabled(kEditForm), c.enabled) << c.name;
        // In a family the command stays visible even where it is disabled; the project test
        // further down expects it to be hidden.
        EXPECT_TRUE(ICommandManager::Get()->GetCommand(kEditForm)->IsVisible()) << c.name;
    }
}

// The form's sketch is edited until the host finishes; the document itself does not change.
TEST_F(EditFormTest, AJournalEntersTheEditModeOfTheFormsSketchUntilTheHostFinishes) {
    MakeBox();
    // MakeBox commits a transaction of its own. Clearing it here lets the empty undo list at the
    // end speak for the edit mode alone.
    m_pFamily->ClearUndoRedo();
    const std::wstring form = std::to_wstring(m_form.AsInt64());
    const fixtures::Replay replay = fixtures::PlayJournal(L"select " + form + L"\n"
                                                          L"command zmEditForm\n"
                                                          L"print edit-mode\n"
                                                          L"edit-mode finish\n"
                                                          L"print edit-mode\n",
                                                          Path(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "edit mode: SketchModeType element " + std::to_string(m_sketch.AsInt64()) + " of form " +
                              StringUtil::ToString(form) + "\nedit mode: none\n");
    ASSERT_EQ(IInteractionEventManager::Get()->GetRaisedEvents().size(), 1u);
    // The event carries the id of the form, although the mode that was entered edits the form's
    // sketch.
    EXPECT_EQ(IInteractionEventManager::Get()->GetRaisedEvents()[0].elementId, m_form);
    EXPECT_EQ(IInteractionEventManager::Get()->GetRaisedEvents()[0].kind, 2);
    EXPECT_TRUE(m_pFamily->GetUndoStepNames().empty());
}

class EditFamilyTest : public placement::PlacementTest {
protected:
    // The order matters: the family has to be loaded before the placing command can name it, the
    // click places the chair, and Escape comes before the count of instances. The journal is
    // cleared last, because the tests compare its lines as a whole and would otherwise meet those
    // of the set-up.
    void SetUp() override {
        PlacementTest::SetUp();
        ASSERT_TRUE(LoadFile(Example(L"chair.fmx")));
        ASSERT_TRUE(Run(L"zmCreateTRAXFamilyInstance", {{L"FamilyName", L"chair"}, {L"FamilyType", L"餐椅"}}));
        Click(Vector3d(1000, 1500, 0));
        Key(KeyCode::Escape);
        ASSERT_EQ(Instances().size(), 1u);
        m_instance = Instances()[0]->GetElementId();
        IJournalManager::Get()->Clear();
    }
    static std::vector<std::wstring> DocumentNames() {
        std::vector<std::wstring> names;
        for (const IDocument* p : IDocumentManager::Get()->GetAllDocuments()) names.push_back(p->GetName());
        return names;
    }
    static IDocument* Current() { return UiDocumentViewUtils::GetCurrentDocument(); }

    ElementId m_instance;
};

// The selection is built up step by step: Add keeps what is selected already, so the level
// followed by the instance makes the case of two elements. The selection must be cleared before
// the instance can be tried alone.
TEST_F(EditFamilyTest, TheCommandIsOnForOneSelectedInstanceOnly) {
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kEditFamily)->IsEnabled()) << "nothing selected";
    ISelection::Get()->Add(m_levelId);
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kEditFamily)->IsEnabled()) << "a level";
    ISelection::Get()->Add(m_instance);
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kEditFamily)->IsEnabled()) << "a level and the instance";
    ISelection::Get()->Clear(m_pDoc);
    ISelection::Get()->Add(m_instance);
    EXPECT_TRUE(ICommandManager::Get()->GetCommand(kEditFamily)->IsEnabled()) << "the instance";
    EXPECT_TRUE(ICommandManager::Get()->GetCommand(kEditFamily)->IsVisible()) << "the instance";
    // Forms are edited in families only.
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kEditForm)->IsEnabled());
    EXPECT_FALSE(ICommandManager::Get()->GetCommand(kEditForm)->IsVisible());
}

// Outside a replay: the open command's record first, then the open command with its two
// parameters, which opens the loaded family's file; the running tool stays.
TEST_F(EditFamilyTest, OutsideAReplayTheOpenCommandIsRecordedAndSent) {
    ISelection::Get()->Add(m_instance);
    ASSERT_TRUE(Run(kEditFamily));
    EXPECT_EQ(DocumentNames(), (std::vector<std::wstring>{L"project", L"chair"}));
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->GetName(), L"chair");
    // The path built from the source directory need not be in canonical form, so it is converted
    // before it is compared.
    EXPECT_EQ(Current()->GetFilePath(), FileSystem::GetCanonicalPath(Example(L"chair.fmx")));
    EXPECT_EQ(IJournalManager::Get()->GetJournalLines(),
              (std::vector<std::wstring>{L"command zmEditFamilyOfSelectedInstance",
                                         L"command zmCarvelOpenProject FamilyInProjectContainer:bool=true FamilyName=chair"}));
    EXPECT_TRUE(Warnings().empty());
}

// A family document open already is only brought forward: nothing recorded, nothing opened.
TEST_F(EditFamilyTest, AnOpenFamilyDocumentIsOnlyActivated) {
    ISelection::Get()->Add(m_instance);
    ASSERT_TRUE(Run(kEditFamily));
    // Brings the project to the front again, so that the second run has to switch documents.
    // Without this the chair would be current already and the name check below would prove
    // nothing.
    IUiDocumentViewManager::Get()->ActivateUiView(m_view.pUiView);
    ASSERT_EQ(Current(), m_pDoc);
    IJournalManager::Get()->Clear();
    ISelection::Get()->Add(m_instance);
    ASSERT_TRUE(Run(kEditFamily));
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->GetName(), L"chair");
    EXPECT_EQ(DocumentNames().size(), 2u);
    // One line in the journal and still two documents: the second run neither sends the open
    // command nor loads the file again.
    EXPECT_EQ(IJournalManager::Get()->GetJournalLines(),
              std::vector<std::wstring>{L"command zmEditFamilyOfSelectedInstance"});
}

// A replay sends nothing: it opens the family by the open command it recorded.
TEST_F(EditFamilyTest, AReplaySendsNothingAndOpensByTheRecordedOpenCommand) {
    // The two replays split what an ordinary run does at once. The first plays the edit command
    // alone and leaves the project as the sole document; the second plays the open command, in the
    // same words the earlier test finds in the journal, and the chair becomes current.
    const std::wstring instance = std::to_wstring(m_instance.AsInt64());
    fixtures::Replay replay = fixtures::PlayJournal(L"select " + instance + L"\n"
                                                    L"command zmEditFamilyOfSelectedInstance\n"
                                                    L"print documents\n",
                                                    Example(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "document: project (current)\n");
    replay = fixtures::PlayJournal(L"command zmCarvelOpenProject FamilyInProjectContainer:bool=true FamilyName=chair\n"
                                   L"print documents\n",
                                   Example(L""));
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "document: project\ndocument: chair (family) (current)\n");
}
