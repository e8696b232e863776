/*
 * Acts as a result set that carries column descriptions but no rows to read. The columns are owned
 * and must not be null. The row count is reported as unknown, and asking for data is an error.
 */
#include "SQLEngine/Executor/ETree/ETMetadataResultSet.h"

#include "DSI/Client/DSISimpleRowCountResult.h"
#include "SQLEngine/DSIExt/SEInvalidArgumentException.h"
#include "SQLEngine/DSIExt/SEInvalidOperationException.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETMetadataResultSet::ETMetadataResultSet(AutoPtr<DSI::DSIResultSetColumns> in_columns)
    : m_columns(std::move(in_columns))
{
    if (m_columns.IsNull())
    {
        SETHROW_INVALID_ARG_IN("Executor/ETree/ETMetadataResultSet");
    }
}

ETMetadataResultSet::~ETMetadataResultSet() {}

uint64_t ETMetadataResultSet::GetRowCount()
{
    return DSI::DSISimpleRowCountResult::UNKNOWN_ROW_COUNT;
}

// Throws whatever the arguments, which is why they are unnamed.
bool ETMetadataResultSet::RetrieveData(uint16_t, SqlData*, int32_t, int32_t)
{
    SETHROW_INVALID_OPR_IN("RetrieveData", "Executor/ETree/ETMetadataResultSet");
}

} // namespace SQLEngine
} // namespace Varav
