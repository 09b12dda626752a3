// What a controller hands over as a file or a record, before the program
// uses it. The first byte picks the reader, the rest is its input:
//   0  a GUI resource file (rcc), checked before it is registered
//   1  a correction file (the controller's XML dump), checked before it is
//      sent; no controller is connected, so every node lookup fails
//   2  a form from a controller's resources: its file names are checked
//      against the resource root, and a form that passes is built
//   3  a polarisation sample record of a BIN node
//   4  a system message's XML, made into the program's message
#include "FuzzCheck.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/oscillograph/PolaarData.h"
#include "TLV_CAL/operations/CorrectionFileCheck.h"
#include "TLV_CAL/resources/ResourceFileCheck.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageDatabase.h"
#include "TLV_Common/messages/MessageFactory.h"

#include "FuzzApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QObject>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

using namespace TLV_CAL;
using namespace TLV_Common;

namespace {


void controllerForm(const QByteArray& ui)
{
    const QString root = QStringLiteral(":/build");
    const QString formName = QStringLiteral(":/build/forms/main.ui");
    const QString outside = CResourceRootFormBuilder::outsideReferenceOf(ui, formName, root);
    CResourceRootFormBuilder builder(root, formName);
    QString problem;
    std::unique_ptr<QWidget> form(builder.loadChecked(ui, nullptr, &problem));
    // A form that names a file outside the root is never built.
    if (!outside.isEmpty())
        FUZZ_CHECK(!form);
    if (!form)
        FUZZ_CHECK(!problem.isEmpty() || outside.isEmpty());
}

void polarisationRecord(const QByteArray& record)
{
    CPolaarData data(record);
    FUZZ_CHECK(data.samples().size() <= size_t(std::max(0, record.size() - CPolaarData::headerSize)) / 4);
    FUZZ_CHECK(data.samples().empty() || data.samples().size() == data.sampleCount());
}

void systemMessage(const QByteArray& xml)
{
    static CMessageDatabase* database = new CMessageDatabase;
    static CMessageFactory* factory = new CMessageFactory(database);
    QObject sender;
    std::unique_ptr<CAbstractMessage> message(
        factory->createNamedMessage(&sender, QStringLiteral("Controller"), QString::fromUtf8(xml)));
}

} // namespace

// Fontconfig reads the system's font set once, the first time a form lays
// out a text, and keeps it where the leak check does not look.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so.1\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApplication::ensure("ControllerFilesFuzzer");
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0]) {
    case 0: CResourceFileCheck::problemOf(bytes); break;
    case 1: CCorrectionFileCheck::problemOf(HController(-1), bytes); break;
    case 2: controllerForm(bytes); break;
    case 3: polarisationRecord(bytes); break;
    case 4: systemMessage(bytes); break;
    default: break;
    }
    return 0;
}
