/*
 * Finds out how a family type is placed and hands the work to a matching tool. InitAction looks up
 * the family and its type, reads the placement type and, where it matters, the number of
 * coordinate systems, then sends a command or starts a child action. Refuse finishes the tool with
 * a warning and a message box when nothing fits. A child action reports back to
 * OnChildActionFinished, which refreshes the canvas and finishes the tool.
 */
#include "Actions/CreateTRAXFamilyInstanceAction.h"

#include "Actions/ActionCreateOnePointInstance.h"
#include "Actions/ActionCreateOnePointInstanceOnHost.h"
#include "AddinCommon.h"
#include "vexa/Canvas.h"
#include "vexa/Category.h"
#include "vexa/Command.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/Parameters.h"
#include "vexa/Ui.h"

using namespace vexa;

namespace {

constexpr const wchar_t* kPointCommandId = L"zmCreatePointFamilyInstanceOnWorkplane";
constexpr const wchar_t* kLinearCommandId = L"zmCreateFamLinearInstance";
constexpr const wchar_t* kNotPointOrLine = L"不是点式族、线式族类型的常规构件";
constexpr const wchar_t* kUnsupported = L"暂时不支持此种类别的族实例化";

// The type's parameter of that definition; null when it has none.
OwnerPtr<IParameter> TypeParameterOf(const FamilyType* pType, const UniIdentity& definitionUid) {
    // The first match is moved out of the list, so the caller becomes its owner. Null entries are
    // skipped.
    for (OwnerPtr<IParameter>& opParameter : pType->GetFamilyParametersDeprecated())
        if (opParameter && opParameter->GetParameterDefinitionUid() == definitionUid) return std::move(opParameter);
    return nullptr;
}

}  // namespace

void CreateTRAXFamilyInstanceAction::Refuse(const std::wstring& warning) {
    // Set before the message box opens, so the tool already counts as finished while the message
    // is shown.
    MarkFinishStatus(AFS_Finished);
    UI_WARN(warning);
    UiCommonDialog::ShowMessageBox(CARVEL_TR(L"族的实例化"), CARVEL_TR(warning), 1);
}

void CreateTRAXFamilyInstanceAction::InitAction(IUiView* pCurrentView) {
    IUiDocument* pUiDoc = pCurrentView ? pCurrentView->GetUiDocument() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pUiDoc, L"pUiDoc为空");
    IDocument* pDoc = pUiDoc->GetDbDocument();
    UI_WARN_AND_RETURN_VOID_UNLESS(pDoc, L"pDoc为空");
    IElement* pElement = GetDoc() ? GetDoc()->GetElement(m_familyId) : nullptr;
    IFamily* pFamily = pElement ? pElement->QueryObject<Family>() : nullptr;
    UI_WARN_AND_RETURN_VOID_UNLESS(pFamily, L"family为空");
    FamilyType* pType = pFamily->GetFamilyTypeByName(m_typeName);
    UI_WARN_AND_RETURN_VOID_UNLESS(pType, L"族类型为空");

    OwnerPtr<IParameter> opPlacement = TypeParameterOf(pType, GetParamDef_InstancePlacementTypeBuiltInParamter());
    // A type without the parameter gets 0, which matches no case below and is refused as
    // unsupported.
    const int placementType = opPlacement ? static_cast<int>(opPlacement->GetValueAsInt()) : 0;
    // Both commands get the same two entries, which identify the family and its type by name, not
    // by id.
    CommandParameters outgoing = {{L"FamilyName", pFamily->GetBasicInformation()->GetName()},
                                  {L"FamilyType", m_typeName}};

    // Stays 0 for other placement types and for a type without the coordinate parameter; in cases
    // 1 and 4 a count of 0 leads to a refusal.
    size_t coordinateCount = 0;
    if (placementType == 1 || placementType == 4) {
        FamilyType* pTypeAgain = pFamily->GetFamilyTypeByName(m_typeName);
        UI_WARN_AND_RETURN_VOID_UNLESS(pTypeAgain, L"族类型为空");
        OwnerPtr<IParameter> opCoordinates =
            TypeParameterOf(pTypeAgain, GetParamDef_CoordinateSystemBuiltInParameter());
        // The number of coordinate systems separates the two kinds of family: one means placement
        // by a point, two means linear placement.
        if (opCoordinates) coordinateCount = Parameter(pDoc, opCoordinates.get()).GetValueAsCoordinate().size();
    }

    const bool isColumn = pFamily->GetBasicInformation()->GetCategoryUid() == BuiltInCategoryUniIdentities::BICU_COLUMN;
    auto sendLinear = [&] {
        // A false result from SendCommand is shown to the user as an unsupported category.
        if (!ActionManager::SendCommand(kLinearCommandId, outgoing)) Refuse(kUnsupported);
    };
    switch (placementType) {
        case 1:
            if (coordinateCount == 1) {
                ActionManager::SendCommand(kPointCommandId, outgoing);
            } else if (coordinateCount == 2) {
                sendLinear();
            } else {
                Refuse(kNotPointOrLine);
            }
            return;
        case 2:
            // This placement does not depend on the coordinate count, so the child action starts
            // at once.
            StartChildAction(NewOwnerPtr<ActionCreateOnePointInstanceOnHost>(m_familyId, m_typeName));
            return;
        case 4:
            // The column test matters only for a count of 1: a column with one coordinate system
            // is refused, while a column with two still goes to the linear command.
            if (coordinateCount == 1 && !isColumn) {
                StartChildAction(NewOwnerPtr<ActionCreateOnePointInstance>(m_familyId, m_typeName, true));
            } else if (coordinateCount == 2) {
                sendLinear();
            } else {
                // A column of one coordinate system has no tool of its own yet.
                Refuse(kUnsupported);
            }
            return;
        default:
            Refuse(kUnsupported);
            return;
    }
}

// Serves the branches that start a child action, which are placement type 2 and type 4 with one
// coordinate system. The tool finishes after that single child.
void CreateTRAXFamilyInstanceAction::OnChildActionFinished(IUiView* pView) {
    UI_WARN_AND_RETURN_VOID_UNLESS(pView, L"pCurrentView为空");
    ICanvas* pCanvas = pView->GetCanvas();
    UI_WARN_AND_RETURN_VOID_UNLESS(pCanvas, L"pCanvas为空");
    pCanvas->Refresh();
    MarkFinishStatus(AFS_Finished);
}
