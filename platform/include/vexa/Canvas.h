// The canvas a UI view draws on, and its camera.
#pragma once

#include <vector>

#include "vexa/Core.h"
#include "vexa/Event.h"
#include "vexa/Geometry.h"

namespace vexa {

enum CameraType : int { CT_Perspective = 0, CT_Orthographic = 1 };

class ICamera;

class ICameraChangedEventArgs {
public:
    explicit ICameraChangedEventArgs(ICamera* pCamera) : m_pCamera(pCamera) {}
    ICamera* GetCamera() const { return m_pCamera; }

private:
    ICamera* m_pCamera;
};

class ICameraChangedEventHandler : public IObject, public WeakReferenceable {
public:
    ~ICameraChangedEventHandler() override = default;
    virtual void On(ICameraChangedEventArgs* pArgs) = 0;
};

// Raised on every change of the camera; holds its handlers weakly.
using ICameraChangedEvent = HandlerList<ICameraChangedEventHandler, ICameraChangedEventArgs>;

/*! Where the canvas looks from. The user orbits and zooms it freely; a model view keeps its own
    origin and directions until a command copies the camera back. */
class ICamera {
public:
    ICamera() = default;
    ICamera(const ICamera&) = delete;
    ICamera& operator=(const ICamera&) = delete;

    void GetParameters(int& cameraType, Vector3d& position, Vector3d& direction, Vector3d& upDirection,
                       double& fieldOfView, double& aspectRatio, double& nearDistance, double& farDistance,
                       double& viewHeight) const;
    // Direction and up are normalised; a zero direction or up is refused.
    bool Set(const Vector3d& position, const Vector3d& direction, const Vector3d& upDirection);
    void SetCameraType(int cameraType);
    void SetViewHeight(double height);
    // The event the camera raises on a change; null for none.
    void SetChangedEvent(ICameraChangedEvent* pEvent) { m_pChangedEvent = pEvent; }

    int GetCameraType() const { return m_type; }
    const Vector3d& GetPosition() const { return m_position; }
    const Vector3d& GetDirection() const { return m_direction; }
    const Vector3d& GetUpDirection() const { return m_up; }
    double GetViewHeight() const { return m_viewHeight; }

private:
    int m_type = CT_Orthographic;
    Vector3d m_position{0, 0, 5000};
    Vector3d m_direction{0, 0, -1};
    Vector3d m_up{0, 1, 0};
    double m_fieldOfView = 0.785398163397448;  // 45 degrees
    double m_aspectRatio = 1.5;
    double m_nearDistance = 100;
    double m_farDistance = 200000;
    double m_viewHeight = 10000;
    ICameraChangedEvent* m_pChangedEvent = nullptr;

    void RaiseChanged();
};

/*! The drawing surface of one UI view. Zooming moves the camera so the box fills the view,
    looking along the camera's direction; each zoom, update and refresh is recorded. */
class ICanvas {
public:
    struct ZoomRecord {
        bool fit = false;  // ZoomFit, else ZoomToBox
        Box3d box;         // the box zoomed to; empty when a fit found nothing to show
    };

    ICanvas() { m_camera.SetChangedEvent(&m_cameraChangedEvent); }
    ICanvas(const ICanvas&) = delete;
    ICanvas& operator=(const ICanvas&) = delete;

    // Null when the canvas has no camera (a view that is not drawn yet).
    ICamera* GetCamera() { return m_hasCamera ? &m_camera : nullptr; }
    void SetHasCamera(bool has) { m_hasCamera = has; }

    // Answers false, leaving the camera, for an empty or inverted box or one that is not finite.
    bool ZoomToBox(const Box3d& box);
    // Zooms to the extent of what the view shows; with nothing shown the camera stays.
    bool ZoomFit();
    // The extent of the graphics drawn on the canvas; empty by default.
    void SetModelExtent(const Box3d& extent) { m_modelExtent = extent; }
    const Box3d& GetModelExtent() const { return m_modelExtent; }

    // The drawing area's height on screen; the camera's view height spans it.
    int GetHeightInPixels() const { return m_heightInPixels; }
    void SetHeightInPixels(int pixels) { m_heightInPixels = pixels; }

    ICameraChangedEvent* GetCameraChangedEvent() { return m_hasCameraChangedEvent ? &m_cameraChangedEvent : nullptr; }
    void SetHasCameraChangedEvent(bool has) { m_hasCameraChangedEvent = has; }
    // Host states of the canvas by number; 2 is on while an in-place editor covers the view.
    void SetCanvasFlag(int flag, bool on);
    bool GetCanvasFlag(int flag) const;
    // Every SetCanvasFlag, in order.
    const std::vector<std::pair<int, bool>>& GetCanvasFlagRecords() const { return m_flagRecords; }

    // Regenerates the graphics (forced or not) / redraws them.
    void Update(bool force);
    void Refresh() { ++m_refreshCount; }

    const std::vector<ZoomRecord>& GetZoomRecords() const { return m_zooms; }
    int GetUpdateCount() const { return m_updateCount; }
    int GetForcedUpdateCount() const { return m_forcedUpdateCount; }
    int GetRefreshCount() const { return m_refreshCount; }

private:
    bool ZoomCameraTo(const Box3d& box);

    ICameraChangedEvent m_cameraChangedEvent;
    bool m_hasCameraChangedEvent = true;
    ICamera m_camera;
    bool m_hasCamera = true;
    std::vector<std::pair<int, bool>> m_flagRecords;
    Box3d m_modelExtent;
    int m_heightInPixels = 1000;
    std::vector<ZoomRecord> m_zooms;
    int m_updateCount = 0;
    int m_forcedUpdateCount = 0;
    int m_refreshCount = 0;
};

}  // namespace vexa
