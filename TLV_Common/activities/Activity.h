#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"
#include "TLV_Common/activities/ActivityType.h"
#include "TLV_Common/helpers/ThreadSafeCounter.h"

#include <QObject>

namespace TLV_Common {

// Something lengthy the program is doing, counted by its number of holders.
// It runs while the level is above 0; starts and stops are reported through
// activityStateChanged, which the activity manager turns into the cursor.
class TLV_COMMON_EXPORT CActivity : public QObject
{
    Q_OBJECT

public:
    explicit CActivity(ActivityType type);
    ~CActivity() override;

    void inc();
    void dec();
    int getLevel() const;
    ActivityType getType() const;

signals:
    void activityStateChanged(QObject* sender);

protected:
    explicit CActivity(QObject* parent = nullptr);

    void setType(ActivityType type);

protected slots:
    virtual void activityHasStarted();
    virtual void activityHasStopped();

private:
    ActivityType m_type = ActivityTypeGeneric;
    CThreadSafeCounter m_level;
};

} // namespace TLV_Common
