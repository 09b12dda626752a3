// Building a controller's form of 100 bound simple widgets in the user-
// interface container, including the frame proxy's refresh that binds them
// (target at most 200 ms).
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/simple/QorSimpleUiContainer.h"

#include "BenchSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

using namespace QorWidgetsBench;

// A Designer form of 'count' widgets, line edits and labels alternating, each
// bound to its own node.
QString formOf(int count)
{
    QString items;
    // Odd indexes become line edits and even ones labels, so a count of 100 gives 50 of each.
    for (int i = 0; i < count; ++i) {
        const char* widgetClass = i % 2 ? "QorSimpleLineEdit" : "QorSimpleLabel";
        // arg(i) fills both places of %1, the row and the object name. The last two texts go in
        // with a single arg call, so a percent sign in the class name or path is not taken for
        // another marker.
        items += QStringLiteral("   <item row=\"%1\" column=\"0\">\n"
                                "    <widget class=\"%2\" name=\"widget_%1\">\n"
                                "     <property name=\"qorNodeName\" stdset=\"0\">\n"
                                "      <string notr=\"true\">%3</string>\n"
                                "     </property>\n"
                                "    </widget>\n"
                                "   </item>\n")
                     .arg(i)
                     .arg(QLatin1String(widgetClass), bulkPath(i));
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>Panel</class>\n"
                          " <widget class=\"QWidget\" name=\"Panel\">\n  <layout class=\"QGridLayout\" name=\"grid\">\n")
        + items
        + QStringLiteral("  </layout>\n </widget>\n <customwidgets>\n"
                         "  <customwidget>\n   <class>QorSimpleLineEdit</class>\n   <extends>QLineEdit</extends>\n"
                         "   <header>QorSimpleLineEdit.h</header>\n  </customwidget>\n"
                         "  <customwidget>\n   <class>QorSimpleLabel</class>\n   <extends>QLabel</extends>\n"
                         "   <header>QorSimpleLabel.h</header>\n  </customwidget>\n"
                         " </customwidgets>\n <resources/>\n <connections/>\n</ui>\n");
}

void BM_UiContainerBuildsHundredBoundWidgets(benchmark::State& state)
{
    // The application object has to exist before applicationDirPath is asked below.
    application();
    // The build tree's plug-in folder beside bench/.
    const QString plugins = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../plugins/designer");
    if (!QDir(plugins).exists(QStringLiteral("libQorWidgets.so"))) {
        state.SkipWithError("build the QorWidgets library first (its Designer plug-in)");
        return;
    }
    // Set before any container exists, so that the first form is already built with this folder.
    // cleanPath resolves the ".." left in the path.
    QorSimpleUiContainer::setFormPluginFolder(QDir::cleanPath(plugins));
    Session session;
    if (!session.start(100)) {
        state.SkipWithError("simulator");
        return;
    }
    // Once the controller's notifications are subscribed, the new text reaches the cache.
    QElapsedTimer settle;
    settle.start();
    // Looks through the frames the simulator has recorded for the subscription command and starts
    // from the first frame again at each poll.
    auto subscribed = [&session]() {
        for (const auto& frame : session.simulator->frames().frames())
            if (frame.command == "ND_IncNotifyTree")
                return true;
        return false;
    };
    // The wait ends after 5 s even without the subscription. No error is raised here; if the text
    // then never arrives, the missing form further down stops the run.
    while (!subscribed() && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The recorded frame shows that the request reached the simulator, not that the client has
    // finished with the answer, hence the extra pause.
    QThread::msleep(200);
    // The value is stored before the notification goes out, so a client that reads the node in
    // response finds the new form text.
    session.nodes->tree().setValue("usr.vars.Text", QorSim::CSimValue::string(formOf(100).toStdString()));
    session.nodes->notifyModified("usr.vars.Text");
    CQorFrameProxy proxy;
    auto* container = new QorSimpleUiContainer(&proxy);
    container->set_qor_node_name(QStringLiteral("usr.vars.Text"));
    proxy.resize(400, 2400);
    proxy.show();
    proxy.connectExternalController(session.ctrl);
    settle.restart();
    // The first form comes through the connection and the event loop. Waiting for it here keeps
    // that delay out of the measurement, which covers rebuilding from a text that has already
    // arrived.
    while (!container->form() && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!container->form()) {
        state.SkipWithError("no form");
        return;
    }
    int bound = 0;
    for (auto _ : state) {
        // The old form is dropped before the timer starts, so the time taken is that of reloadUI
        // alone.
        container->clearUI();
        QElapsedTimer timer;
        timer.start();
        container->reloadUI();
        // The benchmark uses manual time, which is expected in seconds: 150,000,000 ns are
        // reported as 0.15.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        // Counted anew in each round, so the counter shows the last one. Labels are not searched
        // for, so with 100 widgets it can reach 50.
        bound = 0;
        if (container->form())
            for (QLineEdit* edit : container->form()->findChildren<QLineEdit*>())
                bound += edit->isEnabled() ? 1 : 0;
        // processEvents alone does not carry out deleteLater calls made outside a running event
        // loop. Sending the deferred deletes explicitly frees such objects now, so they do not
        // pile up from round to round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["enabled_line_edits"] = bound;
    proxy.disconnectExternalController(session.ctrl);
}
BENCHMARK(BM_UiContainerBuildsHundredBoundWidgets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
