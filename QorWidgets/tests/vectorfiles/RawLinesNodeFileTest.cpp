/*
 * Loads files into raw-lines nodes of a simulated controller and saves them back, through
 * CRawLinesHelper. The fixture fills the simulator's node tree and lets writes land in it, so a
 * test can compare a node's bytes and count the ND_Set commands that were sent. Loading may open
 * modal dialogs inside the call; a DialogWatch must therefore exist before the call to answer
 * them. Writes finish after the call has returned, so the tests wait before they look at the tree
 * or the count. Failures are read from a MessageCollector.
 */
#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "support/FrameProxyFixture.h"
#include "vectorfiles/RawLinesHelperTesting.h"
#include "vectorfiles/RawLinesTestWords.h"

#include "Vectane/document/RawLines.h"

#include <TestSupport/TemporaryFolder.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <optional>

using namespace RawLinesHelperTesting;
using namespace RawLinesTestWords;

namespace {

// The data node's path is the job's path plus "..data"; the refusal messages checked further down
// are built the same way.
const char* const kData = "usr.job.Lines..data";

// A move and a line, as the fixture's jobs start out.
Words fixtureWords()
{
    // Each command takes 14 bytes, one word and three floats, so these two make 28 bytes.
    Words words;
    appendCommand(words, 0x7426, {1, 2, 0});
    appendCommand(words, 0x7427, {3, 4, 0});
    return words;
}

class RawLinesNodeFileTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    // The jobs are in the tree and the value store is set before the base class's SetUp runs, so
    // it never starts without them.
    void SetUp() override
    {
        const QByteArray initial = controllerBytes(fixtureWords());
        nodes->tree().loadRawLinesJobFixture(std::vector<uint8_t>(initial.begin(), initial.end()));
        // An empty value, which the save test needs to show that a node without data gives an
        // empty file.
        nodes->tree().setValue("usr.job.LinesLocked..data", QorSim::CSimValue::bin({}));
        // The aliasing constructor points at the tree but shares ownership of nodes, so the tree
        // lives as long as the store does. Written values thus end up in the same tree that
        // simulatorValue() reads.
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        FrameProxyTest::SetUp();
    }

    QString path(const char* name) const { return QString::fromStdString(folder.file(name)); }
    // Goes through std::string by length, so zero bytes inside the data survive.
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        EXPECT_TRUE(TestSupport::writeFile(file.toStdString(), bytes.toStdString()));
        return file;
    }
    // Asks the simulator's tree itself, not the helper, so it shows what really arrived. The bytes
    // are in the controller's order, and the returned array is a copy that outlives the local
    // value.
    QByteArray simulatorValue(const char* nodePath) const
    {
        std::string type;
        QorSim::CSimValue value;
        nodes->tree().nodeInfo(nodePath, type, value);
        return QByteArray(reinterpret_cast<const char*>(value.bytes.data()), int(value.bytes.size()));
    }
    // True means that the data was handed over or was already there. Whether the controller took
    // it shows only later, which is why the tests wait after a load.
    bool load(const char* job, const QString& file, TLV_Common::CApplicationOptions* options)
    {
        return CRawLinesHelper::loadRawLinesFromFile(ctrl, node(job), file, options, nullptr);
    }
    // Lets the controller's acknowledgement and notification arrive.
    void waitForValue(const char* nodePath, const QByteArray& expected)
    {
        EXPECT_TRUE(waitFor([&]() { return simulatorValue(nodePath) == expected; }));
        settle(50);
    }

    // Must stay above optionFile: members are initialised in the order of their declaration, and
    // path() reads folder.
    TestSupport::TemporaryFolder folder;
    QString optionFile = path("options.ini");
};

TEST_F(RawLinesNodeFileTest, PylFileRoundTripsByteExactWithoutDialog)
{
    Words words;
    // 75000 commands of 14 bytes give 1,050,000 bytes. The first has to be 0x7426, because data
    // that begins with 0x7427 is not taken as valid.
    for (int i = 0; i < 75000; ++i) // a little over 1 MB
        appendCommand(words, i == 0 ? 0x7426 : 0x7427, {float(i), float(i % 7), 0});
    const QByteArray fileBytes = controllerBytes(words);
    const QString file = writeFile("a.PYL", fileBytes);
    TestOptions options(optionFile);
    // With this option off, a single write would not prove that a raw-lines file skips the
    // optimisation.
    ASSERT_TRUE(options.runOptimize->getValue());
    // No dialog is expected. Should one open, it is cancelled so that the test does not hang, and
    // modalCount gives it away.
    DialogWatch watch([](QWidget* dialog) { pressButton(dialog, false); });

    EXPECT_TRUE(load("usr.job.Lines", file, options.options.get()));
    waitForValue(kData, fileBytes);
    EXPECT_EQ(watch.modalCount, 0);
    EXPECT_EQ(countCommand("ND_Set"), 1u); // never optimised

    // The same data again counts as loaded without a write.
    EXPECT_TRUE(load("usr.job.Lines", file, options.options.get()));
    // Gives an unwanted write the time to arrive; counting at once could miss it.
    settle(50);
    EXPECT_EQ(countCommand("ND_Set"), 1u);

    const QString saved = path("b.pyl");
    CRawLinesHelper::saveRawLinesToFile(ctrl, node("usr.job.Lines"), saved);
    EXPECT_EQ(QByteArray::fromStdString(TestSupport::readFile(saved.toStdString())), fileBytes);

    const QString empty = path("empty.pyl");
    CRawLinesHelper::saveRawLinesToFile(ctrl, node("usr.job.LinesLocked"), empty);
    EXPECT_TRUE(QFileInfo::exists(empty));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(RawLinesNodeFileTest, ImportDialogKeepsItsOptions)
{
    const QString csv = writeFile("c.csv", "M;0;0;0\nL;10;0;0\n");
    TestOptions options(optionFile);
    // Keeps the optimisation dialog away, so that one load means one dialog and at most one write.
    // It is stored right away because the option file is compared byte by byte later.
    options.runOptimize->setValue(false);
    options.options->writeSettings();
    // Reads the option file, not the option object, so it shows what was stored.
    auto storedFlatness = [&]() {
        return QSettings(optionFile, QSettings::IniFormat).value("VectorImportParameters/Flatness").toDouble();
    };

    // Cancel: nothing stored, nothing written.
    {
        // The value is changed before Cancel; otherwise a dialog that stores on Cancel would go
        // unnoticed.
        DialogWatch watch([](QWidget* dialog) {
            dialog->findChild<QDoubleSpinBox*>("dspb_vectorImportFlatness")->setValue(0.5);
            pressButton(dialog, false);
        });
        EXPECT_FALSE(load("usr.job.Lines", csv, options.options.get()));
        EXPECT_EQ(watch.modalCount, 1);
    }
    EXPECT_DOUBLE_EQ(options.flatness->getValue(), 0.05);
    EXPECT_EQ(countCommand("ND_Set"), 0u);

    // Unchanged values leave the option file alone.
    const QByteArray optionBytes = QByteArray::fromStdString(TestSupport::readFile(optionFile.toStdString()));
    // Equal bytes alone would not reveal a file that was rewritten with the same content; the time
    // of change does.
    const QDateTime optionTime = QFileInfo(optionFile).lastModified();
    {
        DialogWatch watch([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vector Import Options"));
            auto* spin = dialog->findChild<QDoubleSpinBox*>("dspb_vectorImportFlatness");
            EXPECT_EQ(spin->decimals(), 3);
            EXPECT_DOUBLE_EQ(spin->minimum(), 0.001);
            EXPECT_DOUBLE_EQ(spin->maximum(), 1.0);
            EXPECT_DOUBLE_EQ(spin->value(), 0.05);
            auto* optimize = dialog->findChild<QCheckBox*>("chb_optimizeAfterImport");
            EXPECT_EQ(optimize->text(), QStringLiteral("Optimize after import"));
            EXPECT_FALSE(optimize->isChecked());
            pressButton(dialog, true);
        });
        EXPECT_TRUE(load("usr.job.Lines", csv, options.options.get()));
    }
    EXPECT_EQ(QByteArray::fromStdString(TestSupport::readFile(optionFile.toStdString())), optionBytes);
    EXPECT_EQ(QFileInfo(optionFile).lastModified(), optionTime);
    // The count rises only after the load has returned, so it has to be waited for.
    EXPECT_TRUE(waitFor([&]() { return countCommand("ND_Set") == 1u; }));

    // A changed flatness is in the file once the import runs.
    {
        DialogWatch watch([](QWidget* dialog) {
            dialog->findChild<QDoubleSpinBox*>("dspb_vectorImportFlatness")->setValue(0.2);
            pressButton(dialog, true);
        });
        EXPECT_TRUE(load("usr.job.Lines", csv, options.options.get()));
    }
    EXPECT_DOUBLE_EQ(storedFlatness(), 0.2);
    // A changed flatness must leave the other option of the dialog as it was.
    EXPECT_FALSE(options.runOptimize->getValue());

    // A flatness beyond the dialog's range is shown and stored limited.
    options.flatness->setValue(5.0);
    // The option itself takes 5.0. The spin box limits it to its maximum of 1.0, and Ok then
    // stores 1.0 although nobody touched the field.
    options.options->writeSettings();
    double shown = 0;
    {
        DialogWatch watch([&](QWidget* dialog) {
            shown = dialog->findChild<QDoubleSpinBox*>("dspb_vectorImportFlatness")->value();
            pressButton(dialog, true);
        });
        EXPECT_TRUE(load("usr.job.Lines", csv, options.options.get()));
    }
    EXPECT_DOUBLE_EQ(shown, 1.0);
    EXPECT_DOUBLE_EQ(storedFlatness(), 1.0);
}

TEST_F(RawLinesNodeFileTest, FailuresAreReportedAndWriteNothing)
{
    TestOptions options(optionFile);
    TestOptions withoutRunOptimize(path("partial.ini"), false);
    // The constructor's false leaves out both import options. Adding Flatness back makes
    // RunOptimize the only one missing, so the message can name just that option.
    withoutRunOptimize.options->createFloatOption("VectorImportParameters", "Flatness", 0.05);
    Words bad = fixtureWords();
    // Only the first word is spoiled; the rest of the file stays well formed.
    bad[0] = 0x1234;
    const QString badPyl = writeFile("bad.pyl", controllerBytes(bad));
    // Twice the fixture's data, 56 bytes instead of 28. The node already holds the single version,
    // and loading equal data would count as done without a write.
    const QString goodPyl = writeFile("good.pyl", controllerBytes(fixtureWords()) + controllerBytes(fixtureWords()));
    const QString brokenCsv = path("broken.csv");
    // A directory cannot be opened as a file even by root, whom a missing read permission would
    // not stop.
    ASSERT_TRUE(QDir().mkpath(brokenCsv)); // exists, cannot be read as a file
    const QString missing = path("missing.pyl");
    const QString textOnlySvg = writeFile("text.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>x</text></svg>");
    HController badController = -1;
    HNodeObject badNode = -1;
    // Hides the fixture's load(), hence this->load() in the cases. The callers are compared as
    // exact text: some messages carry the trailing "()", others do not.
    const QString load = "CRawLinesHelper::loadRawLinesFromFile()";
    const QString writeCause = "The controller did not accept the new data of node %1.";

    const struct
    {
        const char* label;
        std::function<bool()> call;
        // An empty list expects a refusal without a message, as for the job that is no raw-lines
        // job and the one without a data node.
        std::vector<std::vector<QString>> messages; // name, caller, key, value, [key, value]
    } cases[] = {
        {"controller -1",
         [&]() { return CRawLinesHelper::loadRawLinesFromFile(badController, node("usr.job.Lines"), goodPyl,
                                                              options.options.get(), nullptr); },
         {{QWL_ParameterValidationFailed, load, "PARAM", "controllerHandle"}}},
        {"node -1",
         [&]() { return CRawLinesHelper::loadRawLinesFromFile(ctrl, badNode, goodPyl, options.options.get(), nullptr); },
         {{QWL_ParameterValidationFailed, load, "PARAM", "rawLinesNodeHandle"}}},
        {"no options", [&]() { return this->load("usr.job.Lines", goodPyl, nullptr); },
         {{QWL_ParameterValidationFailed, load, "PARAM", "pApplicationOptions"}}},
        {"plain job", [&]() { return this->load("usr.job.PlainLines", goodPyl, options.options.get()); }, {}},
        {"no data node", [&]() { return this->load("usr.job.LinesNoData", goodPyl, options.options.get()); }, {}},
        {"missing file", [&]() { return this->load("usr.job.Lines", missing, options.options.get()); },
         {{QWL_FileNotFound, load, "FILE", missing}}},
        {"missing option", [&]() { return this->load("usr.job.Lines", goodPyl, withoutRunOptimize.options.get()); },
         {{QWL_OperationFailed, "CRawLinesHelper::performOptimization", "CAUSE",
           "The group VectorImportParameters does not contain any option RunOptimize."}}},
        {"bad pyl", [&]() { return this->load("usr.job.Lines", badPyl, options.options.get()); },
         {{QWL_OperationAborted, "CRawLinesHelper::loadRawLinesFromFile", "CAUSE",
           QString("The file %1 seems to be no valid PYL file.").arg(badPyl)}}},
        {"failing reader", [&]() { return this->load("usr.job.Lines", brokenCsv, options.options.get()); },
         // The reader's reason alone: the file is no raw-lines file to begin with.
         {{QWL_Information, "CRawLinesHelper::importRawlinesFromVectorGraphicsFile", "INFORMATION",
           "The CSV import failed.", "DESCRIPTION", "   broken.csv:\n   Error opening file."}}},
        {"nothing supported", [&]() { return this->load("usr.job.Lines", textOnlySvg, options.options.get()); },
         {{QWL_Information, "CRawLinesHelper::importRawlinesFromVectorGraphicsFile", "INFORMATION",
           "The SVG import failed.", "DESCRIPTION",
           "   text.svg:\nScaling factor is 1 dots per mm.\nText currently not supported!\n"
           "   None of the file's content is supported: the import yields no geometry."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Created anew for each case, so the count below covers this case alone.
        MessageCollector collector;
        // Ok lets the vector files get past the options dialog; with Cancel the reader would never
        // run.
        DialogWatch watch([](QWidget* dialog) { pressButton(dialog, true); });
        EXPECT_FALSE(c.call());
        // ASSERT, because the loop below indexes the collected messages by the expected ones.
        ASSERT_EQ(collector.messages.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            const auto& expected = c.messages[i];
            EXPECT_EQ(collector.messages[i].name, expected[0]);
            EXPECT_EQ(collector.messages[i].caller, expected[1]);
            // Pairs start at index 2. The row "failing reader" has six strings, so k takes 2 for
            // INFORMATION and 4 for DESCRIPTION.
            for (size_t k = 2; k + 1 < expected.size(); k += 2)
                EXPECT_EQ(collector.messages[i].parameters.value(expected[k]).toString(), expected[k + 1]);
        }
    }
    // The reader's report names who asked for the import as its sender.
    {
        MessageCollector collector;
        DialogWatch watch([](QWidget* dialog) { pressButton(dialog, true); });
        QObject asking;
        EXPECT_FALSE(CRawLinesHelper::loadRawLinesFromFile(ctrl, node("usr.job.Lines"), textOnlySvg,
                                                           options.options.get(), &asking));
        ASSERT_EQ(collector.messages.size(), 1u);
        EXPECT_EQ(collector.messages[0].caller, "CRawLinesHelper::importRawlinesFromVectorGraphicsFile");
        EXPECT_EQ(collector.messages[0].sender, &asking);
    }
    // A write that was sent in spite of the failure needs time to be counted.
    settle(50);
    EXPECT_EQ(countCommand("ND_Set"), 0u);

    // A node the program may not modify and a controller that answers NAK:
    // the data was handed over, the refusal arrives with the outcome.
    writes->refuseNode(nodes->tree().idOf(kData));
    for (const char* job : {"usr.job.LinesLocked", "usr.job.Lines"}) {
        SCOPED_TRACE(job);
        MessageCollector collector;
        // Stays empty until the callback runs, which tells "no answer yet" from the answer false.
        std::optional<bool> written;
        EXPECT_TRUE(CRawLinesHelper::loadRawLinesFromFile(ctrl, node(job), goodPyl, options.options.get(), nullptr,
                                                          [&](bool outcome) { written = outcome; }));
        // ASSERT, since reading the value of an empty optional is undefined.
        ASSERT_TRUE(waitFor([&]() { return written.has_value(); }));
        EXPECT_FALSE(*written);
        ASSERT_EQ(collector.messages.size(), 1u);
        EXPECT_EQ(collector.messages[0].name, QWL_OperationFailed);
        EXPECT_EQ(collector.messages[0].caller, "CRawLinesHelper::loadRawLinesFromFile");
        EXPECT_EQ(collector.messages[0].parameter("OPERATION"), "writeBinaryNodeValue");
        EXPECT_EQ(collector.messages[0].parameter("CAUSE"), writeCause.arg(QString::fromLatin1(job) + "..data"));
    }
    // The refused write has left the node with its first 28 bytes.
    EXPECT_EQ(simulatorValue(kData), controllerBytes(fixtureWords()));
}

TEST_F(RawLinesNodeFileTest, OptimiseAfterImportWritesOnlyAnOptimisedResult)
{
    TestOptions options(optionFile);
    enum class Answer { Accept, Cancel, Abort };
    const struct
    {
        Answer answer;
        // An accepted optimisation writes twice, first the import and then the optimised result.
        // After Cancel or Abort only the import is written.
        size_t writes;
    } cases[] = {{Answer::Accept, 2}, {Answer::Cancel, 1}, {Answer::Abort, 1}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(run);
        // The same subpath twice; new coordinates each run so the node changes.
        const float x = float(++run * 100);
        // Run 1 has x = 100: the line from 100 to 110 at y = 0 twice, and one at y = 50 that
        // touches neither and cannot be joined to them. That makes three subpaths, or two once the
        // duplicate is gone.
        const QString csv = writeFile("dup.csv", QString("M;%1;0;0\nL;%2;0;0\nM;%1;0;0\nL;%2;0;0\nM;0;50;0\nL;1;50;0\n")
                                                     .arg(x)
                                                     .arg(x + 10)
                                                     .toLatin1());
        // The counter goes on through all cases, so each compares with its own start.
        const size_t before = countCommand("ND_Set");
        // Declared before the watch, which keeps a reference to it through abortProgress().
        bool aborted = false;
        DialogWatch watch([&](QWidget* dialog) {
            // Both dialogs arrive here, and this check box marks the import dialog. The return
            // matters: the check box used below belongs to the second dialog.
            if (dialog->findChild<QCheckBox*>("chb_optimizeAfterImport")) {
                EXPECT_TRUE(dialog->findChild<QCheckBox*>("chb_optimizeAfterImport")->isChecked());
                pressButton(dialog, true);
                return;
            }
            // Set either way, so the result does not hang on what the dialog shows at first.
            dialog->findChild<QCheckBox*>("chb_minimzeJumpDistances")->setChecked(c.answer == Answer::Abort);
            pressButton(dialog, c.answer != Answer::Cancel);
        });
        if (c.answer == Answer::Abort)
            watch.onVisible = abortProgress(aborted);
        // True in all three cases: giving up the optimisation does not undo the import.
        EXPECT_TRUE(load("usr.job.Lines", csv, options.options.get()));
        EXPECT_EQ(watch.modalCount, 2);
        EXPECT_EQ(aborted, c.answer == Answer::Abort);
        EXPECT_TRUE(waitFor([&]() { return countCommand("ND_Set") == before + c.writes; }));
        // The wait above ends as soon as the expected count is reached; the second look catches a
        // write too many.
        settle(50);
        EXPECT_EQ(countCommand("ND_Set"), before + c.writes);
        QByteArray value = simulatorValue(kData);
        // The tree holds the bytes in the controller's order, so they are swapped back before they
        // are read as words.
        CRawLinesHelper::convertFromControllerEndianess(4321, value);
        Vectane::CRawLines stored(wordsOf(value));
        EXPECT_EQ(stored.getCollections().size(), c.answer == Answer::Accept ? 2u : 3u);
    }
}

TEST_F(RawLinesNodeFileTest, NodeTypeTextIsReadThroughTheCache)
{
    EXPECT_EQ(CKovlinkQUtils::getNodeTypeString(ctrl, node("usr.job.Lines")), "JOB:RawLines");
    // An invalid handle gives an empty text.
    EXPECT_TRUE(CKovlinkQUtils::getNodeTypeString(ctrl, -1).isEmpty());
}

TEST_F(RawLinesNodeFileTest, SaveWritesTheFormatOfTheExtension)
{
    for (const char* name : {"x.svg", "y.SVG"}) {
        const QString file = path(name);
        CRawLinesHelper::saveRawLinesToFile(ctrl, node("usr.job.Lines"), file);
        // --noout only checks that the file is well-formed XML, and --nonet keeps xmllint off the
        // network.
        const ToolResult lint = runTool("xmllint", {"--noout", "--nonet", file});
        EXPECT_TRUE(lint.finished && lint.exitCode == 0) << name << lint.errors.toStdString();
        EXPECT_TRUE(QByteArray::fromStdString(TestSupport::readFile(file.toStdString())).contains("stroke-width=\"10\""));
    }
    const QString csv = path("x.csv");
    CRawLinesHelper::saveRawLinesToFile(ctrl, node("usr.job.Lines"), csv);
    // Written with a decimal comma and three places, so 1 becomes 1,000.
    EXPECT_EQ(TestSupport::readFile(csv.toStdString()), "M;1,000;2,000;0,000\nL;3,000;4,000;0,000\n");

    MessageCollector collector;
    const QString dxf = path("x.dxf");
    // Saving as DXF does nothing and says nothing: no file appears and no message is sent.
    CRawLinesHelper::saveRawLinesToFile(ctrl, node("usr.job.Lines"), dxf);
    EXPECT_FALSE(QFileInfo::exists(dxf));
    EXPECT_TRUE(collector.messages.empty());

    // A folder that cannot take the file (root ignores write protection).
    const struct
    {
        const char* name;
        const char* details;
    } failures[] = {{"x.pyl", "Open binary file for write operation failed."},
                    {"x.svg", "Open text file for write operation failed."},
                    {"x.csv", "Open text file for write operation failed."}};
    for (const auto& f : failures) {
        const QString file = path("missing-folder/") + f.name;
        CRawLinesHelper::saveRawLinesToFile(ctrl, node("usr.job.Lines"), file);
        ASSERT_FALSE(collector.messages.empty()) << f.name;
        // The collector runs through all three failures, so the newest message is the one of this
        // file.
        const Received& message = collector.messages.back();
        EXPECT_EQ(message.name, QWL_FileOpenFailed);
        EXPECT_EQ(message.caller, "CRawLinesHelper::saveRawLinesToFile()");
        EXPECT_EQ(message.parameter("FILE"), file);
        EXPECT_EQ(message.parameter("ERRORDETAILS"), f.details);
    }
    // One message for each failure, and none from the DXF before them.
    EXPECT_EQ(collector.messages.size(), 3u);
}

} // namespace
