#pragma once

#include "QorWidgets/vectorfiles/NurbsCurve.h"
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

protected:
    // Each appends the points after 'start' up to and including 'end'.
    void flattenNurbsCurve(const QVector3D& start, const QVector3D& end, CNurbsCurve curve, float t0, float t1,
                           QList<QVector3D>& points);
    // (a / cos t, b · tan t)
    void flattenHyperbolaX(const QVector3D& start, const QVector3D& end, float t0, float t1, float a, float b,
                           QList<QVector3D>& points);
    // (a · tan t, b / cos t)
    void flattenHyperbolaY(const QVector3D& start, const QVector3D& end, float t0, float t1, float a, float b,
                           QList<QVector3D>& points);
    // y = k · x²
    void flattenParabolaX(const QVector3D& start, const QVector3D& end, float k, QList<QVector3D>& points);
    // x = k · y²
    void flattenParabolaY(const QVector3D& start, const QVector3D& end, float k, QList<QVector3D>& points);

    static Vectane::TPoint toPoint(const QVector3D& point) { return Vectane::TPoint(point.x(), point.y(), point.z()); }
    // Writes all bytes or, on any failure, leaves an older file as it was.
    static bool saveFile(const QString& fileName, const QByteArray& bytes);
    // "   name:" for the first report line.
    static QString fileNameLine(const QString& fileName);

    int m_byteOrder;
    float m_flatness = 0.01f;
    QStringList m_messages;

private:
    void flattenNurbs(const QVector3D& start, const QVector3D& end, const CNurbsCurve& curve, float t0, float t1,
                      QList<QVector3D>& points, int depth);
    void flattenHyperbola(bool alongX, const QVector3D& start, const QVector3D& end, float t0, float t1, float a,
                          float b, QList<QVector3D>& points, int depth);
    void flattenParabola(bool alongX, const QVector3D& start, const QVector3D& end, float k,
                         QList<QVector3D>& points, int depth);
    bool withinFlatness(const QVector3D& reference, const QVector3D& middle, const QVector3D& start,
                        const QVector3D& end) const;
};
