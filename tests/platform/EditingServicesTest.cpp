// The editing services: moving every kind (within its plane where it has one), the refusals that
// change nothing, the solve that ends an edit in a family, and deep copies within a document and
// into another.
#include <gtest/gtest.h>

#include <functional>

#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "common/SolverFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/ActionDrawStraightElement.h"
#include "vexa/ActionManager.h"
#include "vexa/Command.h"
#include "vexa/DocumentManager.h"
#include "vexa/Editing.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Services.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "ryx/Ryx.h"

using namespace vexa;
using namespace tfam;

namespace {

// Narrow form of wide text, used on both sides of the message comparisons and in the streamed
// failure messages, which are built from narrow strings.
std::string Text(const std::wstring& text) { return StringUtil::ToString(text); }

// Positions come out of solves and rotations in floating point, so they are compared with a
// tolerance of 1e-6. An exact comparison could fail on a coordinate such as the cosine of a
// quarter turn, which is not exactly 0 in doubles.
bool Near(const Vector3d& a, const Vector3d& b) { return Vector3dUtils::IsEqual(a, b, 1e-6); }

// Gives each test a sample family of its own in f and the helpers that edit it. Edits go through
// InTransaction, so a refused edit can be recognised by two things the tests read from the
// document: its XML and its list of undo steps, both unchanged.
class EditingServicesTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        // The base SetUp has to run first, so that the family is created in the host state it
        // prepares.
        f = fixtures::CreateSampleFamily(L"edit");
    }
    IDocument* Doc() const { return f.pDocument; }
    template <class T>
    T* Get(const ElementId& id) const {
        // A missing element gives null here instead of a call through a null pointer. The pointer
        // is borrowed from the document, so the tests look the element up again by its id after an
        // edit.
        IElement* p = Doc()->GetElement(id);
        return p ? p->QueryObject<T>() : nullptr;
    }
    // Runs the work in a transaction, committed when it answers true and rolled back otherwise.
    bool InTransaction(IDocument* pDocument, const std::function<bool()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"edit");
        // Without a transaction the work is not run at all, and the caller sees the same false as
        // for refused work.
        if (!op) return false;
        // The rollback is what lets a test demand unchanged XML after a refusal, even if the
        // service had already altered something before it answered false.
        if (!work()) {
            op->Rollback();
            return false;
        }
        // The answer of Commit is passed on, so an edit whose commit fails counts as refused
        // although the work itself answered true.
        return op->Commit();
    }
    // One transaction for each call, so an accepted move is one undo step. The message arrives in
    // the caller's string, which is not cleared here.
    bool Move(const std::vector<ElementId>& ids, const Vector3d& by, std::wstring& error) {
        return InTransaction(Doc(), [&] { return MoveUtils::MoveElements(Doc(), ids, by, &error); });
    }
    // Runs in a transaction of its own and so adds an undo step. A test that counts steps or
    // compares XML takes its starting value after this call.
    ElementId AddLevelLine(const Vector2d& a, const Vector2d& b) {
        ElementId id;
        InTransaction(Doc(), [&] {
            id = IModelLine::Create(Doc(), f.level, ILine2d::Create(a, b), 0)->GetElementId();
            return true;
        });
        return id;
    }
    // The table's planes and dimensions with a line on the level snapped from "左" to "右".
    ElementId AddSnappedLine() {
        // Stays a default id if the transaction cannot be opened, which is why the callers assert
        // IsValid before they use it.
        ElementId line;
        InTransaction(Doc(), [&] {
            const fixtures::ParametricFamily p = fixtures::AddParametricFixture(Doc());
            line = fixtures::AddSnappedLine(Doc(), p, f.level)->GetElementId();
            return true;
        });
        return line;
    }
    // A rectangle sketch on the level, two of its sides held perpendicular, extruded 300.
    ElementId AddExtrusion() {
        ElementId form;
        InTransaction(Doc(), [&] {
            // The default coordinates put the plane at the origin, and the corners below all have
            // z = 0, so the four sides lie in it.
            FamSketchPlane* pPlane = FamSketchPlane::Create(Doc(), Coordinate3d());
            const ElementId sketch = FamSketch::Create(Doc(), pPlane->GetElementId())->GetElementId();
            const Vector3d corners[] = {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}};
            std::vector<ElementId> sides;
            // The remainder closes the loop: side 0 runs from corner 0 to corner 1, and side 3
            // from corner 3 back to corner 0, since (3 + 1) % 4 is 0.
            for (int i = 0; i < 4; ++i)
                sides.push_back(Fam2DSketchLine::Create(Doc(), sketch, pPlane->GetElementId(), corners[i],
                                                        corners[(i + 1) % 4], 0)
                                    ->GetElementId());
            // Side 0 runs along x from (0, 0) to (600, 0) and side 1 along y from (600, 0) to
            // (600, 400). They are already perpendicular, so the constraint holds from the start
            // and gives a solve no reason to move the corners.
            OwnerPtr<IGraphicsNodeReference> a = IGraphicsNodeReference::Create(sides[0], FamSketchCurve::GetGraphicsNodeId(), 0);
            OwnerPtr<IGraphicsNodeReference> b = IGraphicsNodeReference::Create(sides[1], FamSketchCurve::GetGraphicsNodeId(), 0);
            ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Perpendicular, a.get(), b.get(), pPlane->GetElementId(),
                                                     sketch, Coordinate3d());
            // Only the form's id is handed back. Tests reach the sketch, its plane and its curves
            // from there through GetSketchIds.
            form = FamExtrusion::Create(Doc(), sketch, 0, 300)->GetElementId();
            return true;
        });
        return form;
    }

    fixtures::SampleFamily f;
};

// The cases share one document and run in order, so each starts where the one before left its
// element. Reordering them would invalidate the expected points.
TEST_F(EditingServicesTest, EveryKindMovesAndCurvesStayOnTheirPlanes) {
    ElementId plane, levelLine, freeLine, referenceLine, sketchPlane, sketchLine;
    ASSERT_TRUE(InTransaction(Doc(), [&] {
        // With the normal along x and an offset of 100 the origin is (100, 0, 0), so the move by
        // 10 must bring it to (110, 0, 0).
        IReferencePlane* pPlane = fixtures::AddPlaneAt(Doc(), L"p", Vector3d(1, 0, 0), 100);
        plane = pPlane->GetElementId();
        levelLine = IModelLine::Create(Doc(), f.level, ILine2d::Create(Vector2d(0, 0), Vector2d(100, 0)), 0)->GetElementId();
        // Created from a 3D curve without a level, so there is no plane to hold it and a move with
        // a z part is accepted.
        freeLine = IModelLine::Create(Doc(), ILine3d::Create(Vector3d(0, 0, 0), Vector3d(0, 0, 100)), 0)->GetElementId();
        referenceLine = ReferenceLine::CreateAsStraightLine(Doc(), f.level, Vector3d(0, 50, 0), Vector3d(100, 50, 0), 0)
                            ->GetElementId();
        FamSketchPlane* pSketchPlane = FamSketchPlane::Create(Doc(), Coordinate3d());
        sketchPlane = pSketchPlane->GetElementId();
        const ElementId sketch = FamSketch::Create(Doc(), sketchPlane)->GetElementId();
        sketchLine = Fam2DSketchLine::Create(Doc(), sketch, sketchPlane, Vector3d(0, 0, 0), Vector3d(50, 0, 0), 0)->GetElementId();
        return true;
    }));
    // Looks the element up on every call, so it reads the position after the move. The cast to
    // ICurveElement lets one lambda serve model lines, reference lines and sketch curves.
    auto start = [&](const ElementId& id) {
        return dynamic_cast<const ICurveElement*>(Doc()->GetElement(id))->GetCurve().GetCurve3d(Doc())->GetStartPoint();
    };
    // A refused case expects the point its element had before. The level line goes to (0, 20, 0)
    // in the second case and must still be there after the third. The last case moves only the
    // sketch plane by 9 and reads the curve, which goes from (0, 7, 0) to (0, 7, 9).
    struct Case {
        const char* name;
        ElementId id;
        Vector3d by;
        bool moves;
        std::function<Vector3d()> where;
        Vector3d expected;
    } cases[] = {
        {"reference plane", plane, {10, 0, 0}, true, [&] { return Get<IReferencePlane>(plane)->GetOrigin(); }, {110, 0, 0}},
        {"line on the level, along it", levelLine, {0, 20, 0}, true, [&] { return start(levelLine); }, {0, 20, 0}},
        {"line on the level, off it", levelLine, {0, 0, 5}, false, [&] { return start(levelLine); }, {0, 20, 0}},
        {"free line", freeLine, {1, 2, 3}, true, [&] { return start(freeLine); }, {1, 2, 3}},
        {"reference line, in its plane", referenceLine, {5, 5, 0}, true, [&] { return start(referenceLine); }, {5, 55, 0}},
        {"reference line, off its plane", referenceLine, {0, 0, 1}, false, [&] { return start(referenceLine); }, {5, 55, 0}},
        {"sketch curve, in its plane", sketchLine, {0, 7, 0}, true, [&] { return start(sketchLine); }, {0, 7, 0}},
        {"sketch curve, off its plane", sketchLine, {0, 0, 7}, false, [&] { return start(sketchLine); }, {0, 7, 0}},
        {"sketch plane takes its curves", sketchPlane, {0, 0, 9}, true, [&] { return start(sketchLine); }, {0, 7, 9}},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, because every accepted move before it has added a step.
        const size_t steps = Doc()->GetUndoStepNames().size();
        std::wstring error;
        EXPECT_EQ(Move({c.id}, c.by, error), c.moves) << c.name << ": " << Text(error);
        // An accepted move adds exactly one step. A refused one adds none, since its transaction
        // is rolled back.
        EXPECT_EQ(Doc()->GetUndoStepNames().size(), steps + (c.moves ? 1 : 0)) << c.name;
        // Only the part of the message shared by the refused kinds is searched for, so the check
        // does not depend on how an element is named in it.
        if (!c.moves) {
            EXPECT_NE(error.find(L"只能在其所在平面内移动"), std::wstring::npos) << c.name << ": " << Text(error);
        }
        // Checked for refusals too: the element must not have moved even when the error is right.
        EXPECT_TRUE(Near(c.where(), c.expected)) << c.name;
    }
}

// Each refusal must name the element and leave both the XML and the undo list as they were.
TEST_F(EditingServicesTest, ViewsTypesAndPinnedElementsAreRefusedByNameAndNothingChanges) {
    const ElementId line = AddLevelLine(Vector2d(0, 0), Vector2d(100, 0));
    // The line gets a name because the expected message for the pinned case quotes it.
    ASSERT_TRUE(InTransaction(Doc(), [&] { return Doc()->GetElementForModify(line)->SetName(L"线"); }));
    // Set through Testing outside a transaction. The centre plane in the cases below needs no such
    // call: it is refused as the sample family provides it.
    Testing::SetElementPinned(Doc()->GetElement(line), true);
    struct Case {
        const char* name;
        std::vector<ElementId> ids;
        std::wstring error;
    } cases[] = {
        {"a view", {f.plan}, L"视图“参照标高”不能移动"},
        {"a type", {f.type}, L"类型“默认”不能移动"},
        {"a pinned line", {line}, L"元素“线”已锁定，不能移动"},
        {"a centre plane of a family", {f.plane}, L"元素“中心(左/右)”已锁定，不能移动"},
        {"a missing element", {ElementId(9999)}, L"元素 9999 不存在"},
    };
    for (const Case& c : cases) {
        // Taken inside the loop, so that a change made by one case is reported under that case's
        // name and not under the next.
        const std::string before = Doc()->GetModelDataXml();
        const size_t steps = Doc()->GetUndoStepNames().size();
        std::wstring error;
        EXPECT_FALSE(Move(c.ids, {10, 0, 0}, error)) << c.name;
        EXPECT_EQ(Text(error), Text(c.error)) << c.name;
        // Comparing the whole model also catches side effects on elements other than the one that
        // was to move.
        EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name;
        EXPECT_EQ(Doc()->GetUndoStepNames().size(), steps) << c.name;
    }
    // With the pin removed the same line moves, which shows that the pin alone caused the refusal
    // above. The move runs along the level, so the plane rule does not interfere.
    Testing::SetElementPinned(Doc()->GetElement(line), false);
    std::wstring error;
    EXPECT_TRUE(Move({line}, {0, 10, 0}, error)) << Text(error);
}

TEST_F(EditingServicesTest, ASnappedLineMovesAlongItsPlanesNotAcrossThemAndUndoRestoresTheModel) {
    const ElementId line = AddSnappedLine();
    ASSERT_TRUE(line.IsValid());
    // Taken after the line and its planes exist, so the undo below has to bring back this state
    // and not an empty family.
    const std::string before = Doc()->GetModelDataXml();
    std::wstring error;
    // The line starts on the plane at x = -600. A move along y slides it along both planes it is
    // snapped to, so the constraints still hold and the solve has nothing to refuse.
    ASSERT_TRUE(Move({line}, {0, 150, 0}, error)) << Text(error);
    const auto* pLine = Get<IModelLine>(line);
    EXPECT_TRUE(Near(pLine->GetCurve().GetCurve3d(Doc())->GetStartPoint(), Vector3d(-600, 150, 0)));
    // Shows that a move is visible in the XML. Without this the checks for unchanged XML would
    // prove nothing.
    EXPECT_NE(Doc()->GetModelDataXml(), before);
    // A single undo has to be enough, because the move and the solve that follows it belong to one
    // transaction.
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), before);

    // Across: the planes would have to leave the centre they are held equal about.
    const size_t steps = Doc()->GetUndoStepNames().size();
    EXPECT_FALSE(Move({line}, {100, 0, 0}, error));
    // The move reports the solver's own text for the result, not a message of the moving service.
    EXPECT_EQ(Text(error), Text(SolverHelper::GetSolveResultString(SolveResult_Inconsistent)));
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
    EXPECT_EQ(Doc()->GetUndoStepNames().size(), steps);
}

// Counts before and after show what came along with the copy, and the id map shows which source
// element each copy stands for.
TEST_F(EditingServicesTest, ACopyOfAFormTakesItsSketchAndTheConstraintsAmongThemNeverThePin) {
    const ElementId form = AddExtrusion();
    ASSERT_TRUE(form.IsValid());
    // Pinned on purpose: a pin must neither stop the copying nor be carried over to the copy.
    Testing::SetElementPinned(Doc()->GetElement(form), true);
    const size_t forms = Doc()->GetElementsOf<FamForm>().size();
    const size_t constraints = Doc()->GetElementsOf<FamConstraint>().size();
    const size_t curves = Doc()->GetElementsOf<FamSketchCurve>().size();
    std::vector<ElementId> copies;
    std::map<ElementId, ElementId> idMap;
    std::wstring error;
    // Source and target are the same document here. The call fills idMap with pairs of source and
    // copy, and copies with the results for the requested ids.
    ASSERT_TRUE(InTransaction(Doc(), [&] { return ElementCopyUtils::CopyElements(Doc(), {form}, Doc(), idMap, copies, &error); }))
        << Text(error);
    // Only the requested form is listed. The sketch that was copied along with it is found through
    // idMap.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Doc()->GetElementsOf<FamForm>().size(), forms + 1);
    // Doubling is right only while every constraint in the document belongs to the copied sketch.
    // A further constraint in the sample family would not be copied and would break this count,
    // and the same goes for the curves below.
    EXPECT_EQ(Doc()->GetElementsOf<FamConstraint>().size(), constraints * 2);
    EXPECT_EQ(Doc()->GetElementsOf<FamSketchCurve>().size(), curves * 2);
    const auto* pCopy = Get<FamExtrusion>(copies[0]);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_FALSE(ConstraintUtility::ElementIsPinned(pCopy));
    // AddExtrusion builds the form from a single sketch, so the front entry is the whole list.
    const ElementId sketch = pCopy->GetSketchIds().front();
    EXPECT_NE(sketch, Get<FamExtrusion>(form)->GetSketchIds().front());
    EXPECT_EQ(idMap[Get<FamExtrusion>(form)->GetSketchIds().front()], sketch);
    // The copied constraint ties the copied sides of the copied sketch.
    for (const FamConstraint* pConstraint : Doc()->GetElementsOf<FamConstraint>()) {
        // Skips the constraint of the original sketch, whose references rightly point at the
        // original sides.
        if (pConstraint->GetSketchId() != sketch) continue;
        // A reference that had been copied without remapping would still name an original side,
        // and that side reports the original sketch.
        for (const IGraphicsNodeReference* pReference : pConstraint->GetReferenceObjects())
            EXPECT_EQ(Get<FamSketchCurve>(pReference->GetElementId())->GetSketchId(), sketch);
    }
    // Moving the copy leaves the original.
    const Vector3d original = Get<FamSketchPlane>(Get<FamSketch>(Get<FamExtrusion>(form)->GetSketchIds().front())->GetSketchPlaneId())
                                  ->GetPlane()
                                  .GetOrigin();
    // The original is unpinned before the copy moves, so that its staying in place is not owed to
    // the pin.
    Testing::SetElementPinned(Doc()->GetElement(form), false);
    // Only the copied form is passed. Its sketch plane has to follow, as the next check reads the
    // plane's origin and expects it shifted by 1000 along x.
    ASSERT_TRUE(Move(copies, {1000, 0, 0}, error)) << Text(error);
    EXPECT_TRUE(Near(Get<FamSketchPlane>(Get<FamSketch>(sketch)->GetSketchPlaneId())->GetPlane().GetOrigin(),
                     original + Vector3d(1000, 0, 0)));
    EXPECT_TRUE(Near(Get<FamSketchPlane>(Get<FamSketch>(Get<FamExtrusion>(form)->GetSketchIds().front())->GetSketchPlaneId())
                         ->GetPlane()
                         .GetOrigin(),
                     original));
}

// A constraint is copied only when what it ties is copied too. Here the planes stay outside the
// copied set, so their constraints to the line stay behind.
TEST_F(EditingServicesTest, ALineSnappedToPlanesIsCopiedWithoutTheConstraintsToThem) {
    const ElementId line = AddSnappedLine();
    ASSERT_TRUE(line.IsValid());
    const size_t constraints = Doc()->GetElementsOf<FamConstraint>().size();
    std::vector<ElementId> copies;
    std::map<ElementId, ElementId> idMap;
    std::wstring error;
    ASSERT_TRUE(InTransaction(Doc(), [&] { return ElementCopyUtils::CopyElements(Doc(), {line}, Doc(), idMap, copies, &error); }));
    // The count is unchanged, whereas it doubled for the extrusion, whose constraint lay wholly
    // within the copied sketch.
    EXPECT_EQ(Doc()->GetElementsOf<FamConstraint>().size(), constraints);
    // The copy stays on the level it was drawn on and moves across freely.
    EXPECT_EQ(Get<IModelLine>(copies[0])->GetCurve().GetPlaneId(), f.level);
    // The same step across the planes is refused as inconsistent for the snapped line itself. Its
    // success here shows that nothing ties the copy to them.
    ASSERT_TRUE(Move(copies, {100, 0, 0}, error)) << Text(error);
    // Views and types make no copy.
    EXPECT_FALSE(InTransaction(Doc(), [&] { return ElementCopyUtils::CopyElements(Doc(), {f.plan}, Doc(), idMap, copies, &error); }));
    EXPECT_EQ(Text(error), Text(L"视图“参照标高”不能复制"));
}

TEST_F(EditingServicesTest, ACopyIntoAnotherDocumentNeedsWhatItLiesOnInTheIdMap) {
    const ElementId line = AddLevelLine(Vector2d(0, 0), Vector2d(100, 0));
    // A second family built in the same way has a level of its own, with which the line's level
    // can be paired.
    fixtures::SampleFamily other = fixtures::CreateSampleFamily(L"other");
    std::map<ElementId, ElementId> idMap;
    std::vector<ElementId> copies;
    std::wstring error;
    const std::string before = other.pDocument->GetModelDataXml();
    // The transaction is opened on the target, since that is the document in which the elements
    // are created. The source is only read.
    EXPECT_FALSE(InTransaction(other.pDocument, [&] {
        return ElementCopyUtils::CopyElements(Doc(), {line}, other.pDocument, idMap, copies, &error);
    }));
    // The line was given no name, so the message identifies it by kind and id: an id of 42 would
    // give "ModelLine 42" followed by the reason.
    EXPECT_EQ(Text(error), Text(L"ModelLine " + std::to_wstring(line.AsInt64()) + L"所依附的元素不在目标文档中"));
    EXPECT_EQ(other.pDocument->GetModelDataXml(), before);
    // With the level mapped onto the other family's, the copy lies on it.
    idMap = {{f.level, other.level}};
    ASSERT_TRUE(InTransaction(other.pDocument, [&] {
        return ElementCopyUtils::CopyElements(Doc(), {line}, other.pDocument, idMap, copies, &error);
    }));
    // The ids in copies belong to the target document and must be looked up there, not through
    // Doc().
    EXPECT_EQ(other.pDocument->GetElement(copies[0])->QueryObject<IModelLine>()->GetCurve().GetPlaneId(), other.level);
}

// Works in a project instead of the sample family, so it goes through InTransaction with that
// project; Move and Get are bound to the family's document.
TEST_F(EditingServicesTest, AWallCopyKeepsItsFamilyTypeAndLevelAndAMovedLevelGoesUpOnly) {
    IDocument* pProject = ProjectUtils::CreateProjectDocument(L"p");
    ASSERT_NE(pProject, nullptr);
    const ElementId level = pProject->GetFirstElementOf<Level_Deprecated>()->GetElementId();
    ElementId wall;
    ASSERT_TRUE(InTransaction(pProject, [&] {
        wall = ProjectUtils::CreateWall(pProject, level, Vector2d(0, 0), Vector2d(4000, 0), 200, 3000, nullptr)->GetElementId();
        return true;
    }));
    std::map<ElementId, ElementId> idMap;
    std::vector<ElementId> copies;
    std::wstring error;
    // Copy and move share one transaction. The move runs only if the copy succeeded, by which time
    // copies is filled, and a failure of either rolls both back.
    ASSERT_TRUE(InTransaction(pProject, [&] {
        return ElementCopyUtils::CopyElements(pProject, {wall}, pProject, idMap, copies, &error) &&
               MoveUtils::MoveElements(pProject, copies, {0, 2000, 0}, &error);
    })) << Text(error);
    const IInstance* pOriginal = pProject->GetElement(wall)->QueryObject<IInstance>();
    const IInstance* pCopy = pProject->GetElement(copies[0])->QueryObject<IInstance>();
    EXPECT_EQ(pCopy->GetFamilyId(), pOriginal->GetFamilyId());
    EXPECT_EQ(pCopy->GetInstanceTypeId(), pOriginal->GetInstanceTypeId());
    EXPECT_EQ(ProjectUtils::GetWallLevelId(pCopy), level);
    // Compared relative to the original's position, so the test need not know which point of a
    // wall GetPosition reports.
    EXPECT_TRUE(Near(pCopy->GetPosition(), pOriginal->GetPosition() + Vector3d(0, 2000, 0)));

    // Declared outside the lambda because it is assigned inside the transaction. A null result
    // makes the lambda answer false and the transaction roll back.
    Level_Deprecated* pLevel = nullptr;
    ASSERT_TRUE(InTransaction(pProject, [&] {
        pLevel = ProjectUtils::CreateLevel(pProject, L"标高 2", 3000, &error);
        return pLevel != nullptr;
    }));
    const ElementId level2 = pLevel->GetElementId();
    size_t plans = 0;
    // Creating the level must also make one plan view that lies on it and carries its name, no
    // more and no fewer.
    for (const IModelView* pView : pProject->GetModelViews())
        if (pView->GetLevelId() == level2 && pView->GetName() == L"标高 2") ++plans;
    EXPECT_EQ(plans, 1u);
    // The move has a part of 500 along x and 1000 upwards. Only the upward part changes the
    // height, from 3000 to 4000.
    ASSERT_TRUE(InTransaction(pProject, [&] { return MoveUtils::MoveElements(pProject, {level2}, {500, 0, 1000}, &error); }));
    EXPECT_EQ(pProject->GetElement(level2)->QueryObject<Level_Deprecated>()->GetLevelHeight(), 4000);
}

// Replays short journals and compares the line at which each stops and what it prints.
TEST_F(EditingServicesTest, JournalLevelsNotificationsAndTheUiGeneration) {
    struct Case {
        const char* name;
        std::wstring journal;
        int failedLine;
        std::string out;
    } cases[] = {
        {"a level with its plan, one step",
         L"new-project p\nlevel \"标高 2\" 3000\nlevel \"标高 2\" 6000\nprint views\nprint undo\n", 0,
         "view: 标高 1 [PlanViewType] (current)\nview: 三维 [View3DViewType]\nview: 标高 2 [PlanViewType]\n"
         "view: 标高 2 [PlanViewType]\nundo: 创建标高, 创建标高\nredo: none\n"},
        {"a level needs a project", L"level a 1\n", 1, ""},
        {"a level needs a number", L"new-project p\nlevel a x\n", 2, ""},
        {"notifications printed and expected",
         L"print notifications\nexpect-notification 甲\n", 2, "notifications: none\n"},
        {"the UI generation", L"ui classic\nui new\nui old\n", 3, ""},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind. The case that needs a project would otherwise
        // find the one opened by the case before it, and its level command would not fail.
        Testing::ResetHostState();
        const fixtures::Replay replay = fixtures::PlayJournal(c.journal, Path(L""));
        EXPECT_EQ(replay.failedLine, c.failedLine) << c.name << ": " << replay.error;
        // The output is compared only for journals that ran to the end.
        if (c.failedLine == 0) {
            EXPECT_EQ(replay.out, c.out) << c.name;
        }
    }
    Testing::ResetHostState();
    // The two notifications are posted through different utilities but must land in one list,
    // which the replay below prints in the order of posting.
    NotificationUtils::PostNotification(1, L"甲", {});
    UiNotificationUtils::PostNotification(2, L"乙", {});
    // The expected notification is the second one posted, and both are still printed afterwards,
    // so expecting one does not remove it from the list.
    const fixtures::Replay replay = fixtures::PlayJournal(L"expect-notification 乙\nprint notifications\nui classic\n", L"");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(replay.out, "notification 1: 甲\nnotification 2: 乙\n");
    // The last journal command, "ui classic", must leave the flag off.
    EXPECT_FALSE(ryx::RyxMainWindow::ryxEnabled());
}

TEST_F(EditingServicesTest, RotationsTurnEachKindAboutTheAxisAndKeepCurvesOnTheirPlanes) {
    ElementId plane, line, sketchPlane;
    ASSERT_TRUE(InTransaction(Doc(), [&] {
        plane = fixtures::AddPlaneAt(Doc(), L"p", Vector3d(1, 0, 0), 100)->GetElementId();
        line = IModelLine::Create(Doc(), f.level, ILine2d::Create(Vector2d(100, 0), Vector2d(200, 0)), 0)->GetElementId();
        // This plane lies on the axis and its origin stays put under the rotation, so the turn is
        // checked on its X direction instead.
        sketchPlane = FamSketchPlane::Create(Doc(), Coordinate3d())->GetElementId();
        return true;
    }));
    const double quarter = Constants::MATH_PI / 2;
    std::wstring error;
    // All three kinds are turned in one call about the z axis through the origin. A quarter turn
    // takes (x, y) to (-y, x), so the plane's origin (100, 0) goes to (0, 100) and the line's end
    // (200, 0) to (0, 200).
    ASSERT_TRUE(InTransaction(Doc(), [&] {
        return RotateUtils::RotateElements(Doc(), {plane, line, sketchPlane}, Vector3d(), Vector3d(0, 0, 1), quarter, &error);
    })) << Text(error);
    EXPECT_TRUE(Near(Get<IReferencePlane>(plane)->GetOrigin(), Vector3d(0, 100, 0)));
    EXPECT_TRUE(Near(Get<IReferencePlane>(plane)->GetNormal(), Vector3d(0, 1, 0)));
    const auto* pLine = Get<IModelLine>(line);
    // The axis is normal to the level, so the turned line still lies on it and keeps its plane id.
    EXPECT_EQ(pLine->GetCurve().GetPlaneId(), f.level);
    EXPECT_TRUE(Near(pLine->GetCurve().GetCurve3d(Doc())->GetEndPoint(), Vector3d(0, 200, 0)));
    EXPECT_TRUE(Near(Get<FamSketchPlane>(sketchPlane)->GetPlane().GetX(), Vector3d(0, 1, 0)));
    // An axis lying in the line's plane would take it off the plane: refused, nothing changed.
    const std::string before = Doc()->GetModelDataXml();
    EXPECT_FALSE(InTransaction(Doc(), [&] {
        return RotateUtils::RotateElements(Doc(), {line}, Vector3d(), Vector3d(1, 0, 0), quarter, &error);
    }));
    // A rotation that leaves the plane is refused with the same wording as a move that does.
    EXPECT_NE(error.find(L"只能在其所在平面内移动"), std::wstring::npos) << Text(error);
    EXPECT_FALSE(InTransaction(Doc(), [&] {
        return RotateUtils::RotateElements(Doc(), {f.plane}, Vector3d(), Vector3d(0, 0, 1), quarter, &error);
    }));
    // The pin message, by contrast, names the rotation and not a move.
    EXPECT_EQ(Text(error), Text(L"元素“中心(左/右)”已锁定，不能旋转"));
    // One snapshot covers both refusals, as neither may change anything.
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
}

// Deletion is all or nothing: one pinned element among those requested keeps the others as well.
TEST_F(EditingServicesTest, DeletionsTakeWhatGoesWithEachAndAPinRefusesTheWholeCall) {
    const ElementId form = AddExtrusion();
    const ElementId line = AddLevelLine(Vector2d(0, 0), Vector2d(100, 0));
    const std::string before = Doc()->GetModelDataXml();
    // Only the line is pinned. The snapshot above was taken before this, so the later comparison
    // relies on the pin not showing in the XML.
    Testing::SetElementPinned(Doc()->GetElement(line), true);
    std::vector<std::wstring> failures;
    OwnerPtr<IElementDeletionContext> opContext = IElementDeletionContext::CreateElementDeletionContext(Doc(), {form, line}, {}, {});
    EXPECT_FALSE(InTransaction(Doc(), [&] { return DeleteUtils::DeleteElements(Doc(), opContext.get(), {form, line}, failures); }));
    // One entry for two requested elements: the form could have been deleted and is not reported.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
    Testing::SetElementPinned(Doc()->GetElement(line), false);
    // Emptied so that the second attempt does not start with the entry from the first. The
    // deletion context is used again as it is.
    failures.clear();
    ASSERT_TRUE(InTransaction(Doc(), [&] { return DeleteUtils::DeleteElements(Doc(), opContext.get(), {form, line}, failures); }));
    // The form's sketch, its plane, curves and constraints go with it.
    for (const wchar_t* kind : {L"FamExtrusion", L"FamSketch", L"FamSketchPlane", L"Fam2DSketchLine", L"FamConstraint"})
        EXPECT_TRUE(Doc()->GetElementsByKind(kind).empty()) << Text(kind);
    EXPECT_EQ(Doc()->GetElement(line), nullptr);
    // One undo brings back the form with everything deleted along with it, and the line too. The
    // line returns under its old id, which the deletion further down depends on.
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
    // One element through DocUtil; a view that is the document's last of its kind stays as the document says.
    std::wstring error;
    EXPECT_TRUE(InTransaction(Doc(), [&] { return DocUtil::DeleteElement(Doc(), line, &error); })) << Text(error);
    EXPECT_FALSE(InTransaction(Doc(), [&] { return DocUtil::DeleteElement(Doc(), ElementId(9999), &error); }));
    EXPECT_EQ(Text(error), Text(L"元素 9999 不存在"));
}

TEST_F(EditingServicesTest, AChildsFinishStatusReachesItsParentAndACoincidentLineAsksItsCallback) {
    // Ends with its child, keeping the status the child handed back.
    struct Parent : ActionBase {
        // The status variable belongs to the test. It is written through this pointer when the
        // child ends, so the parent must end within the loop pass that created it.
        explicit Parent(int* pStatus) : m_pStatus(pStatus) {}
        void InitAction(IUiView*) override {}
        using ActionBase::OnChildActionFinished;
        // The override would hide the base class's other overloads of this name; the using
        // declaration above keeps them visible.
        void OnChildActionFinished(IUiView*, const ActionOutput& output) override {
            *m_pStatus = output.finishStatus;
            // The parent ends together with its child, so that no action is left running when the
            // next pass starts its own.
            MarkFinishStatus(AFS_Finished);
        }
        int* m_pStatus;
    };
    Testing::ViewFixture v = Testing::CreateDocumentWithView(L"d", L"QDVI_BaseLevel", ModelViewKind_Plan, L"plan");
    // The replayed points carry no view of their own, so the view that is to receive them is made
    // active first.
    IUiDocumentViewManager::Get()->ActivateUiView(v.pUiView);
    // Runs the same two clicks with both answers of the callback: false drops the coincident line,
    // true keeps it.
    for (const bool keep : {false, true}) {
        int status = -1;
        OwnerPtr<Parent> opParent = NewOwnerPtr<Parent>(&status);
        // Kept because ownership moves to the manager on the next line, while the parent is still
        // needed to start the child.
        Parent* pParent = opParent.get();
        ASSERT_TRUE(ActionManager::StartAction(OwnerPtr<IAction>(std::move(opParent))));
        OwnerPtr<ActionDrawStraightElement> opDraw = NewOwnerPtr<ActionDrawStraightElement>();
        int asked = 0, finished = 0;
        opDraw->SetDrawLineMode(DLM_Single);
        // The comma expression counts the call and then answers keep.
        opDraw->SetDefineCoincideBehaviorCallback([&](IUiView*) { return ++asked, keep; });
        // Answers an invalid id, as no element is created here. Only the number of calls matters.
        opDraw->SetOnLineFinishedCallback([&](IUiView*, const Vector3d&, const Vector3d&, const ISnap*, const ISnap*) {
            ++finished;
            return ElementId::InvalidID;
        });
        pParent->StartChildAction(OwnerPtr<IAction>(std::move(opDraw)));
        // Both clicks hit the same point, so the line would have no length. That is the case in
        // which the drawing action asks its callback.
        const fixtures::Replay replay = fixtures::PlayJournal(L"point 5 5 0\npoint 5 5 0\n", L"");
        EXPECT_EQ(replay.failedLine, 0) << replay.error;
        EXPECT_EQ(asked, 1) << keep;
        EXPECT_EQ(finished, keep ? 1 : 0) << keep;
        // The parent receives the finished status for both answers, so dropping the coincident
        // line still ends the child normally and not as a cancellation.
        EXPECT_EQ(status, AFS_Finished) << keep;
    }
}

}  // namespace
