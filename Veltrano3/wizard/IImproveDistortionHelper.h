#pragma once

#include <QObject>
#include <QString>

// What the improve pages ask of the wizard: whether the correction was
// improved, and where the backup and the extrapolation data go.
class IImproveDistortionHelper
{
public:
    virtual ~IImproveDistortionHelper() = default;
    virtual bool isCorrectionImproved() const = 0;
    virtual void setCorrectionImproved(bool improved) = 0;
    virtual QString getBackupFileName() const = 0;
    virtual void setBackupFileName(const QString& fileName) = 0;
    virtual QString getExtrapolationFileName() const = 0;
    virtual void setExtrapolationFileName(const QString& fileName) = 0;
};

#define IImproveDistortionHelper_iid "telvor.widgets.IImproveDistortionHelper/1.0"
Q_DECLARE_INTERFACE(IImproveDistortionHelper, IImproveDistortionHelper_iid)
