#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>
#include <initializer_list>
#include <vector>

// Builders for raw-lines word streams and a runner for the peer tools.
namespace RawLinesTestWords {

using Words = std::vector<unsigned short>;

// The raw-lines node the table and model tests edit, and the command words they write.
inline const char* const kData = "usr.job.Lines..data";
constexpr unsigned short kMove = 0x7426, kLine = 0x7427, kDot = 0x742A, kPen = 0x240A;
// Selects pen 1.
inline const Words pen1{kPen, 1};

inline void appendFloat(Words& words, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    words.push_back(static_cast<unsigned short>(bits >> 16));
    words.push_back(static_cast<unsigned short>(bits & 0xFFFF));
}

// A command word followed by its coordinates.
inline void appendCommand(Words& words, unsigned short command, std::initializer_list<float> coordinates)
{
    words.push_back(command);
    for (float c : coordinates)
        appendFloat(words, c);
}

inline Words join(std::initializer_list<Words> parts)
{
    Words all;
    for (const Words& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline QByteArray hostBytes(const Words& words)
{
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(words.size() * 2));
}

// Big-endian words, as a controller node holds them.
inline QByteArray controllerBytes(const Words& words)
{
    QByteArray bytes;
    for (unsigned short w : words) {
        bytes.append(char(w >> 8));
        bytes.append(char(w & 0xFF));
    }
    return bytes;
}

inline Words wordsOf(const QByteArray& hostOrder)
{
    Words words(size_t(hostOrder.size() / 2));
    if (!words.empty())
        std::memcpy(words.data(), hostOrder.constData(), words.size() * 2);
    return words;
}

struct ToolResult
{
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

inline ToolResult runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    process.closeWriteChannel();
    result.finished = process.waitForFinished(60000);
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

} // namespace RawLinesTestWords
