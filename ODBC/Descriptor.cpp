/*
 * Implements the ODBC descriptor calls that read, write and copy header and record fields. Each
 * SQL call runs its work inside Frame, which clears old diagnostics and settles the return code. A
 * field call looks the field up in DescriptorFieldTable, takes the outer lock and then the
 * descriptor's own, and moves the value through a DescValue to or from the header or record
 * functions. GetValue, SetHeaderValue and SetRecordValue take the same locks but bypass Frame, so
 * the diagnostics are not cleared and exceptions go straight to the caller.
 */
#include "ODBC/Descriptor.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/InvalidTypeException.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCComponent.h"
#include "ODBC/ODBCInternalException.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

namespace
{

// Takes locks in one order whoever calls: every outer (statement) lock before any descriptor
// lock, and locks of one level by address. Two copies in opposite directions, or a copy from a
// row descriptor while its statement works on its parameter descriptors, cannot then wait on
// each other.
class OrderedLocks
{
public:
    // Null entries are skipped, so a caller can pass the result of GetOuterLock() untested. The
    // outer pair has to be added first: that alone puts statement locks ahead of descriptor locks.
    OrderedLocks(CriticalSection* in_outer1, CriticalSection* in_outer2, CriticalSection* in_inner1,
                 CriticalSection* in_inner2)
    {
        Add(in_outer1, in_outer2);
        Add(in_inner1, in_inner2);
    }
    ~OrderedLocks()
    {
        // Releases in the reverse of the order taken, over just the entries that were filled.
        for (int i = m_count - 1; i >= 0; --i)
        {
            m_locks[i]->Unlock();
        }
    }
    // A copy would unlock the same sections a second time.
    OrderedLocks(const OrderedLocks&) = delete;
    OrderedLocks& operator=(const OrderedLocks&) = delete;

private:
    void Add(CriticalSection* in_first, CriticalSection* in_second)
    {
        // The same lock on both sides, as when two descriptors share one outer lock, becomes a
        // single entry, so it is locked and unlocked once.
        if (in_first == in_second)
        {
            in_second = nullptr;
        }
        // std::less orders pointers to unrelated objects, which the built-in comparison does not
        // promise. Given locks at 0x2000 and 0x1000 the pair is swapped, so 0x1000 is locked first
        // whichever way round they were passed.
        if ((nullptr != in_first) && (nullptr != in_second) &&
            std::less<CriticalSection*>()(in_second, in_first))
        {
            std::swap(in_first, in_second);
        }
        for (CriticalSection* lock : {in_first, in_second})
        {
            if (nullptr != lock)
            {
                lock->Lock();
                m_locks[m_count++] = lock;
            }
        }
    }

    // Filled from the front in the order taken; two pairs can add four entries at the most.
    CriticalSection* m_locks[4] = {};
    int m_count = 0;
};

// Which field a descriptor function was asked for, at the information level.
void LogField(const char* in_function, SQLSMALLINT in_field)
{
    ILogger* log = Driver::GetDriver()->GetDSILog();
    // Testing the level here avoids the name lookup and the number formatting when the line is not
    // wanted.
    if ((nullptr != log) && (log->GetLogLevel() > LOG_WARNING))
    {
        log->LogInfo("Varav::ODBC", "Descriptor", in_function, "FieldIdentifier: %s (%s)",
                     DescriptorFieldTable::GetName(in_field), std::to_string(in_field).c_str());
    }
}

// Gives the table entry for a field and turns an unknown identifier into the invalid-field error,
// so callers use the reference without a null test.
const DescriptorFieldInfo& FindField(SQLSMALLINT in_field)
{
    const DescriptorFieldInfo* info = DescriptorFieldTable::Find(in_field);
    if (nullptr == info)
    {
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
    }
    return *info;
}

void CheckRecordNumber(SQLSMALLINT in_record)
{
    // Zero passes. The ODBC read calls then put it to CheckRecordZero, while the write calls hand
    // it on to WriteRecordField or SetRecord.
    if (in_record < 0)
    {
        throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, L"InvalidDescIndex");
    }
}

// Copies bytes instead of assigning through a cast pointer, so the application's buffer need not
// be aligned for T. It writes sizeof(T) bytes whatever the buffer length, so the caller must first
// cast the value to the width of the field.
template <class T> void Store(SQLPOINTER out_buffer, T in_value)
{
    std::memcpy(out_buffer, &in_value, sizeof(T));
}

// A statement waiting for data at execution keeps its descriptors as its execution found them
// until the data came or the execution was cancelled.
void RefuseWhileDataIsNeeded(Connection& in_connection, const Descriptor* in_descriptor, bool in_isRowOnly)
{
    if (in_connection.IsDescriptorOfStatementNeedingData(in_descriptor, in_isRowOnly))
    {
        throw ErrorException(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, L"FuncSeqErr");
    }
}

} // namespace

Descriptor::Descriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion,
                       DescriptorKind in_kind)
    : m_connection(in_connection), m_handle(in_handle), m_kind(in_kind),
      m_diagnostics(DSI::DSIDriverSingleton::GetDSIDriver()->GetMessageSource())
{
    m_diagnostics.SetODBCVersion(in_odbcVersion);
    // Messages come in the language of the connection the descriptor belongs to (a statement's
    // descriptors: its statement's, which is its connection's).
    const std::string locale = in_connection.GetDiagManager().GetLocale();
    // The locale is set just when it differs from the one the diagnostics already have.
    if (locale != m_diagnostics.GetLocale())
    {
        m_diagnostics.SetLocale(locale);
    }
}

Descriptor::~Descriptor() {}

// Refuses whatever listener is passed with an internal error. UnregisterListener does the same, so
// there is no list to keep here.
void Descriptor::RegisterListener(IDescriptorListener*)
{
    throw ODBCInternalException(L"CannotAssocNonExpDescWithDeleteListener");
}

void Descriptor::UnregisterListener(IDescriptorListener*)
{
    throw ODBCInternalException(L"CannotAssocNonExpDescWithDeleteListener");
}

// Runs the work of one ODBC call. Old diagnostics are cleared first, so what is posted later
// belongs to this call. NoDataException becomes SQL_NO_DATA for a read but travels on from a
// write, and exceptions not caught here reach the caller unchanged.
template <class F> SQLRETURN Descriptor::Frame(bool in_isGet, F in_work)
{
    m_diagnostics.Clear();
    try
    {
        in_work();
    }
    catch (NoDataException&)
    {
        if (in_isGet)
        {
            return SQL_NO_DATA;
        }
        throw;
    }
    catch (InvalidTypeException& e)
    {
        // The exception is caught by reference and rethrown with a bare throw, so the caller
        // receives the same object with the new state on it.
        e.SetStateKey(DIAG_INCONSISTENT_DESC_INFO);
        throw;
    }
    // The work can post a warning without throwing, such as for a cut string, so the plain success
    // code goes through the diagnostics before it is returned.
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

// Reads one field into the application's buffer. The field and buffer length are checked before
// the locks are taken. The value is then fetched into a DescValue and stored at the width the
// table gives for the field's type.
SQLRETURN Descriptor::SQLGetDescField(SQLSMALLINT in_record, SQLSMALLINT in_field, SQLPOINTER out_value,
                                      SQLINTEGER in_bufferLength, SQLINTEGER* out_length,
                                      EncodingType in_encoding)
{
    return Frame(
        true,
        [&]()
        {
            LogField("SQLGetDescFieldW", in_field);
            RefuseWhileDataIsNeeded(m_connection, this, true);
            const DescriptorFieldInfo& info = FindField(in_field);
            if (!DescriptorFieldTable::CanRead(info, m_kind))
            {
                throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
            }
            // The buffer length counts for strings alone; fixed-width fields ignore it. SQL_NTS,
            // which is -3, passes and is later treated as a length of 0, while -1 is refused.
            if (DESC_FIELD_STRING == info.type)
            {
                if ((in_bufferLength < 0) && (SQL_NTS != in_bufferLength))
                {
                    throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                         L"InvalidStrOrBuffLen");
                }
            }
            OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
            // Header fields ignore the record number, so a negative one is refused for record
            // fields only.
            if (!info.isHeader)
            {
                CheckRecordNumber(in_record);
            }
            DescValue value;
            if (info.isHeader)
            {
                ReadHeaderField(in_field, value);
            }
            else
            {
                // Record 0 is the bookmark record in ODBC, so it gets a check of its own before it
                // is read.
                if (0 == in_record)
                {
                    CheckRecordZero();
                }
                ReadRecordField(in_record, in_field, value);
            }
            SQLINTEGER length = 0;
            switch (info.type)
            {
            case DESC_FIELD_POINTER:
                length = sizeof(SQLPOINTER);
                if (nullptr != out_value)
                {
                    Store(out_value, value.pointer);
                }
                break;
            case DESC_FIELD_STRING:
            {
                SQLLEN fullLength = 0;
                const bool isCut =
                    EncodedTextWriter::Write(value.text, in_encoding, out_value,
                                             (in_bufferLength < 0) ? 0 : in_bufferLength, true, fullLength);
                // Without a buffer the application is asking just for the length, so a cut posts
                // no warning.
                if (isCut && (nullptr != out_value))
                {
                    m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                              L"StrRightTruncWarn", -1, -1);
                }
                length = static_cast<SQLINTEGER>(fullLength);
                break;
            }
            // Signed and unsigned fields share this path because the cast keeps the low 16 bits:
            // 65535 in value.number is stored as the bytes of 0xFFFF, which an unsigned reader
            // sees as 65535 again.
            case DESC_FIELD_INT16:
            case DESC_FIELD_UINT16:
                length = sizeof(SQLSMALLINT);
                if (nullptr != out_value)
                {
                    Store(out_value, static_cast<SQLSMALLINT>(value.number));
                }
                break;
            case DESC_FIELD_INT32:
            case DESC_FIELD_UINT32:
                length = sizeof(SQLINTEGER);
                if (nullptr != out_value)
                {
                    Store(out_value, static_cast<SQLINTEGER>(value.number));
                }
                break;
            // Stored at the full width of SQLLEN, 8 bytes on a 64-bit build, so the application's
            // variable must be that large.
            case DESC_FIELD_LEN:
            case DESC_FIELD_ULEN:
                length = sizeof(SQLLEN);
                if (nullptr != out_value)
                {
                    Store(out_value, value.number);
                }
                break;
            }
            // Written last, so an exception from the steps above leaves the length output
            // untouched. It is filled even when out_value is null.
            if (nullptr != out_length)
            {
                *out_length = length;
            }
        });
}

// Unpacks the pointer-sized argument into a DescValue by the field's type and then writes it under
// the locks. A string field takes its text from in_text; in_value then decides only whether the
// length is checked.
SQLRETURN Descriptor::SQLSetDescField(SQLSMALLINT in_record, SQLSMALLINT in_field, SQLPOINTER in_value,
                                      SQLINTEGER in_bufferLength, const varav_wstring* in_text)
{
    return Frame(
        false,
        [&]()
        {
            LogField("SQLSetDescFieldW", in_field);
            RefuseWhileDataIsNeeded(m_connection, this, true);
            const DescriptorFieldInfo& info = FindField(in_field);
            if (!DescriptorFieldTable::CanWrite(info, m_kind))
            {
                // RejectWrite is called first so that an error it throws takes the place of the
                // general one below. If it returns, the write still fails.
                RejectWrite(in_field);
                throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
            }
            DescValue value;
            switch (info.type)
            {
            case DESC_FIELD_POINTER:
                // Stored only: a deferred pointer is read when data moves, never here.
                value.pointer = in_value;
                break;
            case DESC_FIELD_STRING:
                if ((nullptr != in_value) && (in_bufferLength < 0) && (SQL_NTS != in_bufferLength))
                {
                    throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                         L"InvalidStrOrBuffLen");
                }
                // A null in_text leaves value.text as DescValue constructed it, and the write goes
                // ahead with that.
                if (nullptr != in_text)
                {
                    value.text = *in_text;
                }
                break;
            case DESC_FIELD_INT16:
                // The integer travels in the pointer itself, and its upper bits may mean nothing.
                // The cast cuts it to 16 bits and then extends the sign, so 0x1FFFF becomes -1.
                value.number = static_cast<SQLSMALLINT>(reinterpret_cast<SQLLEN>(in_value));
                break;
            case DESC_FIELD_UINT16:
                // Extended with zeros instead, so the same 0x1FFFF becomes 65535.
                value.number = static_cast<SQLUSMALLINT>(reinterpret_cast<SQLULEN>(in_value));
                break;
            case DESC_FIELD_INT32:
                value.number = static_cast<SQLINTEGER>(reinterpret_cast<SQLLEN>(in_value));
                break;
            case DESC_FIELD_UINT32:
                // Passing through SQLUINTEGER drops the upper half of a 64-bit argument without
                // extending a sign: 0xFFFFFFFF stays 4294967295 where SQLLEN has 64 bits, and does
                // not become -1.
                value.number =
                    static_cast<SQLLEN>(static_cast<SQLUINTEGER>(reinterpret_cast<SQLULEN>(in_value)));
                break;
            case DESC_FIELD_LEN:
            case DESC_FIELD_ULEN:
                value.number = reinterpret_cast<SQLLEN>(in_value);
                break;
            }
            OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
            // A header write ignores in_record, so the record number is checked only after this
            // branch.
            if (info.isHeader)
            {
                WriteHeaderField(in_field, value);
                return;
            }
            CheckRecordNumber(in_record);
            WriteRecordField(in_record, in_field, value);
        });
}

// Reads several fields of one record under a single hold of the locks, so the outputs describe one
// state of it. A null output pointer is skipped. Outputs are filled as the reads go along, so an
// exception halfway leaves the earlier ones written.
SQLRETURN Descriptor::SQLGetDescRec(SQLSMALLINT in_record, SQLPOINTER out_name, SQLSMALLINT in_bufferLength,
                                    SQLSMALLINT* out_nameLength, EncodingType in_encoding,
                                    SQLSMALLINT* out_type, SQLSMALLINT* out_subType, SQLLEN* out_length,
                                    SQLSMALLINT* out_precision, SQLSMALLINT* out_scale,
                                    SQLSMALLINT* out_nullable)
{
    return Frame(true,
                 [&]()
                 {
                     // Stricter than SQLGetDescField: with a name buffer, any negative length is
                     // refused, SQL_NTS included.
                     if ((nullptr != out_name) && (in_bufferLength < 0))
                     {
                         throw ErrorException(DIAG_INVALID_STR_OR_BUFFER_LEN, ODBC_COMPONENT_ID,
                                              L"InvalidStrOrBuffLen");
                     }
                     OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
                     CheckRecordNumber(in_record);
                     if (0 == in_record)
                     {
                         CheckRecordZero();
                     }
                     DescValue value;
                     // A record beyond the list ends here with SQL_NO_DATA, before anything is written.
                     ReadRecordField(in_record, SQL_DESC_TYPE, value);
                     // Application descriptors have no name to read, yet the name outputs are
                     // still written, from a fresh DescValue.
                     const bool hasName = (DESC_KIND_APP != m_kind);
                     if ((nullptr != out_name) || (nullptr != out_nameLength))
                     {
                         DescValue name;
                         if (hasName)
                         {
                             ReadRecordField(in_record, SQL_DESC_NAME, name);
                         }
                         SQLLEN fullLength = 0;
                         const bool isCut = EncodedTextWriter::Write(name.text, in_encoding, out_name,
                                                                     in_bufferLength, false, fullLength);
                         // The length output has 16 bits. A length that ToSmallLength reports as
                         // too long for it raises the truncation warning too, even if the buffer
                         // held the whole name.
                         bool isTooLong = false;
                         const SQLSMALLINT shortLength =
                             EncodedTextWriter::ToSmallLength(fullLength, isTooLong);
                         if ((isCut || isTooLong) && (nullptr != out_name))
                         {
                             m_diagnostics.PostWarning(DIAG_STR_RIGHT_TRUNC_WARNING, ODBC_COMPONENT_ID,
                                                       L"StrRightTruncWarn", -1, -1);
                         }
                         if (nullptr != out_nameLength)
                         {
                             *out_nameLength = shortLength;
                         }
                     }
                     struct Output
                     {
                         SQLSMALLINT field;
                         SQLSMALLINT* target;
                     };
                     // value still holds the SQL_DESC_TYPE read above. The loop below reuses the
                     // variable, so the type has to be stored before it.
                     if (nullptr != out_type)
                     {
                         *out_type = static_cast<SQLSMALLINT>(value.number);
                     }
                     const Output outputs[] = {{SQL_DESC_DATETIME_INTERVAL_CODE, out_subType},
                                               {SQL_DESC_PRECISION, out_precision},
                                               {SQL_DESC_SCALE, out_scale}};
                     for (const Output& output : outputs)
                     {
                         if (nullptr != output.target)
                         {
                             ReadRecordField(in_record, output.field, value);
                             *output.target = static_cast<SQLSMALLINT>(value.number);
                         }
                     }
                     if (nullptr != out_length)
                     {
                         // The length reported is the octet length, not SQL_DESC_LENGTH.
                         ReadRecordField(in_record, SQL_DESC_OCTET_LENGTH, value);
                         *out_length = value.number;
                     }
                     // Application descriptors have no nullability and leave the output untouched.
                     if ((nullptr != out_nullable) && hasName)
                     {
                         ReadRecordField(in_record, SQL_DESC_NULLABLE, value);
                         *out_nullable = static_cast<SQLSMALLINT>(value.number);
                     }
                 });
}

// Passes the whole set of values to SetRecord under one hold of the locks, so a thread that takes
// the same locks cannot see the record half set.
SQLRETURN Descriptor::SQLSetDescRec(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType,
                                    SQLLEN in_length, SQLSMALLINT in_precision, SQLSMALLINT in_scale,
                                    SQLPOINTER in_data, SQLLEN* in_octetLengthPtr, SQLLEN* in_indicatorPtr)
{
    return Frame(false,
                 [&]()
                 {
                     OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
                     CheckRecordNumber(in_record);
                     SetRecord(in_record, in_type, in_subType, in_length, in_precision, in_scale, in_data,
                               in_octetLengthPtr, in_indicatorPtr);
                 });
}

// Runs on the target, so Frame clears and uses the target's diagnostics and leaves those of the
// source alone.
SQLRETURN Descriptor::SQLCopyDesc(Descriptor& in_source)
{
    return Frame(false,
                 [&]()
                 {
                     // Both descriptors are tested before the self-copy shortcut, so a copy onto
                     // itself is also refused while its statement needs data.
                     RefuseWhileDataIsNeeded(in_source.m_connection, &in_source, false);
                     RefuseWhileDataIsNeeded(m_connection, this, false);
                     // A copy onto itself would clear the records it is about to read: it leaves everything
                     // as it is.
                     if (&in_source == this)
                     {
                         return;
                     }
                     // The locks on both sides last until CopyFrom returns, so the source cannot
                     // change between one field and the next for code that respects them.
                     OrderedLocks locks(in_source.GetOuterLock(), GetOuterLock(), &in_source.m_lock, &m_lock);
                     // The source is checked before CopyFrom starts, so a source that is refused
                     // leaves the target's fields as they were.
                     in_source.CheckCopySource();
                     CopyFrom(in_source);
                 });
}

// Reads a field for the driver itself. Unlike SQLGetDescField it makes no test for a statement
// needing data, so the value can still be read while one waits.
void Descriptor::GetValue(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value)
{
    const DescriptorFieldInfo& info = FindField(in_field);
    // Any access at all is enough here; a field is refused only if this kind of descriptor does
    // not have it.
    if (DESC_ACCESS_NONE == info.access[m_kind])
    {
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
    }
    OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
    if (info.isHeader)
    {
        ReadHeaderField(in_field, out_value);
        return;
    }
    if (0 == in_record)
    {
        CheckRecordZero();
    }
    ReadRecordField(in_record, in_field, out_value);
}

// Accepts header fields only, and holds the driver to the same CanWrite rule as the application.
// SetRecordValue is looser and does not consult the table's access column.
void Descriptor::SetHeaderValue(SQLSMALLINT in_field, const DescValue& in_value)
{
    const DescriptorFieldInfo& info = FindField(in_field);
    if (!info.isHeader || !DescriptorFieldTable::CanWrite(info, m_kind))
    {
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
    }
    OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
    WriteHeaderField(in_field, in_value);
}

void Descriptor::SetRecordValue(SQLSMALLINT in_record, SQLSMALLINT in_field, const DescValue& in_value)
{
    // The driver also writes fields that the application may only read (SQL_DESC_UNSIGNED of
    // a parameter, for one).
    const DescriptorFieldInfo& info = FindField(in_field);
    if (info.isHeader)
    {
        throw ErrorException(DIAG_INVALID_DESC_FIELD_ID, ODBC_COMPONENT_ID, L"InvalidDescFieldIdent");
    }
    OrderedLocks locks(GetOuterLock(), nullptr, &m_lock, nullptr);
    WriteRecordField(in_record, in_field, in_value);
}

// Relies on the caller to hold the locks. It fills number or pointer, whichever suits the field,
// and leaves the rest of out_value alone. A field outside the switch is an internal error, since
// the callers have already looked it up as a header field.
void Descriptor::ReadHeaderField(SQLSMALLINT in_field, DescValue& out_value)
{
    switch (in_field)
    {
    case SQL_DESC_ALLOC_TYPE:
        out_value.number = m_header.allocType;
        break;
    case SQL_DESC_ARRAY_STATUS_PTR:
        out_value.pointer = m_header.arrayStatusPtr;
        break;
    case SQL_DESC_COUNT:
        out_value.number = m_header.count;
        break;
    case SQL_DESC_ARRAY_SIZE:
        // The size is unsigned but travels in a signed number. WriteHeaderField casts it back, so
        // a size above the signed maximum survives the round trip.
        out_value.number = static_cast<SQLLEN>(m_header.arraySize);
        break;
    case SQL_DESC_BIND_OFFSET_PTR:
        out_value.pointer = m_header.bindOffsetPtr;
        break;
    case SQL_DESC_BIND_TYPE:
        out_value.number = m_header.bindType;
        break;
    case SQL_DESC_ROWS_PROCESSED_PTR:
        out_value.pointer = m_header.rowsProcessedPtr;
        break;
    default:
        throw ODBCInternalException(L"InvalidDescFieldIdent");
    }
}

// Stores one header value with the locks already held by the caller. Pointers are kept as given
// and not read through here.
void Descriptor::WriteHeaderField(SQLSMALLINT in_field, const DescValue& in_value)
{
    switch (in_field)
    {
    case SQL_DESC_ARRAY_STATUS_PTR:
        m_header.arrayStatusPtr = static_cast<SQLUSMALLINT*>(in_value.pointer);
        break;
    case SQL_DESC_COUNT:
        // A negative count would size the record list from its unsigned reading: refused, with
        // the descriptor unchanged.
        if (in_value.number < 0)
        {
            throw ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, L"InvalidDescIndex");
        }
        // The list is resized before the count is stored, so if the resize throws, the header
        // keeps its old count.
        ResizeRecords(static_cast<SQLSMALLINT>(in_value.number));
        m_header.count = static_cast<SQLSMALLINT>(in_value.number);
        break;
    case SQL_DESC_ARRAY_SIZE:
        m_header.arraySize = static_cast<SQLULEN>(in_value.number);
        break;
    case SQL_DESC_BIND_OFFSET_PTR:
        m_header.bindOffsetPtr = static_cast<SQLLEN*>(in_value.pointer);
        break;
    case SQL_DESC_BIND_TYPE:
        m_header.bindType = static_cast<SQLINTEGER>(in_value.number);
        break;
    case SQL_DESC_ROWS_PROCESSED_PTR:
        m_header.rowsProcessedPtr = static_cast<SQLULEN*>(in_value.pointer);
        break;
    // The allocation type can be read but not set through this function, and trying to is reported
    // as an internal error, not as an application's mistake.
    case SQL_DESC_ALLOC_TYPE:
        throw ODBCInternalException(L"CannotSetDescAllocType");
    default:
        throw ODBCInternalException(L"InvalidDescFieldIdent");
    }
}

// Fetches one source field for a copy, or returns false with out_value untouched when the source
// has no such field. It takes no lock itself: SQLCopyDesc holds those of both descriptors around
// CopyFrom.
bool Descriptor::CopyRead(Descriptor& in_source, SQLSMALLINT in_record, SQLSMALLINT in_field,
                          DescValue& out_value)
{
    const DescriptorFieldInfo& info = FindField(in_field);
    // The source's kind picks the access column, not this descriptor's, since the two may be of
    // different kinds.
    if (DESC_ACCESS_NONE == info.access[in_source.m_kind])
    {
        return false;
    }
    if (info.isHeader)
    {
        in_source.ReadHeaderField(in_field, out_value);
    }
    else
    {
        in_source.ReadRecordField(in_record, in_field, out_value);
    }
    return true;
}

// Copies the type and size fields of one record. The two record numbers are separate, so a record
// may land at another position in the target.
void Descriptor::CopyCommonRecordFields(Descriptor& in_source, SQLSMALLINT in_sourceRecord,
                                        SQLSMALLINT in_targetRecord)
{
    // The order matters: in ODBC, setting the concise type can reset fields that depend on it,
    // such as precision, scale and length. Writing the type first lets the copied values replace
    // those defaults; writing it last could wipe them out.
    static const SQLSMALLINT kFields[] = {SQL_DESC_CONCISE_TYPE,
                                          SQL_DESC_DATETIME_INTERVAL_CODE,
                                          SQL_DESC_DATETIME_INTERVAL_PRECISION,
                                          SQL_DESC_PRECISION,
                                          SQL_DESC_SCALE,
                                          SQL_DESC_LENGTH,
                                          SQL_DESC_OCTET_LENGTH};
    for (SQLSMALLINT field : kFields)
    {
        // A fresh value for each field keeps text or a number from the previous one from carrying
        // over.
        DescValue value;
        // A field that the source's kind lacks is not written, so the target keeps whatever the
        // earlier writes left there.
        if (CopyRead(in_source, in_sourceRecord, field, value))
        {
            WriteRecordField(in_targetRecord, field, value);
        }
    }
}

} // namespace ODBC
} // namespace Varav
