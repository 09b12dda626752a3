/*
 * Runs the form's widgets against the simulated controller: push button, unit label, flash file
 * loader, font chooser and IP address input. A test prepares nodes, spies or refusals first,
 * connects the form, then acts as operator or controller and looks at the ND_Set commands, the
 * undo stack and what the widget shows. Results that need an exchange with the controller are
 * awaited with waitFor, while a write that must not happen is ruled out by settling first and
 * counting afterwards. Suites with parameters run one test body over a table of rows.
 */
#include "FrameWidgetsFixture.h"

#include "QorWidgets/helpers/FileChooser.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TLV_Common/util/FileUtil.h"
#include "TestSupport/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace FrameWidgetTesting;

namespace {

using Items = std::vector<std::string>;

class PushButtonTest : public FrameWidgetTest
{
};

TEST_F(PushButtonTest, ShowsTheNodeAndWritesClicksAsUndoableCommands)
{
    // The spy must exist before connectForm, or the announcement made while binding would be
    // missed.
    QSignalSpy enabled(ui.button, &QorPushButton::enabledChanged);
    connectForm();
    QorPushButton* button = ui.button;
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->text(), "Off");
    EXPECT_EQ(button->toolTip(), "usr.var.bool");
    ASSERT_FALSE(enabled.isEmpty());
    // Only the last announcement counts here, since binding may pass through more than one state.
    EXPECT_TRUE(enabled.takeLast().at(0).toBool());

    QTest::mouseClick(button, Qt::LeftButton);
    // The write travels through the event loop, so it is awaited; ASSERT stops the test before
    // lastValueOf would read a write that never came.
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.bool").size() == 1; }));
    EXPECT_EQ(lastValueOf("usr.var.bool"), "BOOLEAN 1");
    // The click went through the host's undo stack, which is what lets undo() below send the
    // former value as a second ND_Set.
    EXPECT_EQ(host.stack.count(), 1);
    EXPECT_TRUE(waitFor([&]() { return button->text() == "On"; }));

    host.stack.undo();
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.bool").size() == 2; }));
    EXPECT_EQ(lastValueOf("usr.var.bool"), "BOOLEAN 0");
    // The button follows the value that comes back after the undo, so check state and text are
    // awaited together.
    EXPECT_TRUE(waitFor([&]() { return !button->isChecked() && button->text() == "Off"; }));

    // The controller's "True" in any letter case checks it.
    controllerSets("usr.var.bool", QorSim::CSimValue::boolean(true));
    EXPECT_TRUE(waitFor([&]() { return button->isChecked() && button->text() == "On"; }));

    // Each change of the write protection is announced.
    enabled.clear();
    // Both notices carry the same flags except for the write-protect bit, so the change of state
    // can come from the protection alone. The spy is emptied first so that an older announcement
    // cannot satisfy the wait.
    nodes->notifyFlags("usr.var.bool", 0x2 | QorSim::CNodeTree::kWriteProtectFlag);
    ASSERT_TRUE(waitFor([&]() { return !enabled.isEmpty(); }));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(enabled.takeLast().at(0).toBool());
    nodes->notifyFlags("usr.var.bool", 0x2);
    ASSERT_TRUE(waitFor([&]() { return !enabled.isEmpty(); }));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(enabled.takeLast().at(0).toBool());

    disconnectForm();
    // Disconnecting also clears the checked state left by the controller's last value, so no stale
    // value stays visible.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

// One row: a push button that must stay disabled.
struct DisabledCase
{
    const char* name;
    const char* node;
    bool readOnly;
    bool writeProtected;
    // The node's path when the button accepted the node, empty when the node is missing or not a
    // boolean.
    const char* toolTip;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of its
// raw bytes.
void PrintTo(const DisabledCase& row, std::ostream* out) { *out << row.name; }

class PushButtonDisabledTest : public PushButtonTest, public ::testing::WithParamInterface<DisabledCase>
{
};

TEST_P(PushButtonDisabledTest, StaysDisabledAndCannotWrite)
{
    const DisabledCase& row = GetParam();
    // The protection is announced and settled before the form connects, so the button meets it
    // while binding rather than as a later change.
    if (row.writeProtected) {
        nodes->notifyFlags(row.node, 0x2 | QorSim::CNodeTree::kWriteProtectFlag);
        settle();
    }
    // The extra button is a child of the frame and has its node and read-only setting before
    // connectForm, so it is bound together with the form's own widgets.
    auto* button = new QorPushButton(ui.frame);
    button->set_qor_node_name(row.node);
    button->set_read_only(row.readOnly);
    connectForm();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), row.toolTip);
    QTest::mouseClick(button, Qt::LeftButton);
    // Gives a wrongly sent write time to arrive; without it the zero counts below could pass too
    // early.
    settle();
    EXPECT_EQ(countCommand("ND_Set"), 0u);
    EXPECT_EQ(host.stack.count(), 0);
}

// The first two rows name a valid boolean node, so the tool tip still shows the path although the
// button is disabled. The last two fail on the node itself, by type or by absence, and leave the
// tool tip empty.
const DisabledCase g_DisabledCases[] = {
    {"ReadOnly", "usr.var.bool", true, false, "usr.var.bool"},
    {"ModifyRefused", "usr.var.bool", false, true, "usr.var.bool"},
    {"Int32Node", "usr.var.int", false, false, ""},
    {"MissingNode", "usr.var.none", false, false, ""},
};

// The generator puts the row's name into the test's name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PushButtonDisabledTest, ::testing::ValuesIn(g_DisabledCases),
                         [](const ::testing::TestParamInfo<DisabledCase>& info) { return info.param.name; });

TEST_F(PushButtonTest, RefusedWriteIsReportedAndTheControllerValueShown)
{
    // Set up before the click, so that the very first write is refused.
    writes->refuseNode(nodes->tree().idOf("usr.var.bool"));
    connectForm();
    QTest::mouseClick(ui.button, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&]() { return !errors.isEmpty(); }));
    // Comparing the whole list also proves that the refusal is reported exactly once.
    EXPECT_EQ(errors, QStringList{"ERROR: Can not write node usr.var.bool"});
    // The click had already toggled the button; after the refusal it must fall back to the
    // controller's value, which is still false.
    EXPECT_TRUE(waitFor([&]() { return !ui.button->isChecked() && ui.button->text() == "Off"; }));
}

// connectForm and disconnectForm both settle before they return, so the label can be checked
// without waiting.
TEST_F(FrameWidgetTest, UnitLabelShowsTheUnitWhileConnected)
{
    connectForm();
    EXPECT_EQ(ui.unit->text(), "mm");
    EXPECT_TRUE(ui.unit->isEnabled());
    EXPECT_EQ(ui.unit->toolTip(), "usr.var.real");
    disconnectForm();
    EXPECT_EQ(ui.unit->text(), "");
    EXPECT_FALSE(ui.unit->isEnabled());
}

// Replaces the file dialog by a function that returns chosen and logs caption and filter in asked.
// Both are read at the time of the click, so a test may change chosen between clicks.
class BinaryFileLoaderTest : public FrameWidgetTest
{
protected:
    void SetUp() override
    {
        FrameWidgetTest::SetUp();
        CFileChooser::setOpenFileChooser([this](QWidget*, const QString& caption, const QString&, const QString& filter) {
            asked << caption + " " + filter;
            return chosen;
        });
    }
    void TearDown() override
    {
        // The chooser is set through a static call and would outlast the test; its lambda captures
        // this, so it is dropped before the fixture goes away.
        CFileChooser::setOpenFileChooser({});
        FrameWidgetTest::TearDown();
    }
    // Writes the file below the test's folder and lets the operator choose it.
    void choose(const std::string& relativePath, const std::string& content)
    {
        const std::string path = folder.file(relativePath);
        // The relative path may hold a folder, as in "pcie/board.bin", which must exist before the
        // file can be written.
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        ASSERT_TRUE(TestSupport::writeFile(path, content));
        chosen = QString::fromStdString(path);
    }
    TestSupport::TemporaryFolder folder;
    QString chosen;
    QStringList asked;
};

// One row: a chosen file name and whether it passes the flash-file test.
struct FileNameCase
{
    const char* name;
    const char* path;
    bool passes;
};

void PrintTo(const FileNameCase& row, std::ostream* out) { *out << row.name; }

class FlashFileNameTest : public BinaryFileLoaderTest, public ::testing::WithParamInterface<FileNameCase>
{
};

TEST_P(FlashFileNameTest, OnlyPcieFlashFilesAreLoaded)
{
    choose(GetParam().path, "ABCD");
    connectForm();
    ASSERT_TRUE(ui.loader->isEnabled());
    EXPECT_EQ(ui.loader->toolTip(), "usr.var.bin");
    QTest::mouseClick(ui.loader, Qt::LeftButton);
    // The dialog is asked once for each row, passing or not: the name is tested only after the
    // operator has chosen a file.
    EXPECT_EQ(asked, QStringList{"Load flash file *.bin"});
    if (GetParam().passes) {
        ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.bin").size() == 1; }));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        return;
    }
    // Lets a write that should not exist arrive before the count is taken.
    settle();
    EXPECT_EQ(countCommand("ND_Set"), 0u);
    EXPECT_EQ(messages, QStringList{"QWL_OperationAborted Load flash file | Filename validation failed"});
}

// The rows pin down which part of the path counts: the file name without its last suffix, in any
// letter case. "fw.pcie.bin" leaves "fw.pcie" and passes, "board.pcie" leaves "board" and fails,
// and a matching folder does not help.
const FileNameCase g_FileNameCases[] = {
    {"UpperCaseInTheName", "board_PCIE_v2.bin", true},
    {"InTheCompleteBaseName", "fw.pcie.bin", true},
    {"OnlyInTheFolder", "pcie/board.bin", false},
    {"OnlyInTheExtension", "board.pcie", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, FlashFileNameTest, ::testing::ValuesIn(g_FileNameCases),
                         [](const ::testing::TestParamInfo<FileNameCase>& info) { return info.param.name; });

TEST_F(BinaryFileLoaderTest, WritesWholeWordsSwappedOnRequest)
{
    connectForm();
    // The library takes host-order 16-bit words and sends them big-endian, so
    // `swap` is what keeps the file's byte order on the controller.
    const struct
    {
        // Five bytes are filled up with a zero to three words. With swap they arrive as 1 2, 3 4,
        // 5 0; without it each pair is turned round, so the last word 5 0 arrives as 0 5. An empty
        // file is still written, as a value without bytes.
        bool swap;
        std::string content;
        const char* arrives;
    } rows[] = {
        {true, std::string("\x01\x02\x03\x04\x05", 5), "BIN 1 2 3 4 5 0"},
        {false, std::string("\x01\x02\x03\x04\x05", 5), "BIN 2 1 4 3 0 5"},
        {false, std::string(), "BIN"},
    };
    // setsOf collects the writes of all rows so far. Waiting for count + 1 makes sure that
    // lastValueOf reads this row's write and not the one before.
    size_t count = 0;
    for (const auto& row : rows) {
        ui.loader->setSwap(row.swap);
        choose("fw_pcie.bin", row.content);
        QTest::mouseClick(ui.loader, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.bin").size() == count + 1; }));
        ++count;
        EXPECT_EQ(lastValueOf("usr.var.bin"), row.arrives);
    }
    // Loaded directly, not as an undoable command.
    EXPECT_EQ(host.stack.count(), 0);
    EXPECT_TRUE(waitFor([&]() { return ui.loader->consumer()->getNodeValueBin().isEmpty(); }));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(BinaryFileLoaderTest, RefusedLoadIsReported)
{
    // The refusal comes back from the controller, so the message is awaited rather than expected
    // right after the click.
    writes->refuseNode(nodes->tree().idOf("usr.var.bin"));
    connectForm();
    choose("fw_pcie.bin", "ABCD");
    QTest::mouseClick(ui.loader, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&]() { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{"QWL_OperationFailed Load flash file | The controller refused the file for usr.var.bin"});

    // A cancelled dialog and a file that cannot be read send nothing.
    const size_t before = countCommand("ND_Set");
    // The null name stands for the cancelled dialog, the other for a path that cannot be opened.
    for (const QString& name : {QString(), QStringLiteral("/nonexistent/fw_pcie.bin")}) {
        chosen = name;
        QTest::mouseClick(ui.loader, Qt::LeftButton);
    }
    settle();
    // The refused load itself reached the controller, so the count is compared with the earlier
    // one and not with zero.
    EXPECT_EQ(countCommand("ND_Set"), before);
    // Still only the refusal: neither of the two clicks added a message.
    EXPECT_EQ(messages.size(), 1);
}

// A flash file beyond the bound of a binary node value is refused with its
// size and the bound, unread, and nothing is sent.
TEST_F(BinaryFileLoaderTest, AFlashFileBeyondTheBoundIsRefusedUnread)
{
    // A separate record is needed because the fixture's messages keep only OPERATION and CAUSE,
    // while this refusal carries FILE, SIZE and LIMIT.
    QList<TLV_Common::TMessageParameters> refusals;
    QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, &receiver,
                     [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, const QString& identifier, const QString&,
                         const TLV_Common::TMessageParameters& parameters) {
                         if (identifier == QLatin1String("QWL_FileTooLarge"))
                             refusals << parameters;
                     });
    connectForm();
    // Sparse: no disk space, but reading it would take its size in memory and more.
    choose("fw_pcie.bin", "ABCD");
    // One byte above the bound is the smallest size that must be refused, so an off-by-one in the
    // comparison would show.
    const qint64 size = TLV_Common::CFileUtil::MaxJobFileBytes + 1;
    // Extends the four-byte file that choose() has just written; its name passes the file name
    // test, so only the size can stop it.
    ASSERT_TRUE(QFile(chosen).resize(size));
    QTest::mouseClick(ui.loader, Qt::LeftButton);
    settle();
    EXPECT_EQ(countCommand("ND_Set"), 0u);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals.first().value("FILE").toString(), chosen);
    EXPECT_EQ(refusals.first().value("SIZE").toString(), QString::number(size));
    EXPECT_EQ(refusals.first().value("LIMIT").toString(), QString::number(TLV_Common::CFileUtil::MaxJobFileBytes));
}

TEST_F(FrameWidgetTest, FontChooserListsTheControllerFontsAndWritesTheChoice)
{
    // Created before connecting, so that the loading started by the connection is counted.
    QSignalSpy loaded(ui.fonts, &QorFontChooser::finishedFontLoading);
    connectForm();
    ASSERT_TRUE(waitFor([&]() { return loaded.count() == 1; }));
    // The leading bar is an empty first entry. "arial" before "Courier" shows an order that
    // ignores case, since plain character order puts capitals first.
    EXPECT_EQ(items(ui.fonts).join('|'), "|arial|Courier");
    EXPECT_EQ(ui.fonts->currentText(), "Courier");
    EXPECT_TRUE(ui.fonts->isEnabled());

    // Goes through the open list, because the write belongs to an operator's choice and not to a
    // change of index made in code.
    choose(ui.fonts, "arial");
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.font").size() == 1; }));
    EXPECT_EQ(lastValueOf("usr.var.font"), "STRING arial");
    EXPECT_EQ(host.stack.count(), 1);
    host.stack.undo();
    ASSERT_TRUE(waitFor([&]() { return setsOf("usr.var.font").size() == 2; }));
    EXPECT_EQ(lastValueOf("usr.var.font"), "STRING Courier");
    EXPECT_TRUE(waitFor([&]() { return ui.fonts->currentText() == "Courier"; }));

    disconnectForm();
    EXPECT_EQ(ui.fonts->currentText(), "");
    EXPECT_FALSE(ui.fonts->isEnabled());

    // Reconnected, the list is loaded afresh, once.
    nodes->tree().addControllerFonts({"Bold"});
    nodes->notifyCreated({"usr.data.fonts.Bold"});
    settle();
    connectForm();
    ASSERT_TRUE(waitFor([&]() { return loaded.count() == 2; }));
    EXPECT_EQ(items(ui.fonts).join('|'), "|arial|Bold|Courier");
    // Settling before the second count gives a superfluous further loading the chance to show up.
    settle();
    EXPECT_EQ(loaded.count(), 2);
}

// One row: a widget bound to a node that the controller deletes and creates again.
struct RebindCase
{
    const char* name;
    const char* node;
    const char* typeText;
    QorSim::CSimValue value;
    // The table exists before any form does, so the check receives the running test's form as an
    // argument.
    std::function<bool(Ui::FrameWidgetsForm&)> showsNewValue;
};

void PrintTo(const RebindCase& row, std::ostream* out) { *out << row.name; }

class RebindTest : public FrameWidgetTest, public ::testing::WithParamInterface<RebindCase>
{
};

// Plays deletion and re-creation of a bound node, then waits until the widget shows the value of
// the new node.
TEST_P(RebindTest, RecreatedNodeIsBoundAgain)
{
    const RebindCase& row = GetParam();
    connectForm();
    nodes->notifyDeleted({row.node});
    // The widgets must have handled the deletion before the node returns, or the two notices could
    // not be told apart in the result.
    settle();
    const std::string path(row.node);
    // Splits at the last dot: "usr.var.bool" becomes parent "usr.var" and name "bool".
    const size_t dot = path.rfind('.');
    nodes->tree().add(path.substr(0, dot), path.substr(dot + 1), row.typeText, row.value);
    nodes->notifyCreated({row.node});
    EXPECT_TRUE(waitFor([&]() { return row.showsNewValue(ui); }));
}

// Button and font rows use values other than the starting ones, false and "Courier", so a stale
// display cannot pass.
const RebindCase g_RebindCases[] = {
    {"PushButton", "usr.var.bool", "VAR:BOOLEAN", QorSim::CSimValue::boolean(true),
     [](Ui::FrameWidgetsForm& form) { return form.button->isEnabled() && form.button->isChecked(); }},
    {"FontChooser", "usr.var.font", "VAR:STRING", QorSim::CSimValue::string("arial"),
     [](Ui::FrameWidgetsForm& form) { return form.fonts->isEnabled() && form.fonts->currentText() == "arial"; }},
    {"IpAddressInput", "usr.var.ip", "VAR:STRING", QorSim::CSimValue::string("10.1.2.3"),
     [](Ui::FrameWidgetsForm& form) {
         const auto& fields = form.ip->fields();
         return form.ip->isEnabled() && fields[1]->value() == 1 && fields[2]->value() == 2 && fields[3]->value() == 3;
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, RebindTest, ::testing::ValuesIn(g_RebindCases),
                         [](const ::testing::TestParamInfo<RebindCase>& info) { return info.param.name; });

} // namespace
