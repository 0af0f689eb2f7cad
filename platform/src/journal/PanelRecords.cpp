// Journal records of the docks and their panels, of what the display filter hides, what the
// current view shows and what the modify tool may not pick.
#include <QComboBox>
#include <QTreeView>
#include <QWidget>

#include "fam/DisplayFilters.h"
#include "vexa/ActionModify.h"
#include "vexa/Category.h"
#include "vexa/Dock.h"
#include "vexa/Journal.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Shell.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Works and prints the user interface from journal records: it fills entries of a panel and writes
// out docks, panel contents, filtered categories, shown elements and unpickable categories.
// Registrar binds the handlers to their words, and a handler looks up the dock manager, current
// view, document or pick state anew on each call. Only the panel record changes anything; the
// printers just read, so a print placed after a panel record shows its effect. Text goes to
// context.Print and a failure to context.error.
const wchar_t* const kDocumentFilter = L"FamDocumentDisplayFilter";

// Returns false so that a handler can fail in one statement. ShownPanel calls it only for the
// stored reason and returns null itself.
bool Fail(JournalContext& context, const std::wstring& error) {
    context.error = error;
    return false;
}

// Null when there is no UI manager, so callers test a single pointer.
IDockManager* DockManager() {
    IUiManager* pUiManager = IUiManager::Get();
    return pUiManager ? pUiManager->GetDockManager() : nullptr;
}

// Null when the dock has no widget or its widget is not a QWidget; callers report both as a dock
// without a panel.
QWidget* PanelOf(const IDock* pDock) { return dynamic_cast<QWidget*>(pDock->GetWidget()); }

// The panel of a shown dock, or null with the reason.
QWidget* ShownPanel(const std::wstring& dockId, JournalContext& context) {
    IDockManager* pDocks = DockManager();
    IDock* pDock = pDocks ? pDocks->GetDock(dockId) : nullptr;
    // Covers a missing dock manager as well as an unknown id.
    if (!pDock) {
        Fail(context, L"panel: no dock \"" + dockId + L"\"");
        return nullptr;
    }
    if (pDock->IsHidden()) {
        Fail(context, L"panel: the dock \"" + dockId + L"\" is hidden");
        return nullptr;
    }
    QWidget* pPanel = PanelOf(pDock);
    if (!pPanel) Fail(context, L"panel: the dock \"" + dockId + L"\" holds no panel");
    return pPanel;
}

// "panel DOCK-ID ENTRY=VALUE ...": works the panel of a shown dock as the user would.
bool PanelRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() < 2) return Fail(context, L"panel takes a dock id and entries ENTRY=VALUE");
    // All entries are parsed before the first is filled in, so a malformed one fails the record
    // with the panel untouched.
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    for (size_t i = 1; i < record.args.size(); ++i) {
        const std::wstring& word = record.args[i];
        const size_t eq = word.find(L'=');
        // The split is at the first equals sign: "Name=a=b" gives the value "a=b" and "Name=" an
        // empty value, while "=x" is refused for want of an entry name.
        if (eq == std::wstring::npos || eq == 0) return Fail(context, L"panel entry \"" + word + L"\" is not ENTRY=VALUE");
        entries.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    // A floating widget over the current view (a tool's bar) is reached by its name.
    QWidget* pViewWidget = UiViewWidget(UiDocumentViewUtils::GetCurrentUiView());
    QWidget* pPanel = pViewWidget ? pViewWidget->findChild<QWidget*>(QString::fromStdWString(record.args[0])) : nullptr;
    // A widget found in the view takes precedence over a dock of the same name. If it is hidden
    // the record fails here and does not go on to the dock.
    if (pPanel && !pPanel->isVisible()) return Fail(context, L"panel: the widget \"" + record.args[0] + L"\" is hidden");
    if (!pPanel) pPanel = ShownPanel(record.args[0], context);
    if (!pPanel) return false;
    // Entries are filled in the order of the record and the first refusal ends it; those filled
    // before it are not undone here.
    for (const auto& entry : entries) {
        const std::wstring refused = WidgetEntries::Fill(pPanel, entry.first, entry.second);
        if (!refused.empty()) return Fail(context, L"panel " + record.args[0] + L": " + refused);
    }
    return true;
}

bool PrintDocks(const JournalRecord&, JournalContext& context) {
    IDockManager* pDocks = DockManager();
    if (!pDocks) return Fail(context, L"the host shows no docks");
    for (const IDock* pDock : pDocks->GetDocksInStackingOrder()) {
        const std::wstring title = pDock->GetTitle().empty() ? L"" : L" \"" + pDock->GetTitle() + L"\"";
        context.Print(L"dock: " + pDock->GetName() + title + (pDock->IsHidden() ? L" hidden" : L" shown"));
    }
    return true;
}

std::wstring CheckMark(const QModelIndex& index) {
    // Both tests are needed: an invalid value converts to 0, which is Qt::Unchecked, so a row
    // without a check state would otherwise print an empty box.
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !index.data(Qt::CheckStateRole).isValid()) return L"";
    switch (index.data(Qt::CheckStateRole).toInt()) {
        case Qt::Checked: return L"[x] ";
        case Qt::PartiallyChecked: return L"[-] ";
        default: return L"[ ] ";
    }
}

// Walks the model depth first, two more spaces per level, and prints column 0 only. It reads the
// model and not the view, so rows under a collapsed branch are printed too.
void PrintRows(const QAbstractItemModel& model, const QModelIndex& parent, const std::wstring& indent,
               JournalContext& context) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        context.Print(indent + CheckMark(index) + index.data(Qt::DisplayRole).toString().toStdWString());
        PrintRows(model, index, indent + L"  ", context);
    }
}

// "print panel DOCK-ID": the panel's combo boxes with their entries and its trees with their rows.
bool PrintPanel(const JournalRecord& record, JournalContext& context) {
    IDockManager* pDocks = DockManager();
    // The dock id is the second argument here, where the panel record has it first. A hidden dock
    // is accepted, so its panel can be printed without being shown.
    IDock* pDock = pDocks ? pDocks->GetDock(record.args[1]) : nullptr;
    if (!pDock) return Fail(context, L"print panel: no dock \"" + record.args[1] + L"\"");
    QWidget* pPanel = PanelOf(pDock);
    if (!pPanel) return Fail(context, L"print panel: the dock \"" + record.args[1] + L"\" holds no panel");
    context.Print(L"panel " + pDock->GetName() + (pPanel->isEnabled() ? L"" : L" (disabled)") + L":");
    for (const QComboBox* pBox : pPanel->findChildren<QComboBox*>()) {
        std::wstring line = L"  combo " + pBox->objectName().toStdWString() + L":";
        if (pBox->count() == 0) line += L" (empty)";
        // Items A and B with B current print as "A | B (current)". With no current item the index
        // is -1 and nothing is marked.
        for (int i = 0; i < pBox->count(); ++i)
            line += (i ? L" |" : L"") + std::wstring(L" ") + pBox->itemText(i).toStdWString() +
                    (i == pBox->currentIndex() ? L" (current)" : L"");
        context.Print(line);
    }
    for (const QTreeView* pTree : pPanel->findChildren<QTreeView*>()) {
        context.Print(L"  tree " + pTree->objectName().toStdWString() + L":");
        // A tree without a model prints its heading alone.
        if (pTree->model()) PrintRows(*pTree->model(), QModelIndex(), L"    ", context);
    }
    return true;
}

IDocument* CurrentDocument() { return UiDocumentViewUtils::GetCurrentDocument(); }

// Names follow the order of the set, which is that of the identities and not alphabetical. A
// category the library does not know is printed by the name its identity carries.
std::wstring CategoryNames(IDocument* pDocument, const std::set<UniIdentity>& categories) {
    if (categories.empty()) return L"none";
    const ICategoryLibrary* pLibrary = ICategoryLibrary::Get(pDocument);
    std::wstring text;
    for (const UniIdentity& uid : categories) {
        const ICategory* pCategory = pLibrary ? pLibrary->GetCategory(uid) : nullptr;
        text += (text.empty() ? L"" : L", ") + (pCategory ? pCategory->GetName() : uid.GetName());
    }
    return text;
}

bool PrintDisplayFilter(const JournalRecord&, JournalContext& context) {
    IDocument* pDocument = CurrentDocument();
    if (!pDocument) return Fail(context, L"no current document");
    const auto* pFilter = dynamic_cast<const fam::VexaFamDocumentDisplayFilter*>(
        pDocument->GetElementVisibilityFilterManager()->GetElementVisibilityFilter(kDocumentFilter));
    // The cast is null both without a filter and with one of another type, so either prints "none"
    // and succeeds.
    if (!pFilter) {
        context.Print(L"display filter: none");
        return true;
    }
    context.Print(L"display filter hides: " + CategoryNames(pDocument, pFilter->GetCategories()));
    return true;
}

bool PrintShown(const JournalRecord&, JournalContext& context) {
    const IModelView* pView = UiDocumentViewUtils::GetCurrentModelView();
    if (!pView) return Fail(context, L"no current view");
    std::wstring ids;
    for (const IElement* pElement : pView->GetDocument()->GetAllElements())
        if (pView->IsElementShown(pElement))
            ids += (ids.empty() ? L"" : L", ") + std::to_wstring(pElement->GetElementId().AsInt64());
    context.Print(L"shown in " + pView->GetName() + L": " + (ids.empty() ? L"none" : ids));
    return true;
}

bool PrintUnpickable(const JournalRecord&, JournalContext& context) {
    const auto* pPickState =
        dynamic_cast<const ElementCanBePickedByCategoryInModifyAction*>(IElementCanBePickedInModifyAction::Get());
    // The cast alone cannot tell a missing pick state from one of another type. The first is a
    // valid result and prints "none", the second is an error.
    if (!IElementCanBePickedInModifyAction::Get()) {
        context.Print(L"pick state: none");
        return true;
    }
    if (!pPickState) return Fail(context, L"the pick state does not pick by category");
    context.Print(L"unpickable: " + CategoryNames(CurrentDocument(), pPickState->GetCanNotBePickedCategories()));
    return true;
}

// The panel printer is registered as a named one because it needs a dock id; the other printers
// ignore their record.
struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"panel", PanelRecord);
        JournalPlayer::RegisterPrinter(L"docks", PrintDocks);
        JournalPlayer::RegisterNamedPrinter(L"panel", PrintPanel);
        JournalPlayer::RegisterPrinter(L"display-filter", PrintDisplayFilter);
        JournalPlayer::RegisterPrinter(L"shown", PrintShown);
        JournalPlayer::RegisterPrinter(L"unpickable", PrintUnpickable);
    }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
