/*
 * Turns an index's column list into keys by which two stored values are compared, and into a name
 * that identifies the order. The constructor settles once for each column whether its values are
 * read as plain numbers or go through a cell comparator, so comparing and sorting only switch on
 * that choice. The name is built first, and building it also checks the column numbers.
 */
#include "TestStoreKeyOrder.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/DSIUnicodeCollation.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "SQLEngine/TemporaryTable/ETTrimCharCellComparator.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <sql.h>
#include <sqlext.h>

using namespace Varav::Support;
using namespace Varav::SQLEngine;

namespace Varav
{
namespace TestStore
{

std::string TestStoreKeyOrder::NameOf(const TestStoreSeedTable& in_table,
                                      const std::vector<TestStoreSeedIndexColumn>& in_columns)
{
    std::string name;
    for (const TestStoreSeedIndexColumn& column : in_columns)
    {
        if (column.column >= in_table.columns.size())
        {
            SETHROW_INVALID_ARG();
        }
        // A column's collation is the case-blind one or the default, as the table describes it.
        name += std::to_string(column.column) + ((0 != column.sortOrder) ? " D" : " A") +
                (in_table.columns[column.column]->ignoresCase ? " I" : "") + "\n";
    }
    return name;
}

// NameOf runs in the initializer list and throws on a column number outside the table, so the
// unchecked indexing in the body stays in range.
TestStoreKeyOrder::TestStoreKeyOrder(const TestStoreSeedTable& in_table,
                                     const std::vector<TestStoreSeedIndexColumn>& in_columns)
    : m_name(NameOf(in_table, in_columns))
{
    for (const TestStoreSeedIndexColumn& column : in_columns)
    {
        const TestStoreSeedColumn& described = *in_table.columns[column.column];
        SqlTypeMetadata& type = *described.metadata.Get();
        Key key;
        key.m_column = column.column;
        key.m_isDescending = (0 != column.sortOrder);
        const bool isNumber = (SQL_SMALLINT == described.sqlType) || (SQL_INTEGER == described.sqlType) ||
                              (SQL_BIGINT == described.sqlType) || (SQL_REAL == described.sqlType) ||
                              (SQL_FLOAT == described.sqlType) || (SQL_DOUBLE == described.sqlType);
        if (isNumber)
        {
            key.m_width = SqlDataFactory::GetInstance().CreateNewSqlData(&type)->GetLength();
            const bool isFloating = (SQL_REAL == described.sqlType) || (SQL_FLOAT == described.sqlType) ||
                                    (SQL_DOUBLE == described.sqlType);
            key.m_kind = isFloating ? KIND_FLOATING : (described.isUnsigned ? KIND_UNSIGNED : KIND_SIGNED);
            // Integer reads any width but 2 and 4 as 8 bytes, and Floating any width but 4, so a
            // number of another width must not stay numeric: a 1-byte integer would be read 7
            // bytes too far.
            const bool knownWidth = isFloating
                                        ? ((4 == key.m_width) || (8 == key.m_width))
                                        : ((2 == key.m_width) || (4 == key.m_width) || (8 == key.m_width));
            if (knownWidth)
            {
                m_keys.push_back(key);
                continue;
            }
        }
        // Numbers of another width arrive here too; this replaces the kind set above, so IsNumber
        // answers false for them.
        key.m_kind = KIND_CELL;
        // Keys compare under the column's own collation, as the engine compares its values.
        if (described.ignoresCase)
        {
            DSI::DSICollatingSequence sequence;
            sequence.m_caseSensitive = false;
            key.m_collation = SharedPtr<DSI::ICollation>(new DSI::DSIUnicodeCollation(sequence));
        }
        else
        {
            key.m_collation = DSI::DSIColumnMetadata::GetDefaultCollation();
        }
        if ((SQL_CHAR == described.sqlType) || (SQL_WCHAR == described.sqlType))
        {
            // Fixed-length text compares without its padding.
            key.m_cells.reset(new ETTrimCharCellComparator(
                key.m_collation->CreateCollator(type.GetEncoding()), type.GetEncoding()));
        }
        else
        {
            key.m_cells.reset(ETKeySet::CreateCellComparator(type, key.m_collation.Get(), nullptr).Detach());
        }
        m_keys.push_back(key);
    }
}

TestStoreKeyOrder::~TestStoreKeyOrder() {}

} // namespace TestStore
} // namespace Varav
