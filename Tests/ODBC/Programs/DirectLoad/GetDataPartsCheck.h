// Reads every cell of a result with SQLGetData in parts of every size from 1 to 17 bytes, as
// SQL_C_CHAR, SQL_C_WCHAR and SQL_C_BINARY, and holds each call to the rules of reading in
// parts: the length each call reports is what was left of the value before it, whatever the
// buffer and the calls before it (a call with no room for a character between two parts
// included); every cut part (01004) hands out at least one character when its buffer holds one;
// the parts joined are the value read whole, and the call after the last part finds no data.
// A number, a date or a time whose whole value a buffer cannot hold is refused (22003) before
// any part of it. The driver is reached through the subclass: directly or through a driver
// manager.
#ifndef VARAV_TESTS_DIRECTLOAD_GETDATAPARTSCHECK_H
#define VARAV_TESTS_DIRECTLOAD_GETDATAPARTSCHECK_H

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace VaravDirectLoad
{

class GetDataPartsCheck
{
public:
    virtual ~GetDataPartsCheck() {}

    // Runs the check over the result of in_columns columns (test failures for what breaks the
    // rules); the result has at least one row.
    void Run(SQLUSMALLINT in_columns);

protected:
    // Executes the statement again, the result before it closed; the cursor before its first row.
    virtual void Execute() = 0;
    virtual SQLRETURN Fetch() = 0;
    virtual SQLRETURN GetData(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLPOINTER out_buffer,
                              SQLLEN in_bufferLength, SQLLEN* out_indicator) = 0;
    // The first SQLSTATE of the statement's diagnostics, "" without one.
    virtual std::string FirstState() = 0;
    // The SQL type of a result column (SQLDescribeCol) of the executed statement.
    virtual SQLSMALLINT ColumnType(SQLUSMALLINT in_column) = 0;

private:
    // A cell read whole as one C type.
    struct Cell
    {
        bool isNull;
        std::string bytes; // without a terminator
    };

    // What one call left the value at.
    enum class Step
    {
        PART,    // a part handed out (possibly nothing), more follows
        DONE,    // the last part, or NULL
        REFUSED, // 22003 for a fixed-size value the buffer cannot hold
        FAILED   // any other answer: the value is not read further
    };

    // Every cell of every row as the C type, read whole.
    std::vector<std::vector<Cell>> ReadWhole(SQLUSMALLINT in_columns, SQLSMALLINT in_cType);

    // Reads a cell in parts of in_size bytes, a call with no room for a character before the
    // first part and after each cut part.
    void ReadInParts(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_size, bool in_isFixed,
                     const Cell& in_whole);

    // One call with a buffer of in_size bytes: checks its answer against what remained of the
    // value (in_joined holds what earlier parts handed out) and appends what it handed out;
    // out_written is the bytes of that.
    Step Call(SQLUSMALLINT in_column, SQLSMALLINT in_cType, SQLLEN in_size, bool in_isFixed,
              const Cell& in_whole, std::string& io_joined, size_t& out_written);
};

} // namespace VaravDirectLoad

#endif
