/*
 * Stores what a message log needs to know, namely its proxy, controller handle, separator and
 * latest text, and leaves showing the text to overrides.
 */
#include "QorWidgets/consumers/MessageConsumerBase.h"

#include "QorWidgets/interfaces/HandleTypes.h"

QorMessageConsumerBase::QorMessageConsumerBase(QWidget* parent)
    : QWidget(parent)
    , m_proxyName(QStringLiteral("QorControllerProxy_1"))
    , m_separatorLine(93, QLatin1Char('-'))
{
    // This runs for every widget created, so the registration has to bear being repeated.
    QorWidgets::registerHandleTypes();
}

QorMessageConsumerBase::~QorMessageConsumerBase() = default;

void QorMessageConsumerBase::set_qor_tooltip(QString tooltip)
{
    m_tooltip = tooltip;
    setToolTip(tooltip);
}

void QorMessageConsumerBase::reset_qor_tooltip()
{
    // Goes through the virtual setter, so an override also sees the reset.
    set_qor_tooltip(QString());
}

void QorMessageConsumerBase::reset_proxy_name()
{
    m_proxyName = QStringLiteral("QorControllerProxy_1");
}

void QorMessageConsumerBase::reset_separator_line()
{
    // Has to match the constructor's initial value: 93 dashes.
    m_separatorLine = QString(93, QLatin1Char('-'));
}

void QorMessageConsumerBase::process_connectionStateChanged(HController hc)
{
    m_controllerHandle = hc;
}

void QorMessageConsumerBase::log_text(QString text)
{
    m_lastText = text;
}
