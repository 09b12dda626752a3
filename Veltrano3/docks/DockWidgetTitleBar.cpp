#include "Veltrano3/docks/DockWidgetTitleBar.h"

#include "Veltrano3/docks/DockWidgetTitleButton.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IDockWidgetTitle.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QStyle>
#include <QToolTip>

CDockWidgetTitleBar::CDockWidgetTitleBar(QDockWidget* parent)
    : QFrame(parent)
{
    m_Layout = new QHBoxLayout();
    m_Layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(1);
    auto* inner = new QHBoxLayout();
    inner->setSpacing(10);

    if (qobject_cast<CDockWidgetView*>(parent)) {
        connect(parent, &QDockWidget::featuresChanged, this, &CDockWidgetTitleBar::on_featuresChanged);
        const QDockWidget::DockWidgetFeatures features = parent->features();

        m_IconLabel = new QLabel(this);
        m_IconLabel->setObjectName(QStringLiteral("dockwidgettitlebar_widgeticon"));
        m_IconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_IconLabel->setEnabled(false);
        m_IconLabel->setVisible(false);
        m_IconLabel->setAlignment(Qt::AlignCenter);

        m_TitleLabel = new QLabel(this);
        m_TitleLabel->setObjectName(QStringLiteral("dockwidgettitlebar_widgettitle"));
        m_TitleLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        m_TitleLabel->setMinimumWidth(50);
        m_TitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        m_FloatButton = createTitleButton(QStringLiteral("dockwidgettitlebar_floatbutton"), tr("Undock view"),
                                          QStyle::SP_TitleBarNormalButton,
                                          features.testFlag(QDockWidget::DockWidgetFloatable));
        connect(m_FloatButton, &QAbstractButton::clicked, this, &CDockWidgetTitleBar::floatButtonClicked);
        m_CloseButton = createTitleButton(QStringLiteral("dockwidgettitlebar_closebutton"), tr("Close view"),
                                          QStyle::SP_TitleBarCloseButton,
                                          features.testFlag(QDockWidget::DockWidgetClosable));
        connect(m_CloseButton, &QAbstractButton::clicked, this, &CDockWidgetTitleBar::closeButtonClicked);

        inner->addWidget(m_IconLabel);
        inner->addWidget(m_TitleLabel);
        m_Layout->addLayout(inner, 1);
        m_Layout->addWidget(m_FloatButton);
        m_Layout->addWidget(m_CloseButton);
    } else {
        m_Layout->addLayout(inner, 1);
    }
    setLayout(m_Layout);
}

CDockWidgetTitleBar::~CDockWidgetTitleBar() = default;

CDockWidgetTitleButton* CDockWidgetTitleBar::createTitleButton(const QString& objectName, const QString& toolTip,
                                                               QStyle::StandardPixmap icon, bool available)
{
    // The dock is the parent, as for Qt's own title buttons.
    auto* button = new CDockWidgetTitleButton(parentWidget());
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setIcon(style()->standardIcon(icon, nullptr, this));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMaximumSize(button->sizeHint());
    button->setEnabled(available);
    button->setVisible(available);
    return button;
}

CDockWidgetTitleButton* CDockWidgetTitleBar::addCustomButton()
{
    if (!qobject_cast<CDockWidgetView*>(parentWidget()) || !m_Layout)
        return nullptr;
    auto* button = new CDockWidgetTitleButton(parentWidget());
    button->setObjectName(QStringLiteral("dockwidgettitlebar_custombutton%1").arg(m_CustomButtons.size()));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setEnabled(false);
    button->setVisible(false);
    // Right after the icon-and-title part: the newest stands leftmost.
    m_Layout->insertWidget(1, button);
    m_CustomButtons.append(button);
    return button;
}

void CDockWidgetTitleBar::on_featuresChanged(QDockWidget::DockWidgetFeatures features)
{
    const auto follow = [](QWidget* button, bool available) {
        if (button && button->isEnabled() != available) {
            button->setEnabled(available);
            button->setVisible(available);
        }
    };
    follow(m_FloatButton, features.testFlag(QDockWidget::DockWidgetFloatable));
    follow(m_CloseButton, features.testFlag(QDockWidget::DockWidgetClosable));
}

void CDockWidgetTitleBar::floatButtonClicked()
{
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->setFloating(!dock->isFloating());
}

void CDockWidgetTitleBar::closeButtonClicked()
{
    if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
        dock->close();
}

bool CDockWidgetTitleBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QFrame::event(event);
    static const QMetaMethod requestSignal = QMetaMethod::fromSignal(&CDockWidgetTitleBar::requestToolTipAtPosition);
    auto* help = static_cast<QHelpEvent*>(event);
    if (isSignalConnected(requestSignal)) {
        emit requestToolTipAtPosition(help->pos(), help->globalPos());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

QSize CDockWidgetTitleBar::minimumSizeHint() const
{
    const auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (dock && dock->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar))
        return QSize(25, 50);
    return QSize(50, 25);
}

QSize CDockWidgetTitleBar::sizeHint() const
{
    return minimumSizeHint();
}

void CDockWidgetTitleBar::paintEvent(QPaintEvent* event)
{
    if (m_TitleLabel) {
        if (const auto* title = qobject_cast<IDockWidgetTitle*>(parentWidget())) {
            const QString caption = title->getCaption();
            if (m_TitleLabel->text() != caption)
                m_TitleLabel->setText(caption);
        }
    }
    QFrame::paintEvent(event);
}
