#include "DSI/TemporaryTableInfo.h"

#include "DSI/Client/IColumn.h"
#include "DSI/LongDataCacheTable.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace DSI
{

TemporaryTableInfo::TemporaryTableInfo(IColumns* in_columns)
    : m_bookmarkSize(0), m_bookmarkColumn(NO_BOOKMARK_COLUMN), m_columns(in_columns)
{
}

TemporaryTableInfo::~TemporaryTableInfo()
{
    // The members go in reverse order: the source, the flags, the extra column, the bookmark
    // value.
}

} // namespace DSI
} // namespace Varav
