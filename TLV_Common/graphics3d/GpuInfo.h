#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QString>
#include <QVector>

// The graphics adapters of the machine, classified by their description.
// On Linux the adapters come from the kernel's DRM devices
// (<root>/class/drm/card<N>): the description is the vendor's name and the
// device id, the dedicated video memory the size the driver reports (0 where it
// reports none); the system memory sizes are 0.
class TLV_COMMON_EXPORT CGpuInfo
{
public:
    enum GPU_TYPE
    {
        GPU_UNKNOWN = 0,
        GPU_SOFTWARE = 1,
        GPU_INTEGRATED = 2,
        GPU_DISCRETE = 3
    };

    CGpuInfo();
    // Reads the adapters below another sysfs root (tests use a made-up tree).
    explicit CGpuInfo(const QString& sysfsRoot);

    int numberOfGPUs() const { return m_adapters.size(); }
    QString deviceDescription(int i) const;
    quint64 dedicatedVideoMemory(int i) const;
    quint64 systemVideoMemory(int i) const;
    quint64 sharedSystemMemory(int i) const;
    GPU_TYPE deviceType(int i) const;
    bool hasDiscreteGPU() const;
    bool hasIntegratedGPU() const;
    QString getFirstAvailableGpuDeviceDescription(GPU_TYPE type) const;
    int getIndexOfGPU(QString name) const;

    // Classification of one description, by its first letters in any case.
    static GPU_TYPE typeOfDescription(const QString& description);

private:
    struct Adapter
    {
        QString description;
        quint64 dedicatedSystemMemory = 0;
        quint64 dedicatedVideoMemory = 0;
        quint64 sharedSystemMemory = 0;
    };

    bool inRange(int i) const { return i >= 0 && i < m_adapters.size(); }
    int firstOfType(GPU_TYPE type) const;
    void readDrmAdapters(const QString& sysfsRoot);

    QVector<Adapter> m_adapters;
};
