/*
 * Keeps parameter records in m_records, indexed by parameter number with slot 0 left empty, while
 * m_header.count follows the highest record. Callers write records through WriteRecordField,
 * SetRecord and CopyFrom, and a query executor supplies them through RegisterParameter during
 * PopulateParameters. m_described lists the numbers the executor registered; a direct write takes
 * a number off it, so DropDescribedRecords leaves that record alone. A null slot inside the vector
 * is a gap: reading it gives defaults, but CheckSequentialRecords and the two methods that make
 * parameter sources reject it.
 */
#include "ODBC/ImplParamDescriptor.h"

#include "DSI/BadStateException.h"
#include "DSI/CallbackException.h"
#include "DSI/Client/IQueryExecutor.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCComponent.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

ImplParamDescriptor::ImplParamDescriptor(Connection& in_connection, SQLHANDLE in_handle,
                                         SQLUINTEGER in_odbcVersion)
    : Descriptor(in_connection, in_handle, in_odbcVersion, DESC_KIND_IPD), m_default(0)
{
    m_records.resize(1);
}

ImplParamDescriptor::~ImplParamDescriptor() {}

bool ImplParamDescriptor::HasRecord(SQLSMALLINT in_record)
{
    return (in_record > 0) && (static_cast<size_t>(in_record) < m_records.size()) &&
           (nullptr != m_records[in_record]);
}

ImplParamDescriptorRecord* ImplParamDescriptor::FindRecord(SQLSMALLINT in_record)
{
    return HasRecord(in_record) ? m_records[in_record].get() : nullptr;
}

// Throws on every call, so callers test for record 0 first.
void ImplParamDescriptor::CheckRecordZero()
{
    throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, L"BookmarkColumnNotSupported");
}

ImplParamDescriptorRecord& ImplParamDescriptor::FindOrCreateRecord(SQLSMALLINT in_record)
{
    // Growing the vector makes this the highest record, so it sets the count. Skipped numbers stay
    // null: asking for 3 when only 1 exists gives four slots, a gap at 2 and a count of 3.
    if (static_cast<size_t>(in_record) >= m_records.size())
    {
        m_records.resize(static_cast<size_t>(in_record) + 1);
        m_header.count = in_record;
    }
    std::unique_ptr<ImplParamDescriptorRecord>& slot = m_records[in_record];
    if (nullptr == slot)
    {
        slot.reset(new ImplParamDescriptorRecord(static_cast<SQLUSMALLINT>(in_record)));
        // Slots can reach past the count. With records 1 and 3, DropRecord(3) leaves three slots
        // and a count of 1, so creating 2 needs no growth but must raise the count.
        if (in_record > m_header.count)
        {
            m_header.count = in_record;
        }
    }
    return *slot;
}

const ImplParamDescriptorRecord& ImplParamDescriptor::GetRecordOrDefault(SQLSMALLINT in_record)
{
    // A negative number becomes a huge size_t and ends up here too. A gap inside the vector gives
    // the shared default record instead.
    if (static_cast<size_t>(in_record) >= m_records.size())
    {
        throw NoDataException(L"DescRecNotFound");
    }
    return (nullptr == m_records[in_record]) ? m_default : *m_records[in_record];
}

void ImplParamDescriptor::UpdateCount()
{
    SQLSMALLINT count = 0;
    // Index i - 1 is the record number, so stopping at 1 leaves out slot 0. With no record left
    // the count becomes 0.
    for (size_t i = m_records.size(); i > 1; --i)
    {
        if (nullptr != m_records[i - 1])
        {
            count = static_cast<SQLSMALLINT>(i - 1);
            break;
        }
    }
    m_header.count = count;
}

void ImplParamDescriptor::ResizeRecords(SQLSMALLINT in_count)
{
    // upper_bound keeps in_count itself: for 2, numbers from 3 up leave the list just as slots
    // from 3 up are cut. m_header.count is not changed here.
    m_described.erase(m_described.upper_bound(in_count), m_described.end());
    m_records.resize(static_cast<size_t>(in_count) + 1);
}

void ImplParamDescriptor::DropRecord(SQLSMALLINT in_record)
{
    CriticalSectionGuard guard(GetLock());
    m_described.erase(in_record);
    if (!HasRecord(in_record))
    {
        return;
    }
    m_records[in_record].reset();
    // Dropping the last record cuts the vector and lets the count fall to the next record below.
    // Dropping one in the middle leaves a gap and the count as it is.
    if (in_record == m_header.count)
    {
        m_records.resize(static_cast<size_t>(in_record));
        UpdateCount();
    }
}

void ImplParamDescriptor::DropDescribedRecords()
{
    // DropRecord takes this lock again, so it has to be one that the owning thread can re-enter.
    CriticalSectionGuard guard(GetLock());
    // From the highest down, so that the count follows each drop.
    const std::set<SQLSMALLINT> described = std::move(m_described);
    // A moved-from set is valid, but its contents are unspecified.
    m_described.clear();
    // Walks the moved-out set because DropRecord erases from m_described. With records 1 to 3, of
    // which 2 and 3 are described, dropping 3 then 2 leaves two slots. The other order would leave
    // three, and record 2 would read as defaults instead of raising NoDataException.
    for (std::set<SQLSMALLINT>::const_reverse_iterator it = described.rbegin(); it != described.rend(); ++it)
    {
        DropRecord(*it);
    }
}

void ImplParamDescriptor::MarkBindingsChanged()
{
    CriticalSectionGuard guard(GetLock());
    for (std::unique_ptr<ImplParamDescriptorRecord>& record : m_records)
    {
        if (nullptr != record)
        {
            record->SetBindingChanged(true);
        }
    }
}

void ImplParamDescriptor::DropRecords()
{
    CriticalSectionGuard guard(GetLock());
    m_described.clear();
    m_records.clear();
    // Puts back the empty slot 0, so that record numbers still match indexes.
    m_records.resize(1);
    m_header.count = 0;
    m_header.allocType = SQL_DESC_ALLOC_AUTO;
}

void ImplParamDescriptor::CheckSequentialRecords(SQLSMALLINT in_count)
{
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

void ImplParamDescriptor::ReadRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value)
{
    if (0 == in_record)
    {
        CheckRecordZero();
    }
    GetRecordOrDefault(in_record).GetField(in_field, out_value);
}

void ImplParamDescriptor::WriteRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field,
                                           const DescValue& in_value)
{
    // From here on the record counts as the caller's own, so DropDescribedRecords will leave it in
    // place.
    m_described.erase(in_record);
    if (0 == in_record)
    {
        CheckRecordZero();
    }
    // ODBC lets SQL_DESC_UNNAMED be set only to SQL_UNNAMED; a parameter becomes named through
    // SQL_DESC_NAME.
    if ((SQL_DESC_UNNAMED == in_field) && (SQL_NAMED == in_value.number))
    {
        throw ErrorException(DIAG_INVALID_ATTR_OPT_ID, ODBC_COMPONENT_ID, L"DescUnnamedNotAllowed");
    }
    FindOrCreateRecord(in_record).SetField(in_field, in_value);
}

// Throws for the listed fields, which ODBC makes read-only here, and returns quietly for the rest.
// CopyFrom can still carry over SQL_DESC_UNSIGNED and SQL_DESC_CASE_SENSITIVE because it sets them
// on the record directly.
void ImplParamDescriptor::RejectWrite(SQLSMALLINT in_field)
{
    switch (in_field)
    {
    case SQL_DESC_UNSIGNED:
    case SQL_DESC_FIXED_PREC_SCALE:
    case SQL_DESC_CASE_SENSITIVE:
    case SQL_DESC_TYPE_NAME:
    case SQL_DESC_LOCAL_TYPE_NAME:
    case SQL_DESC_NUM_PREC_RADIX:
    case SQL_DESC_NULLABLE:
    case SQL_DESC_ALLOC_TYPE:
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"ReadOnlyDescField");
    default:
        break;
    }
}

void ImplParamDescriptor::SetRecord(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType,
                                    SQLLEN in_length, SQLSMALLINT in_precision, SQLSMALLINT in_scale,
                                    SQLPOINTER in_data, SQLLEN*, SQLLEN*)
{
    m_described.erase(in_record);
    if (0 == in_record)
    {
        CheckRecordZero();
    }
    ImplParamDescriptorRecord& record = FindOrCreateRecord(in_record);
    // SQL_DATETIME and SQL_INTERVAL name a type only together with the subcode, so both are joined
    // into a concise type, such as SQL_TYPE_DATE for SQL_DATETIME with SQL_CODE_DATE. For other
    // types in_subType is ignored.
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
    // These follow the type because under ODBC setting a type can put defaults into length,
    // precision and scale.
    record.SetField(SQL_DESC_OCTET_LENGTH, DescValue::Number(in_length));
    record.SetField(SQL_DESC_PRECISION, DescValue::Number(in_precision));
    record.SetField(SQL_DESC_SCALE, DescValue::Number(in_scale));
    // Comes last because ODBC ties the descriptor consistency check to setting SQL_DESC_DATA_PTR.
    record.SetField(SQL_DESC_DATA_PTR, DescValue::Pointer(in_data));
}

void ImplParamDescriptor::CopyFrom(Descriptor& in_source)
{
    m_described.clear();
    DescValue value;
    CopyRead(in_source, 0, SQL_DESC_COUNT, value);
    const SQLSMALLINT count = static_cast<SQLSMALLINT>(value.number);
    CopyRead(in_source, 0, SQL_DESC_ARRAY_STATUS_PTR, value);
    m_header.arrayStatusPtr = static_cast<SQLUSMALLINT*>(value.pointer);
    m_records.clear();
    m_header.count = count;
    // When the read reports false, the present pointer stays.
    if (CopyRead(in_source, 0, SQL_DESC_ROWS_PROCESSED_PTR, value))
    {
        m_header.rowsProcessedPtr = static_cast<SQLULEN*>(value.pointer);
    }
    // The local count is the bound because FindOrCreateRecord changes m_header.count as it grows
    // the emptied vector. Gaps in the source are not filled.
    for (SQLINTEGER number = 1; number <= count; ++number)
    {
        const SQLSMALLINT i = static_cast<SQLSMALLINT>(number);
        if (!in_source.HasRecord(i))
        {
            continue;
        }
        CopyCommonRecordFields(in_source, i, i);
        // This field is required, so a failed read ends the copy; the optional ones below are just
        // skipped.
        if (!CopyRead(in_source, i, SQL_DESC_UNSIGNED, value))
        {
            throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
        }
        FindOrCreateRecord(i).SetField(SQL_DESC_UNSIGNED, value);
        static const SQLSMALLINT kOptional[] = {SQL_DESC_PARAMETER_TYPE, SQL_DESC_CASE_SENSITIVE,
                                                SQL_DESC_UNNAMED, SQL_DESC_NAME};
        for (SQLSMALLINT field : kOptional)
        {
            DescValue optional;
            if (CopyRead(in_source, i, field, optional))
            {
                FindOrCreateRecord(i).SetField(field, optional);
            }
        }
    }
    if (m_records.empty())
    {
        m_records.resize(1);
    }
}

void ImplParamDescriptor::PopulateParameters(DSI::IQueryExecutor& in_executor)
{
    CriticalSectionGuard guard(GetLock());
    // RegisterParameter accepts calls only while this flag is set, so both ways out of the
    // callback must clear it.
    m_isPopulating = true;
    try
    {
        in_executor.PopulateParameters(this);
    }
    catch (...)
    {
        // Records registered before the failure stay and are still listed in m_described, so
        // DropDescribedRecords can remove them.
        m_isPopulating = false;
        m_sources.clear();
        throw;
    }
    m_isPopulating = false;
    // Frees the sources whose raw pointers RegisterParameter returned, so the executor must not
    // use them after its PopulateParameters ends.
    m_sources.clear();
    for (std::unique_ptr<ImplParamDescriptorRecord>& record : m_records)
    {
        // Checking waits until the executor has finished, so that no half-filled record is tested.
        if ((nullptr != record) && (nullptr != record->GetMetadata()))
        {
            record->CheckConsistency(record->GetMetadata()->GetSqlType(), *record->GetMetadata());
        }
    }
}

DSI::IParameterSource* ImplParamDescriptor::RegisterParameter(uint16_t in_number)
{
    if (0 == in_number)
    {
        throw DSI::CallbackException(ODBC_COMPONENT_ID, L"InvalidParamRegistIndex", -1, -1);
    }
    CriticalSectionGuard guard(GetLock());
    if (!m_isPopulating)
    {
        throw DSI::BadStateException(ODBC_COMPONENT_ID, L"ParamRegistNotPermit", -1, -1);
    }
    // SQLSMALLINT ends at 32,767; the casts below would turn 32,768 into a negative record number.
    if (in_number > 32767)
    {
        throw DSI::CallbackException(ODBC_COMPONENT_ID, L"InvalidParamRegistIndex", -1, -1);
    }
    try
    {
        // The record sits on the heap behind its own pointer, so the reference passed here
        // survives later growth of m_records.
        m_sources.emplace_back(
            new AutoPopulateParamSource(FindOrCreateRecord(static_cast<SQLSMALLINT>(in_number))));
        m_described.insert(static_cast<SQLSMALLINT>(in_number));
    }
    catch (ErrorException& e)
    {
        // Gives the executor the same exception type as the number checks above, keeping the
        // component, message key and parameters.
        throw DSI::CallbackException(e.GetComponentId(), e.GetMessageKeyOrText(), e.GetMessageParams(), -1,
                                     -1);
    }
    return m_sources.back().get();
}

std::unique_ptr<ExecuteParamSource> ImplParamDescriptor::MakeNewExecuteParamSource(SQLSMALLINT in_number,
                                                                                   bool in_isInput)
{
    // Catches gaps as well as zero, negative and too high numbers, so the index below is valid.
    // The caller owns the returned source, while the record stays with this descriptor.
    if (!HasRecord(in_number))
    {
        throw ErrorException(DIAG_COUNT_FIELD_INCORRECT, ODBC_COMPONENT_ID, L"DescRecNotSeq");
    }
    return std::unique_ptr<ExecuteParamSource>(new ExecuteParamSource(*m_records[in_number], in_isInput));
}

std::unique_ptr<PushParamSource> ImplParamDescriptor::MakeNewPushParamSource(SQLSMALLINT in_number)
{
    if (!HasRecord(in_number))
    {
        throw ErrorException(DIAG_COUNT_FIELD_INCORRECT, ODBC_COMPONENT_ID, L"DescRecNotSeq");
    }
    return std::unique_ptr<PushParamSource>(new PushParamSource(*m_records[in_number]));
}

} // namespace ODBC
} // namespace Varav
