/*
 * Shows short messages in a frameless window that fades in, waits and fades out without taking the
 * focus. The static calls share one widget, created on first use and reused for later messages.
 * For each message the colours are set first, then a new state machine is started, and last the
 * text is set and the window placed. The machine drives the rest from the event loop: fade in,
 * wait for the hide timer, fade out, close.
 */
#include "Veltrano3/mainwindow/Toast.h"

#include "TLV_Common/options/BooleanOption.h"
#include "Veltrano3/mainwindow/MainWindow.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

namespace {

// Never deleted: it lives as long as the program.
CToast* g_SharedToast = nullptr;

// Toasts are shown unless the option exists and is off, so they also work while there are no
// options.
bool toastsWanted()
{
    CVeltranoOptions* options = CVeltranoLifetimeManager::getOptions();
    TLV_Common::CBooleanOption* option = options ? options->getPreferencesShowToasts() : nullptr;
    return !option || option->getValue();
}

} // namespace

CToast::CToast(QWidget* parent)
    : QWidget(parent),
      m_styleSheetPattern(QStringLiteral(
          "QLabel#message{background-color: %1; color: %2; border-style: outset; border-width: 2px; "
          "border-radius: 10px; border-color: beige;font: bold 16px;min-width: 10em;padding: 6px;}"))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FToast"));
    resize(506, 38);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    QFont messageFont = m_message->font();
    messageFont.setPointSize(12);
    messageFont.setWeight(75);
    m_message->setFont(messageFont);
    m_layout->addWidget(m_message);
    setWindowTitle(QCoreApplication::translate("FToast", "Form"));

    m_textColor = QColor(QStringLiteral("#FFFFFF"));
    m_backgroundColor = QColor(QStringLiteral("#707070"));
    // Keeps a toast from taking the keyboard away from the window the user is typing in; the focus
    // policies below serve the same end.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::NoFocus);
    m_message->setFocusPolicy(Qt::NoFocus);
    m_message->setAlignment(Qt::AlignCenter);

    m_fadeIn = new QPropertyAnimation(this, "windowOpacity", this);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    m_fadeIn->setDuration(static_cast<int>(m_animationDuration));
    m_fadeOut = new QPropertyAnimation(this, "windowOpacity", this);
    m_fadeOut->setStartValue(1.0);
    m_fadeOut->setEndValue(0.0);
    m_fadeOut->setDuration(static_cast<int>(m_animationDuration));
    // Within one thread this is a direct connection, so the label has its new text as soon as the
    // signal returns. showMessage() relies on that when it measures the label next.
    connect(this, &CToast::messageChanged, m_message, &QLabel::setText);
}

// Clears the shared pointer only if it refers to this object, so another toast's end does not
// affect it. The next message then creates a new one.
CToast::~CToast()
{
    if (g_SharedToast == this)
        g_SharedToast = nullptr;
}

// Null until the first message has been shown with toasts switched on.
CToast* CToast::sharedToast()
{
    return g_SharedToast;
}

QString CToast::message() const
{
    return m_message->text();
}

void CToast::showToast(QString message)
{
    showShared(message, QColor(QStringLiteral("#FFFFFF")), QColor(QStringLiteral("#707070")));
}

void CToast::showErrorToast(QString message)
{
    showShared(message, QColor(QStringLiteral("#000000")), QColor(QStringLiteral("#D5A7A7")));
}

void CToast::showShared(const QString& message, const QColor& text, const QColor& background)
{
    if (!toastsWanted())
        return;
    if (!g_SharedToast)
        g_SharedToast = new CToast(nullptr);
    // The colours must be in place before the machine enters its first state, where the style
    // sheet is built from them.
    g_SharedToast->m_textColor = text;
    g_SharedToast->m_backgroundColor = background;
    g_SharedToast->start();
    g_SharedToast->showMessage(message);
}

void CToast::start()
{
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(static_cast<int>(m_duration));
    // The machine begins only when control is back in the event loop, but show() comes at once.
    // Without this a reused toast could appear at its former opacity before fading in.
    setWindowOpacity(0.0);

    // Takes the states and transitions of the previous message with it, so a new message always
    // begins at the first state. The animations belong to the toast and survive.
    delete m_stateMachine;
    m_stateMachine = new QStateMachine(this);
    auto* startState = new QState(m_stateMachine);
    auto* showed = new QState(m_stateMachine);
    auto* hide = new QState(m_stateMachine);
    auto* invisible = new QState(m_stateMachine);
    startState->assignProperty(this, "windowOpacity", 0.0);
    showed->assignProperty(this, "windowOpacity", 1.0);
    hide->assignProperty(this, "windowOpacity", 0.0);
    invisible->assignProperty(this, "visible", false);
    connect(startState, &QState::entered, this, &CToast::startStateEntered);
    connect(showed, &QState::entered, this, &CToast::showedEntered);
    // The timer starts when the state is entered, which is when the fade-in begins. With 2000 ms
    // of duration and 500 ms of fading, the toast is fully opaque for about 1500 ms.
    connect(showed, &QState::entered, &m_hideTimer, qOverload<>(&QTimer::start));
    connect(hide, &QState::entered, this, &CToast::hideEntered);
    connect(invisible, &QState::entered, this, &CToast::invisibleEntered);
    startState->addTransition(startState, &QState::propertiesAssigned, showed)->addAnimation(m_fadeIn);
    showed->addTransition(&m_hideTimer, &QTimer::timeout, hide)->addAnimation(m_fadeOut);
    // propertiesAssigned comes only after the fade-out animation has ended, so the window is not
    // hidden halfway through it.
    hide->addTransition(hide, &QState::propertiesAssigned, invisible);
    m_stateMachine->setInitialState(startState);
    m_stateMachine->start();
    show();
}

void CToast::showMessage(QString message)
{
    emit messageChanged(message);
    setCorrectPosition();
}

// Empties the text only; the toast stays up until its timer runs out.
void CToast::clearMessage()
{
    showMessage(QString());
}

// Read by start(), so it applies from the next message on.
void CToast::setDuration(unsigned int milliseconds)
{
    m_duration = milliseconds;
}

void CToast::setAnimationDuration(unsigned int milliseconds)
{
    m_animationDuration = milliseconds;
}

void CToast::startStateEntered()
{
    setStyleSheet(m_styleSheetPattern.arg(m_backgroundColor.name(), m_textColor.name()));
    // A toast whose window goes away stays on screen.
    if (QWidget* window = QApplication::activeWindow())
        connect(window, &QObject::destroyed, &m_hideTimer, &QTimer::stop, Qt::UniqueConnection);
}

void CToast::showedEntered() {}

void CToast::hideEntered() {}

void CToast::invisibleEntered()
{
    // Hides the widget without deleting it, as WA_DeleteOnClose is not set, so the shared toast
    // can be used again.
    close();
}

// Centres the toast near the lower edge of the main window, else of the active window, else a
// little above the middle of the primary screen. A label hint of 200x30 gives 250x80; over a
// 1600x900 window at (100, 100) the toast goes to x = 100 + 800 - 125 = 775 and y = 100 + 900 -
// 112 = 888.
void CToast::setCorrectPosition()
{
    QSize size = m_message->sizeHint();
    size = size.isValid() ? size + QSize(50, 50) : QSize(400, 100);
    resize(size);
    QWidget* reference = nullptr;
    if (CVeltranoLifetimeManager* manager = CVeltranoLifetimeManager::instance())
        reference = manager->getMainWindow();
    if (!reference)
        reference = QApplication::activeWindow();
    if (reference) {
        const QRect frame = reference->geometry();
        move(frame.x() + frame.width() / 2 - width() / 2, frame.y() + frame.height() - frame.height() / 8);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - area.height() / 8);
    }
}
