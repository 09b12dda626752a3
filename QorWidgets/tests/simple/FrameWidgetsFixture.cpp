/*
 * Prepares simulated nodes and the widget form, then acts on them as operator and as controller.
 * The constructor loads the nodes and the write handling, builds the form and leaves it
 * unconnected, so a test can still change nodes or add widgets before connectForm binds them.
 * Reported errors and library messages gather in lists for the test to compare.
 */
#include "FrameWidgetsFixture.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"

#include <QAbstractItemView>
#include <QTest>

#include <algorithm>

namespace FrameWidgetTesting {

FrameWidgetTest::FrameWidgetTest()
{
    nodes->tree().loadFrameWidgetFixture();
    writes->setEchoNodeModified(true);
    // The aliasing constructor shares ownership of nodes while pointing at its tree, so the tree
    // lives as long as the store holds it.
    writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
    ui.setupUi(&root);
    ui.frame->setWidgetHost(&host);
    const auto record = [this](QObject*, QString text) { errors << text; };
    QObject::connect(ui.button, &QorPushButton::report_error, &receiver, record);
    QObject::connect(ui.localIp, &QorLocalIpAddressSelector::report_error, &receiver, record);
    // With receiver as context the connection ends with the fixture; the lambda captures this and
    // must not run later.
    QObject::connect(CWidgetsMessageHandler::instance(), &CWidgetsMessageHandler::newMessage, &receiver,
                     [this](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString name, QString,
                            TLV_Common::TMessageParameters parameters) {
                         messages << name + " " + parameters.value("OPERATION").toString() + " | "
                                         + parameters.value("CAUSE").toString();
                     });
}

void FrameWidgetTest::TearDown()
{
    // A handle of -1 means no controller is bound, as after a test's own disconnectForm.
    if (ui.frame->getControllerHandle() != -1)
        disconnectForm();
    FrameProxyTest::TearDown();
}

void FrameWidgetTest::connectForm()
{
    ui.frame->connectExternalController(ctrl);
    settleBound(100);
}

void FrameWidgetTest::disconnectForm()
{
    ui.frame->disconnectExternalController(ctrl);
    settle(50);
}

std::string FrameWidgetTest::lastValueOf(const std::string& path) const
{
    const auto sets = setsOf(path);
    if (sets.empty())
        return std::string();
    // The value comes just before the node's id.
    const auto& items = sets.back();
    // For the items "BIN 1 2", "INT64 42" and node id 42 this finds the second and returns the
    // first. A missing id, or one with nothing before it, gives an empty string.
    const auto id = std::find(items.begin(), items.end(), "INT64 " + std::to_string(nodes->tree().idOf(path)));
    return id == items.begin() || id == items.end() ? std::string() : *(id - 1);
}

void FrameWidgetTest::controllerSets(const std::string& path, QorSim::CSimValue value)
{
    nodes->tree().setValue(path, value);
    nodes->notifyModified(path);
}

void FrameWidgetTest::choose(QComboBox* box, const QString& text)
{
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The text must be an entry: findText gives -1 otherwise and no row becomes current.
    view->setCurrentIndex(box->model()->index(box->findText(text), 0));
    // Return commits the row through the popup, so the box reports a user's choice, which setting
    // its index in code would not do.
    QTest::keyClick(view, Qt::Key_Return);
}

QStringList FrameWidgetTest::items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace FrameWidgetTesting
