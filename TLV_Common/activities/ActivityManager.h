#pragma once

#include "TLV_Common/TLV_CommonGlobal.h"

#include <QList>
#include <QObject>
#include <QReadWriteLock>

namespace TLV_Common {

class CActivity;

// Watches every activity and owns the application's override cursor: wait
// while a foreground activity runs, else busy while a background activity
// runs, else the arrow. The first call of instance() must happen on the GUI
// thread, so that level changes on workers reach the cursor through queued
// calls.
class TLV_COMMON_EXPORT CActivityManager : public QObject
{
    Q_OBJECT

public:
    static CActivityManager* instance();

    void add(CActivity* activity);
    void remove(CActivity* activity);

    // Code that set an override cursor of its own calls this to give the
    // cursor back to the activities.
    void updateCursor();

private slots:
    void onActivityStateChanged(QObject* sender);

private:
    friend class CActivity;

    explicit CActivityManager(QObject* parent = nullptr);
    ~CActivityManager() override;

    static CActivityManager* existingInstance();
    static void release();

    QReadWriteLock m_lock;
    QList<CActivity*> m_activities;

    static CActivityManager* g_Instance;
};

} // namespace TLV_Common
