// A table constraint of CREATE TABLE: a primary key or a unique constraint over column
// positions of the table's column list.
#ifndef VARAV_SQLENGINE_DDL_TABLECONSTRAINT_H
#define VARAV_SQLENGINE_DDL_TABLECONSTRAINT_H

#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class PrimaryKeyConstraint;
class UniqueConstraint;

enum ConstraintType
{
    CONSTRAINT_PRIMARY_KEY = 0,
    CONSTRAINT_UNIQUE = 1
};

class TableConstraint
{
public:
    explicit TableConstraint(ConstraintType in_type) : m_type(in_type) {}

    virtual ~TableConstraint() {}

    // A new constraint of the same class, owned by the caller.
    virtual Support::AutoPtr<TableConstraint> Clone() const = 0;

    // The base forms refuse (InvalidOperation); the matching class returns itself.
    virtual PrimaryKeyConstraint* GetAsPrimaryKeyConstraint();
    virtual UniqueConstraint* GetAsUniqueConstraint();

    ConstraintType GetConstraintType() const { return m_type; }

private:
    ConstraintType m_type;
};

} // namespace SQLEngine
} // namespace Varav

#endif
