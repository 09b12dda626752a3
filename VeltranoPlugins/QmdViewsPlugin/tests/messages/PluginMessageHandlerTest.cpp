// The plug-in's message handler, in the test binary's own copy of the
// plug-in: debug output until a host is handed over, the host's message
// interface afterwards.
#include "support/TestHost.h"

#include "Veltrano3/tests/support/CapturedDebugOutput.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

// One shared handler is taken through three stages: no host, a plug-in with a test host, and then
// an object that is no host. The first stage reads its reports back from captured debug output.
// The second makes the same four kinds of call and expects them in host.messages, with nothing
// left in the debug output. The stages build on one another, because the first needs a handler
// that has no host yet and the last counts on the four messages already stored.
TEST(PluginMessageHandler, ReportsGoToTheDebugOutputUntilTheHostIsHandedOver)
{
    CPluginMessageHandler* handler = CPluginMessageHandler::instance();
    EXPECT_EQ(CPluginMessageHandler::instance(), handler);
    {
        CapturedDebugOutput debug;
        // Only the kind and the message text reach the debug line: "broken" becomes "Error -
        // broken", while the caller, "d" and "r" are left out.
        handler->appendError(QStringLiteral("caller"), QStringLiteral("broken"), QStringLiteral("d"),
                             QStringLiteral("r"));
        handler->appendWarning(QStringLiteral("caller"), QStringLiteral("odd"), QStringLiteral("d"),
                               QStringLiteral("r"));
        handler->appendInformation(QStringLiteral("caller"), QStringLiteral("note"), QStringLiteral("d"));
        // An exception is the other way round: its line names the caller and leaves out the text
        // "x".
        handler->appendException(QStringLiteral("QmdViewsPlugin::CQmdImageDecoder::run"), QStringLiteral("x"));
        EXPECT_EQ(CapturedDebugOutput::lines(),
                  (QStringList{QStringLiteral("Error - broken"), QStringLiteral("Warning - odd"),
                               QStringLiteral("Information - note"),
                               QStringLiteral("Exception error in QmdViewsPlugin::CQmdImageDecoder::run")}));
    }

    // Locals are destroyed in reverse order, so the plug-in goes before the host it points to, and
    // the folder goes last.
    QTemporaryDir documents;
    TestHost host(documents.path() + QLatin1Char('/'));
    CQmdViewsPlugin plugin;
    plugin.setPluginHost(&host);
    ASSERT_TRUE(host.messages.isEmpty());
    {
        CapturedDebugOutput debug;
        handler->appendError(QStringLiteral("c1"), QStringLiteral("e"), QString(), QString());
        handler->appendWarning(QStringLiteral("c2"), QStringLiteral("w"), QStringLiteral("d"), QStringLiteral("r"));
        handler->appendInformation(QStringLiteral("c3"), QStringLiteral("i"), QString());
        handler->appendException(QStringLiteral("c4"), QStringLiteral("details"));
        EXPECT_TRUE(CapturedDebugOutput::lines().isEmpty());
    }
    // Stops the test on a wrong count, because the loop below reads entries 0 to 3 without
    // checking.
    ASSERT_EQ(host.messages.size(), 4);
    // The number of texts depends on the kind: three for errors and warnings, two for information,
    // one for exceptions. An empty detail still takes its place in the list.
    const QList<QStringList> texts{{QStringLiteral("e"), QString(), QString()},
                                   {QStringLiteral("w"), QStringLiteral("d"), QStringLiteral("r")},
                                   {QStringLiteral("i"), QString()},
                                   {QStringLiteral("details")}};
    const QStringList kinds{QStringLiteral("error"), QStringLiteral("warning"), QStringLiteral("information"),
                            QStringLiteral("exception")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(host.messages.at(i).kind, kinds.at(i));
        EXPECT_EQ(host.messages.at(i).sender, &plugin);
        EXPECT_EQ(host.messages.at(i).caller, QStringLiteral("c%1").arg(i + 1));
        EXPECT_EQ(host.messages.at(i).texts, texts.at(i)) << i;
    }

    // An object that is no plug-in host keeps the host's interface.
    QObject stranger;
    // The plain object becomes the sender, yet the next error still arrives at the host. The null
    // passed after it changes nothing, as the sender stays &stranger.
    handler->setPluginObject(&stranger);
    handler->setPluginObject(nullptr);
    handler->appendError(QStringLiteral("c5"), QStringLiteral("e"), QString(), QString());
    ASSERT_EQ(host.messages.size(), 5);
    EXPECT_EQ(host.messages.last().caller, QStringLiteral("c5"));
    EXPECT_EQ(host.messages.last().sender, &stranger);
    // The stranger is destroyed first at the end of the test, so the handler is turned back to the
    // plug-in before that.
    handler->setPluginObject(&plugin);
    plugin.setPluginHost(nullptr);
}
