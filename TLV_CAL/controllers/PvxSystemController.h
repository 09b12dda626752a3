#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

class CSystemControllerFactory;

// A controller named by a bus/device/function number; it is listed but
// never attaches.
class TLV_CAL_EXPORT CPvxSystemController : public CAbstractSystemController
{
    Q_OBJECT
    friend class CSystemControllerFactory;

public:
    ~CPvxSystemController() override;

    SystemControllerType getControllerType() const override { return SystemControllerTypePvx; }
    int getBusDeviceFunction() const { return m_busDeviceFunction; }
    // "$" and the number in base 16, right-aligned in 8 characters.
    QString getName() const override;

protected:
    explicit CPvxSystemController(const QString& friendlyHardwareId);

    HController attachToPhysicalDevice() override;
    HController detachFromPhysicalDevice() override;

private:
    int m_busDeviceFunction = -1;
};

} // namespace TLV_CAL
