/*
 * Defines the export mark that the classes of this library carry.
 */
#pragma once

#include <QtGlobal>

#define TLV_COMMON_EXPORT Q_DECL_EXPORT

namespace TLV_Common {
}
