// The journal's view of the host clipboard.
#include "Format.h"
#include "vexa/ClipBoard.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/Journal.h"

namespace vexa {
namespace {

// Ids 3 and 7 give "3, 7". An empty list becomes "none", so the printed line never has a gap
// there.
std::wstring FormatIds(const std::vector<ElementId>& ids) {
    std::wstring text;
    for (const ElementId& id : ids) text += (text.empty() ? L"" : L", ") + std::to_wstring(id.AsInt64());
    return text.empty() ? L"none" : text;
}

// The auxiliary point of the current paste, in any open document; -1 when there is none.
int64_t AuxiliaryPointId() {
    // Returns the first point found, in the order of the open documents; further ones are not
    // looked at.
    for (const IDocument* pDocument : IDocumentManager::Get()->GetAllDocuments())
        for (const AuxiliaryPointOnClipBoard* pPoint : pDocument->GetElementsOf<AuxiliaryPointOnClipBoard>())
            return pPoint->GetElementId().AsInt64();
    return -1;
}

bool PrintClipBoard(const JournalRecord&, JournalContext& context) {
    // The cast gives null both for a null clipboard and for one of another class, and either
    // prints as empty, which counts as success.
    auto* pClipBoard = dynamic_cast<ClipBoard_Deprecated*>(IClipBoard::Get());
    if (!pClipBoard || !pClipBoard->HasContent()) {
        context.Print(L"clipboard: empty");
        return true;
    }
    // The copied ids can outlast their document, so a null source is an expected state with its
    // own wording.
    const IDocument* pFrom = pClipBoard->GetFromDocument();
    context.Print(L"clipboard: " + FormatIds(pClipBoard->GetCopiedIds()) + L" from " +
                  (pFrom ? L"\"" + pFrom->GetName() + L"\"" : std::wstring(L"a closed document")) + L" level " +
                  std::to_wstring(pClipBoard->GetFromLevelId().AsInt64()));
    context.Print(L"  min " + FormatPoint(pClipBoard->GetMinPt()) + L" base " + FormatPoint(pClipBoard->GetBasePt()) +
                  L" insert " + FormatPoint(pClipBoard->GetInsertPt()));
    std::wstring corners;
    // The corners are stored in the clipboard's local coordinates and converted here, so they can
    // be compared with the other printed points.
    for (const Vector3d& corner : pClipBoard->GetLocalCorners())
        corners += L" " + FormatPoint(pClipBoard->GetLocalCoordinate().GetWorldPoint(corner));
    context.Print(L"  corners" + corners);
    const int64_t pointId = AuxiliaryPointId();
    // Any negative id counts as none, matching the -1 that AuxiliaryPointId returns.
    context.Print(L"  auxiliary point " + (pointId < 0 ? std::wstring(L"none") : std::to_wstring(pointId)));
    return true;
}

struct Registrar {
    Registrar() { JournalPlayer::RegisterPrinter(L"clipboard", PrintClipBoard); }
};
// Its construction at program start is what makes the "clipboard" printer known to the player.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
