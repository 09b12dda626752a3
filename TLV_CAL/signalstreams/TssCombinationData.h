#pragma once

#include <QString>
#include <QStringList>
#include <QtPlugin>

namespace TLV_CAL {

class CTssAbstractData;

// Splits "first.axis@base" (blanks around it ignored): the first "." must
// come before the first "@". False, and the parts left as they are, otherwise.
inline bool splitCombinationChannelName(const QString& name, QString* first, QString* axis, QString* base)
{
    const QString trimmed = name.trimmed();
    const int dot = trimmed.indexOf(QLatin1Char('.'));
    const int at = trimmed.indexOf(QLatin1Char('@'));
    if (dot < 0 || at < 0 || dot > at)
        return false;
    *first = trimmed.left(dot);
    *axis = trimmed.mid(dot + 1, at - dot - 1);
    *base = trimmed.mid(at + 1);
    return true;
}

// A channel computed on the host from channels the controller sends; the
// data manager hands it the data objects of the channels it names.
class ITssCombinationData
{
public:
    virtual ~ITssCombinationData() = default;
    // (base channel name, first channel name).
    virtual QStringList requiredChannelNames() = 0;
    virtual void addRequiredChannel(CTssAbstractData* data) = 0;
};

} // namespace TLV_CAL

#define ITssCombinationData_iid "telvor.classes.ITssCombinationData/1.0"
Q_DECLARE_INTERFACE(TLV_CAL::ITssCombinationData, ITssCombinationData_iid)
