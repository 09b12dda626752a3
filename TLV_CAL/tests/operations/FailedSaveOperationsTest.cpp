// Saves of a connected controller's trees over an earlier file that the new
// one cannot replace in full (its writes fail part way, as on a full disk):
// the failure is reported with the file and its cause, the earlier file stays
// byte for byte and no temporary file is left; the same save then succeeds.

#include "support/BridgeFixture.h"
#include "support/ControllerFixture.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/messages/CALMessageIds.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TemporaryFolder.h"

#include <QFile>
#include <QMap>

#include <functional>
#include <ostream>
#include <string>

using namespace TLV_CAL;
using namespace TLV_CAL_Tests;

namespace {

// Each case runs one test body in two processes. The parent makes a complete save to learn its
// size and content, plants a different earlier file, then reruns the current test in a child whose
// file size limit stops the same save midway. The child finds the target path in an environment
// variable, checks the report and returns early; the parent then checks what is left on disk. The
// case table reduces synchronous and asynchronous saves to one bool, so both branches treat them
// alike.
class FailedSaveOperationsTest;

struct SaveCase
{
    const char* name;
    const char* file;
    // The operation whose failure the report names.
    const char* operation;
    std::function<bool(FailedSaveOperationsTest&, const QString&)> save;
};

// GoogleTest finds this by argument lookup; without it, a failing case would be printed as raw
// bytes.
void PrintTo(const SaveCase& save, std::ostream* out)
{
    *out << save.name;
}

constexpr const char* TargetVariable = "FAILED_SAVE_TARGET";

class FailedSaveOperationsTest : public CControllerTest, public ::testing::WithParamInterface<SaveCase>
{
public:
    // Whether the asynchronous operation ended, and with success.
    bool succeeded(uint id)
    {
        // An id of 0 fails at once without waiting, and an operation that never finishes counts as
        // failed, like one that finished without success.
        return id != 0 && waitUntil([&] { return results.contains(id); }, 10000) && results.value(id);
    }

    CAbstractSystemController* controller = nullptr;

protected:
    void SetUp() override
    {
        QorSim::installDumpCommands(sim.simulator, sim.nodes);
        CControllerTest::SetUp();
        controller = addController();
        ASSERT_TRUE(controller && connectThreaded(controller));
        // The controller as context object makes the lambda run in the thread that object lives
        // in, even when the signal is emitted from another.
        QObject::connect(controller, &CAbstractSystemController::operationFinished, controller,
                         [this](uint id, bool success) { results.insert(id, success); });
    }

    // Keyed by operation id, so a result that arrives before the wait begins is still found.
    QMap<uint, bool> results;
};

const SaveCase saveCases[] = {
    {"SaveSubtree", "J0.txt", "saveSubtreeToFile",
     [](FailedSaveOperationsTest& test, const QString& file) {
         // Reports its failure instead of a result.
         CReportRecorder reports;
         // In the child this recorder is nested inside the test's own, which must still receive
         // the failure report.
         test.controller->saveSubtreeToFile(test.controller->getNode(QStringLiteral("usr.job.J0")), file);
         return reports.reports().isEmpty();
     }},
    {"SaveJobAsXml", "J0.jobx", "SaveJob",
     [](FailedSaveOperationsTest& test, const QString& file) {
         return test.succeeded(test.controller->saveJob(file, QStringLiteral("J0"), 0, 0));
     }},
    {"SaveJobAsText", "J0.job", "SaveJob",
     [](FailedSaveOperationsTest& test, const QString& file) {
         return test.succeeded(test.controller->saveJob(file, QStringLiteral("J0"), 0, 0));
     }},
};

} // namespace

TEST_P(FailedSaveOperationsTest, AFailedSaveIsReportedAndKeepsTheEarlierFile)
{
    const SaveCase& save = GetParam();
    if (TestSupport::fileSizeLimitOfChild() > 0) {
        // The child below, whose files cannot grow past half the saved size.
        const QString target = QString::fromLocal8Bit(qgetenv(TargetVariable));
        ASSERT_FALSE(target.isEmpty());
        CReportRecorder reports;
        EXPECT_FALSE(save.save(*this, target));
        const QList<CReport> failed = reports.reportsOf(CAL_OperationFailed);
        ASSERT_EQ(failed.size(), 1) << reports.reports().size();
        EXPECT_EQ(failed.first().parameters.value("OPERATION").toString(), QLatin1String(save.operation));
        const QString cause = failed.first().parameters.value("CAUSE").toString();
        EXPECT_TRUE(cause.contains(target)) << "cause: " << cause.toStdString();
        // This is the English system text for EFBIG, the error of a write past the size limit.
        EXPECT_TRUE(cause.contains(QLatin1String("File too large"))) << "cause: " << cause.toStdString();
        return;
    }

    TestSupport::TemporaryFolder folder;
    // The prefix leaves the extension intact, the only thing that differs between the XML and text
    // job saves.
    const QString reference = QString::fromStdString(folder.file(std::string("reference-") + save.file));
    ASSERT_TRUE(save.save(*this, reference));
    const std::string complete = TestSupport::readFile(reference.toStdString());
    ASSERT_GT(complete.size(), 16u);

    const std::string target = folder.file(save.file);
    // The 16-byte first line makes this differ from a real save. For a 3000-byte save it gives
    // 1016 bytes, under the child's limit of 1500.
    const std::string earlier = "an earlier save\n" + complete.substr(0, complete.size() / 3);
    ASSERT_TRUE(TestSupport::writeFile(target, earlier));
    // Taken once both the reference and the earlier file exist, so a leftover or a missing file
    // changes the later listings.
    const std::vector<std::string> before = TestSupport::folderEntries(folder.path());

    std::string output;
    EXPECT_TRUE(TestSupport::runCurrentTestUnderFileSizeLimit(complete.size() / 2, {{TargetVariable, target}},
                                                              &output))
        << output;
    EXPECT_EQ(TestSupport::readFile(target), earlier);
    EXPECT_EQ(TestSupport::folderEntries(folder.path()), before);

    ASSERT_TRUE(save.save(*this, QString::fromStdString(target)));
    // Equality with the reference requires two saves of the same tree to give identical bytes.
    EXPECT_EQ(TestSupport::readFile(target), complete);
    EXPECT_EQ(TestSupport::folderEntries(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(EveryFileSave, FailedSaveOperationsTest, ::testing::ValuesIn(saveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });
