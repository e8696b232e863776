// An SQL value of fixed size (a number, a date or time, an interval, a GUID) stored inline in
// the holder, so that a column of such values needs no allocation beyond the holder itself.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLFIXEDLENGTHTYPE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLFIXEDLENGTHTYPE_H

#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace Support
{

template <class T> class SqlFixedLengthType : public SqlData
{
public:
    // The value starts at T's default (zero for the built-in types).
    explicit SqlFixedLengthType(SqlTypeMetadata* in_metadata) : SqlData(in_metadata), m_value()
    {
        SetLengthField(static_cast<uint32_t>(sizeof(T)));
    }

    virtual void* GetBuffer() override { return &m_value; }

    T& GetValue() { return m_value; }
    const T& GetValue() const { return m_value; }

private:
    T m_value;
};

} // namespace Support
} // namespace Varav

#endif
