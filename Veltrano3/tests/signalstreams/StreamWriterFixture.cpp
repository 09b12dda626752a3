/*
 * Connects a controller to the simulator, makes stream writers on it and supplies both their input
 * and the results to expect. A test describes a block with packet(), takes its bytes from
 * generated() or fromWire(), hands both to a writer from makeWriter() and compares the file with
 * littleEndianFields() or with csvHeader() and pythonRows(). The table in writerClasses() is
 * shared: makeWriter() finds the class in it, and streamTypes() takes its keys, from which SetUp()
 * makes the simulator's channels. SetUp() has to come before makeWriter(), which needs the
 * controller's handle.
 */
#include "signalstreams/StreamWriterFixture.h"
#include "support/CapturedDebugOutput.h"

#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "Veltrano3/signalstreams/TssActuatorPemgStreamWriter.h"
#include "Veltrano3/signalstreams/TssActuatorPositionStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital32BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianLineStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianSampleStreamWriter.h"
#include "Veltrano3/signalstreams/TssPyrometerTempStreamWriter.h"
#include "Veltrano3/signalstreams/TssQmdPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSmPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssTextStreamWriter.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

namespace StreamWriterTests {

TLV_CAL::CTssPacketInfo packet(int block, quint64 start, quint64 end, int samplesPerSecond, int totalBlockCount,
                               int integerTimeStamps)
{
    // The description names channel "X" whichever writer receives it; the files are named after
    // the channel given to the writer itself.
    return TLV_CAL::CTssPacketInfo(1, "X", "", block, totalBlockCount, 0, integerTimeStamps, start, end, 0.0, 0.0,
                                   samplesPerSecond);
}

QByteArray generated(const QString& type, int firstSample, int count, quint64 ticksPerSample, quint64 startTick)
{
    const std::vector<uint8_t> bytes =
        QorSim::CSignalStreamState::makePayload(type.toStdString(), firstSample, count, ticksPerSample, startTick);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Swaps the two bytes of every 16-bit word and leaves the order of the words alone: the float 1.0,
// 3F 80 00 00 on the wire, becomes 80 3F 00 00. Doing it twice restores the input, which
// littleEndianFields relies on.
QByteArray fromWire(const std::vector<uint8_t>& wire)
{
    QByteArray bytes(reinterpret_cast<const char*>(wire.data()), int(wire.size()));
    // The condition stops before a lone last byte, which stays as it is.
    for (int index = 0; index + 1 < bytes.size(); index += 2)
    {
        const char first = bytes[index];
        bytes[index] = bytes[index + 1];
        bytes[index + 1] = first;
    }
    return bytes;
}

// Swaps the payload back to wire order and then reverses each group of four bytes: 80 3F 00 00
// becomes 3F 80 00 00 and then 00 00 80 3F, which is 1.0 in little-endian order. bytesPerSample
// must be a multiple of 4 and not 0.
QByteArray littleEndianFields(const QByteArray& payload, int bytesPerSample)
{
    const QByteArray wire = fromWire(std::vector<uint8_t>(payload.begin(), payload.begin() + (payload.size() & ~1)));
    // Integer division cuts off an incomplete sample: 44 bytes at 12 a sample leave 36.
    const int used = wire.size() / bytesPerSample * bytesPerSample;
    QByteArray records;
    for (int field = 0; field < used; field += 4)
        for (int byte = 3; byte >= 0; --byte)
            records += wire[field + byte];
    return records;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one, so a test that must tell
    // them apart also needs filesIn().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint64 little64(const QByteArray& bytes, int offset)
{
    // A file too short for the field gives all ones, so the comparison fails and nothing is read
    // past the end.
    return bytes.size() >= offset + 8 ? qFromLittleEndian<quint64>(bytes.constData() + offset) : ~0ULL;
}

QStringList filesIn(const QString& folder)
{
    // Folders are listed as well, so a stray folder is noticed as much as a stray file.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList writerMessages()
{
    static const QRegularExpression writerMessage("^(Error - |Fatal error - |The TSS channel )");
    return CapturedDebugOutput::lines().filter(writerMessage);
}

QByteArray pythonRows(const QString& type, int samplesPerSecond, quint64 start, const QByteArray& payload)
{
    QProcess python;
    // The system's interpreter: starting one through a version manager's shim
    // takes seconds.
    const QString interpreter = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The script is found through VELTRANO_SOURCE_DIR, which must be set in the environment of the
    // test run.
    python.start(interpreter, {qEnvironmentVariable("VELTRANO_SOURCE_DIR")
                                 + "/Veltrano3/tests/signalstreams/CsvRowsReference.py",
                             type, QString::number(samplesPerSecond), QString::number(start)});
    if (!python.waitForStarted(60000)) {
        ADD_FAILURE() << "python3 did not start";
        // ADD_FAILURE does not end the test, so the caller goes on with an empty text and will
        // report a mismatch too.
        return {};
    }
    python.write(payload);
    // Closing the channel gives the script the end of its input; a reader waiting for that would
    // otherwise hang until the timeout below.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        ADD_FAILURE() << "the Python reference failed: " << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

namespace {

// An entry added here also becomes a channel in SetUp and is run by the tests that loop over
// streamTypes(), so it needs a column header in csvHeader() too.
const QMap<QString, const QMetaObject*>& writerClasses()
{
    static const QMap<QString, const QMetaObject*> classes{
        {"mmCartesianSample", &CTssMmCartesianSampleStreamWriter::staticMetaObject},
        {"mmCartesianLine", &CTssMmCartesianLineStreamWriter::staticMetaObject},
        {"pyrometerVoltage", &CTssPyrometerTempStreamWriter::staticMetaObject},
        {"degMmActuatorSample", &CTssActuatorPemgStreamWriter::staticMetaObject},
        {"degActuatorSample", &CTssActuatorPositionStreamWriter::staticMetaObject},
        {"digital16bit", &CTssDigital16BitStreamWriter::staticMetaObject},
        {"digital32bit", &CTssDigital32BitStreamWriter::staticMetaObject},
        {"smPayload", &CTssSmPayloadStreamWriter::staticMetaObject},
        {"qmdPayload", &CTssQmdPayloadStreamWriter::staticMetaObject},
        {"text", &CTssTextStreamWriter::staticMetaObject},
    };
    return classes;
}

} // namespace

QByteArray csvHeader(const QString& type)
{
    // Shared by the first seven types; the two payload types and text begin with columns of their
    // own. A type without an entry gets an empty header.
    const QByteArray time = "Timestamp (days:hours:minutes:seconds:milliseconds);";
    static const QMap<QString, QByteArray> headers{
        {"mmCartesianSample", time + " X; Y; Z;\n"},
        {"mmCartesianLine", time + " X; Y; Z;\n"},
        {"pyrometerVoltage", time + " Voltage (V);\n"},
        {"degMmActuatorSample", time + " PEM0; PEM1; PEM2; PEM3; Z;\n"},
        {"degActuatorSample", time + " X (Degree); Y (Degree); Z (mm);\n"},
        {"digital16bit", time + " Value\n"},
        {"digital32bit", time + " Value\n"},
        {"smPayload", "Timestamp; Value\n"},
        {"qmdPayload", "Timestamp_32GHz; Timestamp_125MHz; X; Y; NormalizedLocalMax; WedgePos; SNR; RawLocalMax; "
                       "RawValue\n"},
        {"text", "Timestamp; Text\n"}};
    return headers.value(type);
}

const QStringList& streamTypes()
{
    // A QMap returns its keys sorted, so the order is fixed. The list is static because the
    // function returns a reference to it.
    static const QStringList types = writerClasses().keys();
    return types;
}

void CStreamWriterTest::SetUp()
{
    CTssTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    // Each opened stream sends one small block, which no test hands on.
    QorSim::CSignalStreamSettings settings;
    settings.samplesPerSecond = 1000;
    settings.samplesPerBlock = 1;
    settings.blocksPerStream = 1;
    // Set before connecting, so that the settings already hold when the first stream is opened.
    sim.commands.data->signalStreams()->setSettings(settings);
    std::vector<QorSim::CSimChannel> channels{{"X", "digital16bit", {}},
                                              {"CommandedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}}};
    for (const QString& type : streamTypes())
        channels.push_back({type.toStdString(), type.toStdString(), {}});
    ASSERT_TRUE(connectWith(channels));
}

HController CStreamWriterTest::handle() const
{
    return controller->getControllerHandle();
}

std::unique_ptr<CTssGenericStreamWriter> CStreamWriterTest::makeWriter(const QString& channel, const QString& type,
                                                                       int format, qint64 maxFileSize,
                                                                       const QString& path)
{
    // An unknown type gives a null pointer here, which is reported by name and not followed.
    const QMetaObject* writerClass = writerClasses().value(type);
    if (!writerClass) {
        ADD_FAILURE() << "no writer for " << type.toStdString();
        return nullptr;
    }
    // newInstance compares the argument types by name with the invokable constructors, so these
    // must be spelled as the constructor declares them. If none fits it returns null, which the
    // cast below passes on.
    QObject* object = writerClass->newInstance(Q_ARG(HController, handle()),
                                               Q_ARG(QString, channel), Q_ARG(QString, type),
                                               Q_ARG(qint64, maxFileSize));
    auto* writer = qobject_cast<CTssGenericStreamWriter*>(object);
    if (!writer) {
        ADD_FAILURE() << "the meta-object made no writer for " << type.toStdString();
        // The object is either null, where delete does nothing, or of a class that is no stream
        // writer and has no other owner.
        delete object;
        return nullptr;
    }
    writer->m_fileFormat = format;
    // Has to come before requestData(), after which the writer refuses a new path. An empty
    // argument means the fixture's own folder.
    writer->setDataPath(path.isEmpty() ? folder.path() : path);
    writer->requestData();
    // The caller becomes the owner, and destroying the writer closes its file and cancels its
    // stream.
    return std::unique_ptr<CTssGenericStreamWriter>(writer);
}

} // namespace StreamWriterTests
