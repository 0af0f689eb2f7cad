// The door and window templates' height dimension as a user meets it: a new family from the
// template, the head following "高度" through types, edits and undo, and kept over save and reopen.
#include <cmath>
#include <string>

#include "NewFamilyFixture.h"
#include "common/PlayJournal.h"
#include "tfam/Dimension.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/Parameters.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace {

class OpeningTemplatesTest : public NewFamilyTest {
protected:
    // Reads the elevation from the first reference plane with this name in the current document. A
    // missing plane gives NaN, which fails any EXPECT_NEAR because no comparison with NaN is true.
    static double Height(const wchar_t* plane) {
        for (const IReferencePlane* p : CurrentDocument()->GetElementsOf<IReferencePlane>())
            if (p->GetName() == plane) return p->GetOrigin().Z();
        return std::nan("");
    }
    // The segment labelled with the built-in door or window height; null without one.
    static const tfam::FamDistanceConstraint* HeightSegment() {
        for (const tfam::FamDistanceConstraint* p : CurrentDocument()->GetElementsOf<tfam::FamDistanceConstraint>())
            if (p->GetLabel() && p->GetLabel()->GetParameterUid() == GetParamDef_DoorOrWindowHeightBuiltInParameter())
                return p;
        return nullptr;
    }
    static fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, L"."); }
};

TEST_F(OpeningTemplatesTest, TheHeadFollowsTheHeightInEveryTypeAndBackOnUndo) {
    struct Case {
        const wchar_t* templateName;
        const wchar_t* bottom;  // the reference the height is measured from
        double bottomZ;
        double height;
    };
    // The head is expected at bottomZ + height: 0 + 2100 = 2100 for 门 and 900 + 1500 = 2400 for 窗.
    const Case cases[] = {
        {L"门", L"参照标高", 0, 2100},
        {L"窗", L"底", 900, 1500},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.templateName);
        ASSERT_TRUE(NewFamilyFrom(TemplatePath(c.templateName))) << name;
        IDocument* pDoc = CurrentDocument();
        const tfam::FamDistanceConstraint* pSegment = HeightSegment();
        ASSERT_NE(pSegment, nullptr) << name;
        // Reference 0 of the segment is the bottom and reference 1 the head; the checks rely on
        // that order.
        const IElement* pBottom = pDoc->GetElement(pSegment->GetReferences()[0].elementId);
        ASSERT_NE(pBottom, nullptr) << name;
        EXPECT_EQ(pBottom->GetName(), c.bottom) << name;
        EXPECT_EQ(pDoc->GetElement(pSegment->GetReferences()[1].elementId)->GetName(), L"顶") << name;
        EXPECT_EQ(pSegment->GetLabel()->GetName(), L"高度") << name;
        EXPECT_NEAR(pSegment->CalcDimValue(), c.height, 1e-6) << name;
        {
            // This commit comes before the replayed edits. The two undos below reach back only
            // over the parameter edit and the type switch, so the type 高 survives them.
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"types");
            FamilyType* pTall = tfam::FamFamilyManager::GetFamilyManagerFW(pDoc)->AddNewType(L"高");
            ASSERT_NE(pTall, nullptr) << name;
            // The value is passed as text. The cast to int keeps to_wstring from adding decimals,
            // so the door's 2100 becomes "2700".
            pTall->SetFamilyParameter(L"高度", std::to_wstring(static_cast<int>(c.height) + 600));
            op->Commit();
        }
        struct Step {
            const wchar_t* journal;
            double height;
        };
        // Each step starts from the state the one before it left, so the order matters. For the
        // window the heights run 2100, 1500, 1800, then 1500 once the edit is undone and 2100 once
        // the switch to 默认 is undone.
        const Step steps[] = {
            {L"family-type 高\n", c.height + 600},
            {L"family-type 默认\n", c.height},
            {L"family-type 默认 高度=1800\n", 1800},
            {L"command zmUndoCmd\n", c.height},
            {L"command zmUndoCmd\n", c.height + 600},
        };
        for (const Step& s : steps) {
            const std::string step = name + ", " + StringUtil::ToString(s.journal);
            const fixtures::Replay replay = Play(s.journal);
            ASSERT_EQ(replay.failedLine, 0) << step << replay.error;
            EXPECT_NEAR(HeightSegment()->CalcDimValue(), s.height, 1e-6) << step;
            EXPECT_NEAR(Height(L"顶"), c.bottomZ + s.height, 1e-6) << step << "the head moves";
            // Skipped for the door, whose bottomZ is 0. For the window, type 高 puts the head at
            // 900 + 2100 = 3000 while 底 stays at 900.
            if (c.bottomZ != 0) {
                EXPECT_NEAR(Height(c.bottom), c.bottomZ, 1e-6) << step << "the sill stays";
            }
        }
        IDocumentManager::Get()->CloseAll();
    }
}

TEST_F(OpeningTemplatesTest, TheDimensionIsKeptOverSaveAndReopen) {
    ASSERT_TRUE(NewFamilyFrom(TemplatePath(L"窗")));
    // Held by value, because the document that owns the segment is closed before the id is
    // compared.
    const ElementId id = HeightSegment()->GetElementId();
    const std::wstring path = Path(L"窗族.fmx");
    // 1200 differs from the template's 1500, so the value read after reopening can only come from
    // the saved edit.
    ASSERT_EQ(Play(L"family-type 默认 高度=1200\ncommand zmCarvelSaveFileAs FilePath=" + path + L"\n").failedLine, 0);
    IDocumentManager::Get()->CloseAll();
    ASSERT_TRUE(OpenPath(path));
    const tfam::FamDistanceConstraint* pSegment = HeightSegment();
    ASSERT_NE(pSegment, nullptr);
    EXPECT_EQ(pSegment->GetElementId(), id);
    EXPECT_NEAR(pSegment->CalcDimValue(), 1200, 1e-6);
    // A second edit after reopening shows that the label still drives the geometry: the head goes
    // from 2100 to 900 + 1600 = 2500.
    ASSERT_EQ(Play(L"family-type 默认 高度=1600\n").failedLine, 0);
    EXPECT_NEAR(Height(L"顶"), 900 + 1600, 1e-6) << "the reopened head follows";
    EXPECT_NEAR(Height(L"底"), 900, 1e-6);
}

}  // namespace
