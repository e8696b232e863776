/*
 * Supplies the seek key for an index from a value used as read, with no conversion step. While the
 * source is not invalidated, UpdateData repeats the stored status; otherwise it reads the value,
 * sets status and data together and clears the invalidated flag.
 */
#include "SQLEngine/Executor/ETree/Value/ETConversionlessSeekConditionDataSource.h"

#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <utility>

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETConversionlessSeekConditionDataSourceDetail
{

bool IsEmptyForNull(const SqlTypeMetadata* in_keyType, bool in_isEmptyStringNull)
{
    // An empty string can stand for NULL only under a character key type; a null type pointer
    // gives false.
    return in_isEmptyStringNull && (nullptr != in_keyType) && in_keyType->IsAnyCharacterType();
}

} // namespace ETConversionlessSeekConditionDataSourceDetail

ETConversionlessSeekConditionDataSource::ETConversionlessSeekConditionDataSource(
    SharedPtr<ETValueExpr> in_valueExpr, SqlTypeMetadata* in_metadata, bool in_isEmptyStringNull)
    : ETSeekConditionDataSource(
          std::move(in_valueExpr), in_metadata,
          ETConversionlessSeekConditionDataSourceDetail::IsEmptyForNull(in_metadata, in_isEmptyStringNull))
{
}

ETConversionlessSeekConditionDataSource::~ETConversionlessSeekConditionDataSource() {}

bool ETConversionlessSeekConditionDataSource::UpdateData(ETSeekConditionDataConversionStatus& out_status)
{
    if (!IsInvalidated())
    {
        out_status = GetStatus();
        return false;
    }
    ReadValue();
    SqlData& value = *GetValueRequest().GetSqlData();
    // A NaN key would meet every key of an index whose order calls it equal to all values.
    if (IsNotANumber(value))
    {
        SetStatus(ET_SCD_NOT_COMPARABLE);
        ClearData();
    }
    else
    {
        SetStatus(ET_SCD_EXACT);
        SetData(value);
    }
    // Cleared last: an exception from the steps above skips this line.
    SetInvalidated(false);
    out_status = GetStatus();
    return true;
}

} // namespace SQLEngine
} // namespace Varav
