/*
 * Extends the base interface under an identifier of its own, by which qobject_cast tells them
 * apart.
 */
#pragma once

#include "Veltrano3/interfaces/IApplicationInfo.h"

// Version 1.1 adds the program's own folder.
class IApplicationInfo11 : public IApplicationInfo
{
public:
    virtual QString getBinaryPath() = 0;
};

#define IApplicationInfo11_iid "telvor.IApplicationInfo/1.1"
Q_DECLARE_INTERFACE(IApplicationInfo11, IApplicationInfo11_iid)
