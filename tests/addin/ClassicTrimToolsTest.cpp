// The classic trims as the user reaches them: what each pick of the two tools may take (by kind,
// pick, sketch editing and document kind), the faces a boundary may be, lines and arcs trimmed and
// extended, walls to a corner, and a trim the family's constraints refuse, rolled back.
#include <gtest/gtest.h>

#include <functional>

#include "Modify/TrimMultiElePickFilter.h"
#include "Modify/TrimToAnglePickFilter.h"
#include "OpenFamilyFixture.h"
#include "common/PlayJournal.h"
#include "common/SolverFixture.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/ActionClassicEditing.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/GraphicsElements.h"
#include "vexa/Instance.h"
#include "vexa/PickNodeReferenceAction.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

using namespace vexa;

namespace {

std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// ShowFamily or ShowProject has to run before the other helpers, which work on the document and
// the action current in the UI. A wall exists only after ShowProject, and a sketch, its line and a
// plane only after ShowFamily.
class ClassicTrimToolsTest : public OpenFamilyTest {
protected:
    // A family with a sketch (two lines), a model line, a reference line and a reference plane on
    // its level; or a project with two walls, shown in a view.
    void ShowFamily() {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"trim");
        m_pDoc = f.pDocument;
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d());
        m_sketch = tfam::FamSketch::Create(m_pDoc, pPlane->GetElementId())->GetElementId();
        // Runs along x = 0 from y = -500 to 500 and so crosses both the model line on y = 0 and
        // the reference line on y = 300.
        m_sketchLine = tfam::Fam2DSketchLine::Create(m_pDoc, m_sketch, pPlane->GetElementId(), Vector3d(0, -500, 0), Vector3d(0, 500, 0), 0)->GetElementId();
        m_modelLine = IModelLine::Create(m_pDoc, f.level, ILine2d::Create({-1000, 0}, {1000, 0}), 0)->GetElementId();
        m_referenceLine = ReferenceLine::CreateAsStraightLine(m_pDoc, f.level, {-1000, 300, 0}, {1000, 300, 0}, 0)->GetElementId();
        m_plane = fixtures::AddPlaneAt(m_pDoc, L"p", {1, 0, 0}, 500)->GetElementId();
        m_level = f.level;
        op->Commit();
        ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
        IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
        IModelView* pPlan = m_pDoc->GetElement(f.plan)->QueryObject<IModelView>();
        IUiDocumentViewManager::Get()->ActivateUiView(pUiDoc->CreateUiView(pPlan));
    }
    void ShowProject() {
        m_pDoc = ProjectUtils::CreateProjectDocument(L"p");
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"walls");
        const ElementId level = m_pDoc->GetFirstElementOf<Level_Deprecated>()->GetElementId();
        m_wall = ProjectUtils::CreateWall(m_pDoc, level, {0, 0}, {3000, 0}, 200, 3000)->GetElementId();
        m_modelLine = IModelLine::Create(m_pDoc, level, ILine2d::Create({0, 1000}, {3000, 1000}), 0)->GetElementId();
        m_referenceLine = ReferenceLine::CreateAsStraightLine(m_pDoc, level, {0, 2000, 0}, {3000, 2000, 0}, 0)->GetElementId();
        m_level = level;
        op->Commit();
        ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
    }
    // The filter of the pick the running tool waits in.
    static IPickFilter* RunningFilter() {
        // Gives null when the current action is not a pick. The filter has to be fetched again
        // after each pick, since the tool then waits in its next pick, which has rules of its own.
        auto* pPick = dynamic_cast<PickNodeReferenceAction*>(IActionManager::CurrentAction());
        return pPick ? pPick->GetPickFilter() : nullptr;
    }
    static bool PickCurve(const ElementId& id, const Vector3d& at) {
        const IElement* p = UiDocumentViewUtils::GetCurrentDocument()->GetElement(id);
        OwnerPtr<IGraphicsNodeReference> op = IGraphicsNodeReference::CreateInShape(*p->GetElementModelShape(), {0});
        // The point tells where on the curve the pick fell, which decides the part a trim keeps.
        // The filter tests pass an empty point, as they pick only to bring the tool to its second
        // step.
        op->SetPickedPoint(at);
        return ViewInput::Pick(IUiDocumentViewManager::Get()->GetCurrentUiView(), *op);
    }

public:
    // Public because the tables' functions reach these members through a reference to this class.
    // From a test, which is a derived class, protected members could not be read that way.
    IDocument* m_pDoc = nullptr;
    ElementId m_sketch, m_sketchLine, m_modelLine, m_referenceLine, m_plane, m_level, m_wall;
};

TEST_F(ClassicTrimToolsTest, TheMultiElementTrimsFiltersTakeEachKindByPickSketchAndDocument) {
    // Allowed in the first pick, in the second (the boundary the model line, or the sketch line
    // while its sketch is edited), written as two characters.
    struct Case {
        const char* name;
        bool family, sketchEditing;
        // Called only once the row's document exists, as the ids are not set when the table is
        // filled.
        std::function<ElementId(ClassicTrimToolsTest&)> element;
        // "10" for the reference plane means that it may serve as a boundary but cannot be trimmed
        // itself. The boundary's own row is "10" as well: it is free in the first pick and refused
        // in the second, where it has already been taken.
        const char* multi;
        const char* corner;
    } cases[] = {
        {"a sketch curve", true, false, [](ClassicTrimToolsTest& t) { return t.m_sketchLine; }, "11", "11"},
        {"a reference line in a family", true, false, [](ClassicTrimToolsTest& t) { return t.m_referenceLine; }, "11", "11"},
        {"a reference plane", true, false, [](ClassicTrimToolsTest& t) { return t.m_plane; }, "10", "00"},
        {"a level", true, false, [](ClassicTrimToolsTest& t) { return t.m_level; }, "00", "00"},
        {"the boundary itself", true, false, [](ClassicTrimToolsTest& t) { return t.m_modelLine; }, "10", "10"},
        {"a model line while the sketch is edited", true, true, [](ClassicTrimToolsTest& t) { return t.m_modelLine; }, "00", "00"},
        {"the sketch's line while it is edited", true, true, [](ClassicTrimToolsTest& t) { return t.m_sketchLine; }, "10", "10"},
        {"a wall (two frames)", false, false, [](ClassicTrimToolsTest& t) { return t.m_wall; }, "11", "11"},
        {"a model line in a project", false, false, [](ClassicTrimToolsTest& t) { return t.m_modelLine; }, "10", "10"},
        {"a reference line in a project", false, false, [](ClassicTrimToolsTest& t) { return t.m_referenceLine; }, "00", "00"},
    };
    for (const Case& c : cases) {
        Testing::ResetHostState();
        // Set after the reset and before a document is shown, so that each row runs in the classic
        // UI.
        Testing::SetNewUiEnabled(false);
        if (c.family) ShowFamily();
        else ShowProject();
        // While a sketch is edited the model line is refused even as a boundary, so the sketch's
        // own line has to take its place or the tool would never reach its second pick.
        const ElementId boundary = c.sketchEditing ? m_sketchLine : m_modelLine;
        if (c.sketchEditing) {
            ASSERT_TRUE(tfam::FamCurrentSketch::EnterSketchEditMode(m_pDoc, m_sketch)) << c.name;
        }
        const ElementId id = c.element(*this);
        // Both tools are tried on the same document. That works because the element is only
        // offered to the filters and nothing gets trimmed.
        for (const wchar_t* command : {L"fam.modify.trim.multi", L"fam.modify.trim1"}) {
            ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(command)) << c.name;
            std::string got;
            got += RunningFilter() && RunningFilter()->AllowElement(id) ? '1' : '0';
            // This pick moves the tool on, so the question before it goes to the first pick's
            // filter and the one after it to the second's.
            ASSERT_TRUE(PickCurve(boundary, {}));
            got += RunningFilter() && RunningFilter()->AllowElement(id) ? '1' : '0';
            EXPECT_EQ(got, std::wstring(command) == L"fam.modify.trim1" ? c.corner : c.multi) << c.name << " " << Text(command);
            // Ends the tool while it waits in its second pick, so that the next command starts
            // with its first.
            IActionManager::Get()->PopAllActions();
        }
    }
}

TEST_F(ClassicTrimToolsTest, ABoundaryFaceMustStandAcrossTheWorkPlaneAndNoFaceIsTrimmed) {
    ShowProject();
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"fam.modify.trim.multi"));
    struct Case {
        GraphicsNodeId face;
        // The work plane is level here, so the wall's bottom and top faces lie along it and give
        // no line to trim at. The start and inner faces stand upright, cross it and are taken.
        bool boundary;
    } cases[] = {
        {ProjectUtils::WallBottomFaceId, false}, {ProjectUtils::WallTopFaceId, false},
        {ProjectUtils::WallStartFaceId, true},   {ProjectUtils::WallInnerFaceId, true},
    };
    const IGraphicsElementShape* pShape = m_pDoc->GetElement(m_wall)->GetElementModelShape();
    for (const Case& c : cases) {
        OwnerPtr<IGraphicsNodeReference> op = IGraphicsNodeReference::CreateInShapeByIds(*pShape, {c.face});
        EXPECT_EQ(RunningFilter()->AllowGraphicsNode(*op), c.boundary) << "face " << c.face.AsInt64();
    }
    // From here on the tool waits for the element to trim, and the start face, just accepted as a
    // boundary, has to be refused.
    ASSERT_TRUE(PickCurve(m_modelLine, {}));
    OwnerPtr<IGraphicsNodeReference> opSide = IGraphicsNodeReference::CreateInShapeByIds(*pShape, {ProjectUtils::WallStartFaceId});
    EXPECT_FALSE(RunningFilter()->AllowGraphicsNode(*opSide));
}

TEST_F(ClassicTrimToolsTest, JournalsTrimAndExtendLinesTakeWallsToTheirCornerAndRefuseALockedTrim) {
    const fixtures::Replay lines = fixtures::PlayJournal(
        L"ui classic\n"
        L"new-project p\n"
        L"wall 0 0 3000 0 200 3000\n"
        L"wall 4000 1000 4000 3000 200 3000\n"
        L"command fam.modify.trim1\n"
        L"pick 46 at 1000 0 0\n"
        L"pick 47 at 4000 2000 0\n"
        L"key Escape\n"
        L"print instances\n"
        L"print undo\n",
        L"");
    ASSERT_EQ(lines.failedLine, 0) << lines.error;
    // Wall 46 runs on y = 0 and wall 47 on x = 4000, so their corner is (4000, 0). Wall 47 began
    // at y = 1000 and now begins at y = 0, which shows that it was extended and not cut.
    EXPECT_NE(lines.out.find("instance 47 family \"基本墙\" type \"常规 - 200mm\" location (4000, 0, 0) x (0, 1, 0)"),
              std::string::npos)
        << lines.out;
    // One step for the corner, although the command takes two walls.
    EXPECT_NE(lines.out.find("undo: 创建墙, 创建墙, 修剪/延伸为角\n"), std::string::npos) << lines.out;

    // In the table family: a free line trimmed at a boundary, a line extended to it, and the
    // line snapped between "左" and "右" refused by the solver, which changes nothing.
    const fixtures::Replay table = fixtures::PlayJournal(
        L"ui classic\n"
        L"command zmCarvelOpenProject FilePath=table.fmx\n"
        L"command famDrawStraightModelLineCmd\npoint -3600 -1200 0\npoint -2600 -1200 0\nkey Escape\nkey Escape\n"
        L"command famDrawStraightModelLineCmd\npoint -3000 -1800 0\npoint -3000 -1300 0\nkey Escape\nkey Escape\n"
        L"command fam.modify.trim.multi\n"
        L"pick 55 0\n"
        L"pick 54 0 at -3300 -1200 0\n"
        L"key Escape\n"
        L"command fam.modify.trim.multi\n"
        L"pick 54 0\n"
        L"pick 55 0 at -3000 -1500 0\n"
        L"key Escape\n"
        L"command famDrawStraightModelLineCmd\npoint -595 100 0\npoint 595 100 0\nkey Escape\nkey Escape\n"
        L"command fam.modify.trim.multi\n"
        L"pick 55 0\n"
        L"pick 56 0 at 300 100 0\n"
        L"key Escape\n"
        L"print elements\n"
        L"print messageboxes\n"
        L"print undo\n",
        StringUtil::ToWString(VEXA_SOURCE_DIR "/examples/"));
    ASSERT_EQ(table.failedLine, 0) << table.error;
    // Picked at x = -3300, left of the boundary on x = -3000, so the left part stays and the end
    // at -2600 goes. The boundary itself stops at y = -1300, below this line at y = -1200, so its
    // extension counts as well.
    EXPECT_NE(table.out.find("element 54 ModelLine \"\": line (-3600, -1200, 0) (-3000, -1200, 0)"), std::string::npos) << table.out;
    // The second trim swaps the roles: this line ended at y = -1300 and is extended by 100 to
    // reach the other at y = -1200.
    EXPECT_NE(table.out.find("element 55 ModelLine \"\": line (-3000, -1800, 0) (-3000, -1200, 0)"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("messagebox: 修剪/延伸多个图元 | 约束冲突或过约束 | 1"), std::string::npos) << table.out;
    // Drawing the third line is the last name before the line break, so the refused trim after it
    // has left no step.
    EXPECT_NE(table.out.find("修剪/延伸多个图元, 修剪/延伸多个图元, 绘制直线模型线\n"), std::string::npos) << table.out;

    // A half circle cut where the line crosses it, the part it is picked on kept.
    const fixtures::Replay arc = fixtures::PlayJournal(
        L"answer messagebox no\ncommand zmCloseFile\n"
        L"command zmCarvelOpenProject FilePath=table.fmx\n"
        L"command famDrawArcBy3PtsModelLineCmd\npoint -4500 -1500 0\npoint -4500 -500 0\npoint -4000 -1000 0\n"
        L"key Escape\nkey Escape\n"
        L"command famDrawStraightModelLineCmd\npoint -4200 -2000 0\npoint -4200 -100 0\nkey Escape\nkey Escape\n"
        L"command fam.modify.trim.multi\n"
        L"pick 55 0\n"
        L"pick 54 0 at -4007.596 -913.176 0\n"
        L"key Escape\n"
        L"print elements\n",
        StringUtil::ToWString(VEXA_SOURCE_DIR "/examples/"));
    ASSERT_EQ(arc.failedLine, 0) << arc.error;
    // The boundary x = -4200 lies 300 right of the centre. With radius 500 the height there is the
    // root of 500² - 300², which is 400, so the new end is y = -1000 + 400 = -600. The pick at y =
    // -913 lies between the start and that end, and this part is kept.
    EXPECT_NE(arc.out.find("element 54 ModelLine \"\": arc (-4500, -1500, 0) (-4200, -600, 0) centre (-4500, -1000, 0) radius 500"),
              std::string::npos)
        << arc.out;
}

}  // namespace
