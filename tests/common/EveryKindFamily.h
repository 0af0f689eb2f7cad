// A family holding an element of every kind the host stores, each with its fields away from
// their defaults, among them doubles that need all 17 digits.
#pragma once

#include "common/FamilyFixtures.h"
#include "fam/DisplayFilters.h"
#include "tfam/AnnotationRichText.h"
#include "tfam/AnnotationTextInteraction.h"
#include "vexa/GraphicsElements.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/Form.h"
#include "tfam/MEPConnector.h"
#include "tfam/Sketch.h"
#include "tfam/FamilyManager.h"
#include "vexa/Curve3d.h"
#include "vexa/Dimension.h"
#include "vexa/GraphicsElements.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/GraphicsMaterial.h"
#include "vexa/GraphicsSettingsElement.h"
#include "vexa/Instance.h"
#include "vexa/ReferenceElements.h"
#include "vexa/ZmModelViewUtil.h"

namespace fixtures {

// Builds one shape tree from fixed coordinates alone and hands it to the caller as an owning
// pointer. It reads no document, so two calls give two separate trees with equal contents;
// CreateEveryKindFamily calls it afresh for the generic element, the link and the proxy because
// SetGraphics takes the tree over.
inline vexa::OwnerPtr<vexa::IGraphicsElementShape> EveryGraphicsPiece() {
    using namespace vexa;
    OwnerPtr<IGraphicsElementShape> opShape = IGraphicsElementShape::Create();
    // 0.30000000000000004 is the double right after 0.3. Written with 16 significant digits it
    // reads back as 0.3, so this end point shows whether a store keeps 17.
    opShape->AddChild(IGraphicsLine::Create(Vector3d(0, 0, 0), Vector3d(0.1, 0.2, 0.30000000000000004)));
    // Both the curve and the edge are made from this one line. They get a raw pointer while opLine
    // keeps the ownership, so the line has to live until both calls are done.
    OwnerPtr<ILine3d> opLine = ILine3d::Create(Vector3d(1, 2, 3), Vector3d(4, 5, 6));
    opShape->AddChild(IGraphicsCurve3d::Create(opLine.get()));
    opShape->AddChild(IGraphicsBRepEdge::Create(opLine.get()));
    // The sweep is about two thirds of pi, 120 degrees in radians.
    opShape->AddChild(NewOwnerPtr<IGraphicsArc>(Vector3d(0, 0, 0), Vector3d(0, 0, 1), Vector3d(1, 0, 0), 2.0943951023931957));
    opShape->AddChild(IGraphicsBRepFace::CreatePlanar(Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(0, 1, 0)));
    opShape->AddChild(
        IGraphicsBRepFace::CreateCylindrical(Vector3d(0, 0, 0), Vector3d(0, 0, 1), Vector3d(1, 0, 0), 0.7071067811865476, 12.5));
    // The text mixes Chinese characters with <, &, > and double quotes, which an XML writer has to
    // escape and a reader has to turn back.
    OwnerPtr<IGraphicsText> opText = IGraphicsText::Create(Vector3d(-1, -2, -3), L"文字 <&> \"x\"", 2.5);
    // The style is a bare number, as there is no document here to look one up in. It has to be set
    // before the move below, which leaves opText without its text node.
    opText->SetGraphicsStyleId(ElementId(2));
    opShape->AddChild(std::move(opText));
    // A group inside the shape makes the tree two levels deep, so code that walks only the direct
    // children misses the line in it. Its x runs from 1e-300 to 1e300, both within a double but
    // far outside a float.
    OwnerPtr<IGraphicsNodeGroup> opGroup = IGraphicsNodeGroup::Create();
    opGroup->AddChild(IGraphicsLine::Create(Vector3d(1e-300, 0, 0), Vector3d(1e300, 0, 0)));
    opShape->AddChild(std::move(opGroup));
    return opShape;
}

// Starts from the sample family and adds to it within a single transaction, committed at the end.
// Elements refer to each other by id, so one that is referred to is made first. The document comes
// back open and unsaved by this function; closing it is left to the caller, unlike SaveBoxFamily,
// which closes its own.
inline vexa::IDocument* CreateEveryKindFamily(const std::wstring& name) {
    using namespace vexa;
    SampleFamily f = CreateSampleFamily(name);
    IDocument* pDocument = f.pDocument;
    OwnerPtr<IUserTransaction> op = IUserTransaction::Create(pDocument, L"every kind");
    // GetElement gives a general element and static_cast checks nothing at run time, so f.view3d
    // must really be the id of a model view. The same holds for the plan, level and plane casts
    // below.
    auto* pView = static_cast<IModelView*>(pDocument->GetElement(f.view3d));
    pView->SetViewBox(Box3d(Vector3d(-0.1, 1e-17, 2), Vector3d(1.0 / 3, 1e300, 3)));
    pView->SetViewBoxEnabled(true);
    // -0.30000000000000004 and 0.3 differ in size by the last bit only. Rounding to 16 digits
    // would make the two symmetric.
    pView->SetCamera({true, Vector3d(1.5, -2.25, 7), 0.1, 1000, -0.30000000000000004, 0.3, -0.2, 0.2});
    pView->SetOrigin(Vector3d(0.1, 0.2, 0.3));
    pView->SetWorkLevelId(f.level);
    pView->SetElementVisibleByElementId(f.plane, false);
    pView->SetReservedElementId(f.type);
    pView->AddElementVisibilityFilter(NewOwnerPtr<fam::VexaFamModelViewDisplayFilterWithinRange>());
    auto* pPlan = static_cast<IModelView*>(pDocument->GetElement(f.plan));
    pPlan->SetLevelId(f.level);
    pPlan->SetViewRange({2300, 1200, 0, -0.1});
    // This is the smallest positive double, a subnormal. A reader that flushes subnormals to zero
    // or reports them as underflow loses the height.
    static_cast<Level_Deprecated*>(pDocument->GetElement(f.level))->SetLevelHeight(4.9406564584124654e-324);
    auto* pPlane = static_cast<IReferencePlane*>(pDocument->GetElement(f.plane));
    // Three hard cases in one point: a number with 17 significant digits, a negative zero, and the
    // largest finite double. Negative zero compares equal to 0, so a test that its sign is kept
    // has to look at the sign bit or the written text.
    pPlane->SetOrigin(Vector3d(123456789.12345679, -0.0, 1.7976931348623157e308));
    // Three equal parts of about 1/√3 give a vector of unit length up to rounding, since 3 x
    // 0.57735² is about 1.
    pPlane->SetNormal(Vector3d(0.57735026918962584, 0.57735026918962584, 0.57735026918962584));

    auto* pLayout = Add<IDrawingLayout>(pDocument, L"A1");
    auto* pViewport = Add<IDrawingViewport>(pDocument, L"视口");
    // The viewport points to the plan view and the layout points to the viewport, both by id, so
    // the chain runs layout, viewport, view.
    pViewport->SetModelViewId(f.plan);
    pLayout->AddViewport(pViewport->GetElementId());
    auto* pChair = Add<FamilyConfigElement>(pDocument, L"椅子");
    pChair->SetFamilyFilePath(L"/families/椅子.fmx");
    auto* pSeat = Add<FamilyParameterDefinition>(pDocument, L"座高");
    pSeat->SetParameterKind(FamilyParameterKind_Length);
    pSeat->SetValueText(L"450");
    pSeat->SetFamilyId(pChair->GetElementId());
    // The uid is derived from the parameter name. It has to be in place before SetValueTexts
    // below, which reads it back from pSeat as the key of the value.
    pSeat->SetParameterUid(UniIdentity(GuidUtils::FromName(L"座高"), L""));
    pChair->AddFamilyType(L"餐椅", {{L"座高", L"450"}});
    // The type is found by the name given to AddFamilyType just above, so the two strings must
    // stay the same and the order too. The placed instance further down uses this name as well.
    InstanceType* pInstanceType = pChair->GetInstanceTypeByName(L"餐椅");
    pInstanceType->AddBinding(pSeat->GetParameterDefinitionId(), pSeat->GetParameterDefinitionId(), ElementId(), false);
    // The text 460.5 differs from the 450 given to the parameter and to the family type, so it
    // shows which of the values was read.
    pInstanceType->SetValueTexts({{pSeat->GetParameterUid(), L"460.5"}});
    pChair->SetModelData("<?xml version=\"1.0\"?>\n<ModelData family=\"true\" />\n");
    IInstance* pPlaced = CreateInstanceUtility::CreateInstanceByOnePoint(
        pDocument, f.level, Coordinate3d(), Vector3d(0.1, 1e-300, -2.5e7), pChair->GetElementId(), L"餐椅",
        ElementId::InvalidID, 0.3, true, 0, true, true);
    pPlaced->SetInstanceValueText(GetParamDef_WindowSillHeightBuiltInParameter(), L"900.25");
    auto* pCad = Add<ImportCADElement>(pDocument, L"底图");
    pCad->SetInstanceTypeId(pInstanceType->GetElementId());
    pCad->SetLayerNames({L"0", L"墙 线"});
    // The category uid is made from the drawing name and a layer name. "墙 线" is one of the two
    // layers set on the import above, and its space has to survive both in the layer list and in
    // the category name.
    SubCategoryElement::GetOrCreate(pDocument, ImportCADElement::GetLayerCategoryUid(L"底图.dwg", L"墙 线"),
                                    L"底图.dwg;墙 线", BuiltInCategoryUniIdentities::BICU_IMPORTED_CAD_OBJECT);
    Add<IGenericElement>(pDocument, L"graphics")->SetGraphics(EveryGraphicsPiece());
    auto* pLink = Add<ILinkDocumentElement>(pDocument, L"link");
    pLink->SetLinkedFilePath(L"/links/楼.fmx");
    pLink->AddMemberElementId(f.level);
    pLink->SetGraphics(EveryGraphicsPiece());
    auto* pProxy = Add<ILinkElementProxy>(pDocument, L"proxy");
    // The proxy holds the id of the link, so the link has to exist first.
    pProxy->SetLinkDocumentElementId(pLink->GetElementId());
    pProxy->SetGraphics(EveryGraphicsPiece());
    IDrawingLine::Create(pDocument, Vector3d(0.1, 0.2, 0), Vector3d(0.7, 0.2, 0), true, false);
    auto* pStyle = Add<IGraphicsStyle>(pDocument, L"style");
    IGraphicsStyleData styleData;
    styleData.SetProjectionLineWidth(2.5);
    styleData.SetSectionFaceHatchPattern(L"斜线");
    // The data object is filled before it is passed on. The style's id is used again by the
    // settings element below, which ties it to the wall category under the name "剖面".
    pStyle->SetGraphicsStyleData(styleData);
    pStyle->SetTargetCategoryUid(BuiltInCategoryUniIdentities::BICU_WALL);
    auto* pInstance = Add<IGraphicsMaterial>(pDocument, L"木材");
    IGraphicsMaterialData wood;
    wood.SetDiffuseTextureEnabled(true);
    wood.SetDiffuseTextureFile(L"/textures/木纹.png");
    pInstance->SetOwnData(wood);
    auto* pWallMaterial = Add<IGraphicsMaterial>(pDocument, L"墙材质");
    pWallMaterial->SetTargetCategoryUid(BuiltInCategoryUniIdentities::BICU_WALL);
    // Two materials take part: pInstance carries the texture data, while pWallMaterial carries the
    // wall category and refers to the first by id.
    pWallMaterial->BindMaterialInstance(pInstance->GetElementId());
    // The pattern holds a positive and a negative number, so a store that drops signs would be
    // noticed.
    Add<ILineTypeNew>(pDocument, L"虚线")->SetLineTypeData(ILineTypeData(L"虚线", L"划 间隔", {3, -1.5}));
    Add<GraphicsSettingsElement>(pDocument, L"settings")
        ->SetStyleId(BuiltInCategoryUniIdentities::BICU_WALL, L"剖面", pStyle->GetElementId());
    OwnerPtr<fam::VexaFamDocumentDisplayFilter> opFilter = NewOwnerPtr<fam::VexaFamDocumentDisplayFilter>();
    opFilter->AddCategory(BuiltInCategoryUniIdentities::BICU_DOOR);
    opFilter->AddCategory(UniIdentity(GuidUtils::FromName(L"a category of no name"), L""));
    // Both categories are added before the move, because the manager owns the filter afterwards
    // and opFilter can no longer be used.
    pDocument->GetElementVisibilityFilterManager()->AddElementVisibilityFilter(std::move(opFilter));
    tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);

    // The radius of a third comes back in the radius and diameter constraints further down, which
    // measure this arc; change them together.
    auto* pOnPlane = IModelLine::Create(pDocument, f.plane,
                                        IArc2d::Create(Vector2d(0.1, -0.2), 1.0 / 3, 0.7853981633974483, 4, false), 0);
    auto* pFree = IModelLine::Create(
        pDocument,
        IEllipse3d::Create(Vector3d(1, 2, 3), Vector3d(0, 0, 1), Vector3d(1, 1, 0), 2.5, 0.1, 0, 1.5707963267948966, true),
        0);
    auto* pReference = ReferenceLine::Create(pDocument, f.plane, ILine2d::Create(Vector2d(0, 0), Vector2d(1e-3, 7)));
    // The line is drawn on f.plane but locked to f.level, so the two ids can be told apart when
    // read back.
    pReference->LockToPlane(f.level);
    pReference->SetProjectReferenceType(RLPT_Reference);
    ZmModelViewUtil::SetReferencePlaneIdOfWorkPlane(pPlan, f.plane);
    // The vector (1, 1, 0) has length √2, not 1, and is at right angles to (0, 0, 1).
    pView->SetWorkPlane(IPlane::Create(Vector3d(0, 0, 0.1), Vector3d(1, 1, 0), Vector3d(0, 0, 1),
                                       Intervald(-1, 1), Intervald(-1, 1)));
    // Ties the end point of the arc to the start point of the ellipse curve. Both are model lines,
    // so the same node id serves for the two sides.
    tfam::ConstraintUtility::AddCoincidentConstraintOutOfSketch(
        pDocument, Coordinate3d(), pOnPlane->GetElementId(), tfam::EDRT_EndPoint, IModelLine::GetGraphicsNodeId(),
        pFree->GetElementId(), tfam::EDRT_StartPoint, IModelLine::GetGraphicsNodeId());
    OwnerPtr<IGraphicsNodeReference> opPlane = IGraphicsNodeReference::Create(f.plane);
    OwnerPtr<IGraphicsNodeReference> opCurve =
        IGraphicsNodeReference::Create(pReference->GetElementId(), ReferenceLine::GetGraphicsNodeId(), GNRT_Node);
    // The two references are lent as raw pointers and stay owned by this function, so they must
    // outlive the call.
    tfam::ConstraintUtility::AddGeometryConstraint(pDocument, tfam::ECT_Alignment, opCurve.get(), opPlane.get(),
                                                   ElementId(), ElementId(), pPlane->GetPlaneCoordinate3d());
    auto* pWidth = Add<FamilyParameterDefinition>(pDocument, L"宽度");
    pWidth->SetParameterKind(FamilyParameterKind_Length);
    pWidth->SetValueText(L"0.5");
    const tfam::DimensionReference planeRef{f.plane, {}, GNRT_Node};
    const tfam::DimensionReference lineRef{pReference->GetElementId(), {ElementCurve::StartNodeId}, GNRT_StartPoint};
    // The plane is named at both ends with the line's start point between them. Equal spacing
    // needs at least three references, and the lock on segment 0 below needs at least one segment.
    tfam::FamMultiDistanceDimension* pDimension =
        tfam::FamMultiDistanceDimension::CreateOnReferences(pDocument, {planeRef, lineRef, planeRef}, pWidth->GetElementId());
    pDimension->SetToEQConstraint(true);
    pDimension->SetPosition(Vector3d(1, 2.5, -3));
    pDimension->GetSegments()[0]->SetIsLocked(true);
    vexa::FamDimensionDrawing::Create(pDocument, pDimension->GetElementId());
    tfam::FamDistanceRatioConstraint::Create(pDocument, pWidth->GetElementId());
    auto* pAngle = tfam::FamAngleConstraint::Create(pDocument, ElementId(), ElementId(),
                                                    Coordinate3d(Vector3d(1, 0, 0), Vector3d(0, 1, 0), Vector3d(0, 0, 1)));
    // The constraint is created with empty ids and gets its two sides only here: first the curve
    // of the reference line, then the plane.
    pAngle->AddReference({pReference->GetElementId(), {ElementCurve::CurveNodeId}, GNRT_Node});
    pAngle->AddReference(planeRef);
    pAngle->SetPlaneNormalSign(1);
    tfam::FamRadiusConstraint::Create(pDocument, Vector3d(0, 1, 0), 1.0 / 3, pOnPlane->GetElementId(), ElementId(),
                                      ElementId(), Coordinate3d());
    // The diameter is 2/3, twice the arc's radius of 1/3, so both constraints agree on the same
    // curve.
    tfam::FamDiameterConstraint::Create(pDocument, Vector3d(0, 2, 0), 2.0 / 3, pOnPlane->GetElementId(), ElementId(),
                                        ElementId(), Coordinate3d());
    tfam::AnnotationTextInput note;
    note.pDocument = pDocument;
    note.modelViewId = f.plan;
    // Each doubled backslash in the source is a single one in the text, so the content holds \P
    // and not \\P. Backslashes and semicolons have to be stored as they are.
    note.content = L"\\pxsm1.5;说明 note\\P\\W700;bold";
    note.areaWidth = 30;
    tfam::IAnnotationRichText* pNote = tfam::IAnnotationRichText::Create(note);
    pNote->SetPosition(Vector3d(1.0 / 3, 2, 0));
    pNote->SetMargins({0.5, 0.5, 1, 1});
    tfam::TextStyleData textStyle;
    textStyle.fontHeight = 2.5;
    tfam::TextStyle::Create(pDocument, textStyle);
    vexa::IPureGraphicsElement* pMarker = vexa::IPureGraphicsElement::Create(pDocument, 1, false);
    pMarker->SetViewId(f.plan);
    // The plane's origin is at z = 1/3, which is the height the squares below use for their
    // corners.
    auto* pSketchPlane = tfam::FamSketchPlane::Create(
        pDocument, Coordinate3d(Vector3d(0, 0, 1.0 / 3), Vector3d(1, 0, 0), Vector3d(0, 1, 0)), f.level);
    auto* pSketch = tfam::FamSketch::Create(pDocument, pSketchPlane->GetElementId());
    const ElementId sketch = pSketch->GetElementId();
    const ElementId sketchPlane = pSketchPlane->GetElementId();
    tfam::Fam2DSketchLine::Create(pDocument, sketch, sketchPlane, Vector3d(0, 0, 0), Vector3d(0.1, 0, 0), 0);
    tfam::Fam2DSketchLine::CreateAsAxis(pDocument, sketch, sketchPlane, Vector3d(0, -1, 0), Vector3d(0, 1, 0));
    // The points (0.1, 0, 0) and (0, 0, 0) are both 0.05 from (0.05, 0, 0), and they are also the
    // ends of the first sketch line, so line and arc close a half disc.
    tfam::Fam2DSketchArc::Create(pDocument, sketch, sketchPlane, Vector3d(0.05, 0, 0), Vector3d(0.1, 0, 0),
                                 Vector3d(0, 0, 0), true, 0);
    // Forms on two squares of their own sketches, the first square with an axis.
    auto square = [&](const ElementId& id, const ElementId& plane) {
        // Four sides run (0.2, 0.2), (0.3, 0.2), (0.3, 0.3), (0.2, 0.3) and back. Each side starts
        // with the very numbers the one before ended with, so the loop closes without any
        // tolerance.
        const double z = 1.0 / 3;
        tfam::Fam2DSketchLine::Create(pDocument, id, plane, Vector3d(0.2, 0.2, z), Vector3d(0.3, 0.2, z), 0);
        tfam::Fam2DSketchLine::Create(pDocument, id, plane, Vector3d(0.3, 0.2, z), Vector3d(0.3, 0.3, z), 0);
        tfam::Fam2DSketchLine::Create(pDocument, id, plane, Vector3d(0.3, 0.3, z), Vector3d(0.2, 0.3, z), 0);
        tfam::Fam2DSketchLine::Create(pDocument, id, plane, Vector3d(0.2, 0.3, z), Vector3d(0.2, 0.2, z), 0);
    };
    const ElementId bottom = tfam::FamSketch::Create(pDocument, sketchPlane)->GetElementId();
    const ElementId top = tfam::FamSketch::Create(pDocument, sketchPlane)->GetElementId();
    square(bottom, sketchPlane);
    square(top, sketchPlane);
    // The axis lies on x = 0 and the square begins at x = 0.2, so the revolution below turns the
    // square around a line that does not cut it. The axis has to be in the sketch before that form
    // is made.
    tfam::Fam2DSketchLine::CreateAsAxis(pDocument, bottom, sketchPlane, Vector3d(0, 0, 1.0 / 3), Vector3d(0, 1, 1.0 / 3));
    tfam::FamExtrusion* pExtrusion = tfam::FamExtrusion::Create(pDocument, top, 0, 1.0 / 3);
    // The blend shares the sketch top with the extrusion and takes bottom as its other section, so
    // changing either square changes more than one form.
    tfam::FamBlend* pBlend = tfam::FamBlend::Create(pDocument, top, bottom, 0, 0.30000000000000004);
    // Four entries, 0 to 3, as many as each square has corners.
    pBlend->SetBottomVertexIndexPairArrayFromRevit({0, 1, 2, 3});
    tfam::FamRevolution::Create(pDocument, bottom, 0, Constants::MATH_PI / 3);
    // The combination refers to the extrusion and the blend by id, so both are made before it.
    tfam::FamCombinationForm::Create(pDocument, pExtrusion->GetElementId(), pBlend->GetElementId(), 1);
    tfam::Fam2DSketchEllipse::Create(pDocument, sketch, sketchPlane, Vector3d(0, 0, 0), Vector3d(0, 0, -1),
                                     Vector3d(1, 1, 0), 0.25, 0.5, 0.1, 3, true, 0);
    // A curve of degree 2 with 3 control points needs 3 + 2 + 1 = 6 knots and one weight per
    // point. Each end knot is repeated three times, so the curve starts at the first point and
    // ends at the last.
    tfam::Fam2DSketchNurbs::CreateByControlPoints(pDocument, sketch, sketchPlane, 2,
                                                  {Vector3d(0, 0, 0), Vector3d(0.1, 0.3, 0), Vector3d(0.2, 0, 0)},
                                                  {1, 0.70710678118654757, 1}, {0, 0, 0, 0.5, 0.5, 0.5}, 0);
    // Plane and sketch refer to each other. The sketch needs the plane's id when it is made, so
    // the link back can be set only afterwards.
    pSketchPlane->SetSketchId(sketch);
    tfam::FamPath3d* pPath = tfam::FamPath3d::Create(pDocument);
    pPath->SetName(L"路径");
    pPath->SetSwitchedOn(false);
    tfam::Fam3DSketchLine::Create(pDocument, pPath->GetElementId(), Vector3d(0, 0, 0), Vector3d(0, 0, 0.1), 0);
    // (0, 1, 1) is at right angles to (1, 0, 0) but has length √2, so normalising it on the way
    // would show.
    tfam::Fam3DSketchArc::Create(pDocument, pPath->GetElementId(), Vector3d(0, 0, 0.1), Vector3d(1, 0, 0),
                                 Vector3d(0, 1, 1), 1.0 / 3, 0, 2.0943951023931957, false, 0);
    // Sweeps along the path whose profiles are still to come.
    tfam::FamSweep::Create(pDocument, pPath->GetElementId(), ElementId(), 1, tfam::SweepProfilePlaneLocationTypes::AtCurveMiddle)
        ->SetIsEditingSweep(true);
    tfam::FamSweptLoft::Create(pDocument, ElementId(), ElementId(), pPath->GetElementId());
    // A connector of each kind on the extrusion's top face, its edges with it.
    if (std::shared_ptr<const tfam::FormBody> pBody = pExtrusion->GetFormBody()) {
        // pTop is a raw pointer into the body, and pBody keeps that body alive for the whole
        // block. The face is found by its name "end", not by a fixed id.
        const tfam::FormBody::Face* pTop = pBody->FindFaceByName(L"end");
        // A node is addressed by its path, the body first and then the face or edge in it. Within
        // this block the name top means this reference and hides the sketch id of the same name.
        const GraphicsNodeReference top(pExtrusion->GetElementId(), {tfam::TopologyNames::BodyNodeId, pTop->id});
        std::vector<GraphicsNodeReference> edges;
        for (const GraphicsNodeId& edge : pTop->edgeIds)
            edges.emplace_back(pExtrusion->GetElementId(), GraphicsNodeIdPath{tfam::TopologyNames::BodyNodeId, edge});
        tfam::ElectricalConnector::Create(pDocument, top, edges, tfam::ElectricalSystemType::DataCircuit)
            ->SetConnectionAngle(0.1);
        tfam::CableTrayConnector::Create(pDocument, top, edges, tfam::CableTraySystemType::Undefined)
            ->SetWidth(0.30000000000000004);
        // The conduit gets an empty edge list, the other connectors the full one, so both cases
        // are present.
        tfam::ConduitConnector::Create(pDocument, top, {})->SetRadius(1.0 / 3);
        auto* pDuct = tfam::VentilatingPipeConnector::Create(pDocument, top, edges);
        pDuct->SetShapType(tfam::ConnectorShapType::Ellipse);
        pDuct->SetEllipseWidth(0.25);
        tfam::WaterPipeConnector::Create(pDocument, top, edges)->SetShowRadius(false);
    }
    // Ends the transaction opened at the start; whatever is added to the family has to come before
    // it.
    op->Commit();
    return pDocument;
}

}  // namespace fixtures
