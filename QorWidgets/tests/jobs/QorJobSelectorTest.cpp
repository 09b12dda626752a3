#include "support/FrameProxyFixture.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/jobs/QorJobSelector.h"
#include "QorWidgets/jobs/QorJobSelectorComboBox.h"
#include "QorWidgets/proxies/QorControllerProxy.h"

#include "QorSim/DumpFormat.h"
#include "QorSim/JobClearing.h"
#include "QorSim/JobCommands.h"
#include "QorSim/JobSelection.h"
#include "QorSim/PlcStateCommands.h"
#include "QorWidgets/helpers/FileChooser.h"
#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "TestSupport/ModalAnswer.h"
#include "TestSupport/TemporaryFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace FrameProxyTesting;
using TestSupport::ModalAnswer;

namespace {

const QString g_TestsDir = QStringLiteral(QORWIDGETS_TESTS_DIR);

QStringList entriesOf(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// The jobs A, B and Weld, each with its form node "<job>..UI" (B's is
// write-protected); selecting, clearing and building jobs change the
// simulator's tree as a controller does.
class JobSelectorTest : public FrameProxyTest
{
protected:
    JobSelectorTest()
        : selection(simulator, nodes, commands.jobs)
        , dumps(QorSim::installDumpCommands(simulator, nodes))
        , plc(QorSim::installPlcStateCommands(simulator, commands))
    {
        QorSim::installJobClearing(simulator, nodes, commands.jobs);
    }

    void SetUp() override
    {
        nodes->tree().loadJobFormFixture();
        nodes->tree().add("usr.job.Weld", "Enabled", "VAR:BOOLEAN", QorSim::CSimValue::boolean(true));
        FrameProxyTest::SetUp();
    }

    void TearDown() override
    {
        if (proxy && proxy->get_controller_handle() != -1)
            proxy->disconnectExternalController(ctrl);
        root.reset();
        FrameProxyTest::TearDown();
    }

    // A form with the controller proxy and the selector in it, handed the
    // controller as the program does.
    QorJobSelector* connectedSelector()
    {
        root = std::make_unique<QWidget>();
        proxy = new QorControllerProxy(root.get());
        selector = new QorJobSelector(proxy);
        QObject::connect(selector, &QorPlcConsumerBase::report_error,
                         [this](QObject*, QString text) { reports << text; });
        proxy->connectExternalController(ctrl);
        settle(50);
        return selector;
    }

    QorJobSelectorComboBox* box() const { return selector->get_combo(); }

    // The controller selects the job by itself.
    void selectOnController(const std::string& job)
    {
        nodes->tree().setValue("stat.job.SelectedNode", QorSim::CSimValue::string(job));
        nodes->notifyModified("stat.job.SelectedNode");
    }

    // The user chooses the entry, as the box reports it.
    void choose(const QString& text) { emit box()->activated(box()->findText(text)); }

    bool boxShows(const QString& text)
    {
        return waitFor([&]() { return box()->currentText() == text; });
    }

    std::vector<std::string> jobCommands() const { return commands.jobs->commands(); }

    // The entries of the context menu as it opens, and whether each is enabled.
    QList<QPair<QString, bool>> openMenu()
    {
        QList<QPair<QString, bool>> seen;
        ModalAnswer answer([&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (!menu)
                return false;
            for (QAction* action : menu->actions())
                seen << qMakePair(action->text(), action->isEnabled());
            menu->close();
            return true;
        });
        rightClick(selector);
        return seen;
    }

    static void rightClick(QWidget* widget)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
        QApplication::sendEvent(widget, &event);
    }

    bool sendState(uint32_t word)
    {
        plc->announce(word);
        return waitFor([&]() { return selector->get_last_state() == int(word); });
    }

    QorSim::CJobSelection selection;
    std::shared_ptr<QorSim::CDumpCommands> dumps;
    std::shared_ptr<QorSim::CPlcStateCommands> plc;
    std::unique_ptr<QWidget> root;
    QorControllerProxy* proxy = nullptr;
    QorJobSelector* selector = nullptr;
    QStringList reports;
};

TEST_F(JobSelectorTest, ListsTheJobsAndFollowsTheControllersSelection)
{
    connectedSelector();
    EXPECT_TRUE(box()->isEnabled());
    EXPECT_EQ(entriesOf(box()), QStringList({" ", "A", "B", "Weld"}));
    EXPECT_EQ(selector->get_job_list(), QStringList({"A", "B", "Weld"}));
    EXPECT_EQ(box()->currentIndex(), -1);

    selectOnController("usr.job.B");
    ASSERT_TRUE(boxShows("B"));
    EXPECT_EQ(selector->get_selected_job_name(true), "usr.job.B");
    EXPECT_EQ(selector->get_selected_job_name(false), "B");

    proxy->disconnectExternalController(ctrl);
    EXPECT_FALSE(box()->isEnabled());
}

TEST_F(JobSelectorTest, ChoosingAJobSelectsItAndTheBlankEntryDeselects)
{
    connectedSelector();
    QSignalSpy byUser(selector, &QorJobSelector::value_changed_by_user);
    choose("A");
    ASSERT_TRUE(boxShows("A"));
    EXPECT_TRUE(reports.contains("Job Selected: 'usr.job.A'\n")) << reports.join('|').toStdString();
    ASSERT_EQ(byUser.count(), 1);
    EXPECT_EQ(byUser.at(0).at(0).toString(), "A");

    choose(" ");
    ASSERT_TRUE(waitFor([&]() { return box()->currentIndex() == -1; }));
    ASSERT_EQ(byUser.count(), 2);
    EXPECT_EQ(byUser.at(1).at(0).toString(), "");
    const auto selects = argumentsOf("JobSelect");
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0], (std::vector<std::string>{"NAME JobSelect", "BOOLEAN 1", "NAME usr.job.A"}));
    EXPECT_EQ(selects[1], (std::vector<std::string>{"NAME JobSelect", "BOOLEAN 0", "NAME usr.job.A"}));
}

TEST_F(JobSelectorTest, ANonNegativeCurrentIndexWinsAtEveryRefresh)
{
    connectedSelector();
    // Every refresh fills the box again.
    QSignalSpy refreshes(box()->model(), &QAbstractItemModel::rowsInserted);
    const struct
    {
        int index;
        const char* selected;
        const char* shown;
    } cases[] = {{2, "usr.job.Weld", "B"}, {0, "usr.job.A", " "}, {-1, "usr.job.B", "B"}};
    for (const auto& c : cases) {
        if (c.index < 0)
            selector->reset_current_index();
        else
            selector->set_current_index(c.index);
        refreshes.clear();
        selectOnController(c.selected);
        ASSERT_TRUE(waitFor([&]() { return !refreshes.isEmpty(); })) << c.selected;
        EXPECT_EQ(box()->currentText(), c.shown) << c.selected;
    }
}

TEST_F(JobSelectorTest, NoMenuOpensWithEveryEntrySwitchedOffNorOnTheBoxItself)
{
    connectedSelector();
    bool opened = false;
    const auto watchForMenu = [&]() {
        QTimer::singleShot(0, [&]() {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = true;
                popup->close();
            }
        });
    };
    // The box only announces the request; its menu is never shown.
    watchForMenu();
    rightClick(box());
    settle(50);
    EXPECT_FALSE(opened);

    selector->set_context_menu_load(false);
    selector->set_context_menu_upload_ui(false);
    selector->set_context_menu_deselect(false);
    selector->set_context_menu_delete_all(false);
    selector->set_context_menu_start(false);
    selector->set_context_menu_stop(false);
    selector->set_context_menu_inspect(false);
    watchForMenu();
    rightClick(selector);
    settle(50);
    EXPECT_FALSE(opened);

    selector->reset_context_menu_inspect();
    EXPECT_EQ(openMenu(), (QList<QPair<QString, bool>>{{"Inspect job", true}}));
}

TEST_F(JobSelectorTest, MenuEntriesFollowTheConnectionAndThePlcState)
{
    const QStringList texts{"Load job",    "Upload job UI", "Deselect job", "Delete all jobs",
                            "Inspect job", "Start job",     "Stop job"};
    const auto entries = [&](bool others, bool start, bool stop) {
        QList<QPair<QString, bool>> expected;
        for (const QString& text : texts)
            expected << qMakePair(text, text == "Start job" ? start : text == "Stop job" ? stop
                                                                : text == "Inspect job" ? true
                                                                                        : others);
        return expected;
    };
    connectedSelector();
    const struct
    {
        uint32_t word;
        bool start;
        bool stop;
    } cases[] = {{0x10, true, false}, {0x20, false, true}, {0x30, true, false}, {0x0, false, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(sendState(c.word)) << c.word;
        EXPECT_EQ(openMenu(), entries(true, c.start, c.stop)) << c.word;
    }
    proxy->disconnectExternalController(ctrl);
    EXPECT_EQ(openMenu(), entries(false, false, false));
}

TEST_F(JobSelectorTest, StartAndStopFollowTheJobControlRules)
{
    connectedSelector();
    const struct
    {
        uint32_t word;
        bool start;
        const char* expected;
    } cases[] = {{0x10, true, "MarkStart"}, {0x20, true, "MarkAbort"}, {0x30, true, "MarkStart"},
                 {0x0, true, nullptr},      {0x10, false, "MarkAbort"}, {0x0, false, "MarkAbort"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(sendState(c.word)) << c.word;
        const size_t before = jobCommands().size();
        if (c.start)
            selector->start_job();
        else
            selector->stop_job();
        if (!c.expected) {
            settle();
            EXPECT_EQ(jobCommands().size(), before) << c.word;
            continue;
        }
        ASSERT_TRUE(waitFor([&]() { return jobCommands().size() > before; })) << c.word;
        EXPECT_EQ(jobCommands().back(), c.expected) << c.word << " start " << c.start;
    }
}

TEST_F(JobSelectorTest, DeleteAllJobsFromTheMenuLeavesTheBlankAndOneEmptyEntry)
{
    connectedSelector();
    choose("A");
    ASSERT_TRUE(boxShows("A"));
    ModalAnswer answer(ModalAnswer::menuEntry("Delete all jobs"));
    rightClick(selector);
    ASSERT_TRUE(answer.wasAnswered());

    const auto sent = jobCommands();
    const auto begin = std::find(sent.begin(), sent.end(), "JobBeginModification");
    ASSERT_NE(begin, sent.end());
    EXPECT_EQ(std::vector<std::string>(begin, sent.end()),
              (std::vector<std::string>{"JobBeginModification", "JobClearAll", "JobEndModification"}));
    EXPECT_TRUE(waitFor([&]() { return entriesOf(box()) == QStringList({" ", ""}); }))
        << entriesOf(box()).join('|').toStdString();
    EXPECT_EQ(nodes->tree().childNames("usr.job"), std::vector<std::string>());
}

TEST_F(JobSelectorTest, LoadingAJobFileBuildsTheJobAndListsIt)
{
    // Kovlink learns of the new job from the controller's "NodeCreated" on its
    // own thread; a controller takes a while to answer a build, which gives it
    // the time it needs.
    simulator.setCommandHandler("ND_QorBuild", [this](const QorSim::CCommandContext& context) {
        QorSim::CAnswer answer = dumps->build(context);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return answer;
    });
    connectedSelector();
    const QString path = g_TestsDir + "/jobs/Cutting.jobx";
    QString title;
    CFileChooser::setOpenFileChooser([&](QWidget*, const QString& caption, const QString&, const QString&) {
        title = caption;
        return path;
    });
    selector->load_job();
    CFileChooser::setOpenFileChooser({});
    EXPECT_EQ(title, "Load Job File");
    EXPECT_EQ(countCommand("ND_QorBuild"), 1u);
    EXPECT_EQ(countCommand("CheckJobDeps"), 1u);
    EXPECT_TRUE(nodes->tree().exists("usr.job.Cutting.Speed"));
    EXPECT_TRUE(entriesOf(box()).contains("Cutting")) << entriesOf(box()).join('|').toStdString();

    // An empty file is refused before anything is sent.
    TestSupport::TemporaryFolder folder;
    const QString empty = QString::fromStdString(folder.file("empty.jobx"));
    QFile(empty).open(QIODevice::WriteOnly);
    selector->load_job(empty, 0, 0);
    EXPECT_EQ(reports.last(), "ERROR: Failed to load Job " + empty + "\n");
    EXPECT_EQ(countCommand("ND_QorBuild"), 1u);
}

TEST_F(JobSelectorTest, UploadsADesignerFormIntoTheSelectedJob)
{
    connectedSelector();
    selectOnController("usr.job.Weld");
    ASSERT_TRUE(boxShows("Weld"));
    // Texts from outside never act as a format.
    TestSupport::TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.file("weld%s%n.ui"));
    ASSERT_TRUE(QFile::copy(g_TestsDir + "/jobs/JobProxyForm.ui", path));
    QFile form(path);
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const std::string text = form.readAll().toStdString();

    QString title;
    CFileChooser::setOpenFileChooser([&](QWidget*, const QString& caption, const QString&, const QString&) {
        title = caption;
        return path;
    });
    selector->upload_job_ui();
    CFileChooser::setOpenFileChooser({});
    EXPECT_EQ(title, "Load UI File");
    EXPECT_EQ(reports.last(), "ui-file '" + path + "' successfully uploaded to 'usr.job.Weld..UI'!\n");
    const auto sets = argumentsOf("ND_Set");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(std::find(sets[0].begin(), sets[0].end(), "STRING " + text), sets[0].end());
}

TEST_F(JobSelectorTest, UploadReportsRefusedWritesReadOnlyNodesAndMissingFiles)
{
    connectedSelector();
    TestSupport::TemporaryFolder folder;
    const QString path = QString::fromStdString(folder.file("form.ui"));
    QFile form(path);
    ASSERT_TRUE(form.open(QIODevice::WriteOnly));
    form.write("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Form\"/></ui>\n");
    form.close();

    // The controller refuses the write: no success is claimed.
    selectOnController("usr.job.Weld");
    ASSERT_TRUE(boxShows("Weld"));
    writes->refuseNode(nodes->tree().idOf("usr.job.Weld..UI"));
    selector->upload_job_ui(path);
    EXPECT_TRUE(reports.last().startsWith("ERROR: ")) << reports.last().toStdString();
    EXPECT_TRUE(reports.last().contains("'usr.job.Weld..UI'"));
    EXPECT_FALSE(reports.join('|').contains("successfully"));
    writes->acceptAll();

    // Write-protected, by the fixture or taken away at run time: nothing is sent.
    nodes->notifyFlags("usr.job.Weld..UI", 0x2 | QorSim::CNodeTree::kWriteProtectFlag);
    ASSERT_TRUE(waitFor([&]() {
        int allowed = 1;
        return ModifyAllowed(ctrl, node("usr.job.Weld..UI"), &allowed) == 0 && allowed == 0;
    }));
    const size_t setsBefore = countCommand("ND_Set");
    for (const char* job : {"Weld", "B"}) {
        selectOnController(std::string("usr.job.") + job);
        ASSERT_TRUE(boxShows(job));
        selector->upload_job_ui(path);
        EXPECT_EQ(reports.last(), QString("ERROR: Node 'usr.job.%1..UI' is read-only!\n").arg(job));
    }
    EXPECT_EQ(countCommand("ND_Set"), setsBefore);

    selector->upload_job_ui(path + ".missing");
    EXPECT_EQ(reports.last(), "ERROR: Failed to open local UI-File " + path + ".missing\n");

    // A form beyond the bound is refused before it is read (sparse: no disk space).
    const QString huge = QString::fromStdString(folder.file("huge.ui"));
    ASSERT_TRUE(QFile(path).copy(huge));
    ASSERT_TRUE(QFile(huge).resize(CResourceRootFormBuilder::MaxFormBytes + 1));
    QStringList refusals;
    const QMetaObject::Connection refused = QObject::connect(
        CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage,
        [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, const QString& identifier, const QString&,
            const TLV_Common::TMessageParameters& parameters) {
            if (identifier == QLatin1String("QWL_FileTooLarge"))
                refusals << parameters.value("FILE").toString() + " " + parameters.value("SIZE").toString() + " "
                                + parameters.value("LIMIT").toString();
        });
    const size_t sets = countCommand("ND_Set");
    selector->upload_job_ui(huge);
    QObject::disconnect(refused);
    EXPECT_EQ(refusals, QStringList{QStringLiteral("%1 %2 %3")
                                        .arg(huge)
                                        .arg(CResourceRootFormBuilder::MaxFormBytes + 1)
                                        .arg(CResourceRootFormBuilder::MaxFormBytes)});
    EXPECT_TRUE(reports.last().startsWith("ERROR: ")) << reports.last().toStdString();
    EXPECT_EQ(countCommand("ND_Set"), sets);
}

TEST_F(JobSelectorTest, InspectorShowsTheJobTreeAndCopiesCells)
{
    connectedSelector();
    // Without a selected job nothing is shown.
    selector->inspect_job();
    EXPECT_EQ(reports.last(), "ERROR: node value len invalid (0)");
    EXPECT_TRUE(!selector->inspector() || !selector->inspector()->isVisible());

    selectOnController("usr.job.Weld");
    ASSERT_TRUE(boxShows("Weld"));
    for (int i = 0; i < 10; ++i)
        selector->inspect_job();
    EXPECT_LE(selector->findChildren<QDialog*>().size(), 1);
    QDialog* dialog = selector->inspector();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Job Inspector");
    auto* tree = dialog->findChild<QTreeWidget*>("job_selector_tree");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* job = tree->topLevelItem(0);
    EXPECT_EQ(job->text(0), "usr.job.Weld");
    // The job's unnamed variable set holds its form node.
    ASSERT_EQ(job->childCount(), 2);
    QTreeWidgetItem* variables = job->child(0);
    EXPECT_EQ(variables->text(0), "usr.job.Weld.");
    EXPECT_EQ(variables->text(1), "[8]VT_SET");
    ASSERT_EQ(variables->childCount(), 1);
    QTreeWidgetItem* form = variables->child(0);
    EXPECT_EQ(form->text(0), "usr.job.Weld..UI");
    EXPECT_EQ(form->text(1), "[10]VT_TEXT");
    EXPECT_EQ(form->text(2), "<ui version=\"4.0\"/>");
    EXPECT_EQ(job->child(1)->text(1), "[5]VT_BOOLEAN");

    emit tree->itemDoubleClicked(form, 2);
    EXPECT_EQ(QApplication::clipboard()->text(), "<ui version=\"4.0\"/>");
    emit tree->itemDoubleClicked(job->child(1), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "usr.job.Weld.Enabled");
}

TEST(JobSelectorTypeText, CodesGetTheirNamesInBrackets)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {{0, "[0]VT_INV"},  {5, "[5]VT_BOOLEAN"}, {8, "[8]VT_SET"},
                 {10, "[10]VT_TEXT"}, {11, "[11]"},       {-3, "[-3]"}, {-15, "E_FAILURE"}};
    for (const auto& c : cases)
        EXPECT_EQ(QorJobSelector::typeText(c.code), c.text) << c.code;
}

TEST_F(JobSelectorTest, InsideAFrameProxyTheSelectorFollowsTheSelection)
{
    root = std::make_unique<QWidget>();
    auto* frame = new CQorFrameProxy(root.get());
    selector = new QorJobSelector(frame);
    frame->connectExternalController(ctrl);
    settle(50);
    EXPECT_EQ(entriesOf(box()), QStringList({" ", "A", "B", "Weld"}));
    selectOnController("usr.job.Weld");
    EXPECT_TRUE(boxShows("Weld"));
    frame->disconnectExternalController(ctrl);
    EXPECT_FALSE(box()->isEnabled());
}

// With the variable cache off Kovlink asks the controller for the job list.
class JobListWithoutCacheTest : public JobSelectorTest
{
protected:
    void SetUp() override
    {
        nodes->tree().loadJobFormFixture();
        ApiTesting::ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
    }
};

TEST_F(JobListWithoutCacheTest, ListsTheControllersJobs)
{
    connectedSelector();
    EXPECT_EQ(entriesOf(box()), QStringList({" ", "A", "B", "Weld"}));
}

} // namespace
