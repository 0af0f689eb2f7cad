// The regenerator: before each commit the touched and marked elements and what depends on them
// regenerate, inputs first; a cycle is reported and left alone.
#include <gtest/gtest.h>

#include <functional>

#include "common/HostFolderTest.h"
#include "vexa/DocumentManager.h"
#include "vexa/Services.h"

using namespace vexa;

namespace {

// One log shared by every probe in the process, so it shows the order across elements and not just
// a count for each. Nothing empties it on its own: a test clears it after building its probes and
// before the step it measures.
std::vector<int>& RegenLog() {
    static std::vector<int> s_log;
    return s_log;
}

// An element that depends on the ids it is given and records when it regenerates.
class RegenProbe : public ElementOf<RegenProbe> {
public:
    static constexpr const wchar_t* KindName = L"RegenProbe";
    RegenProbe() : ElementOf(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL) {}

    void SetInputs(const std::vector<ElementId>& inputs) { SetField(m_inputs, inputs); }
    // The number itself is never checked. What counts is a field change made through SetField
    // inside the transaction, which is what makes the element a touched one when the step commits.
    void Touch() { SetField(m_touches, m_touches + 1); }
    int GetRegenerations() const { return m_regenerations; }
    // These ids are the edges of the dependency graph. They are returned as given, so a repeated
    // id, the probe's own id or the id of a deleted element all reach the regenerator.
    std::vector<ElementId> GetReferencedIds() const override { return m_inputs; }
    // Leaves two traces on purpose. The log lies outside the document, so undo and redo do not
    // alter it; the counter is an element field and goes back and forth with the step. Comparing
    // the two tells a replayed change from a real regeneration.
    void Regenerate() override {
        RegenLog().push_back(static_cast<int>(GetElementId().AsInt64()));
        SetField(m_regenerations, m_regenerations + 1);
    }

private:
    std::vector<ElementId> m_inputs;
    int m_touches = 0;
    int m_regenerations = 0;
};

class RegeneratorTest : public fixtures::HostFolderTest {};

struct Probes {
    IDocument* pDocument;
    // The cast is unchecked, so the id must belong to an existing probe. Tests rely on a new
    // document numbering its first elements 1, 2, 3 in the order they were added.
    RegenProbe* Get(int id) const { return static_cast<RegenProbe*>(pDocument->GetElement(ElementId(id))); }
};

// One dependency graph, one change made to it and the result expected at commit.
struct Case {
    const char* name;
    // The inputs of probes 1, 2, 3 …, by probe id.
    std::vector<std::vector<int>> inputs;
    // Runs inside the open transaction, after the probes are built and the log is cleared.
    std::function<void(const Probes&)> change;
    // Also the list of probes whose counters are checked after undo and redo. An empty list means
    // the step must leave nothing to undo.
    std::vector<int> order;
    bool cycle;
};

// Where several orders would put inputs first, the lower id is expected first. In the diamond,
// probe 4 names 3 before 2, yet the order is 1, 2, 3, 4; with two touched probes, 2 is touched
// before 1 and still follows it.
const Case kCases[] = {
    {"a chain from its start", {{}, {1}, {2}}, [](const Probes& p) { p.Get(1)->Touch(); }, {1, 2, 3}, false},
    {"a chain from its end", {{}, {1}, {2}}, [](const Probes& p) { p.Get(3)->Touch(); }, {3}, false},
    {"inputs first, whatever the ids", {{2}, {3}, {}}, [](const Probes& p) { p.Get(3)->Touch(); }, {3, 2, 1}, false},
    {"a diamond", {{}, {1}, {1}, {3, 2}}, [](const Probes& p) { p.Get(1)->Touch(); }, {1, 2, 3, 4}, false},
    {"two touched, one shared dependent", {{}, {}, {1, 2}},
     [](const Probes& p) { p.Get(2)->Touch(); p.Get(1)->Touch(); }, {1, 2, 3}, false},
    {"a marked element without a change",
     {{}, {1}, {2}}, [](const Probes& p) { p.pDocument->GetRegenerator()->RegenerateElement(ElementId(2)); }, {2, 3}, false},
    {"an update asked of the element update service", {{}, {1}, {2}},
     [](const Probes& p) { p.pDocument->GetElementUpdateService()->UpdateElements({ElementId(2)}); }, {2, 3}, false},
    {"marks while marking is suspended", {{}, {1}}, [](const Probes& p) {
         // The scope lasts until the lambda returns, so the mark is asked for while marking is off
         // and the later commit finds nothing to regenerate.
         DontMarkRegenDataIdScope scope(p.pDocument);
         p.pDocument->GetRegenerator()->RegenerateElement(ElementId(1));
     }, {}, false},
    {"a deleted input: its dependents still regenerate", {{}, {1}, {2}},
     [](const Probes& p) { p.pDocument->DeleteElement(ElementId(1)); }, {2, 3}, false},
    {"a cycle is left alone, what hangs on it goes on", {{}, {1, 3}, {2}, {3}},
     [](const Probes& p) { p.Get(1)->Touch(); }, {1, 4}, true},
    {"an element that depends on itself", {{1}, {1}}, [](const Probes& p) { p.Get(1)->Touch(); }, {2}, true},
    {"one input named twice", {{}, {1, 1}, {2}}, [](const Probes& p) { p.Get(1)->Touch(); }, {1, 2, 3}, false},
};

TEST_F(RegeneratorTest, TouchedAndMarkedElementsRegenerateInDependencyOrder) {
    for (const Case& c : kCases) {
        // A new document for each case makes the ids start at 1 again, which the tables of inputs
        // and orders depend on.
        IDocument* pDocument = IDocumentManager::Get()->CreateDocument(L"regen");
        const Probes probes{pDocument};
        {
            // Built outside a transaction: nothing regenerates.
            for (size_t i = 0; i < c.inputs.size(); ++i) pDocument->AddElement(NewOwnerPtr<RegenProbe>());
            // Inputs are set only once all probes exist, because a probe may depend on a later
            // one: in "inputs first, whatever the ids" probe 1 depends on 2 and 2 on 3.
            for (size_t i = 0; i < c.inputs.size(); ++i) {
                std::vector<ElementId> inputs;
                for (int id : c.inputs[i]) inputs.push_back(ElementId(id));
                probes.Get(static_cast<int>(i) + 1)->SetInputs(inputs);
            }
        }
        RegenLog().clear();
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"change");
        c.change(probes);
        // The regeneration happens within Commit, so the log and the warnings are read only after
        // it.
        ASSERT_TRUE(op->Commit()) << c.name;
        EXPECT_EQ(RegenLog(), c.order) << c.name;
        const std::vector<std::wstring> warnings = DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts();
        // Checks both directions: a cycle must give a warning, and a graph without one must give
        // none.
        EXPECT_EQ(!warnings.empty(), c.cycle) << c.name;

        // What the regeneration changed is part of the step: undo takes it back with the change.
        if (c.order.empty()) {
            EXPECT_FALSE(pDocument->CanUndo()) << c.name;
        } else {
            ASSERT_TRUE(pDocument->Undo()) << c.name;
            for (int id : c.order) {
                // Each probe is looked up again by id after the undo. Its counter was 0 when the
                // step began, so 0 shows that the regeneration was taken back too.
                EXPECT_EQ(probes.Get(id)->GetRegenerations(), 0) << c.name << ": probe " << id;
            }
            RegenLog().clear();
            ASSERT_TRUE(pDocument->Redo()) << c.name;
            EXPECT_TRUE(RegenLog().empty()) << c.name << ": redo replays, it does not regenerate";
            for (int id : c.order) {
                // The counter is 1 again although the log stayed empty, so the value came from the
                // recorded step.
                EXPECT_EQ(probes.Get(id)->GetRegenerations(), 1) << c.name << ": probe " << id;
            }
        }
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

// A rollback forgets the marks; a cycle's warning names its members.
TEST_F(RegeneratorTest, RollbackForgetsMarksAndTheWarningNamesTheCycle) {
    IDocument* pDocument = IDocumentManager::Get()->CreateDocument(L"regen");
    for (int i = 0; i < 3; ++i) pDocument->AddElement(NewOwnerPtr<RegenProbe>());
    const Probes probes{pDocument};
    // Probes 2 and 3 depend on each other, while probe 1 stands apart and serves for the rollback
    // half of the test.
    probes.Get(2)->SetInputs({ElementId(3)});
    probes.Get(3)->SetInputs({ElementId(2)});

    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"marked");
    pDocument->GetRegenerator()->RegenerateElement(ElementId(1));
    op->Rollback();
    EXPECT_TRUE(pDocument->GetRegenerator()->GetMarkedIds().empty());
    RegenLog().clear();
    // An empty step would still regenerate probe 1 if its mark had outlived the rollback, so this
    // checks the behaviour as well as the list of marks.
    op = IUserTransaction::Create(pDocument, L"nothing");
    ASSERT_TRUE(op->Commit());
    EXPECT_TRUE(RegenLog().empty());

    DebugMessageMgr::GetDebugMessageMgr()->Clear();
    op = IUserTransaction::Create(pDocument, L"cycle");
    probes.Get(2)->Touch();
    ASSERT_TRUE(op->Commit());
    EXPECT_TRUE(RegenLog().empty());
    // The full text is compared: one message for the whole cycle, with both members in ascending
    // order.
    EXPECT_EQ(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts(),
              std::vector<std::wstring>({L"元素之间有循环依赖，不再生成：2、3"}));
    EXPECT_EQ(probes.Get(2)->GetRegenerations(), 0);
    IDocumentManager::Get()->CloseDocument(pDocument);
}

}  // namespace
