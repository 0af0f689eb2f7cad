// User input in a view, as the canvas would deliver it: the world point under the cursor, keys
// and picked references. Journals and tests drive tools through it.
#pragma once

#include "vexa/Geometry.h"

namespace vexa {

class IUiView;
class IGraphicsNodeReference;

/*! Routes the input to the running tool, then raises the view's mouse event for moves (type 0)
    and clicks (press, then release). A click is a press and a release at one point. Each answers
    whether a tool took the input. */
class ViewInput {
public:
    static bool MovePoint(IUiView* pView, const Vector3d& point);
    static bool Click(IUiView* pView, const Vector3d& point);
    // The two halves of a click, for a drag between them: the tool's button down and the press
    // event; the tool's button up and the release event.
    static bool Press(IUiView* pView, const Vector3d& point);
    static bool Release(IUiView* pView, const Vector3d& point);
    static bool Key(IUiView* pView, int key);
    static bool Pick(IUiView* pView, const IGraphicsNodeReference& reference);
};

}  // namespace vexa
