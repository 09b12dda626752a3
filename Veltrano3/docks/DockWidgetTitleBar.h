#pragma once

#include <QDockWidget>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QStyle>

class CDockWidgetTitleButton;
class QHBoxLayout;
class QLabel;

// The own title bar of a view dock: icon, caption, custom buttons (the lock
// button among them), float and close buttons. The caption follows the
// dock's getCaption at every paint.
class CDockWidgetTitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit CDockWidgetTitleBar(QDockWidget* parent);
    ~CDockWidgetTitleBar() override;

    // A new, disabled and hidden button left of the earlier custom buttons;
    // null when the parent is no view dock.
    CDockWidgetTitleButton* addCustomButton();
    QLabel* getIconLabel() const { return m_IconLabel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void requestToolTipAtPosition(QPoint localPosition, QPoint globalPosition);

public slots:
    void on_featuresChanged(QDockWidget::DockWidgetFeatures features);
    void floatButtonClicked();
    void closeButtonClicked();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CDockWidgetTitleButton* createTitleButton(const QString& objectName, const QString& toolTip,
                                              QStyle::StandardPixmap icon, bool available);

    QHBoxLayout* m_Layout = nullptr;
    QLabel* m_IconLabel = nullptr;
    QLabel* m_TitleLabel = nullptr;
    QList<CDockWidgetTitleButton*> m_CustomButtons;
    CDockWidgetTitleButton* m_FloatButton = nullptr;
    CDockWidgetTitleButton* m_CloseButton = nullptr;
};
