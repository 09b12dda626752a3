#pragma once

#include "QorWidgets/vectorfiles/PylConverterBase.h"

#include <QString>

// Shared by the SVG reader and writer: drawing units per millimetre and the
// indentation of written lines.
class CSvgConverterBase : public CPylConverterBase
{
    Q_OBJECT

public:
    CSvgConverterBase(int byteOrder, QObject* parent);
    ~CSvgConverterBase() override;

    // 2 blanks per level.
    static QString indent(int level);

    float dotsPerMm = 100.0f;
};
