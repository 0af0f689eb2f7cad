// The classic alignment, mirror and linear-pattern tools as the user reaches them (commands and
// replayed journals with the classic UI), their option bars, and the rules of their pick filters.
#include <functional>

#include "Modify/ActionAlignmentBehavior.h"
#include "Modify/ActionCreateLinearPattern.h"
#include "Modify/ActionMirrorBehavior.h"
#include "Modify/AlignmentPickFilter.h"
#include "OpenFamilyFixture.h"
#include "LoadTimeStatics.h"
#include "Screenshots.h"
#include "common/FamilyFixtures.h"
#include "common/PlayJournal.h"
#include "common/SolverFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/ActionEditing.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/Config.h"
#include "vexa/GraphicsElements.h"
#include "vexa/InputDialog.h"
#include "vexa/Instance.h"
#include "vexa/ModelElements.h"
#include "vexa/PickTarget.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

// The expected texts are narrow literals, so wide names, titles and messages go through this
// before a comparison or a failure message.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }
// Element ids are written into journals as plain decimal numbers, which is how the pick and select
// records name an element.
std::wstring Id(const ElementId& id) { return std::to_wstring(id.AsInt64()); }

// Show() or an own assignment to m_pDoc has to come before any other helper, because Play's
// callers, CurveOf, X and UndoSteps all work on that one document. The project test sets m_pDoc
// itself and leaves the other members empty.
class ClassicEditToolsTest : public OpenFamilyTest {
protected:
    // The sample family with the table's planes (左 -600, 右 600, 宽度 1200) shown in its plan, a
    // line on the level and a second one, both free.
    IDocument* Show() {
        fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"edit");
        m_pDoc = f.pDocument;
        m_plane = f.plane;
        // Everything the fixture adds goes into one transaction, committed before the UI is
        // prepared. Tests that count undo steps take their baseline after Show() and check
        // differences, so the number of steps made here does not matter to them.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"set up");
        m_p = fixtures::AddParametricFixture(m_pDoc);
        // Both free lines run parallel to Y, so the x of the start point gives the position of the
        // whole line. That is why X() is enough to check a move: -200 for this line, 300 for the
        // next one.
        m_line = IModelLine::Create(m_pDoc, f.level, ILine2d::Create(Vector2d(-200, -100), Vector2d(-200, 100)), 0)->GetElementId();
        m_other = IModelLine::Create(m_pDoc, f.level, ILine2d::Create(Vector2d(300, -100), Vector2d(300, 100)), 0)->GetElementId();
        // The slanted line rises 300 over 300, thus at 45 degrees, and serves as the line that
        // alignment cannot handle. It starts at x = 0, a value that turns up again wherever a test
        // lists the x of all model lines.
        m_slanted = IModelLine::Create(m_pDoc, f.level, ILine2d::Create(Vector2d(0, 1000), Vector2d(300, 1300)), 0)->GetElementId();
        op->Commit();
        EXPECT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(m_pDoc));
        return m_pDoc;
    }
    fixtures::Replay Play(const std::wstring& journal) {
        fixtures::Replay replay = fixtures::PlayJournal(L"ui classic\n" + journal, L".");
        EXPECT_EQ(replay.failedLine, 0) << replay.error << "\n" << replay.out;
        return replay;
    }
    // The id must name a curve element of m_pDoc, since the cast result is used at once. The curve
    // is fetched anew on each call, so the caller sees the geometry as it is after the last
    // journal.
    OwnerPtr<ICurve3d> CurveOf(const ElementId& id) const {
        return dynamic_cast<const ICurveElement*>(m_pDoc->GetElement(id))->GetCurve().GetCurve3d(m_pDoc);
    }
    double X(const ElementId& id) const { return CurveOf(id)->GetStartPoint().X(); }
    std::vector<std::wstring> UndoSteps() const { return m_pDoc->GetUndoStepNames(); }

    IDocument* m_pDoc = nullptr;
    // m_plane comes from the sample family itself and stands for the pinned element in the filter
    // test; the planes that carry the width are in m_p.
    ElementId m_plane, m_line, m_other, m_slanted;
    fixtures::ParametricFamily m_p;
};

// A reference to a node of an element, carrying the node as a pick does.
OwnerPtr<IGraphicsNodeReference> RefTo(const ElementId& id, const IGraphicsNode& node, int type = GNRT_Node) {
    OwnerPtr<IGraphicsNodeReference> op = NewOwnerPtr<IGraphicsNodeReference>(id, GraphicsNodeIdPath{GraphicsNodeId(1)}, type, GNK_Curve);
    op->SetIntersectGraphicsNode(node.Clone());
    return op;
}

OwnerPtr<IGraphicsNode> Line(const Vector3d& d) { return IGraphicsLine::Create(Vector3d(), d * 100); }
// The start vector must lie in the arc's plane, and a cross product with the normal guarantees
// that. For Z_ it is (-1, 1, 0), normalized and scaled to a radius of 50. A normal along (1, 1, 1)
// would give a zero vector and cannot be used here.
OwnerPtr<IGraphicsNode> Arc(const Vector3d& normal) {
    return NewOwnerPtr<IGraphicsArc>(Vector3d(), normal, normal.Cross(Vector3d(1, 1, 1)).Normalized() * 50, 1.0);
}
OwnerPtr<IGraphicsNode> Face(const Vector3d& normal) {
    // The uneven helper vector keeps the face's sides off the axes: for X_ the first side runs
    // along (0, -0.7, 0.5). With the second side taken as normal x u, the cross product of the two
    // sides points along the given normal, so the face really has the normal its caller names.
    const Vector3d u = normal.Cross(Vector3d(0.3, 0.5, 0.7)).Normalized();
    return OwnerPtr<IGraphicsNode>(IGraphicsBRepFace::CreatePlanar(Vector3d(), u * 100, normal.Cross(u) * 100));
}
OwnerPtr<IGraphicsNode> Cylinder(const Vector3d& axis) {
    // The cross product gives a direction perpendicular to the axis, from the same uneven vector
    // as in Face, so it is nonzero for the X and Z axes used in the tables.
    return OwnerPtr<IGraphicsNode>(IGraphicsBRepFace::CreateCylindrical(Vector3d(), axis, axis.Cross(Vector3d(0.3, 0.5, 0.7)), 50, 100));
}

// XY is deliberately not a unit vector; it lies halfway between X_ and Y_ for the 45 degree case.
// At namespace scope these can be used by the lambdas in the tables without a capture.
const Vector3d X_(1, 0, 0), Y_(0, 1, 0), Z_(0, 0, 1), XY(1, 1, 0);

}  // namespace

// Table test of AllowGraphicsNode. A row gives an optional first pick and a candidate, and the
// filter's answer has to match the last column.
TEST_F(ClassicEditToolsTest, TheAlignmentFilterJudgesEachCandidateAgainstTheFirstReference) {
    Show();
    ElementId instance;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"instance");
        // The instance gets no further data. The rows need an element of this kind, because the
        // same cylinder or end point is judged differently on an instance than on a model line.
        instance = m_pDoc->AddElement(ElementKindRegistry::Create(L"Instance"))->GetElementId();
        op->Commit();
    }
    const ElementId line = m_line, plane = m_p.left;
    // Nodes are given as factories, so that a row builds its own geometry when its turn comes.
    // When first is null, firstId and t1 are not read.
    struct Case {
        const char* name;
        std::function<OwnerPtr<IGraphicsNode>()> first;  // null: the first pick
        ElementId firstId;
        int t1;
        std::function<OwnerPtr<IGraphicsNode>()> candidate;
        ElementId candidateId;
        int t2;
        bool allowed;
    };
    auto none = std::function<OwnerPtr<IGraphicsNode>()>();
    // The ids decide what kind of element is picked, while the geometry comes from the factories
    // and need not match the element in the model: m_line runs along Y, yet many rows give it a
    // node along X. Between two whole lines the right angle is what gets refused: X against Y
    // fails, X against -X and X against XY pass. For a face the normal counts, so a line along Y
    // fits a face with normal X, and a line along X does not.
    const Case cases[] = {
        // The first pick, in a plan (work-plane normal Z).
        {"a line", none, {}, 0, [] { return Line(X_); }, line, GNRT_Node, true},
        {"an end of a reference plane's trace", none, {}, 0, [] { return Line(X_); }, plane, GNRT_StartPoint, false},
        {"an end of a model line", none, {}, 0, [] { return Line(X_); }, line, GNRT_EndPoint, true},
        {"a vertical planar face", none, {}, 0, [] { return Face(X_); }, line, GNRT_Node, true},
        {"a horizontal planar face", none, {}, 0, [] { return Face(Z_); }, line, GNRT_Node, false},
        {"a point", none, {}, 0, [] { return OwnerPtr<IGraphicsNode>(IGraphicsPoint::Create(Vector3d())); }, line, GNRT_Node, true},
        {"a point type on an instance", none, {}, 0, [] { return Line(X_); }, instance, GNRT_StartPoint, false},
        {"a cylinder of an instance", none, {}, 0, [] { return Cylinder(Z_); }, instance, GNRT_Node, true},
        {"a cylinder of another element", none, {}, 0, [] { return Cylinder(Z_); }, line, GNRT_Node, false},
        // The second pick: line against line.
        {"perpendicular lines", [] { return Line(X_); }, m_other, 0, [] { return Line(Y_); }, line, GNRT_Node, false},
        {"parallel lines", [] { return Line(X_); }, m_other, 0, [] { return Line(X_ * -1.0); }, line, GNRT_Node, true},
        {"lines at 45 degrees", [] { return Line(X_); }, m_other, 0, [] { return Line(XY); }, line, GNRT_Node, true},
        {"a line after an arc", [] { return Arc(Z_); }, m_other, 0, [] { return Line(X_); }, line, GNRT_Node, false},
        {"an end after an end, on a plane", [] { return Line(X_); }, m_other, GNRT_EndPoint, [] { return Line(X_); }, plane,
         GNRT_StartPoint, false},
        {"an end after an end, on a line", [] { return Line(X_); }, m_other, GNRT_EndPoint, [] { return Line(Y_); }, line,
         GNRT_StartPoint, true},
        {"a line along a face's normal", [] { return Face(X_); }, m_other, 0, [] { return Line(X_); }, line, GNRT_Node, false},
        {"a line across a face's normal", [] { return Face(X_); }, m_other, 0, [] { return Line(Y_); }, line, GNRT_Node, true},
        {"a line's end after a line", [] { return Line(X_); }, m_other, 0, [] { return Line(Y_); }, line, GNRT_EndPoint, true},
        // Arcs and cylinders.
        {"arcs of one normal", [] { return Arc(Z_); }, m_other, 0, [] { return Arc(Z_ * -1.0); }, line, GNRT_Node, true},
        {"arcs of crossing normals", [] { return Arc(Z_); }, m_other, 0, [] { return Arc(X_); }, line, GNRT_Node, false},
        {"an arc along a cylinder", [] { return Cylinder(Z_); }, instance, 0, [] { return Arc(Z_); }, line, GNRT_Node, true},
        {"an arc across a cylinder", [] { return Cylinder(Z_); }, instance, 0, [] { return Arc(X_); }, line, GNRT_Node, false},
        {"parallel cylinders", [] { return Cylinder(Z_); }, m_other, 0, [] { return Cylinder(Z_); }, instance, GNRT_Node, true},
        {"crossing cylinders", [] { return Cylinder(Z_); }, m_other, 0, [] { return Cylinder(X_); }, instance, GNRT_Node, false},
        // Faces against the first.
        {"a face across a first plane", [] { return Line(Y_); }, plane, 0, [] { return Face(Y_); }, line, GNRT_Node, false},
        {"a face along a first plane", [] { return Line(Y_); }, plane, 0, [] { return Face(X_); }, line, GNRT_Node, true},
        {"a face across a first face", [] { return Face(X_); }, m_other, 0, [] { return Face(Y_); }, line, GNRT_Node, false},
        // Never the first element itself, nor a pinned one.
        {"the first element again", [] { return Line(X_); }, line, 0, [] { return Line(X_); }, line, GNRT_Node, false},
        {"a pinned element", [] { return Line(X_); }, m_other, 0, [] { return Line(Y_); }, m_plane, GNRT_Node, false},
    };
    for (const Case& c : cases) {
        // A new filter for each row keeps the first pick of one row from influencing the next.
        AlignmentPickFilter filter(m_pDoc);
        // Z is the normal of a plan's work plane. It decides the face rows of the first pick: a
        // face with normal X stands upright on it and passes, a face with normal Z lies parallel
        // to it and fails.
        filter.SetWorkPlaneNormal(Z_);
        // Without this call the filter is in the state of a first pick; handing over references is
        // what turns it to comparing the candidate with them.
        if (c.first) {
            std::vector<OwnerPtr<IGraphicsNodeReference>> first;
            first.push_back(RefTo(c.firstId, *c.first(), c.t1));
            filter.SetFirstPickedReferences(first);
        }
        EXPECT_EQ(filter.AllowGraphicsNode(*RefTo(c.candidateId, *c.candidate(), c.t2)), c.allowed) << c.name;
    }
    // A reference without its node is refused.
    AlignmentPickFilter filter(m_pDoc);
    EXPECT_FALSE(filter.AllowGraphicsNode(*IGraphicsNodeReference::Create(line, GraphicsNodeId(1), GNRT_Node)));
}

// Table test of AllowElement, which sees just an id and no geometry. The answer depends on the two
// flags, the kind of element and whether a sketch is being edited at that moment.
TEST_F(ClassicEditToolsTest, TheAlignmentFilterAllowsElementsByItsFlagsLinksAndTheSketchBeingEdited) {
    Show();
    ElementId link, sketch, sketchLine, sketchPlane;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"kinds");
        link = fixtures::Add<ILinkDocumentElement>(m_pDoc, L"link")->GetElementId();
        // The order is fixed by the ids: the sketch needs its plane, and the sketch line needs
        // both.
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d());
        sketchPlane = pPlane->GetElementId();
        sketch = tfam::FamSketch::Create(m_pDoc, sketchPlane)->GetElementId();
        sketchLine = tfam::Fam2DSketchLine::Create(m_pDoc, sketch, sketchPlane, Vector3d(), Vector3d(100, 0, 0), 0)->GetElementId();
        op->Commit();
    }
    struct Case {
        const char* name;
        bool allowAll, editing, restrict;
        ElementId id;
        bool allowed;
    };
    // Allow-all overrides the refusal of a linked document. Sketch elements are refused outside
    // sketch editing and accepted during it. The restriction has an effect while a sketch is
    // edited: m_line is refused with both set, but accepted when the restriction is set and no
    // sketch is open. An id with no element behind it is let through.
    const Case cases[] = {
        {"allow-all, a linked document", true, false, false, link, true},
        {"allow-all, no element", true, false, false, ElementId(9999), true},
        {"a linked document", false, false, false, link, false},
        {"a sketch curve, no sketch edited", false, false, false, sketchLine, false},
        {"a sketch plane, no sketch edited", false, false, false, sketchPlane, false},
        {"a model line, no sketch edited", false, false, false, m_line, true},
        {"no element", false, false, false, ElementId(9999), true},
        {"a sketch curve while edited", false, true, false, sketchLine, true},
        {"a model line while a sketch is edited, restricted", false, true, true, m_line, false},
        {"the sketch's curve, restricted", false, true, true, sketchLine, true},
        {"the sketch's plane, restricted", false, true, true, sketchPlane, true},
        {"restricted, no sketch edited", false, false, true, m_line, true},
    };
    for (const Case& c : cases) {
        // Edit mode is a state of the document, not of the filter, so it is entered before the
        // question is asked and left at the end of the row; otherwise the following rows would run
        // inside the sketch.
        if (c.editing) {
            ASSERT_TRUE(Testing::EnterSketchEditMode(m_pDoc, sketch)) << c.name;
        }
        AlignmentPickFilter filter(m_pDoc);
        filter.SetAllowAllElements(c.allowAll);
        filter.SetRestrictToCurrentSketch(c.restrict);
        EXPECT_EQ(filter.AllowElement(c.id), c.allowed) << c.name;
        if (c.editing) Testing::LeaveEditMode(m_pDoc);
    }
    // A filter without a document refuses the element and logs one warning instead of looking the
    // id up.
    AlignmentPickFilter orphan(nullptr);
    EXPECT_FALSE(orphan.AllowElement(m_line));
    EXPECT_EQ(CountWarning(L"pDbDoc为空"), 1);
}

// Checks how GetElementPickFilter configures the filter it returns, by reading the settings back
// from the concrete class. How these settings then judge a candidate is covered by the two filter
// tests above.
TEST_F(ClassicEditToolsTest, TheAlignmentBehaviourSetsItsFiltersUpByStepViewAndSketch) {
    Show();
    ElementId sketch;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"sketch");
        sketch = tfam::FamSketch::Create(m_pDoc, tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId())->GetElementId();
        op->Commit();
    }
    IModelView* p3d = Testing::AddModelView(m_pDoc, L"View3DViewType", ModelViewKind_3D, L"三维视图");
    // The current view is still the plan after the 3D view was added, and the rows that expect the
    // normal Z rely on that.
    IUiView* pPlan = IUiDocumentViewManager::Get()->GetCurrentUiView();
    ASSERT_TRUE(pPlan);
    // When built is false the row ends after the check for a null filter, so normal, restricted
    // and kinds have no meaning there.
    struct Case {
        const char* name;
        int step;
        bool view3d, editing;
        int firstType;
        bool built;
        Vector3d normal;
        bool restricted;
        std::vector<int> kinds;
    };
    // The lists are compared as vectors, so the order of the kinds counts as well as their
    // presence. After a start or end point the second pick loses whole elements, faces and curve
    // centres, and points, curves and curve ends remain.
    const std::vector<int> six = {PTK_Element, PTK_Face, PTK_Point, PTK_Curve, PTK_CurveEndPoint, PTK_CurveCenterPoint};
    const std::vector<int> ends = {PTK_Point, PTK_Curve, PTK_CurveEndPoint};
    // In a 3D view the expected normal is the zero vector. The restriction to the sketch appears
    // at the second pick while a sketch is edited, and step 3 yields no filter because an
    // alignment takes two picks.
    const Case cases[] = {
        {"the first pick in a plan", 1, false, false, 0, true, Z_, false, six},
        {"the first pick in a 3D view", 1, true, false, 0, true, Vector3d(), false, six},
        {"the second pick", 2, false, false, GNRT_Node, true, Z_, false, six},
        {"the second pick while a sketch is edited", 2, false, true, GNRT_Node, true, Z_, true, six},
        {"the second pick after a start point", 2, false, false, GNRT_StartPoint, true, Z_, false, ends},
        {"the second pick after an end point", 2, false, false, GNRT_EndPoint, true, Z_, false, ends},
        {"a third pick", 3, false, false, 0, false, Z_, false, {}},
    };
    for (const Case& c : cases) {
        if (c.editing) {
            ASSERT_TRUE(Testing::EnterSketchEditMode(m_pDoc, sketch)) << c.name;
        }
        ActionAlignmentBehavior behavior;
        std::vector<OwnerPtr<IGraphicsNodeReference>> first;
        // One reference is passed at every step, also in the rows for the first pick, where the
        // expected kinds are the full six.
        first.push_back(RefTo(m_line, *Line(Y_), c.firstType));
        IUiView* pView = pPlan;
        // The 3D view object is owned outside the if block, because pView is a raw pointer to it
        // and is used after the block.
        OwnerPtr<IUiView> op3dView;
        if (c.view3d) {
            op3dView = NewOwnerPtr<IUiView>(pPlan->GetUiDocument(), p3d);
            pView = op3dView.get();
        }
        OwnerPtr<IPickFilter> opFilter = behavior.GetElementPickFilter(c.step, m_pDoc, first, pView);
        // Edit mode is left before the first ASSERT on the filter, so a failing row cannot return
        // from the test with the sketch still open. The restriction read further down was
        // therefore fixed when the filter was built.
        if (c.editing) Testing::LeaveEditMode(m_pDoc);
        ASSERT_EQ(static_cast<bool>(opFilter), c.built) << c.name;
        if (!opFilter) continue;
        const auto* pFilter = dynamic_cast<const AlignmentPickFilter*>(opFilter.get());
        ASSERT_TRUE(pFilter) << c.name;
        EXPECT_TRUE(Vector3dUtils::IsEqual(pFilter->GetWorkPlaneNormal(), c.normal)) << c.name;
        EXPECT_EQ(pFilter->IsRestrictedToCurrentSketch(), c.restricted) << c.name;
        EXPECT_EQ(pFilter->GetPickTarget().GetEnabledKinds(), c.kinds) << c.name;
        // The first pick takes every element, the second judges them.
        EXPECT_EQ(opFilter->AllowElement(ElementId(9999)), true) << c.name;
    }
    ActionAlignmentBehavior behavior;
    // Without a document there is no filter at all, and one warning is logged.
    EXPECT_FALSE(behavior.GetElementPickFilter(1, nullptr, {}, pPlan));
    EXPECT_EQ(CountWarning(L"pDocument为空"), 1);
}

// A first pick typed as a start or end point narrows what the second pick may take. For a plane
// the end of its drawn trace means the plane itself, so the behaviour turns the type back to a
// node; the end of a model line is a real target and keeps its type.
TEST_F(ClassicEditToolsTest, AdjustingTheFirstPickRetypesAPlaneOnly) {
    Show();
    ElementId sketchPlane;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"plane");
        sketchPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId();
        op->Commit();
    }
    struct Case {
        const char* name;
        ElementId id;
        bool empty;
        bool adjusted;
        int type;  // afterwards
    };
    // The return value tells whether something was changed, so it is false both for the model line
    // and for an empty list.
    const Case cases[] = {
        {"an end of a reference plane's trace", m_p.left, false, true, GNRT_Node},
        {"a sketch plane", sketchPlane, false, true, GNRT_Node},
        {"an end of a model line", m_line, false, false, GNRT_EndPoint},
        {"nothing picked", m_line, true, false, GNRT_EndPoint},
    };
    for (const Case& c : cases) {
        ActionAlignmentBehavior behavior;
        std::vector<OwnerPtr<IGraphicsNodeReference>> picked;
        // All picks start as an end point, so GNRT_Node afterwards proves that the behaviour
        // retyped the reference in place.
        if (!c.empty) picked.push_back(RefTo(c.id, *Line(X_), GNRT_EndPoint));
        EXPECT_EQ(behavior.AdjustPickedReferences(m_pDoc, picked), c.adjusted) << c.name;
        if (!c.empty) {
            EXPECT_EQ(picked[0]->GetGraphicsNodeReferenceType(), c.type) << c.name;
        }
    }
}

// The record is read each time the tool starts: the first run types a distance and is cancelled,
// the second run shows what was carried over.
TEST_F(ClassicEditToolsTest, KeepPreEditValueKeepsTheDistanceOnlyWhenItIsExactlyTrue) {
    Show();
    struct Case {
        const wchar_t* value;  // null: no record
        const char* shown;
    };
    // The comparison is exact, so another case or a trailing blank counts as not true and the
    // distance starts at zero again. The last row repeats the first one after a row without a
    // record, which shows that the setting takes effect again once it is back.
    const Case cases[] = {{L"true", "100.000"}, {L"True", "0.000"}, {L"true ", "0.000"}, {nullptr, "0.000"}, {L"true", "100.000"}};
    for (const Case& c : cases) {
        const std::string name = c.value ? "\"" + Text(c.value) + "\"" : "absent";
        // The record outlives a row, so the row with null has to remove it; leaving it unset would
        // test the value of the row before.
        if (c.value) Testing::SetBehaviorConfigRecord(L"KeepPreEditValue", c.value);
        else Testing::RemoveBehaviorConfigRecord(L"KeepPreEditValue");
        // The print comes in the second run and before any input there, so it shows the starting
        // value and not the one just typed.
        const fixtures::Replay replay = Play(L"command zmAlignmentCmd\ninput zmEditDistance 100\nkey Escape\n"
                                             L"command zmAlignmentCmd\nprint input-dialog\nkey Escape");
        EXPECT_NE(replay.out.find("edit zmEditDistance \"对齐后距离(仅直线型构件有效)\" = " + std::string(c.shown)),
                  std::string::npos)
            << name << "\n" << replay.out;
    }
}

// Follows the alignment from the picks through the solver to the undo list: two alignments that
// hold under a width change, then two that are refused and must leave the model as it was.
TEST_F(ClassicEditToolsTest, AnAlignedLineFollowsTheWidthADistanceHoldsAndAConflictIsUndone) {
    Show();
    const size_t steps = UndoSteps().size();
    // The line onto "左", the other 100 off "右"; both are kept by what the alignment adds.
    Play(L"command zmAlignmentCmd\n"
         L"pick " + Id(m_p.left) + L" 0\npick " + Id(m_line) + L" 0\n"
         L"input zmEditDistance 100\n"
         L"pick " + Id(m_p.right) + L" 0\npick " + Id(m_other) + L" 0\nkey Escape\n"
         L"family-type 默认 宽度=2000");
    // The width grows from 1200 to 2000 about the centre, so the planes go from -600 and 600 to
    // -1000 and 1000. The first line sits on the left plane and ends at -1000; the other keeps its
    // 100 to the right plane and ends at 900.
    EXPECT_NEAR(X(m_line), -1000, 1e-6);
    EXPECT_NEAR(X(m_other), 900, 1e-6);
    // Three steps: one for each alignment and one for the change of the family type. The
    // alignment's constraints belong to the same step as the move, so one undo takes back both.
    EXPECT_EQ(UndoSteps().size(), steps + 3);
    EXPECT_EQ(Text(UndoSteps()[steps]), "对齐");
    // Onto "右" as well: the solver refuses, the box says why and nothing changes.
    const std::string before = m_pDoc->GetModelDataXml();
    // The first line is already held on the left plane at x = -1000. Holding it on the right plane
    // at x = 1000 too would need a width of zero, against the 2000 just set.
    const fixtures::Replay conflict =
        Play(L"command zmAlignmentCmd\npick " + Id(m_p.right) + L" 0\npick " + Id(m_line) + L" 0\nkey Escape\nprint solve\nprint elements");
    EXPECT_EQ(Text(LastMessage()), "String_Geometry_Constraint | 约束冲突或过约束 | 1") << conflict.out;
    // Comparing the whole model text, and not just the line's position, also catches a constraint
    // left behind by the refused alignment.
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);
    EXPECT_EQ(UndoSteps().size(), steps + 3);
    // An oblique line cannot be aligned: the host's error, in the alignment's words.
    Play(L"command zmAlignmentCmd\npick " + Id(m_p.front) + L" 0\npick " + Id(m_slanted) + L" 0\nkey Escape");
    // The pick filter accepts lines at 45 degrees, so this refusal comes from the alignment
    // itself, after both picks have been made.
    EXPECT_EQ(Text(LastMessage()), "对齐 | 不支持的对齐方式 | 1");
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);
}

// In a project the alignment is a plain move: the second pick goes to the first and no constraint
// ties them together afterwards, unlike in the family above.
TEST_F(ClassicEditToolsTest, AProjectAlignmentCommitsWithoutTheConstraintCheck) {
    IDocument* pDoc = ProjectUtils::CreateProjectDocument(L"p");
    ElementId a, b;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"lines");
        const ElementId level = pDoc->GetFirstElementOf<Level_Deprecated>()->GetElementId();
        a = IModelLine::Create(pDoc, level, ILine2d::Create(Vector2d(0, 0), Vector2d(0, 500)), 0)->GetElementId();
        b = IModelLine::Create(pDoc, level, ILine2d::Create(Vector2d(700, 0), Vector2d(700, 500)), 0)->GetElementId();
        op->Commit();
    }
    ASSERT_TRUE(UiPlatformUtils::PrepareUiForNewDocument(pDoc));
    // Play and X work on m_pDoc, and Show() was not called here, so the project document has to be
    // put in its place first.
    m_pDoc = pDoc;
    Play(L"command zmAlignmentCmd\npick " + Id(a) + L" 0\npick " + Id(b) + L" 0\nkey Escape");
    // The first pick is the reference and the second one moves, so b goes from x = 700 to the x =
    // 0 of a.
    EXPECT_NEAR(X(b), 0, 1e-6);
    EXPECT_EQ(Text(pDoc->GetUndoStepNames().back()), "对齐");
    EXPECT_TRUE(tfam::ConstraintUtility::GetConstraintsOfElement(pDoc, b).empty());
}

// Drives the options without a journal: the dialog definition gives the starting values, then
// events are fed in by hand and the two flags read back.
TEST_F(ClassicEditToolsTest, TheMirrorOptionsFollowTheDialogEvents) {
    const carvel::MirrorOptionTexts texts = carvel::GetClassicMirrorTexts();
    ActionMirrorBehavior behavior;
    std::wstring title;
    std::vector<OwnerPtr<IControlDefinition>> controls;
    ASSERT_TRUE(behavior.DefineInputDialog(title, controls));
    EXPECT_EQ(Text(title), "镜像");
    ASSERT_EQ(controls.size(), 2u);
    const auto* pAxis = dynamic_cast<const IRadioButtonGroupDefinition*>(controls[0].get());
    const auto* pCopy = dynamic_cast<const ICheckBoxGroupDefinition*>(controls[1].get());
    // The casts rely on the order of the controls, the axis type first and the copy box second.
    // The test stops here if either has another type, because both pointers are used next.
    ASSERT_TRUE(pAxis && pCopy);
    EXPECT_EQ(pAxis->GetCurrentRadioButton(), texts.pickAxis);
    EXPECT_EQ(pCopy->GetId(), L"zmCheckCopy");
    EXPECT_EQ(pCopy->GetCheckBoxes().at(0).checkState, CS_Checked);
    struct Case {
        const char* name;
        std::wstring id;
        Any value;
        bool pickAxis, copy;  // afterwards
    };
    // One behaviour goes through all rows, so each row starts from the flags the row before left.
    // Any radio value other than the pick-axis text means drawing the axis. The copy box reports
    // under its group id, an underscore and its own text; the group id alone is ignored, which
    // shows because copy stays false although the value is true.
    const Case cases[] = {
        {"the draw-axis button", L"zmRadioAxisType", Any(texts.drawAxis), false, true},
        {"the pick-axis button again", L"zmRadioAxisType", Any(texts.pickAxis), true, true},
        {"another radio value", L"zmRadioAxisType", Any(std::wstring(L"别的")), false, true},
        {"copy off", L"zmCheckCopy_" + texts.copy, Any(false), false, false},
        {"the group id alone", L"zmCheckCopy", Any(true), false, false},
        {"another id", L"zmEditDistance", Any(true), false, false},
        {"copy on", L"zmCheckCopy_" + texts.copy, Any(true), false, true},
    };
    for (const Case& c : cases) {
        ActionInputEventArgs args(c.id, c.value);
        behavior.OnActionInputEvent(&args);
        EXPECT_EQ(behavior.IsPickAxis(), c.pickAxis) << c.name;
        EXPECT_EQ(behavior.IsCopy(), c.copy) << c.name;
    }
    // A null event has to be ignored; there is nothing to compare, the call just has to return.
    behavior.OnActionInputEvent(nullptr);
}

// Table test of the filter for the mirror axis. It is built from the objects being mirrored,
// because one of them can be a valid axis in one situation and not in another.
TEST_F(ClassicEditToolsTest, TheMirrorAxisFilterTakesStraightCurvesEdgesAndUprightFaces) {
    Show();
    ElementId sketch, sketchLine;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"sketch");
        const ElementId plane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId();
        sketch = tfam::FamSketch::Create(m_pDoc, plane)->GetElementId();
        sketchLine = tfam::Fam2DSketchLine::Create(m_pDoc, sketch, plane, Vector3d(), Vector3d(100, 0, 0), 0)->GetElementId();
        op->Commit();
    }
    // These two curves must outlive the table, since the factories capture them by reference and
    // read them when their row runs.
    const OwnerPtr<ICurve3d> opLine = ILine3d::Create(Vector3d(), Vector3d(0, 100, 0));
    const OwnerPtr<ICurve3d> opArc = IArc3d::Create(Vector3d(), Z_, X_, 50, 0, 1, true);
    struct Case {
        const char* name;
        std::function<OwnerPtr<IGraphicsNode>()> node;
        ElementId id;
        bool editing;
        bool allowed;
    };
    // A curve or an edge is judged by the geometry it carries, not by its node class: a line
    // inside passes, an arc fails. A face with normal X stands upright in the plan and can be an
    // axis, one with normal Z cannot. The last two rows use the mirrored line itself as the axis,
    // which is refused while its sketch is being edited.
    const Case cases[] = {
        {"a line", [] { return Line(Y_); }, m_other, false, true},
        {"an arc", [] { return Arc(Z_); }, m_other, false, false},
        {"a curve carrying a line", [&] { return OwnerPtr<IGraphicsNode>(IGraphicsCurve3d::Create(opLine.get())); }, m_other, false, true},
        {"a curve carrying an arc", [&] { return OwnerPtr<IGraphicsNode>(IGraphicsCurve3d::Create(opArc.get())); }, m_other, false, false},
        {"a straight edge", [&] { return OwnerPtr<IGraphicsNode>(IGraphicsBRepEdge::Create(opLine.get())); }, m_other, false, true},
        {"a round edge", [&] { return OwnerPtr<IGraphicsNode>(IGraphicsBRepEdge::Create(opArc.get())); }, m_other, false, false},
        {"an upright face in a plan", [] { return Face(X_); }, m_other, false, true},
        {"a face parallel to the work plane", [] { return Face(Z_); }, m_other, false, false},
        {"a point", [] { return OwnerPtr<IGraphicsNode>(IGraphicsPoint::Create(Vector3d())); }, m_other, false, false},
        {"an object itself", [] { return Line(Y_); }, sketchLine, false, true},
        {"an object itself while its sketch is edited", [] { return Line(Y_); }, sketchLine, true, false},
    };
    for (const Case& c : cases) {
        if (c.editing) {
            ASSERT_TRUE(Testing::EnterSketchEditMode(m_pDoc, sketch)) << c.name;
        }
        ActionMirrorBehavior behavior;
        std::vector<OwnerPtr<IGraphicsNodeReference>> objects;
        // The sketch line is among the mirrored objects in every row, so the rows with m_other
        // show that a different element is unaffected by it.
        objects.push_back(IGraphicsNodeReference::CreateGraphicsElementShapeReference(sketchLine));
        OwnerPtr<IPickFilter> opFilter = behavior.GetMirrorAxisPickFilter(m_pDoc, objects);
        // Edit mode is left before the filter is asked, so the refusal in the last row rests on
        // what was recorded when the filter was created.
        if (c.editing) Testing::LeaveEditMode(m_pDoc);
        ASSERT_TRUE(opFilter) << c.name;
        // The element check lets all these ids through; the decision is made on the node.
        EXPECT_TRUE(opFilter->AllowElement(c.id)) << c.name;
        EXPECT_EQ(opFilter->AllowGraphicsNode(*RefTo(c.id, *c.node())), c.allowed) << c.name;
    }
    ActionMirrorBehavior behavior;
    // An empty list of objects still gives a filter. A reference that carries no node is refused
    // with a warning, while a null document gives no filter at all.
    OwnerPtr<IPickFilter> opFilter = behavior.GetMirrorAxisPickFilter(m_pDoc, {});
    EXPECT_FALSE(opFilter->AllowGraphicsNode(*IGraphicsNodeReference::Create(m_line, GraphicsNodeId(1), GNRT_Node)));
    EXPECT_EQ(CountWarning(L"pNode为空"), 1);
    EXPECT_FALSE(behavior.GetMirrorAxisPickFilter(nullptr, {}));
}

// Covers both modes in one document: with copy the new element takes over selection and highlight,
// without copy the original keeps its id and moves.
TEST_F(ClassicEditToolsTest, AMirrorSelectsAndHighlightsWhatItMadeAndWithoutCopyMovesTheOriginals) {
    Show();
    const size_t steps = UndoSteps().size();
    // Mirrored about "左" (x = -600): the line at x = -200 gets a copy at -1000.
    const fixtures::Replay copied =
        Play(L"select " + Id(m_line) + L"\ncommand zmMirrorSelectionCmd\nprint input-dialog\npick " + Id(m_p.left) +
             L" 0\nprint selection\nprint highlights\nprint actions");
    // In the printed dialog the asterisk marks the chosen radio button and [x] a ticked box, so
    // these two lines check the defaults as the user sees them.
    EXPECT_NE(copied.out.find("radio zmRadioAxisType \"轴类型\": *拾取轴, 绘制轴"), std::string::npos) << copied.out;
    EXPECT_NE(copied.out.find("check zmCheckCopy_复制 \"复制\" [x]"), std::string::npos) << copied.out;
    EXPECT_NEAR(X(m_line), -200, 1e-6);
    // A mirror about x = -600 sends -200 to 2 * -600 + 200 = -1000. The original is still at -200,
    // and the one selected element is the copy, not the line that was selected when the command
    // started.
    const std::vector<ElementId> selected = ISelection::Get()->GetElementIds();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_NE(selected[0], m_line);
    EXPECT_NEAR(X(selected[0]), -1000, 1e-6);
    ASSERT_EQ(IHighlights::Get()->GetGraphicsNodeReferences().size(), 1u);
    EXPECT_EQ(IHighlights::Get()->GetGraphicsNodeReferences()[0]->GetElementId(), selected[0]);
    // The journal sends no Escape, so the tool has to leave the stack of running actions by itself
    // once the axis has been picked.
    for (const auto& running : IActionManager::Get()->GetRunningActions())
        EXPECT_FALSE(dynamic_cast<const ActionMirror*>(running.pAction)) << "the tool ends with the mirror";
    EXPECT_EQ(UndoSteps().size(), steps + 1);
    // Copy off, the axis drawn: the selected line itself goes over the line x = 0.
    Play(L"select none\nselect " + Id(m_other) +
         L"\ncommand zmMirrorSelectionCmd\ninput zmCheckCopy_复制 false\ninput zmRadioAxisType 绘制轴\npoint 0 0 0\npoint 0 100 0");
    // The two points lie on x = 0, so 300 becomes -300. The selection was cleared first because
    // the copy from the first mirror was still in it.
    EXPECT_NEAR(X(m_other), -300, 1e-6);
    // The same id is still selected, so the line was moved and not replaced by a mirrored one with
    // the original deleted.
    EXPECT_EQ(ISelection::Get()->GetElementIds(), std::vector<ElementId>{m_other});
    EXPECT_EQ(UndoSteps().size(), steps + 2);
}

// The list holds the same line twice, once by a node and once by its shape as a whole, as when a
// user picks it in two ways. Copy is on by default, so a list taken literally would make two
// copies on top of each other at x = 200.
TEST_F(ClassicEditToolsTest, AnObjectPickedTwiceIsMirroredOnce) {
    Show();
    ActionMirrorBehavior behavior;
    std::vector<OwnerPtr<IGraphicsNodeReference>> objects;
    objects.push_back(IGraphicsNodeReference::Create(m_line, GraphicsNodeId(1), GNRT_Node));
    objects.push_back(IGraphicsNodeReference::CreateGraphicsElementShapeReference(m_line));
    const size_t before = m_pDoc->GetElementsOf<IModelLine>().size();
    behavior.OnMirrorFinished(IUiDocumentViewManager::Get()->GetCurrentUiView(), Matrix4d::MakeMirror(Vector3d(), X_), objects);
    EXPECT_EQ(m_pDoc->GetElementsOf<IModelLine>().size(), before + 1);
    EXPECT_EQ(ISelection::Get()->GetCount(), 1);
    // Without a view the call stops with one warning.
    behavior.OnMirrorFinished(nullptr, Matrix4d(), objects);
    EXPECT_EQ(CountWarning(L"pCurrentView为空"), 1);
}

// Runs the tool from the selection to the undo step and checks the positions of all model lines,
// not just the new ones.
TEST_F(ClassicEditToolsTest, TheLinearPatternArraysTheSelectionAlongTheDrawnLine) {
    Show();
    const size_t steps = UndoSteps().size();
    // The worked example: four members, the line reaching the last, 3000 long.
    const fixtures::Replay replay = Play(L"select " + Id(m_line) + L"\ncommand zmCreateLinearArrayCmd\nprint input-dialog\n"
                                         L"input zmEditArrayCount 4\ninput zmRadioMoveTo zmLastRadioButton\nprint actions\n"
                                         L"point 0 0 0\npoint 3000 0 0\nkey Escape");
    // The dialog is printed before the inputs, so it shows the starting count of 2. The check of
    // the prompt after it matches the action list, printed once the inputs were made and before
    // the first point.
    EXPECT_NE(replay.out.find("input dialog: 输入阵列参数\n  edit zmEditArrayCount \"阵列个数\" = 2\n"
                              "  radio zmRadioMoveTo \"移动到：\": zmSecondRadioButton, zmLastRadioButton"),
              std::string::npos)
        << replay.out;
    EXPECT_NE(replay.out.find("用选择的物体创建阵列 - 请输入起始点"), std::string::npos) << replay.out;
    std::vector<double> xs;
    for (const IModelLine* pLine : m_pDoc->GetElementsOf<IModelLine>()) xs.push_back(pLine->GetCurve().GetCurve3d(m_pDoc)->GetStartPoint().X());
    std::sort(xs.begin(), xs.end());
    // With the line reaching the last member, the spacing is 3000 / (4 - 1) = 1000, which puts the
    // members at -200, 800, 1800 and 2800. The values 0 and 300 are the starts of the slanted line
    // and the other line, which must not move. Sorting makes the list independent of the order in
    // which elements are returned.
    EXPECT_EQ(xs, (std::vector<double>{-200, 0, 300, 800, 1800, 2800}));
    ASSERT_EQ(UndoSteps().size(), steps + 1);
    EXPECT_EQ(Text(UndoSteps().back()), "线性阵列");
}

// Checks the rule for the spacing: the drawn length is the spacing itself when it reaches the
// second member, and is divided by count - 1 when it reaches the last.
TEST_F(ClassicEditToolsTest, TheSpacingFollowsTheCountAndTheMoveToOption) {
    Show();
    struct Case {
        const wchar_t* inputs;
        double length;
        double spacing;
    };
    // Five members over 2000 to the last give 2000 / 4 = 500. Switching back to the second member
    // gives 2000, so the latest choice counts. With no choice made, 700 stays 700, which shows
    // that the second member is the default. With two members both options agree: 900 / 1 = 900.
    const Case cases[] = {
        {L"input zmEditArrayCount 5\ninput zmRadioMoveTo zmLastRadioButton", 2000, 500},
        {L"input zmEditArrayCount 5\ninput zmRadioMoveTo zmLastRadioButton\ninput zmRadioMoveTo zmSecondRadioButton", 2000, 2000},
        {L"input zmEditArrayCount 3", 700, 700},
        {L"input zmEditArrayCount 2\ninput zmRadioMoveTo zmLastRadioButton", 900, 900},
    };
    for (const Case& c : cases) {
        const size_t before = m_pDoc->GetElementsOf<IModelLine>().size();
        // The selection is cleared first, so that a row arrays m_line alone whatever the row
        // before left selected.
        Play(L"select none\nselect " + Id(m_line) + L"\ncommand zmCreateLinearArrayCmd\n" + c.inputs + L"\npoint 0 0 0\npoint " +
             std::to_wstring(c.length) + L" 0 0\nkey Escape");
        std::vector<double> xs;
        for (const IModelLine* pLine : m_pDoc->GetElementsOf<IModelLine>()) xs.push_back(X(pLine->GetElementId()));
        ASSERT_GT(xs.size(), before) << Text(c.inputs);
        std::sort(xs.begin() + 0, xs.end());
        // The first copy stands one spacing from the original.
        EXPECT_NE(std::find(xs.begin(), xs.end(), -200 + c.spacing), xs.end()) << Text(c.inputs);
        // The undo removes the copies of this row, so the next one starts from the same lines and
        // cannot find a copy left over from an earlier length.
        ASSERT_TRUE(m_pDoc->Undo()) << Text(c.inputs);
    }
}

// A refused pattern shows its reason and leaves neither an undo step nor a change in the model,
// even though both points were entered.
TEST_F(ClassicEditToolsTest, ACountBelowTwoOrNothingToArrayIsRefusedWithoutAnUndoStep) {
    Show();
    const size_t steps = UndoSteps().size();
    const std::string before = m_pDoc->GetModelDataXml();
    struct Case {
        const wchar_t* journal;
        const char* box;
    };
    // The limit is checked for one, zero and a negative count. In the first row the line is to
    // reach the last member, where a count of 1 would make the divisor count - 1 zero. The last
    // row clears the selection after the command has started, and gets the general failure message
    // instead of the one about the count.
    const Case cases[] = {
        {L"input zmEditArrayCount 1\ninput zmRadioMoveTo zmLastRadioButton\npoint 0 0 0\npoint 3000 0 0", "线性阵列 | 阵列个数不能小于2 | 1"},
        {L"input zmEditArrayCount 0\npoint 0 0 0\npoint 3000 0 0", "线性阵列 | 阵列个数不能小于2 | 1"},
        {L"input zmEditArrayCount -4\npoint 0 0 0\npoint 3000 0 0", "线性阵列 | 阵列个数不能小于2 | 1"},
        {L"select none\npoint 0 0 0\npoint 3000 0 0", "线性阵列 | 线性阵列失败 | 1"},
    };
    for (const Case& c : cases) {
        Play(L"select " + Id(m_line) + L"\ncommand zmCreateLinearArrayCmd\n" + c.journal + L"\nkey Escape\nkey Escape");
        EXPECT_EQ(Text(LastMessage()), c.box) << Text(c.journal);
        EXPECT_EQ(UndoSteps().size(), steps) << Text(c.journal);
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << Text(c.journal);
    }
    // A text that is no whole number reaches no tool: the record fails and the count stays.
    const fixtures::Replay replay = fixtures::PlayJournal(
        L"ui classic\nselect " + Id(m_line) + L"\ncommand zmCreateLinearArrayCmd\ninput zmEditArrayCount 2.5", L".");
    EXPECT_EQ(replay.failedLine, 4);
    EXPECT_EQ(replay.error, "input: zmEditArrayCount takes a whole number, not \"2.5\"");
}

// The same setting as for the alignment distance, here for the count: 6 is typed in a cancelled
// run, and the second run shows either 6 or the default of 2. The spelling has to match exactly,
// so TRUE counts as not set.
TEST_F(ClassicEditToolsTest, TheCountStartsAtTwoUnlessKeepPreEditValueIsTrue) {
    Show();
    struct Case {
        const wchar_t* value;
        const char* shown;
    };
    for (const Case& c : {Case{L"false", "2"}, Case{L"true", "6"}, Case{L"TRUE", "2"}}) {
        Testing::SetBehaviorConfigRecord(L"KeepPreEditValue", c.value);
        // The line is selected once, before the first run; the second command starts without a new
        // selection.
        const fixtures::Replay replay =
            Play(L"select " + Id(m_line) + L"\ncommand zmCreateLinearArrayCmd\ninput zmEditArrayCount 6\nkey Escape\n"
                 L"command zmCreateLinearArrayCmd\nprint input-dialog\nkey Escape");
        EXPECT_NE(replay.out.find("edit zmEditArrayCount \"阵列个数\" = " + std::string(c.shown)), std::string::npos)
            << Text(c.value) << "\n" << replay.out;
    }
}

TEST_F(ClassicEditToolsTest, TheOptionBarScreenshots) {
    // The font object is created before any dialog exists and lives to the end of the test, so it
    // covers all three pictures.
    const fixtures::ScreenshotFont font;
    Show();
    struct Case {
        const wchar_t* command;
        const char* file;
    };
    for (const Case& c : {Case{L"zmAlignmentCmd", "alignment-option-bar.png"}, Case{L"zmMirrorSelectionCmd", "mirror-option-bar.png"},
                          Case{L"zmCreateLinearArrayCmd", "linear-pattern-option-bar.png"}}) {
        // No Escape at the end: the tool has to stay active, because its dialog is fetched and
        // drawn after the journal has finished.
        Play(L"select " + Id(m_line) + L"\ncommand " + c.command);
        ActionInputDialog* pDialog = ActionInputDialog::GetCurrent();
        ASSERT_TRUE(pDialog && pDialog->GetWidget()) << c.file;
        // Taking the size from the hint makes the picture depend on the contents of the bar and
        // not on the size it was given when shown.
        pDialog->GetWidget()->resize(pDialog->GetWidget()->sizeHint());
        fixtures::Screenshot(pDialog->GetWidget(), c.file);
        // Ends the tool that the journal left running, so that the next row's dialog is the
        // current one.
        IActionManager::Get()->PopAllActions();
    }
}

// Calls OnAlignmentFinished directly, past the pick filter. That is how the message for
// perpendicular geometry can be reached, since the filter would already refuse such a pair of
// lines at the second pick.
TEST_F(ClassicEditToolsTest, EachAlignmentErrorHasItsMessageAndChangesNothing) {
    Show();
    ElementId slantedPlane, sketchLine;
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"kinds");
        // The direction (1, 0, 1) stands at 45 degrees to Z. The sketch line below runs along Y,
        // at right angles to that direction, so it is not refused as perpendicular geometry; what
        // remains is the plane's slant to the sketch.
        slantedPlane = fixtures::AddPlaneAt(m_pDoc, L"斜", Vector3d(1, 0, 1).Normalized(), 0)->GetElementId();
        tfam::FamSketchPlane* pPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d());
        const ElementId sketch = tfam::FamSketch::Create(m_pDoc, pPlane->GetElementId())->GetElementId();
        sketchLine = tfam::Fam2DSketchLine::Create(m_pDoc, sketch, pPlane->GetElementId(), Vector3d(0, -50, 0),
                                                   Vector3d(0, 50, 0), 0)->GetElementId();
        op->Commit();
    }
    IUiView* pView = IUiDocumentViewManager::Get()->GetCurrentUiView();
    struct Case {
        const char* name;
        ElementId first, second;
        const char* box;
    };
    const Case cases[] = {
        {"a line across the plane", m_p.front, m_line, "对齐 | 垂直的几何体之间不可执行对齐操作 | 1"},
        {"an oblique line", m_p.front, m_slanted, "对齐 | 不支持的对齐方式 | 1"},
        {"a sketch line to a plane slanted to its sketch", slantedPlane, sketchLine,
         "对齐 | 第一个平面与草图线所在的草图平面不垂直，不可执行对齐操作 | 1"},
    };
    for (const Case& c : cases) {
        // Both baselines are taken anew for each row, so a change is blamed on the row that made
        // it.
        const std::string before = m_pDoc->GetModelDataXml();
        const size_t steps = UndoSteps().size();
        ActionAlignmentBehavior behavior;
        // The first reference names the plane as a whole; the second one names the curve node of
        // the line, as a pick on the line would.
        behavior.OnAlignmentFinished(pView, *IGraphicsNodeReference::Create(c.first),
                                     *IGraphicsNodeReference::Create(c.second, ElementCurve::CurveNodeId, GNRT_Node));
        EXPECT_EQ(Text(LastMessage()), c.box) << c.name;
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << c.name;
        EXPECT_EQ(UndoSteps().size(), steps) << c.name;
    }
    ActionAlignmentBehavior behavior;
    // Without a view the alignment is dropped with one warning and no message box is checked.
    behavior.OnAlignmentFinished(nullptr, *IGraphicsNodeReference::Create(m_line), *IGraphicsNodeReference::Create(m_other));
    EXPECT_EQ(CountWarning(L"IUiView为空"), 1);
}
