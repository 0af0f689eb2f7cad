// Reference geometry of a family: the curve storage that model lines, reference lines and sketch
// curves share, the views' work-plane elements, model lines and reference lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vexa/Curve2d.h"
#include "vexa/Curve3d.h"
#include "vexa/Element.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ModelElements.h"
#include "vexa/Plane.h"

namespace vexa {

class IDocument;

/*! The curve of a model line, reference line or sketch curve: a 2D curve in the coordinates of
    the plane element it lies on, or a free 3D curve in world coordinates. Copies share the curve,
    which nobody changes once it is kept. */
class ElementCurve {
public:
    // Ids of the pieces of the graphics built from it, the same every time.
    static constexpr GraphicsNodeId CurveNodeId{1};
    static constexpr GraphicsNodeId StartNodeId{2};
    static constexpr GraphicsNodeId EndNodeId{3};
    static constexpr GraphicsNodeId CenterNodeId{4};

    ElementCurve() = default;
    ElementCurve(const ElementId& planeId, OwnerPtr<ICurve2d> opCurve);
    explicit ElementCurve(OwnerPtr<ICurve3d> opCurve);

    bool IsEmpty() const { return !m_pCurve2d && !m_pCurve3d; }
    bool IsOnPlane() const { return m_pCurve2d != nullptr; }
    // The plane element of a curve on a plane; invalid for a free curve.
    const ElementId& GetPlaneId() const { return m_planeId; }
    // Null for a free curve.
    const ICurve2d* GetCurve2d() const { return m_pCurve2d.get(); }
    // Null for a curve on a plane.
    const ICurve3d* GetFreeCurve3d() const { return m_pCurve3d.get(); }
    /*! The curve in world coordinates: the free curve, or the 2D curve placed on its plane as the
        plane stands now; null when the plane is no plane element of the document. */
    OwnerPtr<ICurve3d> GetCurve3d(const IDocument* pDocument) const;
    // The coordinates of its plane (the world system for a free curve); false when the plane is
    // missing.
    bool GetPlaneCoordinate(const IDocument* pDocument, Coordinate3d& coordinate) const;

    /*! The graphics of the element: the curve (CurveNodeId), its start and end points, and the
        centre of an arc or ellipse. Kept between calls while the curve and its plane stay. */
    const IGraphicsElementShape* GetShape(const IDocument* pDocument, const ElementId& elementId) const;

    void Write(pugi::xml_node& node) const;
    // False for a malformed or degenerate curve.
    bool Read(const ElementXml::Reader& node);

private:
    ElementId m_planeId;
    std::shared_ptr<const ICurve2d> m_pCurve2d;
    std::shared_ptr<const ICurve3d> m_pCurve3d;
    mutable std::shared_ptr<const IGraphicsElementShape> m_pShape;
    mutable Coordinate3d m_shapeCoordinate;
};

/*! An element drawn as one curve kept in an ElementCurve: model lines, reference lines, sketch
    curves. Its graphics carry the ElementCurve node ids. */
class ICurveElement {
public:
    virtual ~ICurveElement() = default;
    virtual const ElementCurve& GetCurve() const = 0;
    // A new curve in the open transaction (the solver writes through it); false for a curve the
    // element does not take or a refused change.
    virtual bool SetCurve(const ElementCurve& curve) = 0;
};

/*! The plane a view draws on, owned by the view: a reference plane it follows while that plane
    exists, else coordinates of its own once they are set, else the view's default plane (see
    ZmModelViewUtil::GetDefaultWorkPlaneCoordinate). Deleted with its view. */
class WorkPlane : public ElementOf<WorkPlane>, public IPlanarElement {
public:
    static constexpr const wchar_t* KindName = L"WorkPlane";
    WorkPlane() : ElementOf(BuiltInCategoryUniIdentities::BICU_WORK_PLANE) {}

    // A work plane for the view, on the view's default plane, in the document's open transaction;
    // null when the document refuses it.
    static WorkPlane* Create(IDocument* pDocument, const ElementId& viewId);
    // The view's work-plane element; null when it has none.
    static WorkPlane* Get(const IModelView* pModelView);
    // The same, made in the open transaction (at the view's present work plane) when it has none.
    static WorkPlane* GetOrCreate(IModelView* pModelView);

    ElementId GetModelViewId() const { return m_viewId; }
    // Its own coordinates; false when it has none and follows its view's default plane.
    bool GetCoordinate(Coordinate3d& coordinate) const;
    bool SetCoordinate(const Coordinate3d& coordinate);
    // The reference plane it follows while that is a reference plane of the document, else invalid.
    ElementId GetReferencePlaneId() const;
    bool SetReferencePlaneId(const ElementId& id);
    const std::wstring& GetWorkPlaneName() const { return m_workPlaneName; }
    bool SetWorkPlaneName(const std::wstring& name);

    Coordinate3d GetPlaneCoordinate3d() const override;
    std::vector<ElementId> GetReferencedIds() const override { return ValidElementIds({m_viewId}); }
    bool IsDeletedWithReferencedElement(const ElementId& id) const override { return id == m_viewId; }

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementId m_viewId;
    bool m_hasCoordinate = false;
    Coordinate3d m_coordinate;
    ElementId m_referencePlaneId;
    std::wstring m_workPlaneName;
};

/*! A model line: a curve of the family on a plane element, or free in space. */
class IModelLine : public ElementOf<IModelLine>, public ICurveElement {
public:
    static constexpr const wchar_t* KindName = L"ModelLine";
    IModelLine() : ElementOf(BuiltInCategoryUniIdentities::BICU_MODEL_LINE) {}

    /*! The curve, given in the plane's coordinates, on the plane element of that id; null (with a
        developer warning) for no document or curve, a plane id that names no plane element, or a
        refused change. The option is kept for the callers; 0 is the only one. */
    static IModelLine* Create(IDocument* pDocument, const ElementId& planeId, OwnerPtr<ICurve2d> opCurve, int option);
    // A free curve in world coordinates.
    static IModelLine* Create(IDocument* pDocument, OwnerPtr<ICurve3d> opCurve, int option);

    // The element the model line is: itself.
    IElement* GetOwnerElement() { return this; }
    const IElement* GetOwnerElement() const { return this; }
    // The graphics node of its curve.
    static GraphicsNodeId GetGraphicsNodeId() { return ElementCurve::CurveNodeId; }

    const ElementCurve& GetCurve() const override { return m_curve; }
    bool SetCurve(const ElementCurve& curve) override;
    // Invalid for a free curve.
    ElementId GetSketchPlaneId() const { return m_curve.GetPlaneId(); }
    // In world coordinates; null when its plane is gone.
    OwnerPtr<ICurve3d> GetCurve3d() const { return m_curve.GetCurve3d(GetDocument()); }

    const IGraphicsElementShape* GetElementModelShape() const override;
    std::vector<ElementId> GetReferencedIds() const override { return ValidElementIds({m_curve.GetPlaneId()}); }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

private:
    ElementCurve m_curve;
};

using ModelLine = IModelLine;

// How a reference line takes part in a projection of the family: not (0), as a strong reference
// (1), as a weak one (2).
enum ReferenceLineProjectType : int { RLPT_None = 0, RLPT_Reference = 1, RLPT_WeakReference = 2 };
using ProjectReferenceTypeOfReferenceLine = ReferenceLineProjectType;

/*! A reference line: a straight line or an arc on a plane element, which may be locked to
    another plane. */
class ReferenceLine : public ElementOf<ReferenceLine>, public ICurveElement {
public:
    static constexpr const wchar_t* KindName = L"ReferenceLine";
    ReferenceLine() : ElementOf(BuiltInCategoryUniIdentities::BICU_REFERENCE_LINE) {}

    // A line or an arc (other curves are refused) on the plane element; null as IModelLine::Create.
    static ReferenceLine* Create(IDocument* pDocument, const ElementId& sketchPlaneId, OwnerPtr<ICurve2d> opCurve);
    /*! The same from world points, taken perpendicularly onto the plane element. A direction flag
        of 1 turns an arc counter-clockwise about the plane's normal, 0 clockwise. Null as Create,
        also for points that make no curve. The option is kept for the callers; 0 is the only one. */
    static ReferenceLine* CreateAsStraightLine(IDocument* pDocument, const ElementId& planeId, const Vector3d& start,
                                               const Vector3d& end, int option);
    static ReferenceLine* CreateAsArcByCenterEnd(IDocument* pDocument, const ElementId& planeId, const Vector3d& center,
                                                 const Vector3d& start, const Vector3d& end, int directionFlag,
                                                 int option);
    // Angles in radians from the plane's X axis; a turn of 2π is a circle.
    static ReferenceLine* CreateAsArcByAngle(IDocument* pDocument, const ElementId& planeId, const Vector3d& center,
                                             double radius, double startAngle, double endAngle, int directionFlag,
                                             int option);

    const ElementCurve& GetCurve() const override { return m_curve; }
    // A line or an arc on a plane; false for another curve or a refused change.
    bool SetCurve(const ElementCurve& curve) override;
    ElementId GetSketchPlaneId() const { return m_curve.GetPlaneId(); }
    OwnerPtr<ICurve3d> GetCurve3d() const { return m_curve.GetCurve3d(GetDocument()); }
    static GraphicsNodeId GetGraphicsNodeId() { return ElementCurve::CurveNodeId; }

    // A straight line also carries two planar faces through it, in its plane and across it, each
    // 1000 wide, under these ids.
    static constexpr GraphicsNodeId InPlaneFaceNodeId{5};
    static constexpr GraphicsNodeId AcrossFaceNodeId{6};

    // The plane it is locked to while locked; invalid otherwise.
    ElementId GetLockedPlaneId() const { return m_isLocked ? m_lockedPlaneId : ElementId(); }
    bool LockToPlane(const ElementId& planeId);
    bool UnlockFromPlane();
    int GetProjectReferenceType() const { return m_projectReferenceType; }
    // False for a value that is no ReferenceLineProjectType or a refused change.
    bool SetProjectReferenceType(int type);
    // A straight line rather than an arc or circle.
    bool IsStraightLine() const;

    const IGraphicsElementShape* GetElementModelShape() const override;
    std::vector<ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const ElementXml::Reader& node) override;

    // 1 while locked to a plane, else 0; read by callers, changed only by LockToPlane and UnlockFromPlane.
    unsigned char m_isLocked = 0;
    // The kind the modify commands read: 1, or 0 as only the testing API sets it; not saved.
    int m_kind = 1;

private:
    ElementCurve m_curve;
    ElementId m_lockedPlaneId;
    int m_projectReferenceType = RLPT_None;
    // The curve's shape with the faces, and the plane normal they were built for.
    mutable std::shared_ptr<const IGraphicsElementShape> m_pShape;
    mutable Vector3d m_shapeNormal;
};

class ReferencePlaneUtils {
public:
    /*! The coordinates of a plane element of the document (reference plane, level, work plane,
        sketch plane, ...); false, leaving the coordinate, for no such element. */
    static bool GetPlaneCoordinate3d(const IDocument* pDocument, const ElementId& planeId, Coordinate3d& coordinate);
    // The unbounded plane of those coordinates.
    static OwnerPtr<IPlane> CreateUnboundedPlane(const Coordinate3d& coordinate);

    /*! A reference plane through the line from start to end, spanned by the line and the direction
        (its direction the line's, its origin the line's middle, as long and as wide as the line),
        in the open transaction. Null for a line shorter than DOUBLE_EPS, a direction along it, or
        a refused change. The option is kept for the callers; 0 is the only one. */
    static IReferencePlane* CreateByPoints(IDocument* pDocument, const Vector3d& start, const Vector3d& end,
                                           const Vector3d& direction, int option);
    /*! A reference plane through the origin with the X axis as its direction and X x Y as its
        normal, spanning the rectangle from min to max in those axes. Null for parallel axes, an
        empty rectangle or a refused change. */
    static IReferencePlane* CreateByDirections(IDocument* pDocument, const Vector3d& origin, const Vector3d& xAxis,
                                               const Vector3d& yAxis, const Vector2d& min, const Vector2d& max,
                                               int option);
    /*! The reference planes seen edge-on in a view of that coordinate system: those whose normal
        is perpendicular to its Z, in the document's order. False without a document. */
    static bool GetVisibleReferencePlanes(const IDocument* pDocument, const Coordinate3d& coordinate,
                                          std::vector<IReferencePlane*>& planes);
};

}  // namespace vexa
