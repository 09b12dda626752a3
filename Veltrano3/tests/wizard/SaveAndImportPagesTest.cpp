// The correction wizard's save page and lookup-table import page against a
// simulated controller.
#include "support/BridgeFixture.h"
#include "support/FileDialogChoice.h"
#include "wizard/CorrectionFolder.h"
#include "wizard/WizardSetup.h"

#include "QorSim/DataCommands.h"
#include "QorSim/FrameLog.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"
#include "TLV_CAL/operations/CorrectionFileCheck.h"
#include "TLV_Kovlink/codec/TagTypes.h"
#include "Veltrano3/shell/VeltranoEnvironment.h"
#include "Veltrano3/wizard/DistortionWizard.h"
#include "Veltrano3/wizard/ImportPage.h"
#include "Veltrano3/wizard/SaveCorrectionPage.h"

#include <QAbstractButton>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using WizardSteps::show;

// From the intro page straight to page `id` by the action `action`.
void enter(CDistortionWizard& wizard, const char* action, int id)
{
    // The ASSERT checks here leave just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to end the test as well. Without that, a test would go on with the wrong page.
    auto* button = wizard.currentPage()->findChild<QRadioButton*>(QLatin1String(action));
    ASSERT_NE(button, nullptr);
    // A radio button reacts to clicks on its indicator and label, not on the whole widget. Five
    // pixels from the left edge hits the indicator even when the layout stretches the button,
    // where a click in the centre could miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
    ASSERT_EQ(wizard.currentId(), id);
}

// Looks on the page shown at the time of the call, so the same name can give another widget, or
// null, after Next or Back. With the default type it serves for clicks and for visible or enabled
// checks; a label's text needs the type named.
template <class T = QWidget>
T* child(QWizard& wizard, const char* name)
{
    return wizard.currentPage()->findChild<T*>(QLatin1String(name));
}

// The file's content as UTF-8 text; empty if it cannot be read.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text arguments of the simulator's received requests of `command`.
QStringList textArguments(CWizardSetup& setup, const char* command)
{
    QStringList texts;
    for (const QorSim::CRecordedFrame& frame : setup.sim.simulator.frames().frames()) {
        if (frame.command != command)
            continue;
        // Goes from child 1 to the first null child; child 0 is not looked at. Strings and names
        // both count as text, tags of other types are passed over, and the texts of several
        // matching requests end up in one list in the order of the frames.
        for (int i = 1; const TLV_Kovlink::TAGOBJECT* tag = frame.child(i); ++i) {
            if (const auto* text = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_STRING>(tag))
                texts << QString::fromStdString(text->text());
            else if (const auto* name = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_NAME>(tag))
                texts << QString::fromStdString(name->text());
        }
    }
    return texts;
}

} // namespace

TEST(CorrectionSavePage, SaveToFileProposesTheControllersNameWritesTheCorrectionAndRemembersNameAndFolder)
{
    CWizardSetup setup;
    // The stored name and the XML are in the simulator before the controller starts. The name
    // comes back as the dialog's proposal, the XML as the content of the saved file.
    setup.sim.nodes->tree().setValue("dev.dist_xy.dst_name", QorSim::CSimValue::string("old.dstx"));
    setup.sim.commands.data->setXmlText(QorSim::correctionXml());
    ASSERT_TRUE(setup.start());
    // Two separate folders: the dialog has to open in the first, while the file is saved to the
    // second. With a single one, the check of the remembered folder at the end would hold without
    // any change.
    TestSupport::TemporaryFolder corrections;
    TestSupport::TemporaryFolder tests;
    const QString correctionFolder = QString::fromStdString(corrections.path());
    const QString testFolder = QString::fromStdString(tests.path());
    CCorrectionFolder folder(correctionFolder);
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_SaveToFile", 7));
    auto* label = child<QLabel>(wizard, "lab_saveFile");
    EXPECT_EQ(label->text(), QStringLiteral("Unsaved"));

    const QString chosen = QDir(testFolder).filePath(QStringLiteral("new.dstx"));
    QList<ShownDialog> shown;
    {
        // The answer has to be in place before the click, since a modal dialog runs its own event
        // loop and the click does not return until it is closed.
        TestSupport::ModalAnswer answer(chooseFile(chosen, &shown));
        QTest::mouseClick(child(wizard, "pb_saveFile"), Qt::LeftButton);
        EXPECT_TRUE(answer.wasAnswered());
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Save Distortion File"));
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(correctionFolder));
    EXPECT_EQ(QFileInfo(shown[0].file).fileName(), QStringLiteral("old.dstx"));
    EXPECT_EQ(shown[0].selectedFilter, QStringLiteral("Distortion files (*.dstx)"));
    // The save goes on after the dialog has closed, so the label is waited for. Once it says
    // Saved, the request log and the file are read without further waiting.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([label] { return label->text() == QLatin1String("Saved"); }));
    EXPECT_TRUE(textArguments(setup, "XMLDump").contains(QStringLiteral("<DISTORTION>")))
        << textArguments(setup, "XMLDump").join(',').toStdString();
    EXPECT_EQ(readText(chosen), QString::fromStdString(QorSim::correctionXml()));
    // The controller gets the bare file name, without its folder. This write is waited for
    // separately, as it need not have arrived when the label changes.
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.value("dev.dist_xy.dst_name") == "new.dstx"; }))
        << setup.value("dev.dist_xy.dst_name");
    EXPECT_EQ(folder.path(), asStartFolder(testFolder));

    // Cancelled: unsaved.
    {
        // An empty name stands for cancelling the dialog. The label still says Saved from the
        // first save, so the check below sees a real change, and sees it without waiting.
        TestSupport::ModalAnswer answer(chooseFile(QString()));
        QTest::mouseClick(child(wizard, "pb_saveFile"), Qt::LeftButton);
    }
    EXPECT_EQ(label->text(), QStringLiteral("Unsaved"));
}

TEST(CorrectionSavePage, AProposedNameCannotLeadOutOfTheCorrectionFolder)
{
    // Pairs of the name stored in the controller and the name offered in the dialog. Folders are
    // dropped at both kinds of slash, and a double dot inside a name goes too: "..\..\win.dstx"
    // gives "win.dstx", "a..b.dstx" gives "ab.dstx". A name of nothing but ".." leaves an empty
    // proposal.
    const struct
    {
        const char* stored;
        const char* proposed;
    } cases[] = {{"old.dstx", "old.dstx"},
                 {"../../etc/passwd", "passwd"},
                 {"/tmp/elsewhere/x.dstx", "x.dstx"},
                 {"..\\..\\win.dstx", "win.dstx"},
                 {"a..b.dstx", "ab.dstx"},
                 {"..", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CSaveCorrectionPage::proposedFileName(QLatin1String(c.stored)), QLatin1String(c.proposed)) << c.stored;
}

TEST(CorrectionSavePage, OfTwoQuickSavesOnlyTheSecondsOutcomeShows)
{
    CWizardSetup setup;
    setup.sim.nodes->tree().setValue("dev.dist_xy.dst_name", QorSim::CSimValue::string("old.dstx"));
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder tests;
    const QDir folder(QString::fromStdString(tests.path()));
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_SaveToFile", 7));
    // The late answer keeps the first save waiting for its XML while the second is started; with a
    // prompt answer the two might not overlap.
    setup.sim.simulator.setAnswerFault("XMLDump", QorSim::CAnswerFault::delayed(std::chrono::milliseconds(400)));
    // Created after the page is entered, so that operations finished earlier are not counted among
    // the two awaited below.
    QSignalSpy finished(setup.controller, &TLV_CAL::CAbstractSystemController::operationFinished);
    // The first would succeed, the second cannot write its file.
    for (const QString& file : {folder.filePath(QStringLiteral("first.dstx")),
                                folder.filePath(QStringLiteral("missing/second.dstx"))}) {
        // The folder "missing" is never created, so the second file cannot be opened for writing.
        // A new answer is set up for each of the two dialogs.
        TestSupport::ModalAnswer answer(chooseFile(file));
        QTest::mouseClick(child(wizard, "pb_saveFile"), Qt::LeftButton);
    }
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&finished] { return finished.count() >= 2; }));
    // Lets slots that are still queued behind the second signal run before the label is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(wizard, "lab_saveFile")->text(), QStringLiteral("Unsaved"));
    // That no write comes cannot be waited for as an event, so a late one gets 200 ms to show up.
    // The name has to stay "old.dstx": the first save, although overtaken, must not store
    // "first.dstx" either.
    QTest::qWait(200);
    EXPECT_EQ(setup.value("dev.dist_xy.dst_name"), "old.dstx");
}

TEST(CorrectionSavePage, SaveToControllerStoresTheConfigurationAndDisconnectedNothingIsSaved)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_SaveToFile", 7));
    auto* nvram = child<QLabel>(wizard, "lab_saveNvram");
    QTest::mouseClick(child(wizard, "pb_saveNvram"), Qt::LeftButton);
    EXPECT_TRUE(TLV_CAL_Tests::waitUntil([nvram] { return nvram->text() == QLatin1String("Saved"); }));
    // Other writes may come before or after it, so the pair is searched for in the whole list
    // instead of being compared with the last entry.
    const auto writes = setup.firmware->writes();
    const std::pair<std::string, std::string> store("dev.flash.WriteNow", "TRUE");
    EXPECT_NE(std::find(writes.begin(), writes.end(), store), writes.end());

    // Disconnected, both saves are unsaved at once, without a dialog.
    // The wizard closes itself on a disconnect; its page is used directly.
    auto* page = qobject_cast<CSaveCorrectionPage*>(wizard.page(7));
    setup.controller->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !setup.controller->isConnected(); }));
    // The slots are called directly, and the labels are read with no wait in between: the refusal
    // has to take effect within the call. The configuration label said Saved before, so it must
    // really go back.
    page->onControllerSaveConfiguration_triggered();
    page->onFileSaveDistortion_triggered();
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lab_saveNvram"))->text(), QStringLiteral("Unsaved"));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("lab_saveFile"))->text(), QStringLiteral("Unsaved"));
}

TEST(CorrectionSavePage, TheFirmwareRestartIsAskedForOnlyWithoutTheFeature)
{
    for (bool noRestart : {true, false}) {
        SCOPED_TRACE(noRestart);
        QorSim::CCorrectionFeatures features;
        // Set before the controller is started, with a new setup for each of the two values. The
        // restart hint is expected in the page's info text, in its note and in the wizard's info
        // browser exactly when this is false.
        features.dataChangeWithoutRestart = noRestart;
        CWizardSetup setup(features);
        ASSERT_TRUE(setup.start());
        CDistortionWizard wizard(setup.controller, nullptr);
        show(wizard);
        ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_SaveToFile", 7));
        const QString info = qobject_cast<CAbstractWizardPage*>(wizard.currentPage())->getInfoText();
        const QString note = child<QLabel>(wizard, "lbl_important")->text();
        EXPECT_EQ(info.contains(QLatin1String("Restart the firmware")), !noRestart) << info.toStdString();
        EXPECT_EQ(note.contains(QLatin1String("Restart the firmware")), !noRestart) << note.toStdString();
        EXPECT_EQ(wizard.infoBrowser()->toHtml().contains(QLatin1String("Restart the firmware")), !noRestart);
        // Stays hidden with and without the feature, unlike the three texts above.
        EXPECT_FALSE(child(wizard, "lbl_restartFw")->isVisible());
        EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isVisible());

        // Back and forward again: both unsaved, and Back is offered.
        child<QLabel>(wizard, "lab_saveFile")->setText(QStringLiteral("Saved"));
        // Both labels are set by hand, without a save, so that the reset on entering the page
        // again becomes visible; they would otherwise say Unsaved already.
        child<QLabel>(wizard, "lab_saveNvram")->setText(QStringLiteral("Saved"));
        QTest::mouseClick(wizard.button(QWizard::BackButton), Qt::LeftButton);
        ASSERT_EQ(wizard.currentId(), 0);
        // The choice made on the intro page is still set, so Next alone leads to page 7 again.
        QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
        ASSERT_EQ(wizard.currentId(), 7);
        EXPECT_EQ(child<QLabel>(wizard, "lab_saveFile")->text(), QStringLiteral("Unsaved"));
        EXPECT_EQ(child<QLabel>(wizard, "lab_saveNvram")->text(), QStringLiteral("Unsaved"));
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&wizard] { return wizard.button(QWizard::BackButton)->isVisible(); }));
    }
}

namespace {

// One correction file and the subframe boxes that choosing it must enable. The name becomes the
// last part of the test's name.
struct CSubframeCase
{
    const char* name;
    const char* lines; // null: a file that cannot be read
    // Bit i belongs to the box adsb_subframe<i>. For example 0x24 is binary 100100, so boxes 2 and
    // 5 are enabled and the other six are not; 0xff enables all eight.
    unsigned enabled;  // one bit per subframe
    // Zero leaves the file at the length of its lines.
    qint64 size = 0;   // beyond the lines: a sparse file of that size
};

class CorrectionImportSubframes : public ::testing::TestWithParam<CSubframeCase>
{
};

} // namespace

TEST_P(CorrectionImportSubframes, TheFilesSubframesEnableTheirCoefficients)
{
    const CSubframeCase& c = GetParam();
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder tests;
    const QString file = QDir(QString::fromStdString(tests.path())).filePath(QStringLiteral("table.corx"));
    if (c.lines) {
        ASSERT_TRUE(writeCorrectionFile(file, c.lines));
        if (c.size) {
            // Growing the file keeps its first line, so a scan would still find subframe 2 and
            // enable just that box (0x04) instead of the expected 0xff.
            ASSERT_TRUE(QFile(file).resize(c.size));
        }
    } else {
        // The content names subframe 3 on purpose: if the page could read it, just box 3 would be
        // enabled (0x08), which differs from the expected 0xff.
        ASSERT_TRUE(writeCorrectionFile(file, "<SUBFRAME num=\"3\">\n"));
        QFile(file).setPermissions(QFileDevice::Permissions());
        // Taking the permissions away does not stop a privileged user from reading, and then the
        // case cannot be set up. An attempt to open the file shows this more surely than its
        // permission flags.
        QFile probe(file);
        if (probe.open(QIODevice::ReadOnly)) {
            GTEST_SKIP() << "this user reads every file";
        }
    }
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_Import", 16));
    // Setting the text is enough to have the file scanned; the boxes are read right after it, with
    // no wait.
    child<QLineEdit>(wizard, "le_filename")->setText(file);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(child(wizard, qPrintable(QStringLiteral("adsb_subframe%1").arg(i)))->isEnabled(),
                  bool(c.enabled & (1u << i)))
            << i;
    // Holds for the unreadable and the oversized file too: the scan decides about the boxes, not
    // about whether an import may be tried.
    EXPECT_TRUE(child(wizard, "btn_import")->isEnabled());
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The tag is found in either case and after leading blanks. Numbers outside 0 to 7, such as 9 and
// -1, select nothing, and a file that selects nothing leaves all eight boxes enabled. A number
// that cannot be parsed counts as 0, hence 0x01 for "x".
INSTANTIATE_TEST_SUITE_P(
    Files, CorrectionImportSubframes,
    ::testing::Values(CSubframeCase{"TwoSubframes", "  <subframe num=\"2\" x=\"1\">\n<SUBFRAME num=\"5\">\n", 0x24},
                      CSubframeCase{"NoSubframeLine", "<point x=\"1\"/>\n", 0xff},
                      CSubframeCase{"OnlyNine", "<SUBFRAME num=\"9\">\n", 0xff},
                      CSubframeCase{"OnlyMinusOne", "<SUBFRAME num=\"-1\">\n", 0xff},
                      CSubframeCase{"NoNumber", "<SUBFRAME num=\"x\">\n", 0x01},
                      CSubframeCase{"Unreadable", nullptr, 0xff},
                      // Not scanned beyond the bound of a correction file, which its load refuses.
                      CSubframeCase{"BeyondTheBound", "<SUBFRAME num=\"2\">\n", 0xff,
                                    TLV_CAL::CCorrectionFileCheck::MaximumFileSize + 1}),
    [](const ::testing::TestParamInfo<CSubframeCase>& info) { return std::string(info.param.name); });

TEST(CorrectionImportPage, WithoutAFileNothingCanBeImported)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder tests;
    const QDir folder(QString::fromStdString(tests.path()));
    CDistortionWizard wizard(setup.controller, nullptr);
    show(wizard);
    ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_Import", 16));
    // An empty name, blanks, a path where nothing exists and an existing folder: the last shows
    // that existing is not enough, it has to be a file.
    for (const QString& name : {QString(), QStringLiteral("   "), folder.filePath(QStringLiteral("missing.corx")),
                                folder.absolutePath()}) {
        child<QLineEdit>(wizard, "le_filename")->setText(name);
        EXPECT_FALSE(child(wizard, "btn_import")->isEnabled()) << name.toStdString();
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(child(wizard, qPrintable(QStringLiteral("adsb_subframe%1").arg(i)))->isEnabled());
    }
}

TEST(CorrectionImportPage, AnAcceptedImportLeadsToTheSavePageARefusedOneToTheErrorPage)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder tests;
    const QString file = QDir(QString::fromStdString(tests.path())).filePath(QStringLiteral("table.corx"));
    ASSERT_TRUE(writeCorrectionFile(file, "<SUBFRAME num=\"1\">\n"));
    // Declared outside the block because it has to outlive the first wizard, which is destroyed
    // before the second is created.
    QString remembered;
    {
        CDistortionWizard wizard(setup.controller, nullptr);
        show(wizard);
        ASSERT_NO_FATAL_FAILURE(enter(wizard, "rb_Import", 16));
        QWizardPage* page = wizard.currentPage();
        auto* success = child(wizard, "lb_importSucessful");
        EXPECT_FALSE(success->isVisible());

        // Refused: incomplete, Next would lead to the error page.
        setup.sim.commands.data->setRefuseXmlLoads(true);
        child<QLineEdit>(wizard, "le_filename")->setText(file);
        QTest::mouseClick(child(wizard, "btn_import"), Qt::LeftButton);
        // Read straight after the click, before the controller's answer has been handled, so the
        // progress widgets must appear within the click itself.
        EXPECT_TRUE(child(wizard, "pb_import")->isVisible());
        EXPECT_TRUE(child(wizard, "lb_import2")->isVisible());
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return setup.sim.commands.data->xmlLoads().size() == 1; }));
        // The request's arrival does not yet mean that its refusal has been handled. The progress
        // bar disappearing marks the end of the import, and the page's state is read after that.
        EXPECT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !child(wizard, "pb_import")->isVisible(); }));
        EXPECT_FALSE(page->isComplete());
        EXPECT_EQ(page->nextId(), int(CDistortionWizard::Page_Error));
        EXPECT_FALSE(success->isVisible());

        // Accepted: the file's text reached the controller.
        setup.sim.commands.data->setRefuseXmlLoads(false);
        ASSERT_TRUE(importCorrection(wizard, file));
        const auto loads = setup.sim.commands.data->xmlLoads();
        // The refused load is recorded as well, so the accepted one is the second entry.
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(QString::fromStdString(loads.back().second), readText(file));
        EXPECT_TRUE(success->isVisible());
        EXPECT_FALSE(child(wizard, "pb_import")->isVisible());
        EXPECT_EQ(page->nextId(), int(CDistortionWizard::Page_SaveCorrection));
        EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());

        // Editing the name takes the success back.
        QTest::keyClick(child<QLineEdit>(wizard, "le_filename"), Qt::Key_End);
        // Typed as a user would, at the end of the name. One added blank is enough to make the
        // page incomplete again.
        QTest::keyClick(child<QLineEdit>(wizard, "le_filename"), Qt::Key_Space);
        EXPECT_FALSE(success->isVisible());
        EXPECT_FALSE(page->isComplete());
        EXPECT_FALSE(wizard.button(QWizard::NextButton)->isEnabled());
        // Taken after the edit, so it ends in the added blank. The second wizard therefore has to
        // start with the last text of the field, not with the name that was imported.
        remembered = child<QLineEdit>(wizard, "le_filename")->text();
    }
    // A second wizard of the same run starts with the name.
    CDistortionWizard second(setup.controller, nullptr);
    // The second wizard is never shown, so its field has to be filled without the page being
    // entered.
    EXPECT_EQ(second.page(16)->findChild<QLineEdit*>(QStringLiteral("le_filename"))->text(), remembered);
}

TEST(CorrectionImportPage, DisconnectedTheImportFailsAtOnce)
{
    CWizardSetup setup;
    ASSERT_TRUE(setup.start());
    TestSupport::TemporaryFolder tests;
    const QString file = QDir(QString::fromStdString(tests.path())).filePath(QStringLiteral("table.corx"));
    ASSERT_TRUE(writeCorrectionFile(file, "<SUBFRAME num=\"1\">\n"));
    // The page stands alone here, without a wizard around it, so the test itself calls activate()
    // and deactivate().
    auto* page = new CImportPage(setup.controller);
    // Deletes the page at the end of the test. Declared after the setup, it goes first, while the
    // controller the page was given still exists.
    std::unique_ptr<CImportPage> owner(page);
    page->activate();
    page->findChild<QLineEdit*>(QStringLiteral("le_filename"))->setText(file);
    setup.controller->disconnectDevice();
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return !setup.controller->isConnected(); }));
    QSignalSpy finished(page, &CImportPage::importFinished);
    page->findChild<QPushButton*>(QStringLiteral("btn_import"))->click();
    // The signal may already come during click(), and wait() notices just those emitted after it
    // has begun. Checking the count first avoids waiting five seconds for a signal that has
    // passed.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(page->isComplete());
    // The page is never shown, so isVisible() would be false in any case. isHidden() tells whether
    // the widget itself was hidden.
    EXPECT_TRUE(page->findChild<QProgressBar*>(QStringLiteral("pb_import"))->isHidden());
    EXPECT_TRUE(page->findChild<QLabel*>(QStringLiteral("lb_import1"))->isHidden());
    page->deactivate();
}
