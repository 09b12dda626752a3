#pragma once

#include <QCoreApplication>
#include <QThread>

// Whether the caller runs on the application's thread. The two differ only
// when there is no application: onGuiThread says false then.
inline bool onGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// As onGuiThread, but true when there is no application.
inline bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}
