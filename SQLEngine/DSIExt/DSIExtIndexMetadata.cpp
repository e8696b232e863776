/*
 * Holds the description of an index: construction takes over the caller's column list and starts
 * it as neither primary key nor unique.
 */
#include "SQLEngine/DSIExt/DSIExtIndexMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtIndexMetadata::DSIExtIndexMetadata(const varav_wstring& in_name, DSIExtIndexType in_type,
                                         AutoVector<DSIExtIndexColumn>& io_columns)
    : m_name(in_name), m_type(in_type), m_isPrimaryKey(false), m_isUnique(false)
{
    // The swap moves the columns without copying them and leaves the caller's vector empty.
    m_columns.swap(io_columns);
}

} // namespace SQLEngine
} // namespace Varav
