// The importer's shared toolbox: the id maps of the import in progress, the lookups over them, the
// Revit category table, the creators of reference geometry and sketches, and the template measures
// that depend on the family's category.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "import/ImportIdMaps.h"
#include "vexa/Geometry.h"
#include "vexa/Guid.h"

namespace vexa {
class IDocument;
class IReferencePlane;
class ReferenceLine;
class IInstance;
class IGraphicsNodeReference;
}  // namespace vexa
namespace tfam {
class FamSketchPlane;
class FamSketch;
class FamPath3d;
class Fam2DSketchLine;
class Fam2DSketchArc;
class Fam2DSketchEllipse;
class Fam2DSketchNurbs;
class Fam3DSketchLine;
class Fam3DSketchArc;
}  // namespace tfam

namespace helper {

/*! Curve elements of one id text, in document order. */
struct CurveGroup {
    std::wstring id;
    std::vector<pugi::xml_node> nodes;
};
// In the order their ids first appear.
using CurveGroups = std::vector<CurveGroup>;

/*! One per process; the orchestrator points it at the import whose sections run next. It owns
    none of what it points to. */
class FoundationHelper {
public:
    static FoundationHelper* Get();

    // Stores the nine pointers in this order, replacing what the helper held; checks nothing.
    void Init(const vexa::UniIdentity* pCategory, vexa::IDocument* pDocument, pugi::xml_node xml,
              RevitIdMap* pReferencePlaneMap, RevitIdMap* pSketchMap, RevitIdMap* pSketchPlaneMap,
              RevitIdMap* pPath3DMap, RevitIdMap* pCurveMap, RevitIdMap* pProfileFamilyTypeMap);

    const vexa::UniIdentity* GetCategory() const { return m_pCategory; }
    vexa::IDocument* GetDocument() const { return m_pDocument; }
    pugi::xml_node GetXml() const { return m_xml; }
    RevitIdMap* GetReferencePlaneMap() const { return m_pReferencePlaneMap; }
    RevitIdMap* GetSketchMap() const { return m_pSketchMap; }
    RevitIdMap* GetSketchPlaneMap() const { return m_pSketchPlaneMap; }
    RevitIdMap* GetPath3DMap() const { return m_pPath3DMap; }
    RevitIdMap* GetCurveMap() const { return m_pCurveMap; }
    RevitIdMap* GetProfileFamilyTypeMap() const { return m_pProfileFamilyTypeMap; }

    // The host category of a Revit category name, exactly as written; the point family otherwise.
    static vexa::UniIdentity GetBuiltInCategoryByRevitName(const std::wstring& name);

    // ---- Lookups ----
    /*! The sketch made for the Revit sketch and its sketch plane. False, the outs untouched, when
        the map has no entry; false after a warning when the entry is no sketch. */
    bool GetSketch(int64_t revitSketchId, vexa::ElementId& sketchId, vexa::ElementId& sketchPlaneId) const;
    bool FindPath3D(int64_t revitPathId, vexa::ElementId& pathId) const;
    // An instance of the profile type loaded for the Revit profile; null, silently, when there is none.
    vexa::IInstance* CreateProfileFamilyInstance(int64_t revitProfileId) const;
    /*! The sketch and sketch plane of the sketch curves among the ids, the last curve deciding;
        true when both outs hold valid ids then. Outs no curve touched keep what was passed. */
    bool IsInSketch(const std::vector<vexa::ElementId>& ids, vexa::ElementId& sketchId,
                    vexa::ElementId& sketchPlaneId) const;
    bool IsIdInSketch(const vexa::ElementId& id, vexa::ElementId& sketchId, vexa::ElementId& sketchPlaneId) const;
    // The first plane of that exact name among those seen edge-on in the coordinate system; null otherwise.
    vexa::IReferencePlane* GetReferencePlane(vexa::IDocument* pDocument, const vexa::Coordinate3d& coordinate,
                                             const std::wstring& name) const;
    // The first "ModelLines" child of that id; false, the node untouched, when none has it.
    bool FindModelLineNode(int64_t revitId, pugi::xml_node& node) const;

    // ---- Creation of reference geometry and sketches ----
    // Each returns the new element, or null after a developer warning (silently where noted).
    tfam::FamSketchPlane* CreateSketchPlane(const pugi::xml_node& node);
    tfam::FamSketch* CreateSketch(const pugi::xml_node& node);
    // A square of side "length" (5000 when empty) about the origin the category rules give.
    vexa::IReferencePlane* CreateReferencePlane(const pugi::xml_node& node);
    // A group of one curve element or of two halves of a circle (one id); null silently when its
    // sketch plane was not made or lies on no reference plane made for the package.
    vexa::ReferenceLine* CreateReferenceLine(const std::vector<pugi::xml_node>& group);
    vexa::ReferenceLine* Handle4OneNode2ReferenceLine(const std::vector<pugi::xml_node>& group);
    vexa::ReferenceLine* Handle4TwoNode2ReferenceLine(const std::vector<pugi::xml_node>& group);
    // The mapped reference plane (smallest Revit id first) whose coordinates are the sketch plane's.
    bool FindReferencePlaneOfSketchPlane(const vexa::ElementId& sketchPlaneId, vexa::ElementId& planeId) const;
    // An empty named path; its curves come with the sweeps that use it.
    tfam::FamPath3d* CreatePath3D(const pugi::xml_node& node);

    // ---- Sketch curves from curve elements ----
    // Appends the node to the group of its exact "id" text, or to a new group at the end.
    static void AddToCurveGroup(CurveGroups& groups, const pugi::xml_node& node);
    CurveGroups GroupCurveNodesById(const pugi::xml_node& node) const;
    /*! The element's curves in the sketch, each recorded in the curve map, consecutive ones (and
        the last with the first) joined end to end; a joint that cannot be made is logged. Nothing
        for an element of another name. */
    void ConvertProfileNode(const pugi::xml_node& node, const std::wstring& expectedName,
                            const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId);
    // The first pair of meeting ends (A start/B start, A start/B end, A end/B start, A end/B end).
    bool GetCoincidentEndReferences(const vexa::ElementId& curveA, const vexa::ElementId& curveB,
                                    vexa::OwnerPtr<vexa::IGraphicsNodeReference>& referenceA,
                                    vexa::OwnerPtr<vexa::IGraphicsNodeReference>& referenceB) const;
    // A coincidence of the two curves' meeting ends in the sketch; logs instead when they do not meet.
    void JoinCurveEnds(const vexa::ElementId& curveA, const vexa::ElementId& curveB, const vexa::ElementId& sketchId,
                       const vexa::ElementId& sketchPlaneId, const vexa::Coordinate3d& plane) const;
    // Each returns the new curve, or null after a developer warning (silently for degenerate input).
    tfam::Fam2DSketchLine* Create2DSketchLine(const vexa::Vector3d& start, const vexa::Vector3d& end,
                                              const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId);
    tfam::Fam2DSketchLine* Create2DSketchLine(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                                              const vexa::ElementId& sketchPlaneId);
    tfam::Fam2DSketchLine* Create2DSketchLineAsAxis(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                                                    const vexa::ElementId& sketchPlaneId);
    tfam::Fam2DSketchArc* Create2DSketchArc(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                                            const vexa::ElementId& sketchPlaneId);
    // Two halves of a circle: one full circle.
    tfam::Fam2DSketchArc* Create2DSketchArc(const CurveGroup& group, const vexa::ElementId& sketchId,
                                            const vexa::ElementId& sketchPlaneId);
    tfam::Fam2DSketchEllipse* Create2DSketchEllipse(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                                                    const vexa::ElementId& sketchPlaneId);
    // Null after a developer warning when the degree, a weight or a knot does not read.
    tfam::Fam2DSketchNurbs* Create2DSketchNurbs(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                                                const vexa::ElementId& sketchPlaneId);
    tfam::Fam3DSketchLine* Create3DSketchLine(const pugi::xml_node& node, const vexa::ElementId& pathId);
    tfam::Fam3DSketchArc* Create3DSketchArc(const pugi::xml_node& node, const vexa::ElementId& pathId);

    // ---- Template measures by category ----
    // Beam sizes from the current type's first parameter ("h", "l", "w") or the package's planes; 0 outside beams.
    double GetBeamHeight() const;
    double GetBeamLength() const;
    double GetBeamWidth() const;
    double GetBeamHeightFromRefPlanes() const;
    double GetBeamLengthFromRefPlanes() const;
    double GetBeamWidthFromRefPlanes() const;
    // The Z of the first plane of "isRef" 6; 0 outside windows.
    double GetDefaultWindowSillHeight() const;
    // X from the last plane of "isRef" 1, Y from the last of "isRef" 4; Z untouched.
    void GetOriginOffsetFromRefPlane4Generic(vexa::Vector3d& offset) const;
    bool AdjustRefPlaneOrigin4PointFamily(vexa::Vector3d& origin, const vexa::Vector3d& normal) const;
    bool AdjustRefPlaneOrigin4Window(vexa::Vector3d& origin, const vexa::Vector3d& normal) const;
    bool AdjustRefPlaneOrigin4Beam(vexa::Vector3d& origin, const vexa::Vector3d& normal) const;
    // Beam planes of "isRef" 0, 2, 34 or 35 are left out.
    bool IsIgnoredBeamRefPlane(const pugi::xml_node& node) const;

private:
    FoundationHelper() = default;
    bool IsCategory(const vexa::UniIdentity& category) const;
    double GetBeamSize(const wchar_t* name, double (FoundationHelper::*fromPlanes)() const) const;
    // The "RefPlanes" section; empty after a warning when the package has none.
    pugi::xml_node RefPlanesNode() const;
    vexa::ReferenceLine* CreateLineOnPlane(const pugi::xml_node& node, bool fullCircle, double radius);
    // The preconditions of the curve creators, in their order; a null node is not checked.
    bool CanCreateCurve(const pugi::xml_node* pNode, const vexa::ElementId& sketchId,
                        const vexa::ElementId* pSketchPlaneId) const;
    tfam::Fam2DSketchLine* Create2DSketchLine(const pugi::xml_node& node, const vexa::ElementId& sketchId,
                                              const vexa::ElementId& sketchPlaneId, bool asAxis);
    // The coordinates of a sketch plane of the document; false after a warning when it is none.
    bool SketchPlaneCoordinate(const vexa::ElementId& sketchPlaneId, vexa::Coordinate3d& coordinate) const;

    // What GetOriginOffsetFromRefPlane4Generic read from the "RefPlanes" section it names.
    struct GenericOriginOffset {
        pugi::xml_node planes;
        bool hasX = false;
        bool hasY = false;
        double x = 0;
        double y = 0;
        void ApplyTo(vexa::Vector3d& offset) const {
            offset = vexa::Vector3d(hasX ? x : offset.X(), hasY ? y : offset.Y(), offset.Z());
        }
    };

    const vexa::UniIdentity* m_pCategory = nullptr;
    vexa::IDocument* m_pDocument = nullptr;
    pugi::xml_node m_xml;
    RevitIdMap* m_pReferencePlaneMap = nullptr;
    RevitIdMap* m_pSketchMap = nullptr;
    RevitIdMap* m_pSketchPlaneMap = nullptr;
    RevitIdMap* m_pPath3DMap = nullptr;
    RevitIdMap* m_pCurveMap = nullptr;
    RevitIdMap* m_pProfileFamilyTypeMap = nullptr;
    mutable GenericOriginOffset m_genericOffset;
};

}  // namespace helper
