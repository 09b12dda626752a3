#include "Veltrano3/dialogs/IpParameterDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

IpParameterDialog::IpParameterDialog(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const int defaults[] = {192, 168, 1, 42};
    QSpinBox** parts[] = {&spn_IpPart1, &spn_IpPart2, &spn_IpPart3, &spn_IpPart4};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QStringLiteral("spn_IpPart%1").arg(i + 1));
        box->setRange(0, 255);
        box->setValue(defaults[i]);
        row->addWidget(box);
        *parts[i] = box;
    }
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
