#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QValidator>

namespace TLV_Common {

// Validates floating-point input within a closed range. The point and the
// comma are both accepted as decimal separator whatever the user's locale:
// validate() turns commas into points and parses in the C locale. In relative
// mode a text may also be an increment written with a doubled sign ("++5",
// "--5"); the owning widget applies it.
class TLV_COMMON_EXPORT CDoubleValidator : public QValidator
{
    Q_OBJECT

public:
    explicit CDoubleValidator(QObject* parent = nullptr);
    CDoubleValidator(double bottom, double top, QObject* parent = nullptr);

    double bottom() const;
    double top() const;
    void setBottom(double bottom);
    void setTop(double top);
    bool isRelative() const;
    void setRelative(bool relative);

    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

    // Bottom is taken as given; top is the larger of the two.
    virtual void setRange(double bottom, double top);

signals:
    void bottomChanged(double bottom);
    void topChanged(double top);

protected:
    virtual State validateRelative(QString& input, int& position) const;

private:
    double m_Bottom;
    double m_Top;
    bool m_Relative = false;
};

} // namespace TLV_Common
