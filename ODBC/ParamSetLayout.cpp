/*
 * Works out where a parameter's value, octet length and indicator lie in the application's buffers
 * for one set of a parameter array. The constructor reads the binding settings from the APD header
 * once, and the other methods work from those copies; the operation array is kept as a pointer, so
 * its entries are read at each test. Set numbers count from 1, which is why NextSet can start from
 * 0 and return 0 when no set is left.
 */
#include "ODBC/ParamSetLayout.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/AppDescriptorRecord.h"
#include "ODBC/DescValue.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"

namespace Varav
{
namespace ODBC
{

namespace
{

// in_step × in_stride + in_offset as a byte offset, or HY090 when it overflows.
SQLLEN Offset(SQLULEN in_step, SQLULEN in_stride, SQLLEN in_offset)
{
    SQLULEN product = 0;
    SQLLEN total = 0;
    // The middle addition moves the unsigned product into a signed total, so a product above the
    // SQLLEN maximum is refused instead of turning negative.
    if (__builtin_mul_overflow(in_step, in_stride, &product) ||
        __builtin_add_overflow(static_cast<SQLLEN>(0), product, &total) ||
        __builtin_add_overflow(total, in_offset, &total))
    {
        throw Support::ErrorException(Support::DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                      Support::varav_wstring("InvalidStrOrBuffLen"), -1, -1);
    }
    return total;
}

template <class T> T* Move(T* in_base, SQLLEN in_offset)
{
    // An unbound buffer stays null whatever the offset, so callers can still test the moved
    // pointer for null.
    if (nullptr == in_base)
    {
        return nullptr;
    }
    return reinterpret_cast<T*>(reinterpret_cast<char*>(in_base) + in_offset);
}

} // namespace

ParamSetLayout::ParamSetLayout(AppDescriptor& in_apd)
{
    DescValue value;
    in_apd.GetValue(0, SQL_DESC_ARRAY_SIZE, value);
    m_arraySize = static_cast<SQLULEN>(value.number);
    in_apd.GetValue(0, SQL_DESC_BIND_TYPE, value);
    m_bindType = static_cast<SQLULEN>(value.number);
    in_apd.GetValue(0, SQL_DESC_BIND_OFFSET_PTR, value);
    m_bindOffset =
        (nullptr == value.pointer) ? 0 : AppBuffer::Read(static_cast<const SQLLEN*>(value.pointer));
    in_apd.GetValue(0, SQL_DESC_ARRAY_STATUS_PTR, value);
    m_operations = static_cast<const SQLUSMALLINT*>(value.pointer);
}

bool ParamSetLayout::IsIgnored(SQLULEN in_setNumber) const
{
    return (nullptr != m_operations) &&
           (SQL_PARAM_IGNORE == AppBuffer::Read(m_operations + (in_setNumber - 1)));
}

SQLULEN ParamSetLayout::NextSet(SQLULEN in_setNumber) const
{
    for (SQLULEN set = in_setNumber + 1; set <= m_arraySize; ++set)
    {
        if (!IsIgnored(set))
        {
            return set;
        }
    }
    return 0;
}

ParamSetLayout::Position ParamSetLayout::Locate(const AppDescriptorRecord& in_record, SQLULEN in_setNumber,
                                                const Support::SqlCTypeMetadata* in_elementType) const
{
    const SQLULEN step = in_setNumber - 1;
    SQLLEN lengthOffset = 0;
    SQLLEN dataOffset = 0;
    // Bound by row, the bind type is the row size and all three pointers move together: set 3 with
    // 40-byte rows and a bind offset of 8 moves each by 2 × 40 + 8 = 88 bytes.
    if (SQL_BIND_BY_COLUMN != m_bindType)
    {
        lengthOffset = Offset(step, m_bindType, m_bindOffset);
        dataOffset = lengthOffset;
    }
    else
    {
        const Support::SqlCTypeMetadata& metadata =
            (nullptr == in_elementType) ? in_record.GetMetadata() : *in_elementType;
        // Bound by column, data and lengths advance at different rates: for set 3 of a 4-byte
        // type, data moves 8 bytes and an 8-byte length moves 16, plus the bind offset.
        const SQLULEN elementSize = metadata.IsFixedLength()
                                        ? static_cast<SQLULEN>(metadata.GetFixedCapacity())
                                        : static_cast<SQLULEN>(metadata.GetOctetLength());
        lengthOffset = Offset(step, sizeof(SQLLEN), m_bindOffset);
        dataOffset = Offset(step, elementSize, m_bindOffset);
    }
    Position position;
    position.data = Move(static_cast<char*>(in_record.GetDataPtr()), dataOffset);
    position.octetLength = Move(in_record.GetOctetLengthPtr(), lengthOffset);
    position.indicator = Move(in_record.GetIndicatorPtr(), lengthOffset);
    return position;
}

} // namespace ODBC
} // namespace Varav
