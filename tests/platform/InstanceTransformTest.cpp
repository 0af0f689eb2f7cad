// An instance's transform, bottom offset, parameters and bindings: a mirror turns it inside out,
// the offset moves it along its plane, a bound instance parameter follows the family's, a plane
// re-orients it, and all of it saves, reopens and undoes.
#include <gtest/gtest.h>

#include "common/BoxFamily.h"
#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/GraphicsNodeUtils.h"
#include "vexa/Instance.h"
#include "vexa/Matrix4d.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace {

// Answers the loader's question about an existing family with "go on and overwrite", whichever
// family it is.
struct Overwrite : IFamilyLoadOptions {
    bool OnFamilyFound(const IFamily*, FamilyFoundStrategy& strategy) const override {
        strategy = FamilyFoundStrategy::OverwriteParameterValues;
        return true;
    }
};

// Positions here pass through mirrors and plane changes, so two points count as equal when they
// lie less than 1e-6 apart, not when their numbers match bit for bit.
bool Near(const Vector3d& a, const Vector3d& b) { return (a - b).Length() < 1e-6; }
std::string Text(const Vector3d& p) {
    return "(" + std::to_string(p.X()) + ", " + std::to_string(p.Y()) + ", " + std::to_string(p.Z()) + ")";
}

class InstanceTransformTest : public fixtures::HostFolderTest {
protected:
    // The order matters: the block file must exist before it is loaded, and the family and the
    // plane must be in the document before the instance, which is created from their ids.
    void SetUp() override {
        fixtures::HostFolderTest::SetUp();
        const std::wstring block = SaveBlock();
        m_host = fixtures::CreateSampleFamily(L"host");
        InTransaction([&] {
            LoadFamilyInfos infos;
            infos.filePath = block;
            std::wstring error;
            m_pFamily = FamilyUtils::LoadFamily(Doc(), infos, error, Overwrite());
            // A parameter of the host family itself. ParametersAreSetByStorageAndBound finds it by
            // this name and binds the instance's "长" to it.
            fixtures::Add<FamilyParameterDefinition>(Doc(), L"外长")->SetParameterKind(1);
            m_plane = fixtures::Add<IReferencePlane>(Doc(), L"高");
            // The plane lies at height 500 and the placing point (10, 20, 500) is on it, so the
            // instance starts with a bottom offset of 0.
            m_plane->SetOrigin(Vector3d(0, 0, 500));
            m_plane->SetNormal(Vector3d(0, 0, 1));
            m_pInstance = CreateInstanceUtility::CreateInstanceByOnePoint(
                Doc(), m_plane->GetElementId(), Coordinate3d(), Vector3d(10, 20, 500), m_pFamily->GetElementId(),
                L"默认", ElementId::InvalidID, 0, true, 0, true, true);
        });
        // Checked here and not in the lambda, where a failed ASSERT would leave just the lambda.
        // In SetUp it also keeps the test body from running.
        ASSERT_NE(m_pFamily, nullptr);
        ASSERT_NE(m_pInstance, nullptr);
    }
    IDocument* Doc() const { return m_host.pDocument; }
    std::wstring SaveBlock() {
        const std::wstring path = Path(L"block.fmx");
        // EXPECT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(fixtures::SaveBoxFamily(L"block", path));
        return path;
    }
    // The work of one call becomes one undo step, which is why the undo test gets its old state
    // back with a single Undo.
    void InTransaction(const std::function<void()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"work");
        work();
        op->Commit();
    }
    // Looks the instance up on each call, so it still works after the host was closed and opened
    // again, when m_pInstance points into the closed document.
    IInstance* Instance() const { return Doc()->GetFirstElementOf<IInstance>(); }
    Box3d BoxOf(const IInstance* p) const { return GraphicsNodeUtils::GetBox(p->GetElementModelShape()); }
    // A parameter knows its definition by id, so the name is looked up in the library. Without a
    // match the result is "?", which makes a comparison fail readably.
    std::wstring Value(const std::wstring& name) const {
        const ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(Doc());
        for (const OwnerPtr<IParameter>& op : Instance()->GetAllParameters())
            if (pLibrary->GetParameterDefinitionById(op->GetParameterDefinitionId()).GetName() == name) return op->GetValueText();
        return L"?";
    }

    fixtures::SampleFamily m_host;
    IFamily* m_pFamily = nullptr;
    IReferencePlane* m_plane = nullptr;
    IInstance* m_pInstance = nullptr;
};

TEST_F(InstanceTransformTest, MirrorOffsetAndPlaneChangeWhereItStandsAndWhatItDraws) {
    struct Step {
        const char* what;
        std::function<bool(IInstance*)> change;
        Vector3d location, x, z;
        bool mirrored;
        Vector3d boxMin, boxMax;
    };
    // The steps build on each other. The box is 100 x 50 x 20, so from (10, 20, 500) it reaches
    // (110, 70, 520). The mirror plane x = 10 runs through the position, which therefore stays,
    // while x from 10 to 110 becomes 20 - 110 = -90 to 20 - 10 = 10.
    const Step steps[] = {
        {"as placed: its box drawn at its place", [](IInstance*) { return true; }, {10, 20, 500}, {1, 0, 0}, {0, 0, 1},
         false, {10, 20, 500}, {110, 70, 520}},
        {"mirrored in the plane x = 10", [](IInstance* p) { return p->Transform(Matrix4d::MakeMirror({10, 0, 0}, {1, 0, 0})); },
         {10, 20, 500}, {-1, 0, 0}, {0, 0, 1}, true, {-90, 20, 500}, {10, 70, 520}},
        {"a bottom offset moves it along the plane's normal",
         [](IInstance* p) {
             OwnerPtr<IParameter> op = p->GetParameterByUid(GetParamDef_BottomOffsetBuiltInParameter());
             // The new value reaches the instance through SetParameter below. It lifts the
             // position from 500 to 540 and the box to 540 to 560.
             op->SetValueAsDouble(40);
             return p->SetParameter(op.get(), false);
         },
         {10, 20, 540}, {-1, 0, 0}, {0, 0, 1}, true, {-90, 20, 540}, {10, 70, 560}},
        {"the plane moves, the instance keeps its offset",
         [this](IInstance*) {
             // The instance itself is not touched in this step; it has to follow its plane. Its
             // offset of 40 stays, so it stands at 600 + 40 = 640.
             m_plane->SetOrigin(Vector3d(0, 0, 600));
             return true;
         },
         {10, 20, 640}, {-1, 0, 0}, {0, 0, 1}, true, {-90, 20, 640}, {10, 70, 660}},
        {"a plane component turns it",
         [](IInstance* p) {
             // Afterwards the 100 run along +Y (20 to 120), the 50 along -X (10 down to -40) and
             // the 20 along -Z (640 down to 620). The position stays, and so does the mirroring.
             OwnerPtr<IPlane> op = IPlane::Create({}, {0, 1, 0}, {-1, 0, 0}, Intervald(-1, 1), Intervald(-1, 1));
             return p->GetAssociatedPlaneComponent()->SetAssociatedPlane(*op);
         },
         {10, 20, 640}, {0, 1, 0}, {0, 0, -1}, true, {-40, 20, 620}, {10, 120, 640}},
    };
    for (const Step& s : steps) {
        bool changed = false;
        InTransaction([&] { changed = s.change(Instance()); });
        // Fatal, because the rows after a failed step would compare against a state that was never
        // reached.
        ASSERT_TRUE(changed) << s.what;
        const IInstance* p = Instance();
        EXPECT_TRUE(Near(p->GetPosition(), s.location)) << s.what << " " << Text(p->GetPosition());
        EXPECT_TRUE(Near(p->GetCoordinateSystem().GetX(), s.x)) << s.what;
        EXPECT_TRUE(Near(p->GetTransformMatrix().TransformVector(Vector3d::UnitZ()), s.z)) << s.what;
        EXPECT_EQ(p->IsMirrored(), s.mirrored) << s.what;
        const Box3d box = BoxOf(p);
        EXPECT_TRUE(Near(box.GetMinPoint(), s.boxMin)) << s.what << " " << Text(box.GetMinPoint());
        EXPECT_TRUE(Near(box.GetMaxPoint(), s.boxMax)) << s.what << " " << Text(box.GetMaxPoint());
    }
    std::string saved;
    // From here on m_plane and m_pInstance belong to a closed document, so the checks go through
    // Doc() and Instance().
    fixtures::SaveCloseAndOpen(m_host.pDocument, Path(L"host.fmx"), saved);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetModelDataXml(), saved);
    EXPECT_TRUE(Instance()->IsMirrored()) << "saved";
    EXPECT_DOUBLE_EQ(Instance()->GetOffset(), 40);
}

TEST_F(InstanceTransformTest, UndoBringsBackTheUnmirroredInstance) {
    // Taken after SetUp has committed, so the one Undo below must lead back to exactly this text.
    const std::string before = Doc()->GetModelDataXml();
    InTransaction([&] { Instance()->Transform(Matrix4d::MakeMirror({0, 0, 0}, {0, 1, 0})); });
    EXPECT_TRUE(Instance()->IsMirrored());
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_EQ(Doc()->GetModelDataXml(), before);
    EXPECT_FALSE(Instance()->IsMirrored());
}

TEST_F(InstanceTransformTest, ParametersAreSetByStorageAndBound) {
    EXPECT_EQ(Value(L"长"), L"100") << "the type's value until it has its own";
    EXPECT_EQ(Value(L"底部偏移"), L"0");
    ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(Doc());
    OwnerPtr<IParameter> opLength;
    // The parameter is moved out of the temporary list to outlive the loop; its definition id is
    // needed for the binding and it is set twice more.
    for (OwnerPtr<IParameter>& op : Instance()->GetAllParameters())
        if (pLibrary->GetParameterDefinitionById(op->GetParameterDefinitionId()).GetName() == L"长") opLength = std::move(op);
    ASSERT_TRUE(opLength);
    opLength->SetValueAsDouble(70);
    InTransaction([&] { EXPECT_TRUE(Instance()->SetParameter(opLength.get(), false)); });
    EXPECT_EQ(Value(L"长"), L"70");

    FamilyParameterDefinition* pOuter = nullptr;
    for (FamilyParameterDefinition* p : Doc()->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetName() == L"外长") pOuter = p;
    ASSERT_NE(pOuter, nullptr);
    InTransaction([&] {
        // Value and binding go into one transaction, so the instance shows 250 in place of its own
        // 70 right after the commit.
        pOuter->SetValueText(L"250");
        EXPECT_TRUE(Instance()->AddBinding(opLength->GetParameterDefinitionId(), pOuter->GetParameterDefinitionId(),
                                           ElementId(), true));
    });
    EXPECT_EQ(Value(L"长"), L"250");
    opLength->SetValueAsDouble(5);
    InTransaction([&] { EXPECT_FALSE(Instance()->SetParameter(opLength.get(), false)) << "bound"; });
    // Changes just the host's parameter; the instance has to pick up 260 through the binding, and
    // the refused 5 must not show.
    InTransaction([&] { pOuter->SetValueText(L"260"); });
    EXPECT_EQ(Value(L"长"), L"260") << "follows the family's parameter when it regenerates";
    OwnerPtr<IParameter> opPlane = Instance()->GetParameterByUid(GetParamDef_AssociatedPlaneBuiltInParameter());
    ASSERT_TRUE(opPlane);
    // The associated plane is a parameter too, with the plane's element id as its integer value.
    EXPECT_EQ(opPlane->GetValueAsInt(), m_plane->GetElementId().AsInt64());
}

}  // namespace
