/*
 * Turns the drawing commands of SVG path data into polylines, one coordinate list per subpath.
 * setPathData() resets the state, process() runs the parser, and the parser's signals call the
 * handlers at once; relative handlers add the current point and pass on to the absolute ones.
 * Lines append their end point, curves are halved until flat, and arcs are stepped by angle. A
 * list goes out at the next move-to or at the end of a successful parse. The first refusal holds
 * back all later output, and curves and arcs draw on one shared point budget.
 */
#include "QorWidgets/vectorfiles/svg/SvgPathProcessor.h"

#include "QorWidgets/vectorfiles/FloatEpsilon.h"
#include "QorWidgets/vectorfiles/PylConverterBase.h"
#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"
#include "TLV_Common/util/MathUtil.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

using TLV_Common::CMathUtil;

namespace {

// Arc diagnostics, seven lines per arc: off unless a logging rule switches
// them on ("veltrano.svg.arc.debug=true"). Written for every arc of a large
// drawing they took longer than the import itself.
Q_LOGGING_CATEGORY(arcLog, "veltrano.svg.arc", QtInfoMsg)

} // namespace

// Bernstein form: the point at the curve parameter, which is what
// QPainterPath::pointAtPercent gives on a single segment, without its length
// computation.
QPointF CSvgPathProcessor::SCurve::pointAt(double t) const
{
    const double u = 1.0 - t;
    // A quadratic ignores p[3]. The weights add up to 1: at t = 0.5 they are 1/4, 1/2, 1/4 here
    // and 1/8, 3/8, 3/8, 1/8 for a cubic.
    if (count == 3)
        return u * u * p[0] + 2.0 * u * t * p[1] + t * t * p[2];
    return u * u * u * p[0] + 3.0 * u * u * t * p[1] + 3.0 * u * t * t * p[2] + t * t * t * p[3];
}

CSvgPathProcessor::CSvgPathProcessor()
{
    // The slots must run inside each emit: they get references to the parser's local points, which
    // the relative handlers change in place, and each command needs the current point left by the
    // one before.
    const auto direct = Qt::DirectConnection;
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteMoveToCommand, this,
            &CSvgPathProcessor::processAbsoluteMoveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeMoveToCommand, this,
            &CSvgPathProcessor::processRelativeMoveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteLineToCommand, this,
            &CSvgPathProcessor::processAbsoluteLineToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeLineToCommand, this,
            &CSvgPathProcessor::processRelativeLineToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteHorizontalLineToCommand, this,
            &CSvgPathProcessor::processAbsoluteHorizontalLineToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeHorizontalLineToCommand, this,
            &CSvgPathProcessor::processRelativeHorizontalLineToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteVerticalLineToCommand, this,
            &CSvgPathProcessor::processAbsoluteVerticalLineToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeVerticalLineToCommand, this,
            &CSvgPathProcessor::processRelativeVerticalLineToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteCurveToCommand, this,
            &CSvgPathProcessor::processAbsoluteCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeCurveToCommand, this,
            &CSvgPathProcessor::processRelativeCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteSmoothCurveToCommand, this,
            &CSvgPathProcessor::processAbsoluteSmoothCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeSmoothCurveToCommand, this,
            &CSvgPathProcessor::processRelativeSmoothCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteQuadraticCurveToCommand, this,
            &CSvgPathProcessor::processAbsoluteQuadraticCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeQuadraticCurveToCommand, this,
            &CSvgPathProcessor::processRelativeQuadraticCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteSmoothQuadraticCurveToCommand, this,
            &CSvgPathProcessor::processAbsoluteSmoothQuadraticCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeSmoothQuadraticCurveToCommand, this,
            &CSvgPathProcessor::processRelativeSmoothQuadraticCurveToCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newAbsoluteEllipticalArcCommand, this,
            &CSvgPathProcessor::processAbsoluteEllipticalArcCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newRelativeEllipticalArcCommand, this,
            &CSvgPathProcessor::processRelativeEllipticalArcCommand, direct);
    connect(&m_parser, &CSvgPathDataParser::newClosePathCommand, this, &CSvgPathProcessor::processClosePathCommand,
            direct);
}

CSvgPathProcessor::CSvgPathProcessor(const QString& pathData)
    : CSvgPathProcessor()
{
    setPathData(pathData);
}

void CSvgPathProcessor::setFlatness(float flatness)
{
    m_flatness = flatness;
}

// Must run before each process(), so that a parse starts at the origin with no control point to
// mirror and no earlier refusal. The curve point budget is not refilled here, so successive paths
// share it.
void CSvgPathProcessor::setPathData(const QString& pathData)
{
    m_parser.setData(pathData);
    m_coordinates.clear();
    m_currentPosition = m_subpathStart = m_lastControlPoint = QPointF();
    m_lastCurveKind = NoCurve;
    m_refusal.clear();
}

// Lists completed by a later move-to are already out when a syntax error or refusal turns up; only
// the list in progress is dropped. For 'M0 0L1 1M5 5L6 6x' the first line is emitted and the
// second is not.
void CSvgPathProcessor::process()
{
    if (m_parser.parse() && m_refusal.isEmpty())
        emitCoordinates();
    else
        m_coordinates.clear();
}

// Keeps the first reason, since the parser goes on announcing commands afterwards. acceptPoint()
// and emitCoordinates() then hold back what follows.
void CSvgPathProcessor::refuse(const QString& reason)
{
    if (m_refusal.isEmpty())
        m_refusal = reason;
    m_coordinates.clear();
}

void CSvgPathProcessor::emitCoordinates()
{
    if (m_coordinates.isEmpty() || !m_refusal.isEmpty())
        return;
    emit newCoordinateList(m_coordinates);
    m_coordinates.clear(); // keeps the capacity for the next list
}

bool CSvgPathProcessor::acceptPoint(const QPointF& point)
{
    if (!m_refusal.isEmpty())
        return false;
    // The raw-lines data holds floats: beyond their range a point turns infinite.
    const double limit = double(std::numeric_limits<float>::max());
    // Asks for 'within the limit' rather than 'beyond it', so that NaN, which fails this
    // comparison, is refused as well.
    if (std::fabs(point.x()) <= limit && std::fabs(point.y()) <= limit)
        return true;
    refuse(QStringLiteral("A path with a coordinate out of range (beyond 3.4e38, infinite or not a number) is "
                          "refused."));
    return false;
}

void CSvgPathProcessor::processAbsoluteMoveToCommand(QPointF& position)
{
    if (!acceptPoint(position))
        return;
    // Sent before the new point is appended, so that the list holds only the subpath before it.
    // Two move-tos in a row give a list of one point.
    emitCoordinates();
    m_subpathStart = m_currentPosition = position;
    m_coordinates.append(position);
    m_lastCurveKind = NoCurve;
}

void CSvgPathProcessor::processRelativeMoveToCommand(QPointF& position)
{
    position += m_currentPosition;
    processAbsoluteMoveToCommand(position);
}

void CSvgPathProcessor::processAbsoluteLineToCommand(QPointF& position)
{
    if (!acceptPoint(position))
        return;
    m_currentPosition = position;
    m_coordinates.append(position);
    m_lastCurveKind = NoCurve;
}

void CSvgPathProcessor::processRelativeLineToCommand(QPointF& position)
{
    position += m_currentPosition;
    processAbsoluteLineToCommand(position);
}

void CSvgPathProcessor::processAbsoluteHorizontalLineToCommand(float xpos)
{
    if (!acceptPoint(QPointF(xpos, m_currentPosition.y())))
        return;
    m_currentPosition.setX(xpos);
    m_coordinates.append(m_currentPosition);
    m_lastCurveKind = NoCurve;
}

void CSvgPathProcessor::processRelativeHorizontalLineToCommand(float yoffset)
{
    // The offset applies to x. The sum is rounded to float, the type the absolute handler takes.
    processAbsoluteHorizontalLineToCommand(float(m_currentPosition.x() + yoffset));
}

void CSvgPathProcessor::processAbsoluteVerticalLineToCommand(float ypos)
{
    if (!acceptPoint(QPointF(m_currentPosition.x(), ypos)))
        return;
    m_currentPosition.setY(ypos);
    m_coordinates.append(m_currentPosition);
    m_lastCurveKind = NoCurve;
}

void CSvgPathProcessor::processRelativeVerticalLineToCommand(float yoffset)
{
    processAbsoluteVerticalLineToCommand(float(m_currentPosition.y() + yoffset));
}

// Tests every point first, control points included, so that flattening starts from finite values.
// The start is not appended: the command before has left it in the list, and each flat piece adds
// only its end.
void CSvgPathProcessor::appendCurve(const SCurve& curve)
{
    // Split once before any chord test, so that a curve ending where it
    // started is not taken for a point.
    for (int i = 0; i < curve.count; ++i)
        if (!acceptPoint(curve.p[i]))
            return;
    const QPointF start = curve.p[0], end = curve.p[curve.count - 1];
    const QPointF middle = curve.pointAt(0.5);
    flattenSegment(curve, start, middle, 0.0f, 0.5f, m_coordinates, 1);
    flattenSegment(curve, middle, end, 0.5f, 1.0f, m_coordinates, 1);
}

void CSvgPathProcessor::processAbsoluteCurveToCommand(QPointF& controlPoint1, QPointF& controlPoint2,
                                                      QPointF& endPoint)
{
    m_lastControlPoint = controlPoint2;
    const QPointF start = m_currentPosition;
    m_currentPosition = endPoint;
    appendCurve(SCurve{{start, controlPoint1, controlPoint2, endPoint}, 4});
    m_lastCurveKind = Cubic;
}

void CSvgPathProcessor::processRelativeCurveToCommand(QPointF& controlPoint1, QPointF& controlPoint2,
                                                      QPointF& endPoint)
{
    // All three offsets count from the start of the curve, not from one another. From (10, 10), 'c
    // 1 0 2 1 3 3' becomes (11, 10), (12, 11) and (13, 13).
    controlPoint1 += m_currentPosition;
    controlPoint2 += m_currentPosition;
    endPoint += m_currentPosition;
    processAbsoluteCurveToCommand(controlPoint1, controlPoint2, endPoint);
}

void CSvgPathProcessor::processAbsoluteSmoothCurveToCommand(QPointF& controlPoint2, QPointF& endPoint)
{
    // Mirrors the previous cubic's second control point about the current point, so that the
    // tangent carries on: at (10, 0) after a control point (8, 5) the result is (12, -5). After
    // anything but a cubic the current point itself serves.
    const QPointF controlPoint1 =
        m_lastCurveKind == Cubic ? 2.0 * m_currentPosition - m_lastControlPoint : m_currentPosition;
    const QPointF start = m_currentPosition;
    m_currentPosition = endPoint;
    m_lastControlPoint = controlPoint2;
    appendCurve(SCurve{{start, controlPoint1, controlPoint2, endPoint}, 4});
    m_lastCurveKind = Cubic;
}

void CSvgPathProcessor::processRelativeSmoothCurveToCommand(QPointF& controlPoint2, QPointF& endPoint)
{
    controlPoint2 += m_currentPosition;
    endPoint += m_currentPosition;
    processAbsoluteSmoothCurveToCommand(controlPoint2, endPoint);
}

void CSvgPathProcessor::processAbsoluteQuadraticCurveToCommand(QPointF& controlPoint1, QPointF& endPoint)
{
    const QPointF start = m_currentPosition;
    m_currentPosition = endPoint;
    m_lastControlPoint = controlPoint1;
    appendCurve(SCurve{{start, controlPoint1, endPoint, QPointF()}, 3});
    m_lastCurveKind = Quadratic;
}

void CSvgPathProcessor::processRelativeQuadraticCurveToCommand(QPointF& controlPoint1, QPointF& endPoint)
{
    controlPoint1 += m_currentPosition;
    endPoint += m_currentPosition;
    processAbsoluteQuadraticCurveToCommand(controlPoint1, endPoint);
}

void CSvgPathProcessor::processAbsoluteSmoothQuadraticCurveToCommand(QPointF& endPoint)
{
    const QPointF control =
        m_lastCurveKind == Quadratic ? 2.0 * m_currentPosition - m_lastControlPoint : m_currentPosition;
    const QPointF start = m_currentPosition;
    m_currentPosition = endPoint;
    // The derived point is stored too, so in a run of 'T' commands each mirrors the one derived
    // before it.
    m_lastControlPoint = control;
    appendCurve(SCurve{{start, control, endPoint, QPointF()}, 3});
    m_lastCurveKind = Quadratic;
}

void CSvgPathProcessor::processRelativeSmoothQuadraticCurveToCommand(QPointF& endPoint)
{
    endPoint += m_currentPosition;
    processAbsoluteSmoothQuadraticCurveToCommand(endPoint);
}

void CSvgPathProcessor::processClosePathCommand()
{
    // A command after the close starts from the subpath's first point. No list is emitted here;
    // the next move-to or the end of the parse does that.
    m_currentPosition = m_subpathStart;
    m_coordinates.append(m_currentPosition);
    m_lastCurveKind = NoCurve;
}

// Halves the piece between t0 and t1 until its middle lies within the flatness of the chord, then
// appends the end of the piece. The first half is finished before the second, which keeps the
// points in drawing order.
void CSvgPathProcessor::flattenSegment(const SCurve& curve, QPointF start, QPointF end, float t0, float t1,
                                       QVector<QPointF>& points, int depth)
{
    // Stops the halves still waiting in the recursion once one piece has been refused.
    if (!m_refusal.isEmpty())
        return;
    const float dx = float(end.x() - start.x());
    const float dy = float(end.y() - start.y());
    const float chord = CMathUtil::sqrt(dx * dx + dy * dy);
    if (chord < floatEpsilon)
        return;
    const float tm = (t0 + t1) / 2.0f;
    const QPointF middle = curve.pointAt(double(tm));
    // Cross product over chord length: the distance of the curve's middle from the chord. For a
    // chord from (0, 0) to (10, 0) and a middle at (5, 2) it is |5 * 0 - 2 * 10| / 10 = 2, so a
    // flatness of 0.5 asks for another split.
    const float deviation =
        std::fabs(float(middle.x() - start.x()) * dy - float(middle.y() - start.y()) * dx) / chord;
    if (m_flatness >= deviation) {
        // Counted before the append: a budget of n lets n points through, and the next one refuses
        // the path.
        if (--m_curvePointBudget < 0) {
            refuse(CPylConverterBase::curvePointBoundText(m_curvePointBound));
            return;
        }
        points.append(end);
        return;
    }
    // Huge coordinates overflow the test to infinity or NaN; a curve that
    // still misses the flatness after this many halvings is refused too.
    if (!std::isfinite(deviation) || !std::isfinite(chord)) {
        refuse(QStringLiteral("A curve with coordinates this large cannot be flattened."));
        return;
    }
    // The second test catches parameters so close that their float mean equals one of them;
    // halving again would repeat the same piece.
    if (depth >= maximumSubdivisionDepth || !(t0 < tm && tm < t1)) {
        refuse(QStringLiteral("A curve cannot be flattened within %1 halvings at this flatness; a larger "
                              "flatness may help.")
                   .arg(maximumSubdivisionDepth));
        return;
    }
    flattenSegment(curve, start, middle, t0, tm, points, depth + 1);
    flattenSegment(curve, middle, end, tm, t1, points, depth + 1);
}

void CSvgPathProcessor::processAbsoluteEllipticalArcCommand(float rx, float ry, float xAxisRotation,
                                                            int largeArcFlag, int sweepFlag, QPointF& pos)
{
    if (!acceptPoint(pos))
        return;
    const QPointF start = m_currentPosition;
    qCDebug(arcLog) << "Arc from" << start << "to" << pos << "rx" << rx << "ry" << ry << "rotation" << xAxisRotation
             << "large arc" << largeArcFlag << "sweep" << sweepFlag;
    m_lastCurveKind = NoCurve;
    const float x1 = float(start.x()), y1 = float(start.y());
    const float x2 = float(pos.x()), y2 = float(pos.y());
    if (std::fabs(x1 - x2) < floatEpsilon && std::fabs(y1 - y2) < floatEpsilon)
        return;
    // Without a radius in one direction the arc becomes a straight line.
    if (std::fabs(rx) < floatEpsilon || std::fabs(ry) < floatEpsilon) {
        m_coordinates.append(start);
        m_coordinates.append(pos);
        m_currentPosition = pos;
        return;
    }
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Bounded: a huge angle is taken modulo 360 first.
    float phi = std::fmod(xAxisRotation, 360.0f);
    while (phi - 360.0f > floatEpsilon)
        phi -= 360.0f;
    // An angle of 0 ends up as 360, and -30 as 330.
    while (phi < floatEpsilon)
        phi += 360.0f;
    const float c = std::cos(CMathUtil::degreeToRadian(phi));
    const float s = std::sin(CMathUtil::degreeToRadian(phi));
    // Half the vector from end to start, turned back by the rotation so that the ellipse's axes
    // lie along x and y. Without rotation, an arc from (0, 0) to (10, 0) gives (-5, 0).
    const float hx = (x1 - x2) / 2.0f, hy = (y1 - y2) / 2.0f;
    const float x1p = c * hx + s * hy;
    const float y1p = -s * hx + c * hy;

    // Above 1 the radii are too small to reach both ends. Both grow by the same factor, which
    // keeps the shape: radii of 2 with ends 10 apart give lambda 6.25, factor 2.5 and radii of 5.
    const float lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    float rxs = rx, rys = ry;
    if (lambda > 1.0f) {
        rxs = rx * std::sqrt(lambda);
        rys = ry * std::sqrt(lambda);
        qCDebug(arcLog) << "ry and ry were scaled up to" << rxs << rys;
    }
    const float numerator = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const float denominator = ry * ry * x1p * x1p + rx * rx * y1p * y1p;
    const float root = denominator != 0.0f ? CMathUtil::sqrt(numerator / denominator) : 0.0f;
    const bool sweep = sweepFlag != 0;
    // Two ellipses of the same radii and rotation can pass through both ends; the flags pick the
    // centre on one side or the other.
    const float sign = (largeArcFlag != 0) != sweep ? 1.0f : -1.0f;
    const float cxp = sign * root * rxs * y1p / rys;
    const float cyp = -sign * root * rys * x1p / rxs;
    qCDebug(arcLog) << "pTf =" << x1p << y1p << ", cTf =" << cxp << cyp;
    const float cx = c * cxp - s * cyp + (x1 + x2) / 2.0f;
    const float cy = s * cxp + c * cyp + (y1 + y2) / 2.0f;

    // Vectors from the centre to the start (u) and to the end (v), divided by the radii so that
    // the ellipse becomes a unit circle.
    const float ux = (x1p - cxp) / rxs, uy = (y1p - cyp) / rys;
    const float vx = (-x1p - cxp) / rxs, vy = (-y1p - cyp) / rys;
    const float uLength = std::sqrt(ux * ux + uy * uy);
    const float vLength = std::sqrt(vx * vx + vy * vy);
    // acos covers only 0 to 180 degrees, so the sign of uy tells which half of the circle holds
    // the start. With uy at 0 the start lies level with the centre, and its side decides between
    // -180 and 0.
    const int sigma = TLV_Common::sgn(uy);
    float theta1 = 0.0f;
    if (sigma != 0)
        theta1 = CMathUtil::radianToDegree(CMathUtil::acos(ux / uLength) * float(sigma));
    else
        theta1 = cxp > x1p ? -180.0f : 0.0f;
    const int sigma2 = TLV_Common::sgn(ux * vy - uy * vx);
    float delta = 0.0f;
    if (sigma2 != 0) {
        delta = CMathUtil::radianToDegree(CMathUtil::acos((ux * vx + uy * vy) / (uLength * vLength)) *
                                          float(sigma2));
        // The acos value is the shorter way round, while the sweep flag fixes the direction: a raw
        // -90 becomes 270 with the flag set, and a raw 90 becomes -270 without it.
        if (sweep && delta < floatEpsilon)
            delta += 360.0f;
        else if (!sweep && delta > 0.0f)
            delta -= 360.0f;
    } else {
        // Here u and v lie on one line. Coinciding ends have returned above, so the arc is half a
        // turn.
        delta = sweep ? 180.0f : -180.0f;
    }
    qCDebug(arcLog) << "sigma" << sigma << "sigma2" << sigma2;
    qCDebug(arcLog) << "centre" << cx << cy << "theta1" << theta1 << "delta" << delta;
    qCDebug(arcLog) << "";

    const float theta2 = theta1 + delta;
    // In double precision: over long radii float steps would cost the flatness.
    const auto pointAt = [&](double degrees) {
        const double angle = degrees * M_PI / 180.0;
        const double x = double(rxs) * std::cos(angle), y = double(rys) * std::sin(angle);
        return QPointF(double(cx) + x * double(c) - y * double(s), double(cy) + x * double(s) + y * double(c));
    };
    // Equal steps of the angle parameter, each short enough that its chord
    // stays within the flatness of the circle of the larger radius; the
    // ellipse is that circle squeezed, which only brings chord and arc closer.
    const double radius = double(std::max(rxs, rys));
    // Angles or radii that overflowed cannot be stepped; a line to the end replaces the arc.
    if (!std::isfinite(theta1) || !std::isfinite(theta2) || !std::isfinite(radius)) {
        m_coordinates.append(pos);
    } else {
        // A chord over the angle a strays from the circle by 2 * radius * sin(a / 4) squared,
        // solved here for a. Radius 100 and flatness 0.5 give a ratio of 0.0025 and a step of
        // about 11.5 degrees, so a quarter turn takes 8 steps. The cap at 1 keeps asin within its
        // domain.
        const double ratio = std::min(1.0, double(m_flatness) / (2.0 * radius));
        const double longestStep = ratio > 0.0 ? 4.0 * std::asin(std::sqrt(ratio)) * 180.0 / M_PI : 0.0;
        // A flatness of 0 leaves no usable step; the infinite count then fails the budget test
        // below.
        const double steps = longestStep > 0.0 ? std::max(1.0, std::ceil(std::fabs(double(delta)) / longestStep))
                                               : std::numeric_limits<double>::infinity();
        // Tested before the cast and before any arc point is appended, so that the count is finite
        // and within the budget. The negated form also refuses NaN.
        if (!(steps <= double(m_curvePointBudget))) {
            refuse(CPylConverterBase::curvePointBoundText(m_curvePointBound));
            return;
        }
        const qint64 count = qint64(steps);
        m_curvePointBudget -= count;
        // The start again first, as a line from the previous point, then the
        // points in between; the exact end point closes the arc.
        for (qint64 i = 0; i < count; ++i)
            m_coordinates.append(pointAt(double(theta1) + double(delta) * double(i) / double(count)));
        m_coordinates.append(pos);
    }
    m_currentPosition = pos;
}

void CSvgPathProcessor::processRelativeEllipticalArcCommand(float rx, float ry, float xAxisRotation,
                                                            int largeArcFlag, int sweepFlag, QPointF& pos)
{
    // Only the end point is relative; radii, rotation and flags pass unchanged.
    pos += m_currentPosition;
    processAbsoluteEllipticalArcCommand(rx, ry, xAxisRotation, largeArcFlag, sweepFlag, pos);
}
