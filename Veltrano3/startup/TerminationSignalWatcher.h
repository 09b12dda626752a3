#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into the signal terminationRequested on the GUI
// thread (a self-pipe read by a socket notifier), so that a stop from outside
// runs the normal shut-down. One instance per process.
class CTerminationSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit CTerminationSignalWatcher(QObject* parent = nullptr);
    ~CTerminationSignalWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_Notifier = nullptr;
};
