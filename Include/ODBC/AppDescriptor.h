// An application descriptor (ARD or APD): the application's buffers, one record per bound
// column or parameter, record 0 being the bookmark record where the descriptor has one.
#ifndef VARAV_ODBC_APPDESCRIPTOR_H
#define VARAV_ODBC_APPDESCRIPTOR_H

#include "ODBC/AppDescriptorRecord.h"
#include "ODBC/Descriptor.h"

#include <memory>
#include <utility>
#include <vector>

namespace Varav
{
namespace ODBC
{

class AppDescriptor : public Descriptor
{
public:
    AppDescriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion,
                  bool in_hasBookmark);
    ~AppDescriptor() override;

    bool HasRecord(SQLSMALLINT in_record) override;
    // Deletes a record (an unbound column or parameter); COUNT follows the highest left.
    void DropRecord(SQLSMALLINT in_record);
    // Throws 07002 unless records 1 to in_count all exist.
    void CheckSequentialRecords(SQLSMALLINT in_count);
    // The record, or null when it does not exist; the caller holds the descriptor's lock.
    const AppDescriptorRecord* FindRecord(SQLSMALLINT in_record);

    // The next parameter whose value comes at execution, after io_position (row, parameter)
    // or from the start; offsets for row and column binding come from the header.
    bool FindNextNeedDataAtExecParamValue(bool in_isFirst, std::pair<SQLULEN, SQLSMALLINT>& io_position);
    // The bind offset the statement read through SQL_DESC_BIND_OFFSET_PTR before it runs.
    void SetBindOffsetValue(SQLLEN in_offset) { m_bindOffset = in_offset; }
    // The offsets worked out for the record at the last search, for the value's reader.
    SQLLEN GetDataOffset(SQLSMALLINT in_record) const;
    SQLLEN GetLengthOffset(SQLSMALLINT in_record) const;

    // Whether the bindings changed since a reader last took them: set by every data pointer
    // written and every record deleted, cleared by the reader.
    bool HasModifiedBoundColumns() const { return m_modifiedBoundColumns; }
    void SetModifiedBoundColumns(bool in_modified) { m_modifiedBoundColumns = in_modified; }

protected:
    void ResizeRecords(SQLSMALLINT in_count) override;
    void ReadRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, DescValue& out_value) override;
    void WriteRecordField(SQLSMALLINT in_record, SQLSMALLINT in_field, const DescValue& in_value) override;
    void RejectWrite(SQLSMALLINT in_field) override;
    void SetRecord(SQLSMALLINT in_record, SQLSMALLINT in_type, SQLSMALLINT in_subType, SQLLEN in_length,
                   SQLSMALLINT in_precision, SQLSMALLINT in_scale, SQLPOINTER in_data,
                   SQLLEN* in_octetLengthPtr, SQLLEN* in_indicatorPtr) override;
    void CopyFrom(Descriptor& in_source) override;
    void CheckRecordZero() override;

private:
    struct Slot
    {
        std::unique_ptr<AppDescriptorRecord> record;
        SQLLEN dataOffset = 0;
        SQLLEN lengthOffset = 0;
    };

    AppDescriptorRecord& FindOrCreateRecord(SQLSMALLINT in_record);
    const AppDescriptorRecord& GetRecordOrDefault(SQLSMALLINT in_record);
    void UpdateCount();
    // Copies a result column's description: an SQL type that is no C type becomes the C type
    // such a column is read into by default (SQL_VARCHAR gives SQL_C_CHAR), so that a copied
    // row description binds the columns as they are.
    void CopyColumnRecord(Descriptor& in_source, SQLSMALLINT in_record);

    std::vector<Slot> m_records;
    AppDescriptorRecord m_default;
    bool m_hasBookmark;
    SQLLEN m_bindOffset = 0;
    bool m_modifiedBoundColumns = true;
};

} // namespace ODBC
} // namespace Varav

#endif
