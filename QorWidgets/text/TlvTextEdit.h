#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"

#include <QTextEdit>

class QMenu;

// The text edit of the library's text and log widgets. Its context menu adds
// "Clear content" and, when the embedding widget switches them on, "Launch UI"
// (shows the text as a designer form), "Lock update" and "Set node value".
class QORWIDGETS_EXPORT TlvTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TlvTextEdit(QWidget* parent = nullptr);

    // Set directly by the embedding widget.
    bool m_launchUiOffered = false;
    bool m_setNodeValueOffered = false;
    bool m_lockUpdateOffered = false;
    bool m_lockUpdate = false;

    // The context menu as it would be shown now; the caller owns it.
    QMenu* createNodeActionMenu();
    // Larger form texts are refused: parsing them would stall the GUI.
    static constexpr int kMaxFormTextBytes = 4 * 1024 * 1024;

signals:
    void editingFinished();
    void lock_update();

public slots:
    void launch_ui();
    void emit_editingFinished();
    void emit_lock_update();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
