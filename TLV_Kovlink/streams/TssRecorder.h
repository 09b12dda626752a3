#pragma once

#include "TLV_Kovlink/services/TimedSignalStreamManager.h"
#include "TLV_Kovlink/streams/GenericStreamWriter.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TLV_Kovlink {

class CController;

// Records the signal streams of one controller to files without the
// application: one data connection (specifier "TssRecorder") and one writer
// thread per channel. Records reach the writers as copies made on the
// dispatcher thread, so a slow disk never holds up the protocol.
class CTssRecorder {
public:
    // `binary`: binary files, else CSV. `directory` without trailing separator.
    CTssRecorder(std::shared_ptr<CController> controller, std::vector<std::string> channelNames,
                 std::string directory, bool binary);
    // Stops first.
    ~CTssRecorder();
    CTssRecorder(const CTssRecorder&) = delete;
    CTssRecorder& operator=(const CTssRecorder&) = delete;

    // Opens a connection and a writer for every channel, in order (a name
    // given twice is recorded once, as two writers would share its files).
    // False when there is no controller or a channel is refused; the recorder
    // is then stopped (the connections opened before are cancelled).
    bool start();
    // Cancels every connection, then ends every writer (records still queued
    // are not written). Once it returns no file changes any more.
    void stop();

    // Waits until every writer has written what it received so far (not while
    // stop runs on another thread).
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    std::vector<int32_t> connectionIds() const;
    // File errors reported so far; each one also stopped its writer.
    size_t fileErrorCount() const;

private:
    static void recorderDataCallback(int32_t controller, const TLV_TSS_DATA* data, void* userData);
    void receive(const TLV_TSS_DATA& data);
    void reportFileError(const std::string& operation, const std::string& fileName, int errorNumber);

    const std::shared_ptr<CController> m_controller;
    const std::vector<std::string> m_channelNames;
    const std::string m_directory;
    const bool m_binary;
    const int32_t m_controllerHandle;

    mutable std::mutex m_mutex; // the ids, the writers and the early records
    std::vector<int32_t> m_connectionIds;
    std::map<int32_t, std::unique_ptr<CGenericStreamWriter>> m_writers;
    // Blocks that arrive between a connection's answer and its writer.
    bool m_starting = false;
    std::vector<CTssRecordCopy> m_earlyRecords;
    bool m_callbackRegistered = false;
    size_t m_fileErrors = 0;
};

// The library's single recorder, for the exported StartTssRecorder and
// StopTssRecorder. Starting stops and frees the current recorder first. True
// when every channel was given a connection and a writer; otherwise the new
// recorder has been stopped and freed again and none is current.
bool startCurrentTssRecorder(std::shared_ptr<CController> controller, std::vector<std::string> channelNames,
                             std::string directory, bool binary);
// Stops and frees the current recorder, if any.
void stopCurrentTssRecorder();

} // namespace TLV_Kovlink
