#include "TLV_CAL/controllers/CALMetaTypes.h"

#include "TLV_CAL/signalstreams/TssPacketInfo.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QMetaType>
#include <QObject>

#include <mutex>

Q_DECLARE_METATYPE(VAR_TYPE)
Q_DECLARE_METATYPE(TLV_DEVICE_ACTIVATION_STATE)
Q_DECLARE_METATYPE(TLV_DEVICE_ERROR_STATE)
Q_DECLARE_METATYPE(TLV_DEVICE_PARAM_STATE)
Q_DECLARE_METATYPE(TLV_DEVICE_POWER_STATE)

namespace TLV_CAL {

void registerCALMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<QObject*>("QObject*");
        qRegisterMetaType<qint64>("int64");
        qRegisterMetaType<quint32>("DWORD");
        qRegisterMetaType<uint>("uint");
        qRegisterMetaType<uint>("uint32");
        qRegisterMetaType<quint64>("uint64");
        // Kovlink's handles are one 32-bit integer type under several names.
        qRegisterMetaType<HNodeObject>("HAnything");
        qRegisterMetaType<HNodeObject>("HNodeObject");
        qRegisterMetaType<QList<HNodeObject>>("QList<HNodeObject>");
        for (const char* name : {"HNodeObjectCollection", "HController", "HSysMsg", "HHead", "HScanfieldCorrection",
                                 "HContext", "HDevice"})
            qRegisterMetaType<HController>(name);
        qRegisterMetaType<VAR_TYPE>("VAR_TYPE");
        qRegisterMetaType<TLV_DEVICE_ACTIVATION_STATE>("TLV_DEVICE_ACTIVATION_STATE");
        qRegisterMetaType<TLV_DEVICE_ERROR_STATE>("TLV_DEVICE_ERROR_STATE");
        qRegisterMetaType<TLV_DEVICE_PARAM_STATE>("TLV_DEVICE_PARAM_STATE");
        qRegisterMetaType<TLV_DEVICE_POWER_STATE>("TLV_DEVICE_POWER_STATE");
        // The controller, node and data-manager types join this list with
        // their classes.
        qRegisterMetaType<CTssPacketInfo>("TLV_CAL::CTssPacketInfo");
        qRegisterMetaType<CTssPacketInfo*>("TLV_CAL::CTssPacketInfo*");
    });
}

} // namespace TLV_CAL
