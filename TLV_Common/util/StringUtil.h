#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

namespace TLV_Common {

// Text conversions: vectors for debug output, file sizes with a binary unit
// letter ("K", "M", "G", "T"; no letter and no "B" for bytes) and back.
class TLV_COMMON_EXPORT CStringUtil : public QObject
{
public:
    CStringUtil() = default;
    ~CStringUtil() override;

    static QString toString(QVector2D v);
    static QString toString(QVector3D v);
    static QString toString(QVector4D v);
    // One vector component or scalar as the dumps write it ('g', precision -1).
    static QString toString(double value);

    static QString fileSizeToString(quint64 size, int precision, bool space, const QLocale& locale);
    // 0 for an empty text (silently) and for a text that is no size, negative
    // or beyond 64 bits (with one WCL_OperationFailed report).
    static quint64 fileSizeFromString(const QString& text, const QLocale& locale);

    static QString debugName(QObject* object);
};

} // namespace TLV_Common
