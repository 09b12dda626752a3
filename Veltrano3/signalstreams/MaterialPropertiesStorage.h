#pragma once

#include <QtPlugin>

class QSettings;

// Display settings of a scene node's material, kept in the program's option
// file. Without settings saving does nothing and loading applies the defaults.
class IMaterialPropertiesStorage
{
public:
    virtual void saveMaterialProperties(QSettings* settings) = 0;
    virtual void loadMaterialProperties(QSettings* settings) = 0;
};

#define IMaterialPropertiesStorage_iid "telvor.widgets.IMaterialPropertiesStorage/1.0"
Q_DECLARE_INTERFACE(IMaterialPropertiesStorage, IMaterialPropertiesStorage_iid)
