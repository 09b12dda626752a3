// Captions and title-bar tool tips of the view docks, and the plug-in dock
// without a plug-in behind its view id.
#include "support/CapturedDebugOutput.h"
#include "support/ControllerFixture.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/messages/AbstractMessage.h"
#include "TLV_Common/messages/MessageList.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/docks/PluginDockWidget.h"
#include "Veltrano3/docks/UiFileContainerDockWidget.h"
#include "Veltrano3/shell/UserInterfaceUtils.h"
#include "Veltrano3/views/InspectorViewWidget.h"
#include "Veltrano3/views/MessageViewWidget.h"
#include "Veltrano3/views/NodePropertiesViewWidget.h"
#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include <QDataStream>
#include <QLineEdit>
#include <QTemporaryFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A message of a fixed severity.
class CSeverityMessage : public TLV_Common::CAbstractMessage
{
public:
    // Only the severity varies; the other values are placeholders that the captions and tool tips
    // under test do not use.
    explicit CSeverityMessage(int severity)
        : CAbstractMessage(QStringLiteral("test"), QDate::currentDate(), QTime::currentTime(), QString()),
          m_Severity(severity)
    {
    }
    QString getSymbolicName() const override { return QStringLiteral("T"); }
    int getSeverityId() const override { return m_Severity; }
    QString getFacility() const override { return QString(); }
    QString getCaption() const override { return QString(); }

private:
    int m_Severity;
};

// Common start of the tool tips; %1 takes the plain title of the view.
const QString Heading = QStringLiteral("<B><U> %1 View </U></B><BR><BR>");

} // namespace

TEST(ViewDocks, MessageCaptionCountsTheMessagesOfTheList)
{
    TLV_Common::CMessageList list;
    CMessageDockWidget dock(nullptr);
    // The dock is given an empty list first. Later messages are appended to the list alone, so the
    // caption has to reflect its current content without a further call to the dock.
    dock.getMessageViewWidget()->setMessageList(&list);
    const QString plain = CUserInterfaceUtils::getPlainViewTitle(3);
    EXPECT_EQ(dock.objectName(), QStringLiteral("MessageViewDock"));
    EXPECT_EQ(dock.getCaption(), plain + QStringLiteral(" - No Messages"));
    EXPECT_EQ(dock.getTitleBarToolTip(), Heading.arg(plain) + QStringLiteral("No messages available."));
    list.append(new CSeverityMessage(2));
    EXPECT_EQ(dock.getCaption(), plain + QStringLiteral(" - 1 Message"));
    // Starts at 1 because one message is already there: eleven more make the 12 expected below.
    for (int index = 1; index < 12; ++index)
        list.append(new CSeverityMessage(2));
    // One blank after the dash, as with one message.
    EXPECT_EQ(dock.getCaption(), plain + QStringLiteral(" - 12 Messages"));
}

// The list 2, 3, 2, 2 holds three messages of severity 2, the warnings, and one of severity 3, the
// error. This covers plural and singular in one tool tip, and severities without messages get no
// line.
TEST(ViewDocks, MessageToolTipCountsPerSeverityInSingularOrPlural)
{
    TLV_Common::CMessageList list;
    for (int severity : {2, 3, 2, 2})
        list.append(new CSeverityMessage(severity));
    CMessageDockWidget dock(nullptr);
    dock.getMessageViewWidget()->setMessageList(&list);
    EXPECT_EQ(dock.getTitleBarToolTip(),
              Heading.arg(CUserInterfaceUtils::getPlainViewTitle(3)) + QStringLiteral("4 messages total.") +
                  QStringLiteral("<BR>&nbsp;&nbsp;&nbsp; 3 messages are warnings") +
                  QStringLiteral("<BR>&nbsp;&nbsp;&nbsp; 1 message is an error"));
}

// Adds nothing to the controller fixture; it gives these tests a suite name of their own.
class ViewDocksWithController : public TLV_CAL_Tests::CControllerTest
{
};

TEST_F(ViewDocksWithController, NavigatorAndInspectorToolTipsDescribeWhatTheyShow)
{
    TLV_CAL::CAbstractSystemController* controller = connectedWithTree();
    ASSERT_NE(controller, nullptr);

    // The fixture's list holds the one connected controller, hence the wording "one controller" in
    // the tool tip.
    CNavigatorDockWidget navigator(list.get(), false);
    const QString navigatorHeading = Heading.arg(CUserInterfaceUtils::getPlainViewTitle(4));
    EXPECT_EQ(navigator.getTitleBarToolTip(), navigatorHeading + QStringLiteral("Showing one controller"));
    // Without a controller list the tool tip stops after the heading, and asking for it must not
    // fail.
    CNavigatorDockWidget withoutList(nullptr, false);
    EXPECT_EQ(withoutList.getTitleBarToolTip(), navigatorHeading);

    TLV_CAL::CAbstractNode* node = controller->getNode(QStringLiteral("usr"));
    ASSERT_NE(node, nullptr);
    CInspectorDockWidget inspector;
    inspector.getInspectorViewWidget()->setViewedNode(node);
    // The expected text is put together with the same helpers: heading, node description, line
    // break, lock state. It therefore fixes the parts and their order, not the wording inside
    // them.
    EXPECT_EQ(inspector.getTitleBarToolTip(),
              Heading.arg(CUserInterfaceUtils::getPlainViewTitle(1)) + CUserInterfaceUtils::getViewedNodeToolTip(node) +
                  QStringLiteral("<BR>") +
                  CUserInterfaceUtils::getLockedNodeViewToolTip(inspector.getInspectorViewWidget(), node));
    // Checks one piece of the content independently of those helpers.
    EXPECT_TRUE(inspector.getTitleBarToolTip().contains(node->getFullName()));
}

// Docks are created from their meta-object, so object name, kind and features must be set by the
// constructors themselves.
TEST(ViewDocks, DocksCreatedByClassNameCarryTheirNamesAndKinds)
{
    struct Case
    {
        const QMetaObject* dockClass;
        const char* objectName;
        int kind;
    };
    const Case cases[] = {{&CInspectorDockWidget::staticMetaObject, "InspectorViewDock", 1},
                          {&CNodePropertiesDockWidget::staticMetaObject, "NodePropertiesViewDock", 5},
                          {&CPluginDockWidget::staticMetaObject, "PluginViewDock", 7},
                          {&CUiFileContainerDockWidget::staticMetaObject, "UiFileContainerViewDock", 8}};
    QWidget parent;
    for (const Case& entry : cases) {
        // Creates each dock once with and once without a parent. newInstance() finds only
        // invokable constructors and returns null if none fits, which the assertion below catches.
        for (QObject* object : {entry.dockClass->newInstance(Q_ARG(QWidget*, &parent)), entry.dockClass->newInstance()}) {
            auto* dock = qobject_cast<CDockWidgetView*>(object);
            ASSERT_NE(dock, nullptr) << entry.objectName;
            EXPECT_EQ(dock->objectName(), QLatin1String(entry.objectName));
            EXPECT_EQ(dock->getDockWidgetType(), entry.kind);
            // Compares the complete set of flags, so an additional feature would fail as well as a
            // missing one.
            EXPECT_EQ(dock->features(),
                      QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
            // Deletes both variants here; the one with a parent removes itself from the parent's
            // children.
            delete dock;
        }
    }
}

TEST(ViewDocks, PluginDockWithAnUnknownViewIdKeepsNoViewAndOnlyItsHeading)
{
    CPluginDockWidget dock;
    // A freshly generated id belongs to no plug-in, so the dock cannot find a view for it.
    const QUuid id = QUuid::createUuid();
    dock.setUuid(id);
    // The id is kept even though no view was found, so it can still be saved and restored.
    EXPECT_EQ(dock.getUuid(), id);
    EXPECT_EQ(dock.getView(), nullptr);
    EXPECT_EQ(dock.getTitleBarToolTip(), Heading.arg(CUserInterfaceUtils::getPlainViewTitle(7)));
    // Without a view there is nobody to ask for a white list, and the answer is an empty list.
    EXPECT_TRUE(dock.getClassNamesWhiteList().isEmpty());

    // The extension data is the braced id as a QString; it restores the id.
    const QByteArray data = dock.getExtensionData();
    QDataStream stream(data);
    QString text;
    stream >> text;
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(text.size(), 38);
    EXPECT_EQ(QUuid(text), id);
    CPluginDockWidget restored;
    // The new dock has no id of its own yet, so the id it reports afterwards can come only from
    // the data.
    EXPECT_TRUE(restored.setExtensionData(data, 0));
    EXPECT_EQ(restored.getUuid(), id);
    // Cut-off data is refused and changes nothing.
    for (const QByteArray& broken : {data.left(10), QByteArray::fromHex("7ffffffe0041")}) {
        // QDataStream writes a QString as a 4-byte length followed by UTF-16, here 4 + 76 = 80
        // bytes. The first ten hold the length and just three characters, so reading fails. The id
        // set before must survive, which means the data has to be checked before it is taken over.
        EXPECT_FALSE(restored.setExtensionData(broken, 0));
        EXPECT_EQ(restored.getUuid(), id);
    }
}

TEST(ViewDocks, NodeFormsAndUiFilesBringTheirWidgetsUnderTheDocksWatch)
{
    CNodePropertiesDockWidget properties;
    auto* view = static_cast<CNodePropertiesViewWidget*>(properties.getView());
    // Forms outside the view's tree are watched only through the signal.
    QLineEdit firstForm;
    // Neither form is a child of the view, so the dock cannot reach them by walking the widget
    // tree.
    QLineEdit secondForm;
    QLineEdit* first = &firstForm;
    QLineEdit* second = &secondForm;
    // The forms keep no white list of their own, and need none.
    CapturedDebugOutput output;
    // The arguments are the new and the previous form. The dock starts watching the first and
    // stops watching the second; null stands for no form on either side.
    emit view->stackedWidgetChanged(first, nullptr);
    EXPECT_TRUE(properties.isFiltered(first));
    emit view->stackedWidgetChanged(second, first);
    EXPECT_FALSE(properties.isFiltered(first));
    EXPECT_TRUE(properties.isFiltered(second));
    // After this signal neither form is watched any more, and both can go out of scope.
    emit view->stackedWidgetChanged(nullptr, second);
    EXPECT_FALSE(properties.isFiltered(second));
    // The capture was started before the first signal, so an error printed during any of the three
    // changes would show up here.
    EXPECT_TRUE(output.lines().filter(QStringLiteral("ERROR")).isEmpty()) << output.lines().join('\n').toStdString();

    CUiFileContainerDockWidget container;
    auto* uiView = static_cast<CUiFileContainerViewWidget*>(container.getView());
    QTemporaryFile form(QStringLiteral("XXXXXX.ui"));
    // Opening creates the file and settles its name; until then the name is just the template.
    ASSERT_TRUE(form.open());
    // A file that does not exist is refused, and the stored name stays empty.
    uiView->setUiFileName(form.fileName() + QStringLiteral(".missing"));
    EXPECT_TRUE(uiView->getUiFileName().isEmpty());
    // The file exists but has no content. Its name is still taken over and shown in the tool tip.
    uiView->setUiFileName(form.fileName());
    // Only the end is compared, since the heading stands before it.
    EXPECT_TRUE(container.getTitleBarToolTip().endsWith(QStringLiteral("Ui file name: <BR>&nbsp;&nbsp;&nbsp; ") +
                                                         form.fileName()));
}
