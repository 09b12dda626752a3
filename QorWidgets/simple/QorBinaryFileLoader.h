#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QByteArray>
#include <QPushButton>

// A button that loads a PCIe flash file into a BIN node.
class QORWIDGETS_EXPORT QorBinaryFileLoader : public QPushButton, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(bool swap READ getSwap WRITE setSwap RESET resetSwap)

public:
    explicit QorBinaryFileLoader(QWidget* parent = nullptr);
    ~QorBinaryFileLoader() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }

    bool getSwap() const { return m_swap; }
    void setSwap(bool swap) { m_swap = swap; }
    void resetSwap() { m_swap = false; }

    // What is written for a file's content: padded to whole 16-bit words,
    // the bytes of each word exchanged when `swap` is set.
    static QByteArray nodeData(QByteArray content, bool swap);
    // A flash file's complete base name holds "pcie", in any letter case.
    static bool isFlashFileName(const QString& fileName);

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    void onAddPen(bool checked = false);
    void onRemovePen(bool checked = false);
    void onClicked(bool checked = false);

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    CSimpleWidgetBinding m_binding;
    bool m_swap = false;
};
