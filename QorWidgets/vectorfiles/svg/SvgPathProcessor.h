#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

// Turns the commands of one SVG path into point lists, one per subpath, with
// curves and arcs flattened. Coordinates stay in the path's user units.
class CSvgPathProcessor : public QObject
{
    Q_OBJECT

public:
    explicit CSvgPathProcessor(const QString& pathData);

    void setFlatness(float flatness);
    // Emits the subpath in progress at the end when the whole text parsed.
    void process();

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
                        QVector<QPointF>& points);
    void emitCoordinates();

    float m_flatness = 0.01f;
    QString m_pathData;
    QVector<QPointF> m_coordinates;
    QPointF m_currentPosition;
    QPointF m_subpathStart;
    QPointF m_lastControlPoint;
    int m_lastCurveKind = NoCurve;
};
