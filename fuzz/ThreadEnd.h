#pragma once

// QThread::wait returns before the ended thread's exit handlers have run, and
// they free what Qt (and glib) keep per thread: a leak check right behind the
// input would now and then find that memory on its way out. A target that
// ends threads waits for them to be gone.
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// The system's id of the thread whose event loop `object` lives in.
inline pid_t threadIdOf(QObject* object)
{
    pid_t id = 0;
    QMetaObject::invokeMethod(
        object, [&id] { id = pid_t(syscall(SYS_gettid)); }, Qt::BlockingQueuedConnection);
    return id;
}

// Waits (ten seconds at most) until the thread is gone from the process.
inline void waitForThreadEnd(pid_t id)
{
    if (id <= 0)
        return;
    const std::string task = "/proc/self/task/" + std::to_string(id);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    struct stat info;
    while (::stat(task.c_str(), &info) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
}
