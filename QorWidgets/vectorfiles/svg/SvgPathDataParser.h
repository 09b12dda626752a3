#pragma once

#include "QorWidgets/vectorfiles/svg/SvgNumberCollector.h"
#include "QorWidgets/vectorfiles/svg/SvgTextInput.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QString>

class CSvgPathDataParser;
int svgpathdataparse(CSvgPathDataParser& owner);

// Reads the "d" attribute of an SVG path and announces each drawing command
// with its numbers. It keeps no current point: the receiver resolves relative
// commands.
class CSvgPathDataParser : public QObject
{
    Q_OBJECT

public:
    CSvgPathDataParser();

    // Stores the text with white space and commas folded into single blanks
    // and no blank before a command letter.
    void setData(const QString& text);
    // True when the whole text is path data. The commands completed before a
    // syntax error have been announced; the one in progress is dropped.
    bool parse();
    void saveTextBufferValue();

signals:
    void newAbsoluteMoveToCommand(QPointF& position);
    void newRelativeMoveToCommand(QPointF& position);
    void newAbsoluteLineToCommand(QPointF& position);
    void newRelativeLineToCommand(QPointF& position);
    void newAbsoluteHorizontalLineToCommand(float xposition);
    void newRelativeHorizontalLineToCommand(float xoffset);
    void newAbsoluteVerticalLineToCommand(float yposition);
    void newRelativeVerticalLineToCommand(float yoffset);
    void newAbsoluteCurveToCommand(QPointF& controlPoint1, QPointF& controlPoint2, QPointF& endPoint);
    void newRelativeCurveToCommand(QPointF& controlPoint1, QPointF& controlPoint2, QPointF& endPoint);
    void newAbsoluteSmoothCurveToCommand(QPointF& controlPoint2, QPointF& endPoint);
    void newRelativeSmoothCurveToCommand(QPointF& controlPoint2, QPointF& endPoint);
    void newAbsoluteQuadraticCurveToCommand(QPointF& controlPoint1, QPointF& endPoint);
    void newRelativeQuadraticCurveToCommand(QPointF& controlPoint1, QPointF& endPoint);
    void newAbsoluteSmoothQuadraticCurveToCommand(QPointF& endPoint);
    void newRelativeSmoothQuadraticCurveToCommand(QPointF& endPoint);
    void newAbsoluteEllipticalArcCommand(float rx, float ry, float xAxisRotation, int largeArcFlag,
                                         int sweepFlag, QPointF& pos);
    void newRelativeEllipticalArcCommand(float rx, float ry, float xAxisRotation, int largeArcFlag,
                                         int sweepFlag, QPointF& pos);
    void newClosePathCommand();

private:
    friend int svgpathdataparse(CSvgPathDataParser& owner);

    enum Command {
        MoveTo,
        LineTo,
        HorizontalLineTo,
        VerticalLineTo,
        CurveTo,
        SmoothCurveTo,
        QuadraticCurveTo,
        SmoothQuadraticCurveTo,
        EllipticalArc
    };

    // Called by the grammar.
    int readToken();
    void processCommand(Command command, bool relative);
    void processClosePath();
    void processFlag();

    QPointF takePoint();

    QByteArray m_pathData;
    CSvgTextInput m_input;
    CSvgNumberCollector m_numbers;
};
