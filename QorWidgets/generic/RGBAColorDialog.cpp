/*
 * Edits one colour through four rows of controls that all mirror m_color. A change in a percentage
 * box goes through its slot to channelChanged, which writes the channel and calls syncControls to
 * refresh the preview and the controls; an integer box only feeds the percentage box beside it.
 * Setting a control signals at once and re-enters this path, so the comparisons before the writes
 * help it settle. m_color follows the edits as they happen, so Cancel does not restore it and a
 * caller must check the dialog's result.
 */
#include "QorWidgets/generic/RGBAColorDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace {
// About 1.2e-7; it is compared with fractions of 0..1 in channelChanged but with percentages in
// syncControls.
const double g_Epsilon = double(std::numeric_limits<float>::epsilon());
} // namespace

CRGBAColorDialog::CRGBAColorDialog(QWidget* parent)
    : QDialog(parent)
    , m_color(Qt::black)
{
    static const char* const names[ChannelCount] = {"red", "green", "blue", "alpha"};
    static const char* const labels[ChannelCount] = {QT_TR_NOOP("Red"), QT_TR_NOOP("Green"), QT_TR_NOOP("Blue"),
                                                     QT_TR_NOOP("Alpha")};
    auto* grid = new QGridLayout(this);
    for (int channel = 0; channel < ChannelCount; ++channel) {
        auto* percent = new QDoubleSpinBox(this);
        percent->setObjectName(QStringLiteral("dsp_%1").arg(QLatin1String(names[channel])));
        percent->setRange(0.0, 100.0);
        percent->setDecimals(2);
        percent->setSuffix(QStringLiteral(" %"));
        auto* integer = new QSpinBox(this);
        integer->setObjectName(QStringLiteral("spb_%1").arg(QLatin1String(names[channel])));
        integer->setRange(0, 100);
        // The integer control edits the same channel through its spin box.
        connect(integer, QOverload<int>::of(&QSpinBox::valueChanged), percent, [percent](int value) {
            // syncControls writes the rounded percentage into the integer box, and that change
            // lands here too. At 33.40 the integer is 33, only 0.4 away, so the finer value stays;
            // choosing 40 is 6.6 away and replaces it.
            if (std::abs(percent->value() - value) >= 0.5)
                percent->setValue(value);
        });
        grid->addWidget(new QLabel(tr(labels[channel]), this), channel, 0);
        grid->addWidget(percent, channel, 1);
        grid->addWidget(integer, channel, 2);
        m_percent[channel] = percent;
        m_integer[channel] = integer;
    }
    m_preview = new QFrame(this);
    m_preview->setObjectName(QStringLiteral("frm_preview"));
    m_preview->setMinimumSize(48, 48);
    grid->addWidget(m_preview, 0, 3, ChannelCount, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, ChannelCount, 0, 1, 4);
    // Connected only once the controls and the preview exist, because a signal can lead to
    // syncControls, which touches them all.
    const auto percentChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(m_percent[Red], percentChanged, this, &CRGBAColorDialog::on_dsp_red_valueChanged);
    connect(m_percent[Green], percentChanged, this, &CRGBAColorDialog::on_dsp_green_valueChanged);
    connect(m_percent[Blue], percentChanged, this, &CRGBAColorDialog::on_dsp_blue_valueChanged);
    connect(m_percent[Alpha], percentChanged, this, &CRGBAColorDialog::on_dsp_alpha_valueChanged);
    syncControls();
}

CRGBAColorDialog::~CRGBAColorDialog() = default;

void CRGBAColorDialog::setColor(const QColor& color)
{
    m_color = color;
    syncControls();
}

double CRGBAColorDialog::channelOf(const QColor& color, int channel)
{
    switch (channel) {
    case Red:
        return color.redF();
    case Green:
        return color.greenF();
    case Blue:
        return color.blueF();
    default:
        return color.alphaF();
    }
}

void CRGBAColorDialog::setChannel(QColor& color, int channel, double value)
{
    switch (channel) {
    case Red:
        color.setRedF(value);
        break;
    case Green:
        color.setGreenF(value);
        break;
    case Blue:
        color.setBlueF(value);
        break;
    default:
        color.setAlphaF(value);
        break;
    }
}

void CRGBAColorDialog::on_dsp_red_valueChanged() { channelChanged(Red); }
void CRGBAColorDialog::on_dsp_green_valueChanged() { channelChanged(Green); }
void CRGBAColorDialog::on_dsp_blue_valueChanged() { channelChanged(Blue); }
void CRGBAColorDialog::on_dsp_alpha_valueChanged() { channelChanged(Alpha); }

void CRGBAColorDialog::channelChanged(int channel)
{
    // Values within the epsilon are the echo of syncControls: no loop.
    const double value = m_percent[channel]->value() / 100.0;
    if (std::abs(channelOf(m_color, channel) - value) <= g_Epsilon)
        return;
    // Typing 50.00 stores 0.5, which QColor keeps in 16 bits as 32768 / 65535, about 0.5000076.
    // syncControls then sets 50.00076, the box rounds it to its two decimals, finds 50.00
    // unchanged and sends no signal, which ends the round.
    setChannel(m_color, channel, value);
    syncControls();
}

void CRGBAColorDialog::syncControls()
{
    m_preview->setStyleSheet(QStringLiteral("    QFrame {       background-image: url(:/Resources/Icons/VectorEditor/Grid.png);"
                                            "       background-color: rgba(%1, %2, %3, %4);     }")
                                 .arg(m_color.red())
                                 .arg(m_color.green())
                                 .arg(m_color.blue())
                                 .arg(m_color.alpha()));
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // Read from m_color anew for each channel, since a setValue below can re-enter
        // channelChanged and write the colour before the loop goes on.
        const double percent = channelOf(m_color, channel) * 100.0;
        if (std::abs(m_percent[channel]->value() - percent) > g_Epsilon)
            m_percent[channel]->setValue(percent);
        const int rounded = int(std::lround(percent));
        if (m_integer[channel]->value() != rounded)
            m_integer[channel]->setValue(rounded);
    }
}
