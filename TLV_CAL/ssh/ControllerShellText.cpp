/*
 * Turns text printed by a controller's shell tools into values, and checks or rewrites text before
 * it goes back into files and command lines. The functions keep no state between calls and run no
 * commands, so the caller passes output in and gets strings, numbers or optionals back. Unreadable
 * input gives a fallback value, an empty optional or a fault rather than an exception. Host names
 * pass through one ordered chain of rules, and network settings are compared as 32-bit numbers.
 */
#include "TLV_CAL/ssh/ControllerShellText.h"

#include <QDebug>

#include <algorithm>

namespace TLV_CAL {

namespace {

const QString JOB_SUFFIX = QStringLiteral(".jobx");

} // namespace

QString networkInterfaceName(unsigned int index)
{
    if (index <= 4)
        return QStringLiteral("eth%1").arg(index);
    return QStringLiteral("unknown");
}

std::array<int, 4> parseDottedAddress(const QString& text)
{
    // Empty parts are kept so that "10..0.1" still counts as four and reads as 10, 0, 0, 1.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 4)
        return {0, 0, 0, 0};
    std::array<int, 4> values{};
    for (int i = 0; i < 4; ++i)
        values[static_cast<size_t>(i)] = parts[i].toInt(nullptr, 10);
    return values;
}

std::optional<NetworkInterfaceInfo> parseInterfaceInfo(const QString& interfaceOutput, const QString& routeOutput)
{
    QString inetLine;
    bool found = false;
    for (const QString& line : interfaceOutput.split(QLatin1Char('\n'))) {
        // ifconfig indents this line, so the prefix matches only after trimming. The first match
        // wins, and later interfaces in the output are ignored.
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("inet addr:"))) {
            inetLine = trimmed;
            found = true;
            break;
        }
    }
    if (!found)
        return std::nullopt;

    NetworkInterfaceInfo info;
    for (QString part : inetLine.split(QLatin1Char(' '))) {
        qDebug().noquote() << part;
        if (part.startsWith(QLatin1String("addr:")))
            info.address = part.remove(QStringLiteral("addr:"));
        else if (part.startsWith(QLatin1String("Mask:")))
            info.netmask = part.remove(QStringLiteral("Mask:"));
    }
    if (!routeOutput.isEmpty()) {
        const QStringList fields = routeOutput.split(QLatin1Char('\n')).first().split(QLatin1Char(' '));
        if (fields.size() > 3)
            info.gateway = fields[2];
    }
    return info;
}

bool isRescueHostName(const QString& hostnameOutput)
{
    return hostnameOutput.trimmed().endsWith(QLatin1String("_rescue"), Qt::CaseSensitive);
}

bool isValidHostName(const QString& name)
{
    return hostNameFault(name) == HostNameFault::None;
}

QChar firstBadHostNameCharacter(const QString& name)
{
    for (const QChar c : name) {
        // Compared with ASCII ranges, since QChar's own letter test would also accept accented
        // letters.
        const ushort code = c.unicode();
        const bool allowed = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')
                             || (code >= '0' && code <= '9') || code == '-' || code == '.';
        if (!allowed)
            return c;
    }
    return QChar();
}

HostNameFault hostNameFault(const QString& name)
{
    // RFC 1123: labels of letters, digits and inner hyphens, joined by single
    // dots. A leading hyphen would also read as an option to the commands
    // that take the name; "." and ".." are no names at all.
    if (name.isEmpty())
        return HostNameFault::Empty;
    if (name.size() > 63)
        return HostNameFault::TooLong;
    if (!firstBadHostNameCharacter(name).isNull())
        return HostNameFault::BadCharacter;
    // The split keeps empty parts, so "a..b" gives "a", "" and "b". All labels are tested for
    // emptiness before any for hyphens: "-a..b" reports EmptyPart.
    const QStringList labels = name.split(QLatin1Char('.'));
    for (const QString& label : labels)
        if (label.isEmpty())
            return HostNameFault::EmptyPart;
    for (const QString& label : labels)
        if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return HostNameFault::HyphenAtEdge;
    return HostNameFault::None;
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return false;
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar character) { return character.category() == QChar::Other_Control; });
}

QStringList parseAutoloadJobList(const QString& output, QStringList* refused)
{
    QStringList names;
    // Skipping empty parts keeps the newline that ends the output from being reported as a refused
    // name.
    for (const QString& name : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (isPlainFileName(name))
            names.append(name);
        else if (refused)
            refused->append(name);
    }
    return names;
}

QString autoSelectJobFromFile(const QString& content)
{
    // Trimming drops the file's line end, which would otherwise land before the suffix: "weld1\n"
    // gives "weld1.jobx".
    return content.trimmed() + JOB_SUFFIX;
}

QString autoSelectEntry(const QString& jobFileName)
{
    return QString(jobFileName).remove(JOB_SUFFIX, Qt::CaseSensitive);
}

QString productionNumberFromHex(const QString& hexDigits)
{
    bool valid = false;
    hexDigits.mid(0, 2).toUInt(&valid, 16);
    if (!valid)
        return QStringLiteral("0");
    // A byte that is missing or no hex number counts as 0.
    const auto byteAt = [&hexDigits](int index) {
        bool ok = false;
        const uint value = hexDigits.mid(2 * index, 2).toUInt(&ok, 16);
        return ok ? value : 0u;
    };
    // Byte 5 is the most significant: "000000010200" has bytes 3 to 5 of 01, 02 and 00, giving 0 *
    // 65536 + 2 * 256 + 1 = 513.
    const quint32 number = byteAt(5) * 65536u + byteAt(4) * 256u + byteAt(3);
    return QString::number(number, 10);
}

QString insideSingleQuotes(const QString& text)
{
    // "it's" becomes "it'\''s"; the caller supplies the outer quotes.
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''"));
}

namespace {

// The address as one number; nothing unless it is four numbers of 0 to 255.
std::optional<quint32> dottedNumber(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    quint32 number = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok);
        if (!ok || value > 255 || part.isEmpty())
            return std::nullopt;
        number = number << 8 | value;
    }
    return number;
}

} // namespace

QString networkSettingsProblem(const QString& address, const QString& netmask, const QString& gateway)
{
    const std::optional<quint32> host = dottedNumber(address);
    if (!host)
        return QStringLiteral("The IP address %1 is not four numbers of 0 to 255.").arg(address);
    const std::optional<quint32> mask = dottedNumber(netmask);
    if (!mask)
        return QStringLiteral("The netmask %1 is not four numbers of 0 to 255.").arg(netmask);
    // Contiguous: the inverted mask plus one is a power of two.
    const quint32 hostBits = ~*mask;
    if (*mask == 0 || (hostBits & (hostBits + 1)) != 0)
        return QStringLiteral("The netmask %1 is not contiguous: its ones must come first, as in 255.255.255.0.")
            .arg(netmask);
    const auto isHostOfNetwork = [&](quint32 number) {
        // A /31 or /32 network has no network or broadcast address of its own.
        if (hostBits <= 1)
            return true;
        return (number & hostBits) != 0 && (number & hostBits) != hostBits;
    };
    // First numbers 0, 127 and 224 upwards are "this network", loopback, and multicast or reserved
    // ranges.
    const quint32 first = *host >> 24;
    if (first == 0 || first == 127 || first >= 224 || !isHostOfNetwork(*host))
        return QStringLiteral("The IP address %1 is not a host address of its network (netmask %2).")
            .arg(address, netmask);
    if (gateway.trimmed().isEmpty())
        return QString();
    const std::optional<quint32> router = dottedNumber(gateway);
    if (!router)
        return QStringLiteral("The gateway %1 is not four numbers of 0 to 255.").arg(gateway);
    if (*router == 0)
        return QString();
    if ((*router & *mask) != (*host & *mask) || !isHostOfNetwork(*router) || *router == *host)
        return QStringLiteral("The gateway %1 is not another host of the network of %2 with netmask %3.")
            .arg(gateway, address, netmask);
    return QString();
}

} // namespace TLV_CAL
