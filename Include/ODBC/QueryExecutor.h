// The driver's side of one prepared statement of a data store: runs it over the application's
// parameter sets (checking every bound pair first, keeping the parameter status array and the
// processed count), and carries the data-at-execution protocol: which value the application
// sends next, its token, and each SQLPutData chunk on its way to the data store.
#ifndef VARAV_ODBC_QUERYEXECUTOR_H
#define VARAV_ODBC_QUERYEXECUTOR_H

#include "Support/AutoPtr.h"

#include <sql.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace Varav
{
namespace DSI
{
class IQueryExecutor;
} // namespace DSI

namespace Support
{
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace ODBC
{

class AppDescriptor;
class DataAtExecValue;
class DiagManager;
class ImplParamDescriptor;

class QueryExecutor
{
public:
    // Neither is owned; the descriptors are the statement's current APD and IPD, read anew by
    // every call through the accessor.
    QueryExecutor(DSI::IQueryExecutor& in_dsiExecutor, DiagManager& in_diagnostics,
                  std::function<AppDescriptor&()> in_apd, std::function<ImplParamDescriptor&()> in_ipd);
    ~QueryExecutor();

    uint16_t GetNumParams();

    // Forgets the values sent at execution and the current one; clears the data store's
    // cancel. Every execution starts with it.
    void Reset();
    // Reset, then the data store's cancel of its pending execution.
    void CancelExecute();

    // Every parameter has its APD and IPD records (07002 otherwise).
    void CheckExecuteErrors();

    // Runs the statement over the parameter sets: SQL_SUCCESS, SQL_SUCCESS_WITH_INFO when the
    // data store went on past failing sets, SQL_NO_DATA for a statement that touched no row
    // (SQL_SUCCESS for an ODBC 2 application) or left no result. Failures are thrown, after
    // the failing set was marked SQL_PARAM_ERROR and the processed count written.
    SQLRETURN Execute();

    // Makes the next value to send at execution current; false when none is left.
    bool FindNextNeedDataParam();
    // The data pointer the application bound for the current value, in the current set (moved by
    // the bind offset and to the set's row or element).
    SQLPOINTER GetNeedDataPtr();
    // One SQLPutData chunk of the current value.
    void PutData(SQLPOINTER in_data, SQLLEN in_lengthOrIndicator);

    // Whether a value of the C type may be sent as a parameter of the SQL type.
    static bool CanConvertCToSql(int16_t in_cType, int16_t in_sqlType);

    QueryExecutor(const QueryExecutor&) = delete;
    QueryExecutor& operator=(const QueryExecutor&) = delete;

private:
    void CheckForIllegalConversion(uint16_t in_numParams);
    void SetNeedDataValueInfo(uint32_t in_setNumber, uint16_t in_paramNumber);
    void ReturnCodeForResult(SQLRETURN& io_code);

    DSI::IQueryExecutor& m_dsiExecutor;
    DiagManager& m_diagnostics;
    std::function<AppDescriptor&()> m_apd;
    std::function<ImplParamDescriptor&()> m_ipd;
    std::set<std::pair<uint32_t, uint16_t>> m_pushed;
    bool m_isNeedDataActive = false;
    uint32_t m_currentSet = 0;
    uint16_t m_currentParam = 0;
    // The current value and the descriptions it was made for (declared first, destroyed last).
    Support::AutoPtr<Support::SqlTypeMetadata> m_valueSqlMetadata;
    std::unique_ptr<Support::SqlCTypeMetadata> m_valueCMetadata;
    std::unique_ptr<DataAtExecValue> m_value;
    int32_t m_chunkSize;
};

} // namespace ODBC
} // namespace Varav

#endif
