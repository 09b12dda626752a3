#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

namespace TLV_CAL {

// Registers the names under which the layer's types travel through queued
// connections and QVariant. Safe to call more than once, from any thread.
TLV_CAL_EXPORT void registerCALMetaTypes();

} // namespace TLV_CAL
