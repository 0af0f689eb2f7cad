// The annotation rich text: made from its input, every field kept by a save and an open and taken
// back by undo, laid out by the text library in its model view, drawn as lines and a frame.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <sstream>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/AnnotationRichText.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/ModelElements.h"
#include "vexa/Services.h"
#include "vexa/UndoRedo.h"

using namespace vexa;
using namespace tfam;

namespace {

// Gives the tests a sample family to work in and helpers that find the text again by id. The
// helpers go through Doc() each time, so they follow when a test closes the document and stores
// the reopened one.
class AnnotationRichTextTest : public fixtures::HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        f = fixtures::CreateSampleFamily(L"notes");
    }
    IDocument* Doc() const { return f.pDocument; }
    // Runs the work inside one transaction and is true only if the transaction was made, the work
    // succeeded and the commit went through. When the work returns false, Commit is not called.
    bool Committed(const std::function<bool()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(Doc(), L"note");
        if (!op || !work()) return false;
        return op->Commit();
    }
    // Looks the text up afresh on each call and gives null when the document has no element with
    // that id. Tests keep the id and not the pointer, which would not survive closing the
    // document.
    IAnnotationRichText* Note(const ElementId& id) const {
        return Doc()->GetElement(id) ? Doc()->GetElement(id)->QueryObject<IAnnotationRichText>() : nullptr;
    }
    // A complete input that Create accepts. Tests alter single fields of it, so a refusal can be
    // traced to the field that was changed.
    AnnotationTextInput Input(const std::wstring& content) const {
        AnnotationTextInput input;
        input.pDocument = Doc();
        input.modelViewId = f.plan;
        input.ownerId = f.type;
        input.content = content;
        input.height = 3.5;
        input.areaWidth = 40;
        input.frameGap = 1;
        input.frameVisible = true;
        input.fitType = 2;
        input.widthFactor = 0.8;
        return input;
    }
    // Turns the written fields into one string, so that two states can be compared with a single
    // equality. Only what WriteFields writes takes part in the comparison.
    std::string Fields(const IAnnotationRichText& text) const {
        pugi::xml_document xml;
        pugi::xml_node node = xml.append_child("n");
        text.WriteFields(node);
        std::ostringstream out;
        xml.save(out, "", pugi::format_raw);
        return out.str();
    }

    fixtures::SampleFamily f;
};

TEST_F(AnnotationRichTextTest, CreateRefusesBadInputAndKeepsWhatItIsGiven) {
    struct Case {
        const char* name;
        std::function<void(AnnotationTextInput&)> change;
        const wchar_t* warning;
    };
    // The view case passes the id of the level in place of the plan's, so the id is set but does
    // not lead to a model view. A bad height and a bad area width share one message.
    const Case cases[] = {
        {"no document", [](AnnotationTextInput& i) { i.pDocument = nullptr; }, L"pDocument为空"},
        {"no view", [this](AnnotationTextInput& i) { i.modelViewId = f.level; }, L"pModelView为空"},
        {"zero height", [](AnnotationTextInput& i) { i.height = 0; }, L"文字高度或区域宽度非法"},
        {"negative area", [](AnnotationTextInput& i) { i.areaWidth = -1; }, L"文字高度或区域宽度非法"},
    };
    for (const Case& c : cases) {
        // Without this a message from the case before could satisfy the check: the last two cases
        // expect the same text, so a silent refusal of the negative width would go unnoticed.
        DebugMessageMgr::GetDebugMessageMgr()->Clear();
        AnnotationTextInput input = Input(L"x");
        c.change(input);
        // Create returns null for bad input, which makes the work fail, so nothing is committed.
        EXPECT_FALSE(Committed([&]() { return IAnnotationRichText::Create(input) != nullptr; })) << c.name;
        // Must stop the test when there is no message, because the next check takes the last
        // element of the list.
        ASSERT_FALSE(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().empty()) << c.name;
        EXPECT_EQ(DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts().back(), c.warning) << c.name;
    }
    ElementId id;
    AnnotationTextInput fit = Input(L"a long line that would wrap at forty");
    // The input differs from the accepted one only in its content and this value, which lets the
    // text grow past the area width of 40 instead of wrapping.
    fit.fitType = 0;
    ASSERT_TRUE(Committed([&]() {
        IAnnotationRichText* p = IAnnotationRichText::Create(fit, true);
        // Only the id leaves the transaction; the checks below read the committed element through
        // it.
        if (p) id = p->GetElementId();
        return p != nullptr;
    }));
    const IAnnotationRichText* pText = Note(id);
    EXPECT_TRUE(pText->IsFit());
    EXPECT_EQ(pText->GetLaidOutLines().size(), 1u) << "fit 0 keeps the paragraph on one line";
    EXPECT_GT(pText->GetWidth(), 40) << "and its box grows";
    EXPECT_DOUBLE_EQ(pText->GetWidthFactor(), 0.8);
    EXPECT_EQ(pText->GetOwnerId(), f.type);
}

TEST_F(AnnotationRichTextTest, EveryFieldSurvivesSaveReopenAndUndo) {
    ElementId id;
    ASSERT_TRUE(Committed([&]() {
        IAnnotationRichText* p = IAnnotationRichText::Create(Input(L"第一段 first\\P\\W700;second"));
        if (!p) return false;
        id = p->GetElementId();
        return true;
    }));
    // A string copy of the state, so the edits that follow cannot change it.
    const std::string created = Fields(*Note(id));
    ASSERT_TRUE(Committed([&]() {
        IAnnotationRichText* p = Note(id);
        AnnotationTextMargins margins;
        margins.top = 1, margins.bottom = 2, margins.left = 3, margins.right = 4;
        // The chain stops at the first setter that returns false, and the transaction then fails
        // as a whole. Values such as area width 45 against 40, text height 5 against 3.5 and width
        // factor 0.7 against 0.8 differ from the input, so a field that fell back to its created
        // value would show up after reopening.
        return p->SetContent(L"changed\\Ptext") && p->SetSelectionText(L"sel") && p->SetWidth(50) &&
               p->SetHeight(12) && p->SetAreaWidth(45) && p->SetMargins(margins) && p->SetFrameVisible(false) &&
               p->SetPositioningTypes(1, 2) && p->SetPosition(Vector3d(100, 200, 0)) &&
               p->SetFontNames(L"Times New Roman", L"黑体") && p->SetBold(true) && p->SetItalic(true) &&
               p->SetUnderline(true) && p->SetHorizontalAlignment(1) && p->SetVerticalAlignment(2) &&
               p->SetRowDistance(1.5) && p->SetFit(true) && p->SetTextHeight(5) && p->SetWidthFactor(0.7) &&
               p->SetGlyphValue(2.5) && p->SetGraphicsStyleId(Doc()->GetElement(f.plan)->GetElementId()) &&
               p->GetStatus()->SetIsVisible(false);
    }));
    const std::string changed = Fields(*Note(id));
    // Guards the comparisons below: if the edits never reached the written fields, they could hold
    // without proving anything.
    ASSERT_NE(changed, created);

    const std::wstring path = Path(L"notes.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(Doc(), path));
    // From here until the reopened document is stored, the old document pointer must not be used.
    // Only the id, the path and the saved strings are carried across.
    IDocumentManager::Get()->CloseDocument(Doc());
    DocumentOpenError error;
    f.pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    ASSERT_NE(Doc(), nullptr);
    ASSERT_NE(Note(id), nullptr);
    EXPECT_EQ(Fields(*Note(id)), changed);
    // Visibility is read from the status directly, so this check does not depend on what the field
    // text covers.
    EXPECT_FALSE(Note(id)->GetStatus()->IsVisible());

    // Both edits share one transaction, so the single undo below has to take back the content and
    // the bold flag together.
    ASSERT_TRUE(Committed([&]() { return Note(id)->SetContent(L"again") && Note(id)->SetBold(false); }));
    ASSERT_TRUE(UndoRedoUtils::Undo(Doc(), nullptr));
    EXPECT_EQ(Fields(*Note(id)), changed);
    ASSERT_TRUE(UndoRedoUtils::Redo(Doc()));
    EXPECT_EQ(Note(id)->GetContent(), L"again");
}

TEST_F(AnnotationRichTextTest, DrawsItsLaidOutLinesAndFrameInItsViewScale) {
    ElementId id;
    ASSERT_TRUE(Committed([&]() {
        // An automatic-colour style for the category the text belongs to.
        auto* pStyle = Doc()->AddElementOf(NewOwnerPtr<IGraphicsStyle>());
        IGraphicsStyleData data;
        data.SetColor(Color::Black);
        data.SetColorAutomatic(true);
        pStyle->SetGraphicsStyleData(data);
        GraphicsSettingsElement* pSettings = GraphicsSettingsElement::Get(Doc());
        // The sample family may come without graphics settings, and the style can be tied to a
        // category only through them.
        if (!pSettings) pSettings = Doc()->AddElementOf(NewOwnerPtr<GraphicsSettingsElement>());
        IAnnotationRichText* p = IAnnotationRichText::Create(Input(L"one\\Ptwo"));
        if (!p) return false;
        // Done after the text is created, because the category is asked from the text itself.
        pSettings->SetStyleId(p->GetCategoryUid(), L"", pStyle->GetElementId());
        id = p->GetElementId();
        return p->SetPosition(Vector3d(1000, 2000, 0));
    }));
    const IAnnotationRichText* pText = Note(id);
    EXPECT_EQ(pText->GetPlainText(), L"one\ntwo");
    const IGraphicsElementShape* pShape = pText->GetElementModelShape();
    ASSERT_NE(pShape, nullptr);
    const std::vector<const IGraphicsLine*> sides = pShape->CollectNodesOf<IGraphicsLine>();
    const std::vector<const IGraphicsText*> texts = pShape->CollectNodesOf<IGraphicsText>();
    // Four frame sides and one text node per paragraph. Both counts must hold before the lists are
    // indexed below.
    ASSERT_EQ(sides.size(), 4u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetText(), L"one");
    EXPECT_EQ(texts[1]->GetText(), L"two");
    // Paper 40 wide at 1 : 100 is 4000 model units; the first side runs along the top.
    EXPECT_NEAR(sides[0]->GetStartPoint().X(), 1000, 1e-9);
    // The position gives the left edge at 1000, and the area width adds 40 / 0.01 = 4000, so the
    // top side ends at 5000.
    EXPECT_NEAR(sides[0]->GetEndPoint().X(), 5000, 1e-6);
    EXPECT_LT(texts[1]->GetPosition().Y(), texts[0]->GetPosition().Y()) << "the second line lies below";
    // Colour and the automatic flag come from the style of its category.
    OwnerPtr<IGraphicsStyleData> opData = pText->GetGraphicsStyleData();
    ASSERT_TRUE(opData);
    EXPECT_TRUE(opData->IsColorAutomatic());
    EXPECT_EQ(opData->GetColor(), Color::Black);
    // A larger view scale draws the same paper text smaller in the model.
    ASSERT_TRUE(Committed([&]() { return Doc()->GetElement(f.plan)->QueryObject<IModelView>()->SetViewScale(0.02); }));
    // Fetched again after the commit, so the check does not go through pointers taken before the
    // scale changed. Only the view was edited, so the text has to follow its view without being
    // touched. At 0.02 the width is 40 / 0.02 = 2000, and the top side ends at 1000 + 2000 = 3000.
    pShape = pText->GetElementModelShape();
    EXPECT_NEAR(pShape->CollectNodesOf<IGraphicsLine>()[0]->GetEndPoint().X(), 3000, 1e-6);
}

// Works on views that belong to no document: the scale is written only when it differs from the
// default, and reading checks its value.
TEST(ModelViewScaleTest, DefaultsToOneHundredthAndKeepsASetValue) {
    IModelView view;
    EXPECT_DOUBLE_EQ(view.GetViewScale(), 0.01);
    pugi::xml_document xml;
    pugi::xml_node node = xml.append_child("v");
    view.WriteFields(node);
    EXPECT_FALSE(node.attribute("viewScale")) << "the default is not written";
    // Appended by hand because the default left no attribute behind. The later change to -1 relies
    // on it, since assigning to a missing pugixml attribute does nothing.
    node.append_attribute("viewScale") = "0.02";
    // A fresh view still has the default scale, so 0.02 can only have come from the node.
    IModelView read;
    ASSERT_TRUE(read.ReadFields(node));
    EXPECT_DOUBLE_EQ(read.GetViewScale(), 0.02);
    node.attribute("viewScale") = "-1";
    // A negative scale makes the whole read fail; it is not replaced by the default.
    EXPECT_FALSE(IModelView().ReadFields(node));
}

}  // namespace
