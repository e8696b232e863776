// A data-engine table that an algebra statement reads or changes, with the columns the
// statement refers to.
#ifndef VARAV_SQLENGINE_AETREE_AETABLE_H
#define VARAV_SQLENGINE_AETREE_AETABLE_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AETable
{
public:
    explicit AETable(const Support::SharedPtr<DSIExtResultSet>& in_table) : m_table(in_table) {}

    virtual ~AETable() {}

    const Support::SharedPtr<DSIExtResultSet>& GetTable() const { return m_table; }

    // The column numbers the statement refers to, each once.
    const std::vector<uint16_t>& GetReferencedColumns() const { return m_referencedColumns; }

    void AddReferencedColumn(uint16_t in_column)
    {
        for (uint16_t column : m_referencedColumns)
        {
            if (column == in_column)
            {
                return;
            }
        }
        m_referencedColumns.push_back(in_column);
    }

    // Tells the table whether the statement needs the column's data.
    void SetDataNeeded(uint16_t in_column, bool in_isNeeded)
    {
        m_table->SetDataNeeded(in_column, in_isNeeded);
    }

    AETable(const AETable&) = delete;
    AETable& operator=(const AETable&) = delete;

private:
    Support::SharedPtr<DSIExtResultSet> m_table;
    std::vector<uint16_t> m_referencedColumns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
