#pragma once
// The two standard timing functions the progress views animate with, as cubic Bézier
// curves from (0, 0) to (1, 1): ease-in has the control points (0.42, 0) and (1, 1),
// ease-out (0, 0) and (0.58, 1).
#include <QEasingCurve>

namespace tessarin::progress {

inline QEasingCurve bezierCurve(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

inline QEasingCurve easeInCurve() { return bezierCurve({0.42, 0.0}, {1.0, 1.0}); }
inline QEasingCurve easeOutCurve() { return bezierCurve({0.0, 0.0}, {0.58, 1.0}); }

} // namespace tessarin::progress
