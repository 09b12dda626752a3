#pragma once

#include "TestSupport/WaitBounds.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

namespace TestSupport {

// Answers the next modal dialog or popup menu that the code under test opens,
// from inside its event loop. Create it before the call that opens the
// dialog; it polls QApplication::activeModalWidget/activePopupWidget. When no
// dialog shows up within the time-out, or the dialog is not of the expected
// kind, the test fails instead of hanging (an unexpected dialog is closed).
// A test also fails when the answer object goes away unanswered.
class ModalAnswer : public QObject
{
public:
    // 'answer' gets the modal or popup widget and returns false when it cannot
    // answer it.
    explicit ModalAnswer(std::function<bool(QWidget*)> answer, int timeoutMs = WaitBoundMs);
    ~ModalAnswer() override;

    // Presses a button of the next message box.
    static std::function<bool(QWidget*)> messageBoxButton(QMessageBox::StandardButton button);
    // Enters a text into the next input dialog and accepts it.
    static std::function<bool(QWidget*)> inputDialogText(const QString& text);
    // Selects a file in the next (non-native) file dialog and accepts it.
    static std::function<bool(QWidget*)> fileDialogPath(const QString& path);
    // Triggers the entry of the next popup menu whose text is 'text'.
    static std::function<bool(QWidget*)> menuEntry(const QString& text);

    bool wasAnswered() const { return m_Answered; }
    // A dialog it could not answer appeared, or none appeared in time.
    bool hasFailed() const { return m_Failed; }

private:
    void poll();

    std::function<bool(QWidget*)> m_Answer;
    QTimer m_Timer;
    QDeadlineTimer m_Deadline;
    bool m_Answered = false;
    bool m_Failed = false;
};

} // namespace TestSupport
