// The example families of examples/ are written by this generator. Run it with VEXA_WRITE_EXAMPLES=1
// to write examples/table.fmx, examples/chair.fmx, examples/window.fmx and the folder examples/batch
// again; otherwise it checks that the committed files are its output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/FamilyFixtures.h"
#include "common/SolverFixture.h"
#include "tfam/AnnotationRichText.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/Family.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/DocumentManager.h"
#include "vexa/ReferenceElements.h"
#include "vexa/Zip.h"

using namespace vexa;
using fixtures::Add;

namespace {

/*! A model line between two points of the plane element, in the open transaction; each end is
    aligned to the planes given for it, so that the line follows them when the family is solved. */
void AddLockedLine(IDocument* pDocument, const ElementId& planeId, const Vector3d& start, const Vector3d& end,
                   const std::vector<ElementId>& startPlanes, const std::vector<ElementId>& endPlanes) {
    Coordinate3d cs;
    ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, planeId, cs);
    IModelLine* pLine = IModelLine::Create(pDocument, planeId,
                                           ILine2d::Create(cs.GetLocalPointXY(start), cs.GetLocalPointXY(end)), 0);
    const std::pair<int, const std::vector<ElementId>*> ends[] = {{tfam::EDRT_StartPoint, &startPlanes},
                                                                  {tfam::EDRT_EndPoint, &endPlanes}};
    for (const auto& e : ends)
        for (const ElementId& plane : *e.second) {
            OwnerPtr<IGraphicsNodeReference> opEnd =
                IGraphicsNodeReference::Create(pLine->GetElementId(), IModelLine::GetGraphicsNodeId(), e.first);
            OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(plane);
            tfam::ConstraintUtility::AddGeometryConstraint(pDocument, tfam::ECT_Alignment, opEnd.get(), opPlane.get(),
                                                           ElementId(), ElementId(), Coordinate3d());
        }
}

// Four locked lines around the rectangle [x0, x1] × [y0, y1] of the plane's local X and Y, each
// corner tied to the planes listed for its X and for its Y.
void AddLockedOutline(IDocument* pDocument, const ElementId& planeId, double x0, double x1, double y0, double y1,
                      const std::vector<ElementId>& atX0, const std::vector<ElementId>& atX1,
                      const std::vector<ElementId>& atY0, const std::vector<ElementId>& atY1) {
    Coordinate3d cs;
    ReferencePlaneUtils::GetPlaneCoordinate3d(pDocument, planeId, cs);
    auto at = [&cs](double x, double y) { return cs.GetWorldPoint(Vector3d(x, y, 0)); };
    auto both = [](std::vector<ElementId> a, const std::vector<ElementId>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    AddLockedLine(pDocument, planeId, at(x0, y0), at(x1, y0), both(atX0, atY0), both(atX1, atY0));
    AddLockedLine(pDocument, planeId, at(x1, y0), at(x1, y1), both(atX1, atY0), both(atX1, atY1));
    AddLockedLine(pDocument, planeId, at(x1, y1), at(x0, y1), both(atX1, atY1), both(atX0, atY1));
    AddLockedLine(pDocument, planeId, at(x0, y1), at(x0, y0), both(atX0, atY1), both(atX0, atY0));
}

// The placement type and one coordinate system, at the family's origin.
void SetPlacement(IDocument* pDocument, const wchar_t* placementType) {
    tfam::FamTemplateUtility::AddBuiltInParameterDefination(pDocument, GetParamDef_InstancePlacementTypeBuiltInParamter(),
                                                            placementType);
    tfam::FamTemplateUtility::AddBuiltInParameterDefination(pDocument, GetParamDef_CoordinateSystemBuiltInParameter(),
                                                            CoordinateListText::Format({Coordinate3d()}));
}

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
    const fixtures::ParametricFamily f = fixtures::AddParametricFixture(pDocument);
    // The top's outline on the level, its corners locked to the four planes; placed on a plane.
    AddLockedOutline(pDocument, pLevel->GetElementId(), -600, 600, -300, 300, {f.left}, {f.right}, {f.front}, {f.back});
    SetPlacement(pDocument, L"1");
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

ElementId FamilyParameterDefinitionNamed(IDocument* pDocument, const std::wstring& name) {
    for (const FamilyParameterDefinition* p : pDocument->GetElementsOf<FamilyParameterDefinition>())
        if (p->GetName() == name) return p->GetElementId();
    return ElementId();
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
    // The seat: its sides on "左" and "右", equal about the centre and labelled 宽度; 450 deep.
    IReferencePlane* pCentre = fixtures::AddPlaneAt(pDocument, L"中心(左/右)", Vector3d(1, 0, 0), 0);
    IReferencePlane* pLeft = fixtures::AddPlaneAt(pDocument, L"左", Vector3d(1, 0, 0), -240);
    IReferencePlane* pRight = fixtures::AddPlaneAt(pDocument, L"右", Vector3d(1, 0, 0), 240);
    auto plane = [](const IElement* p) { return tfam::DimensionReference{p->GetElementId(), {}, GNRT_Node}; };
    tfam::FamMultiDistanceDimension::CreateOnReferences(pDocument, {plane(pLeft), plane(pCentre), plane(pRight)})
        ->SetToEQConstraint(true);
    const ElementId width = FamilyParameterDefinitionNamed(pDocument, L"宽度");
    tfam::FamMultiDistanceDimension::CreateOnReferences(pDocument, {plane(pLeft), plane(pRight)}, width);
    AddLockedOutline(pDocument, pLevel->GetElementId(), -240, 240, -225, 225, {pLeft->GetElementId()},
                     {pRight->GetElementId()}, {}, {});
    SetPlacement(pDocument, L"4");
    fixtures::AddView(pDocument, L"三维", L"QDVI_3D", ModelViewKind_3D)->SetViewDirection(Vector3d(-1, 1, -1).Normalized());
    fixtures::AddView(pDocument, L"参照标高", L"QDVI_BaseLevel", ModelViewKind_Plan)->SetWorkLevelId(pLevel->GetElementId());
    op->Commit();
    return pDocument;
}

/*! A window for walls: the window template's planes and parameters, its outline in the wall's
    centre plane between "左" and "右", 1500 high from the sill (the instance's origin). */
IDocument* BuildWindowFamily() {
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(L"window", BuiltInCategoryUniIdentities::BICU_WINDOW);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"创建示例族");
    tfam::FamTemplateUtility::InitWindowFamilyDocument(pDocument, false);
    IReferencePlane* pCentre = fixtures::FindPlane(pDocument, L"中心(前/后)");
    if (!pCentre) pCentre = fixtures::AddPlaneAt(pDocument, L"中心(前/后)", Vector3d(0, 1, 0), 0);
    pCentre->SetDirection(Vector3d(1, 0, 0));
    const ElementId left = fixtures::FindPlane(pDocument, L"左")->GetElementId();
    const ElementId right = fixtures::FindPlane(pDocument, L"右")->GetElementId();
    // The centre plane's local Y runs down (normal Y × direction X = -Z).
    AddLockedOutline(pDocument, pCentre->GetElementId(), -600, 600, 0, -1500, {left}, {right}, {}, {});
    SetPlacement(pDocument, L"2");
    op->Commit();
    return pDocument;
}

/*! A one-type point family of the batch-load folder: a rectangle on its reference level, locked
    to the planes at its sides. */
IDocument* BuildBatchFamily(const wchar_t* name, const wchar_t* type, double halfWidth, double halfDepth) {
    IDocument* pDocument = IDocumentManager::Get()->CreateFamilyDocument(name, BuiltInCategoryUniIdentities::BICU_POINT_FAMILY);
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"创建示例族");
    Level_Deprecated* pLevel = Add<Level_Deprecated>(pDocument, L"参照标高");
    Add<FamilyType>(pDocument, type);
    IReferencePlane* pLeft = fixtures::AddPlaneAt(pDocument, L"左", Vector3d(1, 0, 0), -halfWidth);
    IReferencePlane* pRight = fixtures::AddPlaneAt(pDocument, L"右", Vector3d(1, 0, 0), halfWidth);
    AddLockedOutline(pDocument, pLevel->GetElementId(), -halfWidth, halfWidth, -halfDepth, halfDepth,
                     {pLeft->GetElementId()}, {pRight->GetElementId()}, {}, {});
    SetPlacement(pDocument, L"4");
    fixtures::AddView(pDocument, L"参照标高", L"QDVI_BaseLevel", ModelViewKind_Plan)->SetWorkLevelId(pLevel->GetElementId());
    op->Commit();
    return pDocument;
}

IDocument* BuildStoolFamily() { return BuildBatchFamily(L"stool", L"圆凳", 175, 175); }
IDocument* BuildLampFamily() { return BuildBatchFamily(L"LAMP", L"落地灯", 150, 150); }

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
        {L"window.fmx", BuildWindowFamily, {L"Data/model.xml", L"Config/carvel_version.xml"}},
        {L"batch/stool.fmx", BuildStoolFamily, {L"Data/model.xml", L"Config/carvel_version.xml"}},
        {L"batch/sub/LAMP.FMX", BuildLampFamily, {L"Data/model.xml", L"Config/carvel_version.xml"}},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.file);
        Testing::ResetHostState();
        fixtures::HostFolders folders;
        // The example keeps the version it was written with, whatever the editor's default becomes.
        Testing::SetEditorVersion(L"1.2.0.0");
        IDocument* pDocument = c.build();
        const std::wstring generated = folders / FilePath(c.file).GetFileName();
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

// The batch-load folder's files that are no family packages: one that only has the extension, and
// one whose name holds it before another ending.
TEST(ExampleFamily, TheBatchFolderHoldsTheGeneratorsOtherFiles) {
    struct Case {
        const wchar_t* file;
        const char* bytes;
    };
    const Case cases[] = {
        {L"batch/damaged.fmx", "这不是族文件的包，只是带着族文件扩展名的文本。\n"},
        {L"batch/notes.fmx.txt", "批量载入只取名字以 .fmx 结尾的文件，这个文件不在其中。\n"},
    };
    for (const Case& c : cases) {
        const std::string name = StringUtil::ToString(c.file);
        const std::wstring committed = StringUtil::ToWString(VEXA_SOURCE_DIR) + L"/examples/" + c.file;
        const char* write = std::getenv("VEXA_WRITE_EXAMPLES");
        if (write && std::string(write) == "1") {
            ASSERT_TRUE(FileUtility::CreateDirectories(FilePath(committed).GetDirectoryName())) << name;
            ASSERT_TRUE(FileUtility::WriteFile(committed, c.bytes)) << name;
        }
        std::string committedBytes;
        ASSERT_TRUE(FileUtility::ReadFile(committed, committedBytes)) << name;
        EXPECT_EQ(committedBytes, c.bytes) << name << ": regenerate with VEXA_WRITE_EXAMPLES=1";
    }
}
