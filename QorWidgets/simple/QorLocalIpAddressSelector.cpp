#include "QorWidgets/simple/QorLocalIpAddressSelector.h"

#include "QorWidgets/helpers/NodeWriteNotifier.h"

#include <QAbstractSocket>
#include <QNetworkInterface>
#include <QWheelEvent>

QorLocalIpAddressSelector::QorLocalIpAddressSelector(QWidget* parent)
    : QComboBox(parent)
    , m_binding(this, {[this]() { showEntries(); }, [this]() { showNeutral(); },
                       [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       },
                       {}})
{
    setInsertPolicy(QComboBox::InsertAlphabetically);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setEnabled(false);
    setEditable(false);
    connect(this, &QComboBox::textActivated, this, &QorLocalIpAddressSelector::onTextActivated);
    connect(CNodeWriteNotifier::instance(), &CNodeWriteNotifier::writeRefused, this,
            &QorLocalIpAddressSelector::onWriteRefused);
}

QorLocalIpAddressSelector::~QorLocalIpAddressSelector() = default;

void QorLocalIpAddressSelector::updateEntriesFromController()
{
    const QString value = consumer()->getNodeValue();
    const QString current = value.trimmed();
    bool found = false;
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        if (networkInterface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : networkInterface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QString address = entry.ip().toString().trimmed();
            addItem(address + QLatin1Char(' ') + networkInterface.hardwareAddress());
            found = found || address == current;
        }
    }
    if (!found)
        addItem(current);
    value_changed(value);
}

void QorLocalIpAddressSelector::value_changed(QString newval)
{
    if (newval.contains(QLatin1Char(' ')))
        setCurrentText(newval);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).split(QLatin1Char(' ')).constFirst() == newval) {
            setCurrentIndex(i);
            return;
        }
    }
    addItem(newval);
    setCurrentText(newval);
}

void QorLocalIpAddressSelector::showEntries()
{
    removeAllItems();
    updateEntriesFromController();
}

void QorLocalIpAddressSelector::showNeutral()
{
    removeAllItems();
    setCurrentText(QString());
}

HNodeObject QorLocalIpAddressSelector::macNode() const
{
    const HController hc = consumer()->getControllerHandle();
    if (hc == -1 || m_macNodeName.isEmpty())
        return -1;
    const QByteArray name = (consumer()->getBasePath() + m_macNodeName).toLocal8Bit();
    return GetNodeFromCache(hc, name.constData());
}

void QorLocalIpAddressSelector::onTextActivated(QString newValue)
{
    const QStringList parts = newValue.split(QLatin1Char(' '));
    consumer()->acceptLocalValue(parts.constFirst());
    if (parts.size() < 2)
        return;
    // An unresolvable hardware-address node is left out without a word.
    const HNodeObject hno = macNode();
    if (hno == -1)
        return;
    const HController hc = consumer()->getControllerHandle();
    // Queued behind the address write, so both reach the controller in order.
    if (!CSimpleNodeConsumer::setNodeValueFromString(hc, hno, parts.at(1).trimmed()))
        onWriteRefused(hc, hno, QString());
}

void QorLocalIpAddressSelector::onWriteRefused(HController hc, HNodeObject hno, const QString& value)
{
    if (hc != consumer()->getControllerHandle())
        return;
    const bool address = hno == consumer()->getNodeObjectHandle();
    if (!address && (hno == -1 || hno != macNode()))
        return;
    const QString name = address ? consumer()->full_node_name() : consumer()->getBasePath() + m_macNodeName;
    emit report_error(this, QStringLiteral("ERROR: Can not write node %1").arg(name));
    if (address)
        value_changed(value);
}

void QorLocalIpAddressSelector::process_connectionStateChanged(HController hc)
{
    m_binding.connectionStateChanged(hc);
}

void QorLocalIpAddressSelector::process_basePathChanged(QString newBasePath)
{
    m_binding.basePathChanged(newBasePath);
}

void QorLocalIpAddressSelector::priv_changed(QString) { updateEntriesFromController(); }
void QorLocalIpAddressSelector::flags_changed(uint) { m_binding.flagsChanged(); }
void QorLocalIpAddressSelector::process_node_created_slot(QString varname)
{
    consumer()->process_node_created_slot(varname);
}
void QorLocalIpAddressSelector::process_node_deleted_slot(HNodeObject HNO)
{
    consumer()->process_node_deleted_slot(HNO);
}

void QorLocalIpAddressSelector::wheelEvent(QWheelEvent* e)
{
    if (m_reactToWheelEvents) {
        QComboBox::wheelEvent(e);
        return;
    }
    // Taken and dropped: neither the selection nor a surrounding scroll area moves.
    e->accept();
}

bool QorLocalIpAddressSelector::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QComboBox::event(e);
}

void QorLocalIpAddressSelector::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }
