// Sketches of a family: the sketch planes they lie on, the sketches with their curves and loops,
// and the sketch being edited.
#pragma once

#include <vector>

#include "vexa/Curve2d.h"
#include "vexa/EditMode.h"
#include "vexa/Element.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/ModelElements.h"
#include "vexa/ReferenceElements.h"

namespace vexa {
class IDocument;
}

namespace vexa {

class MoveUtils {
public:
    /*! Moves a reference plane, a sketch plane (whose sketches move with it, their curves being
        kept in its coordinates) or an instance by the vector, in the open transaction. False, with the reason in
        the error text when one is given, for another element or a refused change. */
    static bool MoveElement(IElement* pElement, const Vector3d& vector, std::wstring* pErrorText);
    /*! Moves the elements by the vector in the document's open transaction (vexa/Editing.h): what
        MoveElement moves, model lines, reference lines and sketch curves within their planes, levels
        up and down only, a wall with what it hosts; constraints and dimensions follow. In a family
        document the solve ends it, the moved geometry held. False, with the reason, for a missing
        element, a view, a type or a pinned element (nothing changed then), and for a move the
        document or the solve refuses, which the caller rolls back. */
    static bool MoveElements(IDocument* pDocument, const std::vector<ElementId>& ids, const Vector3d& vector,
                             std::wstring* pErrorText);

    /*! Moves the elements of a kind a higher area owns (forms): answers true when it took the
        element, the outcome in moved. Filled at load. */
    using Mover = bool (*)(IElement* pElement, const Vector3d& vector, std::wstring* pErrorText, bool& moved);
    static void AddMover(Mover mover);
    static void RemoveMover(Mover mover);
};

}  // namespace vexa

namespace tfam {

/*! The plane of a sketch: its coordinates, the plane element it was set up on (may be none) and
    the form it belongs to (may be none). */
class FamSketchPlane : public vexa::ElementOf<FamSketchPlane>, public vexa::IPlanarElement {
public:
    static constexpr const wchar_t* KindName = L"FamSketchPlane";
    FamSketchPlane() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_PLANE) {}

    // In the document's open transaction; null for no document, coordinates that are no numbers, a
    // host plane that is no plane element of the document, or a refused change.
    static FamSketchPlane* Create(vexa::IDocument* pDocument, const vexa::Coordinate3d& plane,
                                  const vexa::ElementId& hostPlaneId = vexa::ElementId());

    const vexa::Coordinate3d& GetPlane() const { return m_plane; }
    bool SetPlane(const vexa::Coordinate3d& plane);
    vexa::ElementId GetHostPlaneId() const { return m_hostPlaneId; }
    vexa::ElementId GetOwnerFormId() const { return m_ownerFormId; }
    bool SetOwnerFormId(const vexa::ElementId& id);
    /*! The sketch drawn on the plane, as handed to it; invalid while it was given none or once that
        sketch is gone. Not among its referenced ids: the sketch depends on the plane. */
    vexa::ElementId GetSketchId() const;
    bool SetSketchId(const vexa::ElementId& id);
    vexa::Coordinate3d GetPlaneCoordinate3d() const override { return m_plane; }

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    vexa::Coordinate3d m_plane;
    vexa::ElementId m_hostPlaneId;
    vexa::ElementId m_ownerFormId;
    vexa::ElementId m_sketchId;
};

// What the curves of a sketch make: closed loops only, or not.
enum EnSketchState : int { ESS_Open = 0, ESS_Closed = 7 };

class FamSketchCurve;

/*! A chain of a sketch's curves joined end to end, in chain order. */
struct SketchPolygon {
    std::vector<vexa::ElementId> curveIds;
    bool closed = false;
};

/*! What sketches and 3D paths share: the form that uses them (may be none) and a switch, off
    once a form has taken them. Off, their curves are hidden (not drawn, not picked) but still
    make the forms and take part in solves. */
class FamSketchBase : public vexa::IElement {
public:
    vexa::ElementId GetOwnerFormId() const { return m_ownerFormId; }
    bool SetOwnerFormId(const vexa::ElementId& id);
    bool IsSwitchedOn() const { return m_switchedOn; }
    bool SetSwitchedOn(bool on);

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    explicit FamSketchBase(const vexa::UniIdentity& category) : IElement(category) {}

private:
    vexa::ElementId m_ownerFormId;
    bool m_switchedOn = true;
};

/*! A sketch: curves on a sketch plane, of a form (may be none). Deleted with its sketch plane. */
class FamSketch : public vexa::ElementOf<FamSketch, FamSketchBase> {
public:
    static constexpr const wchar_t* KindName = L"FamSketch";
    FamSketch() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH) {}

    // On a sketch plane of the document; null otherwise or for a refused change.
    static FamSketch* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchPlaneId);

    vexa::ElementId GetSketchPlaneId() const { return m_sketchPlaneId; }
    const FamSketchPlane* GetSketchPlane() const;
    FamSketchPlane* GetSketchPlaneFW() const;
    // Its curves, by id.
    std::vector<FamSketchCurve*> GetCurves() const;
    // Its 2D curves, axis lines included, by id.
    std::vector<FamSketchCurve*> GetAll2DCurvesNormal() const { return GetCurves(); }
    /*! Chains the curves end to end (ends within LENGTH_EPS in the plane), each curve in one
        chain. ESS_Closed when there is a curve and every chain closes, else ESS_Open. */
    EnSketchState GetPolygons(std::vector<SketchPolygon>& polygons) const;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const vexa::ElementId& id) const override { return id == m_sketchPlaneId; }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    vexa::ElementId m_sketchPlaneId;
};

class Fam3DSketchCurve;

/*! A 3D path: a named chain of curves in space (Fam3DSketchCurve), which a sweep runs along. */
class FamPath3d : public vexa::ElementOf<FamPath3d, FamSketchBase> {
public:
    static constexpr const wchar_t* KindName = L"FamPath3d";
    FamPath3d() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH) {}

    // An empty path in the document's open transaction; null for no document or a refused change.
    static FamPath3d* Create(vexa::IDocument* pDocument);
    // Its curves, by id.
    std::vector<Fam3DSketchCurve*> GetCurves() const;
};

/*! A curve of a sketch, kept in its sketch plane's coordinates, or of a 3D path, kept in world
    coordinates; its graphics carry the ElementCurve node ids. Deleted with its sketch or path. */
class FamSketchCurve : public vexa::IElement, public vexa::ICurveElement {
public:
    // The sketch, or the path of a 3D curve.
    vexa::ElementId GetSketchId() const { return m_sketchId; }
    // Invalid for a 3D curve.
    vexa::ElementId GetSketchPlaneId() const { return m_curve.GetPlaneId(); }
    const vexa::ElementCurve& GetCurve() const override { return m_curve; }
    // Null for a 3D curve.
    const vexa::ICurve2d* GetCurve2d() const { return m_curve.GetCurve2d(); }
    // A new curve in the sketch plane's coordinates; false for none or a refused change.
    bool SetCurve2d(vexa::OwnerPtr<vexa::ICurve2d> opCurve);
    // A curve on the same plane for a 2D curve, in space for a 3D one; false otherwise or for a
    // refused change.
    bool SetCurve(const vexa::ElementCurve& curve) override;
    // Its ends in world coordinates (zero when its plane is gone).
    vexa::Vector3d GetStartPoint() const;
    vexa::Vector3d GetEndPoint() const;
    /*! The curve's parameter runs from the start limit to the end limit: a line's from 0 to its
        length, a circular arc's over its angles, turning its own way. Points and unit tangents (in
        the curve's direction) are in world coordinates; zero when its plane is gone. */
    double GetStartLimit() const;
    double GetEndLimit() const;
    vexa::Vector3d GetPointAt(double parameter) const;
    vexa::Vector3d GetTangentAt(double parameter) const;
    vexa::Vector3d GetMiddlePoint() const { return GetPointAt((GetStartLimit() + GetEndLimit()) * 0.5); }
    // An axis (of a revolution) rather than part of the outline.
    bool IsAxis() const { return m_isAxis; }
    static vexa::GraphicsNodeId GetGraphicsNodeId() { return vexa::ElementCurve::CurveNodeId; }

    const vexa::IGraphicsElementShape* GetElementModelShape() const override;
    std::vector<vexa::ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const vexa::ElementId& id) const override { return id == m_sketchId; }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    explicit FamSketchCurve(const vexa::UniIdentity& category) : IElement(category) {}
    // Adds the curve to the sketch in the document's open transaction; null (with a developer
    // warning) for no curve, a sketch that is no FamSketch, a sketch plane that is not the sketch's.
    static FamSketchCurve* AddToSketch(vexa::IDocument* pDocument, vexa::OwnerPtr<FamSketchCurve> opCurve,
                                       const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId,
                                       vexa::OwnerPtr<vexa::ICurve2d> opCurve2d, bool isAxis);
    // The plane coordinates of a sketch plane of the document; false when it is none.
    static bool SketchPlaneCoordinate(const vexa::IDocument* pDocument, const vexa::ElementId& sketchPlaneId,
                                      vexa::Coordinate3d& coordinate);
    // Adds the 3D curve to the path in the document's open transaction; null (with a developer
    // warning) for no curve or a path that is no FamPath3d.
    static FamSketchCurve* AddToPath(vexa::IDocument* pDocument, vexa::OwnerPtr<FamSketchCurve> opCurve,
                                     const vexa::ElementId& pathId, vexa::OwnerPtr<vexa::ICurve3d> opCurve3d);

private:
    // The curve just added, hidden when its sketch or path is switched off.
    static FamSketchCurve* HiddenWhenOff(const FamSketchBase* pSketch, vexa::IElement* pAdded);

    vexa::ElementId m_sketchId;
    vexa::ElementCurve m_curve;
    bool m_isAxis = false;
};

/*! A straight sketch curve. The points are in world coordinates, taken perpendicularly onto the
    sketch plane. */
class Fam2DSketchLine : public vexa::ElementOf<Fam2DSketchLine, FamSketchCurve> {
public:
    static constexpr const wchar_t* KindName = L"Fam2DSketchLine";
    Fam2DSketchLine() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_LINE) {}

    // Null for ends that meet in the plane, as for AddToSketch.
    static Fam2DSketchLine* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                   const vexa::ElementId& sketchPlaneId, const vexa::Vector3d& start,
                                   const vexa::Vector3d& end, int option);
    static Fam2DSketchLine* CreateAsAxis(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                         const vexa::ElementId& sketchPlaneId, const vexa::Vector3d& start,
                                         const vexa::Vector3d& end);
    // The unit direction from start to end in world coordinates; zero when its plane is gone.
    vexa::Vector3d GetDirection() const;

private:
    static Fam2DSketchLine* Make(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                 const vexa::ElementId& sketchPlaneId, const vexa::Vector3d& start,
                                 const vexa::Vector3d& end, bool isAxis);
};

/*! A circular sketch curve, turning counter-clockwise about the sketch plane's normal when the
    flag is set. Points in world coordinates, taken onto the plane. */
class Fam2DSketchArc : public vexa::ElementOf<Fam2DSketchArc, FamSketchCurve> {
public:
    static constexpr const wchar_t* KindName = L"Fam2DSketchArc";
    Fam2DSketchArc() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_LINE) {}

    // From the start about the centre to the ray towards the end (IArc2d::Create(centre, start, end, flag)).
    static Fam2DSketchArc* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                  const vexa::ElementId& sketchPlaneId, const vexa::Vector3d& center,
                                  const vexa::Vector3d& start, const vexa::Vector3d& end, bool counterClockwise,
                                  int option);
    // About the centre from startAngle to endAngle, the angles measured from xDirection towards
    // yDirection (both taken into the plane).
    static Fam2DSketchArc* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                  const vexa::ElementId& sketchPlaneId, const vexa::Vector3d& center,
                                  const vexa::Vector3d& xDirection, const vexa::Vector3d& yDirection, double radius,
                                  double startAngle, double endAngle, bool counterClockwise, int option);
    // 0 when the curve is no arc.
    double GetRadius() const;
    // In world coordinates; zero when its plane is gone.
    vexa::Vector3d GetCenter() const;
};

/*! An elliptical sketch curve. Points and directions in world coordinates, taken into the plane. */
class Fam2DSketchEllipse : public vexa::ElementOf<Fam2DSketchEllipse, FamSketchCurve> {
public:
    static constexpr const wchar_t* KindName = L"Fam2DSketchEllipse";
    Fam2DSketchEllipse() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_LINE) {}

    /*! About the centre, the point at parameter angle t is centre + major·cos t·axis +
        minor·sin t·(normal × axis), t running from startAngle to endAngle: counter-clockwise about
        the normal when the flag is set, else clockwise (the angles then measured clockwise too, as
        about the opposite normal). A minor radius above the major one swaps them, the axis turning
        a quarter. Null, as for AddToSketch, for a normal across the plane, an axis along the
        normal, radii that are not positive, or a turn of zero. */
    static Fam2DSketchEllipse* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                      const vexa::ElementId& sketchPlaneId, const vexa::Vector3d& center,
                                      const vexa::Vector3d& normal, const vexa::Vector3d& axis, double majorRadius,
                                      double minorRadius, double startAngle, double endAngle, bool counterClockwise,
                                      int option);
};

/*! A NURBS sketch curve. Control points in world coordinates, taken onto the plane. */
class Fam2DSketchNurbs : public vexa::ElementOf<Fam2DSketchNurbs, FamSketchCurve> {
public:
    static constexpr const wchar_t* KindName = L"Fam2DSketchNurbs";
    Fam2DSketchNurbs() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_LINE) {}

    // Null, as for AddToSketch, for data vexa::INurbs2d::Create refuses.
    static Fam2DSketchNurbs* CreateByControlPoints(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                                   const vexa::ElementId& sketchPlaneId, int degree,
                                                   const std::vector<vexa::Vector3d>& controlPoints,
                                                   const std::vector<double>& weights,
                                                   const std::vector<double>& knots, int option);
};

/*! A curve of a 3D path, in world coordinates. Given an edge of a form's body (a reference to
    [face, edge] or [body, edge]), it follows that edge whenever it regenerates, keeping its own
    direction; once the edge is gone it stays where it was. */
class Fam3DSketchCurve : public FamSketchCurve {
public:
    // False for a reference to no form or a refused change; null clears it.
    bool SetGNodeRefObj(vexa::OwnerPtr<vexa::IGraphicsNodeReference> opReference);
    // Null when the curve follows no edge.
    const vexa::IGraphicsNodeReference* GetGNodeRefObj() const { return m_edge.IsValid() ? &m_edge : nullptr; }

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void Regenerate() override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    using FamSketchCurve::FamSketchCurve;

private:
    vexa::IGraphicsNodeReference m_edge;
};

/*! A straight curve of a 3D path. */
class Fam3DSketchLine : public vexa::ElementOf<Fam3DSketchLine, Fam3DSketchCurve> {
public:
    static constexpr const wchar_t* KindName = L"Fam3DSketchLine";
    Fam3DSketchLine() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_LINE) {}

    // Null for ends that meet or are no numbers, as for AddToPath. The option is kept for the
    // callers; 0 is the only one.
    static Fam3DSketchLine* Create(vexa::IDocument* pDocument, const vexa::ElementId& pathId, const vexa::Vector3d& start,
                                   const vexa::Vector3d& end, int option);
};

/*! A circular curve of a 3D path. */
class Fam3DSketchArc : public vexa::ElementOf<Fam3DSketchArc, Fam3DSketchCurve> {
public:
    static constexpr const wchar_t* KindName = L"Fam3DSketchArc";
    Fam3DSketchArc() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH_LINE) {}

    /*! In the plane of the three points, of radius |start − centre|, from the start to the ray
        towards the end: counter-clockwise about (start − centre) × (end − centre) when the flag is
        set (the short way), else clockwise (the long way). Null for points on the centre or on
        one line with it, as for AddToPath. */
    static Fam3DSketchArc* Create(vexa::IDocument* pDocument, const vexa::ElementId& pathId, const vexa::Vector3d& center,
                                  const vexa::Vector3d& start, const vexa::Vector3d& end, bool counterClockwise,
                                  int option);
    /*! About the centre from startAngle to endAngle, measured from xDirection towards yDirection
        (made perpendicular to it), counter-clockwise about xDirection × yDirection when the flag is
        set. Null for directions along one line or a radius that is not positive. */
    static Fam3DSketchArc* Create(vexa::IDocument* pDocument, const vexa::ElementId& pathId, const vexa::Vector3d& center,
                                  const vexa::Vector3d& xDirection, const vexa::Vector3d& yDirection, double radius,
                                  double startAngle, double endAngle, bool counterClockwise, int option);
};

/*! The sketch a document's top edit mode edits: a sketch mode (vexa::FamEditModeTypes::SketchModeType)
    over a FamSketch. */
class FamCurrentSketch {
public:
    // The current-sketch view of the document; null for no document.
    static FamCurrentSketch* Get(const vexa::IDocument* pDocument);
    // Starts the sketch mode over the sketch; in it only the sketch, its plane, its curves and the
    // constraints among them are editable. False for an id that is no sketch of the document.
    static bool EnterSketchEditMode(vexa::IDocument* pDocument, const vexa::ElementId& sketchId);
    // Ends the top mode when it is a sketch mode.
    static bool LeaveSketchEditMode(vexa::IDocument* pDocument);

    // Null while no sketch is edited.
    const FamSketch* GetCurSketch() const { return GetCurSketchFW(); }
    FamSketch* GetCurSketchFW() const;
    const FamSketchPlane* GetCurSketchPlane() const { return GetCurSketchPlaneFW(); }
    FamSketchPlane* GetCurSketchPlaneFW() const;

private:
    friend class CurrentSketchService;
    explicit FamCurrentSketch(const vexa::IDocument* pDocument) : m_pDocument(pDocument) {}
    const vexa::IDocument* m_pDocument;
};

}  // namespace tfam
