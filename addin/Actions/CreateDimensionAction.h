// The dimension tool: two references, then the position of the dimension line, one linear
// dimension after the other.
#pragma once

#include <cstdint>
#include <vector>

#include "vexa/ActionBase.h"
#include "vexa/Geometry.h"
#include "vexa/GraphicsNodeReference.h"
#include "vexa/PickFilter.h"

namespace vexa {

class IModelView;

/*! The direction of the referenced piece in the work plane: a line's (zero for a point of it),
    the trace of a planar face standing on the work plane; zero for anything else. */
Vector3d GetNodeDirection(const IDocument* pDocument, const IGraphicsNodeReference* pReference,
                          const Vector3d& workPlaneNormal);

/*! Steps: 0 first reference, 1 second reference, 2 position (with a moving preview), 3 first
    reference of every later dimension. Each dimension is made in one transaction. */
class CreateDimensionAction : public ActionBase {
public:
    CreateDimensionAction() = default;
    ~CreateDimensionAction() override;

    void InitAction(IUiView* pView) override;
    void OnChildActionFinished(IUiView* pView) override;
    void OnPointUpdate(IUiView* pView, const Vector3d& point);

    int GetStep() const { return m_step; }

private:
    void SetStep(int32_t step);
    void StartReferencePick(std::vector<OwnerPtr<IGraphicsNodeReference>>* pReferences, OwnerPtr<IPickFilter> opFilter);
    bool DrawPreview(const IModelView* pModelView, const Vector3d& point);
    void OnFirstPicked();
    void OnSecondPicked();
    void OnPositionPicked(IUiView* pView);

    int32_t m_step = 0;
    bool m_isPickNull = false;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_firstReferences;
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_secondReferences;
    Vector3d m_position;
    std::vector<Vector3d> m_pickedPoints;
};

}  // namespace vexa
