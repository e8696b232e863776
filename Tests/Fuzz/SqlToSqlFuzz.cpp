// SQL values into SQL values through the SQL-to-SQL table, for every cell whose source is
// character data (narrow or wide, any bytes) or an exact numeric (any digits and exponent the
// parser accepts), into a target of any type with sizes from the input.
// Invariant: no sanitizer report, no leak, no hang; the conversion either stores a value (with
// warnings that name a message) or throws an ErrorException with a diagnostic.
#include "FuzzValues.h"

#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

using namespace Varav::Support;

namespace
{

const int16_t kSources[] = {SQL_CHAR,     SQL_VARCHAR,      SQL_LONGVARCHAR, SQL_WCHAR,
                            SQL_WVARCHAR, SQL_WLONGVARCHAR, SQL_DECIMAL,     SQL_NUMERIC};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::InitializePlatformOnce();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const int16_t sourceType = VaravFuzz::PickFrom(input, kSources);
    const int16_t targetType = VaravFuzz::PickFrom(input, VaravFuzz::kSqlTypes);
    AutoPtr<SqlTypeMetadata> sourceMetadata = VaravFuzz::MakeSqlMetadata(input, sourceType);
    AutoPtr<SqlTypeMetadata> targetMetadata = VaravFuzz::MakeSqlMetadata(input, targetType);
    if (sourceMetadata.IsNull() || targetMetadata.IsNull())
    {
        return 0;
    }
    AutoPtr<SqlData> source;
    AutoPtr<SqlData> target;
    if (!VaravFuzz::ValueOrDiagnostic(
            [&]()
            {
                source = SqlDataFactory::GetInstance().CreateNewSqlData(sourceMetadata.Get());
                target = SqlDataFactory::GetInstance().CreateNewSqlData(targetMetadata.Get());
            }))
    {
        return 0;
    }
    VaravFuzz::FillSqlValue(input, *source);
    VaravFuzz::FuzzWarningListener listener;
    VaravFuzz::ValueOrDiagnostic(
        [&]()
        {
            AutoPtr<ISqlToSqlConverter> converter =
                SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*source, *target, &listener);
            AutoPtr<ConversionResult> result = converter->Convert(*source, *target);
            if (!result.IsNull())
            {
                ConversionUtilities::CheckConversionResultUnsafe(listener, *result, 0, 0);
            }
        });
    return 0;
}
