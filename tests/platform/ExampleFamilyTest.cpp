// The example families of examples/ are written by this generator. Run it with VEXA_WRITE_EXAMPLES=1
// to write examples/table.fmx and examples/chair.fmx again; otherwise it checks that the committed
// files are its output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/FamilyFixtures.h"
#include "common/SolverFixture.h"
#include "tfam/AnnotationRichText.h"
#include "tfam/Family.h"
#include "vexa/DocumentManager.h"
#include "vexa/Zip.h"

using namespace vexa;
using fixtures::Add;

namespace {

// A table: its reference level and planes, three parameters, two types, the dimensions of the
// parametric fixture, six views, the plan remembered as the current view, and a two-paragraph
// rich-text note in the plan.
IDocument* BuildExampleFamily() {
    IDocument* pDocument =
        IDocumentManager::Get()->CreateFamilyDocument(L"table", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"创建示例族");
    Level_Deprecated* pLevel = Add<Level_Deprecated>(pDocument, L"参照标高");
    for (const auto& p : {std::make_pair(L"中心(左/右)", Vector3d(1, 0, 0)), std::make_pair(L"中心(前/后)", Vector3d(0, 1, 0))}) {
        IReferencePlane* pPlane = Add<IReferencePlane>(pDocument, p.first);
        pPlane->SetNormal(p.second);
        pPlane->SetDirection(Vector3d(0, 0, 1).Cross(p.second));
    }
    const std::pair<const wchar_t*, const wchar_t*> parameters[] = {{L"宽度", L"1200"}, {L"深度", L"600"}, {L"高度", L"750"}};
    for (const auto& p : parameters) {
        FamilyParameterDefinition* pParameter = Add<FamilyParameterDefinition>(pDocument, p.first);
        pParameter->SetParameterKind(1);
        pParameter->SetValueText(p.second);
    }
    const wchar_t* const types[][3] = {{L"1200x600", L"1200", L"600"}, {L"1600x800", L"1600", L"800"}};
    for (const auto& t : types) {
        FamilyType* pType = Add<FamilyType>(pDocument, t[0]);
        pType->SetFamilyParameter(L"宽度", t[1]);
        pType->SetFamilyParameter(L"深度", t[2]);
        pType->SetFamilyParameter(L"高度", L"750");
    }
    // Planes held by dimensions: equal about the centre planes, labelled 宽度 and 深度 = 宽度 / 2.
    fixtures::AddParametricFixture(pDocument);
    IModelView* p3d = fixtures::AddView(pDocument, L"三维", L"QDVI_3D", ModelViewKind_3D);
    p3d->SetViewDirection(Vector3d(-1, 1, -1).Normalized());
    p3d->SetUpDirection(Vector3d(-1, 1, 2).Normalized());
    p3d->SetCamera({false, Vector3d(4000, -4000, 4000)});
    IModelView* pPlan = fixtures::AddView(pDocument, L"参照标高", L"QDVI_BaseLevel", ModelViewKind_Plan);
    pPlan->SetWorkLevelId(pLevel->GetElementId());
    const std::pair<const wchar_t*, Vector3d> elevations[] = {
        {L"前", Vector3d(0, 1, 0)}, {L"后", Vector3d(0, -1, 0)}, {L"左", Vector3d(1, 0, 0)}, {L"右", Vector3d(-1, 0, 0)}};
    for (const auto& e : elevations) {
        IModelView* pView = fixtures::AddView(pDocument, e.first, L"QDVI_Elevation", ModelViewKind_Elevation);
        pView->SetViewDirection(e.second);
        pView->SetUpDirection(Vector3d(0, 0, 1));
        pView->SetWorkLevelId(pLevel->GetElementId());
    }
    tfam::AnnotationTextInput note;
    note.pDocument = pDocument;
    note.modelViewId = pPlan->GetElementId();
    note.content = L"\\pxsm1.5;桌面 Table top\\P\\pxsm1.5;\\W700;实木 oak";
    note.areaWidth = 40;
    note.frameVisible = true;
    tfam::IAnnotationRichText* pNote = tfam::IAnnotationRichText::Create(note);
    pNote->SetName(L"说明");
    pNote->SetPosition(Vector3d(-2000, -800, 0));
    // A box of its own, so the file does not hang on the fonts' metrics.
    pNote->SetWidth(40);
    pNote->SetHeight(12);
    op->Commit();
    fixtures::PutCustomFile(pDocument, L"Config/DocSettings.xml",
                            fixtures::DocSettings(std::to_string(pPlan->GetElementId().AsInt64())));
    return pDocument;
}

// A chair that the demo loads into the table: two types, of which a load takes the first.
IDocument* BuildChairFamily() {
    IDocument* pDocument =
        IDocumentManager::Get()->CreateFamilyDocument(L"chair", BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"创建示例族");
    Level_Deprecated* pLevel = Add<Level_Deprecated>(pDocument, L"参照标高");
    for (const auto& p : {std::make_pair(L"座高", L"450"), std::make_pair(L"宽度", L"480")}) {
        FamilyParameterDefinition* pParameter = Add<FamilyParameterDefinition>(pDocument, p.first);
        pParameter->SetParameterKind(1);
        pParameter->SetValueText(p.second);
    }
    const wchar_t* const types[][3] = {{L"餐椅", L"450", L"480"}, {L"吧椅", L"750", L"420"}};
    for (const auto& t : types) {
        FamilyType* pType = Add<FamilyType>(pDocument, t[0]);
        pType->SetFamilyParameter(L"座高", t[1]);
        pType->SetFamilyParameter(L"宽度", t[2]);
    }
    fixtures::AddView(pDocument, L"三维", L"QDVI_3D", ModelViewKind_3D)->SetViewDirection(Vector3d(-1, 1, -1).Normalized());
    fixtures::AddView(pDocument, L"参照标高", L"QDVI_BaseLevel", ModelViewKind_Plan)->SetWorkLevelId(pLevel->GetElementId());
    op->Commit();
    return pDocument;
}

std::string Entry(const std::wstring& package, const wchar_t* name) {
    std::string bytes;
    ZipUtils::ReadEntry(package, name, bytes);
    return bytes;
}

}  // namespace

TEST(ExampleFamily, TheCommittedFileIsWhatTheGeneratorWrites) {
    struct Case {
        const wchar_t* file;
        IDocument* (*build)();
        std::vector<const wchar_t*> entries;
    };
    const Case cases[] = {
        {L"table.fmx", BuildExampleFamily, {L"Data/model.xml", L"Config/DocSettings.xml", L"Config/carvel_version.xml"}},
        {L"chair.fmx", BuildChairFamily, {L"Data/model.xml", L"Config/carvel_version.xml"}},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.file);
        Testing::ResetHostState();
        fixtures::HostFolders folders;
        // The example keeps the version it was written with, whatever the editor's default becomes.
        Testing::SetEditorVersion(L"1.2.0.0");
        IDocument* pDocument = c.build();
        const std::wstring generated = folders / c.file;
        ASSERT_TRUE(fixtures::SaveFamily(pDocument, generated)) << name;
        const std::wstring committed = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/" + c.file;
        const char* write = std::getenv("VEXA_WRITE_EXAMPLES");
        if (write && std::string(write) == "1") {
            ASSERT_TRUE(FileUtility::Copy(generated, committed)) << name;
        }

        for (const wchar_t* entry : c.entries) {
            const std::string expected = Entry(generated, entry);
            EXPECT_FALSE(expected.empty()) << name << " " << StringUtil::ToString(entry);
            EXPECT_EQ(Entry(committed, entry), expected) << name << " " << StringUtil::ToString(entry)
                                                         << ": regenerate with VEXA_WRITE_EXAMPLES=1";
        }
        std::vector<std::wstring> entries;
        ASSERT_TRUE(ZipUtils::ListEntries(committed, entries)) << name;
        EXPECT_EQ(entries.size(), c.entries.size()) << name;
        // Packages carry no time of writing: an unchanged family writes the same bytes.
        std::string generatedBytes;
        std::string committedBytes;
        ASSERT_TRUE(FileUtility::ReadFile(generated, generatedBytes)) << name;
        ASSERT_TRUE(FileUtility::ReadFile(committed, committedBytes)) << name;
        EXPECT_TRUE(generatedBytes == committedBytes) << name << ": the package bytes differ, regenerate with VEXA_WRITE_EXAMPLES=1";
    }
    Testing::ResetHostState();
}
