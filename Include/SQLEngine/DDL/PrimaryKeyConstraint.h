// The primary key of a new table: the 0-based positions of its key columns in key order.
#ifndef VARAV_SQLENGINE_DDL_PRIMARYKEYCONSTRAINT_H
#define VARAV_SQLENGINE_DDL_PRIMARYKEYCONSTRAINT_H

#include "SQLEngine/DDL/TableConstraint.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class PrimaryKeyConstraint : public TableConstraint
{
public:
    explicit PrimaryKeyConstraint(const std::vector<uint16_t>& in_columns)
        : TableConstraint(CONSTRAINT_PRIMARY_KEY), m_columns(in_columns)
    {
    }

    Support::AutoPtr<TableConstraint> Clone() const override
    {
        return Support::AutoPtr<TableConstraint>(new PrimaryKeyConstraint(m_columns));
    }

    PrimaryKeyConstraint* GetAsPrimaryKeyConstraint() override { return this; }

    const std::vector<uint16_t>& GetPrimaryKeyColumns() const { return m_columns; }

private:
    std::vector<uint16_t> m_columns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
