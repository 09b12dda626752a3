#pragma once

#include "QorWidgets/vectorfiles/svg/SvgNumberCollector.h"
#include "QorWidgets/vectorfiles/svg/SvgTextInput.h"

#include <QObject>
#include <QString>

class CSvgPolylineDataParser;
int svgpolylinedataparse(CSvgPolylineDataParser& owner);

// Reads the "points" attribute of SVG polylines and polygons and announces
// each coordinate pair in document order.
class CSvgPolylineDataParser : public QObject
{
    Q_OBJECT

public:
    CSvgPolylineDataParser();

    // Stores the text without one blank at its start and one at its end.
    void setData(const QString& text);
    bool parse();

signals:
    void newCoordinate(float m_XPos, float m_YPos);

private:
    friend int svgpolylinedataparse(CSvgPolylineDataParser& owner);

    // Called by the grammar.
    int readToken();
    void processCoordinatePair();

    QString m_data;
    CSvgTextInput m_input;
    CSvgNumberCollector m_numbers;
};
