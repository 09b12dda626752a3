/*
 * Checks how log text reaches a QorLogger's edit box, first on a bare logger, then inside the tab
 * container, and last through a controller proxy. Two inputs are compared: log_text appends,
 * records the last message and emits a signal, while insert_message formats its arguments, trims
 * to the line limit and does neither. Messages from insert_message may still be waiting when the
 * call returns; fetching the edit box through the logger makes them readable at once, while a
 * pointer fetched earlier needs a pass of the event loop. Both inputs share one document, so their
 * order and the moment of trimming matter.
 */
#include "support/FrameProxyFixture.h"

#include "QorWidgets/jobs/QorState.h"
#include "QorWidgets/proxies/QorControllerProxy.h"
#include "QorWidgets/text/QorLogger.h"
#include "QorWidgets/text/QorTextOutputTabs.h"
#include "QorWidgets/text/TlvTextEdit.h"
#include "QorWidgets/widgets/QorPluginErrorBox.h"

#include "QorSim/SystemMessages.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace FrameProxyTesting;

namespace {

// Fetches the edit box anew on each call, so messages still waiting are in the result without
// running the event loop.
QString text(const QorLogger& logger)
{
    return logger.get_edit_box()->toPlainText();
}

// Titles come back from left to right. QTabWidget counts a page that is merely invisible, so a
// missing title means that the tab was really removed.
QStringList tabTitles(const QorTextOutputTabs& tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs.get_tab_widget()->count(); ++i)
        titles << tabs.get_tab_widget()->tabText(i);
    return titles;
}

TEST(QorLoggerTest, LogTextAppendsUnderTheSeparatorAndNeverTrims)
{
    QorLogger logger;
    // A limit of one line would leave only the last line if log_text trimmed; the four lines
    // expected below show that it doesn't.
    logger.set_max_lines(1);
    QSignalSpy received(&logger, &QorLogger::new_message_received);
    const QString dashes(93, QLatin1Char('-'));
    logger.log_text("abc");
    // Percent signs must arrive literally: log_text takes finished text, not a format string.
    logger.log_text("%s%n");
    EXPECT_EQ(text(logger), dashes + "\nabc\n" + dashes + "\n%s%n");
    EXPECT_EQ(logger.get_last_message(), "%s%n");
    // Stops the test here on a wrong count, because at(0) below needs a recorded signal.
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(0).at(0).toString(), "abc");

    // An empty separator removes the whole line instead of leaving a blank one, so "plain"
    // directly follows the previous message.
    logger.set_separator_line(QString());
    logger.log_text("plain");
    EXPECT_TRUE(text(logger).endsWith("%s%n\nplain"));
    logger.clear();
    EXPECT_TRUE(text(logger).isEmpty());
}

TEST(QorLoggerTest, InsertMessageKeepsTheLastMaxLinesLines)
{
    const struct
    {
        bool separator;
        // Separators count towards the limit. Five messages with separators make ten lines, and
        // the last three are m4, the dashes and m5.
        QString kept;
    } cases[] = {{false, "m3\nm4\nm5"}, {true, "m4\n" + QString(93, QLatin1Char('-')) + "\nm5"}};
    for (const auto& c : cases) {
        QorLogger logger;
        logger.set_max_lines(3);
        if (!c.separator)
            logger.set_separator_line(QString());
        QSignalSpy received(&logger, &QorLogger::new_message_received);
        for (int i = 1; i <= 5; ++i)
            logger.insert_message("m%d", i);
        EXPECT_EQ(text(logger), c.kept) << c.separator;
        // A spy on new_message_received stays empty here, as this path leaves both the signal and
        // the last message to log_text.
        EXPECT_TRUE(received.isEmpty());
        EXPECT_TRUE(logger.get_last_message().isEmpty());
        // Trimmed lines are gone, not kept for an undo.
        EXPECT_FALSE(logger.get_edit_box()->document()->isUndoAvailable());
    }
}

// A burst reaches the document in one piece; what it shows is what inserting
// and trimming message by message shows: the last maxLines lines, also when
// the limit cuts a message of several lines, in order with log_text lines.
TEST(QorLoggerTest, ABurstShowsTheLinesThatMessageByMessageInsertionKeeps)
{
    const QString dashes(93, QLatin1Char('-'));
    const struct
    {
        const char* name;
        // -1 turns trimming off.
        int maxLines;
        bool separator;
        QStringList messages;
        // In the first case the messages make seven lines, a1 to a3, b1, b2, c1 and c2; a limit of
        // four keeps b1 onwards, dropping the first message whole.
        QString kept;
    } cases[] = {
        // "\r" and "\r\n" start a line as "\n" does; the plain text shows each as "\n".
        {"cut inside a message", 4, false, {"a1\na2\na3", "b1\rb2", "c1\r\nc2"}, "b1\nb2\nc1\nc2"},
        {"cut inside the first message", 4, false, {"a1\na2\na3", "b1\r\nb2"}, "a2\na3\nb1\nb2"},
        {"with separators", 3, true, {"m1", "m2", "m3"}, "m2\n" + dashes + "\nm3"},
        {"under the limit", 10, false, {"x", "y"}, "x\ny"},
        {"no limit, empty messages", -1, false, {"x", "", "", "z"}, "x\n\n\nz"},
        {"one message longer than the limit", 2, false, {"l1\nl2\nl3\nl4"}, "l3\nl4"},
    };
    for (const auto& c : cases) {
        QorLogger logger;
        logger.set_max_lines(c.maxLines);
        if (!c.separator)
            logger.set_separator_line(QString());
        // Held before the burst: the next pass of the event loop fills it.
        TlvTextEdit* edit = logger.get_edit_box();
        // The message is passed as an argument to "%s", so its own characters are not read as a
        // format.
        for (const QString& message : c.messages)
            logger.insert_message("%s", qPrintable(message));
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->toPlainText(), c.kept) << c.name;
        // toPlainText also shows a line break inside a block as "\n", so the block count is needed
        // to prove that each kept line is a block of its own.
        EXPECT_EQ(edit->document()->blockCount(), c.kept.count('\n') + 1) << c.name;
    }

    // Lines of log_text stay where they came, between the bursts around them.
    QorLogger logger;
    logger.set_separator_line(QString());
    logger.set_max_lines(3);
    logger.insert_message("i1");
    logger.insert_message("i2");
    logger.log_text("t1");
    logger.insert_message("i3");
    // The limit counts log_text lines as well once insert_message trims: i1, i2, t1, i3 are four
    // lines, so i1 goes.
    EXPECT_EQ(text(logger), "i2\nt1\ni3");
    // A lower limit holds from the next message on.
    logger.insert_message("i4");
    logger.set_max_lines(1);
    // i4 was inserted under the limit of three, so three lines remain although the limit is now
    // one.
    EXPECT_EQ(text(logger), "t1\ni3\ni4");
    logger.insert_message("i5");
    EXPECT_EQ(text(logger), "i5");
    // Clearing takes the messages not yet shown too.
    logger.insert_message("i6");
    logger.clear();
    // Gives a fill that is still scheduled its chance to run; i6 would reappear here if clear()
    // had emptied only the document.
    QCoreApplication::processEvents();
    EXPECT_TRUE(text(logger).isEmpty());
}

TEST(QorLoggerTest, ABurstIsLaidOutWholeAndTheViewFollowsItsEnd)
{
    // With separators these make 2, 6 and 1000 lines, so the first two stay below the limit of 40
    // and the last is cut to it.
    for (int burst : {1, 3, 500}) {
        QorLogger logger;
        logger.set_max_lines(40);
        logger.resize(400, 200);
        logger.show();
        QCoreApplication::processEvents();
        for (int i = 1; i <= burst; ++i)
            logger.insert_message("m%d", i);
        // The text is current at once; the layout follows in the next pass.
        QTextDocument* document = logger.get_edit_box()->document();
        EXPECT_EQ(document->blockCount(), std::min(40, 2 * burst)) << burst;
        EXPECT_TRUE(text(logger).endsWith(QStringLiteral("m%1").arg(burst))) << burst;
        QCoreApplication::processEvents();
        // A block that was not laid out has no lines and a wrapped one has several, so exactly one
        // proves that the layout reached every block.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            ASSERT_EQ(block.layout()->lineCount(), 1) << burst << " " << block.text().toStdString();
        const QRectF last = document->documentLayout()->blockBoundingRect(document->lastBlock());
        // The tolerance leaves room for the document margin below the last block.
        EXPECT_NEAR(last.bottom(), document->documentLayout()->documentSize().height(), 8.0) << burst;
        EXPECT_TRUE(logger.get_edit_box()->textCursor().atEnd()) << burst;
        // The last line is in view, scrolled there when the log is longer.
        const QScrollBar* bar = logger.get_edit_box()->verticalScrollBar();
        // The scroll value is the document position at the top of the viewport, so the difference
        // is where the last line ends within the view.
        EXPECT_LE(last.bottom() - bar->value(), logger.get_edit_box()->viewport()->height()) << burst;
        EXPECT_EQ(bar->maximum() > 0, burst > 20) << burst;
    }
}

TEST(QorLoggerTest, HeaderAndCollapseButtonShowAndHideTheirParts)
{
    QorLogger logger;
    logger.show();
    EXPECT_EQ(logger.get_label()->text(), "Controller Messages");
    logger.set_header_text(QString());
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(logger.get_label()->isHidden());
    logger.reset_header_text();
    EXPECT_FALSE(logger.get_label()->isHidden());

    logger.get_button()->click();
    EXPECT_TRUE(logger.get_edit_box()->isHidden());
    EXPECT_TRUE(logger.get_button()->styleSheet().contains(":/arrow_down.png"));
    // Without its button a collapsed view could never open again.
    logger.set_collapse_button(false);
    EXPECT_TRUE(logger.get_button()->isHidden());
    EXPECT_FALSE(logger.get_edit_box()->isHidden());
    EXPECT_TRUE(logger.get_button()->styleSheet().contains(":/arrow_up.png"));

    logger.set_qor_tooltip("tip");
    // The tooltip goes to the edit box, while the button keeps its own text.
    EXPECT_EQ(logger.get_edit_box()->toolTip(), "tip");
    EXPECT_EQ(logger.get_button()->toolTip(), "Collapse/Expand Textbox");
}

TEST(QorTextOutputTabsTest, TabsKeepTheirOrderAndAppearOnce)
{
    QorTextOutputTabs tabs;
    EXPECT_EQ(tabTitles(tabs), QStringList({"MESSAGES", "STATE", "WIDGET ERRORS"}));
    EXPECT_FALSE(tabs.get_qor_logger()->get_collapse_button());
    EXPECT_FALSE(tabs.get_qor_state()->get_collapse_button());
    EXPECT_FALSE(tabs.get_qor_error_box()->get_collapse_button());

    tabs.set_logger_visible(false);
    EXPECT_EQ(tabTitles(tabs), QStringList({"STATE", "WIDGET ERRORS"}));
    tabs.set_logger_visible(true);
    tabs.set_logger_visible(true);
    tabs.reset_logger_visible();
    tabs.reset_error_visible();
    // Showing a removed tab appends it, so MESSAGES moves from first to last; the repeated show
    // and reset calls add no second copy.
    EXPECT_EQ(tabTitles(tabs), QStringList({"STATE", "WIDGET ERRORS", "MESSAGES"}));
    // The same logger widget returns to the tab, so pointers to it and its text outlast hiding.
    EXPECT_EQ(tabs.get_tab_widget()->widget(2), tabs.get_qor_logger());

    tabs.set_proxy_name("Proxy_2");
    EXPECT_EQ(tabs.get_qor_logger()->get_proxy_name(), "Proxy_2");
    EXPECT_EQ(tabs.get_qor_state()->get_proxy_name(), "Proxy_2");
}

// The controller's system messages reach the log through its proxy.
class QorLoggerProxyTest : public FrameProxyTest
{
};

TEST_F(QorLoggerProxyTest, SystemMessagesOfTheControllerAppearFormatted)
{
    QWidget form;
    auto* proxy = new QorControllerProxy(&form);
    // The proxy is the parent of the tabs, and no other call here joins the logger to it. The form
    // owns both through Qt's parent chain.
    auto* tabs = new QorTextOutputTabs(proxy);
    QorLogger* logger = tabs->get_qor_logger();
    QSignalSpy published(proxy, &QorControllerProxy::new_text);
    proxy->connectExternalController(ctrl);
    settle(50);

    QorSim::sendSystemMessageInContext(simulator, "Job \"Weld\"", 0, {{"FW_PROBE_MESSAGE", 1, {}}});
    // The message arrives asynchronously, so the test waits for the logger to record it before
    // reading the signal.
    ASSERT_TRUE(waitFor([&]() { return !logger->get_last_message().isEmpty(); }));
    ASSERT_EQ(published.count(), 1);
    const QString line = published.at(0).at(0).toString();
    EXPECT_EQ(logger->get_last_message(), line);
    EXPECT_TRUE(line.contains("FW_PROBE_MESSAGE")) << line.toStdString();
    // The separator above the line and the recorded last message match what log_text leaves
    // behind, not insert_message.
    EXPECT_TRUE(text(*logger).endsWith(QString(93, QLatin1Char('-')) + "\n" + line));
    // Done while the proxy still exists, since the form destroys it at the end of this scope.
    proxy->disconnectExternalController(ctrl);
}

} // namespace
