// What the model-line commands share: the plane a curve is drawn on, the snap ranking, the new
// element's id.
#pragma once

#include <string>

#include "tfam/RyxDrawActions.h"
#include "vexa/Core.h"

namespace vexa {

class IDocument;
class IModelLine;
class IModelView;
class IUiView;
class SnapEndPointPriorityTypesPreprocessor;

class ModelLineCommandUtils {
public:
    // The page the model-line tools show in the ribbon.
    static constexpr const wchar_t* kModifyPageId = L"zmFamModifyPage";

    /*! The reference plane of the view's work plane, else the view's work-plane element; the
        invalid id when it has neither. */
    static ElementId GetDrawingPlaneId(const IModelView* pModelView);
    // Ranks end points of model lines first among the snap candidates.
    static OwnerPtr<SnapEndPointPriorityTypesPreprocessor> CreateSnapPreprocessor();
    // The id of the element that owns the model line; the invalid id without one.
    static ElementId GetElementId(const IModelLine* pModelLine);

    // The set-up both three-point-arc commands give their tool.
    static void ConfigureArcBy3PtsAction(ActionDrawArcBy3PtsElement* pAction, const std::wstring& commandId,
                                         OnArcFinishedCallback onArcFinished);
    /*! The finish of both three-point-arc commands: on the work plane when asked and the view has
        one, else a free arc through the world points. A failure is rolled back. */
    static ElementId CreateArcBy3Points(IUiView* pView, const Vector3d& p1, const Vector3d& p2, const Vector3d& p3,
                                        bool onWorkPlane);
};

}  // namespace vexa
