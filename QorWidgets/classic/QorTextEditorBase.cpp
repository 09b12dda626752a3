/*
 * Shows one node's value in a text area and writes the user's edits back. On a connection change
 * the node is looked up and read, and its text and write permission are applied; later values
 * arrive through value_changed. An edit by the user sets the lock flag kept in the text area,
 * which makes value_changed drop incoming values until the lock is released. Set, or the end of
 * editing, releases an automatic lock and writes the text. Text coming from the controller goes
 * through showQuietly so that it does not count as an edit.
 */
#include "QorWidgets/classic/QorTextEditorBase.h"

#include "QorWidgets/classic/ClassicNodeAccess.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/text/TextLog.h"

#include <cstdarg>

#include <QHBoxLayout>
#include <QKeySequence>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace QorClassic;

namespace {

// pressedState is the style sheet state that selects the third picture: "pressed" shows it while
// the mouse is down, "checked" for as long as a checkable button is on. That rule stands last
// because the later of two equally specific rules wins, so a checked button keeps its picture
// under the mouse.
QString imageButtonStyle(const char* name, const char* over, const char* pressed, const char* pressedState)
{
    return QStringLiteral("QPushButton { border: none; border-color: rgb(255, 65, 246); "
                          "border-image: url(:/%1.png); }\n"
                          "QPushButton:focus { border-image: url(:/%1.png); }\n"
                          "QPushButton:hover { border-image: url(:/%2.png); }\n"
                          "QPushButton:%4 { border-image: url(:/%3.png); }")
        .arg(QLatin1String(name), QLatin1String(over), QLatin1String(pressed), QLatin1String(pressedState));
}

// The arrow name is also the stem of the hover and pressed pictures: "up" gives arrow_up.png,
// arrow_up_hover.png and arrow_up_pressed.png.
QString collapseStyle(const char* arrow)
{
    return QStringLiteral("QPushButton { border: none; border-color: rgb(255, 65, 246); "
                          "background-image: url(:/arrow_%1.png); }\n"
                          "QPushButton:focus { background-image: url(:/arrow_%1_hover.png); }\n"
                          "QPushButton:hover { background-image: url(:/arrow_%1_hover.png); }\n"
                          "QPushButton:pressed { background-image: url(:/arrow_%1_pressed.png); }")
        .arg(QLatin1String(arrow));
}

QPushButton* makeHeaderButton(QWidget* parent, const char* name, const QString& style, const char* tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    // Equal minimum and maximum sizes keep the layout from stretching the button.
    button->setMinimumSize(24, 24);
    button->setMaximumSize(24, 24);
    button->setIconSize(QSize(24, 24));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setShortcut(QKeySequence());
    // Without this, Enter in a surrounding dialog could click the button.
    button->setAutoDefault(false);
    button->setStyleSheet(style);
    button->setToolTip(QLatin1String(tip));
    return button;
}

} // namespace

// Both child widgets get this object as parent, which then deletes them. The header buttons are
// made in the body, so nothing that touches them, such as setLocked, may run before that point.
QorTextEditorBase::QorTextEditorBase(QWidget* parent, bool disableWhenNotWritable)
    : QorNodeConsumerBase(parent)
    , m_text(new TlvTextEdit(this))
    , m_disableWhenNotWritable(disableWhenNotWritable)
    , m_label(new QLabel(this))
{
    m_nodeName = QStringLiteral("usr.var.string");
    setObjectName(QStringLiteral("QorStringEditBox_1"));
    setWindowTitle(QStringLiteral("QorStringEditBox"));
    resize(100, 100);
    setGeometry(60, 50, 271, 81);
    setProperty("controllerProxy", m_proxyName);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    m_label->setObjectName(QStringLiteral("stringbox_label"));
    m_label->setBackgroundRole(QPalette::Window);
    m_label->setText(m_header);
    // The enums reuse Qt's flag values, so the two axes combine by a bitwise or: AlignLeft (0x01)
    // with AlignVCenter (0x80) gives 0x81.
    m_label->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
    m_setButton = makeHeaderButton(this, "stringbox_set_btn",
                                   imageButtonStyle("set_64x64_active", "set_64x64_over", "set_64x64_pressed",
                                                    "pressed"),
                                   "Set Nodevalue");
    m_lockButton = makeHeaderButton(this, "stringbox_lock_btn",
                                    imageButtonStyle("safe_48x48_inactive", "safe_48x48_over",
                                                     "safe_48x48_pressed", "checked"),
                                    "Lock/Unlock Update");
    m_lockButton->setCheckable(true);
    m_lockButton->setChecked(false);
    m_collapseBtn = makeHeaderButton(this, "stringbox_collapse_btn", collapseStyle("up"), "Collapse/Expand Textbox");
    header->addWidget(m_label);
    header->addSpacing(10);
    header->addWidget(m_setButton);
    header->addWidget(m_lockButton);
    header->addWidget(m_collapseBtn);
    column->addLayout(header);

    m_text->setObjectName(QStringLiteral("stringbox_textedit"));
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setAcceptRichText(false);
    m_text->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // Set before textChanged is connected below; otherwise the default text would count as an edit
    // and start the widget locked.
    m_text->setPlainText(m_defaultValue);
    // Stays disabled until a connection change finds something to show.
    m_text->setEnabled(false);
    m_text->m_launchUiOffered = true;
    m_text->m_lockUpdateOffered = true;
    m_text->m_setNodeValueOffered = true;
    column->addWidget(m_text);
    column->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));

    // During construction this call reaches this class's version, even if a subclass overrides it.
    // It needs m_text and m_label to exist.
    set_qor_tooltip(QString());
    connect(m_setButton, &QPushButton::clicked, this, &QorTextEditorBase::set_button_clicked);
    connect(m_lockButton, &QPushButton::clicked, this, &QorTextEditorBase::lock_btn_clicked);
    connect(m_collapseBtn, &QPushButton::clicked, this, &QorTextEditorBase::collapse_clicked);
    // Finishing an edit takes the same path as clicking Set, so both write the node.
    connect(m_text, &TlvTextEdit::editingFinished, this, &QorTextEditorBase::set_button_clicked);
    connect(m_text, &TlvTextEdit::lock_update, this, &QorTextEditorBase::menu_lock_btn_clicked);
    connect(m_text, &QTextEdit::textChanged, this, &QorTextEditorBase::text_edit_changed);
}

// The header buttons are left out and keep the tips they got in makeHeaderButton.
void QorTextEditorBase::set_qor_tooltip(QString tooltip)
{
    QorNodeConsumerBase::set_qor_tooltip(tooltip);
    m_text->setToolTip(tooltip);
    m_label->setToolTip(tooltip);
    setToolTip(tooltip);
}

// Changes the stored name alone; no lookup or read follows from here.
void QorTextEditorBase::reset_qor_node_name()
{
    m_nodeName = QStringLiteral("usr.var.string");
}

void QorTextEditorBase::setLabelHAlign(HorzAlign align)
{
    m_hAlign = align;
    m_label->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
}

void QorTextEditorBase::setLabelVAlign(VertAlign align)
{
    m_vAlign = align;
    m_label->setAlignment(Qt::Alignment(int(m_hAlign) | int(m_vAlign)));
}

// An empty title hides the label, and a later non-empty one brings it back.
void QorTextEditorBase::setHeaderText(QString text)
{
    m_header = text;
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
}

void QorTextEditorBase::setCollapseButton(bool show)
{
    m_collapseButton = show;
    // Expand before the button goes away, or a collapsed text area would stay hidden with no
    // button to open it.
    if (!show)
        expand();
    m_collapseBtn->setVisible(show);
}

void QorTextEditorBase::setDefaultValueString(QString text)
{
    m_defaultValue = text;
    m_text->setPlainText(text);
}

void QorTextEditorBase::append_text(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    // Append first and trim second, so that the new text counts towards the limit.
    QorWidgets::appendPlainParagraph(m_text, text);
    QorWidgets::trimToLastLines(m_text, m_maxLines);
}

void QorTextEditorBase::clear()
{
    QorWidgets::finishLogLayout(m_text);
    m_text->clear();
}

// Returns what the area holds now, which may be an edit not yet written or the default text.
QString QorTextEditorBase::get_value_string() const
{
    return m_text->toPlainText();
}

// The flag in m_text is what value_changed checks, while the button displays it. setChecked does
// not emit clicked, so lock_btn_clicked is not called back from here.
void QorTextEditorBase::setLocked(bool locked)
{
    m_text->m_lockUpdate = locked;
    m_lockButton->setChecked(locked);
}

// setPlainText emits textChanged, and with auto lock on text_edit_changed would then lock the
// widget after the first controller value and block the following ones. The connection is
// therefore cut for the replacement; the connect must name the same signal and slot as the one in
// the constructor.
void QorTextEditorBase::showQuietly(const QString& text)
{
    disconnect(m_text, &QTextEdit::textChanged, this, &QorTextEditorBase::text_edit_changed);
    m_text->setPlainText(text);
    connect(m_text, &QTextEdit::textChanged, this, &QorTextEditorBase::text_edit_changed);
}

// In read-only mode the enabled state is not touched, so callers must enable the area themselves.
// Read-only text can still be selected and scrolled, disabled text cannot be used at all.
void QorTextEditorBase::applyEditable(bool editable)
{
    if (m_disableWhenNotWritable)
        m_text->setEnabled(editable);
    else
        m_text->setReadOnly(!editable);
}

void QorTextEditorBase::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorTextEditorBase::process_connectionStateChanged()", [&]() {
        QorNodeConsumerBase::process_connectionStateChanged(hc);
        // A handle of -1 means no connection; the last text stays on display, disabled.
        if (hc == -1) {
            m_text->setEnabled(false);
            return;
        }
        // An earlier disconnect or failed read may have disabled the area, and in read-only mode
        // applyEditable would not undo that.
        if (!m_disableWhenNotWritable)
            m_text->setEnabled(true);
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1) {
            applyEditable(false);
            return;
        }
        // Nonzero means the read failed. The area is then disabled in both modes, not merely made
        // read-only.
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            m_text->setEnabled(false);
            return;
        }
        const bool allowed = modifyAllowed(hc, node);
        QString text;
        // If no text can be obtained the old one stays, but the permission below is still applied.
        if (readValueText(hc, node, text))
            showQuietly(text);
        // Controller permission is not enough: the widget's own m_readOnly setting can still
        // forbid editing.
        applyEditable(allowed && !m_readOnly);
    });
}

void QorTextEditorBase::value_changed(QString newval)
{
    QorWidgets::runGuarded(this, "QorTextEditorBase::value_changed()", [&]() {
        QorNodeConsumerBase::value_changed(newval);
        // A value arriving while locked is dropped, not kept for later. If "7" comes in during an
        // edit, unlocking does not bring it up; the area waits for the next change. The base class
        // has already been told of the value by then.
        if (m_text->m_lockUpdate) {
            reportError("WARNING: value change ignored (update is locked) !");
            return;
        }
        showQuietly(newval);
        emit value_changed_by_controller(newval);
        update();
    });
}

// Writes the shown text to the node, provided that the node is found, can be read and may be
// modified.
void QorTextEditorBase::set_button_clicked()
{
    QorWidgets::runGuarded(this, "QorTextEditorBase::set_button_clicked()", [&]() {
        m_value = m_text->toPlainText();
        // Happens before the checks below, so the lock is released even when nothing gets written.
        // With auto lock off, a lock set by hand stays.
        if (m_autoLock)
            setLocked(false);
        const HController hc = m_controllerHandle;
        const QString path = full_node_name();
        const HNodeObject node = findNode(hc, path);
        if (node == -1)
            return;
        if (ReadNode(hc, node) != 0) {
            reportError("ERROR: Can not read node %s (handle:%d)", path.toUtf8().constData(), int(node));
            m_text->setEnabled(false);
            return;
        }
        if (!modifyAllowed(hc, node))
            return;
        // The copy fixes the text to be written, even if a slot connected to the signal below
        // changes m_value.
        const QString text = m_value;
        // Emitted ahead of the write, so receivers cannot take it as proof that the node has the
        // new value.
        emit value_changed_by_user(text);
        QString current;
        // When writeText returns false, the typed text gives way to current, shown quietly so that
        // this does not lock updates again.
        if (!writeText(this, hc, node, text, current))
            showQuietly(current);
    });
}

void QorTextEditorBase::lock_btn_clicked()
{
    // A checkable button has already switched when clicked arrives, so its state is copied, not
    // inverted.
    m_text->m_lockUpdate = m_lockButton->isChecked();
}

void QorTextEditorBase::menu_lock_btn_clicked()
{
    // The menu entry does not touch the button, so the change goes through setLocked to keep both
    // in step.
    setLocked(!m_text->m_lockUpdate);
}

void QorTextEditorBase::collapse_clicked()
{
    // isHidden reports an explicit hide. isVisible would also be false while the parent is not yet
    // on screen and would make an open area look collapsed.
    if (m_text->isHidden()) {
        m_collapseBtn->setStyleSheet(collapseStyle("up"));
        m_text->show();
    } else {
        m_collapseBtn->setStyleSheet(collapseStyle("down"));
        m_text->hide();
    }
}

// Acts only on an open area, so repeated calls do not toggle it back; expand mirrors this.
void QorTextEditorBase::collapse()
{
    if (!m_text->isHidden())
        collapse_clicked();
}

void QorTextEditorBase::expand()
{
    if (m_text->isHidden())
        collapse_clicked();
}

// Protects an edit in progress: after the first typed character, controller values no longer
// replace the text until the lock is released.
void QorTextEditorBase::text_edit_changed()
{
    if (m_autoLock)
        setLocked(true);
}

void QorTextEditorBase::hideEvent(QHideEvent* event)
{
    event->accept();
}
