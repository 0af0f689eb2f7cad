/*
 * Stores dimensions as document elements that measure live geometry and can also hold it to a
 * value. FamDimConstraint keeps the references, the placement, the label and the lock; the derived
 * classes supply CalcDimValue, and their WriteFields and ReadFields run the base version before
 * handling their own fields. Measured values are computed from the references on request, while a
 * locked value is a stored snapshot. A multi-distance dimension is a chain: it owns a list of
 * segment ids, and each FamDistanceConstraint segment measures one neighbouring pair of
 * references. The factories add the element to the document first and fill in its fields
 * afterwards.
 */
#include "tfam/Dimension.h"

#include <cmath>
#include <limits>
#include <pugixml.hpp>

#include "NodeIdText.h"
#include "SolverGeometry.h"
#include "tfam/FamilyTemplates.h"
#include "vexa/Document.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"

namespace tfam {

using namespace vexa;
using namespace vexa::ElementXml;

namespace {

// Stands for "cannot be measured". Callers test the result with std::isfinite, since NaN compares
// unequal to everything, itself included.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

VEXA_REGISTER_ELEMENT_KIND(FamDistanceConstraint);
VEXA_REGISTER_ELEMENT_KIND(FamMultiDistanceDimension);
VEXA_REGISTER_ELEMENT_KIND(FamAngleConstraint);
VEXA_REGISTER_ELEMENT_KIND(FamRadiusConstraint);
VEXA_REGISTER_ELEMENT_KIND(FamDiameterConstraint);

// A template's dimension between two whole elements: labelled, or locked where it stands.
bool MakeTemplateDimension(IDocument* pDocument, const ElementId& from, const ElementId& to, const ElementId& labelId) {
    if (!pDocument) return false;
    // The empty node path in each reference makes it point at the whole element, not at one face
    // or edge of it.
    const std::vector<DimensionReference> references{{from, {}, GNRT_Node}, {to, {}, GNRT_Node}};
    // An existing dimension on the same references counts as success, so repeated calls do not
    // stack duplicates. The comparison follows order: a dimension from A to B does not match one
    // from B to A.
    for (const FamMultiDistanceDimension* p : pDocument->GetElementsOf<FamMultiDistanceDimension>())
        if (p->GetReferences() == references) return true;
    FamMultiDistanceDimension* pDimension = FamMultiDistanceDimension::CreateOnReferences(pDocument, references, labelId);
    if (!pDimension) return false;
    // A labelled dimension takes its value from the parameter, so it needs no lock. Without a
    // label, each segment is locked at the distance it measures now.
    if (labelId.IsValid()) return true;
    for (FamDistanceConstraint* pSegment : pDimension->GetSegments())
        if (!pSegment->SetIsLocked(true)) return false;
    return true;
}

struct TemplateDimensionRegistration {
    TemplateDimensionRegistration() { FamTemplateDimensions::SetMaker(MakeTemplateDimension); }
};
// Constructing this object during static initialisation hands MakeTemplateDimension to
// FamTemplateDimensions, so the template code can make dimensions without calling this file
// directly.
const TemplateDimensionRegistration s_templateDimensions;

// Ids are joined with single spaces and no trailing one, so 5, 12 and 40 become "5 12 40", which
// ReadIds splits again.
void WriteIds(pugi::xml_node& node, const char* name, const std::vector<ElementId>& ids) {
    std::wstring text;
    for (const ElementId& id : ids) text += (text.empty() ? L"" : L" ") + std::to_wstring(id.AsInt64());
    WriteText(node, name, text);
}

bool ReadIds(const Reader& node, const char* name, std::vector<ElementId>& ids) {
    std::wstring text;
    if (!ReadText(node, name, text)) return false;
    ids.clear();
    // One part that is not a number fails the whole read. The ids parsed before it stay in the
    // list, so the caller must not use the list after a false.
    for (const std::wstring& part : StringUtil::SplitString(text, L" ", false)) {
        int64_t v = 0;
        if (!StringUtil::TryParseInt64(part, v)) return false;
        ids.push_back(ElementId(v));
    }
    return true;
}

// Z is not written. ReadCoordinate passes origin, X and Y to the constructor, which is enough to
// define the system again.
void WriteCoordinate(pugi::xml_node& node, const Coordinate3d& c) {
    WriteVector(node, "csOrigin", c.GetOrigin());
    WriteVector(node, "csX", c.GetX());
    WriteVector(node, "csY", c.GetY());
}

bool ReadCoordinate(const Reader& node, Coordinate3d& c) {
    // Reading goes through local copies, so the caller's coordinate is untouched unless all three
    // vectors were read.
    Vector3d origin = c.GetOrigin(), x = c.GetX(), y = c.GetY();
    if (!ReadVector(node, "csOrigin", origin) || !ReadVector(node, "csX", x) || !ReadVector(node, "csY", y)) return false;
    c = Coordinate3d(origin, x, y);
    return true;
}

// The direction of a line or of a plane's trace in the dimension's plane.
bool DirectionOf(const IDocument* pDocument, const DimensionReference& r, const Coordinate3d& plane, Vector3d& d) {
    ResolvedGeometry g;
    if (!ResolveReference(pDocument, r, g)) return false;
    // The trace is the line where the plane cuts the dimension's plane, so it is perpendicular to
    // both normals. With plane Z (0,0,1) and a face normal (1,0,0), the cross product gives
    // (0,1,0). A face parallel to the dimension's plane has no trace: the product is zero and the
    // last check returns false.
    if (g.kind == ResolvedGeometry::Kind::Line) d = (g.end - g.start).Normalized();
    else if (g.kind == ResolvedGeometry::Kind::Plane) d = plane.GetZ().Cross(g.normal).Normalized();
    else return false;
    return !d.IsZero();
}

}  // namespace

// What every dimension has.

std::vector<OwnerPtr<IGraphicsNodeReference>> FamDimConstraint::GetReferenceObjects() const {
    // The caller receives newly created reference objects and owns them; changing the list does
    // not alter the dimension.
    std::vector<OwnerPtr<IGraphicsNodeReference>> copies;
    for (const DimensionReference& r : m_references)
        copies.push_back(IGraphicsNodeReference::Create(r.elementId, r.ids, r.referenceType));
    return copies;
}

bool FamDimConstraint::AddReferenceObject(OwnerPtr<IGraphicsNodeReference> opReference) {
    // The reference object is only read here. Its element id, node path and type are copied into a
    // plain DimensionReference, and the object itself is not kept.
    if (!opReference || !opReference->GetElementId().IsValid()) return false;
    return AddReference({opReference->GetElementId(), opReference->GetGraphicsNodeIdPath(),
                         opReference->GetGraphicsNodeReferenceType()});
}

// Only the id's validity is tested: the element is not looked up, and a repeated reference is
// added again. Order counts, because the measuring methods use references by position.
bool FamDimConstraint::AddReference(const DimensionReference& reference) {
    if (!reference.elementId.IsValid()) return false;
    return ModifyFields([&] { m_references.push_back(reference); });
}

bool FamDimConstraint::SetPosition(const Vector3d& position) { return SetField(m_position, position); }

bool FamDimConstraint::SetLabel(const ElementId& definitionId) {
    // An invalid id is accepted on purpose, as it clears the label. A valid one must name a family
    // parameter definition, but this can only be checked once the dimension is in a document.
    if (definitionId.IsValid() && GetDocument() &&
        !dynamic_cast<const FamilyParameterDefinition*>(GetDocument()->GetElement(definitionId)))
        return false;
    return SetField(m_labelId, definitionId);
}

// The definition is looked up on each call instead of being cached, so a label id that no longer
// leads to a parameter definition yields null and the dimension counts as unlabelled.
const FamilyParameterDefinition* FamDimConstraint::GetLabel() const {
    if (!m_labelId.IsValid() || !GetDocument()) return nullptr;
    return dynamic_cast<const FamilyParameterDefinition*>(GetDocument()->GetElement(m_labelId));
}

bool FamDimConstraint::SetIsLocked(bool locked) {
    // Locking records the value measured at this moment. If a segment measures 1200 when locked,
    // GetDrivingValue keeps returning 1200 even after the geometry moves to 1250. A dimension that
    // cannot be measured refuses the lock before any field changes; unlocking resets the stored
    // value to 0.
    const double value = locked ? CalcDimValue() : 0;
    if (locked && !std::isfinite(value)) return false;
    return ModifyFields([&] {
        m_locked = locked;
        m_lockedValue = value;
    });
}

bool FamDimConstraint::GetDrivingValue(double& value) const {
    // A label outranks a lock. When the label's parameter is not a Double or its value is not
    // finite, the result is false, with no fallback to the locked value.
    if (const FamilyParameterDefinition* pLabel = GetLabel()) {
        OwnerPtr<IParameter> op = pLabel->MakeParameter(pLabel->GetValueText());
        if (op->GetStorageType() != ParameterStorageType::Double) return false;
        value = op->GetValueAsDouble();
        return std::isfinite(value);
    }
    // The flag decides, not the number, because lockedValue is also 0 for an unlocked dimension.
    if (!m_locked) return false;
    value = m_lockedValue;
    return true;
}

std::wstring FamDimConstraint::GetValueText() const {
    const double v = CalcDimValue();
    if (!std::isfinite(v)) return L"?";
    // Angles are held in radians and turned into degrees for display only: a measured pi/2 is
    // shown as "90.00". A value that cannot be measured is shown as "?".
    const double shown = IsAngular() ? v * 180 / Constants::MATH_PI : v;
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.2f", shown);
    return buffer;
}

void FamDimConstraint::InitPlacement(const ElementId& sketchId, const ElementId& sketchPlaneId,
                                     const Coordinate3d& coordinate) {
    // The three fields are set inside one ModifyFields call, so they change as a single
    // modification.
    ModifyFields([&] {
        m_sketchId = sketchId;
        m_sketchPlaneId = sketchPlaneId;
        m_coordinate = coordinate;
    });
}

std::vector<ElementId> FamDimConstraint::GetReferencedIds() const {
    // Sketch, sketch plane and label may each be unset, which is why the list goes through
    // ValidElementIds before it is returned.
    std::vector<ElementId> ids{m_sketchId, m_sketchPlaneId, m_labelId};
    for (const DimensionReference& r : m_references) ids.push_back(r.elementId);
    return ValidElementIds(ids);
}

bool FamDimConstraint::IsDeletedWithReferencedElement(const ElementId& id) const {
    // Losing one measured element, the sketch or the sketch plane takes the dimension along. The
    // label is left out although GetReferencedIds lists it: a dimension can still measure without
    // its parameter.
    for (const DimensionReference& r : m_references)
        if (r.elementId == id) return true;
    return id == m_sketchId || id == m_sketchPlaneId;
}

// The names and the one "Reference" child per reference must match ReadFields. The children keep
// the order of m_references, on which measuring depends.
void FamDimConstraint::WriteFields(pugi::xml_node& node) const {
    WriteId(node, "sketch", m_sketchId);
    WriteId(node, "sketchPlane", m_sketchPlaneId);
    WriteCoordinate(node, m_coordinate);
    WriteVector(node, "position", m_position);
    WriteId(node, "label", m_labelId);
    WriteBool(node, "locked", m_locked);
    WriteDouble(node, "lockedValue", m_lockedValue);
    for (const DimensionReference& r : m_references) {
        pugi::xml_node child = node.append_child("Reference");
        WriteId(child, "element", r.elementId);
        WriteText(child, "nodes", FormatNodeIds(r.ids));
        WriteInt(child, "type", r.referenceType);
    }
}

bool FamDimConstraint::ReadFields(const Reader& node) {
    // Clearing first keeps a second read into the same object from appending to the old
    // references.
    m_references.clear();
    // Each field is required, and the first one that fails ends the read with earlier fields
    // already overwritten. A non-finite locked value is rejected here because GetDrivingValue
    // returns it without testing it again.
    if (!ReadId(node, "sketch", m_sketchId) || !ReadId(node, "sketchPlane", m_sketchPlaneId) ||
        !ReadCoordinate(node, m_coordinate) || !ReadVector(node, "position", m_position) ||
        !ReadId(node, "label", m_labelId) || !ReadBool(node, "locked", m_locked) ||
        !ReadDouble(node, "lockedValue", m_lockedValue) || !std::isfinite(m_lockedValue))
        return false;
    for (pugi::xml_node child : node.Node().children("Reference")) {
        DimensionReference r;
        std::wstring ids;
        if (!ReadId(child, "element", r.elementId) || !ReadText(child, "nodes", ids) || !ParseNodeIds(ids, r.ids) ||
            !ReadInt(child, "type", r.referenceType))
            return false;
        m_references.push_back(r);
    }
    return true;
}

// Distances.

FamDistanceConstraint::FamDistanceConstraint() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) {}

FamDistanceConstraint* FamDistanceConstraint::Create(IDocument* pDocument, const ElementId& sketchId,
                                                     const ElementId& sketchPlaneId, const ElementId& dimensionId,
                                                     const Coordinate3d& coordinate) {
    // dimensionId ties the segment to the multi-distance dimension it belongs to. The references
    // are not set here; until exactly two have been added, CalcDimValue returns NaN.
    if (!pDocument) return nullptr;
    FamDistanceConstraint* p = pDocument->AddElementOf(NewOwnerPtr<FamDistanceConstraint>());
    if (!p) return nullptr;
    p->InitPlacement(sketchId, sketchPlaneId, coordinate);
    p->SetField(p->m_dimensionId, dimensionId);
    return p;
}

double FamDistanceConstraint::CalcDimValue() const {
    const std::vector<DimensionReference>& refs = GetReferences();
    // A segment spans exactly two references. More or fewer, or one that no longer resolves, gives
    // NaN, which also makes SetIsLocked refuse.
    if (refs.size() != 2) return kNaN;
    ResolvedGeometry a, b;
    if (!ResolveReference(GetDocument(), refs[0], a) || !ResolveReference(GetDocument(), refs[1], b)) return kNaN;
    return MeasureDistance(a, b);
}

std::vector<ElementId> FamDistanceConstraint::GetReferencedIds() const { return FamDimConstraint::GetReferencedIds(); }

void FamDistanceConstraint::WriteFields(pugi::xml_node& node) const {
    FamDimConstraint::WriteFields(node);
    WriteId(node, "dimension", m_dimensionId);
}

bool FamDistanceConstraint::ReadFields(const Reader& node) {
    return FamDimConstraint::ReadFields(node) && ReadId(node, "dimension", m_dimensionId);
}

FamMultiDistanceDimension::FamMultiDistanceDimension() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) {}

FamMultiDistanceDimension* FamMultiDistanceDimension::Create(IDocument* pDocument, const Vector3d& position, double offset,
                                                             const ElementId& sketchPlaneId, const ElementId& sketchId,
                                                             const Coordinate3d& coordinate, bool, int) {
    // The offset is tested before the element is added, so a bad value leaves the document
    // unchanged.
    if (!pDocument || !std::isfinite(offset)) return nullptr;
    FamMultiDistanceDimension* p = pDocument->AddElementOf(NewOwnerPtr<FamMultiDistanceDimension>());
    if (!p) return nullptr;
    p->InitPlacement(sketchId, sketchPlaneId, coordinate);
    p->SetPosition(position);
    p->SetField(p->m_offset, offset);
    return p;
}

FamMultiDistanceDimension* FamMultiDistanceDimension::CreateOnReferences(IDocument* pDocument,
                                                                         const std::vector<DimensionReference>& references,
                                                                         const ElementId& labelId) {
    // At least two references are needed for one segment, and all their elements must exist. Both
    // are checked before anything is added to the document.
    if (!pDocument || references.size() < 2) return nullptr;
    for (const DimensionReference& r : references)
        if (!pDocument->GetElement(r.elementId)) return nullptr;
    FamMultiDistanceDimension* p =
        Create(pDocument, Vector3d(), 500, ElementId(), ElementId(), Coordinate3d(), false);
    if (!p) return nullptr;
    for (const DimensionReference& r : references) p->AddReference(r);
    // Neighbouring references are paired, so n references give n - 1 segments: A, B and C give A-B
    // and B-C. The label goes to each segment, which makes the parameter drive each gap and not
    // the total.
    for (size_t i = 0; i + 1 < references.size(); ++i) {
        FamDistanceConstraint* pSegment =
            FamDistanceConstraint::Create(pDocument, ElementId(), ElementId(), p->GetElementId(), Coordinate3d());
        if (!pSegment || !p->AddConstraintObj(pSegment->GetElementId()) || !pSegment->AddReference(references[i]) ||
            !pSegment->AddReference(references[i + 1]))
            return nullptr;
        if (labelId.IsValid() && !pSegment->SetLabel(labelId)) return nullptr;
    }
    return p;
}

// Ids are kept in the order they are added, which is the order GetSegments returns.
bool FamMultiDistanceDimension::AddConstraintObj(const ElementId& segmentId) {
    if (!segmentId.IsValid()) return false;
    return ModifyFields([&] { m_segmentIds.push_back(segmentId); });
}

std::vector<FamDistanceConstraint*> FamMultiDistanceDimension::GetSegments() const {
    std::vector<FamDistanceConstraint*> segments;
    if (!GetDocument()) return segments;
    // Ids that do not lead to a distance constraint are skipped, so the result may be shorter than
    // m_segmentIds.
    for (const ElementId& id : m_segmentIds)
        if (auto* p = dynamic_cast<FamDistanceConstraint*>(GetDocument()->GetElement(id))) segments.push_back(p);
    return segments;
}

bool FamMultiDistanceDimension::SetToEQConstraint(bool eq) { return SetField(m_eq, eq); }

double FamMultiDistanceDimension::CalcDimValue() const {
    double sum = 0;
    const std::vector<FamDistanceConstraint*> segments = GetSegments();
    // Without this test a dimension with no segments would report 0, which looks like a real
    // distance. Otherwise the segments add up, such as 1000 + 500 = 1500, and one NaN segment
    // makes the total NaN.
    if (segments.empty()) return kNaN;
    for (const FamDistanceConstraint* p : segments) sum += p->CalcDimValue();
    return sum;
}

// The label is passed on to the segments, and the dimension's own m_labelId is not changed. With
// no segments there is nothing to refuse it, so the call succeeds.
bool FamMultiDistanceDimension::SetLabel(const ElementId& definitionId) {
    for (FamDistanceConstraint* p : GetSegments())
        if (!p->SetLabel(definitionId)) return false;
    return true;
}

std::vector<ElementId> FamMultiDistanceDimension::GetReferencedIds() const {
    std::vector<ElementId> ids = FamDimConstraint::GetReferencedIds();
    // Its segments point to it; it lists them for its text only, so no cycle is made here.
    return ids;
}

void FamMultiDistanceDimension::WriteFields(pugi::xml_node& node) const {
    FamDimConstraint::WriteFields(node);
    WriteIds(node, "segments", m_segmentIds);
    WriteBool(node, "eq", m_eq);
    WriteDouble(node, "offset", m_offset);
}

bool FamMultiDistanceDimension::ReadFields(const Reader& node) {
    // The base fields are read first, and the chain stops at the first failure, leaving later
    // fields as they were.
    return FamDimConstraint::ReadFields(node) && ReadIds(node, "segments", m_segmentIds) && ReadBool(node, "eq", m_eq) &&
           ReadDouble(node, "offset", m_offset);
}

// Angles.

FamAngleConstraint::FamAngleConstraint() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) {}

FamAngleConstraint* FamAngleConstraint::Create(IDocument* pDocument, const ElementId& sketchId,
                                               const ElementId& sketchPlaneId, const Coordinate3d& coordinate, int) {
    if (!pDocument) return nullptr;
    FamAngleConstraint* p = pDocument->AddElementOf(NewOwnerPtr<FamAngleConstraint>());
    if (!p) return nullptr;
    p->InitPlacement(sketchId, sketchPlaneId, coordinate);
    return p;
}

double FamAngleConstraint::CalcDimValue() const {
    const std::vector<DimensionReference>& refs = GetReferences();
    Vector3d a, b;
    // The first two references must both give a direction, a line's own or a plane's trace in this
    // dimension's plane; a point gives none and the result is NaN.
    if (refs.size() < 2 || !DirectionOf(GetDocument(), refs[0], GetCoordinate(), a) ||
        !DirectionOf(GetDocument(), refs[1], GetCoordinate(), b))
        return kNaN;
    // Rounding can push the dot product of two unit vectors slightly past 1, such as
    // 1.0000000000000002, and acos would then return NaN. The result lies between 0 and pi and
    // depends on line direction: reversing one line turns 60 degrees into 120.
    const double c = std::max(-1.0, std::min(1.0, a.Dot(b)));
    return std::acos(c);
}

bool FamAngleConstraint::SetPlaneNormalSign(int sign) { return SetField(m_planeNormalSign, sign); }

void FamAngleConstraint::WriteFields(pugi::xml_node& node) const {
    FamDimConstraint::WriteFields(node);
    WriteInt(node, "planeNormalSign", m_planeNormalSign);
}

bool FamAngleConstraint::ReadFields(const Reader& node) {
    return FamDimConstraint::ReadFields(node) && ReadInt(node, "planeNormalSign", m_planeNormalSign);
}

// Radii and diameters.

FamRadiusConstraint::FamRadiusConstraint() : ElementOf(BuiltInCategoryUniIdentities::BICU_FAM_CONSTRAINT) {}

// Shared body of the radius and diameter factories, which differ only in the element type T. The
// value is stored just as passed, with no conversion between radius and diameter.
template <class T>
T* FamRadiusConstraint::CreateOf(IDocument* pDocument, const Vector3d& position, double value, const ElementId& arcId,
                                 const ElementId& sketchId, const ElementId& sketchPlaneId, const Coordinate3d& coordinate) {
    // The finite test is needed beside the sign test, because NaN <= 0 is false and would get
    // through.
    if (!pDocument || !std::isfinite(value) || value <= 0 || !pDocument->GetElement(arcId)) return nullptr;
    T* p = pDocument->AddElementOf(NewOwnerPtr<T>());
    if (!p) return nullptr;
    p->InitPlacement(sketchId, sketchPlaneId, coordinate);
    p->SetPosition(position);
    p->ModifyFields([&] {
        p->m_arcId = arcId;
        p->m_value = value;
    });
    return p;
}

FamRadiusConstraint* FamRadiusConstraint::Create(IDocument* pDocument, const Vector3d& position, double value,
                                                 const ElementId& arcId, const ElementId& sketchId,
                                                 const ElementId& sketchPlaneId, const Coordinate3d& coordinate, int) {
    return CreateOf<FamRadiusConstraint>(pDocument, position, value, arcId, sketchId, sketchPlaneId, coordinate);
}

FamDiameterConstraint* FamDiameterConstraint::Create(IDocument* pDocument, const Vector3d& position, double value,
                                                     const ElementId& arcId, const ElementId& sketchId,
                                                     const ElementId& sketchPlaneId, const Coordinate3d& coordinate, int) {
    return CreateOf<FamDiameterConstraint>(pDocument, position, value, arcId, sketchId, sketchPlaneId, coordinate);
}

std::vector<ElementId> FamRadiusConstraint::GetReferencedIds() const {
    std::vector<ElementId> ids = FamDimConstraint::GetReferencedIds();
    // The arc is held in its own field and not among the references, so the base list does not
    // contain it.
    if (m_arcId.IsValid()) ids.push_back(m_arcId);
    return ids;
}

void FamRadiusConstraint::WriteFields(pugi::xml_node& node) const {
    FamDimConstraint::WriteFields(node);
    WriteId(node, "arc", m_arcId);
    WriteDouble(node, "value", m_value);
}

// A non-finite value fails the read, in line with CreateOf, which refuses to store one.
bool FamRadiusConstraint::ReadFields(const Reader& node) {
    return FamDimConstraint::ReadFields(node) && ReadId(node, "arc", m_arcId) && ReadDouble(node, "value", m_value) &&
           std::isfinite(m_value);
}

}  // namespace tfam
