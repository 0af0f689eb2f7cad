// Curves of the geometry library, as graphics curves and edges carry them.
#pragma once

#include "vexa/Core.h"
#include "vexa/Geometry.h"

namespace vexa {

class ICurve3d : public IObject {
public:
    ~ICurve3d() override = default;
    virtual Vector3d GetStartPoint() const = 0;
    virtual Vector3d GetEndPoint() const = 0;
    virtual OwnerPtr<ICurve3d> Clone() const = 0;
};

/*! A bounded straight segment. */
class ILine3d : public ICurve3d {
public:
    static OwnerPtr<ILine3d> Create(const Vector3d& start, const Vector3d& end) {
        return NewOwnerPtr<ILine3d>(start, end);
    }
    ILine3d(const Vector3d& start, const Vector3d& end) : m_start(start), m_end(end) {}

    Vector3d GetStartPoint() const override { return m_start; }
    Vector3d GetEndPoint() const override { return m_end; }
    OwnerPtr<ICurve3d> Clone() const override { return NewOwnerPtr<ILine3d>(*this); }
    double GetLength() const { return (m_end - m_start).Length(); }

private:
    Vector3d m_start;
    Vector3d m_end;
};

}  // namespace vexa
