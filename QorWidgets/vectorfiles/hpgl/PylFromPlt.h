#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QVector>
#include <QString>
#include <QStringRef>

#include <vector>

// Reads the pen instructions of an HPGL plot file (SP, PU, PD, PA, PR) into
// 2D raw-lines words in host order, in the user units that IP and SC set up;
// every other instruction is reported as ignored.
class CPylFromPlt : public CPylConverterBase
{
    Q_OBJECT

public:
    CPylFromPlt(int byteOrder, QObject* parent);
    ~CPylFromPlt() override;

    // Appends the words to 'data'. False only when the file is missing or
    // cannot be opened.
    bool convertFile(const QString& fileName, QByteArray& data);
    // True when the last file held instructions that would draw (labels,
    // circles, arcs, rectangles, polygons, wedges...) but are not supported.
    bool ignoredDrawingInstructions() const;

    QList<QPoint> parseCoordinates(const QStringRef& parameters);
    void appendMoveTo(QPoint point, QByteArray& data);
    void appendLineTo(QPoint point, QByteArray& data);

private:
    void handleInstruction(const QString& instruction, std::vector<unsigned short>& words);
    void appendPoint(unsigned short opcode, QPointF point, std::vector<unsigned short>& words) const;
    // IP and SC; false when the instruction cannot be applied.
    bool inputScalingPoints(const QStringRef& parameters);
    bool scale(const QStringRef& parameters);
    void updateScaling();
    void resetScaling();
    // Coordinate pairs as numbers, fractions kept.
    QList<QPointF> parseValues(const QStringRef& parameters);

    QChar commandTerminator;
    QChar parameterSeparator;
    float plotterUnit = 0.025f;
    QPoint currentPosition;

    // The pen position in plotter units; fractions come from user units.
    QPointF m_exactPosition;
    // Scaling points P1 and P2 (plotter units), once the file sets them.
    QPointF m_p1;
    QPointF m_p2;
    bool m_hasScalingPoints = false;
    QVector<double> m_scaleParameters; // of the SC in effect; empty: none
    int m_scaleType = 0;
    // plotter = origin + user * factor, while scaling is on.
    bool m_scaling = false;
    QPointF m_scaleFactor;
    QPointF m_scaleOrigin;

    bool m_penDown = false;
    bool m_relative = false;
    QStringList m_ignored;
};
