// The real program under Xvfb with an option file that another user planted
// as a link to a file of theirs, and program folders an earlier version left
// open to all: the file is neither read (its controller is not listed) nor
// written (it is byte-identical after the run), the refusal is shown, and the
// folders are the user's alone afterwards.
#include "support/ProgramProbe.h"

#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

namespace OptionFileEndToEndTesting {

using namespace ProgramProbe;

mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? mode_t(status.st_mode & 07777) : mode_t(0);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool refusalShown(const QJsonObject& state)
{
    for (const QJsonValue& row : state.value("messageRows").toArray())
        if (row.toObject().value("text").toString() == QLatin1String("Operation failed"))
            return true;
    return false;
}

class OptionFileEndToEnd : public EndToEndTest
{
protected:
    // As startProgram, without seeding the option file: the seed would be
    // written through the planted link.
    bool startUnseeded()
    {
        reportFile = home.filePath(QStringLiteral("navigator.json"));
        QProcessEnvironment environment = freshHomeEnvironment(home.path());
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELTRANO_NAVIGATOR_PROBE_LIBRARY " ")
                                                             + environment.value(QStringLiteral("LD_PRELOAD")));
        environment.insert(QStringLiteral("VELTRANO_NAVIGATOR_PROBE"), reportFile);
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"), QStringList());
        return program.waitForStarted(TestSupport::WaitBoundMs);
    }
};

TEST_F(OptionFileEndToEnd, APlantedLinkedOptionFileIsNeitherReadNorWrittenAndOpenFoldersAreClosed)
{
    const QString organisation = home.filePath(QStringLiteral("Documents/Quorvale"));
    const QString documents = organisation + QStringLiteral("/Veltrano");
    for (const QString& folder : {QStringLiteral("Config"), QStringLiteral("Log"), QStringLiteral("Jobs")})
        ASSERT_TRUE(QDir().mkpath(documents + QLatin1Char('/') + folder));
    ASSERT_EQ(::chmod(QFile::encodeName(documents + "/Config").constData(), 0700), 0);
    for (const QString& open : {organisation, documents + "/Log", documents + "/Jobs"})
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);

    const QString theirs = home.filePath(QStringLiteral("theirs.ini"));
    {
        QFile planted(theirs);
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("[systemControllerList]\nsize=1\n0=QOR#127.0.0.76:1611\n");
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    }
    const QByteArray before = bytesOf(theirs);
    ASSERT_TRUE(QFile::link(theirs, documents + QStringLiteral("/Config/Veltrano.ini")));

    ASSERT_TRUE(startUnseeded());
    ASSERT_TRUE(waitForReport(refusalShown, 60000))
        << QJsonDocument(report).toJson().toStdString() << program.readAll().toStdString();
    // The planted controller would be listed once the option file is read.
    EXPECT_FALSE(waitForReport([](const QJsonObject& state) { return !state.value("topRows").toArray().isEmpty(); },
                               3000))
        << QJsonDocument(report.value("topRows").toArray()).toJson().toStdString();
    screenshot(QStringLiteral("option-file-link-refused.png"));
    EXPECT_TRUE(stopProgram()) << program.readAll().toStdString();

    EXPECT_EQ(bytesOf(theirs), before);
    EXPECT_TRUE(QFileInfo(documents + QStringLiteral("/Config/Veltrano.ini")).isSymLink());
    for (const QString& closed : {organisation, documents + "/Log", documents + "/Jobs"}) {
        SCOPED_TRACE(closed.toStdString());
        EXPECT_EQ(modeOf(closed) & mode_t(022), mode_t(0));
    }
}

} // namespace OptionFileEndToEndTesting
