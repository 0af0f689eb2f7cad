// The constraint solver over the parametric fixture: labels and equalities move planes, lines
// follow, formulas follow across types, conflicts move nothing, implied constraints are no
// conflict, undo and reopening keep it all.
#include <gtest/gtest.h>

#include "common/HostFolderTest.h"
#include "common/SolverFixture.h"
#include "tfam/Solver.h"
#include "vexa/DocumentManager.h"

using namespace vexa;
using tfam::FamFamilyManager;
using tfam::SolverHelper;

namespace {

// The fixture builds a family whose planes are driven by a width and by a depth that is half of
// it, plus a model line snapped between the left and right planes. It starts at a width of 1200,
// with those planes at x = -600 and 600. Tests change a parameter, call the solver inside the open
// transaction and then read positions, the solve report or the whole model as XML. Positions are
// looked up by id through m_pDocument, so they follow the document when a test reopens it.
class SolverTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        m_pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"f", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"create");
        m_level = fixtures::Add<Level_Deprecated>(m_pDocument, L"参照标高")->GetElementId();
        m_f = fixtures::AddParametricFixture(m_pDocument);
        m_line = fixtures::AddSnappedLine(m_pDocument, m_f, m_level)->GetElementId();
        // A fatal failure in SetUp() keeps GoogleTest from running the test body, so no test works
        // on a half-built family.
        ASSERT_TRUE(op->Commit());
    }
    FamFamilyManager* Manager() const { return FamFamilyManager::GetFamilyManagerFW(m_pDocument); }
    // The cast is unchecked, so the id has to be that of a reference plane. The lookup is repeated
    // on each call and thus shows the position after the latest solve.
    double X(const ElementId& id) const { return static_cast<IReferencePlane*>(m_pDocument->GetElement(id))->GetOrigin().X(); }
    double Y(const ElementId& id) const { return static_cast<IReferencePlane*>(m_pDocument->GetElement(id))->GetOrigin().Y(); }
    // The x values alone are enough, because the line's ends sit on the left and right planes and
    // those move along x.
    std::pair<double, double> LineEnds() const {
        OwnerPtr<ICurve3d> op = static_cast<IModelLine*>(m_pDocument->GetElement(m_line))->GetCurve3d();
        return {op->GetStartPoint().X(), op->GetEndPoint().X()};
    }
    // Sets the width in a transaction, solves and commits on success; the solve's code.
    int SetWidth(double width) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"width");
        EXPECT_TRUE(Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), width));
        // The value is set first and solved in the same transaction, so one undo step later takes
        // back the width together with the geometry it moved.
        const int code = SolverHelper::SolveDocument(m_pDocument);
        // On failure the rollback also removes the new width; otherwise the parameter would
        // disagree with planes that did not move.
        if (code == 0) op->Commit();
        else op->Rollback();
        return code;
    }
    // A chain over the line's two ends, locked at its present length.
    void LockLineLength() {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"lock");
        // Each reference names the line, the node of one of its ends and the kind of point, so the
        // dimension measures the line itself and not the planes it is snapped to.
        auto* pDimension = tfam::FamMultiDistanceDimension::CreateOnReferences(
            m_pDocument, {{m_line, {ElementCurve::StartNodeId}, GNRT_StartPoint}, {m_line, {ElementCurve::EndNodeId}, GNRT_EndPoint}});
        ASSERT_NE(pDimension, nullptr);
        // Locking holds the length the segment has at this moment, which is 1200 when called on
        // the fresh fixture. No parameter drives it.
        ASSERT_TRUE(pDimension->GetSegments()[0]->SetIsLocked(true));
        m_lock = pDimension->GetSegments()[0]->GetElementId();
        ASSERT_TRUE(op->Commit());
    }

    IDocument* m_pDocument = nullptr;
    ElementId m_level, m_line, m_lock;
    fixtures::ParametricFamily m_f;
};

TEST_F(SolverTest, TheWidthMovesThePlanesAboutTheCentreAndTheLineStretches) {
    struct Case {
        double width;
        double left, right, front, back;
    };
    // For 1500 the planes go to half the width, -750 and 750, and the depth 1500 / 2 = 750 puts
    // front and back at -375 and 375. The cases run on from each other in one document, so they
    // cover growing, shrinking and returning to the first width.
    const Case cases[] = {{1500, -750, 750, -375, 375}, {900, -450, 450, -225, 225}, {1200, -600, 600, -300, 300}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width);
        ASSERT_EQ(SetWidth(c.width), 0) << name;
        EXPECT_NEAR(X(m_f.left), c.left, 1e-6) << name;
        EXPECT_NEAR(X(m_f.right), c.right, 1e-6) << name;
        // The tolerance is far tighter than for the solved planes, as this one is an anchor and
        // must not drift even by the solver's rounding.
        EXPECT_NEAR(X(m_f.centreLR), 0, 1e-12) << name << ": the centre plane is fixed";
        EXPECT_NEAR(Y(m_f.front), c.front, 1e-6) << name << ": the depth follows its formula";
        EXPECT_NEAR(Y(m_f.back), c.back, 1e-6) << name;
        EXPECT_NEAR(LineEnds().first, c.left, 1e-6) << name << ": the snapped line stretches";
        EXPECT_NEAR(LineEnds().second, c.right, 1e-6) << name;
        const tfam::SolveReport* pReport = SolverHelper::GetLastSolveReport(m_pDocument);
        ASSERT_NE(pReport, nullptr);
        EXPECT_TRUE(pReport->violated.empty()) << name;
    }
}

TEST_F(SolverTest, UndoPutsValuesAndGeometryBack) {
    // The XML is compared as a whole, so undo has to restore the parameter, the formula's result,
    // the planes and the line, not just the planes checked by number.
    const std::string before = m_pDocument->GetModelDataXml();
    ASSERT_EQ(SetWidth(1500), 0);
    EXPECT_NE(m_pDocument->GetModelDataXml(), before);
    ASSERT_TRUE(m_pDocument->Undo());
    EXPECT_EQ(m_pDocument->GetModelDataXml(), before);
    EXPECT_NEAR(X(m_f.right), 600, 1e-9);
    ASSERT_TRUE(m_pDocument->Redo());
    // Redo brings back the solved position without another call to the solver.
    EXPECT_NEAR(X(m_f.right), 750, 1e-6);
}

TEST_F(SolverTest, ALockedLineLengthRefusesANewWidthAndMovesNothing) {
    LockLineLength();
    // Two snapshots are needed. This one is what the rollback must restore; the later one already
    // holds the new width, so comparing with it shows what the solve alone changed.
    const std::string before = m_pDocument->GetModelDataXml();
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"width");
    Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), 1500);
    const std::string withValue = m_pDocument->GetModelDataXml();
    // The label asks for 1500 between the planes, while the locked line between the same planes
    // asks for 1200, so no position satisfies both.
    const int code = SolverHelper::SolveDocument(m_pDocument);
    EXPECT_EQ(code, tfam::SolveResult_Inconsistent);
    EXPECT_EQ(SolverHelper::GetSolveResultString(code), L"约束冲突或过约束");
    EXPECT_EQ(m_pDocument->GetModelDataXml(), withValue) << "a failed solve moves nothing";
    const tfam::SolveReport* pReport = SolverHelper::GetLastSolveReport(m_pDocument);
    ASSERT_NE(pReport, nullptr);
    // After a failure the report names the constraints that could not be met, and its list of
    // moved elements stays empty.
    EXPECT_FALSE(pReport->violated.empty());
    EXPECT_TRUE(pReport->moved.empty());
    op->Rollback();
    EXPECT_EQ(m_pDocument->GetModelDataXml(), before);
    // The width it was locked at still solves.
    EXPECT_EQ(SetWidth(1200), 0);
}

TEST_F(SolverTest, AnImpliedConstraintIsNoConflictButAContradictingOneIs) {
    struct Case {
        const char* name;
        bool lockedAtOldWidth;  // the second "左"–"右" dimension: labelled too, or locked at 1200
        int code;
    };
    const Case cases[] = {{"labelled twice: implied", false, tfam::SolveResult_Success},
                          {"locked against the label: a conflict", true, tfam::SolveResult_Inconsistent}};
    for (const Case& c : cases) {
        // Each case has its own transaction and ends in a rollback, so the second starts again
        // with one dimension and a width of 1200.
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"second");
        // An empty node path with GNRT_Node refers to the plane as a whole. The last argument is
        // the label: the width parameter, or an empty id for a dimension without one.
        auto* pSecond = tfam::FamMultiDistanceDimension::CreateOnReferences(
            m_pDocument, {{m_f.left, {}, GNRT_Node}, {m_f.right, {}, GNRT_Node}}, c.lockedAtOldWidth ? ElementId() : m_f.width);
        ASSERT_NE(pSecond, nullptr) << c.name;
        if (c.lockedAtOldWidth) {
            ASSERT_TRUE(pSecond->GetSegments()[0]->SetIsLocked(true)) << c.name;
        }
        // With the label, the second dimension asks for 1500 just like the first and adds nothing
        // new. Locked, it asks for 1200 and contradicts it.
        Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), 1500);
        EXPECT_EQ(SolverHelper::SolveDocument(m_pDocument), c.code) << c.name;
        const tfam::SolveReport* pReport = SolverHelper::GetLastSolveReport(m_pDocument);
        ASSERT_NE(pReport, nullptr);
        // The library calls both inconsistent; only the measuring tells them apart.
        EXPECT_EQ(pReport->libraryResult, tfam::SolveResult_Inconsistent) << c.name;
        if (c.code == 0) {
            EXPECT_NEAR(X(m_f.right), 750, 1e-6) << c.name;
            EXPECT_TRUE(pReport->violated.empty()) << c.name;
        } else {
            // The plane stays at 1200 / 2 = 600. The tolerance can be tighter than for a solved
            // position, because nothing was moved.
            EXPECT_NEAR(X(m_f.right), 600, 1e-9) << c.name;
            EXPECT_FALSE(pReport->violated.empty()) << c.name;
        }
        op->Rollback();
    }
}

TEST_F(SolverTest, FormulasFollowInEveryTypeAndTheCurrentTypeDrives) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"types");
    FamilyType* pWide = Manager()->AddNewType(L"1600x800");
    ASSERT_NE(pWide, nullptr);
    // The setter takes no type and writes to the current one, so the new type has to be made
    // current before its width is set.
    ASSERT_TRUE(Manager()->SetCurrentType(L"1600x800"));
    ASSERT_TRUE(Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), 1600));
    // 1600 / 2 = 800 in the new type, while the default type keeps 1200 / 2 = 600: the formula is
    // worked out per type, and before any solve.
    EXPECT_EQ(pWide->GetFamilyParameter(L"深度"), L"800");
    EXPECT_EQ(Manager()->GetTypeByName(L"默认")->GetFamilyParameter(L"深度"), L"600");
    EXPECT_FALSE(Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"深度"), 5))
        << "a formula's value is not set directly";
    // The geometry follows the current type: right goes to 1600 / 2 = 800 and back to 800 / 2 =
    // 400.
    ASSERT_EQ(SolverHelper::SolveDocument(m_pDocument), 0);
    EXPECT_NEAR(X(m_f.right), 800, 1e-6);
    EXPECT_NEAR(Y(m_f.back), 400, 1e-6);
    ASSERT_TRUE(Manager()->SetCurrentType(L"默认"));
    // The positions are read after a new solve, which brings the planes back to the default type's
    // width of 1200.
    ASSERT_EQ(SolverHelper::SolveDocument(m_pDocument), 0);
    EXPECT_NEAR(X(m_f.right), 600, 1e-6);
    ASSERT_TRUE(op->Commit());
}

TEST_F(SolverTest, ReopeningKeepsDimensionsFormulasAndPositions) {
    ASSERT_EQ(SetWidth(1500), 0);
    const std::wstring path = Path(L"f.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(m_pDocument, path));
    const std::string xml = m_pDocument->GetModelDataXml();
    IDocumentManager::Get()->CloseDocument(m_pDocument);
    DocumentOpenError error;
    // The old document is closed, so m_pDocument has to be replaced before any helper is called
    // again. The ids in m_f and m_line are stored with the model and find the same elements in the
    // reopened one.
    m_pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(m_pDocument, nullptr);
    EXPECT_EQ(m_pDocument->GetModelDataXml(), xml);
    EXPECT_EQ(Manager()->GetParameterDefinition(L"深度")->GetFormula(), L"宽度 / 2");
    EXPECT_NEAR(X(m_f.left), -750, 1e-6);
    // Still solvable after the reopening, and solving again changes nothing.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"again");
    EXPECT_EQ(SolverHelper::SolveDocument(m_pDocument), 0);
    // Solving again succeeds with an empty list of moved elements, because the loaded positions
    // already meet every constraint.
    EXPECT_TRUE(SolverHelper::GetLastSolveReport(m_pDocument)->moved.empty());
    op->Commit();
    EXPECT_EQ(SetWidth(1000), 0);
    EXPECT_NEAR(LineEnds().second, 500, 1e-6);
}

TEST_F(SolverTest, AReferenceThatNoLongerResolvesIsItsOwnCode) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"turn");
    // A distance between planes that are no longer parallel cannot be held.
    static_cast<IReferencePlane*>(m_pDocument->GetElement(m_f.right))->SetNormal(Vector3d(0, 1, 0));
    // Taken after the plane was turned, so the comparison below shows that the failed solve itself
    // changed nothing.
    const std::string before = m_pDocument->GetModelDataXml();
    const int code = SolverHelper::SolveDocument(m_pDocument);
    // This is not reported as a conflict: the dimension has lost what it measures, and the report
    // lists it under lostReference instead of violated.
    EXPECT_EQ(code, tfam::SolveResult_LostReference);
    EXPECT_FALSE(SolverHelper::GetSolveResultString(code).empty());
    EXPECT_FALSE(SolverHelper::GetLastSolveReport(m_pDocument)->lostReference.empty());
    EXPECT_EQ(m_pDocument->GetModelDataXml(), before);
    op->Rollback();
}

}  // namespace

namespace {

TEST_F(SolverTest, ALabelledAngleTurnsItsLines) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDocument, L"angle");
    ParameterStorageType storage;
    UniIdentity unit, type;
    // Fills storage, unit and type for an angle parameter; the three are then passed on unchanged
    // to create the definition.
    FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Angle, storage, unit, type);
    tfam::FamParameterDefinition* pAngleParameter =
        Manager()->AddFamilyParameterDefinition(L"角度", tfam::FamilyParameterType::Angle, storage, unit, type, false);
    ASSERT_NE(pAngleParameter, nullptr);
    IModelLine* pA = IModelLine::Create(m_pDocument, m_level, ILine2d::Create(Vector2d(0, 1000), Vector2d(1000, 1000)), 0);
    // Both lines start at (0, 1000). This one rises 500 over 866, about 30.0007 degrees, which is
    // outside the tolerance of 1e-6, so even the first case needs the solver to turn a line.
    IModelLine* pB = IModelLine::Create(m_pDocument, m_level, ILine2d::Create(Vector2d(0, 1000), Vector2d(866, 1500)), 0);
    tfam::FamAngleConstraint* pAngle = tfam::FamAngleConstraint::Create(m_pDocument, ElementId(), ElementId(), Coordinate3d());
    pAngle->AddReference({pA->GetElementId(), {ElementCurve::CurveNodeId}, GNRT_Node});
    pAngle->AddReference({pB->GetElementId(), {ElementCurve::CurveNodeId}, GNRT_Node});
    // The label ties the angle to the parameter, so from here on setting the parameter's value is
    // enough to drive the lines.
    ASSERT_TRUE(pAngle->SetLabel(pAngleParameter->GetElementId()));
    for (double degrees : {30.0, 45.0, 90.0}) {
        // The value is kept in radians, so 90 degrees is passed as about 1.5708. CalcAngleDim()
        // also answers in radians and is turned back into degrees for the check.
        ASSERT_TRUE(Manager()->SetParameterValueAsDouble(pAngleParameter, degrees * Constants::MATH_PI / 180));
        // The three solves share one open transaction, and each starts from the lines as the
        // previous one left them.
        ASSERT_EQ(SolverHelper::SolveDocument(m_pDocument), 0) << degrees;
        EXPECT_NEAR(pAngle->CalcAngleDim() * 180 / Constants::MATH_PI, degrees, 1e-6) << degrees;
    }
    op->Commit();
}

}  // namespace
