#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QValidator>

namespace TLV_Common {

// Validates signed 64-bit decimal input within a closed range; surrounding
// white space is ignored and kept. In relative mode a text may also be an
// increment written with a doubled sign ("++5", "--5").
class TLV_COMMON_EXPORT CInt64Validator : public QValidator
{
    Q_OBJECT

public:
    explicit CInt64Validator(QObject* parent = nullptr);
    CInt64Validator(qint64 bottom, qint64 top, QObject* parent = nullptr);

    qint64 bottom() const;
    qint64 top() const;
    void setBottom(qint64 bottom);
    void setTop(qint64 top);
    bool isRelative() const;
    void setRelative(bool relative);

    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

    // Bottom is taken as given; top is the larger of the two.
    virtual void setRange(qint64 bottom, qint64 top);

signals:
    void bottomChanged(qint64 bottom);
    void topChanged(qint64 top);

private:
    State validateRelative(const QString& input) const;

    qint64 m_Bottom;
    qint64 m_Top;
    bool m_Relative = false;
};

} // namespace TLV_Common
