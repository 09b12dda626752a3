#pragma once

#include <QString>
#include <QtPlugin>

// Language changes in two phases: every object prepares, then every object
// applies. The names keep their historic spelling; the interface has no
// destructor slot.
class IExtendedSetLanguage
{
public:
    virtual void prepareLanguangeChange(const QString& language) = 0;
    virtual void applyLanguangeChange() = 0;

protected:
    ~IExtendedSetLanguage() = default;
};

#define IExtendedSetLanguage_iid "telvor.widgets.IExtendedSetLanguage/1.0"
Q_DECLARE_INTERFACE(IExtendedSetLanguage, IExtendedSetLanguage_iid)
