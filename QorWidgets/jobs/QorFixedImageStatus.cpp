#include "QorWidgets/jobs/QorFixedImageStatus.h"

#include "QorWidgets/messages/ExceptionGuard.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QLabel* makeStatusLabel(QWidget* owner, const char* objectName, const QString& pixmap)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QLatin1String(objectName));
    label->setScaledContents(true);
    label->setPixmap(QPixmap(pixmap));
    label->setEnabled(false);
    return label;
}

} // namespace

QorFixedImageStatus::QorFixedImageStatus(QWidget* parent, const char* title, const char* iconName,
                                         const char* lampName, const QString& icon)
    : QorPlcConsumerBase(parent)
    , m_layout(new QVBoxLayout(this))
    , m_icon(makeStatusLabel(this, iconName, icon))
    , m_lamp(makeStatusLabel(this, lampName, QStringLiteral(":/LED_grey.png")))
{
    setWindowTitle(QLatin1String(title));
    reset_proxy_name();
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_lamp);
    set_qor_tooltip(QString());
}

void QorFixedImageStatus::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_icon->setToolTip(tooltip);
    m_lamp->setToolTip(tooltip);
}

bool QorFixedImageStatus::isIconVisible() const
{
    return !m_icon->isHidden();
}

void QorFixedImageStatus::setIconVisible(bool visible)
{
    m_icon->setVisible(visible);
}

void QorFixedImageStatus::set_enabled(bool enabled)
{
    m_icon->setEnabled(enabled);
    m_lamp->setEnabled(enabled);
}

void QorFixedImageStatus::process_internalPlcStateChanged()
{
    QorPlcConsumerBase::process_internalPlcStateChanged();
    m_lamp->setPixmap(QPixmap(isLampGreen() ? QStringLiteral(":/LED_green.png") : QStringLiteral(":/LED_grey.png")));
}

void QorFixedImageStatus::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorFixedImageStatus::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        set_enabled(hc != -1);
        // Once more, so that the lamp shows the word read at connection.
        if (hc != -1)
            process_internalPlcStateChanged();
    });
}

void QorFixedImageStatus::log_text(QString)
{
    update();
}
