#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/SupportError.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace Support
{
namespace SqlToCBulkConversion
{

void ThrowSegmentRefused(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(SQL_TO_C_BULK_CONVERTER_SOURCE));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARGUMENT), params);
}

void ThrowCustomSegmentRefused(int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(L"SqlToCBulkConverter::ConvertCustom"));
    params.push_back(varav_wstring(SQL_TO_C_BULK_CONVERTER_SOURCE));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

} // namespace SqlToCBulkConversion
} // namespace Support
} // namespace Varav
