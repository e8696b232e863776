// The statement's parameters as the prepared statement describes them, and the values an
// application sends at execution.
#include "ODBC/Statement.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "ODBC/AppDescriptor.h"
#include "ODBC/Connection.h"
#include "ODBC/Driver.h"
#include "ODBC/FeatureRefusal.h"
#include "ODBC/ImplParamDescriptor.h"
#include "ODBC/ImplRowDescriptor.h"
#include "ODBC/ImplicitAppDescriptor.h"
#include "ODBC/ODBCComponent.h"
#include "DSI/IConnection.h"
#include "ODBC/AppDescriptor.h"
#include "DSI/DSIPropertyUtilities.h"
#include "ODBC/CatalogArguments.h"
#include "ODBC/CatalogFunctionUtilities.h"
#include "ODBC/CatalogQueryManager.h"
#include "ODBC/DataAtExecValue.h"
#include "ODBC/ICatalogCheckContext.h"
#include "ODBC/DescValue.h"
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/EncodedTextWriter.h"
#include "ODBC/InvalidCTypeException.h"
#include "Support/AttributeData.h"
#include "Support/TypedDataWrapper/TypeConversionInfo.h"
#include "ODBC/StatementAttributes.h"
#include "DSI/Client/IQueryExecutor.h"
#include "DSI/Client/IResult.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "DSI/Client/IColumns.h"
#include "DSI/Client/IColumn.h"
#include "DSI/Client/IResults.h"
#include "DSI/IDataEngine.h"
#include "DSI/IStatement.h"
#include "DSI/OperationCanceledException.h"
#include "ODBC/CaughtExceptionText.h"
#include "ODBC/EntryPointFrame.h"
#include "ODBC/ForwardOnlyCursor.h"
#include "ODBC/NoDataException.h"
#include "ODBC/ODBCFunctionsHelper.h"
#include "ODBC/QueryExecutor.h"
#include "ODBC/SQLQueryManager.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/LogLevel.h"
#include "Support/PlatformAbstraction/CriticalSectionGuard.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"

#include <sqlext.h>

#include <climits>
#include <limits>
#include <cstring>
#include <string>

using namespace Varav::Support;

namespace Varav
{
namespace ODBC
{

// Describes the parameters of a prepared statement and takes the values an application sends while
// an execution waits for them. An execution that finds a value missing stops with SQL_NEED_DATA;
// from there ParamData names the value wanted and moves to S9, PutData takes its pieces and moves
// to S10, and the next ParamData names another value or runs the statement. Each public method
// holds m_lock and passes CheckState before it touches the executor. A failure while values are
// being sent goes through LeaveNeedData, which gives up the execution as a whole.
ErrorException Statement::InvalidParameterNumber() const
{
    if (SQL_OV_ODBC2 == m_diagnostics.GetODBCVersion())
    {
        // ODBC 2 names a parameter number apart from a column number (S1002).
        return ErrorException(SQLState("S1093"), ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"), -1, -1);
    }
    return ErrorException(DIAG_INVALID_DESC_INDEX, ODBC_COMPONENT_ID, varav_wstring("InvalidDescIndex"), -1, -1);
}

SQLRETURN Statement::NumParams(SQLSMALLINT* out_count)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_NUM_PARAMS);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    // Tested here because GetQueryManager throws when there is no executor, and nothing in this
    // method catches.
    if (nullptr == m_executor.Get())
    {
        m_diagnostics.PostError(DIAG_FUNC_SEQUENCE_ERR, ODBC_COMPONENT_ID, varav_wstring("FuncSeqErr"), -1,
                                -1);
        return SQL_ERROR;
    }
    const uint16_t count = GetQueryManager().GetNumParams();
    if (nullptr != out_count)
    {
        *out_count = static_cast<SQLSMALLINT>(count);
    }
    return SQL_SUCCESS;
}

// Reads the answer from the implementation parameter descriptor. A valid number without a record
// there still succeeds, with the starting values: SQL_UNKNOWN_TYPE, size 0, digits 0 and
// SQL_NULLABLE_UNKNOWN.
SQLRETURN Statement::DescribeParam(SQLUSMALLINT in_number, SQLSMALLINT* out_type, SQLULEN* out_size,
                                   SQLSMALLINT* out_digits, SQLSMALLINT* out_nullable)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_DESCRIBE_PARAM);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    // The executor is tested first, since GetQueryManager throws without one. Parameters count
    // from 1: with three of them, 1 to 3 pass while 0 and 4 are refused.
    if ((nullptr == m_executor.Get()) || (0 == in_number) || (in_number > GetQueryManager().GetNumParams()))
    {
        ErrorException error = InvalidParameterNumber();
        m_diagnostics.PostError(error);
        return SQL_ERROR;
    }
    ImplParamDescriptor& ipd = GetIPD();
    const SQLSMALLINT record = static_cast<SQLSMALLINT>(in_number);
    SQLSMALLINT type = SQL_UNKNOWN_TYPE;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    // FindRecord's result is used below without a null test, so that code must stay inside this
    // check.
    if (ipd.HasRecord(record))
    {
        DescValue value;
        ipd.GetValue(record, SQL_DESC_CONCISE_TYPE, value);
        type = static_cast<SQLSMALLINT>(value.number);
        ipd.GetValue(record, SQL_DESC_NULLABLE, value);
        nullable = static_cast<SQLSMALLINT>(value.number);
        const bool isExact = (SQL_NUMERIC == type) || (SQL_DECIMAL == type);
        // The column size: the length of character and binary types, the precision of numbers.
        const SqlTypeMetadata* metadata = ipd.FindRecord(record)->GetMetadata();
        size = static_cast<SQLULEN>(metadata->GetColumnSize(metadata->GetLengthOrIntervalPrecision()));
        // Types with a seconds part report their fractional seconds precision as digits, exact
        // numbers their scale, other types 0. A DECIMAL(10,2) gives 2, a timestamp of precision 6
        // gives 6. The ODBC 2 codes SQL_TIME and SQL_TIMESTAMP are listed beside their ODBC 3
        // forms.
        if ((SQL_TIME == type) || (SQL_TYPE_TIME == type) || (SQL_TIMESTAMP == type) ||
            (SQL_TYPE_TIMESTAMP == type) || (SQL_INTERVAL_SECOND == type) ||
            (SQL_INTERVAL_DAY_TO_SECOND == type) || (SQL_INTERVAL_HOUR_TO_SECOND == type) ||
            (SQL_INTERVAL_MINUTE_TO_SECOND == type))
        {
            ipd.GetValue(record, SQL_DESC_PRECISION, value);
            digits = static_cast<SQLSMALLINT>(value.number);
        }
        else if (isExact)
        {
            ipd.GetValue(record, SQL_DESC_SCALE, value);
            digits = static_cast<SQLSMALLINT>(value.number);
        }
    }
    if (nullptr != out_type)
    {
        *out_type = type;
    }
    if (nullptr != out_size)
    {
        *out_size = size;
    }
    if (nullptr != out_digits)
    {
        *out_digits = digits;
    }
    if (nullptr != out_nullable)
    {
        *out_nullable = nullable;
    }
    return SQL_SUCCESS;
}

// With two values to send, StartExecution has already found the first. The first call here only
// hands out its token, the call after its PutData finds the second, and the call after that finds
// none and runs the statement.
SQLRETURN Statement::ParamData(SQLPOINTER* out_token)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_PARAM_DATA);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    try
    {
        // A cancel that has ended the phase meanwhile ends this call too, before it looks at
        // the values.
        CheckAndThrowCanceledNeedData();
        QueryExecutor& executor = GetQueryExecutor();
        // Only S10 moves on to the next parameter. In the other states the parameter found last
        // still waits for its value, and searching again would skip it.
        const bool isComplete = (STATE_S10 == m_stateId) && !executor.FindNextNeedDataParam();
        // A cancel that came during this call ends the need-data phase: neither the execution
        // runs nor does the phase go on past the call.
        CheckAndThrowCanceledNeedData();
        if (isComplete)
        {
            // Every value came: the execution runs and finishes as any execution does.
            m_diagnostics.Clear();
            return m_diagnostics.AdjustReturnCode(RunExecutor());
        }
        // The token tells the application which parameter the coming PutData calls are for.
        const SQLPOINTER token = executor.GetNeedDataPtr();
        if (nullptr != out_token)
        {
            *out_token = token;
        }
        GoOnInNeedData(STATE_S9);
        return SQL_NEED_DATA;
    }
    catch (ErrorException& e)
    {
        // An error ends the phase and not just this call: values sent so far are given up, and the
        // application has to execute again.
        m_diagnostics.PostError(e);
        LeaveNeedData();
        return SQL_ERROR;
    }
}

// A value may come in several pieces, one per call. The statement stays in S10 between them, and
// only the next ParamData closes the value.
SQLRETURN Statement::PutData(SQLPOINTER in_data, SQLLEN in_lengthOrIndicator)
{
    CriticalSectionGuard guard(m_lock);
    const SQLRETURN stateCode = CheckState(OP_PUT_DATA);
    if (SQL_SUCCESS != stateCode)
    {
        return stateCode;
    }
    try
    {
        // A cancel that has ended the phase meanwhile ends this call too: the piece goes nowhere.
        CheckAndThrowCanceledNeedData();
        GetQueryExecutor().PutData(in_data, in_lengthOrIndicator);
        // A cancel that came during this call ends the need-data phase rather than letting the
        // execution run later.
        CheckAndThrowCanceledNeedData();
        // Set only once the executor has taken the piece, because S10 lets ParamData go past this
        // parameter.
        GoOnInNeedData(STATE_S10);
    }
    catch (ErrorException& e)
    {
        // A refused piece abandons the execution as well; the application cannot send it again in
        // this phase.
        m_diagnostics.PostError(e);
        LeaveNeedData();
        return SQL_ERROR;
    }
    return m_diagnostics.AdjustReturnCode(SQL_SUCCESS);
}

} // namespace ODBC
} // namespace Varav
