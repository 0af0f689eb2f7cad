/*
 * Narrows the current selection to the elements the user checks in a dialog. The selected elements
 * are collected with a mark for instances, sorted into a tree by category, and for instances also
 * by family and type, and the tree is handed to the dialog. After acceptance the selection is read
 * again, filtered by the checked ids, written back and highlighted, and the view is updated.
 * Elements that did not make it into the tree pass through unfiltered, so the set of shown ids
 * must be taken from that same tree.
 */
#include "Commands/CmdFilterSelection.h"

#include <set>

#include "AddinCommon.h"
#include "ui/FilterSelectionDlg.h"
#include "vexa/Category.h"
#include "vexa/DocumentManager.h"
#include "vexa/Instance.h"
#include "vexa/ModalDialogRunner.h"
#include "vexa/Ui.h"

namespace cmds {
namespace {

const wchar_t* const kNoDocument = L"pDoc should not be null since it's a project document.";

// The line is a parameter because __LINE__ written here would name this helper instead of the
// place of the warning; __FILE__ is the same for both.
void Warn(int line, const wchar_t* function, const wchar_t* message) {
    vexa::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(vexa::WidenSourceText(__FILE__), line, function, message,
                                                               L"carvel", L"2026-12-27");
}

// Every element id the tree holds.
std::set<vexa::ElementId> ShownElements(const ElementsWithCategoryInfoTree& tree) {
    std::set<vexa::ElementId> ids;
    for (const vexa::OwnerPtr<CategoryInfoTreeBase>& opCategory : tree.GetCategories()) {
        // Each category is looked up by name, first among those that hold element ids directly.
        // Otherwise it is an instance category, whose ids sit two levels deeper, under family and
        // type.
        if (const NonInstanceCategoryInfoTree* pCategory = tree.GetNonInstanceCategoryInfo(opCategory->GetName())) {
            ids.insert(pCategory->GetElements().begin(), pCategory->GetElements().end());
            continue;
        }
        const InstanceCategoryInfoTree* pCategory = tree.GetInstanceCategoryInfo(opCategory->GetName());
        if (!pCategory) continue;
        for (const FamilyInfoTree& family : pCategory->GetFamilies())
            for (const auto& type : family.GetTypes()) ids.insert(type.second.GetElements().begin(), type.second.GetElements().end());
    }
    return ids;
}

}  // namespace

CmdFilterSelection::CmdFilterSelection() : vexa::CommandBase(L"zmFilterSelection", false) {}

bool CmdFilterSelection::IsVisible() const {
    return vexa::CmdAvailibilityUtils::IsInDocumentEnvironment() && vexa::Selection::Get()->GetCount() != 0;
}

bool CmdFilterSelection::IsEnabled() const {
    if (!IsVisible()) return false;
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) {
        Warn(__LINE__, L"cmds::CmdFilterSelection::IsEnabled", kNoDocument);
        return false;
    }
    // A selection whose elements all lack a valid category keeps the command visible but disabled,
    // as the dialog would have nothing to list.
    return !CollectSelectedElements(pDoc).empty();
}

std::vector<std::pair<vexa::IElement*, bool>> CmdFilterSelection::CollectSelectedElements(vexa::IDocument* pDoc) {
    std::vector<std::pair<vexa::IElement*, bool>> elements;
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opReference :
         vexa::Selection::Get()->GetGraphicsNodeReferences()) {
        vexa::IElement* pElement = vexa::DocUtil::GetElement(pDoc, opReference->GetElementId());
        // References without an element in the document or without a valid category are left out
        // here. They never reach the tree and therefore stay selected whatever the user checks.
        if (!pElement || !pElement->GetBasicInformation()->GetCategoryUid().IsValid()) continue;
        // The flag is true for an instance, and tells the tree builder to look for a type and a
        // family.
        elements.emplace_back(pElement, dynamic_cast<vexa::IInstance*>(pElement) != nullptr);
    }
    return elements;
}

ElementsWithCategoryInfoTree CmdFilterSelection::GetInfoOfSelectedElementsWithCategory() {
    const wchar_t* const function = L"cmds::CmdFilterSelection::GetInfoOfSelectedElementsWithCategory";
    ElementsWithCategoryInfoTree tree;
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) {
        Warn(__LINE__, function, kNoDocument);
        // Gives the caller a tree without categories, not an error.
        return tree;
    }
    for (const std::pair<vexa::IElement*, bool>& selected : CollectSelectedElements(pDoc)) {
        const vexa::IElement* pElement = selected.first;
        // An instance goes under its family's category, whatever its own.
        const vexa::InstanceType* pType = nullptr;
        // Stays null for an element that is no instance, and later steps rely on this to choose
        // the category's source and the kind of tree entry.
        const vexa::IFamily* pFamily = nullptr;
        if (selected.second) {
            const vexa::IElement* pTypeElement = pElement->GetBasicInformation()->GetType();
            // The kind name is compared before the static_cast, which checks nothing itself. A
            // type of another kind leaves the pointer null, and the instance is passed over with a
            // warning.
            if (pTypeElement && pTypeElement->GetKindName() == std::wstring(vexa::InstanceType::ClassType()))
                pType = static_cast<const vexa::InstanceType*>(pTypeElement);
            if (!pType) {
                Warn(__LINE__, function, L"type为空");
                continue;
            }
            pFamily = pType->GetFamily();
            if (!pFamily) {
                Warn(__LINE__, function, L"pFamily为空");
                // A gap in one element's data costs only that element; the loop goes on with the
                // rest.
                continue;
            }
        }
        const vexa::CategoryLibrary* pCategoryLibrary = vexa::CategoryLibrary::Get(pDoc);
        if (!pCategoryLibrary) {
            Warn(__LINE__, function, L"pCategoryLibrary为空");
            continue;
        }
        // For example, an instance whose own category is A and whose family has category B is
        // listed under B.
        const vexa::Category* pCategory = pCategoryLibrary->FindCategoryEx(
            (pFamily ? pFamily->GetBasicInformation() : pElement->GetBasicInformation())->GetCategoryUid());
        if (!pCategory) {
            Warn(__LINE__, function, L"pCategory为空");
            continue;
        }
        if (pFamily)
            tree.AddInstanceElementInfo(pElement->GetElementId(), pType->GetBasicInformation()->GetName(),
                                        pFamily->GetBasicInformation()->GetName(), pCategory->GetName());
        else
            tree.AddNonInstanceElementInfo(pElement->GetElementId(), pCategory->GetName());
    }
    return tree;
}

vexa::OwnerPtr<vexa::IAction> CmdFilterSelection::ExecuteCommand(const vexa::CommandParameters&) {
    const wchar_t* const function = L"cmds::CmdFilterSelection::ExecuteCommand";
    ElementsWithCategoryInfoTree tree = GetInfoOfSelectedElementsWithCategory();
    // Has to be taken before the next line moves the tree into the dialog, after which its
    // contents can no longer be relied on.
    const std::set<vexa::ElementId> shown = ShownElements(tree);
    FilterSelectionDlg dialog(std::move(tree));
    if (vexa::ModalDialogRunner::Exec(&dialog) != QDialog::Accepted) return nullptr;
    vexa::IDocument* pDoc = vexa::UiDocumentViewUtils::GetCurrentDocument();
    if (!pDoc) {
        Warn(__LINE__, function, kNoDocument);
        return nullptr;
    }

    // The checked elements stay, and so do those the dialog never showed.
    const std::set<vexa::ElementId>& checked = dialog.GetFilterationElements();
    // Holds clones, because the selection owns the references being walked and is itself replaced
    // below.
    vexa::GraphicsNodeReferenceOwnerPtrSet kept;
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opReference :
         vexa::Selection::Get()->GetGraphicsNodeReferences()) {
        const vexa::ElementId id = opReference->GetElementId();
        // With 5, 6 and 7 selected, 7 missing from the tree and only 5 checked, 5 stays as
        // checked, 6 goes as shown but unchecked, and 7 stays as never shown.
        if (checked.count(id) || !shown.count(id)) kept.insert(opReference->Clone());
    }
    // When nothing is left to keep, the old selection stays as it was and is not cleared.
    if (kept.empty()) return nullptr;

    vexa::Selection::Get()->ReplaceGraphicsNodeReferences(pDoc, kept);
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> highlights;
    // Cloned a second time, since the elements of a set are const and their owning pointers cannot
    // be moved out into the vector.
    for (const vexa::OwnerPtr<vexa::IGraphicsNodeReference>& opReference : kept) highlights.push_back(opReference->Clone());
    vexa::HighlightableGNodeReferences::Get()->SetGraphicsNodeReferences(highlights);

    vexa::IUiDocument* pUiDoc = vexa::UiDocumentViewUtils::GetCurrentUiDocument();
    if (!pUiDoc) {
        Warn(__LINE__, function, L"pUIDoc should not be null since it's a project document.");
        return nullptr;
    }
    // Comes last, when selection and highlights both hold the new state. Without a UI document
    // only this update is skipped; the new selection stands.
    pUiDoc->UpdateView(false);
    return nullptr;
}

}  // namespace cmds
