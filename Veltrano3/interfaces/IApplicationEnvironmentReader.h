#pragma once

#include <QtPlugin>

class CVeltranoEnvironment;

// The host program's folders.
class IApplicationEnvironmentReader
{
public:
    virtual CVeltranoEnvironment* getApplicationEnvironment() = 0;

protected:
    ~IApplicationEnvironmentReader() = default;
};

#define IApplicationEnvironmentReader_iid "telvor.widgets.IApplicationEnvironmentReader/1.0"
Q_DECLARE_INTERFACE(IApplicationEnvironmentReader, IApplicationEnvironmentReader_iid)
