// MEP connectors of a family: electrical, cable tray, conduit, duct and pipe connectors standing on
// a planar face of a form, with their sizes, shape and system type.
#pragma once

#include <string>
#include <vector>

#include "vexa/Element.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/Parameters.h"

namespace vexa {
class IDocument;
}

namespace tfam {

// The outline of a connector's end.
enum class ConnectorShapType : int { Rectangle = 0, Round = 1, Ellipse = 2 };

// System types by the host's codes; any other code is kept as it is given.
enum class ElectricalSystemType : int { Undefined = -1, DataCircuit = 51 };
enum class CableTraySystemType : int { Undefined = -1 };
enum class VentilatingSystemType : int { Undefined = -1, SupplyAir = 1, ReturnAir = 2, ExhaustAir = 4, OtherAir = 9 };
enum class WaterSystemType : int { Undefined = -1, DomesticColdWater = 21, DomesticHotWater = 22 };

/*! A connector on a planar face: it keeps the face's reference and the references of the face's
    edges, and stands at the face's area centroid along its outward normal, following the face as
    it regenerates. When the face no longer resolves it stays where it was and is marked lost. Its
    sizes and angle are parameters under the built-in definitions its kind lists; bound to family
    parameters they follow them in every type. */
class MEPConnector : public vexa::ParameterizedElement {
public:
    // The kind's word for prints: "electrical", "cable-tray", "conduit", "duct", "pipe".
    virtual const wchar_t* GetConnectorKind() const = 0;

    const vexa::IGraphicsNodeReference& GetFaceReference() const { return m_face; }
    const std::vector<vexa::GraphicsNodeReference>& GetEdgeReferences() const { return m_edges; }
    const vexa::Vector3d& GetOrigin() const { return m_origin; }
    const vexa::Vector3d& GetNormal() const { return m_normal; }
    // The face no longer resolves to a planar face.
    bool IsLost() const { return m_lost; }

    ConnectorShapType GetShapType() const { return static_cast<ConnectorShapType>(m_shape); }
    bool SetShapType(ConnectorShapType shape);
    // Whether its round size shows as a radius (else as a diameter).
    bool IsShowRadius() const { return m_showRadius; }
    bool SetShowRadius(bool showRadius);
    int GetSystemTypeCode() const { return m_systemType; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    double GetRadius() const { return m_radius; }
    double GetAngle() const { return m_angle; }

    // The outline of its end at the origin, across the normal.
    const vexa::IGraphicsElementShape* GetElementModelShape() const override;
    std::vector<vexa::ElementId> GetReferencedIds() const override;
    // Bound values in, then onto the face.
    void Regenerate() override;
    void WriteFields(pugi::xml_node& node) const override;
    bool ReadFields(const vexa::ElementXml::Reader& node) override;

protected:
    MEPConnector();
    // Null (a developer warning says why) for a reference to no planar face of the document or an
    // edge reference that names no node; in the open transaction.
    template <class Kind>
    static Kind* CreateOnFace(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& face,
                              const std::vector<vexa::GraphicsNodeReference>& edges, int systemType, int shape);
    bool SetSize(double& field, double value);
    bool SetSystemTypeCode(int code);
    bool SetWidthValue(double value) { return SetSize(m_width, value); }
    bool SetHeightValue(double value) { return SetSize(m_height, value); }
    bool SetRadiusValue(double value) { return SetSize(m_radius, value); }
    bool SetAngleValue(double value);

    bool GetFieldValue(const vexa::UniIdentity& uid, double& value) const override;
    bool SetFieldValue(const vexa::UniIdentity& uid, double value) override;

private:
    static bool Place(vexa::IDocument* pDocument, MEPConnector& connector, const vexa::IGraphicsNodeReference& face,
                      const std::vector<vexa::GraphicsNodeReference>& edges, int systemType, int shape);
    // The face's centroid and normal now; false when the face does not resolve.
    bool ResolveFace(vexa::Vector3d& origin, vexa::Vector3d& normal) const;

    vexa::GraphicsNodeReference m_face;
    std::vector<vexa::GraphicsNodeReference> m_edges;
    vexa::Vector3d m_origin;
    vexa::Vector3d m_normal{0, 0, 1};
    bool m_lost = false;
    int m_shape = 0;
    bool m_showRadius = true;
    int m_systemType = -1;
    double m_width = 0;
    double m_height = 0;
    double m_radius = 0;
    double m_angle = 0;
    mutable std::shared_ptr<const vexa::IGraphicsElementShape> m_pShape;
    mutable std::wstring m_shapeKey;
};

class ElectricalConnector : public vexa::ElementOf<ElectricalConnector, MEPConnector> {
public:
    static constexpr const wchar_t* KindName = L"ElectricalConnector";
    static ElectricalConnector* Create(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& face,
                                       const std::vector<vexa::GraphicsNodeReference>& edges,
                                       ElectricalSystemType systemType);
    const wchar_t* GetConnectorKind() const override { return L"electrical"; }
    bool SetConnectionAngle(double angle) { return SetAngleValue(angle); }

protected:
    std::vector<vexa::UniIdentity> GetFieldParameterUids() const override;
};

class CableTrayConnector : public vexa::ElementOf<CableTrayConnector, MEPConnector> {
public:
    static constexpr const wchar_t* KindName = L"CableTrayConnector";
    static CableTrayConnector* Create(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& face,
                                      const std::vector<vexa::GraphicsNodeReference>& edges,
                                      CableTraySystemType systemType);
    const wchar_t* GetConnectorKind() const override { return L"cable-tray"; }
    bool SetWidth(double width) { return SetWidthValue(width); }
    bool SetHeight(double height) { return SetHeightValue(height); }
    bool SetConnectionAngle(double angle) { return SetAngleValue(angle); }

protected:
    std::vector<vexa::UniIdentity> GetFieldParameterUids() const override;
};

// Round.
class ConduitConnector : public vexa::ElementOf<ConduitConnector, MEPConnector> {
public:
    static constexpr const wchar_t* KindName = L"ConduitConnector";
    static ConduitConnector* Create(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& face,
                                    const std::vector<vexa::GraphicsNodeReference>& edges);
    const wchar_t* GetConnectorKind() const override { return L"conduit"; }
    bool SetRadius(double radius) { return SetRadiusValue(radius); }
    bool SetAngle(double angle) { return SetAngleValue(angle); }

protected:
    std::vector<vexa::UniIdentity> GetFieldParameterUids() const override;
};

// A duct end: rectangular, round or elliptic.
class VentilatingPipeConnector : public vexa::ElementOf<VentilatingPipeConnector, MEPConnector> {
public:
    static constexpr const wchar_t* KindName = L"VentilatingPipeConnector";
    static VentilatingPipeConnector* Create(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& face,
                                            const std::vector<vexa::GraphicsNodeReference>& edges);
    const wchar_t* GetConnectorKind() const override { return L"duct"; }
    bool SetSystemType(VentilatingSystemType systemType) { return SetSystemTypeCode(static_cast<int>(systemType)); }
    bool SetRadius(double radius) { return SetRadiusValue(radius); }
    bool SetRectWidth(double width) { return SetWidthValue(width); }
    bool SetRectHeight(double height) { return SetHeightValue(height); }
    bool SetEllipseWidth(double width) { return SetWidthValue(width); }
    bool SetEllipseHeight(double height) { return SetHeightValue(height); }

protected:
    std::vector<vexa::UniIdentity> GetFieldParameterUids() const override;
};

// Round.
class WaterPipeConnector : public vexa::ElementOf<WaterPipeConnector, MEPConnector> {
public:
    static constexpr const wchar_t* KindName = L"WaterPipeConnector";
    static WaterPipeConnector* Create(vexa::IDocument* pDocument, const vexa::IGraphicsNodeReference& face,
                                      const std::vector<vexa::GraphicsNodeReference>& edges);
    const wchar_t* GetConnectorKind() const override { return L"pipe"; }
    bool SetSystemType(WaterSystemType systemType) { return SetSystemTypeCode(static_cast<int>(systemType)); }
    bool SetRadius(double radius) { return SetRadiusValue(radius); }

protected:
    std::vector<vexa::UniIdentity> GetFieldParameterUids() const override;
};

}  // namespace tfam
