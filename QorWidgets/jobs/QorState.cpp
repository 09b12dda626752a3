/*
 * Keeps a running text log of PLC state words under a header with a collapse button. Each word
 * arrives in process_controllerPlcStateChanged(), is decoded by describeState() and goes through
 * appendLine(), the path shared with log_text() and insert_text(), so the line limit applies to
 * them all. Collapsing and expanding both run through collapse_clicked().
 */
#include "QorWidgets/jobs/QorState.h"

#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/text/TextLog.h"
#include "QorWidgets/text/TlvTextEdit.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdarg>

using QorWidgets::collapseArrowSheet;

namespace {

// The position in the table is the bit number, so entries must not be reordered or removed;
// DEVICES_AWAKE is bit 0 and JOB_PRELOAD bit 17. describeState() takes its loop bound from the
// table, which must stay within 32 entries for the shift to be defined.
const char* const kBitNames[] = {"DEVICES_AWAKE", "DEVICES_FAILURE", "DEVICES_READY",    "DEVICES_SETUP",
                                 "JOB_READY",     "JOB_ACTIVE",      "JOB_COMPLETED",    "JOB_FAILED",
                                 "SYS_SAFE",      "JOB_PAUSED",      "JOB_PILOTED",      "JOB_PRELOADED",
                                 "JOB_STOPPING",  "READY_FOR_POWER_OFF", "SYSTEM_READY", "ATTENTION",
                                 "SYS_SAFE_REQUEST", "JOB_PRELOAD"};

} // namespace

// The header layout is created without a parent and gets its owner from addLayout(); the spacer
// likewise passes to the layout with addItem(). m_separator comes from the base class, which is
// complete before m_separatorLine copies it.
QorState::QorState(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_spacer(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum))
    , m_layout(new QVBoxLayout(this))
    , m_headerLayout(new QHBoxLayout)
    , m_button(new QPushButton(this))
    , m_label(new QLabel(this))
    , m_text(new TlvTextEdit(this))
    , m_separatorLine(m_separator)
{
    setWindowTitle(QStringLiteral("QorState"));
    resize(200, 200);
    // Sets position and size together, so the widget starts at 271 by 81, not at the size given to
    // resize().
    setGeometry(60, 50, 271, 81);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_button->setObjectName(QStringLiteral("state_collapse_btn"));
    m_button->setFixedSize(24, 24);
    m_button->setIconSize(QSize(24, 24));
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setShortcut(QKeySequence());
    m_button->setCheckable(false);
    m_button->setFlat(true);
    m_button->setAutoDefault(false);
    m_button->setStyleSheet(collapseArrowSheet("up"));
    m_label->setObjectName(QStringLiteral("state_label"));
    m_headerLayout->addWidget(m_label);
    m_headerLayout->addSpacing(10);
    m_headerLayout->addWidget(m_button);
    m_layout->addLayout(m_headerLayout);
    m_text->setObjectName(QStringLiteral("state_textedit"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->clear();
    m_text->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_layout->addWidget(m_text);
    m_layout->addItem(m_spacer);
    connect(m_button, &QPushButton::clicked, this, &QorState::collapse_clicked);
    set_qor_tooltip(QString());
    set_collapse_button(true);
    m_maxLines = -1;
    set_header_text(QStringLiteral("PLC State"));
    applyLabelAlignment();
    m_resizeOnCollapse = false;
}

void QorState::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_label->setToolTip(tooltip);
    m_text->setToolTip(tooltip);
    // The button keeps its own fixed hint whatever tooltip the widget is given.
    m_button->setToolTip(QStringLiteral("Collapse/Expand Textbox"));
}

void QorState::applyLabelAlignment()
{
    // The two axes are stored apart and joined here, so changing one keeps the other. The enum
    // values equal Qt's alignment flags: the defaults 0x1 and 0x80 give 0x81, left and vertically
    // centred.
    m_label->setAlignment(Qt::Alignment(m_hAlign | m_vAlign));
}

void QorState::setlabel_Halign(HorzAlign value)
{
    m_hAlign = value;
    applyLabelAlignment();
}

void QorState::setlabel_Valign(VertAlign value)
{
    m_vAlign = value;
    applyLabelAlignment();
}

void QorState::set_header_text(const QString& text)
{
    m_headerText = text;
    // An empty text hides the label and the button beside it.
    const bool shown = !text.isEmpty();
    m_label->setText(text);
    m_label->setVisible(shown);
    m_button->setVisible(shown);
}

void QorState::set_collapse_button(bool show)
{
    m_collapseButton = show;
    m_button->setVisible(show);
    // Without the button a collapsed box could not be opened by the user, so hiding the button
    // opens it first.
    if (!show)
        expand();
}

void QorState::clear()
{
    QorWidgets::finishLogLayout(m_text);
    m_text->clear();
}

void QorState::appendLine(const QString& text)
{
    QorWidgets::appendPlainParagraph(m_text, text);
    // Trimming follows the append, so the new line counts towards the limit and the oldest lines
    // are the ones to go.
    QorWidgets::trimToLastLines(m_text, m_maxLines);
}

// The format attribute on the declaration lets the compiler check the arguments; its positions 2
// and 3 count the implicit this as 1. Each va_start() needs its va_end() before the function
// returns.
void QorState::insert_text(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    appendLine(text);
}

QString QorState::describeState(int state)
{
    QString text = QString::asprintf(" (0x%x) ", unsigned(state));
    // Bits beyond the table get no name and show only in the hex value. Example: 0x20001 has bits
    // 0 and 17 set and lists DEVICES_AWAKE and JOB_PRELOAD.
    for (int bit = 0; bit < int(sizeof kBitNames / sizeof kBitNames[0]); ++bit) {
        if (unsigned(state) & (1u << bit))
            text += QLatin1Char(' ') + QLatin1String(kBitNames[bit]);
    }
    return text;
}

void QorState::process_controllerPlcStateChanged(int ival)
{
    QorPlcConsumerBase::process_controllerPlcStateChanged(ival);
    QorWidgets::runGuarded(this, "QorState::process_controllerPlcStateChanged()", [&]() {
        QString line = TimeStamp() + describeState(ival);
        // With an empty separator, no blank line is put before the entry.
        if (!m_separatorLine.isEmpty())
            line = m_separatorLine + QLatin1Char('\n') + line;
        appendLine(line);
        // Emitted after the append, so a directly connected receiver already finds the line in the
        // box; it also runs inside the guarded call.
        emit new_state_received(ival);
    });
}

// Appends the text as given, with no time stamp and no separator.
void QorState::log_text(QString newval)
{
    appendLine(newval);
    update();
}

void QorState::collapse_clicked()
{
    QorWidgets::toggleCollapsed(m_button, m_text);
}

void QorState::collapse()
{
    // isHidden() is used because isVisible() is also false while the window has not been shown
    // yet. The check makes a repeated call harmless, where a bare toggle would open the box again.
    if (!m_text->isHidden())
        collapse_clicked();
}

void QorState::expand()
{
    // Toggles through the virtual slot, so an override of collapse_clicked() also sees expansions
    // made from code.
    if (m_text->isHidden())
        collapse_clicked();
}
