/*
 * Runs a container widget against a simulated controller whose text nodes hold Qt Designer forms,
 * and checks when a form is built, replaced, removed or refused. A test puts form text into a
 * node, lets the fixture's container() create the widget and connect the proxy, then polls until
 * the expected form is there. builds() derives the number of rebuilds from the proxy's connection
 * announcements, so it needs the spy that container() installs. The later tests check what a form
 * from the controller may reach on the user's machine: links, local files, nested proxies and the
 * application's style sheet.
 */
#include "BoundWidgetFixture.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"

#include "TestSupport/TemporaryFolder.h"
#include "support/FormLinkClicks.h"
#include "Veltrano3/tests/support/CapturedDebugOutput.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QTextBrowser>
#include <QTextDocument>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUiLoader>

#include <gtest/gtest.h>

using namespace FrameProxyTesting;

namespace {

std::string form(const char* name)
{
    // A form that cannot be opened gives an empty string, so a wrong name shows up later, as a
    // container that gets no form, and not here.
    QFile file(QStringLiteral(QORWIDGETS_TESTS_DIR "/simple/forms/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Top-level widgets of a built form still alive.
int alive(const QString& formName)
{
    int count = 0;
    // allWidgets() also lists hidden widgets and those without a parent, so a form that was taken
    // out of the container but still waits for its deletion is counted. The match is by object
    // name alone, so a test must use names that no other widget carries.
    for (QWidget* widget : QApplication::allWidgets())
        count += widget->objectName() == formName ? 1 : 0;
    return count;
}

class SimpleUiContainerTest : public BoundWidgetTest
{
protected:
    void SetUp() override
    {
        // A second TEXT node below another base path.
        nodes->tree().add("usr", "alt", "VAR:SET");
        // The node holds a different form than the tests put into usr.vars.Text, so the name of
        // the built form tells which of the two nodes it came from.
        nodes->tree().add("usr.alt", "Text", "VAR:TEXT", QorSim::CSimValue::string(form("SecondPanel.ui")));
        BoundWidgetTest::SetUp();
        // The forms use widget classes from the designer plugin. The folder is set on the class,
        // not on one container, and has to be known before the first form is built.
        QorSimpleUiContainer::setFormPluginFolder(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    }
    // A container in the proxy bound to "Text" below the base path; builds
    // counted by the refreshes they cause.
    QorSimpleUiContainer* container(const QString& basePath = QStringLiteral("usr.vars."))
    {
        // Notifications left over from setting the node are handled first, so they cannot be taken
        // for the effect of the connection. The spy is installed just before the connect, which it
        // therefore records too; builds() subtracts it again. The proxy owns the returned widget.
        settle();
        auto* widget = new QorSimpleUiContainer(&proxy);
        widget->process_basePathChanged(basePath);
        widget->set_qor_node_name(QStringLiteral("Text"));
        proxy.setWidgetHost(&host);
        announcements = std::make_unique<QSignalSpy>(&proxy, &CQorFrameProxy::connectionStateChanged);
        proxy.connectExternalController(ctrl);
        return widget;
    }
    // Refreshes caused by builds: every announcement of a valid handle beyond the connects.
    int builds(int connects = 1) const
    {
        // An announcement with the handle -1 is skipped. One connect followed by one build gives
        // two valid announcements, and 2 - 1 = 1 build. After a reconnect that rebuilds nothing
        // there are three, and builds(2) gives 3 - 2 = 1 again.
        int count = 0;
        for (const auto& arguments : *announcements)
            count += arguments.at(0).toInt() != -1 ? 1 : 0;
        return count - connects;
    }

    // Null until container() has run, and replaced by a new spy with each call of it, so builds()
    // counts from the latest container onwards.
    std::unique_ptr<QSignalSpy> announcements;
};

TEST_F(SimpleUiContainerTest, BuildsOnceAtConnectionAndBindsTheFormAtOnce)
{
    // The node has its text before the container exists, so the build comes from the connection
    // and not from a change notification.
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    auto* edit = box->form()->findChild<QLineEdit*>("QorSimpleLineEdit_1");
    auto* led = box->form()->findChild<QLabel*>("QorSimpleLed_1");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(led, nullptr);
    // The widgets inside the form are bound without another connect: the edit takes its text from
    // its own node through the proxy around the container.
    EXPECT_TRUE(waitFor([&]() { return edit->text() == "text" && edit->isEnabled(); }));
    EXPECT_TRUE(led->styleSheet().contains("LED_green.png"));
    EXPECT_TRUE(box->isEnabled());
    // No rebuild loop while idle.
    QPointer<QWidget> built = box->form();
    // A build makes the proxy announce its handle again, and that announcement reaches the
    // container as well. If the container took it for a new connection it would build without end;
    // two seconds of idling would show this as a count above 1.
    settle(2000);
    EXPECT_EQ(builds(), 1);
    // The QPointer becomes null when its widget is deleted, so this also notices a rebuild that
    // happens to place the new form at the old address.
    EXPECT_EQ(box->form(), built.data());

    // A disconnect keeps the form; a reconnect does not rebuild it.
    proxy.disconnectExternalController(ctrl);
    // The edit can still be used after the disconnect only because the form stays. It is disabled,
    // not deleted.
    ASSERT_TRUE(waitFor([&]() { return !edit->isEnabled(); }));
    EXPECT_EQ(box->form(), built.data());
    proxy.connectExternalController(ctrl);
    ASSERT_TRUE(waitFor([&]() { return edit->isEnabled(); }));
    settle();
    EXPECT_EQ(builds(2), 1);
    EXPECT_EQ(box->form(), built.data());
}

TEST_F(SimpleUiContainerTest, NewTextRebuildsOnceAndEmptyTextRemovesTheForm)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    // Lets late effects of the first build pass, so the count of 2 below consists of the first
    // build and exactly one for the new text.
    settle();
    QPointer<QWidget> first = box->form();

    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("SecondPanel.ui")));
    ASSERT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == "SecondPanel"; }));
    // The old form is removed through the event loop, so the checks for its deletion need this
    // settling after the new form has appeared.
    settle();
    EXPECT_EQ(builds(), 2);
    EXPECT_TRUE(first.isNull()); // deleted by the event loop
    EXPECT_EQ(alive("ControllerPanel"), 0);
    auto* led = box->form()->findChild<QLabel*>("QorSimpleLed_2");
    ASSERT_NE(led, nullptr);
    // The new form's LED is bound too, which shows that the refresh after a build also covers
    // widgets that replaced earlier ones.
    EXPECT_TRUE(waitFor([&]() { return led->styleSheet().contains("LED_green.png"); }));

    // Capturing starts only now, so the lines belong to the removal. Empty text is a valid way to
    // have no form and must not be reported as a builder error.
    CapturedDebugOutput debug;
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(""));
    ASSERT_TRUE(waitFor([&]() { return box->form() == nullptr; }));
    settle();
    EXPECT_EQ(alive("SecondPanel"), 0);
    EXPECT_TRUE(box->findChildren<QWidget*>().isEmpty());
    for (const QString& line : debug.lines())
        EXPECT_FALSE(line.contains("QorSimpleUiContainer")) << line.toStdString();
}

TEST_F(SimpleUiContainerTest, InvalidFormWritesTheBuilderErrorAndStaysEmpty)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    settle();

    CapturedDebugOutput debug;
    // The text breaks off inside a start tag, so the XML reader fails. A valid form is shown
    // before this, so the test also covers that a failed build does not leave the old form
    // standing.
    controllerSets("usr.vars.Text", QorSim::CSimValue::string("<ui version=\"4.0\"><widget class=\"QWidget\""));
    ASSERT_TRUE(waitFor([&]() {
        const QStringList lines = debug.lines();
        return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains("QFORMBUILDER ERROR"); });
    }));
    // The error line is awaited first and the output read again after settling, because the blank
    // line that follows the error may arrive after the wait has ended.
    settle();
    const QStringList lines = debug.lines();
    int at = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("QorSimpleUiContainer::reloadUI QFORMBUILDER ERROR "))
            at = i;
    // Stricter than a check for "found": at is -1 without a match, and 0 would leave no line
    // before it. Together with the next check it makes lines[at - 1] and lines[at + 1] valid
    // accesses.
    ASSERT_GT(at, 0) << lines.join('|').toStdString();
    ASSERT_LT(at + 1, lines.size());
    // The compared string is the fixed part of the message, with two blanks at its end. A longer
    // line means that the builder's own error text follows it.
    EXPECT_GT(lines[at].size(), QString("QorSimpleUiContainer::reloadUI QFORMBUILDER ERROR  ").size());
    EXPECT_TRUE(lines[at - 1].isEmpty());
    EXPECT_TRUE(lines[at + 1].isEmpty());
    EXPECT_TRUE(box->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(alive("ControllerPanel"), 0);
}

TEST_F(SimpleUiContainerTest, BasePathChangeBuildsTwiceAndKeepsTheSecond)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    settle();
    // The later counts are relative to this one, so they measure the base path change alone,
    // whatever the connection has caused before.
    const int before = builds();

    box->process_basePathChanged("usr.alt.");
    // Checked without waiting: the call itself has done both builds when it returns. The settling
    // below then shows that no third one follows and that just one SecondPanel is left over.
    EXPECT_EQ(builds(), before + 2);
    ASSERT_NE(box->form(), nullptr);
    EXPECT_EQ(box->form()->objectName(), "SecondPanel");
    settle();
    EXPECT_EQ(alive("SecondPanel"), 1);
    EXPECT_EQ(alive("ControllerPanel"), 0);
    EXPECT_EQ(builds(), before + 2);

    // The new node's notifications reach the container, the old one's do not.
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(""));
    // An absent reaction cannot be waited for, so the event loop gets time to deliver a
    // notification of the old node. Had it arrived, its empty text would have removed the form.
    settle();
    EXPECT_NE(box->form(), nullptr);
    controllerSets("usr.alt.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    EXPECT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == "ControllerPanel"; }));
}

TEST_F(SimpleUiContainerTest, ProxiesInTheControllersFormNeverConnectThemselves)
{
    // The form names the simulator itself, so an own connection would show.
    std::string text = form("NestedProxyPanel.ui");
    // The 9 is the length of the placeholder "@ADDRESS@". If the form could not be read, the
    // search finds nothing and replace throws, which fails the test at this point.
    text.replace(text.find("@ADDRESS@"), 9, simulator.address());
    const std::string noPort = "<number>0</number>";
    // The inner search starts at "controllerPort", so the zero that is replaced is the first one
    // after that property's name and not an earlier number of the form.
    text.replace(text.find(noPort, text.find("controllerPort")), noPort.size(),
                 "<number>" + std::to_string(simulator.discoveryPort()) + "</number>");
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(text));
    // Counted before the container is built. The nested proxies may use the connection of the
    // outer proxy, but a connection of their own would add a session and raise this count.
    const size_t sessions = countCommand("AppEnter");
    auto* box = container();
    proxy.show();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    auto* edit = box->form()->findChild<QLineEdit*>("QorSimpleLineEdit_1");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(waitFor([&]() { return edit->text() == "text"; }));
    // The edit already shows its value here, so the binding works; the extra time is for a
    // connection that a nested proxy might start with a delay.
    settle(500);
    EXPECT_EQ(countCommand("AppEnter"), sessions);
    // The delay is 0 on the built widget as well, so the session count does not rest on the
    // waiting time alone.
    EXPECT_EQ(box->form()->findChild<QWidget*>("QorControllerProxy_2")->property("autoConnectDelayMs").toInt(), 0);
}

// The form is the controller's: a container in it that names a form on the
// user's disk shows nothing of it.
TEST_F(SimpleUiContainerTest, ContainersInTheControllersFormLoadNoLocalFiles)
{
    TestSupport::TemporaryFolder folder;
    // A custom widget entry lets the form use a class that the builder does not know itself: it
    // names the class, its base class and its header.
    const std::string customWidget = "<customwidgets><customwidget><class>QorUiContainer</class><extends>QFrame"
                                     "</extends><header>QorUiContainer.h</header></customwidget></customwidgets>";
    ASSERT_TRUE(TestSupport::writeFile(folder.file("local.ui"),
                                       "<ui version=\"4.0\"><class>L</class><widget class=\"QWidget\" name=\"L\">"
                                       "<widget class=\"QLabel\" name=\"localLabel\"/></widget></ui>\n"));
    controllerSets("usr.vars.Text",
                   QorSim::CSimValue::string("<ui version=\"4.0\"><class>P</class><widget class=\"QWidget\" name=\"P\">"
                                             "<widget class=\"QorUiContainer\" name=\"nested\"><property "
                                             "name=\"uiFilename\"><string>"
                                             + folder.file("local.ui") + "</string></property></widget></widget>"
                                             + customWidget + "</ui>\n"));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == "P"; }));
    // The nested container must exist. Otherwise the missing label below would prove nothing, as
    // it would also be missing if the plugin class had not been created at all.
    EXPECT_NE(box->form()->findChild<QWidget*>("nested"), nullptr);
    EXPECT_EQ(box->form()->findChild<QLabel*>("localLabel"), nullptr);
}

// The controller's form gets the links of a controller's form: web pages
// open on the desktop, any other link is refused and logged once, however
// the widget's own link opening is turned on; its text browsers still follow
// pages in the resources and places on their page, but no file of the disk.
TEST_F(SimpleUiContainerTest, AFormsLinksOpenWebPagesAndItsBrowsersFollowResourcePagesOnly)
{
    TestSupport::TemporaryFolder folder;
    ASSERT_TRUE(TestSupport::writeFile(folder.file("local.html"), "<p>LOCALFILE</p>"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("page.html"), "<p>PAGETEXT</p>"));
    ASSERT_TRUE(TestSupport::writeFile(folder.file("pages.qrc"), "<RCC><qresource prefix=\"/jobpages\">"
                                                                 "<file>page.html</file></qresource></RCC>"));
    const QString compiled = QString::fromStdString(folder.file("pages.rcc"));
    QProcess rcc;
    // rcc looks up page.html relative to pages.qrc, so both lie in the same folder. The binary
    // output can be registered at run time, after which the page is found as :/jobpages/page.html.
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + "/rcc",
              {"-binary", QString::fromStdString(folder.file("pages.qrc")), "-o", compiled});
    ASSERT_TRUE(rcc.waitForFinished(30000) && rcc.exitCode() == 0);
    ASSERT_TRUE(QResource::registerResource(compiled));
    // The list also holds schemes that must not open. A link wrongly passed to the desktop is thus
    // seen in desktop.urls and starts no program on the test machine.
    FormLinkTesting::CDesktopRecorder desktop({"file", "https", "http", "mailto", "smb", "qrc"});
    const QString localFile = QUrl::fromLocalFile(QString::fromStdString(folder.file("local.html"))).toString();
    const struct
    {
        QString link;
        bool opens;
        // What a browser shows after the click: its own page, or the one followed.
        const char* browserShows;
        // Without a scheme a label would hand the link to the desktop's launcher.
        bool browserOnly;
    } cases[] = {
        {"https://example.com/manual.html", true, "WWWW", false},
        {"http://example.com/", true, "WWWW", false},
        {"file:///etc/passwd", false, "WWWW", false},
        {localFile, false, "WWWW", false},
        {"mailto:service@example.com", false, "WWWW", false},
        {"smb://host/share", false, "WWWW", false},
        {"qrc:/jobpages/page.html", false, "PAGETEXT", false},
        {"#end", false, "WWWW", true},
    };
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    proxy.resize(500, 300);
    proxy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&proxy));
    int built = 0;
    for (const char* widget : {"QLabel", "QTextBrowser"}) {
        const bool label = QLatin1String(widget) == QLatin1String("QLabel");
        for (const auto& c : cases) {
            if (label && c.browserOnly)
                continue;
            SCOPED_TRACE(std::string(widget) + " " + c.link.toStdString());
            // The row of W is both the target of the click and the mark of the widget's own page:
            // while the browser's text contains "WWWW", it has not moved to another page. The
            // named anchor is the target of the "#end" case.
            const QString text = QStringLiteral("<a href=\"%1\">WWWWWWWWWWWWWWWW</a><p><a name=\"end\">end</a></p>")
                                     .arg(c.link.toHtmlEscaped());
            // A new name for each case lets the wait below tell the new form from the one of the
            // case before, which stays in the container until it is replaced.
            const QString name = QStringLiteral("Links%1").arg(++built);
            // The link is escaped twice: once as an attribute of the HTML, and again with the
            // whole HTML as text of the form's XML. The builder removes the outer layer and the
            // widget the inner one. A label also needs browser interaction before its links can be
            // clicked.
            const QString properties =
                QStringLiteral("<property name=\"openExternalLinks\"><bool>true</bool></property>"
                               "<property name=\"%1\"><string>%2</string></property>")
                    .arg(label ? "text" : "html", text.toHtmlEscaped())
                + (label ? QStringLiteral("<property name=\"textInteractionFlags\">"
                                          "<set>Qt::TextBrowserInteraction</set></property>"
                                          "<property name=\"alignment\"><set>Qt::AlignLeft|Qt::AlignTop</set>"
                                          "</property>")
                         : QString());
            controllerSets("usr.vars.Text",
                           QorSim::CSimValue::string(
                               QStringLiteral("<ui version=\"4.0\"><class>%1</class><widget class=\"QWidget\" "
                                              "name=\"%1\"><widget class=\"%2\" name=\"w\">%3</widget></widget></ui>\n")
                                   .arg(name, widget, properties)
                                   .toStdString()));
            ASSERT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == name; }));
            auto* shown = box->form()->findChild<QWidget*>("w");
            ASSERT_NE(shown, nullptr);
            // The form has no layout and gives the widget no geometry, so it gets a size that has
            // room for the link to be clicked.
            shown->resize(400, 120);
            ASSERT_TRUE(waitFor([&]() { return shown->isVisible(); }));
            // Created anew for each case, so its count starts at zero; clearing desktop.urls does
            // the same for the opened links.
            const FormLinkTesting::CRefusedLinks refused;
            desktop.urls.clear();
            ASSERT_TRUE(FormLinkTesting::clickFirstLink(shown, c.link));
            auto* browser = qobject_cast<QTextBrowser*>(shown);
            const bool stays = !browser || QLatin1String(c.browserShows) == QLatin1String("WWWW");
            if (stays) {
                // Turned on again once the form is built, as a form's widget might.
                shown->setProperty("openExternalLinks", true);
                // Where the page stays, the link is clicked a second time with the property set
                // again. An allowed link therefore opens twice, while a refused one must still
                // have a single log entry after both clicks.
                FormLinkTesting::clickFirstLink(shown, c.link);
            }
            const bool followed = browser && !stays;
            if (c.opens) {
                EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl(c.link), QUrl(c.link)}));
                EXPECT_EQ(refused.logged.count(), 0);
            } else {
                EXPECT_TRUE(desktop.urls.isEmpty()) << desktop.urls.value(0).toString().toStdString();
                // A refusal is expected unless the browser handled the link itself. The qrc link
                // shows both sides: a label refuses it and logs once, a browser follows it and
                // logs nothing. "#end" in a browser is a jump within the page and no refusal
                // either.
                const bool refusal = !followed && !(browser && c.browserOnly);
                EXPECT_EQ(refused.logged.count(), refusal ? 1 : 0);
                if (refusal) {
                    EXPECT_TRUE(!refused.logged.isEmpty()
                                && refused.logged.first().value("OPERATION").toString().contains(c.link));
                }
            }
            if (browser) {
                EXPECT_TRUE(browser->toPlainText().contains(QLatin1String(c.browserShows)))
                    << browser->toPlainText().left(200).toStdString();
                // Text that would appear if the browser had loaded /etc/passwd, one of the links
                // in the table.
                EXPECT_FALSE(browser->toPlainText().contains(QLatin1String("root:")));
            }
        }
    }
    proxy.hide();
    QResource::unregisterResource(compiled);
}

TEST_F(SimpleUiContainerTest, AFormNamingALocalFileIsRefusedAndItsBrowsersReadNoLocalFile)
{
    TestSupport::TemporaryFolder folder;
    const QString picture = QString::fromStdString(folder.file("secret.png"));
    // The unusual size of 7 by 5 pixels identifies the picture at the end of the test, where only
    // sizes are compared.
    QImage secret(7, 5, QImage::Format_RGB32);
    secret.fill(Qt::red);
    ASSERT_TRUE(secret.save(picture));
    QList<TLV_Common::TMessageParameters> refusals;
    const QMetaObject::Connection logged = QObject::connect(
        CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage,
        [&](QObject*, QDate, QTime, TLV_Common::TMessageTime, const QString&, const QString& caller,
            const TLV_Common::TMessageParameters& parameters) {
            // The handler carries the messages of all widgets; only those written by reloadUI()
            // count as refusals here.
            if (caller == QLatin1String("QorSimpleUiContainer::reloadUI()"))
                refusals << parameters;
        });
    const auto nodeForm = [](const QString& name, const QString& widget, const QString& properties) {
        return QStringLiteral("<ui version=\"4.0\"><class>%1</class><widget class=\"QWidget\" name=\"%1\">"
                              "<widget class=\"%2\" name=\"w\">%3</widget></widget></ui>\n")
            .arg(name, widget, properties)
            .toStdString();
    };
    // Escaping lets HTML, style sheets and Markdown pass through the form's XML unchanged, so
    // "<img" reaches the widget as text and not as an element of the form.
    const auto text = [](const char* property, const QString& value) {
        return QStringLiteral("<property name=\"%1\"><string>%2</string></property>")
            .arg(property, value.toHtmlEscaped());
    };
    // Each row names the same picture by another route through which a widget could load it. The
    // escaped row writes the r of "url" as a CSS escape, so a plain search of the style sheet for
    // "url(" would miss it.
    const struct
    {
        const char* what;
        const char* widget;
        QString properties;
    } ways[] = {
        {"rich-text image", "QLabel", text("text", QStringLiteral("<img src=\"%1\">").arg(picture))},
        {"relative rich-text image", "QLabel", text("text", QStringLiteral("<p><img src=\"secret.png\"></p>"))},
        {"table background", "QLabel",
         text("text", QStringLiteral("<table background=\"%1\"><tr><td>x</td></tr></table>").arg(picture))},
        {"style-sheet url", "QFrame",
         text("styleSheet", QStringLiteral("QFrame { border-image: url(%1) }").arg(picture))},
        {"escaped style-sheet url", "QFrame",
         text("styleSheet", QStringLiteral("QFrame { image: u\\72l(%1) }").arg(picture))},
        {"Markdown image", "QLabel",
         text("text", QStringLiteral("![x](%1)").arg(picture))
             + QStringLiteral("<property name=\"textFormat\"><enum>Qt::MarkdownText</enum></property>")},
        {"browser page", "QTextBrowser", text("html", QStringLiteral("<img src=\"file://%1\">").arg(picture))},
        {"browser source", "QTextBrowser",
         QStringLiteral("<property name=\"source\"><url><string>%1</string></url></property>")
             .arg(QUrl::fromLocalFile(picture).toString())},
        {"pixmap", "QLabel", QStringLiteral("<property name=\"pixmap\"><pixmap>%1</pixmap></property>").arg(picture)},
    };
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    int built = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Emptied before the node changes, so the wait below ends with the refusal of this row and
        // not with one of an earlier row.
        refusals.clear();
        controllerSets("usr.vars.Text",
                       QorSim::CSimValue::string(nodeForm(QStringLiteral("Refused%1").arg(++built), way.widget,
                                                          way.properties)));
        ASSERT_TRUE(waitFor([&]() { return !refusals.isEmpty(); }));
        // In the first row a valid form was standing before, so this also shows that a refusal
        // removes it and does not merely skip the new one.
        EXPECT_EQ(box->form(), nullptr);
        EXPECT_EQ(refusals.first().value("OPERATION").toString(), QStringLiteral("Loading the form usr.vars.Text"));
        const QString cause = refusals.first().value("CAUSE").toString();
        // Only the bare file name is searched for, because the relative row does not contain the
        // folder.
        EXPECT_TRUE(cause.contains("secret.png") && cause.contains("outside")) << cause.toStdString();
    }
    QObject::disconnect(logged);

    // What the resources hold is shown; a browser reads what its pages name
    // from the resources only, whatever page it was led to.
    controllerSets("usr.vars.Text",
                   QorSim::CSimValue::string(nodeForm(QStringLiteral("Accepted"), QStringLiteral("QTextBrowser"),
                                                      text("html", QStringLiteral("<img src=\":/nowhere/a.png\">")))));
    ASSERT_TRUE(waitFor([&]() { return box->form() && box->form()->objectName() == QLatin1String("Accepted"); }));
    auto* browser = box->form()->findChild<QTextBrowser*>("w");
    ASSERT_NE(browser, nullptr);
    // The same picture as a file URL and as a bare path without a scheme, since a check that looks
    // at the scheme alone would treat them differently.
    for (const QUrl& name : {QUrl::fromLocalFile(picture), QUrl(picture)}) {
        SCOPED_TRACE(name.toString().toStdString());
        const QVariant loaded = browser->loadResource(QTextDocument::ImageResource, name);
        // A resource may come back as a finished image or as the bytes of one, so both are tried.
        // If nothing was loaded the image is null with the size 0 by 0, which differs from 7 by 5
        // and passes.
        QImage image = loaded.value<QImage>();
        if (image.isNull())
            image.loadFromData(loaded.toByteArray());
        EXPECT_NE(image.size(), secret.size());
    }
}

TEST_F(SimpleUiContainerTest, OnlyKestruneHandsTheFormSheetToTheApplication)
{
    const QString name = QCoreApplication::applicationName();
    // The application's name and style sheet belong to the whole process, so they are kept here
    // and put back at the end for the tests that run later.
    const QString sheet = qApp->styleSheet();
    const struct
    {
        const char* application;
        QString expected;
    } rows[] = {
        {"Veltrano", QStringLiteral("QToolTip { color: black; }")},
        {"Kestrune", QStringLiteral("QLineEdit { background-color: #fff8dc; }")},
    };
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    auto* box = container();
    ASSERT_TRUE(waitFor([&]() { return box->form() != nullptr; }));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.application);
        QCoreApplication::setApplicationName(row.application);
        // Both rows start with the same sheet. The first expects it unchanged; in the second, the
        // form's sheet must have replaced it.
        qApp->setStyleSheet(QStringLiteral("QToolTip { color: black; }"));
        // Builds again from the text the node already has. The sheet is compared right after the
        // call, so it has to be handed over before reloadUI() returns.
        box->reloadUI();
        EXPECT_EQ(qApp->styleSheet(), row.expected);
    }
    QCoreApplication::setApplicationName(name);
    qApp->setStyleSheet(sheet);
}

TEST_F(SimpleUiContainerTest, ContainerInALoadedFormBuildsItsInnerForm)
{
    controllerSets("usr.vars.Text", QorSim::CSimValue::string(form("ControllerPanel.ui")));
    settle();
    QUiLoader loader;
    // Without the default paths the loader finds only the plugin of this build, not one that is
    // installed on the machine.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(QORWIDGETS_PLUGIN_DIR "/designer"));
    QFile file(QStringLiteral(QORWIDGETS_TESTS_DIR "/simple/forms/ContainerInFrame.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> outer(loader.load(&file));
    ASSERT_NE(outer, nullptr) << loader.errorString().toStdString();
    QWidget* frame = outer->findChild<QWidget*>("QorControllerProxy_1");
    ASSERT_NE(frame, nullptr);
    // The frame is known here only as a QWidget, so the slot is called by name through the meta
    // object. The argument's type name has to match the slot's signature, otherwise invokeMethod
    // returns false.
    ASSERT_TRUE(QMetaObject::invokeMethod(frame, "connectExternalController", Q_ARG(HController, ctrl)));
    EXPECT_TRUE(waitFor([&]() {
        // The edit is looked up again in each poll, because the inner form that holds it is built
        // only after the frame has connected.
        auto* edit = outer->findChild<QLineEdit*>("QorSimpleLineEdit_1");
        return edit && edit->text() == "text";
    }));
    // Disconnected while the outer form still exists; the unique_ptr deletes it, with the frame in
    // it, when the test ends.
    QMetaObject::invokeMethod(frame, "disconnectExternalController", Q_ARG(HController, ctrl));
}

} // namespace
