#include "Veltrano3/startup/CrashHandler.h"

#include "TLV_Common/environment/ApplicationEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELTRANO_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELTRANO_SANITIZED_BUILD 1
#endif
#endif

namespace {

// Prepared at installation; read only by the handlers.
char g_Folder[4096];
long g_UtcOffsetSeconds = 0;
std::string g_TextIntro;
std::string g_TextDumpBefore;
std::string g_TextDumpAfter;
std::string g_TextSupport;
// The thread that writes the dump; 0 while none does.
std::atomic<pid_t> g_DumpingThread{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "the dump guard must be usable in a signal handler");
constexpr size_t AlternateStackSize = 64 * 1024;
// [[maybe_unused]]: a sanitized build leaves crashes to its sanitizer.
[[maybe_unused]] alignas(16) char g_AlternateStack[AlternateStackSize];
// How long a second crashing thread waits for the first one's dump.
constexpr int DumpWaitMilliseconds = 30000;

const int g_Signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Async-signal-safe output helpers.
void put(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

void putNumber(int fd, unsigned long long value, unsigned base, int minimumDigits)
{
    char buffer[32];
    int at = int(sizeof buffer) - 1;
    buffer[at] = '\0';
    int digits = 0;
    do {
        buffer[--at] = "0123456789abcdef"[value % base];
        value /= base;
        ++digits;
    } while ((value != 0 || digits < minimumDigits) && at > 0);
    put(fd, buffer + at);
}

void putHex(int fd, unsigned long long value)
{
    put(fd, "0x");
    putNumber(fd, value, 16, 16);
}

// Appends 'value' with at least 'digits' digits to 'out'.
char* appendNumber(char* out, long value, int digits)
{
    char buffer[24];
    int count = 0;
    do {
        buffer[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 || count < digits);
    while (count > 0)
        *out++ = buffer[--count];
    return out;
}

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV (segmentation fault)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGFPE:
        return "SIGFPE (arithmetic exception)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "none (uncaught exception)";
    }
}

// Creates every missing level of the folder, each the user's alone as the
// program's other folders are.
void makeFolders(const char* folder)
{
    char path[sizeof g_Folder];
    const size_t length = std::strlen(folder);
    for (size_t i = 1; i <= length; ++i) {
        if (folder[i] == '/' || folder[i] == '\0') {
            std::memcpy(path, folder, i);
            path[i] = '\0';
            ::mkdir(path, 0700);
        }
    }
}

// Local date and time of now, by hand: localtime_r is not async-signal-safe.
void buildFileName(char* out)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = now.tv_sec + g_UtcOffsetSeconds;
    long long days = seconds / 86400;
    long long secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const long long shifted = days + 719468;
    const long long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const long long dayOfEra = shifted - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long day = long(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const long month = long(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const long year = long(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

    std::strcpy(out, "Veltrano_");
    out += std::strlen(out);
    out = appendNumber(out, year, 4);
    *out++ = '-';
    out = appendNumber(out, month, 2);
    *out++ = '-';
    out = appendNumber(out, day, 2);
    *out++ = '_';
    out = appendNumber(out, long(secondOfDay / 3600), 2);
    *out++ = '.';
    out = appendNumber(out, long(secondOfDay / 60 % 60), 2);
    *out++ = '.';
    out = appendNumber(out, long(secondOfDay % 60), 2);
    *out++ = '.';
    out = appendNumber(out, now.tv_nsec / 1000000, 3);
    std::strcpy(out, ".dmp");
}

void writeRegisters(int fd, const void* context)
{
    if (!context)
        return;
    put(fd, "Registers:\n");
#if defined(__x86_64__)
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
    const std::pair<const char*, int> registers[] = {
        {"RIP", REG_RIP}, {"RSP", REG_RSP}, {"RBP", REG_RBP}, {"RAX", REG_RAX}, {"RBX", REG_RBX},
        {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI}, {"RDI", REG_RDI}, {"R8", REG_R8},
        {"R9", REG_R9},   {"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13},
        {"R14", REG_R14}, {"R15", REG_R15}, {"EFL", REG_EFL}, {"ERR", REG_ERR}, {"TRAPNO", REG_TRAPNO},
    };
    for (const auto& entry : registers) {
        put(fd, "   ");
        put(fd, entry.first);
        put(fd, " = ");
        putHex(fd, static_cast<unsigned long long>(machine->gregs[entry.second]));
        put(fd, "\n");
    }
#elif defined(__aarch64__)
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
    for (int i = 0; i < 31; ++i) {
        put(fd, "   X");
        putNumber(fd, unsigned(i), 10, 1);
        put(fd, " = ");
        putHex(fd, machine->regs[i]);
        put(fd, "\n");
    }
    put(fd, "   SP = ");
    putHex(fd, machine->sp);
    put(fd, "\n   PC = ");
    putHex(fd, machine->pc);
    put(fd, "\n");
#else
    put(fd, "   (not recorded on this architecture)\n");
#endif
}

void copyFile(int fd, const char* path)
{
    const int in = ::open(path, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(in, buffer, sizeof buffer)) > 0) {
        ssize_t offset = 0;
        while (offset < count) {
            const ssize_t written = ::write(fd, buffer + offset, size_t(count - offset));
            if (written <= 0)
                break;
            offset += written;
        }
    }
    ::close(in);
}

// Writes the dump; false when the file cannot be created. 'path' receives
// the dump's full path.
bool writeCrashDump(int signalNumber, const siginfo_t* info, const void* context, const char* exceptionType,
                    char* path, size_t pathSize)
{
    char name[64];
    buildFileName(name);
    if (std::strlen(g_Folder) + std::strlen(name) + 1 > pathSize)
        return false;
    std::strcpy(path, g_Folder);
    std::strcat(path, name);
    makeFolders(g_Folder);
    // A link planted under the dump's name is not followed.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    put(fd, "Veltrano crash dump\nThread: ");
    putNumber(fd, static_cast<unsigned long long>(::gettid()), 10, 1);
    put(fd, "\nSignal: ");
    put(fd, signalName(signalNumber));
    put(fd, "\n");
    if (exceptionType) {
        put(fd, "Exception type: ");
        put(fd, exceptionType);
        put(fd, "\n");
    }
    if (info) {
        put(fd, "Signal code: ");
        putNumber(fd, static_cast<unsigned>(info->si_code), 10, 1);
        put(fd, "\nFault address: ");
        putHex(fd, reinterpret_cast<unsigned long long>(info->si_addr));
        put(fd, "\n");
    }
    writeRegisters(fd, context);
    put(fd, "Backtrace:\n");
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    put(fd, "Module map:\n");
    copyFile(fd, "/proc/self/maps");
    // Tells a whole dump from one cut short.
    put(fd, "End of dump\n");
    ::close(fd);
    return true;
}

// A thread that crashes while another writes the dump must not end the
// process before the dump is whole: the writer ends it. The wait is bounded
// in case the writer itself hangs.
[[noreturn]] void waitForDumpingThread()
{
    const timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < DumpWaitMilliseconds; waited += 10)
        ::nanosleep(&step, nullptr);
    ::_exit(1);
}

[[noreturn]] void terminateProcess(int signalNumber, const siginfo_t* info, const void* context,
                                   const char* exceptionType)
{
    const pid_t self = ::gettid();
    pid_t dumping = 0;
    if (!g_DumpingThread.compare_exchange_strong(dumping, self)) {
        // A crash while this thread writes its own dump ends at once.
        if (dumping == self)
            ::_exit(1);
        waitForDumpingThread();
    }
    char path[sizeof g_Folder + 64];
    const bool written = writeCrashDump(signalNumber, info, context, exceptionType, path, sizeof path);
    put(STDERR_FILENO, g_TextIntro.c_str());
    if (written) {
        put(STDERR_FILENO, g_TextDumpBefore.c_str());
        put(STDERR_FILENO, path);
        put(STDERR_FILENO, g_TextDumpAfter.c_str());
    }
    put(STDERR_FILENO, g_TextSupport.c_str());
    put(STDERR_FILENO, "\n");
    ::_exit(1);
}

[[maybe_unused]] void criticalSignalHandler(int signalNumber, siginfo_t* info, void* context)
{
    terminateProcess(signalNumber, info, context, nullptr);
}

[[maybe_unused]] void criticalTerminateHandler()
{
    // Not a signal handler: the exception's type may be looked up.
    const char* type = nullptr;
    if (const std::type_info* current = abi::__cxa_current_exception_type())
        type = current->name();
    terminateProcess(0, nullptr, nullptr, type);
}

[[maybe_unused]] std::string local8Bit(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

#if !defined(VELTRANO_SANITIZED_BUILD)

// An alternate signal stack of the calling thread for as long as it runs, so
// that a stack overflow on it still reaches the crash handler.
class CThreadAlternateStack
{
public:
    CThreadAlternateStack()
    {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
            return;
        const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        const size_t size = AlternateStackSize + page;
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        // The page below stays inaccessible: a handler that overruns its
        // stack faults instead of writing over other memory.
        ::mprotect(memory, page, PROT_NONE);
        stack_t stack{};
        stack.ss_sp = static_cast<char*>(memory) + page;
        stack.ss_size = AlternateStackSize;
        if (::sigaltstack(&stack, nullptr) != 0) {
            ::munmap(memory, size);
            return;
        }
        m_Memory = memory;
        m_Size = size;
        m_Stack = stack.ss_sp;
    }

    ~CThreadAlternateStack()
    {
        if (!m_Memory)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_Stack) {
            stack_t disabled{};
            disabled.ss_flags = SS_DISABLE;
            ::sigaltstack(&disabled, nullptr);
        }
        ::munmap(m_Memory, m_Size);
    }

    CThreadAlternateStack(const CThreadAlternateStack&) = delete;
    CThreadAlternateStack& operator=(const CThreadAlternateStack&) = delete;

private:
    void* m_Memory = nullptr;
    size_t m_Size = 0;
    void* m_Stack = nullptr;
};

struct ThreadStart
{
    void* (*routine)(void*);
    void* argument;
};

void* startWithAlternateStack(void* start)
{
    const ThreadStart thread = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    // Also released when the thread ends by pthread_exit or cancellation,
    // which unwind through this frame.
    const CThreadAlternateStack stack;
    return thread.routine(thread.argument);
}

#endif

} // namespace

#if !defined(VELTRANO_SANITIZED_BUILD)
// Every thread of the process is started here: the program's, Qt's and the
// libraries' alike (the program exports this definition, which comes before
// the C library's). Each gets its own alternate signal stack.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (!create)
        return EAGAIN;
    auto* start = new (std::nothrow) ThreadStart{routine, argument};
    if (!start)
        return create(thread, attributes, routine, argument);
    const int result = create(thread, attributes, &startWithAlternateStack, start);
    if (result != 0)
        delete start;
    return result;
}
#endif

QString defaultCrashDumpFolder()
{
    // The system's documents folder is read-only for users here.
    return TLV_Common::CApplicationEnvironment::userDocuments() + QStringLiteral("Log") + QDir::separator();
}

void installCriticalErrorFilter(const QString& dumpFolder)
{
#if defined(VELTRANO_SANITIZED_BUILD)
    Q_UNUSED(dumpFolder);
#else
    const QByteArray folder = QDir::cleanPath(dumpFolder).toLocal8Bit() + '/';
    if (size_t(folder.size()) >= sizeof g_Folder)
        return;
    std::memcpy(g_Folder, folder.constData(), size_t(folder.size()) + 1);
    g_UtcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();

    g_TextIntro = local8Bit(
        QCoreApplication::translate("CriticalMessages", "A critical error occurred. Veltrano will be terminated. \n"));
    const QString dumpText =
        QCoreApplication::translate("CriticalMessages", "A crash dump file has been written to: \n   %1.\n");
    const int placeholder = dumpText.indexOf(QLatin1String("%1"));
    g_TextDumpBefore = local8Bit(dumpText.left(placeholder));
    g_TextDumpAfter = local8Bit(placeholder >= 0 ? dumpText.mid(placeholder + 2) : QString());
    g_TextSupport = local8Bit(QCoreApplication::translate(
        "CriticalMessages", "If you want to support the Veltrano development, send this file to the TELVOR support."));

    // The first backtrace loads the unwinder, which allocates: not in the handler.
    void* frames[4];
    ::backtrace(frames, 4);

    stack_t stack{};
    stack.ss_sp = g_AlternateStack;
    stack.ss_size = sizeof g_AlternateStack;
    ::sigaltstack(&stack, nullptr);
    // No SA_RESETHAND: a second thread's crash must reach the handler and
    // wait there. A fault inside the handler still ends the process, since
    // the signal being handled stays blocked in its thread.
    struct sigaction action{};
    action.sa_sigaction = &criticalSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : g_Signals)
        ::sigaction(signalNumber, &action, nullptr);
    std::set_terminate(&criticalTerminateHandler);
#endif
}
