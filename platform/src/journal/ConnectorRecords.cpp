// The printer of MEP connectors ("print connectors").
#include "Format.h"
#include "tfam/MEPConnector.h"
#include "vexa/Document.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// Any value other than Round and Ellipse is printed as "rectangle", so a shape added to the enum
// needs its own case here to be told apart.
const wchar_t* ShapeName(tfam::ConnectorShapType shape) {
    switch (shape) {
        case tfam::ConnectorShapType::Round: return L"round";
        case tfam::ConnectorShapType::Ellipse: return L"ellipse";
        default: return L"rectangle";
    }
}

// "NAME <- FAMILY-PARAMETER, ..." for the connector's bound parameters, or "none".
std::wstring BindingsText(tfam::MEPConnector& connector) {
    // Each binding reads target first, then source, both resolved to names through the library of
    // the connector's own document. Two bindings give "A <- B, C <- D".
    ParameterDefinitionLibrary* pLibrary = ParameterDefinitionLibrary::Get(connector.GetDocument());
    std::wstring text;
    for (const IParameterBinding& binding : connector.GetAllBindings()) {
        if (!text.empty()) text += L", ";
        text += pLibrary->GetParameterDefinitionById(binding.GetTargetParameterDefinitionId()).GetName() + L" <- " +
                pLibrary->GetParameterDefinitionById(binding.GetSourceParameterDefinitionId()).GetName();
    }
    return text.empty() ? L"none" : text;
}

// One line per connector of the current document, in id order.
bool PrintConnectors(const JournalRecord&, JournalContext& context) {
    // A missing document fails the record, while a document without connectors prints "connectors:
    // none" and succeeds.
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    std::vector<tfam::MEPConnector*> connectors;
    // Nothing is sorted here, so the lines come out in the order in which GetAllElements returns
    // the elements.
    for (IElement* pElement : pDocument->GetAllElements())
        if (auto* pConnector = pElement->QueryObject<tfam::MEPConnector>()) connectors.push_back(pConnector);
    if (connectors.empty()) context.Print(L"connectors: none");
    for (tfam::MEPConnector* pConnector : connectors) {
        // Edge references are separated by single spaces and stand in brackets, so a connector
        // without edges prints "[]" and the line keeps its layout.
        std::wstring edges;
        for (const GraphicsNodeReference& edge : pConnector->GetEdgeReferences())
            edges += (edges.empty() ? L"" : L" ") + FormatReference(edge);
        // Width, height and radius are printed for every shape, whichever of them it uses. The
        // number after "radius" is the radius in both cases; the note in parentheses only tells
        // which display setting is on. " lost" is added at the very end and only when it applies.
        context.Print(L"connector " + std::to_wstring(pConnector->GetElementId().AsInt64()) + L" " +
                      pConnector->GetConnectorKind() + L" face " + FormatReference(pConnector->GetFaceReference()) +
                      L" edges [" + edges + L"] origin " + FormatPoint(pConnector->GetOrigin()) + L" normal " +
                      FormatPoint(pConnector->GetNormal()) + L" shape " + ShapeName(pConnector->GetShapType()) +
                      L" width " + FormatNumber(pConnector->GetWidth()) + L" height " +
                      FormatNumber(pConnector->GetHeight()) + L" radius " + FormatNumber(pConnector->GetRadius()) +
                      (pConnector->IsShowRadius() ? L" (radius shown)" : L" (diameter shown)") + L" angle " +
                      FormatNumber(pConnector->GetAngle()) + L" system " +
                      std::to_wstring(pConnector->GetSystemTypeCode()) + L" bindings " + BindingsText(*pConnector) +
                      (pConnector->IsLost() ? L" lost" : L""));
    }
    return true;
}

struct Registrar {
    Registrar() { JournalPlayer::RegisterPrinter(L"connectors", PrintConnectors); }
};
// Constructing this object at program start registers the printer; nothing else in this file calls
// PrintConnectors.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
