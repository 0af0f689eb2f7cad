// The imported CAD object pages of the graphics style dialog: the gathered content, the document
// page and the view page, offscreen, reached through the commands with the dialogs answered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

#include "Screenshots.h"
#include "common/HostFolderTest.h"
#include "common/PlayJournal.h"
#include "ui/GraphicsStyleDlg.h"
#include "ui/ImportedObjectStylePage.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/ModelElements.h"
#include "vexa/Testing.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

const wchar_t* const kProject = L"new-project p\nimport-cad A.cad \"Layer 0\" 墙线\nimport-cad A.cad \"Layer 0\" 墙线\n"
                                L"import-cad B.dwg 0\n";

// Tests put the document in a known state with Change, then either call the page classes and their
// helpers directly or replay a journal whose answers are queued before the command that opens the
// dialog. Results are read back through m_pDoc, so a test that closes its documents must fetch
// that pointer again before using Style, Data or View.
class ImportedObjectStylePageTest : public fixtures::HostFolderTest {
protected:
    // The base set-up comes first because Play needs the test's folder. A fatal failure here makes
    // the test framework skip the test body, so the bodies can use m_pDoc without a null check.
    void SetUp() override {
        HostFolderTest::SetUp();
        const fixtures::Replay replay = Play(kProject);
        ASSERT_EQ(replay.failedLine, 0) << replay.error;
        m_pDoc = UiDocumentViewUtils::GetCurrentDocument();
        ASSERT_NE(m_pDoc, nullptr);
    }
    // A dialog error left over fails the test even when all its own expectations held. A journal
    // that opens one dialog more than it has answers for is therefore noticed here.
    void TearDown() override {
        for (const std::wstring& e : Testing::GetDialogErrors()) ADD_FAILURE() << "unanswered: " << StringUtil::ToString(e);
        HostFolderTest::TearDown();
    }

    // Relative names in the journal are taken from the test's folder, which is how "open-project
    // cad.fmx" finds the file saved under Path(L"cad.fmx").
    fixtures::Replay Play(const std::wstring& text) { return fixtures::PlayJournal(text, Path(L"")); }
    static std::string S(const std::wstring& text) { return StringUtil::ToString(text); }
    static std::vector<std::wstring> Warnings() { return DebugMessageMgr::GetDebugMessageMgr()->GetMessageTexts(); }
    // The whole text has to match; a message that merely contains the text does not count.
    static bool Warned(const std::wstring& text) {
        const std::vector<std::wstring> all = Warnings();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    // The identity comes from the file and layer names alone, so a test can name a category
    // without looking it up, even one the document does not have, such as that of C.cad.
    static UniIdentity Layer(const wchar_t* file, const wchar_t* layer) {
        return ImportCADElement::GetLayerCategoryUid(file, layer);
    }
    // Gives null when the element found is not a graphics style. Data uses the result directly, so
    // call it only for a category that already has a style.
    IGraphicsStyle* Style(const UniIdentity& category) const {
        return dynamic_cast<IGraphicsStyle*>(
            m_pDoc->GetElement(m_pDoc->GetGraphicsStyleManager()->GetGraphicsStyleIdByCategory(category)));
    }
    OwnerPtr<IGraphicsStyleData> Data(const UniIdentity& category) const { return Style(category)->GetGraphicsStyleData(); }
    // Without a transaction the work is not run at all and the result is false. Callers assert the
    // result, so a refused start or a failed commit stops the test before it checks a state that
    // was never set.
    bool Change(const std::function<void()>& work) {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pDoc, L"test");
        if (!op) return false;
        work();
        return op->Commit();
    }
    // The data is read, altered and handed back whole, which keeps the colour and line type as
    // they were. An assertion failing here leaves only this helper; the calling test runs on,
    // already marked as failed.
    void SetDocWidth(const UniIdentity& category, double width) {
        ASSERT_TRUE(Change([&] {
            OwnerPtr<IGraphicsStyleData> opData = Data(category);
            opData->SetProjectionLineWidth(width);
            Style(category)->SetGraphicsStyleData(*opData);
        }));
    }
    // Gives null when no view has exactly this name. The pointer belongs to the document it was
    // found in, so after a reopen the view must be looked up again.
    IModelView* View(const std::wstring& name) const {
        for (IModelView* p : IModelView::GetAllModelViews(m_pDoc))
            if (p->GetName() == name) return p;
        return nullptr;
    }
    // Reads the first type only, which is enough because both imports of A.cad are instances of
    // that one type. The family must exist and have a type.
    std::vector<IInstance*> Instances(const wchar_t* family) const {
        return IFamily::GetFamilyByName(m_pDoc, family)->GetFamilyTypes()[0]->GetInstances();
    }
    // EXPECT is used because the fatal assertions work only in functions returning void.
    ImportedObjectCategoryMap Categories() const {
        ImportedObjectCategoryMap categories;
        EXPECT_TRUE(GraphicsStyleDlg::GetImportedObjectCategories(m_pDoc, categories));
        return categories;
    }

    // The row of the layer below the file's row, in a column.
    static QModelIndex LayerCell(QStandardItemModel* pModel, const QModelIndex& file, const wchar_t* layer, int column) {
        // Rows are matched by the text of column 0, since the order of the layers is not fixed.
        // The file index must be the one of column 0, which holds the child rows. An unknown layer
        // gives an invalid index, whose data is empty.
        for (int row = 0; row < pModel->rowCount(file); ++row)
            if (pModel->index(row, 0, file).data().toString().toStdWString() == layer) return pModel->index(row, column, file);
        return QModelIndex();
    }

    // Not owned. It dangles after CloseAll until it is assigned from the reopened document.
    IDocument* m_pDoc = nullptr;
};

// Everything after the first semicolon belongs to the layer, so "A.cad;X;Y" gives the file "A.cad"
// and the layer "X;Y". Either side may be empty and the split still succeeds; only a name without
// a semicolon, or a null category, is refused.
TEST_F(ImportedObjectStylePageTest, CategoryNamesSplitAtTheFirstSemicolon) {
    struct Case {
        const wchar_t* name;
        bool split;
        const wchar_t* family;
        const wchar_t* layer;
    };
    const Case cases[] = {
        {L"A.cad;Layer 0", true, L"A.cad", L"Layer 0"},
        {L"A.cad;X;Y", true, L"A.cad", L"X;Y"},
        {L";L", true, L"", L"L"},
        {L"A.cad;", true, L"A.cad", L""},
        {L"no semicolon", false, L"kept", L"kept"},
    };
    for (const Case& c : cases) {
        const ICategory category(Layer(L"x", c.name), c.name, BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT, false);
        // Both outputs start with a marker text, so the case without a semicolon proves that a
        // refused split leaves them untouched.
        std::wstring family = L"kept";
        std::wstring layer = L"kept";
        EXPECT_EQ(ImportedObjectStylePageUtils::GetFamilyNameAndLayerNameFromCategory(&category, family, layer), c.split)
            << S(c.name);
        EXPECT_EQ(family, c.family) << S(c.name);
        EXPECT_EQ(layer, c.layer) << S(c.name);
    }
    EXPECT_TRUE(Warned(L"导入对象的Catetgory名字不符合规则，规则是：<Family Name>;<Layer Name>"));
    std::wstring family;
    std::wstring layer;
    EXPECT_FALSE(ImportedObjectStylePageUtils::GetFamilyNameAndLayerNameFromCategory(nullptr, family, layer));
    EXPECT_TRUE(Warned(L"pCategory为空"));
}

// Follows the categories through both gathering steps: first grouped by file name, then turned
// into one record per file. A category that cannot be used costs the file its layer but not its
// record.
TEST_F(ImportedObjectStylePageTest, CategoriesAreGroupedByFileAndFilesWithoutStyledLayersStay) {
    // A layer category without ";" goes under the empty file name.
    ASSERT_TRUE(Change([&] {
        // Three steps make a styled category: the category itself, a style aimed at it, and the
        // settings entry that links the two. The name "odd" has no semicolon, which is what this
        // test needs.
        SubCategoryElement::GetOrCreate(m_pDoc, Layer(L"odd", L""), L"odd", BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT);
        auto* pStyle = m_pDoc->AddElementOf(NewOwnerPtr<IGraphicsStyle>());
        pStyle->SetTargetCategoryUid(Layer(L"odd", L""));
        GraphicsSettingsElement::Get(m_pDoc)->SetStyleId(Layer(L"odd", L""), L"", pStyle->GetElementId());
    }));
    ImportedObjectCategoryMap categories = Categories();
    // The three groups are A.cad, B.dwg and the empty name. The second import of A.cad adds no
    // group and no further layers, as its categories are the same two.
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[L"A.cad"].size(), 2u);
    EXPECT_EQ(categories[L"B.dwg"], (std::vector<UniIdentity>{Layer(L"B.dwg", L"0")}));
    EXPECT_EQ(categories[L""], (std::vector<UniIdentity>{Layer(L"odd", L"")}));

    // A file whose one category has no style keeps its record, without layers.
    categories[L"C.cad"] = {Layer(L"C.cad", L"0")};
    std::vector<ImportedFileProjectStyle> content;
    ASSERT_TRUE(ImportedObjectStylePageUtils::GetProjectContent(m_pDoc, categories, content));
    // Records follow the order of the file names: the empty name at 0, A.cad at 1 and C.cad, added
    // by hand above, at 3.
    ASSERT_EQ(content.size(), 4u);
    EXPECT_EQ(content[0].fileName, L"");
    // The odd category does have a style, but its name gives no layer name, so the record stays
    // without layers.
    EXPECT_TRUE(content[0].layers.empty());
    EXPECT_EQ(content[1].fileName, L"A.cad");
    ASSERT_EQ(content[1].layers.size(), 2u);
    EXPECT_EQ(content[1].layers[0].lineTypeName, L"实线");
    EXPECT_EQ(content[3].fileName, L"C.cad");
    EXPECT_TRUE(content[3].layers.empty());
    EXPECT_TRUE(Warned(L"pCategory为空"));
    EXPECT_TRUE(Warned(L"GetCADFileNameWithExtensionAndLayerNameFromCategory失败"));
    // The list still holds four records from the call before, so an empty result shows that the
    // call replaces the content and does not append to it.
    ASSERT_TRUE(ImportedObjectStylePageUtils::GetProjectContent(m_pDoc, {}, content));
    EXPECT_TRUE(content.empty());
}

// One transaction sets up a mix of hidden instances, a hidden category and a partial override, and
// a single call then has to report each of them separately.
TEST_F(ImportedObjectStylePageTest, ViewContentTellsFileVisibilityAndTheOverrideMarkers) {
    IModelView* pPlan = View(L"标高 1");
    const UniIdentity layer0 = Layer(L"A.cad", L"Layer 0");
    const UniIdentity wall = Layer(L"A.cad", L"墙线");
    ASSERT_TRUE(Change([&] {
        // B's only instance hidden; one of A's two.
        pPlan->SetElementVisible(Instances(L"B.dwg")[0]->GetElementId(), false);
        // With one of two instances hidden, A.cad still counts as visible: one visible instance is
        // enough. B.dwg loses its only instance and counts as hidden.
        pPlan->SetElementVisible(Instances(L"A.cad")[0]->GetElementId(), false);
        pPlan->SetCategoryVisible(wall, false);
        IGraphicsStyleOverrideItems flags;
        // Starting from a copy of the document's data means that only the width and the colour set
        // below differ from it.
        IGraphicsStyleData data = *Data(layer0);
        flags.SetProjectionLineWidthOverridden(true);
        data.SetProjectionLineWidth(2.5);
        // A colour in the data without its flag is no override.
        data.SetProjectionLineColor(Color(9, 9, 9, 255));
        pPlan->SetCategoryGraphicsStyleOverride(layer0, flags, data);
    }));
    ImportedObjectCategoryMap categories = Categories();
    // A file without categories or instances still gets a record, and it counts as not visible
    // because no instance is shown.
    categories[L"C.cad"] = {};
    std::vector<ImportedFileModelViewStyle> content;
    ASSERT_TRUE(ImportedObjectStylePageUtils::GetModelViewContent(pPlan, categories, content));
    ASSERT_EQ(content.size(), 3u);
    EXPECT_TRUE(content[0].isVisible);
    EXPECT_FALSE(content[1].isVisible);
    EXPECT_FALSE(content[2].isVisible);
    ASSERT_EQ(content[0].layers.size(), 2u);
    // Layers come in the order of the style set.
    const bool layer0First = content[0].layers[0].layerName == L"Layer 0";
    const ImportedLayerModelViewStyle& first = content[0].layers[layer0First ? 0 : 1];
    EXPECT_TRUE(first.isVisible);
    EXPECT_EQ(first.overrideLineWidth, 2.5);
    EXPECT_FALSE(first.isLineColorOverridden);
    // The data holds the colour 9, 9, 9, but its flag is off, so the record reports black.
    EXPECT_EQ(first.overrideLineColor, Color(0, 0, 0, 255));
    // An empty name means that the line type is not overridden; the document's own name is carried
    // beside it.
    EXPECT_EQ(first.overrideLineTypeName, L"");
    EXPECT_EQ(first.docLineTypeName, L"实线");
    const ImportedLayerModelViewStyle& second = content[0].layers[layer0First ? 1 : 0];
    EXPECT_EQ(second.layerName, L"墙线");
    EXPECT_FALSE(second.isVisible);
    // The value -1 marks a width without an override, so it cannot be confused with a real width.
    EXPECT_EQ(second.overrideLineWidth, -1.0);
    EXPECT_FALSE(ImportedObjectStylePageUtils::GetModelViewContent(nullptr, categories, content));
    EXPECT_TRUE(Warned(L"pModelView为空"));
}

// The dialog picks the variant by its view argument: null gives the document page, a view gives
// the view page. In both cases the page comes last, which is why the checks look at the back of
// the list.
TEST_F(ImportedObjectStylePageTest, ThePageComesOnlyWithProjectsAndTheViewVariantWithAView) {
    IUiDocument* pUiDoc = IUiDocumentViewManager::Get()->GetCurrentUiDocument();
    {
        GraphicsStyleDlg dialog(pUiDoc, nullptr, L"t");
        ASSERT_FALSE(dialog.GetPages().empty());
        EXPECT_NE(dynamic_cast<ImportedObjectDocumentStylePage*>(dialog.GetPages().back().get()), nullptr);
        EXPECT_EQ(dialog.GetPages().back()->GetTitle(), L"导入对象");
    }
    {
        GraphicsStyleDlg dialog(pUiDoc, IUiDocumentViewManager::Get()->GetCurrentUiView(), L"t");
        EXPECT_NE(dynamic_cast<ImportedObjectModelViewStylePage*>(dialog.GetPages().back().get()), nullptr);
    }
    // The switch sits on the platform's filter, outside any dialog, so it affects each dialog
    // built after it until it is set back.
    Platform::GetPlatform()->GetCategoryAndGraphicsStyleFilterForTest()->SetHasImportedObjectStyles(false);
    {
        GraphicsStyleDlg dialog(pUiDoc, nullptr, L"t");
        EXPECT_EQ(dynamic_cast<ImportedObjectDocumentStylePage*>(dialog.GetPages().back().get()), nullptr);
    }
    // Switched on again before the family is opened; otherwise the page could be missing below
    // because of the filter and not because of the family document.
    Platform::GetPlatform()->GetCategoryAndGraphicsStyleFilterForTest()->SetHasImportedObjectStyles(true);
    ASSERT_TRUE(FileUtility::Copy(StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/table.fmx", Path(L"table.fmx")));
    const fixtures::Replay family = Play(L"command zmCarvelOpenProject FilePath=" + Path(L"table.fmx") + L"\n");
    ASSERT_EQ(family.failedLine, 0) << family.error;
    // Opening the family changed the current document, so it is fetched again; pUiDoc still stands
    // for the project.
    GraphicsStyleDlg dialog(IUiDocumentViewManager::Get()->GetCurrentUiDocument(), nullptr, L"t");
    for (const OwnerPtr<IGraphicsStylePage>& opPage : dialog.GetPages())
        EXPECT_EQ(dynamic_cast<ImportedObjectDocumentStylePage*>(opPage.get()), nullptr);
}

// Drives the width column's delegate twice, once by hand in the order a view would use and once
// through the widget entries. What counts is the cell's mark under UserRole + 3 and its number
// under UserRole + 2.
TEST_F(ImportedObjectStylePageTest, TheWidthEditorWritesOnlyAChosenWidthThatDiffers) {
    const UniIdentity layer0 = Layer(L"A.cad", L"Layer 0");
    // 2.5 is not among the widths the editor offers, which sets up the case of an editor with no
    // current entry.
    SetDocWidth(layer0, 2.5);
    ImportedObjectDocumentStylePage page(nullptr);
    ASSERT_TRUE(page.InitUI(m_pDoc, Categories()));
    QStandardItemModel* pModel = page.GetModel();
    const QModelIndex file = pModel->index(0, 0);
    ASSERT_EQ(file.data().toString(), QStringLiteral("A.cad"));
    const QModelIndex width = LayerCell(pModel, file, L"Layer 0", 1);
    EXPECT_EQ(width.data().toString().toStdWString(), StringUtil::ToWString(2.5, 20));
    QAbstractItemDelegate* pDelegate = page.GetTreeView()->itemDelegateForColumn(1);
    ASSERT_NE(pDelegate, nullptr);
    // Opened and left: the cell's text is no entry, so nothing is current and nothing is written.
    QWidget* pEditor = pDelegate->createEditor(page.GetTreeView()->viewport(), QStyleOptionViewItem(), width);
    auto* pBox = qobject_cast<QComboBox*>(pEditor);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->count(), 12);
    pDelegate->setEditorData(pEditor, width);
    EXPECT_EQ(pBox->currentIndex(), -1);
    pDelegate->setModelData(pEditor, pModel, width);
    // An unset mark differs from false: the cell was never written at all.
    EXPECT_FALSE(width.data(Qt::UserRole + 3).isValid());
    // No view opened this editor, so none closes it; it would otherwise stay on the viewport until
    // the page goes.
    delete pEditor;

    struct Case {
        const wchar_t* entry;
        bool marked;
        double written;
    };
    // 2 for 2.5 is a change; the width already chosen is none.
    const Case cases[] = {{L"2", true, 2}, {L"2", true, 2}, {L"7", true, 7}};
    // The cases build on each other in the same cell. 2.5 to 2 sets the mark, 2 again leaves mark
    // and value alone, and 7 replaces the value while the mark stays.
    for (const Case& c : cases) {
        // The key names the tree, then the file and layer of the row, then the column. An empty
        // result means the entry was accepted; otherwise it is an error text.
        ASSERT_EQ(WidgetEntries::Fill(&page, L"ImportedObjectProjectTreeView[A.cad/Layer 0,1]", c.entry), L"") << S(c.entry);
        EXPECT_EQ(width.data(Qt::UserRole + 3).toBool(), c.marked) << S(c.entry);
        EXPECT_EQ(width.data(Qt::UserRole + 2).toDouble(), c.written) << S(c.entry);
        EXPECT_EQ(width.data().toString().toStdWString(), c.entry);
    }
    const QModelIndex other = LayerCell(pModel, file, L"墙线", 1);
    ASSERT_EQ(WidgetEntries::Fill(&page, L"ImportedObjectProjectTreeView[A.cad/墙线,1]", L"1"), L"");
    // This layer's document width is already 1, so choosing 1 is no change and leaves no mark.
    EXPECT_FALSE(other.data(Qt::UserRole + 3).isValid());
    // A file row has no width to edit, so the entry must be refused.
    EXPECT_NE(WidgetEntries::Fill(&page, L"ImportedObjectProjectTreeView[A.cad,1]", L"1"), L"");
}

// The same edits are played twice, first cancelled and then confirmed, so the first run proves
// that the second one's changes come from OK alone.
TEST_F(ImportedObjectStylePageTest, TheDocumentPageWritesTheChangedCellsAndCarriesThemIntoTheViews) {
    const UniIdentity layer0 = Layer(L"A.cad", L"Layer 0");
    const UniIdentity wall = Layer(L"A.cad", L"墙线");
    IModelView* pPlan = View(L"标高 1");
    IModelView* p3d = View(L"三维");
    ASSERT_TRUE(Change([&] {
        IGraphicsStyleOverrideItems colourOnly;
        colourOnly.SetProjectionLineColorOverridden(true);
        // Both views start from the document's data, with width 1. They differ only in their
        // flags, and these decide below which view follows the document.
        pPlan->SetCategoryGraphicsStyleOverride(layer0, colourOnly, *Data(layer0));
        IGraphicsStyleOverrideItems whole;
        whole.SetOverriddenAsAWhole(true);
        p3d->SetCategoryGraphicsStyleOverride(layer0, whole, *Data(layer0));
    }));
    const std::string before = m_pDoc->GetModelDataXml();
    // Cancel writes nothing; the file row's cells open nothing.
    // The style dialog's answer first: the pickers open while it plays.
    const wchar_t* const edits =
        L"answer color #FF0000\n"
        L"answer dialog GraphicsStyleDialog tabWidget=导入对象 \"ImportedObjectProjectTreeView[A.cad/Layer 0,1]=3\" "
        L"\"ImportedObjectProjectTreeView[A.cad/墙线,2]=click\" \"ImportedObjectProjectTreeView[A.cad/墙线,3]=click\" "
        L"\"ImportedObjectProjectTreeView[A.cad,2]=click\" \"ImportedObjectProjectTreeView[A.cad,3]=click\" ";
    // The click makes the second line type, 虚线, the current one. The edits stop short of the
    // closing button so that each run can add its own before this answer.
    const wchar_t* const picker = L"answer dialog LineTypeDlg LineTypeDlgTableView[1,0]=click LineTypeDlgOkButton\n";
    const fixtures::Replay cancelled =
        Play(std::wstring(edits) + L"buttonCancel\n" + picker + L"command zmProjectGraphicsStyleCmd\n");
    ASSERT_EQ(cancelled.failedLine, 0) << cancelled.error;
    // Comparing the whole model text also covers the colour and line type picked before the
    // cancel.
    EXPECT_EQ(m_pDoc->GetModelDataXml(), before);

    const fixtures::Replay replay = Play(std::wstring(edits) + L"buttonOK\n" + picker + L"command zmProjectGraphicsStyleCmd\n");
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    EXPECT_EQ(Data(layer0)->GetProjectionLineWidth(), 3);
    // Only the width of this layer was edited, so its colour stays black. The wall layer shows the
    // reverse: new colour and line type, width still 1.
    EXPECT_EQ(Data(layer0)->GetProjectionLineColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(Data(wall)->GetProjectionLineColor(), Color(255, 0, 0, 255));
    EXPECT_EQ(Data(wall)->GetProjectionLineTypeName(), L"虚线");
    EXPECT_EQ(Data(wall)->GetProjectionLineWidth(), 1);
    // Carried into the plan, which overrides only the colour, not into the 3D view's whole record.
    EXPECT_EQ(pPlan->GetCategoryGraphicsStyleOverride(layer0).second->GetProjectionLineWidth(), 3);
    // A record overridden as a whole owns all its values, so the document's change from 1 to 3
    // does not reach it.
    EXPECT_EQ(p3d->GetCategoryGraphicsStyleOverride(layer0).second->GetProjectionLineWidth(), 1);
    // The plan has no override of its own for this layer, so it reports the document's new line
    // type.
    EXPECT_EQ(pPlan->GetCategoryGraphicsStyleOverride(wall).second->GetProjectionLineTypeName(), L"虚线");
    EXPECT_EQ(Data(Layer(L"B.dwg", L"0"))->GetProjectionLineWidth(), 1);

    // The widths, colours and line types survive a save and reopen.
    bool written = false;
    DocumentSaveResult result;
    ASSERT_TRUE(m_pDoc->SaveAs(Path(L"cad.fmx"), written, result));
    // Ends the life of m_pDoc, pPlan and p3d alike; below, the document and the view are looked up
    // afresh.
    IDocumentManager::Get()->CloseAll();
    ASSERT_EQ(Play(L"open-project cad.fmx\n").failedLine, 0);
    m_pDoc = UiDocumentViewUtils::GetCurrentDocument();
    EXPECT_EQ(Data(layer0)->GetProjectionLineWidth(), 3);
    EXPECT_EQ(Data(wall)->GetProjectionLineTypeName(), L"虚线");
    EXPECT_EQ(View(L"标高 1")->GetCategoryGraphicsStyleOverride(layer0).second->GetProjectionLineWidth(), 3);
}

// Goes through three dialog runs on one state: no edits, a mix of edits, and a clear after a
// reopen. The values each run leaves are the starting point of the next.
TEST_F(ImportedObjectStylePageTest, TheViewPageWritesVisibilitiesAlwaysAndOverridesWhenChanged) {
    const UniIdentity layer0 = Layer(L"A.cad", L"Layer 0");
    const UniIdentity wall = Layer(L"A.cad", L"墙线");
    IModelView* pPlan = View(L"标高 1");
    const std::vector<IInstance*> a = Instances(L"A.cad");
    ASSERT_TRUE(Change([&] {
        pPlan->SetElementVisible(a[0]->GetElementId(), false);
        IGraphicsStyleOverrideItems flags;
        flags.SetProjectionLineWidthOverridden(true);
        IGraphicsStyleData data = *Data(wall);
        data.SetProjectionLineWidth(2.5);
        pPlan->SetCategoryGraphicsStyleOverride(wall, flags, data);
    }));
    // Kept to show that a run without edits gives no further category an override.
    const std::vector<UniIdentity> overridden = pPlan->GetCategoriesWithGraphicsOverride();

    // No edits: the layers' visibilities are written as they were, nothing else.
    ASSERT_EQ(Play(L"answer dialog GraphicsStyleDialog buttonOK\ncommand zmViewGraphicsStyleCmd\n").failedLine, 0);
    EXPECT_EQ(pPlan->GetCategoriesWithGraphicsOverride(), overridden);
    // A.cad is shown as visible although this instance is hidden. Writing the file's state without
    // a toggle would show the instance, so an untouched file must be left alone.
    EXPECT_FALSE(pPlan->IsElementVisible(a[0]->GetElementId()));
    EXPECT_TRUE(pPlan->IsCategoryVisible(layer0));

    // The file toggled twice is still written: every instance takes its final state. The 2.5
    // override stays 2.5 when only the colour is set.
    const fixtures::Replay replay = Play(
        L"answer color #00FF00\n"
        L"answer dialog GraphicsStyleDialog \"ImportedObjectModelViewTreeView[A.cad]=false\" "
        L"\"ImportedObjectModelViewTreeView[A.cad]=true\" \"ImportedObjectModelViewTreeView[B.dwg/0]=false\" "
        L"\"ImportedObjectModelViewTreeView[A.cad/墙线,1]=click\" \"ImportedObjectModelViewTreeView[A.cad/Layer 0,1]=click\" "
        L"\"ImportedObjectModelViewTreeView[A.cad,1]=click\" buttonOK\n"
        L"answer dialog LineStyleDlg tableView[0,1]=click pushButtonOk\n"
        L"answer dialog LineStyleDlg tableView[0,0]=5 tableView[0,2]=点划线 pushButtonOk\n"
        L"command zmViewGraphicsStyleCmd\n");
    // The two line style answers are used in the order of the clicks: the colour goes to the wall
    // layer, then 5 and 点划线 go to Layer 0. The click on the file row opens nothing; a third dialog
    // would find no answer.
    ASSERT_EQ(replay.failedLine, 0) << replay.error;
    // The toggles end on visible, so the instance hidden at the start is shown as well.
    for (IInstance* pInstance : a) EXPECT_TRUE(pPlan->IsElementVisible(pInstance->GetElementId()));
    EXPECT_FALSE(pPlan->IsCategoryVisible(Layer(L"B.dwg", L"0")));
    const auto wallRecord = pPlan->GetCategoryGraphicsStyleOverride(wall);
    EXPECT_TRUE(wallRecord.first->IsProjectionLineWidthOverridden());
    EXPECT_EQ(wallRecord.second->GetProjectionLineWidth(), 2.5);
    EXPECT_TRUE(wallRecord.first->IsProjectionLineColorOverridden());
    EXPECT_EQ(wallRecord.second->GetProjectionLineColor(), Color(0, 255, 0, 255));
    // The line type was neither overridden before nor edited now, so its flag stays off next to
    // the two that are on.
    EXPECT_FALSE(wallRecord.first->IsProjectionLineTypeNameOverridden());
    const auto layerRecord = pPlan->GetCategoryGraphicsStyleOverride(layer0);
    EXPECT_TRUE(layerRecord.first->IsProjectionLineWidthOverridden());
    EXPECT_EQ(layerRecord.second->GetProjectionLineWidth(), 5);
    EXPECT_FALSE(layerRecord.first->IsProjectionLineColorOverridden());
    EXPECT_TRUE(layerRecord.first->IsProjectionLineTypeNameOverridden());
    EXPECT_EQ(layerRecord.second->GetProjectionLineTypeName(), L"点划线");

    // The view's visibilities and overrides survive a save and reopen.
    bool written = false;
    DocumentSaveResult result;
    ASSERT_TRUE(m_pDoc->SaveAs(Path(L"view.fmx"), written, result));
    IDocumentManager::Get()->CloseAll();
    ASSERT_EQ(Play(L"open-project view.fmx\n").failedLine, 0);
    m_pDoc = UiDocumentViewUtils::GetCurrentDocument();
    // The old view went with the closed document, so the pointer must be renewed before the clear
    // below.
    pPlan = View(L"标高 1");
    EXPECT_FALSE(pPlan->IsCategoryVisible(Layer(L"B.dwg", L"0")));
    EXPECT_EQ(pPlan->GetCategoryGraphicsStyleOverride(wall).second->GetProjectionLineWidth(), 2.5);
    EXPECT_EQ(pPlan->GetCategoryGraphicsStyleOverride(layer0).second->GetProjectionLineTypeName(), L"点划线");

    // Clearing every override switches the three flags off and puts the document's values back.
    ASSERT_EQ(Play(L"answer dialog GraphicsStyleDialog \"ImportedObjectModelViewTreeView[A.cad/Layer 0,1]=click\" buttonOK\n"
                   L"answer dialog LineStyleDlg pushButtonClearReplase=click pushButtonOk\n"
                   L"command zmViewGraphicsStyleCmd\n")
                  .failedLine,
              0);
    const auto cleared = pPlan->GetCategoryGraphicsStyleOverride(layer0);
    EXPECT_FALSE(cleared.first->IsProjectionLineWidthOverridden());
    EXPECT_FALSE(cleared.first->IsProjectionLineTypeNameOverridden());
    // Layer 0 had 5 here. With the flag off, the record must show the document's width again, not
    // the last override.
    EXPECT_EQ(cleared.second->GetProjectionLineWidth(), Data(layer0)->GetProjectionLineWidth());
    EXPECT_EQ(cleared.second->GetProjectionLineTypeName(), L"实线");
}

// The cell has two ways to show its state: a text when nothing is overridden, and an empty text
// with a line painted by the delegate when something is.
TEST_F(ImportedObjectStylePageTest, TheOverrideCellShowsNoOverrideOrItsSample) {
    const UniIdentity wall = Layer(L"A.cad", L"墙线");
    IModelView* pPlan = View(L"标高 1");
    ASSERT_TRUE(Change([&] {
        IGraphicsStyleOverrideItems flags;
        flags.SetProjectionLineColorOverridden(true);
        IGraphicsStyleData data = *Data(wall);
        data.SetProjectionLineColor(Color(255, 0, 0, 255));
        pPlan->SetCategoryGraphicsStyleOverride(wall, flags, data);
    }));
    ImportedObjectModelViewStylePage page(nullptr);
    ASSERT_TRUE(page.InitUI(pPlan, Categories()));
    const QModelIndex file = page.GetModel()->index(0, 0);
    // Layer 0 has no override and so serves as the counterpart to the wall layer.
    EXPECT_EQ(LayerCell(page.GetModel(), file, L"Layer 0", 1).data().toString().toStdWString(), L"无替换");
    EXPECT_EQ(LayerCell(page.GetModel(), file, L"墙线", 1).data().toString(), QString());
    // The colour override only: drawn red, in the document's width and line type.
    QImage image(200, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painting straight into an image needs no visible window. The rectangle must be set by hand,
    // as no view fills in the option here.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    page.GetTreeView()->itemDelegateForColumn(1)->paint(&painter, option, LayerCell(page.GetModel(), file, L"墙线", 1));
    painter.end();
    // In a cell 20 high the middle falls between rows 9 and 10, so a thin line may land on either.
    // The document's line type is solid, so the line has no gap at x = 100.
    EXPECT_TRUE(image.pixelColor(100, 9) == QColor(255, 0, 0) || image.pixelColor(100, 10) == QColor(255, 0, 0));
    // A file row paints nothing.
    QImage blank(200, 20, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QPainter other(&blank);
    page.GetTreeView()->itemDelegateForColumn(1)->paint(&other, option, page.GetModel()->index(0, 1));
    other.end();
    EXPECT_EQ(blank.pixelColor(100, 9), QColor(Qt::white));
    EXPECT_EQ(blank.pixelColor(100, 10), QColor(Qt::white));
}

// Makes one picture of each variant, with an override in the plan so that the view page has a
// sample to draw.
TEST_F(ImportedObjectStylePageTest, Screenshots) {
    // The example project, its plan overriding the wall layer's width.
    IDocumentManager::Get()->CloseAll();
    ASSERT_EQ(Play(L"open-project " + StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/cad-project.fmx\n").failedLine, 0);
    m_pDoc = UiDocumentViewUtils::GetCurrentDocument();
    const UniIdentity wall = Layer(L"A.cad", L"墙线");
    ASSERT_TRUE(Change([&] {
        IGraphicsStyleOverrideItems flags;
        flags.SetProjectionLineWidthOverridden(true);
        IGraphicsStyleData data = *Data(wall);
        data.SetProjectionLineWidth(3);
        View(L"标高 1")->SetCategoryGraphicsStyleOverride(wall, flags, data);
    }));
    fixtures::ScreenshotFont font;
    struct Case {
        bool view;
        const char* file;
    };
    for (const Case& c : {Case{false, "imported-object-document-page.png"}, Case{true, "imported-object-view-page.png"}}) {
        GraphicsStyleDlg dialog(IUiDocumentViewManager::Get()->GetCurrentUiDocument(),
                                c.view ? IUiDocumentViewManager::Get()->GetCurrentUiView() : nullptr, c.view ? L"视图对象样式" : L"对象样式设置");
        auto* pTabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        ASSERT_NE(pTabs, nullptr);
        // The imported objects' page is the last one the dialog adds, so its tab is found from the
        // count and not from a fixed number.
        pTabs->setCurrentIndex(pTabs->count() - 1);
        fixtures::Screenshot(&dialog, c.file);
    }
}

}  // namespace
