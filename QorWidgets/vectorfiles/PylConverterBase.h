#pragma once

#include "QorWidgets/vectorfiles/NurbsCurve.h"
#include "QorWidgets/vectorfiles/RawLinesWordWriter.h"
#include "Vectane/VectaneTypes.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector3D>

class QByteArray;

// Base of every converter between a vector file and raw-lines data: the byte
// order of the data read, the flatness with which curves become lines and the
// report lines of the last conversion.
class CPylConverterBase : public QObject
{
    Q_OBJECT

public:
    CPylConverterBase(int byteOrder, QObject* parent);
    ~CPylConverterBase() override;

    void setFlatness(float flatness);
    float flatness() const { return m_flatness; }
    QStringList getMessages() const;

    // All curves of one file together become at most this many points: as
    // many as raw-lines data can hold, so that no drawing the output could
    // take is refused for its curves.
    static constexpr qint64 maximumCurvePoints =
        CRawLinesWordWriter::mostPoints(CRawLinesWordWriter::largestWordLimit);

protected:
    // Each appends the points after 'start' up to and including 'end'. False,
    // with the points to be dropped, when a value or a point of the curve is
    // not finite or the file's curves pass maximumCurvePoints.
    bool flattenNurbsCurve(const QVector3D& start, const QVector3D& end, CNurbsCurve curve, float t0, float t1,
                           QList<QVector3D>& points);
    // (a / cos t, b · tan t)
    bool flattenHyperbolaX(const QVector3D& start, const QVector3D& end, float t0, float t1, float a, float b,
                           QList<QVector3D>& points);
    // (a · tan t, b / cos t)
    bool flattenHyperbolaY(const QVector3D& start, const QVector3D& end, float t0, float t1, float a, float b,
                           QList<QVector3D>& points);
    // y = k · x²
    bool flattenParabolaX(const QVector3D& start, const QVector3D& end, float k, QList<QVector3D>& points);
    // x = k · y²
    bool flattenParabolaY(const QVector3D& start, const QVector3D& end, float k, QList<QVector3D>& points);

    // For the start of each file.
    void resetCurvePointBudget() { m_curvePointsLeft = maximumCurvePoints; }
    bool curvePointBudgetExhausted() const { return m_curvePointsLeft < 0; }
    // The report line for a file whose curves passed maximumCurvePoints.
    static QString curvePointBudgetMessage();

public:
    // Why curves of more than 'points' points are refused.
    static QString curvePointBoundText(qint64 points);

protected:

    static Vectane::TPoint toPoint(const QVector3D& point) { return Vectane::TPoint(point.x(), point.y(), point.z()); }
    // Writes all bytes or, on any failure, leaves an older file as it was.
    static bool saveFile(const QString& fileName, const QByteArray& bytes);
    // "   name:" for the first report line.
    static QString fileNameLine(const QString& fileName);

    int m_byteOrder;
    float m_flatness = 0.01f;
    QStringList m_messages;

private:
    bool flattenNurbs(const QVector3D& start, const QVector3D& end, const CNurbsCurve& curve, float t0, float t1,
                      QList<QVector3D>& points, int depth);
    bool flattenHyperbola(bool alongX, const QVector3D& start, const QVector3D& end, float t0, float t1, float a,
                          float b, QList<QVector3D>& points, int depth);
    bool flattenParabola(bool alongX, const QVector3D& start, const QVector3D& end, float k,
                         QList<QVector3D>& points, int depth);
    // Appends the point unless the budget is spent.
    bool appendCurvePoint(const QVector3D& point, QList<QVector3D>& points);

    qint64 m_curvePointsLeft = maximumCurvePoints;
    bool withinFlatness(const QVector3D& reference, const QVector3D& middle, const QVector3D& start,
                        const QVector3D& end) const;
};
