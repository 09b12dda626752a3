/*
 * Edits one node's value in a multi-line text box. Notifications arrive at the slots, most of
 * which pass them to m_binding or its consumer, while value_changed may show the delivered text
 * directly. User input runs the other way, from the event handlers through onEditingFinished to
 * the consumer. The display switches are Qt properties as well, so a form can set them.
 */
#pragma once

#include "QorWidgets/interfaces/ConnectionStateChange.h"
#include "QorWidgets/interfaces/NodeConsumer.h"
#include "QorWidgets/simple/SimpleWidgetBinding.h"

#include <QTextEdit>

// Any scalar node as multi-line plain or rich text.
class QORWIDGETS_EXPORT QorSimpleTextEdit : public QTextEdit, public INodeConsumer, public IConnectionStateChange
{
    Q_OBJECT
    Q_INTERFACES(INodeConsumer IConnectionStateChange)
    Q_PROPERTY(QString controllerProxy READ get_proxy_name WRITE set_proxy_name RESET reset_proxy_name)
    Q_PROPERTY(QString basePathProxy READ getBasePathProxy WRITE setBasePathProxy RESET resetBasePathProxy)
    Q_PROPERTY(QString qorNodeName READ get_qor_node_name WRITE set_qor_node_name RESET reset_qor_node_name)
    Q_PROPERTY(bool readOnly READ get_read_only WRITE set_read_only RESET reset_read_only)
    Q_PROPERTY(bool showTabsAndSpaces READ getShowTabsAndSpaces WRITE setShowTabsAndSpaces RESET resetShowTabsAndSpaces)
    Q_PROPERTY(bool showLineAndParagraphSeparators READ getShowLineAndParagraphSeparators WRITE setShowLineAndParagraphSeparators RESET resetShowLineAndParagrapSeparators)
    Q_PROPERTY(bool usePlainText READ getUsePlainText WRITE setUsePlainText RESET resetUsePlainText)

public:
    explicit QorSimpleTextEdit(QWidget* parent = nullptr);
    ~QorSimpleTextEdit() override;

    QOR_SIMPLE_NODE_CONSUMER_FORWARDERS(m_binding)
    CSimpleNodeConsumer* consumer() const { return m_binding.consumer(); }
    bool getShowTabsAndSpaces() const { return m_showTabsAndSpaces; }
    bool getShowLineAndParagraphSeparators() const { return m_showSeparators; }
    bool getUsePlainText() const { return m_usePlainText; }
    // Returns what setFontBold stored last, not the weight of the font in use.
    bool getFontBold() const { return m_bold; }

signals:
    void register_node_name(QObject* pSender, QString newName, QString oldName);

public slots:
    void process_connectionStateChanged(HController hc) override;
    void process_basePathChanged(QString newBasePath);
    void value_changed(QString newval);
    void flags_changed(uint newFlags);
    void process_node_created_slot(QString varname);
    void process_node_deleted_slot(HNodeObject HNO);
    // Writes the present text without looking at the modified flag; focusOutEvent makes that test
    // before calling it.
    void onEditingFinished();
    void setShowLineAndParagraphSeparators(bool show);
    void setShowTabsAndSpaces(bool show);
    void setFontBold(bool bold);
    // Only stores the choice. Text already shown stays as it is until the next showValue, so set
    // this before a value arrives.
    void setUsePlainText(bool plain) { m_usePlainText = plain; }
    // Must run after either separator flag changes, since the members alone do not alter the
    // document.
    void updateTextOptions();
    // The Q_PROPERTY line names this function letter for letter, so a rename has to change both.
    void resetShowLineAndParagrapSeparators() { setShowLineAndParagraphSeparators(false); }
    void resetShowTabsAndSpaces() { setShowTabsAndSpaces(false); }
    void resetFontBold() { setFontBold(false); }
    // Plain text is the default, so this reset goes to true where the other switches go to false.
    void resetUsePlainText() { setUsePlainText(true); }

protected:
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool isValidNodeType() const { return m_binding.isValidNodeType(); }
    void updateValueFromControllerValue();
    // Used for both delivered and re-read values, so both leave the document unmodified.
    void showValue(const QString& value);
    void updateEnabledFromController() { m_binding.updateEnabled(); }
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void showNeutral();

    CSimpleWidgetBinding m_binding;
    bool m_showTabsAndSpaces = false;
    bool m_showSeparators = false;
    // Governs reading and writing alike: showValue and onEditingFinished both test it.
    bool m_usePlainText = true;
    bool m_bold = false;
};
