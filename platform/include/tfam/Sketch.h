// Sketches of a family: the sketch planes they lie on, the sketches with their curves and loops,
// and the sketch being edited.
#pragma once

#include <vector>

#include "vexa/Curve2d.h"
#include "vexa/EditMode.h"
#include "vexa/Element.h"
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
    vexa::Coordinate3d GetPlaneCoordinate3d() const override { return m_plane; }

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    vexa::Coordinate3d m_plane;
    vexa::ElementId m_hostPlaneId;
    vexa::ElementId m_ownerFormId;
};

// What the curves of a sketch make: closed loops only, or not.
enum EnSketchState : int { ESS_Open = 0, ESS_Closed = 7 };

class FamSketchCurve;

/*! A chain of a sketch's curves joined end to end, in chain order. */
struct SketchPolygon {
    std::vector<vexa::ElementId> curveIds;
    bool closed = false;
};

/*! A sketch: curves on a sketch plane, of a form (may be none). Deleted with its sketch plane. */
class FamSketch : public vexa::ElementOf<FamSketch> {
public:
    static constexpr const wchar_t* KindName = L"FamSketch";
    FamSketch() : ElementOf(vexa::BuiltInCategoryUniIdentities::BICU_SKETCH) {}

    // On a sketch plane of the document; null otherwise or for a refused change.
    static FamSketch* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchPlaneId);

    vexa::ElementId GetSketchPlaneId() const { return m_sketchPlaneId; }
    const FamSketchPlane* GetSketchPlane() const;
    vexa::ElementId GetOwnerFormId() const { return m_ownerFormId; }
    bool SetOwnerFormId(const vexa::ElementId& id);
    bool IsSwitchedOn() const { return m_switchedOn; }
    bool SetSwitchedOn(bool on);
    // Its curves, by id.
    std::vector<FamSketchCurve*> GetCurves() const;
    /*! Chains the curves end to end (ends within LENGTH_EPS in the plane), each curve in one
        chain. ESS_Closed when there is a curve and every chain closes, else ESS_Open. */
    EnSketchState GetPolygons(std::vector<SketchPolygon>& polygons) const;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    bool IsDeletedWithReferencedElement(const vexa::ElementId& id) const override { return id == m_sketchPlaneId; }
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    vexa::ElementId m_sketchPlaneId;
    vexa::ElementId m_ownerFormId;
    bool m_switchedOn = true;
};

/*! A curve of a sketch, kept in its sketch plane's coordinates; its graphics carry the
    ElementCurve node ids. Deleted with its sketch. */
class FamSketchCurve : public vexa::IElement, public vexa::ICurveElement {
public:
    vexa::ElementId GetSketchId() const { return m_sketchId; }
    vexa::ElementId GetSketchPlaneId() const { return m_curve.GetPlaneId(); }
    const vexa::ElementCurve& GetCurve() const override { return m_curve; }
    const vexa::ICurve2d* GetCurve2d() const { return m_curve.GetCurve2d(); }
    // A new curve in the sketch plane's coordinates; false for none or a refused change.
    bool SetCurve2d(vexa::OwnerPtr<vexa::ICurve2d> opCurve);
    // Its ends in world coordinates (zero when its plane is gone).
    vexa::Vector3d GetStartPoint() const;
    vexa::Vector3d GetEndPoint() const;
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

private:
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
