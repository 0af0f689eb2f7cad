// Dimensions and alignments whose references resolved to sketch curves, reference planes or levels.
#include "AddinCommon.h"
#include "import/ImportUtility.h"
#include "import/ImportXml.h"
#include "import/dimension/DimensionConverterBase.h"
#include "import/helper/FoundationHelper.h"
#include "tfam/Constraint.h"
#include "tfam/Dimension.h"
#include "tfam/FamilyManager.h"
#include "tfam/Form.h"
#include "tfam/Sketch.h"
#include "vexa/DocumentManager.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Plane.h"
#include "vexa/ReferenceElements.h"

using namespace vexa;

namespace dimension {

namespace {

// The system of a sketch plane of the document; false after a warning when it is none.
bool SketchPlaneSystem(IDocument* pDocument, const ElementId& sketchPlaneId, Coordinate3d& coordinate) {
    // The cast also turns an element of another type into null, so a wrong id fails like a missing
    // one. On failure the caller's coordinate is left untouched.
    const auto* pPlane = dynamic_cast<const tfam::FamSketchPlane*>(DocUtil::GetElement(pDocument, sketchPlaneId));
    UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"pSketchPlane为空");
    coordinate = pPlane->GetPlane();
    return true;
}

// Order matters: true just for the sketch line first and the reference plane second, not for the
// reverse. The alignment code uses it to decide on a swap.
bool IsLineAndPlane(IDocument* pDocument, const ElementId& first, const ElementId& second) {
    return dynamic_cast<const tfam::Fam2DSketchLine*>(DocUtil::GetElement(pDocument, first)) &&
           dynamic_cast<const IReferencePlane*>(DocUtil::GetElement(pDocument, second));
}

}  // namespace

// Replaces the axes of a system with the dimension's own and keeps its origin. Right (2,0,0) and
// up (0,3,0) have the cross product (0,0,6), so the axes become (1,0,0) and (0,1,0). Missing or
// collinear directions span no plane, and the system then stays as it was.
void DimensionConverterBase::ApplyDirections(Coordinate3d& coordinate, const std::wstring& right,
                                             const std::wstring& up) {
    if (right.empty() || up.empty()) return;
    const Vector3d x = importXml::PointOrZero(right), y = importXml::PointOrZero(up);
    if (x.Cross(y).IsZero()) return;
    coordinate = Coordinate3d(coordinate.GetOrigin(), x.Normalized(), y.Normalized());
}

// The format must hold one %ld and then one %d, in that order; the casts make the arguments match
// them, as a variadic call does no conversion to the format's types.
void DimensionConverterBase::LogFailure(const wchar_t* format, int64_t id, size_t count) {
    ImportUtility::WriteImportLogLine(
        StringUtil::FormatWString(format, static_cast<long>(id), static_cast<int>(count)));
}

// Aligns the first two elements of ids and ignores the rest. False means that no constraint was
// made, either because a check failed or because the constraint utility returned null.
bool DimensionConverterBase::HandleConstraintInSketch(IDocument* pDocument, const std::vector<ElementId>& ids,
                                                      const ElementId& sketchId, const ElementId& sketchPlaneId) {
    if (ids.size() < 2) return false;
    bool parallel = false;
    // Rejects the pair just when the parallel test succeeds and answers no. When the test itself
    // returns false, its answer is not used and the alignment is still tried.
    if (ImportUtility::AreElementsParallel(pDocument, ids[0], ids[1], parallel) && !parallel) return false;
    Coordinate3d coordinate;
    // An invalid plane id is accepted and leaves the default system; a valid id that is not a
    // sketch plane ends the attempt.
    if (sketchPlaneId.IsValid() && !SketchPlaneSystem(pDocument, sketchPlaneId, coordinate)) return false;
    OwnerPtr<IGraphicsNodeReference> opFirst = IGraphicsNodeReference::Create(ids[0], GraphicsNodeId(1), 0);
    OwnerPtr<IGraphicsNodeReference> opSecond = IGraphicsNodeReference::Create(ids[1], GraphicsNodeId(1), 0);
    // A line followed by a plane is turned round so that the reference plane goes in as the first
    // reference. Other pairs keep the order of ids.
    if (IsLineAndPlane(pDocument, ids[0], ids[1])) std::swap(opFirst, opSecond);
    return tfam::ConstraintUtility::AddGeometryConstraint(pDocument, tfam::ECT_Alignment, opFirst.get(), opSecond.get(),
                                                          sketchPlaneId, sketchId, coordinate) != nullptr;
}

// The result says whether the dimension is worth creating: it must have a label, be locked or have
// equal segments, and it must not be a reporting one. Both outputs may already be written when the
// result is false. An empty "paramValue" leaves value as the caller set it, so the caller has to
// initialise it.
bool DimensionConverterBase::ReadParameterValueAndLabel(const pugi::xml_node& dimension, double& value,
                                                        std::wstring& label) {
    const std::wstring valueText = importXml::Text(dimension, "paramValue");
    if (!valueText.empty()) value = importXml::Double(valueText);
    label = importXml::Text(dimension, "paramLabel");
    if (label.empty() && !StringUtil::ToBool(importXml::Text(dimension, "locked")) &&
        !StringUtil::ToBool(importXml::Text(dimension, "segsEqual")))
        return false;
    const std::wstring reporting = importXml::Text(dimension, "isReporting");
    return reporting.empty() || !StringUtil::ToBool(reporting);
}

// For an angle the end point is turned back by half the value, hence the negated normal. On a
// quarter arc from (1,0,0) to (0,1,0) around +Z, turning the end back by an eighth of a circle
// gives about (0.71,0.71,0), the same middle that the record collector reaches from the start
// point. Value must therefore be read before this call.
void DimensionConverterBase::ComputePosition4DimensionInSketch(Vector3d& position, const std::wstring& shape,
                                                               double value, const pugi::xml_node& dimension) {
    position = importXml::PointOrZero(importXml::Text(dimension, "origin"));
    if (shape != L"Angular") return;
    position = Vector3dUtils::RotatePointAroundAxis(importXml::PointOrZero(importXml::Text(dimension, "end")),
                                                    importXml::PointOrZero(importXml::Text(dimension, "center")),
                                                    -importXml::PointOrZero(importXml::Text(dimension, "normal")),
                                                    value * 0.5);
}

// Picks the system in order of preference: the plane given by element id, then the plane imported
// for the Revit id, then the default system. A Revit id that is not in the map falls through to
// the default and is no failure; false is returned when a chosen id turns out not to be a sketch
// plane.
bool DimensionConverterBase::HandleCoord4DimensionInSketch(IDocument* pDocument, int64_t revitSketchPlaneId,
                                                           helper::FoundationHelper* pFoundationHelper,
                                                           const ElementId& sketchPlaneId, const std::wstring& right,
                                                           const std::wstring& up, Coordinate3d& coordinate) {
    coordinate = Coordinate3d();
    if (sketchPlaneId.IsValid()) {
        if (!SketchPlaneSystem(pDocument, sketchPlaneId, coordinate)) return false;
    } else if (revitSketchPlaneId > 0 && pFoundationHelper && pFoundationHelper->GetSketchPlaneMap() &&
               pFoundationHelper->GetSketchPlaneMap()->count(revitSketchPlaneId)) {
        if (!SketchPlaneSystem(pDocument, pFoundationHelper->GetSketchPlaneMap()->at(revitSketchPlaneId), coordinate))
            return false;
    }
    // Comes last so that the dimension's own directions win over the axes of the plane while the
    // plane's origin stays.
    ApplyDirections(coordinate, right, up);
    return true;
}

// True does not promise a definition: with an empty label there is nothing to bind and pDefinition
// stays null, and it is also null when the parameter could not be created. False is kept for a
// document without a family manager.
bool DimensionConverterBase::HandleParameterDefinition4DimensionInSketch(IDocument* pDocument,
                                                                         const std::wstring& label, const std::wstring&,
                                                                         double value, const pugi::xml_node&,
                                                                         tfam::FamParameterDefinition*& pDefinition) {
    pDefinition = nullptr;
    if (label.empty()) return true;
    tfam::FamFamilyManager* pManager = tfam::FamFamilyManager::GetFamilyManagerFW(pDocument);
    UI_WARN_AND_RETURN_UNLESS(pManager, false, L"pFamilyManager为空");
    pDefinition = GetOrCreateLengthParameter(pManager, label, value);
    return true;
}

// Looks the name up first, so several dimensions with one label share one parameter. A parameter
// that already exists keeps its value; the value passed in is written just to a newly added one.
tfam::FamParameterDefinition* DimensionConverterBase::GetOrCreateLengthParameter(tfam::FamFamilyManager* pManager,
                                                                                 const std::wstring& name,
                                                                                 double value) {
    if (!pManager) return nullptr;
    if (tfam::FamParameterDefinition* pFound = FindParameterDefinition(pManager, name)) return pFound;
    ParameterStorageType storage;
    UniIdentity unit, parameterType;
    // Fills storage, unit and parameterType, which hold nothing usable until this succeeds; they
    // must not reach the call below otherwise.
    if (!tfam::FamFamilyManager::GetFamilyParameterDefinition(tfam::FamilyParameterType::Length, storage, unit,
                                                              parameterType))
        return nullptr;
    tfam::FamParameterDefinition* pDefinition = pManager->AddFamilyParameterDefinition(
        name, tfam::FamilyParameterType::Length, storage, unit, parameterType, false, false, std::wstring());
    if (pDefinition) pManager->SetParameterValueAsDouble(pDefinition, value);
    return pDefinition;
}

// Takes one of two paths. A dimension with segments becomes a chain without a parameter; anything
// else goes through CreateByShape with its parameter. Both results pass through LockWhenLocked,
// which hands a null on, so true means that a constraint exists.
bool DimensionConverterBase::HandleDimension4DimensionInSketch(
    IDocument* pDocument, const std::wstring& shape, const tfam::FamParameterDefinition* pDefinition,
    const GraphicsNodeReferences& references, const Vector3d& position, const ElementId& sketchPlaneId,
    const ElementId& sketchId, const Coordinate3d& coordinate, helper::DimensionHelper* pDimensionHelper,
    const pugi::xml_node& dimension) {
    if (!pDimensionHelper) return false;
    const int64_t id = importXml::Int64(dimension, "id");
    if (importXml::Int64(dimension, "segments") != 0) {
        // A chain has at least two segments, and n segments need n + 1 references: two segments
        // take three.
        if (references.size() < 3) return false;
        tfam::FamMultiDistanceDimension* pChain = pDimensionHelper->CreateDistanceConstraint(
            position, coordinate, references, nullptr, sketchId, sketchPlaneId);
        if (pChain && importXml::Text(dimension, "segsEqual") == L"True") pChain->SetToEQConstraint(true);
        return LockWhenLocked(pChain, nullptr, dimension) != nullptr;
    }
    static const FailureLines s_lines = {L"[族] 角度约束 id:%ld转换失败, 其约束应用对象个数为:%d",
                                         L"[族] 直径约束 id:%ld转换失败, 其约束应用对象个数为:%d",
                                         L"[族] 半径约束 id:%ld转换失败, 其约束应用对象个数为:%d",
                                         L"[族] 距离约束 id:%ld转换失败, 其约束应用对象个数为:%d"};
    // CreateByShape may replace a reference to a form's face, and the caller's list is const, so
    // it works on copies. A null entry is copied as null to keep positions and count unchanged.
    GraphicsNodeReferences own;
    for (const OwnerPtr<IGraphicsNodeReference>& op : references)
        own.push_back(op ? IGraphicsNodeReference::Create(op->GetElementId(), op->GetGraphicsNodeIdPath(),
                                                          op->GetGraphicsNodeReferenceType())
                         : nullptr);
    return LockWhenLocked(CreateByShape(pDocument, pDimensionHelper, shape, position, position, coordinate, own,
                                        pDefinition, sketchId, sketchPlaneId, s_lines, id),
                          pDefinition, dimension) != nullptr;
}

// Locks what was just made if the XML asks for it. A constraint with a parameter is left unlocked,
// as the parameter is to drive its value. The argument is returned in each case, null included, so
// the call can wrap a creation directly.
tfam::FamDimConstraint* DimensionConverterBase::LockWhenLocked(tfam::FamDimConstraint* pMade,
                                                               const tfam::FamParameterDefinition* pDefinition,
                                                               const pugi::xml_node& dimension) {
    if (!pMade || pDefinition || !StringUtil::ToBool(importXml::Text(dimension, "locked"))) return pMade;
    // In a chain the segments are constraints of their own, so each is locked before the chain
    // itself.
    if (auto* pChain = dynamic_cast<tfam::FamMultiDistanceDimension*>(pMade))
        for (tfam::FamDistanceConstraint* pSegment : pChain->GetSegments()) pSegment->SetIsLocked(true);
    pMade->SetIsLocked(true);
    return pMade;
}

// Chooses the creation call and the matching log line together, so a failure is reported under the
// right kind. A shape other than the three named ones is treated as a distance, and only that
// branch uses distancePosition. The references may be changed: for an angle, a form's face is
// swapped for a reference plane.
tfam::FamDimConstraint* DimensionConverterBase::CreateByShape(
    IDocument* pDocument, helper::DimensionHelper* pDimensionHelper, const std::wstring& shape,
    const Vector3d& position, const Vector3d& distancePosition, const Coordinate3d& coordinate,
    GraphicsNodeReferences& references, const tfam::FamParameterDefinition* pDefinition, const ElementId& sketchId,
    const ElementId& sketchPlaneId, const FailureLines& lines, int64_t id) {
    tfam::FamDimConstraint* pMade = nullptr;
    const wchar_t* failure = lines.distance;
    if (shape == L"Angular") {
        failure = lines.angle;
        // HandleFacePlane and the angle itself work on a pair, so a shorter list is logged and
        // given up before either is called.
        if (references.size() < 2) {
            LogFailure(failure, id, references.size());
            return nullptr;
        }
        // Has to precede the creation call, which must see the replaced reference. A failure here
        // has raised its own warning, so the conversion line is not logged as well.
        if (!HandleFacePlane(pDocument, references)) return nullptr;
        pMade = pDimensionHelper->CreateAngularConstraint(position, coordinate, references, pDefinition, sketchId,
                                                          sketchPlaneId);
    } else if (shape == L"Diameter") {
        failure = lines.diameter;
        pMade = pDimensionHelper->CreateDiameterConstraint(position, coordinate, references, pDefinition, sketchId,
                                                           sketchPlaneId);
    } else if (shape == L"Radial") {
        failure = lines.radius;
        pMade = pDimensionHelper->CreateRadiusConstraint(position, coordinate, references, pDefinition, sketchId,
                                                         sketchPlaneId);
    } else {
        pMade = pDimensionHelper->CreateDistanceConstraint(distancePosition, coordinate, references, pDefinition,
                                                           sketchId, sketchPlaneId);
    }
    if (!pMade) LogFailure(failure, id, references.size());
    return pMade;
}

// Tells which point of the curve a reference means: 1 for the start, 2 for the end, 3 for an arc's
// centre. 0 covers everything else, including missing inputs and a point that matches none of
// these, so callers cannot tell these cases apart.
int DimensionConverterBase::GetPointIndexOnCurve(pugi::xml_node root, helper::FoundationHelper* pFoundationHelper,
                                                 const pugi::xml_node& reference, const IElement* pLine,
                                                 const Coordinate3d& coordinate) {
    const auto* pCurve = dynamic_cast<const tfam::FamSketchCurve*>(pLine);
    if (!reference || !pCurve || !pFoundationHelper || !pFoundationHelper->GetCurveMap()) return 0;
    const std::wstring type = importXml::Text(reference, "type");
    const std::wstring refPoint = importXml::Text(reference, "refPoint");
    if ((type != L"ModelLine" && type != L"ModelArc") || refPoint.empty()) return 0;
    const int64_t revitId = importXml::Int64(reference, "id");
    const auto it = pFoundationHelper->GetCurveMap()->find(revitId);
    // The reference must have been imported as this very element; otherwise its point would be
    // compared with an unrelated curve.
    if (it == pFoundationHelper->GetCurveMap()->end() || it->second != pLine->GetElementId()) return 0;
    const int64_t revitPlaneId = type == L"ModelLine" ? GetModelLineSketchPlaneId(root, revitId) : -1;
    const Coordinate3d revitPlane = GetRevitSketchPlaneCoordinate(root, revitPlaneId);
    // Carries the point from the Revit plane to the plane in this document by way of local
    // coordinates. With a Revit plane at (0,0,5), a target plane at (10,0,0) and world-parallel
    // axes in both, (2,3,5) is (2,3,0) locally and ends as (12,3,0).
    const Vector3d point =
        coordinate.GetWorldPoint(revitPlane.GetLocalPoint(ImportUtility::String2Point(refPoint.c_str())));
    // The start is tested first, so where both ends of a curve coincide the result is 1.
    if (Vector3dUtils::IsEqual(point, pCurve->GetStartPoint())) return 1;
    if (Vector3dUtils::IsEqual(point, pCurve->GetEndPoint())) return 2;
    if (const auto* pArc = dynamic_cast<const tfam::Fam2DSketchArc*>(pCurve))
        if (Vector3dUtils::IsEqual(point, pArc->GetCenter())) return 3;
    return 0;
}

// Scans the exported model lines one by one, so the cost grows with their number at each call. The
// search ends at the first line of that id with a non-negative plane id; -1 is returned when no
// line has the id.
int64_t DimensionConverterBase::GetModelLineSketchPlaneId(pugi::xml_node root, int64_t revitCurveId) {
    int64_t found = -1;
    const pugi::xml_node lines = importXml::Section(root, L"InterOpToTRAX/ModelLines");
    for (pugi::xml_node line = lines.first_child(); line && found < 0; line = line.next_sibling())
        if (line.type() == pugi::node_element && importXml::Int64(line, "id") == revitCurveId)
            found = importXml::Int64(line, "sketchPlaneId");
    return found;
}

// Builds the system as the exporter described it, straight from the XML and not from an imported
// element. The first plane with the id decides; an unknown id gives the default system.
Coordinate3d DimensionConverterBase::GetRevitSketchPlaneCoordinate(pugi::xml_node root, int64_t revitSketchPlaneId) {
    const pugi::xml_node planes = importXml::Section(root, L"InterOpToTRAX/SketchPlanes");
    for (pugi::xml_node plane = planes.first_child(); plane; plane = plane.next_sibling()) {
        if (plane.type() != pugi::node_element || importXml::Int64(plane, "id") != revitSketchPlaneId) continue;
        Vector3d x = importXml::Point(plane, "xvec");
        const Vector3d y = importXml::Point(plane, "yvec");
        // Makes the axes agree with the stated normal by flipping x. With x (1,0,0), y (0,1,0) and
        // normal (0,0,-1) the cross product is (0,0,1), so x becomes (-1,0,0) and the product
        // (0,0,-1). The product is normalised first, so "normal" has to be of unit length to
        // match.
        if (!Vector3dUtils::IsEqual(x.Cross(y).Normalized(), importXml::Point(plane, "normal"))) x = -x;
        // Missing or collinear axes span no plane, and the default system is returned even though
        // the plane was found.
        if (x.Cross(y).IsZero()) return Coordinate3d();
        return Coordinate3d(importXml::Point(plane, "origin"), x, y);
    }
    return Coordinate3d();
}

// Replaces a form's face among the first two references by a hidden reference plane lying on that
// face, so that the angle is measured against a plane. Returns true with nothing changed when
// neither is a form; false means the plane could not be prepared and the angle must not be
// created.
bool DimensionConverterBase::HandleFacePlane(IDocument* pDocument, GraphicsNodeReferences& references) {
    // Points into the vector so that the entry can be replaced at the end; the vector must not
    // grow or shrink in between.
    OwnerPtr<IGraphicsNodeReference>* pFormReference = nullptr;
    const tfam::FamForm* pForm = nullptr;
    // Stops at the first form found, so at most one reference is replaced. Null entries are
    // skipped.
    for (size_t i = 0; i < 2 && i < references.size() && !pForm; ++i) {
        if (!references[i]) continue;
        pForm = dynamic_cast<const tfam::FamForm*>(DocUtil::GetElement(pDocument, references[i]->GetElementId()));
        if (pForm) pFormReference = &references[i];
    }
    if (!pForm) return true;
    const IGraphicsBRepBody* pBody = pForm->GetGraphicsBRepBody();
    UI_WARN_AND_RETURN_UNLESS(pBody, false, L"pBody为空");
    const GraphicsNodeIdPath& path = (*pFormReference)->GetGraphicsNodeIdPath();
    // The last id of the path names the face; the ids before it lead there through the form's
    // graphics.
    const GraphicsNodeId faceId = path.empty() ? GraphicsNodeId() : path.back();
    const IGraphicsBRepFace* pFace = nullptr;
    for (const IGraphicsBRepFace* p : pBody->GetFaces())
        if (p->GetGraphicsNodeId() == faceId) {
            pFace = p;
            break;
        }
    // Without a planar face of that id there is no plane to make: the step fails as without a body.
    UI_WARN_AND_RETURN_UNLESS(pFace && pFace->IsPlanar(), false, L"pFace为空");
    const Vector3d u = pFace->GetFirstDirection(), v = pFace->GetSecondDirection();
    // The ranges come from the lengths of the face's directions: u (3,0,0) and v (0,2,0) give 0 to
    // 3 along u and 0 to 2 along v.
    OwnerPtr<IPlane> opFacePlane =
        IPlane::Create(pFace->GetOrigin(), u, v, Intervald(0, u.Length()), Intervald(0, v.Length()));
    UI_WARN_AND_RETURN_UNLESS(opFacePlane, false, L"pPlane为空");
    IReferencePlane* pPlane = IReferencePlane::Create(pDocument, *opFacePlane, 0);
    UI_WARN_AND_RETURN_UNLESS(pPlane, false, L"pReferencePlane为空");
    // The plane goes on following the face as its form changes.
    const GraphicsNodeIdPath facePath{pBody->GetGraphicsNodeId(), faceId};
    UI_WARN_AND_RETURN_UNLESS(pPlane->SetSourceReference(*IGraphicsNodeReference::Create(pForm->GetElementId(), facePath)),
                              false, L"pReferencePlane为空");
    UI_WARN_AND_RETURN_UNLESS(pPlane->GetStatus(), false, L"无法获取状态集");
    // The plane is a helper of the dimension and not part of the imported model, so it is kept out
    // of view.
    pPlane->GetStatus()->SetIsVisible(false);
    *pFormReference = IGraphicsNodeReference::Create(pPlane->GetElementId(), GraphicsNodeId(1), 0);
    return true;
}

}  // namespace dimension
