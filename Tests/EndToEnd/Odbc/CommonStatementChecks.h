// Checks that every protocol must pass alike, run by the protobuf and the JSON programs: the
// names result columns are known by, DECIMAL descriptions, the return codes of statements by
// their kind, doubles to the last bit, the offsets of fetches, text read in small pieces, fixed
// text padded in UTF-16 code units, decimals sent as doubles, NULL sent at execution,
// parameter values kept or refused, a hostile server's rows of wide CHAR cells and signatures
// of more columns than a result has, and a cancel that arrives between two requests of a call.
#pragma once

#include "Common/FaultProxy.h"
#include "Odbc/OdbcTestConnection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// A DOUBLE column of I / 7 for I from 1 to 1000, in a table of that name that the check makes
// and drops: each value read as SQL_C_DOUBLE is the double the server holds (its own text of
// the value, read back), and read as SQL_C_CHAR is the driver's text of that same double.
void CheckDoublesReadExactly(OdbcTestConnection& in_connection, const std::string& in_table);

// A table of 301 rows (made and dropped by the check, in_table its name) read in frames of 10
// with the fetch thread off and on through the dialect peer in_peer: the fetches its request
// log records for the query carry the position of each frame's first row in the whole result,
// and none follows the last frame.
void CheckFetchOffsets(OdbcTestConnection& in_connection, const std::string& in_peer,
                       const std::string& in_table);

// Text of one- to four-byte characters read with SQLGetData in pieces, narrow (UTF-8) and wide
// (UTF-16), into every buffer from one code unit beside the terminator up to 8 bytes: every cut
// piece (01004) writes something and tells what remained, and the pieces joined are the value.
void CheckPiecesMoveOn(OdbcTestConnection& in_connection);

// A VARBINARY value of 10 bytes read with SQLGetData in parts, as bytes (SQL_C_BINARY) into
// buffers of 1 to 4 bytes and as hexadecimal text (SQL_C_CHAR) into buffers of 3 to 7: each
// part is the next one (01004 with the length that remains), the last SQL_SUCCESS, and the call
// after it SQL_NO_DATA.
void CheckBinaryPartsMoveOn(OdbcTestConnection& in_connection);

// Every cell of a result of text (ASCII and one- to four-byte characters, padded CHAR, NULL),
// binary values (empty and NULL among them), numbers, a date and a time read with SQLGetData in
// parts of every size from 1 to 17 bytes as SQL_C_CHAR, SQL_C_WCHAR and SQL_C_BINARY, a call with
// no room for a character before the first part and between parts: each length is what was left
// before the part, each cut part moves on, and the parts joined are the value read whole.
void CheckEveryCellInParts(OdbcTestConnection& in_connection);

// NaN and the two infinities (which a JSON server writes as words) read as those doubles, and
// text holding NUL characters read whole, narrow (UTF-8) and wide (UTF-16), with its length.
void CheckSpecialDoublesAndTextWithNuls(OdbcTestConnection& in_connection);

// A column the server reports as CHAR(5) and whose values it sends unpadded (a VARCHAR(5) of a
// table that the check makes and drops, in_table its name, reported as CHAR through the
// dialect's override table): each value read narrow and wide is padded with blanks to five
// UTF-16 code units, the unit the server counts the size in (five characters of the basic
// plane, however many bytes of UTF-8 they take; a character beyond it takes two).
void CheckFixedTextPaddedInCodeUnits(OdbcTestConnection& in_connection, const std::string& in_table);

// CHAR values the server typed and padded itself (text literals, casts to CHAR(n)), with
// characters beyond the basic plane and without: described with the server's size and read as
// sent, narrow and wide, whole and in pieces of one code unit and more.
void CheckServerPaddedTextReadsAsSent(OdbcTestConnection& in_connection);

// A DOUBLE column reported as DECIMAL through the override table (a table that the check makes
// and drops, in_table its name), as a server whose DECIMAL column holds doubles sends it: each
// value reads as the double's shortest digits, narrow and wide, as the same double, and as a
// SQL_NUMERIC_STRUCT of scale 0 for the integers (22003 for the largest double).
void CheckDecimalDoublesHoldTheirValue(OdbcTestConnection& in_connection, const std::string& in_table);

// DECIMAL values read as text into buffers that hold their whole digits with the sign but not
// their point, narrow and wide: SQLGetData hands out the whole digits with 01004 and the rest at
// the next call, a bound column holds the whole digits with 01004 and the whole text's length;
// a buffer one place shorter gets 22003 both ways.
void CheckDecimalTextIntoShortBuffers(OdbcTestConnection& in_connection);

// SQL_NULL_DATA as the only piece of a value sent at execution stores NULL in a VARCHAR and an
// INTEGER column (a table that the check makes and drops), as a NULL bound whole does; an
// empty piece stores empty text, and one whole piece an integer.
void CheckNullSentAtExecution(OdbcTestConnection& in_connection, const std::string& in_table);

// Parameter values as the application meant them or refused, in a table of that name that the
// check makes and drops: hexadecimal text into VARBINARY(10) is read whole (an odd digit or a
// character that is no digit 22018, more than 10 bytes 22001), and text that is not well formed in
// its C type's encoding (UTF-8 narrow, UTF-16 wide) is refused with 22018; bound whole and sent at
// execution, whole or in pieces that cut digits, characters and code units; nothing refused is
// stored, and the statement stores the next value.
void CheckParameterValuesKeptOrRefused(OdbcTestConnection& in_connection, const std::string& in_table);

// A hostile server's answers in one serialisation, each as the mode of a fault proxy that
// answers the next request of its kind with it (the other requests reach the server behind).
struct CannedAnswers
{
    // The answer to a prepare: a statement whose signature has in_columns columns of the
    // server's type in_type, of size in_size.
    std::function<std::string(uint32_t in_columns, const std::string& in_type, uint32_t in_size)> prepare;
    // The same with columns that say as little of themselves as the serialisation allows, so
    // that many of them make a short answer.
    std::function<std::string(uint32_t in_columns)> prepareBare;
    // The answer to that statement's execution: one row of in_columns cells holding in_text.
    std::function<std::string(uint32_t in_columns, const std::string& in_text)> execute;
    // The answer to SQLTables: a result of in_columns such columns and no row.
    std::function<std::string(uint32_t in_columns)> tables;
    // The answer to a prepare: a statement of one INTEGER column and in_parameters INTEGER
    // parameters.
    std::function<std::string(uint32_t in_parameters)> prepareParameters;
    // The server takes each request in an HTTP header (Avatica 1.3 in JSON).
    bool isRequestInHeader = false;
};

// A row of 1,000 CHAR(65535) cells that a server sends holding 'a' (in_connection reaches it
// through in_proxy): narrow and wide, each cell is 'a' and 65,534 blanks, with the length of
// 65,535 code units, whether bound to a buffer too small for it (01004), read with SQLGetData in
// two pieces or read whole; and the process's resident memory grows by a small part of what
// one padded value for each cell read would take.
void CheckHostileCharRowIsPaddedAsRead(OdbcTestConnection& in_connection, FaultProxy& in_proxy,
                                       const CannedAnswers& in_answers);

// Signatures of more result columns, or of more parameters, than an SQLSMALLINT counts fail the
// call that receives them with HY000 naming the count (32,768 columns or parameters at
// SQLExecDirect, 65,537 at SQLPrepare, 70,000 columns at SQLTables: not -32,768, 1 and 4,464),
// and the connection goes on after each; a signature of 32,767 columns is prepared and counted
// whole by SQLNumResultCols and SQL_DESC_COUNT, one of 32,767 parameters by SQLNumParams and the
// IPD's SQL_DESC_COUNT, and each executes with every parameter bound and fetches its row with
// every column bound.
void CheckCountsPastSmallintAreRefused(OdbcTestConnection& in_connection, FaultProxy& in_proxy,
                                       const CannedAnswers& in_answers);

// SQLCancel from another thread that arrives as the request of SQLExecDirect's execute, which
// follows its prepare, begins (the driver holds the call where its transport takes a request,
// past the ODBC layer's last look for a cancel) ends the call with HY008; the statement's next
// call runs whole. With a dialect peer in_peer (else empty), its request log shows that the
// cancelled execution never reached it.
void CheckCancelBeforeTheExecuteIsSent(OdbcTestConnection& in_connection, const std::string& in_peer);

// DECIMAL columns whose server gives no usable digits (in_proxy, in front of in_connection's
// server, rewrites the signatures to precision 0 and scale 0, to a negative scale, or to a scale
// past the precision): each is described DECIMAL(32767,16383) by SQLDescribeCol, SQLColAttribute
// and the IRD, and no read by that description cuts a value: SQLGetData with SQL_ARD_TYPE and a
// bound SQL_C_NUMERIC at the described precision and scale fail with 22003 (never 12 for 12.5
// with 01S07), after which the text reads whole, as the column with its digits reads it
// (1E-2047 and 1E-5000 among the values).
void CheckUndeclaredDecimalsReadWhole(OdbcTestConnection& in_connection, FaultProxy& in_proxy);

// A statement prepared over a table of (A INTEGER, B VARCHAR(10)), in_table its name, and
// executed, then executed again after the table was dropped and made again as (B VARCHAR(10),
// A INTEGER) with the row ('bee', 11), on a server whose answer to the execution does not
// describe the result's columns (an older one): the server sends text for the column the
// statement describes as INTEGER and an integer for the one it describes as VARCHAR, and each
// cell fails with HY000 naming the column's SQL type and the kind code of the cell sent, a JSON
// type number (in_isJson) or a protobuf representation (never the empty text with SQL_SUCCESS).
// The check makes and drops the table.
void CheckKeptStatementOverATableMadeAgain(OdbcTestConnection& in_connection, const std::string& in_table,
                                           bool in_isJson);

// A statement prepared over a table (in_table its name; the check makes and drops it) with its
// columns bound as SQL_C_CHAR by the prepare's description and executed, then executed again
// after the table was dropped and made again with one change: its columns swapped, a column's
// type (TIMESTAMP made DATE, TIME made TIMESTAMP, DECIMAL made VARCHAR), size (VARCHAR(5) made
// VARCHAR(60)) or digits (DECIMAL(5,2) made DECIMAL(12,4)), a column added or dropped. The
// server's answer describes the new columns, and the statement answers by them, never by the old
// ones: SQLNumResultCols, SQLDescribeCol and the row descriptor describe them (after the statement
// is closed too), the columns still bound read the new values (a bound column past the new ones
// fails the fetch with 07009), and SQLGetData reads every new value.
void CheckKeptStatementFollowsItsTableMadeAgain(OdbcTestConnection& in_connection,
                                                const std::string& in_table);

// Cells of another kind than their column's (in_proxy, in front of in_connection's server, swaps
// them in: text into a VARBINARY column, bytes and an integer into a VARCHAR column, text into an
// INTEGER column) fail with HY000 naming the column's SQL type and the cell's kind code, and
// the other cells of the row read as sent, in a row that comes with the execution and in one
// fetched after it (in_connection takes frames of one row); a JSON answer (in_isJson) has no
// bytes, so text in a VARBINARY column is base64 text that is not valid (22018) and bytes in a
// VARCHAR column are their base64 text, which is text. Text that is no number in a DECIMAL column
// (holding ESC [31m, NUL, BEL, CR LF and U+202E) fails with HY000 quoting it with each of those
// escaped; an older server's (in_isOlderServer: Calcite 1.3) is of another kind than its column.
void CheckCellsOfAnotherKindFail(OdbcTestConnection& in_connection, FaultProxy& in_proxy, bool in_isJson,
                                 bool in_isOlderServer = false);

// The process's resident memory in KiB: now (VmRSS) or at its peak (VmHWM).
uint64_t ResidentKiB(const char* in_field);

// Starts a new peak of resident memory at the current size; false when the kernel does not let
// the process do it (the peak then holds what came before, and only ever passes more).
bool ResetPeakMemory();

// The value of "key":... in a request-log line, without quotes; "" when absent.
std::string LogField(const std::string& in_line, const std::string& in_key);

// The request-log lines of the dialect peer in_peer that belong to the connection that prepared
// the text the nth time (from 0) it was prepared.
std::vector<std::string> RequestLinesOfConnectionThatSent(const std::string& in_peer, const std::string& in_sql,
                                                          size_t in_occurrence);

} // namespace EndToEnd
} // namespace Varav
