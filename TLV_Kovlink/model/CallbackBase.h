#pragma once

#include "TLV_Kovlink/base/TELVORObject.h"

namespace TLV_Kovlink {

// A registered callback entry: the user data travels back to the caller unchanged.
class ICallback {
public:
    virtual void setUserData(void* userData) = 0;
    virtual void* getUserData() const = 0;
    virtual ~ICallback() = default;
};

// Base of the callback entries; its object id is the entry's handle.
class CCallbackBase : public ICallback, public CTELVORObject {
public:
    void setUserData(void* userData) override { m_userData = userData; }
    void* getUserData() const override { return m_userData; }
    ~CCallbackBase() override = default;

private:
    void* m_userData = nullptr;
};

} // namespace TLV_Kovlink
