/*
 * Exercises QorPluginErrorBox as a fresh widget, as the collector of errors from the widgets in
 * its parent window, and through its settings. Errors reach it from reporting widgets after
 * makeConnections(), or directly through show_error(). The tests read them back as lines made of
 * the sender's object name, three spaces and the message. insert_message() differs: its line has
 * no sender and is not announced as an error.
 */
#include "QorWidgets/consumers/MessageConsumerBase.h"
#include "QorWidgets/consumers/NodeConsumerBase.h"
#include "QorWidgets/consumers/PlcConsumerBase.h"
#include "QorWidgets/proxies/QorControllerProxy.h"
#include "QorWidgets/widgets/QorPluginErrorBox.h"
#include "TestSupport/WaitBounds.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Empty parts are skipped so that an empty box gives an empty list instead of one empty string.
// Blank lines in the box therefore go unnoticed by these tests.
QStringList linesOf(const QorPluginErrorBox& box)
{
    return box.get_text_edit()->toPlainText().split('\n', Qt::SkipEmptyParts);
}

TEST(QorPluginErrorBoxTest, FreshBoxShowsHeaderButtonAndText)
{
    QorPluginErrorBox box;
    // Child widgets count as visible only once their window is shown, so the isVisible() checks
    // need this.
    box.show();
    EXPECT_EQ(box.get_label()->text(), "Widgets Error Output");
    EXPECT_EQ(box.get_button()->size(), QSize(24, 24));
    EXPECT_TRUE(box.get_button()->isFlat());
    EXPECT_TRUE(box.get_button()->isVisible());
    EXPECT_TRUE(box.get_text_edit()->isVisible());
    EXPECT_TRUE(box.get_text_edit()->isReadOnly());
}

TEST(QorPluginErrorBoxTest, ListsTheErrorsOfTheWindowsReportingWidgetsOnce)
{
    QWidget window;
    auto* box = new QorPluginErrorBox(&window);
    auto* proxy = new QorControllerProxy(&window);
    proxy->setObjectName("proxy");
    auto* node = new QorNodeConsumerBase(&window);
    node->setObjectName("node");
    auto* plc = new QorPlcConsumerBase(&window);
    plc->setObjectName("plc");
    auto* log = new QorMessageConsumerBase(&window);
    log->setObjectName("log");
    // A widget that has no errors to report, which makeConnections() has to pass over.
    new QLabel("plain", &window);
    box->makeConnections();
    // The second call must not connect anything twice, or each message would be listed twice and
    // the five expected lines would not match.
    box->makeConnections();

    proxy->reportError("%s", "from proxy");
    node->reportError("%s", "from node");
    plc->reportError("%s", "from plc");
    emit log->report_error(log, "from log");
    // A null sender has no object name; "0x0" stands in its place.
    emit log->report_error(nullptr, "without sender");
    EXPECT_EQ(linesOf(*box), (QStringList{"proxy   from proxy", "node   from node", "plc   from plc",
                                          "log   from log", "0x0   without sender"}));
    EXPECT_EQ(box->get_last_message(), "0x0   without sender");

    // From another thread the line arrives on the GUI thread.
    std::thread worker([&]() { node->reportError("%s", "from a worker"); });
    // join() runs no event loop, so the line may still be queued afterwards. qWaitFor() processes
    // events until the sixth line is there.
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return linesOf(*box).size() == 6; }, TestSupport::WaitBoundMs));
    EXPECT_EQ(linesOf(*box).last(), "node   from a worker");

    // A box without a parent connects nothing.
    QorPluginErrorBox loose;
    loose.makeConnections();
    node->reportError("%s", "again");
    EXPECT_TRUE(linesOf(loose).isEmpty());
}

TEST(QorPluginErrorBoxTest, SettingsShapeTheList)
{
    const struct
    {
        // A positive limit keeps the newest lines: of e1 to e5, a limit of 3 leaves e3, e4 and e5.
        // Both -1 and 0 mean no limit.
        int maxLines;
        QStringList expected;
    } cases[] = {
        {3, {"0x0   e3", "0x0   e4", "0x0   e5"}},
        {-1, {"0x0   e1", "0x0   e2", "0x0   e3", "0x0   e4", "0x0   e5"}},
        {0, {"0x0   e1", "0x0   e2", "0x0   e3", "0x0   e4", "0x0   e5"}},
    };
    for (const auto& c : cases) {
        QorPluginErrorBox box;
        box.set_max_lines(c.maxLines);
        for (int i = 1; i <= 5; ++i)
            box.show_error(nullptr, QString("e%1").arg(i));
        EXPECT_EQ(linesOf(box), c.expected) << c.maxLines;
        // characterCount() includes the final paragraph separator, so the last cursor position is
        // one less. A cursor there means the box has followed its newest line.
        EXPECT_EQ(box.get_text_edit()->textCursor().position(), box.get_text_edit()->document()->characterCount() - 1)
            << c.maxLines;
    }

    QorPluginErrorBox box;
    box.show();
    // An empty header hides the collapse button along with the label.
    box.set_header_text("");
    EXPECT_FALSE(box.get_label()->isVisible());
    EXPECT_FALSE(box.get_button()->isVisible());
    box.reset_header_text();
    EXPECT_TRUE(box.get_button()->isVisible());

    box.collapse();
    EXPECT_FALSE(box.get_text_edit()->isVisible());
    EXPECT_TRUE(box.get_button()->styleSheet().contains(":/arrow_down.png"));
    // The box is collapsed at this point. Taking the button away has to open the text, as the user
    // would have nothing left to open it with.
    box.set_collapse_button(false);
    EXPECT_FALSE(box.get_button()->isVisible());
    EXPECT_TRUE(box.get_text_edit()->isVisible());
    box.reset_collapse_button();
    box.collapse();
    box.expand();
    EXPECT_TRUE(box.get_text_edit()->isVisible());
    EXPECT_TRUE(box.get_button()->styleSheet().contains(":/arrow_up.png"));
    EXPECT_TRUE(box.get_button()->styleSheet().contains(":/arrow_up_pressed.png"));

    // A user text is only ever an argument.
    QSignalSpy reported(&box, &QorPluginErrorBox::error_reported);
    box.show_error(nullptr, "last");
    // Drops what show_error() may have emitted, so the count below belongs to insert_message()
    // alone.
    reported.clear();
    // The text itself contains conversion specifiers. Used as a format, it would read arguments
    // that were never passed.
    box.insert_message("%s", "value %d of %s");
    EXPECT_EQ(linesOf(box).last(), "value %d of %s");
    EXPECT_EQ(reported.count(), 0);
    EXPECT_EQ(box.get_last_message(), "0x0   last");
}

} // namespace
