// User input in a view, as the canvas would deliver it: the world point under the cursor, keys
// and picked references. Journals and tests drive tools through it.
#pragma once

#include "vexa/Geometry.h"

namespace vexa {

class IUiView;
class IGraphicsNodeReference;

/*! Routes the input to the running tool, then raises the view's mouse event for moves (type 0)
    and clicks (press, then release). Each answers whether a tool took the input. */
class ViewInput {
public:
    static bool MovePoint(IUiView* pView, const Vector3d& point);
    static bool Click(IUiView* pView, const Vector3d& point);
    static bool Key(IUiView* pView, int key);
    static bool Pick(IUiView* pView, const IGraphicsNodeReference& reference);
};

}  // namespace vexa
