#pragma once

#include "QorWidgets/vectorfiles/svg/SvgConverterBase.h"

#include <QByteArray>
#include <QString>

// Writes raw-lines data (controller byte order) as an SVG 1.1 drawing of a
// fixed 100 mm field: one polyline per subpath and per dot, y turned up by the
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
};
