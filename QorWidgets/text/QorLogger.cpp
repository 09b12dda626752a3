#include "QorWidgets/text/QorLogger.h"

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

QorLogger::QorLogger(QWidget* parent)
    : QorMessageConsumerBase(parent)
    , m_layout(new QVBoxLayout(this))
    , m_headerLayout(new QHBoxLayout)
    , m_label(new QLabel(this))
    , m_button(new QPushButton(this))
    , m_text(new TlvTextEdit(this))
    , m_spacer(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum))
{
    setWindowTitle(QStringLiteral("QorLogger"));
    setGeometry(30, 30, 100, 70);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_label->setObjectName(QStringLiteral("logger_label"));
    m_button->setObjectName(QStringLiteral("logger_collapse_btn"));
    m_button->setFlat(true);
    m_button->setMinimumSize(24, 24);
    m_button->setMaximumSize(24, 24);
    m_button->setIconSize(QSize(24, 24));
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setCheckable(false);
    m_button->setAutoDefault(false);
    m_button->setShortcut(QKeySequence());
    m_button->setStyleSheet(collapseArrowSheet("up"));
    m_headerLayout->addWidget(m_label);
    m_headerLayout->addSpacing(10);
    m_headerLayout->addWidget(m_button);
    m_layout->addLayout(m_headerLayout);
    m_text->setObjectName(QStringLiteral("logger_textedit"));
    m_text->clear();
    m_text->setReadOnly(true);
    // A read-only log needs no undo history, which would keep every trimmed line.
    m_text->setUndoRedoEnabled(false);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_layout->addWidget(m_text);
    m_layout->addItem(m_spacer);
    connect(m_button, &QPushButton::clicked, this, &QorLogger::collapse_clicked);
    set_qor_tooltip(QString());
    reset_header_text();
    set_collapse_button(true);
    applyLabelAlignment();
}

QorLogger::~QorLogger() = default;

void QorLogger::set_qor_tooltip(QString tooltip)
{
    QorMessageConsumerBase::set_qor_tooltip(tooltip);
    m_label->setToolTip(tooltip);
    m_text->setToolTip(tooltip);
    m_button->setToolTip(QStringLiteral("Collapse/Expand Textbox"));
}

void QorLogger::set_header_text(const QString& text)
{
    m_headerText = text;
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
}

void QorLogger::reset_header_text()
{
    set_header_text(QStringLiteral("Controller Messages"));
}

void QorLogger::set_collapse_button(bool show)
{
    m_collapseButton = show;
    m_button->setVisible(show);
    // Without its button a collapsed view could never be opened again.
    if (!show)
        expand();
}

void QorLogger::applyLabelAlignment()
{
    m_label->setAlignment(Qt::Alignment(m_hAlign | m_vAlign));
}

void QorLogger::setlabel_Halign(HorzAlign value)
{
    m_hAlign = value;
    applyLabelAlignment();
}

void QorLogger::setlabel_Valign(VertAlign value)
{
    m_vAlign = value;
    applyLabelAlignment();
}

namespace {

// Whether the character at `i` ends a line of the document: the text is
// split into lines as QTextCursor::insertText splits it into blocks.
bool endsLine(const QString& text, int i)
{
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r'))
        return i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n');
    // U+FDD0 and U+FDD1 are the document's frame marks.
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

int lineCount(const QString& text)
{
    int lines = 1;
    for (int i = 0; i < text.size(); ++i)
        lines += endsLine(text, i) ? 1 : 0;
    return lines;
}

// The text without its first `lines` lines.
QString withoutFirstLines(const QString& text, int lines)
{
    int position = 0;
    for (; lines > 0 && position < text.size(); ++position) {
        if (endsLine(text, position))
            --lines;
    }
    return text.mid(position);
}

} // namespace

TlvTextEdit* QorLogger::get_edit_box() const
{
    const_cast<QorLogger*>(this)->insertPending();
    return m_text;
}

void QorLogger::set_max_lines(int lines)
{
    // Lines inserted so far keep the limit they came with.
    insertPending();
    m_maxLines = lines;
}

void QorLogger::clear()
{
    m_pending.clear();
    m_pendingLines = 0;
    m_pendingTrimmed = false;
    QorWidgets::finishLogLayout(m_text);
    m_text->clear();
}

QString QorLogger::paragraph(const QString& text) const
{
    const QString separator = get_separator_line();
    return separator.isEmpty() ? text : separator + QLatin1Char('\n') + text;
}

void QorLogger::append(const QString& text)
{
    insertPending();
    QorWidgets::appendPlainParagraph(m_text, paragraph(text));
}

void QorLogger::insertPending()
{
    if (m_pending.empty())
        return;
    if (m_maxLines > 0 && m_pendingLines > m_maxLines) {
        m_pending.front() = withoutFirstLines(m_pending.front(), m_pendingLines - m_maxLines);
        m_pendingTrimmed = true;
    }
    const bool trimmed = m_pendingTrimmed;
    m_pendingTrimmed = false;
    // Into an empty log the first message goes alone: the layout treats a
    // change that fills a whole empty document as a new one, laid out in
    // steps while the view's range lags behind, and the view could not
    // follow the end.
    if (m_text->document()->isEmpty()) {
        QorWidgets::finishLogLayout(m_text);
        QorWidgets::appendPlainParagraph(m_text, m_pending.front());
        m_pending.pop_front();
    }
    QString text;
    bool first = true;
    for (const QString& part : m_pending) {
        if (!first)
            text += QLatin1Char('\n');
        text += part;
        first = false;
    }
    const bool more = !m_pending.empty();
    m_pending.clear();
    m_pendingLines = 0;
    // One insertion, one trim and one layout for the whole burst.
    QorWidgets::beginLogBatch(m_text);
    if (more)
        QorWidgets::appendPlainParagraph(m_text, text);
    QorWidgets::trimToLastLines(m_text, m_maxLines);
    // Lines dropped before they reached the document were trimmed all the same.
    if (trimmed)
        QorWidgets::followLogEnd(m_text);
    QorWidgets::finishLogLayout(m_text);
}

void QorLogger::log_text(QString newval)
{
    QorMessageConsumerBase::log_text(newval);
    append(newval);
    m_lastMessage = newval;
    emit new_message_received(newval);
    update();
}

void QorLogger::insert_message(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    m_pending.push_back(paragraph(text));
    m_pendingLines += lineCount(m_pending.back());
    // Messages that the ones after them push out entirely are dropped at once.
    while (m_maxLines > 0 && m_pending.size() > 1 && m_pendingLines - lineCount(m_pending.front()) >= m_maxLines) {
        m_pendingLines -= lineCount(m_pending.front());
        m_pending.pop_front();
        m_pendingTrimmed = true;
    }
    if (!m_insertQueued) {
        m_insertQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this]() {
                m_insertQueued = false;
                insertPending();
            },
            Qt::QueuedConnection);
    }
}

void QorLogger::collapse_clicked()
{
    QorWidgets::toggleCollapsed(m_button, m_text);
}

void QorLogger::collapse()
{
    if (!m_text->isHidden())
        collapse_clicked();
}

void QorLogger::expand()
{
    if (m_text->isHidden())
        collapse_clicked();
}
