// Application text into every SQL type through the C-to-SQL table: SQL_C_CHAR and SQL_C_WCHAR
// text of any bytes and length (wide text either the bytes widened one per character or raw
// code units) into a column of any type with sizes from the input.
// Invariant: no sanitizer report, no leak, no hang; the conversion either stores a value (with
// warnings that name a message) or throws an ErrorException with a diagnostic (22018, 22003,
// 22007, 22008, 22015, 22001...).
#include "FuzzValues.h"

#include "Support/EncodingInfo.h"

using namespace Varav::Support;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::InitializePlatformOnce();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const uint8_t mode = input.Byte();
    const int16_t sqlType = VaravFuzz::PickFrom(input, VaravFuzz::kSqlTypes);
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

    const bool isWide = 0 != (mode & 1);
    std::string text = input.Rest();
    if (isWide)
    {
        const size_t unit =
            static_cast<size_t>(EncodingInfo::GetNumBytesInCodeUnit(varav_wstring::s_driverManagerEncoding));
        if (mode & 2)
        {
            text.resize(text.size() - text.size() % unit);
        }
        else
        {
            // One character per byte, in the driver manager's byte order (little-endian here).
            std::string widened;
            for (char c : text)
            {
                widened.push_back(c);
                widened.append(unit - 1, '\0');
            }
            text.swap(widened);
        }
    }
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[text.size()]);
    std::memcpy(bytes.get(), text.data(), text.size());
    SqlCData source(isWide ? SQL_C_WCHAR : SQL_C_CHAR);
    source.SetDataPointer(bytes.get());
    source.SetLength(static_cast<uint32_t>(text.size()));
    source.GetMetadata()->SetOctetLength(static_cast<uint32_t>(text.size()));
    VaravFuzz::FuzzWarningListener listener;
    VaravFuzz::ValueOrDiagnostic([&]() { value->Convert(source, listener); });
    return 0;
}
