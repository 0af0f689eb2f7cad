// An instance's own values of its family's instance parameters change what it draws: set on one
// instance, bound to the loading family's parameter through its type switch, undone, saved and
// reopened; instances without values of their own share their type's drawing.
#include <gtest/gtest.h>

#include <functional>

#include "common/FormFixture.h"
#include "common/InstanceValuesFamily.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/Instance.h"

using namespace vexa;
using namespace tfam;

namespace {

// The height of the top of what the instance draws in the world; -1 when it draws no face.
double TopOf(const IInstance* pInstance) {
    const IGraphicsElementShape* pShape = pInstance->GetElementModelShape();
    // Stays -1 when there is no shape or no face, so an instance that draws nothing cannot pass
    // for one of the expected heights.
    double top = -1;
    // A missing shape is replaced by an empty list. Its type is written out because both branches
    // of the conditional must agree.
    for (const IGraphicsBRepFace* pFace : pShape ? pShape->CollectNodesOf<IGraphicsBRepFace>() : std::vector<const IGraphicsBRepFace*>())
        top = std::max(top, pFace->GetBox().GetMaxPoint().Z());
    return top;
}

// The members are public because the case tables below reach them through an InstanceValuesTest
// reference, which the test class derived from it could not do with protected ones.
class InstanceValuesTest : public fixtures::FormFamilyTest {
public:
    void SetUp() override {
        FormFamilyTest::SetUp();
        const std::wstring path = Path(L"box.fmx");
        ASSERT_TRUE(fixtures::SaveHeightBoxFamily(path));
        // Fills m_made, from which the tests take the instances, the family and the uid of the
        // nested height.
        ASSERT_TRUE(InTransaction([&] { return fixtures::AddHeightBoxInstances(Doc(), path, m_made); }));
    }

    // Fetched from the current document on each call, so the same index still works after the
    // reopen step has replaced the document.
    IInstance* Instance(size_t i) const { return Get<IInstance>(m_made.instances[i]); }
    std::wstring FilePath(const std::wstring& name) const { return Path(name); }
    // The instance's own value of the nested "高度".
    bool SetOwnHeight(size_t i, const wchar_t* text) {
        OwnerPtr<IParameter> op = Instance(i)->GetParameterByUid(m_made.nestedHeightUid);
        // An instance without the nested parameter makes the step report failure instead of
        // crashing.
        if (!op) return false;
        op->SetValueText(text);
        return Instance(i)->SetParameter(op.get(), false);
    }

    fixtures::HeightBoxInstances m_made;
};

}  // namespace

TEST_F(InstanceValuesTest, AnInstanceDrawsItsOwnValueWhereItDiffersFromItsType) {
    struct Case {
        const char* name;
        std::function<bool(InstanceValuesTest&)> change;
        double first, second;  // the tops of the two instances' bodies
    };
    // Wraps a change in a transaction. The work is captured by value because the returned lambda
    // outlives this call. Undo, redo and reopen are used without it, as they act on steps already
    // committed.
    const auto inStep = [](std::function<bool(InstanceValuesTest&)> work) {
        return [work](InstanceValuesTest& t) { return t.InTransaction([&] { return work(t); }); };
    };
    const auto undo = [](InstanceValuesTest& t) { return t.Doc()->Undo(); };
    const auto reopen = [](InstanceValuesTest& t) {
        const std::wstring path = t.FilePath(L"host.fmx");
        // A failed save returns before the document is closed, so the fixture still holds an open
        // one.
        if (!fixtures::SaveFamily(t.Doc(), path)) return false;
        IDocumentManager::Get()->CloseDocument(t.Doc());
        DocumentOpenError error;
        // The fixture's pointer is replaced, so Doc() and Instance() lead to the new document. The
        // row after this one uses nothing else from before.
        t.f.pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        return t.Doc() != nullptr;
    };
    // The rows build on each other. The first instance goes from the type's 300 to its own 450;
    // the binding then replaces that by the host's 250 or, with the type "高", 650. The undo takes
    // back the switch but not the binding, and the last row shows that the binding survived the
    // file. The second instance stays at 300 throughout.
    const Case cases[] = {
        {"as placed", [](InstanceValuesTest&) { return true; }, 300, 300},
        {"the first one's own height", inStep([](InstanceValuesTest& t) { return t.SetOwnHeight(0, L"450"); }), 450, 300},
        {"the second one's own height, the type's", inStep([](InstanceValuesTest& t) { return t.SetOwnHeight(1, L"300"); }),
         450, 300},
        {"bound to the host's height",
         inStep([](InstanceValuesTest& t) { return fixtures::BindToHostHeight(t.Doc(), t.m_made, 0); }),
         250, 300},
        {"the host's type switched",
         inStep([](InstanceValuesTest& t) { return FamFamilyManager::GetFamilyManagerFW(t.Doc())->SetCurrentType(L"高"); }),
         650, 300},
        {"the switch undone", undo, 250, 300},
        {"the switch redone", [](InstanceValuesTest& t) { return t.Doc()->Redo(); }, 650, 300},
        {"saved and reopened", reopen, 650, 300},
        {"switched back after reopening",
         inStep([](InstanceValuesTest& t) { return FamFamilyManager::GetFamilyManagerFW(t.Doc())->SetCurrentType(L"矮"); }),
         250, 300},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.change(*this)) << c.name;
        EXPECT_NEAR(TopOf(Instance(0)), c.first, 1e-6) << c.name;
        EXPECT_NEAR(TopOf(Instance(1)), c.second, 1e-6) << c.name;
    }
}

TEST_F(InstanceValuesTest, InstancesWithoutOwnValuesShareTheirTypesDrawing) {
    const auto typeShape = [&] {
        return FamilyTypeGraphics::Get(m_made.pFamily, Instance(0)->GetFamilyType()).get();
    };
    const auto childrenOf = [](const IGraphicsElementShape* p) { return p ? p->GetChildren().size() : 0u; };
    ASSERT_NE(typeShape(), nullptr);
    // Drawn before the counter is read, so that a build of the type's own drawing is not counted
    // below.
    Instance(0)->GetElementModelShape();
    const int builds = FamilyTypeGraphics::GetBuildCount();
    Instance(1)->GetElementModelShape();
    // Spelled "300.0" on purpose: it equals the type's 300 as a number but not as text, so a
    // comparison of texts would start a needless build.
    ASSERT_TRUE(InTransaction([&] { return SetOwnHeight(1, L"300.0"); }));
    Instance(1)->GetElementModelShape();
    EXPECT_EQ(FamilyTypeGraphics::GetBuildCount(), builds) << "a value equal to the type's solves nothing";
    // With no value that differs, the instance's shape must have as many children as the type's.
    EXPECT_EQ(childrenOf(Instance(1)->GetBaseGraphicsElementShape()), childrenOf(typeShape()));

    // Both are set in one step before either is drawn. The first drawing makes the build for 450
    // and the second must find it, so the counter rises by 1 and not by 2.
    ASSERT_TRUE(InTransaction([&] { return SetOwnHeight(0, L"450") && SetOwnHeight(1, L"450"); }));
    Instance(0)->GetElementModelShape();
    Instance(1)->GetElementModelShape();
    EXPECT_EQ(FamilyTypeGraphics::GetBuildCount(), builds + 1) << "two instances at one value share one solve";
    EXPECT_NEAR(TopOf(Instance(1)), 450, 1e-6);
}
