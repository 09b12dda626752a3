// The job list and the tool bar's job selector against a simulated controller
// whose JobSelect moves "stat.job.SelectedNode".
#include "ViewTestSupport.h"

#include "QorSim/JobCommands.h"
#include "QorSim/JobSelection.h"
#include "QorSim/Simulator.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "Veltrano3/mainwindow/Toast.h"
#include "Veltrano3/views/JobRootNodeWidget.h"
#include "Veltrano3/views/JobSelectorContainerWidget.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// Prepares two jobs with different descriptions and a widget that already shows them. The helpers
// come in pairs: some read the widget, the others the simulator or the controller, so a test can
// compare both sides.
class JobRootNodeWidgetTest : public TLV_CAL_Tests::CControllerTest
{
protected:
    void SetUp() override
    {
        // Everything up to the base class's SetUp() edits the simulator alone. It has to come
        // before the connection, because the controller reads types and nodes while connecting.
        QorSim::CNodeTree& tree = sim.nodes->tree();
        // Kovlink names the type of a job node only when the controller lists it.
        std::vector<std::string> types = sim.commands.jobs->jobNodeTypes(0);
        // Appended to the types already there, so the existing numbering of the list stays as it
        // was.
        for (const char* type : {"Job", "Rectangle"})
            types.push_back(type);
        sim.commands.jobs->setJobNodeTypes(0, types);
        tree.loadJobSelectionFixture();
        // The image source lets a test check that a text from the controller does not make the
        // program open a local file.
        tree.addJobDescription("usr.job.A", "<b>Alpha</b> <img src=\"file:///etc/hostname\">");
        tree.addJobDescription("usr.job.B", "");
        tree.add("usr.job.B.", "notes", "VAR:INT32", QorSim::CSimValue::int32(1));
        // The text description is replaced by an integer node at the same path. Job B therefore
        // has a node named "description" whose type must not be shown.
        tree.remove("usr.job.B..description");
        tree.add("usr.job.B.", "description", "VAR:INT32", QorSim::CSimValue::int32(1));
        CControllerTest::SetUp();
        controller = connectedWithTree();
        // With no controller the rest of SetUp() is skipped and gtest does not run the test body,
        // so the tests can use the pointers unchecked.
        ASSERT_NE(controller, nullptr);
        list = widget.findChild<QListWidget*>(QStringLiteral("lw_Jobs"));
        description = widget.findChild<QTextEdit*>(QStringLiteral("te_description"));
        widget.setController(controller);
    }

    QStringList items() const
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    // The selection is visible just in the text colour of a row, so the colours are compared row
    // by row, in the order of items().
    QStringList colours() const
    {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->foreground().color().name();
        return names;
    }

    // The colours with the named job blue and every other black.
    QStringList coloursWithSelected(const QString& job) const
    {
        // With the rows A and B and the job "A" this gives "#0000ff" and "#000000". A null name
        // matches no row, which is how the tests describe that nothing is selected.
        QStringList names;
        for (const QString& text : items())
            names << (text == job ? QColor(Qt::blue) : QColor(Qt::black)).name();
        return names;
    }

    // The jobs the controller reports, as the list names them.
    QStringList jobsOnController() const
    {
        // Takes the prefix off each path, so "usr.job.A" becomes "A".
        return controller->getJobsList().replaceInStrings(QStringLiteral("usr.job."), QString());
    }

    // The select flags of the JobSelect frames so far.
    QList<bool> jobSelects()
    {
        // The recording is not cleared, so the list grows over the whole test: its size counts the
        // requests sent and its last entry is the newest.
        QList<bool> flags;
        for (const QorSim::CRecordedFrame& frame : sim.simulator.frames().frames()) {
            if (frame.command != "JobSelect")
                continue;
            // The second child of the frame carries the flag. If it is missing or not a boolean,
            // the entry is false and not left out, so the count stays right.
            const auto* flag = TLV_Kovlink::tagCast<TLV_Kovlink::TOBJ_BOOLEAN>(frame.child(1));
            flags << (flag && flag->value);
        }
        return flags;
    }

    // Reads the simulator's node directly, so the result does not depend on what the widget or the
    // controller believes.
    QString selectedOnController()
    {
        std::string type;
        QorSim::CSimValue value;
        sim.nodes->tree().nodeInfo("stat.job.SelectedNode", type, value);
        return QString::fromStdString(value.text);
    }

    // Gives null when no row has exactly this text; the tests wait on that for rows to appear and
    // to vanish.
    QListWidgetItem* item(const QString& text) const { return list->findItems(text, Qt::MatchExactly).value(0); }

    QorSim::CJobSelection selection{sim.simulator, sim.nodes};
    TLV_CAL::CAbstractSystemController* controller = nullptr;
    CJobRootNodeWidget widget;
    // Both pointers refer to children of the widget, which owns them. Rows are looked up anew by
    // their text because the list is rebuilt.
    QListWidget* list = nullptr;
    QTextEdit* description = nullptr;
};

TEST_F(JobRootNodeWidgetTest, SelectsWithDoubleClickAndTogglesWithCtrlEnter)
{
    ASSERT_TRUE(jobsOnController().contains("A") && jobsOnController().contains("B"));
    EXPECT_EQ(items(), jobsOnController());
    EXPECT_EQ(colours(), coloursWithSelected(QString()));

    // A double click selects, also the job that is selected already.
    emit list->itemDoubleClicked(item("A"));
    // The row turns blue after the request has gone to the simulator and the answer has come back,
    // so the colours have to be waited for.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return colours() == coloursWithSelected("A"); }));
    EXPECT_EQ(selectedOnController(), "usr.job.A");
    emit list->itemDoubleClicked(item("A"));
    // The second double click leaves the colours as they are, so the number of requests is the
    // thing to wait for.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return jobSelects().size() == 2; }));
    EXPECT_EQ(jobSelects(), (QList<bool>{true, true}));

    // Ctrl+Enter on the selected job deselects it; the rebuild keeps the current item.
    list->setCurrentItem(item("A"));
    // The key goes to the widget and not to the list inside it. Here it is Return; further down
    // the Enter key of the keypad has to do the same.
    QTest::keyClick(&widget, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return colours() == coloursWithSelected(QString()); }));
    EXPECT_EQ(jobSelects().back(), false);
    EXPECT_EQ(selectedOnController(), "");
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), "A");

    // Ctrl+Enter on another job selects it.
    list->setCurrentItem(item("B"));
    QTest::keyClick(&widget, Qt::Key_Enter, Qt::ControlModifier);
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return selectedOnController() == "usr.job.B"; }));

    // Enter alone or with Ctrl and Shift only explains.
    const int sent = jobSelects().size();
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        // The notice is shared and keeps its text, so it is emptied first; otherwise the second
        // round could pass with the message of the first.
        if (CToast* toast = CToast::sharedToast())
            toast->clearMessage();
        QTest::keyClick(&widget, Qt::Key_Return, modifiers);
        ASSERT_NE(CToast::sharedToast(), nullptr);
        EXPECT_EQ(CToast::sharedToast()->message(), "Please use Ctrl-Enter to select a job");
    }
    // A request sent by mistake would need a moment to reach the recording, so the count is
    // compared after a pause.
    QTest::qWait(100);
    EXPECT_EQ(jobSelects().size(), sent);
}

TEST_F(JobRootNodeWidgetTest, ShowsOnlyStringDescriptionsAndLoadsNoFileForThem)
{
    list->setCurrentItem(item("A"));
    // Only the start is compared, because an image in a document leaves a placeholder character in
    // its plain text.
    EXPECT_TRUE(description->toPlainText().startsWith("Alpha")) << description->toPlainText().toStdString();
    // The image named by the controller's text stays unloaded.
    const QVariant image = description->document()->resource(QTextDocument::ImageResource,
                                                             QUrl(QStringLiteral("file:///etc/hostname")));
    EXPECT_FALSE(image.isValid());
    list->setCurrentItem(item("B"));
    EXPECT_TRUE(description->toPlainText().isEmpty()) << "not a string node";
    sim.nodes->tree().add("usr.job", "C", "JOB:Job");
    // Adding to the tree changes just the simulator; the notification is what tells the controller
    // about the new node.
    sim.nodes->notifyCreated({"usr.job.C"});
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return item("C") != nullptr; }));
    // Going back to A fills the description first, so that the empty text afterwards is due to C
    // and not left over from B.
    list->setCurrentItem(item("A"));
    list->setCurrentItem(item("C"));
    EXPECT_TRUE(description->toPlainText().isEmpty()) << "no description node";

    widget.setController(nullptr);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(description->toPlainText().isEmpty());
}

TEST_F(JobRootNodeWidgetTest, NewJobsArriveInTheJobColoursAndDeeperNodesAddNothing)
{
    emit list->itemDoubleClicked(item("A"));
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return colours() == coloursWithSelected("A"); }));

    const QStringList before = items();
    sim.nodes->tree().add("usr.job", "C", "JOB:Job");
    sim.nodes->notifyCreated({"usr.job.C"});
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return item("C") != nullptr; }));
    // The job arrives at the end and once. The colours are compared as well, because a row added
    // later has to get its colour the same way as the first ones.
    EXPECT_EQ(items(), QStringList(before) << "C");
    EXPECT_EQ(colours(), coloursWithSelected("A")) << "a new job is not the selected one";

    QSignalSpy created(controller, &TLV_CAL::CAbstractSystemController::nodeCreated);
    sim.nodes->tree().add("usr.job.A", "Rect", "JOB:Rectangle");
    sim.nodes->notifyCreated({"usr.job.A.Rect"});
    // The widget must do nothing here, so there is no change in it to wait for. The controller's
    // signal with this path, its second argument, shows that the event has passed.
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] {
        return std::any_of(created.begin(), created.end(),
                           [](const QList<QVariant>& arguments) { return arguments.at(1).toString() == "usr.job.A.Rect"; });
    }));
    EXPECT_EQ(items(), QStringList(before) << "C");

}

// The list names the jobs (but the controller's "Default") in the order of
// the mirrored tree, which the navigator shows: a job that comes back at its old place (an undone delete,
// a loaded job) stands there, once, also when the page is shown again; a
// deleted job leaves it.
TEST_F(JobRootNodeWidgetTest, TheListFollowsTheTreesOrderAndContent)
{
    // Works out the expected names from the controller's nodes without the widget: nodes without a
    // name, those of another kind than "JOB" and the job "Default" are left out.
    const auto treeOrder = [&] {
        QStringList names;
        for (TLV_CAL::CAbstractNode* job : controller->getJobNodes())
            if (!job->getName().isEmpty() && job->getTopType() == QLatin1String("JOB") &&
                job->getName() != QLatin1String("Default"))
                names << job->getName();
        return names;
    };
    const QStringList before = items();
    // With fewer than two jobs the comparison of the order would prove nothing.
    ASSERT_GE(before.size(), 2);
    EXPECT_EQ(before, treeOrder());

    // The last argument puts the job at position 0, in front of the others; a list that merely
    // appends would show it at the end.
    sim.nodes->tree().add("usr.job", "First", "JOB:Job", QorSim::CSimValue(), 0);
    sim.nodes->notifyCreated({"usr.job.First"});
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return item("First") != nullptr; }));
    // The row can appear before all events of the insertion are handled, so the waiting ones are
    // delivered before the order is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(items(), treeOrder());
    EXPECT_EQ(items().first(), QStringLiteral("First")) << items().join(',').toStdString();
    // Stands for showing the page again: the list is filled once more for the same controller and
    // must not name a job twice.
    widget.setController(controller);
    EXPECT_EQ(items(), treeOrder());
    EXPECT_EQ(items().count(QStringLiteral("First")), 1);

    // A copy of the name, taken before the deletion, since the row itself goes away.
    const QString gone = before.first();
    sim.nodes->notifyDeleted({"usr.job." + gone.toStdString()});
    ASSERT_TRUE(TLV_CAL_Tests::waitUntil([&] { return item(gone) == nullptr; }));
    // Filling the list again must not bring the job back, so it has to be gone from the
    // controller's nodes as well as from the widget.
    widget.setController(controller);
    EXPECT_EQ(item(gone), nullptr) << items().join(',').toStdString();
    EXPECT_EQ(items(), treeOrder());
}

TEST_F(JobRootNodeWidgetTest, SelectorContainerConnectsItsProxyOnceForTheSameController)
{
    CJobSelectorContainerWidget container;
    // The spy is in place before the first call, so it counts the connection that call makes; the
    // second call must add none.
    QSignalSpy connections(container.frameProxy(), &CQorFrameProxy::connectionStateChanged);
    container.setController(controller);
    container.setController(controller);
    EXPECT_EQ(connections.count(), 1);
    EXPECT_EQ(container.frameProxy()->getControllerHandle(), controller->getControllerHandle());
    // Counted per controller handle across the proxies, so a connection left behind by the second
    // call would show here even if this proxy had not signalled it.
    EXPECT_EQ(CQorFrameProxy::connectionCount(controller->getControllerHandle()), 1);
    container.setController(nullptr);
    EXPECT_EQ(container.getControllerHandle(), -1);
    EXPECT_EQ(container.frameProxy()->getControllerHandle(), -1);
}

} // namespace
