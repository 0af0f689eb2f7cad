// Reference planes that follow a face of a form: the form stretched by a type change, its profile
// moved, the face lost and back, the form deleted, undo, save and reopen, and a solve.
#include <gtest/gtest.h>

#include <functional>

#include "common/FacePlaneFamily.h"
#include "common/FormFixture.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Solver.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;
using namespace tfam;

namespace {

// Prints a point for failure messages. std::to_string gives six decimals, so two points that fail
// Near by about a millionth can still look alike in the output.
std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

// Compares by the distance between the two points or directions, strictly below 1e-6, because
// coordinates that come out of a regeneration or a solve need not match the literals bit for bit.
bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-6; }

// Holds ids rather than element pointers: the tests delete, undo and reopen, so each check fetches
// its element again through Get.
class FacePlaneTest : public fixtures::FormFamilyTest {
public:
    // A failed assertion in SetUp makes gtest skip the test body, so no test runs with ids that
    // were never filled in.
    void SetUp() override {
        FormFamilyTest::SetUp();
        ASSERT_TRUE(InTransaction([&] { return fixtures::AddFacePlaneBox(Doc(), m_box); }));
        m_form = m_box.form;
        m_top = m_box.top;
        m_side = m_box.side;
        m_sides = m_box.sides;
    }

    // Kept whole because the profile move also needs its sketch id.
    fixtures::FacePlaneBox m_box;
    ElementId m_form, m_top, m_side;
    std::vector<ElementId> m_sides;
};

}  // namespace

// The cases form one history on one document: each starts from the state the previous one left,
// and each undo takes back the latest step still standing. Inserting, removing or reordering a
// case shifts what the later undos revert.
TEST_F(FacePlaneTest, APlaneOnAFaceFollowsItThroughEveryChangeOfItsForm) {
    struct Expected {
        Vector3d origin, normal;
        bool following, lost;
    };
    // The change gets the fixture as an argument, so the table's lambdas need not capture it;
    // returning false fails the test at that case.
    struct Case {
        const char* name;
        std::function<bool(FacePlaneTest&)> change;
        Expected top, side;
    };
    // Runs the work in a single transaction, so that one undo case reverts it whole. The work is
    // captured by value because the returned function runs later, from the table.
    const auto inStep = [](std::function<bool(FacePlaneTest&)> work) {
        return [work](FacePlaneTest& t) { return t.InTransaction([&] { return work(t); }); };
    };
    // Moves the plane the sketch lies on, not its lines one by one. A missing sketch returns false
    // before anything is dereferenced.
    const auto moveProfile = [](const Vector3d& by) {
        return [by](FacePlaneTest& t) {
            const FamSketch* pSketch = t.Get<FamSketch>(t.m_box.sketch);
            return pSketch && MoveUtils::MoveElement(t.Doc()->GetElement(pSketch->GetSketchPlaneId()), by, nullptr);
        };
    };
    // Not wrapped in inStep, since it reverts a finished transaction instead of recording a new
    // one.
    const auto undo = [](FacePlaneTest& t) { return t.Doc()->Undo(); };
    const auto switchType = [](const wchar_t* type) {
        return [type](FacePlaneTest& t) { return FamFamilyManager::GetFamilyManagerFW(t.Doc())->SetCurrentType(type); };
    };
    const Vector3d up(0, 0, 1), plusX(1, 0, 0);
    // Example: the type raises the top from z = 300 to 500, and the side plane's origin rises with
    // it, from (600, 400, 300) to (600, 400, 500). Moving the profile by (100, 50, 0) then gives
    // (100, 50, 500) and (700, 450, 500). While the face is lost, the same type switch leaves both
    // origins at 300.
    const Case cases[] = {
        {"as made", [](FacePlaneTest&) { return true; }, {{0, 0, 300}, up, true, false},
         {{600, 400, 300}, plusX, true, false}},
        {"the type that stretches the form", inStep(switchType(L"厚")), {{0, 0, 500}, up, true, false},
         {{600, 400, 500}, plusX, true, false}},
        {"the profile moved", inStep(moveProfile({100, 50, 0})), {{100, 50, 500}, up, true, false},
         {{700, 450, 500}, plusX, true, false}},
        {"the move undone", undo, {{0, 0, 500}, up, true, false}, {{600, 400, 500}, plusX, true, false}},
        {"the type undone", undo, {{0, 0, 300}, up, true, false}, {{600, 400, 300}, plusX, true, false}},
        {"a side deleted: no body, both faces lost in place",
         inStep([](FacePlaneTest& t) { return t.Doc()->DeleteElement(t.m_sides[1]); }),
         {{0, 0, 300}, up, true, true}, {{600, 400, 300}, plusX, true, true}},
        {"the type switched while lost", inStep(switchType(L"厚")), {{0, 0, 300}, up, true, true},
         {{600, 400, 300}, plusX, true, true}},
        {"the switch undone", undo, {{0, 0, 300}, up, true, true}, {{600, 400, 300}, plusX, true, true}},
        {"the side back: both found again", undo, {{0, 0, 300}, up, true, false},
         {{600, 400, 300}, plusX, true, false}},
        {"the form deleted: the planes stay, lost, and let go of it",
         inStep([](FacePlaneTest& t) { return t.Doc()->DeleteElement(t.m_form); }), {{0, 0, 300}, up, false, true},
         {{600, 400, 300}, plusX, false, true}},
        {"the deletion undone", undo, {{0, 0, 300}, up, true, false}, {{600, 400, 300}, plusX, true, false}},
    };
    for (const Case& c : cases) {
        // Stops at the first failed change, as the later expectations assume that it happened.
        ASSERT_TRUE(c.change(*this)) << c.name;
        const std::pair<ElementId, Expected> planes[] = {{m_top, c.top}, {m_side, c.side}};
        for (const auto& [id, expected] : planes) {
            const std::string which = std::string(c.name) + (id == m_top ? ", top" : ", side");
            const IReferencePlane* pPlane = Get<IReferencePlane>(id);
            ASSERT_NE(pPlane, nullptr) << which;
            EXPECT_TRUE(Near(pPlane->GetOrigin(), expected.origin)) << which << " " << Text(pPlane->GetOrigin());
            EXPECT_TRUE(Near(pPlane->GetNormal(), expected.normal)) << which << " " << Text(pPlane->GetNormal());
            EXPECT_EQ(pPlane->IsFollowingSource(), expected.following) << which;
            EXPECT_EQ(pPlane->IsSourceLost(), expected.lost) << which;
            OwnerPtr<IGraphicsNodeReference> opSource = pPlane->GetSourceReference();
            // A lost plane still names the form as long as the form exists; only deleting the form
            // empties the reference, and undoing the deletion restores it.
            EXPECT_EQ(opSource ? opSource->GetElementId() : ElementId(), expected.following ? m_form : ElementId()) << which;
        }
        // Checked after every step, so a plane with a lost source must not count as a document
        // problem either.
        std::wstring problems;
        EXPECT_TRUE(DocValidationUtils::ValidateDocStatus(Doc(), problems)) << c.name << ": " << StringUtil::ToString(problems);
    }
}

TEST_F(FacePlaneTest, AFollowingPlaneIsSavedAndReopenedAndStillFollows) {
    const std::wstring path = Path(L"faces.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(Doc(), path));
    // Copied before the document is closed, to compare with the reopened model as exact text.
    const std::string saved = Doc()->GetModelDataXml();
    IDocumentManager::Get()->CloseDocument(Doc());
    DocumentOpenError error;
    // The fixture's pointer is replaced so that Doc() and Get work on the reopened document; the
    // ids from SetUp remain valid in it.
    f.pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetModelDataXml(), saved);
    const IReferencePlane* pTop = Get<IReferencePlane>(m_top);
    ASSERT_NE(pTop, nullptr);
    EXPECT_TRUE(pTop->IsFollowingSource());
    OwnerPtr<IGraphicsNodeReference> opSource = pTop->GetSourceReference();
    ASSERT_TRUE(opSource);
    EXPECT_EQ(opSource->GetElementId(), m_form);
    EXPECT_EQ(opSource->GetGraphicsNodeIdPath().size(), 2u) << "the body and the face";

    // Going from 300 to 500 after the reopen shows that the link still works, not merely that its
    // flag was stored.
    ASSERT_TRUE(InTransaction([&] { return FamFamilyManager::GetFamilyManagerFW(Doc())->SetCurrentType(L"厚"); }));
    EXPECT_TRUE(Near(Get<IReferencePlane>(m_top)->GetOrigin(), {0, 0, 500})) << Text(Get<IReferencePlane>(m_top)->GetOrigin());
    // A lost plane keeps its mark through a file too.
    ASSERT_TRUE(InTransaction([&] { return Doc()->DeleteElement(m_sides[1]); }));
    // Saved over the same path with the face lost at z = 500, the position expected again after
    // loading.
    ASSERT_TRUE(fixtures::SaveFamily(Doc(), path));
    IDocumentManager::Get()->CloseDocument(Doc());
    f.pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_TRUE(Get<IReferencePlane>(m_top)->IsSourceLost());
    EXPECT_TRUE(Near(Get<IReferencePlane>(m_top)->GetOrigin(), {0, 0, 500}));
}

// A plane following a face is no unknown of a solve: the solve moves the face, the plane follows.
TEST_F(FacePlaneTest, ASolveNeverMovesAFollowingPlane) {
    // The pinned state is what keeps the plane out of the solver's unknowns.
    EXPECT_TRUE(ConstraintUtility::ElementIsPinned(Get<IReferencePlane>(m_top)));
    // The value is set and solved in one transaction, which succeeds only if the solver reports
    // success. 420 differs from both the 300 at the start and the 500 of the other type, so a
    // plane found at 420 must have followed this solve.
    ASSERT_TRUE(InTransaction([&] {
        FamFamilyManager* pManager = FamFamilyManager::GetFamilyManagerFW(Doc());
        pManager->SetParameterValueAsDouble(pManager->GetParameterDefinition(L"板厚"), 420);
        return SolverHelper::SolveDocument(Doc()) == SolveResult_Success;
    }));
    EXPECT_TRUE(Near(Get<IReferencePlane>(m_top)->GetOrigin(), {0, 0, 420})) << Text(Get<IReferencePlane>(m_top)->GetOrigin());
}
