/*
 * Records which kind of condition a derived class is and gives the typed accessors bodies that
 * throw. Asking a condition for a shape that these bodies still answer for ends in an exception,
 * not a null pointer, so callers should know the kind first.
 */
#include "SQLEngine/DSIExt/DSIExtColumnCondition.h"

#include "SQLEngine/DSIExt/SEThrow.h"

namespace Varav
{
namespace SQLEngine
{

DSIExtColumnCondition::DSIExtColumnCondition(DSIExtColumnConditionType in_type) : m_type(in_type)
{
    // The invalid kind is refused here, so a derived constructor must pass a real one, as the
    // in-set, prefix and range conditions do.
    if (DSIEXT_COLUMN_INVALID == in_type)
    {
        SETHROW_INVALID_ARG();
    }
}

const DSIExtColumnInSetCondition* DSIExtColumnCondition::GetAsColumnInSet() const
{
    SETHROW_INVALID_OPR("GetAsColumnInSet");
}

DSIExtColumnInSetCondition* DSIExtColumnCondition::GetAsColumnInSet()
{
    SETHROW_INVALID_OPR("GetAsColumnInSet");
}

const DSIExtColumnPrefixCondition* DSIExtColumnCondition::GetAsColumnPrefix() const
{
    SETHROW_INVALID_OPR("GetAsColumnPrefix");
}

DSIExtColumnPrefixCondition* DSIExtColumnCondition::GetAsColumnPrefix()
{
    SETHROW_INVALID_OPR("GetAsColumnPrefix");
}

const DSIExtColumnRangeCondition* DSIExtColumnCondition::GetAsColumnRange() const
{
    SETHROW_INVALID_OPR("GetAsColumnRange");
}

DSIExtColumnRangeCondition* DSIExtColumnCondition::GetAsColumnRange()
{
    SETHROW_INVALID_OPR("GetAsColumnRange");
}

} // namespace SQLEngine
} // namespace Varav
