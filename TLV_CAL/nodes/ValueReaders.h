#pragma once

#include <QObject>
#include <QString>

namespace TLV_CAL {

// Typed access to a variable node's current value; found by a run-time cast.
class IBoolValueReader
{
public:
    virtual ~IBoolValueReader() = default;
    virtual bool getValue() = 0;
};

class IIntValueReader
{
public:
    virtual ~IIntValueReader() = default;
    virtual int getValue() = 0;
};

class IFloatValueReader
{
public:
    virtual ~IFloatValueReader() = default;
    virtual float getValue() = 0;
};

class IStringValueReader
{
public:
    virtual ~IStringValueReader() = default;
    virtual QString getValue() = 0;
};

// Counterparts of the readers; each writes a value of its reader's type and
// returns the operation identifier (0 when nothing was started).
class IBoolValueWriter
{
public:
    virtual ~IBoolValueWriter() = default;
    virtual int setValue(bool value) = 0;
};

class IIntValueWriter
{
public:
    virtual ~IIntValueWriter() = default;
    virtual int setValue(int value) = 0;
};

class IFloatValueWriter
{
public:
    virtual ~IFloatValueWriter() = default;
    virtual int setValue(float value) = 0;
};

class IStringValueWriter
{
public:
    virtual ~IStringValueWriter() = default;
    virtual int setValue(const QString& value) = 0;
};

} // namespace TLV_CAL

Q_DECLARE_INTERFACE(TLV_CAL::IBoolValueReader, "telvor.classes.IBoolValueReader/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IIntValueReader, "telvor.classes.IIntValueReader/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IFloatValueReader, "telvor.classes.IFloatValueReader/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IStringValueReader, "telvor.classes.IStringValueReader/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IBoolValueWriter, "telvor.classes.IBoolValueWriter/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IIntValueWriter, "telvor.classes.IIntValueWriter/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IFloatValueWriter, "telvor.classes.IFloatValueWriter/1.0")
Q_DECLARE_INTERFACE(TLV_CAL::IStringValueWriter, "telvor.classes.IStringValueWriter/1.0")
