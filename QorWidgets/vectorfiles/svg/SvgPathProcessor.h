#pragma once

#include "QorWidgets/vectorfiles/RawLinesWordWriter.h"
#include "QorWidgets/vectorfiles/svg/SvgPathDataParser.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

// Turns the commands of an SVG path into point lists, one per subpath, with
// curves and arcs flattened. Coordinates stay in the path's user units. One
// processor serves all paths of a drawing: its parser and their connections
// are made once.
class CSvgPathProcessor : public QObject
{
    Q_OBJECT

public:
    CSvgPathProcessor();
    explicit CSvgPathProcessor(const QString& pathData);

    // The next path: forgets the current point, the last curve and the refusal.
    void setPathData(const QString& pathData);

    void setFlatness(float flatness);
    // Curve points this path may still add; past them the path is refused.
    void setCurvePointBudget(qint64 points) { m_curvePointBudget = points; }
    // The drawing's whole budget, which the refusal names.
    void setCurvePointBound(qint64 points) { m_curvePointBound = points; }
    qint64 curvePointBudget() const { return m_curvePointBudget; }
    // Emits the subpath in progress at the end when the whole text parsed.
    void process();
    // Why the path was refused (no lists emitted after that), or empty.
    QString refusal() const { return m_refusal; }

    // A curve split this often without meeting the flatness is refused.
    static constexpr int maximumSubdivisionDepth = 20;
    // As many points as raw-lines data can hold.
    static constexpr qint64 defaultCurvePointBudget =
        CRawLinesWordWriter::mostPoints(CRawLinesWordWriter::largestWordLimit);

signals:
    void newCoordinateList(QVector<QPointF> coordinateList);

public slots:
    void processAbsoluteMoveToCommand(QPointF& position);
    void processRelativeMoveToCommand(QPointF& position);
    void processAbsoluteLineToCommand(QPointF& position);
    void processRelativeLineToCommand(QPointF& position);
    void processAbsoluteHorizontalLineToCommand(float xpos);
    void processRelativeHorizontalLineToCommand(float yoffset);
    void processAbsoluteVerticalLineToCommand(float ypos);
    void processRelativeVerticalLineToCommand(float yoffset);
    void processAbsoluteCurveToCommand(QPointF& controlPoint1, QPointF& controlPoint2, QPointF& endPoint);
    void processRelativeCurveToCommand(QPointF& controlPoint1, QPointF& controlPoint2, QPointF& endPoint);
    void processAbsoluteSmoothCurveToCommand(QPointF& controlPoint2, QPointF& endPoint);
    void processRelativeSmoothCurveToCommand(QPointF& controlPoint2, QPointF& endPoint);
    void processAbsoluteQuadraticCurveToCommand(QPointF& controlPoint1, QPointF& endPoint);
    void processRelativeQuadraticCurveToCommand(QPointF& controlPoint1, QPointF& endPoint);
    void processAbsoluteSmoothQuadraticCurveToCommand(QPointF& endPoint);
    void processRelativeSmoothQuadraticCurveToCommand(QPointF& endPoint);
    void processAbsoluteEllipticalArcCommand(float rx, float ry, float xAxisRotation, int largeArcFlag,
                                             int sweepFlag, QPointF& pos);
    void processRelativeEllipticalArcCommand(float rx, float ry, float xAxisRotation, int largeArcFlag,
                                             int sweepFlag, QPointF& pos);
    void processClosePathCommand();

private:
    enum CurveKind { NoCurve = 0, Cubic = 1, Quadratic = 2 };

    // A cubic (four points) or quadratic (three points) Bézier curve.
    struct SCurve
    {
        QPointF p[4];
        int count;
        QPointF pointAt(double t) const;
    };

    void appendCurve(const SCurve& curve);
    void flattenSegment(const SCurve& curve, QPointF start, QPointF end, float t0, float t1,
                        QVector<QPointF>& points, int depth);
    void emitCoordinates();
    void refuse(const QString& reason);
    // False once the path is refused; refuses it for a non-finite point.
    bool acceptPoint(const QPointF& point);

    float m_flatness = 0.01f;
    CSvgPathDataParser m_parser;
    QVector<QPointF> m_coordinates;
    QPointF m_currentPosition;
    QPointF m_subpathStart;
    QPointF m_lastControlPoint;
    int m_lastCurveKind = NoCurve;
    qint64 m_curvePointBudget = defaultCurvePointBudget;
    qint64 m_curvePointBound = defaultCurvePointBudget;
    QString m_refusal;
};
