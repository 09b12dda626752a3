/*
 * Builds the three output pages and puts them into one tab widget. The constructor creates the
 * pages once; hiding one only takes its tab out, so its content is kept for when it is shown
 * again. Each visibility setter stores its flag and leaves the tab work to showPage(). The proxy
 * name and the tooltip are stored here and handed on to the pages.
 */
#include "QorWidgets/text/QorTextOutputTabs.h"

#include "QorWidgets/jobs/QorState.h"
#include "QorWidgets/text/QorLogger.h"
#include "QorWidgets/widgets/QorPluginErrorBox.h"

#include <QSpacerItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Shared by the constructor and the visibility setters, so that a page comes back under the title
// it started with.
const char* const kMessagesTitle = "MESSAGES";
const char* const kStateTitle = "STATE";
const char* const kErrorsTitle = "WIDGET ERRORS";
} // namespace

QorTextOutputTabs::QorTextOutputTabs(QWidget* parent)
    : QWidget(parent)
    , m_state(new QorState(this))
    , m_logger(new QorLogger(this))
    , m_errors(new QorPluginErrorBox(this))
    , m_layout(new QVBoxLayout(this))
    , m_tabs(new QTabWidget(this))
    , m_spacer(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Preferred))
{
    setObjectName(QStringLiteral("QorTextOutputTabs_1"));
    setWindowTitle(QStringLiteral("QorTextOutputTabs"));
    resize(200, 200);
    setGeometry(60, 50, 271, 81);
    // Setting the property by name lets one loop serve three different classes. For the logger
    // this runs set_collapse_button(false), which also expands its text.
    for (QWidget* page : {static_cast<QWidget*>(m_state), static_cast<QWidget*>(m_logger),
                          static_cast<QWidget*>(m_errors)})
        page->setProperty("collapseButton", false);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tabs->setObjectName(QStringLiteral("textoutput_tabwidget"));
    m_layout->addWidget(m_tabs);
    m_layout->addItem(m_spacer);
    reset_proxy_name();
    set_qor_tooltip(QString());
    // addTab() makes the page a child of the tab widget's internals and shows the tabs in the
    // order of these calls.
    m_tabs->addTab(m_logger, QLatin1String(kMessagesTitle));
    m_tabs->addTab(m_state, QLatin1String(kStateTitle));
    m_tabs->addTab(m_errors, QLatin1String(kErrorsTitle));
}

QorTextOutputTabs::~QorTextOutputTabs() = default;

// The state and message pages get the name; the error box is not tied to a proxy here.
void QorTextOutputTabs::set_proxy_name(const QString& name)
{
    m_proxyName = name;
    m_state->set_proxy_name(name);
    m_logger->set_proxy_name(name);
}

void QorTextOutputTabs::reset_proxy_name()
{
    set_proxy_name(QStringLiteral("QorControllerProxy_1"));
}

void QorTextOutputTabs::set_qor_tooltip(QString tooltip)
{
    m_tooltip = tooltip;
    m_state->set_qor_tooltip(tooltip);
    m_logger->set_qor_tooltip(tooltip);
    m_errors->set_qor_tooltip(tooltip);
}

void QorTextOutputTabs::reset_qor_tooltip()
{
    set_qor_tooltip(QString());
}

// Repeated calls with the same value change nothing, as indexOf() gives -1 for a page without a
// tab. removeTab() does not delete the page. addTab() appends, so after hiding and showing
// MESSAGES the order is STATE, WIDGET ERRORS, MESSAGES.
void QorTextOutputTabs::showPage(QWidget* page, const QString& title, bool visible)
{
    const int index = m_tabs->indexOf(page);
    if (!visible) {
        if (index >= 0)
            m_tabs->removeTab(index);
        return;
    }
    // A page already shown keeps its one tab.
    if (index < 0)
        m_tabs->addTab(page, title);
}

void QorTextOutputTabs::set_plc_state_visible(bool visible)
{
    m_stateVisible = visible;
    showPage(m_state, QLatin1String(kStateTitle), visible);
}

void QorTextOutputTabs::set_logger_visible(bool visible)
{
    m_loggerVisible = visible;
    showPage(m_logger, QLatin1String(kMessagesTitle), visible);
}

void QorTextOutputTabs::set_error_visible(bool visible)
{
    m_errorVisible = visible;
    showPage(m_errors, QLatin1String(kErrorsTitle), visible);
}
