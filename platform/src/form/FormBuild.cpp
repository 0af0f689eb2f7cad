// The bodies of the form kinds, made with OpenCASCADE and named by what made each face.
#include <algorithm>
#include <cmath>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools_History.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Vec.hxx>

#include "FormShape.h"
#include "vexa/Document.h"

namespace tfam {

using namespace vexa;

namespace {

// Names every face of the part under one name.
void NameFaces(NamedShape& named, const TopoDS_Shape& part, const std::wstring& name) {
    // A null part has no faces to visit and adds nothing. Entries are appended without looking for
    // an earlier one, so naming a face twice leaves two entries for it.
    for (TopExp_Explorer e(part, TopAbs_FACE); e.More(); e.Next()) named.faces.emplace_back(e.Current(), name);
}

// Each generated shape is searched for its faces, so a shell adds all of its faces under one name,
// while an edge or an empty list adds nothing.
void NameGenerated(NamedShape& named, const TopTools_ListOfShape& generated, const std::wstring& name) {
    for (const TopoDS_Shape& shape : generated) NameFaces(named, shape, name);
}

// The name depends only on the prefix and the curve's id, not on the order of faces: L"side:" with
// id 42 gives "side:42" on each build.
std::wstring CurveName(const wchar_t* prefix, const ElementId& id) { return prefix + std::to_wstring(id.AsInt64()); }

// The names table goes back as it came in, so a failed build reports its error without losing the
// names given earlier.
FamForm::Built Failed(const TopologyNames& names, const std::wstring& error) {
    FamForm::Built built;
    built.names = names;
    built.error = error;
    return built;
}

// The one outer wire of a profile of one face, for the kinds that join wires.
TopoDS_Wire OuterWire(const Profile& profile, std::wstring& error) {
    // TopoDS::Face below accepts only a face, so a compound of several faces has to be refused
    // first. Callers test profile.error before coming here.
    if (profile.faces.ShapeType() != TopAbs_FACE) {
        error = L"轮廓须为一个封闭环";
        return TopoDS_Wire();
    }
    const TopoDS_Face& face = TopoDS::Face(profile.faces);
    // A hole adds a wire of its own: a plain disc counts 1 and passes, a ring counts 2 and is
    // refused, because joining a single wire would drop the hole.
    int wires = 0;
    for (TopExp_Explorer e(face, TopAbs_WIRE); e.More(); e.Next()) ++wires;
    if (wires != 1) {
        error = L"轮廓须为一个封闭环";
        return TopoDS_Wire();
    }
    return TopoDS::Wire(TopExp_Explorer(face, TopAbs_WIRE).Current());
}

// Names the faces history left unnamed after the profile edge that touches them at its middle.
void NameByContact(NamedShape& named, const std::vector<std::pair<TopoDS_Edge, ElementId>>& edges,
                   const wchar_t* prefix) {
    // The caps must be named before this runs. A profile edge also lies on the cap at its own end,
    // so a cap still unnamed would take a side's name here.
    for (TopExp_Explorer e(named.shape, TopAbs_FACE); e.More(); e.Next()) {
        if (!named.NameOf(e.Current()).empty()) continue;
        for (const auto& [edge, curveId] : edges) {
            BRepAdaptor_Curve c(edge);
            // The middle is used because an edge's ends are shared with its neighbours and so
            // touch their faces too. With parameters 0 to 10 the point is taken at 5.
            const gp_Pnt middle = c.Value((c.FirstParameter() + c.LastParameter()) / 2);
            BRepExtrema_DistShapeShape distance(BRepBuilderAPI_MakeVertex(middle).Vertex(), e.Current());
            // The first edge in list order that touches the face wins. A face that no edge's
            // middle comes within 1e-6 of stays unnamed.
            if (distance.IsDone() && distance.Value() < 1e-6) {
                named.faces.emplace_back(e.Current(), CurveName(prefix, curveId));
                break;
            }
        }
    }
}

// Holds the joined path and, for each of its edges in joining order, the sketch curve it came
// from. The wire may be used only when ok is true; an early return leaves it false.
struct PathWire {
    TopoDS_Wire wire;
    std::vector<std::pair<TopoDS_Edge, ElementId>> edges;
    bool ok = false;
};

// Curves are joined in the order given. A missing element, an element that is not a sketch curve,
// a curve that yields no edge or one that does not connect ends the work with ok still false.
PathWire MakePathWire(const IDocument* pDocument, const std::vector<ElementId>& curveIds) {
    PathWire path;
    BRepBuilderAPI_MakeWire wire;
    for (const ElementId& id : curveIds) {
        const IElement* pElement = pDocument->GetElement(id);
        const FamSketchCurve* pCurve = pElement ? pElement->QueryObject<FamSketchCurve>() : nullptr;
        OwnerPtr<ICurve3d> opCurve = pCurve ? pCurve->GetCurve().GetCurve3d(pDocument) : nullptr;
        const TopoDS_Edge edge = opCurve ? MakeEdge(*opCurve) : TopoDS_Edge();
        if (edge.IsNull()) return path;
        wire.Add(edge);
        // MakeWire stops being done when the new edge does not meet the wire built so far, so a
        // gap in the path is caught here at the curve that causes it.
        if (!wire.IsDone()) return path;
        // MakeWire may replace an added edge with a copy that shares the wire's vertex. The wire's
        // own edge is kept, because the sweep later looks up its faces by the edges of this very
        // wire.
        path.edges.emplace_back(wire.Edge(), id);
    }
    // With no ids nothing was added, and asking MakeWire for its wire would raise an exception.
    if (path.edges.empty()) return path;
    path.wire = wire.Wire();
    path.ok = true;
    return path;
}

}  // namespace

// Pushes the sketch profile from the lower offset to the upper one. The two offsets may come in
// either order; only the names of the caps depend on which is the start.
FamForm::Built FamExtrusion::BuildBody(TopologyNames names) const {
    return GuardedBuild(names, [this](TopologyNames names) {
        const double low = std::min(m_start, m_end), high = std::max(m_start, m_end);
        Built built;
        built.names = names;
        // Written as a negated comparison so that a NaN offset is refused along with a thickness
        // of zero.
        if (!(high - low > Constants::LENGTH_EPS)) {
            built.error = L"拉伸厚度为零";
            return built;
        }
        Profile profile = MakeProfile(GetDocument(), m_sketchId, low);
        if (!profile.error.empty()) {
            built.error = profile.error;
            return built;
        }
        // The prism rises from low along the plane's direction, so FirstShape is the cap at low
        // and LastShape the cap at high.
        BRepPrimAPI_MakePrism prism(profile.faces, gp_Vec(profile.plane.Direction()) * (high - low));
        if (!prism.IsDone()) {
            built.error = L"拉伸失败";
            return built;
        }
        NamedShape named;
        named.shape = prism.Shape();
        // With start 10 and end 4 the prism runs from 4 to 10, so its first cap, at 4, is named
        // "end" and its last, at 10, "start". The names follow the parameters, not the direction
        // of building.
        NameFaces(named, prism.FirstShape(), m_start <= m_end ? L"start" : L"end");
        NameFaces(named, prism.LastShape(), m_start <= m_end ? L"end" : L"start");
        // Each profile edge sweeps out a side, named after the edge's sketch curve, so a side
        // keeps its name when only the offsets change.
        for (const auto& [edge, curveId] : profile.edges)
            NameGenerated(named, prism.Generated(edge), CurveName(L"side:", curveId));
        return MakeBody(named, names, GetElementId());
    });
}

// Lofts between two sketch profiles, each made at its own offset. Both must be a single closed
// loop, since the loft joins wires and not faces.
FamForm::Built FamBlend::BuildBody(TopologyNames names) const {
    return GuardedBuild(names, [this](TopologyNames names) {
        const Profile bottom = MakeProfile(GetDocument(), m_bottomSketchId, m_start);
        if (!bottom.error.empty()) return Failed(names, bottom.error);
        const Profile top = MakeProfile(GetDocument(), m_topSketchId, m_end);
        if (!top.error.empty()) return Failed(names, top.error);
        std::wstring error;
        // One error string serves both calls: OuterWire writes it only on failure and never clears
        // it, so a good top cannot hide a bad bottom.
        const TopoDS_Wire bottomWire = OuterWire(bottom, error), topWire = OuterWire(top, error);
        if (!error.empty()) return Failed(names, error);
        // The first flag asks for a solid instead of a shell, the second for ruled faces running
        // straight between the two wires.
        BRepOffsetAPI_ThruSections loft(true, true);
        loft.AddWire(bottomWire);
        loft.AddWire(topWire);
        loft.Build();
        if (!loft.IsDone()) return Failed(names, L"融合失败");
        NamedShape named;
        named.shape = loft.Shape();
        NameFaces(named, loft.FirstShape(), L"bottom");
        NameFaces(named, loft.LastShape(), L"top");
        // GeneratedFace is asked with the edge as found in the wire given to the loft. IsSame
        // ignores orientation, so the edge matches even if the wire holds it reversed. Sides are
        // named after bottom curves only.
        for (const auto& [edge, curveId] : bottom.edges)
            for (TopExp_Explorer e(bottomWire, TopAbs_EDGE); e.More(); e.Next())
                if (e.Current().IsSame(edge)) NameFaces(named, loft.GeneratedFace(e.Current()), CurveName(L"side:", curveId));
        return MakeBody(named, names, GetElementId());
    });
}

// Turns the profile about the sketch's axis line, from the start angle to the end angle. The angle
// is signed, so an end below the start turns the other way.
FamForm::Built FamRevolution::BuildBody(TopologyNames names) const {
    return GuardedBuild(names, [this](TopologyNames names) {
        const ElementId axisId = GetAxisCurveId();
        const auto* pAxis = axisId.IsValid() ? GetDocument()->GetElement(axisId)->QueryObject<FamSketchCurve>() : nullptr;
        if (!pAxis) return Failed(names, L"旋转草图没有轴线");
        const double turn = m_end - m_start;
        // A turn of zero, NaN or more than one full circle is refused: 2π passes within the
        // tolerance, 4π does not.
        if (!(std::fabs(turn) > Constants::ANGLE_EPS) || std::fabs(turn) > Constants::MATH_2PI + Constants::ANGLE_EPS)
            return Failed(names, L"旋转角度无效");
        const Vector3d a = pAxis->GetStartPoint(), b = pAxis->GetEndPoint();
        // The axis runs from the line's start to its end, so swapping the ends reverses the sense
        // of positive angles. gp_Dir needs two distinct points to make a direction.
        const gp_Ax1 axis(gp_Pnt(a.X(), a.Y(), a.Z()), gp_Dir(b.X() - a.X(), b.Y() - a.Y(), b.Z() - a.Z()));
        gp_Trsf place;
        // The profile is first rotated to the start angle, then turned by the difference. Start
        // π/2 and end π place it at π/2 and turn it a further π/2.
        place.SetRotation(axis, m_start);
        const Profile profile = MakeProfile(GetDocument(), m_sketchId, 0, &place);
        if (!profile.error.empty()) return Failed(names, profile.error);
        const TopoDS_Shape& base = profile.faces;
        // A turn within tolerance of a full circle is snapped to exactly 2π, keeping its sign, so
        // that the solid closes on itself instead of leaving a sliver open.
        const bool full = std::fabs(std::fabs(turn) - Constants::MATH_2PI) <= Constants::ANGLE_EPS;
        BRepPrimAPI_MakeRevol revol(base, axis, full ? Constants::MATH_2PI * (turn < 0 ? -1 : 1) : turn, true);
        if (!revol.IsDone()) return Failed(names, L"旋转失败");
        NamedShape named;
        named.shape = revol.Shape();
        // After a full turn the start and the end coincide inside the solid, so there are no caps
        // to name.
        if (!full) {
            NameFaces(named, revol.FirstShape(), L"start");
            NameFaces(named, revol.LastShape(), L"end");
        }
        // A full turn reports only some of the profile's edges: the others are found by contact.
        for (const auto& [edge, curveId] : profile.edges)
            NameGenerated(named, revol.Generated(edge), CurveName(L"turn:", curveId));
        // Runs last, because it fills in only faces that the caps and the history left without a
        // name.
        NameByContact(named, profile.edges, L"turn:");
        return MakeBody(named, names, GetElementId());
    });
}

// Joins the bodies of two other forms and carries their face names through two steps, the boolean
// and the merging of faces. Cut takes the second from the first; every other operation value fuses
// them.
FamForm::Built FamCombinationForm::BuildBody(TopologyNames names) const {
    return GuardedBuild(names, [this](TopologyNames names) {
        const IDocument* pDocument = GetDocument();
        const IElement* pFirst = pDocument ? pDocument->GetElement(m_first) : nullptr;
        const IElement* pSecond = pDocument ? pDocument->GetElement(m_second) : nullptr;
        const FamForm* pA = pFirst ? pFirst->QueryObject<FamForm>() : nullptr;
        const FamForm* pB = pSecond ? pSecond->QueryObject<FamForm>() : nullptr;
        if (!pA || !pB) return Failed(names, L"组合的形体不存在");
        // These pointers keep both bodies alive while the shapes and names below are used by
        // reference.
        std::shared_ptr<const FormBody> pBodyA = pA->GetFormBody(), pBodyB = pB->GetFormBody();
        if (!pBodyA || !pBodyB) return Failed(names, L"组合的形体没有实体");
        const TopoDS_Shape& a = pBodyA->GetData().shape;
        const TopoDS_Shape& b = pBodyB->GetData().shape;
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> pOperation;
        // These constructors run the operation at once, so there is no Build call before the
        // result is tested.
        if (m_operation == static_cast<int>(BooleanOperationTypes::Cut)) pOperation.reset(new BRepAlgoAPI_Cut(a, b));
        else pOperation.reset(new BRepAlgoAPI_Fuse(a, b));
        if (!pOperation->IsDone() || pOperation->HasErrors()) return Failed(names, L"布尔运算失败");
        // Faces of one surface that meet become one, as they would in a drawing.
        ShapeUpgrade_UnifySameDomain unify(pOperation->Shape(), true, true, false);
        unify.Build();
        // Merging replaces faces with new ones that the boolean knows nothing of, so this second
        // history is needed to follow a piece into the final shape.
        const Handle(BRepTools_History) history = unify.History();
        NamedShape named;
        named.shape = unify.Shape();
        // Names what became of one boolean piece after merging: the piece itself if it is still in
        // the result, else the faces that replaced it. Two pieces merged into one face give that
        // face two entries.
        auto add = [&](const TopoDS_Shape& piece, const std::wstring& name) {
            bool unchanged = false;
            // IsSame ignores orientation, so a face that the cut turned round is still recognised.
            for (TopExp_Explorer e(named.shape, TopAbs_FACE); e.More() && !unchanged; e.Next()) unchanged = e.Current().IsSame(piece);
            if (unchanged) named.faces.emplace_back(piece, name);
            else
                for (const TopoDS_Shape& merged : history->Modified(piece)) named.faces.emplace_back(merged, name);
        };
        // A result face keeps the name of the member face it is, or was cut from.
        for (const auto& [member, pBody] : {std::make_pair(m_first, pBodyA), std::make_pair(m_second, pBodyB)}) {
            // The member's id keeps equal names apart: "start" of member 31 becomes "31/start". In
            // a nested combination the prefixes pile up, as in "40/31/start".
            const std::wstring prefix = std::to_wstring(member.AsInt64()) + L"/";
            for (const auto& [face, name] : pBody->GetData().named.faces) {
                if (pOperation->IsDeleted(face)) continue;
                // An empty list means the boolean left the face as it was, so the face itself is
                // passed on. A face split in three gives three pieces with the same name.
                const TopTools_ListOfShape& pieces = pOperation->Modified(face);
                if (pieces.IsEmpty()) add(face, prefix + name);
                for (const TopoDS_Shape& piece : pieces) add(piece, prefix + name);
            }
        }
        return MakeBody(named, names, GetElementId());
    });
}

// Tests run in order and the first failure decides the result. The faulty curves are filled in for
// open loops and for a crossing; a missing sketch or several loops leave the list empty.
int FamSweep::CheckProfileIsValid(std::vector<ElementId>& faultyCurveIds) const {
    faultyCurveIds.clear();
    const IElement* pElement = GetDocument() ? GetDocument()->GetElement(m_profileSketchId) : nullptr;
    const FamSketch* pSketch = pElement ? pElement->QueryObject<FamSketch>() : nullptr;
    if (!pSketch) return ESPPE_ProfileOpen;
    std::vector<SketchPolygon> loops;
    if (pSketch->GetPolygons(loops) != ESS_Closed) {
        for (const SketchPolygon& loop : loops)
            if (!loop.closed) faultyCurveIds.insert(faultyCurveIds.end(), loop.curveIds.begin(), loop.curveIds.end());
        return ESPPE_ProfileOpen;
    }
    if (loops.size() > 1) return ESPPE_ProfileSeveralLoops;
    // Building the profile is itself the test. An error text and an OpenCASCADE exception both
    // fall through to the self-crossing result below.
    try {
        const Profile profile = MakeProfile(GetDocument(), m_profileSketchId, 0);
        if (profile.error.empty()) return ESPPE_ProfileValid;
    } catch (const Standard_Failure&) {
    }
    // The failure does not tell which curves cross, so the whole loop is reported.
    faultyCurveIds = loops.front().curveIds;
    return ESPPE_ProfileSelfCrossing;
}

// Checks a path taken from a sketch: first the sketch and its plane, then that it forms one chain,
// then that the chain joins into a wire.
int FamSweep::CheckSweepPath2d() const {
    const IDocument* pDocument = GetDocument();
    const IElement* pElement = pDocument ? pDocument->GetElement(m_pathId) : nullptr;
    const FamSketch* pSketch = pElement ? pElement->QueryObject<FamSketch>() : nullptr;
    if (!pSketch || !pSketch->GetSketchPlane()) return ESPPE_PathNoSketchPlane;
    std::vector<SketchPolygon> chains;
    // The returned state is ignored because a path may be open. Only the number of chains matters,
    // and an empty sketch with none is refused too.
    pSketch->GetPolygons(chains);
    if (chains.size() != 1) return ESPPE_PathNotOneChain;
    try {
        const PathWire path = MakePathWire(pDocument, chains.front().curveIds);
        if (!path.ok) return ESPPE_PathNotOneChain;
        // A pipe that fails on a good profile is the path's fault.
        std::vector<ElementId> faulty;
        // The path is blamed only when a profile sketch is set, no body exists and that profile
        // passes its own check. The costly profile check comes last, so a sweep that has its body
        // skips it.
        if (m_profileSketchId.IsValid() && !GetFormBody() && CheckProfileIsValid(faulty) == ESPPE_ProfileValid)
            return ESPPE_PathNoPipe;
    } catch (const Standard_Failure&) {
        return ESPPE_PathNoPipe;
    }
    return ESPPE_PathValid;
}

namespace {

// A profile family's instance, when there is one, else the sketch.
Profile SweptProfile(const IDocument* pDocument, const ElementId& sketchId, const ElementId& instanceId) {
    // An instance id whose element is no longer in the document falls back to the sketch instead
    // of failing.
    if (instanceId.IsValid() && pDocument && pDocument->GetElement(instanceId)) return MakeInstanceProfile(pDocument, instanceId);
    return MakeProfile(pDocument, sketchId, 0);
}

}  // namespace

// Moves the profile along the joined path. It sweeps faces and not wires, so the single-loop rule
// of the lofts is not applied here.
FamForm::Built FamSweep::BuildBody(TopologyNames names) const {
    return GuardedBuild(names, [this](TopologyNames names) {
        if (!m_profileSketchId.IsValid() && !m_profileInstanceId.IsValid()) return Failed(names, L"放样没有轮廓");
        const PathWire path = MakePathWire(GetDocument(), GetPathCurveIds());
        if (!path.ok) return Failed(names, L"放样路径不是一条连续的线");
        const Profile profile = SweptProfile(GetDocument(), m_profileSketchId, m_profileInstanceId);
        if (!profile.error.empty()) return Failed(names, profile.error);
        BRepOffsetAPI_MakePipe pipe(path.wire, profile.faces);
        pipe.Build();
        if (!pipe.IsDone()) return Failed(names, L"放样失败");
        NamedShape named;
        named.shape = pipe.Shape();
        NameFaces(named, pipe.FirstShape(), L"start");
        NameFaces(named, pipe.LastShape(), L"end");
        // Each pair of path edge and profile edge can give a side, so 2 path edges and 4 profile
        // edges make up to 8. Path curve 5 with profile curve 9 gives "side:5:9".
        for (const auto& [spine, pathCurve] : path.edges)
            for (const auto& [edge, profileCurve] : profile.edges) {
                const TopoDS_Shape face = pipe.Generated(spine, edge);
                // A pair that produced no face returns a null shape and is passed over.
                if (!face.IsNull())
                    NameFaces(named, face,
                              L"side:" + std::to_wstring(pathCurve.AsInt64()) + L":" + std::to_wstring(profileCurve.AsInt64()));
            }
        return MakeBody(named, names, GetElementId());
    });
}

// Sweeps along a path while changing from the first profile to the second. Each end needs a sketch
// or an instance of its own, and each must be a single closed loop.
FamForm::Built FamSweptLoft::BuildBody(TopologyNames names) const {
    return GuardedBuild(names, [this](TopologyNames names) {
        if ((!m_profile1.IsValid() && !m_instance1.IsValid()) || (!m_profile2.IsValid() && !m_instance2.IsValid()))
            return Failed(names, L"放样融合缺少轮廓");
        const PathWire path = MakePathWire(GetDocument(), GetPathCurveIds());
        if (!path.ok) return Failed(names, L"放样路径不是一条连续的线");
        const Profile first = SweptProfile(GetDocument(), m_profile1, m_instance1);
        if (!first.error.empty()) return Failed(names, first.error);
        const Profile second = SweptProfile(GetDocument(), m_profile2, m_instance2);
        if (!second.error.empty()) return Failed(names, second.error);
        std::wstring error;
        const TopoDS_Wire wire1 = OuterWire(first, error), wire2 = OuterWire(second, error);
        if (!error.empty()) return Failed(names, error);
        BRepOffsetAPI_MakePipeShell pipe(path.wire);
        // Added without asking for contact or correction, the wires are used where they stand and
        // not moved onto the path. The search by contact below relies on this for the first
        // profile.
        pipe.Add(wire1);
        pipe.Add(wire2);
        pipe.Build();
        // Build gives only a shell; MakeSolid closes it with the end caps. It has to come after
        // the IsDone test and before the shape and caps are read.
        if (!pipe.IsDone() || !pipe.MakeSolid()) return Failed(names, L"放样融合失败");
        NamedShape named;
        named.shape = pipe.Shape();
        NameFaces(named, pipe.FirstShape(), L"start");
        NameFaces(named, pipe.LastShape(), L"end");
        // Sides are named after the curves of the first profile only. All faces generated from one
        // curve share its name, however many the path gives.
        for (const auto& [edge, curveId] : first.edges) NameGenerated(named, pipe.Generated(edge), CurveName(L"side:", curveId));
        // Reaches only faces that touch the first profile; an unnamed face further along the path
        // stays unnamed.
        NameByContact(named, first.edges, L"side:");
        return MakeBody(named, names, GetElementId());
    });
}

}  // namespace tfam
