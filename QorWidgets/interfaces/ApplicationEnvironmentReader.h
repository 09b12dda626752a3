#pragma once

#include <QtPlugin>

namespace TLV_Common {
class CApplicationEnvironment;
}

// The host program's folders. The environment answers
// IExtendedApplicationEnvironment when it remembers folders per data kind.
class IApplicationEnvironmentReader
{
public:
    virtual TLV_Common::CApplicationEnvironment* getApplicationEnvironment() = 0;

protected:
    ~IApplicationEnvironmentReader() = default;
};

#define IApplicationEnvironmentReader_iid "telvor.widgets.IApplicationEnvironmentReader/1.0"
Q_DECLARE_INTERFACE(IApplicationEnvironmentReader, IApplicationEnvironmentReader_iid)
