/*
 * Drives the clear button with a two-state machine, shown and hidden. onTextChanged compares the
 * text with the current state and emits textEmptyToggled when they disagree; that signal triggers
 * the transition, whose animation moves the button. updateLayout supplies both positions, starts
 * the machine on the first resize and places the button anew on each later one.
 */
#include "Veltrano3/widgets/ExtendedLineEdit.h"

#include "Veltrano3/resources/ResourceManager.h"

#include <QDebug>
#include <QEasingCurve>
#include <QIcon>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>

CExtendedLineEdit::CExtendedLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_clearButton(new QPushButton(this))
    , m_stateMachine(new QStateMachine(this))
    , m_shownState(new QState(m_stateMachine))
    , m_hiddenState(new QState(m_stateMachine))
    , m_hideAnimation(std::make_unique<QPropertyAnimation>(m_clearButton, "pos"))
    , m_showAnimation(std::make_unique<QPropertyAnimation>(m_clearButton, "pos"))
{
    const QString iconPath = CResourceManager::getRedXIconPath();
    QPixmap pixmap;
    if (!pixmap.load(iconPath))
        qDebug().noquote() << "Error loading resource" << iconPath;
    m_clearButton->setFlat(true);
    m_clearButton->setIcon(QIcon(pixmap));
    // A click must not take the focus from the text being typed.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setCursor(Qt::ArrowCursor);

    m_hideAnimation->setEasingCurve(QEasingCurve::OutExpo);
    m_showAnimation->setEasingCurve(QEasingCurve::OutBounce);
    applyDurations();

    // The animations have no end value of their own; they run to the position assigned to the
    // target state in updateLayout. The transition does not own them, the unique_ptr members do.
    m_shownState->addTransition(this, SIGNAL(textEmptyToggled()), m_hiddenState)->addAnimation(m_hideAnimation.get());
    m_hiddenState->addTransition(this, SIGNAL(textEmptyToggled()), m_shownState)->addAnimation(m_showAnimation.get());

    // clear() changes the text, so the button hides through the same path as when the user deletes
    // it.
    connect(m_clearButton, SIGNAL(clicked()), this, SLOT(clear()));
    connect(this, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
}

CExtendedLineEdit::~CExtendedLineEdit()
{
    // The machine's transitions refer to the animations, which go first otherwise.
    delete m_stateMachine;
}

bool CExtendedLineEdit::animated() const
{
    return m_animated;
}

void CExtendedLineEdit::setAnimated(bool animated)
{
    m_animated = animated;
    applyDurations();
}

int CExtendedLineEdit::animationDuration() const
{
    return m_animationDuration;
}

void CExtendedLineEdit::setAnimationDuration(int milliseconds)
{
    m_animationDuration = milliseconds;
    // While animation is off both durations stay 0; the stored value takes effect with
    // setAnimated(true).
    if (m_animated)
        applyDurations();
}

void CExtendedLineEdit::applyDurations()
{
    const int duration = m_animated ? m_animationDuration : 0;
    m_hideAnimation->setDuration(duration);
    m_showAnimation->setDuration(duration);
}

bool CExtendedLineEdit::isInShownState() const
{
    return m_stateMachine->configuration().contains(m_shownState);
}

bool CExtendedLineEdit::isInHiddenState() const
{
    return m_stateMachine->configuration().contains(m_hiddenState);
}

void CExtendedLineEdit::onTextChanged(const QString& text)
{
    // Typing "ab" emits once: "a" arrives in the hidden state, "ab" already in the shown one.
    if ((text.isEmpty() && isInShownState()) || (!text.isEmpty() && isInHiddenState()))
        emit textEmptyToggled();
}

void CExtendedLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    updateLayout();
}

void CExtendedLineEdit::updateLayout()
{
    // The style must be applied first, because the button's size hint depends on it.
    ensurePolished();
    // The machine starts on the next pass of the event loop; until then the
    // state it was started in counts.
    if (!m_machineStarted) {
        m_stateMachine->setInitialState(text().isEmpty() ? m_hiddenState : m_shownState);
        m_stateMachine->start();
        m_machineStarted = true;
    }

    const QSize hint = m_clearButton->minimumSizeHint();
    const QRect area = rect();
    const int top = (area.height() - hint.height()) / 2;
    // In a field of 200 by 24 with a 20 by 20 button, top is 2, the shown position is x = 179 and
    // the hidden one x = 199.
    const QPoint shownPosition(area.right() - hint.width(), top);
    const QPoint hiddenPosition(area.right(), top);
    m_shownState->assignProperty(m_clearButton, "pos", shownPosition);
    m_hiddenState->assignProperty(m_clearButton, "pos", hiddenPosition);

    const bool shown = m_stateMachine->isRunning() ? isInShownState()
                                                   : m_stateMachine->initialState() == m_shownState;
    m_clearButton->resize(hint);
    // assignProperty takes effect when a state is entered, so the button of the current state has
    // to be moved by hand after a resize.
    m_clearButton->move(shown ? shownPosition : hiddenPosition);

    const QMargins margins = textMargins();
    // Keeps the text clear of the button, with 4 pixels to spare. The right margin is replaced,
    // not added to, so repeated resizes do not widen it.
    setTextMargins(margins.left(), margins.top(), hint.width() + 4, margins.bottom());
}
