// The form area's wall around OpenCASCADE: shapes named face by face, the profiles made from
// sketches, and the body made from a named shape. Included by the form area's sources only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <TopoDS_Shape.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax3.hxx>
#include <gp_Trsf.hxx>

#include "tfam/Form.h"
#include "vexa/Core.h"

namespace tfam {

// Faces of a shape with the names of what made them.
struct NamedShape {
    TopoDS_Shape shape;
    std::vector<std::pair<TopoDS_Shape, std::wstring>> faces;
    // The name of a face of the shape; empty for a face no entry names.
    std::wstring NameOf(const TopoDS_Shape& face) const;
};

struct FormBody::Data {
    TopoDS_Shape shape;
    double volume = 0;
    vexa::Box3d box;
    std::vector<Face> faces;
    std::vector<Edge> edges;
    // The face shapes, in the order of faces.
    std::vector<TopoDS_Face> faceShapes;
    std::shared_ptr<const vexa::IGraphicsBRepBody> pBody;
    // Face names as a member of a combination sees them.
    NamedShape named;
    mutable bool meshed = false;
    mutable std::vector<Mesh> meshes;
};

// The profile of a sketch, moved along its plane's normal: planar faces (outer loops with their
// holes), each edge with the curve it was made of.
struct Profile {
    TopoDS_Shape faces;
    std::vector<std::pair<TopoDS_Edge, vexa::ElementId>> edges;
    gp_Ax3 plane;
    std::wstring error;
};
// The curves of a closed loop in chain order, each with the element it stands for.
using ProfileLoop = std::vector<std::pair<std::shared_ptr<const vexa::ICurve3d>, vexa::ElementId>>;
// Fills the profile's faces and edges from loops in its plane, each curve moved first.
void FaceLoops(const std::vector<ProfileLoop>& loops, const gp_Trsf& move, Profile& profile);

// Placed by the transformation when one is given, after the offset.
Profile MakeProfile(const vexa::IDocument* pDocument, const vexa::ElementId& sketchId, double offset,
                    const gp_Trsf* pPlace = nullptr);

// The curves a profile family's instance draws, each under the family element it was drawn as.
ProfileLoop InstanceCurves(const vexa::IGraphicsElementShape& shape);
/*! The loop of a profile family's instance: the curves its family drew, placed where the
    instance stands, each edge named by the family element it was drawn as. */
Profile MakeInstanceProfile(const vexa::IDocument* pDocument, const vexa::ElementId& instanceId);

// Whether edges that are no neighbours in a loop touch or cross.
bool ProfileCrosses(const std::vector<std::pair<TopoDS_Edge, vexa::ElementId>>& edges);

// The edge of a curve; a null edge when it cannot be made.
TopoDS_Edge MakeEdge(const vexa::ICurve3d& curve);

/*! Names the faces (duplicates get ":k" in centroid order), names the edges by their faces, takes
    ids from the names, checks the solid and measures it. An error in the result for an invalid or
    empty solid. */
FamForm::Built MakeBody(const NamedShape& named, TopologyNames names, const vexa::ElementId& ownerId);

// Runs a build; no OCCT exception leaves it, each becomes the build's error.
template <class Build>
FamForm::Built GuardedBuild(TopologyNames names, Build&& build) {
    FamForm::Built built;
    built.names = names;
    try {
        built = build(names);
    } catch (const Standard_Failure& failure) {
        built = FamForm::Built();
        built.names = names;
        built.error = L"几何造型失败: " + vexa::StringUtil::ToWString(failure.GetMessageString());
    } catch (...) {
        built = FamForm::Built();
        built.names = names;
        built.error = L"几何造型失败";
    }
    return built;
}

}  // namespace tfam
