#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <cstdint>
#include <string>
#include <utility>

namespace TLV_Kovlink {

// Job node type categories the controller lists with "JobNodeTypeList".
enum EJobNodeCategory : int32_t {
    JOB_NODE_CATEGORY_ALL = 0,
    JOB_NODE_CATEGORY_SUBTYPE = 1,
    JOB_NODE_CATEGORY_MAKES_LINES = 16,
    JOB_NODE_CATEGORY_PASSES_LINES = 256,
    JOB_NODE_CATEGORY_ACCEPTS_SUBNODES = 4096
};

// One job node type of a controller and the categories it belongs to.
class CJobNodeType : public CTELVORObject {
public:
    CJobNodeType() = default;
    explicit CJobNodeType(std::string name) : name(std::move(name)) {}

    // Sets the boolean of a category; false for a category without one.
    bool setCategory(int32_t category);

    std::string name;
    std::string description;
    bool isSubtype = false;
    bool canMakeLines = false;
    bool canPassLines = false;
    bool acceptsSubnodes = false;
};

} // namespace TLV_Kovlink
