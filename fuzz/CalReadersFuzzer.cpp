// The common access library's readers of what a controller sends. The first
// byte picks the reader, the rest is its input:
//   0 to 3  a signal-stream payload as it arrives (big-endian words), its byte
//           order restored and decoded by the data object of one channel type
//           (cartesian samples, digital 16 bit, temperature, QMD topology); the
//           next byte's bit 0 marks the stream's last block
//   4       the host key a controller offers: a key type byte, a two-byte
//           (big-endian) key length, the key, and then the known_hosts file it
//           is checked against
#include "FuzzCheck.h"

#include "TLV_CAL/signalstreams/TssCartesianSampleData.h"
#include "TLV_CAL/signalstreams/TssDataHandler.h"
#include "TLV_CAL/signalstreams/TssDigitial16bitData.h"
#include "TLV_CAL/signalstreams/TssQmdTopologyData.h"
#include "TLV_CAL/signalstreams/TssTemperatureData.h"
#include "TLV_CAL/ssh/KnownHostsFile.h"

#include <QCoreApplication>
#include <QByteArray>

#include <libssh2.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace TLV_CAL;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The decoders are called by the data object's packet path, which needs a
// controller; they are reached here as that path reaches them.
template <class Data>
class CFedData : public Data
{
public:
    CFedData() : Data(nullptr, nullptr, QStringLiteral("channel"), 1) {}
    void feed(const QByteArray& payload, bool lastBlock)
    {
        this->resetGeometry();
        this->setInitialGeometrySize();
        this->appendFromBuffer(payload.constData(), payload.size(), lastBlock);
        FUZZ_CHECK(this->sampleCount() >= 0);
        FUZZ_CHECK(unsigned(this->sampleCount()) <= Data::MaxSamples);
    }
};

void signalStream(int kind, const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    // Made once: each holds a ring of millions of samples.
    static CFedData<CTssCartesianSampleData> cartesian;
    static CFedData<CTssDigitial16bitData> digital;
    static CFedData<CTssTemperatureData> temperature;
    static CFedData<CTssQmdTopologyData> topology;
    const bool lastBlock = data[0] & 1;
    QByteArray payload(reinterpret_cast<const char*>(data + 1), int(size - 1));
    CTssDataHandler::restoreByteOrder(payload, 4321);
    switch (kind) {
    case 0: cartesian.feed(payload, lastBlock); break;
    case 1: digital.feed(payload, lastBlock); break;
    case 2: temperature.feed(payload, lastBlock); break;
    case 3: topology.feed(payload, lastBlock); break;
    default: break;
    }
}

void hostKey(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    static LIBSSH2_SESSION* session = [] {
        libssh2_init(0);
        return libssh2_session_init();
    }();
    static const std::string file = [] {
        char pattern[] = "/tmp/CalReadersFuzzer.XXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor < 0)
            std::abort();
        close(descriptor);
        return std::string(pattern);
    }();
    const int keyType = data[0] % 8;
    const size_t keyLength = std::min(size_t(data[1]) << 8 | data[2], size - 3);
    const std::string key(reinterpret_cast<const char*>(data + 3), keyLength);
    const std::string given(reinterpret_cast<const char*>(data + 3 + keyLength), size - 3 - keyLength);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(given.data(), std::streamsize(given.size()));
    // Only a key recorded changes the file; every other verdict leaves it as
    // it was (what a damaged line does to memory shows only under a
    // sanitizer, what it does to the file shows in every build).
    const auto contents = [] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const CKnownHostsFile::Result first = CKnownHostsFile::check(session, file, "127.0.0.1", 22, key, keyType);
    if (first.verdict != CKnownHostsFile::Verdict::Recorded) {
        FUZZ_CHECK(contents() == given);
        return;
    }
    // A key just recorded is known at the next connect, which leaves the file be.
    const std::string recorded = contents();
    const CKnownHostsFile::Result again = CKnownHostsFile::check(session, file, "127.0.0.1", 22, key, keyType);
    FUZZ_CHECK(again.verdict == CKnownHostsFile::Verdict::Known);
    FUZZ_CHECK(contents() == recorded);
}

} // namespace

// Debian's libssh2 (1.10) loses a few bytes of a base64 text it decodes when
// a known_hosts line turns out malformed behind it; that is the library's, not
// the reader's, and the known_hosts store itself is freed. OpenSSL sets up
// its digests for hashed host names once, the first time one is read, and
// keeps them where the leak check does not look.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libssh2.so.1\nleak:libcrypto.so.3\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "CalReadersFuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = [] {
        qInstallMessageHandler(quiet);
        return new QCoreApplication(argc, argv);
    }();
    (void)application;
    if (size < 1)
        return 0;
    if (data[0] < 4)
        signalStream(data[0], data + 1, size - 1);
    else if (data[0] == 4)
        hostKey(data + 1, size - 1);
    return 0;
}
