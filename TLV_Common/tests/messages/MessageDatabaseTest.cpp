/*
 * Tests the message database against .ts files: what is read from them, which definition wins, and
 * what is reported when a file cannot be used. Three helpers assemble such files from pieces, and
 * the fixture writes them to a temporary folder. Further tests hold the shipped database against
 * the identifiers in the header, pass it through Qt's own lconvert and lrelease, and reload a file
 * while another thread reads. appendFile() adds to what is loaded while loadFile() starts afresh,
 * and one test relies on that difference.
 */
#include "MessageTestSupport.h"

#include "TLV_Common/messages/CommonMessageIds.h"
#include "TLV_Common/messages/MessageDatabase.h"

#include "TLV_Common/messages/MessageUtilities.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>

using namespace TLV_Common;
using namespace MessageTestSupport;

namespace {

QByteArray context(const QByteArray& name, const QByteArray& messages)
{
    return "<context>\n    <name>" + name + "</name>\n" + messages + "</context>\n";
}

// The translation is passed as a whole element, so a test can give it attributes or leave it
// empty; extras are complete lines placed after the part. Nothing is escaped, so the arguments
// have to be valid XML already.
QByteArray message(const QByteArray& part, const QByteArray& source, const QByteArray& translation,
                   const QByteArray& extras = QByteArray())
{
    return "    <message>\n        <source>" + source + "</source>\n        " + translation + "\n        <extra-part>"
        + part + "</extra-part>\n" + extras + "    </message>\n";
}

QByteArray tsFile(const QByteArray& contexts)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
        + contexts + "</TS>\n";
}

// Points into the bin folder of the Qt in use; the tools may not be installed, so callers check
// that the file exists.
QString qtTool(const QString& name)
{
    return QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/" + name;
}

class MessageDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A report still kept from another test could reach the next recorder and upset its count.
        discardPendingReports();
        ASSERT_TRUE(m_Folder.isValid());
    }

    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = m_Folder.filePath(name);
        // EXPECT and not ASSERT, since a fatal googletest assertion returns without a value and so
        // needs a void function.
        EXPECT_TRUE(writeText(path, text));
        return path;
    }

    QTemporaryDir m_Folder;
    CMessageDatabase m_Database;
};

} // namespace

TEST_F(MessageDatabaseTest, ReadsCaptionCauseRemedySeverityAndFacilityOfEachContext)
{
    // One context covers the cases: a finished, an unfinished and an empty translation, and a part
    // whose name differs only in case. The facility goes from Files to Disk as the messages are
    // read. A second context without a name must not be counted.
    const QString path = write(
        "tlv_common_messages_de.ts",
        tsFile(context("WCL_FileReadError",
                       message("caption", "File could not be read", "<translation>Datei nicht lesbar</translation>",
                               "        <extra-severity>E</extra-severity>\n"
                               "        <extra-facility>Files</extra-facility>\n")
                           + message("cause", "The file %FILE could not be opened.",
                                     "<translation type=\"unfinished\">Die Datei %FILE</translation>")
                           + message("remedy", "Check the file.", "<translation></translation>")
                           + message("Caption", "ignored", "<translation>nicht</translation>",
                                     "        <extra-facility>Disk</extra-facility>\n"))
               + context("", message("caption", "nameless", "<translation/>"))));

    ASSERT_TRUE(m_Database.appendFile(path));
    EXPECT_EQ(m_Database.count(), 1);
    EXPECT_EQ(m_Database.getCaption("WCL_FileReadError"), "Datei nicht lesbar");
    // "unfinished" and empty translations give the source text.
    EXPECT_EQ(m_Database.getCause("WCL_FileReadError"), "The file %FILE could not be opened.");
    EXPECT_EQ(m_Database.getRemedy("WCL_FileReadError"), "Check the file.");
    EXPECT_EQ(m_Database.getSeverity("WCL_FileReadError"), "E");
    // "Caption" is no part, but its facility still counts, the last one read wins.
    EXPECT_EQ(m_Database.getFacility("WCL_FileReadError"), "Disk");
    EXPECT_EQ(m_Database.getCaption("WCL_Unknown"), "");
    // The texts are empty for an unknown name, but the entry is a null pointer.
    EXPECT_EQ(m_Database.getEntry("WCL_Unknown"), nullptr);
}

TEST_F(MessageDatabaseTest, FirstDefinitionWinsWithinAndAcrossFiles)
{
    // WCL_A is defined three times, twice here and once in the other file; the first text stays
    // and only WCL_B is new in the second file.
    const QString first = write("first.ts", tsFile(context("WCL_A", message("caption", "A one", "<translation/>"))
                                                   + context("WCL_A", message("caption", "A two", "<translation/>"))));
    const QString second = write("second.ts", tsFile(context("WCL_A", message("caption", "A three", "<translation/>"))
                                                     + context("WCL_B", message("caption", "B", "<translation/>"))));
    ASSERT_TRUE(m_Database.appendFile(first));
    ASSERT_TRUE(m_Database.appendFile(second));
    EXPECT_EQ(m_Database.count(), 2);
    EXPECT_EQ(m_Database.getCaption("WCL_A"), "A one");
    EXPECT_EQ(m_Database.getCaption("WCL_B"), "B");

    // Taken before loadFile() drops WCL_B, to be read again afterwards.
    const CMessageDatabaseEntry* entry = m_Database.getEntry("WCL_B");
    ASSERT_TRUE(m_Database.loadFile(first));
    EXPECT_EQ(m_Database.count(), 1);
    // Entries handed out stay readable after the database forgot them.
    EXPECT_EQ(entry->getCaption(), "B");
}

TEST_F(MessageDatabaseTest, UnreadableFilesAreReportedAndAddNothing)
{
    // The fourth line closes TS while context is still open, which is the error position checked
    // below.
    const QString broken = write("broken.ts", "<TS>\n<context>\n<name>WCL_A</name>\n</TS>\n");
    struct Case
    {
        QString file;
        QString identifier;
        QStringList parameters;
    };
    // A missing file, an empty name and broken XML each have an identifier of their own; only the
    // last gives a position instead of the file.
    const Case cases[] = {
        {m_Folder.filePath("missing.ts"), WCL_FileReadError, {"FILE"}},
        {QString(), WCL_InvalidFilename, {"FILE"}},
        {broken, WCL_ErrorParsingXMLData, {"COLUMN", "ERRORDESCRIPTION", "LINE"}},
    };
    for (const Case& c : cases) {
        // New for each case, so that the one report expected below belongs to this call.
        ReportRecorder recorder;
        EXPECT_FALSE(m_Database.appendFile(c.file));
        EXPECT_EQ(m_Database.count(), 0);
        ASSERT_EQ(recorder.reports.size(), 1u) << c.identifier.toStdString();
        const ReceivedReport& report = recorder.reports[0];
        EXPECT_EQ(report.symbolicName, c.identifier);
        EXPECT_EQ(report.caller, "CTsFileProcessor::execute()");
        EXPECT_EQ(report.parameters.keys(), c.parameters);
        if (c.identifier == WCL_ErrorParsingXMLData) {
            EXPECT_EQ(report.parameters.value("LINE").toInt(), 4);
            EXPECT_GT(report.parameters.value("COLUMN").toInt(), 0);
            EXPECT_FALSE(report.parameters.value("ERRORDESCRIPTION").toString().isEmpty());
        } else {
            EXPECT_EQ(report.parameters.value("FILE").toString(), c.file);
        }
    }
}

TEST_F(MessageDatabaseTest, ShippedDatabaseDefinesEveryIdentifierWithSeverityAndFacility)
{
    ASSERT_TRUE(m_Database.appendFile(shippedDatabase()));
    const QString header = QString::fromUtf8(
        readText(sourceDir() + "/TLV_Common/messages/CommonMessageIds.h"));
    // Reads the identifiers from the header's text, so a new constant written in this form is
    // checked without a change here.
    const QRegularExpression constant("inline const QString (WCL_\\w+) =");
    // Declared for other modules, but reported by none: they have no entry.
    const QStringList withoutEntry{WCL_APIFunctionCallFailed, WCL_CreateMessageFailed,    WCL_FatalError,
                                   WCL_FileNotFound,          WCL_InvalidXMLMessageTag,   WCL_OperationAborted,
                                   WCL_OperationSucceded,     WCL_OperationUnsupported,   WCL_ParameterValidationFailed};
    int identifiers = 0;
    for (auto it = constant.globalMatch(header); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Works both ways: a listed name that gets an entry fails as well as an unlisted one
        // without.
        EXPECT_EQ(m_Database.hasEntry(name), !withoutEntry.contains(name)) << name.toStdString();
        if (withoutEntry.contains(name))
            continue;
        ++identifiers;
        EXPECT_TRUE(m_Database.hasEntry(name)) << name.toStdString();
        EXPECT_NE(CMessageUtilities::severityIdFromSeverityName(m_Database.getSeverity(name)), -1) << name.toStdString();
        EXPECT_FALSE(m_Database.getFacility(name).isEmpty()) << name.toStdString();
        EXPECT_FALSE(m_Database.getCaption(name).isEmpty()) << name.toStdString();
    }
    // Equal counts mean the database has no entry that the header does not declare.
    EXPECT_EQ(identifiers, m_Database.count());
}

TEST_F(MessageDatabaseTest, FileConvertedByLconvertReadsTheSame)
{
    const QString tool = qtTool("lconvert");
    if (!QFile::exists(tool))
        GTEST_SKIP() << "lconvert not installed";
    const QString converted = m_Folder.filePath("converted.ts");
    QProcess process;
    process.start(tool, {"-i", shippedDatabase(), "-o", converted});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Without a difference in the text, equal results from both files would prove nothing about
    // the converted form.
    ASSERT_NE(readText(converted), readText(shippedDatabase())) << "lconvert should have rewritten the file";

    CMessageDatabase original;
    ASSERT_TRUE(original.appendFile(shippedDatabase()));
    ASSERT_TRUE(m_Database.appendFile(converted));
    ASSERT_EQ(m_Database.count(), original.count());
    for (const QString& name : {WCL_FileReadError, WCL_ErrorParsingXMLData, WCL_SymbolicMessageNameNotFound,
                                WCL_OptionsPathNotFound, WCL_TestSuccess}) {
        EXPECT_EQ(m_Database.getCaption(name), original.getCaption(name));
        EXPECT_EQ(m_Database.getCause(name), original.getCause(name));
        EXPECT_EQ(m_Database.getRemedy(name), original.getRemedy(name));
        EXPECT_EQ(m_Database.getSeverity(name), original.getSeverity(name));
        EXPECT_EQ(m_Database.getFacility(name), original.getFacility(name));
    }
}

TEST_F(MessageDatabaseTest, LreleaseAcceptsTheShippedDatabase)
{
    const QString tool = qtTool("lrelease");
    if (!QFile::exists(tool))
        GTEST_SKIP() << "lrelease not installed";
    const QString compiled = m_Folder.filePath("tlv_common_messages_en.qm");
    QProcess process;
    process.start(tool, {shippedDatabase(), "-qm", compiled});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_GT(QFileInfo(compiled).size(), 0);
}

TEST_F(MessageDatabaseTest, ReadersSeeWholeFilesWhileAnotherThreadReloads)
{
    const QString path = write("a.ts", tsFile(context("WCL_A", message("caption", "A", "<translation/>"))
                                              + context("WCL_B", message("caption", "B", "<translation/>"))));
    // Loaded before the reader starts, or its first look could find 0 entries and count as torn.
    ASSERT_TRUE(m_Database.appendFile(path));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    QThread* reader = QThread::create([&] {
        while (!stop) {
            // count() is called with the lock held, and the writer calls clear() and appendFile()
            // with it too, so these have to work on a thread that already holds the lock.
            QReadLocker locker(m_Database.entriesLock());
            if (m_Database.count() != 2)
                ++torn;
        }
    });
    reader->start();
    for (int i = 0; i < 50; ++i) {
        // Held over both steps; locked one at a time, a reader could get in after clear() and see
        // 0 entries instead of 2.
        QWriteLocker locker(m_Database.entriesLock());
        m_Database.clear();
        m_Database.appendFile(path);
    }
    stop = true;
    // The thread has to end before it is deleted, and torn is final only then.
    reader->wait();
    delete reader;
    EXPECT_EQ(torn, 0);
}
