/*
 * Builds a table's dotted name from whichever of catalog, schema and table are not empty.
 */
#include "SQLEngine/AETree/AEQTableName.h"

namespace Varav
{
namespace SQLEngine
{

Support::varav_wstring AEQTableName::GetText() const
{
    Support::varav_wstring text;
    const Support::varav_wstring* const parts[] = {&m_catalog, &m_schema, &m_table};
    for (const Support::varav_wstring* part : parts)
    {
        if (0 == part->GetLength())
        {
            continue;
        }
        // Tests the text so far, not the position: an empty catalog gives "s.t", without a leading
        // dot.
        if (0 != text.GetLength())
        {
            text = text + Support::varav_wstring(".");
        }
        text = text + *part;
    }
    return text;
}

} // namespace SQLEngine
} // namespace Varav
