/*
 * Drives a message view built on real options in a temporary settings file, with messages appended
 * to a shared list, and checks what the user would see. Changes reach the view through the list,
 * the view-mode option and direct calls of its slots. The details text and the jump to the newest
 * message follow only on a later pass of the event loop, so the tests process events before
 * reading them. Tests of escaping and indentation skip that path and ask the view for the HTML
 * directly.
 */
#include "MessageFixture.h"

#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/views/MessageViewModel.h"
#include "Veltrano3/views/MessageViewWidget.h"
#include "Veltrano3/widgets/ExtendedTextEdit.h"
#include "Veltrano3/widgets/ExtendedTreeView.h"

#include "TLV_Common/options/BooleanOption.h"
#include "TLV_Common/options/IntegerOption.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>

namespace {

using namespace MessageFixture;
using TLV_Common::CAbstractMessage;

// The view as the message dock and the shell set it up: the program's two
// options, the view-mode option wired to its slot.
class MessageViewWidgetTest : public MessagesTest
{
protected:
    // The members initialise in the order they are declared: the folder first, because the
    // settings file lies in it, then the options, then the view, which takes one of those options.
    // Destruction runs the other way, so the view goes before the options it points to.
    MessageViewWidgetTest()
        : options(folder.filePath("Veltrano.ini"), nullptr)
        , view(options.getMessageViewFocusLastMessage())
    {
        view.setViewModeOption(viewMode());
        QObject::connect(viewMode(), &TLV_Common::CIntegerOption::valueChanged, &view,
                         &CMessageViewWidget::process_MessageListViewMode_valueChanged);
        // The signal reports only later changes, so the slot is called once by hand to bring the
        // view in line with the value already stored.
        view.process_MessageListViewMode_valueChanged(nullptr, viewMode()->getValue(), 0);
        view.setMessageList(list());
        view.resize(600, 300);
        view.show();
    }

    TLV_Common::CIntegerOption* viewMode() { return options.getMessageViewViewMode(); }
    // The inner widgets are looked up by object name, so renaming one in the view makes these
    // helpers return null.
    CExtendedTreeView* tree() { return view.findChild<CExtendedTreeView*>("tre_Messages"); }
    CExtendedTextEdit* details() { return view.findChild<CExtendedTextEdit*>("txt_Details"); }
    int page() { return view.findChild<QStackedWidget*>("stw_messageView")->currentIndex(); }
    CAbstractMessage* current() { return CMessageViewModel::messageOf(tree()->currentIndex()); }

    // Details are rebuilt on the next pass of the event loop.
    QString shownHtml()
    {
        // Reading the HTML without this pass would give the details of the state before the latest
        // change.
        QCoreApplication::processEvents();
        return view.getDetailsHtml();
    }

    QTemporaryDir folder;
    CVeltranoOptions options;
    CMessageViewWidget view;
};

TEST_F(MessageViewWidgetTest, DetailsEscapeEveryTextOfTheMessage)
{
    auto* custom = new CustomMessage("<b>x</b>\nnext line", 7, "Qor <img src='file:///etc/hostname'>");
    list()->append(custom);
    const QString html = view.getMessageTextAsHtml(custom);
    // A custom message has no severity icon here, so the image source stays empty while the
    // heading keeps its layout.
    EXPECT_TRUE(html.startsWith("<h3> <img src=''> &nbsp; ")) << html.toStdString();
    // Escaping has to come before line breaks are turned into markup. "<b>x</b>\nnext line" first
    // becomes "&lt;b&gt;x&lt;/b&gt;" plus the newline, then the newline becomes a real "<br>". In
    // the other order the break would be escaped too and show as text.
    EXPECT_TRUE(html.contains("<td> Caption: </td> <td> &lt;b&gt;x&lt;/b&gt;<br>next line </td>"));
    EXPECT_TRUE(html.contains("<td> Sender: </td> <td> Qor &lt;img src=&apos;file:///etc/hostname&apos;&gt; </td>"));
    EXPECT_FALSE(html.contains("Caller:"));

    // Controller parameters reach cause and caption through the database texts.
    auto* data = message("VT_ConnectToSignalFailed", {{"SIGNAL", "<a href='x'>s</a>"}});
    // This message is rendered without joining the list, so the test deletes it itself at the end.
    const QString dataHtml = view.getMessageTextAsHtml(data);
    EXPECT_TRUE(dataHtml.startsWith("<h3> <img src='SeverityError.png'> &nbsp; "));
    EXPECT_TRUE(dataHtml.contains("<td> Caller: </td> <td> CJob::start() </td>"));
    EXPECT_TRUE(dataHtml.contains("The signal &lt;a href=&apos;x&apos;&gt;s&lt;/a&gt; could not"));
    delete data;
}

TEST_F(MessageViewWidgetTest, TheDetailsDocumentLoadsOnlyTheViewsOwnImages)
{
    // The picture is a valid image that exists on disk, so a null resource below means the
    // document refused to load it, not that there was nothing to find.
    const QString picture = folder.filePath("local.png");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    list()->append(message("VT_BufferOverrun"));
    // Showing the message first builds the document, and its heading names the one icon that is
    // then asked for.
    ASSERT_TRUE(shownHtml().contains("SeverityWarning.png"));
    QTextDocument* document = details()->document();
    EXPECT_TRUE(details()->isReadOnly());
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl("SeverityWarning.png")).isNull());
    // Absolute file, relative name, network and resource addresses are all turned down. The last
    // one shows that an icon is served under its bare file name, not under a full resource path.
    for (const QUrl& url : {QUrl::fromLocalFile(picture), QUrl("local.png"), QUrl("http://127.0.0.1:1/x.png"),
                            QUrl("qrc:/Resources/Icons/Messages/SeverityInfo.png")})
        EXPECT_TRUE(document->resource(QTextDocument::ImageResource, url).isNull()) << url.toString().toStdString();
}

TEST_F(MessageViewWidgetTest, ChildMessagesAreIndentedPerLevel)
{
    CAbstractMessage* context = systemMessage();
    list()->append(context);
    // The level passed in is that of the outermost block: starting from 0, the child is indented
    // by 20 pixels and the grandchild by 40.
    const QString html = view.getChildMessagesTextAsHtml(context, 0);
    const int outer = html.indexOf("<p style=\"margin-left:20px;\"> \n");
    const int inner = html.indexOf("<p style=\"margin-left:40px;\"> \n");
    const int innerCaption = html.indexOf("A signal connection could not be made");
    ASSERT_TRUE(html.startsWith("<hr> \n"));
    // A missing text gives -1, so this check comes first. Once the outer position is known to be
    // at least 0, the chain of smaller-than checks also proves that the other two texts were
    // found.
    ASSERT_GE(outer, 0);
    EXPECT_LT(outer, inner);
    EXPECT_LT(inner, innerCaption);
    // The grandchild's block closes before its parent's.
    EXPECT_TRUE(html.endsWith("</table> \n</p> \n</p> \n")) << html.toStdString();
    EXPECT_EQ(html.count("<p style"), 2);
    EXPECT_TRUE(view.getChildMessagesTextAsHtml(context->findChild<CAbstractMessage*>(), 0).isEmpty());
}

TEST_F(MessageViewWidgetTest, DoubleClicksToggleTheStoredViewMode)
{
    EXPECT_EQ(page(), 0);
    list()->append(message("VT_BufferOverrun"));
    // Each step stores a mode, double-clicks one viewport, then expects the new stored mode and
    // the page shown. Mode 0 is the list and 1 the details; a click on the details always leads
    // back to 0, even from 2.
    const struct
    {
        QWidget* target;
        int before;
        int after;
        int page;
    } steps[] = {
        {tree()->viewport(), 0, 1, 1},
        {details()->viewport(), 1, 0, 0},
        {details()->viewport(), 2, 0, 0},  // any other value counts as details
    };
    for (const auto& step : steps) {
        // Storing the mode also runs the connected slot, so the page changes before the click
        // arrives.
        viewMode()->setValue(step.before);
        step.target->window()->activateWindow();
        QTest::mouseDClick(step.target, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
        EXPECT_EQ(viewMode()->getValue(), step.after);
        EXPECT_EQ(page(), step.page);
    }
    // Clicks of other widgets are no view's.
    view.process_widgetDoubleClicked(&view, {}, {});
    EXPECT_EQ(viewMode()->getValue(), 0);
}

TEST_F(MessageViewWidgetTest, FocusFollowsTheNewestMessageWhileSwitchedOn)
{
    list()->append(message("VT_BufferOverrun"));
    CAbstractMessage* context = systemMessage();
    list()->append(context);
    // The deepest last child of the newest message, once the event loop ran.
    QCoreApplication::processEvents();
    // New children are added at the end of a QObject's child list, so taking the last one twice
    // leads from the context message to its newest grandchild.
    CAbstractMessage* deepest = qobject_cast<CAbstractMessage*>(context->children().last()->children().last());
    EXPECT_EQ(current(), deepest);
    // The parent row has to be open, otherwise the current row would be hidden inside a closed
    // branch.
    EXPECT_TRUE(tree()->isExpanded(tree()->currentIndex().parent()));
    EXPECT_TRUE(shownHtml().contains("A signal connection could not be made"));

    list()->clear();
    EXPECT_FALSE(shownHtml().contains("<h3>"));

    options.getMessageViewFocusLastMessage()->setValue(false);
    list()->append(message("VT_BufferOverrun"));
    // The first row is chosen by hand, and the message appended next must not pull the selection
    // away from it.
    tree()->setCurrentIndex(tree()->model()->index(0, 0));
    list()->append(message("VT_ConnectToSignalFailed"));
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), list()->at(0));
}

TEST_F(MessageViewWidgetTest, StepsPastTheEndsClearTheCurrentMessage)
{
    options.getMessageViewFocusLastMessage()->setValue(false);
    list()->append(message("VT_BufferOverrun"));
    list()->append(message("VT_ConnectToSignalFailed"));
    QSignalSpy context(&view, &CMessageViewWidget::messageContextChanged);

    tree()->setCurrentIndex(tree()->model()->index(0, 0));
    view.process_showNextMessage();
    EXPECT_EQ(current(), list()->at(1));
    EXPECT_TRUE(shownHtml().contains("VT_ConnectToSignalFailed"));
    // Stepping on from the last row neither stays there nor wraps round to the first: the current
    // index becomes invalid, the details empty, and the context signal carries a null message.
    view.process_showNextMessage();
    EXPECT_FALSE(tree()->currentIndex().isValid());
    EXPECT_FALSE(shownHtml().contains("<h3>"));
    EXPECT_EQ(context.last().at(0).value<CAbstractMessage*>(), nullptr);

    tree()->setCurrentIndex(tree()->model()->index(0, 0));
    view.process_showPreviousMessage();
    EXPECT_FALSE(tree()->currentIndex().isValid());
    EXPECT_FALSE(shownHtml().contains("<h3>"));
}

TEST_F(MessageViewWidgetTest, TheContextMenuIsAskedForWithTheCurrentMessage)
{
    list()->append(message("VT_BufferOverrun"));
    // The focus option is still on here, so this pass makes the appended message the current one,
    // which both requests must carry.
    QCoreApplication::processEvents();
    QSignalSpy requests(&view, &CMessageViewWidget::requestContextMenu);
    view.process_customContextMenuRequested(QPoint(5, 7));
    // In mode 1 the details page is in front, so the same point (5, 7) is now mapped from the
    // details viewport instead of the tree's.
    viewMode()->setValue(1);
    view.process_customContextMenuRequested(QPoint(5, 7));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).at(0).value<QObject*>(), &view);
    EXPECT_EQ(requests.at(0).at(1).value<QObject*>(), list()->at(0));
    EXPECT_EQ(requests.at(0).at(2).toPoint(), tree()->viewport()->mapToGlobal(QPoint(5, 7)));
    EXPECT_EQ(requests.at(1).at(2).toPoint(), details()->viewport()->mapToGlobal(QPoint(5, 7)));
}

TEST_F(MessageViewWidgetTest, ALanguageChangeRebuildsTheShownDetails)
{
    const QString ts = folder.filePath("view_de.ts");
    const QString qm = folder.filePath("view_de.qm");
    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The source text must match the view's own string exactly, including spaces and "%1", or the
    // translation is not found. Only this one row is translated.
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de_DE\">\n"
               "<context><name>CMessageViewWidget</name><message>"
               "<source>&lt;td&gt; Name: &lt;/td&gt; &lt;td&gt; %1 &lt;/td&gt;</source>"
               "<translation>&lt;td&gt; Kennung: &lt;/td&gt; &lt;td&gt; %1 &lt;/td&gt;</translation>"
               "</message></context>\n</TS>\n");
    file.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(VELTRANO_LRELEASE), {ts, "-qm", qm});
    ASSERT_TRUE(lrelease.waitForFinished(30000));
    ASSERT_EQ(lrelease.exitCode(), 0);

    list()->append(message("VT_BufferOverrun"));
    // Seeing the untranslated row first proves that the later text comes from a rebuild.
    ASSERT_TRUE(shownHtml().contains("<td> Name: </td>"));
    QTranslator german;
    ASSERT_TRUE(german.load(qm));
    QCoreApplication::installTranslator(&german);
    view.retranslateUi();
    // The HTML is read while the translator is still installed, because the rebuild happens inside
    // this call. The translator is removed before the check so that it does not affect later
    // tests.
    const QString html = shownHtml();
    QCoreApplication::removeTranslator(&german);
    EXPECT_TRUE(html.contains("<td> Kennung: </td> <td> VT_BufferOverrun </td>")) << html.toStdString();
}

// The columns share the view's width with their texts whole, until the user
// sizes one himself.
TEST_F(MessageViewWidgetTest, ColumnsTakeTheViewsWidthWithTheirTextsWhole)
{
    list()->append(new CustomMessage(QStringLiteral("Lines imported"), 1, QStringLiteral("127.0.0.71 (QorSim)")));
    QCoreApplication::processEvents();
    view.resize(1400, 300);
    QCoreApplication::processEvents();
    QHeaderView* header = tree()->header();
    const auto total = [header] {
        int sum = 0;
        for (int column = 0; column < header->count(); ++column)
            sum += header->sectionSize(column);
        return sum;
    };
    EXPECT_EQ(total(), tree()->viewport()->width());
    for (int column = 1; column < header->count(); ++column)
        EXPECT_GE(header->sectionSize(column), static_cast<QAbstractItemView*>(tree())->sizeHintForColumn(column)) << column;
    EXPECT_GE(header->sectionSize(0), 300);

    // Setting the size through the header stands for a user dragging the column edge. The wider
    // view that follows must give its extra 100 pixels to other columns.
    header->resizeSection(2, 60);
    view.resize(1500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(2), 60) << "a column the user sized keeps its width";
}

TEST_F(MessageViewWidgetTest, WidgetDataKeepsTheHeaderAndInterfacesAnswerByIdentifier)
{
    QHeaderView* header = tree()->header();
    header->resizeSection(1, 123);
    // Moves logical column 5 to the front. The counter-move below restores the usual order, so
    // finding 5 at the front again can only come from the saved data.
    header->moveSection(5, 0);
    const QByteArray data = view.getWidgetData();
    header->resizeSection(1, 40);
    header->moveSection(0, 5);
    EXPECT_TRUE(view.setWidgetData(data, 1));
    EXPECT_EQ(header->sectionSize(1), 123);
    EXPECT_EQ(header->logicalIndex(0), 5);
    // The length is given explicitly because the constructor would otherwise stop at the first
    // zero byte. Both this data and the shortened copy are rejected, and the width of 123 stays as
    // it was.
    EXPECT_FALSE(view.setWidgetData(QByteArray("\x00\x00", 2), 1));
    EXPECT_FALSE(view.setWidgetData(data.left(data.size() - 3), 1));
    EXPECT_EQ(header->sectionSize(1), 123);

    // Casting to an interface by identifier works only if the class declares that interface to the
    // meta-object system; otherwise the result is null.
    for (const char* iid : {IWidgetData_iid, IUiTranslation_iid, IEventFilterWhiteList_iid})
        EXPECT_NE(view.qt_metacast(iid), nullptr) << iid;
    EXPECT_EQ(qobject_cast<IEventFilterWhiteList*>(&view)->getClassNamesWhiteList(),
              (QStringList{"CExtendedTreeView", "CExtendedTextEdit"}));
}

} // namespace
