#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace TLV_CAL {

// What the controller's shell tools print, as the maintenance pages read it,
// and the words they put into its command lines. Pure text work: no session.

// The IPv4 settings of one network interface, each part absent until found.
struct NetworkInterfaceInfo
{
    std::optional<QString> address;
    std::optional<QString> netmask;
    // The third field of the routing table's first line, whatever that line is.
    std::optional<QString> gateway;
};

// 0 to 4 give "eth0" to "eth4", anything else "unknown".
TLV_CAL_EXPORT QString networkInterfaceName(unsigned int index);

// The four numbers of a dotted address, most significant first; 0, 0, 0, 0
// unless the text has exactly four parts (a part that is no number gives 0).
TLV_CAL_EXPORT std::array<int, 4> parseDottedAddress(const QString& text);

// Reads ifconfig's "inet addr:... Bcast:... Mask:..." line and the first line
// of "ip route list"; empty when the interface output has no "inet addr:" line.
TLV_CAL_EXPORT std::optional<NetworkInterfaceInfo> parseInterfaceInfo(const QString& interfaceOutput,
                                                                      const QString& routeOutput);

// The rescue system's host name ends with "_rescue".
TLV_CAL_EXPORT bool isRescueHostName(const QString& hostnameOutput);

// A host name the page writes (RFC 1123): at most 63 characters, labels of
// letters, digits and inner hyphens joined by single dots. Blanks around it
// are the caller's to trim.
TLV_CAL_EXPORT bool isValidHostName(const QString& name);

// The first rule of isValidHostName that the name breaks, so that the user
// reads the one that matters.
enum class HostNameFault {
    None,
    Empty,
    TooLong,
    // A character other than a letter a-z or A-Z, a digit, a hyphen or a dot.
    BadCharacter,
    // A dot at the start or end, or two dots in a row.
    EmptyPart,
    // A part starts or ends with a hyphen.
    HyphenAtEdge
};
TLV_CAL_EXPORT HostNameFault hostNameFault(const QString& name);
// The first character that is no letter, digit, hyphen or dot; a null
// character when there is none.
TLV_CAL_EXPORT QChar firstBadHostNameCharacter(const QString& name);

// Whether a name a controller gives for a file in one of its folders is a
// plain file name there: not empty, not "." or "..", without "/" and without
// control characters, so that it cannot name a file elsewhere.
TLV_CAL_EXPORT bool isPlainFileName(const QString& name);

// The job file names that "ls *.jobx" printed, one a line; a name that is not
// a plain file name is left out and goes to 'refused' when it is given.
TLV_CAL_EXPORT QStringList parseAutoloadJobList(const QString& output, QStringList* refused = nullptr);

// The auto-select file holds the job's name without ".jobx"; a missing file
// (no output) gives ".jobx".
TLV_CAL_EXPORT QString autoSelectJobFromFile(const QString& content);
// What the auto-select file gets for a job file: its name without ".jobx".
TLV_CAL_EXPORT QString autoSelectEntry(const QString& jobFileName);

// The production number in bytes 3 to 5 of the flash partition, least
// significant first, from the partition's first bytes as one run of hex
// digits (two a byte); "0" unless the run starts with two hex digits.
TLV_CAL_EXPORT QString productionNumberFromHex(const QString& hexDigits);

// A text to be placed between single quotes of a shell command: every "'"
// closes the quote, adds an escaped quote and opens it again.
TLV_CAL_EXPORT QString insideSingleQuotes(const QString& text);

// Why an interface's IPv4 settings cannot be written, or empty: the netmask's
// ones must be contiguous from the top, the address must be a host of its own
// network (neither the network's nor its broadcast address), and a gateway, when
// given (not empty and not 0.0.0.0), a host of the same network.
TLV_CAL_EXPORT QString networkSettingsProblem(const QString& address, const QString& netmask,
                                              const QString& gateway = QString());

} // namespace TLV_CAL
