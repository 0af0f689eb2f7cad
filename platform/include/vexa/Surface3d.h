// Surfaces of the geometry library, as the general faces of bodies carry them.
#pragma once

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

// What a surface is.
enum SurfaceType : int { ST_Plane = 0, ST_Cylinder = 1, ST_Cone = 2, ST_Sphere = 3, ST_Torus = 4, ST_Other = 9 };

/*! A bounded surface: points and unit normals at (u, v) within its parameter box. A face that
    carries one holds it shared, so nobody changes a surface once it is made. */
class ISurface3d {
public:
    virtual ~ISurface3d() = default;
    virtual int GetSurfaceType() const = 0;
    virtual Vector3d GetPoint(const Vector2d& uv) const = 0;
    virtual Vector3d GetNormal(const Vector2d& uv) const = 0;
    virtual Vector2d GetMinUV() const = 0;
    virtual Vector2d GetMaxUV() const = 0;
};

}  // namespace vexa
