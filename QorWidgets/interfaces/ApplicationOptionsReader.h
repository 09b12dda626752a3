#pragma once

#include <QtPlugin>

namespace TLV_Common {
class CApplicationOptions;
}

// The host program's main option set (optimisation and import parameters).
class IApplicationOptionsReader
{
public:
    // Null when the host has none.
    virtual TLV_Common::CApplicationOptions* getApplicationOptions() = 0;

protected:
    ~IApplicationOptionsReader() = default;
};

#define IApplicationOptionsReader_iid "telvor.widgets.IApplicationOptionsReader/1.0"
Q_DECLARE_INTERFACE(IApplicationOptionsReader, IApplicationOptionsReader_iid)
