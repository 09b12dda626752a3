#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringRef>
#include <QVector>
#include <QVector3D>

namespace TLV_Common {

// Sign with a dead zone of one machine epsilon for float and double
// (0 inside it). The int form never gives 0: 0 counts as negative.
template <typename T>
int sgn(T value);
template <>
TLV_COMMON_EXPORT int sgn<int>(int value);
template <>
TLV_COMMON_EXPORT int sgn<float>(float value);
template <>
TLV_COMMON_EXPORT int sgn<double>(double value);

// Numeric helpers shared by the importers, the editors and the correction
// wizard. Every operation is reentrant.
class TLV_COMMON_EXPORT CMathUtil
{
public:
    static double pi();
    static float degreeToRadian(float degrees);
    static float radianToDegree(float radians);

    // Exact results at the ends of the domain, where rounding of the argument
    // would otherwise give not-a-number or a slightly wrong angle.
    static float acos(float value);
    static double acos(double value);
    static float asin(float value);
    static double asin(double value);
    // 0 for arguments not above the type's epsilon, negative ones included.
    static float sqrt(float value);
    static double sqrt(double value);

    // Relative equality: min(|a|, |b|) >= |a - b| × 1e5 (float) or × 1e12
    // (double). Zero equals only zero.
    static bool isEqual(float a, float b);
    static bool isEqual(double a, double b);
    static bool isNotEqual(float a, float b);
    static bool isNotEqual(double a, double b);

    static QVector3D pointAtCircle(const QVector3D& centre, float radius, float angle);
    static QVector3D pointAtEllipse(const QVector3D& centre, float radiusX, float radiusY, float angle,
                                    float rotation);
    // The angle of a point on an axis-aligned ellipse, in (0, 2·pi].
    static float getAngleForPointAtEllipse(const QVector3D& centre, float radiusX, float radiusY,
                                           const QVector3D& point);
    // Counter-clockwise angle in [0, 2·pi) from 'from' to 'to', the side being
    // taken from 'reference' (the in-plane perpendicular of 'from').
    static float angleBetweenVectors(const QVector3D& from, const QVector3D& to,
                                     const QVector3D& reference);

    // Appends the points of a circular arc, start point included, so that no
    // chord is farther than 'tolerance' from the arc (tolerance <= 0: chords
    // of at most a quarter circle). direction +1 runs counter-clockwise,
    // -1 clockwise. Equal angles make a full circle.
    static void arcFlatten(const QVector3D& centre, float radius, float startAngle, float endAngle,
                           int direction, float tolerance, QList<QVector3D>& points);
    // Appends the segment end points of an elliptical arc from startAngle to
    // endAngle (not the start point). Chords never span more than pi/4 and
    // stay within 'tolerance' of the arc, as far as a bounded subdivision
    // depth allows; the end point is always appended.
    static void ellipticalArcFlatten(const QVector3D& centre, float radiusX, float radiusY,
                                     float startAngle, float endAngle, float rotation,
                                     const QVector3D& startPoint, const QVector3D& endPoint,
                                     float tolerance, QList<QVector3D>& points);

    // Least-squares polynomial of 'degree' through the points: on success
    // 'coefficients' holds c0..cn with v ≈ c0 + c1·u + ... + cn·u^n, where
    // (u, v) = (x, y), or (y, x) with switchAxes. Returns 0 on success, -1
    // when there are not more points than the degree or the system is
    // singular; 'coefficients' is then left unchanged.
    static int calcRegression(QVector<QPair<double, double>> points, int degree,
                              QVector<double>& coefficients, bool switchAxes);

    // Fixed notation with 'decimals' decimals, without group separators.
    static QString doubleToString(double value, int decimals, QLocale locale);
    static QString floatToString(float value, int decimals, QLocale locale);
    // Accepts the point and the comma alike as decimal separator; text that
    // is not a number gives 0.
    static double stringToDouble(const QString& text, const QLocale& locale);
    static double stringToDouble(const QStringRef& text, const QLocale& locale);
    static float stringToFloat(const QString& text, const QLocale& locale);
    static float stringToFloat(const QStringRef& text, const QLocale& locale);
};

} // namespace TLV_Common
