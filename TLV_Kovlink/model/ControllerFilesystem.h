#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

namespace TLV_Kovlink {

class CController;

// Per-controller file-system record: the controller object creates it with
// itself and sends its controller and query value with the file-system query
// at connect time.
class CControllerFilesystem : public CTELVORObject {
public:
    static constexpr int32_t DEFAULT_QUERY_VALUE = 0x3F;

    explicit CControllerFilesystem(CController* controller);
    ~CControllerFilesystem() override;

    CControllerFilesystem(const CControllerFilesystem&) = delete;
    CControllerFilesystem& operator=(const CControllerFilesystem&) = delete;

    // The owning controller (not owned).
    CController* controller() const { return m_controller; }
    int32_t queryValue() const { return m_queryValue; }

private:
    CController* m_controller;
    int32_t m_queryValue = DEFAULT_QUERY_VALUE;
    std::recursive_mutex m_mutex;
    std::condition_variable_any m_condition;
    bool m_active = true;
    std::list<std::unique_ptr<CTELVORObject>> m_entries;
};

} // namespace TLV_Kovlink
