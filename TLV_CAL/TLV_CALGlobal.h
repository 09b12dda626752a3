/*
 * Defines the macro that marks TLV_CAL classes and functions as exported.
 */
#pragma once

#include <QtGlobal>

#define TLV_CAL_EXPORT Q_DECL_EXPORT

namespace TLV_CAL {
}
