// Journal records that drive the running tool, and the printers of its state.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

#include "Format.h"
#include "ryx/ValueInput.h"
#include "vexa/ActionManager.h"
#include "vexa/ClipBoard.h"
#include "vexa/Curve3d.h"
#include "vexa/Document.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/Journal.h"
#include "vexa/TextWindow.h"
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

// Named keys are looked up first, then a single letter or digit is accepted. Letters fold to upper
// case, so L'a' gives 97 - 97 + 65 = 65, the same key as L'A'. key is written only on success.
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
    // The tool is tested before the view, so with neither present the error is about the tool.
    // Callers can return false at once on null, because context.error is already set.
    if (!IActionManager::CurrentAction()) {
        context.error = record.keyword + L": no tool is running";
        return nullptr;
    }
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pView = pManager ? pManager->GetCurrentUiView() : nullptr;
    if (!pView) context.error = record.keyword + L": no current view";
    return pView;
}

// Sets context.error on each failure, so callers only pass the false on. A non-finite value is
// found after point has been set, so point must not be used when the result is false.
bool ParsePoint(const JournalRecord& record, JournalContext& context, Vector3d& point) {
    double xyz[3] = {0, 0, 0};
    bool ok = record.args.size() == 3;
    // ok starts as the count test and guards the loop, so args is not indexed unless it holds
    // exactly three words.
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

// The widget over the view at the point's pixel; null for the view itself.
QWidget* WidgetAtPoint(IUiView* pView, const Vector3d& point, QPoint& local) {
    // The world point is projected to a pixel and rounded to the nearest one, 10.6 to 11, since
    // childAt takes whole pixels. local is set only when a child is found, in that child's own
    // coordinates.
    QWidget* pViewWidget = UiViewWidget(pView);
    if (!pViewWidget) return nullptr;
    const Vector3d pixel = UiViewUtility::WorldPositionToScreenPosition(pView, point);
    const QPoint at(static_cast<int>(std::lround(pixel.X())), static_cast<int>(std::lround(pixel.Y())));
    QWidget* pChild = pViewWidget->childAt(at);
    if (!pChild) return nullptr;
    local = pChild->mapFrom(pViewWidget, at);
    return pChild;
}

// sendEvent delivers before it returns, so the click has been handled in full when this function
// ends and the events can live on the stack. The release names the left button as its cause but
// reports no button as still held.
void ClickWidget(QWidget* pWidget, const QPoint& local) {
    const QPoint global = pWidget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &release);
}

// A widget lying over the view takes the click before InputView is asked, so such a click works
// even when no tool is running. Otherwise the point goes to the running tool as a world position,
// without the pixel rounding.
bool PointRecord(const JournalRecord& record, JournalContext& context) {
    Vector3d point;
    if (!ParsePoint(record, context, point)) return false;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    QPoint local;
    if (QWidget* pWidget = WidgetAtPoint(pManager ? pManager->GetCurrentUiView() : nullptr, point, local)) {
        ClickWidget(pWidget, local);
        return true;
    }
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    ViewInput::Click(pView, point);
    return true;
}

// Unlike a click, a move does not look for a widget at the point: it goes to the view and so needs
// a running tool.
bool MoveRecord(const JournalRecord& record, JournalContext& context) {
    Vector3d point;
    if (!ParsePoint(record, context, point)) return false;
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    ViewInput::MovePoint(pView, point);
    return true;
}

/*! A key as Qt gives it to a widget: key, modifiers and text. */
struct QtKey {
    // A Qt::Key value, not the KeyCode value the tool takes; the two are looked up in separate
    // tables.
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // What the key would type. It stays empty for named keys other than Space and for characters
    // pressed with Ctrl.
    QString text;
    // The name without modifiers, for the tool.
    std::wstring baseName;
};

// Has names that KeyNames lacks, such as Left, Home and F1. Those can be sent to a focused widget
// but not to a tool. Enter stands for Key_Return, the main key, which Qt keeps apart from the
// keypad's Key_Enter.
const std::map<std::wstring, int>& QtKeyNames() {
    static const std::map<std::wstring, int> s_names = {
        {L"Escape", Qt::Key_Escape}, {L"Enter", Qt::Key_Return}, {L"Tab", Qt::Key_Tab},
        {L"Space", Qt::Key_Space},   {L"Backspace", Qt::Key_Backspace}, {L"Delete", Qt::Key_Delete},
        {L"Left", Qt::Key_Left},     {L"Right", Qt::Key_Right}, {L"Up", Qt::Key_Up},
        {L"Down", Qt::Key_Down},     {L"Home", Qt::Key_Home},   {L"End", Qt::Key_End},
        {L"Alt", Qt::Key_Alt},       {L"CapsLock", Qt::Key_CapsLock}, {L"Shift", Qt::Key_Shift},
        {L"Control", Qt::Key_Control}, {L"F1", Qt::Key_F1}, {L"F25", Qt::Key_F25}};
    return s_names;
}

// "Ctrl+Z", "Shift+Left", "%", "a": modifiers joined by '+', then one key name or character.
bool ParseQtKey(const std::wstring& word, QtKey& out) {
    // "Shift+Left" splits into "Shift" and "Left", and "Ctrl++" into "Ctrl" and "+". "Ctrl+" stays
    // one part, because its '+' is the last character, and is then refused as it is neither a key
    // name nor a single character.
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start < word.size()) {
        size_t plus = word.find(L'+', start);
        // A '+' that is the last character is the key itself.
        if (plus == std::wstring::npos || plus + 1 == word.size() || plus == start) plus = word.size();
        parts.push_back(word.substr(start, plus - start));
        start = plus + 1;
    }
    if (parts.empty()) return false;
    // All parts but the last must be modifiers. out.modifiers may already be changed when an
    // unknown one makes the parse fail, so out is only meaningful on success.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == L"Ctrl") out.modifiers |= Qt::ControlModifier;
        else if (parts[i] == L"Shift") out.modifiers |= Qt::ShiftModifier;
        else if (parts[i] == L"Alt") out.modifiers |= Qt::AltModifier;
        else return false;
    }
    out.baseName = parts.back();
    auto it = QtKeyNames().find(out.baseName);
    if (it != QtKeyNames().end()) {
        out.key = it->second;
        // Space is the one named key that types something, so it needs text for an edit widget to
        // insert a blank.
        if (out.key == Qt::Key_Space) out.text = QStringLiteral(" ");
        return true;
    }
    const QString name = QString::fromStdWString(out.baseName);
    // QString counts UTF-16 units, so a character that needs a surrogate pair has size 2 and is
    // refused here.
    if (name.size() != 1 || !name[0].isPrint()) return false;
    const QChar c = name[0];
    // Qt numbers the keys of ASCII letters by their capitals, so "z" becomes 90, Qt::Key_Z. Other
    // characters keep their own code.
    out.key = c.isLetter() && c.unicode() < 0x80 ? c.toUpper().unicode() : c.unicode();
    // With Ctrl held the key is a command and types nothing, so text stays empty. "Shift+a" types
    // "A", while a plain "A" keeps its case without Shift being reported.
    if (!(out.modifiers & Qt::ControlModifier))
        out.text = c.isLetter() && (out.modifiers & Qt::ShiftModifier) ? QString(c.toUpper()) : QString(c);
    return true;
}

// The widget over the view that has the focus; null when the view itself or nothing has it.
QWidget* FocusedWidgetOver(IUiView* pView) {
    // The focus may be anywhere in the application, so only a descendant of the view's widget
    // counts; focus in another window gives null.
    QWidget* pViewWidget = UiViewWidget(pView);
    QWidget* pFocus = QApplication::focusWidget();
    if (!pViewWidget || !pFocus || pFocus == pViewWidget || !pViewWidget->isAncestorOf(pFocus)) return nullptr;
    return pFocus;
}

// A focused widget over the view gets the key with its modifiers and text, whether or not a tool
// runs. Without one the key goes to the running tool, which takes only unmodified keys that
// ParseKey knows.
bool KeyRecord(const JournalRecord& record, JournalContext& context) {
    QtKey key;
    if (record.args.size() != 1 || !ParseQtKey(record.args[0], key)) {
        context.error = L"key needs one key name (Escape, Enter, Tab, Space, Backspace, Delete, Left, Right, Up, "
                        L"Down, Home, End, Alt, CapsLock) or character, after modifiers such as Ctrl+ or Shift+";
        return false;
    }
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    IUiView* pCurrent = pManager ? pManager->GetCurrentUiView() : nullptr;
    // Toggled before the key is delivered, so a widget that reads the state while handling the
    // press sees the new one.
    if (key.key == Qt::Key_CapsLock) KeyboardState::ToggleCapsLock();
    if (QWidget* pFocus = FocusedWidgetOver(pCurrent)) {
        // Hotkey listeners are told before the widget gets the press. They receive the key code
        // alone, without the modifiers.
        ryx::HotkeysEventArgs args(key.key);
        ryx::NotificationCenter::get()->send(ryx::NotificationCenter::HotkeysChannel, &args);
        // Code that asks KeyboardState instead of the event must see Shift as well, so it is set
        // for the whole press and release and cleared afterwards. Returning early between the two
        // would leave Shift down for later records.
        KeyboardState::SetShiftDown(key.modifiers & Qt::ShiftModifier);
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QCoreApplication::sendEvent(pFocus, &press);
        // The press may have closed the widget.
        if (QWidget* pStill = QApplication::focusWidget()) {
            // The focus is read again instead of reusing pFocus, which may be gone by now. If the
            // press moved the focus, the release goes to the new widget, and if nothing has the
            // focus it is dropped.
            QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(pStill, &release);
        }
        KeyboardState::SetShiftDown(false);
        return true;
    }
    // "Left" or "Ctrl+Z" ends here when no widget has the focus, because a tool key has no
    // modifiers and comes from the shorter name table.
    int toolKey = 0;
    if (key.modifiers != Qt::NoModifier || !ParseKey(key.baseName, toolKey)) {
        context.error = L"key: " + record.args[0] + L" goes to a widget over the view, and none has the focus";
        return false;
    }
    IUiView* pView = InputView(record, context);
    if (!pView) return false;
    ViewInput::Key(pView, toolKey);
    return true;
}

// "input-method TEXT": the input method commits the text to the widget over the view that has the focus.
bool InputMethodRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) {
        context.error = L"input-method needs the text to commit";
        return false;
    }
    std::wstring text;
    // The record arrives already split into words, so they are joined again with one space each:
    // "ab" and "cd" commit "ab cd".
    for (const std::wstring& a : record.args) text += (text.empty() ? L"" : L" ") + a;
    IUiDocumentViewManager* pManager = IUiDocumentViewManager::Get();
    QWidget* pFocus = FocusedWidgetOver(pManager ? pManager->GetCurrentUiView() : nullptr);
    if (!pFocus) {
        context.error = L"input-method: no widget over the view has the focus";
        return false;
    }
    // The text arrives as one commit with no preedit stage and no key events, so key handlers of
    // the widget do not see it.
    QInputMethodEvent event;
    event.setCommitString(QString::fromStdWString(text));
    QCoreApplication::sendEvent(pFocus, &event);
    return true;
}


// The node ids after "node", the shape's own names for its pieces.
bool ParseNodeIds(const std::vector<std::wstring>& words, GraphicsNodeIdPath& ids) {
    // words still begins with the element id and "node", so the ids start at index 2: "5 node 3 7"
    // gives 3 and 7. Nothing after "node" leaves ids empty, which is a failure.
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
    // The words are parsed in full before the tool, view and document are looked up, so a
    // malformed record reports its syntax error even when no tool is running.
    int64_t id = -1;
    GraphicsNodePath path;
    GraphicsNodeIdPath ids;
    std::vector<std::wstring> words = record.args;
    Vector3d pickedAt;
    // The optional point is recognised from the end, where "at" must be the fourth word from last.
    // In "12 0 at 1 2 3" that is words[2], and cutting four words leaves "12 0" for the parsing
    // below.
    const bool hasPoint = words.size() >= 4 && words[words.size() - 4] == L"at";
    bool ok = !words.empty() && StringUtil::TryParseInt64(words[0], id) && id >= 0;
    if (ok && hasPoint) {
        JournalRecord point = record;
        point.args.assign(words.end() - 3, words.end());
        if (!ParsePoint(point, context, pickedAt)) {
            // Replaces the message ParsePoint has set, which would not mention "at".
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
    // Skipped for node ids, which are already parsed. Otherwise each remaining word is a child
    // index from 0, and a lone element id leaves the path empty, meaning the whole element.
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
    // An element without a model shape can only be picked as a whole: an empty path makes a
    // reference from its id alone. Indices or node ids then leave opReference null, which is
    // reported below like a piece that does not exist.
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
    // The point has to be on the reference before Pick hands it to the tool.
    if (hasPoint) opReference->SetPickedPoint(pickedAt);
    if (!ViewInput::Pick(pView, *opReference)) {
        context.error = L"pick: the running tool takes no pick";
        return false;
    }
    return true;
}

// Numbers start at 1 and follow the order of GetRunningActions. The prompt is added only when
// there is one, so an action without a prompt still gets its line.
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
    // The tools' shapes come first and the views' are appended, so the output order depends on
    // both lists. Within a shape the lines are grouped by node kind, not by drawing order.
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
            // Ellipses are tried first and straight lines next; any other curve is skipped without
            // being printed or counted.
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
            // A full circle has no useful start and end, so only an arc prints its two end points
            // before the centre and radius.
            const std::wstring shape = pArc->IsCircle() ? L"circle" : L"arc " + FormatPoint(pArc->GetStartPoint()) +
                                                                         L" " + FormatPoint(pArc->GetEndPoint());
            context.Print(shape + L" centre " + FormatPoint(pArc->GetCenter()) + L" radius " +
                          FormatNumber(pArc->GetRadius()));
            ++printed;
        }
        for (const IGraphicsBRepFace* pFace : pShape->CollectNodesOf<IGraphicsBRepFace>()) {
            // Point and normal are evaluated at the same parameters: (0.5, 0.5) for a planar face,
            // and zero with half the height for a cylindrical one, so height 10 gives (0, 5).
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
    // printed counts lines, not shapes, so shapes that hold none of the node kinds above also end
    // up as "no preview".
    if (printed == 0) context.Print(L"no preview");
    return true;
}

// Registration happens in the constructor, so a new record or printer needs only its function and
// a line here. The texts are the names it is registered under, and changing one breaks journals
// that use it.
struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"point", PointRecord);
        JournalPlayer::RegisterRecord(L"move", MoveRecord);
        JournalPlayer::RegisterRecord(L"key", KeyRecord);
        JournalPlayer::RegisterRecord(L"input-method", InputMethodRecord);
        JournalPlayer::RegisterRecord(L"pick", PickRecord);
        JournalPlayer::RegisterPrinter(L"actions", PrintActions);
        JournalPlayer::RegisterPrinter(L"preview", PrintPreview);
    }
};
// Constructed during static initialization, with no fixed order relative to such objects in other
// source files, so the Register functions must already work then.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
