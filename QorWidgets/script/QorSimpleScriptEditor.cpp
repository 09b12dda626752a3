/*
 * Edits the script text of one controller node and writes it back as a whole. A connection or base
 * path change rebinds m_binding, after which updateValueFromControllerValue() loads the text and
 * updateEnabledFromController() decides whether it may be edited. The document's modified flag
 * ties both directions together: loading and writing clear it, and focus loss or a controller
 * change writes only while it is set. Tool tips and the context menu both start from
 * getVarnameForPos(), which finds a name between dollar signs in the line under the mouse.
 * Viewport margin, gutter and font have to stay in step, so changes to the font or line count end
 * in updateLineNumberAreaWidth().
 */
#include "QorWidgets/script/QorSimpleScriptEditor.h"

#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/script/LineNumberArea.h"
#include "QorWidgets/script/ScriptHighlighter.h"
#include "TLV_Common/util/MathUtil.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

const QStringList QorSimpleScriptEditor::g_keyWords = QorWidgets::scriptKeyWords();
const QStringList QorSimpleScriptEditor::g_functionNames = QorWidgets::scriptFunctionNames();
const QList<int> QorSimpleScriptEditor::g_validNodeTypes =
    QorWidgets::acceptedNodeTypes(QStringLiteral("QorSimpleScriptEditor"));

namespace {

// Compared with info->type in getToolTipForVariable(), where types 1 to 4 get a unit and limits
// instead.
constexpr int kTypeSelect = 7;
constexpr int kTypeString = 6;
constexpr int kTypeText = 10;
constexpr int kShownStringLength = 20;

// The dollar signs around index c of a line: the nearest one at or left of c
// and, only when c > 0, the nearest one at or right of it.
bool variableBounds(const QString& line, int c, int& left, int& right)
{
    // Callers pass a column less one, so c is -1 at the start of a line; an empty line is rejected
    // here too.
    if (c < 0 || c >= line.length())
        return false;
    left = line.lastIndexOf(QLatin1Char('$'), c);
    if (left < 0 || c == 0)
        return false;
    right = line.indexOf(QLatin1Char('$'), c);
    // If c is on a dollar sign, both searches stop there and the difference is 0; "$$" gives 1.
    // Neither encloses a name. For "a=$usr.x$;" and c = 4 the bounds are 2 and 8, which leaves the
    // five characters "usr.x".
    return right >= 0 && right - left > 1;
}

int leadingLessThanCount(const QString& name)
{
    // "<<.a" gives 2 and "<<" gives 1, because of the limit on the last character.
    int count = 0;
    // The last character is never counted, so "<" alone stays a name.
    while (name.length() >= 2 && count < name.length() - 1 && name.at(count) == QLatin1Char('<'))
        ++count;
    return count;
}

} // namespace

QorSimpleScriptEditor::QorSimpleScriptEditor(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_binding(this, {[this]() { updateValueFromControllerValue(); }, [this]() { showNeutral(); },
                      [this](const QString& newName, const QString& oldName) {
                          emit register_node_name(this, newName, oldName);
                      },
                      [this]() { updateEnabledFromController(); }})
{
    m_lineNumberArea = new CLineNumberArea(this);
    // The completer is a child of the editor and the model a child of the completer, so neither
    // needs a delete in the destructor.
    m_completer = new QCompleter(this);
    m_completionModel = new QStandardItemModel(m_completer);
    m_toAbsoluteAction = new QAction(tr("To absolute path"), this);
    m_toRelativeAction = new QAction(tr("To relative path"), this);
    m_copyVariableAction = new QAction(tr("Nodepath to clipboard"), this);

    // Without a bound node there is nothing to write to. updateEnabledFromController() enables the
    // editor once a node allows changes.
    setEnabled(false);
    setMouseTracking(true);
    prepareSyntaxHighlighter();

    prepareCompleter();
    setDefaultCompletion();

    // blockCountChanged has not been connected yet, so the first margin is set by hand, as is the
    // first line highlight below.
    setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
    highlightCurrentLine();

    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &QorSimpleScriptEditor::insertCompletion);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &QorSimpleScriptEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &QorSimpleScriptEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QorSimpleScriptEditor::highlightCurrentLine);
    connect(m_toAbsoluteAction, &QAction::triggered, this, &QorSimpleScriptEditor::onToAbsoluteTriggered);
    connect(m_toRelativeAction, &QAction::triggered, this, &QorSimpleScriptEditor::onToRelativeTriggered);
    connect(m_copyVariableAction, &QAction::triggered, this, &QorSimpleScriptEditor::onCopyVariableName);

    // performCompletion() is overloaded; the typed pointer picks the version without arguments,
    // which is the one a triggered action can call.
    void (QorSimpleScriptEditor::*complete)() = &QorSimpleScriptEditor::performCompletion;
    addEditingAction(tr("Complete"), QKeySequence(Qt::CTRL + Qt::Key_Space), complete);
    addEditingAction(tr("Find"), QKeySequence(Qt::CTRL + Qt::Key_F), &QorSimpleScriptEditor::performFind);
    addEditingAction(tr("Find next"), QKeySequence(Qt::Key_F3), &QorSimpleScriptEditor::performFindNext);
    addEditingAction(tr("Find previous"), QKeySequence(Qt::SHIFT + Qt::Key_F3),
                     &QorSimpleScriptEditor::performFindPrevious);
    addEditingAction(tr("Save"), QKeySequence(Qt::CTRL + Qt::Key_S), &QorSimpleScriptEditor::onEditingFinished);
    addEditingAction(tr("Zoom in"), QKeySequence(Qt::CTRL + Qt::Key_Plus), &QorSimpleScriptEditor::performZoomIn);
    addEditingAction(tr("Zoom out"), QKeySequence(Qt::CTRL + Qt::Key_Minus), &QorSimpleScriptEditor::performZoomOut);

    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &QorSimpleScriptEditor::process_focusChanged);
    // The focus signal reports only changes, so the state at construction is settled here. The
    // shortcuts then stay off until the editor gains focus.
    if (QApplication::focusWidget() != this)
        disableActions();
}

QorSimpleScriptEditor::~QorSimpleScriptEditor()
{
    // Qt would drop this connection only in the QObject destructor, when m_editingActions is
    // already destroyed. A focus change during teardown must not reach process_focusChanged() that
    // late.
    disconnect(m_focusConnection);
    // Deleting a child takes it out of its parent's list, so the editor's own clean-up does not
    // delete it a second time.
    delete m_toAbsoluteAction;
    delete m_toRelativeAction;
}

QAction* QorSimpleScriptEditor::addEditingAction(const QString& text, const QKeySequence& shortcut,
                                                 void (QorSimpleScriptEditor::*slot)())
{
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    // The shortcut works only while this very widget has the focus, so several editors in one
    // window can use the same keys without becoming ambiguous.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, slot);
    // A shortcut with widget context needs the action to be attached to the widget; being its
    // child is not enough.
    addAction(action);
    m_editingActions << action;
    return action;
}

// Binding -------------------------------------------------------------------

void QorSimpleScriptEditor::process_connectionStateChanged(HController hc)
{
    CSimpleNodeConsumer* binding = consumer();
    // The text goes to the old node before another controller takes over;
    // an unchanged text is not written, so a newer script is not overwritten.
    if (binding->isConnected() && hc != binding->getControllerHandle() && isVisible() && document()->isModified())
        onEditingFinished();
    binding->process_connectionStateChanged(hc);
    // With no controller there is no node to look up, so the method ends before a name is
    // registered.
    if (hc == -1) {
        showNeutral();
        setEnabled(false);
        return;
    }
    // The node handle belongs to a controller, so it is looked up again before it is used below.
    binding->updateNodeObject();
    emit register_node_name(this, binding->full_node_name(), QString());
    const HNodeObject hno = binding->getNodeObjectHandle();
    // Three conditions must hold: the node exists, reading it returns 0, and its type is accepted.
    // If one fails, the editor ends up empty and disabled.
    if (hno != -1 && ReadNode(hc, hno) == 0 && isValidNodeType()) {
        updateValueFromControllerValue();
        updateEnabledFromController();
        return;
    }
    showNeutral();
    setEnabled(false);
}

void QorSimpleScriptEditor::process_basePathChanged(QString newBasePath)
{
    CSimpleNodeConsumer* binding = consumer();
    // An unchanged path returns early, so the text being edited is not loaded over.
    if (newBasePath == binding->getBasePath())
        return;
    // Taken before the base path changes, since the signal at the end has to carry the old name
    // next to the new one.
    const QString oldName = binding->full_node_name();
    binding->setBasePath(newBasePath);
    updateEnabledFromController();
    if (isValidNodeType())
        updateValueFromControllerValue();
    else
        showNeutral();
    emit register_node_name(this, binding->full_node_name(), oldName);
}

void QorSimpleScriptEditor::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleScriptEditor::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

// The text being edited is never replaced by a notification; it is read
// again only when the editor binds.
void QorSimpleScriptEditor::value_changed(QString) {}

// The flag value itself is not used; the permission is asked for again, together with the
// read-only setting and the node type.
void QorSimpleScriptEditor::flags_changed(uint) { updateEnabledFromController(); }

void QorSimpleScriptEditor::updateValueFromControllerValue()
{
    setPlainText(consumer()->getNodeValue());
    // From here on the modified flag means "typed since loading", which is what focusOutEvent()
    // and process_connectionStateChanged() rely on.
    document()->setModified(false);
}

void QorSimpleScriptEditor::showNeutral()
{
    clear();
    // The emptied text must not count as an edit, or the next focus loss would write an empty
    // script to the node.
    document()->setModified(false);
}

void QorSimpleScriptEditor::updateEnabledFromController()
{
    // Starts at 0, so a ModifyAllowed() call that leaves it untouched keeps the editor disabled.
    int allowed = 0;
    ModifyAllowed(consumer()->getControllerHandle(), consumer()->getNodeObjectHandle(), &allowed);
    setEnabled(allowed != 0 && !consumer()->get_read_only() && isValidNodeType());
}

bool QorSimpleScriptEditor::isValidNodeType() const
{
    const HController hc = consumer()->getControllerHandle();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    // The handles are tested first, so GetNodeType() is not called with -1.
    return hc != -1 && hno != -1 && g_validNodeTypes.contains(GetNodeType(hc, hno));
}

void QorSimpleScriptEditor::onEditingFinished()
{
    // There is no test of the modified flag here: the Save action writes even an unchanged text,
    // while the automatic callers test the flag themselves.
    consumer()->acceptLocalValue(toPlainText());
    document()->setModified(false);
}

// Only a text changed since it was loaded or written goes back on focus
// loss: a click through the editor must not overwrite a newer script.
void QorSimpleScriptEditor::focusOutEvent(QFocusEvent*)
{
    if (document()->isModified())
        onEditingFinished();
}

// Gutter --------------------------------------------------------------------

int QorSimpleScriptEditor::lineNumberAreaWidth() const
{
    int digits = 1;
    // Each division by ten adds a digit: 1234 lines pass through 123 and 12 to 1 and give four.
    // With a digit 7 px wide the result is 4 * 7 + 3 = 31 px; 99 lines still get three digits and
    // 24 px.
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    return fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(3, digits) + 3;
}

void QorSimpleScriptEditor::updateLineNumberAreaWidth(int) { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); }

void QorSimpleScriptEditor::updateLineNumberArea(const QRect& rect, int dy)
{
    // A vertical scroll moves the gutter's pixels along with the text; otherwise only the strip
    // beside the changed text is repainted.
    if (dy != 0)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    // An update of the whole viewport can follow a change that alters the digit width, so the
    // margin is worked out again.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void QorSimpleScriptEditor::resizeEvent(QResizeEvent* e)
{
    QPlainTextEdit::resizeEvent(e);
    const QRect contents = contentsRect();
    // The viewport margin only keeps the space free. The gutter is not part of the scrolled area,
    // so it has to be placed into that space whenever the size changes.
    m_lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
}

void QorSimpleScriptEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(QColor(Qt::lightGray).lighter(120));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        // A full-width selection colours the whole line only when its cursor has no selection. The
        // cursor is a copy, so the user's own selection stays.
        selection.cursor.clearSelection();
        selections << selection;
    }
    // In a read-only editor the list is empty, which also removes a highlight set earlier.
    setExtraSelections(selections);
}

// QWidget::setFont() is not virtual, so this version runs only when called through the editor's
// own type. A call through a QWidget pointer leaves the gutter font as it was.
void QorSimpleScriptEditor::setFont(const QFont& font)
{
    QPlainTextEdit::setFont(font);
    m_lineNumberArea->setFont(font);
    // Comes last because the width is measured with the new font.
    updateLineNumberAreaWidth(0);
}

// Completion ----------------------------------------------------------------

void QorSimpleScriptEditor::prepareSyntaxHighlighter()
{
    m_highlighter = new CScriptHighlighter(document(), getKeyWords(), getFunctionNames());
}

void QorSimpleScriptEditor::prepareCompleter()
{
    m_completer->setWidget(this);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    // This promises the completer a model sorted without regard to case, which lets it search
    // faster. populateCompletionModel() has to keep that order, or matches would be missed.
    m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setWrapAround(true);
}

// QCompleter deletes a replaced model that is its own child. Setting a different model later would
// therefore leave m_completionModel dangling.
void QorSimpleScriptEditor::setDefaultCompletion() { m_completer->setModel(m_completionModel); }

// Completion asks for this list each time, so an override takes effect there at once. The
// highlighter reads it only once, when it is created.
const QStringList& QorSimpleScriptEditor::getKeyWords() const { return g_keyWords; }
const QStringList& QorSimpleScriptEditor::getFunctionNames() const { return g_functionNames; }

void QorSimpleScriptEditor::performCompletion()
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    // The word must end in a letter: "val" is completed, "val2" or a bracket is not.
    if (!word.isEmpty() && word.at(word.length() - 1).isLetter())
        performCompletion(word);
}

void QorSimpleScriptEditor::performCompletion(const QString& completionPrefix)
{
    // The model is refilled first, because the prefix and the match count below are evaluated
    // against it.
    populateCompletionModel(completionPrefix);
    if (completionPrefix != m_completer->completionPrefix()) {
        m_completer->setCompletionPrefix(completionPrefix);
        m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    }
    // A single match is inserted at once, without a popup to confirm.
    if (m_completer->completionCount() == 1) {
        insertCompletion(m_completer->currentCompletion());
        return;
    }
    QRect rect = cursorRect();
    // complete() takes the popup's width from this rectangle, so room for the longest entry and
    // the scroll bar is added to the position of the text cursor.
    rect.setWidth(m_completer->popup()->sizeHintForColumn(0)
                  + m_completer->popup()->verticalScrollBar()->sizeHint().width());
    m_completer->complete(rect);
}

void QorSimpleScriptEditor::populateCompletionModel(const QString& typed)
{
    m_completionModel->clear();
    QStringList candidates = getKeyWords() + getFunctionNames();
    // The word already typed is not offered as its own completion. Otherwise it would count as a
    // match and keep a single longer word from being inserted directly. The comparison is exact,
    // so a word typed in other case still gets its proper spelling offered.
    candidates.removeAll(typed);
    // A word may be both a keyword and a function name.
    candidates.removeDuplicates();
    std::sort(candidates.begin(), candidates.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& candidate : candidates)
        m_completionModel->appendRow(new QStandardItem(candidate));
}

void QorSimpleScriptEditor::insertCompletion(const QString& completion)
{
    QTextCursor cursor = textCursor();
    // The whole word is replaced, not just extended, so the letters typed take on the case of the
    // list entry.
    cursor.select(QTextCursor::WordUnderCursor);
    cursor.insertText(completion);
    setTextCursor(cursor);
    // Tells keyPressEvent() that the next key is the first one after a completion.
    m_completed = true;
}

bool QorSimpleScriptEditor::handledCompletedAndSelected(QKeyEvent* event)
{
    // Cleared up front, so the special handling applies to one key press only.
    m_completed = false;
    QTextCursor cursor = textCursor();
    switch (event->key()) {
    case Qt::Key_Escape:
        cursor.removeSelectedText();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cursor.clearSelection();
        break;
    default:
        return false;
    }
    setTextCursor(cursor);
    event->accept();
    return true;
}

void QorSimpleScriptEditor::keyPressEvent(QKeyEvent* e)
{
    if (!(m_completed && handledCompletedAndSelected(e)) && m_completer->popup()->isVisible()) {
        switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Left to the popup.
            e->ignore();
            return;
        default:
            // The list was built for the word as it stood and is not refilled while typing, so any
            // other key closes it. Ctrl+Space opens a new one.
            m_completer->popup()->hide();
            break;
        }
    }
    m_completed = false;
    QPlainTextEdit::keyPressEvent(e);
}

// Variables, tool tips and paths --------------------------------------------

QString QorSimpleScriptEditor::getVarnameForPos(QPoint pos)
{
    const QTextCursor cursor = cursorForPosition(pos);
    const QString line = cursor.block().text();
    int left = -1;
    int right = -1;
    // The cursor sits between two characters; subtracting 1 gives the index of the one to its
    // left. pos has to be in viewport coordinates, as cursorForPosition() expects.
    if (!variableBounds(line, cursor.positionInBlock() - 1, left, right))
        return QString();
    return line.mid(left + 1, right - left - 1);
}

HNodeObject QorSimpleScriptEditor::findVariable(const QString& name) const
{
    const HController hc = consumer()->getControllerHandle();
    HNodeObject hno = GetNodeFromCache(hc, name.toLocal8Bit().constData());
    // The full name wins over the short form: "x" is first looked up as "x" and only then as
    // "usr.var.x".
    if (hno == -1)
        hno = GetNodeFromCache(hc, (QStringLiteral("usr.var.") + name).toLocal8Bit().constData());
    return hno;
}

bool QorSimpleScriptEditor::isPosOverVariable(const QPoint& pos)
{
    const QString name = getVarnameForPos(pos);
    if (name.isEmpty())
        return false;
    // Text between two variables, such as the "+" in "$a$+$b$", also lies between dollar signs, so
    // the name must exist as a node. Relative names are accepted without a lookup, since they have
    // to be made absolute first.
    return findVariable(name) != -1 || isRelativeVariable(name);
}

bool QorSimpleScriptEditor::isRelativeVariable(const QString& name) const { return name.startsWith(QLatin1Char('<')); }

QString QorSimpleScriptEditor::getToolTipForVariable(QString varname)
{
    const HNodeObject hno = findVariable(varname);
    const QString name = varname.toHtmlEscaped();
    if (hno == -1)
        return QStringLiteral("<b>%1</b> or <b>usr.var.%1</b> do not exist.").arg(name);
    // The structure belongs to this method until DestroyNodeInfo(); every string is copied out of
    // it before that.
    TLV_NODEINFO* info = GetNodeInfo(consumer()->getControllerHandle(), hno);
    if (!info)
        return QString();
    QString value = QString::fromUtf8(info->value);
    // Cut before escaping, so the cut cannot fall inside an entity such as "&lt;". A text of 25
    // characters shows the first 20 and three dots; one of exactly 20 is shown in full.
    if ((info->type == kTypeString || info->type == kTypeText) && value.length() > kShownStringLength)
        value = value.left(kShownStringLength) + QStringLiteral("...");
    // Controller texts are escaped so that they can never become markup.
    QString html = QStringLiteral("<table><tr><td>Variablename</td><td><b>")
        + QString::fromUtf8(info->fullName).toHtmlEscaped() + QStringLiteral("</b></td><tr><td>Value</td><td><b>")
        + value.toHtmlEscaped() + QStringLiteral("</b></td><tr><td>Type</td><td><b>")
        + QString::fromUtf8(info->typeText).mid(4).toHtmlEscaped();
    if (info->type == kTypeSelect) {
        // Split before escaping for the same reason: each entry is escaped on its own and the line
        // breaks added afterwards remain markup.
        QStringList entries = QString::fromUtf8(info->selectEntries).split(QLatin1Char('\r'));
        for (QString& entry : entries)
            entry = entry.toHtmlEscaped();
        html += QStringLiteral("</b></td><tr><td>Possible values</td><td><b>") + entries.join(QStringLiteral("<br/>"));
    } else if (info->type >= 1 && info->type <= 4) {
        // The C locale gives a decimal point whatever the language of the system.
        const QLocale c = QLocale::c();
        html += QStringLiteral("</b></td><tr><td>Unit</td><td><b>") + QString::fromUtf8(info->unit).toHtmlEscaped()
            + QStringLiteral("</b></td><tr><td>Minimum</td><td><b>") + TLV_Common::CMathUtil::doubleToString(info->min, 6, c)
            + QStringLiteral("</b></td><tr><td>Maximum</td><td><b>") + TLV_Common::CMathUtil::doubleToString(info->max, 6, c);
    }
    html += QStringLiteral("</b></td</tr></table>");
    DestroyNodeInfo(info);
    return html;
}

bool QorSimpleScriptEditor::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QPlainTextEdit::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    QPoint pos = help->pos();
    // The tool tip position is relative to the editor, while the text starts to the right of the
    // gutter. contextMenuEvent() needs no such shift, because a scroll area delivers its position
    // relative to the viewport.
    pos.rx() -= lineNumberAreaWidth();
    QString name = getVarnameForPos(pos);
    if (name.isEmpty()) {
        QToolTip::hideText();
    } else {
        // The controller knows only absolute names, so a relative one is resolved against the
        // script's own node before the lookup.
        if (isRelativeVariable(name))
            name = makeAbsolute(name, consumer()->getNodeFullName());
        const QString text = getToolTipForVariable(name);
        if (!text.isEmpty())
            QToolTip::showText(help->globalPos(), text);
    }
    e->accept();
    return true;
}

QString QorSimpleScriptEditor::cutToLastJobNode(const QString& name)
{
    // For "usr.job.A..Script" this gives "usr.job.A".
    const int separator = name.lastIndexOf(QStringLiteral(".."));
    return separator < 0 ? name : name.left(separator);
}

QString QorSimpleScriptEditor::absoluteFromBase(const QString& name, QString base) const
{
    const int levels = leadingLessThanCount(name);
    // Each "<" takes one level off the base; the rest of the name, with its leading dot, is
    // appended. "<<.X.v" with base "usr.job.A.B.C" becomes "usr.job.A" and then "usr.job.A.X.v". A
    // base with no dot left stays as it is.
    for (int i = 0; i < levels; ++i) {
        const int dot = base.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            base.truncate(dot);
    }
    return base + name.mid(levels);
}

QString QorSimpleScriptEditor::makeAbsolute(const QString& name, const QString& nodeFullName)
{
    if (name.isEmpty() || nodeFullName.isEmpty() || !isRelativeVariable(name))
        return name;
    return absoluteFromBase(name, cutToLastJobNode(nodeFullName));
}

QString QorSimpleScriptEditor::makeRelative(const QString& name, const QString& nodeFullName)
{
    if (name.isEmpty() || nodeFullName.isEmpty())
        return name;
    const QStringList nameLevels = name.split(QLatin1Char('.'));
    const QStringList baseLevels = cutToLastJobNode(nodeFullName).split(QLatin1Char('.'));
    const int common = qMin(nameLevels.size(), baseLevels.size());
    int level = 0;
    while (level < common && nameLevels.at(level) == baseLevels.at(level))
        ++level;
    // Nothing in common, or one path lies wholly inside the other.
    if (level == 0 || level == common)
        return name;
    // One "<" is written for each base level below the shared part. "usr.job.A.X.v" against
    // "usr.job.A.B.C" shares three of five levels and gives "<<.X.v", which makeAbsolute() turns
    // back. A ".." in the name survives, because split() keeps the empty part between the dots and
    // join() restores it.
    return QString(baseLevels.size() - level, QLatin1Char('<')) + QLatin1Char('.')
        + nameLevels.mid(level).join(QLatin1Char('.'));
}

QString QorSimpleScriptEditor::fromRelative(QString varname)
{
    if (!isRelativeVariable(varname))
        return varname;
    const QString fullName = consumer()->getNodeFullName();
    // Removes the node name and the two dots before it: "usr.job.A..Script" has 17 characters,
    // less 6 + 2 leaves the 9 of "usr.job.A".
    const QString base = fullName.left(fullName.length() - (consumer()->getNodeName().length() + 2));
    return absoluteFromBase(varname, base);
}

void QorSimpleScriptEditor::selectCurrentVariable(QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    const QString line = block.text();
    const int c = cursor.positionInBlock() - 1;
    // Without a dollar sign to the left this is -1, so the selection starts at the beginning of
    // the line; without one to the right it runs to the end.
    const int left = c < 0 ? -1 : line.lastIndexOf(QLatin1Char('$'), c);
    int right = line.indexOf(QLatin1Char('$'), qMax(0, c));
    if (right < 0)
        right = line.length();
    // The dollar signs stay outside the selection, so replacing it changes the name and keeps the
    // variable marked as one.
    cursor.setPosition(block.position() + left + 1);
    cursor.setPosition(block.position() + right, QTextCursor::KeepAnchor);
}

void QorSimpleScriptEditor::contextMenuEvent(QContextMenuEvent* e)
{
    if (!isPosOverVariable(e->pos()))
        return;
    const QString name = getVarnameForPos(e->pos());
    const bool relative = isRelativeVariable(name);
    m_toAbsoluteAction->setEnabled(relative);
    m_toRelativeAction->setEnabled(!relative && name.startsWith(QLatin1String("usr.job.")));
    // popup() returns at once and the actions fire later, so the position is kept for their slots,
    // which look up the name again.
    m_contextPosition = e->pos();
    auto* menu = new QMenu(this);
    // The menu deletes itself on closing. The actions belong to the editor and are used again for
    // the next menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_copyVariableAction);
    menu->addSeparator();
    menu->addAction(m_toAbsoluteAction);
    menu->addAction(m_toRelativeAction);
    menu->popup(e->globalPos());
}

void QorSimpleScriptEditor::onCopyVariableName()
{
    if (isPosOverVariable(m_contextPosition))
        QApplication::clipboard()->setText(getVarnameForPos(m_contextPosition));
}

void QorSimpleScriptEditor::onToAbsoluteTriggered()
{
    if (!isPosOverVariable(m_contextPosition))
        return;
    const QString name = getVarnameForPos(m_contextPosition);
    if (!isRelativeVariable(name))
        return;
    // This cursor is separate from the visible one; the mouse position decides which variable is
    // replaced, not where the user was typing.
    QTextCursor cursor = cursorForPosition(m_contextPosition);
    selectCurrentVariable(cursor);
    cursor.insertText(makeAbsolute(name, consumer()->getNodeFullName()));
}

void QorSimpleScriptEditor::onToRelativeTriggered()
{
    if (!isPosOverVariable(m_contextPosition))
        return;
    const QString name = getVarnameForPos(m_contextPosition);
    // A name that is already relative is left alone; makeRelative() would compare its "<" parts
    // with real node levels.
    if (isRelativeVariable(name))
        return;
    QTextCursor cursor = cursorForPosition(m_contextPosition);
    selectCurrentVariable(cursor);
    cursor.insertText(makeRelative(name, consumer()->getNodeFullName()));
}

void QorSimpleScriptEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    const QByteArray name = text.toLocal8Bit();
    // Pasted or dropped text that is exactly the name of a node becomes a variable. Only the name
    // as given is tried, without the "usr.var." fallback of findVariable().
    if (GetNodeFromCache(consumer()->getControllerHandle(), name.constData()) != -1)
        insertPlainText(QLatin1Char('$') + text + QLatin1Char('$'));
    else
        insertPlainText(text);
}

// Find and zoom -------------------------------------------------------------

void QorSimpleScriptEditor::performFind()
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, tr("Search"), tr("Text to find:"), QLineEdit::Normal, m_searchText, &ok);
    // Cancelling keeps the previous search text for F3; the dialog offers that text again next
    // time.
    if (!ok)
        return;
    m_searchText = text;
    find(m_searchText);
}

// The search starts at the text cursor and does not wrap around at the end of the document.
void QorSimpleScriptEditor::performFindNext() { find(m_searchText); }
void QorSimpleScriptEditor::performFindPrevious() { find(m_searchText, QTextDocument::FindBackward); }

void QorSimpleScriptEditor::performZoomIn()
{
    zoomIn(1);
    m_lineNumberArea->zoomIn(1);
    // The margin depends on the font size, so it follows after both zooms.
    updateLineNumberAreaWidth(0);
}

void QorSimpleScriptEditor::performZoomOut()
{
    zoomOut(1);
    m_lineNumberArea->zoomOut(1);
    updateLineNumberAreaWidth(0);
}

void QorSimpleScriptEditor::wheelEvent(QWheelEvent* e)
{
    if (e->modifiers() != Qt::ControlModifier) {
        QPlainTextEdit::wheelEvent(e);
        return;
    }
    // Only the sign of the result counts: a usual notch of 120 gives 15 and still zooms by one
    // step, while a tiny movement of 3 rounds to 0 and does nothing.
    const int steps = qRound(e->angleDelta().y() / 8.0);
    if (steps > 0)
        performZoomIn();
    else if (steps < 0)
        performZoomOut();
    e->accept();
}

// Editing actions -----------------------------------------------------------

void QorSimpleScriptEditor::process_focusChanged(QWidget* old, QWidget* now)
{
    // The application reports focus changes of all widgets; those that do not involve this editor
    // leave the actions as they are.
    if (now == this && old != this)
        enableActions();
    else if (old == this && now != this)
        disableActions();
}

void QorSimpleScriptEditor::enableActions()
{
    QorWidgets::runGuarded(this, "QorSimpleScriptEditor::enableActions()", [this]() {
        // qAsConst() keeps the loop from detaching, and so copying, the shared list.
        for (QAction* action : qAsConst(m_editingActions))
            action->setEnabled(true);
    });
}

void QorSimpleScriptEditor::disableActions()
{
    QorWidgets::runGuarded(this, "QorSimpleScriptEditor::disableActions()", [this]() {
        for (QAction* action : qAsConst(m_editingActions))
            action->setEnabled(false);
    });
}

// Node list -----------------------------------------------------------------

QStringList QorSimpleScriptEditor::getVariableNames() const
{
    QStringList names;
    const HController hc = consumer()->getControllerHandle();
    // A root the controller does not have yields -1, which GetAllSubnodesFor() ignores.
    for (const char* top : {"dev", "drv", "sys", "usr", "stat", "dbg"})
        GetAllSubnodesFor(names, hc, GetNodeFromCache(hc, top));
    return names;
}

void QorSimpleScriptEditor::GetAllSubnodesFor(QStringList& list, HController hc, HNodeObject hno)
{
    if (hno == -1)
        return;
    // A node comes before its children in the list. If its name cannot be read, only the name is
    // left out and the children are still visited.
    if (TLV_NODEINFO* info = GetNodeInfoExt(hc, hno, TLV_NODEINFO_FULLNAME)) {
        list << QString::fromUtf8(info->fullName);
        DestroyNodeInfo(info);
    }
    int count = GetSubnodesCount(hc, hno);
    if (count <= 0)
        return;
    // Filled with -1, so an entry the controller leaves unset ends at the first check of the
    // recursion.
    std::vector<int> children(size_t(count), -1);
    if (GetSubnodesHNOArray(hc, hno, children.data(), &count) != 0)
        return;
    // GetSubnodesHNOArray() may change count, so the loop is also bounded by the size of the
    // array.
    for (int i = 0; i < count && i < int(children.size()); ++i)
        GetAllSubnodesFor(list, hc, children[size_t(i)]);
}
