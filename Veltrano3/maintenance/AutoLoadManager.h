#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ISshConnectionProvider;

// The controller's auto-load jobs (job files it loads when it or its firmware
// starts) and its auto-select file (the job selected after loading), kept
// over the SSH session of the widget that owns the manager. Every operation
// runs in the calling thread and does nothing without a session.
class CAutoLoadManager : public QObject
{
    Q_OBJECT

public:
    // The provider is the owning widget, which also becomes the Qt parent.
    explicit CAutoLoadManager(ISshConnectionProvider* provider);

    QStringList listAutoloadJobs();
    // True when the whole local file arrived in the auto-load folder.
    bool addJob(const QString& localFile);
    // True when the job arrived whole in the local file.
    bool downloadJob(const QString& jobFileName, const QString& localFile);
    void removeJob(const QString& jobFileName);
    // The auto-select job's file name; ".jobx" when none is chosen.
    QString readAutoSelectJob();
    // An empty name deletes the auto-select file.
    void setAutoSelectJob(const QString& jobFileName);

    const QString& autoLoadPath() const { return m_autoLoadPath; }
    const QString& autoSelectFile() const { return m_autoSelectFile; }

private:
    QString remoteJobPath(const QString& jobFileName) const;

    ISshConnectionProvider* m_provider;
    const QString m_autoLoadPath;
    const QString m_autoSelectFile;
};
