// The evaluation both NURBS curve kinds share, over a point type with + and scaling.
#pragma once

#include <cmath>
#include <vector>

namespace vexa {
namespace nurbs {

// Degree at least 1, at least degree + 1 points, one positive weight per point, count + degree + 1
// knots that do not decrease and leave a span to run over, everything finite.
inline bool IsValid(int degree, size_t count, const std::vector<double>& weights, const std::vector<double>& knots) {
    if (degree < 1 || count < static_cast<size_t>(degree) + 1) return false;
    if (weights.size() != count || knots.size() != count + degree + 1) return false;
    for (double w : weights)
        if (!std::isfinite(w) || !(w > 0)) return false;
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i])) return false;
        if (i > 0 && knots[i] < knots[i - 1]) return false;
    }
    return knots[degree] < knots[count];
}

// The point at parameter u (clamped to the curve's range), by de Boor's algorithm on the
// weighted points.
template <class Point>
Point Evaluate(int degree, const std::vector<Point>& points, const std::vector<double>& weights,
               const std::vector<double>& knots, double u) {
    const size_t p = static_cast<size_t>(degree);
    const size_t n = points.size() - 1;
    u = std::fmax(knots[p], std::fmin(knots[n + 1], u));
    size_t span = p;
    while (span < n && !(u < knots[span + 1])) ++span;
    while (span > p && knots[span] == knots[span + 1]) --span;
    std::vector<Point> d(p + 1);
    std::vector<double> w(p + 1);
    for (size_t j = 0; j <= p; ++j) {
        w[j] = weights[span - p + j];
        d[j] = points[span - p + j] * w[j];
    }
    for (size_t r = 1; r <= p; ++r) {
        for (size_t j = p; j >= r; --j) {
            const size_t i = span - p + j;
            const double denominator = knots[i + p + 1 - r] - knots[i];
            const double a = denominator > 0 ? (u - knots[i]) / denominator : 0;
            d[j] = d[j - 1] * (1 - a) + d[j] * a;
            w[j] = w[j - 1] * (1 - a) + w[j] * a;
        }
    }
    return d[p] * (1 / w[p]);
}

}  // namespace nurbs
}  // namespace vexa
