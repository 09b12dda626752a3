// The recorder view against a controller connected to the simulator.
#include "signalstreams/StreamWriterFixture.h"
#include "support/BridgeFixture.h"

#include "QorSim/NodeTree.h"
#include "QorSim/SignalStreamCommands.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_Common/options/StringOption.h"
#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace StreamWriterTests;
using TestSupport::ModalAnswer;

// Operates the recorder view as a user would, by checking list items, clicking its buttons and
// answering its message boxes, while a simulated controller supplies the streams. The fixture
// prepares the options and a finite stream, and open() then connects and creates the view on one
// of the controller's nodes. The tests read the outcome from the status signals, the count of
// commands sent and the files left in a temporary storage folder. Tests that need a recording to
// keep running set the simulator to 0 blocks per stream first.
constexpr quint64 Period = 32000000ULL; // 1000 samples per second

// The simulator, the controller and the controller list come from the base class; this class adds
// the options, the storage folder and the view. A test calls open() before any helper that looks
// inside the view.
class TssRecorderViewTest : public TLV_CAL_Tests::CTssTest
{
protected:
    // The options are filled here because open() hands them to the view's constructor. The
    // sample-rate node likewise has to be in the simulator's tree before open() connects and waits
    // for it.
    void SetUp() override
    {
        CTssTest::SetUp();
        ASSERT_TRUE(settingsFolder.isValid());
        ASSERT_TRUE(storage.isValid());
        QorSim::addTssSampleRateNode(sim.nodes->tree(), "1000");
        // Created without a parent, so the unique_ptr is the sole owner.
        options = std::make_unique<CVeltranoOptions>(settingsFolder.filePath("Veltrano.ini"), nullptr);
        options->getTssRecorderStoragePath()->setValue(storage.path());
        options->getTssRecorderStorageType()->setValue("Binary");
        // 20 blocks of 10 samples give a stream of 200 samples, 0.2 seconds long, that ends by
        // itself.
        QorSim::CSignalStreamSettings settings;
        settings.samplesPerSecond = 1000;
        settings.samplesPerBlock = 10;
        settings.blocksPerStream = 20;
        sim.commands.data->signalStreams()->setSettings(settings);
    }

    // The view was given the controller list and a node of the controller, so it goes before the
    // base class takes those down.
    void TearDown() override
    {
        view.reset();
        CTssTest::TearDown();
    }

    // Connects with the channels and shows the view on one of the controller's nodes.
    void open(const std::vector<QorSim::CSimChannel>& channels)
    {
        // A failed ASSERT leaves only this helper and not the calling test, which then continues
        // with whatever state was reached.
        ASSERT_TRUE(connectWith(channels));
        // The controller's nodes arrive some time after the connection stands, and the view needs
        // this one as its context.
        ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
            [this] { return controller->findExistingNode(QStringLiteral("sys.TssSampleRate")) != nullptr; }, 30000));
        view = std::make_unique<CTssRecorderViewWidget>(options.get(), list.get());
        view->resize(596, 588);
        view->show();
        view->onNodeContextChanged(controller->findExistingNode(QStringLiteral("sys.TssSampleRate")), nullptr);
    }

    // Five channels chosen to differ in how the recorder treats them: "Line" is not listed at all,
    // "T" is listed but has no writer, and the other three can be recorded.
    static std::vector<QorSim::CSimChannel> acceptanceChannels()
    {
        return {{"Pos", "mmCartesianSample", {"X", "Y", "Z"}},
                {"Gate16", "digital16bit", {}},
                {"Line", "mmCartesianLine", {"X", "Y", "Z"}},
                {"Msg", "text", {}},
                {"T", "degreeCelsius", {}}};
    }

    // Widgets are found by object name here and in the tests, so renaming one in the view breaks
    // the lookup, which then yields null.
    QListWidget* streams() const { return view->findChild<QListWidget*>("lv_streams"); }
    QString status() const { return view->findChild<QLabel*>("lbl_status")->text(); }

    // Keeps the row order, so that comparing the result also checks the sorting.
    QStringList shownStreams() const
    {
        QStringList texts;
        for (int row = 0; row < streams()->count(); ++row)
            texts << streams()->item(row)->text();
        return texts;
    }

    // Takes the full row text, such as "Pos: mmCartesianSample". Exactly one match is required, so
    // a missing or doubled row fails here and not at first().
    void check(const QString& text)
    {
        const QList<QListWidgetItem*> items = streams()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(Qt::Checked);
    }

    // Changes the rate on the simulator's side and then announces it. The view learns of it later
    // through the controller, so a test that depends on the new rate has to wait for it.
    void setRate(const std::string& rate)
    {
        ASSERT_TRUE(sim.nodes->tree().setValue("sys.TssSampleRate", QorSim::CSimValue::string(rate)));
        sim.nodes->notifyModified("sys.TssSampleRate");
    }

    // The click is delivered synchronously: the call returns after the view's handler has run,
    // including any message box opened in it. An answer for such a box must therefore be armed
    // beforehand.
    void start() { QTest::mouseClick(view->findChild<QPushButton*>("btn_startRecording"), Qt::LeftButton); }

    // Also fits cases in which nothing was started; the closing check holds either way.
    void stopIfRecording()
    {
        if (view->isRecording())
            QTest::mouseClick(view->findChild<QPushButton*>("btn_stopRecording"), Qt::LeftButton);
        EXPECT_FALSE(view->isRecording());
    }

    // Members are destroyed in reverse order, so the two folders are removed after the view and
    // the options that use them.
    QTemporaryDir settingsFolder;
    QTemporaryDir storage;
    std::unique_ptr<CVeltranoOptions> options;
    std::unique_ptr<CTssRecorderViewWidget> view;
};

TEST_F(TssRecorderViewTest, ListsTheControllersStreamsSortedAndKeepsChecksOverAContextChange)
{
    open(acceptanceChannels());
    // Four rows for five channels, sorted by text; "Line" is left out.
    EXPECT_EQ(shownStreams(), QStringList({"Gate16: digital16bit", "Msg: text", "Pos: mmCartesianSample",
                                           "T: degreeCelsius"}));
    for (int row = 0; row < streams()->count(); ++row)
        EXPECT_TRUE(streams()->item(row)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(view->findChild<QLabel*>("lbl_controllerIp")->text(), controller->getName());
    EXPECT_FALSE(view->findChild<QPushButton*>("btn_stopRecording")->isEnabled());

    check("Msg: text");
    // A null node means no controller: the list empties and the whole view is disabled.
    view->onNodeContextChanged(nullptr, nullptr);
    EXPECT_EQ(streams()->count(), 0);
    EXPECT_FALSE(view->isEnabled());
    view->onNodeContextChanged(controller->findExistingNode("sys.TssSampleRate"), nullptr);
    // The list was cleared: a refresh keeps checks only of the items it had.
    check("Msg: text");
    // A different node of the same controller refreshes the list without clearing it first, so the
    // check survives.
    view->onNodeContextChanged(controller->findExistingNode("sys"), nullptr);
    // Asserted because first() on an empty list would be undefined behaviour.
    ASSERT_EQ(streams()->findItems("Msg: text", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(streams()->findItems("Msg: text", Qt::MatchExactly).first()->checkState(), Qt::Checked);
    EXPECT_EQ(streams()->findItems("Pos: mmCartesianSample", Qt::MatchExactly).first()->checkState(), Qt::Unchecked);

    // Optional picture of the view: the variable holds the target path, whose suffix selects the
    // image format. Nothing is checked here.
    const QString shot = qEnvironmentVariable("VELTRANO_RECORDER_SHOT");
    if (!shot.isEmpty())
        view->grab().save(shot);
}

TEST_F(TssRecorderViewTest, ARecordingEndsByItselfAfterTheLastPacketWithEverySample)
{
    open(acceptanceChannels());
    check("Pos: mmCartesianSample");
    // Both spies are created before start(), since the first status is already emitted during the
    // click.
    QSignalSpy statuses(view.get(), &CTssRecorderViewWidget::newStatus);
    QSignalSpy stopped(view.get(), &CTssRecorderViewWidget::recordingStopped);
    start();
    ASSERT_TRUE(view->isRecording());
    EXPECT_FALSE(view->findChild<QPushButton*>("btn_startRecording")->isEnabled());
    // wait() counts only signals emitted after it is called. That works because the recording was
    // still running one step earlier.
    ASSERT_TRUE(stopped.wait(60000));
    QStringList texts;
    for (const QList<QVariant>& arguments : statuses)
        texts << arguments.at(0).toString();
    // The exact list also shows that "Receiving/Storing data." is reported once and not for each
    // of the 20 packets.
    EXPECT_EQ(texts, QStringList({"Recording started.", "Receiving/Storing data.", "Recording stopped."}));
    EXPECT_EQ(status(), "Recording stopped.");
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 1);
    // The cancel command may reach the simulator after the view has reported the stop, so it is
    // polled for.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([this] { return sentCount("CancelTimedSignalStreamData") == 1; }, 30000));

    const QByteArray file = readFile(QDir(storage.path()).filePath("Pos_000000.bin"));
    const int headerSize = 24 + 17;
    // 41 header bytes and 200 samples of 12 bytes make 2441 bytes.
    ASSERT_EQ(file.size(), headerSize + 200 * 12);
    // The fixture sets no start tick, and the stream is expected to begin at 0.
    EXPECT_EQ(little64(file, 21), 0u);
    // 200 * 32000000 = 6400000000 ticks, the exclusive end of the last sample.
    EXPECT_EQ(little64(file, 29), 200 * Period) << "the last packet's end";
    EXPECT_EQ(file.mid(headerSize), littleEndianFields(generated("mmCartesianSample", 0, 200, Period), 12));
}

// Each case: the storage type, the rate, what the folder holds, the answers
// given in order, whether the recording starts, and the files left.
struct FolderCase
{
    // Label that names the case in failure messages.
    const char* what;
    const char* type;
    const char* rate;
    // When false, the folder is created beforehand with an old recording, a foreign file and a
    // subfolder.
    bool missingFolder;
    // Window titles of the message boxes in the order they must appear. An extra, missing or
    // swapped box fails the case.
    QStringList questions;
    // The button for each question, matched by position.
    QList<QMessageBox::StandardButton> answers;
    bool starts;
    // What remains apart from the files of the new recording itself, which the test takes out of
    // the listing before comparing.
    QStringList filesLeft;
    bool noPath = false; // the storage path left empty
};

// One view runs through all cases, so each iteration resets the path, the storage type and the
// rate, and stops its recording before the next begins.
TEST_F(TssRecorderViewTest, FolderAndRateChecksAskBeforeAnythingIsDeletedOrRequested)
{
    const QString notEmpty = "Output directory not empty";
    const QString tooHigh = "Samplerate too high for CSV-Output";
    const QString missing = "Output directory does not exist";
    const QString noPath = "No storage path";
    // The prefilled folder, in the order in which filesIn() is expected to list it.
    const QStringList filled{"Pos_000000.bin", "notes.txt", "sub"};
    // The rate question belongs to CSV alone and starts above 5000: 5000 passes, 5001 asks, and
    // Binary at 50000 does not ask. It comes before the folder question, so declining it leaves
    // the folder question unasked and the files untouched.
    const QList<FolderCase> cases{
        {"missing, created", "Binary", "1000", true, {missing}, {QMessageBox::Yes}, true, {}},
        {"missing, declined", "Binary", "1000", true, {missing}, {QMessageBox::No}, false, {}},
        {"no storage path", "Binary", "1000", true, {noPath}, {QMessageBox::Ok}, false, {}, true},
        {"not empty, declined", "Binary", "50000", false, {notEmpty}, {QMessageBox::No}, false, filled},
        {"not empty, cleared", "Binary", "50000", false, {notEmpty}, {QMessageBox::Yes}, true, {"notes.txt", "sub"}},
        {"CSV 5001, declined", "CSV", "5001", false, {tooHigh}, {QMessageBox::No}, false, filled},
        {"CSV 5001, accepted", "CSV", "5001", false, {tooHigh, notEmpty}, {QMessageBox::Yes, QMessageBox::Yes}, true,
         {"notes.txt", "sub"}},
        {"CSV 5000", "CSV", "5000", false, {notEmpty}, {QMessageBox::Yes}, true, {"notes.txt", "sub"}},
    };
    open(acceptanceChannels());
    check("Pos: mmCartesianSample");
    QorSim::CSignalStreamSettings endless = sim.commands.data->signalStreams()->settings();
    // With 0 blocks no last packet arrives, so a started recording is still running when the
    // checks below look at it.
    endless.blocksPerStream = 0;
    sim.commands.data->signalStreams()->setSettings(endless);
    // Running total over all cases, because sentCount() is not reset between them.
    int requests = 0;
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir parent;
        // Only the parent exists at this point, so "rec" is missing unless the next block creates
        // it.
        const QString folder = QDir(parent.path()).filePath("rec");
        if (!c.missingFolder) {
            // Creates "rec" and "sub" in one call.
            ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
            for (const char* name : {"Pos_000000.bin", "notes.txt"}) {
                QFile file(QDir(folder).filePath(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("x");
            }
        }
        // The view is already open, so it has to take the path from the options when recording
        // starts and not from its construction.
        options->getTssRecorderStoragePath()->setValue(c.noPath ? QString() : folder);
        view->findChild<QComboBox*>("cb_storageType")->setCurrentText(c.type);
        // The combo box must write its choice straight into the options.
        EXPECT_EQ(options->getTssRecorderStorageType()->getValue(), c.type);
        setRate(c.rate);
        // The rate decides nothing for Binary, so only the CSV cases wait until the view shows the
        // new value. Without the wait, 5001 could be judged by the previous case's rate.
        if (QString(c.type) == "CSV") {
            ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
                // Looked up again at each poll and tested for null, since the box may not exist
                // yet.
                auto* rate = view->findChild<QComboBox*>("QorSimpleComboBox_1");
                return rate && rate->currentText() == c.rate;
            }, 30000));
        }

        QStringList asked;
        // Each answer arms the next one, so that no two answer the same box.
        std::vector<std::unique_ptr<ModalAnswer>> answerers;
        int next = 0;
        int answered = 0;
        // A std::function, because the lambda passes itself on to the next answerer. It is
        // captured by reference, so it must stay alive while any answerer can still call it.
        std::function<bool(QWidget*)> answer = [&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            // With two questions the first box makes the count 1 and arms another answerer; the
            // second makes it 2 and arms none. Growing the vector moves only the pointers, so the
            // answerer now running stays in place.
            if (++answered < c.questions.size())
                answerers.push_back(std::make_unique<ModalAnswer>(answer, 30000));
            asked << box->windowTitle();
            if (box->windowTitle() == noPath) {
                EXPECT_EQ(box->text(), QString("No storage path is given.\nEnter the folder for the recordings, then "
                                               "start again."));
            }
            if (box->windowTitle() == notEmpty) {
                // Only the recorder's own files go: the question must not promise more.
                EXPECT_EQ(box->text(), QString("The output directory %1 is not empty.\nIf you continue, the recorded "
                                               "files in this directory will be deleted.\n\nContinue?")
                                           .arg(QDir::toNativeSeparators(folder)));
                // One of the three entries counts as recorded, Pos_000000.bin, and it counts in
                // the CSV cases too.
                EXPECT_EQ(box->informativeText(), "1 recorded file(s) will be deleted; other files and folders stay.");
            }
            // A box beyond the listed answers gets No, so a surprise question is declined and then
            // shows up in the comparison of titles.
            QAbstractButton* button = box->button(next < c.answers.size() ? c.answers.at(next++) : QMessageBox::No);
            // The box lacks the expected button, so it is left unanswered.
            if (!button)
                return false;
            button->click();
            return true;
        };
        if (!c.questions.isEmpty())
            answerers.push_back(std::make_unique<ModalAnswer>(answer, 30000));
        // Blocks while a box is open; the answerers run from the box's own event loop.
        start();
        // Done before the scope ends, because "answer" is declared later than the vector and would
        // be destroyed first. It also keeps a leftover answerer from reaching into the next case.
        answerers.clear();
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(view->isRecording(), c.starts);
        if (c.starts)
            ++requests;
        EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), requests);
        // The recording ends before the folder is listed and before the next case changes the
        // options.
        stopIfRecording();
        QStringList left = filesIn(folder);
        left.removeAll("Pos_000000.csv");
        // Limited to Binary: in the CSV cases a Pos_000000.bin still present would be the old
        // file, and must fail the comparison.
        if (c.starts && QString(c.type) == "Binary" && !c.missingFolder)
            left.removeAll("Pos_000000.bin"); // the new recording's own
        // A folder created by the view holds nothing but the new recording.
        if (c.starts && c.missingFolder)
            left.clear();
        EXPECT_EQ(left, c.filesLeft);
        // Agreeing to create the folder must really create it; for a case that does not start,
        // either state is accepted.
        EXPECT_TRUE(QDir(folder).exists() || !c.starts);
    }
}

// A status that wraps onto several lines takes its room from the stream
// list, never from the sample-rate hint above it.
TEST_F(TssRecorderViewTest, AWrappedStatusLineLeavesTheSampleRateHintWhole)
{
    // No stream is recorded here; the layout alone is under test.
    open(acceptanceChannels());
    auto* hint = view->findChild<QLabel*>("label_8");
    auto* statusLine = view->findChild<QLabel*>("lbl_status");
    ASSERT_TRUE(hint && statusLine);
    const QString longStatus = QStringLiteral("Recording started. The streams Gate16, Line, Msg and T have no writer "
                                              "for their type and are not recorded; the stream Pos is recorded at "
                                              "the sample rate set.");
    // The preferred size, then a narrow window at the preferred height, then a narrow one with a
    // fixed height. The narrower the label, the more lines the status needs.
    for (const QSize size : {view->sizeHint(), QSize(440, view->sizeHint().height()), QSize(440, 560)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        view->resize(size);
        // The test emits the view's own signal, which is what updates the status label. The short
        // text comes first, so each size starts from a one-line status and has to grow.
        emit view->newStatus(QStringLiteral("Ready"));
        QApplication::processEvents();
        emit view->newStatus(longStatus);
        // Layout changes are carried out by posted events, so the event loop has to run before
        // heights are measured.
        QTest::qWait(50);
        // Makes sure the text really takes more than two lines at this width; otherwise the two
        // checks below would prove nothing.
        ASSERT_GT(statusLine->heightForWidth(statusLine->width()), statusLine->fontMetrics().height() * 2);
        EXPECT_GE(hint->height(), hint->sizeHint().height()) << "the list is " << streams()->height() << " high";
        EXPECT_GE(statusLine->height(), statusLine->heightForWidth(statusLine->width()));
    }
}

TEST_F(TssRecorderViewTest, TwoTextStreamsShowTheSysMessageBoxOnce)
{
    open({{"Msg", "text", {}}, {"Msg2", "text", {}}});
    check("Msg: text");
    check("Msg2: text");
    int boxes = 0;
    // Accepts only the box titled "SysMessage" and leaves other boxes unanswered.
    auto answer = [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || box->windowTitle() != "SysMessage")
            return false;
        ++boxes;
        box->accept();
        return true;
    };
    {
        // Lives just for the click, since the box opens inside start().
        ModalAnswer first(answer, 30000);
        start();
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(view->isRecording());
    // The shared message box does not merge the streams: each is requested on its own.
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 2);
    stopIfRecording();
}

TEST_F(TssRecorderViewTest, ARefusedStreamIsReportedAndTheOthersStillEndTheRecording)
{
    // Set before connecting, so the refusal is in place when the recording requests its streams.
    sim.commands.data->setRefusedChannel("Gate16");
    open(acceptanceChannels());
    check("Pos: mmCartesianSample");
    check("Gate16: digital16bit");
    QSignalSpy statuses(view.get(), &CTssRecorderViewWidget::newStatus);
    QSignalSpy stopped(view.get(), &CTssRecorderViewWidget::recordingStopped);
    start();
    // One accepted stream is enough to keep the recording going.
    ASSERT_TRUE(view->isRecording());
    ASSERT_TRUE(stopped.wait(60000));
    // The refusal stays in the status line the operator reads, to the end.
    QStringList texts;
    for (const QList<QVariant>& arguments : statuses)
        texts << arguments.at(0).toString();
    // The leading space belongs to the text, because the note is appended to each of the three
    // regular statuses.
    const QString refused = " The controller refused the streams Gate16.";
    EXPECT_EQ(texts, QStringList({"Recording started." + refused, "Receiving/Storing data." + refused,
                                  "Recording stopped." + refused}));
    EXPECT_EQ(status(), "Recording stopped." + refused);
    // The refused stream must leave no file behind, not even an empty one.
    EXPECT_EQ(filesIn(storage.path()), QStringList{"Pos_000000.bin"});

    // Every stream refused: nothing runs, and the status says why.
    statuses.clear();
    // Leaves Gate16 as the only checked stream.
    streams()->findItems("Pos: mmCartesianSample", Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
    {
        // The file of the first recording is still there, so the view asks before clearing the
        // folder.
        ModalAnswer cleared(ModalAnswer::messageBoxButton(QMessageBox::Yes), 30000);
        start();
    }
    EXPECT_FALSE(view->isRecording());
    EXPECT_EQ(status(), "The controller refused the streams Gate16. Nothing is recorded.");
    EXPECT_TRUE(view->findChild<QPushButton*>("btn_startRecording")->isEnabled());
}

// A listed stream whose type the recorder has no writer for ("degreeCelsius").
TEST_F(TssRecorderViewTest, AStreamWithoutWriterIsNamedAndAloneStartsNothingAndDeletesNothing)
{
    open(acceptanceChannels());
    // Carries the very name the recorder gives its own files, so it would be deleted if the folder
    // were cleared.
    QFile earlier(QDir(storage.path()).filePath("Pos_000000.bin"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier recording");
    // Closed so that the content is on disk before the view looks at the folder.
    earlier.close();
    check("T: degreeCelsius");
    QStringList shown;
    {
        ModalAnswer told(
            [&](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box)
                    return false;
                shown << box->windowTitle() << box->text();
                box->accept();
                return true;
            },
            30000);
        start();
    }
    // The box names both stream and type, and it comes in place of the question about the folder:
    // the check for a writer has to precede any deletion.
    EXPECT_EQ(shown, QStringList({"No stream can be recorded",
                                  "The recorder has no writer for the type of the selected streams: T "
                                  "(degreeCelsius).\n\nNothing was started and no file was deleted."}));
    EXPECT_FALSE(view->isRecording());
    EXPECT_EQ(sentCount("RequestTimedSignalStreamData"), 0);
    EXPECT_EQ(filesIn(storage.path()), QStringList{"Pos_000000.bin"});

    // Beside a recordable stream it is named in the status line.
    check("Pos: mmCartesianSample");
    QSignalSpy stopped(view.get(), &CTssRecorderViewWidget::recordingStopped);
    {
        // Now that one stream can be recorded, the folder question does appear and is answered
        // with Yes.
        ModalAnswer cleared(ModalAnswer::messageBoxButton(QMessageBox::Yes), 30000);
        start();
    }
    ASSERT_TRUE(view->isRecording());
    const QString skipped = " Not recorded, no writer for their type: T (degreeCelsius).";
    EXPECT_EQ(status(), "Recording started." + skipped);
    ASSERT_TRUE(stopped.wait(60000));
    EXPECT_EQ(status(), "Recording stopped." + skipped);
    EXPECT_EQ(filesIn(storage.path()), QStringList{"Pos_000000.bin"});
    // "earlier recording" is 17 bytes long, so a larger file shows that the new recording has
    // replaced it.
    EXPECT_GT(QFileInfo(QDir(storage.path()).filePath("Pos_000000.bin")).size(), 17);
}

TEST_F(TssRecorderViewTest, ADisconnectStopsTheRecordingAndOnlyAContextChangeRefillsTheList)
{
    open(acceptanceChannels());
    QorSim::CSignalStreamSettings endless = sim.commands.data->signalStreams()->settings();
    // Without a last packet, the disconnect is the only thing that can end this recording.
    endless.blocksPerStream = 0;
    sim.commands.data->signalStreams()->setSettings(endless);
    check("Pos: mmCartesianSample");
    QSignalSpy statuses(view.get(), &CTssRecorderViewWidget::newStatus);
    QSignalSpy stopped(view.get(), &CTssRecorderViewWidget::recordingStopped);
    start();
    ASSERT_TRUE(view->isRecording());
    // The second status is the one for received data, so the file holds samples before the
    // connection is cut.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return statuses.size() >= 2; }, 30000));

    sim.simulator.closeClientConnection();
    ASSERT_TRUE(stopped.wait(30000));
    EXPECT_FALSE(view->isRecording());
    EXPECT_EQ(status(), "Recording stopped.");
    EXPECT_TRUE(view->findChild<QPushButton*>("btn_startRecording")->isEnabled());
    EXPECT_FALSE(view->findChild<QPushButton*>("btn_stopRecording")->isEnabled());
    // The file is finished: whole records and the end of the last packet stored.
    const QByteArray file = readFile(QDir(storage.path()).filePath("Pos_000000.bin"));
    const int headerSize = 24 + 17;
    ASSERT_GT(file.size(), headerSize);
    EXPECT_EQ((file.size() - headerSize) % 12, 0);
    // The stream starts at tick 0, so the end follows from the size: 360 bytes of samples are 30
    // records and end at 960000000. How many packets arrive before the disconnect varies, hence no
    // fixed number.
    EXPECT_EQ(little64(file, 29), quint64((file.size() - headerSize) / 12) * Period);
    const QStringList before = shownStreams();
    // The rows stay listed although the controller is gone.
    EXPECT_EQ(before.size(), 4);

    std::vector<QorSim::CSimChannel> changed = acceptanceChannels();
    changed.push_back({"Extra", "digital16bit", {}});
    // Reconnects with one more channel, so that an unwanted refresh of the list would be visible.
    ASSERT_TRUE(connectWith(changed));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil(
        [this] { return controller->findExistingNode(QStringLiteral("sys.TssSampleRate")) != nullptr; }, 30000));
    // Gives any pending update its chance to run before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(shownStreams(), before);
    view->onNodeContextChanged(controller->findExistingNode(QStringLiteral("sys.TssSampleRate")), nullptr);
    EXPECT_TRUE(shownStreams().contains("Extra: digital16bit"));
    // The check made before the disconnect outlasts the reconnect, because the list was refreshed
    // and not cleared.
    EXPECT_EQ(streams()->findItems("Pos: mmCartesianSample", Qt::MatchExactly).first()->checkState(), Qt::Checked);
}

} // namespace
