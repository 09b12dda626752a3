/*
 * Reads memory figures from /proc and reports them in two ways: a timer signals the resident size
 * and its share of the RAM, and debugMemoryInfo prints a full table. Both go through
 * readProcFigures, which turns a /proc file into a table of names and byte counts. A figure that
 * could not be read counts as 0 from there on, so the calculations guard their divisions and
 * subtractions.
 */
#include "TLV_Common/diagnostics/MemoryInfo.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <sys/resource.h>

#include <cfloat>

namespace TLV_Common {

namespace {

// "Name:   1234 kB" lines of a /proc file, values in bytes ("kB" means KiB).
QHash<QByteArray, quint64> readProcFigures(const QString& path)
{
    QHash<QByteArray, quint64> figures;
    QFile file(path);
    // /proc files report size 0, so read them as a stream.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return figures;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        // Skips lines without a colon, the empty last one included, and lines with nothing before
        // it.
        if (colon <= 0)
            continue;
        // simplified() turns tabs and runs of blanks into one blank, so "VmRSS:   1234 kB" gives
        // "1234" and "kB" and is stored as 1263616.
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        if (parts.isEmpty())
            continue;
        bool ok = false;
        quint64 value = parts.first().toULongLong(&ok);
        // Text values such as the process name or state are dropped; of a line with several
        // numbers only the first is kept.
        if (!ok)
            continue;
        if (parts.size() > 1 && parts.at(1) == "kB")
            value *= 1024;
        figures.insert(line.left(colon), value);
    }
    return figures;
}

struct SystemMemory
{
    quint64 total = 0;
    quint64 available = 0;
    quint64 swapTotal = 0;
    quint64 swapFree = 0;
};

SystemMemory readSystemMemory()
{
    // A name missing from the table yields 0, as does a file that could not be opened.
    const QHash<QByteArray, quint64> info = readProcFigures(QStringLiteral("/proc/meminfo"));
    SystemMemory memory;
    memory.total = info.value("MemTotal");
    // Kernels before 3.14 have no MemAvailable; free memory is the nearest.
    memory.available = info.contains("MemAvailable") ? info.value("MemAvailable")
                                                     : info.value("MemFree");
    memory.swapTotal = info.value("SwapTotal");
    memory.swapFree = info.value("SwapFree");
    return memory;
}

// The machine's memory does not change while the program runs: read once
// instead of at every status-bar tick.
quint64 systemMemoryTotal()
{
    // If this first read fails, the 0 stays for the rest of the run and onTimer reports a share of
    // 0.
    static const quint64 total = readSystemMemory().total;
    return total;
}

QHash<QByteArray, quint64> readProcessStatus()
{
    // Read anew at each call, since these figures change all the time.
    return readProcFigures(QStringLiteral("/proc/self/status"));
}

// Every page of the process held in RAM, file-backed ones included: the
// figure the system monitor shows as the process's resident memory.
quint64 residentMemory(const QHash<QByteArray, quint64>& status)
{
    return status.value("VmRSS");
}

// The user-mode address space of the process: its address-space limit when
// one is set, else what the kernel gives a user process (47 bits on x86-64).
quint64 totalVirtual()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<quint64>(limit.rlim_cur);
    // That is 128 TiB for 64-bit programs and 3 GiB for 32-bit ones.
    return sizeof(void*) == 8 ? (Q_UINT64_C(1) << 47) : (Q_UINT64_C(3) << 30);
}

} // namespace

CMemoryInfo::CMemoryInfo(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &CMemoryInfo::onTimer);
    m_timer.setSingleShot(false);
    // A coarse timer may be off by up to 5 percent, which lets the system join wake-ups.
    m_timer.setTimerType(Qt::CoarseTimer);
    // Once a second: the status bar's figure needs no more, and an idle
    // program should wake as seldom as it can.
    m_timer.setInterval(1000);
    m_timer.start();
}

CMemoryInfo::~CMemoryInfo()
{
    m_timer.stop();
}

void CMemoryInfo::onTimer()
{
    const quint64 total = systemMemoryTotal();
    const quint64 used = residentMemory(readProcessStatus());

    // A float holds 24 significant bits, so the reported byte count is rounded above 16 MiB:
    // 16777217 becomes 16777216.
    const float usedValue = static_cast<float>(used);
    const float totalValue = static_cast<float>(total);
    // For example 512 MiB of 8 GiB gives 0.0625; an unknown total gives 0 instead of a division by
    // zero.
    const float share = totalValue > FLT_EPSILON ? usedValue / totalValue : 0.0f;
    emit memoryUsageChanged(static_cast<quint64>(usedValue), share);
}

QString CMemoryInfo::byteSizeAsString(quint64 size, int decimals)
{
    const QString units[] = {tr("byte(s)"), tr("KB"), tr("MB"), tr("GB"), tr("TB")};
    // Index of the last unit; larger sizes stay in TB, so the loop cannot run past the array.
    const int lastUnit = 4;
    float value = static_cast<float>(size);
    int unit = 0;
    // 1536 with one decimal becomes "1.5 KB". The unit is chosen before rounding, so 1048575 with
    // one decimal reads "1024.0 KB" rather than "1.0 MB".
    while (value >= 1024.0f && unit < lastUnit) {
        value *= 1.0f / 1024.0f;
        ++unit;
    }
    // The C locale keeps the decimal point a dot whatever the user's language.
    return QLocale::c().toString(static_cast<double>(value), 'f', decimals) + QLatin1Char(' ')
           + units[unit];
}

void CMemoryInfo::debugMemoryInfo()
{
    const SystemMemory system = readSystemMemory();
    const QHash<QByteArray, quint64> status = readProcessStatus();
    const QLocale locale = QLocale::system();

    // The values are unsigned, so a plain subtraction would wrap to a huge number if the available
    // figure were the larger one.
    const quint64 usedPhysical = system.total >= system.available ? system.total - system.available : 0;
    // Whole percent, rounded down: 2 GiB used of 8 GiB gives 25.
    const quint64 memoryLoad = system.total > 0 ? usedPhysical * 100 / system.total : 0;
    // The page file rows count RAM and swap together, as the Windows fields of that name do.
    const quint64 totalPageFile = system.total + system.swapTotal;
    const quint64 availPageFile = system.available + system.swapFree;
    const quint64 virtualTotal = totalVirtual();
    const quint64 virtualSize = status.value("VmSize");
    const quint64 availVirtual = virtualTotal > virtualSize ? virtualTotal - virtualSize : 0;
    const quint64 availExtendedVirtual = 0;

    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Minor faults are served without disk access, major ones need it; the row shows their sum.
    const quint64 pageFaults = static_cast<quint64>(usage.ru_minflt) + static_cast<quint64>(usage.ru_majflt);
    const quint64 peakWorkingSet = status.value("VmHWM");
    const quint64 workingSet = status.value("VmRSS");
    const quint64 pagedPool = status.value("VmPTE");
    const quint64 nonPagedPool = 0;
    const quint64 privateUsage = status.value("VmData") + status.value("VmStk");
    const quint64 peakPrivateUsage = status.value("VmPeak");

    // noquote() keeps the debug stream from putting the text in quotation marks.
    auto line = [](const QString& text) { QMessageLogger().debug().noquote() << text; };
    auto row = [](const char* label, quint64 value) {
        QMessageLogger().debug().noquote() << label << value;
    };

    line(QStringLiteral("Memory info:"));
    line(QStringLiteral("============"));
    line(QStringLiteral("   Physical memory total (RAM)    ") + locale.toString(system.total));
    line(QStringLiteral("   Physical memory currently used ") + locale.toString(usedPhysical));
    line(QStringLiteral("   Physical memory currently used by current process ")
         + locale.toString(workingSet));
    // The available address space, as the detail row "ullAvailVirtual" shows.
    line(QStringLiteral("   Virtual  memory total          ") + locale.toString(availVirtual));
    line(QStringLiteral("   Virtual  memory currently used by current process ")
         + locale.toString(privateUsage));
    line(QString());
    // The labels are field names of the Windows memory structures, filled here with Linux figures.
    // Unlike the summary above, these rows print plain digits without the locale's grouping.
    row("memInfo.dwMemoryLoad           ", memoryLoad);
    row("memInfo.ullTotalPhys           ", system.total);
    row("memInfo.ullAvailPhys           ", system.available);
    row("memInfo.ullTotalPageFile       ", totalPageFile);
    row("memInfo.ullAvailPageFile       ", availPageFile);
    row("memInfo.ullTotalVirtual        ", virtualTotal);
    row("memInfo.ullAvailVirtual        ", availVirtual);
    row("memInfo.ullAvailExtendedVirtual", availExtendedVirtual);
    line(QString());
    row("pmc.PageFaultCount             ", pageFaults);
    row("pmc.PeakWorkingSetSize         ", peakWorkingSet);
    row("pmc.WorkingSetSize             ", workingSet);
    row("pmc.QuotaPeakPagedPoolUsage    ", pagedPool);
    row("pmc.QuotaPagedPoolUsage        ", pagedPool);
    row("pmc.QuotaPeakNonPagedPoolUsage ", nonPagedPool);
    row("pmc.QuotaNonPagedPoolUsage     ", nonPagedPool);
    row("pmc.PagefileUsage              ", privateUsage);
    row("pmc.PeakPagefileUsage          ", peakPrivateUsage);
    row("pmc.PrivateUsage               ", privateUsage);
    line(QString());
}

} // namespace TLV_Common
