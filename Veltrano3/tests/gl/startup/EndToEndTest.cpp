// The real program against a simulated controller on its own loopback
// address, under Xvfb: connect at start, clean stop on SIGTERM.
#include "QorSim/DefaultCommands.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeSetCommands.h"
#include "QorSim/NodeTree.h"
#include "QorSim/Simulator.h"
#include "support/ProgramProbe.h"
#include "support/SimulatorRequests.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <signal.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The commands appear in this order, others may lie between them.
bool inOrder(const std::vector<std::string>& commands, const std::vector<std::string>& expected)
{
    // Each search resumes just past the previous match, so a name expected twice needs two
    // occurrences: in A, B, A the sequence A, A is found, while B, B is not. An empty expectation
    // holds for any list.
    auto at = commands.begin();
    for (const std::string& command : expected) {
        at = std::find(at, commands.end(), command);
        if (at == commands.end())
            return false;
        ++at;
    }
    return true;
}

QStringList storedControllers(const QString& file)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("systemControllerList"));
    QStringList values;
    for (const QString& key : settings.allKeys())
        values << key + QLatin1Char('=') + settings.value(key).toString();
    return values;
}

} // namespace

TEST(EndToEnd, ProgramConnectsToTheSimulatorAndStopsCleanlyOnSigterm)
{
    QorSim::CSimulatorOptions options;
    options.address = QorSim::uniqueLoopbackAddress();
    options.discoveryPort = 0;
    options.remoteControlPort = 0;
    QorSim::CSimulator simulator(options);
    QorSim::installDefaultCommands(simulator);
    const auto nodes = QorSim::installNodeTreeCommands(simulator);
    const auto writes = QorSim::installNodeSetCommands(simulator);
    ASSERT_TRUE(simulator.start()) << simulator.errorText();
    // Built only after start(), since the options leave the port at 0 and the running simulator
    // tells the one to use.
    const QString identifier = QStringLiteral("QOR#%1:%2")
                                   .arg(QString::fromStdString(simulator.address()))
                                   .arg(simulator.discoveryPort());

    // Declared before the process, so destroyed after it: when an ASSERT leaves the test early,
    // QProcess ends the program before its home folder is removed.
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents/Quorvale/Veltrano/"));
    const QString optionFile = documents + QStringLiteral("Config/Veltrano.ini");
    {
        // The inner scope matters: the destructor of QSettings writes the values out, so the file
        // is complete before the program starts.
        QSettings seeded(optionFile, QSettings::IniFormat);
        seeded.setValue(QStringLiteral("Preferences/ConfirmVeltranoShutdown"), false);
        seeded.setValue(QStringLiteral("systemControllerList/size"), 1);
        seeded.setValue(QStringLiteral("systemControllerList/0"), QStringLiteral("QOR#127.0.0.9:1611"));
    }
    const QStringList controllersBefore = storedControllers(optionFile);

    QProcessEnvironment environment = ProgramProbe::freshHomeEnvironment(home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    // With both channels merged, readAll() in the failure messages also shows what the program
    // wrote to stderr.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(qEnvironmentVariable("VELTRANO_BINARY_DIR") + QStringLiteral("/bin/Veltrano"),
                  {QStringLiteral("--controller"), identifier});
    ASSERT_TRUE(program.waitForStarted(10000));

    EXPECT_TRUE(simulator.frames().waitForCommand("ND_IncNotifyTree", 60s).has_value())
        << program.readAll().toStdString();
    // This check and the next each search from the first request, so nothing is asked about the
    // order between the two sequences.
    EXPECT_TRUE(inOrder(requestCommands(simulator),
                        {"AppEnter", "GetFilesystem", "GetAttributeList", "ND_OpPerms"}));
    EXPECT_TRUE(inOrder(requestCommands(simulator), {"ND_GetSubtrees", "ND_IncNotifyTree"}));
    QFile log(documents + QStringLiteral("Log/application.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_THAT(log.readAll().toStdString(), testing::HasSubstr(" Quorvale Veltrano, version "));

    // ImageMagick comes with the first picture to decode, not with the start.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    // Has to be read while the process lives, hence before the signal is sent.
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    QStringList magick;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("libMagick"))
            magick << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
    // A library is mapped in several segments, one line each, so its path turns up repeatedly.
    magick.removeDuplicates();
    EXPECT_TRUE(magick.isEmpty()) << magick.join(QLatin1Char(' ')).toStdString();

    ::kill(pid_t(program.processId()), SIGTERM);
    const auto stopping = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.waitForFinished(10000)) << program.readAll().toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s);
    // A process ended by an unhandled SIGTERM would count as CrashExit, so this shows that the
    // program caught the signal and left by itself.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

    const std::vector<std::string> commands = requestCommands(simulator);
    // Keeps end() - 2 below within the list.
    ASSERT_GE(commands.size(), 2u);
    // Stricter than inOrder: these two must be the very last requests, with nothing between or
    // after them.
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()),
              (std::vector<std::string>{"ND_DecNotifyTree", "AppLeave"}));
    // Compared after the exit, so anything saved while stopping counts too; the controller given
    // on the command line must not have changed the stored list.
    EXPECT_EQ(storedControllers(optionFile), controllersBefore);
}
