#pragma once

#include <QMetaType>

namespace TLV_CAL {

enum SystemControllerConnectionState {
    Disconnected = 0,
    Connecting = 1,
    Connected = 2,
    Disconnecting = 3
};

// 0 in the base class; the families answer their own.
enum SystemControllerType {
    SystemControllerTypeUnknown = 0,
    SystemControllerTypePvx = 1,
    SystemControllerTypeQor = 2
};

// The board generation of a Qor controller; 0 when unknown.
typedef int QorType;

// How a Qor controller builds its name.
enum QorNameDisplayMode {
    NameDisplayIp = 0,
    NameDisplayHostname = 1,
    NameDisplayIpHost = 2,
    NameDisplayHostIp = 3,
    NameDisplayHostAtIp = 4
};

} // namespace TLV_CAL

Q_DECLARE_METATYPE(TLV_CAL::SystemControllerConnectionState)
