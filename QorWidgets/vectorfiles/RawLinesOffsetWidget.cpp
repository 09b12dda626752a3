/*
 * Modal dialog that collects three offset values from its spin boxes. Both buttons close it and
 * first set m_canceled, so the caller can tell them apart after closing.
 */
#include "QorWidgets/vectorfiles/RawLinesOffsetWidget.h"

#include "ui_RawLinesOffsetWidget.h"

CRawLinesOffsetWidget::CRawLinesOffsetWidget(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::CRawLinesOffsetWidgetClass>())
{
    ui->setupUi(this);
    setModal(true);
    setWindowTitle(tr("Add offset"));
    // The flag is set before either button closes the dialog.
    connect(ui->btn_Ok, &QPushButton::clicked, this, [this]() { m_canceled = false; });
    connect(ui->btn_cancel, &QPushButton::clicked, this, [this]() { m_canceled = true; });
    // Qt runs the slots of one signal in the order they were connected, so these stay below the
    // lambdas that set the flag.
    connect(ui->btn_Ok, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &QDialog::close);
}

CRawLinesOffsetWidget::~CRawLinesOffsetWidget() = default;

double CRawLinesOffsetWidget::xOffset() const { return ui->sp_xOffset->value(); }
double CRawLinesOffsetWidget::yOffset() const { return ui->sp_yOffset->value(); }
double CRawLinesOffsetWidget::zOffset() const { return ui->sp_zOffset->value(); }
