// A message database (.ts file) lies in a folder a user or an installer may
// change: any bytes are read or refused, and every entry read answers its
// lookups.
#include "FuzzCheck.h"

#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageDatabaseEntry.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString fileName()
{
    return QStringLiteral("/tmp/veltrano-fuzz-%1.ts").arg(::getpid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        qInstallMessageHandler(quiet);
        std::atexit([] { QFile::remove(fileName()); });
        return true;
    }();
    (void)prepared;
    {
        QFile file(fileName());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    TLV_Common::CMessageDatabase database;
    database.loadFile(fileName());
    FUZZ_CHECK(database.count() >= 0);
    // Whatever was read, the lookups of a name that is there and of one that
    // is not both answer.
    const QString name = QStringLiteral("QWL_APIFunctionCallFailed");
    if (database.hasEntry(name))
        FUZZ_CHECK(database.getEntry(name) != nullptr);
    database.getCaption(name);
    database.getCause(name);
    database.getRemedy(name);
    database.getSeverity(QStringLiteral("NoSuchMessage"));
    return 0;
}
