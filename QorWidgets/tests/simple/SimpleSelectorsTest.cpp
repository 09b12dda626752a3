/*
 * Checks the job selector, its list model and the pen selector against a simulated controller. A
 * choice in the job selector goes out as a JobSelect request, and the box shows it only once the
 * controller reports the selection, so requests are compared at once and texts are waited for. Its
 * list follows the notifications about created, deleted and renamed jobs. The pen selector instead
 * writes the typed name to its node and reads the pens when its list opens.
 */
#include "support/JobSelectorTest.h"

#include "QorWidgets/simple/JobSelectorModel.h"
#include "QorWidgets/simple/QorSimplePenSelector.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWheelEvent>

#include <functional>

using namespace FrameProxyTesting;

namespace {

using SelectorItems = QStringList;
using Arguments = std::vector<std::string>;

const QString g_PlaceHolder = QStringLiteral("> No job selected <");

// One string per list, so that a mismatch prints both lists readably.
std::string joined(const QStringList& texts) { return texts.join(QLatin1Char('|')).toStdString(); }

// Makes these members public, so that the row functions, which stand outside the class, can use
// them.
class SimpleJobSelectorTest : public CJobSelectorTest
{
public:
    using CJobSelectorTest::boundSelector;
    using CJobSelectorTest::controllerSets;
    using CJobSelectorTest::items;
    using CJobSelectorTest::nodes;
    using CJobSelectorTest::settle;
    using CJobSelectorTest::waitFor;
};

TEST_F(SimpleJobSelectorTest, ListsTheJobsAndShowsOnlyTheControllersSelection)
{
    auto* box = boundSelector();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(joined(items(box)), joined({g_PlaceHolder, "A", "B"}));
    EXPECT_EQ(box->currentText(), g_PlaceHolder);

    choose(box, "B");
    // The boolean tells selecting (1) from deselecting (0), and the last argument is the full path
    // of the job.
    EXPECT_EQ(jobSelects(), (std::vector<Arguments>{{"NAME JobSelect", "BOOLEAN 1", "NAME usr.job.B"}}));
    // Still the old text: the box waits for the controller instead of showing the user's choice.
    EXPECT_EQ(box->currentText(), g_PlaceHolder);
    EXPECT_TRUE(waitFor([&]() { return box->currentText() == "B"; }));
    EXPECT_EQ(selectedOnController(), "usr.job.B");

    // The job is already selected, so choosing it again must send nothing.
    choose(box, "B");
    settle();
    EXPECT_EQ(jobSelects().size(), 1u);

    // Another client selects A.
    controllerSets("stat.job.SelectedNode", QorSim::CSimValue::string("usr.job.A"));
    ASSERT_TRUE(waitFor([&]() { return box->currentText() == "A"; }));

    // The place holder stands for no job. Choosing it deselects the job selected at that moment,
    // here A.
    choose(box, g_PlaceHolder);
    ASSERT_EQ(jobSelects().size(), 2u);
    EXPECT_EQ(jobSelects().back(), (Arguments{"NAME JobSelect", "BOOLEAN 0", "NAME usr.job.A"}));
    EXPECT_TRUE(waitFor([&]() { return box->currentText() == g_PlaceHolder; }));

    selection.setRefused(true);
    choose(box, "B");
    settle();
    // The refused request was sent, which makes it the third, but the text stays because no new
    // selection is reported.
    EXPECT_EQ(jobSelects().size(), 3u);
    EXPECT_EQ(box->currentText(), g_PlaceHolder);
    EXPECT_EQ(host.stack.count(), 0);
}

// One row: what happens to the controller's jobs, and the list that follows.
struct TreeCase
{
    const char* name;
    std::function<void(SimpleJobSelectorTest&)> change;
    SelectorItems expected;
    // True if the change must fill the list anew, and then exactly once.
    bool fills;
};

void PrintTo(const TreeCase& row, std::ostream* out) { *out << row.name; }

class JobTreeTest : public SimpleJobSelectorTest, public ::testing::WithParamInterface<TreeCase>
{
};

TEST_P(JobTreeTest, FollowsTheControllersJobs)
{
    auto* box = boundSelector();
    ASSERT_EQ(box->count(), 3);
    // Created after the first fill, so it counts only the fills caused by the change.
    QSignalSpy fills(box, &QorSimpleJobSelector::selectedJobChanged);
    GetParam().change(*this);
    if (GetParam().fills) {
        EXPECT_TRUE(waitFor([&]() { return fills.count() > 0; }));
    }
    // Leaves time for a second, unwanted fill, which the exact count below would reveal.
    settle();
    EXPECT_EQ(joined(items(box)), joined(GetParam().expected));
    EXPECT_EQ(fills.count(), GetParam().fills ? 1 : 0);
}

// Adds the node to the tree first and announces it afterwards, so that the job can be found when
// the notification is handled.
void createJob(SimpleJobSelectorTest& t, const std::string& parent, const std::string& name)
{
    t.nodes->tree().add(parent, name, "JOB:Job");
    t.nodes->notifyCreated({parent + "." + name});
}

const TreeCase g_TreeCases[] = {
    {"CreatingAJobAppendsIt", [](SimpleJobSelectorTest& t) { createJob(t, "usr.job", "C"); },
     {g_PlaceHolder, "A", "B", "C"}, true},
    {"CreatingBelowAJobChangesNothing",
     [](SimpleJobSelectorTest& t) {
         // C enters the tree unannounced and only its child is reported. A needless fill would
         // therefore show up as an extra C in the list.
         t.nodes->tree().add("usr.job", "C", "JOB:Job");
         createJob(t, "usr.job.C", "sub");
     },
     {g_PlaceHolder, "A", "B"}, false},
    {"DeletingKeepsTheOrderOfTheRest", [](SimpleJobSelectorTest& t) { t.nodes->notifyDeleted({"usr.job.A"}); },
     {g_PlaceHolder, "B"}, true},
    {"RenamingMovesTheJobToTheEnd",
     [](SimpleJobSelectorTest& t) { t.nodes->notifyRenamed(t.nodes->tree().idOf("usr.job.B"), "B2"); },
     {g_PlaceHolder, "A", "B2"}, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, JobTreeTest, ::testing::ValuesIn(g_TreeCases),
                         [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST_F(SimpleJobSelectorTest, NewPlaceHolderTakesEffectAtTheNextFill)
{
    auto* box = boundSelector();
    QSignalSpy changes(box, &QorSimpleJobSelector::placeHolderTextChanged);
    box->setPlaceHolderText("none");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "none");
    // The list still holds the old text, as setting a new one doesn't fill it.
    EXPECT_EQ(joined(items(box)), joined({g_PlaceHolder, "A", "B"}));

    createJob(*this, "usr.job", "C");
    ASSERT_TRUE(waitFor([&]() { return box->count() == 4; }));
    // The fill keeps the entries that are still wanted and appends the others. The old place
    // holder goes, A and B stay, then "none" and C follow, so the place holder is no longer the
    // first entry.
    EXPECT_EQ(joined(items(box)), joined({"A", "B", "none", "C"}));
    EXPECT_EQ(box->currentText(), "none");
}

TEST_F(SimpleJobSelectorTest, WheelNeverSelectsAndReconnectsHoldOneLink)
{
    auto* box = boundSelector();
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Cleared so that the check below proves the box took the event itself. Qt would pass an
    // ignored wheel event on to the parent widget.
    wheel.setAccepted(false);
    QApplication::sendEvent(box, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    settle();
    EXPECT_TRUE(jobSelects().empty());
    EXPECT_EQ(box->currentText(), g_PlaceHolder);

    // Several rounds, so that links left over from earlier connections would add up.
    for (int reconnect = 0; reconnect < 3; ++reconnect) {
        proxy.disconnectExternalController(ctrl);
        ASSERT_TRUE(waitFor([&]() { return !box->isEnabled(); }));
        // Without a controller even the place holder is gone.
        EXPECT_EQ(box->count(), 0);
        proxy.connectExternalController(ctrl);
        ASSERT_TRUE(waitFor([&]() { return box->isEnabled() && box->count() == 3; }));
        // The proxy announces its controller again, as after any node creation.
        proxy.refresh_connections(true);
    }
    // Refused, so that a second link would send a second request.
    selection.setRefused(true);
    choose(box, "A");
    settle();
    EXPECT_EQ(jobSelects().size(), 1u);
}

TEST(JobSelectorModelTest, GivesTextsOnlyAndRefusesFonts)
{
    CJobSelectorModel model;
    // Checks the model's rules at each change it signals and aborts when one is broken.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setStringList({"> none <", "A", "B"});
    const QModelIndex first = model.index(1, 0);
    EXPECT_EQ(model.data(first, Qt::DisplayRole).toString(), "A");
    EXPECT_EQ(model.data(first, Qt::EditRole).toString(), "A");
    // A view asks for these roles as well. An invalid answer leaves the look to the view.
    for (int role : {int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::FontRole), int(Qt::ForegroundRole),
                     int(Qt::TextAlignmentRole), int(Qt::UserRole)})
        EXPECT_FALSE(model.data(first, role).isValid()) << role;
    EXPECT_FALSE(model.setData(first, QFont(), Qt::FontRole));
    EXPECT_TRUE(model.setData(first, "A2", Qt::EditRole));
    EXPECT_EQ(model.stringList(), (QStringList{"> none <", "A2", "B"}));
    // These two calls need no expectation, since the tester watches them. After the removal two
    // rows are left, so row 2 is the end of the list and the new row is appended.
    model.removeRows(0, 1);
    model.insertRows(2, 1);
}

class SimplePenSelectorTest : public CSimpleWidgetTest
{
};

TEST_F(SimplePenSelectorTest, OffersThePensAndWritesTypedNames)
{
    auto* box = bound<QorSimplePenSelector>("usr.vars.String");
    proxy.show();
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->currentText(), "text");
    EXPECT_EQ(box->toolTip(), "usr.vars.String");
    // The list is still empty, although the box already shows the node's text.
    EXPECT_EQ(box->count(), 0);
    EXPECT_TRUE(box->getFilterBitmapPen());
    EXPECT_FALSE(box->getFilterDefaultPen());
    box->setFilterDefaultPen(true);

    // Pens are read when the list opens.
    nodes->tree().add("usr.pens", "p9", "VAR:SET");
    nodes->notifyCreated({"usr.pens.p9"});
    settle();
    box->showPopup();
    // An empty entry comes first, then Pen0 to Pen19, "default" and the pen added after binding,
    // 23 entries in all.
    SelectorItems expected{""};
    for (int pen = 0; pen < 20; ++pen)
        expected << QString("Pen%1").arg(pen);
    expected << "default" << "p9";
    EXPECT_EQ(joined(items(box)), joined(expected));
    // Filling the list must not replace the shown text with one of its entries, nor write
    // anything.
    EXPECT_EQ(box->currentText(), "text");
    box->hidePopup();
    settle();
    EXPECT_EQ(sets(), 0u);

    // Selected so that the typed name replaces the old text.
    box->lineEdit()->selectAll();
    // Keys reach the box, which hands them to its edit field.
    QTest::keyClicks(box, "p7");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(writtenTexts(), (std::vector<std::string>{"p7"}));
    ASSERT_TRUE(waitFor([&]() { return sets() == 1; }));
    EXPECT_TRUE(lastSetCarries("STRING p7"));
}

} // namespace
