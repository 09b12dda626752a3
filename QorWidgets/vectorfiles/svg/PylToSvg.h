#pragma once

#include "QorWidgets/vectorfiles/svg/SvgConverterBase.h"

#include <QByteArray>
#include <QString>

// Writes raw-lines data (controller byte order) as an SVG 1.1 drawing of the
// 100 mm field centred on 0, widened to enclose whatever the drawing reaches
// beyond it: one polyline per subpath and per dot, y turned up by the
// enclosing group.
class CPylToSvg : public CSvgConverterBase
{
public:
    CPylToSvg(int byteOrder, QObject* parent);
    ~CPylToSvg() override;

    void setStrokeWidth(float width);
    // True when the whole file was written; a failed write leaves an older
    // file of that name as it was.
    bool writeFile(QByteArray pylData, const QString& fileName);
    void convertData(QByteArray pylData, QByteArray& svg);

private:
    QByteArray createHeader();
    void createBody(QByteArray pylData, QByteArray& svg, QString groupName);

    float strokeWidth = 1.0f;
    // The points written so far, in viewBox units with y downwards.
    double m_drawingLeft = 0.0;
    double m_drawingTop = 0.0;
    double m_drawingRight = -1.0;
    double m_drawingBottom = -1.0;
};
