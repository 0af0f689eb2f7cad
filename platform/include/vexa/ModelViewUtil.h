// Model-view utilities of the host: what a view shows, and its work plane.
#pragma once

#include <vector>

#include "vexa/Geometry.h"
#include "vexa/GraphicsNodes.h"
#include "vexa/ModelElements.h"

namespace vexa {

class ZmModelViewUtil {
public:
    /*! The plane the view's tools draw on. Plan and 3D views: the horizontal plane at the
        elevation of the view's work level (0 without one). Elevations and sections: the view's own
        plane through its origin, X to the right, Y up, Z towards the viewer. The world system for
        no view. */
    static Coordinate3d GetWorkPlaneCoordinate(const IModelView* pModelView);

    /*! The graphics of the elements the view shows, by element id: every element of its document
        that draws something and that the view does not hide by element. The view box does not crop. */
    static std::vector<const IGraphicsElementShape*> GetVisibleGrepsInModelViewWithoutCroppedByViewPort(
        const IModelView* pModelView);
};

}  // namespace vexa
