/*
 * Implements a 4×4 matrix for column vectors, with the axes in the first three columns and the
 * translation in the last, and uses it to move curves and graphics nodes. Points take the
 * translation and vectors don't, and that choice runs through all the Transform code. Groups pass
 * the matrix on to their children, and nodes that hold a curve replace it with the result of
 * TransformCurve3d. Mirrors need extra care because they reverse the sense of rotation:
 * HandedNormal handles this for curves, and the face swaps its sides.
 */
#include "vexa/Matrix4d.h"

#include <cmath>
#include <memory>
#include <utility>

#include "vexa/GraphicsNodes.h"
#include "vexa/Surface3d.h"

namespace vexa {

Matrix4d::Matrix4d() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_m[r][c] = r == c ? 1 : 0;
}

Matrix4d Matrix4d::MakeTranslate(const Vector3d& offset) {
    Matrix4d m;
    m.MakeTranslate(offset.X(), offset.Y(), offset.Z());
    return m;
}

// Starts again from the identity, so an earlier rotation or offset in this matrix is lost, not
// combined.
bool Matrix4d::MakeTranslate(double x, double y, double z) {
    *this = Matrix4d();
    m_m[0][3] = x;
    m_m[1][3] = y;
    m_m[2][3] = z;
    return true;
}

// The result takes local coordinates to world ones: (0,0,0) goes to the origin of cs and (1,0,0)
// to the origin plus its X axis.
Matrix4d Matrix4d::MakeFromCoordinate(const Coordinate3d& cs) {
    Matrix4d m;
    const Vector3d* axes[3] = {&cs.GetX(), &cs.GetY(), &cs.GetZ()};
    for (int c = 0; c < 3; ++c) {
        m.m_m[0][c] = axes[c]->X();
        m.m_m[1][c] = axes[c]->Y();
        m.m_m[2][c] = axes[c]->Z();
    }
    m.m_m[0][3] = cs.GetOrigin().X();
    m.m_m[1][3] = cs.GetOrigin().Y();
    m.m_m[2][3] = cs.GetOrigin().Z();
    return m;
}

// Subtracts twice the distance along the normal, as I - 2nnᵀ with the offset 2dn. For the plane x
// = 3, d is 3 and the point (5,1,0) goes to x = -5 + 6 = 1, giving (1,1,0). A zero normal or a
// point that is not finite gives the identity.
Matrix4d Matrix4d::MakeMirror(const Vector3d& point, const Vector3d& normal) {
    Matrix4d m;
    const Vector3d n = normal.Normalized();
    if (n.IsZero() || !point.IsFinite()) return m;
    const double c[3] = {n.X(), n.Y(), n.Z()};
    const double d = point.Dot(n);
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) m.m_m[r][k] = (r == k ? 1.0 : 0.0) - 2 * c[r] * c[k];
        m.m_m[r][3] = 2 * d * c[r];
    }
    return m;
}

// Of the upper 3×3 part alone. The sign is what matters to HandedNormal: negative means that the
// matrix mirrors.
double Matrix4d::Determinant() const {
    const double(*a)[4] = m_m;
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

bool Matrix4d::IsIdentity(double eps) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m_m[r][c] - (r == c ? 1.0 : 0.0)) > eps) return false;
    return true;
}

// The right-hand matrix acts first: (a * b) moves a point by b and then by a.
Matrix4d Matrix4d::operator*(const Matrix4d& other) const {
    Matrix4d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m_m[r][k] * other.m_m[k][c];
            m.m_m[r][c] = sum;
        }
    return m;
}

// Exact comparison, so matrices that differ by rounding are unequal; IsIdentity takes a tolerance
// instead.
bool Matrix4d::operator==(const Matrix4d& other) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m_m[r][c] != other.m_m[r][c]) return false;
    return true;
}

// The bottom row is not read and nothing is divided by w, so the matrix is treated as affine.
Vector3d Matrix4d::TransformPoint(const Vector3d& p) const {
    return {m_m[0][0] * p.X() + m_m[0][1] * p.Y() + m_m[0][2] * p.Z() + m_m[0][3],
            m_m[1][0] * p.X() + m_m[1][1] * p.Y() + m_m[1][2] * p.Z() + m_m[1][3],
            m_m[2][0] * p.X() + m_m[2][1] * p.Y() + m_m[2][2] * p.Z() + m_m[2][3]};
}

// Leaves out the last column, since a direction does not change when things are shifted.
Vector3d Matrix4d::TransformVector(const Vector3d& v) const {
    return {m_m[0][0] * v.X() + m_m[0][1] * v.Y() + m_m[0][2] * v.Z(),
            m_m[1][0] * v.X() + m_m[1][1] * v.Y() + m_m[1][2] * v.Z(),
            m_m[2][0] * v.X() + m_m[2][1] * v.Y() + m_m[2][2] * v.Z()};
}

Coordinate3d Matrix4d::Transform(const Coordinate3d& cs) const {
    // The axes are made unit length again, so a scale in the matrix moves the origin but does not
    // stay in the axes.
    return Coordinate3d(TransformPoint(cs.GetOrigin()), TransformVector(cs.GetX()).Normalized(),
                        TransformVector(cs.GetY()).Normalized());
}

bool Matrix4d::Inverse(Matrix4d& inverse) const {
    const double(*a)[4] = m_m;
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::fabs(det) < Constants::DOUBLE_EPS || !std::isfinite(det)) return false;
    Matrix4d m;
    m.m_m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    m.m_m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    m.m_m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    m.m_m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    m.m_m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    m.m_m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    m.m_m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    m.m_m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    m.m_m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    // If p goes to Rp + t, the way back is R⁻¹p - R⁻¹t. With a scale of 2 and an offset of 4 in x,
    // the inverse has a scale of 0.5 and an offset of -2: 1 goes to 6, and 6 back to 3 - 2 = 1.
    const Vector3d t = m.TransformVector(Vector3d(a[0][3], a[1][3], a[2][3]));
    m.m_m[0][3] = -t.X();
    m.m_m[1][3] = -t.Y();
    m.m_m[2][3] = -t.Z();
    // Assigned at the end, so a matrix may be passed as its own output.
    inverse = m;
    return true;
}

}  // namespace vexa

#include "vexa/Curve3d.h"
#include "vexa/GraphicsNodes.h"

namespace vexa {

namespace {

// The normal a turning curve takes: a mirror turns it over, so that the curve runs through the
// mirrored points.
Vector3d HandedNormal(const Matrix4d& m, const Vector3d& normal) {
    const Vector3d turned = m.TransformVector(normal).Normalized();
    // A quarter arc from (1,0,0) to (0,1,0) about +z, mirrored in x, runs from (-1,0,0) to
    // (0,1,0), which is counter-clockwise about -z. The matrix leaves z as it is, so the sign has
    // to be turned here.
    return m.Determinant() < 0 ? turned * -1.0 : turned;
}

}  // namespace

// Radii and sweep angles are carried over unchanged, so for arcs and ellipses the matrix has to
// preserve lengths. Curves of other types give null, which the callers report as false.
OwnerPtr<ICurve3d> TransformCurve3d(const ICurve3d& curve, const Matrix4d& m) {
    if (const auto* pLine = curve.QueryObject<ILine3d>())
        return NewOwnerPtr<ILine3d>(m.TransformPoint(pLine->GetStartPoint()), m.TransformPoint(pLine->GetEndPoint()));
    if (const auto* pArc = curve.QueryObject<IArc3d>())
        return NewOwnerPtr<IArc3d>(m.TransformPoint(pArc->GetCenter()), HandedNormal(m, pArc->GetNormal()),
                                   m.TransformVector(pArc->GetXAxis()).Normalized(), pArc->GetRadius(), *pArc);
    if (const auto* pEllipse = curve.QueryObject<IEllipse3d>())
        return NewOwnerPtr<IEllipse3d>(m.TransformPoint(pEllipse->GetCenter()),
                                       HandedNormal(m, pEllipse->GetNormal()),
                                       m.TransformVector(pEllipse->GetMajorAxis()).Normalized(),
                                       pEllipse->GetMajorRadius(), pEllipse->GetMinorRadius(), *pEllipse);
    return nullptr;
}

// The default for node types that cannot be moved; false tells the caller that nothing was done.
bool IGraphicsNode::Transform(const Matrix4d&) { return false; }

bool IGraphicsPoint::Transform(const Matrix4d& m) {
    m_position = m.TransformPoint(m_position);
    return true;
}

bool IGraphicsLine::Transform(const Matrix4d& m) {
    m_start = m.TransformPoint(m_start);
    m_end = m.TransformPoint(m_end);
    return true;
}

// The sweep angle needs no change, because the normal is turned over when the matrix mirrors.
bool IGraphicsArc::Transform(const Matrix4d& m) {
    m_center = m.TransformPoint(m_center);
    m_start = m.TransformPoint(m_start);
    m_normal = HandedNormal(m, m_normal);
    return true;
}

bool IGraphicsCurve3d::Transform(const Matrix4d& m) {
    // With no curve there is nothing to move, and that counts as success. If the curve type is not
    // supported, the old curve stays in place.
    if (!m_opCurve) return true;
    OwnerPtr<ICurve3d> opMoved = TransformCurve3d(*m_opCurve, m);
    if (!opMoved) return false;
    m_opCurve = std::move(opMoved);
    return true;
}

bool IGraphicsBRepEdge::Transform(const Matrix4d& m) {
    if (!m_opCurve) return true;
    OwnerPtr<ICurve3d> opMoved = TransformCurve3d(*m_opCurve, m);
    if (!opMoved) return false;
    m_opCurve = std::move(opMoved);
    return true;
}

namespace {

// A shared surface seen through a transform: its points carried, its normals turned.
class TransformedSurface : public ISurface3d {
public:
    // The surface is shared and not copied, so it must not change afterwards; the matrix is
    // copied.
    TransformedSurface(std::shared_ptr<const ISurface3d> pSurface, const Matrix4d& matrix)
        : m_pSurface(std::move(pSurface)), m_matrix(matrix) {}
    // The type is passed through, so a moved cylinder is still recognised by IsCylindrical.
    int GetSurfaceType() const override { return m_pSurface->GetSurfaceType(); }
    Vector3d GetPoint(const Vector2d& uv) const override { return m_matrix.TransformPoint(m_pSurface->GetPoint(uv)); }
    // Carried as a plain vector, the normal stays on the same side of the surface even under a
    // mirror, so there is no change of sign as in HandedNormal. This holds for matrices that
    // preserve angles.
    Vector3d GetNormal(const Vector2d& uv) const override {
        return m_matrix.TransformVector(m_pSurface->GetNormal(uv)).Normalized();
    }
    Vector2d GetMinUV() const override { return m_pSurface->GetMinUV(); }
    Vector2d GetMaxUV() const override { return m_pSurface->GetMaxUV(); }

private:
    std::shared_ptr<const ISurface3d> m_pSurface;
    Matrix4d m_matrix;
};

}  // namespace

bool IGraphicsBRepFace::Transform(const Matrix4d& m) {
    const Vector3d n = m_u.Cross(m_v);
    // Compares the normal of the moved sides with the moved normal; opposite directions mean a
    // mirror. With u = x and v = y mirrored in x, the sides give -z while the normal stays +z.
    // This must be computed before m_u and m_v are overwritten. After the swap below, uv.X runs
    // along what used to be v.
    const bool flips = m.TransformVector(m_u).Cross(m.TransformVector(m_v)).Dot(m.TransformVector(n)) < 0;
    m_origin = m.TransformPoint(m_origin);
    m_u = m.TransformVector(m_u);
    m_v = m.TransformVector(m_v);
    // For a cylinder these are unit directions, so any scale is removed; the radius and height
    // stay as they are.
    if (!m_planar) {
        m_u = m_u.Normalized();
        m_v = m_v.Normalized();
    } else if (flips) {
        // A mirror turns U x V inwards; the same parallelogram spanned the other way points out.
        std::swap(m_u, m_v);
    }
    if (!m_pSurface) return true;
    // Each call wraps the surface once more, so a face moved many times evaluates its points
    // through as many matrices.
    m_pSurface = std::make_shared<TransformedSurface>(m_pSurface, m);
    m_centroid = m.TransformPoint(m_centroid);
    // The new box encloses the eight moved corners of the old one, so it can be larger than the
    // face needs: a unit square turned by 45° gets a box about 1.41 wide. An empty box is left
    // alone, since merging corners would make it non-empty.
    if (!m_box.IsEmpty()) {
        Box3d box;
        const Vector3d& lo = m_box.GetMinPoint();
        const Vector3d& hi = m_box.GetMaxPoint();
        for (int i = 0; i < 8; ++i)
            box.MergePoint(m.TransformPoint(Vector3d(i & 1 ? hi.X() : lo.X(), i & 2 ? hi.Y() : lo.Y(), i & 4 ? hi.Z() : lo.Z())));
        m_box = box;
    }
    for (std::shared_ptr<const IGraphicsBRepEdge>& pEdge : m_edges) {
        // Edges may be shared with clones of this face, so a copy is moved and put in place of the
        // shared one.
        OwnerPtr<IGraphicsNode> opCopy = pEdge->Clone();
        opCopy->Transform(m);
        pEdge.reset(static_cast<IGraphicsBRepEdge*>(opCopy.ReleaseOwnership()));
    }
    return true;
}

bool IGraphicsText::Transform(const Matrix4d& m) {
    m_position = m.TransformPoint(m_position);
    return true;
}

bool IGraphicsGroupBase::Transform(const Matrix4d& m) {
    bool all = true;
    // The child is transformed before all is tested. The other way round, && would skip the
    // remaining children after the first failure. Children that were moved stay moved even when
    // the result is false.
    for (const OwnerPtr<IGraphicsNode>& opChild : m_children) all = opChild->Transform(m) && all;
    return all;
}

}  // namespace vexa
