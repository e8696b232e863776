/*
 * Answers each metadata request with SQL NULL and a false result, whatever column or numeric
 * arguments are passed.
 */
#include "DSI/DSIEmptyMetadataSource.h"

#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace DSI
{

bool DSIEmptyMetadataSource::GetMetadata(DSIOutputMetadataColumnTag, Support::SqlData* io_data, int32_t,
                                         int32_t)
{
    io_data->SetNull(true);
    return false;
}

} // namespace DSI
} // namespace Varav
