/*
 * Converts one Revit family document from its package XML, together with the families nested in
 * it. ConvertToTRAX walks the nested list first: each accepted file gets its own context and
 * document, goes through ConvertToTRAX itself, and is then saved, closed and loaded into the
 * parent. Only then are the process-wide helpers pointed at this context's document and maps, and
 * the section table runs row by row. A row's runner builds its converter from the context, and
 * later rows find earlier results through those helpers, so the order matters. Removing the blank
 * type and the optional summary box come last.
 */
#include "import/ImportRevitFamily.h"

#include "AddinCommon.h"
#include "import/ImportUtility.h"
#include "import/dimension/DimensionConverter.h"
#include "import/dimension/DimensionRecordCollector.h"
#include "import/foundation/AlignOnModelLineReferencePlaneChecker.h"
#include "import/foundation/FamilyInstanceConverter.h"
#include "import/foundation/Path3dConverter.h"
#include "import/foundation/ProfileConverter.h"
#include "import/foundation/ProfileFamilyInstanceConverter.h"
#include "import/foundation/ReferenceLineConverter.h"
#include "import/foundation/SketchConverter.h"
#include "import/foundation/SketchPlaneConverter.h"
#include "import/foundation/level/LevelConverter.h"
#include "import/foundation/parameter/ParameterConverter.h"
#include "import/foundation/referencePlane/ReferencePlaneConverter.h"
#include "import/form/BlendConverter.h"
#include "import/form/CombinationFormConverter.h"
#include "import/form/ExtrusionConverter.h"
#include "import/form/OpeningConverter.h"
#include "import/form/RevolutionConverter.h"
#include "import/form/SweepConverter.h"
#include "import/form/SweptBlendConverter.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "import/helper/DimensionHelper.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FormPlacementHelper.h"
#include "import/helper/FoundationHelper.h"
#include "import/mepConnector/MEPConnectorConverter.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyTemplates.h"
#include "tfam/FamilyUi.h"
#include "tfam/Solver.h"
#include "vexa/Category.h"
#include "vexa/CommonDialog.h"
#include "vexa/Document.h"
#include "vexa/DocumentManager.h"
#include "vexa/FamilyUtils.h"
#include "vexa/FileSystem.h"

using namespace vexa;

namespace {

// Families nested deeper than this are not converted.
constexpr size_t kMaxNestingDepth = 8;
// The trailing underscore is part of the prefix, so a plain "OST_DuctFitting" does not match and
// gets no fitting kind.
const wchar_t* const kFittingPrefix = L"OST_DuctFitting_";

// One observer serves the whole process, so the steps of nested contexts reach it too, ahead of
// the parent's step "1". The context argument tells them apart.
ImportRevitFamily::StepObserver& Observer() {
    static ImportRevitFamily::StepObserver s_observer;
    return s_observer;
}

// An empty std::function would throw when called, hence the test first.
void Notify(const std::wstring& step, ImportRevitFamily& context) {
    if (Observer()) Observer()(step, context);
}

// pugixml gives "" for an attribute that does not exist, so a missing attribute reads as empty
// text and needs no test of its own here.
std::wstring Text(const pugi::xml_attribute& attribute) { return StringUtil::ToWString(attribute.value()); }

// The title up to its last "." (all of it without one).
std::wstring FamilyNameOf(const std::wstring& title) {
    // Searching from the end keeps inner dots: "Valve.v2.rfa" gives "Valve.v2".
    const size_t dot = title.rfind(L'.');
    return dot == std::wstring::npos ? title : title.substr(0, dot);
}

// The checker and the factory are handed over as raw pointers, so both stay locals that outlive
// the temporary converter and its Do call. The unnamed bool is there only to fit the table's
// runner signature.
int RunFamilyTypes(ImportRevitFamily& context, bool) {
    foundation::parameter::ParameterChecker checker;
    OwnerPtr<foundation::parameter::IParameterConverterFactory> opFactory =
        foundation::parameter::ParameterConverter::CreateConverterFactory(context.GetCategory());
    foundation::parameter::ParameterConverter(context.GetCategory(), context.GetDocument(), context.GetXml(),
                                              context.GetFoundationHelper(), opFactory.get(), &checker)
        .Do(L"InterOpToTRAX/FamilyTypes");
    return 0;
}

int RunReferencePlanes(ImportRevitFamily& context, bool) {
    using foundation::referencePlane::ReferencePlaneConverter;
    OwnerPtr<foundation::referencePlane::IMatchedReferencePlaneFinder> opFinder =
        ReferencePlaneConverter::CreateFinder(context.GetCategory());
    ReferencePlaneConverter(context.GetCategory(), context.GetDocument(), context.GetXml(),
                            context.GetFoundationHelper(), opFinder.get())
        .Do(L"InterOpToTRAX/RefPlanes");
    return 0;
}

int RunLevels(ImportRevitFamily& context, bool) {
    OwnerPtr<foundation::level::ILevelConverter> opConverter = LevelConverter::CreateLevelConverter(context.GetCategory());
    LevelConverter(context.GetDocument(), context.GetXml(), opConverter.get(), context.GetFoundationHelper())
        .Do(L"InterOpToTRAX/Levels");
    return 0;
}

// Two sections share this one row, planes before sketches, so an observer sees a single step "4"
// for both.
int RunSketches(ImportRevitFamily& context, bool) {
    foundation::SketchPlaneConverter(context.GetXml(), context.GetFoundationHelper()).Do(L"InterOpToTRAX/SketchPlanes");
    foundation::SketchConverter(context.GetXml(), context.GetFoundationHelper()).Do(L"InterOpToTRAX/Sketchs");
    return 0;
}

// The same converter object handles straight lines and arcs, so whatever it keeps between calls
// carries over from the first section to the second.
int RunReferenceLines(ImportRevitFamily& context, bool) {
    ReferenceLineConverter converter(context.GetXml(), context.GetFoundationHelper());
    converter.Do(L"InterOpToTRAX/ModelLines");
    converter.Do(L"InterOpToTRAX/ModelArcs");
    return 0;
}

int RunPaths(ImportRevitFamily& context, bool) {
    foundation::Path3dConverter(context.GetXml(), context.GetFoundationHelper()).Do(L"InterOpToTRAX/Path3Ds");
    return 0;
}

int RunProfiles(ImportRevitFamily& context, bool) {
    foundation::ProfileConverter(context.GetDocument(), context.GetXml(), context.GetFoundationHelper())
        .Do(L"InterOpToTRAX/Profiles");
    return 0;
}

int RunProfileFamilyInstances(ImportRevitFamily& context, bool) {
    ProfileFamilyInstanceConverter(context.GetDocument(), context.GetXml(), context.GetFoundationHelper())
        .Do(L"InterOpToTRAX/ProfileFamilyInstances");
    return 0;
}

// A form converter made from the context, for the one section.
template <class Converter>
int RunFormSection(ImportRevitFamily& context, const wchar_t* sectionPath) {
    // A class used here must offer this exact constructor and a Do that takes the section path.
    // The category goes in by address; GetCategory returns a reference to the context's member, so
    // the pointer holds as long as the context does.
    Converter(&context.GetCategory(), context.GetDocument(), context.GetXml(), context.GetFoundationHelper(),
              context.GetPlacementHelper(), context.GetFormHelper(), context.GetAssociatedParameterHelper())
        .Do(sectionPath);
    return 0;
}
int RunExtrusions(ImportRevitFamily& context, bool) {
    return RunFormSection<form::ExtrusionConverter>(context, L"InterOpToTRAX/Extrusions");
}
int RunSweeps(ImportRevitFamily& context, bool) {
    return RunFormSection<form::SweepConverter>(context, L"InterOpToTRAX/Sweeps");
}
int RunSweptBlends(ImportRevitFamily& context, bool) {
    return RunFormSection<form::SweptBlendConverter>(context, L"InterOpToTRAX/SweptBlends");
}
int RunRevolutions(ImportRevitFamily& context, bool) {
    return RunFormSection<form::RevolutionConverter>(context, L"InterOpToTRAX/Revolutions");
}
int RunBlends(ImportRevitFamily& context, bool) {
    return RunFormSection<form::BlendConverter>(context, L"InterOpToTRAX/Blends");
}
int RunOpenings(ImportRevitFamily& context, bool) {
    return RunFormSection<form::OpeningConverter>(context, L"InterOpToTRAX/Openings");
}
int RunCombinations(ImportRevitFamily& context, bool) {
    return RunFormSection<form::CombinationFormConverter>(context, L"InterOpToTRAX/GeomCombinations");
}

int RunConnectors(ImportRevitFamily& context, bool) {
    mepConnector::MEPConnectorConverter(context.GetDocument(), context.GetXml(), context.GetAssociatedParameterHelper(),
                                        context.GetFormHelper(), context.GetPlacementHelper())
        .Do(L"InterOpToTRAX/MEPConnectors");
    return 0;
}

// The dimension section is read twice. This pass only collects, with the dimension helper that
// InitHelpers tied to the context's record maps; the dimensions themselves are converted by the
// next row, which is given the same helper.
int RunDimensionsFirstPass(ImportRevitFamily& context, bool) {
    DimensionRecordCollector(context.GetXml(), context.GetDimensionHelper(), context.GetFormHelper())
        .Do(L"InterOpToTRAX/Dimensions");
    return 0;
}

// This is the one runner whose result counts, since ConvertToTRAX keeps the answer of row 18
// alone. Without hold the dimensions are still converted, but nothing is solved and the answer is
// 0.
int RunDimensionsSecondPass(ImportRevitFamily& context, bool hold) {
    OwnerPtr<dimension::IDimensionConverterFactory> opFactory =
        dimension::DimensionConverter::CreateConverterFactory(context.GetCategory());
    dimension::DimensionConverter(context.GetDocument(), context.GetXml(), context.GetFoundationHelper(),
                                  context.GetFormHelper(), context.GetDimensionHelper(), context.GetPlacementHelper(),
                                  opFactory.get())
        .Do(L"InterOpToTRAX/Dimensions");
    if (!hold) return 0;
    // With hold an observer therefore sees "18", "solve", "19"; without it "18" is followed
    // directly by "19".
    Notify(L"solve", context);
    return tfam::SolverHelper::SolveSketchOrDocument(context.GetDocument(), nullptr, nullptr, nullptr);
}

// It works on the whole document rather than on one section, so Do takes no path. It is given the
// dimension helper as well, and so has its place after both dimension passes.
int RunAlignmentCheck(ImportRevitFamily& context, bool) {
    ImportUtility::WriteImportLogLine(L"[族]检查模型线参照平面对齐");
    foundation::AlignOnModelLineReferencePlaneChecker(context.GetDocument(), context.GetXml(),
                                                      context.GetFoundationHelper(), context.GetFormHelper(),
                                                      context.GetDimensionHelper())
        .Do();
    return 0;
}

// Apart from the second dimension pass, this is the only runner that uses hold; it passes the flag
// on to the converter.
int RunFamilyInstances(ImportRevitFamily& context, bool hold) {
    foundation::FamilyInstanceConverter(context.GetDocument(), context.GetXml(), context.GetFoundationHelper(),
                                        context.GetFormHelper(), context.GetPlacementHelper(),
                                        context.GetAssociatedParameterHelper(), hold)
        .Do(L"InterOpToTRAX/FamilyInstances");
    return 0;
}

// Below the folder, with links resolved on both sides.
bool IsStrictlyBelow(const std::wstring& path, const std::wstring& folder) {
    const std::wstring canonicalFolder = FileSystem::GetCanonicalPath(folder);
    const std::wstring canonicalPath = FileSystem::GetCanonicalPath(path);
    // The added "/" makes the match end at a folder boundary: for "/tmp/run1" the path
    // "/tmp/run1/a" passes, while "/tmp/run10/a" and "/tmp/run1" itself do not. An empty canonical
    // folder is refused first, because the prefix would shrink to "/" and match every absolute
    // path.
    return !canonicalFolder.empty() && StringUtil::StartsWith(canonicalPath, canonicalFolder + L"/");
}

// For a nested document that was created but could not be converted. It is closed without being
// saved, so it does not stay open in the document manager.
void CloseNestedDocument(IDocument* pDocument, const std::wstring& file) {
    UI_WARN(L"嵌套族未转换完成，关闭其文档：" + file);
    IDocumentManager::Get()->CloseDocument(pDocument->GetRuntimeId());
}

}  // namespace

// The table is built once, on first use. The runners carry their own section paths, so changing a
// path here does not change what is read. The numbers are more than labels: observers receive them
// as step names and ConvertToTRAX looks for 18, so renumbering or inserting a row means adapting
// that test too.
const std::vector<ImportRevitFamily::Section>& ImportRevitFamily::GetSectionTable() {
    static const std::vector<Section> s_sections = {
        {1, L"InterOpToTRAX/FamilyTypes", &RunFamilyTypes},
        {2, L"InterOpToTRAX/RefPlanes", &RunReferencePlanes},
        {3, L"InterOpToTRAX/Levels", &RunLevels},
        {4, L"InterOpToTRAX/SketchPlanes", &RunSketches},
        {5, L"InterOpToTRAX/ModelLines", &RunReferenceLines},
        {6, L"InterOpToTRAX/Path3Ds", &RunPaths},
        {7, L"InterOpToTRAX/Profiles", &RunProfiles},
        {8, L"InterOpToTRAX/ProfileFamilyInstances", &RunProfileFamilyInstances},
        {9, L"InterOpToTRAX/Extrusions", &RunExtrusions},
        {10, L"InterOpToTRAX/Sweeps", &RunSweeps},
        {11, L"InterOpToTRAX/Revolutions", &RunRevolutions},
        {12, L"InterOpToTRAX/Blends", &RunBlends},
        {13, L"InterOpToTRAX/SweptBlends", &RunSweptBlends},
        {14, L"InterOpToTRAX/MEPConnectors", &RunConnectors},
        {15, L"InterOpToTRAX/Openings", &RunOpenings},
        {16, L"InterOpToTRAX/GeomCombinations", &RunCombinations},
        {17, L"InterOpToTRAX/Dimensions", &RunDimensionsFirstPass},
        {18, L"InterOpToTRAX/Dimensions", &RunDimensionsSecondPass},
        {19, L"", &RunAlignmentCheck},
        {20, L"InterOpToTRAX/FamilyInstances", &RunFamilyInstances},
    };
    return s_sections;
}

void ImportRevitFamily::SetStepObserver(StepObserver observer) { Observer() = std::move(observer); }

// This category is only a starting value. CreateFamilyDocument replaces it for a nested family,
// and ConvertToTRAX replaces it with the category the document itself reports.
ImportRevitFamily::ImportRevitFamily() : m_category(BuiltInCategoryUniIdentities::BICU_POINT_FAMILY) {}

// The XML handle does not own its tree, so the caller must keep the pugi document alive for the
// whole call. The extraction folder has to be set beforehand, because the nested walk builds its
// paths from it.
bool ImportRevitFamily::ConvertToTRAX(IDocument* pDocument, pugi::xml_node xml, bool hold) {
    UI_WARN_AND_RETURN_UNLESS(pDocument, false, L"pDoc为空");
    // Before the helpers are pointed here: each nested conversion points them at itself.
    ConvertNestedFamily(pDocument, xml, hold);
    m_pDocument = pDocument;
    m_xml = xml;
    tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    UI_WARN_AND_RETURN_UNLESS(pFamilyManager, false, L"pFamilyManager为空");
    // Read before InitHelpers, which passes the category on by address, and before the runners,
    // several of which choose their factory or finder by it.
    m_category = pFamilyManager->GetFamilyInfo()->GetCategoryUid();
    InitHelpers();

    int solveResult = 0;
    for (const Section& section : GetSectionTable()) {
        Notify(std::to_wstring(section.number), *this);
        const int result = section.run(*this, hold);
        // The results of the other rows are dropped, and a nonzero solve does not stop the run:
        // rows 19 and 20, the type clean-up and the summary still follow, and only the return
        // value turns false.
        if (section.number == 18) solveResult = result;
    }
    Notify(L"restore", *this);
    // Runs after the last row, so every section still sees the types as they were imported.
    RestoreCurrentType(m_pDocument);
    if (!m_showSummary) return solveResult == 0;

    Notify(L"summary", *this);
    const std::wstring name = FamilyNameOf(Text(m_xml.child("InterOpToTRAX").attribute("title")));
    UiCommonDialog::ShowMessageBox(L"族:" + name + L" 转换结果汇总", m_summary.str(), MessageBoxButtons::Notice);
    return solveResult == 0;
}

// Points the shared helpers at this context. They receive the addresses of its maps, which is why
// a context cannot be copied and must outlive its sections. A nested context is a local of
// ConvertNestedFile, so once it is gone the helpers have to be set up again before use; the
// parent's own call here does that.
void ImportRevitFamily::InitHelpers() {
    m_pFoundationHelper = helper::FoundationHelper::Get();
    // The foundation helper is set up first because the form and placement helpers below are given
    // a pointer to it.
    m_pFoundationHelper->Init(&m_category, m_pDocument, m_xml, &m_referencePlaneMap, &m_sketchMap, &m_sketchPlaneMap,
                              &m_path3DMap, &m_curveMap, &m_profileFamilyTypeMap);
    m_pAssociatedParameterHelper = helper::AssociatedParameterHelper::Get();
    m_pAssociatedParameterHelper->Init(m_pDocument);
    m_pFormHelper = helper::FormHelper::Get();
    m_pFormHelper->Init(m_pDocument, m_xml, &m_formMap, m_pFoundationHelper);
    m_pPlacementHelper = FormPlacementHelper::Get();
    m_pPlacementHelper->Init(&m_category, m_pDocument, m_xml, m_pFoundationHelper);
    m_pDimensionHelper = helper::DimensionHelper::Get();
    m_pDimensionHelper->Init(m_pDocument, &m_planeDimensionedFormMap, &m_dimensionRecordMap);
}

// Walks the listed GUIDs and converts the XML files found under "revit2TRAX/Family/<GUID>" in the
// extraction folder. A bad GUID, a cycle, too deep a nesting or a folder outside the extraction
// folder skips that entry with a warning, and the walk goes on with the next.
void ImportRevitFamily::ConvertNestedFamily(IDocument* pParentDocument, pugi::xml_node xml, bool hold) {
    const pugi::xml_node root = xml.child("InterOpToTRAX");
    UI_WARN_AND_RETURN_VOID_UNLESS(root, L"rootNode为空");
    const pugi::xml_node dirs = root.select_node("RefFamilyFileDirs").node();
    // A family without nested ones leaves here, with no log line and nothing added to the summary.
    if (!dirs || !dirs.first_child()) return;

    ImportUtility::WriteImportLogLine(L"[族]转换嵌套族");
    int total = 0;
    int converted = 0;
    const std::wstring familiesFolder = FilePath::Combine(m_extractionFolder, L"revit2TRAX/Family");
    for (const pugi::xml_node& child : dirs.children()) {
        // Text and other non-element nodes carry no GUID, so they are passed over without a
        // warning.
        if (child.type() != pugi::node_element) continue;
        const std::wstring guidText = Text(child.attribute("GUID"));
        Guid guid;
        if (!GuidUtils::FromString(guidText, guid)) {
            UI_WARN(L"嵌套族的GUID无效，已跳过：" + guidText);
            continue;
        }
        // Formatting the parsed GUID gives one spelling, so entries that differ only in letter
        // case count as the same family. The folder below is still built from the text as it
        // stands in the package.
        const std::wstring key = GuidUtils::ToString(guid, false, false);
        // The set holds the families above this one, not its siblings, so two branches may each
        // convert the same family. The outermost context starts with an empty set; eight levels
        // down it holds 8 entries, and a ninth level is refused.
        if (m_guidsInProgress.count(key) || m_guidsInProgress.size() >= kMaxNestingDepth) {
            UI_WARN(L"嵌套族循环引用或层级过深，已跳过：" + guidText);
            continue;
        }
        const std::wstring folder = FilePath::Combine(familiesFolder, guidText);
        if (!FileInfo(folder).IsDirectory()) return;
        if (!IsStrictlyBelow(folder, m_extractionFolder)) {
            UI_WARN(L"嵌套族的文件夹不在解压目录下，已跳过：" + guidText);
            continue;
        }
        // Each XML file in the folder is converted and counted as a family of its own.
        for (const std::wstring& file : FileUtility::GetFiles(folder, L".xml")) {
            bool stop = false;
            ConvertNestedFile(pParentDocument, key, folder, file, hold, total, converted, stop);
            if (stop) return;
        }
    }
    // The total counts files tried, not entries listed: three files of which one is a floor family
    // give 3 and 2.
    const std::wstring line = StringUtil::FormatWString(L"共%d个嵌套族，成功转换了%d个", total, converted);
    ImportUtility::WriteImportLogLine(line);
    m_summary << L"\n" << line;
}

// Takes one file through the full round: load, check, create, convert, save, close and load into
// the parent. An unreadable file, a missing root or an excluded category just returns, and the
// caller goes on with the next file. The stop flag is set when no document or transaction can be
// had or when loading into the parent fails, and it ends the caller's walk.
void ImportRevitFamily::ConvertNestedFile(IDocument* pParentDocument, const std::wstring& guid,
                                          const std::wstring& folder, const std::wstring& file, bool hold, int& total,
                                          int& converted, bool& stop) {
    ++total;
    pugi::xml_document nestedXml;
    if (!nestedXml.load_file(StringUtil::ToString(file).c_str(), pugi::parse_default, pugi::encoding_auto)) return;
    const pugi::xml_node nestedRoot = nestedXml.child("InterOpToTRAX");
    if (!nestedRoot) return;
    const std::wstring categoryName = Text(nestedRoot.attribute("builtInCategory"));
    // Checked before a document is created, so an excluded family leaves nothing to close.
    if (!IsNestedCategoryAllowed(categoryName)) return;

    ImportRevitFamily nested;
    nested.m_guidsInProgress = m_guidsInProgress;
    // The nested context gets its own copy of the set plus this GUID, so the entry vanishes with
    // that context and does not affect the next sibling.
    nested.m_guidsInProgress.insert(guid);
    IDocument* pFamilyDoc = nested.CreateFamilyDocument(categoryName);
    if (!pFamilyDoc) {
        UI_WARN(L"pFamilyDoc为空");
        stop = true;
        return;
    }
    {
        // The block limits the transaction's lifetime: it is committed and released before the
        // document is saved and closed below.
        OwnerPtr<IUserTransaction> opTransaction =
            IUserTransaction::Create(pFamilyDoc, CARVEL_TR(L"转换Revit族到TRAX"), true);
        if (!opTransaction) {
            UI_WARN(L"事务创建不成功");
            CloseNestedDocument(pFamilyDoc, file);
            stop = true;
            return;
        }
        // "OST_DuctFitting_Elbow" gives the kind "Elbow"; a category without the prefix gives an
        // empty one.
        const std::wstring fittingKind = StringUtil::StartsWith(categoryName, kFittingPrefix)
                                             ? categoryName.substr(std::wcslen(kFittingPrefix))
                                             : std::wstring();
        // The category was set on the nested context by CreateFamilyDocument above, so that call
        // has to come first.
        tfam::FamTemplateUtility::InitFamilyDocument(pFamilyDoc, nested.m_category, 2, false, fittingKind);
        // Deeper levels look up their families under the same outermost folder, not below this
        // family's own.
        nested.m_extractionFolder = m_extractionFolder;
        nested.ConvertToTRAX(pFamilyDoc, nestedXml, hold);
        opTransaction->FinishCommit();
    }
    const std::wstring title = Text(nestedRoot.attribute("title"));
    // The file lands next to the XML it came from, named after the title with its extension
    // replaced by the platform's document extension.
    const std::wstring path = FilePath::Combine(
        folder, FilePath(title).GetFileNameWithoutExtension() +
                    IDocumentManager::Get()->GetFileExtensions()->GetDocumentFileExtension());
    DocumentSaveResult saveResult;
    pFamilyDoc->SaveAs(path, 0, saveResult);
    // The parent loads the family from the saved file, not from the open document, so the document
    // can be closed before the load.
    IDocumentManager::Get()->CloseDocument(pFamilyDoc->GetRuntimeId());

    LoadFamilyInfos infos;
    infos.filePath = path;
    std::wstring errorText;
    if (!FamilyUtils::LoadFamily(pParentDocument, infos, errorText, tfam::FamilyLoadOptionsWithUI(1), nullptr)) {
        UI_WARN(L"pFamily为空");
        UI_WARN(L"嵌套族未能载入：" + file + L"，" + errorText);
        stop = true;
        return;
    }
    ++converted;
}

// Besides creating the document, this leaves the looked-up category in the context, where
// ConvertNestedFile reads it again.
IDocument* ImportRevitFamily::CreateFamilyDocument(const std::wstring& revitCategoryName) {
    SetCategoryByRevitName(revitCategoryName);
    IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(m_category, L"");
    UI_WARN_AND_RETURN_UNLESS(pDocument, nullptr, L"pDoc为空");
    return pDocument;
}

UniIdentity ImportRevitFamily::SetCategoryByRevitName(const std::wstring& revitCategoryName) {
    m_category = helper::FoundationHelper::GetBuiltInCategoryByRevitName(revitCategoryName);
    return m_category;
}

bool ImportRevitFamily::IsNestedCategoryAllowed(const std::wstring& revitCategoryName) {
    // The comparison ignores case, so "ost_floors" is turned down as well.
    return StrICmp(revitCategoryName, L"OST_Floors") != 0 && StrICmp(revitCategoryName, L"OST_StructuralFraming") != 0;
}

void ImportRevitFamily::RestoreCurrentType(IDocument* pDocument) {
    tfam::FamFamilyManager* pFamilyManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    if (!pFamilyManager) return;
    std::map<std::wstring, ElementId> types = pFamilyManager->GetFamilyTypeMapFW();
    // A blank type that is the only one stays, since no other could become current.
    if (types.size() < 2 || types.find(L" ") == types.end()) return;
    // Taken before the deletion, which may itself change the current type if the blank one was
    // current.
    const std::wstring before = pFamilyManager->GetCurrentTypeName();
    // Through the manager, so the family keeps its types and its current type in step.
    if (!pFamilyManager->DeleteFamilyType(L" ")) return;
    // The map is a local copy, so the deletion has to be repeated in it. It is ordered by name:
    // from " ", "B" and "A" the type "A" becomes current, whatever their order in the package.
    types.erase(L" ");
    if (types.empty() || !pFamilyManager->SetCurrentType(types.begin()->first)) return;
    // The geometry follows another type's values as a type change does.
    if (types.begin()->first != before) tfam::SolverHelper::SolveDocument(pDocument, nullptr);
}
