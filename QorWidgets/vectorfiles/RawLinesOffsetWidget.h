#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CRawLinesOffsetWidgetClass;
}

// Asks for an x, y and z offset in mm. m_canceled stays true unless "Ok"
// closed the dialog; the caller reads the spin boxes only then.
class CRawLinesOffsetWidget : public QDialog
{
    Q_OBJECT

public:
    explicit CRawLinesOffsetWidget(QWidget* parent = nullptr);
    ~CRawLinesOffsetWidget() override;

    // The entered offsets in mm.
    double xOffset() const;
    double yOffset() const;
    double zOffset() const;

    bool m_canceled = true;

private:
    std::unique_ptr<Ui::CRawLinesOffsetWidgetClass> ui;
};
