// Checks that every protocol must pass alike, run by the protobuf and the JSON programs: the
// names result columns are known by, DECIMAL descriptions, and the return codes of statements
// by their kind.
#pragma once

#include "Odbc/OdbcTestConnection.h"

#include <string>

namespace Varav
{
namespace EndToEnd
{

// Aliased columns, an aliased join of two columns of one name, an unaliased expression and a
// plain column: SQLDescribeCol, SQL_DESC_NAME, SQL_DESC_LABEL and SQL_DESC_BASE_COLUMN_NAME.
void CheckColumnNames(OdbcTestConnection& in_connection);

// DECIMAL result columns, parameters and SQLColumns rows with the server's precision and scale,
// and their values unchanged.
void CheckDecimalDescriptions(OdbcTestConnection& in_connection);

// DDL and other statements without a row count return SQL_SUCCESS (SQLRowCount -1); a searched
// DELETE or UPSERT that changes no row SQL_NO_DATA; through SQLExecDirect and through SQLPrepare
// with SQLExecute; SQLMoreResults then has nothing more. in_stem names the objects it creates.
void CheckReturnCodesByStatementKind(OdbcTestConnection& in_connection, const std::string& in_stem);

} // namespace EndToEnd
} // namespace Varav
