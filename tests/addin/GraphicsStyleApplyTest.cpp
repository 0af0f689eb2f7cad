// Editing the style table's cells through its pickers (answered through the seam) and applying
// the page: nothing reaches the document before apply, apply writes only what changed.
#include <QCheckBox>
#include <QPushButton>

#include <memory>

#include "GraphicsStyleFixture.h"
#include "ui/GraphicsStyleDlg.h"
#include "vexa/Journal.h"
#include "vexa/ModalDialogRunner.h"

using namespace vexa;
namespace Bicu = BuiltInCategoryUniIdentities;

namespace {

// Each test builds a page under a fresh holder widget, queues the answers for the dialogs it will
// open, works cells through Fill, and then calls Apply and reads styles or view records back.
// Answers have to be queued before the Fill that opens the dialog, since the click runs the modal
// dialog to its end.
class GraphicsStyleApplyTest : public GraphicsStyleTest {
protected:
    // A new parent for the next page, so that entries find its table and no older one.
    QWidget* Fresh() {
        // Assigning the new holder deletes the previous one along with its child widgets, so the
        // table of an earlier page must not be used after this call.
        m_pHolder = std::make_unique<QWidget>();
        return m_pHolder.get();
    }
    // Works a cell of the latest page's table as the user would.
    void Fill(const std::wstring& cell, const std::wstring& value) {
        // For cell [0,1] the entry is GraphicsStyleTable[0,1], searched below the current holder
        // only. A failure names the cell.
        EXPECT_EQ(WidgetEntries::Fill(m_pHolder.get(), L"GraphicsStyleTable" + cell, value), L"") << S(cell);
    }
    // Row first, then column, both counted from zero. The row follows the categories the page
    // shows, and the meaning of a column depends on whether the page edits the document or a view.
    static std::wstring At(int row, int column) {
        return L"[" + std::to_wstring(row) + L"," + std::to_wstring(column) + L"]";
    }
    // Reads the whole data, lets the caller edit it and writes it back inside Change, so
    // attributes the caller does not touch keep their values.
    void SetStyle(const UniIdentity& category, const std::function<void(IGraphicsStyleData&)>& edit) {
        ASSERT_TRUE(Change([&] {
            IGraphicsStyle* pStyle = Style(category);
            OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
            edit(*opData);
            pStyle->SetGraphicsStyleData(*opData);
        }));
    }
    // OnApplied writes to the document, so it runs inside Change just like the tests' direct
    // edits, and the result of Change is handed on to be asserted.
    bool Apply(GraphicsStyleTable& page) {
        return Change([&] { page.OnApplied(); });
    }
    // The first part holds the override flags and the second the values. Without a view argument
    // the fixture's model view is read.
    std::pair<OwnerPtr<IGraphicsStyleOverrideItems>, OwnerPtr<IGraphicsStyleData>> Record(
        const UniIdentity& category, IModelView* pView = nullptr) const {
        return (pView ? pView : ModelView())->GetCategoryGraphicsStyleOverride(category);
    }

    // Owns the parent of the latest page, which is where Fill looks for the table.
    std::unique_ptr<QWidget> m_pHolder;
};

TEST_F(GraphicsStyleApplyTest, ApplyingAnUntouchedDocumentPageWritesNothing) {
    // The fractional widths matter most: a page that wrote back a width rounded for its picker
    // would change 2.5 or 13.5 even though no cell was touched.
    const double widths[] = {3, 2.5, 13, 13.5};
    for (double width : widths) {
        SetStyle(Bicu::BICU_GENERIC_MODEL, [&](IGraphicsStyleData& d) {
            d.SetProjectionLineWidth(width);
            d.SetSectionLineWidth(width);
        });
        // Taken after SetStyle, so the comparison covers only what Apply does.
        const std::string before = m_pDoc->GetModelDataXml();
        GraphicsStyleTable page(UiDoc(), nullptr, Fresh(), {Bicu::BICU_MODEL_LINE, Bicu::BICU_GENERIC_MODEL}, L"t");
        ASSERT_TRUE(Apply(page)) << width;
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << width;
        EXPECT_EQ(Style(Bicu::BICU_GENERIC_MODEL)->GetGraphicsStyleData()->GetProjectionLineWidth(), width);
    }
    // A whole width picked for 2.5 is a change.
    SetStyle(Bicu::BICU_GENERIC_MODEL, [](IGraphicsStyleData& d) { d.SetProjectionLineWidth(2.5); });
    GraphicsStyleTable page(UiDoc(), nullptr, Fresh(), {Bicu::BICU_GENERIC_MODEL}, L"t");
    // Column 1 of a document page is the projection line width. The stored 2.5 must become exactly
    // 2.
    Fill(At(0, 1), L"2");
    ASSERT_TRUE(Apply(page));
    EXPECT_EQ(Style(Bicu::BICU_GENERIC_MODEL)->GetGraphicsStyleData()->GetProjectionLineWidth(), 2);
}

TEST_F(GraphicsStyleApplyTest, ADocumentColourReachesOnlyTheViewsThatTakeTheDocumentsValue) {
    std::vector<IModelView*> views = IModelView::GetAllModelViews(m_pDoc);
    // The test needs one view overriding just the colour, one overridden as a whole and at least
    // one with no override, so that the loop at the end has something to check.
    ASSERT_GE(views.size(), 3u);
    const UniIdentity category = Bicu::BICU_GENERIC_MODEL;
    ASSERT_TRUE(Change([&] {
        IGraphicsStyleOverrideItems flags;
        IGraphicsStyleData data = *Style(category)->GetGraphicsStyleData();
        // A colour unlike the one picked later, so a view that was wrongly overwritten shows up.
        data.SetProjectionLineColor(Color(1, 1, 1));
        flags.SetProjectionLineColorOverridden(true);
        views[0]->SetCategoryGraphicsStyleOverride(category, flags, data);
        IGraphicsStyleOverrideItems whole;
        // No colour flag is set for this view. The whole-category flag alone must be enough to
        // keep the document's new colour out.
        whole.SetOverriddenAsAWhole(true);
        views[1]->SetCategoryGraphicsStyleOverride(category, whole, data);
    }));
    GraphicsStyleTable page(UiDoc(), nullptr, Fresh(), {category}, L"t");
    // A cancelled chooser keeps the button's colour.
    CommonDialogAnswers::QueueColorAnswer(false, Color());
    Fill(At(0, 2), L"click");
    // Fetched once and read again after the second click, so the picker has to restyle this same
    // button and not put a new one in the cell.
    auto* pButton = qobject_cast<QPushButton*>(Table(page)->cellWidget(0, 2));
    const Color old = Style(category)->GetGraphicsStyleData()->GetProjectionLineColor();
    EXPECT_TRUE(pButton->styleSheet().contains(QColor(old.R, old.G, old.B).name())) << pButton->styleSheet().toStdString();
    CommonDialogAnswers::QueueColorAnswer(true, Color(10, 200, 30));
    Fill(At(0, 2), L"click");
    EXPECT_EQ(CommonDialogAnswers::GetColorDialogs().back().title, L"选择颜色");
    // 10, 200 and 30 are 0a, c8 and 1e in hexadecimal.
    EXPECT_TRUE(pButton->styleSheet().contains(QStringLiteral("#0ac81e")));
    EXPECT_EQ(Style(category)->GetGraphicsStyleData()->GetProjectionLineColor(), old) << "written before apply";
    ASSERT_TRUE(Apply(page));
    EXPECT_EQ(Style(category)->GetGraphicsStyleData()->GetProjectionLineColor(), Color(10, 200, 30));
    EXPECT_EQ(Record(category, views[0]).second->GetProjectionLineColor(), Color(1, 1, 1));
    EXPECT_EQ(Record(category, views[1]).second->GetProjectionLineColor(), Color(1, 1, 1));
    // Views from index 2 on have no override from this test, so their records must follow the
    // document's new colour.
    for (size_t v = 2; v < views.size(); ++v)
        EXPECT_EQ(Record(category, views[v]).second->GetProjectionLineColor(), Color(10, 200, 30)) << v;
}

TEST_F(GraphicsStyleApplyTest, TheLineTypePickerSetsTheButtonAndItsRenameGoesWithTheDialogsCancel) {
    const std::string before = m_pDoc->GetModelDataXml();
    // The style dialog's command holds the transaction; the picker writes its rename into it.
    AnswerDialog(L"GraphicsStyleDialog", {{L"GraphicsStyleTable[0,3]", L"click"}}, L"buttonCancel");
    // Answers the picker that the click on cell [0,3] opens from inside the style dialog. It
    // renames the line type in row 1, then picks that row and confirms with OK, so only the outer
    // dialog is cancelled.
    AnswerDialog(L"LineTypeDlg", {{L"LineTypeDlgTableView[1,0]", L"长虚线"}, {L"LineTypeDlgTableView[1,1]", L"click"}},
                 L"LineTypeDlgOkButton");
    ASSERT_TRUE(ICommandManager::Get()->ExecuteCommand(L"zmProjectGraphicsStyleCmd", {}));
    EXPECT_EQ(Testing::GetModalDialogs().back().dialog, L"GraphicsStyleDialog");
    EXPECT_FALSE(ILineTypeNew::GetLineTypeByName(m_pDoc, L"长虚线"));
    // Identical model data shows that cancelling the outer dialog also undid the rename the inner
    // one had confirmed.
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);

    GraphicsStyleTable page(UiDoc(), nullptr, Fresh(), {Bicu::BICU_GENERIC_MODEL}, L"t");
    AnswerDialog(L"LineTypeDlg", {{L"LineTypeDlgTableView[1,1]", L"click"}}, L"LineTypeDlgOkButton");
    Fill(At(0, 6), L"click");
    // Row 1 is picked again and gives 虚线, its name without the cancelled rename.
    EXPECT_EQ(qobject_cast<QPushButton*>(Table(page)->cellWidget(0, 6))->text(), QStringLiteral("虚线"));
    // Another row is clicked but the picker is cancelled, so the button must keep 虚线, and that is
    // the name Apply writes.
    AnswerDialog(L"LineTypeDlg", {{L"LineTypeDlgTableView[2,1]", L"click"}}, L"cancelButton");
    Fill(At(0, 6), L"click");
    EXPECT_EQ(qobject_cast<QPushButton*>(Table(page)->cellWidget(0, 6))->text(), QStringLiteral("虚线"));
    ASSERT_TRUE(Apply(page));
    EXPECT_EQ(Style(Bicu::BICU_GENERIC_MODEL)->GetGraphicsStyleData()->GetSectionLineTypeName(), L"虚线");
}

TEST_F(GraphicsStyleApplyTest, ViewLineCellsTakeThePickedOverridesIntoTextAndRecord) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        int colourAnswer;  // -1: none queued
        const wchar_t* text;
        // Whether each attribute should be flagged as overridden after Apply. An attribute without
        // its flag is expected to hold the category's own value.
        bool width;
        bool colour;
        bool type;
    };
    // The last case enters a width before pressing the clear button, so clearing must drop the
    // value just typed as well as the override the view started with.
    const Case cases[] = {
        {"width only", {{L"tableView[0,0]", L"5"}}, -1, L"", true, false, false},
        {"colour only", {{L"tableView[0,1]", L"click"}}, 1, L"", false, true, false},
        {"type only", {{L"tableView[0,2]", L"点划线"}}, -1, L"", false, false, true},
        {"clear all", {{L"tableView[0,0]", L"5"}, {L"pushButtonClearReplase", L"click"}}, -1, L"无替换", false, false, false},
    };
    const UniIdentity category = Bicu::BICU_GENERIC_MODEL;
    // Copied before the loop as the fallback for attributes that end up without an override.
    const IGraphicsStyleData own = *Style(category)->GetGraphicsStyleData();
    for (const Case& c : cases) {
        // Every case starts from a width override of 9, which no case expects afterwards. It must
        // be replaced by 5 or removed.
        ASSERT_TRUE(Change([&] {
            IGraphicsStyleOverrideItems flags;
            flags.SetProjectionLineWidthOverridden(true);
            IGraphicsStyleData data = own;
            data.SetProjectionLineWidth(9);
            ModelView()->SetCategoryGraphicsStyleOverride(category, flags, data);
        }));
        GraphicsStyleTable page(UiDoc(), UiView(), Fresh(), {category}, L"t");
        std::vector<std::pair<std::wstring, std::wstring>> entries = c.entries;
        // The dialog opens with the width override of 9 in place, so the colour and type cases
        // first set the width to 无替换. The clear case is left out because its button has to do that
        // itself.
        if (!c.width && std::string(c.name) != "clear all") entries.insert(entries.begin(), {L"tableView[0,0]", L"无替换"});
        if (c.colourAnswer >= 0) CommonDialogAnswers::QueueColorAnswer(c.colourAnswer == 1, Color(7, 8, 9));
        AnswerDialog(L"LineStyleDlg", entries, L"pushButtonOk");
        const std::string before = m_pDoc->GetModelDataXml();
        // On a view page column 2 is a text cell that opens the line style dialog, whereas on a
        // document page it is the projection colour button. The model data must not change until
        // Apply.
        Fill(At(0, 2), L"click");
        EXPECT_EQ(m_pDoc->GetModelDataXml(), before) << c.name;
        EXPECT_EQ(Table(page)->item(0, 2)->text().toStdWString(), c.text) << c.name;
        ASSERT_TRUE(Apply(page)) << c.name;
        const auto record = Record(category);
        EXPECT_EQ(record.first->IsProjectionLineWidthOverridden(), c.width) << c.name;
        EXPECT_EQ(record.second->GetProjectionLineWidth(), c.width ? 5 : own.GetProjectionLineWidth()) << c.name;
        EXPECT_EQ(record.first->IsProjectionLineColorOverridden(), c.colour) << c.name;
        EXPECT_EQ(record.second->GetProjectionLineColor(), c.colour ? Color(7, 8, 9) : own.GetProjectionLineColor()) << c.name;
        EXPECT_EQ(record.first->IsProjectionLineTypeNameOverridden(), c.type) << c.name;
        EXPECT_EQ(record.second->GetProjectionLineTypeName(), c.type ? L"点划线" : own.GetProjectionLineTypeName()) << c.name;
    }
}

TEST_F(GraphicsStyleApplyTest, FillColourAndTransparencyWriteOnlyWhatTheUserChanged) {
    const UniIdentity door = Bicu::BICU_DOOR;
    const ElementId glass = Instance(L"玻璃")->GetElementId();
    struct Case {
        const char* name;
        double start;          // the view's transparency override and its material's
        const wchar_t* entry;  // null: untouched
        bool flag;
        double transparency;
        double material;  // -1: no material override
    };
    const double own = Style(door)->GetGraphicsStyleData()->GetTransparency();
    // An untouched 0.5 equals 127.5 of 255, which no whole step can express. Rewriting it from a 0
    // to 255 picker would give about 0.498 or 0.502, and the exact comparison would fail. The
    // entry 128 gives 128 / 255, about 0.502.
    const Case cases[] = {
        {"untouched 0.5", 0.5, nullptr, true, 0.5, 0.5},
        {"128", 0.2, L"128", true, 128 / 255.0, 128 / 255.0},
        {"no override", 0.5, L"无替换", false, own, -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Change([&] {
            // Binds a material to the category and then overrides transparency in two places, the
            // view's style record and its material, because the page has to keep both in step.
            CategoryMaterial(door)->BindMaterialInstance(glass);
            IGraphicsStyleOverrideItems flags;
            flags.SetTransparencyOverridden(true);
            IGraphicsStyleData data = *Style(door)->GetGraphicsStyleData();
            data.SetTransparency(c.start);
            ModelView()->SetCategoryGraphicsStyleOverride(door, flags, data);
            IGraphicsMaterialData material;
            material.SetTransparency(c.start);
            ModelView()->SetCategoryGraphicsMaterialOverride(door, &material);
        })) << c.name;
        GraphicsStyleTable page(UiDoc(), UiView(), Fresh(), {door}, L"t");
        if (c.entry) Fill(At(0, 7), c.entry);
        ASSERT_TRUE(Apply(page)) << c.name;
        const auto record = Record(door);
        EXPECT_EQ(record.first->IsTransparencyOverridden(), c.flag) << c.name;
        EXPECT_DOUBLE_EQ(record.second->GetTransparency(), c.transparency) << c.name;
        const OwnerPtr<IGraphicsMaterialData> opMaterial = ModelView()->GetCategoryGraphicsMaterialOverride(door);
        // Choosing no override must remove the material override altogether, not leave one holding
        // the category's own transparency.
        EXPECT_EQ(static_cast<bool>(opMaterial), c.material >= 0) << c.name;
        if (opMaterial) {
            EXPECT_DOUBLE_EQ(opMaterial->GetTransparency(), c.material) << c.name;
        }
    }

    // Fill colour: set, then no override keeping the chosen colour in the row.
    GraphicsStyleTable page(UiDoc(), UiView(), Fresh(), {Bicu::BICU_MODEL_LINE, door}, L"t");
    // Two answers for one click: the inquiry dialog's settingColorBtn leads on to the colour
    // chooser, which takes this colour.
    CommonDialogAnswers::QueueColorAnswer(true, Color(50, 60, 70));
    AnswerDialog(L"ColorSettingInquiryDialog", {}, L"settingColorBtn");
    Fill(At(1, 4), L"click");
    // The door is the second category given to the page, so its row and its index in the face
    // colours are both 1.
    EXPECT_EQ(page.GetFaceColors()[1], QColor(50, 60, 70));
    ASSERT_TRUE(Apply(page));
    EXPECT_TRUE(Record(door).first->IsColorOverridden());
    EXPECT_EQ(Record(door).second->GetColor(), Color(50, 60, 70));
    AnswerDialog(L"ColorSettingInquiryDialog", {}, L"noOverrideColorBtn");
    Fill(At(1, 4), L"click");
    EXPECT_EQ(Table(page)->item(1, 4)->text().toStdWString(), L"无替换");
    EXPECT_EQ(Table(page)->item(1, 4)->background().color(), QColor(255, 255, 255));
    // The cell now shows 无替换 on white, but the page still remembers the chosen colour. The cell's
    // look and this list are therefore separate state, and Apply must go by the missing override,
    // not by the remembered colour.
    EXPECT_EQ(page.GetFaceColors()[1], QColor(50, 60, 70));
    ASSERT_TRUE(Apply(page));
    EXPECT_FALSE(Record(door).first->IsColorOverridden());
    EXPECT_EQ(Record(door).second->GetColor(), Style(door)->GetGraphicsStyleData()->GetColor());
}

TEST_F(GraphicsStyleApplyTest, VisibilityPatternsAndADisabledPatternComboInTheViewLayout) {
    const UniIdentity category = Bicu::BICU_GENERIC_MODEL;
    // The hatch pattern category gets no row, so the generic model is row 0 although it comes
    // second in the list. Using the list index as the row would address the wrong category.
    GraphicsStyleTable page(UiDoc(), UiView(), Fresh(), {Bicu::BICU_HATCH_PATTERN, category}, L"t");
    // The row after a skipped category opens its own category's pickers.
    Fill(At(0, 0), L"false");
    Fill(At(0, 5), L"交叉线");
    ASSERT_TRUE(Apply(page));
    EXPECT_FALSE(ModelView()->IsCategoryVisible(category));
    EXPECT_TRUE(Record(category).first->IsProjectionFaceHatchPatternOverridden());
    EXPECT_EQ(Record(category).second->GetProjectionFaceHatchPattern(), L"交叉线");

    // Deletes every hatch pattern element, so the next page has no patterns to offer while the
    // view's record still names 交叉线.
    ASSERT_TRUE(Change([&] {
        for (IElement* p : m_pDoc->GetElementsByCategory(Bicu::BICU_HATCH_PATTERN)) m_pDoc->DeleteElement(p->GetElementId());
    }));
    GraphicsStyleTable bare(UiDoc(), UiView(), Fresh(), {category}, L"t");
    // Nothing was touched on this page, so Apply must leave the override and its pattern name
    // alone, even though the combo cannot show that pattern.
    ASSERT_TRUE(Apply(bare));
    EXPECT_TRUE(Record(category).first->IsProjectionFaceHatchPatternOverridden());
    EXPECT_EQ(Record(category).second->GetProjectionFaceHatchPattern(), L"交叉线");
}

}  // namespace
