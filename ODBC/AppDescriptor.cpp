/*
 * Keeps the application's side of a binding: a header and a growable list of slots, where the
 * index of a slot is its record number and slot 0 belongs to the bookmark. Writes go through
 * FindOrCreateRecord, which grows the list and raises the header count, while dropping the highest
 * record shrinks both again. Gaps between records are allowed and read as a default record.
 * Changes to data pointers, and records dropped or cut off, set m_modifiedBoundColumns. For
 * parameters whose data comes at execution, a resumable search walks rows and records and leaves
 * in each slot the offsets for the row it looked at.
 */
#include "ODBC/AppDescriptor.h"

#include "ODBC/AppBuffer.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

AppDescriptor::AppDescriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion,
                             bool in_hasBookmark)
    : Descriptor(in_connection, in_handle, in_odbcVersion, DESC_KIND_APP), m_hasBookmark(in_hasBookmark)
{
    m_header.arraySize = 1;
    // Slot 0 exists even without a bookmark, so that a record number can be used as an index
    // without shifting it.
    m_records.resize(1);
    if (m_hasBookmark)
    {
        m_records[0].record.reset(new AppDescriptorRecord());
    }
}

AppDescriptor::~AppDescriptor() {}

// False for a negative number, for one past the list and for a gap. The sign is tested first
// because a negative number must not reach the index.
bool AppDescriptor::HasRecord(SQLSMALLINT in_record)
{
    return (in_record >= 0) && (static_cast<size_t>(in_record) < m_records.size()) &&
           (nullptr != m_records[in_record].record);
}

const AppDescriptorRecord* AppDescriptor::FindRecord(SQLSMALLINT in_record)
{
    return HasRecord(in_record) ? m_records[in_record].record.get() : nullptr;
}

// Raises an error where WriteRecordField silently ignores the write; SetRecord relies on this
// before it touches record 0.
void AppDescriptor::CheckRecordZero()
{
    if (!m_hasBookmark)
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, L"BookmarkColumnNotSupported");
    }
}

// The number must not be negative, as it is cast to size_t unchecked. Growing the list makes
// in_record the new highest record, so the count follows it at once; filling a gap below the count
// leaves the count alone. With count 5, creating record 3 keeps 5, and creating record 8 gives
// nine slots and count 8.
AppDescriptorRecord& AppDescriptor::FindOrCreateRecord(SQLSMALLINT in_record)
{
    if (static_cast<size_t>(in_record) >= m_records.size())
    {
        m_records.resize(static_cast<size_t>(in_record) + 1);
        m_header.count = in_record;
    }
    Slot& slot = m_records[in_record];
    if (nullptr == slot.record)
    {
        slot.record.reset(new AppDescriptorRecord());
        if (in_record > m_header.count)
        {
            m_header.count = in_record;
        }
    }
    return *slot.record;
}

// Tells a gap from the end of the list. With only record 3 made, the list has four slots: record 2
// reads as m_default, and record 4 raises NoDataException.
const AppDescriptorRecord& AppDescriptor::GetRecordOrDefault(SQLSMALLINT in_record)
{
    if (static_cast<size_t>(in_record) >= m_records.size())
    {
        throw NoDataException(L"InvalidDescIndex");
    }
    const Slot& slot = m_records[in_record];
    return (nullptr == slot.record) ? m_default : *slot.record;
}

// Scans down from the end for the highest record present. The loop stops before slot 0, so a
// bookmark record never counts: with records 0, 1 and 3 in six slots, the result is 3, and with
// record 0 alone it is 0.
void AppDescriptor::UpdateCount()
{
    SQLSMALLINT count = 0;
    for (size_t i = m_records.size(); i > 1; --i)
    {
        if (nullptr != m_records[i - 1].record)
        {
            count = static_cast<SQLSMALLINT>(i - 1);
            break;
        }
    }
    m_header.count = count;
}

void AppDescriptor::ResizeRecords(SQLSMALLINT in_count)
{
    // One slot more than in_count is kept because of slot 0. Only a shrink can cut off bound
    // records: from six slots, a count of 3 keeps slots 0 to 3 and sets the flag, while a count of
    // 5 or more does not. The header count is not changed here.
    if (static_cast<size_t>(in_count) + 1 < m_records.size())
    {
        m_modifiedBoundColumns = true;
    }
    m_records.resize(static_cast<size_t>(in_count) + 1);
}

void AppDescriptor::DropRecord(SQLSMALLINT in_record)
{
    CriticalSectionGuard guard(GetLock());
    if (!HasRecord(in_record))
    {
        return;
    }
    m_records[in_record].record.reset();
    m_modifiedBoundColumns = true;
    // Dropping a record below the count only leaves a gap. Dropping the highest one trims the list
    // and looks for the next lower record: with records 1, 2 and 5, dropping 5 leaves slots 0 to 4
    // and count 2.
    if (in_record == m_header.count)
    {
        // Resizing to in_record would leave no slot at all here, and slot 0 has to stay.
        if (0 == in_record)
        {
            m_records.clear();
            m_records.resize(1);
        }
        else
        {
            m_records.resize(static_cast<size_t>(in_record));
        }
        UpdateCount();
    }
}

void AppDescriptor::CheckSequentialRecords(SQLSMALLINT in_count)
{
    // A count below in_count already proves that a record is missing, so the walk over the records
    // is spared.
    if (m_header.count < in_count)
    {
        throw ErrorException(DIAG_COUNT_FIELD_INCORRECT, ODBC_COMPONENT_ID, L"DescRecNotSeq");
    }
    // Counted wider than a record number: a counter of SQLSMALLINT passes the last record, 32,767
    // at most, only by overflowing.
    for (SQLINTEGER number = 1; number <= in_count; ++number)
    {
        const SQLSMALLINT i = static_cast<SQLSMALLINT>(number);
        if (!HasRecord(i))
        {
            throw ErrorException(DIAG_COUNT_FIELD_INCORRECT, ODBC_COMPONENT_ID, L"DescRecNotSeq");
        }
    }
}

void AppDescriptor::ReadRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value)
{
    GetRecordOrDefault(in_record).GetField(in_field, out_value);
}

void AppDescriptor::WriteRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, const DescValue& in_value)
{
    if ((0 == in_record) && !m_hasBookmark)
    {
        // A descriptor without bookmark record ignores writes to it.
        return;
    }
    // Set before the write, so the flag stands even if SetField raises an error.
    if (SQL_DESC_DATA_PTR == in_field)
    {
        m_modifiedBoundColumns = true;
    }
    FindOrCreateRecord(in_record).SetField(in_field, in_value);
}

void AppDescriptor::RejectWrite(SQLSMALLINT in_field)
{
    if ((SQL_DESC_NUM_PREC_RADIX == in_field) || (SQL_DESC_ALLOC_TYPE == in_field))
    {
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"ReadOnlyDescField");
    }
}

// The order of the writes matters. Setting a concise type replaces the metadata of the record and
// clears its data pointer, so the type goes first. The data pointer goes last, because SetField
// checks the metadata for consistency at that moment and must see the final length, precision and
// scale.
void AppDescriptor::SetRecord(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType,
                              SQLLEN in_length, SQLSMALLINT in_precision, SQLSMALLINT in_scale,
                              SQLPOINTER in_data, SQLLEN* in_octetLengthPtr, SQLLEN* in_indicatorPtr)
{
    if (0 == in_record)
    {
        CheckRecordZero();
    }
    AppDescriptorRecord& record = FindOrCreateRecord(in_record);
    // For the two verbose types the subcode picks the concise type; for other types in_subType is
    // not used.
    if (SQL_DATETIME == in_type)
    {
        record.SetField(SQL_DESC_CONCISE_TYPE,
                        DescValue::Number(DescriptorHelper::GetConciseTypeForDatetimeSubcode(in_subType)));
    }
    else if (SQL_INTERVAL == in_type)
    {
        record.SetField(SQL_DESC_CONCISE_TYPE,
                        DescValue::Number(DescriptorHelper::GetConciseTypeForIntervalSubcode(in_subType)));
    }
    else
    {
        record.SetField(SQL_DESC_TYPE, DescValue::Number(in_type));
    }
    record.SetField(SQL_DESC_OCTET_LENGTH, DescValue::Number(in_length));
    record.SetField(SQL_DESC_PRECISION, DescValue::Number(in_precision));
    record.SetField(SQL_DESC_SCALE, DescValue::Number(in_scale));
    record.SetField(SQL_DESC_OCTET_LENGTH_PTR, DescValue::Pointer(in_octetLengthPtr));
    record.SetField(SQL_DESC_INDICATOR_PTR, DescValue::Pointer(in_indicatorPtr));
    m_modifiedBoundColumns = true;
    record.SetField(SQL_DESC_DATA_PTR, DescValue::Pointer(in_data));
}

void AppDescriptor::CopyFrom(Descriptor& in_source)
{
    DescValue value;
    CopyRead(in_source, 0, SQL_DESC_COUNT, value);
    const SQLSMALLINT count = static_cast<SQLSMALLINT>(value.number);
    CopyRead(in_source, 0, SQL_DESC_ARRAY_STATUS_PTR, value);
    m_header.arrayStatusPtr = static_cast<SQLUSMALLINT*>(value.pointer);
    // A header field the source does not yield keeps the value this descriptor already has.
    if (CopyRead(in_source, 0, SQL_DESC_ARRAY_SIZE, value))
    {
        m_header.arraySize = static_cast<SQLULEN>(value.number);
    }
    if (CopyRead(in_source, 0, SQL_DESC_BIND_OFFSET_PTR, value))
    {
        m_header.bindOffsetPtr = static_cast<SQLLEN*>(value.pointer);
    }
    if (CopyRead(in_source, 0, SQL_DESC_BIND_TYPE, value))
    {
        m_header.bindType = static_cast<SQLINTEGER>(value.number);
    }
    m_records.clear();
    m_records.resize(1);
    if (m_hasBookmark)
    {
        m_records[0].record.reset(new AppDescriptorRecord());
    }
    // When the list grows, FindOrCreateRecord sets the count again. For source records 1 and 3 it
    // goes from 3 to 1 and back to 3.
    m_header.count = count;
    const SQLSMALLINT first = m_hasBookmark ? 0 : 1;
    for (SQLINTEGER number = first; number <= count; ++number)
    {
        const SQLSMALLINT i = static_cast<SQLSMALLINT>(number);
        if (!in_source.HasRecord(i))
        {
            continue;
        }
        if (DESC_KIND_IRD == in_source.GetKind())
        {
            CopyColumnRecord(in_source, i);
        }
        else
        {
            CopyCommonRecordFields(in_source, i, i);
        }
        // Makes sure the record exists even if none of its fields could be copied.
        FindOrCreateRecord(i);
        // The data pointer is last, since writing it checks the fields copied before. The first
        // pointer the source does not yield ends the loop.
        static const SQLSMALLINT kPointers[] = {SQL_DESC_INDICATOR_PTR, SQL_DESC_OCTET_LENGTH_PTR,
                                                SQL_DESC_DATA_PTR};
        for (SQLSMALLINT field : kPointers)
        {
            if (!CopyRead(in_source, i, field, value))
            {
                break;
            }
            WriteRecordField(i, field, value);
        }
    }
}

// Turns a described column into a C binding. Its SQL type code is kept if it is also a C type
// code, as with SQL_CHAR and SQL_C_CHAR, which are both 1; otherwise the default C type for it is
// used. The type is written before the other fields because it replaces the metadata that holds
// them.
void AppDescriptor::CopyColumnRecord(Descriptor& in_source, SQLSMALLINT in_record)
{
    DescValue value;
    CopyRead(in_source, in_record, SQL_DESC_CONCISE_TYPE, value);
    const TypeConversionInfo& info = TypeConversionInfo::s_instance;
    const SQLSMALLINT sqlType = static_cast<SQLSMALLINT>(value.number);
    if (!info.IsSupportedCType(sqlType))
    {
        value.number = info.GetSqlTypeForZOVType(info.GetCDefaultType(info.GetZOVTypeForSqlCode(sqlType)));
    }
    WriteRecordField(in_record, SQL_DESC_CONCISE_TYPE, value);
    static const SQLSMALLINT kFields[] = {SQL_DESC_DATETIME_INTERVAL_CODE,
                                          SQL_DESC_DATETIME_INTERVAL_PRECISION,
                                          SQL_DESC_PRECISION,
                                          SQL_DESC_SCALE,
                                          SQL_DESC_LENGTH,
                                          SQL_DESC_OCTET_LENGTH};
    for (SQLSMALLINT field : kFields)
    {
        if (CopyRead(in_source, in_record, field, value))
        {
            WriteRecordField(in_record, field, value);
        }
    }
}

// Resumes just behind io_position, or at row 1, parameter 1 if in_isFirst. Rows and parameters
// count from 1. With three parameters, position (1, 2) continues at (1, 3) and position (1, 3) at
// (2, 1). On false io_position is unchanged.
bool AppDescriptor::FindNextNeedDataAtExecParamValue(bool in_isFirst,
                                                     std::pair<SQLULEN, SQLSMALLINT>& io_position)
{
    SQLULEN row = 1;
    SQLSMALLINT parameter = 1;
    if (!in_isFirst)
    {
        row = io_position.first;
        parameter = static_cast<SQLSMALLINT>(io_position.second + 1);
        // This also covers record 32,767, where the increment above does not fit a SQLSMALLINT: no
        // count is higher, so the parameter is reset to 1.
        if (io_position.second >= m_header.count)
        {
            ++row;
            parameter = 1;
        }
    }
    for (; row <= m_header.arraySize; ++row, parameter = 1)
    {
        if ((nullptr != m_header.arrayStatusPtr) &&
            (SQL_PARAM_IGNORE == AppBuffer::Read(m_header.arrayStatusPtr + (row - 1))))
        {
            continue;
        }
        for (SQLINTEGER number = parameter; number <= m_header.count; ++number)
        {
            const SQLSMALLINT i = static_cast<SQLSMALLINT>(number);
            if (!HasRecord(i))
            {
                continue;
            }
            Slot& slot = m_records[i];
            const AppDescriptorRecord& record = *slot.record;
            const SQLLEN step = static_cast<SQLLEN>(row - 1);
            // Row-wise binding steps both offsets by the size of the application's row structure:
            // with bindType 24 and no bind offset, row 3 lies at 48. Column-wise, each array steps
            // by its own element size: for a 4-byte integer on a 64-bit platform, row 3 has its
            // data at 8 and its length at 16.
            if (SQL_BIND_BY_COLUMN != m_header.bindType)
            {
                slot.lengthOffset = m_bindOffset + step * m_header.bindType;
                slot.dataOffset = slot.lengthOffset;
            }
            else
            {
                const SqlCTypeMetadata& metadata = record.GetMetadata();
                // Applications may leave the buffer length of a fixed-length type unset, so its
                // step comes from the type itself.
                const SQLLEN elementSize = metadata.IsFixedLength()
                                               ? metadata.GetFixedCapacity()
                                               : static_cast<SQLLEN>(metadata.GetOctetLength());
                slot.lengthOffset = m_bindOffset + step * static_cast<SQLLEN>(sizeof(SQLLEN));
                slot.dataOffset = m_bindOffset + step * elementSize;
            }
            SQLLEN* indicator = record.GetIndicatorPtr();
            // A null value has no data to send, so its length is not looked at.
            if ((nullptr != indicator) &&
                (SQL_NULL_DATA == AppBuffer::Read(reinterpret_cast<SQLLEN*>(
                                      reinterpret_cast<char*>(indicator) + slot.lengthOffset))))
            {
                continue;
            }
            SQLLEN* length = record.GetOctetLengthPtr();
            if (nullptr != length)
            {
                const SQLLEN value = AppBuffer::Read(
                    reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(length) + slot.lengthOffset));
                // SQL_LEN_DATA_AT_EXEC(n) is encoded as -100 - n, so an announced length of 500
                // arrives as -600, and every value from -100 down counts.
                if ((SQL_DATA_AT_EXEC == value) || (value <= SQL_LEN_DATA_AT_EXEC_OFFSET))
                {
                    io_position = std::make_pair(row, i);
                    return true;
                }
            }
        }
    }
    return false;
}

// Gives what FindNextNeedDataAtExecParamValue stored for the row it last visited. A number outside
// the list yields 0, and so does a negative one, which becomes a huge size_t.
SQLLEN AppDescriptor::GetDataOffset(SQLSMALLINT in_record) const
{
    return (static_cast<size_t>(in_record) < m_records.size()) ? m_records[in_record].dataOffset : 0;
}

SQLLEN AppDescriptor::GetLengthOffset(SQLSMALLINT in_record) const
{
    return (static_cast<size_t>(in_record) < m_records.size()) ? m_records[in_record].lengthOffset : 0;
}

} // namespace ODBC
} // namespace Varav
