// The contents of a test-store seed: tables with typed columns, rows of values and index
// descriptions, and procedures with parameters and an optional result set. Made once by
// TestStoreSeedLoader and only read afterwards, so connections, statements and in-process tests
// share one copy.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORESEED_H
#define VARAV_TESTS_TESTSTORE_TESTSTORESEED_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Varav
{
namespace TestStore
{

class TestStoreKeyOrder;
class TestStoreRowIndex;
class TestStoreRowStore;

// A column of a table or result set, or a parameter of a procedure.
struct TestStoreSeedColumn
{
    Support::varav_wstring name;
    int16_t sqlType = 0;
    bool isUnsigned = false;
    // Characters of a character type, bytes of a binary type, leading precision of an interval.
    uint32_t length = 0;
    // Digits of an exact number, fractional seconds of a time, timestamp or interval.
    int16_t precision = 0;
    int16_t scale = 0;
    bool isNullable = true;
    // Character columns only: compared under a collation that ignores case (COLLATE NOCASE).
    bool ignoresCase = false;
    // Parameters only: 1 input, 2 input-output, 4 output, 5 return value (0 for columns).
    int16_t parameterType = 0;
    // The default value's text of an input parameter or a table column (the null string when
    // there is none): a column's default is what an insert of its default stores, read as the
    // seed reads a value of the type (binary as hexadecimal digits); it may be longer than the
    // column, and storing it then reports truncation.
    Support::varav_wstring defaultValue;
    // The description of the values, which every value of the column points at.
    Support::AutoPtr<Support::SqlTypeMetadata> metadata;

    // A new description of the column's type, owned by the caller; for an ODBC 2 application
    // (in_isODBC3 false) dates, times and timestamps carry the ODBC 2 codes.
    Support::AutoPtr<Support::SqlTypeMetadata> MakeMetadata(bool in_isODBC3 = true) const;

    // A copy of the column's description (a column of a table; parameter type left 0) with a
    // description of its values of its own.
    std::unique_ptr<TestStoreSeedColumn> CopyTableColumn() const;
};

// One column of an index with its order: 0 ascending, 1 descending.
struct TestStoreSeedIndexColumn
{
    uint16_t column = 0;
    int16_t sortOrder = 0;
};

struct TestStoreSeedIndex
{
    Support::varav_wstring name;
    bool isUnique = false;
    bool isPrimaryKey = false;
    // The TYPE of SQLStatistics: 1 clustered, 2 hashed, 3 other.
    int16_t type = 3;
    std::vector<TestStoreSeedIndexColumn> columns;
};

// The values of one row, one per column; a NULL is a value marked NULL.
typedef std::vector<std::unique_ptr<Support::SqlData>> TestStoreSeedRow;

// An index of a loaded table, built as the seed loads: the order of its key and the table's row
// numbers in that order.
struct TestStoreSeedSortedIndex
{
    std::shared_ptr<const TestStoreKeyOrder> order;
    std::shared_ptr<const TestStoreRowIndex> slots;
};

struct TestStoreSeedTable
{
    // The catalog and schema are null strings when the seed names none.
    Support::varav_wstring catalog;
    Support::varav_wstring schema;
    Support::varav_wstring name;
    std::vector<std::unique_ptr<TestStoreSeedColumn>> columns;
    std::vector<TestStoreSeedIndex> indexes;
    // The rows of a table the seed loads, in a compact layout, and its indexes over them (one
    // for each order of indexes' keys).
    std::shared_ptr<const TestStoreRowStore> store;
    std::vector<TestStoreSeedSortedIndex> sortedIndexes;
    // The rows of a table made in code (a procedure's result set, a computed result, the copy
    // of a table's rows the operation handlers read), one object a value; empty when the table
    // has a store.
    std::vector<TestStoreSeedRow> rows;
};

struct TestStoreSeedProcedure
{
    Support::varav_wstring catalog;
    Support::varav_wstring schema;
    Support::varav_wstring name;
    // In order, the return value first when there is one.
    std::vector<std::unique_ptr<TestStoreSeedColumn>> parameters;
    // The result set's columns and rows; null when the procedure returns none.
    std::unique_ptr<TestStoreSeedTable> result;
    // What a run does ("does WORD" line; empty: nothing, one row count of 0). See
    // TestStoreProcedure for the words.
    std::string behaviour;
};

class TestStoreSeed
{
public:
    // The schema of tables named without one ("default schema" line, else the first table's).
    Support::varav_wstring m_defaultSchema;
    std::vector<std::unique_ptr<TestStoreSeedTable>> m_tables;
    std::vector<std::unique_ptr<TestStoreSeedProcedure>> m_procedures;

    // The table or procedure with the names, compared exactly; with in_ignoreCase, when none
    // matches exactly, the first whose names match without regard to case. A null catalog or
    // schema matches any; null when there is none.
    const TestStoreSeedTable* FindTable(const Support::varav_wstring& in_catalog,
                                        const Support::varav_wstring& in_schema,
                                        const Support::varav_wstring& in_name,
                                        bool in_ignoreCase = false) const;
    const TestStoreSeedProcedure* FindProcedure(const Support::varav_wstring& in_catalog,
                                                const Support::varav_wstring& in_schema,
                                                const Support::varav_wstring& in_name,
                                                bool in_ignoreCase = false) const;
};

} // namespace TestStore
} // namespace Varav

#endif
