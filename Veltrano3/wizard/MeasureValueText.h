#pragma once

#include "TLV_Common/util/MathUtil.h"

#include <QLocale>
#include <QString>

// A measured value as the wizard's tables show and write it: three decimals,
// C locale.
inline QString valueText(double value)
{
    return TLV_Common::CMathUtil::doubleToString(value, 3, QLocale::c());
}
