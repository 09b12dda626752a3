/*
 * Collects error texts from other widgets in a read-only list below a header whose button folds
 * the list away. makeConnections climbs to the topmost parent and searches its whole object tree
 * for classes known to report errors, so it finds only objects that exist at the time of the call.
 * Their report_error signals lead to show_error, which passes the error on as error_reported and
 * adds a line. Those lines and the ones from insert_message go through append, where trim enforces
 * the line limit.
 */
#include "QorWidgets/widgets/QorPluginErrorBox.h"

#include "QorWidgets/text/TextLog.h"
#include "QorWidgets/text/TlvTextEdit.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdarg>

using QorWidgets::collapseArrowSheet;

QorPluginErrorBox::QorPluginErrorBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QorPluginErrorBox_1"));
    m_headerText = QStringLiteral("Widgets Error Messages");
    setWindowTitle(QStringLiteral("QorPluginErrorBox"));
    resize(200, 200);
    setGeometry(60, 50, 271, 81);

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_headerLayout = new QHBoxLayout();
    m_headerLayout->setSpacing(0);
    m_headerLayout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_headerText, this);
    m_label->setObjectName(QStringLiteral("errbox_label"));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("errbox_collapse_btn"));
    m_button->setFixedSize(24, 24);
    m_button->setIconSize(QSize(24, 24));
    m_button->setFocusPolicy(Qt::WheelFocus);
    m_button->setShortcut(QKeySequence());
    m_button->setCheckable(false);
    m_button->setFlat(true);
    // Keeps the Enter key in a dialog from pressing this button.
    m_button->setAutoDefault(false);
    m_button->setStyleSheet(collapseArrowSheet("up"));
    m_headerLayout->addWidget(m_label);
    m_headerLayout->addSpacing(10);
    m_headerLayout->addWidget(m_button);
    m_verticalLayout->addLayout(m_headerLayout);
    // The message list, with the library's text edit menu ("Clear content").
    m_textEdit = new TlvTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("errbox_textedit"));
    m_textEdit->clear();
    m_textEdit->setReadOnly(true);
    m_textEdit->setLineWrapMode(QTextEdit::NoWrap);
    m_textEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_verticalLayout->addWidget(m_textEdit);
    m_spacer = new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_verticalLayout->addItem(m_spacer);
    connect(m_button, &QPushButton::clicked, this, &QorPluginErrorBox::collapse_clicked);

    // This and the setters below work on the label, the button and the text edit, so they must
    // follow the creation of all three.
    set_qor_tooltip(QString());
    m_collapseButton = true;
    m_button->show();
    // Zero or a negative value means no line limit, see trim.
    m_maxLines = -1;
    set_header_text(QStringLiteral("Widgets Error Output"));
    applyLabelAlignment();
    m_resizeOnCollapse = false;
}

QorPluginErrorBox::~QorPluginErrorBox() = default;

void QorPluginErrorBox::set_qor_tooltip(QString tooltip)
{
    m_tooltip = tooltip;
    m_label->setToolTip(tooltip);
    m_textEdit->setToolTip(tooltip);
    // The button keeps its own fixed hint whatever tooltip is set for the box.
    m_button->setToolTip(QStringLiteral("Collapse/Expand Textbox"));
    setToolTip(tooltip);
}

void QorPluginErrorBox::reset_qor_tooltip()
{
    set_qor_tooltip(QString());
}

void QorPluginErrorBox::applyLabelAlignment()
{
    // Horizontal and vertical flags use separate bits, so changing one leaves the other as it was.
    m_label->setAlignment(Qt::Alignment(m_labelHAlign | m_labelVAlign));
}

void QorPluginErrorBox::setlabel_Halign(HorzAlign value)
{
    m_labelHAlign = value;
    applyLabelAlignment();
}

void QorPluginErrorBox::setlabel_Valign(VertAlign value)
{
    m_labelVAlign = value;
    applyLabelAlignment();
}

// An empty text hides the whole header, label and button. The label then still holds the previous
// text, but m_headerText is empty.
void QorPluginErrorBox::set_header_text(const QString& text)
{
    m_headerText = text;
    const bool shown = !text.isEmpty();
    m_label->setVisible(shown);
    m_button->setVisible(shown);
    if (shown)
        m_label->setText(text);
}

void QorPluginErrorBox::reset_header_text()
{
    set_header_text(QStringLiteral("Widgets Error Output"));
}

void QorPluginErrorBox::set_collapse_button(bool show)
{
    m_collapseButton = show;
    m_button->setVisible(show);
    // Without the button the user could not unfold a collapsed list, so it is shown again.
    if (!show)
        m_textEdit->show();
}

void QorPluginErrorBox::reset_collapse_button()
{
    m_collapseButton = true;
    m_button->show();
}

void QorPluginErrorBox::clear()
{
    m_textEdit->clear();
}

void QorPluginErrorBox::insert_message(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    append(text);
}

void QorPluginErrorBox::show_error(QObject* psender, QString errstring)
{
    emit error_reported(psender, errstring);
    // A null sender is listed as "0x0". An object named "Box_1" reporting "ERROR: x" gives the
    // line "Box_1   ERROR: x".
    const QString name = psender ? psender->objectName() : QStringLiteral("0x0");
    m_lastMessage = name + QStringLiteral("   ") + errstring;
    append(m_lastMessage);
}

void QorPluginErrorBox::append(const QString& line)
{
    m_textEdit->append(line);
    trim();
}

void QorPluginErrorBox::trim()
{
    if (m_maxLines <= 0)
        return;
    const int lines = m_textEdit->document()->lineCount();
    if (lines <= m_maxLines)
        return;
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // With a limit of 100 and 103 lines, the cursor moves down 3 lines from the start while
    // keeping its anchor, which selects the three oldest lines for removal. The text edit does not
    // wrap, so a long message still counts as one line.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, lines - m_maxLines);
    cursor.removeSelectedText();
    cursor.movePosition(QTextCursor::End);
    // Placing the cursor at the end scrolls the view to the newest message.
    m_textEdit->setTextCursor(cursor);
}

// Starts at the parent, so a box without one gives null, which inspect_object accepts.
QObject* QorPluginErrorBox::get_root_object() const
{
    QObject* root = parent();
    while (root && root->parent())
        root = root->parent();
    return root;
}

void QorPluginErrorBox::makeConnections()
{
    inspect_object(get_root_object());
}

void QorPluginErrorBox::inspect_object(QObject* object)
{
    if (!object)
        return;
    connect_object(object);
    for (QObject* child : object->children())
        inspect_object(child);
}

void QorPluginErrorBox::connect_object(QObject* object)
{
    if (!object)
        return;
    // Classes are matched by name, which spares their headers. A class added here must have a
    // signal with exactly the signature report_error(QObject*, QString), as string-based
    // connections are checked at run time.
    static const char* const reporters[] = {"QorNodeConsumerBase", "QorMessageConsumerBase", "QorPlcConsumerBase",
                                            "QorControllerProxy",  "QorBasePathContainer",   "QorUiContainer"};
    for (const char* name : reporters) {
        if (object->inherits(name)) {
            // Dropping an existing connection first lets makeConnections run repeatedly, for
            // example after new widgets were added. Otherwise one error would be listed several
            // times.
            disconnect(object, SIGNAL(report_error(QObject*, QString)), this, SLOT(show_error(QObject*, QString)));
            connect(object, SIGNAL(report_error(QObject*, QString)), this, SLOT(show_error(QObject*, QString)));
            return;
        }
    }
}

void QorPluginErrorBox::collapse_clicked()
{
    // isHidden tells whether the list itself was hidden. isVisible would also be false while a
    // parent is not shown, and the toggle would go the wrong way.
    if (m_textEdit->isHidden()) {
        m_button->setStyleSheet(collapseArrowSheet("up"));
        m_textEdit->show();
    } else {
        m_button->setStyleSheet(collapseArrowSheet("down"));
        m_textEdit->hide();
    }
}

void QorPluginErrorBox::collapse()
{
    // Toggles only when the list is unfolded, so repeated calls change nothing.
    if (!m_textEdit->isHidden())
        collapse_clicked();
}

void QorPluginErrorBox::expand()
{
    if (m_textEdit->isHidden())
        collapse_clicked();
}

bool QorPluginErrorBox::event(QEvent* event)
{
    return QWidget::event(event);
}

void QorPluginErrorBox::hideEvent(QHideEvent* event)
{
    event->accept();
}
