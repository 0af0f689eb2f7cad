// Dimensions of a family: distances (segments of a chained dimension), angles, radii and
// diameters. A dimension drives its geometry when a parameter labels it or when it is locked;
// otherwise it only measures.
#pragma once

#include <string>
#include <vector>

#include "vexa/Element.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {
class IDocument;
class FamilyParameterDefinition;
}  // namespace vexa

namespace tfam {

// A dimensioned object: an element, the node ids of its piece of graphics, and the point meant.
struct DimensionReference {
    vexa::ElementId elementId;
    vexa::GraphicsNodeIdPath ids;
    int referenceType = vexa::GNRT_Node;
    bool operator==(const DimensionReference& o) const {
        return elementId == o.elementId && ids == o.ids && referenceType == o.referenceType;
    }
};

/*! What every dimension has: references, its sketch and sketch plane (invalid outside sketches),
    the working coordinate system, the text position, a label and a lock. */
class FamDimConstraint : public vexa::IElement {
public:
    const std::vector<DimensionReference>& GetReferences() const { return m_references; }
    // Copies of the references, as the host hands them out.
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> GetReferenceObjects() const;
    bool AddReferenceObject(vexa::OwnerPtr<vexa::IGraphicsNodeReference> opReference);
    bool AddReference(const DimensionReference& reference);
    vexa::ElementId GetSketchId() const { return m_sketchId; }
    vexa::ElementId GetSketchPlaneId() const { return m_sketchPlaneId; }
    const vexa::Coordinate3d& GetCoordinate() const { return m_coordinate; }
    const vexa::Vector3d& GetPosition() const { return m_position; }
    bool SetPosition(const vexa::Vector3d& position);

    // The family parameter definition that labels it; invalid for none.
    vexa::ElementId GetLabelId() const { return m_labelId; }
    virtual bool SetLabel(const vexa::ElementId& definitionId);
    const vexa::FamilyParameterDefinition* GetLabel() const;
    bool IsLocked() const { return m_locked; }
    // Locking keeps the value measured now.
    bool SetIsLocked(bool locked);
    double GetLockedValue() const { return m_lockedValue; }

    /*! The value it measures now (millimetres, radians); NaN when a reference does not resolve. */
    virtual double CalcDimValue() const = 0;
    /*! The value it holds its geometry to: its label's (the family's current value), else its
        locked value; false when it only measures. */
    bool GetDrivingValue(double& value) const;
    // The value as the dimension's text shows it.
    std::wstring GetValueText() const;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    // Deleted with an element it dimensions (not with its label, which only lets it go).
    bool IsDeletedWithReferencedElement(const vexa::ElementId& id) const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    explicit FamDimConstraint(const vexa::UniIdentity& category) : vexa::IElement(category) {}
    void InitPlacement(const vexa::ElementId& sketchId, const vexa::ElementId& sketchPlaneId,
                       const vexa::Coordinate3d& coordinate);
    // Angles are shown in degrees.
    virtual bool IsAngular() const { return false; }

private:
    std::vector<DimensionReference> m_references;
    vexa::ElementId m_sketchId;
    vexa::ElementId m_sketchPlaneId;
    vexa::Coordinate3d m_coordinate;
    vexa::Vector3d m_position;
    vexa::ElementId m_labelId;
    bool m_locked = false;
    double m_lockedValue = 0;
};

/*! One distance of a chained dimension, between its two references: planes (along the first
    one's normal), points, or a point and a line. */
class FamDistanceConstraint : public vexa::ElementOf<FamDistanceConstraint, FamDimConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamDistanceConstraint";
    FamDistanceConstraint();
    static FamDistanceConstraint* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                         const vexa::ElementId& sketchPlaneId, const vexa::ElementId& dimensionId,
                                         const vexa::Coordinate3d& coordinate);
    vexa::ElementId GetDimensionId() const { return m_dimensionId; }
    double CalcDimValue() const override;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    vexa::ElementId m_dimensionId;
};

/*! A chain of distances over its references in order, one segment per neighbouring pair; an
    equality dimension (EQ) keeps the segments equal. */
class FamMultiDistanceDimension : public vexa::ElementOf<FamMultiDistanceDimension, FamDimConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamMultiDistanceDimension";
    FamMultiDistanceDimension();
    static FamMultiDistanceDimension* Create(vexa::IDocument* pDocument, const vexa::Vector3d& position, double offset,
                                             const vexa::ElementId& sketchPlaneId, const vexa::ElementId& sketchId,
                                             const vexa::Coordinate3d& coordinate, bool flag, int creationOption = 0);
    /*! The chain over the references, one segment per pair, each labelled when a label is given;
        null with fewer than two references or when the document refuses. */
    static FamMultiDistanceDimension* CreateOnReferences(vexa::IDocument* pDocument,
                                                         const std::vector<DimensionReference>& references,
                                                         const vexa::ElementId& labelId = vexa::ElementId());

    bool AddConstraintObj(const vexa::ElementId& segmentId);
    const std::vector<vexa::ElementId>& GetConstraintIds() const { return m_segmentIds; }
    std::vector<FamDistanceConstraint*> GetSegments() const;
    bool IsEQConstraint() const { return m_eq; }
    bool SetToEQConstraint(bool eq);
    double GetOffset() const { return m_offset; }
    // The sum of its segments.
    double CalcDimValue() const override;
    // Labelling the chain labels its segments.
    bool SetLabel(const vexa::ElementId& definitionId) override;

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

private:
    std::vector<vexa::ElementId> m_segmentIds;
    bool m_eq = false;
    double m_offset = 500;
};

/*! The angle between two lines or planes (a plane by its trace in the dimension's plane). */
class FamAngleConstraint : public vexa::ElementOf<FamAngleConstraint, FamDimConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamAngleConstraint";
    FamAngleConstraint();
    static FamAngleConstraint* Create(vexa::IDocument* pDocument, const vexa::ElementId& sketchId,
                                      const vexa::ElementId& sketchPlaneId, const vexa::Coordinate3d& coordinate,
                                      int creationOption = 0);
    double CalcAngleDim() const { return CalcDimValue(); }
    double CalcDimValue() const override;
    int GetPlaneNormalSign() const { return m_planeNormalSign; }
    bool SetPlaneNormalSign(int sign);

    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    bool IsAngular() const override { return true; }

private:
    int m_planeNormalSign = 0;
};

/*! The radius (or, below, the diameter) of an arc. */
class FamRadiusConstraint : public vexa::ElementOf<FamRadiusConstraint, FamDimConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamRadiusConstraint";
    FamRadiusConstraint();
    static FamRadiusConstraint* Create(vexa::IDocument* pDocument, const vexa::Vector3d& position, double value,
                                       const vexa::ElementId& arcId, const vexa::ElementId& sketchId,
                                       const vexa::ElementId& sketchPlaneId, const vexa::Coordinate3d& coordinate,
                                       int creationOption = 0);
    vexa::ElementId GetArcId() const { return m_arcId; }
    // The value given at creation (the arc's own radius), kept until a measure replaces it.
    double CalcDimValue() const override { return m_value; }
    virtual bool IsDiameter() const { return false; }

    std::vector<vexa::ElementId> GetReferencedIds() const override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    template <class T>
    static T* CreateOf(vexa::IDocument* pDocument, const vexa::Vector3d& position, double value,
                       const vexa::ElementId& arcId, const vexa::ElementId& sketchId,
                       const vexa::ElementId& sketchPlaneId, const vexa::Coordinate3d& coordinate);
    vexa::ElementId m_arcId;
    double m_value = 0;
};

class FamDiameterConstraint : public vexa::ElementOf<FamDiameterConstraint, FamRadiusConstraint> {
public:
    static constexpr const wchar_t* KindName = L"FamDiameterConstraint";
    FamDiameterConstraint() = default;
    static FamDiameterConstraint* Create(vexa::IDocument* pDocument, const vexa::Vector3d& position, double value,
                                         const vexa::ElementId& arcId, const vexa::ElementId& sketchId,
                                         const vexa::ElementId& sketchPlaneId, const vexa::Coordinate3d& coordinate,
                                         int creationOption = 0);
    bool IsDiameter() const override { return true; }
};

}  // namespace tfam
