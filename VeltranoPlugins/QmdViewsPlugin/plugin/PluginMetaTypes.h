#pragma once

#include "TLV_Kovlink/api/Kovlink.h"

#include <QMetaType>

Q_DECLARE_METATYPE(TLV_DEVICE_ACTIVATION_STATE)

// Registers the types that queued connections of the plug-in carry, under
// the names the program's controller layer uses for them too.
void registerQmdViewsPluginMetaTypes();
