// Attaching the selected forms and instances to a related plane, a plane made from a picked face
// or the work plane's, and moving them along it to a picked point: one undo step per run.
#pragma once

#include <cstdint>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"

namespace vexa {
class IDocument;
class IGraphicsPlane;
class IUiView;
}  // namespace vexa

/*! The related-plane tool: mode 1 takes the work plane, any other mode a plane from a picked
    face. The selection is the source; it stays hidden while the tool runs. */
class ActionSetupNewRelatedPlane : public vexa::ActionBase {
public:
    explicit ActionSetupNewRelatedPlane(int mode) : m_mode(mode == 1 ? 1 : 0) {}
    // Aborts a group still open, on the document it was started on.
    ~ActionSetupNewRelatedPlane() override;
    void InitAction(vexa::IUiView* pCurrentView) override;
    void OnChildActionFinished(vexa::IUiView* pView) override;

    int GetMode() const { return m_mode; }
    int GetGroupId() const { return m_groupId; }
    const std::vector<vexa::ElementId>& GetSourceIds() const { return m_sourceIds; }
    const vexa::Box3d& GetSourceBox() const { return m_sourceBox; }

protected:
    void SelectPlacePointOnFace(vexa::IDocument* pDocument);
    void SelectPlacePointOnWorkPlane();
    void PreviewOnNewWorkPlane(vexa::IUiView* pView, const vexa::Vector3d& point, const vexa::Vector3d& secondPoint);
    void PreviewElementsMoveOnPlane(vexa::IDocument* pDocument, const vexa::Vector3d& point,
                                    const vexa::IGraphicsPlane* pPlane);
    void MoveElementsOnPlane(vexa::IDocument* pDocument, const vexa::Vector3d& point, const vexa::IGraphicsPlane* pPlane);
    // Forms take the plane, instances stand on it at offset 0; false at the first refusal.
    bool SetWorkPlaneForElements(const vexa::ElementId& planeId);
    void SetSourceVisible(vexa::IDocument* pDocument, bool visible);
    void UpdateSourceBoundingBox(vexa::IDocument* pDocument);
    void GetAllSketchCurveIdsOfGeneralForms(vexa::IDocument* pDocument, std::vector<vexa::ElementId>& ids);

private:
    void Finish(int status);
    // Undoes the run on the document its group was started on.
    void AbortGroup();

    bool m_exit = false;
    vexa::Vector3d m_pickedPoint;
    std::vector<vexa::OwnerPtr<vexa::IGraphicsNodeReference>> m_pickedReferences;
    int m_mode;
    int m_groupId = -1;
    std::vector<vexa::ElementId> m_sourceIds;
    vexa::Box3d m_sourceBox;
    std::vector<vexa::Vector3d> m_pickedPoints;
    int64_t m_groupDocumentRuntimeId = -1;
};
