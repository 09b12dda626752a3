#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <utility>

// The thread pool of one maintenance widget's tasks. It is large enough that
// tasks which wait for tasks of their own (package step, upload, install)
// never starve, and the widget waits for all of them before it goes away.
class CMaintenanceTaskPool
{
public:
    explicit CMaintenanceTaskPool(int threads = 16) { m_pool.setMaxThreadCount(threads); }
    ~CMaintenanceTaskPool() { m_pool.waitForDone(); }
    CMaintenanceTaskPool(const CMaintenanceTaskPool&) = delete;
    CMaintenanceTaskPool& operator=(const CMaintenanceTaskPool&) = delete;

    template <typename Function>
    auto run(Function function)
    {
        return QtConcurrent::run(&m_pool, std::move(function));
    }

    // Blocks until every task has ended.
    void waitForDone() { m_pool.waitForDone(); }
    int activeTasks() const { return m_pool.activeThreadCount(); }

    // Waits until the task has ended or the time is up (a negative time waits
    // without limit); true when it has ended. In the GUI thread events go on
    // being handled while it waits, without spinning; elsewhere the thread
    // sleeps.
    template <typename T>
    static bool waitFor(const QFuture<T>& future, std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
    {
        if (future.isFinished())
            return true;
        QCoreApplication* application = QCoreApplication::instance();
        if (application && QThread::currentThread() == application->thread()) {
            QEventLoop loop;
            QFutureWatcher<T> watcher;
            QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            if (timeout.count() >= 0)
                timer.start(static_cast<int>(timeout.count()));
            if (!future.isFinished())
                loop.exec();
            return future.isFinished();
        }
        if (timeout.count() < 0) {
            QFuture<T> waited = future;
            waited.waitForFinished();
            return true;
        }
        QDeadlineTimer deadline(timeout.count());
        while (!future.isFinished() && !deadline.hasExpired())
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(10, deadline.remainingTime())));
        return future.isFinished();
    }

private:
    QThreadPool m_pool;
};
