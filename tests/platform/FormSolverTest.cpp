// Forms under the solver and the family's parameters: a cap aligned to a plane follows it, a
// labelled width moves the side a plane is aligned to and keeps every face id, a lost face's
// reference is its own code, and bound offsets and angles follow their parameter in every type.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "common/FormFixture.h"
#include "common/SolverFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "tfam/Solver.h"
#include "vexa/DocumentManager.h"

using namespace vexa;
using namespace tfam;

namespace {

// Shared helpers for the three tests: they name faces, align planes to them, and look up
// parameters by name or uid. Elements are passed around as ids and fetched again with Get, because
// the tests solve, undo and reopen the document between steps.
class FormSolverTest : public fixtures::FormFamilyTest {
public:
    FamFamilyManager* Manager() const { return FamFamilyManager::GetFamilyManagerFW(Doc()); }
    // The face of that name as a reference.
    static OwnerPtr<IGraphicsNodeReference> FaceReference(const FamForm* pForm, const std::wstring& name) {
        // The name only serves to find the face now. The reference stores the body node and the
        // face's id, so an alignment made with it holds only while that id survives a rebuild. No
        // body, or no face of that name, gives null.
        const FormBody::Face* pFace = pForm->GetFormBody() ? pForm->GetFormBody()->FindFaceByName(name) : nullptr;
        if (!pFace) return nullptr;
        return IGraphicsNodeReference::Create(pForm->GetElementId(), {TopologyNames::BodyNodeId, pFace->id}, GNRT_Node);
    }
    bool Align(const ElementId& planeId, const FamForm* pForm, const std::wstring& face) {
        OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(planeId);
        OwnerPtr<IGraphicsNodeReference> opFace = FaceReference(pForm, face);
        // The null check on the face comes first, so a misspelt or missing face makes Align return
        // false and fails the surrounding transaction check instead of passing null to the
        // constraint.
        return opFace && ConstraintUtility::AddGeometryConstraint(Doc(), ECT_Alignment, opPlane.get(), opFace.get(),
                                                                  ElementId(), ElementId(), Coordinate3d());
    }
    // Comparing two of these maps checks names and ids together. A form without a body gives an
    // empty map, and a repeated name keeps only its last id, so a test that relies on equality
    // should know the expected size.
    static std::map<std::wstring, int64_t> IdsByName(const FamForm* pForm) {
        std::map<std::wstring, int64_t> ids;
        if (std::shared_ptr<const FormBody> pBody = pForm->GetFormBody())
            for (const FormBody::Face& face : pBody->GetFaces()) ids[face.name] = face.id.AsInt64();
        return ids;
    }
    // The kind decides storage, unit and type, which the lookup fills in as output arguments
    // before the definition is added. Despite the name, the method also creates angles when given
    // that kind.
    FamParameterDefinition* AddLength(const std::wstring& name, FamilyParameterType kind = FamilyParameterType::Length) {
        ParameterStorageType storage;
        UniIdentity unit, type;
        FamFamilyManager::GetFamilyParameterDefinition(kind, storage, unit, type);
        return Manager()->AddFamilyParameterDefinition(name, kind, storage, unit, type, false);
    }
    // Bindings take the integer id of a built-in parameter while the tests hold its uid, so this
    // searches the library for it. An unknown uid gives the invalid id.
    static int BuiltInId(const UniIdentity& uid) {
        for (const ParameterDefinition& d : ParameterDefinitionLibrary::GetBuiltInParameterDefinitions())
            if (d.GetUid() == uid) return d.GetId();
        return kInvalidParameterDefinitionId;
    }
    // Goes from the name to the definition, then through its element id to the id the family uses
    // in bindings. An unknown name gives the invalid id.
    int DefinitionId(const std::wstring& name) const {
        const FamParameterDefinition* p = Manager()->GetParameterDefinition(name);
        return p ? Manager()->GetFamilyParamerDefinitionId(p->GetElementId()) : kInvalidParameterDefinitionId;
    }

};

// A horizontal plane "顶" at z 300 aligned to the box's top cap: a new label and a dragged plane
// both carry the cap along, and the body follows.
TEST_F(FormSolverTest, ACapAlignedToAPlaneFollowsIt) {
    struct Case {
        const char* name;
        bool labelled;
        double to;  // the label's value, or where the plane is dragged
    };
    const Case cases[] = {{"a new label", true, 750}, {"the plane dragged", false, 120}};
    for (const Case& c : cases) {
        // gtest has already run SetUp once before the body; calling it here gives each later case
        // its own setup too, rather than the sketch, plane and parameter left by the previous one.
        SetUp();
        ElementId sketch, top, formId, height;
        ASSERT_TRUE(InTransaction([&] {
            Rectangle(sketch, 0, 0, 600, 400, true);
            FamExtrusion* pForm = FamExtrusion::Create(Doc(), sketch, 0, 300);
            if (!pForm) return false;
            formId = pForm->GetElementId();
            // The plane starts at 300, the same height as the extrusion's end offset, so the
            // alignment is already satisfied when it is made and any later movement comes from the
            // solve.
            top = fixtures::AddPlaneAt(Doc(), L"顶", Vector3d(0, 0, 1), 300)->GetElementId();
            if (c.labelled) {
                FamParameterDefinition* pHeight = AddLength(L"高度");
                // The parameter is set to the present distance of 300 before it labels the
                // dimension, so the label agrees with the geometry from the start.
                Manager()->SetParameterValueAsDouble(pHeight, 300);
                height = pHeight->GetElementId();
                if (!FamMultiDistanceDimension::CreateOnReferences(Doc(), {{f.level, {}, GNRT_Node}, {top, {}, GNRT_Node}},
                                                                   height))
                    return false;
            }
            return Align(top, pForm, L"end");
        })) << c.name;
        // Taken before the solve, to be compared with the ids of the rebuilt body.
        const std::map<std::wstring, int64_t> ids = IdsByName(Get<FamForm>(formId));
        // Declared outside the lambda so the failure message can print it; -1 means the solver was
        // never reached.
        int code = -1;
        ASSERT_TRUE(InTransaction([&] {
            if (c.labelled) {
                Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"高度"), c.to);
                code = SolverHelper::SolveDocument(Doc());
            } else {
                Get<IReferencePlane>(top)->SetOrigin(Vector3d(0, 0, c.to));
                // An alignment could be met by moving either side. The dragged plane is passed as
                // held so that the cap comes to it at 120, instead of the plane returning to the
                // cap at 300.
                const std::vector<SolverReference> held = {SolverReference(top, GNRT_Node)};
                code = SolverHelper::SolveSketchOrDocument(Doc(), nullptr, nullptr, &held);
            }
            return code == SolveResult_Success;
        })) << c.name << ": code " << code;
        const FamExtrusion* pForm = Get<FamExtrusion>(formId);
        EXPECT_NEAR(Get<IReferencePlane>(top)->GetOrigin().Z(), c.to, 1e-6) << c.name;
        EXPECT_NEAR(pForm->GetEndOffset(), c.to, 1e-6) << c.name;
        EXPECT_NEAR(pForm->GetStartOffset(), 0, 1e-12) << c.name << ": the other cap stays";
        ASSERT_TRUE(pForm->GetFormBody()) << c.name;
        // The base stays at 0, so the height equals the target: 600 x 400 x 750 = 180,000,000 for
        // the label and 600 x 400 x 120 = 28,800,000 for the drag.
        EXPECT_NEAR(pForm->GetFormBody()->GetVolume(), 600.0 * 400 * c.to, 1e-2) << c.name;
        EXPECT_NEAR(pForm->GetFormBody()->FindFaceByName(L"end")->centroid.Z(), c.to, 1e-6) << c.name;
        EXPECT_EQ(IdsByName(pForm), ids) << c.name;
        const SolveReport* pReport = SolverHelper::GetLastSolveReport(Doc());
        ASSERT_NE(pReport, nullptr);
        // The report must list the form itself among the moved elements, although what changed is
        // its end offset.
        EXPECT_NE(std::find(pReport->moved.begin(), pReport->moved.end(), formId), pReport->moved.end()) << c.name;
    }
}

// The parametric planes at ±600 keep their width label and equality; the box's ±X faces are
// aligned to them: each width moves the side faces, keeps every id and the volume follows.
TEST_F(FormSolverTest, ASolvedLabelledWidthKeepsEveryFaceId) {
    ElementId sketch, formId;
    std::vector<ElementId> sides;
    fixtures::ParametricFamily planes;
    ASSERT_TRUE(InTransaction([&] {
        planes = fixtures::AddParametricFixture(Doc());
        // The returned ids follow the rectangle's sides: index 1 is the +X line and index 3 the -X
        // line. A side face is named "side:" plus the id of its sketch line, which is how the
        // alignments below find their faces.
        sides = Rectangle(sketch, -600, 0, 600, 400, true);
        FamExtrusion* pForm = FamExtrusion::Create(Doc(), sketch, 0, 300);
        if (!pForm) return false;
        formId = pForm->GetElementId();
        return Align(planes.right, pForm, L"side:" + std::to_wstring(sides[1].AsInt64())) &&
               Align(planes.left, pForm, L"side:" + std::to_wstring(sides[3].AsInt64()));
    }));
    const std::map<std::wstring, int64_t> ids = IdsByName(Get<FamForm>(formId));
    // Two caps and four sides. The count also rules out an empty map or a repeated name, either of
    // which would weaken the equality checks in the loop.
    ASSERT_EQ(ids.size(), 6u);
    const std::wstring plusX = L"side:" + std::to_wstring(sides[1].AsInt64());
    // The box starts 1200 wide, then grows, shrinks and grows again, each solve starting from the
    // previous result.
    for (double width : {1500.0, 900.0, 1300.0}) {
        const std::string name = std::to_string(width);
        int code = -1;
        ASSERT_TRUE(InTransaction([&] {
            Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), width);
            code = SolverHelper::SolveDocument(Doc());
            return code == SolveResult_Success;
        })) << name << ": code " << code;
        const FamExtrusion* pForm = Get<FamExtrusion>(formId);
        ASSERT_TRUE(pForm->GetFormBody()) << name << ": " << StringUtil::ToString(pForm->GetErrorText());
        EXPECT_EQ(IdsByName(pForm), ids) << name;
        // The equality keeps the planes symmetric about x = 0, so the +X face sits at half the
        // width: 1500 gives 750, and a volume of 1500 x 400 x 300 = 180,000,000.
        EXPECT_NEAR(pForm->GetFormBody()->FindFaceByName(plusX)->centroid.X(), width / 2, 1e-6) << name;
        EXPECT_NEAR(pForm->GetFormBody()->GetVolume(), width * 400 * 300, 1e-2) << name;
    }

    // The +X side is cut away: the alignment to its face no longer resolves.
    ASSERT_TRUE(InTransaction([&] {
        Doc()->DeleteElement(sides[1]);
        return true;
    }));
    // The transaction is opened by hand because this solve is expected to fail: the code is
    // checked directly, and the rollback then discards the width of 1000.
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"width");
    Manager()->SetParameterValueAsDouble(Manager()->GetParameterDefinition(L"宽度"), 1000);
    EXPECT_EQ(SolverHelper::SolveDocument(Doc()), SolveResult_LostReference);
    op->Rollback();
}

// Offsets and angles bound to a family parameter take its value in every type, the body with
// them; undo gives the old type and body back, and the bindings are saved.
TEST_F(FormSolverTest, BoundOffsetsAndAnglesFollowATypeChange) {
    struct Case {
        const char* name;
        FamilyParameterType kind;
        const wchar_t* thin;  // the values as the types hold them
        const wchar_t* thick;
        // Takes the fixture as an argument because the lambdas in the table capture nothing.
        std::function<FamForm*(FormSolverTest&)> make;
        UniIdentity (*target)();
        std::function<double(double)> volume;  // by the bound value (radians for an angle)
    };
    // Every form is created with a value that neither type holds (10 against 18 and 25, 0 against
    // -50 and -150, 45 degrees against 90 and 180), so a matching result can only come from the
    // binding.
    const Case cases[] = {
        {"an extrusion's end offset", FamilyParameterType::Length, L"18", L"25",
         [](FormSolverTest& t) -> FamForm* {
             ElementId sketch;
             t.Rectangle(sketch, 0, 0, 600, 400);
             return FamExtrusion::Create(t.Doc(), sketch, 0, 10);
         },
         GetParamDef_ExtrusionEndOffsetBuiltInParameter, [](double v) { return 600.0 * 400 * v; }},
        {"a blend's start offset", FamilyParameterType::Length, L"-50", L"-150",
         [](FormSolverTest& t) -> FamForm* {
             // Equal profiles make the blend a plain prism, so its volume is linear in the start
             // offset: with the end at 100, -50 gives a height of 150 and 36,000,000.
             ElementId bottom, top;
             t.Rectangle(bottom, 0, 0, 600, 400);
             t.Rectangle(top, 0, 0, 600, 400);
             return FamBlend::Create(t.Doc(), top, bottom, 0, 100);
         },
         GetParamDef_BlendStartOffsetBuiltInParameter, [](double v) { return 600.0 * 400 * (100 - v); }},
        {"a revolution's end angle", FamilyParameterType::Angle, L"90", L"180",
         [](FormSolverTest& t) -> FamForm* {
             ElementId sketch;
             // The profile spans radii 100 to 300 around the axis at x = 0 and is 500 high. A
             // quarter turn gives (pi/2) / 2 x (90,000 - 10,000) x 500, about 31,415,927.
             t.Rectangle(sketch, 100, 0, 300, 500);
             const FamSketch* pSketch = t.Get<FamSketch>(sketch);
             Fam2DSketchLine::CreateAsAxis(t.Doc(), sketch, pSketch->GetSketchPlaneId(), {0, 0, 0}, {0, 600, 0});
             return FamRevolution::Create(t.Doc(), sketch, 0, Constants::MATH_PI / 4);
         },
         GetParamDef_RevolutionEndAngleBuiltInParameter,
         [](double a) { return a / 2 * (300.0 * 300 - 100.0 * 100) * 500; }},
    };
    for (const Case& c : cases) {
        SetUp();
        ElementId formId;
        ASSERT_TRUE(InTransaction([&] {
            FamParameterDefinition* pThickness = AddLength(L"板厚", c.kind);
            if (!pThickness) return false;
            Manager()->GetCurrentType()->SetFamilyParameter(L"板厚", c.thin);
            FamilyType* pThick = Manager()->AddNewType(L"厚");
            if (!pThick) return false;
            pThick->SetFamilyParameter(L"板厚", c.thick);
            // The first type is made current again before the form is built and bound, so the
            // first check sees the thin value.
            Manager()->SetCurrentType(L"默认");
            FamForm* pForm = c.make(*this);
            if (!pForm) return false;
            formId = pForm->GetElementId();
            return pForm->AddBinding(BuiltInId(c.target()), DefinitionId(L"板厚"), Manager()->GetElementId(), true);
        })) << c.name;
        auto bound = [&] {
            OwnerPtr<IParameter> op = Get<FamForm>(formId)->GetParameterByUid(c.target());
            // A missing parameter yields NaN, which fails any EXPECT_NEAR, so it cannot pass for a
            // real value.
            return op ? op->GetValueAsDouble() : std::nan("");
        };
        auto expectBody = [&](const wchar_t* text, const char* when) {
            // The expected number is parsed by the parameter's own definition, so the text "90" is
            // compared and used in the volume formula as radians. The assertion on the body leaves
            // only this lambda; the test itself goes on.
            OwnerPtr<IParameter> opValue = Manager()->GetParameterDefinition(L"板厚")->MakeParameter(text);
            const double value = opValue->GetValueAsDouble();
            EXPECT_NEAR(bound(), value, 1e-9) << c.name << ", " << when;
            std::shared_ptr<const FormBody> pBody = Get<FamForm>(formId)->GetFormBody();
            ASSERT_TRUE(pBody) << c.name << ", " << when;
            EXPECT_NEAR(pBody->GetVolume(), c.volume(value), 1e-3 * c.volume(value)) << c.name << ", " << when;
        };
        OwnerPtr<IParameter> opBound = Get<FamForm>(formId)->GetParameterByUid(c.target());
        ASSERT_TRUE(opBound) << c.name;
        EXPECT_TRUE(opBound->IsBoundParameter()) << c.name;
        EXPECT_FALSE(Get<FamForm>(formId)->SetParameter(opBound.get(), false)) << c.name << ": a bound value is not set by hand";
        expectBody(c.thin, "bound");
        // Snapshot of the whole model before the type change, so the undo check covers everything
        // in it and not just the bound value.
        const std::string before = Doc()->GetModelDataXml();

        ASSERT_TRUE(InTransaction([&] { return Manager()->SetCurrentType(L"厚"); })) << c.name;
        expectBody(c.thick, "the thick type");
        ASSERT_TRUE(Doc()->Undo()) << c.name;
        EXPECT_EQ(Doc()->GetModelDataXml(), before) << c.name;
        expectBody(c.thin, "undone");

        // The thick type is selected again before saving, so the reopened document must come back
        // with a value other than the one the form was first bound at.
        ASSERT_TRUE(InTransaction([&] { return Manager()->SetCurrentType(L"厚"); })) << c.name;
        std::string saved;
        // The document pointer in the fixture is replaced here, so everything afterwards is looked
        // up again through formId.
        fixtures::SaveCloseAndOpen(f.pDocument, Path(L"bound.fmx"), saved);
        ASSERT_NE(f.pDocument, nullptr) << c.name;
        ASSERT_TRUE(Get<FamForm>(formId)->GetBinding(BuiltInId(c.target()))) << c.name << ": the binding is saved";
        expectBody(c.thick, "reopened");
        // Switching type after reopening shows that the loaded binding still drives the form,
        // beyond merely being present in the file.
        ASSERT_TRUE(InTransaction([&] { return Manager()->SetCurrentType(L"默认"); })) << c.name;
        expectBody(c.thin, "reopened, back to the first type");
    }
}

}  // namespace
