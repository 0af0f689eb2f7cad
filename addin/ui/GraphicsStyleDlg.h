// The graphics style dialog: a tab per page (a category style table per group of the host's
// filter, the internal-use table in in-house mode, the imported CAD object page of a project), the
// OK press journaling each page's materials.
#pragma once

#include <QDialog>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Guid.h"

class QDialogButtonBox;
class QMouseEvent;
class QTabWidget;
class QVBoxLayout;
class ZmTitleBar;

namespace vexa {

class IDocument;
class IJournalUiObject;
class IUiDocument;
class IUiView;

/*! A page of the dialog. */
class IGraphicsStylePage {
public:
    virtual ~IGraphicsStylePage() = default;
    // What the page's tab shows; the dialog re-parents it.
    virtual QWidget* GetWidget() = 0;
    // The tab caption, translated.
    virtual std::wstring GetTitle() = 0;
    // Writes the page's edits; on OK, inside the command's transaction.
    virtual void OnApplied() = 0;
    // Journals the page's material edits, just before the OK press is recorded.
    virtual void RecordMaterialDatas() = 0;
};

// Imported file name (with its extension) to its layer categories.
using ImportedObjectCategoryMap = std::map<std::wstring, std::vector<UniIdentity>>;

// The categories of the document that have a graphics style element.
std::set<UniIdentity> GetCategoriesWithGraphicsStyle(IDocument* pDoc);

class GraphicsStyleDlg : public QDialog {
    Q_OBJECT
public:
    // A null view gives the document dialog.
    GraphicsStyleDlg(IUiDocument* pUiDoc, IUiView* pView, const std::wstring& title);
    ~GraphicsStyleDlg() override;

    const std::vector<OwnerPtr<IGraphicsStylePage>>& GetPages() const { return m_pages; }

    /*! The imported CAD layer categories of the document (those with a style, below
        BICU_IMPORTED_CAD_OBJECT) by file name, each file's in the order of the style set. */
    static bool GetImportedObjectCategories(IDocument* pDoc, ImportedObjectCategoryMap& categories);

    /*! The journal's pre-record function: the dialog by its window id, so that a call after the
        dialog is gone does nothing. */
    class RecordMaterialDatas {
    public:
        explicit RecordMaterialDatas(WId windowId) : m_windowId(windowId) {}
        void operator()() const;

    private:
        WId m_windowId;
    };

protected:
    void changeEvent(QEvent* pEvent) override;

private slots:
    void OnApply();

private:
    void SetupUi();
    void BuildPages(IDocument* pDoc);
    void UpdateTabUi();

    QVBoxLayout* m_pVerticalLayout2 = nullptr;
    ZmTitleBar* m_pTitleBar = nullptr;
    QVBoxLayout* m_pVerticalLayout = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
    IUiView* m_pView;
    IUiDocument* m_pUiDoc;
    std::vector<OwnerPtr<IGraphicsStylePage>> m_pages;
    OwnerPtr<IJournalUiObject> m_opJournalUiObject;
    std::unique_ptr<QMouseEvent> m_pTriggerEvent;
};

}  // namespace vexa
