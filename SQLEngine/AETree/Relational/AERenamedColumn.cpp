/*
 * Presents a base column under a new name: the base column's metadata is taken at construction,
 * then its label and name are replaced.
 */
#include "SQLEngine/AETree/Relational/AERenamedColumn.h"

namespace Varav
{
namespace SQLEngine
{

AERenamedColumn::AERenamedColumn(DSI::IColumn* in_baseColumn, const Support::varav_wstring& in_name)
    : m_baseColumn(in_baseColumn), m_name(in_name), m_columnMetadata(*in_baseColumn->GetColumnMetadata())
{
    m_columnMetadata.m_label = in_name;
    m_columnMetadata.m_name = in_name;
}

} // namespace SQLEngine
} // namespace Varav
