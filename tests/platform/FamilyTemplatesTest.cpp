// New family documents of the host: the base every one has, the kind initialisers, the templates
// the build wrote, and what makes an opened copy a new document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "tfam/Family.h"
#include "tfam/FamilyManager.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/DocumentManager.h"
#include "vexa/Testing.h"
#include "vexa/Zip.h"

#include <memory>
#include <set>

using namespace vexa;
namespace BICU = vexa::BuiltInCategoryUniIdentities;

namespace {

class FamilyTemplatesTest : public fixtures::HostFolderTest {};

// Keeps the order in which the document lists its elements. Tests that compare the whole list
// therefore check order and duplicates too, not just which names are present.
template <class T>
std::vector<std::wstring> NamesOf(IDocument* pDocument) {
    std::vector<std::wstring> names;
    for (T* p : pDocument->GetElementsOf<T>()) names.push_back(p->GetName());
    return names;
}

bool Has(const std::vector<std::wstring>& names, const std::wstring& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

TEST_F(FamilyTemplatesTest, ANewFamilyDocumentHasItsBaseAndNoFile) {
    IDocument* pFirst = tfam::FamilyDocumentUtility::CreateFamilyDocument(BICU::BICU_POINT_FAMILY, L"");
    IDocument* pSecond = tfam::FamilyDocumentUtility::CreateFamilyDocument(BICU::BICU_DOOR, L"门族");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetName(), L"族1");
    EXPECT_EQ(pSecond->GetName(), L"门族");
    // The first document took 族1 because it was created without a name; 门族 was named by the caller
    // and uses up no number, so 族2 is next. Projects are counted separately and start at 1.
    EXPECT_EQ(DocumentPathUtils::GetUniqueTempProjectName(true), L"族2");
    EXPECT_EQ(DocumentPathUtils::GetUniqueTempProjectName(false), L"项目1");
    EXPECT_FALSE(pFirst->HasFilePath());
    EXPECT_TRUE(pFirst->IsFamilyDocument());
    EXPECT_EQ(pSecond->GetFamilyCategory(), BICU::BICU_DOOR);
    EXPECT_EQ(NamesOf<Level_Deprecated>(pFirst), std::vector<std::wstring>({L"参照标高"}));
    EXPECT_EQ(NamesOf<IReferencePlane>(pFirst), std::vector<std::wstring>({L"中心(左/右)", L"中心(前/后)"}));
    EXPECT_EQ(NamesOf<IModelView>(pFirst), std::vector<std::wstring>({L"三维", L"参照标高", L"前", L"后", L"左", L"右"}));
    EXPECT_EQ(NamesOf<FamilyType>(pFirst), std::vector<std::wstring>({L"默认"}));
    EXPECT_FALSE(pFirst->CanUndo()) << "the base is the document's first state";
    // The plan works on the reference level.
    const IModelView* pPlan = pFirst->GetModelViews()[1];
    // Index 1 is the second view in the list checked above, 参照标高, which follows the 3D view.
    // Changing the order in which the base creates its views breaks this lookup.
    EXPECT_EQ(pPlan->GetViewType(), L"QDVI_BaseLevel");
    // The level and the plan view share this name, so the lookup finds both. Taking the first one
    // relies on the level coming before the view in the document.
    EXPECT_EQ(pPlan->GetWorkLevelId(), DocUtil::GetElementsByName(pFirst, L"参照标高")[0]->GetElementId());
    // Without a valid category no document is made, and the caller gets null.
    EXPECT_EQ(tfam::FamilyDocumentUtility::CreateFamilyDocument(UniIdentity::InvalidUid, L""), nullptr);
}

// Runs the initialisers with a common signature through one table, both as separate families and
// in place. Each is called twice in a single transaction and then undone, which checks the result,
// the repetition and the way back together.
TEST_F(FamilyTemplatesTest, EachKindBringsItsCategoryPlanesAndParameters) {
    struct Case {
        const char* name;
        // Wall and stair take other arguments and don't fit this pointer type, so they are tested
        // after the loop.
        bool (*init)(IDocument*, bool);
        UniIdentity category;
        std::vector<std::wstring> planes;
        // Parameter names with the text value expected in the type 默认. Values are compared as
        // text, so "900" and "900.0" would differ.
        std::vector<std::pair<std::wstring, std::wstring>> values;
    };
    const Case cases[] = {
        {"line", tfam::FamTemplateUtility::InitLineFamilyDocument, BICU::BICU_LINE_FAMILY, {L"起点", L"终点"}, {{L"长度", L"1000"}}},
        {"column", tfam::FamTemplateUtility::InitRectangleColumnFamilyDocument, BICU::BICU_COLUMN, {L"左", L"右", L"前", L"后"},
         {{L"宽度", L"400"}, {L"深度", L"400"}, {L"高度", L"3000"}}},
        {"door", tfam::FamTemplateUtility::InitDoorFamilyDocument, BICU::BICU_DOOR, {L"左", L"右", L"顶"},
         {{L"宽度", L"900"}, {L"高度", L"2100"}}},
        {"window", tfam::FamTemplateUtility::InitWindowFamilyDocument, BICU::BICU_WINDOW, {L"底", L"顶"},
         {{L"默认窗台高度", L"900"}}},
        {"beam", tfam::FamTemplateUtility::InitBeamFamilyDocument, BICU::BICU_BEAM, {L"梁顶", L"梁底"}, {{L"长度", L"6000"}}},
        {"profile", tfam::FamTemplateUtility::InitProfileFamilyDocument, BICU::BICU_PROFILE, {L"轮廓上"}, {{L"轮廓宽度", L"100"}}},
        {"floor", tfam::FamTemplateUtility::InitFloorFamilyDocument, BICU::BICU_FLOOR, {L"板底"}, {{L"厚度", L"150"}}},
        {"roof", tfam::FamTemplateUtility::InitRoofFamilyDocument, BICU::BICU_ROOF, {L"屋面"}, {{L"坡度", L"30"}}},
        {"based on a profile", tfam::FamTemplateUtility::InitFamilyBasedOnProfileFamilyDocument, BICU::BICU_POINT_FAMILY,
         {L"路径终点"}, {{L"长度", L"1000"}}},
    };
    for (bool inPlace : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (inPlace ? ", in place" : "");
            IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(BICU::BICU_POINT_FAMILY, L"");
            OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"初始化族模板");
            ASSERT_TRUE(c.init(pDocument, inPlace)) << name;
            // The second call runs before the commit, so an initialiser has to notice planes and
            // parameters that so far exist only in the open transaction.
            ASSERT_TRUE(c.init(pDocument, inPlace)) << name << ": twice adds nothing";
            op->Commit();
            EXPECT_EQ(pDocument->GetFamilyCategory(), c.category) << name;
            const std::vector<std::wstring> planes = NamesOf<IReferencePlane>(pDocument);
            // In place the kind's planes must be absent, not merely optional, while the category
            // and parameters are expected either way.
            for (const std::wstring& plane : c.planes) EXPECT_EQ(Has(planes, plane), !inPlace) << name;
            // In place leaves the two centre planes of the base. Otherwise the list must be as
            // long as the set of its names: a second 左 from the repeated call would make the list
            // one longer than the set.
            EXPECT_EQ(planes.size(), inPlace ? 2u : std::set<std::wstring>(planes.begin(), planes.end()).size()) << name;
            tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
            for (const auto& v : c.values) {
                ASSERT_NE(pManager->GetFamilyParameter(v.first), nullptr) << name;
                // The type 默认 comes from the base, so the initialiser fills in an existing type
                // instead of bringing its own.
                EXPECT_EQ(pManager->GetFamilyType(L"默认")->GetFamilyParameter(v.first), v.second) << name;
            }
            // One undo step takes the document back to its base.
            ASSERT_TRUE(pDocument->Undo()) << name;
            EXPECT_EQ(pDocument->GetFamilyCategory(), BICU::BICU_POINT_FAMILY) << name;
            // The manager pointer is still good after the undo, because undoing empties the
            // manager of its parameters but does not remove it from the document.
            EXPECT_EQ(pManager->GetFamilyParameters().size(), 0u) << name;
            IDocumentManager::Get()->CloseDocument(pDocument);
        }
    }

    // The kinds with choices of their own.
    IDocument* pDocument = tfam::FamilyDocumentUtility::CreateFamilyDocument(BICU::BICU_POINT_FAMILY, L"");
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    // The last argument asks for a curtain wall, which brings grid spacing in place of thickness.
    // No transaction is opened around these calls, unlike in the loop above.
    ASSERT_TRUE(tfam::FamTemplateUtility::InitWallFamilyDocument(pDocument, false, true));
    EXPECT_NE(pManager->GetFamilyParameter(L"网格水平间距"), nullptr);
    EXPECT_EQ(pManager->GetFamilyParameter(L"厚度"), nullptr) << "a curtain wall has no thickness";
    ASSERT_TRUE(tfam::FamTemplateUtility::InitStairFamilyDocument(pDocument, tfam::StairData::Spiral));
    EXPECT_NE(pManager->GetFamilyParameter(L"旋转角度"), nullptr);
    // The same document was a wall a moment ago, so a later initialiser replaces the category set
    // by an earlier one.
    EXPECT_EQ(pDocument->GetFamilyCategory(), BICU::BICU_STAIR);
    // The cast forces in a stair type the initialiser does not handle; it has to report false
    // instead of falling back to some default stair.
    EXPECT_FALSE(tfam::FamTemplateUtility::InitStairFamilyDocument(pDocument, static_cast<tfam::StairData::EnStairType>(7)));
    // A project document and a null pointer are both refused with false, so callers need not check
    // the document first.
    EXPECT_FALSE(tfam::FamMEPTemplates::InitElbowFamilyDocument(IDocumentManager::Get()->CreateDocument(L"project")));
    EXPECT_FALSE(tfam::FamMEPTemplates::InitTeeFamilyDocument(nullptr));
}

TEST_F(FamilyTemplatesTest, TheShippedTemplatesOpenAsFamiliesOfTheirKind) {
    struct Case {
        const wchar_t* file;
        UniIdentity category;
        const wchar_t* parameter;  // null: none
    };
    const Case cases[] = {
        {L"常规构件", BICU::BICU_POINT_FAMILY, nullptr},     {L"线性构件", BICU::BICU_LINE_FAMILY, L"长度"},
        {L"柱", BICU::BICU_COLUMN, L"深度"},                 {L"梁", BICU::BICU_BEAM, L"高度"},
        {L"墙", BICU::BICU_WALL, L"厚度"},                   {L"门", BICU::BICU_DOOR, L"高度"},
        {L"窗", BICU::BICU_WINDOW, L"默认窗台高度"},         {L"弯头", BICU::BICU_AIR_PIPE_FITTINGS, L"弯曲半径"},
        {L"三通", BICU::BICU_AIR_PIPE_FITTINGS, L"支管直径"}, {L"四通", BICU::BICU_AIR_PIPE_FITTINGS, L"支管直径"},
        {L"过渡件", BICU::BICU_AIR_PIPE_FITTINGS, L"出口直径"}, {L"轮廓", BICU::BICU_PROFILE, L"轮廓宽度"},
        {L"基于轮廓的族", BICU::BICU_POINT_FAMILY, L"轮廓"},
    };
    // VEXA_BUILD_DIR is set when the tests are compiled. The templates are read from the build's
    // output, so that step must have run before this test can pass.
    const std::wstring folder = StringUtil::ToWString(VEXA_BUILD_DIR) + L"/data/templates/";
    for (const Case& c : cases) {
        const std::wstring path = folder + c.file + L".fmx";
        const std::string name = StringUtil::ToString(c.file);
        ASSERT_TRUE(FileInfo(path).IsFile()) << name;
        // Must hold even when root runs the tests, so it depends on IsWritable judging by the
        // file's mode and not by what the current user could force.
        EXPECT_FALSE(FileInfo(path).IsWritable()) << name << ": installed read-only";
        DocumentOpenError error;
        IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(false, true), error, nullptr);
        ASSERT_NE(pDocument, nullptr) << name;
        // The document is named after its file without the extension, so renaming a template file
        // also changes the name seen here.
        EXPECT_EQ(pDocument->GetName(), c.file) << name;
        EXPECT_EQ(pDocument->GetFamilyCategory(), c.category) << name;
        // Six is the number of views every new family starts with: 3D, plan and four elevations.
        // The kinds are expected to add none.
        EXPECT_EQ(pDocument->GetModelViews().size(), 6u) << name;
        tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
        if (c.parameter) { EXPECT_NE(pManager->GetFamilyParameter(c.parameter), nullptr) << name; }
        // A null parameter is a check of its own: such a template must have no parameters at all.
        if (!c.parameter) { EXPECT_TRUE(pManager->GetFamilyParameters().empty()) << name; }
        std::string version;
        // The version entry has to be present and readable; its content is not compared.
        EXPECT_TRUE(ZipUtils::ReadEntry(path, L"Config/carvel_version.xml", version)) << name;
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

TEST_F(FamilyTemplatesTest, AnOpenedCopyBecomesANewDocumentOfItsOwn) {
    const std::wstring path = Path(L"copy.fmx");
    fixtures::WriteSampleFamily(path);
    ::chmod(StringUtil::ToString(path).c_str(), 0444);
    DocumentOpenError error;
    IDocument* pDocument = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(false, true), error, nullptr);
    ASSERT_NE(pDocument, nullptr);
    // Makes sure the file's mode 0444 has made the document read-only. Otherwise the later check
    // that it no longer is would prove nothing.
    ASSERT_TRUE(pDocument->IsReadOnly());
    ASSERT_TRUE(DocumentPathUtils::SetToUniqueTempProjectName(pDocument));
    // Gets the first free number: the name copy, which came from the file, did not count as one of
    // the numbered families.
    EXPECT_EQ(pDocument->GetName(), L"族1");
    EXPECT_FALSE(pDocument->HasFilePath());
    EXPECT_FALSE(pDocument->IsReadOnly());
    // The manager has to forget the old path as well, or the original would still count as open
    // although no document belongs to it.
    EXPECT_FALSE(IDocumentManager::Get()->IsDocumentOpened(path));
    // The transaction is a temporary that ends with this statement. What matters is that one is
    // granted, which the read-only state would have prevented.
    EXPECT_TRUE(IUserTransaction::Create(pDocument, L"change")) << "a new document may change";
    EXPECT_FALSE(DocumentPathUtils::SetToUniqueTempProjectName(nullptr));
    ::chmod(StringUtil::ToString(path).c_str(), 0644);
}

TEST_F(FamilyTemplatesTest, CopyRefusesWhatWouldLoseData) {
    const std::wstring source = Path(L"a.txt");
    FileUtility::WriteFile(source, "data");
    struct Case {
        const char* name;
        std::wstring from;
        std::wstring to;
        bool copies;
    };
    // The order matters: the first case creates x/y/b.txt, which the second overwrites, and the
    // folder x, which the fifth tries to copy. "./a.txt" names the source by a different text, so
    // comparing path strings is not enough to recognise it.
    const Case cases[] = {
        {"into new folders", source, Path(L"x/y/b.txt"), true},
        {"over another file", source, Path(L"x/y/b.txt"), true},
        {"onto itself", source, Path(L"./a.txt"), false},
        {"a missing source", Path(L"none.txt"), Path(L"c.txt"), false},
        {"a folder", Path(L"x"), Path(L"d"), false},
        {"no destination", source, L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtility::Copy(c.from, c.to), c.copies) << c.name;
        std::string bytes;
        // Checked after refusals too. A copy onto itself that opened its destination for writing
        // first would empty the source before reading it.
        EXPECT_TRUE(FileUtility::ReadFile(source, bytes) && bytes == "data") << c.name << ": the source is intact";
    }
}

TEST_F(FamilyTemplatesTest, TheProductConfiguration) {
    struct Case {
        const char* name;
        std::string xml;  // "" for no file
        // The expected results. An empty folder means that no configuration could be read, while a
        // readable one without a usable folder gives the configuration's own folder.
        std::wstring folder;
        std::wstring professional;
    };
    const std::wstring file = Path(L"config/CarvelConfig.xml");
    const std::wstring base = Path(L"config");
    // "../../etc" and "/etc" would lead out of the configuration's folder, so they count as no
    // folder and the base is used. The professional value must be a plain name: ".." and "a/b"
    // come back empty.
    const Case cases[] = {
        {"no file", "", L"", L""},
        {"complete", "<CarvelConfig><CurrentProduct name=\"P\" professional=\"建筑\" folder=\"Products/P\"/></CarvelConfig>",
         base + L"/Products/P", L"建筑"},
        {"no folder", "<CarvelConfig><CurrentProduct name=\"P\" professional=\"结构\"/></CarvelConfig>", base, L"结构"},
        {"a folder that leaves", "<CarvelConfig><CurrentProduct folder=\"../../etc\" professional=\"..\"/></CarvelConfig>",
         base, L""},
        {"an absolute folder", "<CarvelConfig><CurrentProduct folder=\"/etc\" professional=\"a/b\"/></CarvelConfig>", base,
         L""},
        {"unreadable", "<CarvelConfig", L"", L""},
    };
    Testing::SetProductConfigFile(file);
    for (const Case& c : cases) {
        // Clears the previous case's file. All cases share one path, so the tool has to read the
        // file again on each call; a cached answer would fail from the second case on.
        FileUtility::RemoveAll(base);
        if (!c.xml.empty()) {
            FileUtility::CreateDirectories(base);
            FileUtility::WriteFile(file, c.xml);
        }
        // Asks for the file's existence, not for its validity: the unreadable case expects true
        // here and empty answers from the two calls below.
        EXPECT_EQ(tfam::CarvelConfigTool::IsCurrentConfigXmlFileExist(), !c.xml.empty()) << c.name;
        EXPECT_EQ(tfam::CarvelConfigTool::GetCurrentProductConfigPath(), c.folder) << c.name;
        EXPECT_EQ(tfam::CarvelConfigTool::GetCurrentProductProfessional(), c.professional) << c.name;
    }
    // By default it lives under the common application data.
    Testing::SetProductConfigFile(L"");
    Testing::SetCommonAppDataFolder(Path(L"appdata"));
    // The path is put together without looking at the disk; nothing has been created below appdata
    // at this point.
    EXPECT_EQ(tfam::CarvelConfigTool::GetCurrentConfigXmlFilePath(), Path(L"appdata/Orvane/Carvel/CarvelConfig.xml"));
}
