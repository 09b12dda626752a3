#pragma once

#include "TLV_CAL/controllers/AbstractSystemController.h"

namespace TLV_CAL {

class CSystemControllerFactory;

// A networked controller, reached by IP address and discovery port.
class TLV_CAL_EXPORT CQorSystemController : public CAbstractSystemController
{
    Q_OBJECT
    friend class CSystemControllerFactory;

public:
    ~CQorSystemController() override;

    SystemControllerType getControllerType() const override { return SystemControllerTypeQor; }
    QorType getQorType() override;

    QString getIpAddressString() const { return m_ipAddress; }
    quint16 getDiscoveryPort() const { return m_discoveryPort; }
    // The value of "sys.BoardName", empty without that node; the placeholder
    // while the controller has no "sys" node (before its tree exists).
    QString getHostName() const;
    QString getName(QorNameDisplayMode mode) const;
    QString getName() const override;
    QorNameDisplayMode getNameDisplayMode() const { return m_nameDisplayMode; }
    void setNameDisplayMode(QorNameDisplayMode mode);

    // The board-model names that getQorType recognises, for 1, 3 and 2.
    static QStringList boardModelNames();
    static QString placeholderHostName();

protected:
    explicit CQorSystemController(const QString& friendlyHardwareId);

    HController attachToPhysicalDevice() override;
    void abortAttach() override;
    HController detachFromPhysicalDevice() override;

private:
    QString m_ipAddress;
    quint16 m_discoveryPort = 1611;
    QorNameDisplayMode m_nameDisplayMode = NameDisplayIp;
};

} // namespace TLV_CAL
