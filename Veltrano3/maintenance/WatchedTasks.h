#pragma once

#include "Veltrano3/maintenance/MaintenanceSession.h"
#include "Veltrano3/maintenance/MaintenanceTaskPool.h"

#include <QFuture>
#include <QThread>
#include <QtGlobal>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A long command or an upload run as a task of its own while the calling
// thread follows it, as both maintenance widgets' installs do.

// Upload progress is shown in whole mebibytes.
inline constexpr qint64 MEBIBYTE = 1024 * 1024;

// Runs the command with executePoll and hands what it printed so far (output,
// error output) to 'parts' after every pass; 'pass' bounds the time between
// passes. The result holds what no pass took. Any thread.
inline CCommandResult runWatchedCommand(CMaintenanceTaskPool& tasks, const std::shared_ptr<CMaintenanceSession>& session,
                                        const std::string& command,
                                        const std::function<void(const std::string&, const std::string&)>& parts,
                                        std::chrono::milliseconds pass)
{
    const QFuture<CCommandResult> run = tasks.run([session, command] { return session->executePoll(command); });
    while (!run.isFinished()) {
        parts(session->retrieveStdOut(), session->retrieveStdErr());
        QThread::yieldCurrentThread();
        CMaintenanceTaskPool::waitFor(run, pass);
    }
    try {
        return run.result();
    } catch (...) {
        return CCommandResult();
    }
}

// Uploads the file and hands the bytes sent so far to 'progress' after every
// pass; the bytes sent in the end (0 when the upload failed). Any thread.
inline uint64_t runWatchedUpload(CMaintenanceTaskPool& tasks, const std::shared_ptr<CMaintenanceSession>& session,
                                 const std::string& localPath, const std::string& remotePath,
                                 const std::function<void(uint64_t)>& progress, std::chrono::milliseconds pass)
{
    const QFuture<uint64_t> upload =
        tasks.run([session, localPath, remotePath] { return session->uploadFile(localPath, remotePath); });
    while (!upload.isFinished()) {
        progress(session->getUploadedByte());
        CMaintenanceTaskPool::waitFor(upload, pass);
    }
    try {
        return upload.result();
    } catch (...) {
        return 0;
    }
}
