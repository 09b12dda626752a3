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

void QorLogger::clear()
{
    QorWidgets::finishLogLayout(m_text);
    m_text->clear();
}

void QorLogger::append(const QString& text)
{
    const QString separator = get_separator_line();
    QorWidgets::appendPlainParagraph(m_text, separator.isEmpty() ? text : separator + QLatin1Char('\n') + text);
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
    append(text);
    QorWidgets::trimToLastLines(m_text, m_maxLines);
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
