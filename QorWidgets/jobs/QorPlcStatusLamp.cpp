/*
 * Shows an icon above a lamp, both drawn by style sheets on labels. The chosen status, laser or
 * device, selects the icon and the rule that turns the PLC state flags into a lamp colour. The
 * sheets come from the skin, with built-in ones as fallback, and are read again on each connection
 * change. Changes of status, PLC state or connection all end in update_icon() and update_led(), so
 * the two labels stay in step.
 */
#include "QorWidgets/jobs/QorPlcStatusLamp.h"

#include "QorWidgets/helpers/SkinStyleSheets.h"
#include "QorWidgets/messages/ExceptionGuard.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The image is looked up at the root of the Qt resources: "LED_red.png" becomes
// url(:/LED_red.png).
QString builtInLamp(const char* image)
{
    return QStringLiteral("background-image: url(:/%1);background-repeat: no-repeat;background-position: center;"
                          "border: none;")
        .arg(QLatin1String(image));
}

// Both placeholders are filled by one arg() call, so text put in for %1 is not searched for %2.
// The second argument lands between the icon's own properties and the tooltip block.
QString builtInIcon(const char* image, const char* beforeToolTip)
{
    return QStringLiteral("background-image: url(:/%1);\n"
                          "background-repeat: no-repeat;\n"
                          "background-position: center;\n"
                          "border: none;\n%2"
                          "QToolTip {\n"
                          "background-color: rgb(250,250,0);\n"
                          "border-image: none;\n"
                          "background-image: none;\n"
                          "color: blue;\n"
                          "opacity: 200;\n"
                          "}\n")
        .arg(QLatin1String(image), QLatin1String(beforeToolTip));
}

// The skin wins whenever it has any text at all; the two sheets are never merged.
QString orBuiltIn(const QString& skin, const QString& builtIn)
{
    return skin.isEmpty() ? builtIn : skin;
}

} // namespace

QorPlcStatusLamp::QorPlcStatusLamp(QWidget* parent)
    : QorPlcConsumerBase(parent)
    , m_layout(new QVBoxLayout(this))
    , m_lamp(new QLabel(this))
    , m_icon(new QLabel(this))
{
    setWindowTitle(QStringLiteral("QorPlcStatusLamp"));
    resize(200, 200);
    reset_proxy_name();
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    // Has to run before the first setStyleSheet() below, since the sheet strings are empty until
    // then.
    init_styles();
    m_lamp->setObjectName(QStringLiteral("plc_status_lamp_led"));
    m_lamp->setFixedSize(46, 46);
    m_lamp->setStyleSheet(m_greyLamp);
    m_icon->setObjectName(QStringLiteral("plc_status_lamp_label"));
    m_icon->setFixedSize(46, 46);
    m_icon->setStyleSheet(m_laserIcon);
    // The order of the addWidget calls puts the icon on top, although the lamp label is created
    // first.
    m_layout->addWidget(m_icon);
    m_layout->addWidget(m_lamp);
    // Both labels start disabled and are enabled by the first connection change with a valid
    // handle.
    set_enabled(false);
    set_qor_tooltip(QString());
    update_icon();
    update_led();
}

// Only refills the strings. The labels keep their old sheets until update_icon() and update_led()
// run, so callers must do that afterwards.
void QorPlcStatusLamp::init_styles()
{
    m_rawRed = QorWidgets::readSkinSheet(QStringLiteral("led_red.sty"));
    m_rawGreen = QorWidgets::readSkinSheet(QStringLiteral("led_green.sty"));
    m_rawYellow = QorWidgets::readSkinSheet(QStringLiteral("led_yellow.sty"));
    m_rawGrey = QorWidgets::readSkinSheet(QStringLiteral("led_grey.sty"));
    m_greenLamp = orBuiltIn(m_rawGreen, builtInLamp("LED_green.png"));
    m_redLamp = orBuiltIn(m_rawRed, builtInLamp("LED_red.png"));
    m_greyLamp = orBuiltIn(m_rawGrey, builtInLamp("LED_grey.png"));
    m_laserIcon = orBuiltIn(QorWidgets::readSkinSheet(QStringLiteral("laser_icon.sty")),
                            builtInIcon("laser.png", ""));
    m_deviceIcon = orBuiltIn(QorWidgets::readSkinSheet(QStringLiteral("device_icon.sty")),
                             builtInIcon("devices.png", "\n\n"));
}

// Icon and lamp carry the same text, so it appears wherever the pointer rests on either.
void QorPlcStatusLamp::set_qor_tooltip(QString tooltip)
{
    QorPlcConsumerBase::set_qor_tooltip(tooltip);
    m_icon->setToolTip(tooltip);
    m_lamp->setToolTip(tooltip);
}

void QorPlcStatusLamp::set_plc_bit(PlcBit bit)
{
    m_plcBit = bit;
    // Icon and lamp both depend on the chosen status; updating one alone would pair an icon with
    // the other status's lamp.
    update_icon();
    update_led();
}

void QorPlcStatusLamp::set_enabled(bool enabled)
{
    m_icon->setEnabled(enabled);
    m_lamp->setEnabled(enabled);
}

void QorPlcStatusLamp::update_icon()
{
    if (m_plcBit == LaserStatus)
        m_icon->setStyleSheet(m_laserIcon);
    else if (m_plcBit == DeviceStatus)
        m_icon->setStyleSheet(m_deviceIcon);
}

// The laser lamp is green only when a job is active with neither ready nor failure set. The device
// lamp takes the first match of ready (green), failure (red), active (green), else grey. Example:
// failure and active together give a grey laser lamp and a red device lamp; active alone turns
// either one green.
void QorPlcStatusLamp::update_led()
{
    const bool ready = m_plcState.isJobReady();
    const bool failure = m_plcState.isDeviceFailure();
    const bool active = m_plcState.isJobActive();
    if (m_plcBit == LaserStatus)
        m_lamp->setStyleSheet(!ready && !failure && active ? m_greenLamp : m_greyLamp);
    else if (m_plcBit == DeviceStatus)
        m_lamp->setStyleSheet(ready ? m_greenLamp : failure ? m_redLamp : active ? m_greenLamp : m_greyLamp);
}

void QorPlcStatusLamp::process_internalPlcStateChanged()
{
    // The base goes first, so the lamp is computed from m_plcState as the base leaves it.
    QorPlcConsumerBase::process_internalPlcStateChanged();
    update_icon();
    update_led();
}

void QorPlcStatusLamp::process_connectionStateChanged(HController hc)
{
    QorWidgets::runGuarded(this, "QorPlcStatusLamp::process_connectionStateChanged()", [&]() {
        QorPlcConsumerBase::process_connectionStateChanged(hc);
        // The sheets are refreshed before the two updates, which copy them to the labels; the
        // other way round, the old skin would stay visible until the next state change.
        init_styles();
        update_icon();
        update_led();
        set_enabled(hc != -1);
    });
}

void QorPlcStatusLamp::log_text(QString)
{
    update();
}
