/*
 * Joins a plain-text editor to one controller node by way of a binding member, so the class itself
 * keeps only editing state such as the search text, the last menu position and the completion
 * flag. Controller events enter through the public slots, and the protected virtual methods let a
 * subclass change word lists, accepted node types or gutter width. Actions and completer are held
 * as raw pointers to Qt children of the editor.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QList>
#include <QPlainTextEdit>
#include <QPoint>
#include <QStringList>

class CLineNumberArea;
class CScriptHighlighter;
class QAction;
class QCompleter;
class QKeyEvent;
class QMimeData;
class QStandardItemModel;
class QTextCursor;

// Edits a script held in a STRING or TEXT node: line numbers, highlighting,
// completion of the language's words, tool tips with the live values of the
// $node$ variables it names, absolute and job-relative variable paths, find
// and zoom. The whole text is written back as one undoable step.
class QORWIDGETS_EXPORT QorSimpleScriptEditor : public QPlainTextEdit, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)

    friend class CLineNumberArea;

public:
    explicit QorSimpleScriptEditor(QWidget* parent = nullptr);
    ~QorSimpleScriptEditor() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    // Editor and gutter together (the program's script-font preference).
    void setFont(const QFont& font);
    // Both switch the shortcut actions as a group and normally follow the focus through
    // process_focusChanged().
    void enableActions();
    void disableActions();
    // The part of a node name before its last "..", or the whole name.
    static QString cutToLastJobNode(const QString& name);
    // Names that do not start with "<" come back unchanged, as does any name when nodeFullName is
    // empty.
    QString makeAbsolute(const QString& name, const QString& nodeFullName);
    // Returns the name unchanged if no shorter relative form applies, so callers can insert the
    // result without a test.
    QString makeRelative(const QString& name, const QString& nodeFullName);

    static const QStringList g_keyWords;
    static const QStringList g_functionNames;
    static const QList<int> g_validNodeTypes;

signals:
    // Emitted after the editor binds or its node name changes; oldName is empty when the
    // controller connection is what changed.
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    // Writes the text to the node at once, whether or not it was modified.
    void onEditingFinished();
    void updateLineNumberAreaWidth(int newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect& rect, int dy);
    void performCompletion();
    void performCompletion(const QString& completionPrefix);
    void performFind();
    void performFindNext();
    void performFindPrevious();
    void performZoomIn();
    void performZoomOut();
    void insertFromMimeData(const QMimeData* source) override;
    void insertCompletion(const QString& completion);
    void onToRelativeTriggered();
    void onToAbsoluteTriggered();
    void onCopyVariableName();
    // Moves the cursor passed in, which the caller owns; the editor's visible cursor changes only
    // if it is set afterwards.
    void selectCurrentVariable(QTextCursor& cursor);
    // Returns HTML, or an empty string when the node exists but its data cannot be read.
    QString getToolTipForVariable(QString varname);
    QString getVarnameForPos(QPoint pos);
    // Resolves against the bound node, unlike makeAbsolute(), which is given the node name.
    QString fromRelative(QString varname);
    void process_focusChanged(QWidget* old, QWidget* now);

protected:
    virtual void updateValueFromControllerValue();
    virtual void updateEnabledFromController();
    virtual bool isValidNodeType() const;
    // Called only for the first key after a completion; returns true for Escape, Return and Enter.
    virtual bool handledCompletedAndSelected(QKeyEvent* event);
    // An override has to keep the entries sorted without regard to case, as prepareCompleter()
    // announces to the completer.
    virtual void populateCompletionModel(const QString& typed);
    virtual int lineNumberAreaWidth() const;
    // The constructor calls this and the next two methods. An override in a subclass does not run
    // at that point, so the subclass has to call it from its own constructor.
    virtual void prepareSyntaxHighlighter();
    virtual void prepareCompleter();
    virtual void setDefaultCompletion();
    virtual bool isPosOverVariable(const QPoint& pos);
    virtual bool isRelativeVariable(const QString& name) const;
    virtual const QStringList& getKeyWords() const;
    virtual const QStringList& getFunctionNames() const;
    virtual QStringList getVariableNames() const;

    bool event(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Appends to list and never clears it, so several trees can be collected in one call after
    // another.
    static void GetAllSubnodesFor(QStringList& list, HController hc, HNodeObject hno);
    HNodeObject findVariable(const QString& name) const;
    QString absoluteFromBase(const QString& name, QString base) const;
    void showNeutral();
    QAction* addEditingAction(const QString& text, const QKeySequence& shortcut, void (QorSimpleScriptEditor::*slot)());

    // Declared first, so it is built before the other members and destroyed after them. Its
    // callbacks refer to the editor.
    CSimpleWidgetBinding m_binding;
    CLineNumberArea* m_lineNumberArea = nullptr;
    // Owned by the text document it colours.
    CScriptHighlighter* m_highlighter = nullptr;
    QString m_searchText;
    QCompleter* m_completer = nullptr;
    QStandardItemModel* m_completionModel = nullptr;
    // True from an inserted completion until the next key press.
    bool m_completed = false;
    QAction* m_toAbsoluteAction = nullptr;
    QAction* m_toRelativeAction = nullptr;
    QAction* m_copyVariableAction = nullptr;
    // The shortcut actions that follow the focus; the three context menu actions are not among
    // them.
    QList<QAction*> m_editingActions;
    // In viewport coordinates, valid for the menu opened last.
    QPoint m_contextPosition;
    // Kept so that the destructor can cut the link to the application early.
    QMetaObject::Connection m_focusConnection;
};
