#pragma once

#include "TLV_Kovlink/model/FeatureRecord.h"

#include <cstdint>
#include <vector>

namespace TLV_Kovlink {

// The application's identity, kept by the controller collection and sent by
// the connect sequence of every controller connected afterwards.
void setApplicationName(const char* name);
void setApplicationVersion(int32_t first, int32_t second, int32_t third, int32_t fourth, const char* text);

// The library's own feature list, announced to a controller that asks for it:
// ("InactiveDevicesByDrv", 1, 0) and ("TimedSignalStreamIntegerTimestamp", 1, 0)
// at first; the calls below append their record (version 1, flags 0) once.
std::vector<CFeatureRecord> libraryFeatures();
void appendAttributesFeature();
void appendInternalAttributesFeature();
// Back to the first list. The list lives as long as the process, so tests
// that run one after another in it start each from this state.
void resetLibraryFeatures();

} // namespace TLV_Kovlink
