// The statement's side of a transaction that ended: its cursor closes, stays or goes.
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

// Which branch runs depends on the cursor behavior, on who ended the transaction and on the state.
// With a behavior other than SQL_CB_DELETE or SQL_CB_CLOSE, such as SQL_CB_PRESERVE, every test
// fails and the statement keeps its cursor and state.
void Statement::EndTransaction(SQLSMALLINT, SQLUSMALLINT in_behavior, bool in_isEndedByDataStore)
{
    CriticalSectionGuard guard(m_lock);
    // S1 has nothing prepared or executed, and from S8 on an execution is still waiting for
    // parameter data, so both are left alone. The comparison relies on the state enumerators
    // rising in order.
    if ((STATE_S1 == m_stateId) || (STATE_S8 <= m_stateId))
    {
        return;
    }
    if (SQL_CB_DELETE == in_behavior)
    {
        // Prepared statements go too.
        m_cursor.reset();
        DropResult();
        return;
    }
    // Must come before the general SQL_CB_CLOSE test below, which would also match and call
    // CloseResult.
    if ((SQL_CB_CLOSE == in_behavior) && in_isEndedByDataStore)
    {
        // The data store ended the transaction while a statement ran: open cursors close, and
        // each statement stays executed (S4); counts stay as they are.
        if (nullptr != m_cursor)
        {
            // The cursor goes first, then the result's own cursor is closed. An open cursor is
            // taken to imply that m_result is set.
            m_cursor.reset();
            m_result->CloseCursor();
            GetIRD().PopulateRecords(nullptr);
            m_attributes->RevertToSavedSettings();
            m_stateId = STATE_S4;
        }
        // Also reached without a cursor, in which case nothing has changed.
        return;
    }
    // S2 and S3 are prepared but not executed, so they have no result to close. A statement in S3
    // stays in S3, while one in S5 has its result closed.
    if ((SQL_CB_CLOSE == in_behavior) && (STATE_S2 != m_stateId) && (STATE_S3 != m_stateId))
    {
        CloseResult();
    }
}

} // namespace ODBC
} // namespace Varav
