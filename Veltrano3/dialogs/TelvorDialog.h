#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Base of the program's dialogs that remember their size, position and
// screen in the main INI file, in a group named after the dialog's class.
// Deletes itself when closed.
class CTelvorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CTelvorDialog(QWidget* parent = nullptr);
    ~CTelvorDialog() override;

    // Where a dialog of the size goes: the stored position on the stored
    // screen, centred on the primary screen when there is none or the screen
    // is gone, and pulled back so that 'margin' pixels from its top-left
    // corner stay on the screen. A screen's number is its index in 'screens'.
    static QPoint placement(const QSize& size, const QPoint& storedPosition, int storedScreen,
                            const QList<QRect>& screens, int primaryScreen, int margin);

    virtual void restoreDialogGeometry();
    virtual void saveDialogGeometry();
    virtual QString getSettingsGroup();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    int m_screenMargin = 40;
};
