/*
 * Holds a string prefix that a column's values are matched against. The constructor refuses a null
 * or empty prefix, and Clone copies an object that has already passed that check.
 */
#include "SQLEngine/DSIExt/DSIExtColumnPrefixCondition.h"

#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtColumnPrefixCondition::DSIExtColumnPrefixCondition(const varav_wstring& in_prefix)
    : DSIExtColumnCondition(DSIEXT_COLUMN_PREFIX), m_prefix(in_prefix)
{
    if (m_prefix.IsNull() || (0 == m_prefix.GetLength()))
    {
        SETHROW_INVALID_ARG();
    }
}

AutoPtr<DSIExtColumnCondition> DSIExtColumnPrefixCondition::Clone() const
{
    return AutoPtr<DSIExtColumnCondition>(new DSIExtColumnPrefixCondition(*this));
}

} // namespace SQLEngine
} // namespace Varav
