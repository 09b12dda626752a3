#pragma once

#include "QorWidgets/consumers/MessageConsumerBase.h"

#include <deque>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class TlvTextEdit;

// The controller message log: a collapsible, read-only view of the system
// messages that its controller proxy publishes, each under a separator line.
class QORWIDGETS_EXPORT QorLogger : public QorMessageConsumerBase
{
    Q_OBJECT

public:
    enum HorzAlign { AlignLeft = 0x1, AlignRight = 0x2, AlignHCenter = 0x4, AlignJustify = 0x8 };
    Q_ENUM(HorzAlign)
    enum VertAlign { AlignTop = 0x20, AlignBottom = 0x40, AlignVCenter = 0x80 };
    Q_ENUM(VertAlign)

private:
    Q_PROPERTY(QString headerText READ get_header_text WRITE set_header_text RESET reset_header_text)
    Q_PROPERTY(int maxLines READ get_max_lines WRITE set_max_lines RESET reset_max_lines)
    Q_PROPERTY(bool collapseButton READ get_collapse_button WRITE set_collapse_button RESET reset_collapse_button)
    Q_PROPERTY(bool resizeOnCollapse READ get_resize_on_collapse WRITE set_resize_on_collapse
                   RESET reset_resize_on_collapse)
    Q_PROPERTY(HorzAlign labelHorizontalAlignment READ label_hAlign WRITE setlabel_Halign RESET resetlabel_Halign)
    Q_PROPERTY(VertAlign labelVerticalAlignment READ label_vAlign WRITE setlabel_Valign RESET resetlabel_Valign)

public:
    explicit QorLogger(QWidget* parent = nullptr);
    ~QorLogger() override;

    void set_qor_tooltip(QString tooltip) override;

    QString get_header_text() const { return m_headerText; }
    void set_header_text(const QString& text);
    void reset_header_text();
    int get_max_lines() const { return m_maxLines; }
    void set_max_lines(int lines);
    void reset_max_lines() { set_max_lines(-1); }
    bool get_collapse_button() const { return m_collapseButton; }
    void set_collapse_button(bool show);
    void reset_collapse_button() { set_collapse_button(true); }
    // Stored only: collapsing never resizes the widget.
    bool get_resize_on_collapse() const { return m_resizeOnCollapse; }
    void set_resize_on_collapse(bool resize) { m_resizeOnCollapse = resize; }
    void reset_resize_on_collapse() { m_resizeOnCollapse = false; }
    HorzAlign label_hAlign() const { return HorzAlign(m_hAlign); }
    void setlabel_Halign(HorzAlign value);
    void resetlabel_Halign() { setlabel_Halign(AlignLeft); }
    VertAlign label_vAlign() const { return VertAlign(m_vAlign); }
    void setlabel_Valign(VertAlign value);
    void resetlabel_Valign() { setlabel_Valign(AlignVCenter); }

    QPushButton* get_button() const { return m_button; }
    QLabel* get_label() const { return m_label; }
    // The view with every message inserted so far.
    TlvTextEdit* get_edit_box() const;
    QString get_last_message() const { return m_lastMessage; }
    void clear();

    // Appended as log_text appends, then the oldest lines beyond maxLines go.
    // The arguments fill the format printf-style; outside texts belong in the arguments.
    // A burst reaches the view in one piece in the next pass of the event loop
    // (or when the view is asked for before): lines it would trim at once never
    // enter the document.
    void insert_message(const char* format, ...) __attribute__((format(printf, 2, 3)));

signals:
    void new_message_received(QString newval);

public slots:
    void log_text(QString newval) override;
    virtual void collapse_clicked();
    virtual void collapse();
    virtual void expand();

private:
    void append(const QString& text);
    QString paragraph(const QString& text) const;
    void insertPending();
    void applyLabelAlignment();

    QVBoxLayout* m_layout;
    QHBoxLayout* m_headerLayout;
    QLabel* m_label;
    QPushButton* m_button;
    TlvTextEdit* m_text;
    QSpacerItem* m_spacer;
    QString m_headerText;
    QString m_lastMessage;
    // Messages of insert_message not yet in the document, and their lines.
    std::deque<QString> m_pending;
    int m_pendingLines = 0;
    bool m_pendingTrimmed = false; // some of them already pushed out by later ones
    bool m_insertQueued = false;
    int m_maxLines = -1;
    bool m_collapseButton = true;
    bool m_resizeOnCollapse = false;
    int m_hAlign = AlignLeft;
    int m_vAlign = AlignVCenter;
};
