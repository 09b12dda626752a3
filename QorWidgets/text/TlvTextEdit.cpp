/*
 * Builds the context menu anew for each request from the flags that the embedding widget has set,
 * then acts on the user's choice. Clearing the text and showing it as a form are done here. The
 * lock and set-value entries only emit signals, so their effect depends on what is connected to
 * them.
 */
#include "QorWidgets/text/TlvTextEdit.h"

#include "QorWidgets/messages/WidgetsMessageHandler.h"
#include "QorWidgets/text/TextLog.h"

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QtDesigner/QFormBuilder>

#include <memory>

TlvTextEdit::TlvTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

QMenu* TlvTextEdit::createNodeActionMenu()
{
    QMenu* menu = createStandardContextMenu();
    QAction* clearAction = menu->addAction(tr("Clear content"), this, [this]() {
        // Log layout still pending has to be finished before the document is cleared.
        QorWidgets::finishLogLayout(this);
        clear();
    });
    clearAction->setShortcut(QKeySequence());
    clearAction->setEnabled(!toPlainText().isEmpty());
    if (m_launchUiOffered)
        menu->addAction(tr("Launch UI"), this, &TlvTextEdit::launch_ui)->setShortcut(QKeySequence());
    if (m_lockUpdateOffered) {
        QAction* lock = menu->addAction(tr("Lock update"), this, &TlvTextEdit::emit_lock_update);
        lock->setShortcut(QKeySequence());
        lock->setCheckable(true);
        // setChecked() emits toggled() but not triggered(), so showing the current state does not
        // emit lock_update(). A click does not change m_lockUpdate here; whoever receives the
        // signal has to.
        lock->setChecked(m_lockUpdate);
    }
    if (m_setNodeValueOffered)
        menu->addAction(tr("Set node value"), this, &TlvTextEdit::emit_editingFinished)->setShortcut(QKeySequence());
    return menu;
}

void TlvTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() returns only once the menu has closed, so the menu can be destroyed on leaving.
    const std::unique_ptr<QMenu> menu(createNodeActionMenu());
    menu->exec(event->globalPos());
}

void TlvTextEdit::launch_ui()
{
    QByteArray form = toPlainText().toUtf8();
    // The limit counts UTF-8 bytes, not characters; exactly 4194304 bytes still pass.
    if (form.size() > kMaxFormTextBytes) {
        CWidgetsMessageHandler::instance()->appendMessage(
            QWL_OperationAborted, this, QStringLiteral("TlvTextEdit::launch_ui()"), QStringLiteral("OPERATION"),
            QStringLiteral("Launch UI"), QStringLiteral("CAUSE"),
            QStringLiteral("form text of %1 bytes is larger than %2 bytes").arg(form.size()).arg(kMaxFormTextBytes));
        return;
    }
    // The buffer reads directly from form, which must stay alive and unchanged until load()
    // returns.
    QBuffer buffer(&form);
    if (!buffer.open(QIODevice::ReadOnly))
        return;
    QFormBuilder builder;
    QWidget* window = builder.load(&buffer, nullptr);
    if (!window)
        return;
    // A window of its own; it goes when the user closes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void TlvTextEdit::emit_editingFinished()
{
    emit editingFinished();
}

void TlvTextEdit::emit_lock_update()
{
    emit lock_update();
}
