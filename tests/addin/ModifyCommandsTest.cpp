// The modify commands as the user reaches them: which are available for a selection, which tool
// each builds in either UI generation, the move and copy tools replayed, and the deletion of the
// selection with its level order and view warning.
#include <functional>
#include <sstream>

#include "Modify/ActionCopy.h"
#include "Modify/ActionCreateLinearPattern.h"
#include "Modify/CmdMoveSelection.h"
#include "Modify/DeletionCommands.h"
#include "OpenFamilyFixture.h"
#include "Ryx/RyxActionAlignment.h"
#include "Ryx/RyxActionCreateLinearPattern.h"
#include "Ryx/RyxActionCreateRadialArray.h"
#include "Ryx/RyxActionMirrorElement.h"
#include "Ryx/RyxActionOffsetElement.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "tfam/RyxActionDrawStraightElement.h"
#include "tfam/Sketch.h"
#include "vexa/ActionClassicEditing.h"
#include "vexa/ActionEditing.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/FileSystem.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// Narrow strings let gtest print a readable difference when a comparison fails.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// The order is part of the test data: character i of an availability string in the first test
// belongs to entry i here. Inserting or moving an id means rewriting those strings.
const wchar_t* const kNine[] = {L"zmAlignmentCmd",       L"zmCopySelectionCmd",    L"zmCreateLinearArrayCmd",
                                L"zmCreateRadialArrayCmd", L"zmMirrorSelectionCmd", L"zmOffsetSelectionCmd",
                                L"zmRotateSelectionCmd",   L"fam.modify.trim.multi", L"fam.modify.trim1"};

// Show fills the three ids anew for each document, so they are valid only for the document shown
// last. They are public because the case lambdas receive the fixture as a ModifyCommandsTest
// reference, and a test class derived from it cannot reach protected members through a reference
// to its base.
class ModifyCommandsTest : public OpenFamilyTest {
protected:
    // A family (or, with false, a project) shown in a view, holding a plane named as the
    // template's centre plane, an annotation text and a line on the level.
    IDocument* Show(bool family) {
        IDocument* pDoc = nullptr;
        if (family) {
            pDoc = fixtures::CreateSampleFamily(L"edit").pDocument;
        } else {
            pDoc = ProjectUtils::CreateProjectDocument(L"p");
        }
        // All additions share one transaction and therefore one undo step, "set up", which the
        // move test later expects in the undo list.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"set up");
        // The family sample already has a reference plane, so the first one is taken. The project
        // gets its own plane with the centre plane's name, which lets a test show that the name
        // alone does not restrict the commands there.
        m_centre = family ? pDoc->GetFirstElementOf<IReferencePlane>()->GetElementId()
                          : fixtures::Add<IReferencePlane>(pDoc, L"中心(左/右)")->GetElementId();
        IGenericElement* pText = pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
        pText->SetExternalObject(std::make_shared<IDrawingAnnotationText>(L"注释"));
        m_text = pText->GetElementId();
        const ElementId level = pDoc->GetFirstElementOf<Level_Deprecated>()->GetElementId();
        // The line runs from (2000, 2000) to (2500, 2000). The move test computes its expected
        // start point from these numbers.
        m_line = IModelLine::Create(pDoc, level, ILine2d::Create(Vector2d(2000, 2000), Vector2d(2500, 2000)), 0)->GetElementId();
        // Committed before the view is prepared, so the interface is set up on a finished
        // document.
        op->Commit();
        EXPECT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(pDoc));
        return pDoc;
    }
    // Replaces the selection instead of adding to it. The clearing goes through the current
    // document, so Show has to come first.
    static void Select(const std::vector<ElementId>& ids) {
        ISelection::Get()->Clear(UiDocumentViewUtils::GetCurrentDocument());
        for (const ElementId& id : ids) ISelection::Get()->Add(id);
    }
    // The command is used without a null check, so the id must be registered.
    static bool Enabled(const wchar_t* id) { return ICommandManager::Get()->GetCommand(id)->IsEnabled(); }
    static IAction* Top() { return IActionManager::CurrentAction(); }

public:
    // Read by the cases' set-ups.
    ElementId m_centre, m_text, m_line;
};

TEST_F(ModifyCommandsTest, AvailabilityFollowsSelectionDocumentKindSectionBoxAndEditMode) {
    // Which of the nine (in kNine's order) and the deletion are available: 1 available.
    struct Case {
        const char* name;
        bool family;
        std::function<void(ModifyCommandsTest&, IDocument*)> setUp;
        // Ten digits, read by position. In "1000011111" for the centre plane, alignment is on,
        // copy, both arrays and mirror are off, and offset, rotation, the two trims and the
        // deletion are on. In "1111011111" for the annotation text only the mirror is off.
        const char* available;  // nine commands, then "zmDeleteSelectionCmd"
    } cases[] = {
        {"nothing selected", true, [](ModifyCommandsTest&, IDocument*) {}, "1111111111"},
        {"a centre plane of a family", true, [](ModifyCommandsTest& t, IDocument*) { Select({t.m_centre, t.m_line}); },
         "1000011111"},
        {"a plane so named in a project", false, [](ModifyCommandsTest& t, IDocument*) { Select({t.m_centre}); },
         "1111111111"},
        {"an annotation text", false, [](ModifyCommandsTest& t, IDocument*) { Select({t.m_text}); }, "1111011111"},
        {"a section box among others", true,
         [](ModifyCommandsTest& t, IDocument* pDoc) { Select({t.m_line, Testing::CreateSectionBox(pDoc)}); }, "0000000000"},
        {"a line outside the sketch being edited", true,
         [](ModifyCommandsTest& t, IDocument* pDoc) {
             // The plane and the sketch are committed before edit mode is entered on them. The
             // line comes from Show and so lies outside the sketch; selecting it leaves alignment,
             // rotation and the two trims available, while offset and deletion are off.
             OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"sketch");
             const ElementId plane = tfam::FamSketchPlane::Create(pDoc, Coordinate3d())->GetElementId();
             const ElementId sketch = tfam::FamSketch::Create(pDoc, plane)->GetElementId();
             op->Commit();
             Testing::EnterSketchEditMode(pDoc, sketch);
             Select({t.m_line});
         },
         "1000001110"},
    };
    for (const Case& c : cases) {
        // Each row opens its own document, so documents, selection and edit mode of the row before
        // must not carry over. Without this, the sketch row would influence any row added after
        // it.
        Testing::ResetHostState();
        IDocument* pDoc = Show(c.family);
        c.setUp(*this, pDoc);
        std::string got;
        // Builds the string in kNine's order and then adds the deletion, the same layout as the
        // expected text, so one comparison shows which commands differ.
        for (const wchar_t* id : kNine) got += Enabled(id) ? '1' : '0';
        got += Enabled(L"zmDeleteSelectionCmd") ? '1' : '0';
        EXPECT_EQ(got, c.available) << c.name;
    }
}

TEST_F(ModifyCommandsTest, EachCommandBuildsItsToolInEitherGeneration) {
    struct Case {
        const wchar_t* id;
        bool selection;
        // What runs afterwards: "copy", "rotate", "align", "mirror", "pattern", "draw", "ryx-draw", "trim",
        // "corner", "radial", "offset", "" (none of these).
        const char* classic;
        const char* newUi;
        const wchar_t* notice;
    } cases[] = {
        {L"zmAlignmentCmd", true, "align", "align", L""},
        {L"zmCopySelectionCmd", true, "copy", "copy", L""},
        {L"zmCopySelectionCmd", false, "", "", L"请先选中对象，再进行复制操作。"},
        {L"zmCreateLinearArrayCmd", false, "", "", L"请先选中对象，再进行阵列操作。"},
        {L"zmCreateLinearArrayCmd", true, "pattern", "pattern", L""},
        {L"zmCreateRadialArrayCmd", true, "radial", "radial", L""},
        {L"zmMirrorSelectionCmd", true, "mirror", "mirror", L""},
        {L"zmOffsetSelectionCmd", true, "offset", "offset", L""},
        {L"zmRotateSelectionCmd", true, "rotate", "rotate", L""},
        {L"zmRotateSelectionCmd", false, "", "", L"请先选中对象，再进行旋转操作。"},
        {L"fam.modify.trim.multi", true, "trim", "trim", L""},
        {L"fam.modify.trim1", true, "corner", "corner", L""},
        {L"zmMoveSelection", true, "draw", "ryx-draw", L""},
        {L"zmMoveSelection", false, "", "", L"请先选中对象，再进行移动操作。"},
    };
    // Fourteen rows run in both interface generations, giving 28 independent runs. Only the move
    // with a selection names a different tool for the two.
    for (const Case& c : cases)
        for (const bool newUi : {false, true}) {
            Testing::ResetHostState();
            // Set after the reset and before the document is shown and the command runs, so that
            // the whole run takes place in the chosen generation.
            Testing::SetNewUiEnabled(newUi);
            Show(true);
            if (c.selection) Select({m_line});
            const std::string name = Text(c.id) + (newUi ? " new" : " classic") + (c.selection ? "" : " empty");
            ICommandManager::Get()->ExecuteCommand(c.id);
            // Reduces the running actions to one word. A specific tool overwrites whatever was
            // found before, while the two drawing classes count only if nothing else has been
            // found, since a line tool can run alongside the tool that uses it. The Ryx drawing
            // class is asked before ActionDrawStraightElement, so an action that is both counts as
            // "ryx-draw".
            std::string tool;
            for (const auto& running : IActionManager::Get()->GetRunningActions()) {
                const IAction* p = running.pAction;
                if (dynamic_cast<const tfam::ActionCopy*>(p)) tool = "copy";
                else if (dynamic_cast<const ActionRadialPattern*>(p)) tool = "radial";
                else if (dynamic_cast<const tfam::RyxActionCreateRadialArray*>(p)) tool = "radial";
                else if (dynamic_cast<const tfam::RyxActionAlignment*>(p)) tool = "align";
                else if (dynamic_cast<const tfam::RyxActionCreateLinearPattern*>(p)) tool = "pattern";
                else if (dynamic_cast<const tfam::RyxActionMirrorElement*>(p)) tool = "mirror";
                else if (dynamic_cast<const ActionRotateElement*>(p)) tool = "rotate";
                else if (dynamic_cast<const ActionAlignment*>(p)) tool = "align";
                else if (dynamic_cast<const ActionMirror*>(p)) tool = "mirror";
                else if (dynamic_cast<const ActionCreateLinearPattern*>(p)) tool = "pattern";
                else if (dynamic_cast<const ActionTrimMultiElement*>(p)) tool = "trim";
                else if (dynamic_cast<const ActionTrimToAngle*>(p)) tool = "corner";
                else if (dynamic_cast<const ActionOffset*>(p)) tool = "offset";
                else if (dynamic_cast<const tfam::RyxActionOffsetElement*>(p)) tool = "offset";
                else if (tool.empty() && dynamic_cast<const tfam::RyxActionDrawStraightElement*>(p)) tool = "ryx-draw";
                else if (tool.empty() && dynamic_cast<const ActionDrawStraightElement*>(p)) tool = "draw";
            }
            EXPECT_EQ(tool, newUi ? c.newUi : c.classic) << name;
            const auto& posted = NotificationUtils::GetPostedNotifications();
            // No notification at all counts as an empty text, so rows with an empty notice also
            // prove that nothing was posted.
            EXPECT_EQ(Text(posted.empty() ? L"" : posted.back().text), Text(c.notice)) << name;
            // The tools not offered yet say so to the developer.
            const bool warned = !Warnings().empty() && Warnings().back().find(L"的工具尚未提供") != std::wstring::npos;
            // Expected only when a selection was given and still no tool was recognised. An empty
            // selection is answered by the notice alone, and the move command is exempt.
            EXPECT_EQ(warned, c.selection && tool.empty() && std::wstring(c.id) != L"zmMoveSelection") << name;
            // The prefix covers both trim commands. They have to end with an empty selection in
            // either generation, even though the row selected the line. Rows that began without a
            // selection stay empty, and the remaining tools must keep the line selected.
            const bool trim = std::wstring(c.id).rfind(L"fam.modify.trim", 0) == 0;
            // The alignment and offset tools start with the selection cleared.
            EXPECT_EQ(ISelection::Get()->GetCount() == 0,
                      trim || !c.selection || (newUi && (tool == "align" || tool == "offset")))
                << name;
        }
}

TEST_F(ModifyCommandsTest, TheCopyToolRefusesViewportsAndCopiesNothingOnACoincidentLine) {
    IDocument* pDoc = Show(true);
    ElementId viewport;
    {
        // The inner scope ends the transaction object before the elements are counted, so the
        // viewport is already included in the count.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"viewport");
        IGenericElement* p = pDoc->AddElementOf(NewOwnerPtr<IGenericElement>());
        p->SetExternalObject(std::shared_ptr<const IObject>(new IDrawingViewport()));
        viewport = p->GetElementId();
        op->Commit();
    }
    const size_t before = pDoc->GetElementCount();
    // The line alone could be copied. Adding one viewport makes the command refuse the whole
    // selection.
    Select({m_line, viewport});
    // The command reports success although it refuses: the refusal reaches the user as a message
    // box, and no copy tool is left on top.
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmCopySelectionCmd"));
    ASSERT_FALSE(Testing::GetMessageBoxes().empty());
    EXPECT_EQ(Text(Testing::GetMessageBoxes().back().text), Text(L"视口不支持复制！"));
    EXPECT_EQ(Text(Testing::GetMessageBoxes().back().title), Text(L"复制"));
    EXPECT_EQ(Top()->QueryObject<tfam::ActionCopy>(), nullptr);

    // The creator without an input builds nothing; with an input without behaviour, a tool that copies nothing.
    EXPECT_FALSE(tfam::ActionCopyCreator::Create(nullptr));
    EXPECT_EQ(Text(Warnings().back()), Text(L"opCopyInput为空"));
    // This tool never ran and has no behaviour. Passing null is reported as false, and asking for
    // a prompt gives an empty text with a warning instead of using the missing behaviour.
    tfam::ActionCopy tool;
    EXPECT_FALSE(tool.SetCopyActionBehavior(nullptr));
    EXPECT_EQ(Text(tool.DefinePromptMsg(DLS_GettingStartPoint)), "");
    EXPECT_EQ(Text(Warnings().back()), Text(L"m_opCopyActionBehavior为空"));

    Select({m_line});
    // Both points are (3000, 3000, 0), so the displacement is zero. The user is told that the
    // objects were copied in place, yet the element count must stay as it was before.
    const fixtures::Replay replay = fixtures::PlayJournal(L"command zmCopySelectionCmd\n"
                                                          L"point 3000 3000 0\n"
                                                          L"point 3000 3000 0\n"
                                                          L"print notifications\n"
                                                          L"print actions\n",
                                                          L"");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "notification 1: 起始点与终止点重合，对象已在原位复制。\naction 1\n");
    EXPECT_EQ(pDoc->GetElementCount(), before);
}

TEST_F(ModifyCommandsTest, MovingTakesWhatIsSelectedAtTheFinishAndARefusalIsShownAndRolledBack) {
    IDocument* pDoc = Show(true);
    // The journal selects by element id, so the ids are written into its text at run time and do
    // not depend on how the sample family numbers its elements.
    const std::wstring line = std::to_wstring(m_line.AsInt64()), centre = std::to_wstring(m_centre.AsInt64());
    // One command serves three pairs of points. The first pair starts with the centre plane
    // selected and ends with the line, and the line is what moves. The second ends with the locked
    // plane selected and is refused. The third has equal points and only gives a notice.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"select " + centre + L"\n"
        L"command zmMoveSelection\n"
        L"point 3000 3000 0\n"
        L"select none\n"
        L"select " + line + L"\n"
        L"point 3100 3050 0\n"
        L"select none\n"
        L"select " + centre + L"\n"
        L"point 3000 3000 0\n"
        L"point 3100 3000 0\n"
        L"point 3000 3000 0\n"
        L"point 3000 3000 0\n"
        L"print messageboxes\n"
        L"print notifications\n"
        L"print undo\n",
        L"");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    // Only one move step follows "create" and "set up". The refused move and the zero move leave
    // no step to undo, and nothing appears under redo either.
    EXPECT_EQ(replay.out,
              "messagebox: 移动 | 元素“中心(左/右)”已锁定，不能移动 | 1 -> 1\n"
              "notification 1: 起始点与终止点重合，对象仍在原位。\n"
              "undo: create, set up, 移动\nredo: none\n");
    const Vector3d start =
        pDoc->GetElement(m_line)->QueryObject<IModelLine>()->GetCurve().GetCurve3d(pDoc)->GetStartPoint();
    // The first pair goes from (3000, 3000) to (3100, 3050), a shift of (100, 50). Added to the
    // original start (2000, 2000) this gives (2100, 2050). Had the later pairs also moved the
    // line, this would fail.
    EXPECT_TRUE(Vector3dUtils::IsEqual(start, Vector3d(2100, 2050, 0), 1e-6));
    // The new UI refreshes no main window after a move.
    const std::vector<std::wstring> calls = Testing::GetHostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), L"IMainWindow::RefreshControlStates"), 0);
}

TEST_F(ModifyCommandsTest, AViewLookingAlongItsWorkPlaneGivesTheElevationNotice) {
    // A 3D view looking level, its work plane a level's horizontal plane; its camera takes its direction.
    IDocument* pDoc = IDocumentManager::Get()->CreateDocument(L"d");
    IModelView* pModelView = Testing::AddModelView(pDoc, L"QDVI_3D", ModelViewKind_3D, L"三维");
    // The direction (0, 1, 0) is at right angles to the normal (0, 0, 1) of the level's plane, so
    // the view ray runs parallel to the plane. Such a ray has no single point of intersection that
    // could serve as a picked position.
    pModelView->SetViewDirection(Vector3d(0, 1, 0));
    pModelView->SetUpDirection(Vector3d(0, 0, 1));
    pModelView->SetWorkLevelId(pDoc->AddElementOf(NewOwnerPtr<Level_Deprecated>())->GetElementId());
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->CreateUiDocument(pDoc);
    struct {
        IUiView* pUiView;
    } v{IUiDocumentViewManager::Get()->CreateUiView(pUiDoc, pModelView)};
    // Used directly, without the command manager, so the behaviour methods can be called one at a
    // time with chosen views and null arguments.
    tfam::CmdMoveSelection command;
    EXPECT_TRUE(tfam::CmdMoveSelection::IsWorldRayParallelToWorkPlane(v.pUiView));
    // False means that no move is set up; the reason is posted as a notification in the same call.
    EXPECT_FALSE(command.DefineCoincideBehavior(v.pUiView));
    EXPECT_EQ(Text(NotificationUtils::GetPostedNotifications().back().text),
              Text(L"暂不支持在三维视图中的立面方向移动物体，请进入相应的立面图中进行编辑。"));
    // A null view is answered with false and a warning. False alone therefore does not prove that
    // the view is usable.
    EXPECT_FALSE(tfam::CmdMoveSelection::IsWorldRayParallelToWorkPlane(nullptr));
    EXPECT_EQ(Text(Warnings().back()), Text(L"视图指针无效"));
    EXPECT_EQ(Text(command.DefinePromptMsg(DLS_None)), "");
    // Finishing a line with null arguments produces no element, and the invalid id says so.
    EXPECT_EQ(command.OnLineFinished(nullptr, {}, {}, nullptr, nullptr), ElementId::InvalidID);
}

TEST_F(ModifyCommandsTest, LevelsComeFirstHighestFirstAndNameTheirViews) {
    IDocument* pDoc = ProjectUtils::CreateProjectDocument(L"p");
    ElementId wall, l1, line, l2, l3;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"set up");
        l1 = pDoc->GetFirstElementOf<Level_Deprecated>()->GetElementId();
        wall = ProjectUtils::CreateWall(pDoc, l1, Vector2d(0, 0), Vector2d(1000, 0), 200, 3000, nullptr)->GetElementId();
        line = IModelLine::Create(pDoc, ILine3d::Create(Vector3d(0, 0, 0), Vector3d(0, 0, 100)), 0)->GetElementId();
        // Levels 2 and 3 share the height 3000 on purpose: that gives the row about equal heights
        // its tie. The first level comes with the project and lies lower.
        l2 = ProjectUtils::CreateLevel(pDoc, L"标高 2", 3000, nullptr)->GetElementId();
        l3 = ProjectUtils::CreateLevel(pDoc, L"标高 3", 3000, nullptr)->GetElementId();
        op->Commit();
    }
    struct Case {
        const char* name;
        std::vector<ElementId> ids;
        std::vector<ElementId> ordered;
        // Names of the views belonging to the levels, in the new level order. Elements that are
        // not levels add nothing.
        std::vector<std::wstring> views;
    } cases[] = {
        {"the worked example", {wall, l1, line, l2}, {l2, l1, wall, line}, {L"标高 2", L"标高 1"}},
        {"no level keeps its order", {line, wall}, {line, wall}, {}},
        {"equal heights keep their order", {l3, l2}, {l3, l2}, {L"标高 3", L"标高 2"}},
        {"a missing element stops nothing", {l1, ElementId(999), l2}, {l2, l1, ElementId(999)}, {L"标高 2", L"标高 1"}},
    };
    // In the first row wall, l1, line, l2 becomes l2, l1, wall, line: the levels move to the front
    // by falling height and the others follow in their old order. The unknown id 999 is treated
    // like any other element that is not a level and stays in the list.
    for (const Case& c : cases) {
        std::vector<ElementId> ids = c.ids;
        // The entry already present shows that the function appends to the caller's list and does
        // not replace it.
        std::vector<std::wstring> views = {L"before"};
        DeleteSelectionUtils::AdjustSelectionOrdersForLevel(pDoc, ids, views);
        EXPECT_TRUE(ids == c.ordered) << c.name;
        std::vector<std::wstring> expected = {L"before"};
        expected.insert(expected.end(), c.views.begin(), c.views.end());
        EXPECT_TRUE(views == expected) << c.name;
    }
    // Counted over all rows. Only the row with id 999 contains a missing element, so one warning
    // means that the other rows raised none.
    EXPECT_EQ(CountWarning(L"选择集中的Element为空"), 1);
}

TEST_F(ModifyCommandsTest, DeletingViewsAsksOnceAndOkDeletesThemInOneStep) {
    // The deletion runs twice on the same selection, first cancelled and then accepted, followed
    // by one undo. The ids 43 and 45 are fixed in the text, so the journal relies on the new
    // project numbering its elements in this way; creating more elements beforehand would shift
    // them.
    const fixtures::Replay replay = fixtures::PlayJournal(L"new-project p\n"
                                                          L"level \"标高 2\" 3000\n"
                                                          L"level \"标高 3\" 6000\n"
                                                          L"select 43 45\n"
                                                          L"answer messagebox cancel\n"
                                                          L"command zmDeleteSelectionCmd\n"
                                                          L"print views\n"
                                                          L"print undo\n"
                                                          L"answer messagebox ok\n"
                                                          L"command zmDeleteSelectionCmd\n"
                                                          L"print messageboxes\n"
                                                          L"print views\n"
                                                          L"print undo\n"
                                                          L"print selection\n"
                                                          L"command zmUndoCmd\n"
                                                          L"print views\n",
                                                          L"");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    // The complete view list is expected twice, after the cancelled deletion and after the undo.
    // This shows that cancelling removes nothing and that the undo brings both views back.
    const std::string all = "view: 标高 1 [PlanViewType] (current)\nview: 三维 [View3DViewType]\n"
                            "view: 标高 2 [PlanViewType]\nview: 标高 3 [PlanViewType]\n";
    // One box names both views, with the higher level first although the lower one was created
    // first.
    const std::string box = "messagebox: 警告 | 视图 标高 3 将被删除。\n视图 标高 2 将被删除。\n | 5";
    // The box appears once for each run of the command, ending in 0 for cancel and 1 for ok. After
    // ok a single deletion step joins the two creation steps, so one undo is enough, and the
    // selection is empty.
    EXPECT_EQ(replay.out, all + "undo: 创建标高, 创建标高\nredo: none\n" + box + " -> 0\n" + box + " -> 1\n" +
                              "view: 标高 1 [PlanViewType] (current)\nview: 三维 [View3DViewType]\n"
                              "undo: 创建标高, 创建标高, 删除\nredo: none\nselected: none\n" + all);
}

TEST_F(ModifyCommandsTest, TheCadDeletionTakesTheOneElementOfItsName) {
    struct Case {
        const char* name;
        // Each row needs at least one import, because the test selects and checks the first one.
        int imports;  // how many elements are named "底图"
        CommandParameters parameters;
        const wchar_t* warning;
        bool deleted;
    } cases[] = {
        {"no element of the name", 1, {{ImportCADElement::s_elementNameKey, L"别的"}}, L"invalid import element by name.", false},
        {"one element", 1, {{ImportCADElement::s_elementNameKey, L"底图"}}, L"", true},
        {"two elements", 2, {{ImportCADElement::s_elementNameKey, L"底图"}}, L"invalid import element by name.", false},
        {"no name given", 1, {}, L"can't find element name in command params", false},
    };
    // The name given in the parameters has to match exactly one element. No match and two matches
    // give the same warning, while a missing name has a warning of its own. In all three cases
    // nothing is deleted.
    for (const Case& c : cases) {
        Testing::ResetHostState();
        IDocument* pDoc = Show(false);
        std::vector<ElementId> cad;
        {
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"导入CAD");
            for (int i = 0; i < c.imports; ++i) cad.push_back(ImportCADElement::Import(pDoc, L"底图", {L"0"})->GetElementId());
            op->Commit();
        }
        // The line is selected together with the import to show that the command goes by name and
        // not by selection: after a successful deletion the line still exists in the selection,
        // and after a refusal both entries remain.
        Select({cad.front(), m_line});
        // Taken after the import was committed, so the difference measured below comes from the
        // deletion alone: one step if it succeeded, none if it was refused.
        const size_t steps = pDoc->GetUndoStepNames().size();
        ICommandManager::Get()->ExecuteCommand(L"zmDeleteCADElementCmd", c.parameters);
        EXPECT_EQ(pDoc->GetElement(cad.front()) == nullptr, c.deleted) << c.name;
        EXPECT_EQ(pDoc->GetUndoStepNames().size(), steps + (c.deleted ? 1 : 0)) << c.name;
        if (c.deleted) {
            EXPECT_EQ(Text(pDoc->GetUndoStepNames().back()), Text(L"删除")) << c.name;
            // The selection keeps the rest.
            EXPECT_TRUE(ISelection::Get()->GetElementIds() == std::vector<ElementId>{m_line}) << c.name;
            EXPECT_TRUE(InModifyTool()) << c.name;
        } else {
            EXPECT_EQ(Text(Warnings().back()), Text(c.warning)) << c.name;
            EXPECT_EQ(ISelection::Get()->GetCount(), 2) << c.name;
        }
    }
}

}  // namespace
