// The widget library's readers of tables a user opens or pastes. The first
// byte picks the reader, the rest is its input:
//   0  a look-up table pasted as text; one that reads is written back and
//      reads again to the same table
//   1  a precession drill table (CSV file)
//   2  a raw drill table (CSV file)
//   3  the four error-database tables and a system message's raw text, apart
//      at NUL bytes (messages, severities, facilities, texts, raw text)
#include "FuzzCheck.h"

#include "QorWidgets/consumers/MsgXmlPool.h"
#include "QorWidgets/lut/LutModel.h"
#include "QorWidgets/tables/PrecessionDrillModel.h"
#include "QorWidgets/tables/QorRawDrillTableModel.h"

#include "FuzzApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {


QTemporaryDir& workFolder()
{
    static QTemporaryDir* folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/WidgetTablesFuzzer.XXXXXX"));
    return *folder;
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = workFolder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

void lookUpTable(const QByteArray& bytes)
{
    CLutModel model;
    try {
        model.fromText(QString::fromUtf8(bytes));
    } catch (const CLutFormatError&) {
        return;
    }
    const QString written = model.toText();
    CLutModel again;
    again.fromText(written);
    FUZZ_CHECK(again.toText() == written);
}

void precessionTable(const QByteArray& bytes)
{
    CPrecessionDrillModel model;
    model.readCsvFile(writeFile(QStringLiteral("precession.csv"), bytes));
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
}

void rawDrillTable(const QByteArray& bytes)
{
    QorRawDrillTableModel model;
    model.importData(writeFile(QStringLiteral("rawdrill.csv"), bytes));
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
}

void messageTables(const QByteArray& bytes)
{
    static const char* const files[] = {"tblMessages.xml", "tblSeverityNames.xml", "tblFacilityNames.xml",
                                        "tblMessageLanguage.xml"};
    const QList<QByteArray> parts = bytes.split('\0');
    for (int i = 0; i < 4; ++i)
        writeFile(QStringLiteral("designer/ErrorDB_XML/") + QLatin1String(files[i]), parts.value(i));
    QorMsgXmlPool pool;
    pool.load_tables();
    pool.format_message(QString::fromUtf8(parts.value(4)));
}

} // namespace

// Fontconfig reads the system's font set once, the first time a text is laid
// out (a message box), and keeps it where the leak check does not look.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so.1\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QApplication* application = [] {
        QApplication* made = FuzzApplication::ensure("WidgetTablesFuzzer");
        // The message tables are found through the plug-in path.
        if (!workFolder().isValid() || !QDir(workFolder().path()).mkpath(QStringLiteral("designer/ErrorDB_XML")))
            std::abort();
        qputenv("QT_PLUGIN_PATH", workFolder().path().toUtf8());
        return made;
    }();
    (void)application;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0]) {
    case 0: lookUpTable(bytes); break;
    case 1: precessionTable(bytes); break;
    case 2: rawDrillTable(bytes); break;
    case 3: messageTables(bytes); break;
    default: break;
    }
    return 0;
}
