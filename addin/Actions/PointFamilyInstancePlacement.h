// The point-family placement shared by both UIs' tools: the tool's steps on either action base.
#pragma once

#include <string>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {
class IDocument;
class IGraphicsPlane;
class IUiView;
}  // namespace vexa

/*! The placement tool on either UI's action base: each placement creates the instance hidden,
    picks where it goes, moves and shows it, one undo step; the next one starts at once. */
template <class Base>
class PointFamilyInstancePlacement : public Base {
public:
    PointFamilyInstancePlacement(int placeMode, const vexa::ElementId& familyId, const std::wstring& familyTypeName)
        : m_placeMode(placeMode), m_familyId(familyId), m_familyTypeName(familyTypeName) {}
    // Aborts a group still open, on the document it was started on.
    ~PointFamilyInstancePlacement() override;
    void InitAction(vexa::IUiView* pCurrentView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;

    int GetPlaceMode() const { return m_placeMode; }
    const vexa::ElementId& GetFamilyId() const { return m_familyId; }
    const std::wstring& GetFamilyTypeName() const { return m_familyTypeName; }
    const vexa::ElementId& GetInstanceId() const { return m_instanceId; }
    int GetGroupId() const { return m_groupId; }

protected:
    virtual void CreateDynamicRibbonCommand(vexa::IDocument* pDocument) = 0;
    void SelectPosition(vexa::IUiView* pView);
    void SelectPositionOnFace(vexa::IDocument* pDocument);
    void SelectPositionOnWorkPlane();
    void PreviewOnWorkPlane(vexa::IUiView* pView, const vexa::Vector3d& point, const vexa::Vector3d& secondPoint);
    void PreviewInstanceMoveOnPlane(vexa::IDocument* pDocument, const vexa::Vector3d& point,
                                    const vexa::IGraphicsPlane* pPlane);
    void MoveInstanceOnPlane(vexa::IDocument* pDocument, const vexa::Vector3d& point, const vexa::IGraphicsPlane* pPlane);
    void SetWorkPlaneForInstance(vexa::IDocument* pDocument, const vexa::ElementId& planeId);

private:
    bool m_exit = false;
    vexa::Vector3d m_pickedPoint;
    int m_placeMode;
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> m_pickedReferences;
    int m_groupId = -1;
    vexa::ElementId m_instanceId;
    vexa::ElementId m_familyId;
    std::wstring m_familyTypeName;
    std::vector<vexa::Vector3d> m_pickedPoints;
    // The document the open group was started on, by its runtime id.
    int64_t m_groupDocumentRuntimeId = -1;
};
