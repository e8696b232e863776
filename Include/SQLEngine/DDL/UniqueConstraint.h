// A unique constraint of a new table: the 0-based positions of its columns in constraint order.
#ifndef VARAV_SQLENGINE_DDL_UNIQUECONSTRAINT_H
#define VARAV_SQLENGINE_DDL_UNIQUECONSTRAINT_H

#include "SQLEngine/DDL/TableConstraint.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class UniqueConstraint : public TableConstraint
{
public:
    explicit UniqueConstraint(const std::vector<uint16_t>& in_columns)
        : TableConstraint(CONSTRAINT_UNIQUE), m_columns(in_columns)
    {
    }

    Support::AutoPtr<TableConstraint> Clone() const override
    {
        return Support::AutoPtr<TableConstraint>(new UniqueConstraint(m_columns));
    }

    UniqueConstraint* GetAsUniqueConstraint() override { return this; }

    const std::vector<uint16_t>& GetUniqueColumns() const { return m_columns; }

private:
    std::vector<uint16_t> m_columns;
};

} // namespace SQLEngine
} // namespace Varav

#endif
