#include "TLV_Common/util/StringUtil.h"

#include "TLV_Common/diagnostics/TraceFunctionHelper.h"
#include "TLV_Common/messages/CommonMessageHandler.h"

#include <cmath>

namespace TLV_Common {

namespace {

const char UnitLetters[] = {'K', 'M', 'G', 'T'};

quint64 failed(const QString& operation)
{
    CCommonMessageHandler::instance()->appendMessage(WCL_OperationFailed, nullptr, QString(),
                                                     QStringLiteral("OPERATION"), operation,
                                                     QStringLiteral("CAUSE"), QString(),
                                                     QStringLiteral("REMEDY"), QString());
    return 0;
}

} // namespace

CStringUtil::~CStringUtil() = default;

QString CStringUtil::toString(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

QString CStringUtil::toString(QVector2D v)
{
    return QStringLiteral("QVector2D(%1, %2)").arg(toString(double(v.x())), toString(double(v.y())));
}

QString CStringUtil::toString(QVector3D v)
{
    return QStringLiteral("QVector3D(%1, %2, %3)")
        .arg(toString(double(v.x())), toString(double(v.y())), toString(double(v.z())));
}

QString CStringUtil::toString(QVector4D v)
{
    return QStringLiteral("QVector4D(%1, %2, %3, %4)")
        .arg(toString(double(v.x())), toString(double(v.y())), toString(double(v.z())), toString(double(v.w())));
}

QString CStringUtil::fileSizeToString(quint64 size, int precision, bool space, const QLocale& locale)
{
    float value = float(size);
    int letter = -1;
    while (value >= 1024.0f && letter + 1 < int(sizeof(UnitLetters))) {
        ++letter;
        value *= 1.0f / 1024.0f;
    }
    QString text = locale.toString(double(value), 'f', precision);
    if (letter >= 0) {
        if (space)
            text += QLatin1Char(' ');
        text += QLatin1Char(UnitLetters[letter]);
    }
    return text;
}

quint64 CStringUtil::fileSizeFromString(const QString& text, const QLocale& locale)
{
    QString number = text.trimmed();
    if (number.isEmpty())
        return 0;
    const QChar last = number.at(number.size() - 1).toUpper();
    for (int letter = 0; letter < int(sizeof(UnitLetters)); ++letter) {
        if (last != QLatin1Char(UnitLetters[letter]))
            continue;
        number.chop(1);
        bool ok = false;
        const double value = locale.toDouble(number.trimmed(), &ok);
        const double bytes = value * std::ldexp(1.0, 10 * (letter + 1));
        // Negative, infinite or past 2^64: no size, and no defined conversion.
        if (!ok || !std::isfinite(bytes) || bytes < 0.0 || bytes >= 18446744073709551616.0)
            return failed(QStringLiteral("QLocale::toDouble()"));
        return quint64(bytes);
    }
    bool ok = false;
    const quint64 value = locale.toULongLong(number, &ok);
    if (!ok)
        return failed(QStringLiteral("QLocale::toULongLong()"));
    return value;
}

QString CStringUtil::debugName(QObject* object)
{
    return CTraceFunctionHelper::extendedClassName(object);
}

} // namespace TLV_Common
