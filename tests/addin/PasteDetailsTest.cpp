// What a paste in a family takes along and where it puts it, through the clipboard commands and
// replayed journals: the constraints among the copies only, their symbols shown, and sketch
// curves copied and pasted while a form's sketch is edited.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DoorPlanFixture.h"
#include "tfam/Constraint.h"
#include "tfam/Sketch.h"
#include "vexa/ClipBoard.h"
#include "vexa/EditMode.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"
#include "vexa/UndoRedo.h"

using namespace vexa;

namespace {

// Gives the decimal form in which the journal lines and the failure texts name elements.
std::wstring Id(const ElementId& id) { return std::to_wstring(id.AsInt64()); }

class PasteDetailsTest : public DoorPlanTest {
protected:
    // Every id an element of the document refers to names an element of it.
    static std::vector<std::wstring> Dangling(const IDocument* pDoc) {
        // Collects one entry per broken reference, so a missing id that two elements refer to is
        // listed twice. An empty result means every reference resolves.
        std::vector<std::wstring> dangling;
        for (const IElement* p : pDoc->GetAllElements())
            for (const ElementId& id : p->GetReferencedIds())
                if (!pDoc->GetElement(id)) dangling.push_back(p->GetName() + L" -> " + Id(id));
        return dangling;
    }
    // Joins the entries into one narrow string for a failure message, each followed by "; ".
    static std::string Text(const std::vector<std::wstring>& texts) {
        std::string text;
        for (const std::wstring& t : texts) text += StringUtil::ToString(t) + "; ";
        return text;
    }
};

}  // namespace

TEST_F(PasteDetailsTest, APasteIntoAnotherFamilyTakesOnlyTheConstraintsAmongTheCopies) {
    // A–B is dimensioned among the copies; C is dimensioned from a centre plane, which stays behind.
    tfam::FamMultiDistanceDimension* pAmong = Create(CurveOf(m_a).get(), CurveOf(m_b).get());
    ASSERT_NE(pAmong, nullptr);
    // This second dimension has one end outside the selection. It gives the paste something to
    // leave out, so the count of one further down means more than "dimensions are copied".
    ASSERT_NE(Create(TraceOf(PlaneNamed(L"中心(左/右)")).get(), CurveOf(m_c).get()), nullptr);
    fixtures::Replay r = Play(L"select " + Id(m_a) + L" " + Id(m_b) + L" " + Id(m_c) + L"\ncommand zmCopyCmd\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;

    // m_pDoc and m_pView are about to move to the new family; the source is kept to check at the
    // end that the paste left no symbols shown there.
    IDocument* pSource = m_pDoc;
    m_pView = NewDoorFamilyInLevelPlan();
    ASSERT_NE(m_pView, nullptr);
    m_pDoc = CurrentDocument();
    ASSERT_NE(m_pDoc, pSource);
    // Counted before the paste so that the check does not depend on what lines the new family
    // starts with.
    const size_t lines = m_pDoc->GetElementsOf<IModelLine>().size();
    r = Play(L"command zmPasteCmd\nkey Enter\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    // The streamed text is evaluated only when the expectation fails, that is when there is at
    // least one box, so back() is never called on an empty list.
    EXPECT_TRUE(Testing::GetMessageBoxes().empty()) << StringUtil::ToString(Testing::GetMessageBoxes().back().text);

    EXPECT_EQ(m_pDoc->GetElementsOf<IModelLine>().size(), lines + 3);
    // An ASSERT rather than an EXPECT, since the lines below index the first dimension.
    ASSERT_EQ(Dimensions().size(), 1u) << "the dimension from the plane left behind is not pasted";
    EXPECT_NEAR(Dimensions()[0]->CalcDimValue(), 500, 1e-6);
    EXPECT_TRUE(Dangling(m_pDoc).empty()) << Text(Dangling(m_pDoc));
    const std::vector<ElementId> shown = tfam::ConstraintUtility::GetConstraintsWithSymbolShown(m_pDoc);
    EXPECT_NE(std::find(shown.begin(), shown.end(), Dimensions()[0]->GetElementId()), shown.end())
        << "the pasted dimension shows its symbol";
    EXPECT_TRUE(tfam::ConstraintUtility::GetConstraintsWithSymbolShown(pSource).empty()) << "the source shows none";
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pDoc).front(), L"粘贴");
}

TEST_F(PasteDetailsTest, SketchCurvesAreCopiedAndPastedWhileTheFormsSketchIsEdited) {
    vexa::GraphicsNodeIdPath left, right;
    tfam::FamExtrusion* pBox = Box(left, right);
    ASSERT_NE(pBox, nullptr);
    const ElementId sketch = pBox->GetSketchId();
    const auto* pSketch = m_pDoc->GetElement(sketch)->QueryObject<tfam::FamSketch>();
    ASSERT_NE(pSketch, nullptr);
    std::vector<ElementId> curves;
    for (const tfam::FamSketchCurve* p : pSketch->GetCurves()) curves.push_back(p->GetElementId());
    // Four curves are the baseline for the count of five after the paste.
    ASSERT_EQ(curves.size(), 4u);
    // Queries the document anew on each call, so the same lambda counts the curves after the paste
    // and again after the refused one.
    auto sketchCurves = [&] {
        std::vector<const tfam::FamSketchCurve*> found;
        for (const tfam::FamSketchCurve* p : m_pDoc->GetElementsOf<tfam::FamSketchCurve>())
            if (p->GetSketchId() == sketch) found.push_back(p);
        return found;
    };

    // In the sketch's edit mode the copy takes the sketch's frame, and the paste goes into it.
    fixtures::Replay r = Play(L"select " + Id(pBox->GetElementId()) + L"\ncommand zmEditForm\nselect none\n"
                              L"select " + Id(curves[0]) + L"\ncommand zmCopyCmd\ncommand zmPasteCmd\nmove 2000 2000 0\n"
                              L"point 2000 2000 0\nprint edit-mode\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    EXPECT_NE(r.out.find("edit mode: SketchModeType element " + StringUtil::ToString(Id(sketch))), std::string::npos)
        << r.out;
    const ClipBoard_Deprecated* pClipBoard = dynamic_cast<ClipBoard_Deprecated*>(IClipBoard::Get());
    const auto* pMode = IEditMode::GetTopActiveEditMode(m_pDoc);
    // Stays null both when no edit mode is active and when the mode's behaviour lacks the copy and
    // paste interface, so the single assertion covers both.
    const auto* pComponent = pMode ? dynamic_cast<const IEditModeCopyPasteComponent*>(pMode->GetEditModeBehavior()) : nullptr;
    ASSERT_NE(pComponent, nullptr);
    EXPECT_TRUE(Vector3dUtils::IsEqual(pClipBoard->GetLocalCoordinate().GetOrigin(), pComponent->GetCoordinate(m_pDoc).GetOrigin()));
    ASSERT_EQ(sketchCurves().size(), 5u) << "the copy joins the edited sketch";
    // Takes the last curve found as the pasted one, which relies on the document listing the
    // newest element last.
    const tfam::FamSketchCurve* pPasted = sketchCurves().back();
    EXPECT_EQ(pPasted->GetSketchPlaneId(), pSketch->GetSketchPlaneId());
    OwnerPtr<ICurve3d> opCurve = pPasted->GetCurve().GetCurve3d(m_pDoc);
    // The shift is (0, 1000, 0), from the corner to the click, so a start point at (2000, 2000, 0)
    // means the copied curve began at that corner.
    EXPECT_TRUE(Vector3dUtils::IsEqual(opCurve->GetStartPoint(), {2000, 2000, 0}))
        << "moved from the copied extent's corner (2000, 1000) to the click";

    // With the edit mode finished, the sketch curve on the clipboard has nowhere to go.
    const size_t steps = UndoRedoUtils::GetUndoNames(m_pDoc).size();
    // Both counts are taken before the journal finishes the edit mode. Finishing and pasting
    // together may therefore add exactly one box and no undo step.
    const size_t boxes = Testing::GetMessageBoxes().size();
    r = Play(L"edit-mode finish\ncommand zmPasteCmd\n");
    ASSERT_EQ(r.failedLine, 0) << r.error;
    ASSERT_EQ(Testing::GetMessageBoxes().size(), boxes + 1);
    EXPECT_EQ(Testing::GetMessageBoxes().back().text,
              L"粘贴不成功，参考信息: \n" + pClipBoard->GetLastError());
    // The comparison above would also hold for the bare heading if the clipboard had no error
    // text, so the reason itself is required here.
    EXPECT_FALSE(pClipBoard->GetLastError().empty());
    // Four original curves and the one pasted earlier; the refused paste adds none.
    EXPECT_EQ(sketchCurves().size(), 5u);
    EXPECT_EQ(UndoRedoUtils::GetUndoNames(m_pDoc).size(), steps) << "refused: no undo step";
    // A refused paste must not leave a point pick waiting on top of the running actions.
    EXPECT_TRUE(IActionManager::Get()->GetRunningActions().size() <= 1);
}
