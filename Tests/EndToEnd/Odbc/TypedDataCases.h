// The typed test data that every dialect server serves alike (NUMBERS, TEXTS, TEMPORALS,
// FLAGS), as the end-to-end tests expect to read it through ODBC: the column names and types
// SQLDescribeCol reports, and every cell as text.
#pragma once

#include "Odbc/OdbcTestConnection.h"

#include <sql.h>

#include <string>
#include <vector>

namespace Varav
{
namespace EndToEnd
{

struct TypedColumn
{
    const char* name;
    SQLSMALLINT type;
};

struct TypedDataCase
{
    const char* sql;
    std::vector<TypedColumn> columns;
    std::vector<std::vector<std::string>> rows;
};

// One query per table of the typed data.
const std::vector<TypedDataCase>& CommonTypedDataCases();

// Prepares and runs the case on a new statement of the connection, and checks the names and
// types of its columns (a TIMESTAMP column with in_timestampDigits digits when that is not
// negative) and every cell.
void CheckTypedDataCase(OdbcTestConnection& in_connection, const TypedDataCase& in_case, int in_timestampDigits);

} // namespace EndToEnd
} // namespace Varav
