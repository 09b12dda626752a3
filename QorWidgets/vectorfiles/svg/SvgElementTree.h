#pragma once

#include <QDomNode>
#include <QString>
#include <QVector>

#include <utility>

class QIODevice;

// The nodes below an SVG file's root element, as the importer walks them:
// elements with their attributes, and the other nodes by the names a DOM
// gives them ("#comment", "#text", "#cdata-section", a processing
// instruction's target, an entity's name). Whitespace-only text is left out.
// Read in one pass of a streaming reader, it costs a fraction of a DOM.
class CSvgElementTree
{
public:
    struct SNode
    {
        QString name;
        QVector<std::pair<QString, QString>> attributes; // qualified name, value
        int firstChild = -1;
        int nextSibling = -1;
    };

    // False when the content is not well-formed XML or has no root element.
    bool read(QIODevice* device);
    // The same tree from a document already in memory.
    void read(const QDomDocument& document);

    // The root element is node 0.
    const SNode& node(int index) const { return m_nodes[index]; }
    bool isEmpty() const { return m_nodes.isEmpty(); }
    // The attribute's value; empty when it is absent.
    static QString attribute(const SNode& node, const QString& name);
    static bool hasAttribute(const SNode& node, const QString& name);

private:
    int append(int parent, int& lastChild, QString name);
    void readDom(const QDomNode& domNode, int parent);

    QVector<SNode> m_nodes;
};
