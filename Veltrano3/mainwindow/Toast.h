#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPropertyAnimation;
class QStateMachine;

// The program's one short notice: a frameless pop-up near the bottom of the
// main window that fades in, stays a few seconds and fades out without
// taking the focus. A new notice replaces the one on screen.
class CToast : public QWidget
{
    Q_OBJECT
public:
    explicit CToast(QWidget* parent = nullptr);
    ~CToast() override;

    // Nothing while the preference "ShowToasts" is off.
    static void showToast(QString message);
    static void showErrorToast(QString message);
    // The shared toast, null before the first notice.
    static CToast* sharedToast();

    QString message() const;

signals:
    void messageChanged(QString message);

public slots:
    void showMessage(QString message);
    void setCorrectPosition();
    void clearMessage();
    void setDuration(unsigned int milliseconds);
    void setAnimationDuration(unsigned int milliseconds);
    void startStateEntered();
    void showedEntered();
    void hideEntered();
    void invisibleEntered();

private:
    static void showShared(const QString& message, const QColor& text, const QColor& background);
    void start();

    QHBoxLayout* m_layout = nullptr;
    QLabel* m_message = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    QStateMachine* m_stateMachine = nullptr;
    QString m_styleSheetPattern;
    QColor m_textColor;
    QColor m_backgroundColor;
    QTimer m_hideTimer;
    unsigned int m_duration = 5000;
    unsigned int m_animationDuration = 250;
};
