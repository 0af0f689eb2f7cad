// The finders that tell whether a reference plane of the package is one the family template has
// already: one per family category, each with its fixed rules over the template plane's reference
// type, normal and origin.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {
class IDocument;
class IReferencePlane;
}  // namespace vexa

namespace foundation {
namespace referencePlane {

// One planar face of the host wall, as the package gives it.
struct WallPlanarFace {
    vexa::Vector3d origin;
    vexa::Vector3d normal;
};
using WallPlanarFaceMap = std::map<int64_t, WallPlanarFace>;

class IMatchedReferencePlaneFinder {
public:
    virtual ~IMatchedReferencePlaneFinder() = default;
    virtual void SetContext(vexa::IDocument* pDocument, pugi::xml_node xml, const WallPlanarFaceMap* pWallFaces) = 0;
    // The first template plane the "RefPlanes" child matches; invalid when none does.
    virtual vexa::ElementId Find(const pugi::xml_node& node,
                                 const std::vector<vexa::IReferencePlane*>& templatePlanes) = 0;
};

class MatchedReferencePlaneFinderBase : public IMatchedReferencePlaneFinder {
public:
    void SetContext(vexa::IDocument* pDocument, pugi::xml_node xml, const WallPlanarFaceMap* pWallFaces) override;

protected:
    vexa::IDocument* m_pDocument = nullptr;
    pugi::xml_node m_xml;
    const WallPlanarFaceMap* m_pWallFaces = nullptr;
};

class BeamReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

class ColumnReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

class DoorReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;

protected:
    // The door's rules with the window's two differences when isWindow.
    vexa::ElementId FindDoorOrWindow(const pugi::xml_node& node,
                                     const std::vector<vexa::IReferencePlane*>& templatePlanes, bool isWindow) const;
    bool HasWallFaceAt(double y) const;
};

class WindowReferencePlaneFinder : public DoorReferencePlaneFinder {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

class LineFamilyReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

class PointFamilyReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

// Picks the fitting's finder by the text after the last "_" of the root's "builtInCategory".
class DuctFittingReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;

private:
    vexa::OwnerPtr<IMatchedReferencePlaneFinder> m_opFitting;
    bool m_chosen = false;
};

class DuctFitting4ElbowReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

class DuctFitting4TeeReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;

protected:
    // The tee's rules, with the cross's extra side rule when isCross.
    vexa::ElementId FindTeeOrCross(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes,
                                   bool isCross) const;
};

class DuctFitting4CrossReferencePlaneFinder : public DuctFitting4TeeReferencePlaneFinder {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;
};

/*! Matches planes of no reference by their rank along an axis: the package plane at the k-th
    distinct position along its axis maps to the first template plane at the k-th distinct position.
    The position tables are built at the first call that finds them empty and kept for the pass. */
class DuctFitting4TransitionReferencePlaneFinder : public MatchedReferencePlaneFinderBase {
public:
    vexa::ElementId Find(const pugi::xml_node& node, const std::vector<vexa::IReferencePlane*>& templatePlanes) override;

    using NodeTable = std::multimap<double, pugi::xml_node>;
    using PlaneTable = std::multimap<double, vexa::IReferencePlane*>;
    void BuildDis2RefPlaneNodeByDir(const vexa::Vector3d& axis, NodeTable& table) const;
    void BuildDis2RefPlaneByDir(const vexa::Vector3d& axis, PlaneTable& table) const;
    static int GetDisIndex(const NodeTable& table, double coordinate);
    static vexa::ElementId GetRefPlaneByDisIndex(const PlaneTable& table, int rank);
    static vexa::ElementId FindRefPlaneByDis(double coordinate, const NodeTable& nodes, const PlaneTable& planes);

private:
    NodeTable m_nodes[3];
    PlaneTable m_planes[3];
};

}  // namespace referencePlane
}  // namespace foundation
