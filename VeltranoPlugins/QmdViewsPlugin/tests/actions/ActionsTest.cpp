// The plug-in's menu and actions as the user meets them: enabling that
// follows the B-scan view and processing, options reaching the view, the
// views' visibility starting and stopping processing, and the address dialog.
#include "support/QmdDeviceRig.h"

#include "QorWidgets/images/CvMatViewWidget.h"
#include "TestSupport/ModalAnswer.h"
#include "VeltranoPlugins/QmdViewsPlugin/views/QmdBScanView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QUdpSocket>
#include <QRegularExpression>

#include <cstring>

namespace {

// The dialog's four boxes as shown; then sets them to `typed` and presses OK or Cancel.
std::function<bool(QWidget*)> answerAddress(QList<int>& shown, QString& title, QString& label,
                                            const QList<int>& typed, bool accept)
{
    // The first three arguments are captured by reference and must outlive the returned function;
    // the typed values are copied. It returns false for a widget that is not the expected dialog
    // and leaves that widget open.
    return [&shown, &title, &label, typed, accept](QWidget* widget) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog)
            return false;
        title = dialog->windowTitle();
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("lab_IpAddress"));
        label = text ? text->text() : QString();
        shown.clear();
        for (int i = 1; i <= 4; ++i) {
            auto* box = dialog->findChild<QSpinBox*>(QStringLiteral("spn_IpPart%1").arg(i));
            if (!box)
                return false;
            // The value is read before it is overwritten, so `shown` holds what the dialog opened
            // with. An empty `typed` leaves the boxes alone; otherwise it needs four entries.
            shown << box->value();
            if (!typed.isEmpty())
                box->setValue(typed.at(i - 1));
        }
        accept ? dialog->accept() : dialog->reject();
        return true;
    };
}

QList<int> partsOf(const QString& address)
{
    QList<int> parts;
    for (const QString& part : address.split(QLatin1Char('.')))
        parts << part.toInt();
    return parts;
}

} // namespace

class QmdActions : public QmdDeviceRig
{
protected:
    // Looks an action up by its full key, which also reaches actions that are not in the menu,
    // such as "Show BScan...". An unknown key gives null.
    QAction* action(const QString& key)
    {
        return plugin->getActions().value(QStringLiteral("QMD Views Plugin::") + key);
    }
    // Asks the plug-in for its menu on each call and compares the exact text, so a renamed entry
    // comes back as null. An empty text would match the first separator.
    QAction* menuAction(const QString& text)
    {
        for (QAction* entry : plugin->getMenu()->actions())
            if (entry->text() == text)
                return entry;
        return nullptr;
    }
};

TEST_F(QmdActions, MenuHoldsTheProcessingAndImageActionsOnce)
{
    // Empty strings stand for separators, which gives 12 actions and 4 separators in this order.
    const QStringList expected = {"Start", "Stop", "", "Save snapshot", "Save image sequence", "", "Fit to window",
                                  "Show status", "", "Flip horizontally", "Flip vertically", "",
                                  "No image rotation", "Rotate by 90 degree ccw", "Rotate by 180 degree ccw",
                                  "Rotate by 270 degree ccw"};
    // The second pass asks for the menu again and would show every entry twice if getMenu appended
    // its actions on each call.
    for (int call = 0; call < 2; ++call) {
        QStringList texts;
        for (QAction* entry : plugin->getMenu()->actions())
            texts << (entry->isSeparator() ? QString() : entry->text());
        EXPECT_EQ(texts, expected) << "call " << call;
    }
    EXPECT_EQ(menuAction("Start")->toolTip(), QStringLiteral("Start listening the QMD data stream"));
    EXPECT_EQ(menuAction("Rotate by 180 degree ccw")->toolTip(),
              QStringLiteral("Rotate the image by 180 degree counter clockwise"));
    EXPECT_NE(action("Show BScan..."), nullptr);
}

TEST_F(QmdActions, EnablingFollowsTheBScanViewAndProcessing)
{
    auto sim = serve(Scaling());
    const HController handle = connect(*sim);
    ASSERT_NE(handle, TLV_INVALID_HANDLE_VALUE);
    plugin->setActiveController(quint32(handle));
    ASSERT_EQ(plugin->getControllerHandle(), quint32(handle));
    QAction* start = menuAction("Start");
    QAction* stop = menuAction("Stop");
    QAction* snapshot = menuAction("Save snapshot");
    QAction* sequence = menuAction("Save image sequence");
    QAction* showBScan = action("Show BScan...");
    ASSERT_TRUE(start && stop && snapshot && sequence && showBScan);

    enum View { Absent, Hidden, Visible };
    struct Case
    {
        View view;
        bool processing;
        bool start, stop, snapshot, sequence, showBScan;
    };
    // Read by column: Start needs a visible view and no processing, Stop a visible view and
    // processing. The snapshot needs processing and an existing view, even a hidden one. The
    // sequence needs a visible view, and showing the B-scan is offered whenever none is visible.
    const Case cases[] = {
        {Absent, false, false, false, false, false, true},  {Absent, true, false, false, false, false, true},
        {Hidden, false, false, false, false, false, true},  {Hidden, true, false, false, true, false, true},
        {Visible, false, true, false, false, true, false},  {Visible, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        // Gives the row's index in the table: a visible view with processing is 2 * 2 + 1 = 5, the
        // last row.
        SCOPED_TRACE(int(c.view) * 2 + int(c.processing));
        std::unique_ptr<QWidget> view;
        if (c.view != Absent) {
            // The test owns the view and deletes it at the end of each pass, so a row never
            // inherits the view of the row before it.
            view.reset(plugin->getGuiWidget(BScanViewId));
            view->setVisible(c.view == Visible);
        }
        // Has to follow the change of visibility, because showing or hiding the view starts or
        // stops processing by itself. Only an explicit call afterwards gives combinations such as
        // hidden but processing.
        c.processing ? plugin->startProcessing() : plugin->stopProcessing();
        EXPECT_EQ(start->isEnabled(), c.start);
        EXPECT_EQ(stop->isEnabled(), c.stop);
        EXPECT_EQ(snapshot->isEnabled(), c.snapshot);
        EXPECT_EQ(sequence->isEnabled(), c.sequence);
        // Fit to window and Show status have no column of their own, since they are enabled in the
        // same cases as the sequence: only with a visible view.
        EXPECT_EQ(menuAction("Fit to window")->isEnabled(), c.sequence);
        EXPECT_EQ(menuAction("Show status")->isEnabled(), c.sequence);
        EXPECT_EQ(showBScan->isEnabled(), c.showBScan);
        // The A-scan action and the flips depend on neither the view nor processing, so they are
        // expected to be enabled in all six rows.
        EXPECT_TRUE(action("Show AScan...")->isEnabled());
        EXPECT_TRUE(menuAction("Flip vertically")->isEnabled());
        if (view)
            view->hide();
        // Also covers the rows without a view, where no hiding stops processing, so that each row
        // begins stopped.
        plugin->stopProcessing();
    }
}

TEST_F(QmdActions, ShowingAndHidingTheBScanViewStartsAndStopsProcessing)
{
    auto sim = serve(Scaling());
    plugin->setActiveController(quint32(connect(*sim)));
    QWidget* view = plugin->getGuiWidget(BScanViewId);
    ASSERT_NE(view, nullptr);
    // No explicit start follows: with an active controller, showing the view is enough.
    view->show();
    EXPECT_TRUE(plugin->isProcessing());
    EXPECT_TRUE(menuAction("Stop")->isEnabled());
    view->hide();
    EXPECT_FALSE(plugin->isProcessing());

    // The Stop action keeps the view; processing stays off until Start.
    view->show();
    // Stopping by the action differs from hiding: the view stays on screen, which is what lets
    // Start become available again.
    menuAction("Stop")->trigger();
    EXPECT_FALSE(plugin->isProcessing());
    EXPECT_TRUE(view->isVisible());
    menuAction("Start")->trigger();
    EXPECT_TRUE(plugin->isProcessing());

    // Closing deletes the view: forgotten, its action enabled again.
    QPointer<QWidget> closed(view);
    view->close();
    // The deletion may come only when the event loop runs, so the test waits for the guarded
    // pointer to become null. The raw `view` pointer must not be used after this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, TestSupport::WaitBoundMs));
    EXPECT_FALSE(plugin->isProcessing());
    EXPECT_TRUE(action("Show BScan...")->isEnabled());
}

TEST_F(QmdActions, OptionsReachTheBScanViewOnce)
{
    auto* view = qobject_cast<CQmdBScanView*>(plugin->getGuiWidget(BScanViewId));
    ASSERT_NE(view, nullptr);
    // Takes over the deletion, since this test never closes the view.
    std::unique_ptr<QWidget> owner(view);
    view->show();
    CCvMatViewWidget* image = view->cvMatViewWidget();
    ASSERT_TRUE(image->fitToWindow());
    // Created after the initial state has been checked, so it counts only what the trigger below
    // causes.
    QSignalSpy fitChanges(image, &CCvMatViewWidget::fitToWindowChanged);
    menuAction("Fit to window")->trigger();
    EXPECT_FALSE(image->fitToWindow());
    EXPECT_FALSE(menuAction("Fit to window")->isChecked());
    // A second signal would mean that one click reached the view by two routes. The new state
    // itself is checked above.
    EXPECT_LE(fitChanges.count(), 1);

    EXPECT_FALSE(view->statusLabel()->isVisible());
    menuAction("Show status")->trigger();
    // isVisible is true only when the parents are shown as well, which is why the view had to be
    // shown first.
    EXPECT_TRUE(view->statusLabel()->isVisible());

    menuAction("Rotate by 180 degree ccw")->trigger();
    EXPECT_TRUE(menuAction("Rotate by 180 degree ccw")->isChecked());
    // The rotations exclude each other: choosing one has to release the entry that was checked
    // before.
    EXPECT_FALSE(menuAction("No image rotation")->isChecked());
    // Off: no snapshot is asked for, nothing fails.
    menuAction("Save snapshot")->trigger();
    EXPECT_TRUE(host->messages.isEmpty());
}

TEST_F(QmdActions, AddressDialogTakesTheAddressAndRestartsTracking)
{
    struct Case
    {
        QString stored;
        QList<int> shown;
    };
    // With three parts instead of four the dialog falls back to the default address. With four
    // parts, 300 is limited to the box's maximum of 255 and letters become 0.
    const Case opened[] = {
        {QStringLiteral("1.2.3"), {10, 0, 0, 5}},
        {QStringLiteral("1.2.3.300"), {1, 2, 3, 255}},
        {QStringLiteral("a.b.c.d"), {0, 0, 0, 0}},
    };
    QList<int> shown;
    QString title;
    QString label;
    for (const Case& c : opened) {
        SCOPED_TRACE(c.stored.toStdString());
        QString address = c.stored;
        // Set up before the call, because setIpAddress does not return until its dialog is closed.
        // The nines are typed and then cancelled, so none of them may be stored.
        TestSupport::ModalAnswer cancel(answerAddress(shown, title, label, {9, 9, 9, 9}, false));
        plugin->setIpAddress(QStringLiteral("Enter QMD data IP address"), address, QStringLiteral("10.0.0.5"));
        EXPECT_TRUE(cancel.wasAnswered());
        EXPECT_EQ(shown, c.shown);
        // Cancelling leaves even a malformed address exactly as it was; the corrected numbers
        // exist only in the boxes.
        EXPECT_EQ(address, c.stored);
    }
    EXPECT_EQ(title, QStringLiteral("Enter QMD data IP address"));
    EXPECT_EQ(label, QStringLiteral("IP address"));

    // OK while processing: stopped, the context controller looked at again
    // with the new address (no device there now), nothing to restart.
    const QString nowhere = QString::fromStdString(QorSim::uniqueLoopbackAddress());
    const QList<int> nowhereParts = partsOf(nowhere);
    auto sim = serve(Scaling());
    const HController handle = connect(*sim);
    // Accepting the dialog looks at the host's context controller again, so this has to be set in
    // addition to the active controller.
    host->contextController = handle;
    plugin->setActiveController(quint32(handle));
    plugin->startProcessing();
    ASSERT_TRUE(plugin->isProcessing());
    {
        TestSupport::ModalAnswer ok(answerAddress(shown, title, label, nowhereParts, true));
        action("setQmdDataIpAddress")->trigger();
    }
    EXPECT_EQ(plugin->getQmdDataIpAddress(), nowhere);
    // The context controller is still remembered while the watched one becomes invalid, because
    // its device does not have the new address.
    EXPECT_EQ(plugin->getContextControllerHandle(), handle);
    EXPECT_EQ(plugin->getControllerHandle(), quint32(TLV_INVALID_HANDLE_VALUE));
    EXPECT_FALSE(plugin->isProcessing());

    // The device's address again, while stopped: watched, still stopped.
    const QList<int> typed = partsOf(deviceAddress());
    {
        TestSupport::ModalAnswer ok(answerAddress(shown, title, label, typed, true));
        action("setQmdDataIpAddress")->trigger();
    }
    // This dialog opened with the address accepted in the previous one, so the new value had been
    // stored and was not just used once.
    EXPECT_EQ(shown, nowhereParts);
    EXPECT_EQ(plugin->getQmdDataIpAddress(), deviceAddress());
    EXPECT_EQ(plugin->getControllerHandle(), quint32(handle));
    // The controller is found again, but processing was off when the dialog opened and must not be
    // started by it.
    EXPECT_FALSE(plugin->isProcessing());
    plugin->startProcessing();
    EXPECT_TRUE(plugin->isProcessing());
    {
        TestSupport::ModalAnswer ok(answerAddress(shown, title, label, typed, true));
        action("setQmdDataIpAddress")->trigger();
    }
    // Accepting an unchanged address while processing must leave the same controller watched and
    // processing on.
    EXPECT_EQ(plugin->getControllerHandle(), quint32(handle));
    EXPECT_TRUE(plugin->isProcessing());

    // A further address while processing, with a controller in context whose
    // Qmd device has that address: that controller is watched, processing
    // runs again and the receiver takes only the new sender's datagrams.
    const std::string further = QorSim::uniqueLoopbackAddress();
    auto furtherSim = serve(Scaling(), true, further);
    const HController furtherHandle = connect(*furtherSim);
    ASSERT_NE(furtherHandle, TLV_INVALID_HANDLE_VALUE);
    // The second device uses the same port as the first, so the two senders differ only in their
    // address.
    QmdSim::Device furtherDevice(further, device->port());
    std::string error;
    ASSERT_TRUE(furtherDevice.open(error)) << error;
    // Both devices now send to the same local socket, which leaves the receiver's sender check as
    // the only thing that separates the streams.
    ASSERT_TRUE(furtherDevice.setTarget(localAddress.toStdString(), localPort));
    host->contextController = furtherHandle;
    {
        TestSupport::ModalAnswer ok(answerAddress(shown, title, label, partsOf(QString::fromStdString(further)), true));
        action("setQmdDataIpAddress")->trigger();
    }
    EXPECT_EQ(plugin->getQmdDataIpAddress(), QString::fromStdString(further));
    EXPECT_EQ(plugin->getContextControllerHandle(), furtherHandle);
    EXPECT_EQ(plugin->getControllerHandle(), quint32(furtherHandle));
    ASSERT_TRUE(plugin->isProcessing());
    // The old sender's points go first each time; only the new sender's
    // (signal/noise 9, not 3) may come out.
    QSignalSpy samples(plugin.get(), &CQmdViewsPlugin::newMeasuredData);
    // Sends a small frame whose points carry the given signal/noise value, which marks the sender.
    // Point 0 has 1 in that place and is not expected among the samples, as all of them are
    // compared with 9 below.
    const auto pointsFrom = [](QmdSim::Device& sender, std::uint32_t snr) {
        QmdSim::FrameSpec frame;
        frame.image = QmdSim::makeImage(QmdSim::Pattern::Constant, 2, 4);
        frame.points = {{0, 0, 1, 0}, {1, 100, snr, 0}, {2, 200, snr, 0}};
        return sender.send(QmdSim::frameDatagrams(frame));
    };
    // Datagrams may be lost or arrive before the restarted receiver listens, so the pair is sent
    // again up to 20 times, with at most 500 ms of waiting each, or 10 seconds in all.
    for (int attempt = 0; attempt < 20 && samples.isEmpty(); ++attempt) {
        ASSERT_TRUE(pointsFrom(*device, 3));
        ASSERT_TRUE(pointsFrom(furtherDevice, 9));
        samples.wait(500);
    }
    ASSERT_FALSE(samples.isEmpty());
    // One more round after the first sample, now that the receiver is known to be listening, gives
    // the old sender's points a real chance to come through.
    ASSERT_TRUE(pointsFrom(*device, 3));
    ASSERT_TRUE(pointsFrom(furtherDevice, 9));
    ASSERT_TRUE(samples.wait(TestSupport::WaitBoundMs));
    // Every sample of every emission is checked, so a single point from the old device would fail
    // the test with a 3.
    for (const QList<QVariant>& emitted : qAsConst(samples))
        for (const QVector4D& sample : emitted.first().value<QVector<QVector4D>>())
            EXPECT_EQ(sample.y(), 9.0f);

    // Without a controller in context the address is taken, nothing watched.
    host->contextController = TLV_INVALID_HANDLE_VALUE;
    {
        TestSupport::ModalAnswer ok(answerAddress(shown, title, label, nowhereParts, true));
        action("setQmdDataIpAddress")->trigger();
    }
    // The address is stored although no controller can confirm that a device has it.
    EXPECT_EQ(plugin->getQmdDataIpAddress(), nowhere);
    EXPECT_EQ(plugin->getContextControllerHandle(), HController(TLV_INVALID_HANDLE_VALUE));
    EXPECT_EQ(plugin->getControllerHandle(), quint32(TLV_INVALID_HANDLE_VALUE));

    // Saved on shut-down.
    plugin->aboutToClose();
    // The file lies below the test's own documents folder. The value expected in it is the last
    // address accepted, not one of those used earlier in the test.
    QFile settings(documents.path() + QStringLiteral("/Config/QmdPlugins.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("QmdDataIpAddress=" + nowhere.toUtf8()));
}

TEST_F(QmdActions, LocalAddressDialogOffersThePortAndTheStreamArrivesThere)
{
    auto sim = serve(Scaling());
    const HController handle = connect(*sim);
    host->contextController = handle;
    plugin->setActiveController(quint32(handle));
    plugin->startProcessing();
    ASSERT_TRUE(plugin->isProcessing());
    QUdpSocket probe;
    // Port 0 lets the system choose a free port. The probe is closed afterwards so that the
    // plug-in can bind that port itself.
    ASSERT_TRUE(probe.bind(QHostAddress(localAddress), 0));
    const quint16 newPort = probe.localPort();
    probe.close();

    // What each dialog shows; the local one gets the new port typed.
    struct Shown
    {
        QString title;
        bool portShown = false;
        int port = -1;
    } shown;
    // Builds an answer for one dialog: the typed port and the choice are copied into it, while
    // what the dialog showed goes to the shared `shown`. It returns false for a widget without a
    // port box.
    const auto answer = [&shown](int typedPort, bool accept) {
        return [&shown, typedPort, accept](QWidget* widget) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            auto* port = dialog ? dialog->findChild<QSpinBox*>(QStringLiteral("spn_Port")) : nullptr;
            if (!port)
                return false;
            // Both dialogs contain the port box, so finding it proves nothing. isVisibleTo tells
            // whether it would be seen within the dialog, whatever the state of the dialog itself.
            shown = {dialog->windowTitle(), port->isVisibleTo(dialog), port->value()};
            port->setValue(typedPort);
            accept ? dialog->accept() : dialog->reject();
            return true;
        };
    };
    {
        // Port 1 is typed into the hidden box and cancelled. The next dialog must still open with
        // the original local port.
        TestSupport::ModalAnswer cancel(answer(1, false));
        action("setQmdDataIpAddress")->trigger();
        ASSERT_TRUE(cancel.wasAnswered());
    }
    EXPECT_EQ(shown.title, QStringLiteral("Enter QMD data IP address"));
    EXPECT_FALSE(shown.portShown);
    {
        TestSupport::ModalAnswer ok(answer(newPort, true));
        action("setLocalIpAddress")->trigger();
        ASSERT_TRUE(ok.wasAnswered());
    }
    EXPECT_EQ(shown.title, QStringLiteral("Enter local IP address"));
    EXPECT_TRUE(shown.portShown);
    EXPECT_EQ(shown.port, localPort);
    EXPECT_EQ(plugin->getLocalIpPort(), newPort);
    EXPECT_EQ(plugin->getLocalIpAddress(), localAddress);
    // Processing was on before the dialog, so accepting a new port has to leave it on.
    ASSERT_TRUE(plugin->isProcessing());

    // Processing listens on the new port at once.
    ASSERT_TRUE(device->setTarget(localAddress.toStdString(), newPort));
    QSignalSpy samples(plugin.get(), &CQmdViewsPlugin::newMeasuredData);
    QmdSim::FrameSpec frame;
    frame.image = QmdSim::makeImage(QmdSim::Pattern::Constant, 2, 4);
    frame.points = {{0, 0, 1, 0}, {1, 100, 9, 0}};
    // Sent repeatedly for the same reason as in the address test: a datagram lost on the way must
    // not decide the result.
    for (int attempt = 0; attempt < 20 && samples.isEmpty(); ++attempt) {
        ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
        samples.wait(500);
    }
    EXPECT_FALSE(samples.isEmpty());

    // Saved on shut-down.
    plugin->aboutToClose();
    QFile settings(documents.path() + QStringLiteral("/Config/QmdPlugins.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("LocalIpPort=" + QByteArray::number(newPort)));
}

TEST_F(QmdActions, ImageOptionsAndSavingActOnTheStreamsFrames)
{
    auto sim = serve(Scaling());
    plugin->setActiveController(quint32(connect(*sim)));
    auto* view = qobject_cast<CQmdBScanView*>(plugin->getGuiWidget(BScanViewId));
    ASSERT_NE(view, nullptr);
    std::unique_ptr<QWidget> owner(view);
    view->show();
    ASSERT_TRUE(plugin->isProcessing());
    // Turned off so that the view shows the image at its own size; a scaled pixmap could not be
    // compared pixel by pixel.
    menuAction("Fit to window")->trigger();
    // Chosen while stopped, handed over by the next start.
    menuAction("Stop")->trigger();
    // Nothing is running to take the option at this moment, so the correct picture later shows
    // that the start passed it on.
    menuAction("Rotate by 180 degree ccw")->trigger();
    menuAction("Start")->trigger();
    ASSERT_TRUE(plugin->isProcessing());

    QmdSim::FrameSpec frame;
    // A gradient looks different when turned, which a constant image would not. The simulator
    // takes rows before columns, QImage width before height.
    frame.image = QmdSim::makeImage(QmdSim::Pattern::Gradient, 512, 2048);
    QImage sent(2048, 512, QImage::Format_Grayscale8);
    // Copied row by row because QImage decides for itself where each scan line starts, while the
    // simulator's pixels are packed without gaps.
    for (int row = 0; row < 512; ++row)
        std::memcpy(sent.scanLine(row), frame.image.pixels.data() + std::size_t(row) * 2048, 2048);
    // Mirroring in both directions equals a turn by 180 degrees and moves whole pixels, so the
    // comparison can be exact.
    const QImage turned = sent.mirrored(true, true);
    // Before the first frame there may be no label or pixmap. The result is then a null image,
    // which differs from the expected one and keeps the wait going.
    const auto shown = [view] {
        auto* label = qobject_cast<QLabel*>(view->cvMatViewWidget()->widget());
        const QPixmap pixmap = label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
        return pixmap.toImage().convertToFormat(QImage::Format_Grayscale8);
    };
    // The frame is sent again on every check, so neither a lost datagram nor a frame from before
    // the rotation can end the wait wrongly.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            device->send(QmdSim::frameDatagrams(frame));
            QTest::qWait(50);
            return shown() == turned;
        },
        TestSupport::WaitBoundMs));

    // A snapshot while running: one file, named by the time.
    const QDir images(documents.path() + QStringLiteral("/QmdImages"));
    const auto files = [&] { return images.entryList({QStringLiteral("*.png")}, QDir::Files); };
    // Frames have already been shown by now, so an empty folder proves that nothing is saved
    // without being asked for.
    ASSERT_TRUE(files().isEmpty());
    menuAction("Save snapshot")->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            device->send(QmdSim::frameDatagrams(frame));
            QTest::qWait(50);
            return !files().isEmpty();
        },
        TestSupport::WaitBoundMs));
    // Leaves time for surplus files: several frames may have followed the request, and still only
    // one of them may be saved.
    QTest::qWait(300);
    ASSERT_EQ(files().size(), 1);
    const QString snapshot = files().first();

    // The sequence: one numbered file per frame.
    menuAction("Save image sequence")->trigger();
    // The pause keeps the three frames apart, so that each can be processed and saved by itself.
    for (int i = 0; i < 3; ++i) {
        device->send(QmdSim::frameDatagrams(frame));
        QTest::qWait(100);
    }
    // Four files are the snapshot plus one for each of the three frames.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files().size() >= 4; }, TestSupport::WaitBoundMs));
    // The same action ends the sequence. The wait after it lets a late extra file show up before
    // the count.
    menuAction("Save image sequence")->trigger();
    QTest::qWait(300);
    QStringList numbered = files();
    numbered.removeOne(snapshot);
    EXPECT_EQ(numbered.size(), 3) << numbered.join(' ').toStdString();
    for (const QString& name : numbered)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^QmdImage_\\d{6}\\.png$")).match(name).hasMatch())
            << name.toStdString();
    // The snapshot, and only the snapshot, says where it went.
    ASSERT_EQ(host->messages.size(), 1);
    // One message after one snapshot and three sequence images means that saving the sequence
    // stays silent.
    EXPECT_EQ(host->messages[0].kind, QStringLiteral("information"));
    const QString where = QStringLiteral("The snapshot was saved to the file \"%1\".").arg(images.filePath(snapshot));
    EXPECT_EQ(host->messages[0].texts, QStringList({QStringLiteral("Snapshot saved"), where}));
    plugin->stopProcessing();
}

TEST_F(QmdActions, BScanContextMenuIsThePluginMenuAtTheClickedPoint)
{
    std::unique_ptr<QWidget> view(plugin->getGuiWidget(BScanViewId));
    ASSERT_NE(view, nullptr);
    // Moved away from the screen's corner so that global and local coordinates differ; otherwise a
    // menu placed without conversion could pass.
    view->move(100, 100);
    view->show();
    // The window system may move the view while it opens, so its position is used only once it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QStringList texts;
    QPoint shownAt;
    // Set up before the signal is emitted, because an open menu may hold the emitting call until
    // it is closed.
    TestSupport::ModalAnswer close([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu)
            return false;
        for (QAction* entry : menu->actions())
            texts << (entry->isSeparator() ? QString() : entry->text());
        // Read while the menu is still open, then compared with the clicked point in global
        // coordinates.
        shownAt = menu->pos();
        menu->close();
        return true;
    });
    const QPoint clicked(20, 30);
    // Emitting the signal directly takes the place of a real right click and keeps the point
    // exact.
    emit view->customContextMenuRequested(clicked);
    EXPECT_TRUE(close.wasAnswered());
    EXPECT_EQ(shownAt, view->mapToGlobal(clicked));
    // The same 12 actions and 4 separators as in the plug-in's own menu.
    EXPECT_EQ(texts.size(), 16);
    EXPECT_EQ(texts.count(QString()), 4);
    EXPECT_EQ(texts.value(0), QStringLiteral("Start"));
}
