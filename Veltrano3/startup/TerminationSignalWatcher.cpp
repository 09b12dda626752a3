/*
 * Carries a signal from its handler to the event loop: the handler writes the signal number into a
 * pipe as one byte, and the notifier's slot reads it back and emits it.
 */
#include "Veltrano3/startup/TerminationSignalWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

int g_Pipe[2] = {-1, -1};

void writeSignal(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The interrupted code may be about to look at errno, so the write must leave it as it was.
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t written = ::write(g_Pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

CTerminationSignalWatcher::CTerminationSignalWatcher(QObject* parent)
    : QObject(parent)
{
    // Non-blocking at both ends: a full pipe must not stall the handler, and readSignal ends its
    // loop once read finds nothing.
    if (g_Pipe[0] >= 0 || ::pipe2(g_Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_Notifier = new QSocketNotifier(g_Pipe[0], QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &CTerminationSignalWatcher::readSignal);
    struct sigaction action{};
    action.sa_handler = &writeSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

CTerminationSignalWatcher::~CTerminationSignalWatcher()
{
    if (!m_Notifier)
        return;
    // The default actions return before the pipe closes, so the handler cannot write to a closed
    // descriptor.
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    delete m_Notifier;
    ::close(g_Pipe[0]);
    ::close(g_Pipe[1]);
    g_Pipe[0] = g_Pipe[1] = -1;
}

void CTerminationSignalWatcher::readSignal()
{
    unsigned char byte = 0;
    while (::read(g_Pipe[0], &byte, 1) == 1)
        emit terminationRequested(byte);
}
