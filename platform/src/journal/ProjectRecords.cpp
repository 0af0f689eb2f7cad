// Journal records of projects: a new project, walls, levels, opening a project file, debug modes
// and the undo list.
#include "vexa/DocumentManager.h"
#include "vexa/Instance.h"
#include "vexa/Journal.h"
#include "vexa/Services.h"
#include "vexa/Ui.h"

namespace vexa {
namespace {

// "new-project NAME": a project document with its level and views, shown in its plan.
bool NewProjectRecord(const JournalRecord& record, JournalContext& context) {
    // The words are checked before anything is created, so a malformed record leaves no document
    // behind.
    if (record.args.size() != 1 || record.args[0].empty()) {
        context.error = L"new-project takes one name";
        return false;
    }
    IDocument* pDocument = ProjectUtils::CreateProjectDocument(record.args[0]);
    // The UI is prepared only for a document that exists, since the null test comes first; either
    // failure ends in the same message.
    if (!pDocument || !UiPlatformUtils::PrepareUiForNewDocument(pDocument)) {
        context.error = L"new-project: the project could not be made";
        return false;
    }
    return true;
}

// "open-project PATH": opens a project file and shows it.
bool OpenProjectRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 1) {
        context.error = L"open-project takes one path";
        return false;
    }
    // The resolved path, not the word as written, is both opened and shown in the error texts
    // below.
    const std::wstring path = context.ResolvePath(record.args[0]);
    DocumentOpenError error;
    IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
    if (!pDocument) {
        context.error = L"open-project: " + path + L" does not open (code " + std::to_wstring(error.errorCode) + L")";
        return false;
    }
    // Whether the file holds a family can be asked only once it is open, so a family has been
    // loaded by now and must be closed again before the record fails; otherwise it would stay open
    // without being shown.
    if (pDocument->IsFamilyDocument()) {
        IDocumentManager::Get()->CloseDocument(pDocument);
        context.error = L"open-project: " + path + L" is a family, not a project";
        return false;
    }
    return UiPlatformUtils::PrepareUiForNewDocument(pDocument);
}

// Shared by the wall and level records. Parsing alone is not enough: an infinity or NaN is refused
// too, so no such value reaches a coordinate, a thickness or a height. The caller's variable may
// have been written even when the result is false.
bool ParseNumber(const std::wstring& word, double& value) {
    return StringUtil::TryParseDouble(word, value) && std::isfinite(value);
}

// The level walls of the current view go on: its work level, else the document's lowest.
ElementId WallLevel(const IDocument* pDocument, const IModelView* pView) {
    // A valid work level wins at once; a null view or a view without one falls through to the
    // search.
    if (pView && pView->GetWorkLevelId().IsValid()) return pView->GetWorkLevelId();
    ElementId lowest;
    // This start value is never compared, because the first level is taken while the id is still
    // invalid. With heights 3000, 0 and -500 the search takes 3000, then 0, then -500. Equal
    // heights keep the level met first, and a document without levels yields an invalid id.
    double height = 0;
    for (const Level_Deprecated* pLevel : pDocument->GetElementsOf<Level_Deprecated>())
        if (!lowest.IsValid() || pLevel->GetLevelHeight() < height) {
            lowest = pLevel->GetElementId();
            height = pLevel->GetLevelHeight();
        }
    return lowest;
}

// "wall X1 Y1 X2 Y2 [THICKNESS HEIGHT]": a wall on the current view's level, one undo step.
bool WallRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.size() != 4 && record.args.size() != 6) {
        context.error = L"wall takes X1 Y1 X2 Y2 and optionally THICKNESS HEIGHT";
        return false;
    }
    // The last two values are the default thickness and height, which stay in place when only four
    // words are given: "wall 0 0 5000 0" ends as 0, 0, 5000, 0, 200, 3000. The count check above
    // limits the words to four or six, so the loop cannot run past the array.
    double v[6] = {0, 0, 0, 0, 200, 3000};
    for (size_t i = 0; i < record.args.size(); ++i)
        if (!ParseNumber(record.args[i], v[i])) {
            context.error = L"wall: \"" + record.args[i] + L"\" is no number";
            return false;
        }
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"wall: no current document";
        return false;
    }
    // The transaction starts only after the words and the document have passed their checks, so a
    // bad record opens no undo step. From here each exit has to end it, by Rollback or by Commit.
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"创建墙");
    if (!opTransaction) {
        context.error = L"wall: no transaction";
        return false;
    }
    std::wstring reason;
    // This may be an invalid id when the document has no level; it is handed on as it is, and the
    // outcome is left to CreateWall.
    const ElementId level = WallLevel(pDocument, UiDocumentViewUtils::GetCurrentModelView());
    // The first two pairs are the wall's end points, followed by thickness and height. On failure
    // the reason becomes the tail of the error text.
    if (!ProjectUtils::CreateWall(pDocument, level, Vector2d(v[0], v[1]), Vector2d(v[2], v[3]), v[4], v[5], &reason)) {
        opTransaction->Rollback();
        context.error = L"wall: " + reason;
        return false;
    }
    opTransaction->Commit();
    // The view is updated after the commit, when the wall is part of the document. Having no
    // current UI document is no failure, as the wall is already made.
    if (IUiDocument* pUiDocument = IUiDocumentViewManager::Get()->GetCurrentUiDocument()) pUiDocument->UpdateView();
    return true;
}

// "level NAME HEIGHT": a level with its plan in the current project, one undo step.
bool LevelRecord(const JournalRecord& record, JournalContext& context) {
    double height = 0;
    // The count is tested first because the later conditions index the words. Parsing also fills
    // the height, which may be zero or negative.
    if (record.args.size() != 2 || record.args[0].empty() || !ParseNumber(record.args[1], height)) {
        context.error = L"level takes a name and a height";
        return false;
    }
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    // Levels are made in projects only, so a current family document is refused with the same
    // message as no document at all.
    if (!pDocument || pDocument->IsFamilyDocument()) {
        context.error = L"level: no current project";
        return false;
    }
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"创建标高");
    if (!opTransaction) {
        context.error = L"level: no transaction";
        return false;
    }
    std::wstring reason;
    // A refusal by CreateLevel undoes whatever the transaction holds before the reason is
    // reported, so a failed record leaves no half-made level.
    if (!ProjectUtils::CreateLevel(pDocument, record.args[0], height, &reason)) {
        opTransaction->Rollback();
        context.error = L"level: " + reason;
        return false;
    }
    opTransaction->Commit();
    return true;
}

// "import-cad NAME [LAYER ...]": the CAD file NAME with those layers ("0" without any) imported into
// the current project document, one undo step.
bool ImportCadRecord(const JournalRecord& record, JournalContext& context) {
    if (record.args.empty()) {
        context.error = L"import-cad takes a file name and optionally its layers";
        return false;
    }
    IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"import-cad: no current document";
        return false;
    }
    // All words after the file name are layers; the empty check above makes the step past the
    // first word valid. "import-cad a.dwg" gives the one layer "0", while "import-cad a.dwg A B"
    // gives A and B without "0".
    std::vector<std::wstring> layers(record.args.begin() + 1, record.args.end());
    if (layers.empty()) layers.push_back(L"0");
    OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"导入CAD");
    if (!opTransaction) {
        context.error = L"import-cad: no transaction";
        return false;
    }
    std::wstring reason;
    // As with walls, a failed import is rolled back as a whole, so elements made before the
    // failure do not remain.
    if (!ImportCADElement::Import(pDocument, record.args[0], layers, &reason)) {
        opTransaction->Rollback();
        context.error = L"import-cad: " + reason;
        return false;
    }
    opTransaction->Commit();
    if (IUiDocument* pUiDocument = IUiDocumentViewManager::Get()->GetCurrentUiDocument()) pUiDocument->UpdateView();
    return true;
}

// "debug-mode NAME on|off"
bool DebugModeRecord(const JournalRecord& record, JournalContext& context) {
    // The comparison is exact, so "On" or "1" is refused rather than read as off.
    if (record.args.size() != 2 || (record.args[1] != L"on" && record.args[1] != L"off")) {
        context.error = L"debug-mode takes a name and on or off";
        return false;
    }
    // The second word can only be on or off by now, so one comparison settles the flag.
    DebugModeManager::Get()->SetDebugMode(record.args[0], record.args[1] == L"on");
    return true;
}

// Prints two lines, undo first and then redo, and changes nothing in the document. It fails
// without a current document, which keeps that case apart from empty lists.
bool PrintUndo(const JournalRecord&, JournalContext& context) {
    const IDocument* pDocument = UiDocumentViewUtils::GetCurrentDocument();
    if (!pDocument) {
        context.error = L"no current document";
        return false;
    }
    // An empty list prints as "none", so both lines are always complete; two steps A and B print
    // as "A, B".
    auto list = [](const std::vector<std::wstring>& names) {
        return names.empty() ? std::wstring(L"none") : StringUtil::Join(names, L", ");
    };
    context.Print(L"undo: " + list(pDocument->GetUndoStepNames()));
    context.Print(L"redo: " + list(pDocument->GetRedoStepNames()));
    return true;
}

// Ties each journal word to its function by the constructor's side effect. A new record needs its
// line here, or the player is never told of it; printers go through their own call because they
// report state rather than change it.
struct Registrar {
    Registrar() {
        JournalPlayer::RegisterRecord(L"new-project", NewProjectRecord);
        JournalPlayer::RegisterRecord(L"open-project", OpenProjectRecord);
        JournalPlayer::RegisterRecord(L"wall", WallRecord);
        JournalPlayer::RegisterRecord(L"debug-mode", DebugModeRecord);
        JournalPlayer::RegisterRecord(L"import-cad", ImportCadRecord);
        JournalPlayer::RegisterPrinter(L"undo", PrintUndo);
        JournalPlayer::RegisterRecord(L"level", LevelRecord);
    }
};
// Built during static initialization, so the registration calls must work before main and must not
// depend on namespace-scope objects of other source files, whose construction order is not fixed.
const Registrar s_registrar;

}  // namespace
}  // namespace vexa
