// Checks of the column types a server's database holds, run by the protobuf and the JSON
// programs alike: every type the test server's database can hold and send read in every C type,
// dates and timestamps around the Gregorian reform stored by literals and by parameters, and
// the text of dates and times that a server sends for a value it does not count.
#pragma once

#include "Common/FaultProxy.h"
#include "Odbc/OdbcTestConnection.h"

#include <string>

namespace Varav
{
namespace EndToEnd
{

// A table of one column of each type the test server's database (HSQLDB behind the dialect
// server) holds and sends, made and dropped by the check (in_table its name), with one row of
// values each C type converts (a 1 in each number column, text, bytes, a date, a time and
// timestamps, with and without a time zone): each column is described with its SQL type and
// read with SQLGetData in every C type there is, one execution for each C type: where ODBC
// converts the type to it the value reads as stored (or fails as ODBC says that value fails, a
// text that is no date as a date), elsewhere 07006, and never a failure of another kind. A
// TIMESTAMP WITH TIME ZONE is read where the serialisation can send it (protobuf, in_isJson
// false); each type the database holds but cannot send (CLOB, BLOB, TIME WITH TIME ZONE, UUID,
// OTHER, arrays, BIT VARYING) fails its statement or its read, never reading as a value.
void CheckEveryColumnTypeInEveryCType(OdbcTestConnection& in_connection, const std::string& in_table,
                                      bool in_isJson);

// Dates and timestamps around the Gregorian reform (0001-01-01, 0001-01-03, 1000-01-01,
// 1582-10-04, 1582-10-15, 1600-02-29), stored in a table (in_table, made and dropped by the check)
// by literals and by parameters (bound SQL_C_TYPE_DATE and SQL_C_TYPE_TIMESTAMP, and as text):
// the server holds the date sent (its own text of the value), and each reads as stored as
// SQL_C_CHAR, SQL_C_TYPE_DATE and SQL_C_TYPE_TIMESTAMP, with SQLGetData and bound.
void CheckDatesAroundTheReform(OdbcTestConnection& in_connection, const std::string& in_table);

// Text cells in DATE, TIME and TIMESTAMP columns (in_proxy, in front of in_connection's server,
// swaps them in, as a server that writes a value it does not count sends it): a date or time
// of the column's kind reads as written, with its fraction and without applying its offset from
// UTC, as SQL_C_CHAR and as the column's own C type; text that is no date or time fails that
// read with 22018, an impossible one (a 30th of February, a 25th hour) with 22007, a year past
// 9999 with 22008; the other cells of the row read on.
void CheckDateTimeTextCells(OdbcTestConnection& in_connection, FaultProxy& in_proxy);

} // namespace EndToEnd
} // namespace Varav
