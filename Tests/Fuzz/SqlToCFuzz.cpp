// SQL values into application buffers through the SQL-to-C table: every SQL type, its value
// made from raw bytes as a server could send them (any date, time, interval or number), into
// every C type with the record's precision, scale, interval precision and buffer length taken
// from the input, the buffer exactly as large as declared.
// Invariant: no sanitizer report (no write past the buffer), no leak, no hang; the conversion
// either delivers (with warnings that name a message) or throws an ErrorException with a
// diagnostic, such as an unsupported pair or an out-of-range value.
#include "FuzzValues.h"

#include "Support/TypedDataWrapper/SqlCData.h"

using namespace Varav::Support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::InitializePlatformOnce();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const int16_t sqlType = VaravFuzz::PickFrom(input, VaravFuzz::kSqlTypes);
    const int16_t cType = VaravFuzz::PickFrom(input, VaravFuzz::kCTypes);
    AutoPtr<SqlTypeMetadata> metadata = VaravFuzz::MakeSqlMetadata(input, sqlType);
    if (metadata.IsNull())
    {
        return 0;
    }
    AutoPtr<SqlData> value;
    if (!VaravFuzz::ValueOrDiagnostic(
            [&]() { value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()); }))
    {
        return 0;
    }
    VaravFuzz::FillSqlValue(input, *value);
    SqlCData target(cType);
    VaravFuzz::CBuffer buffer(input, target, sqlType);
    VaravFuzz::FuzzWarningListener listener;
    VaravFuzz::ValueOrDiagnostic([&]() { target.Convert(*value, listener); });
    return 0;
}
