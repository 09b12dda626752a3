/*
 * Answers a modal dialog or popup from inside the nested event loop that blocks the code under
 * test. A repeating timer calls poll(), which hands the widget it finds to the stored answer
 * function and ends in either the answered or the failed state. The static functions build such
 * answers for common Qt widgets; they return false for a widget of the wrong kind, and poll() then
 * closes it.
 */
#include "TestSupport/ModalAnswer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace TestSupport {

namespace {

const int PollIntervalMs = 10;

} // namespace

ModalAnswer::ModalAnswer(std::function<bool(QWidget*)> answer, int timeoutMs)
    : m_Answer(std::move(answer)), m_Deadline(timeoutMs)
{
    m_Timer.setInterval(PollIntervalMs);
    QObject::connect(&m_Timer, &QTimer::timeout, this, [this] { poll(); });
    m_Timer.start();
}

ModalAnswer::~ModalAnswer()
{
    m_Timer.stop();
    // A failed poll() has already reported, so one problem isn't counted twice.
    if (!m_Answered && !m_Failed)
        ADD_FAILURE() << "no modal dialog or popup was answered";
}

void ModalAnswer::poll()
{
    // A popup goes first: a menu opened over a modal dialog is what takes input.
    QWidget* widget = QApplication::activePopupWidget();
    if (!widget)
        widget = QApplication::activeModalWidget();
    if (!widget) {
        // A deadline, not a count of polls: a loaded machine merges timer events.
        if (!m_Deadline.hasExpired())
            return;
        m_Timer.stop();
        m_Failed = true;
        ADD_FAILURE() << "no modal dialog or popup appeared in time";
        return;
    }
    // Stopped before answering, because the answer may run an event loop in which another tick
    // would answer again.
    m_Timer.stop();
    if (m_Answer(widget)) {
        m_Answered = true;
        return;
    }
    m_Failed = true;
    ADD_FAILURE() << "cannot answer the " << widget->metaObject()->className() << " that appeared";
    // Closing it lets the code under test go on instead of hanging.
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
    else
        widget->close();
}

std::function<bool(QWidget*)> ModalAnswer::messageBoxButton(QMessageBox::StandardButton button)
{
    return [button](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // Null for another kind of widget and also for a message box without this button.
        QAbstractButton* target = box ? box->button(button) : nullptr;
        if (!target)
            return false;
        target->click();
        return true;
    };
}

std::function<bool(QWidget*)> ModalAnswer::inputDialogText(const QString& text)
{
    return [text](QWidget* widget) {
        auto* dialog = qobject_cast<QInputDialog*>(widget);
        if (!dialog)
            return false;
        dialog->setTextValue(text);
        dialog->accept();
        return true;
    };
}

std::function<bool(QWidget*)> ModalAnswer::fileDialogPath(const QString& path)
{
    return [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        // Qt's dialog ignores a chosen file while its name field has the focus
        // (it takes the field for the operator's typing) and would stay open.
        if (QWidget* focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog; the virtual call still runs
        // the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the file dialog did not take " << path.toStdString();
            dialog->reject();
        }
        // True even after the rejection: the failure is recorded and the dialog closed, so poll()
        // need not do either again.
        return true;
    };
}

std::function<bool(QWidget*)> ModalAnswer::menuEntry(const QString& text)
{
    return [text](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            // The text must match exactly, including any & mnemonic marker; entries inside
            // submenus are not searched.
            if (action->text() == text && action->isEnabled()) {
                // Chosen as a user would, so that QMenu::exec returns it.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return true;
            }
        }
        return false;
    };
}

} // namespace TestSupport
