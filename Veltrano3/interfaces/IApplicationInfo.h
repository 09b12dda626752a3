#pragma once

#include <QString>
#include <QtPlugin>

// Where the host program keeps its documents and data, and its language.
class IApplicationInfo
{
public:
    virtual ~IApplicationInfo() = default;
    virtual QString getDocumentsPath() = 0;
    virtual QString getAppDataPath() = 0;
    virtual QString getLanguage() = 0;
};

#define IApplicationInfo_iid "telvor.IApplicationInfo/1.0"
Q_DECLARE_INTERFACE(IApplicationInfo, IApplicationInfo_iid)
