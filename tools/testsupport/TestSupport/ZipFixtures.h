#pragma once
// ZIP archives for tests, made by the real tools: Info-ZIP's zip and unzip,
// and Python's zipfile module (which also damages them on request).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace TestSupport {

struct ProcessOutcome
{
    bool ran = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline ProcessOutcome runTool(const QString& program, const QStringList& arguments,
                              const QString& workingFolder = QString(), const QByteArray& input = QByteArray())
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ProcessOutcome outcome;
    if (!process.waitForStarted(30000))
        return outcome;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000))
        return outcome;
    outcome.ran = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.output = process.readAllStandardOutput();
    outcome.errors = process.readAllStandardError();
    return outcome;
}

// One entry of an archive that Python writes.
struct ZipEntry
{
    QByteArray name;
    QByteArray content;
    bool deflated = true;
};

// What Python does to the archive after writing it.
enum class ZipDamage
{
    None,
    // One content byte of the named (stored) entry flipped: its checksum fails.
    FlippedByte,
    // The named (stored) entry's compressed size halved in both headers: its
    // content ends early.
    CutShort
};

// Writes the entries in this order with Python's zipfile; the damage, if
// any, hits the entry named 'damaged'. False when Python failed.
inline bool writePythonZip(const QString& path, const std::vector<ZipEntry>& entries,
                           ZipDamage damage = ZipDamage::None, const QByteArray& damaged = QByteArray())
{
    // The entries go through standard input as hex, one "name content flag" line each.
    QByteArray input;
    for (const ZipEntry& entry : entries)
        input += entry.name.toHex() + ' ' + entry.content.toHex() + ' ' + (entry.deflated ? "1" : "0") + '\n';
    const char* script = R"PY(
import struct, sys, zipfile
path, damage, damaged = sys.argv[1], sys.argv[2], bytes.fromhex(sys.argv[3]).decode("utf-8")
with zipfile.ZipFile(path, "w") as archive:
    for line in sys.stdin.read().split("\n"):
        if not line:
            continue
        name, content, deflated = line.split(" ")
        info = zipfile.ZipInfo(bytes.fromhex(name).decode("utf-8"), (2024, 3, 5, 14, 7, 0))
        info.compress_type = zipfile.ZIP_DEFLATED if deflated == "1" else zipfile.ZIP_STORED
        archive.writestr(info, bytes.fromhex(content))
if damage != "none":
    with zipfile.ZipFile(path) as archive:
        info = archive.getinfo(damaged)
        central = archive.start_dir
    data = bytearray(open(path, "rb").read())
    offset = info.header_offset
    name_length, extra_length = struct.unpack_from("<HH", data, offset + 26)
    start = offset + 30 + name_length + extra_length
    if damage == "flip":
        data[start] ^= 0xFF
    else:
        size = info.compress_size // 2
        struct.pack_into("<I", data, offset + 18, size)
        at = data.find(b"PK\x01\x02", central)
        while at >= 0:
            length = struct.unpack_from("<H", data, at + 28)[0]
            if bytes(data[at + 46:at + 46 + length]).decode("utf-8") == damaged:
                struct.pack_into("<I", data, at + 20, size)
            at = data.find(b"PK\x01\x02", at + 46)
    open(path, "wb").write(bytes(data))
)PY";
    const char* mode = damage == ZipDamage::FlippedByte ? "flip" : damage == ZipDamage::CutShort ? "cut" : "none";
    const ProcessOutcome outcome =
        runTool(QStringLiteral("python3"),
                {QStringLiteral("-c"), QString::fromLatin1(script), path, QString::fromLatin1(mode),
                 QString::fromLatin1(damaged.toHex().isEmpty() ? QByteArray("00") : damaged.toHex())},
                QString(), input);
    return outcome.ran && outcome.exitCode == 0;
}

// Writes the files into 'folder' (names may hold a folder part) and packs
// them with Info-ZIP's zip, in this order, with the given options ("-0"
// stores). False when zip failed.
inline bool writeInfoZip(const QString& path, const QString& folder,
                         const std::vector<std::pair<QString, QByteArray>>& files,
                         const QStringList& options = QStringList())
{
    QStringList arguments = options;
    arguments << QStringLiteral("-q") << QStringLiteral("-X") << path;
    for (const auto& file : files) {
        const QString local = QDir(folder).filePath(file.first);
        QDir().mkpath(QFileInfo(local).absolutePath());
        QFile out(local);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size())
            return false;
        arguments << file.first;
    }
    const ProcessOutcome outcome = runTool(QStringLiteral("zip"), arguments, folder);
    return outcome.ran && outcome.exitCode == 0;
}

// An entry's content as "unzip -p" gives it.
inline QByteArray unzipContent(const QString& archive, const QString& entry)
{
    return runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry}).output;
}

// Whether "unzip -t" finds the archive intact.
inline bool unzipTestPasses(const QString& archive)
{
    const ProcessOutcome outcome = runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive});
    return outcome.ran && outcome.exitCode == 0;
}

} // namespace TestSupport
