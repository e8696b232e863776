// The row implementation descriptor (IRD): the columns of the statement's current result. It
// keeps no records of its own; each field is derived from the result's column metadata when
// it is read. Only the two pointers that fetching fills can be set.
#ifndef VARAV_ODBC_IMPLROWDESCRIPTOR_H
#define VARAV_ODBC_IMPLROWDESCRIPTOR_H

#include "ODBC/Descriptor.h"

namespace Varav
{
namespace DSI
{
class IColumn;
class IColumns;
} // namespace DSI
namespace ODBC
{

class Statement;

class ImplRowDescriptor : public Descriptor
{
public:
    ImplRowDescriptor(Statement& in_statement, Connection& in_connection, SQLHANDLE in_handle,
                      SQLUINTEGER in_odbcVersion);
    ~ImplRowDescriptor() override;

    // Attaches the current result's columns (not owned; null for a result without columns).
    void PopulateRecords(DSI::IColumns* in_columns);
    bool HasRecord(SQLSMALLINT in_record) override;
    DSI::IColumn* GetColumn(SQLSMALLINT in_record);

    // One record field derived from a result column; text comes in out_value.text. Throws
    // HY091 for a field the row descriptor does not have.
    static void GetRecordField(DSI::IColumn& in_column, SQLSMALLINT in_field, DescValue& out_value);

protected:
    Support::CriticalSection* GetOuterLock() override;
    void ReadHeaderField(SQLSMALLINT in_field, DescValue& out_value) override;
    void WriteHeaderField(SQLSMALLINT in_field, const DescValue& in_value) override;
    void ResizeRecords(SQLSMALLINT in_count) override;
    void ReadRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value) override;
    void WriteRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, const DescValue& in_value) override;
    void RejectWrite(SQLSMALLINT in_field) override;
    void SetRecord(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType, SQLLEN in_length,
                   SQLSMALLINT in_precision, SQLSMALLINT in_scale, SQLPOINTER in_data,
                   SQLLEN* in_octetLengthPtr, SQLLEN* in_indicatorPtr) override;
    void CopyFrom(Descriptor& in_source) override;
    void CheckCopySource() override;
    void CheckRecordZero() override;

private:
    void CheckPopulated() const;

    Statement& m_statement;
    DSI::IColumns* m_columns = nullptr;
    bool m_isPopulated = false;
};

} // namespace ODBC
} // namespace Varav

#endif
