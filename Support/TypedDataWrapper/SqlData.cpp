/*
 * Base behaviour of a SQL value: it keeps its metadata, converts itself from C data through the
 * converter factory and refuses buffer operations that it has no support for.
 */
#include "Support/TypedDataWrapper/SqlData.h"

#include "Support/InvalidOperationException.h"
#include "Support/NumberConverter.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace Support
{

SqlData::SqlData(SqlTypeMetadata* in_metadata) : m_metadata(in_metadata) {}

SqlData::~SqlData() {}

// Ignored at this level, whereas attaching a buffer throws.
void SqlData::SetLength(uint32_t) {}

void SqlData::AttachBuffer(void*, uint32_t)
{
    ThrowInvalidOperation(L"AttachBuffer", L"TypedDataWrapper/SqlData", __LINE__);
}

// Asks the factory for a converter on every call, then writes the converted value into this
// object.
void SqlData::Convert(SqlCData& in_source, IWarningListener& in_listener)
{
    AutoPtr<ICToSqlConverter> converter =
        SqlConverterFactory::GetInstance().CreateNewCToSqlConverter(in_source, *this, &in_listener);
    AutoPtr<ConversionResult> result = converter->Convert(in_source, *this);
    // A null result means the conversion has nothing to report; any other goes to the listener.
    if (!result.IsNull())
    {
        ConversionUtilities::CheckConversionResultUnsafe(in_listener, *result, 0, 0);
    }
}

// The parameters are, in order, operation, file and line, all taken from the caller.
void SqlData::ThrowInvalidOperation(const wchar_t* in_operation, const wchar_t* in_file, int in_line)
{
    std::vector<varav_wstring> params;
    params.push_back(varav_wstring(in_operation));
    params.push_back(varav_wstring(in_file));
    params.push_back(NumberConverter::ConvertIntNativeToWString(in_line));
    throw InvalidOperationException(SupportError(SI_ERR_INVALID_OPERATION), params);
}

} // namespace Support
} // namespace Varav
