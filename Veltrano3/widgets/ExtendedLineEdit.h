#pragma once

#include <QLineEdit>

#include <memory>

class QPropertyAnimation;
class QPushButton;
class QResizeEvent;
class QState;
class QStateMachine;

// A line edit with a clear button that slides in when the first character is
// typed and slides out when the text becomes empty again.
class CExtendedLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool animated READ animated WRITE setAnimated)
    Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)

public:
    explicit CExtendedLineEdit(QWidget* parent = nullptr);
    ~CExtendedLineEdit() override;

    bool animated() const;
    // Without animation the button jumps (both animations take 0 ms).
    void setAnimated(bool animated);
    int animationDuration() const;
    void setAnimationDuration(int milliseconds);

signals:
    // The text went from empty to not empty or back, as the button shows it.
    void textEmptyToggled();

public slots:
    void onTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLayout();
    bool isInShownState() const;
    bool isInHiddenState() const;
    void applyDurations();

    bool m_animated = true;
    int m_animationDuration = 500;
    bool m_machineStarted = false;
    QPushButton* m_clearButton;
    QStateMachine* m_stateMachine;
    QState* m_shownState;
    QState* m_hiddenState;
    std::unique_ptr<QPropertyAnimation> m_hideAnimation;
    std::unique_ptr<QPropertyAnimation> m_showAnimation;
};
