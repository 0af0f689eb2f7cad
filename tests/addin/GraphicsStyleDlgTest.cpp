// The graphics style commands, their dialog and its category style table with the material
// column, offscreen, answered through the dialog seam.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include "Commands/CmdGraphicsStyle.h"
#include "GraphicsStyleFixture.h"
#include "ui/GraphicsStyleDlg.h"
#include "vexa/Config.h"
#include "vexa/Journal.h"
#include "vexa/ModalDialogRunner.h"

using namespace vexa;
namespace Bicu = BuiltInCategoryUniIdentities;

namespace {

// Tests of the graphics style dialog on three levels. Some build a GraphicsStyleTable on the
// fixture's document and work its cells directly, some build a GraphicsStyleDlg, and some run a
// command with a queued dialog answer or play journal text. Results are then read back from the
// document, the journal records or the painted pixels. The helpers translate a category into the
// row and entry name that an answer needs, and pick the material records out of the journal.
class GraphicsStyleDlgTest : public GraphicsStyleTest {
protected:
    // The categories of the filter's group, as the dialog gives them to the group's page.
    std::vector<UniIdentity> Group(const std::wstring& group) const {
        // Keeps the order in which the filter lists the categories, so a table built from the
        // result has its rows in the dialog's order.
        const ICategoryAndGraphicsStyleFilter* pFilter = Platform::GetPlatform()->GetCategoryAndGraphicsStyleFilter();
        std::vector<UniIdentity> categories;
        for (const UniIdentity& c : pFilter->GetCategories(m_pDoc))
            if (pFilter->GetGroupName(c, true) == group) categories.push_back(c);
        return categories;
    }
    // The row of the category on the "模型对象" tab of the document dialog.
    int ModelRow(const UniIdentity& category) {
        // A category without style gets no row, so its index in the group is not its row. A
        // throwaway table is built and searched by name instead; the result is -1 when the
        // category has no row.
        GraphicsStyleTable page(UiDoc(), nullptr, &m_dialog, Group(L"模型对象"), L"模型对象");
        return RowOf(Table(page), 0, CategoryName(category));
    }
    // The name under which a dialog answer addresses the material box: row 3 gives
    // "GraphicsStyleTable[3,7]". Column 7 holds the material in the document layout but the
    // transparency in the view layout, so the name suits the project command.
    std::wstring MaterialCell(const UniIdentity& category) {
        return L"GraphicsStyleTable[" + std::to_wstring(ModelRow(category)) + L",7]";
    }
    // Keeps journal order and takes the records of both the project and the view command, so a
    // test that cares which one was written must check commandId itself.
    static std::vector<JournalCommandRecord> MaterialRecords() {
        std::vector<JournalCommandRecord> records;
        for (const JournalCommandRecord& r : IJournalManager::Get()->GetCommandRecords())
            if (r.commandId == L"zmProjectMaterialSetCmd" || r.commandId == L"zmViewMaterialSetCmd") records.push_back(r);
        return records;
    }
    // An absent key reads as "(missing)", which differs from a key with an empty value. Comparing
    // against that text therefore tests for presence.
    static std::wstring Parameter(const JournalCommandRecord& record, const std::wstring& key) {
        for (const auto& p : record.parameters)
            if (p.first == key) return p.second.AsWString();
        return L"(missing)";
    }
    // Runs the command without parameters. The tests queue the dialog's answer before this call,
    // because the dialog is answered while the command runs.
    static bool Run(const wchar_t* id) { return ICommandManager::Get()->ExecuteCommand(id, {}); }
};

TEST_F(GraphicsStyleDlgTest, PagesFollowTheFilterGroupsThenTheInternalUseTableInInHouseMode) {
    struct Case {
        const char* name;
        const wchar_t* inHouse;  // null: no record
        std::vector<std::wstring> tabs;
    };
    const Case cases[] = {
        {"in-house", L"true", {L"模型对象", L"注释对象", L"分析模型对象", L"内部使用对象"}},
        {"not in-house", L"false", {L"模型对象", L"注释对象", L"分析模型对象"}},
        {"no record", nullptr, {L"模型对象", L"注释对象", L"分析模型对象"}},
    };
    for (const Case& c : cases) {
        // The record is set or removed before the dialog is constructed, since the tabs are read
        // straight after construction. Having no record must give the same three tabs as "false".
        if (c.inHouse)
            Testing::SetPublishConfigRecord(PublishConfigRecordNames::InHouseMode, c.inHouse);
        else
            Testing::RemovePublishConfigRecord(PublishConfigRecordNames::InHouseMode);
        GraphicsStyleDlg dialog(UiDoc(), nullptr, L"对象样式设置");
        auto* pTabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        std::vector<std::wstring> tabs;
        for (int i = 0; i < pTabs->count(); ++i) tabs.push_back(pTabs->tabText(i).toStdWString());
        EXPECT_EQ(tabs, c.tabs) << c.name;
        // A fatal check, because pages 0 and 2 are indexed below.
        ASSERT_EQ(dialog.GetPages().size(), c.tabs.size()) << c.name;
        // The analysis group has no category: an empty table.
        EXPECT_EQ(qobject_cast<QTableWidget*>(dialog.GetPages()[2]->GetWidget())->rowCount(), 0) << c.name;
        // The document layout reaches at least column 8, the face style, while the view layout
        // ends at column 7.
        EXPECT_GT(qobject_cast<QTableWidget*>(dialog.GetPages()[0]->GetWidget())->columnCount(), 8) << c.name;
    }
}

TEST_F(GraphicsStyleDlgTest, EntriesNameTheTableOnTheCurrentTab) {
    GraphicsStyleDlg dialog(UiDoc(), nullptr, L"对象样式设置");
    auto table = [&](size_t page) { return qobject_cast<QTableWidget*>(dialog.GetPages()[page]->GetWidget()); };
    // The model tab's width is kept as text so that the end of the test can show that an entry for
    // the other tab left it alone.
    const QString modelWidth = Combo(table(0), 0, 1)->currentText();
    // Fill returns an empty text on success and the error otherwise. The tab has to be switched
    // first, because the table entry that follows carries no page and goes to the table on the
    // current tab.
    EXPECT_EQ(WidgetEntries::Fill(&dialog, L"tabWidget", L"注释对象"), L"");
    EXPECT_EQ(WidgetEntries::Fill(&dialog, L"GraphicsStyleTable[0,1]", L"5"), L"");
    EXPECT_EQ(Combo(table(1), 0, 1)->currentText(), QStringLiteral("5"));
    EXPECT_EQ(Combo(table(0), 0, 1)->currentText(), modelWidth);
    EXPECT_EQ(WidgetEntries::Fill(&dialog, L"tabWidget", L"无此页"), L"the tab widget \"tabWidget\" has no tab \"无此页\"");
    // The width box in this cell has no 99, and an unknown value must be reported rather than
    // added or replaced by a near one.
    EXPECT_EQ(WidgetEntries::Fill(&dialog, L"GraphicsStyleTable[0,1]", L"99"),
              L"the combo box \"GraphicsStyleTable[0,1]\" has no entry \"99\"");
}

TEST_F(GraphicsStyleDlgTest, ThePreRecordFunctionFindsNoDialogOnceItIsGone) {
    WId windowId = 0;
    {
        // The inner scope destroys the dialog at its end, so that windowId outlives the window it
        // names.
        GraphicsStyleDlg dialog(UiDoc(), nullptr, L"对象样式设置");
        windowId = dialog.winId();
        GraphicsStyleDlg::RecordMaterialDatas record(windowId);
        // The same function is first run while the dialog lives. Without this proof that it does
        // record, the empty result at the end would show nothing.
        record();
        EXPECT_FALSE(MaterialRecords().empty());
    }
    // Drops the records of the first run, which would otherwise be counted against the late one.
    IJournalManager::Get()->Clear();
    const GraphicsStyleDlg::RecordMaterialDatas late(windowId);
    late();
    EXPECT_TRUE(MaterialRecords().empty());
}

TEST_F(GraphicsStyleDlgTest, ACategoryWithoutStyleGetsNoRowAndLaterRowsMoveUp) {
    // A category the template gives no style.
    ASSERT_FALSE(Style(Bicu::BICU_HATCH_PATTERN));
    // The category without style stands in the middle on purpose: three categories give two rows,
    // and the generic model moves from index 2 to row 1.
    GraphicsStyleTable page(UiDoc(), nullptr, &m_dialog,
                            {Bicu::BICU_MODEL_LINE, Bicu::BICU_HATCH_PATTERN, Bicu::BICU_GENERIC_MODEL}, L"t");
    QTableWidget* pTable = Table(page);
    ASSERT_EQ(pTable->rowCount(), 2);
    EXPECT_EQ(pTable->item(1, 0)->text().toStdWString(), CategoryName(Bicu::BICU_GENERIC_MODEL));
    // The row's category must move up together with its text. If it kept index 2, edits in this
    // row would reach another category than the one shown.
    EXPECT_EQ(page.GetRowCategory(1), Bicu::BICU_GENERIC_MODEL);
    // A line category takes no material: silver disabled material and face style cells.
    EXPECT_FALSE(pTable->cellWidget(0, 7));
    // The cell has an item but no combo box, and the item is not enabled, so the user cannot edit
    // it.
    EXPECT_FALSE(pTable->item(0, 7)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(pTable->item(0, 8)->background().color(), QColor(192, 192, 192));
    EXPECT_EQ(Items(Combo(pTable, 1, 7)).back(), L"无");
    // Each row's face data come from its style, material cell or not.
    ASSERT_TRUE(Change([&] {
        IGraphicsStyle* pStyle = Style(Bicu::BICU_GENERIC_MODEL);
        OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
        opData->SetColor(Color(1, 2, 3, 4));
        opData->SetProjectionFaceHatchPattern(L"交叉线");
        opData->SetSectionFaceHatchColor(Color(9, 8, 7));
        pStyle->SetGraphicsStyleData(*opData);
    }));
    // A new table is built to read the changed style. Row 0 is a line category without a material
    // box and row 1 has one, so the checks below cover both kinds of row.
    GraphicsStyleTable again(UiDoc(), nullptr, &m_dialog, {Bicu::BICU_MODEL_LINE, Bicu::BICU_GENERIC_MODEL}, L"t");
    // The alpha of 4 must arrive too, not just the three colour channels.
    EXPECT_EQ(again.GetFaceColors()[1], QColor(1, 2, 3, 4));
    EXPECT_EQ(again.GetFaceHatchData()[1].projectionPatternName, L"交叉线");
    EXPECT_EQ(again.GetFaceHatchData()[1].sectionFillColor, Color(9, 8, 7));
    // The expected name is read from the style itself, since the test did not set this value and
    // the template decides it.
    EXPECT_EQ(again.GetFaceHatchData()[0].sectionPatternName, Style(Bicu::BICU_MODEL_LINE)->GetGraphicsStyleData()->GetSectionFaceHatchPattern());
    EXPECT_EQ(again.GetFaceColors()[0], QColor(128, 128, 128));
}

TEST_F(GraphicsStyleDlgTest, AWidthNotAWholeOneToTwelveGetsItsOwnEntrySelected) {
    struct Case {
        double width;
        const wchar_t* shown;
        int entries;
    };
    // The box lists 1 to 12. A whole width in that range selects its entry and the count stays 12.
    // Anything else is added with two decimals, making 13 entries: 12.5 shows "12.50", and 13,
    // though whole, lies outside the range and shows "13.00".
    const Case cases[] = {{0.5, L"0.50", 13}, {3, L"3", 12}, {8, L"8", 12}, {12.5, L"12.50", 13},
                          {13, L"13.00", 13}, {15, L"15.00", 13}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Change([&] {
            IGraphicsStyle* pStyle = Style(Bicu::BICU_GENERIC_MODEL);
            OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
            opData->SetProjectionLineWidth(c.width);
            opData->SetSectionLineWidth(c.width);
            pStyle->SetGraphicsStyleData(*opData);
        }));
        GraphicsStyleTable page(UiDoc(), nullptr, &m_dialog, {Bicu::BICU_GENERIC_MODEL}, L"t");
        // These are the two line width columns. Projection and section get the same width above,
        // so one expected text serves both.
        for (int column : {1, 4}) {
            QComboBox* pBox = Combo(Table(page), 0, column);
            ASSERT_TRUE(pBox) << c.width;
            EXPECT_EQ(pBox->currentText().toStdWString(), c.shown) << c.width << " column " << column;
            EXPECT_EQ(pBox->count(), c.entries) << c.width;
            // The extra entry must not shift the whole widths: index 7 still holds "8" even when
            // 0.50, which is smaller than all of them, was added.
            EXPECT_EQ(pBox->itemText(7).toStdWString(), L"8") << c.width;
        }
    }
}

TEST_F(GraphicsStyleDlgTest, TheViewLayoutShowsTransparencyAndPatternOverrides) {
    struct Case {
        const char* name;
        double transparency;
        const wchar_t* pattern;
        int transparencyEntry;
        int patternEntry;
    };
    // Entries: "无替换", 实体填充, 斜线, 交叉线, 砖墙.
    const Case cases[] = {{"half", 0.5, L"交叉线", 129, 3},
                          {"whole", 1.0, L"砖墙", 256, 4},
                          {"unknown pattern", 0.0, L"未知", 1, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Change([&] {
            // The flags tell which values of the data count as overrides. Whatever has no flag
            // must show as not replaced, whatever the data hold.
            IGraphicsStyleOverrideItems flags;
            flags.SetTransparencyOverridden(true);
            flags.SetProjectionFaceHatchPatternOverridden(true);
            IGraphicsStyleData data;
            data.SetTransparency(c.transparency);
            data.SetProjectionFaceHatchPattern(c.pattern);
            ModelView()->SetCategoryGraphicsStyleOverride(Bicu::BICU_GENERIC_MODEL, flags, data);
        }));
        // Passing a view selects the view layout; the tests of the document layout pass null here.
        GraphicsStyleTable page(UiDoc(), UiView(), &m_dialog, {Bicu::BICU_MODEL_LINE, Bicu::BICU_GENERIC_MODEL}, L"t");
        QTableWidget* pTable = Table(page);
        ASSERT_EQ(pTable->columnCount(), 8);
        EXPECT_EQ(Combo(pTable, 1, 7)->currentIndex(), c.transparencyEntry) << c.name;
        EXPECT_EQ(Combo(pTable, 1, 5)->currentIndex(), c.patternEntry) << c.name;
        // The section pattern is not overridden.
        EXPECT_EQ(Combo(pTable, 1, 6)->currentIndex(), 0) << c.name;
        // Column 0 of the view layout is the visibility box, checked here because the category has
        // not been hidden yet.
        EXPECT_TRUE(qobject_cast<QCheckBox*>(pTable->cellWidget(1, 0))->isChecked()) << c.name;
        // Row 0 is the line category, which has no faces to fill, so its pattern cell is disabled
        // like the material cell in the document layout.
        EXPECT_FALSE(pTable->item(0, 5)->flags() & Qt::ItemIsEnabled) << c.name;
        EXPECT_EQ(pTable->item(1, 2)->text().toStdWString(), L"无替换") << c.name;
    }
    // Now the document has no hatch pattern at all and the category is hidden. The pattern
    // override of the last case is still set on the view, so the box has to cope with a name it
    // cannot list.
    ASSERT_TRUE(Change([&] {
        for (IElement* p : m_pDoc->GetElementsByCategory(Bicu::BICU_HATCH_PATTERN)) m_pDoc->DeleteElement(p->GetElementId());
        ModelView()->SetCategoryVisible(Bicu::BICU_GENERIC_MODEL, false);
    }));
    GraphicsStyleTable page(UiDoc(), UiView(), &m_dialog, {Bicu::BICU_GENERIC_MODEL}, L"t");
    QComboBox* pPatterns = Combo(Table(page), 0, 5);
    EXPECT_FALSE(pPatterns->isEnabled());
    // Not even "无替换" is listed when there is no pattern to choose from.
    EXPECT_EQ(pPatterns->count(), 0);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(Table(page)->cellWidget(0, 0))->isChecked());
}

TEST_F(GraphicsStyleDlgTest, TheLineCellSampleTakesTheOverridesAndTheCategorysOwnValues) {
    struct Case {
        const char* name;
        double baseWidth;
        bool colour;        // a red colour override
        double width;       // -1: no width override
        const wchar_t* type;  // null: no line type override
        int rows;           // the thickness drawn
        bool gaps;          // the sample has gaps along its middle
    };
    // The drawn width comes from the override if there is one and else from the category's own
    // style. The two are not treated alike: 15 as the category's own width is drawn one row thick,
    // while 15 as an override is drawn fifteen rows thick.
    const Case cases[] = {{"colour only", 2, true, -1, nullptr, 2, false},
                          {"wide base drawn thin", 15, true, -1, nullptr, 1, false},
                          {"wide override", 1, false, 15, nullptr, 15, false},
                          {"dashed", 1, true, -1, L"虚线", 1, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Change([&] {
            IGraphicsStyle* pStyle = Style(Bicu::BICU_GENERIC_MODEL);
            OwnerPtr<IGraphicsStyleData> opData = pStyle->GetGraphicsStyleData();
            opData->SetProjectionLineWidth(c.baseWidth);
            pStyle->SetGraphicsStyleData(*opData);
            IGraphicsStyleOverrideItems flags;
            IGraphicsStyleData data;
            flags.SetProjectionLineColorOverridden(c.colour);
            data.SetProjectionLineColor(Color(255, 0, 0));
            // Without a width override the data still receive -1. The flag is off, so the sample
            // must ignore it: "colour only" expects the two rows of the base width.
            flags.SetProjectionLineWidthOverridden(c.width != -1);
            data.SetProjectionLineWidth(c.width);
            flags.SetProjectionLineTypeNameOverridden(c.type != nullptr);
            data.SetProjectionLineTypeName(c.type ? c.type : L"");
            ModelView()->SetCategoryGraphicsStyleOverride(Bicu::BICU_GENERIC_MODEL, flags, data);
        }));
        GraphicsStyleTable page(UiDoc(), UiView(), &m_dialog, {Bicu::BICU_GENERIC_MODEL}, L"t");
        QTableWidget* pTable = Table(page);
        // With a height of 41 the middle row is y = 20, which is where the sample line is
        // expected.
        QImage image(200, 41, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 200, 41);
            // The delegate paints straight into the image, so the pixels can be counted without
            // showing the table.
            pTable->itemDelegateForColumn(2)->paint(&painter, option, pTable->model()->index(0, 2));
        }
        // Without a colour override the line keeps the category's own colour, black in this
        // template.
        const QColor ink = c.colour ? QColor(255, 0, 0) : QColor(0, 0, 0);
        int rows = 0;
        // Counting the inked pixels of the column x = 100 gives the line's thickness.
        for (int y = 0; y < image.height(); ++y) rows += QColor(image.pixel(100, y)) == ink ? 1 : 0;
        // The thickness is not checked for a dashed line, because x = 100 may fall into a gap and
        // would then count no row. The tolerance of one row allows for how a line's edge falls on
        // the pixels.
        if (!c.gaps) {
            EXPECT_NEAR(rows, c.rows, 1) << c.name;
        }
        int inked = 0;
        for (int x = 0; x < image.width(); ++x) inked += QColor(image.pixel(x, 20)) == ink ? 1 : 0;
        EXPECT_GT(inked, 60) << c.name;
        // Along the middle row a solid line must ink at least 190 of the 200 pixels. A dashed one
        // has to stay below that, yet above the 60 required before, so that a line hardly drawn
        // does not pass as dashed.
        EXPECT_EQ(inked < 190, c.gaps) << c.name << ": " << inked;
    }
}

TEST_F(GraphicsStyleDlgTest, MaterialChoicesBecomePendingChangesAndRefillEveryCombo) {
    GraphicsStyleTable page(UiDoc(), nullptr, &m_dialog, Group(L"模型对象"), L"模型对象");
    QTableWidget* pTable = Table(page);
    const int door = RowOf(pTable, 0, CategoryName(Bicu::BICU_DOOR));
    const int wall = RowOf(pTable, 0, CategoryName(Bicu::BICU_WALL));
    ASSERT_GE(door, 0);
    ASSERT_GE(wall, 0);
    // Pending changes are keyed by the id of the category's own material element, not by the
    // category or the row. The value is the id of the chosen instance.
    const ElementId doorKey = CategoryMaterial(Bicu::BICU_DOOR)->GetElementId();
    QComboBox* pDoor = Combo(pTable, door, 7);
    // The material instances come first, and "更多" and "无" close the list.
    EXPECT_EQ(Items(pDoor), (std::vector<std::wstring>{L"默认材质", L"木材", L"玻璃", L"更多", L"无"}));
    EXPECT_EQ(pDoor->currentText().toStdWString(), L"无");

    // Selecting the text fires the box's change signal as a user's choice would, and that is what
    // fills the pending changes.
    pDoor->setCurrentText(QStringLiteral("木材"));
    EXPECT_EQ(page.GetPendingMaterialChanges().at(doorKey), Instance(L"木材")->GetElementId());
    pDoor->setCurrentText(QStringLiteral("无"));
    // "无" is stored as an invalid id instead of dropping the entry. Applying the page needs the
    // entry to know that an existing binding must be removed.
    EXPECT_EQ(page.GetPendingMaterialChanges().at(doorKey), ElementId::InvalidID);

    // "更多" cancelled: nothing pending changes, the box shows "更多".
    Combo(pTable, wall, 7)->setCurrentText(QStringLiteral("玻璃"));
    // An empty answer stands for a cancelled material dialog. The door's entry stays at the
    // invalid id chosen just before.
    CommonDialogAnswers::QueueMaterialAnswer(L"");
    pDoor->setCurrentText(QStringLiteral("更多"));
    EXPECT_EQ(page.GetPendingMaterialChanges().at(doorKey), ElementId::InvalidID);
    EXPECT_EQ(pDoor->currentText().toStdWString(), L"更多");

    // "更多" answered: the new instance in every box, each keeping its choice.
    CommonDialogAnswers::QueueMaterialAnswer(L"混凝土");
    // The box still stands on "更多" after the cancelled dialog, and selecting the current entry
    // again would fire no change. Moving to another entry first makes the next choice count.
    pDoor->setCurrentText(QStringLiteral("木材"));
    pDoor->setCurrentText(QStringLiteral("更多"));
    ASSERT_TRUE(Instance(L"混凝土"));
    EXPECT_EQ(page.GetPendingMaterialChanges().at(doorKey), Instance(L"混凝土")->GetElementId());
    // The new instance goes in before "更多" and "无", which stay last.
    const std::vector<std::wstring> all{L"默认材质", L"木材", L"玻璃", L"混凝土", L"更多", L"无"};
    EXPECT_EQ(Items(pDoor), all);
    EXPECT_EQ(Items(Combo(pTable, wall, 7)), all);
    EXPECT_EQ(pDoor->currentText().toStdWString(), L"混凝土");
    EXPECT_EQ(Combo(pTable, wall, 7)->currentText().toStdWString(), L"玻璃");
    // One dialog was cancelled and one answered. A third would mean that refilling the boxes had
    // itself triggered "更多".
    EXPECT_EQ(CommonDialogAnswers::GetMaterialDialogs().size(), 2u);
}

TEST_F(GraphicsStyleDlgTest, BindingKeepsEachViewOverridesTransparencyAndUnbindingRemovesTheOverrides) {
    std::vector<IModelView*> views = IModelView::GetAllModelViews(m_pDoc);
    ASSERT_GE(views.size(), 2u);
    IGraphicsMaterialData overridden;
    overridden.SetTransparency(0.7);
    // views[0] overrides the door's material and views[1] does not, so one binding shows both
    // outcomes.
    ASSERT_TRUE(Change([&] { views[0]->SetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR, &overridden); }));
    GraphicsStyleTable page(UiDoc(), nullptr, &m_dialog, {Bicu::BICU_DOOR}, L"t");
    // Choosing the material leaves a pending change; the document is written by the call below,
    // which therefore runs inside a transaction.
    Combo(Table(page), 0, 7)->setCurrentText(QStringLiteral("玻璃"));
    ASSERT_TRUE(Change([&] { page.UpdateMaterialChanges_to_doc(); }));
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"玻璃");
    OwnerPtr<IGraphicsMaterialData> opView = views[0]->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR);
    ASSERT_TRUE(opView);
    // The override takes the look of the new material but keeps the view's own transparency of
    // 0.7.
    EXPECT_EQ(opView->GetDiffuse(), Instance(L"玻璃")->GetOwnData().GetDiffuse());
    EXPECT_DOUBLE_EQ(opView->GetTransparency(), 0.7);
    // Binding must not create an override in a view that had none.
    EXPECT_FALSE(views[1]->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR));
    // Applied twice: the same state.
    ASSERT_TRUE(Change([&] { page.UpdateMaterialChanges_to_doc(); }));
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"玻璃");

    Combo(Table(page), 0, 7)->setCurrentText(QStringLiteral("无"));
    ASSERT_TRUE(Change([&] { page.UpdateMaterialChanges_to_doc(); }));
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"(none)");
    EXPECT_FALSE(views[0]->GetCategoryGraphicsMaterialOverride(Bicu::BICU_DOOR));
}

TEST_F(GraphicsStyleDlgTest, RecordsCarryTheWholeMaterialAndTexturesUnderNamesOfTheirContent) {
    // The two textures share their file name and differ in folder and content. Copies named after
    // the file alone would overwrite each other.
    const std::wstring first = Path(L"a/纹理.png");
    const std::wstring second = Path(L"b/纹理.png");
    FileUtility::CreateDirectories(Path(L"a"));
    FileUtility::CreateDirectories(Path(L"b"));
    FileUtility::WriteFile(first, "first texture");
    FileUtility::WriteFile(second, "second texture");
    ASSERT_TRUE(Change([&] {
        // The data are a local copy, used for both instances. The default material thus gets the
        // wood's values with another texture.
        IGraphicsMaterialData data = Instance(L"木材")->GetOwnData();
        data.SetDiffuseTextureFile(first);
        Instance(L"木材")->SetOwnData(data);
        data.SetDiffuseTextureFile(second);
        Instance(L"默认材质")->SetOwnData(data);
        // Door and column share one instance and the wall's has no texture. The floor stays
        // unbound and the model line has no material, so these two rows give cleared records.
        CategoryMaterial(Bicu::BICU_DOOR)->BindMaterialInstance(Instance(L"木材")->GetElementId());
        CategoryMaterial(Bicu::BICU_WINDOW)->BindMaterialInstance(Instance(L"默认材质")->GetElementId());
        CategoryMaterial(Bicu::BICU_WALL)->BindMaterialInstance(Instance(L"玻璃")->GetElementId());
        CategoryMaterial(Bicu::BICU_COLUMN)->BindMaterialInstance(Instance(L"木材")->GetElementId());
    }));
    GraphicsStyleTable page(UiDoc(), nullptr, &m_dialog,
                            {Bicu::BICU_MODEL_LINE, Bicu::BICU_DOOR, Bicu::BICU_WINDOW, Bicu::BICU_WALL,
                             Bicu::BICU_COLUMN, Bicu::BICU_FLOOR},
                            L"t");
    // Recording also writes to the document, because it gives an instance its identity, and so it
    // needs a transaction.
    ASSERT_TRUE(Change([&] { page.RecordMaterialDatas(); }));
    const std::vector<JournalCommandRecord> records = MaterialRecords();
    // One record for each of the six rows, in row order, so the case index below serves as both
    // record and row number. Rows without a material are recorded too, as cleared.
    ASSERT_EQ(records.size(), 6u);
    struct Case {
        size_t index;
        const wchar_t* name;  // null: a cleared record
        const char* texture;  // the copied file's content; null: no texture keys
    };
    const Case cases[] = {{0, nullptr, nullptr},         {1, L"木材", "first texture"}, {2, L"默认材质", "second texture"},
                          {3, L"玻璃", nullptr},         {4, L"木材", "first texture"}, {5, nullptr, nullptr}};
    for (const Case& c : cases) {
        const JournalCommandRecord& r = records[c.index];
        EXPECT_EQ(r.commandId, L"zmProjectMaterialSetCmd");
        EXPECT_EQ(Parameter(r, L"CategoryUid"), page.GetRowCategory(static_cast<int>(c.index)).GetGuidString()) << c.index;
        if (!c.name) {
            // A cleared record carries CategoryUid and nothing else.
            EXPECT_EQ(r.parameters.size(), 1u) << c.index;
            continue;
        }
        EXPECT_EQ(Parameter(r, L"Name"), c.name) << c.index;
        EXPECT_NE(Parameter(r, L"Diffuse_R"), L"(missing)") << c.index;
        EXPECT_NE(Parameter(r, L"Shininess"), L"(missing)") << c.index;
        const std::wstring file = Parameter(r, L"DiffuseTexureFileName");
        if (!c.texture) {
            // rfind with position 0 tests for a prefix: no key may begin with "DiffuseTexure",
            // which covers the file name and the scale alike.
            for (const auto& p : r.parameters) EXPECT_NE(p.first.rfind(L"DiffuseTexure", 0), 0u) << c.index;
            continue;
        }
        std::string copied;
        // The record holds a name relative to the log, which has to be resolved before the copy
        // can be read.
        ASSERT_TRUE(FileUtility::ReadFile(LogManager::Get()->GetAbsolutePathForLog(file), copied)) << S(file);
        EXPECT_EQ(copied, c.texture) << c.index;
        EXPECT_NE(Parameter(r, L"DiffuseTexureScale_X"), L"(missing)") << c.index;
    }
    // The same instance, the same identity, kept in the document.
    EXPECT_EQ(Parameter(records[1], L"NoCategoryMaterialInstanceUid"), Parameter(records[4], L"NoCategoryMaterialInstanceUid"));
    EXPECT_NE(Parameter(records[1], L"NoCategoryMaterialInstanceUid"), Parameter(records[2], L"NoCategoryMaterialInstanceUid"));
    EXPECT_EQ(Instance(L"木材")->GetBasicInformation()->GetElementUid().GetGuidString(),
              Parameter(records[1], L"NoCategoryMaterialInstanceUid"));
    EXPECT_NE(Parameter(records[1], L"DiffuseTexureFileName"), Parameter(records[2], L"DiffuseTexureFileName"));

    // A texture whose file is gone: no record for that row.
    FileUtility::Remove(second);
    IJournalManager::Get()->Clear();
    ASSERT_TRUE(Change([&] { page.RecordMaterialDatas(); }));
    EXPECT_EQ(MaterialRecords().size(), 5u);
    EXPECT_EQ(CountWarning(L"没有找到纹理文件：" + second), 1);
}

TEST_F(GraphicsStyleDlgTest, OkCommitsTheChosenMaterialWhichSurvivesSaveAndReopen) {
    // Queued before the command runs, since the dialog takes its answer while the command is
    // executing.
    AnswerDialog(L"GraphicsStyleDialog", {{MaterialCell(Bicu::BICU_DOOR), L"玻璃"}}, L"buttonOK");
    ASSERT_TRUE(Run(L"zmProjectGraphicsStyleCmd"));
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"玻璃");
    const auto& names = Testing::GetCommittedTransactionNames(m_pDoc);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), L"修改图形显示样式");
    // The OK press journaled every row of every table before the pages applied.
    EXPECT_FALSE(MaterialRecords().empty());
    ASSERT_FALSE(IJournalManager::Get()->GetUiRecords().empty());
    EXPECT_EQ(IJournalManager::Get()->GetUiRecords().back().button, L"buttonOK");

    // The record gave the instance an identity, which the file keeps.
    const UniIdentity uid = Instance(L"玻璃")->GetBasicInformation()->GetElementUid();
    ASSERT_TRUE(uid.IsValid());

    const std::wstring path = Path(L"saved.fmx");
    ASSERT_TRUE(fixtures::SaveFamily(m_pDoc, path));
    IDocumentManager::Get()->CloseDocument(m_pDoc);
    ASSERT_TRUE(OpenPath(path));
    // The old pointer is dead once the document is closed. The helpers read m_pDoc, so it must be
    // set before BoundName and Instance are called again.
    m_pDoc = CurrentDocument();
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"玻璃");
    EXPECT_EQ(Instance(L"玻璃")->GetBasicInformation()->GetElementUid(), uid);
}

TEST_F(GraphicsStyleDlgTest, EveryWayOfClosingButOkRollsBackWhatThePagesWrote) {
    struct Case {
        const char* name;
        const wchar_t* button;
    };
    const Case cases[] = {{"cancel", L"buttonCancel"}, {"reject", L"reject"}, {"title bar", L"trax_title_close"}};
    // Taken once, before the loop: each case has to bring the document back to exactly this state,
    // so anything left behind would also show in the cases after it.
    const std::string modelData = m_pDoc->GetModelDataXml();
    for (const Case& c : cases) {
        const size_t committed = Testing::GetCommittedTransactionNames(m_pDoc).size();
        const int updates = UiDoc()->GetUpdateViewCount();
        // A material instance made through "更多" inside the dialog's transaction goes too.
        CommonDialogAnswers::QueueMaterialAnswer(L"混凝土");
        AnswerDialog(L"GraphicsStyleDialog", {{MaterialCell(Bicu::BICU_DOOR), L"更多"}}, c.button);
        ASSERT_TRUE(Run(L"zmProjectGraphicsStyleCmd")) << c.name;
        EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"(none)") << c.name;
        EXPECT_FALSE(Instance(L"混凝土")) << c.name;
        EXPECT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).size(), committed) << c.name;
        // The views are updated after a rollback as well, so they do not go on showing what the
        // dialog had changed.
        EXPECT_GT(UiDoc()->GetUpdateViewCount(), updates) << c.name;
        EXPECT_FALSE(IUserTransaction::IsInUserTransaction(m_pDoc)) << c.name;
        EXPECT_EQ(m_pDoc->GetModelDataXml(), modelData) << c.name;
    }
}

TEST_F(GraphicsStyleDlgTest, TheViewDialogJournalsClearedViewRecordsAndAppliesNoMaterial) {
    // The answer just switches the tab and presses OK, without touching a cell; the records are
    // written all the same.
    AnswerDialog(L"GraphicsStyleDialog", {{L"tabWidget", L"注释对象"}}, L"buttonOK");
    ASSERT_TRUE(Run(L"zmViewGraphicsStyleCmd"));
    const std::vector<JournalCommandRecord> records = MaterialRecords();
    ASSERT_FALSE(records.empty());
    for (const JournalCommandRecord& r : records) {
        EXPECT_EQ(r.commandId, L"zmViewMaterialSetCmd");
        // A view record is a cleared one, with CategoryUid as its single parameter.
        EXPECT_EQ(r.parameters.size(), 1u);
    }
    EXPECT_EQ(Testing::GetCommittedTransactionNames(m_pDoc).back(), L"修改图形显示样式");
}

TEST_F(GraphicsStyleDlgTest, AReplayAppliesNoMaterialOfThePageAndReplaysTheRecordsInstead) {
    const std::wstring door = Bicu::BICU_DOOR.GetGuidString();
    // A fresh identity that no instance in the document has, so the record must create the
    // instance under it.
    const std::wstring uid = UniIdentity::Create(GuidUtils::Generate(), L"").GetGuidString();
    FileUtility::WriteFile(Path(L"稻草.png"), "straw");
    // The journal chooses glass in the dialog, prints the materials right after that command, and
    // then plays a record that binds another material. The print in between shows the state before
    // the record can hide it.
    const std::wstring journal =
        L"answer dialog GraphicsStyleDialog " + MaterialCell(Bicu::BICU_DOOR) + L"=玻璃 buttonOK\n"
        L"command zmProjectGraphicsStyleCmd\n"
        L"print materials\n"
        L"command zmProjectMaterialSetCmd CategoryUid=" + door + L" NoCategoryMaterialInstanceUid=" + uid +
        L" Name=稻草 Diffuse_R:int=200 Transparency:double=0.25 IsDiffuseTextureEnabled:bool=true"
        L" DiffuseTexureFileName=../x/稻草.png\n"
        L"command zmViewMaterialSetCmd CategoryUid=" + door + L"\n";
    std::ostringstream out;
    std::wstring error;
    ASSERT_EQ(JournalPlayer::PlayText(journal, m_folders->Root().Path(), out, &error), 0) << S(error);
    // Either nothing was journaled during the replay, or the first record belongs to the project
    // command.
    EXPECT_TRUE(MaterialRecords().empty() ||
                MaterialRecords().front().commandId == L"zmProjectMaterialSetCmd");
    // The glass chosen on the page must not be bound at the moment of printing, since in a replay
    // the records alone carry the materials.
    EXPECT_EQ(out.str().find("门 -> \"玻璃\""), std::string::npos) << out.str();
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"稻草");
    IGraphicsMaterial* pStraw = Instance(L"稻草");
    ASSERT_TRUE(pStraw);
    EXPECT_EQ(pStraw->GetBasicInformation()->GetElementUid().GetGuidString(), uid);
    EXPECT_EQ(pStraw->GetOwnData().GetDiffuse().R, 200);
    // Only the file name counts: the texture beside the journal.
    EXPECT_EQ(pStraw->GetOwnData().GetDiffuseTextureFile(), Path(L"稻草.png"));

    // "CategoryUid" alone unbinds; the same uid finds the instance made before.
    ASSERT_EQ(JournalPlayer::PlayText(L"command zmProjectMaterialSetCmd CategoryUid=" + door + L"\n",
                                      m_folders->Root().Path(), out, &error),
              0)
        << S(error);
    EXPECT_EQ(BoundName(Bicu::BICU_DOOR), L"(none)");
}

TEST_F(GraphicsStyleDlgTest, AMaterialRecordThatNamesNothingFailsAndChangesNothing) {
    const std::wstring line = Bicu::BICU_MODEL_LINE.GetGuidString();
    const std::wstring door = Bicu::BICU_DOOR.GetGuidString();
    struct Case {
        std::wstring record;
        const wchar_t* error;
    };
    // In order: no CategoryUid, a category that has no material, a malformed instance identity for
    // a valid category, and a CategoryUid that is a display name instead of an identity.
    const Case cases[] = {
        {L"command zmProjectMaterialSetCmd Name=x", L"zmProjectMaterialSetCmd: CategoryUid names no category"},
        {L"command zmProjectMaterialSetCmd CategoryUid=" + line,
         L"zmProjectMaterialSetCmd: the category has no graphics material"},
        {L"command zmProjectMaterialSetCmd CategoryUid=" + door + L" NoCategoryMaterialInstanceUid=abc",
         L"zmProjectMaterialSetCmd: NoCategoryMaterialInstanceUid is no identity"},
        {L"command zmViewMaterialSetCmd CategoryUid=门", L"zmViewMaterialSetCmd: CategoryUid names no category"},
    };
    const std::string modelData = m_pDoc->GetModelDataXml();
    for (const Case& c : cases) {
        std::ostringstream out;
        std::wstring error;
        // A failed line makes the player return 1 and hand back the message, where a clean run
        // returns 0.
        EXPECT_EQ(JournalPlayer::PlayText(c.record + L"\n", m_folders->Root().Path(), out, &error), 1) << S(c.record);
        EXPECT_EQ(error, c.error) << S(c.record);
        // The model data must be unchanged even in the third case, where the category is valid and
        // the error lies in a later parameter.
        EXPECT_EQ(m_pDoc->GetModelDataXml(), modelData) << S(c.record);
    }
}

}  // namespace
