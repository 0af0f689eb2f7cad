/*
 * Runs a tabbed dialog whose pages edit graphics styles of a document or of a view. The
 * constructor lays out the form, hooks a journal callback to the press of OK, then builds m_pages
 * and gives the pages their tabs. On OK the callback journals the pages' materials, and the
 * accepted signal then makes OnApply write the pages' edits and refresh the view. Tabs,
 * journaling, applying and teardown all walk the one m_pages list, so they share its order.
 */
#include "ui/GraphicsStyleDlg.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AddinCommon.h"
#include "ui/FormWidgets.h"
#include "ui/GraphicsStyleTable.h"
#include "ui/ImportedObjectStylePage.h"
#include "vexa/Category.h"
#include "vexa/Config.h"
#include "vexa/Document.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/JournalManager.h"
#include "vexa/TitleBar.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

// A configuration without the record counts as not in-house.
bool IsInHouseMode() {
    const IConfigRecord* pRecord = IPublishConfig::Get()->GetConfigRecord(PublishConfigRecordNames::InHouseMode);
    return pRecord && pRecord->GetValueAsBool();
}

}  // namespace

// The set is sorted by identity, not by the library's order; a caller that needs its own order
// walks its own list and tests membership here, as GraphicsStyleTable does. Without a category
// library or a style manager the result is empty.
std::set<UniIdentity> GetCategoriesWithGraphicsStyle(IDocument* pDoc) {
    std::set<UniIdentity> categories;
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDoc);
    const IGraphicsStyleManager* pManager = pDoc ? pDoc->GetGraphicsStyleManager() : nullptr;
    if (!pLibrary || !pManager) return categories;
    for (const ICategory* pCategory : pLibrary->GetAllCategories())
        if (pCategory && pManager->GetGraphicsStyleIdByCategory(pCategory->GetUniIdentity()).IsValid())
            categories.insert(pCategory->GetUniIdentity());
    return categories;
}

GraphicsStyleDlg::GraphicsStyleDlg(IUiDocument* pUiDoc, IUiView* pView, const std::wstring& title)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint),
      m_pView(pView),
      m_pUiDoc(pUiDoc) {
    // Comes before the checks, so that an early return still leaves a complete form: changeEvent
    // uses m_pTitleBar without testing it.
    SetupUi();
    UI_WARN_AND_RETURN_VOID_UNLESS(m_pUiDoc, L"无效参数");
    IDocument* pDoc = m_pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"doc 为空");

    carvel::ShowHostTitle(this, m_pTitleBar, Q(title));
    connect(m_pTitleBar, &ZmTitleBar::closeRequested, this, &GraphicsStyleDlg::reject);
    // A frameless window has no system caption to drag, so the dialog moves itself by the offset
    // the title bar reports.
    connect(m_pTitleBar, &ZmTitleBar::moveRequested, this, [this](QPoint, QPoint offset) { move(pos() + offset); });

    QPushButton* pOk = m_pButtonBox->button(QDialogButtonBox::Ok);
    QPushButton* pCancel = m_pButtonBox->button(QDialogButtonBox::Cancel);
    pOk->setObjectName(QStringLiteral("buttonOK"));
    pOk->setText(Q(CARVEL_TR(L"确定")));
    pCancel->setObjectName(QStringLiteral("buttonCancel"));
    pCancel->setText(Q(CARVEL_TR(L"取消")));
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &GraphicsStyleDlg::OnApply);

    if (m_pButtonBox->parent()) {
        m_opJournalUiObject = IJournalUiObject::Create();
        UI_WARN_AND_RETURN_VOID_UNLESS(m_opJournalUiObject, L"vexa::IJournalUiObject::Create()返回空指针");
        m_opJournalUiObject->SetUiObject(Any(static_cast<QObject*>(pOk)));
        OwnerPtr<IJournalUiEvent> opEvent = IJournalUiEvent::Create();
        UI_WARN_AND_RETURN_VOID_UNLESS(opEvent, L"vexa::IJournalUiEvent::Create()返回空指针");
        // Describes the press the journal waits for, a left button press on OK. It is a member
        // because the destructor passes the same event again to unregister.
        m_pTriggerEvent = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier);
        opEvent->SetUiEvent(Any(static_cast<QEvent*>(m_pTriggerEvent.get())));
        // The callback holds the window id rather than this, and looks the pages up when it runs,
        // so it may be registered before BuildPages has filled them.
        JournalUtils::RegisterUiDataPreRecordFunction(m_opJournalUiObject.get(), opEvent.get(),
                                                      RecordMaterialDatas(winId()));
    }
    BuildPages(pDoc);
    UpdateTabUi();
}

GraphicsStyleDlg::~GraphicsStyleDlg() {
    // The trigger event is made just before registering, so finding it set means that there is a
    // registration to undo.
    if (m_opJournalUiObject && m_pTriggerEvent) {
        OwnerPtr<IJournalUiEvent> opEvent = IJournalUiEvent::Create();
        if (!opEvent) {
            UI_WARN(L"vexa::IJournalUiEvent::Create()返回空指针");
        } else {
            opEvent->SetUiEvent(Any(static_cast<QEvent*>(m_pTriggerEvent.get())));
            JournalUtils::UnregisterUiDataPreRecordFunction(m_opJournalUiObject.get(), opEvent.get());
        }
    }
    // Released after unregistering, since the journal event above points at it.
    m_pTriggerEvent.reset();
    m_opJournalUiObject.Reset();
    // The pages' widgets live in the tabs; the pages go first, in tab order.
    for (OwnerPtr<IGraphicsStylePage>& opPage : m_pages) opPage.Reset();
}

void GraphicsStyleDlg::SetupUi() {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("GraphicsStyleDialog"));
    resize(687, 541);
    setSizeGripEnabled(true);
    setWindowTitle(Q(CARVEL_TR(L"图形样式")));
    const carvel::TitledForm form = carvel::BuildTitledForm(this, QMargins(10, 4, 10, 3));
    m_pVerticalLayout2 = form.pOuter;
    m_pTitleBar = form.pTitleBar;
    m_pVerticalLayout = form.pBody;
    m_pTabWidget = new QTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("tabWidget"));
    auto* pTab = new QWidget();
    pTab->setObjectName(QStringLiteral("tab"));
    auto* pTabLayout = new QVBoxLayout(pTab);
    pTabLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    // A placeholder; UpdateTabUi clears it before it adds the real tabs.
    m_pTabWidget->addTab(pTab, QStringLiteral("default"));
    m_pVerticalLayout->addWidget(m_pTabWidget);
    auto* pButtons = new QHBoxLayout();
    pButtons->setObjectName(QStringLiteral("horizontalLayout"));
    // -1 leaves a side at the layout's default margin, so just the right one is fixed.
    pButtons->setContentsMargins(-1, -1, 10, -1);
    pButtons->addItem(new QSpacerItem(10, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));
    m_pButtonBox = new QDialogButtonBox(this);
    m_pButtonBox->setObjectName(QStringLiteral("applyBnt"));
    m_pButtonBox->setOrientation(Qt::Horizontal);
    m_pButtonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pButtonBox->setCenterButtons(false);
    pButtons->addWidget(m_pButtonBox);
    m_pVerticalLayout2->addLayout(pButtons);
    m_pTabWidget->setCurrentIndex(0);
    // Qt calls slots in the order of connection, and the constructor connects OnApply to the same
    // signal later. The dialog is therefore already closed as accepted when OnApply runs, but a
    // modal exec() has not yet returned to its caller.
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &GraphicsStyleDlg::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &GraphicsStyleDlg::reject);
}

void GraphicsStyleDlg::BuildPages(IDocument* pDoc) {
    const bool isFamily = pDoc->IsFamilyDocument();
    const ICategoryAndGraphicsStyleFilter* pFilter = Platform::GetPlatform()->GetCategoryAndGraphicsStyleFilter();
    const std::vector<UniIdentity> shown = pFilter->GetCategories(pDoc);
    // Makes one table per group, in the filter's group order, with the categories inside a group
    // in the order of shown. If A and C belong to the first group and B to the second, the pages
    // hold {A, C} and {B}. A group without a shown category still gets its page, whereas the
    // internal-use page below is left out when empty.
    for (const std::wstring& group : pFilter->GetGroupNames(isFamily)) {
        std::vector<UniIdentity> categories;
        for (const UniIdentity& category : shown)
            if (pFilter->GetGroupName(category, isFamily) == group) categories.push_back(category);
        m_pages.push_back(OwnerPtr<IGraphicsStylePage>(
            new GraphicsStyleTable(m_pUiDoc, m_pView, this, categories, CARVEL_TR(group))));
    }
    if (IsInHouseMode()) {
        const std::vector<UniIdentity> internal = pFilter->GetInternalUseCategories(pDoc);
        if (!internal.empty())
            m_pages.push_back(OwnerPtr<IGraphicsStylePage>(
                new GraphicsStyleTable(m_pUiDoc, m_pView, this, internal, CARVEL_TR(L"内部使用对象"))));
    }
    // The imported CAD object page comes with the imported-object styles; a family document has none.
    if (!pFilter->HasImportedObjectStyles() || isFamily) return;
    ImportedObjectCategoryMap categories;
    GetImportedObjectCategories(pDoc, categories);
    // Both a document dialog (null m_pView) and a view without a model view end up with the
    // document page below.
    IModelView* pModelView = m_pView ? m_pView->GetModelView() : nullptr;
    if (pModelView) {
        auto* pPage = new ImportedObjectModelViewStylePage(this);
        pPage->InitUI(pModelView, categories);
        m_pages.push_back(OwnerPtr<IGraphicsStylePage>(pPage));
        return;
    }
    auto* pPage = new ImportedObjectDocumentStylePage(this);
    pPage->InitUI(pDoc, categories);
    m_pages.push_back(OwnerPtr<IGraphicsStylePage>(pPage));
}

void GraphicsStyleDlg::UpdateTabUi() {
    m_pTabWidget->clear();
    for (const OwnerPtr<IGraphicsStylePage>& opPage : m_pages) {
        if (!opPage) continue;
        auto* pTab = new QWidget(m_pTabWidget);
        auto* pLayout = new QVBoxLayout(pTab);
        QWidget* pWidget = opPage->GetWidget();
        // A page without a widget still gets its tab, an empty one.
        if (pWidget) {
            // The tab owns the widget from here on, while the page object stays with m_pages.
            pWidget->setParent(pTab);
            pLayout->addWidget(pWidget);
        }
        m_pTabWidget->addTab(pTab, Q(opPage->GetTitle()));
    }
}

void GraphicsStyleDlg::OnApply() {
    for (const OwnerPtr<IGraphicsStylePage>& opPage : m_pages)
        if (opPage) opPage->OnApplied();
    // Once, after the pages have written, so that the refresh shows all their edits together.
    if (m_pUiDoc) m_pUiDoc->UpdateView(false);
}

void GraphicsStyleDlg::RecordMaterialDatas::operator()() const {
    // Both an id that no longer belongs to a widget and one that belongs to another kind of widget
    // give null here.
    auto* pDialog = qobject_cast<GraphicsStyleDlg*>(QWidget::find(m_windowId));
    if (!pDialog) return;
    for (const OwnerPtr<IGraphicsStylePage>& opPage : pDialog->m_pages)
        if (opPage) opPage->RecordMaterialDatas();
}

void GraphicsStyleDlg::changeEvent(QEvent* pEvent) {
    if (!pEvent || pEvent->type() != QEvent::ActivationChange) return;
    // Style sheet rules can select by object name, so renaming the bar switches it between its
    // active and inactive look.
    m_pTitleBar->setObjectName(isActiveWindow() ? QStringLiteral("trax_title") : QStringLiteral("trax_title_dactive"));
    // Qt does not evaluate the style sheet again on a rename; without unpolish and polish the bar
    // would keep its former look.
    style()->unpolish(m_pTitleBar);
    style()->polish(m_pTitleBar);
}

}  // namespace vexa
