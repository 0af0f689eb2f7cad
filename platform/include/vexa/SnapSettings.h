// The host's global snap settings: what the cursor snaps to while a tool picks points.
#pragma once

#include <vector>

namespace vexa {

/*! Process-wide and host-owned; values are stored as given. */
class ISnapSettings {
public:
    // Every caller shares this one object, so a change made for a single pick stays in force for
    // later tools until someone sets it back. The class copies by value: keep a copy of the object
    // before changing it and assign that copy back afterwards.
    static ISnapSettings* GetGlobalSnapSettings();

    bool GetSnapDisabled() const { return m_snapDisabled; }
    // Overrides the single switches without altering them, so turning snapping back on brings back
    // the same mix of kinds.
    void SetSnapDisabled(bool value) { m_snapDisabled = value; }
    bool GetEndPointSnap() const { return m_endPoint; }
    void SetEndPointSnap(bool value) { m_endPoint = value; }
    bool GetMidPointSnap() const { return m_midPoint; }
    void SetMidPointSnap(bool value) { m_midPoint = value; }
    bool GetNearestPointSnap() const { return m_nearestPoint; }
    void SetNearestPointSnap(bool value) { m_nearestPoint = value; }
    bool GetHorizontalVerticalSnap() const { return m_horizontalVertical; }
    void SetHorizontalVerticalSnap(bool value) { m_horizontalVertical = value; }
    bool GetPerpendicularSnap() const { return m_perpendicular; }
    void SetPerpendicularSnap(bool value) { m_perpendicular = value; }
    bool GetIntersectionSnap() const { return m_intersection; }
    // Governs the line where two reference planes cross; SnapUtils does not tie a single plane to
    // this switch.
    void SetIntersectionSnap(bool value) { m_intersection = value; }
    bool GetQuadrantSnap() const { return m_quadrant; }
    void SetQuadrantSnap(bool value) { m_quadrant = value; }
    bool GetCenterSnap() const { return m_center; }
    void SetCenterSnap(bool value) { m_center = value; }
    bool GetTangentSnap() const { return m_tangent; }
    void SetTangentSnap(bool value) { m_tangent = value; }
    bool GetLengthIncrementSnap() const { return m_lengthIncrement; }
    void SetLengthIncrementSnap(bool value) { m_lengthIncrement = value; }
    bool GetAngleIncrementSnap() const { return m_angleIncrement; }
    void SetAngleIncrementSnap(bool value) { m_angleIncrement = value; }

    // In screen pixels.
    int GetSnapDistance() const { return m_snapDistance; }
    // The reach in the model depends on the zoom: at 10 pixels, a view showing 5 model units per
    // pixel snaps within 50 units.
    void SetSnapDistance(int pixels) { m_snapDistance = pixels; }
    // Lengths in model units, angles in degrees.
    const std::vector<double>& GetLengthIncrements() const { return m_lengthIncrements; }
    // Replaces the whole list without sorting or checking it, and leaves the length increment
    // switch as it was. Iterators into the old list may no longer be valid.
    void SetLengthIncrements(const std::vector<double>& values) { m_lengthIncrements = values; }
    const std::vector<double>& GetAngleIncrements() const { return m_angleIncrements; }
    void SetAngleIncrements(const std::vector<double>& values) { m_angleIncrements = values; }

    // Every setting back to its default.
    void RestoreDefaults() { *this = ISnapSettings(); }

private:
    // These initializers are the defaults themselves: RestoreDefaults assigns a freshly built
    // object, so a new field with an initializer is reset too.
    bool m_snapDisabled = false;
    bool m_endPoint = true;
    bool m_midPoint = true;
    bool m_nearestPoint = false;
    bool m_horizontalVertical = true;
    bool m_perpendicular = true;
    bool m_intersection = true;
    bool m_quadrant = false;
    bool m_center = true;
    bool m_tangent = false;
    bool m_lengthIncrement = false;
    bool m_angleIncrement = true;
    int m_snapDistance = 10;
    // Filled although m_lengthIncrement starts false, so switching that on needs no list first.
    std::vector<double> m_lengthIncrements{1000, 500, 100, 10};
    std::vector<double> m_angleIncrements{90, 45, 30, 15, 5};
};

}  // namespace vexa
