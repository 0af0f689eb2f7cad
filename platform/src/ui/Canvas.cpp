/*
 * Keeps a canvas's camera, flags and counts of updates, and records zooms for later reading. Both
 * zooms go through one helper that checks the box and moves the camera, whose setters then raise
 * the change event.
 */
#include "vexa/Canvas.h"

#include <algorithm>
#include <cmath>

namespace vexa {
namespace {

bool IsInverted(const Box3d& box) {
    const Vector3d& lo = box.GetMinPoint();
    const Vector3d& hi = box.GetMaxPoint();
    return lo.X() > hi.X() || lo.Y() > hi.Y() || lo.Z() > hi.Z();
}

}  // namespace

void ICamera::GetParameters(int& cameraType, Vector3d& position, Vector3d& direction, Vector3d& upDirection,
                            double& fieldOfView, double& aspectRatio, double& nearDistance, double& farDistance,
                            double& viewHeight) const {
    cameraType = m_type;
    position = m_position;
    direction = m_direction;
    upDirection = m_up;
    fieldOfView = m_fieldOfView;
    aspectRatio = m_aspectRatio;
    nearDistance = m_nearDistance;
    farDistance = m_farDistance;
    viewHeight = m_viewHeight;
}

bool ICamera::Set(const Vector3d& position, const Vector3d& direction, const Vector3d& upDirection) {
    Vector3d d = direction;
    Vector3d u = upDirection;
    // Works on copies, so a zero direction or a position that isn't finite leaves the camera
    // untouched and raises no event.
    if (!position.IsFinite() || !d.Normalize() || !u.Normalize()) return false;
    m_position = position;
    m_direction = d;
    m_up = u;
    RaiseChanged();
    return true;
}

void ICamera::SetCameraType(int cameraType) {
    m_type = cameraType;
    RaiseChanged();
}

void ICamera::SetViewHeight(double height) {
    m_viewHeight = height;
    RaiseChanged();
}

void ICamera::RaiseChanged() {
    if (!m_pChangedEvent) return;
    ICameraChangedEventArgs args(this);
    m_pChangedEvent->Emit(&args);
}

void ICanvas::SetCanvasFlag(int flag, bool on) { m_flagRecords.emplace_back(flag, on); }

bool ICanvas::GetCanvasFlag(int flag) const {
    // Settings are appended and not replaced, so the search runs backwards to find the latest. A
    // flag never set reads as false.
    for (auto it = m_flagRecords.rbegin(); it != m_flagRecords.rend(); ++it)
        if (it->first == flag) return it->second;
    return false;
}

bool ICanvas::ZoomToBox(const Box3d& box) {
    if (!ZoomCameraTo(box)) return false;
    m_zooms.push_back({false, box});
    return true;
}

bool ICanvas::ZoomFit() {
    const bool zoomed = ZoomCameraTo(m_modelExtent);
    // Unlike ZoomToBox, a failed fit is recorded too, with a default box.
    m_zooms.push_back({true, zoomed ? m_modelExtent : Box3d()});
    return zoomed;
}

void ICanvas::Update(bool force) {
    ++m_updateCount;
    if (force) ++m_forcedUpdateCount;
}

bool ICanvas::ZoomCameraTo(const Box3d& box) {
    if (box.IsEmpty() || IsInverted(box) || !box.GetMinPoint().IsFinite() || !box.GetMaxPoint().IsFinite())
        return false;
    // Back off along the view direction far enough to see the whole box; a flat or point box
    // still gets a view of some size.
    const double diagonal = std::max(box.GetSize().Length(), 1.0);
    // Direction and up stay the same; only the distance changes. A box of 3 by 4 by 0 has diagonal
    // 5, so the camera stands 10 back from the centre with a view height of 5. Listeners get two
    // events, one from here and one from the height.
    m_camera.Set(box.GetCenter() - m_camera.GetDirection() * diagonal * 2, m_camera.GetDirection(),
                 m_camera.GetUpDirection());
    m_camera.SetViewHeight(diagonal);
    return true;
}

}  // namespace vexa
