// Writes the family templates the host ships: one family file per kind, built by the host's
// template code, read-only as installed templates are.
#include <sys/stat.h>

#include <iostream>
#include <string>

#include "tfam/Family.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/DocumentManager.h"
#include "vexa/FileSystem.h"
#include "vexa/Testing.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libQt5Core\nleak:libQt5Gui\nleak:libQt5Widgets\n"; }

using namespace vexa;
using tfam::FamMEPTemplates;
using tfam::FamTemplateUtility;

namespace {

// One row of the table below. The file name also serves as the name given to the new document, and
// the extension is added on saving.
struct TemplateKind {
    const wchar_t* fileName;
    UniIdentity category;
    // Fills the new document inside an open transaction and answers false on failure. It may be
    // null, in which case the document is saved as it was created.
    bool (*init)(IDocument*);
};

// The generic model is the family every new document starts as; the others are made kinds of it.
const TemplateKind kKinds[] = {
    {L"常规构件", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY,
     [](IDocument* p) { return FamTemplateUtility::InitGenericModelFamilyDocument(p, false); }},
    {L"线性构件", BuiltInCategoryUniIdentities::BICU_LINE_FAMILY,
     [](IDocument* p) { return FamTemplateUtility::InitLineFamilyDocument(p, false); }},
    {L"柱", BuiltInCategoryUniIdentities::BICU_COLUMN,
     [](IDocument* p) { return FamTemplateUtility::InitRectangleColumnFamilyDocument(p, false); }},
    {L"梁", BuiltInCategoryUniIdentities::BICU_BEAM,
     [](IDocument* p) { return FamTemplateUtility::InitBeamFamilyDocument(p, false); }},
    {L"墙", BuiltInCategoryUniIdentities::BICU_WALL,
     [](IDocument* p) { return FamTemplateUtility::InitWallFamilyDocument(p, false, false); }},
    {L"门", BuiltInCategoryUniIdentities::BICU_DOOR,
     [](IDocument* p) { return FamTemplateUtility::InitDoorFamilyDocument(p, false); }},
    {L"窗", BuiltInCategoryUniIdentities::BICU_WINDOW,
     [](IDocument* p) { return FamTemplateUtility::InitWindowFamilyDocument(p, false); }},
    {L"弯头", BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, FamMEPTemplates::InitElbowFamilyDocument},
    {L"三通", BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, FamMEPTemplates::InitTeeFamilyDocument},
    {L"四通", BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, FamMEPTemplates::InitCrossFamilyDocument},
    {L"过渡件", BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS, FamMEPTemplates::InitTransitionFamilyDocument},
    {L"轮廓", BuiltInCategoryUniIdentities::BICU_PROFILE,
     [](IDocument* p) { return FamTemplateUtility::InitProfileFamilyDocument(p, false); }},
    {L"基于轮廓的族", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY,
     [](IDocument* p) { return FamTemplateUtility::InitFamilyBasedOnProfileFamilyDocument(p, false); }},
};

// Creates, fills, saves and closes one family document. Any step that fails makes the answer
// false, and the steps after it are skipped, except that a document once created is always closed.
bool WriteTemplate(const TemplateKind& kind, const std::wstring& folder) {
    IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(kind.category, kind.fileName);
    if (!pDocument) return false;
    bool ok = true;
    if (kind.init) {
        // The transaction lives only in this block, so it is gone before the document is saved and
        // closed. When init fails, Commit is not reached.
        OwnerPtr<IUserTransaction> opTransaction = IUserTransaction::Create(pDocument, L"初始化族模板");
        ok = opTransaction && kind.init(pDocument) && opTransaction->Commit();
    }
    const std::wstring path = FilePath::Combine(folder, std::wstring(kind.fileName) + L".fmx");
    bool written = false;
    DocumentSaveResult result;
    // The leading ok keeps a document whose init or commit failed from being saved. Success needs
    // both the answer of SaveAs and the written flag.
    ok = ok && pDocument->SaveAs(path, written, result) && written;
    // Closed after a failure too, so that one bad kind leaves no open document behind for the
    // next.
    IDocumentManager::Get()->CloseDocument(pDocument);
    // Read permission for everyone and write permission for no one. This has to follow the save,
    // which still needs to write the file.
    if (ok) ::chmod(StringUtil::ToString(path).c_str(), 0444);
    if (!ok) std::cerr << "vexa-make-templates: could not write " << StringUtil::ToString(path) << "\n";
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vexa-make-templates FOLDER\n";
        return 2;
    }
    const std::wstring folder = FileSystem::GetCanonicalPath(StringUtil::ToWString(argv[1]));
    // The work folder lies beside the output folder, not in it: for /data/t it is /data/t.work.
    // Temporary files therefore never mix with the templates.
    const std::wstring work = folder + L".work";
    if (!FileUtility::CreateDirectories(folder)) return 1;
    // Set before the first document is created, so that the whole run uses this folder for its
    // temporary files.
    Testing::SetTempFolder(work);
    tfam::CarvelVersionToXML::GetInstance();
    int failures = 0;
    // A kind that fails is counted and the rest are still written.
    for (const TemplateKind& kind : kKinds)
        if (!WriteTemplate(kind, folder)) ++failures;
    // Documents are closed before the work folder is removed, so none is still open when its
    // temporary files go.
    IDocumentManager::Get()->CloseAll();
    FileUtility::RemoveAll(work);
    // One failed kind is enough for status 1, which is also the answer when the output folder
    // cannot be made; wrong usage gives 2.
    return failures == 0 ? 0 : 1;
}
