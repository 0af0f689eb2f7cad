/*
 * Runs the import command on packages built from inline XML and checks the order of the steps, the
 * nested families loaded, the log, the summary box, the undo list and the current type. Recorder
 * hooks the converter's step observer and copies the state at each step, which is how a test sees
 * into nested documents that are closed before the import returns. A nested family is converted
 * before its parent's first step, so its steps come first in a recording. Table tests that import
 * reset the host for each case, then make the Recorder if they use one, then import.
 */
#include "ImportRevitFixture.h"
#include "import/ImportRevitFamily.h"
#include "import/helper/AssociatedParameterHelper.h"
#include "import/helper/DimensionHelper.h"
#include "import/helper/FormHelper.h"
#include "import/helper/FormPlacementHelper.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/FamilyManager.h"
#include "vexa/Category.h"

using namespace vexa;
using namespace importText;
using fixtures::FamilyAttributes;
using fixtures::NestedFamilyDirs;
using fixtures::RevitFamilyXml;
using fixtures::RevitPackage;

namespace {

std::string Narrow(const std::wstring& w) { return StringUtil::ToString(w); }

const char* const kG1 = "6f1c3a52-0b7e-4d1a-9a37-1d2f4e5a6b71";
const char* const kG2 = "0a8b9c7d-1e2f-4a3b-8c4d-5e6f7a8b9c02";
// In braces, unlike the two above: a nested folder may be named either way, and the lamp case
// below loads its family through this form.
const char* const kG3 = "{3B2A1C0D-9E8F-4A7B-B6C5-D4E3F2A1B093}";

// The category is appended to the attribute string as one more attribute. Passing NestedFamilyDirs
// output as the sections makes the nested family a parent too, which is how the two-level and
// circular packages are built.
std::string NestedXml(const std::string& title, const std::string& category, const std::string& sections = "") {
    return RevitFamilyXml(FamilyAttributes(title) + " builtInCategory=\"" + category + "\"", sections);
}

// One step of a conversion as the observer saw it.
struct Step {
    std::wstring step;
    // Compared by address only. A nested document is closed by the time the import returns, so the
    // pointer must not be followed afterwards.
    IDocument* pDocument;
    bool helpersHere;  // all five helpers point at the context's document
    // Log length when the step was reported, which is also the index of the next line written.
    size_t logLines;
    UniIdentity category;
    std::vector<std::wstring> families;  // loaded into the context's document
};

// Observes conversions for as long as it lives. The observer is static and its lambda holds this
// object's address, so a Recorder must stay where it was built and outlive the imports it watches;
// the destructor takes the observer off again.
class Recorder {
public:
    Recorder() {
        ImportRevitFamily::SetStepObserver([this](const std::wstring& step, ImportRevitFamily& context) {
            IDocument* pDoc = context.GetDocument();
            // The helpers are single shared objects that each conversion points at its own
            // document. Comparing them at every step shows that a nested conversion took them over
            // and that the parent has them back by its own step 1.
            const bool here = helper::FoundationHelper::Get()->GetDocument() == pDoc &&
                              helper::AssociatedParameterHelper::Get()->GetDocument() == pDoc &&
                              helper::FormHelper::Get()->GetDocument() == pDoc &&
                              FormPlacementHelper::Get()->GetDocument() == pDoc &&
                              helper::DimensionHelper::Get()->GetDocument() == pDoc &&
                              context.GetFoundationHelper() == helper::FoundationHelper::Get();
            std::vector<std::wstring> families;
            for (const IFamily* p : IFamily::GetAllFamilies(pDoc)) families.push_back(p->GetName());
            m_steps.push_back({step, pDoc, here, ImportRevitTest::LogSize(), context.GetCategory(), families});
        });
    }
    ~Recorder() { ImportRevitFamily::SetStepObserver(nullptr); }
    const std::vector<Step>& Steps() const { return m_steps; }
    // The step names of the conversions of one document.
    std::vector<std::wstring> NamesOf(IDocument* pDoc) const {
        std::vector<std::wstring> names;
        for (const Step& s : m_steps)
            if (s.pDocument == pDoc) names.push_back(s.step);
        return names;
    }
    // Lists documents by runs of steps: a document is added only when it differs from the one
    // before. Steps in A, A, B give {A, B}, while A, B, A would give three entries, so the size
    // also shows that conversions did not interleave.
    std::vector<IDocument*> Documents() const {
        std::vector<IDocument*> docs;
        for (const Step& s : m_steps)
            if (docs.empty() || docs.back() != s.pDocument) docs.push_back(s.pDocument);
        return docs;
    }

private:
    std::vector<Step> m_steps;
};

// The step names expected of one conversion. With both flags there are 23: 1 to 18, solve, 19, 20,
// restore, summary; with neither there are 21.
std::vector<std::wstring> RowNames(bool withSolve, bool withSummary) {
    std::vector<std::wstring> names;
    for (int i = 1; i <= 20; ++i) {
        names.push_back(std::to_wstring(i));
        if (i == 18 && withSolve) names.push_back(L"solve");
    }
    names.push_back(L"restore");
    if (withSummary) names.push_back(L"summary");
    return names;
}

}  // namespace

TEST_F(ImportRevitTest, TheSectionTableIsOneOrderedTable) {
    const std::vector<ImportRevitFamily::Section>& table = ImportRevitFamily::GetSectionTable();
    ASSERT_EQ(table.size(), 20u);
    // One entry for each row. Dimensions stands twice because rows 17 and 18 both carry that path,
    // and the null is row 19, which names no element.
    const wchar_t* const paths[] = {
        L"FamilyTypes", L"RefPlanes", L"Levels", L"SketchPlanes", L"ModelLines", L"Path3Ds", L"Profiles",
        L"ProfileFamilyInstances", L"Extrusions", L"Sweeps", L"Revolutions", L"Blends", L"SweptBlends",
        L"MEPConnectors", L"Openings", L"GeomCombinations", L"Dimensions", L"Dimensions", nullptr, L"FamilyInstances"};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(std::wstring(table[i].path), paths[i] ? std::wstring(L"InterOpToTRAX/") + paths[i] : L"") << i;
    }
}

TEST_F(ImportRevitTest, RecordingRunnersShowTheOrderOfAConversion) {
    struct Case {
        const char* name;
        std::string hold;
        bool solved;
    } cases[] = {{"dimensions held", "True", true}, {"dimensions free", "False", false}};
    for (const Case& c : cases) {
        ResetWithFamily();
        Recorder recorder;
        const RevitPackage package =
            RevitPackage()
                .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa", c.hold), NestedFamilyDirs({kG1})))
                .Nested(kG1, "bracket.xml", NestedXml("Bracket.rfa", "OST_GenericModel"));
        ASSERT_TRUE(Import(package)) << c.name;
        const std::vector<IDocument*> docs = recorder.Documents();
        ASSERT_EQ(docs.size(), 2u) << c.name;
        EXPECT_NE(docs[0], m_pFamily) << c.name << ": the nested family first";
        EXPECT_EQ(docs[1], m_pFamily) << c.name;
        // The nested XML is the same in both cases, yet its solve step comes and goes with the
        // parent's: the value given to the main family decides for both. The summary step belongs
        // to the parent alone.
        EXPECT_EQ(recorder.NamesOf(docs[0]), RowNames(c.solved, false)) << c.name;
        EXPECT_EQ(recorder.NamesOf(m_pFamily), RowNames(c.solved, true)) << c.name;
        // Log lengths at the parent's steps 18 and 20. If they are 7 and 8, exactly one line was
        // written in between and it is log[7], which has to be the alignment line.
        size_t at18 = 0, at20 = 0;
        for (const Step& s : recorder.Steps()) {
            EXPECT_TRUE(s.helpersHere) << c.name << ": step " << Narrow(s.step);
            if (s.pDocument != m_pFamily) continue;
            if (s.step == L"18") at18 = s.logLines;
            if (s.step == L"20") at20 = s.logLines;
            if (s.step == L"1") {
                EXPECT_EQ(s.families, std::vector<std::wstring>{L"Bracket"}) << c.name;
            }
        }
        const std::vector<std::wstring> log = Log();
        ASSERT_EQ(at20, at18 + 1) << c.name;
        EXPECT_EQ(log[at18], kAlignment) << c.name;
        EXPECT_EQ(Boxes().back(), Summary(L"Shelf", L"\n共1个嵌套族，成功转换了1个")) << c.name;
    }
}

// The first case shows the counting: of four files in the folder, the three .xml ones are counted
// and notes.txt is not; the floor is skipped and the broken file fails, so the result reads 3
// found, 1 converted.
TEST_F(ImportRevitTest, NestedFamiliesAreCountedLoadedAndClosed) {
    const std::string good = NestedXml("Bracket.rfa", "OST_GenericModel");
    struct Case {
        const char* name;
        RevitPackage package;
        // Families expected in the parent. Where a case ends the step early, a family that would
        // convert is listed after the one that fails, so an empty list shows that the step stopped
        // there and did not just pass over it.
        std::vector<std::wstring> families;
        std::vector<std::wstring> nestedLog;  // between the start line and the parent's own lines
        // Text expected in the summary box. The counts are reported only when the nested step runs
        // to its end, so the two cases that end it early have neither this text nor the count line
        // in nestedLog.
        std::wstring summary;
        // Part of a warning that has to appear. Left empty, it means that warnings are not
        // checked, not that there are none.
        std::wstring warning;
    } cases[] = {
        {"a floor, a file that does not parse and a good one",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1})))
             .Nested(kG1, "a.xml", NestedXml("Slab.rfa", "ost_floors"))
             .Nested(kG1, "b.xml", "<InterOpToTRAX")
             .Nested(kG1, "c.xml", good)
             .Nested(kG1, "notes.txt", good),
         {L"Bracket"},
         {L"[族]转换嵌套族", L"共3个嵌套族，成功转换了1个"},
         L"\n共3个嵌套族，成功转换了1个",
         L""},
        {"a missing folder ends the step",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG2, kG1})))
             .Nested(kG1, "c.xml", good),
         {},
         {L"[族]转换嵌套族"},
         L"",
         L""},
        {"structural framing is skipped, another category is a point family",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1, kG3})))
             .Nested(kG1, "beam.xml", NestedXml("Beam.rfa", "OST_StructuralFraming"))
             .Nested(kG3, "lamp.xml", NestedXml("Lamp.rfa", "OST_LightingFixtures")),
         {L"Lamp"},
         {L"[族]转换嵌套族", L"共2个嵌套族，成功转换了1个"},
         L"\n共2个嵌套族，成功转换了1个",
         L""},
        {"path-shaped GUIDs are skipped uncounted",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({"../../Family/" + std::string(kG1),
                                                                                   "..", kG1})))
             .Nested(kG1, "c.xml", good),
         {L"Bracket"},
         {L"[族]转换嵌套族", L"共1个嵌套族，成功转换了1个"},
         L"\n共1个嵌套族，成功转换了1个",
         L"../../Family/" + StringUtil::ToWString(kG1)},
        {"a family that lists itself",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1})))
             .Nested(kG1, "c.xml", NestedXml("Bracket.rfa", "OST_GenericModel", NestedFamilyDirs({kG1}))),
         {L"Bracket"},
         {L"[族]转换嵌套族", L"[族]转换嵌套族", kAlignment, L"共0个嵌套族，成功转换了0个", L"共1个嵌套族，成功转换了1个"},
         L"\n共1个嵌套族，成功转换了1个",
         StringUtil::ToWString(kG1)},
        {"a family whose save fails ends the step",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1, kG3})))
             .Nested(kG1, "c.xml", good)
             .Raw("revit2TRAX/Family/" + std::string(kG1) + "/Bracket.fmx/held", "")
             .Nested(kG3, "lamp.xml", NestedXml("Lamp.rfa", "OST_GenericModel")),
         {},
         {L"[族]转换嵌套族"},
         L"",
         L"c.xml，族文件不存在："},
    };
    for (Case& c : cases) {
        ResetWithFamily();
        ASSERT_TRUE(Import(c.package)) << c.name;
        EXPECT_EQ(Families(), c.families) << c.name;
        std::vector<std::wstring> log = Log();
        // The checks below take two lines off each end, so a shorter log must stop the test here.
        ASSERT_GE(log.size(), 4u) << c.name;
        EXPECT_EQ(log.front(), kStart) << c.name;
        EXPECT_EQ(log[1], L"转换族: Shelf 开始") << c.name;
        EXPECT_EQ(std::vector<std::wstring>(log.end() - 2, log.end()),
                  (std::vector<std::wstring>{kAlignment, L"转换族: Shelf 完成"}))
            << c.name;
        // The parent's own connector line falls into this slice too, because it is written before
        // the alignment line.
        std::vector<std::wstring> nestedLog(log.begin() + 2, log.end() - 2);
        // Each converted nested family writes its own alignment line.
        std::vector<std::wstring> expectedNested;
        for (const std::wstring& l : c.nestedLog) expectedNested.push_back(l);
        // And its own connector count line.
        for (const std::wstring& each : {kAlignment, kNoConnectors}) {
            // Both lines are taken out of both lists, so a case may name or omit them in
            // nestedLog, and neither their number nor their place among the nested lines is
            // checked here.
            nestedLog.erase(std::remove(nestedLog.begin(), nestedLog.end(), each), nestedLog.end());
            expectedNested.erase(std::remove(expectedNested.begin(), expectedNested.end(), each), expectedNested.end());
        }
        EXPECT_EQ(nestedLog, expectedNested) << c.name;
        EXPECT_EQ(Boxes().back(), Summary(L"Shelf", c.summary)) << c.name;
        EXPECT_TRUE(c.warning.empty() || HasWarningContaining(c.warning)) << c.name;
        EXPECT_EQ(IDocumentManager::Get()->GetDocumentCount(), 1) << c.name << ": no nested document stays open";
        EXPECT_TRUE(Leftovers().empty()) << c.name;
    }
}

// Conversion goes depth first: Screw, then Bracket, then Shelf. In the circular case Screw lists
// Bracket's GUID while Bracket is still being converted; that entry is passed over with a warning,
// so the count stays at 3 and the import ends.
TEST_F(ImportRevitTest, NestedFamiliesTwoLevelsDownAndInACircle) {
    struct Case {
        const char* name;
        RevitPackage package;
        std::vector<std::wstring> innerFamilies;  // loaded into the first nested family before its sections
        int conversions;
        std::wstring warning;
    } cases[] = {
        {"two levels",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1})))
             .Nested(kG1, "bracket.xml", NestedXml("Bracket.rfa", "OST_GenericModel", NestedFamilyDirs({kG2})))
             .Nested(kG2, "screw.xml", NestedXml("Screw.rfa", "OST_GenericModel")),
         {L"Screw"},
         3,
         L""},
        {"two families that list each other",
         RevitPackage()
             .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1})))
             .Nested(kG1, "bracket.xml", NestedXml("Bracket.rfa", "OST_GenericModel", NestedFamilyDirs({kG2})))
             .Nested(kG2, "screw.xml", NestedXml("Screw.rfa", "OST_GenericModel", NestedFamilyDirs({kG1}))),
         {L"Screw"},
         3,
         StringUtil::ToWString(kG1)},
    };
    for (Case& c : cases) {
        ResetWithFamily();
        Recorder recorder;
        ASSERT_TRUE(Import(c.package)) << c.name;
        EXPECT_EQ(Families(), std::vector<std::wstring>{L"Bracket"}) << c.name;
        const std::vector<IDocument*> docs = recorder.Documents();
        ASSERT_EQ(static_cast<int>(docs.size()), c.conversions) << c.name;
        EXPECT_EQ(docs.back(), m_pFamily) << c.name;
        for (const Step& s : recorder.Steps()) {
            if (s.pDocument != docs[1] || s.step != L"1") continue;
            EXPECT_EQ(s.families, c.innerFamilies) << c.name;
        }
        EXPECT_TRUE(c.warning.empty() || HasWarningContaining(c.warning)) << c.name;
        EXPECT_EQ(IDocumentManager::Get()->GetDocumentCount(), 1) << c.name;
    }
}

// Letter case counts in this lookup: OST_Doors is a door, while ost_doors ends up as a point
// family. The check that skips floors is different, since the counting test above has ost_floors
// skipped.
TEST_F(ImportRevitTest, TheCategoryOfANestedFamilyComesFromItsRevitName) {
    struct Case {
        const char* revitName;
        const UniIdentity& category;
    } cases[] = {
        {"OST_Doors", BuiltInCategoryUniIdentities::BICU_DOOR},
        {"OST_DuctFitting_Tee", BuiltInCategoryUniIdentities::BICU_AIR_PIPE_FITTINGS},
        {"OST_StructuralColumns", BuiltInCategoryUniIdentities::BICU_COLUMN},
        {"OST_GenericModel", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY},
        {"ost_doors", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY},
    };
    for (const Case& c : cases) {
        ResetWithFamily();
        Recorder recorder;
        ASSERT_TRUE(Import(RevitPackage()
                               .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1})))
                               .Nested(kG1, "n.xml", NestedXml("N.rfa", c.revitName))))
            << c.revitName;
        ASSERT_FALSE(recorder.Steps().empty()) << c.revitName;
        EXPECT_EQ(recorder.Steps().front().category, c.category) << c.revitName;
        EXPECT_EQ(Families(), std::vector<std::wstring>{L"N"}) << c.revitName;
    }
}

// The nested load has to run inside the import's own transaction. If it committed separately there
// would be two new undo names, and the single Undo below would leave Bracket in the parent.
TEST_F(ImportRevitTest, OneUndoStepHoldsTheImportAndItsNestedFamilies) {
    const size_t steps = m_pFamily->GetUndoStepNames().size();
    ASSERT_TRUE(Import(RevitPackage()
                           .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa"), NestedFamilyDirs({kG1})))
                           .Nested(kG1, "c.xml", NestedXml("Bracket.rfa", "OST_GenericModel"))));
    ASSERT_EQ(m_pFamily->GetUndoStepNames().size(), steps + 1);
    EXPECT_EQ(m_pFamily->GetUndoStepNames().back(), L"转换Revit族到TRAX");
    EXPECT_EQ(Families(), std::vector<std::wstring>{L"Bracket"});
    ASSERT_TRUE(m_pFamily->Undo());
    EXPECT_TRUE(Families().empty());
}

// RestoreCurrentType removes the type named with one space when another type exists, and ends on
// the first remaining type by name. So blank, B and A with B current end at A, not B. Without a
// blank type nothing changes, and a blank type that is alone stays, so that the family keeps a
// type.
TEST_F(ImportRevitTest, RestoringTheCurrentTypeDropsTheBlankType) {
    struct Case {
        const char* name;
        std::vector<std::wstring> types;  // made in this order
        std::wstring current;             // before
        std::vector<std::wstring> after;  // by name
        std::wstring currentAfter;
    } cases[] = {
        {"blank and A", {L" ", L"A"}, L" ", {L"A"}, L"A"},
        {"blank, B and A", {L" ", L"B", L"A"}, L"B", {L"A", L"B"}, L"A"},
        {"the blank type alone", {L" "}, L" ", {L" "}, L" "},
        {"A and B without a blank", {L"A", L"B"}, L"B", {L"A", L"B"}, L"B"},
    };
    for (const Case& c : cases) {
        IDocument* pDoc = IDocumentManager::Get()->CreateFamilyDocument(L"types", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDoc);
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDoc, L"types");
        for (const std::wstring& t : c.types) ASSERT_NE(pManager->AddNewType(t), nullptr) << c.name;
        ASSERT_TRUE(pManager->SetCurrentType(c.current)) << c.name;
        ImportRevitFamily context;
        context.RestoreCurrentType(pDoc);
        std::vector<std::wstring> names;
        for (const auto& t : pManager->GetFamilyTypeMapFW()) names.push_back(t.first);
        EXPECT_EQ(names, c.after) << c.name;
        EXPECT_EQ(pManager->GetCurrentTypeName(), c.currentAfter) << c.name;
        op->Commit();
        IDocumentManager::Get()->CloseDocument(pDoc);
    }
}

TEST_F(ImportRevitTest, AFailedConversionStillCommitsWhatItDid) {
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(m_pFamily);
    {
        OwnerPtr<IUserTransaction> op = IUserTransaction::Create(m_pFamily, L"types");
        ASSERT_NE(pManager->AddNewType(L" "), nullptr);
        ASSERT_TRUE(pManager->SetCurrentType(L" "));
        op->Commit();
    }
    const size_t steps = m_pFamily->GetUndoStepNames().size();
    // The nested family cannot be saved where its file must go, so the nested step fails.
    ASSERT_TRUE(Import(RevitPackage()
                           .Main(RevitFamilyXml(FamilyAttributes("Shelf.rfa", "True"), NestedFamilyDirs({kG1})))
                           .Nested(kG1, "c.xml", NestedXml("Bracket.rfa", "OST_GenericModel"))
                           .Raw("revit2TRAX/Family/" + std::string(kG1) + "/Bracket.fmx/held", "")));
    EXPECT_EQ(CountWarning(L"pFamily为空"), 1);
    ASSERT_EQ(m_pFamily->GetUndoStepNames().size(), steps + 1);
    EXPECT_EQ(m_pFamily->GetUndoStepNames().back(), L"转换Revit族到TRAX");
    // The blank type is gone and the current type is a named one: the restore step ran although
    // the nested family failed.
    EXPECT_FALSE(pManager->GetFamilyType(L" "));
    EXPECT_EQ(pManager->GetCurrentTypeName(), L"默认");
    // Undo brings the blank type back, so its removal was part of the import's one undo step.
    ASSERT_TRUE(m_pFamily->Undo());
    EXPECT_TRUE(pManager->GetFamilyType(L" "));
}
