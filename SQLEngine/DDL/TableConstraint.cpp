/*
 * The base versions of these conversions throw, so callers must know which kind of constraint they
 * hold before asking.
 */
#include "SQLEngine/DDL/TableConstraint.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

PrimaryKeyConstraint* TableConstraint::GetAsPrimaryKeyConstraint()
{
    SETHROW_INVALID_OPR("GetAsPrimaryKeyConstraint");
}

UniqueConstraint* TableConstraint::GetAsUniqueConstraint()
{
    SETHROW_INVALID_OPR("GetAsUniqueConstraint");
}

} // namespace SQLEngine
} // namespace Varav
