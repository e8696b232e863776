/*
 * Builds a column's dotted name; with an empty qualifier text the dot is dropped, leaving just the
 * column.
 */
#include "SQLEngine/AETree/AEQColumnName.h"

namespace Varav
{
namespace SQLEngine
{

Support::varav_wstring AEQColumnName::GetText() const
{
    Support::varav_wstring text = m_qualifier.GetText();
    if (0 != text.GetLength())
    {
        text = text + Support::varav_wstring(".");
    }
    return text + m_column;
}

} // namespace SQLEngine
} // namespace Varav
