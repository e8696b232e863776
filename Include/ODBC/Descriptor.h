// The object behind a descriptor handle: the header, the lock, the diagnostics and the five
// descriptor functions as frames around the operations that each kind (application, parameter
// implementation, row implementation) carries out on its records.
#ifndef VARAV_ODBC_DESCRIPTOR_H
#define VARAV_ODBC_DESCRIPTOR_H

#include "ODBC/DescFieldType.h"
#include "ODBC/DescValue.h"
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/DescriptorHeader.h"
#include "ODBC/DiagManager.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

namespace Varav
{
namespace ODBC
{

class Connection;
class IDescriptorListener;

class Descriptor
{
public:
    Descriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion,
               DescriptorKind in_kind);
    virtual ~Descriptor();

    DiagManager& GetDiagManager() { return m_diagnostics; }
    Connection& GetParentConnection() const { return m_connection; }
    SQLHANDLE GetHandle() const { return m_handle; }
    DescriptorKind GetKind() const { return m_kind; }
    Support::CriticalSection& GetLock() { return m_lock; }

    virtual bool IsExplicit() const { return false; }
    virtual void RegisterListener(IDescriptorListener* in_listener);
    virtual void UnregisterListener(IDescriptorListener* in_listener);

    // The ODBC descriptor functions. Text goes out in in_encoding (the application's narrow
    // encoding or the driver manager's wide one); text coming in was read at the boundary.
    SQLRETURN SQLGetDescField(SQLSMALLINT in_record, SQLSMALLINT in_field, SQLPOINTER out_value,
                              SQLINTEGER in_bufferLength, SQLINTEGER* out_length,
                              Support::EncodingType in_encoding);
    SQLRETURN SQLSetDescField(SQLSMALLINT in_record, SQLSMALLINT in_field, SQLPOINTER in_value,
                              SQLINTEGER in_bufferLength, const Support::varav_wstring* in_text);
    SQLRETURN SQLGetDescRec(SQLSMALLINT in_record, SQLPOINTER out_name, SQLSMALLINT in_bufferLength,
                            SQLSMALLINT* out_nameLength, Support::EncodingType in_encoding,
                            SQLSMALLINT* out_type, SQLSMALLINT* out_subType, SQLLEN* out_length,
                            SQLSMALLINT* out_precision, SQLSMALLINT* out_scale, SQLSMALLINT* out_nullable);
    SQLRETURN SQLSetDescRec(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType,
                            SQLLEN in_length, SQLSMALLINT in_precision, SQLSMALLINT in_scale,
                            SQLPOINTER in_data, SQLLEN* in_octetLengthPtr, SQLLEN* in_indicatorPtr);
    // This descriptor is the target.
    SQLRETURN SQLCopyDesc(Descriptor& in_source);

    // Field access for the driver's own callers (statement attributes, copies): the lock is
    // taken, no access rule of the application applies beyond the kind's own.
    void GetValue(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value);
    void SetHeaderValue(SQLSMALLINT in_field, const DescValue& in_value);
    // A record field, as the driver's own callers write it (SQLBindCol, SQLBindParameter).
    void SetRecordValue(SQLSMALLINT in_record, SQLSMALLINT in_field, const DescValue& in_value);

    // Whether record in_record exists (not merely reads as defaults).
    virtual bool HasRecord(SQLSMALLINT in_record) = 0;

protected:
    // A lock taken before the descriptor's own (the statement's, for a row implementation
    // descriptor whose fields come from the statement's result), or null.
    virtual Support::CriticalSection* GetOuterLock() { return nullptr; }

    virtual void ReadHeaderField(SQLSMALLINT in_field, DescValue& out_value);
    virtual void WriteHeaderField(SQLSMALLINT in_field, const DescValue& in_value);
    // Resizes the record list after an application wrote SQL_DESC_COUNT.
    virtual void ResizeRecords(SQLSMALLINT in_count) = 0;
    virtual void ReadRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value) = 0;
    virtual void WriteRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, const DescValue& in_value) = 0;
    // Throws the kind's error for a field the application may not write.
    virtual void RejectWrite(SQLSMALLINT in_field) = 0;
    virtual void SetRecord(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType,
                           SQLLEN in_length, SQLSMALLINT in_precision, SQLSMALLINT in_scale,
                           SQLPOINTER in_data, SQLLEN* in_octetLengthPtr, SQLLEN* in_indicatorPtr) = 0;
    virtual void CopyFrom(Descriptor& in_source) = 0;
    // Throws when the descriptor has nothing a copy could take from it (the row descriptor of
    // a statement without a result); called with the source's locks held.
    virtual void CheckCopySource() {}
    // Record 0 on a get: throws when the kind has no bookmark record.
    virtual void CheckRecordZero() = 0;

    // Reads one field of the source for a copy: false when the source lacks the field.
    static bool CopyRead(Descriptor& in_source, SQLSMALLINT in_record, SQLSMALLINT in_field,
                         DescValue& out_value);
    // The concise type, codes, precisions, scale and lengths of one record.
    void CopyCommonRecordFields(Descriptor& in_source, SQLSMALLINT in_sourceRecord,
                                SQLSMALLINT in_targetRecord);

    DescriptorHeader m_header;

private:
    template <class F> SQLRETURN Frame(bool in_isGet, F in_work);

    Connection& m_connection;
    SQLHANDLE m_handle;
    DescriptorKind m_kind;
    DiagManager m_diagnostics;
    Support::CriticalSection m_lock;
};

} // namespace ODBC
} // namespace Varav

#endif
