/*
 * Scans a sysfs tree once, at construction, and keeps one record per graphics adapter; the
 * index-based queries then answer from that list without going back to the file system. An
 * adapter's type is not stored but worked out from its description on request, so the text
 * composed in readDrmAdapters() and the prefixes in typeOfDescription() must stay in step. An
 * index outside the list gives an empty string, 0 or GPU_UNKNOWN, which lets the -1 of a failed
 * firstOfType() search be passed straight to deviceDescription().
 */
#include "TLV_Common/graphics3d/GpuInfo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The first line of a small sysfs file, trimmed; empty when unreadable.
QString readValue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

QString vendorName(unsigned int vendor)
{
    switch (vendor) {
    case 0x10de: return QStringLiteral("NVIDIA");
    case 0x1002: return QStringLiteral("AMD");
    case 0x8086: return QStringLiteral("Intel");
    case 0x15ad: return QStringLiteral("VMware");
    default: return QString();
    }
}

QString hex(unsigned int value)
{
    // Pads to at least four digits, so 0x2d becomes "0x002d"; a wider value keeps all its digits.
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

CGpuInfo::CGpuInfo()
    : CGpuInfo(QStringLiteral("/sys"))
{
}

CGpuInfo::CGpuInfo(const QString& sysfsRoot)
{
    readDrmAdapters(sysfsRoot);
}

void CGpuInfo::readDrmAdapters(const QString& sysfsRoot)
{
    // card<N> only: connector entries ("card0-HDMI-A-1") are outputs, not adapters.
    const QRegularExpression cardName(QStringLiteral("^card(\\d+)$"));
    QDir drm(sysfsRoot + QStringLiteral("/class/drm"));
    // The number goes first in the pair so that the sort is numeric: card2 comes before card10,
    // which sorting by name would reverse.
    QList<QPair<int, QString>> cards;
    for (const QString& entry : drm.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QRegularExpressionMatch match = cardName.match(entry);
        if (match.hasMatch())
            cards.append({match.captured(1).toInt(), entry});
    }
    std::sort(cards.begin(), cards.end());
    for (const auto& card : cards) {
        const QString device = drm.filePath(card.second) + QStringLiteral("/device/");
        bool vendorOk = false;
        bool deviceOk = false;
        // Base 16 accepts the "0x" prefix of the sysfs text; an empty string from an unreadable
        // file clears the flag.
        const unsigned int vendor = readValue(device + QStringLiteral("vendor")).toUInt(&vendorOk, 16);
        const unsigned int id = readValue(device + QStringLiteral("device")).toUInt(&deviceOk, 16);
        // A card without both ids gets no record, so a list index is not a card number: if card0
        // is skipped, card1 has index 0.
        if (!vendorOk || !deviceOk)
            continue;
        Adapter adapter;
        const QString name = vendorName(vendor);
        adapter.description = name.isEmpty() ? QStringLiteral("Unknown %1 %2").arg(hex(vendor), hex(id))
                                             : QStringLiteral("%1 %2").arg(name, hex(id));
        // Read as decimal; a missing file yields an empty string, which converts to 0.
        adapter.dedicatedVideoMemory = readValue(device + QStringLiteral("mem_info_vram_total")).toULongLong();
        m_adapters.append(adapter);
    }
}

QString CGpuInfo::deviceDescription(int i) const
{
    return inRange(i) ? m_adapters.at(i).description : QString();
}

quint64 CGpuInfo::dedicatedVideoMemory(int i) const
{
    return inRange(i) ? m_adapters.at(i).dedicatedVideoMemory : 0;
}

quint64 CGpuInfo::systemVideoMemory(int i) const
{
    return inRange(i) ? m_adapters.at(i).dedicatedSystemMemory : 0;
}

quint64 CGpuInfo::sharedSystemMemory(int i) const
{
    return inRange(i) ? m_adapters.at(i).sharedSystemMemory : 0;
}

CGpuInfo::GPU_TYPE CGpuInfo::typeOfDescription(const QString& description)
{
    const QString upper = description.toUpper();
    struct Rule
    {
        const char* prefix;
        GPU_TYPE type;
    };
    // Compared with upper-cased text, so a new prefix must be in capitals; the first match wins.
    static const Rule rules[] = {{"AMD", GPU_DISCRETE},     {"ATI", GPU_DISCRETE},  {"NVIDIA", GPU_DISCRETE},
                                 {"INTEL", GPU_INTEGRATED}, {"MESA", GPU_SOFTWARE}, {"VMWARE", GPU_SOFTWARE}};
    for (const Rule& rule : rules) {
        if (upper.startsWith(QLatin1String(rule.prefix)))
            return rule.type;
    }
    return GPU_UNKNOWN;
}

CGpuInfo::GPU_TYPE CGpuInfo::deviceType(int i) const
{
    return typeOfDescription(deviceDescription(i));
}

int CGpuInfo::firstOfType(GPU_TYPE type) const
{
    for (int i = 0; i < m_adapters.size(); ++i) {
        if (deviceType(i) == type)
            return i;
    }
    return -1;
}

bool CGpuInfo::hasDiscreteGPU() const
{
    return firstOfType(GPU_DISCRETE) >= 0;
}

bool CGpuInfo::hasIntegratedGPU() const
{
    return firstOfType(GPU_INTEGRATED) >= 0;
}

QString CGpuInfo::getFirstAvailableGpuDeviceDescription(GPU_TYPE type) const
{
    return deviceDescription(firstOfType(type));
}

// The given name must begin with the whole stored description, not the reverse: for "Unknown
// 0x1234 0x5678", the same text with a suffix matches, but "Unknown" alone gives -1.
int CGpuInfo::getIndexOfGPU(QString name) const
{
    for (int i = 0; i < m_adapters.size(); ++i) {
        if (name.startsWith(m_adapters.at(i).description, Qt::CaseSensitive))
            return i;
    }
    return -1;
}
