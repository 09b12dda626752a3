// The real program under Xvfb against the demo controller, served from this
// process, with files that cannot grow past a megabyte (as on a nearly full
// disk; SIGXFSZ ignored, so a write past it fails instead of ending the
// program): File > Save file onto the job's earlier file and Save subtree onto
// an earlier subtree file, once the job has grown past the limit, each show a
// message naming the file and the cause, and the earlier files stay as they were.
#include "support/InProcessDemo.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <csignal>
#include <string>
#include <sys/resource.h>

// Named, so that the helpers stay apart from those of the tests beside it in one unity batch.
namespace FailedSaveEndToEndTesting {

using namespace ProgramProbe;

const QString kDetails = QStringLiteral("txt_Details");
const QString kFailed = QStringLiteral("Operation failed");
constexpr rlim_t kFileSizeLimit = 1 << 20;

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entry of a reported menu whose text, without its shortcut, is exactly so.
QJsonObject exactEntry(const QJsonArray& entries, const QString& text)
{
    for (const QJsonValue& entry : entries)
        if (plain(entry.toObject().value("text").toString()).section(QLatin1Char('\t'), 0, 0) == text)
            return entry.toObject();
    return QJsonObject();
}

QJsonArray failureRows(const QJsonObject& state)
{
    QJsonArray rows;
    for (const QJsonValue& row : state.value("messageRows").toArray())
        if (row.toObject().value("text").toString().startsWith(kFailed))
            rows.append(row);
    return rows;
}

class FailedSaveEndToEnd : public InProcessDemoTest
{
protected:
    void SetUp() override
    {
        // Ignored signals stay ignored across the program's exec.
        m_earlierHandler = std::signal(SIGXFSZ, SIG_IGN);
        jobFile = home.filePath(QStringLiteral("Logo.jobx"));
        // The job as a controller knows it after a load: its file is known, so File > Save file saves there.
        ASSERT_NO_FATAL_FAILURE(startWithDemo({kDetails}, [this] {
            return demo->tree().add("usr.job.Logo", "fileName", "VAR:TEXT",
                                    QorSim::CSimValue::string(jobFile.toStdString())) > 0;
        }));
        rlimit limit{};
        ASSERT_EQ(::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, nullptr, &limit), 0);
        limit.rlim_cur = kFileSizeLimit;
        ASSERT_EQ(::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, &limit, nullptr), 0);
        ASSERT_TRUE(waitForReport(
            [](const QJsonObject& state) {
                return navigatorRow(state, {QStringLiteral("Jobs")}).contains("centre") &&
                       state.contains("messageRows") && state.contains("menuBar");
            },
            60000))
            << QJsonDocument(report).toJson().toStdString();
    }

    void TearDown() override
    {
        InProcessDemoTest::TearDown();
        std::signal(SIGXFSZ, m_earlierHandler);
    }

    // The menu bar's menu opened and its entry of exactly that text clicked.
    bool runMenuEntry(const QString& menu, const QString& entry)
    {
        const QJsonObject title = menuEntry(report.value("menuBar").toArray(), menu);
        if (title.isEmpty() || !click(pointOf(title.value("centre"))) ||
            !waitForReport([&](const QJsonObject& state) {
                return exactEntry(state.value("popupMenu").toArray(), entry).value("enabled").toBool();
            }))
            return false;
        return click(pointOf(exactEntry(report.value("popupMenu").toArray(), entry).value("centre")));
    }

    // Right-clicks the row and clicks the entry of its context menu.
    bool runRowMenu(const QStringList& row, const QString& entry)
    {
        const QPoint at = pointOf(navigatorRow(report, row).value("centre"));
        if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click 3").arg(at.x()).arg(at.y())) ||
            !waitForReport([&](const QJsonObject& state) {
                return exactEntry(state.value("popupMenu").toArray(), entry).value("enabled").toBool();
            }))
            return false;
        return click(pointOf(exactEntry(report.value("popupMenu").toArray(), entry).value("centre")));
    }

    // Types the path into the file dialog, accepts it and, for a file that
    // exists, answers the dialog's question whether to replace it with Yes.
    bool chooseExistingFile(const QString& path)
    {
        const auto modalClass = [](const QJsonObject& state) {
            return state.value("modal").toObject().value("class").toString();
        };
        if (!waitForReport([&](const QJsonObject& state) { return modalClass(state) == QLatin1String("QFileDialog"); }) ||
            !xdotool(QStringLiteral("key ctrl+a")) || !xdotool(QStringLiteral("type --delay 20 '%1'").arg(path)) ||
            !xdotool(QStringLiteral("key Return")) ||
            !waitForReport([&](const QJsonObject& state) { return modalClass(state) == QLatin1String("QMessageBox"); }))
            return false;
        screenshot(QStringLiteral("failed-save-replace-question.png"));
        return xdotool(QStringLiteral("key alt+y")) &&
               waitForReport([](const QJsonObject& state) { return !state.contains("modal"); });
    }

    // Back from a message's details to the list, with a double click on them.
    bool backToTheList()
    {
        const QPoint details = pointOf(reportedObject(report, kDetails).value("centre"));
        return xdotool(QStringLiteral("mousemove --sync %1 %2 click --repeat 2 1").arg(details.x()).arg(details.y())) &&
               waitForReport([](const QJsonObject& state) {
                   return !reportedObject(state, kDetails).value("visible").toBool();
               });
    }

    // The details of the failure message that names the file, opened with a
    // double click as a user reads them; empty when none does. The list of
    // messages shows again afterwards.
    QString failureDetailsNaming(const QString& file, int failures)
    {
        if (!waitForReport([&](const QJsonObject& state) { return failureRows(state).size() >= failures; }))
            return QString();
        const QJsonArray rows = failureRows(report);
        for (const QJsonValue& row : rows) {
            const QPoint at = pointOf(row.toObject().value("centre"));
            if (!xdotool(QStringLiteral("mousemove --sync %1 %2 click --repeat 2 1").arg(at.x()).arg(at.y())) ||
                !waitForReport([](const QJsonObject& state) {
                    const QJsonObject details = reportedObject(state, kDetails);
                    return details.value("visible").toBool() && details.value("text").toString().contains(kFailed);
                }))
                return QString();
            const QString text = reportedObject(report, kDetails).value("text").toString();
            if (text.contains(file)) {
                screenshot(QFileInfo(file).fileName() + QStringLiteral("-failure-details.png"));
                return backToTheList() ? text : QString();
            }
            if (!backToTheList())
                return QString();
        }
        return QString();
    }

    // Whether a temporary file of the save is left beside the file.
    bool temporaryLeftBeside(const QString& file) const
    {
        return !QDir(home.path()).entryList({QFileInfo(file).fileName() + QStringLiteral(".*")}, QDir::Files).isEmpty();
    }

    QString jobFile;

private:
    void (*m_earlierHandler)(int) = SIG_DFL;
};

TEST_F(FailedSaveEndToEnd, SavesThatCannotBeWrittenInFullAreReportedAndKeepTheEarlierFiles)
{
    const QStringList logo{QStringLiteral("Jobs"), QStringLiteral("Logo")};
    ASSERT_TRUE(clickRow(logo)) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(runMenuEntry(QStringLiteral("File"), QStringLiteral("Save file")))
        << QJsonDocument(report.value("popupMenu").toArray()).toJson().toStdString();
    ASSERT_TRUE(waitForReport([&](const QJsonObject&) { return contentsOf(jobFile).endsWith("</Data>\n"); }))
        << contentsOf(jobFile).toStdString();
    const QByteArray earlierJob = contentsOf(jobFile);

    // The job grows past what the folder may take: its description alone is two megabytes.
    ASSERT_TRUE(demo->tree().setValue("usr.job.Logo..description",
                                      QorSim::CSimValue::string(std::string(2 * kFileSizeLimit, 'd'))));
    ASSERT_TRUE(runMenuEntry(QStringLiteral("File"), QStringLiteral("Save file")))
        << QJsonDocument(report.value("popupMenu").toArray()).toJson().toStdString();
    const QString jobDetails = failureDetailsNaming(QDir::toNativeSeparators(jobFile), 1);
    EXPECT_TRUE(jobDetails.contains(QStringLiteral("could not be written: File too large"))) << jobDetails.toStdString();
    EXPECT_EQ(contentsOf(jobFile), earlierJob);
    EXPECT_FALSE(temporaryLeftBeside(jobFile));

    // Save subtree onto an earlier subtree file: said so the same way.
    const QString subtreeFile = home.filePath(QStringLiteral("Logo-subtree.txt"));
    const QByteArray earlierSubtree("usr.job.Logo {\n}\n");
    {
        QFile file(subtreeFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlierSubtree) == earlierSubtree.size());
    }
    ASSERT_TRUE(runRowMenu(logo, QStringLiteral("Save subtree..."))) << QJsonDocument(report).toJson().toStdString();
    ASSERT_TRUE(chooseExistingFile(subtreeFile)) << QJsonDocument(report).toJson().toStdString();
    const QString subtreeDetails = failureDetailsNaming(QDir::toNativeSeparators(subtreeFile), 2);
    EXPECT_TRUE(subtreeDetails.contains(QStringLiteral("saveSubtreeToFile"))) << subtreeDetails.toStdString();
    EXPECT_TRUE(subtreeDetails.contains(QStringLiteral("could not be written: File too large")))
        << subtreeDetails.toStdString();
    EXPECT_EQ(contentsOf(subtreeFile), earlierSubtree);
    EXPECT_FALSE(temporaryLeftBeside(subtreeFile));

    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();
}

} // namespace FailedSaveEndToEndTesting
