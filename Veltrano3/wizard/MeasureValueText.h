#pragma once

#include "TLV_Common/util/MathUtil.h"

#include <QLocale>
#include <QString>

// A measured value as the wizard's tables show and write it: three decimals,
// C locale.
inline QString valueText(double value)
{
    const QString text = TLV_Common::CMathUtil::doubleToString(value, 3, QLocale::c());
    // A value that rounds to zero has no sign.
    return text == QLatin1String("-0.000") ? QStringLiteral("0.000") : text;
}
