// Affine transforms of 3D points: a 4 x 4 matrix acting on column vectors.
#pragma once

#include "vexa/Geometry.h"

namespace vexa {

class Matrix4d {
public:
    // The identity.
    Matrix4d();

    static Matrix4d MakeIdentity() { return Matrix4d(); }
    static Matrix4d MakeTranslate(const Vector3d& offset);
    // Takes points of the coordinate system's local frame to the world.
    static Matrix4d MakeFromCoordinate(const Coordinate3d& cs);
    // The reflection in the plane through the point with that normal; the identity for a zero normal.
    static Matrix4d MakeMirror(const Vector3d& point, const Vector3d& normal);

    // Makes this matrix a translation; answers true.
    bool MakeTranslate(double x, double y, double z);
    bool IsIdentity(double eps = Constants::DOUBLE_EPS) const;
    // The determinant of the linear part: negative for a transform that turns hands (a mirror).
    double Determinant() const;

    double Get(int row, int column) const { return m_m[row][column]; }
    void Set(int row, int column, double value) { m_m[row][column] = value; }

    // This transform applied after the other.
    Matrix4d operator*(const Matrix4d& other) const;
    bool operator==(const Matrix4d& other) const;
    bool operator!=(const Matrix4d& other) const { return !(*this == other); }

    Vector3d TransformPoint(const Vector3d& point) const;
    // Without the translation.
    Vector3d TransformVector(const Vector3d& vector) const;
    Coordinate3d Transform(const Coordinate3d& cs) const;
    // The inverse of an affine transform; false, this unchanged, for a singular one.
    bool Inverse(Matrix4d& inverse) const;

private:
    double m_m[4][4];
};

class Matrix4dUtils {
public:
    // The direction turned by the transform (its translation left out).
    static Vector3d VectorMultiplyMatrix(const Vector3d& vector, const Matrix4d& matrix) {
        return matrix.TransformVector(vector);
    }
};

}  // namespace vexa
