#pragma once

#include <QObject>
#include <QString>

namespace TLV_Common {

// Implemented by objects that report messages, so that messages can show
// the reporter's name.
class INameReader
{
public:
    INameReader() = default;
    INameReader(const INameReader&) = default;
    INameReader& operator=(const INameReader&) = default;
    virtual ~INameReader() = default;

    virtual QString getName() const = 0;
};

// Counterpart of INameReader; kept for interface compatibility.
class INameWriter
{
public:
    INameWriter() = default;
    INameWriter(const INameWriter&) = default;
    INameWriter& operator=(const INameWriter&) = default;
    virtual ~INameWriter() = default;

    virtual void setName(const QString& name) = 0;
};

} // namespace TLV_Common

#define INameReader_iid "telvor.classes.INameReader/1.0"
#define INameWriter_iid "telvor.classes.INameWriter/1.0"
Q_DECLARE_INTERFACE(TLV_Common::INameReader, INameReader_iid)
Q_DECLARE_INTERFACE(TLV_Common::INameWriter, INameWriter_iid)
