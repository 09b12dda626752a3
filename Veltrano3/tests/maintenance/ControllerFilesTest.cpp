// The Jobs and Firmware Configuration tabs against the fake controller:
// auto-load jobs, the auto-select job and flash.xml.
#include "MaintenanceRig.h"

#include "support/FileDialogChoice.h"

#include "TestSupport/ModalAnswer.h"
#include "Veltrano3/maintenance/AutoLoadManager.h"
#include "Veltrano3/maintenance/ControllerRootNodeWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

namespace {

// Ends with a slash so that the tests can append a bare file name.
const std::string AUTOLOAD = "/var/data/jobs/autoload/";
const std::string AUTOSELECT = "/var/data/jobs/autoselect.txt";
const std::string FLASH_TARGET = "/usr/local/telvor/etc/flash.xml";

// Drives the widget through its child controls, found by object name, and checks the outcome in
// the fake controller's files and command log. The job buttons and the auto-select box finish
// their work after the click returns, so those tests poll with qWaitFor(). The flash.xml buttons
// are done when click() returns, so their results are checked at once.
class ControllerFiles : public MaintenanceRig
{
protected:
    // Returns a widget that already has a session. Files and replies that the connection should
    // meet must be put on the server before this call.
    std::unique_ptr<CControllerRootNodeWidget> connectedWidget()
    {
        auto widget = std::make_unique<CControllerRootNodeWidget>(nullptr, environment());
        widget->setHostAddress(QString::fromStdString(m_Server.host()));
        widget->connectToController();
        EXPECT_TRUE(widget->isConnected());
        // The values read on connecting are shown before the user edits.
        QCoreApplication::processEvents();
        return widget;
    }

    // Returns null if no button has this object name. The button still belongs to the widget.
    static QPushButton* button(CControllerRootNodeWidget& widget, const char* name)
    {
        return widget.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QListWidget* list(CControllerRootNodeWidget& widget) { return widget.findChild<QListWidget*>("lw_autoloadJobs"); }
    static QComboBox* combo(CControllerRootNodeWidget& widget) { return widget.findChild<QComboBox*>("cb_autoselectJob"); }

    // Keeps the order of the rows, so comparisons against it check the sorting too.
    static QStringList listed(CControllerRootNodeWidget& widget)
    {
        QStringList names;
        for (int i = 0; i < list(widget)->count(); ++i)
            names << list(widget)->item(i)->text();
        return names;
    }
    static QStringList entries(CControllerRootNodeWidget& widget)
    {
        QStringList names;
        for (int i = 0; i < combo(widget)->count(); ++i)
            names << combo(widget)->itemText(i);
        return names;
    }

    // As the on-connected refresh shows them.
    static void showJobs(CControllerRootNodeWidget& widget)
    {
        // Asks the manager directly and emits the widget's own signals with the answers. The jobs
        // go first because the auto-select name can be shown only if the box already has an entry
        // for it.
        emit widget.newAutoloadJobs(widget.autoLoadManager()->listAutoloadJobs());
        emit widget.newAutoSelectJob(widget.autoLoadManager()->readAutoSelectJob());
        QCoreApplication::processEvents();
    }

    static void selectJob(CControllerRootNodeWidget& widget, const QString& name)
    {
        const QList<QListWidgetItem*> found = list(widget)->findItems(name, Qt::MatchExactly);
        // An ASSERT leaves this helper but not the test that called it, so a missing job is
        // recorded as a failure while the caller goes on.
        ASSERT_EQ(found.size(), 1) << text(name);
        list(widget)->setCurrentItem(found[0]);
    }

    // Chooses an entry of the auto-select box as its popup does.
    static void activate(CControllerRootNodeWidget& widget, const QString& entry)
    {
        const int index = combo(widget)->findText(entry);
        ASSERT_GE(index, 0) << text(entry);
        combo(widget)->setCurrentIndex(index);
        // setCurrentIndex() does not emit the activated signals, which Qt keeps for choices made
        // by the user, so both are emitted by hand.
        emit combo(widget)->activated(index);
        emit combo(widget)->textActivated(entry);
    }

    bool received(const std::string& command) const
    {
        const std::vector<std::string> all = m_Server.commands();
        // Compares whole log entries, prefix and line end included, so a command that merely
        // contains the text does not count.
        return std::find(all.begin(), all.end(), PREFIX + command + "\n") != all.end();
    }

    static QString writeLocal(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The file is closed, and so flushed, when it goes out of scope on return. The caller can
        // upload it straight away.
        return path;
    }

    // Presses a queued job button and answers its file dialog.
    static void pressWithFile(CControllerRootNodeWidget& widget, const char* name, const QString& path,
                              QList<ShownDialog>* shown = nullptr)
    {
        // Must exist before the click, so that it is ready when the dialog opens.
        TestSupport::ModalAnswer answer(chooseFile(path, shown), 20000);
        button(widget, name)->click();
        // Waits for the dialog to be answered, not for the transfer that follows. Callers have to
        // wait for their own result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.wasAnswered(); }, 20000));
    }

    static QByteArray localBytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, just as an empty file does.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ControllerFiles, AddingAJobUploadsItAndRefreshesTheSortedList)
{
    // Stored before connecting, so the list already holds b.jobx and the upload of a.jobx has to
    // sort in ahead of it.
    ASSERT_TRUE(m_Server.putFile(AUTOLOAD + "b.jobx", "b job"));
    auto widget = connectedWidget();
    QTemporaryDir folder;
    const QString local = writeLocal(folder, QStringLiteral("a.jobx"), QByteArray("job a\n", 6));
    // Created after connecting, so it counts the refreshes the uploads cause: one for a.jobx and a
    // second for notes.txt.
    QSignalSpy lists(widget.get(), &CControllerRootNodeWidget::newAutoloadJobs);

    QList<ShownDialog> shown;
    pressWithFile(*widget, "btn_addAutoloadJob", local, &shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list(*widget)->count() == 2; }, 20000));
    EXPECT_EQ(m_Server.fileText(AUTOLOAD + "a.jobx"), "job a\n");
    EXPECT_EQ(listed(*widget), (QStringList{"a.jobx", "b.jobx"}));
    // The box has one entry more than the list, and the one for no job stays in front of the
    // sorted names.
    EXPECT_EQ(entries(*widget), (QStringList{"No job selected", "a.jobx", "b.jobx"}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Choose Jobfile"));
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(m_Documents.environment.getJobsPath()));
    EXPECT_EQ(shown[0].filters, QStringList{"Jobfile (*.jobx)"});

    // Uploaded under its own name, but only job files are listed.
    const QString notes = writeLocal(folder, QStringLiteral("notes.txt"), "notes");
    pressWithFile(*widget, "btn_addAutoloadJob", notes);
    // The visible list does not change for a text file, so the second refresh signal is the sign
    // that the upload is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.count() == 2; }, 20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Server.fileText(AUTOLOAD + "notes.txt"), "notes");
    EXPECT_EQ(listed(*widget), (QStringList{"a.jobx", "b.jobx"}));
}

TEST_F(ControllerFiles, WithoutJobsOrAutoSelectFileOnlyNoJobSelectedRemains)
{
    auto widget = connectedWidget();
    EXPECT_EQ(widget->autoLoadManager()->listAutoloadJobs(), QStringList());
    // The suffix is added to whatever name was read. Without a file the name is empty and just
    // ".jobx" remains, which matches no entry of the box.
    EXPECT_EQ(widget->autoLoadManager()->readAutoSelectJob(), QStringLiteral(".jobx"));
    showJobs(*widget);
    EXPECT_EQ(entries(*widget), QStringList{"No job selected"});
    EXPECT_EQ(combo(*widget)->currentText(), QStringLiteral("No job selected"));

    ASSERT_TRUE(m_Server.putFile(AUTOLOAD + "a.jobx", "a"));
    showJobs(*widget);
    // Having a job to offer does not select it: ".jobx" still matches nothing, so the box stays on
    // its first entry.
    EXPECT_EQ(combo(*widget)->currentText(), QStringLiteral("No job selected"));
}

TEST_F(ControllerFiles, ChoosingTheAutoSelectJobWritesOrDeletesItsFile)
{
    for (const char* name : {"a.jobx", "x.jobx.jobx", "-n.jobx"})
        ASSERT_TRUE(m_Server.putFile(AUTOLOAD + name, "job"));
    auto widget = connectedWidget();
    showJobs(*widget);
    // Lives through all the choices, so the check at the end covers a dialog raised by any of
    // them.
    UnexpectedDialogs dialogs;

    // The file holds the name without ".jobx" and with a line end. Every occurrence of the suffix
    // goes, so "x.jobx.jobx" is stored as "x". The name "-n" would be lost if a command took it
    // for an option. The choice of no job follows two written files, so there is something to
    // delete.
    const struct
    {
        const char* entry;
        const char* file; // nullptr: no file
    } choices[] = {{"a.jobx", "a\n"},           {"x.jobx.jobx", "x\n"}, {"No job selected", nullptr},
                   {"-n.jobx", "-n\n"}, {"a.jobx", "a\n"}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.entry);
        const QString path = QString::fromStdString(m_Server.jailPath(AUTOSELECT));
        activate(*widget, QString::fromLatin1(choice.entry));
        if (choice.file) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_Server.fileText(AUTOSELECT) == choice.file; }, 20000));
        } else {
            // Tests for the file itself, since an empty file would not count as deleted.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(path); }, 20000));
        }
    }
    // The way back from the last choice: the line end is dropped from "a\n" and the suffix is
    // added again.
    EXPECT_EQ(widget->autoLoadManager()->readAutoSelectJob(), QStringLiteral("a.jobx"));
    showJobs(*widget);
    EXPECT_EQ(combo(*widget)->currentText(), QStringLiteral("a.jobx"));
    EXPECT_EQ(dialogs.texts, QStringList());
}

TEST_F(ControllerFiles, RemovingTheAutoSelectedJobKeepsItsFileAndShowsNoJobSelected)
{
    for (const char* name : {"a.jobx", "b.jobx"})
        ASSERT_TRUE(m_Server.putFile(AUTOLOAD + name, "job"));
    ASSERT_TRUE(m_Server.putFile(AUTOSELECT, "a\n"));
    auto widget = connectedWidget();
    showJobs(*widget);
    EXPECT_EQ(combo(*widget)->currentText(), QStringLiteral("a.jobx"));
    // Nothing is selected in the list yet. Both buttons depend on a current row there, not on the
    // job shown in the auto-select box.
    EXPECT_FALSE(button(*widget, "btn_removeAutoloadJob")->isEnabled());
    EXPECT_FALSE(button(*widget, "btn_downloadAutoloadJob")->isEnabled());
    selectJob(*widget, QStringLiteral("a.jobx"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(*widget, "btn_removeAutoloadJob")->isEnabled(); }, 20000));
    EXPECT_TRUE(button(*widget, "btn_downloadAutoloadJob")->isEnabled());

    // Remembers how many commands were logged, so that commandsSince() shows just what the refused
    // removal sends.
    size_t mark = m_Server.commands().size();
    {
        AnsweredBoxes no(QMessageBox::No);
        button(*widget, "btn_removeAutoloadJob")->click();
        // The question opens after click() has returned, so the test waits until a box has been
        // recorded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !no.boxes.empty(); }, 20000));
        EXPECT_EQ(no.shown(), QStringList{"question: This deletes the job from the filesystem permanently.\n"
                                          "Are you sure to continue?"});
    }
    // Gives a removal that ignored the answer the chance to send its command before the log is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_THAT(commandsSince(mark), testing::IsEmpty());

    // Set up after the refusal. The auto-select signal is emitted once the removal has refreshed
    // the jobs, so its arrival marks the end of the work.
    QSignalSpy selected(widget.get(), &CControllerRootNodeWidget::newAutoSelectJob);
    {
        AnsweredBoxes yes(QMessageBox::Yes);
        button(*widget, "btn_removeAutoloadJob")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return selected.count() == 1; }, 20000));
        QCoreApplication::processEvents();
        // One box means the question alone, with no error message after it.
        EXPECT_EQ(yes.boxes.size(), 1u);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_Server.jailPath(AUTOLOAD + "a.jobx"))));
    // The stored choice still names the removed job. The box falls back to its first entry because
    // a.jobx is no longer among the listed jobs.
    EXPECT_EQ(m_Server.fileText(AUTOSELECT), "a\n");
    EXPECT_EQ(listed(*widget), QStringList{"b.jobx"});
    EXPECT_EQ(combo(*widget)->currentText(), QStringLiteral("No job selected"));
    // The refilled list has no current item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button(*widget, "btn_removeAutoloadJob")->isEnabled(); }, 20000));
    EXPECT_FALSE(button(*widget, "btn_downloadAutoloadJob")->isEnabled());
}

TEST_F(ControllerFiles, AJobNameFromTheControllerThatIsNoPlainFileNameIsNeverUsedAsAPath)
{
    ASSERT_TRUE(m_Server.putFile(AUTOLOAD + "ok.jobx", "ok job"));
    // Replaces the output of the listing command with three names. The first climbs out of the
    // folder and the second is an absolute path, so ok.jobx alone may reach the list.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"cd '/var/data/jobs/autoload' && ls *.jobx":
                                        {"stdout": "../../etc/shadow.jobx\nok.jobx\n/etc/passwd.jobx\n"}}})"));
    auto widget = connectedWidget();
    showJobs(*widget);
    EXPECT_EQ(listed(*widget), QStringList{"ok.jobx"});

    // Nor does the manager take such a name from anyone else.
    QTemporaryDir folder;
    const size_t mark = m_Server.commands().size();
    for (const QString& name : {QStringLiteral("../../etc/shadow.jobx"), QStringLiteral("/etc/passwd.jobx"),
                                QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        // Returns nothing to check, so the unchanged command count below is the evidence that the
        // name was refused.
        widget->autoLoadManager()->removeJob(name);
        EXPECT_FALSE(widget->autoLoadManager()->downloadJob(name, folder.filePath(QStringLiteral("x.jobx"))));
    }
    // Covers all three names and both calls: they have to be turned down before anything is sent
    // to the controller.
    EXPECT_EQ(m_Server.commands().size(), mark);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("x.jobx"))));
}

TEST_F(ControllerFiles, AJobNameWithShellCharactersStaysOneLiteralWord)
{
    // The quote, the semicolon and the space each mean something to a shell. Split at them, the
    // name would leave x.jobx as a word of its own, which is why a neighbour of that name is
    // stored too.
    const std::string name = "o'k; x.jobx";
    ASSERT_TRUE(m_Server.putFile(AUTOLOAD + name, "odd job\n"));
    ASSERT_TRUE(m_Server.putFile(AUTOLOAD + "x.jobx", "keep me"));
    auto widget = connectedWidget();
    showJobs(*widget);
    const QString odd = QString::fromStdString(name);
    EXPECT_EQ(listed(*widget), (QStringList{odd, "x.jobx"}));

    // Downloaded into the jobs folder under its own name.
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("copy.jobx"));
    QList<ShownDialog> shown;
    selectJob(*widget, odd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(*widget, "btn_downloadAutoloadJob")->isEnabled(); }, 20000));
    {
        UnexpectedDialogs none;
        pressWithFile(*widget, "btn_downloadAutoloadJob", local, &shown);
        // "odd job\n" has 8 bytes, so this size means that the whole file has arrived. A new
        // QFileInfo for each poll avoids a remembered size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(local).size() == 8; }, 20000));
        EXPECT_EQ(none.texts, QStringList());
    }
    EXPECT_EQ(localBytes(local), QByteArray("odd job\n"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].folder, QDir::cleanPath(m_Documents.environment.getJobsPath()));
    // The dialog proposes the job's own name, although the answer saves it under another.
    EXPECT_EQ(QFileInfo(shown[0].file).fileName(), odd);

    activate(*widget, odd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Server.fileText(AUTOSELECT) == "o'k; x\n"; }, 20000));
    // A single quote cannot stand inside a single-quoted word. The word is closed, an escaped
    // quote is added and the word is opened again, so o'k becomes 'o'\''k'. The name is an
    // argument of printf and not part of its format, so a percent sign would stay literal as well.
    EXPECT_TRUE(received("printf '%s\\n' 'o'\\''k; x' > '/var/data/jobs/autoselect.txt'"));
    EXPECT_EQ(widget->autoLoadManager()->readAutoSelectJob(), odd);

    {
        AnsweredBoxes yes(QMessageBox::Yes);
        QSignalSpy selected(widget.get(), &CControllerRootNodeWidget::newAutoSelectJob);
        selectJob(*widget, odd);
        button(*widget, "btn_removeAutoloadJob")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return selected.count() == 1; }, 20000));
    }
    EXPECT_TRUE(received("rm -f '/var/data/jobs/autoload/o'\\''k; x.jobx'"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_Server.jailPath(AUTOLOAD + name))));
    // The neighbour survives, so the removal took the odd name as one argument.
    EXPECT_EQ(m_Server.fileText(AUTOLOAD + "x.jobx"), "keep me");
}

TEST_F(ControllerFiles, FailedJobTransfersAreReported)
{
    ASSERT_TRUE(m_Server.putFile(AUTOLOAD + "big.jobx", std::string(4000, 'j')));
    // The replies break both directions: the upload target accepts 100 of the 50000 bytes sent,
    // and the download announces 4000 bytes but sends 10. Both have to be noticed as incomplete.
    ASSERT_TRUE(m_Server.setReplies(R"({"failing_uploads": {"/var/data/jobs/autoload/new.jobx": {"accept": 100}},
                                        "short_downloads": {"/var/data/jobs/autoload/big.jobx": {"announce": 4000, "send": 10}}})"));
    auto widget = connectedWidget();
    showJobs(*widget);
    QTemporaryDir folder;
    const QString local = writeLocal(folder, QStringLiteral("new.jobx"), QByteArray(50000, 'n'));
    {
        // Each transfer has its own recorder, so the messages of one cannot be mistaken for those
        // of the other.
        AnsweredBoxes boxes;
        pressWithFile(*widget, "btn_addAutoloadJob", local);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, 30000));
        EXPECT_EQ(boxes.shown(), QStringList{"critical: Could not upload the job file."});
    }
    selectJob(*widget, QStringLiteral("big.jobx"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(*widget, "btn_downloadAutoloadJob")->isEnabled(); }, 20000));
    {
        AnsweredBoxes boxes;
        pressWithFile(*widget, "btn_downloadAutoloadJob", folder.filePath(QStringLiteral("big.jobx")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, 30000));
        EXPECT_EQ(boxes.shown(), QStringList{"critical: Could not download the job file."});
    }
}

TEST_F(ControllerFiles, FlashXmlUploadNeedsAFileAndYesAndTheWholeFile)
{
    auto widget = connectedWidget();
    QTemporaryDir folder;
    QByteArray bytes;
    // Gives 3000 distinct lines, 40890 bytes in all. As the lines are numbered, a lost, repeated
    // or swapped piece changes the content and fails the comparison after the upload.
    for (int i = 0; i < 3000; ++i)
        bytes += QByteArray::number(i) + " <entry/>\n";
    const QString local = writeLocal(folder, QStringLiteral("flash.xml"), bytes);
    auto* path = widget->findChild<QLineEdit*>("le_flashxml");

    // Nothing happens without an existing file or without Yes.
    size_t mark = m_Server.commands().size();
    // No entry, a path that does not exist, and a folder, which exists but is not a file. None of
    // them may get as far as the question.
    for (const QString& entry : {QString(), folder.filePath(QStringLiteral("missing.xml")), folder.path()}) {
        UnexpectedDialogs none;
        path->setText(entry);
        button(*widget, "btn_uploadFlashXml")->click();
        EXPECT_EQ(none.texts, QStringList()) << text(entry);
    }
    path->setText(local);
    {
        AnsweredBoxes no(QMessageBox::No);
        button(*widget, "btn_uploadFlashXml")->click();
        EXPECT_EQ(no.shown(), QStringList{"warning: This might override your existing flash.xml file on the "
                                          "controller.\nAre you sure to continue?"});
    }
    // The mark was taken before the loop, so this covers the three unusable entries and the
    // refused question together.
    EXPECT_THAT(commandsSince(mark), testing::IsEmpty());

    {
        AnsweredBoxes yes(QMessageBox::Yes);
        button(*widget, "btn_uploadFlashXml")->click();
        // Box 0 is the question and box 1 the result. value() gives an empty string if there is no
        // second box, so the check fails without reading past the list.
        EXPECT_EQ(yes.shown().value(1), QStringLiteral("information: Flash.xml uploaded.\nPlease start the firmware again."));
    }
    EXPECT_EQ(QByteArray::fromStdString(m_Server.fileText(FLASH_TARGET)), bytes);

    // The controller's sink gives up halfway.
    ASSERT_TRUE(m_Server.setReplies(R"({"failing_uploads": {"/usr/local/telvor/etc/flash.xml": {"accept": 1000}}})"));
    // A fresh recorder starts counting at zero, so index 1 is the result of this upload again.
    AnsweredBoxes yes(QMessageBox::Yes);
    button(*widget, "btn_uploadFlashXml")->click();
    EXPECT_EQ(yes.shown().value(1), QStringLiteral("critical: Flash.xml upload failed."));
}

TEST_F(ControllerFiles, FlashXmlDownloadWritesTheControllersCopy)
{
    const std::string flash = "<flash><entry key=\"a\"/></flash>\n";
    // The download reads from a different folder than the one uploads are written to, so
    // FLASH_TARGET would not serve here.
    ASSERT_TRUE(m_Server.putFile("/var/lib/telvor/etc/flash.xml", flash));
    auto widget = connectedWidget();
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("saved.xml"));
    QList<ShownDialog> shown;
    {
        // The file dialog and the message after it both run inside click(), so both answers have
        // to be prepared before it.
        TestSupport::ModalAnswer answer(chooseFile(local, &shown));
        AnsweredBoxes boxes;
        button(*widget, "btn_downloadFlashXml")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"information: Flash XML written to " + local + "."});
    }
    EXPECT_EQ(localBytes(local), QByteArray::fromStdString(flash));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Save Flash XML"));
    EXPECT_EQ(shown[0].filters, QStringList{"FlashXML (*.xml)"});

    // Cancelled: nothing further.
    UnexpectedDialogs none;
    {
        // An empty path makes the helper cancel the dialog. The recorder outside this block then
        // shows that no message followed.
        TestSupport::ModalAnswer cancel(chooseFile(QString()));
        button(*widget, "btn_downloadFlashXml")->click();
    }
    EXPECT_EQ(none.texts, QStringList());
}

TEST_F(ControllerFiles, WithoutSessionFlashXmlTransfersFail)
{
    CControllerRootNodeWidget widget(nullptr, environment());
    // A handler reached without a session: the tab is usable only while
    // connected, so it is opened by hand here.
    widget.findChild<QFrame*>("m_frame")->setEnabled(true);
    QTemporaryDir folder;
    // The file has to exist, or the upload would stop before its question and never reach the
    // missing session.
    widget.findChild<QLineEdit*>("le_flashxml")->setText(writeLocal(folder, QStringLiteral("flash.xml"), "<x/>"));
    {
        AnsweredBoxes yes(QMessageBox::Yes);
        button(widget, "btn_uploadFlashXml")->click();
        EXPECT_EQ(yes.shown().value(1), QStringLiteral("critical: Flash.xml upload failed."));
    }
    {
        TestSupport::ModalAnswer answer(chooseFile(folder.filePath(QStringLiteral("saved.xml"))));
        AnsweredBoxes boxes;
        button(widget, "btn_downloadFlashXml")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"critical: Could not download flash.xml-file"});
    }
    // Both transfers failed on the client's side, without a single command reaching the
    // controller.
    EXPECT_THAT(m_Server.commands(), testing::IsEmpty());
}

TEST_F(ControllerFiles, FlashXmlDeleteReportsWhatRmDid)
{
    ASSERT_TRUE(m_Server.putFile(FLASH_TARGET, "<flash/>"));
    auto widget = connectedWidget();
    // The root file system is writable just for the time of the deletion. The last command has to
    // follow whatever rm returned, so the same sequence is expected for success and for failure.
    const std::vector<std::string> sequence = {"mount -o remount,rw /", "rm -f /usr/local/telvor/etc/flash.xml",
                                               "mount -o remount,ro /"};
    size_t mark = m_Server.commands().size();
    {
        AnsweredBoxes boxes;
        button(*widget, "btn_deleteFlashXml")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"information: Flash XML deleted."});
    }
    EXPECT_EQ(commandsSince(mark), sequence);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_Server.jailPath(FLASH_TARGET))));
    EXPECT_TRUE(m_Server.rootReadOnly());

    // The first half deleted the file, so it is put back before the failing run.
    ASSERT_TRUE(m_Server.putFile(FLASH_TARGET, "<flash/>"));
    // The reply is tied to the exact text of the rm command and makes it exit with 1, while both
    // mount commands still work.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"rm -f /usr/local/telvor/etc/flash.xml": {"exit": 1}}})"));
    mark = m_Server.commands().size();
    {
        AnsweredBoxes boxes;
        button(*widget, "btn_deleteFlashXml")->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    }
    EXPECT_EQ(commandsSince(mark), sequence);
    // A failed deletion must not leave the controller's root file system writable.
    EXPECT_TRUE(m_Server.rootReadOnly());
}
