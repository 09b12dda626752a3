// What the controller's shell prints comes from the device: every reader of
// that text takes any bytes, and what it gives back stays within its form.
#include "FuzzCheck.h"

#include "TLV_CAL/ssh/ControllerShellText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace TLV_CAL;

namespace {

// The readers trace what they split through qDebug.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)prepared;
    // Two outputs at once for the interface reader: split at the first NUL.
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const int split = bytes.indexOf('\0');
    const QString first = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString second = split < 0 ? QString() : QString::fromUtf8(bytes.mid(split + 1));
    const QString whole = QString::fromUtf8(bytes);

    parseDottedAddress(whole);
    parseInterfaceInfo(first, second);
    isRescueHostName(whole);
    if (isValidHostName(whole))
        FUZZ_CHECK(whole.size() >= 1 && whole.size() <= 63);
    for (const QString& job : parseAutoloadJobList(whole))
        FUZZ_CHECK(!job.contains(QLatin1Char('\n')));
    autoSelectJobFromFile(whole);
    autoSelectEntry(whole);
    const QString number = productionNumberFromHex(whole);
    for (const QChar c : number)
        FUZZ_CHECK(c.isDigit());
    // Quoted, the text cannot end the quote: every "'" is escaped.
    const QString quoted = insideSingleQuotes(whole);
    FUZZ_CHECK(quoted.count(QLatin1Char('\'')) == 3 * whole.count(QLatin1Char('\'')));
    return 0;
}
