// Every registered element kind: its fields survive a save and an open, a clone writes the same
// data, a change rolled back leaves the model data as it was, undo and redo bring both states back.
// The references the kinds list feed the document check and the deletion rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "common/FamilyFixtures.h"
#include "common/HostFolderTest.h"
#include "fam/DisplayFilters.h"
#include "tfam/AnnotationRichText.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/MEPConnector.h"
#include "tfam/Sketch.h"
#include "vexa/Dimension.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;
using fixtures::Add;

namespace {

// Each colour, width and name differs from the others, so a value stored under the wrong field
// changes the written data. The names are not ASCII, which tests the text encoding too.
IGraphicsStyleData NonDefaultStyleData() {
    IGraphicsStyleData data;
    data.SetColor(Color(1, 2, 3, 4));
    data.SetTransparency(0.25);
    data.SetProjectionLineColor(Color(5, 6, 7));
    data.SetProjectionLineWidth(2.5);
    data.SetProjectionLineTypeName(L"虚线");
    data.SetSectionLineColor(Color(8, 9, 10));
    data.SetSectionLineWidth(7);
    data.SetSectionLineTypeName(L"点划线");
    data.SetProjectionFaceHatchColor(Color(11, 12, 13));
    data.SetProjectionFaceHatchPattern(L"斜线");
    data.SetSectionFaceHatchColor(Color(14, 15, 16));
    data.SetSectionFaceHatchPattern(L"交叉线");
    return data;
}

IGraphicsMaterialData TexturedMaterialData() {
    IGraphicsMaterialData data;
    data.SetDiffuse(Color(200, 100, 50));
    data.SetTransparency(0.5);
    data.SetShininess(0.75);
    data.SetDiffuseTextureEnabled(true);
    data.SetDiffuseTextureFile(L"/textures/木纹.png");
    // Offset and scale each have two different components, so swapped axes would show.
    data.SetDiffuseTextureOffset(Vector2d(0.5, 1.5));
    data.SetDiffuseTextureScale(Vector2d(2, 3));
    data.SetDiffuseTextureRotation(0.125);
    return data;
}

class ElementKindsTest : public fixtures::HostFolderTest {};

// Builds a new shape on each call because the caller takes ownership, and the three fills that use
// it each need their own.
OwnerPtr<IGraphicsElementShape> Line() {
    OwnerPtr<IGraphicsElementShape> op = IGraphicsElementShape::Create();
    op->AddChild(IGraphicsLine::Create(Vector3d(1, 2, 3), Vector3d(4, 5, 6)));
    return op;
}

// Each kind is tested in a new document where its element comes first and gets id 1, which the
// test asserts. References set to this id therefore point at an element that exists, the element
// itself.
const ElementId kSelf(1);

// Sets every field a kind has to a value other than its default.
const std::map<std::wstring, void (*)(IElement*)> kFills = {
    {L"ModelView", [](IElement* p) {
         // The cast relies on the map key: Change picks the fill by the element's own kind name,
         // so a fill under the wrong key would cast to the wrong class.
         auto* pView = static_cast<IModelView*>(p);
         pView->SetViewType(L"QDVI_Elevation");
         pView->SetViewKind(ModelViewKind_Elevation);
         pView->SetOrigin(Vector3d(1, 2, 3));
         pView->SetViewDirection(Vector3d(0, 1, 0));
         pView->SetUpDirection(Vector3d(0, 0, 1));
         pView->SetViewBox(Box3d(Vector3d(-1, -2, -3), Vector3d(1, 2, 3)));
         pView->SetViewBoxEnabled(true);
         pView->SetWorkLevelId(kSelf);
         pView->SetViewScale(0.02);
         pView->SetCamera({true, Vector3d(5, 6, 7), 1, 100, -2, 2, -3, 3});
         pView->SetLevelId(kSelf);
         pView->SetViewRange({2300, 1200, 0.5, -400});
         pView->SetReservedElementId(kSelf);
         pView->SetElementVisibleByElementId(ElementId(7), false);
         pView->SetCategoryVisible(BuiltInCategoryUniIdentities::BICU_DOOR, false);
         IGraphicsStyleOverrideItems flags;
         // Two flags are set and the rest left alone, while the style data has all its fields
         // filled, so the flags must be stored apart from the values.
         flags.SetProjectionLineWidthOverridden(true);
         flags.SetSectionFaceHatchPatternOverridden(true);
         pView->SetCategoryGraphicsStyleOverride(BuiltInCategoryUniIdentities::BICU_WINDOW, flags, NonDefaultStyleData());
         // A named variable is needed because the setter takes a pointer, and the result of a call
         // has no address to pass.
         const IGraphicsMaterialData material = TexturedMaterialData();
         pView->SetCategoryGraphicsMaterialOverride(BuiltInCategoryUniIdentities::BICU_WALL, &material);
     }},
    {L"DrawingViewport", [](IElement* p) { static_cast<IDrawingViewport*>(p)->SetModelViewId(kSelf); }},
    {L"DrawingLayout", [](IElement* p) { static_cast<IDrawingLayout*>(p)->AddViewport(kSelf); }},
    {L"Level", [](IElement* p) { static_cast<Level_Deprecated*>(p)->SetLevelHeight(3000.125); }},
    {L"ReferencePlane", [](IElement* p) {
         auto* pPlane = static_cast<IReferencePlane*>(p);
         // These decimals have no exact binary form, so reading the text must give back numbers
         // that are written the same way again.
         pPlane->SetOrigin(Vector3d(0.1, 0.2, 0.3));
         pPlane->SetNormal(Vector3d(1, 0, 0));
         pPlane->SetDirection(Vector3d(0, 0, 1));
     }},
    {L"FamilyParameter", [](IElement* p) {
         auto* pParameter = static_cast<FamilyParameterDefinition*>(p);
         pParameter->SetParameterKind(FamilyParameterKind_Length);
         pParameter->SetValueText(L"600");
         pParameter->SetParameterUid(UniIdentity(GuidUtils::FromName(L"深度"), L""));
         pParameter->SetIsInstance(true);
         pParameter->SetIsUserVisible(false);
         pParameter->SetParameterProcessType(3);
         pParameter->SetFamilyId(kSelf);
         pParameter->StoreFormula(L"宽度 / 2");
         pParameter->SetIsDeterminedByFormula(true);
     }},
    {L"InstanceType", [](IElement* p) {
         auto* pType = static_cast<InstanceType*>(p);
         pType->SetFamilyId(kSelf);
         pType->SetFamilyTypeId(kSelf);
         pType->SetValueTexts({{UniIdentity(GuidUtils::FromName(L"深度"), L""), L"300.25"}});
     }},
    {L"FamilyType", [](IElement* p) {
         auto* pType = static_cast<FamilyType*>(p);
         pType->SetFamilyParameter(L"宽度", L"600");
         pType->SetFamilyId(kSelf);
     }},
    {L"FamilyConfig", [](IElement* p) {
         auto* pFamily = static_cast<FamilyConfigElement*>(p);
         pFamily->SetFamilyFilePath(L"/a/椅子.fmx");
         // The value is itself XML with a declaration, and its bare ampersand makes it malformed.
         // It has to be stored as plain text, with its markup kept from mixing with the document's
         // own.
         pFamily->SetModelData("<?xml version=\"1.0\"?>\n<ModelData family=\"true\">&<Element/></ModelData>\n");
     }},
    {L"Instance", [](IElement* p) {
         auto* pInstance = static_cast<IInstance*>(p);
         // A shifted origin and turned axes, so a position or direction that was dropped would not
         // pass for the default.
         pInstance->SetCoordinateSystem(Coordinate3d(Vector3d(1.5, -2, 3), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)));
         pInstance->SetHostElementId(kSelf);
         pInstance->SetInstanceValueText(GetParamDef_WindowSillHeightBuiltInParameter(), L"900.5");
     }},
    {L"ImportCAD", [](IElement* p) {
         auto* pCad = static_cast<ImportCADElement*>(p);
         pCad->SetCoordinateSystem(Coordinate3d(Vector3d(1.5, -2, 3), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)));
         // The angle brackets in the second name must be escaped when written, or they would read
         // back as markup.
         pCad->SetLayerNames({L"0", L"墙 <线>"});
     }},
    {L"FamDimensionDrawing", [](IElement* p) { static_cast<FamDimensionDrawing*>(p)->SetDimensionId(kSelf); }},
    {L"SubCategory", [](IElement* p) {
         static_cast<SubCategoryElement*>(p)->SetCategory(ImportCADElement::GetLayerCategoryUid(L"A.cad", L"0"),
                                                          L"A.cad;0", BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT);
     }},
    {L"FamilySettings", [](IElement* p) {
         static_cast<FamilyDocumentSettings*>(p)->SetFamilyCategory(BuiltInCategoryUniIdentities::BICU_DOOR);
     }},
    {L"GenericElement", [](IElement* p) {
         auto* pElement = static_cast<IGenericElement*>(p);
         pElement->SetGraphics(Line());
         // One entry has an empty list and the other four numbers, a zero and negatives among
         // them, so both shapes of entry must be stored.
         pElement->SetFillPattern(IHatchPattern(L"交叉线", {{0, 3, {}}, {1.5, 3, {2, -1, 0, -1}}}));
     }},
    {L"LinkElementProxy", [](IElement* p) {
         auto* pProxy = static_cast<ILinkElementProxy*>(p);
         pProxy->SetLinkDocumentElementId(kSelf);
         pProxy->SetGraphics(Line());
     }},
    {L"LinkDocument", [](IElement* p) {
         auto* pLink = static_cast<ILinkDocumentElement*>(p);
         pLink->SetLinkedFilePath(L"/a/b.fmx");
         pLink->AddMemberElementId(kSelf);
         pLink->SetGraphics(Line());
     }},
    {L"GraphicsStyle", [](IElement* p) {
         auto* pStyle = static_cast<IGraphicsStyle*>(p);
         pStyle->SetGraphicsStyleData(NonDefaultStyleData());
         pStyle->SetTargetCategoryUid(BuiltInCategoryUniIdentities::BICU_DOOR);
     }},
    {L"GraphicsMaterial", [](IElement* p) { static_cast<IGraphicsMaterial*>(p)->SetOwnData(TexturedMaterialData()); }},
    {L"LineType", [](IElement* p) {
         static_cast<ILineTypeNew*>(p)->SetLineTypeData(ILineTypeData(L"点划线", L"长划 点", {6, -2, 0, -2}));
     }},
    {L"GraphicsSettings", [](IElement* p) {
         static_cast<GraphicsSettingsElement*>(p)->SetStyleId(BuiltInCategoryUniIdentities::BICU_DOOR, L"门板", kSelf);
     }},
    {L"FamDocumentDisplayFilter", [](IElement* p) {
         static_cast<fam::VexaFamDocumentDisplayFilter*>(p)->AddCategory(BuiltInCategoryUniIdentities::BICU_DOOR);
     }},
    {L"FamModelViewDisplayFilterWithinRange", [](IElement*) {}},
    {L"PureGraphicsElement", [](IElement* p) {
         auto* pElement = static_cast<IPureGraphicsElement*>(p);
         pElement->SetViewId(kSelf);
         OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create(6);
         // A third has no finite decimal form, so the written text is a rounded one that must read
         // back to the same output.
         opShape->AddChild(IGraphicsLine::Create(Vector3d(0, 0, 0), Vector3d(1.0 / 3, 2, 0)));
         // The element takes over the shape, so the owning pointer is moved and opShape must not
         // be used after this line.
         pElement->SetShape(std::move(opShape));
     }},
    {L"RichTextStyle", [](IElement*) {}},
    {L"AnnotationRichText", [](IElement* p) {
         auto* pText = static_cast<tfam::IAnnotationRichText*>(p);
         pText->SetModelViewId(kSelf);
         // In memory each double backslash is a single one, so the text carries formatting codes,
         // a space and a non-ASCII character that must be kept as they are.
         pText->SetContent(L"\\W700;粗 bold\\Pnext");
         pText->SetSelectionText(L"粗");
         pText->SetWidth(20);
         pText->SetHeight(8);
         pText->SetAreaWidth(30);
         // Four different margins, so two sides stored in each other's place would show.
         pText->SetMargins({1, 2, 3, 4});
         pText->SetFrameVisible(true);
         pText->SetPositioningTypes(1, 1);
         pText->SetPosition(Vector3d(1, 2, 3));
         pText->SetFontNames(L"Times New Roman", L"黑体");
         pText->SetBold(true);
         pText->SetItalic(true);
         pText->SetUnderline(true);
         pText->SetHorizontalAlignment(2);
         pText->SetVerticalAlignment(1);
         pText->SetRowDistance(1.5);
         pText->SetFit(true);
         pText->SetTextHeight(5);
         pText->SetWidthFactor(0.75);
         pText->SetGlyphValue(3);
         pText->SetGraphicsStyleId(kSelf);
     }},
    {L"FamilyManager", [](IElement* p) { static_cast<tfam::FamFamilyManager*>(p)->SetScale(2.5); }},
    {L"ModelLine", [](IElement* p) {
         // The curve is stored with the id it belongs to, here the element's own, and an arc with
         // its flag on. ReferenceLine below covers the straight curve.
         static_cast<IModelLine*>(p)->SetCurve(ElementCurve(kSelf, IArc2d::Create(Vector2d(1, 2), 2.5, 0.25, 3, true)));
     }},
    {L"ReferenceLine", [](IElement* p) {
         auto* pLine = static_cast<ReferenceLine*>(p);
         pLine->SetCurve(ElementCurve(kSelf, ILine2d::Create(Vector2d(0, 0), Vector2d(0.1, 0.7))));
         pLine->SetProjectReferenceType(RLPT_Reference);
     }},
    {L"WorkPlane", [](IElement* p) {
         auto* pPlane = static_cast<WorkPlane*>(p);
         pPlane->SetCoordinate(Coordinate3d(Vector3d(1, 2, 3), Vector3d(0, 1, 0), Vector3d(0, 0, 1)));
         pPlane->SetReferencePlaneId(kSelf);
         pPlane->SetWorkPlaneName(L"参照平面 : 左");
     }},
    // Constraints are made only by their utilities, from elements that exist.
    {L"FamConstraint", [](IElement*) {}},
    // A distance ratio keeps a label only, which needs a parameter that exists.
    {L"FamDistanceRatioConstraint", [](IElement*) {}},
    // Dimensions: references and placement; labels and locks need elements that exist.
    {L"FamDistanceConstraint", [](IElement* p) {
         auto* pDimension = static_cast<tfam::FamDistanceConstraint*>(p);
         // This reference has a node id in its path, while the one in FamMultiDistanceDimension
         // has an empty path, so both forms are saved.
         pDimension->AddReference({kSelf, {GraphicsNodeId(2)}, GNRT_StartPoint});
         pDimension->SetPosition(Vector3d(1, 2, 3));
     }},
    {L"FamMultiDistanceDimension", [](IElement* p) {
         auto* pDimension = static_cast<tfam::FamMultiDistanceDimension*>(p);
         pDimension->AddReference({kSelf, {}, GNRT_Node});
         pDimension->AddConstraintObj(kSelf);
         pDimension->SetToEQConstraint(true);
     }},
    {L"FamAngleConstraint", [](IElement* p) { static_cast<tfam::FamAngleConstraint*>(p)->SetPlaneNormalSign(-1); }},
    {L"FamRadiusConstraint", [](IElement* p) { static_cast<tfam::FamRadiusConstraint*>(p)->SetPosition(Vector3d(0, 1, 0)); }},
    {L"FamDiameterConstraint", [](IElement* p) { static_cast<tfam::FamDiameterConstraint*>(p)->SetPosition(Vector3d(0, 2, 0)); }},
    {L"FamSketchPlane", [](IElement* p) {
         auto* pPlane = static_cast<tfam::FamSketchPlane*>(p);
         pPlane->SetPlane(Coordinate3d(Vector3d(0, 0, 2100.5), Vector3d(0, 1, 0), Vector3d(-1, 0, 0)));
         pPlane->SetOwnerFormId(kSelf);
         pPlane->SetSketchId(kSelf);
     }},
    {L"FamSketch", [](IElement* p) {
         auto* pSketch = static_cast<tfam::FamSketch*>(p);
         pSketch->SetOwnerFormId(kSelf);
         // Switched off, because a field left at its default would not show whether it was stored.
         // The path below does the same.
         pSketch->SetSwitchedOn(false);
     }},
    // Sketch curves are made only on a sketch that exists.
    {L"Fam2DSketchLine", [](IElement*) {}},
    {L"Fam2DSketchArc", [](IElement*) {}},
    // A form on no sketch has no body, but its own fields save and restore.
    {L"FamExtrusion",
     [](IElement* p) {
         auto* pForm = p->QueryObject<tfam::FamExtrusion>();
         pForm->SetIsSubstraction(true);
         pForm->SetStartOffset(-12.5);
         // The double that 0.1 + 0.2 gives, one step away from 0.3. It takes 17 significant digits
         // to write it in full.
         pForm->SetEndOffset(0.30000000000000004);
     }},
    {L"FamBlend",
     [](IElement* p) {
         auto* pForm = p->QueryObject<tfam::FamBlend>();
         pForm->SetStartOffset(-1.5);
         // So small that writing a fixed number of decimals would turn it into zero; it needs an
         // exponent.
         pForm->SetEndOffset(1e-17);
         // The two index lists differ in length and one holds a negative number, so neither can
         // stand in for the other.
         pForm->SetBottomVertexIndexPairArrayFromRevit({0, 1, 2, -3});
         pForm->SetTopVertexIndexPairArrayFromRevit({3, 2});
         pForm->SetUseVertexConnectionMapFromRevit(true);
     }},
    {L"FamRevolution",
     [](IElement* p) {
         auto* pForm = p->QueryObject<tfam::FamRevolution>();
         pForm->SetStartAngle(0.1);
         pForm->SetEndAngle(3.141592653589793);
     }},
    // Made only of forms that exist.
    {L"FamCombinationForm", [](IElement* p) { p->QueryObject<tfam::FamForm>()->SetIsSubstraction(true); }},
    {L"FamSweep", [](IElement* p) { p->QueryObject<tfam::FamSweep>()->SetIsEditingSweep(true); }},
    {L"FamSweptLoft", [](IElement* p) { p->QueryObject<tfam::FamSweptLoft>()->SetIsEditingSweptLoft(true); }},
    {L"Fam2DSketchEllipse", [](IElement*) {}},
    {L"Fam2DSketchNurbs", [](IElement*) {}},
    {L"FamPath3d", [](IElement* p) {
         auto* pPath = static_cast<tfam::FamPath3d*>(p);
         pPath->SetOwnerFormId(kSelf);
         pPath->SetSwitchedOn(false);
     }},
    // Path curves are made only in a path that exists.
    {L"Fam3DSketchLine", [](IElement*) {}},
    {L"Fam3DSketchArc", [](IElement*) {}},
    {L"DrawingLine", [](IElement* p) { p->QueryObject<IDrawingLine>()->SetFlags(true, true); }},
    // Connectors are made only on a face that exists; their own fields save and restore.
    {L"ElectricalConnector", [](IElement* p) { static_cast<tfam::ElectricalConnector*>(p)->SetConnectionAngle(0.1); }},
    {L"CableTrayConnector", [](IElement* p) { static_cast<tfam::CableTrayConnector*>(p)->SetWidth(0.30000000000000004); }},
    {L"ConduitConnector", [](IElement* p) { static_cast<tfam::ConduitConnector*>(p)->SetShowRadius(false); }},
    {L"VentilatingPipeConnector",
     [](IElement* p) {
         auto* pConnector = static_cast<tfam::VentilatingPipeConnector*>(p);
         pConnector->SetShapType(tfam::ConnectorShapType::Ellipse);
         pConnector->SetSystemType(tfam::VentilatingSystemType::OtherAir);
     }},
    {L"WaterPipeConnector", [](IElement* p) { static_cast<tfam::WaterPipeConnector*>(p)->SetRadius(12.5); }},
};

// Fills the element and changes what every element has: its name and category.
void Change(IElement* p) {
    // A kind without a fill makes at() throw, so the test first asserts that there is one. Kinds
    // with an empty fill still change, through the name and category set below.
    kFills.at(p->GetKindName())(p);
    // Angle brackets, an ampersand and quotes all have a meaning in XML, so the name tests
    // escaping for every kind.
    p->SetName(L"改过的 <名> & \"引号\"");
    p->SetCategoryUid(BuiltInCategoryUniIdentities::BICU_GENERIC_MODEL);
}

// The lines of the document check.
std::vector<std::wstring> Problems(IDocument* pDocument) {
    std::wstring message;
    DocValidationUtils::ValidateDocStatus(pDocument, message);
    std::vector<std::wstring> lines;
    // Splits at line breaks: "a\nb" gives a and b, and an empty message gives no lines at all. A
    // break at the very end would add an empty last line, since start may equal the size once.
    for (size_t start = 0; !message.empty() && start <= message.size();) {
        const size_t end = std::min(message.find(L'\n', start), message.size());
        lines.push_back(message.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool InTransaction(IDocument* pDocument, bool commit, const std::function<void()>& work) {
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"kind");
    // Without a transaction the work is not run, so a failed Create cannot leave half a change
    // behind.
    if (!op) return false;
    work();
    // True means that the chosen ending succeeded, so a caller can assert a rollback the same way
    // as a commit.
    return commit ? op->Commit() : op->Rollback();
}

TEST_F(ElementKindsTest, EveryKindSavesClonesRollsBackUndoesAndRedoes) {
    const std::vector<std::wstring> kinds = ElementKindRegistry::GetKinds();
    // Together with the lookup below this works both ways: each registered kind needs a case, and
    // a case for a kind no longer registered makes the map the larger of the two.
    ASSERT_GE(kinds.size(), kFills.size());
    for (const std::wstring& kind : kinds) {
        const std::string name = StringUtil::ToString(kind);
        ASSERT_TRUE(kFills.count(kind)) << name << ": a registered kind without a case here";
        // A new document for each kind, so that the element gets id 1 and no earlier kind shows in
        // the model data.
        IDocument* pDocument = IDocumentManager::Get()->CreateDocument(L"kinds");
        IElement* pElement = nullptr;
        ASSERT_TRUE(InTransaction(pDocument, true, [&] { pElement = pDocument->AddElement(ElementKindRegistry::Create(kind)); }));
        ASSERT_NE(pElement, nullptr) << name;
        ASSERT_EQ(pElement->GetElementId(), kSelf) << name;
        // Taken after the addition is committed, so it holds the element with its default fields.
        // The rollback and the undo below must both return to this text.
        const std::string before = pDocument->GetModelDataXml();

        ASSERT_TRUE(InTransaction(pDocument, false, [&] { Change(pElement); })) << name;
        EXPECT_EQ(pDocument->GetModelDataXml(), before) << name << ": a rolled back change stays";

        // The same pointer is used after the rollback, so the rollback must restore the element in
        // place and not replace it.
        ASSERT_TRUE(InTransaction(pDocument, true, [&] { Change(pElement); })) << name;
        const std::string after = pDocument->GetModelDataXml();
        // Guards the comparisons that follow: if the change wrote nothing, undo and redo would
        // match without doing anything.
        EXPECT_NE(after, before) << name;

        // A clone in a document of its own writes the same data.
        IDocument* pCopies = IDocumentManager::Get()->CreateDocument(L"copies");
        // The clone is the first element in its document too, so it can take the same id, and its
        // references to id 1 are written just like the original's.
        ASSERT_TRUE(InTransaction(pCopies, true, [&] { pCopies->AddElement(pElement->Clone()); }));
        EXPECT_EQ(pCopies->GetModelDataXml(), after) << name << ": the clone differs";

        // What is saved reads back the same.
        bool written = false;
        DocumentSaveResult result;
        const std::wstring path = Path(kind + L".fmx");
        // The copy is what gets saved, so the file also shows that the clone's fields can be
        // stored. It is closed before the same path is opened.
        ASSERT_TRUE(pCopies->SaveAs(path, written, result)) << name;
        IDocumentManager::Get()->CloseDocument(pCopies);
        DocumentOpenError error;
        IDocument* pOpened = IDocumentManager::Get()->OpenDocument(path, DocumentLoadOptions(), error, nullptr);
        ASSERT_NE(pOpened, nullptr) << name << ": error " << error.errorCode;
        // Compares the text written from the reopened document, so a field lost in either writing
        // or reading shows as a difference.
        EXPECT_EQ(pOpened->GetModelDataXml(), after) << name << ": the fields did not read back";
        IDocumentManager::Get()->CloseDocument(pOpened);

        // The last commit was the change, and the rolled back attempt must not count as a step.
        // One undo therefore gives the default fields back and leaves the element in place.
        ASSERT_TRUE(pDocument->Undo()) << name;
        EXPECT_EQ(pDocument->GetModelDataXml(), before) << name << ": undo";
        ASSERT_TRUE(pDocument->Redo()) << name;
        EXPECT_EQ(pDocument->GetModelDataXml(), after) << name << ": redo";
        IDocumentManager::Get()->CloseDocument(pDocument);
    }
}

// The document check lists each reference to a missing element, in the kind's words; the
// referring ids follow changes, undo and redo.
TEST_F(ElementKindsTest, ReferencesFeedTheCheckAndTheDeletionRules) {
    fixtures::SampleFamily f = fixtures::CreateSampleFamily(L"refs");
    IDocument* pDocument = f.pDocument;
    IDrawingViewport* pViewport = nullptr;
    ASSERT_TRUE(InTransaction(pDocument, true, [&] {
        pViewport = Add<IDrawingViewport>(pDocument, L"视口 1");
        pViewport->SetModelViewId(f.front);
    }));
    // The id is kept because the viewport is deleted and brought back below, after which the old
    // pointer may no longer be the element.
    const ElementId viewport = pViewport->GetElementId();
    // The plan view refers to the level as its work level, and the viewport to the front view it
    // shows, so each target lists one referring id.
    EXPECT_EQ(pDocument->GetReferringIds(f.level), std::vector<ElementId>({f.plan}));
    EXPECT_EQ(pDocument->GetReferringIds(f.front), std::vector<ElementId>({viewport}));

    struct Case {
        const char* name;
        // False for the first case, which changes nothing, and for the undo cases, which act on
        // transactions already committed and so must not run inside a new one.
        bool inTransaction;
        // A std::function and not a plain pointer, because the changes capture the document and
        // the ids by reference.
        std::function<void()> change;
        bool frontDeletable;
        // The complete list in order, so an extra line fails as well as a missing one. An empty
        // list means that the check finds nothing.
        std::vector<std::wstring> problems;
    };
    // CanBeDeleted needs somewhere to put its explanation. The text is not compared, just the
    // answer.
    std::wstring reason;
    // The cases build on each other. Once the viewport shows the 3D view, the front view stays
    // deletable to the end. Deleting the level leaves the plan with a missing one, and deleting
    // the 3D view adds the viewport's line after it. These are two transactions, so the last case
    // undoes twice to clear both.
    const Case cases[] = {
        {"a view a layout shows", false, [] {}, false, {}},
        {"its viewport deleted", true, [&] { pDocument->DeleteElement(viewport); }, true, {}},
        {"the viewport back by undo", false, [&] { pDocument->Undo(); }, false, {}},
        {"the viewport moved to the 3D view", true, [&] {
             // Looks the viewport up again by id and asks for it for modification, inside the
             // transaction that InTransaction opens, so the new reference replaces the old one in
             // the list of referring ids.
             static_cast<IDrawingViewport*>(pDocument->GetElementForModify(viewport))->SetModelViewId(f.view3d);
         }, true, {}},
        {"the plan's level deleted", true, [&] { pDocument->DeleteElement(f.level); }, true,
         {L"视图“参照标高”的工作标高不存在。"}},
        {"the 3D view deleted", true, [&] { pDocument->DeleteElement(f.view3d); }, true,
         {L"视图“参照标高”的工作标高不存在。", L"视口“视口 1”的视图不存在。"}},
        {"both back by undo", false, [&] { pDocument->Undo(); pDocument->Undo(); }, true, {}},
    };
    for (const Case& c : cases) {
        if (c.inTransaction) {
            ASSERT_TRUE(InTransaction(pDocument, true, c.change)) << c.name;
        } else {
            c.change();
        }
        // No case deletes the front view itself, so the lookup finds it each time. The answer
        // turns on whether a viewport still shows it.
        EXPECT_EQ(pDocument->GetElement(f.front)->CanBeDeleted(reason), c.frontDeletable) << c.name;
        EXPECT_EQ(Problems(pDocument), c.problems) << c.name;
    }
}

}  // namespace
