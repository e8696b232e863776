// The parameter implementation descriptor (IPD): each parameter marker as the data source sees
// it. The application fills it with SQLBindParameter or SQLSetDescField; a data store fills it
// on prepare through the parameter-manager callback.
#ifndef VARAV_ODBC_IMPLPARAMDESCRIPTOR_H
#define VARAV_ODBC_IMPLPARAMDESCRIPTOR_H

#include "DSI/Client/IParameterManager.h"
#include "ODBC/AutoPopulateParamSource.h"
#include "ODBC/Descriptor.h"
#include "ODBC/ExecuteParamSource.h"
#include "ODBC/ImplParamDescriptorRecord.h"
#include "ODBC/PushParamSource.h"

#include <memory>
#include <set>
#include <vector>

namespace Varav
{
namespace DSI
{
class IQueryExecutor;
}
namespace ODBC
{

class ImplParamDescriptor : public Descriptor, public DSI::IParameterManager
{
public:
    ImplParamDescriptor(Connection& in_connection, SQLHANDLE in_handle, SQLUINTEGER in_odbcVersion);
    ~ImplParamDescriptor() override;

    bool HasRecord(SQLSMALLINT in_record) override;
    void DropRecord(SQLSMALLINT in_record);
    // Every record goes; COUNT 0.
    void DropRecords();
    // The records a data store described at an earlier prepare go, unless the application
    // wrote them since: a new prepare's description replaces them without dropping bindings.
    void DropDescribedRecords();
    // Every record counts as bound anew: a statement prepared since the last execution has
    // taken none of the bindings, which the data store learns of through this mark alone.
    void MarkBindingsChanged();
    void CheckSequentialRecords(SQLSMALLINT in_count);
    // The record, or null when it does not exist; the caller holds the descriptor's lock.
    ImplParamDescriptorRecord* FindRecord(SQLSMALLINT in_record);

    // Lets the executor describe the statement's parameters, then checks every record.
    void PopulateParameters(DSI::IQueryExecutor& in_executor);
    DSI::IParameterSource* RegisterParameter(uint16_t in_number) override;

    // New sources over record in_number, which must exist; the caller owns them.
    std::unique_ptr<ExecuteParamSource> MakeNewExecuteParamSource(SQLSMALLINT in_number, bool in_isInput);
    std::unique_ptr<PushParamSource> MakeNewPushParamSource(SQLSMALLINT in_number);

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
    ImplParamDescriptorRecord& FindOrCreateRecord(SQLSMALLINT in_record);
    const ImplParamDescriptorRecord& GetRecordOrDefault(SQLSMALLINT in_record);
    void UpdateCount();

    std::vector<std::unique_ptr<ImplParamDescriptorRecord>> m_records;
    ImplParamDescriptorRecord m_default;
    bool m_isPopulating = false;
    // The records the data store described and the application has not written since.
    std::set<SQLSMALLINT> m_described;
    std::vector<std::unique_ptr<AutoPopulateParamSource>> m_sources;
};

} // namespace ODBC
} // namespace Varav

#endif
