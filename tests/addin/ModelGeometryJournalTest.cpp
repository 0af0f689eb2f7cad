// Model geometry as a journal sees it: "print elements" lists every element but the views with
// its geometry, and a journal point snaps as a click does.
#include "ViewToolFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/ReferenceElements.h"
#include "vexa/SnapSettings.h"

using namespace vexa;

namespace {

// Adds upright reference planes to the document and plan of the base fixture. The tests build
// their elements in one transaction, commit it and then replay a short journal whose output is
// compared as text.
class ModelGeometryJournalTest : public ViewToolTest {
protected:
    // Adds a plane through (x,0,0) that faces along X, with its direction along Y at right angles
    // to the normal. The document takes ownership, so only the id is handed back. The callers have
    // a transaction open around it.
    ElementId AddPlane(const std::wstring& name, double x) {
        OwnerPtr<IReferencePlane> op = NewOwnerPtr<IReferencePlane>();
        op->SetName(name);
        op->SetOrigin(Vector3d(x, 0, 0));
        op->SetNormal(Vector3d(1, 0, 0));
        op->SetDirection(Vector3d(0, 1, 0));
        return m_pDoc->AddElementOf(std::move(op))->GetElementId();
    }
};

TEST_F(ModelGeometryJournalTest, PrintElementsGivesEachElementsGeometry) {
    // One transaction spans all the elements. It is committed before the replay, so the journal
    // prints finished elements.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"geometry");
    const ElementId left = AddPlane(L"左", -450);  // 3
    AddPlane(L"右", 450);                          // 4
    // The line runs from one reference plane to the other, so its start already lies on the left
    // plane that it is aligned to below.
    IModelLine* pLine = IModelLine::Create(m_pDoc, m_pPlan->GetWorkPlaneId(),
                                           ILine2d::Create(Vector2d(-450, 0), Vector2d(450, 0)), 0);  // 5
    // The points are start, end and one in between. All three are 100 from the origin, hence the
    // printed centre (0, 0, 0) and radius 100. No work plane is passed, and the arc is printed as
    // free.
    IModelLine::Create(m_pDoc, IArc3d::Create(Vector3d(0, 0, 100), Vector3d(0, 0, -100), Vector3d(100, 0, 0)), 0);  // 6
    // Names the start point of the line and not the line as a whole. The constraint prints it with
    // a path and a point kind, while the plane is printed as a bare id.
    OwnerPtr<IGraphicsNodeReference> opEnd = IGraphicsNodeReference::Create(
        pLine->GetElementId(), GraphicsNodeIdPath{IModelLine::GetGraphicsNodeId()}, GNRT_StartPoint);
    OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(left);
    tfam::ConstraintUtility::AddGeometryConstraint(m_pDoc, tfam::ECT_Alignment, opEnd.get(), opPlane.get(), ElementId(),
                                                   ElementId(), Coordinate3d());  // 7
    // Makes the plan's work plane follow the left plane, which is why it is printed with that
    // plane's origin and normal.
    ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(m_pPlan, left);               // 8
    tfam::FamSketchPlane* pSketchPlane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d(), m_pLevel->GetElementId());
    const ElementId sketchPlane = pSketchPlane->GetElementId();                    // 9
    const ElementId sketch = tfam::FamSketch::Create(m_pDoc, sketchPlane)->GetElementId();  // 10
    // Each line starts where the one before ended, and the third returns to (0,0,0). This makes
    // the sketch print as closed; moving a single end would break the loop.
    tfam::Fam2DSketchLine::Create(m_pDoc, sketch, sketchPlane, {0, 0, 0}, {10, 0, 0}, 0);   // 11
    tfam::Fam2DSketchLine::Create(m_pDoc, sketch, sketchPlane, {10, 0, 0}, {0, 10, 0}, 0);  // 12
    tfam::Fam2DSketchLine::Create(m_pDoc, sketch, sketchPlane, {0, 10, 0}, {0, 0, 0}, 0);   // 13
    op->Commit();

    const fixtures::Replay replay = fixtures::PlayJournal(L"print elements\n", L".");
    // A failed line of 0 means that the journal ran to its end. The error text is shown only when
    // the check fails.
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    // The ids are part of the text, so the order of creation above matters: a new element in
    // between shifts each later id and the references to it. Id 3 is the view, which is left out
    // of the list but is still named by its work plane.
    EXPECT_EQ(replay.out,
              "element 1 FamilySettings \"\"\n"
              "element 2 Level \"标高 1\": elevation 0\n"
              "element 4 ReferencePlane \"左\": origin (-450, 0, 0) normal (1, 0, 0) type 0\n"
              "element 5 ReferencePlane \"右\": origin (450, 0, 0) normal (1, 0, 0) type 0\n"
              "element 6 ModelLine \"\": line (-450, 0, 0) (450, 0, 0) on 3\n"
              "element 7 ModelLine \"\": arc (0, 0, 100) (0, 0, -100) centre (0, 0, 0) radius 100 free\n"
              "element 8 FamConstraint \"\": type 20 6/1:1 4\n"
              "element 9 WorkPlane \"\": origin (-450, 0, 0) normal (1, 0, 0) of view 3 following 4\n"
              "element 10 FamSketchPlane \"\": origin (0, 0, 0) normal (0, 0, 1)\n"
              "element 11 FamSketch \"\": plane 10 loops 7 [12 13 14] closed\n"
              "element 12 Fam2DSketchLine \"\": line (0, 0, 0) (10, 0, 0) on 10 sketch 11\n"
              "element 13 Fam2DSketchLine \"\": line (10, 0, 0) (0, 10, 0) on 10 sketch 11\n"
              "element 14 Fam2DSketchLine \"\": line (0, 10, 0) (0, 0, 0) on 10 sketch 11\n");
}

TEST_F(ModelGeometryJournalTest, PrintElementsGivesPathsAndTheOtherCurveKinds) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"path");
    tfam::FamPath3d* pPath = tfam::FamPath3d::Create(m_pDoc);  // 4
    pPath->SetName(L"路径");
    const ElementId path = pPath->GetElementId();
    // The line ends at (0,0,300), where the arc begins. The arc is given by its centre (100,0,300)
    // and two ends, both 100 away from it, which is the printed radius.
    tfam::Fam3DSketchLine::Create(m_pDoc, path, {0, 0, 0}, {0, 0, 300}, 0);                              // 5
    tfam::Fam3DSketchArc::Create(m_pDoc, path, {100, 0, 300}, {0, 0, 300}, {100, 0, 400}, true, 0);      // 6
    // A second path without curves covers the empty list, printed as [].
    tfam::FamPath3d::Create(m_pDoc);                                                                     // 7
    const ElementId plane = tfam::FamSketchPlane::Create(m_pDoc, Coordinate3d())->GetElementId();        // 8
    const ElementId sketch = tfam::FamSketch::Create(m_pDoc, plane)->GetElementId();                     // 9
    // Half an ellipse, from angle 0 to pi: with the radius 50 along X it goes from (50,0,0) to
    // (-50,0,0).
    tfam::Fam2DSketchEllipse::Create(m_pDoc, sketch, plane, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 50, 20, 0,
                                     Constants::MATH_PI, true, 0);                                        // 10
    // Three control points of degree 2 need 3 + 2 + 1 = 6 knots. The knots repeat three times at
    // each end, so the curve starts at the first control point and stops at the last. Those are
    // the ends of the half ellipse, which closes the loop.
    tfam::Fam2DSketchNurbs::CreateByControlPoints(m_pDoc, sketch, plane, 2, {{-50, 0, 0}, {0, -40, 0}, {50, 0, 0}},
                                                  {1, 1, 1}, {0, 0, 0, 1, 1, 1}, 0);                    // 11
    op->Commit();

    const fixtures::Replay replay = fixtures::PlayJournal(L"print elements\n", L".");
    EXPECT_EQ(replay.failedLine, 0) << replay.error;
    // The path lists its curves in the order they were added, and each curve names its path or
    // sketch in turn, so both directions of the link are checked.
    EXPECT_EQ(replay.out,
              "element 1 FamilySettings \"\"\n"
              "element 2 Level \"标高 1\": elevation 0\n"
              "element 4 FamPath3d \"路径\": curves [5 6]\n"
              "element 5 Fam3DSketchLine \"\": line (0, 0, 0) (0, 0, 300) free path 4\n"
              "element 6 Fam3DSketchArc \"\": arc (0, 0, 300) (100, 0, 400) centre (100, 0, 300) radius 100 free path 4\n"
              "element 7 FamPath3d \"\": curves []\n"
              "element 8 FamSketchPlane \"\": origin (0, 0, 0) normal (0, 0, 1)\n"
              "element 9 FamSketch \"\": plane 8 loops 7 [10 11] closed\n"
              "element 10 Fam2DSketchEllipse \"\": ellipse (50, 0, 0) (-50, 0, 0) centre (0, 0, 0) radii 50 20 on 8 sketch 9\n"
              "element 11 Fam2DSketchNurbs \"\": nurbs (-50, 0, 0) (50, 0, 0) degree 2 points 3 on 8 sketch 9\n");
}

TEST_F(ModelGeometryJournalTest, AJournalPointSnapsAsAClickDoes) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"planes");
    // The planes at -450 and 450 are what the journal's points can snap to.
    AddPlane(L"左", -450);
    AddPlane(L"右", 450);
    op->Commit();
    struct Case {
        const char* name;
        bool snapping;
        const char* line;    // the rubber band
        const char* length;  // the temporary dimension's text
    };
    // The points are 10 and 5 away from the planes. Snapped, X moves to -450 and 450 while Y
    // stays, and the root of 900² + 30² gives 900.5. Without snapping the span is 885, and the
    // root of 885² + 30² gives 885.51.
    const Case cases[] = {
        {"snapping on", true, "\nline (-450, 0, 0) (450, 30, 0)\n", "text \"900.5\""},
        {"snapping off", false, "\nline (-440, 0, 0) (445, 30, 0)\n", "text \"885.51\""},
    };
    for (const Case& c : cases) {
        // The snap settings are global and outlast a case, so each case starts from the defaults
        // and then sets its own switch.
        ISnapSettings::GetGlobalSnapSettings()->RestoreDefaults();
        ISnapSettings::GetGlobalSnapSettings()->SetSnapDisabled(!c.snapping);
        // The preview is printed while the second point is still open, after the move and before
        // the Escape keys.
        const fixtures::Replay replay = fixtures::PlayJournal(L"command zmMeasureLengthCmd\n"
                                                              L"point -440 0 0\n"
                                                              L"move 445 30 0\n"
                                                              L"print preview\n"
                                                              L"key Escape\n"
                                                              L"key Escape\n",
                                                              L".");
        EXPECT_EQ(replay.failedLine, 0) << c.name << ": " << replay.error;
        // The expected line begins and ends with a line break, so it must match a whole line of
        // the output and not part of a longer one.
        EXPECT_NE(replay.out.find(c.line), std::string::npos) << c.name << ": " << replay.out;
        EXPECT_NE(replay.out.find(c.length), std::string::npos) << c.name << ": " << replay.out;
    }
}

}  // namespace
