// The stand-alone web-services view: its form next to the root node page's,
// the connection it makes by itself, its failures, the toasts it silences and
// the operations it shares with the page.
#include "MaintenanceFormRows.h"
#include "MaintenanceRig.h"

#include "support/FileDialogChoice.h"

#include "TLV_CAL/controllers/QorSystemController.h"
#include "TLV_CAL/controllers/SystemControllerFactory.h"
#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/maintenance/WebServicesView.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDoubleSpinBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <map>
#include <memory>

using testing::HasSubstr;
using testing::Not;

namespace {

// Advice shown in lbl_connecting after a failed attempt. Without an address the label holds
// exactly this text. After a refused login it is followed by a newline and the reason, so that
// test compares only the start.
const QString FAILED = QStringLiteral("Connection failed. Make sure the QOR is connected and try again.");
const char* const GENERAL_BUTTONS[] = {"btn_supportinfo", "btn_rebootQor",  "btn_shutdownQor",
                                       "btn_restartFw",   "btn_stopFw",     "btn_startFw"};

// Holds what a view needs to live through a test. The view gets the controller as a raw pointer
// and can delete itself when it is closed, so the rig owns the controller and only watches the
// view.
class WebServicesViewRig : public MaintenanceRig
{
protected:
    // A view that was closed has already set m_View to null, and deleting null does nothing, so
    // tests may end with or without an open view.
    void TearDown() override
    {
        // A view the test left open goes, and its tasks with it.
        delete m_View.data();
        // Runs after the view is gone, so nothing of the view still uses what the base class takes
        // down. The controller goes later still, with the fixture's members.
        MaintenanceRig::TearDown();
    }

    TLV_CAL::CQorSystemController* controller(const QString& address)
    {
        // The reset destroys the controller of an earlier call. A test that opens several views
        // has to get rid of the old view before it asks for the next controller.
        m_Controller.reset(TLV_CAL::CSystemControllerFactory::createControllerByFriendlyHardwareId(
            QStringLiteral("QOR#%1:1611").arg(address)));
        return qobject_cast<TLV_CAL::CQorSystemController*>(m_Controller.get());
    }

    // Opened as the shell opens it: no parent, application-modal, shown.
    CWebServicesView* open(TLV_CAL::CQorSystemController* qor, const CMaintenanceEnvironment& settings)
    {
        // Only the latest view is tracked. Opening a second one while the first still exists would
        // leave the first outside TearDown's reach.
        m_View = new CWebServicesView(nullptr, qor, settings);
        m_View->setWindowModality(Qt::ApplicationModal);
        m_View->show();
        return m_View;
    }
    CWebServicesView* openAtServer() { return open(controller(QString::fromStdString(m_Server.host())), environment()); }

    // The start-up attempt has ended and the view shows its outcome.
    static bool settled(CWebServicesView* view)
    {
        // qWaitFor keeps the event loop running, which the attempt needs for its questions and
        // results on the GUI thread. The 30 seconds are an upper bound, not a delay.
        const bool finished = QTest::qWaitFor([&] { return view->connectFinished(); }, 30000);
        // The flag can be set before queued updates of the form have run. Two passes let those
        // updates run, along with what they queue in turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return finished;
    }

    // Searches the whole widget tree and returns null unless both the name and the type match.
    // Most callers use the result directly, so the names must be those of the form.
    template <typename T>
    static T* child(QWidget* widget, const char* name)
    {
        return widget->findChild<T*>(QString::fromLatin1(name));
    }

    // One entry per tab in tab order. Comparing with a vector of six equal values therefore checks
    // the number of tabs as well as their states.
    static std::vector<bool> mainTabsEnabled(QWidget* view)
    {
        auto* tabs = child<QTabWidget>(view, "tw_mainTabWidget");
        std::vector<bool> states;
        for (int i = 0; i < tabs->count(); ++i)
            states.push_back(tabs->isTabEnabled(i));
        return states;
    }

    static std::vector<int> boxes(QWidget* view, const char* prefix, const char* interface)
    {
        std::vector<int> values;
        for (int i = 1; i <= 4; ++i)
            values.push_back(view->findChild<QSpinBox*>(QStringLiteral("%1%2_%3").arg(prefix).arg(i).arg(interface))
                                 ->value());
        return values;
    }

    // Counts whole lines the server's shell received, prefix and newline included. A longer
    // command that merely contains the text does not count.
    int count(const std::string& command) const
    {
        const std::vector<std::string> all = m_Server.commands();
        return static_cast<int>(std::count(all.begin(), all.end(), PREFIX + command + "\n"));
    }

    // The preference that an open view switches off. Tests set it before opening a view and read
    // it again while the view lives and after it is gone.
    TLV_Common::CBooleanOption* showToasts() const
    {
        return m_Options->findBooleanOption(QStringLiteral("Preferences/ShowToasts"));
    }

    // Has to outlive the view, which TearDown ensures by deleting the view before the members are
    // destroyed.
    std::unique_ptr<TLV_CAL::CAbstractSystemController> m_Controller;
    // Does not own the view. It turns null when the view deletes itself after a close, so tests
    // can wait for that.
    QPointer<CWebServicesView> m_View;
};

// For tests whose attempt ends before any connection is made: one has no log-in options, the other
// no address.
class WebServicesForm : public WebServicesViewRig
{
protected:
    bool needsServer() const override { return false; }
};

// Keeps the rig's default for needsServer(), because these tests log in to m_Server or are refused
// by it.
class WebServicesView : public WebServicesViewRig
{
};

// Where the view's form differs from the page's.
const std::map<std::string, const char*> CHANGED_TEXTS = {
    {"lbl_status", ""},
    {"label_18", "Restarting or stopping the TELVOR Veltrano firmware  might lead to loss of data."},
    {"label_36", "Flash.xml files are used to store the configuration of the TELVOR Veltrano Firmware.\nTo delete or "
                 "a upload a Flash.xml file you have to stop the firmware beforehand."},
    {"label_37", "System Updates come as a zip file.\nThey update your system, firmware and FPGAs.\nPlease make sure "
                 "to save your work before doing so, you might loose data.\nIf you use QMD-OCT please notice, that "
                 "you have to setup the \nNetwork-settings for ETH1 again."},
};
// Used in both directions: these rows are left out of the expected form, and the view must not
// have a control of any of these names.
const char* const PAGE_ONLY[] = {"btn_connectCs", "btn_disconnectCs", "m_frame", "label_39", "label_42",
                                 "le_productionNumber"};
// Rows added to the page's to make up the view's form. The values are name, class, text, tool tip
// and enabled state, and the text is the one before the attempt has ended.
const FormRow VIEW_ONLY[] = {
    {"lbl_connecting", "QLabel", "Connecting", "", true},
    {"btn_cancelConnect", "QPushButton", "Cancel", "", true},
    {"label_25", "QLabel", "By clicking Cleanup the filesystem gets cleaned from unnecessary data.", "", true},
    {"label_26", "QLabel", "Cleaning up the filesystem does not lead to loss of your data.", "", true},
};

} // namespace

// Builds the expected form from the page's table and the three difference tables above, then
// checks the view against it row by row. A control added to FORM is thus expected in the view too,
// unless it is listed in PAGE_ONLY.
TEST_F(WebServicesForm, HoldsThePagesControlsExceptItsOwnDifferences)
{
    // No log-in options: the attempt ends without reaching for the address.
    CMaintenanceEnvironment settings = environment();
    settings.options = nullptr;
    // No events are processed between here and settled() at the end, so the checks see the form as
    // it starts. Waiting earlier would replace "Connecting" with the failure text and hide the
    // progress bar and the cancel button.
    CWebServicesView* view = open(controller(QStringLiteral("192.168.0.10")), settings);
    EXPECT_EQ(view->size(), QSize(1042, 585));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("192.168.0.10"));
    // The boxes show the controller's own address before anything has been read.
    EXPECT_EQ(boxes(view, "sp_ip", "eth0"), (std::vector<int>{192, 168, 0, 10}));
    EXPECT_EQ(view->infoTimer().interval(), 500);
    // The tabs start locked and open only after a successful attempt.
    EXPECT_EQ(mainTabsEnabled(view), std::vector<bool>(6, false));

    // The expected rows are FORM without the PAGE_ONLY names, followed by VIEW_ONLY.
    std::vector<FormRow> rows;
    for (const FormRow& row : FORM)
        if (std::find_if(std::begin(PAGE_ONLY), std::end(PAGE_ONLY),
                         [&](const char* name) { return std::string(name) == row.name; })
            == std::end(PAGE_ONLY))
            rows.push_back(row);
    rows.insert(rows.end(), std::begin(VIEW_ONLY), std::end(VIEW_ONLY));
    // Taken by value, so that putting in a changed text does not alter the collected row.
    for (FormRow row : rows) {
        const auto changed = CHANGED_TEXTS.find(row.name);
        if (changed != CHANGED_TEXTS.end())
            row.text = changed->second;
        QWidget* control = view->findChild<QWidget*>(QString::fromLatin1(row.name));
        // Has to be an assertion, since the lines below dereference the control.
        ASSERT_NE(control, nullptr) << row.name;
        // Compares the exact class. findChild with a type would also accept a subclass.
        EXPECT_STREQ(control->metaObject()->className(), row.className) << row.name;
        // A null text means the row makes no claim about it, while "" demands an empty one. The
        // entry for lbl_status in CHANGED_TEXTS is of the second kind.
        if (row.text) {
            EXPECT_EQ(text(shownText(control)), row.text) << row.name;
        }
        EXPECT_EQ(text(visible(control->toolTip()).trimmed()), row.toolTip) << row.name;
        // All the tabs are disabled here, and Qt reports a child of a disabled widget as disabled.
        // isEnabled() would therefore say nothing about the control's own setting.
        EXPECT_EQ(ownEnabled(control), row.enabled) << row.name;
    }
    for (const char* name : PAGE_ONLY)
        EXPECT_EQ(view->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;

    auto* busy = child<QProgressBar>(view, "pb_connecting");
    // With minimum and maximum both 0, Qt draws a busy indicator instead of a percentage.
    EXPECT_EQ(busy->maximum(), 0);
    EXPECT_FALSE(busy->isTextVisible());
    EXPECT_EQ(child<QLabel>(view, "lbl_connecting")->font().pointSize(), 10);
    for (const char* name : {"dsb_temp1Input", "dsb_temp2Input"}) {
        auto* box = child<QDoubleSpinBox>(view, name);
        EXPECT_EQ(box->decimals(), 1) << name;
        // QWIDGETSIZE_MAX is Qt's default, so this means that no width limit is set.
        EXPECT_EQ(box->maximumWidth(), QWIDGETSIZE_MAX) << name;
        EXPECT_TRUE(box->isReadOnly()) << name;
        // A QDoubleSpinBox clamps values to its maximum, which is 99.99 unless it is set. A
        // reading above that would be shown wrongly without the wider range.
        EXPECT_EQ(box->maximum(), 200.0) << name;
    }
    EXPECT_EQ(tabTitles(child<QTabWidget>(view, "tw_mainTabWidget")),
              (QStringList{"General", "Information", "Settings", "Jobs", "Firmware Configuration", "Update"}));
    for (const char* name : {"tw_mainTabWidget", "tw_settings", "tw_eth", "tw_update"})
        EXPECT_EQ(child<QTabWidget>(view, name)->currentIndex(), 0) << name;
    EXPECT_EQ(child<QLabel>(view, "lbl_error")->text(), QString());
    // Lets the attempt end within the test, so that TearDown does not delete a view that is still
    // starting up.
    ASSERT_TRUE(settled(view));
}

// Covers a null controller: empty title, address boxes at zero, the plain failure text and no try
// at a connection.
TEST_F(WebServicesForm, WithoutAnAddressItFailsAtOnceAndTheFirstCloseClosesIt)
{
    CWebServicesView* view = open(nullptr, environment());
    EXPECT_EQ(view->windowTitle(), QString());
    EXPECT_EQ(boxes(view, "sp_ip", "eth0"), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(settled(view));
    EXPECT_EQ(child<QLabel>(view, "lbl_connecting")->text(), FAILED);
    // isHidden() tells whether the widget itself was hidden, whatever its parents do.
    EXPECT_TRUE(child<QProgressBar>(view, "pb_connecting")->isHidden());
    EXPECT_TRUE(child<QPushButton>(view, "btn_cancelConnect")->isHidden());
    EXPECT_EQ(view->getSSHConnection(), nullptr);
    // The log is written with a delay, so a missing line proves nothing by itself. Once the marker
    // has arrived, an entry logged before it would be there too.
    emit view->doLog(QStringLiteral("mark"));
    ASSERT_TRUE(waitForLog(QStringLiteral("mark")));
    EXPECT_THAT(text(logText()), Not(HasSubstr("Establishing SSH-Connection to ")));

    QPointer<CWebServicesView> watched(view);
    // close() only starts the end of the view, which is deleted later from the event loop. After
    // this line the view may be reached only through the guarded pointer.
    EXPECT_TRUE(view->close());
    QTRY_VERIFY(watched.isNull());
}

// Follows a successful start from the locked form to the filled one. A watcher on one button
// records how far the commands had got when the controls opened.
TEST_F(WebServicesView, ConnectsByItselfAndOpensTheTabsOnlyAfterEveryRead)
{
    // Two jobs and a stored choice. The file names the job as "b", and the combo box is expected
    // to show it as "b.jobx".
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoload/b.jobx", "b"));
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoload/a.jobx", "a"));
    ASSERT_TRUE(m_Server.putFile("/var/data/jobs/autoselect.txt", "b\n"));
    // The sensor replies are in thousandths: 47100 has to appear as 47.1 and 51000 as 51.0. The
    // two sizes end up in one label, separated by a newline.
    ASSERT_TRUE(m_Server.setReplies(R"({"var_sizes": ["3.5G", "512M"],
                                        "temperatures": {"temp1_input": "47100\n", "temp2_input": "51000\n"}})"));
    CWebServicesView* view = openAtServer();
    // What the commands had reached when the first General button opened.
    std::vector<std::string> commandsAtEnable;
    // Calls onEnabled once, when the watched widget becomes enabled, and then drops it. Later
    // changes thus cannot overwrite the recorded commands.
    struct EnableWatch : QObject
    {
        std::function<void()> onEnabled;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            // Qt sends EnabledChange for both directions and after the state has changed, so
            // isEnabled() singles out the opening.
            if (event->type() == QEvent::EnabledChange && static_cast<QWidget*>(object)->isEnabled() && onEnabled) {
                onEnabled();
                onEnabled = nullptr;
            }
            // Returning false passes the event on, so the button behaves as if it were not
            // watched.
            return false;
        }
    } watch;
    // Set before any events are processed, so the opening cannot be missed. commandsAtEnable is
    // declared before the watcher and therefore outlives it.
    watch.onEnabled = [&] { commandsAtEnable = m_Server.commands(); };
    child<QPushButton>(view, "btn_supportinfo")->installEventFilter(&watch);

    // Until the reads are in, the title and the boxes come from the controller's address.
    EXPECT_EQ(view->windowTitle(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(boxes(view, "sp_ip", "eth0"), (std::vector<int>{127, 0, 0, 1}));
    EXPECT_EQ(mainTabsEnabled(view), std::vector<bool>(6, false));
    ASSERT_TRUE(settled(view));

    EXPECT_EQ(mainTabsEnabled(view), std::vector<bool>(6, true));
    EXPECT_EQ(child<QTabWidget>(view, "tw_mainTabWidget")->currentIndex(), 0);
    for (const char* name : {"lbl_connecting", "pb_connecting", "btn_cancelConnect"})
        EXPECT_TRUE(child<QWidget>(view, name)->isHidden()) << name;
    for (const char* name : GENERAL_BUTTONS)
        EXPECT_TRUE(child<QPushButton>(view, name)->isEnabled()) << name;
    ASSERT_FALSE(commandsAtEnable.empty());
    // The version report is the last of the start-up reads. Finding it at the end of the list
    // shows that the buttons did not open between two reads.
    EXPECT_EQ(commandsAtEnable.back(), PREFIX + "cat /tmp/version_report.txt\n");

    EXPECT_EQ(child<QLineEdit>(view, "le_hostname")->text(), QStringLiteral("qor-7"));
    EXPECT_EQ(boxes(view, "sp_ip", "eth0"), (std::vector<int>{10, 0, 0, 5}));
    EXPECT_EQ(boxes(view, "sp_gateway", "eth0"), (std::vector<int>{10, 0, 0, 1}));
    EXPECT_EQ(boxes(view, "sp_ip", "eth1"), (std::vector<int>{192, 168, 100, 7}));
    // The expected date includes the newline at its end; a trimmed text would fail here.
    EXPECT_EQ(child<QLineEdit>(view, "le_date")->text(), QStringLiteral("2026-12-14T09:30:00+01:00\n"));
    EXPECT_EQ(child<QLabel>(view, "lbl_varfilesystemFree")->text(), QStringLiteral("1.2G"));
    EXPECT_EQ(child<QLabel>(view, "lbl_filesystemTotal")->text(), QStringLiteral("3.5G\n512M"));
    EXPECT_EQ(child<QPlainTextEdit>(view, "txt_sysinfo")->toPlainText(),
              QStringLiteral("QOR system 4.2.1\nFirmware 3.9.0\nFPGA 1.7"));
    EXPECT_EQ(child<QDoubleSpinBox>(view, "dsb_temp1Input")->text(), QStringLiteral("47.1"));
    EXPECT_EQ(child<QDoubleSpinBox>(view, "dsb_temp2Input")->text(), QStringLiteral("51.0"));
    EXPECT_EQ(child<QListWidget>(view, "lw_autoloadJobs")->count(), 2);
    EXPECT_EQ(child<QComboBox>(view, "cb_autoselectJob")->currentText(), QStringLiteral("b.jobx"));
    for (QWidget* control : {static_cast<QWidget*>(child<QPushButton>(view, "btn_set_eth0")),
                             static_cast<QWidget*>(child<QSpinBox>(view, "sp_gateway4_eth0")),
                             static_cast<QWidget*>(child<QPushButton>(view, "btn_set_eth1"))})
        EXPECT_TRUE(control->isEnabled()) << text(control->objectName());
    // The cancel button never does anything.
    child<QPushButton>(view, "btn_cancelConnect")->click();
    // click() also works on a hidden button as long as it is enabled, so the click does reach the
    // button. The view must still be open afterwards.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isVisible());
    ASSERT_TRUE(waitForLog(QStringLiteral("Logging in succeeded")));
    EXPECT_THAT(text(logText()), HasSubstr("*** New session "));
}

// The address of neither interface can be read here, yet only eth0 is locked. The eth1 controls
// have to stay usable without a reading.
TEST_F(WebServicesView, Eth0ControlsOpenOnlyWhenEth0WasRead)
{
    ASSERT_TRUE(m_Server.setReplies(R"({"interfaces_without_inet": ["eth0", "eth1"]})"));
    CWebServicesView* view = openAtServer();
    ASSERT_TRUE(settled(view));
    for (const char* name : {"btn_set_eth0", "sp_ip1_eth0", "sp_netmask4_eth0", "sp_gateway1_eth0"})
        EXPECT_FALSE(child<QWidget>(view, name)->isEnabled()) << name;
    for (const char* name : {"btn_set_eth1", "sp_ip1_eth1", "sp_netmask4_eth1"})
        EXPECT_TRUE(child<QWidget>(view, name)->isEnabled()) << name;
    // Not read: the address the view started with stays.
    EXPECT_EQ(boxes(view, "sp_ip", "eth0"), (std::vector<int>{127, 0, 0, 1}));
}

// Checks all the places where a refused login shows: the log, the message handler, the label and
// the locked controls. The last part makes sure that asking again does not start a second attempt.
TEST_F(WebServicesView, AWrongPasswordIsLoggedReportedOnceAndLocksTheView)
{
    setLogin(QStringLiteral("not-the-password"));
    // Connected before the view opens, so no early message is missed. The handler is shared by the
    // whole program, so the messages are filtered by name below.
    QSignalSpy messages(CVeltranoMessageHandler::instance(), &CVeltranoMessageHandler::newMessage);
    CWebServicesView* view = openAtServer();
    ASSERT_TRUE(settled(view));

    // Waits for the last of the expected lines, so the earlier ones should be in the log by then.
    ASSERT_TRUE(waitForLog(QStringLiteral("!!! Reason from libssh2: ")));
    const QString log = logText();
    const QStringList expected = {"Establishing SSH-Connection to 127.0.0.1", "Logging in", "!!! SSH Login failed",
                                  "!!! Reason from libssh2: "};
    // Each search starts where the previous line was found, so the order of the lines is checked
    // as well as their presence.
    int at = 0;
    for (const QString& line : expected) {
        at = log.indexOf(line, at);
        EXPECT_GE(at, 0) << text(line) << "\n" << text(log);
    }
    // In the signal's arguments, 0 is the sender, 4 the symbolic name, 5 the reporting function
    // and 6 the parameters.
    QList<QList<QVariant>> failures;
    for (const QList<QVariant>& message : messages)
        if (message.at(4).toString() == QLatin1String("VT_OperationFailed"))
            failures << message;
    // Exactly one report per failed login. It is an assertion because failures[0] is read next.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].at(0).value<QObject*>(), view);
    EXPECT_EQ(failures[0].at(5).toString(), QStringLiteral("CWebServicesView::getSSHConnection()"));
    const auto parameters = failures[0].at(6).value<TLV_Common::TMessageParameters>();
    EXPECT_EQ(parameters.value(QStringLiteral("OPERATION")).toString(), QStringLiteral("ssh->login()"));
    EXPECT_EQ(parameters.value(QStringLiteral("CAUSE")).toString(),
              QStringLiteral("LIBSSH2_ERROR_AUTHENTICATION_FAILED"));
    // A missing key also gives an empty string, so this holds whether REMEDY is absent or empty.
    EXPECT_EQ(parameters.value(QStringLiteral("REMEDY")).toString(), QString());

    // The advice, then why.
    const QString shown = child<QLabel>(view, "lbl_connecting")->text();
    EXPECT_TRUE(shown.startsWith(FAILED + QLatin1Char('\n'))) << text(shown);
    // The first letter is left out so that both "Authentication" and "authentication" match.
    EXPECT_THAT(text(shown), testing::HasSubstr("uthentication failed"));
    EXPECT_EQ(mainTabsEnabled(view), std::vector<bool>(6, false));
    for (const char* name : GENERAL_BUTTONS)
        EXPECT_FALSE(child<QPushButton>(view, name)->isEnabled()) << name;

    // One attempt in the view's life: later calls neither try nor log.
    const size_t commandsBefore = m_Server.commands().size();
    // Taken as a baseline. A further call may add neither a log line nor a command.
    const int attempts = log.count(QStringLiteral("Establishing SSH-Connection to 127.0.0.1"));
    EXPECT_EQ(view->getSSHConnection(), nullptr);
    emit view->doLog(QStringLiteral("after the attempt"));
    ASSERT_TRUE(waitForLog(QStringLiteral("after the attempt")));
    EXPECT_EQ(logText().count(QStringLiteral("Establishing SSH-Connection to 127.0.0.1")), attempts);
    EXPECT_EQ(m_Server.commands().size(), commandsBefore);
}

// One contact records the host key, then the server gets a new one. The view has to ask once about
// the change, and the answer decides whether it connects.
TEST_F(WebServicesView, AChangedHostKeyIsAskedAboutOnTheGuiThreadWithinTheOneAttempt)
{
    {
        // The first contact records the key.
        CControllerRootNodeWidget first(nullptr, environment());
        first.setHostAddress(QStringLiteral("127.0.0.1"));
        ASSERT_NE(first.getSSHConnection(), nullptr);
    }
    // The first widget went out of scope with its session before the server stops. The key is
    // renewed while the server is down, and each case starts it again.
    m_Server.stop();
    ASSERT_TRUE(m_Server.renewHostKey());
    const struct
    {
        // No has to come first: the second case also expects a question, so the refused key must
        // still count as changed then.
        QMessageBox::StandardButton answer;
        bool connected;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_Server.start()) << m_Server.error();
        // The password is read from the server after each start.
        setLogin(QString::fromStdString(m_Server.password()));
        // Has to exist before the view opens, because it answers the modal question that comes up
        // while settled() runs the event loop.
        AnsweredBoxes boxes(c.answer);
        QPointer<CWebServicesView> view = openAtServer();
        ASSERT_TRUE(settled(view));
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.answer;
        EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("The host key of 127.0.0.1 has changed."));
        EXPECT_EQ(view->getSSHConnection() != nullptr, c.connected);
        EXPECT_EQ(mainTabsEnabled(view), std::vector<bool>(6, c.connected));
        // The view goes before its server does, and before the next round replaces the controller
        // it points to.
        delete view.data();
        m_Server.stop();
    }
}

// The option is off from the opening of the view until its deletion, whether or not the login
// works, and then returns to its earlier value.
TEST_F(WebServicesView, ToastsStayOffWhileAViewExistsAndComeBackAfterIt)
{
    // The case that starts with false tells restoring the value apart from simply switching toasts
    // on again.
    const struct
    {
        bool before;
        bool loginWorks;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& c : cases) {
        showToasts()->setValue(c.before);
        setLogin(c.loginWorks ? QString::fromStdString(m_Server.password()) : QStringLiteral("wrong"));
        QPointer<CWebServicesView> view = openAtServer();
        // Read before any events are processed: the toasts are already off when open() returns.
        EXPECT_FALSE(showToasts()->getValue());
        ASSERT_TRUE(settled(view));
        EXPECT_FALSE(showToasts()->getValue());
        EXPECT_EQ(view->getSSHConnection() != nullptr, c.loginWorks);
        EXPECT_TRUE(view->close());
        // The value comes back with the end of the view, which follows the close later, so the
        // test waits for it before the comparison.
        QTRY_VERIFY(view.isNull());
        EXPECT_EQ(showToasts()->getValue(), c.before) << c.before << c.loginWorks;
    }
}

// Makes the reads slower than the refresh interval, to show that a timer tick does not start a
// read while another is running.
TEST_F(WebServicesView, TemperaturesShowOneDecimalAndSlowReadsNeverPileUp)
{
    CMaintenanceEnvironment settings = environment();
    // A tick every 100 ms against a read of 0.6 s gives about six ticks per read. If each tick
    // started one, they would overlap.
    settings.timing.webServicesInfoRefreshInterval = std::chrono::milliseconds(100);
    CWebServicesView* view = open(controller(QString::fromStdString(m_Server.host())), settings);
    ASSERT_TRUE(settled(view));
    const std::string board = "cat /sys/class/hwmon/hwmon0/device/temp1_input";
    // Start-up reads the sensor once, so every further read counted below comes from the refresh.
    EXPECT_EQ(count(board), 1);
    auto* tabs = child<QTabWidget>(view, "tw_mainTabWidget");

    // The delay is set only after the connection, so start-up is not slowed down.
    ASSERT_TRUE(m_Server.setReplies(R"({"temperature_delay": 0.6,
                                        "temperatures": {"temp1_input": "47100\n", "temp2_input": "51000\n"}})"));
    // Selecting the Information tab starts the refresh timer, and leaving the tab stops it.
    tabs->setCurrentWidget(view->findChild<QWidget*>("tab_information"));
    EXPECT_TRUE(view->infoTimer().isActive());
    // One read from start-up and at least two from the refresh.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(board) >= 3; }, 30000));
    EXPECT_EQ(m_Server.mostTemperatureReadsAtOnce(), 1);
    EXPECT_EQ(child<QDoubleSpinBox>(view, "dsb_temp1Input")->text(), QStringLiteral("47.1"));

    // A sensor that answers text shows 0 and the refresh goes on.
    ASSERT_TRUE(m_Server.setReplies(R"({"temperatures": {"temp1_input": "n/a\n"}})"));
    const int before = count(board);
    // A read that was under way when the reply changed may still bring the old value. Waiting for
    // three more makes sure the new one was used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(board) >= before + 3; }, 30000));
    // The server counts a command before its result reaches the box, so the text is polled.
    QTRY_COMPARE(child<QDoubleSpinBox>(view, "dsb_temp1Input")->text(), QStringLiteral("0.0"));
    EXPECT_EQ(child<QDoubleSpinBox>(view, "dsb_temp2Input")->text(), QStringLiteral("51.0"));
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(view->infoTimer().isActive());
}

// Runs two of the page's operations from the view and checks their boxes and their effects.
TEST_F(WebServicesView, SharesTheCleanupAndSupportOperationsOfThePage)
{
    CWebServicesView* view = openAtServer();
    ASSERT_TRUE(settled(view));
    // Gives a free size other than the 1.2G read at start-up. The label can show 2.0G only if the
    // cleanup reads the size again.
    ASSERT_TRUE(m_Server.setReplies(R"({"replies": {"df -h /var | tail -n1 | awk '{ print $4 }'": {"stdout": "2.0G\n"}}})"));
    {
        // Ends with the block, so the boxes of the support click go to the second helper alone.
        AnsweredBoxes boxes;
        child<QPushButton>(view, "btn_filesystemCleanup")->click();
        EXPECT_EQ(boxes.shown(), QStringList{"information: Removed all crash files and temporary data."});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_TRUE(boxes.boxes[0].hasParent);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(view, "lbl_varfilesystemFree")->text(), QStringLiteral("2.0G"));

    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("support.tgz"));
    AnsweredBoxes yes(QMessageBox::Yes, chooseFile(local));
    child<QPushButton>(view, "btn_supportinfo")->click();
    // The result is the second recorded entry. value(1) gives an empty string if there is none, so
    // the test fails instead of crashing.
    EXPECT_EQ(yes.shown().value(1), QStringLiteral("information: Saved the supportinfo to ") + local);
    EXPECT_GT(QFileInfo(local).size(), 0);
    // The archive on the controller is removed last, after the copy has been stored locally.
    EXPECT_EQ(m_Server.commands().back(), PREFIX + "rm -rf /var/tmp/supportinfo*\n");
}

// The handler runs its own event loop while it waits, so a close can arrive in the middle of it.
// Deleting the view then would pull it away from under the running handler.
TEST_F(WebServicesView, ACloseDuringAHandlersWaitDeletesTheViewOnlyAfterTheHandler)
{
    CWebServicesView* view = openAtServer();
    ASSERT_TRUE(settled(view));
    // The script takes 1.5 s and the close comes after 0.5 s, well inside the wait.
    ASSERT_TRUE(m_Server.setReplies(
        R"({"replies": {"/usr/local/telvor/bin/generateSupportInfo.sh": {"delay": 1.5, "support_archive": "/var/tmp/supportinfo.tar.gz"}}})"));
    QPointer<CWebServicesView> watched(view);
    QTemporaryDir folder;
    bool aliveAfterClose = false;
    bool hiddenAfterClose = false;
    // Runs inside the click() below, while the locals it refers to still exist. It processes
    // events after the close to give a premature deletion the chance to happen.
    QTimer::singleShot(500, [&] {
        watched->close();
        QCoreApplication::processEvents();
        aliveAfterClose = !watched.isNull();
        hiddenAfterClose = watched && watched->isHidden();
    });
    {
        AnsweredBoxes yes(QMessageBox::Yes, chooseFile(folder.filePath(QStringLiteral("support.tgz"))));
        child<QPushButton>(view, "btn_supportinfo")->click();
        // The first 37 characters are the message without the path, which lies in a temporary
        // folder.
        EXPECT_EQ(yes.shown().value(1).left(37), QStringLiteral("information: Saved the supportinfo to"));
    }
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_TRUE(hiddenAfterClose);
    // The deletion is due once the handler has returned and the event loop runs again.
    QTRY_VERIFY(watched.isNull());
}
