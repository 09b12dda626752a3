#include "TLV_Kovlink/requests/NodeValueEncoder.h"

#include "TLV_Kovlink/codec/TagCodec.h"
#include "TLV_Kovlink/model/NodeObject.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace TLV_Kovlink {

const char* encodedTypeText(int32_t varType)
{
    switch (varType) {
    case VAR_TYPE_INT32: return "VAR:INT32";
    case VAR_TYPE_INT64: return "VAR:INT64";
    case VAR_TYPE_REAL32: return "VAR:REAL32";
    case VAR_TYPE_REAL64: return "VAR:REAL64";
    case VAR_TYPE_BOOLEAN: return "VAR:BOOLEAN";
    case VAR_TYPE_STRING: return "VAR:STRING";
    case VAR_TYPE_SELECT: return "VAR:STRING"; // the controller knows selects as strings
    case VAR_TYPE_BIN: return "VAR:BIN";
    case VAR_TYPE_TEXT: return "VAR:TEXT";
    default: return nullptr;
    }
}

namespace {

// The pending text fetched in the two-call manner.
bool pendingText(const CNodeObject& node, std::string& text)
{
    uint32_t length = 0;
    if (node.getPendingValueAsString(nullptr, length) != -3)
        return false;
    std::vector<char> buffer(size_t(length) + 1);
    uint32_t capacity = length + 1;
    if (node.getPendingValueAsString(buffer.data(), capacity) != 0)
        return false;
    text.assign(buffer.data(), capacity);
    return true;
}

std::unique_ptr<TOBJ_BIN> binaryValue(const CNodeObject& node)
{
    // Straight from the node into the tag: values reach megabytes.
    std::unique_ptr<uint16_t[]> data;
    const size_t byteLength = node.copyPendingBinary(data);
    const size_t wordCount = (byteLength + 1) / 2;
    // The bytes in their order on the wire: each word's first byte is its high byte.
    swapWordBytes(data.get(), wordCount);
    return std::make_unique<TOBJ_BIN>(std::move(data), uint32_t(wordCount), (byteLength % 2) != 0);
}

} // namespace

int32_t appendNodeValue(TAGOBJECT* tree, const CNodeObject* node)
{
    if (!tree || !node)
        return -15;
    const int32_t type = node->varType();
    const bool sendsValue = !isTextType(type) || node->hasPendingText();
    const int64_t nodeId = node->nodeId();

    uint32_t mask = NODE_FIELD_TYPE | NODE_FIELD_FLAGS;
    if (sendsValue)
        mask |= NODE_FIELD_VALUE;
    if (nodeId != -1)
        mask |= NODE_FIELD_NODE_ID;
    tree->addChild<TOBJ_UINT32>(mask);

    const char* typeText = encodedTypeText(type);
    if (!typeText)
        return -15;
    tree->addChild<TOBJ_STRING>(typeText);
    tree->addChild<TOBJ_UINT32>(node->flags());

    if (sendsValue) {
        switch (type) {
        case VAR_TYPE_INT32: tree->addChild<TOBJ_INT32>(int32_t(node->pendingInteger())); break;
        case VAR_TYPE_INT64: tree->addChild<TOBJ_INT64>(node->pendingInteger()); break;
        case VAR_TYPE_REAL32: tree->addChild<TOBJ_REAL32>(float(node->pendingReal())); break;
        case VAR_TYPE_REAL64: tree->addChild<TOBJ_REAL64>(node->pendingReal()); break;
        case VAR_TYPE_BOOLEAN: tree->addChild<TOBJ_BOOLEAN>(node->pendingInteger() != 0); break;
        case VAR_TYPE_BIN: tree->addChild(binaryValue(*node)); break;
        default: {
            std::string text;
            if (!pendingText(*node, text))
                return -15;
            tree->addChild<TOBJ_STRING>(text);
            break;
        }
        }
    }
    if (nodeId != -1)
        tree->addChild<TOBJ_INT64>(nodeId);
    return 0;
}

} // namespace TLV_Kovlink
