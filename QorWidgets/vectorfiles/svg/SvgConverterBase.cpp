/*
 * Turns a nesting level into leading blanks: level 3 gives six, zero or a negative level none.
 */
#include "QorWidgets/vectorfiles/svg/SvgConverterBase.h"

CSvgConverterBase::CSvgConverterBase(int byteOrder, QObject* parent)
    : CPylConverterBase(byteOrder, parent)
{
}

CSvgConverterBase::~CSvgConverterBase() = default;

QString CSvgConverterBase::indent(int level)
{
    return level > 0 ? QString(2 * level, QLatin1Char(' ')) : QString();
}
