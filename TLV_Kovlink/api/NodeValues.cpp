// Node values: reading, setting the pending value, range and unit, and the
// transfer to and from the controller.

#include "TLV_Kovlink/api/ApiSupport.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include "TLV_Kovlink/model/Controller.h"
#include "TLV_Kovlink/model/NodeObject.h"
#include "TLV_Kovlink/model/NodeValue.h"
#include "TLV_Kovlink/requests/NodeRequests.h"
#include "TLV_Kovlink/requests/NodeSetRequest.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using TLV_Kovlink::CController;
using TLV_Kovlink::CNodeObject;
using TLV_Kovlink::Api::onNode;

namespace {

using ValueGuard = std::lock_guard<std::recursive_mutex>;

bool isReal(int32_t type)
{
    return type == TLV_Kovlink::VAR_TYPE_REAL32 || type == TLV_Kovlink::VAR_TYPE_REAL64;
}

// The node's value as text: 0 with the text, or -4 for a type without a text
// form. An absent text value is the empty text.
int32_t valueText(const CNodeObject& node, std::string& text)
{
    ValueGuard guard(TLV_Kovlink::nodeValueLock());
    uint32_t length = 0;
    const int32_t probe = node.getValueAsString(nullptr, length);
    if (probe == -4)
        return -4;
    text = probe == -3 ? node.getValueText() : std::string();
    if (isReal(node.varType()))
        TLV_Kovlink::Api::handleDecimalComma(text);
    return 0;
}

// The checks of the typed setters that must leave the node untouched:
// "modify" (-18) and the range (-1, compared as floats).
int32_t checkClientNumber(const CNodeObject& node, bool outOfRange)
{
    if (CController* owner = node.controller())
        if (!owner->isOperationAllowed("modify", node.flags()))
            return -18;
    return outOfRange ? -1 : 0;
}

template <class Value>
int32_t readTyped(HController ctrl, HNodeObject node, Value* out,
                  int32_t (CNodeObject::*getter)(Value&) const)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        Value value{};
        const int32_t result = (object.*getter)(value);
        if (result != 0)
            return result;
        if (!out)
            return int32_t(-6);
        *out = value;
        return int32_t(0);
    });
}

// Range, unit: the controller's feature, then the node's permission.
template <class Send>
int32_t writeDescription(HController ctrl, HNodeObject node, const char* operation, Send send)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController& controller) {
        const auto feature = controller.findFeature("NDSetSupportsMinMaxUnit");
        if (!feature || feature->version != 1 || feature->flags != 0)
            return int32_t(-10);
        if (CController* owner = object.controller())
            if (!owner->isOperationAllowed(operation, object.flags()))
                return int32_t(-18);
        return send(object, controller);
    });
}

} // namespace

extern "C" {

int GetNodeValueStringLen(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) {
        std::string text;
        return valueText(object, text) == 0 ? int32_t(text.size()) : int32_t(0);
    });
}

int GetNodeValueString(HController ctrl, HNodeObject node, char* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        std::string text;
        const int32_t result = valueText(object, text);
        if (result != 0 || object.varType() == TLV_Kovlink::VAR_TYPE_BIN)
            return int32_t(-4);
        return TLV_Kovlink::Api::copyTextOut(text, buffer, length);
    });
}

int GetNodeValueInt32(HController ctrl, HNodeObject node, int* value)
{
    return readTyped<int32_t>(ctrl, node, value, &CNodeObject::getValueInt32);
}

int GetNodeValueInt64(HController ctrl, HNodeObject node, int64_t* value)
{
    return readTyped<int64_t>(ctrl, node, value, &CNodeObject::getValueInt64);
}

int GetNodeValueReal32(HController ctrl, HNodeObject node, float* value)
{
    return readTyped<float>(ctrl, node, value, &CNodeObject::getValueReal32);
}

int GetNodeValueReal64(HController ctrl, HNodeObject node, double* value)
{
    return readTyped<double>(ctrl, node, value, &CNodeObject::getValueReal64);
}

int GetNodeValueBool(HController ctrl, HNodeObject node, int* value)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        ValueGuard guard(TLV_Kovlink::nodeValueLock());
        if (object.varType() != TLV_Kovlink::VAR_TYPE_BOOLEAN)
            return int32_t(-4);
        if (!value)
            return int32_t(-6);
        *value = object.getValueText() == "TRUE" ? 1 : 0;
        return int32_t(0);
    });
}

int SetNodeValueString(HController ctrl, HNodeObject node, const char* text)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        std::string value = text ? text : "";
        if (isReal(object.varType()))
            TLV_Kovlink::Api::handleDecimalComma(value);
        return object.setValueString(value.c_str(), true);
    });
}

int SetNodeValueInt32(HController ctrl, HNodeObject node, int value)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        const int32_t check = checkClientNumber(
            object, TLV_Kovlink::isOutsideFloatRange(float(value), object.minimum(), object.maximum()));
        return check != 0 ? check : object.setValueInt32(value, true);
    });
}

int SetNodeValueInt64(HController ctrl, HNodeObject node, int64_t value)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        const int32_t check = checkClientNumber(
            object, TLV_Kovlink::isOutsideFloatRange(float(value), object.minimum(), object.maximum()));
        return check != 0 ? check : object.setValueInt64(value, true);
    });
}

int SetNodeValueReal32(HController ctrl, HNodeObject node, float value)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        const int32_t check =
            checkClientNumber(object, TLV_Kovlink::isOutsideFloatRange(value, object.minimum(), object.maximum()));
        return check != 0 ? check : object.setValueReal32(value, true);
    });
}

int SetNodeValueReal64(HController ctrl, HNodeObject node, double value)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        const int32_t check =
            checkClientNumber(object, TLV_Kovlink::isOutsideDoubleRange(value, object.minimum(), object.maximum()));
        return check != 0 ? check : object.setValueReal64(value, true);
    });
}

int SetNodeValueBool(HController ctrl, HNodeObject node, int value)
{
    return onNode(ctrl, node,
                  [&](CNodeObject& object, CController&) { return object.setValueBool(value != 0, true); });
}

int SetNodeValueBin(HController ctrl, HNodeObject node, const char* data, unsigned length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (length > unsigned(INT_MAX))
            return int32_t(-3);
        return object.setValueBin(data, int32_t(length), true, true);
    });
}

int GetNodeValueBinCopyLen(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) {
        size_t length = 0;
        if (object.getValueBinLength(length) != 0 || length > size_t(INT_MAX))
            return int32_t(-15);
        return int32_t(length);
    });
}

int GetNodeValueBinCopy(HController ctrl, HNodeObject node, void* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (length < 0 || object.copyValueBin(buffer, size_t(length)) != 0)
            return int32_t(-15);
        return int32_t(0);
    });
}

int GetSelectEntriesCount(HController ctrl, HNodeObject node, int* count)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (!count)
            return int32_t(-6);
        *count = object.getSelectEntriesCount();
        return int32_t(0);
    });
}

int GetSelectEntryLength(HController ctrl, HNodeObject node, int index, int* length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (!length)
            return int32_t(-6);
        uint32_t entryLength = 0;
        const int32_t result = object.getSelectEntry(index, nullptr, entryLength);
        *length = result == -3 ? int(entryLength) : 0;
        return int32_t(0);
    });
}

int GetSelectEntry(HController ctrl, HNodeObject node, int index, char* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        uint32_t size = length > 0 ? uint32_t(length) : 0;
        return object.getSelectEntry(index, buffer, size);
    });
}

int GetMin(HController ctrl, HNodeObject node, float* min)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (!min)
            return int32_t(-6);
        *min = object.minimum();
        return int32_t(0);
    });
}

int GetMax(HController ctrl, HNodeObject node, float* max)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (!max)
            return int32_t(-6);
        *max = object.maximum();
        return int32_t(0);
    });
}

int GetUnitLen(HController ctrl, HNodeObject node, int* length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        if (!length)
            return int32_t(-6);
        *length = 0;
        *length = int(object.unit().size());
        return int32_t(0);
    });
}

int GetUnit(HController ctrl, HNodeObject node, char* buffer, int length)
{
    return onNode(ctrl, node, [&](CNodeObject& object, CController&) {
        return TLV_Kovlink::Api::copyTextOut(object.unit(), buffer, length) == 0 ? int32_t(0) : int32_t(-6);
    });
}

int SetNodeMinMax(HController ctrl, HNodeObject node, float min, float max)
{
    return writeDescription(ctrl, node, "modifyminmax", [&](CNodeObject& object, CController& controller) {
        return TLV_Kovlink::writeNodeRange(&controller, object.getNodePath(), object.nodeId(), min, max, false);
    });
}

int SetNodeUnit(HController ctrl, HNodeObject node, const char* unit)
{
    return writeDescription(ctrl, node, "modifyunit", [&](CNodeObject& object, CController& controller) {
        return TLV_Kovlink::writeNodeUnit(&controller, object.getNodePath(), object.nodeId(), unit ? unit : "",
                                          false);
    });
}

int ReadNode(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController& controller) {
        // The cache follows the controller's notifications.
        if (TLV_Kovlink::Api::isNodeCacheEnabled(controller))
            return int32_t(0);
        TLV_Kovlink::CLibraryRequestNDGet request(&object);
        request.setController(&controller);
        return request.execute();
    });
}

int WriteNode(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return object.write(false, false); });
}

int WriteNodeSync(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return object.write(true, false); });
}

int WriteNodeAndStoreLocal(HController ctrl, HNodeObject node)
{
    return onNode(ctrl, node, [](CNodeObject& object, CController&) { return object.write(false, true); });
}

} // extern "C"
