#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAbstractSpinBox;
class QGroupBox;
class QLabel;
class QWidget;

// A test pattern whose values contradict each other (more squares to mark
// than there are, an inner radius beyond the outer one, Z min above Z max)
// cannot be marked: the page says why in red below the pattern and keeps its
// test mark from starting; the page's isComplete asks problem() too.
class CPatternCheck : public QObject
{
    Q_OBJECT
public:
    // A rule gives the reason the values break it, or an empty text.
    using Rule = std::function<QString()>;

    CPatternCheck(QGroupBox* pattern, QWidget* jobStart, QObject* parent);

    void addRule(Rule rule);
    // The rules are checked again whenever the box shows another value.
    void watch(QAbstractSpinBox* box);
    // The first broken rule's reason; empty when the pattern can be marked.
    QString problem() const;
    QLabel* label() const { return m_label; }

signals:
    void changed();

public slots:
    void check();

private:
    QLabel* m_label = nullptr;
    QWidget* m_jobStart = nullptr;
    std::vector<Rule> m_rules;
};
