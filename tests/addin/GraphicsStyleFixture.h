// What the graphics style tests share: a new family from the shipped template (styles, materials,
// line types and hatch patterns), its current view, and readers of the style table.
#pragma once

#include <QComboBox>
#include <QTableWidget>

#include <functional>

#include "NewFamilyFixture.h"
#include "ui/GraphicsStyleTable.h"
#include "vexa/CommonDialog.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/JournalManager.h"
#include "vexa/ModelElements.h"

// Opens a family made from a copy of the template before each test and gives the tests short ways
// to change and read it. Change wraps a modification in a transaction, the lookups go from a
// category or a name to its style or material, and the table readers turn cells into values that
// can be compared.
class GraphicsStyleTest : public NewFamilyTest {
protected:
    void SetUp() override {
        NewFamilyTest::SetUp();
        ASSERT_TRUE(NewFamilyFrom(CopyTemplate(L"常规构件", L"常规构件.fmx")));
        m_pDoc = CurrentDocument();
        ASSERT_NE(m_pDoc, nullptr);
        // Creating the family may leave journal records; they are dropped so that a test finds its
        // own.
        vexa::IJournalManager::Get()->Clear();
    }

    static std::string S(const std::wstring& text) { return vexa::StringUtil::ToString(text); }
    static vexa::IUiDocument* UiDoc() { return vexa::IUiDocumentViewManager::Get()->GetCurrentUiDocument(); }
    static vexa::IUiView* UiView() { return vexa::IUiDocumentViewManager::Get()->GetCurrentUiView(); }
    vexa::IModelView* ModelView() const { return UiView()->GetModelView(); }

    // Runs the work in a transaction and commits it. Without a transaction the work is not run and
    // the result is false. A fatal check inside the work leaves just the lambda, and the commit
    // still follows.
    bool Change(const std::function<void()>& work) {
        vexa::OwnerPtr<vexa::IUserTransaction> op = vexa::IUserTransaction::Create(m_pDoc, L"test");
        if (!op) return false;
        work();
        return op->Commit();
    }
    // Null when the category has no style, which tests rely on.
    vexa::IGraphicsStyle* Style(const vexa::UniIdentity& category) const {
        return dynamic_cast<vexa::IGraphicsStyle*>(
            m_pDoc->GetElement(m_pDoc->GetGraphicsStyleManager()->GetGraphicsStyleIdByCategory(category)));
    }
    vexa::IGraphicsMaterial* CategoryMaterial(const vexa::UniIdentity& category) const {
        return dynamic_cast<vexa::IGraphicsMaterial*>(
            m_pDoc->GetElement(m_pDoc->GetGraphicsMaterialManager()->GetGraphicsMaterialIdByCategory(category)));
    }
    // Materials with a valid target category belong to a category and are skipped, so a like-named
    // one is not taken for an instance.
    vexa::IGraphicsMaterial* Instance(const std::wstring& name) const {
        for (vexa::IGraphicsMaterial* p : vexa::IGraphicsMaterial::GetAllGraphicsMaterials(m_pDoc))
            if (!p->GetTargetCategoryUid().IsValid() && p->GetName() == name) return p;
        return nullptr;
    }
    // "(none)" covers both a category without material and a material with nothing bound.
    std::wstring BoundName(const vexa::UniIdentity& category) const {
        std::wstring name;
        vexa::IGraphicsMaterial* p = CategoryMaterial(category);
        return p && p->GetMaterialInstanceName(name) ? name : L"(none)";
    }
    std::wstring CategoryName(const vexa::UniIdentity& category) const {
        return vexa::ICategoryLibrary::Get(m_pDoc)->GetCategory(category)->GetName();
    }
    // The row of the category in a table, by the name in its name column; -1 when it has none.
    static int RowOf(QTableWidget* pTable, int nameColumn, const std::wstring& name) {
        // The item is checked first, because a cell may have none.
        for (int r = 0; r < pTable->rowCount(); ++r)
            if (pTable->item(r, nameColumn) && pTable->item(r, nameColumn)->text().toStdWString() == name) return r;
        return -1;
    }
    static QTableWidget* Table(vexa::GraphicsStyleTable& page) { return qobject_cast<QTableWidget*>(page.GetWidget()); }
    static QComboBox* Combo(QTableWidget* pTable, int row, int column) {
        return qobject_cast<QComboBox*>(pTable->cellWidget(row, column));
    }
    static std::vector<std::wstring> Items(QComboBox* pBox) {
        std::vector<std::wstring> items;
        // A null box gives an empty list, so a missing combo fails the comparison instead of
        // crashing.
        for (int i = 0; pBox && i < pBox->count(); ++i) items.push_back(pBox->itemText(i).toStdWString());
        return items;
    }
    static void AnswerDialog(const std::wstring& dialog, std::vector<std::pair<std::wstring, std::wstring>> entries,
                             const std::wstring& button) {
        vexa::Testing::QueueDialogAnswer(vexa::ModalDialogAnswer{dialog, std::move(entries), button});
    }

    // Not owned, and stale once the document is closed; a test that reopens must set it again.
    vexa::IDocument* m_pDoc = nullptr;
    // Stands in for the dialog when a test builds a table on its own.
    QWidget m_dialog;
};
