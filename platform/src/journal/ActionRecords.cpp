// Journal records that drive the running tool, and the printers of its state.
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

#include "Format.h"
#include "vexa/ActionManager.h"
#include "vexa/ClipBoard.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Instance.h"
#include "vexa/Journal.h"
#include "vexa/Ui.h"
#include "vexa/ViewInput.h"

namespace vexa {
namespace {

const std::map<std::wstring, int>& KeyNames() {
    static const std::map<std::wstring, int> s_names = {
        {L"Escape", KeyCode::Escape}, {L"Enter", KeyCode::Enter},  {L"Tab", KeyCode::Tab},
        {L"Space", KeyCode::Space},   {L"Backspace", KeyCode::Backspace}, {L"Delete", KeyCode::Delete}};
    return s_names;
}

bool ParseKey(const std::wstring& name, int& key) {
    auto it = KeyNames().find(name);
    if (it != KeyNames().end()) {
        key = it->second;
        return true;
    }
    if (name.size() != 1) return false;
    const wchar_t c = name[0];
    if (c >= L'a' && c <= L'z') key = c - L'a' + L'A';
    else if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) key = c;
    else return false;
    return true;
}

// The view that input goes to; fails the record when no tool runs or no view is current.
IUiView* InputView(const JournalRecord& record, JournalContext& context) {
    if (!IActionManager::CurrentAction()) {
        context.error = record.keyword + L": no tool is running";
        return nullptr;
    }
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    if (!pView) context.error = record.keyword + L": no current view";
    return pView;
}

bool ParsePoint(const JournalRecord& record, JournalContext& context, Vector3d& point) {
    double xyz[3] = {0, 0, 0};
    bool ok = record.args.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = StringUtil::TryParseDouble(record.args[i], xyz[i]);
    if (!ok) {
        context.error = record.keyword + L" needs three numbers X Y Z";
        return false;
    }
    point.Set(xyz[0], xyz[1], xyz[2]);
    if (!point.IsFinite()) {
        context.error = record.keyword + L": X Y Z must be finite numbers";
        return false;
    }
    return true;
}

bool PointRecord(const JournalRecord& record, JournalContext& context) {
    Vector3d point;
    if (!ParsePoint(record, context, point)) return false;
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    ViewInput::Click(pView, point);
    return true;
}

bool MoveRecord(const JournalRecord& record, JournalContext& context) {
    Vector3d point;
    if (!ParsePoint(record, context, point)) return false;
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    ViewInput::MovePoint(pView, point);
    return true;
}

bool KeyRecord(const JournalRecord& record, JournalContext& context) {
    int key = 0;
    if (record.args.size() != 1 || !ParseKey(record.args[0], key)) {
        context.error = L"key needs one key name: Escape, Enter, Tab, Space, Backspace, Delete, a letter or a digit";
        return false;
    }
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    ViewInput::Key(pView, key);
    return true;
}

// The node ids after "node", the shape's own names for its pieces.
bool ParseNodeIds(const std::vector<std::wstring>& words, GraphicsNodeIdPath& ids) {
    for (size_t i = 2; i < words.size(); ++i) {
        int64_t id = -1;
        if (!StringUtil::TryParseInt64(words[i], id) || id < 0) return false;
        ids.emplace_back(id);
    }
    return !ids.empty();
}

std::wstring FormatNodeIds(const GraphicsNodeIdPath& ids) {
    std::wstring text;
    for (const GraphicsNodeId& id : ids) text += (text.empty() ? L"" : L" ") + std::to_wstring(id.AsInt64());
    return text;
}

// "pick ID [INDEX ...] [at X Y Z]" and "pick ID node N [N ...] [at X Y Z]": the element, or the
// piece of its graphics that the child indices lead to or the node ids name, picked at a world point.
bool PickRecord(const JournalRecord& record, JournalContext& context) {
    int64_t id = -1;
    GraphicsNodePath path;
    GraphicsNodeIdPath ids;
    std::vector<std::wstring> words = record.args;
    Vector3d pickedAt;
    const bool hasPoint = words.size() >= 4 && words[words.size() - 4] == L"at";
    bool ok = !words.empty() && StringUtil::TryParseInt64(words[0], id) && id >= 0;
    if (ok && hasPoint) {
        JournalRecord point = record;
        point.args.assign(words.end() - 3, words.end());
        if (!ParsePoint(point, context, pickedAt)) {
            context.error = L"pick: at needs three numbers X Y Z";
            return false;
        }
        words.resize(words.size() - 4);
    }
    const bool byNodeId = ok && words.size() >= 2 && words[1] == L"node";
    if (byNodeId && !ParseNodeIds(words, ids)) {
        context.error = L"pick: node needs one or more node ids, each a number from 0";
        return false;
    }
    for (size_t i = 1; ok && !byNodeId && i < words.size(); ++i) {
        int index = -1;
        ok = StringUtil::TryParseInt(words[i], index) && index >= 0;
        path.push_back(index);
    }
    if (!ok) {
        context.error = L"pick needs one element id, then the indices of a piece of its graphics";
        return false;
    }
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    IUiDocument* pUiDoc = pView->GetUiDocument();
    IDocument* pDoc = pUiDoc ? pUiDoc->GetDbDocument() : nullptr;
    const IElement* pElement = pDoc ? pDoc->GetElement(ElementId(id)) : nullptr;
    if (!pElement) {
        context.error = L"pick: no element " + record.args[0] + L" in the current view's document";
        return false;
    }
    const IGraphicsElementShape* pShape = pElement->GetElementModelShape();
    OwnerPtr<IGraphicsNodeReference> opReference;
    if (byNodeId) opReference = pShape ? IGraphicsNodeReference::CreateInShapeByIds(*pShape, ids) : nullptr;
    else if (pShape) opReference = IGraphicsNodeReference::CreateInShape(*pShape, path);
    else if (path.empty()) opReference = IGraphicsNodeReference::Create(ElementId(id));
    if (!opReference) {
        context.error = byNodeId ? L"pick: element " + record.args[0] + L" has no graphics node " + FormatNodeIds(ids)
                                 : L"pick: element " + record.args[0] + L" has no such piece of graphics";
        return false;
    }
    if (hasPoint) opReference->SetPickedPoint(pickedAt);
    if (const IInstance* pInstance = pElement->QueryObject<IInstance>()) pInstance->PlaceReference(*opReference);
    if (!ViewInput::Pick(pView, *opReference)) {
        context.error = L"pick: the running tool takes no pick";
        return false;
    }
    return true;
}

bool PrintActions(const JournalRecord&, JournalContext& context) {
    const std::vector<IActionManager::RunningAction> running = IActionManager::Get()->GetRunningActions();
    if (running.empty()) context.Print(L"no running action");
    for (size_t i = 0; i < running.size(); ++i) {
        std::wstring line = L"action " + std::to_wstring(i + 1) + (running[i].isChild ? L" (child)" : L"");
        const std::wstring prompt = running[i].pAction->GetPromptMessage();
        if (!prompt.empty()) line += L": " + prompt;
        context.Print(line);
    }
    return true;
}

bool PrintPreview(const JournalRecord&, JournalContext& context) {
    int printed = 0;
    std::vector<const IGraphicsElementShape*> shapes = IActionManager::Get()->GetAllTempGraphics();
    // Then the views' own temporary graphics.
    for (const IGraphicsElementShape* pShape : UIRenderUtils::GetAllTempGreps()) shapes.push_back(pShape);
    for (const IGraphicsElementShape* pShape : shapes) {
        for (const IGraphicsLine* pLine : pShape->CollectNodesOf<IGraphicsLine>()) {
            context.Print(L"line " + FormatPoint(pLine->GetStartPoint()) + L" " + FormatPoint(pLine->GetEndPoint()));
            ++printed;
        }
        for (const IGraphicsCurve3d* pCurve : pShape->CollectNodesOf<IGraphicsCurve3d>()) {
            const ICurve3d* pGeometry = pCurve->GetCurve();
            if (!pGeometry) continue;
            if (const IEllipse3d* pEllipse = pGeometry->QueryObject<IEllipse3d>()) {
                context.Print(L"ellipse " + FormatPoint(pEllipse->GetStartPoint()) + L" " +
                              FormatPoint(pEllipse->GetEndPoint()) + L" centre " + FormatPoint(pEllipse->GetCenter()) +
                              L" radii " + FormatNumber(pEllipse->GetMajorRadius()) + L" " +
                              FormatNumber(pEllipse->GetMinorRadius()));
                ++printed;
                continue;
            }
            if (!pGeometry->QueryObject<ILine3d>()) continue;
            context.Print(L"line " + FormatPoint(pGeometry->GetStartPoint()) + L" " +
                          FormatPoint(pGeometry->GetEndPoint()));
            ++printed;
        }
        for (const IGraphicsArc* pArc : pShape->CollectNodesOf<IGraphicsArc>()) {
            const std::wstring shape = pArc->IsCircle() ? L"circle" : L"arc " + FormatPoint(pArc->GetStartPoint()) +
                                                                         L" " + FormatPoint(pArc->GetEndPoint());
            context.Print(shape + L" centre " + FormatPoint(pArc->GetCenter()) + L" radius " +
                          FormatNumber(pArc->GetRadius()));
            ++printed;
        }
        for (const IGraphicsBRepFace* pFace : pShape->CollectNodesOf<IGraphicsBRepFace>()) {
            const Vector2d middle = pFace->IsPlanar() ? Vector2d(0.5, 0.5) : Vector2d(0, pFace->GetHeight() / 2);
            context.Print(std::wstring(pFace->IsPlanar() ? L"face" : L"cylindrical face") + L" centre " +
                          FormatPoint(pFace->GetPoint(middle)) + L" normal " + FormatPoint(pFace->GetNormal(middle)));
            ++printed;
        }
        for (const IGraphicsText* pText : pShape->CollectNodesOf<IGraphicsText>()) {
            context.Print(L"text \"" + pText->GetText() + L"\" at " + FormatPoint(pText->GetPosition()));
            ++printed;
        }
    }
    if (printed == 0) context.Print(L"no preview");
    return true;
}

struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"point", PointRecord);
        JournalPlayer::RegisterRecord(L"move", MoveRecord);
        JournalPlayer::RegisterRecord(L"key", KeyRecord);
        JournalPlayer::RegisterRecord(L"pick", PickRecord);
        JournalPlayer::RegisterPrinter(L"actions", PrintActions);
        JournalPlayer::RegisterPrinter(L"preview", PrintPreview);
    }
};
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
