// The topology points of the watched controller written as CSV through the
// plug-in's export action, with the characters of its settings file.
#include "support/LoadedPlugin.h"

#include "QorWidgets/helpers/FileChooser.h"
#include "TestSupport/WaitBounds.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTimer>

#include <gmock/gmock.h>

namespace {

// The marker tells a file that was not created from one that is empty; both would otherwise read
// as an empty string.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

class TopologyExport : public LoadedPlugin
{
protected:
    // What the plug-in asked the operator for.
    struct Question
    {
        QString caption;
        QString folder;
        QString filter;
        // What the caller had preselected, read before the dialog would change it; empty when the
        // caller passed no pointer.
        QString selectedFilter;
    };

    // The chooser is static and so outlives the fixture, while the installed function refers to
    // this fixture. It is removed before the fixture goes, so that no later test calls into a
    // deleted object.
    void TearDown() override
    {
        CFileChooser::setSaveFileChooser({});
        LoadedPlugin::TearDown();
    }

    // Exports through the action, the operator choosing 'path' (empty: cancelling).
    void exportTo(const QString& path)
    {
        QAction* exporting = action(QStringLiteral("exportToCSV"));
        // A failed assertion leaves just this helper; the test body goes on after the call.
        ASSERT_TRUE(exporting);
        const int before = questions.size();
        CFileChooser::setSaveFileChooser([this, path](QWidget*, const QString& caption, const QString& folder,
                                                      const QString& filter, QString* selectedFilter) {
            // The filter argument is a pointer that the chooser could also write to, and it may be
            // null, hence the check before reading.
            questions.append({caption, folder, filter, selectedFilter ? *selectedFilter : QString()});
            return path;
        });
        // A dialog shown past the chooser would wait for an operator: closed, and the test fails.
        QTimer unanswered;
        // trigger() runs the export in this thread, so the timer can fire during it only if
        // something starts an event loop of its own, as a modal dialog does. A normal export
        // returns before that and the timer is destroyed unfired.
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the export opened a dialog of its own";
                // Rejecting ends the dialog's event loop, so trigger() returns and the test run
                // continues with a recorded failure.
                dialog->reject();
            }
        });
        unanswered.start(TestSupport::WaitBoundMs);
        exporting->trigger();
        CFileChooser::setSaveFileChooser({});
        // Exactly one question for each export, also when the answer is to cancel.
        EXPECT_EQ(questions.size(), before + 1) << "the export asked for no file";
    }
    QString target(const char* name) const { return docs() + QLatin1String(name); }

    // No controller is chosen in these tests, so the points are stored under the invalid handle.
    // The first test checks that this is the handle the plug-in asks the host for.
    const HController watched = TLV_INVALID_HANDLE_VALUE;
    QList<Question> questions;
};

TEST_F(TopologyExport, WritesSixFieldsWithTheConfiguredCharacters)
{
    struct Case
    {
        const char* label;
        QByteArray settings;
        // The first three components fill the first three fields and the last three fields are 0,
        // 0 and 1. The fourth component is not written: the 9 of the first row appears nowhere in
        // its line.
        QVector4D point;
        // Numbers have at most six significant digits without trailing zeros: -2.0 becomes -2, and
        // 1234567 becomes 1.23457e+06. The line ends in a single newline, also for the last point.
        QString line;
    };
    // A missing key keeps the character read before.
    const std::vector<Case> cases{
        {"defaults", "[Settings]\n", {1.5f, -2.0f, 0.000125f, 9.0f}, QStringLiteral("1.5,-2,0.000125,0,0,1\n")},
        {"semicolon and comma", "[Settings]\ncsvDelimiterChar=\";\"\ncsvDecimalChar=\",\"\n",
         {1.5f, -2.0f, 0.000125f, 0.0f}, QStringLiteral("1,5;-2;0,000125;0;0;1\n")},
        {"point and comma", "[Settings]\ncsvDelimiterChar=.\ncsvDecimalChar=\",\"\n", {1.5f, -2.0f, 3.0f, 0.0f},
         QStringLiteral("1,5,-2,3,0,0,1\n")},
        {"six digits", "[Settings]\ncsvDelimiterChar=\",\"\ncsvDecimalChar=.\n", {1234567.0f, 0.0f, 0.0f, 0.0f},
         QStringLiteral("1.23457e+06,0,0,0,0,1\n")},
    };
    // The rows run on one plug-in and their order matters. The row without keys has to come first,
    // since after another row it would show that row's characters and not the defaults.
    for (const Case& each : cases) {
        writeSettings(each.settings);
        handOver();
        host->points[watched] = {each.point};
        const QString file = target(each.label);
        exportTo(file);
        EXPECT_EQ(readAll(file), each.line) << each.label;
    }
    EXPECT_TRUE(host->messages.isEmpty());
    // last() needs a filled list, so the host must have been asked at least once before the next
    // two checks.
    ASSERT_FALSE(host->requesters.isEmpty());
    EXPECT_EQ(host->requesters.last(), root());
    // Both sides are brought to 32 unsigned bits, the type in which the plug-in hands out its
    // handle.
    EXPECT_EQ(quint32(host->askedControllers.last()), qobject_cast<IQmdViewsPlugin*>(root())->getControllerHandle());
}

TEST_F(TopologyExport, AsksInTheImagesFolderFirstThenInTheLastExportFolderAndACancelWritesNothing)
{
    handOver();
    host->points[watched] = {QVector4D(1, 2, 3, 4)};
    const QString elsewhere = docs() + QStringLiteral("elsewhere/");
    // The folder is made by the test, because the chooser merely returns a path and creates
    // nothing.
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The first export moves the remembered folder; the second is cancelled, and its question
    // shows where the plug-in would have started.
    exportTo(elsewhere + QStringLiteral("first.csv"));
    exportTo(QString());
    ASSERT_EQ(questions.size(), 2);
    const Question& first = questions.first();
    EXPECT_EQ(first.caption, QStringLiteral("Export data to CSV File"));
    // cleanPath removes a trailing slash, so the comparison does not depend on whether the folder
    // is passed with one.
    EXPECT_EQ(QDir::cleanPath(first.folder), docs() + QStringLiteral("QmdImages"));
    EXPECT_THAT(first.filter.toStdString(), testing::HasSubstr("*.csv"));
    EXPECT_THAT(first.selectedFilter.toStdString(), testing::HasSubstr("*.csv"));
    // The preselected filter must be one of those offered, word for word, or a file dialog could
    // not select it.
    EXPECT_TRUE(first.filter.contains(first.selectedFilter));
    EXPECT_EQ(QDir::cleanPath(questions.last().folder), QDir::cleanPath(elsewhere));
    EXPECT_EQ(readAll(elsewhere + QStringLiteral("first.csv")), QStringLiteral("1,2,3,0,0,1\n"));
    // The cancelled export left no file behind, neither an empty one nor one under a default name.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files), QStringList{QStringLiteral("first.csv")});
    EXPECT_TRUE(host->messages.isEmpty());
}

TEST_F(TopologyExport, ManyPointsReadBackAsCsv)
{
    handOver();
    QList<QVector4D> points;
    // Point i has the fields i * 0.5 and -i, so each row can be recognised: row 1001 holds 500.5
    // and -1001, and row 2499 holds 1249.5. None of these needs more than six digits, so they come
    // back unrounded.
    for (int i = 0; i < 2500; ++i)
        points.append(QVector4D(float(i) * 0.5f, -float(i), 0.25f, 1.0f));
    host->points[watched] = points;
    const QString file = target("many.csv");
    exportTo(file);
    QProcess python;
    // newline='' passes the line ends to the csv module untouched. If a row does not have six
    // fields, the assert ends Python before it prints, so the comparison below fails and shows
    // Python's error.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
                                 "assert all(len(r) == 6 for r in rows)\n"
                                 "print(len(rows), rows[1001][0], rows[1001][1], rows[2499][0])\n"),
                  file});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("2500 500.5 -1001 1249.5"))
        << python.readAllStandardError().toStdString();
}

TEST_F(TopologyExport, AFileThatCannotBeWrittenIsReportedOnceByName)
{
    handOver();
    host->points[watched] = {QVector4D(1, 2, 3, 4)};
    // No file can be created there, not even by root.
    const QString file = QStringLiteral("/proc/qmd-topology.csv");
    exportTo(file);
    // One report for the whole export, although the point could not be written either.
    ASSERT_EQ(host->messages.size(), 1);
    const TestHost::Message& message = host->messages.first();
    EXPECT_EQ(message.kind, QStringLiteral("error"));
    EXPECT_EQ(message.sender, root());
    EXPECT_EQ(message.caller, QStringLiteral("QmdViewsPlugin::CQmdViewsPlugin::exportToCSV"));
    EXPECT_THAT(message.texts.value(1).toStdString(), testing::HasSubstr(file.toStdString()));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(TopologyExport, WithoutTheHostsTopologyInterfaceNothingIsWritten)
{
    // A host with the documents folder only.
    class DocumentsOnly : public QObject, public IApplicationInfo
    {
    public:
        explicit DocumentsOnly(const QString& path) : m_Path(path) {}
        QString getDocumentsPath() override { return m_Path; }
        QString getAppDataPath() override { return m_Path; }
        QString getLanguage() override { return QStringLiteral("en"); }
        void* qt_metacast(const char* name) override
        {
            // A local class cannot carry Q_OBJECT, so the lookup that moc would generate is
            // written by hand. The static_cast is needed because the interface is a second base
            // class and may lie at another address than the object itself.
            if (qstrcmp(name, IApplicationInfo_iid) == 0)
                return static_cast<IApplicationInfo*>(this);
            // Any other interface, the topology one among them, gets QObject's answer, which is
            // null for a name it does not know.
            return QObject::qt_metacast(name);
        }

    private:
        QString m_Path;
    } limited(docs());
    // Replaces the fixture's full host, so the plug-in must look up the interfaces anew and drop
    // those this one lacks.
    pluginHost()->setPluginHost(&limited);
    const QString file = target("nothing.csv");
    // exportTo() also expects one question, so the operator is asked for a file even though there
    // will be nothing to write.
    exportTo(file);
    EXPECT_FALSE(QFile::exists(file));
}
