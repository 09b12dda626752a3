// The correction grid, controller scripts, the non-volatile memory and the
// resource files a controller provides for the user interface.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/requests/DataRequests.h"
#include "TLV_Kovlink/requests/SessionRequests.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

using TLV_Kovlink::CController;
using TLV_Kovlink::CFeatureRecord;
using TLV_Kovlink::Api::findController;
using TLV_Kovlink::Api::guarded;

namespace {

// A resource file of a kind ("" the Qt resource file, "qch", "qhc").
int getResourceFile(HController ctrl, const std::string& kind, int minimumVersion, void** data, int* length)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        const std::optional<CFeatureRecord> feature = controller->findFeature("ProvidesGuiResource");
        if (!feature || feature->version < minimumVersion)
            return -10;
        TLV_Kovlink::CLibraryRequestProvideGuiResource request(kind);
        request.setController(controller.get());
        const int32_t result = request.execute();
        const std::vector<uint8_t>& bytes = request.bytes;
        void* copy = nullptr;
        int copied = 0;
        if (result == 0 && !bytes.empty() && bytes.size() <= size_t(INT32_MAX)) {
            copy = std::malloc(bytes.size());
            if (copy) {
                std::memcpy(copy, bytes.data(), bytes.size());
                copied = int(bytes.size());
            }
        }
        if (length)
            *length = copied;
        if (data)
            *data = copy;
        else
            std::free(copy);
        // A buffer that could not be had is a failure, not an empty resource.
        if (result == 0 && !bytes.empty() && !copy)
            return -15;
        return result;
    });
}

} // namespace

extern "C" {

int GetCorrectionGrid(HController ctrl, TLV_CORRECTIONGRID* grid)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        if (!grid)
            return -6;
        const std::optional<CFeatureRecord> feature = controller->findFeature("CorrectionGrid");
        if (!feature || feature->version != 1 || feature->flags != 0)
            return -10;
        std::memset(grid, 0, sizeof(*grid));
        TLV_Kovlink::TLV_CORRECTION_GRID answer{};
        TLV_Kovlink::CLibraryRequestGetCorrectionGrid request(&answer);
        request.setController(controller.get());
        const int32_t result = request.execute();
        std::unique_ptr<uint8_t[]> bytes(answer.data);
        grid->samplesX = answer.integers[0];
        grid->samplesY = answer.integers[1];
        grid->samplesZ = answer.integers[2];
        grid->valuesPerSample = answer.integers[3];
        grid->minX = answer.values[0];
        grid->minY = answer.values[1];
        grid->minZ = answer.values[2];
        grid->maxX = answer.values[3];
        grid->maxY = answer.values[4];
        grid->maxZ = answer.values[5];
        if (result != 0)
            return result;
        grid->dataSize = answer.byteCount;
        if (answer.byteCount > 0 && bytes) {
            grid->data = std::malloc(size_t(answer.byteCount));
            if (grid->data)
                std::memcpy(grid->data, bytes.get(), size_t(answer.byteCount));
        }
        return 0;
    });
}

int FreeCorrectionGridData(TLV_CORRECTIONGRID* grid)
{
    if (grid && grid->data) {
        std::free(grid->data);
        grid->data = nullptr;
        grid->dataSize = 0;
    }
    return 0;
}

int ExecuteScript(HController ctrl, const char* script)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller || !script)
            return -15;
        TLV_Kovlink::CLibraryRequestExecScript request(script);
        request.setController(controller.get());
        return request.execute();
    });
}

int WriteToNVRAM(HController ctrl)
{
    return guarded(int32_t(-15), [&]() -> int32_t {
        auto controller = findController(ctrl);
        if (!controller)
            return -15;
        TLV_Kovlink::CNodeObject* node = controller->getOrCreateNodeObject("dev.flash.WriteNow");
        if (!node)
            return -15;
        // A node the library has not described yet is read first, so that its
        // value can be set and encoded.
        if (node->varType() == VAR_TYPE_UNKNOWN && controller->readNode(node) != 0)
            return -15;
        if (node->setValueBool(true, true) != 0)
            return -15;
        // A store that failed, for whatever reason, must not look like a stored one.
        return node->write(false, false) == 0 ? 0 : -15;
    });
}

int GetControllerRCCFile(HController ctrl, void** data, int* length)
{
    return getResourceFile(ctrl, std::string(), 1, data, length);
}

int GetControllerQCHFile(HController ctrl, void** data, int* length)
{
    return getResourceFile(ctrl, "qch", 2, data, length);
}

int GetControllerQHCFile(HController ctrl, void** data, int* length)
{
    return getResourceFile(ctrl, "qhc", 2, data, length);
}

} // extern "C"
