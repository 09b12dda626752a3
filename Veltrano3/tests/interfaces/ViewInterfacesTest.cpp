// A view answering every view interface, as the dock framework, the layout
// file and the context wiring find them.
#include "Veltrano3/interfaces/IControllerContextListener.h"
#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IEventFilterWhiteList.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/INodeContextListener.h"
#include "Veltrano3/interfaces/IUiTranslation.h"
#include "Veltrano3/interfaces/IViewContextListener.h"
#include "Veltrano3/interfaces/IViewInitialisation.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/shell/ContextManager.h"

#include <QDataStream>
#include <QWidget>

#include <gtest/gtest.h>

namespace TLV_CAL {
// Pointers to these two types are all this code uses, so declarations are enough. The namespace
// matters beyond the compiler: the string-based connections below spell the slot parameters with
// it.
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

namespace {

// Qt's meta-object compiler requires the QObject-derived base to come first, so QWidget leads the
// list. Being a base makes an interface answer to its class name. Being named in Q_INTERFACES as
// well makes it answer to its identifier and to qobject_cast, so a new interface has to be added
// in both places.
class CAllInterfacesView : public QWidget,
                           public IWidgetData,
                           public INodeContextListener,
                           public IControllerContextListener,
                           public IViewContextListener,
                           public IUiTranslation,
                           public IEventFilterWhiteList,
                           public IViewedNode,
                           public IViewedController,
                           public ILockView,
                           public IDesiredNodeName,
                           public IDesiredControllerId,
                           public IViewInitialisation
{
    Q_OBJECT
    Q_INTERFACES(IWidgetData INodeContextListener IControllerContextListener IViewContextListener IUiTranslation
                         IEventFilterWhiteList IViewedNode IViewedController ILockView IDesiredNodeName
                                 IDesiredControllerId IViewInitialisation)

public:
    // The block convention: format version 1, then the view's fields.
    QByteArray getWidgetData() const override
    {
        QByteArray data;
        QDataStream stream(&data, QIODevice::WriteOnly);
        // The cast fixes the version at four bytes, which QDataStream writes big-endian by default
        // as 00 00 00 01. The order of the fields is the format, so it must stay the same as in
        // setWidgetData().
        stream << qint32(1) << m_controllerId << m_nodeName << m_locked;
        return data;
    }
    bool setWidgetData(const QByteArray& data, int) override
    {
        QDataStream stream(data);
        qint32 version = 0;
        // Reads straight into the members, in the order getWidgetData() wrote them. The version
        // comes first to move the stream past its four bytes.
        stream >> version >> m_controllerId >> m_nodeName >> m_locked;
        // A block that ends too early sets the status to ReadPastEnd. An empty array, or one
        // holding just the four version bytes, therefore returns false.
        return stream.status() == QDataStream::Ok;
    }
    void retranslateUi() override {}
    QStringList getClassNamesWhiteList() const override { return {}; }
    TLV_CAL::CAbstractNode* getViewedNode() const override { return nullptr; }
    void setViewedNode(TLV_CAL::CAbstractNode*) override {}
    TLV_CAL::CAbstractSystemController* getViewedController() const override { return nullptr; }
    void setViewedController(TLV_CAL::CAbstractSystemController*) override {}
    bool isViewLocked() const override { return m_locked; }
    void setViewLocked(bool locked) override { m_locked = locked; }
    QString getDesiredNodeName() const override { return m_nodeName; }
    QString getDesiredControllerId() const override { return m_controllerId; }
    void initialiseView() override {}

    QString m_controllerId;
    QString m_nodeName;
    bool m_locked = false;

public slots:
    void onNodeContextChanged(TLV_CAL::CAbstractNode*, TLV_CAL::CAbstractNode*) override {}
    void onControllerContextChanged(TLV_CAL::CAbstractSystemController*,
                                    TLV_CAL::CAbstractSystemController*) override {}
    // Records the first argument so that a test can see that the signal arrived and with which
    // widget.
    void onViewContextChanged(QWidget* current, QWidget*) override { lastView = current; }

public:
    // Not owned, and null until the first view context signal arrives.
    QWidget* lastView = nullptr;
};

TEST(ViewInterfaces, EveryInterfaceAnswersByIdentifierAndClassName)
{
    CAllInterfacesView view;
    const char* const interfaces[][2] = {
        {"IWidgetData", "telvor.widgets.IWidgetData/1.0"},
        {"INodeContextListener", "telvor.widgets.INodeContextListener/1.0"},
        {"IControllerContextListener", "telvor.widgets.IControllerContextListener/1.0"},
        {"IViewContextListener", "telvor.widgets.IViewContextListener/1.0"},
        {"IUiTranslation", "telvor.widgets.IUiTranslation/1.0"},
        {"IEventFilterWhiteList", "telvor.widgets.IEventFilterWhiteList/1.0"},
        {"IViewedNode", "telvor.widgets.IViewedNode/1.0"},
        {"IViewedController", "telvor.widgets.IViewedController/1.0"},
        {"ILockView", "telvor.widgets.ILockView/1.0"},
        {"IDesiredNodeName", "telvor.widgets.IDesiredNodeName/1.0"},
        {"IDesiredControllerId", "telvor.widgets.IDesiredControllerId/1.0"},
        {"IViewInitialisation", "telvor.widgets.IViewInitialisation/1.0"},
    };
    // qt_metacast() compares plain strings at run time and returns null for one it does not know,
    // so a misspelt or changed identifier shows up here and not when compiling.
    for (const auto& [name, iid] : interfaces) {
        EXPECT_TRUE(view.qt_metacast(name)) << name;
        EXPECT_TRUE(view.qt_metacast(iid)) << iid;
    }
    // Going through QObject* forces the run-time lookup by identifier. The comparison converts
    // &view to the same interface type, so it also checks that the cast returned the address of
    // that base within the object.
    EXPECT_EQ(qobject_cast<IViewInitialisation*>(static_cast<QObject*>(&view)), &view);
}

TEST(ViewInterfaces, ContextSignalsConnectToTheListenersBySignature)
{
    CContextManager contexts;
    CAllInterfacesView view;
    QWidget other;
    // The leading 2 and 1 are the codes the SIGNAL() and SLOT() macros put before a signature.
    // Such a connection is resolved by text at run time and yields false if either signature
    // differs, for example by a dropped namespace.
    EXPECT_TRUE(QObject::connect(&contexts,
                                 "2controllerContextChanged(TLV_CAL::CAbstractSystemController*,"
                                 "TLV_CAL::CAbstractSystemController*)",
                                 &view,
                                 "1onControllerContextChanged(TLV_CAL::CAbstractSystemController*,"
                                 "TLV_CAL::CAbstractSystemController*)"));
    EXPECT_TRUE(QObject::connect(&contexts, "2viewContextChanged(QWidget*,QWidget*)", &view,
                                 "1onViewContextChanged(QWidget*,QWidget*)"));
    contexts.setViewContext(&other);
    // No event loop runs in between: sender and receiver live in one thread, so the slot has run
    // by the time the setter returns.
    EXPECT_EQ(view.lastView, &other);
}

TEST(ViewInterfaces, WidgetDataBlockStartsWithVersionOneAndKeepsNullAndEmptyStrings)
{
    CAllInterfacesView written;
    // Empty but not null, while m_controllerId stays null as constructed. The block has to keep
    // the two apart.
    written.m_nodeName = QStringLiteral("");
    written.m_locked = true;
    const QByteArray block = written.getWidgetData();
    // The block here has 13 bytes: 4 for the version, 4 for the null string's marker, 4 for the
    // empty string's zero length and 1 for the flag.
    ASSERT_GE(block.size(), 4);
    // The explicit length is needed because the literal begins with a zero byte, at which a plain
    // C string would end.
    EXPECT_EQ(block.left(4), QByteArray("\0\0\0\1", 4));

    CAllInterfacesView read;
    // A value set beforehand shows that reading a null string replaces the old text and does not
    // leave it standing.
    read.m_controllerId = QStringLiteral("stale");
    ASSERT_TRUE(read.setWidgetData(block, 1));
    EXPECT_TRUE(read.m_controllerId.isNull());
    EXPECT_FALSE(read.m_nodeName.isNull());
    EXPECT_TRUE(read.m_nodeName.isEmpty());
    EXPECT_TRUE(read.isViewLocked());
}

} // namespace

#include "ViewInterfacesTest.moc"
