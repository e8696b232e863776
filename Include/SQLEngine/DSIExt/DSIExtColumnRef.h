// One column of a data-engine table, as the operation handlers and pass-down visitors hand it
// to the data engine: the shared table and the column's number in it.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNREF_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTCOLUMNREF_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "SQLEngine/DSIExt/SEConstants.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace DSI
{
class IColumn;
}

namespace SQLEngine
{

class AENode;

struct DSIExtColumnRef
{
    DSIExtColumnRef() : m_colIndex(SE_INVALID_COLUMN_NUMBER) {}

    DSIExtColumnRef(const Support::SharedPtr<DSIExtResultSet>& in_table, uint16_t in_colIndex)
        : m_table(in_table), m_colIndex(in_colIndex)
    {
    }

    Support::SharedPtr<DSIExtResultSet> m_table;
    uint16_t m_colIndex;
};

// The referenced column among the table's select columns; the reference must have a table
// (SEInvalidArgumentException otherwise).
DSI::IColumn* GetColumn(const DSIExtColumnRef& in_ref);

// Whether the node is a plain column of a data-engine table (an AEColumn over an AETable); if so
// io_ref is pointed at that table and column. Otherwise (null, another node, a column of a
// derived table or of a join) false, with io_ref unchanged.
bool GetTableColRef(const AENode* in_node, DSIExtColumnRef& io_ref);

} // namespace SQLEngine
} // namespace Varav

#endif
