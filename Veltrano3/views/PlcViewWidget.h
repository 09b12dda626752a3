#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QFormLayout;
class QFrame;
class QGridLayout;
class QLabel;

namespace TLV_CAL {
class CAbstractSystemController;
}

// The PLC state lamps of one controller: the devices' bits on the left, the
// job's on the right; collapsed, one summarising lamp per column.
class CPlcViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CPlcViewWidget(QWidget* parent = nullptr);

    void setController(TLV_CAL::CAbstractSystemController* controller);
    TLV_CAL::CAbstractSystemController* getController() const { return m_controller; }
    bool isCollapsed() const { return m_collapsed; }

    QSize minimumSizeHint() const override;

    // Registers the lamp, logo and arrow images of the job-control views.
    static void initialiseResources();

public slots:
    void onPlcChanged(TLV_CAL::CAbstractSystemController* sender);
    void updateGUI();
    void setCollapsedView();
    void setUncollapsedView();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row
    {
        QLabel* led = nullptr;
        QLabel* text = nullptr;
    };
    struct Form
    {
        QGridLayout* gridLayout_3 = nullptr;
        QFrame* frm_leftColumn = nullptr;
        QFrame* frm_rightColumn = nullptr;
        QFormLayout* formLayout = nullptr;
        QFormLayout* formLayout_2 = nullptr;
        // Rows 0 to 3 of each column.
        Row devices[4];
        Row job[4];
    };

    void setupUi();
    void retranslateTexts();
    int columnWidth(const Row (&rows)[4], QFormLayout* layout) const;

    Form m_ui;
    QPointer<TLV_CAL::CAbstractSystemController> m_controller;
    QPixmap m_ledGrey;
    QPixmap m_ledGreen;
    QPixmap m_ledYellow;
    QPixmap m_ledRed;
    bool m_collapsed = false;
};
