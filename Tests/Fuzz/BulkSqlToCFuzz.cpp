// Result columns into bound application arrays through the bulk converters: a few rows of one
// SQL type (values from raw bytes as a server could send them, some NULL) into an array of any
// C type, with the record's sizes and the row stride from the input and the array exactly as
// large as the rows need.
// Invariant: no sanitizer report (no write past a row's capacity or the array), no leak, no
// hang; the conversion either fills the rows (each outcome under its row) or throws an
// ErrorException with a diagnostic.
#include "Common/RecordingBulkConversionListener.h"
#include "DSI/DSISqlToCBulkConverterFactory.h"
#include "DSI/DefaultSqlToCBulkBuilderFuncGenerator.h"
#include "DSI/TestDSIObjects.h"
#include "DSI/TestSettings.h"
#include "FuzzValues.h"
#include "Support/TypedDataWrapper/ColumnSegmentEntry.h"
#include "Support/TypedDataWrapper/ISqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/PointerArrayColumnSegment.h"

using namespace Varav;
using namespace Varav::Support;

namespace
{

typedef DSI::DSISqlToCBulkConverterFactory<DSI::Impl::DefaultSqlToCBulkBuilderFuncGenerator> Factory;

const Factory& TheFactory()
{
    static Tests::ScopedTestSettings* settings = new Tests::ScopedTestSettings();
    static Tests::TestDSIConnection* connection = new Tests::TestDSIConnection(nullptr, false);
    static Factory* factory = new Factory(*connection);
    (void)settings;
    return *factory;
}

const uint32_t kMaxRows = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size)
{
    VaravFuzz::InitializePlatformOnce();
    const Factory& factory = TheFactory();
    VaravFuzz::FuzzInput input(in_data, in_size);
    const int16_t sqlType = VaravFuzz::PickFrom(input, VaravFuzz::kSqlTypes);
    const int16_t cType = VaravFuzz::PickFrom(input, VaravFuzz::kCTypes);
    if (SQL_C_DEFAULT == cType)
    {
        return 0;
    }
    AutoPtr<SqlTypeMetadata> metadata = VaravFuzz::MakeSqlMetadata(input, sqlType);
    if (metadata.IsNull())
    {
        return 0;
    }
    SqlCData bound(cType);
    SqlCTypeMetadata& cMetadata = *bound.GetMetadata();
    const uint8_t shape = input.Byte();
    cMetadata.SetOctetLength(input.Byte() % 64);
    if (shape & 1)
    {
        cMetadata.SetPrecision(static_cast<int16_t>(input.Byte() % 48 - 6));
    }
    if (shape & 2)
    {
        cMetadata.SetScale(static_cast<int16_t>(input.Byte() % 48 - 6));
    }
    if (shape & 4)
    {
        cMetadata.SetLengthOrIntervalPrecision(input.Byte() % 14);
    }
    AutoPtr<ISqlToCBulkConverter> converter;
    if (!VaravFuzz::ValueOrDiagnostic([&]() { converter = factory.Create(*metadata, cMetadata, nullptr); }) ||
        converter.IsNull())
    {
        return 0;
    }
    const int32_t capacity = cMetadata.IsFixedLength() ? cMetadata.GetFixedCapacity()
                                                       : static_cast<int32_t>(cMetadata.GetOctetLength());
    const int32_t stride = capacity + (shape >> 4);

    const uint32_t rows = 1 + input.Byte() % kMaxRows;
    std::vector<AutoPtr<SqlData>> values;
    std::vector<ColumnSegmentEntry> entries;
    for (uint32_t row = 0; row < rows; ++row)
    {
        AutoPtr<SqlData> value;
        if (!VaravFuzz::ValueOrDiagnostic(
                [&]() { value = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get()); }))
        {
            return 0;
        }
        if (0 == (input.Byte() & 7))
        {
            entries.push_back(ColumnSegmentEntry{nullptr, COLUMN_SEGMENT_NULL_LENGTH});
        }
        else
        {
            VaravFuzz::FillSqlValue(input, *value);
            entries.push_back(
                ColumnSegmentEntry{value->GetBuffer(), static_cast<int32_t>(value->GetLength())});
        }
        values.push_back(std::move(value));
    }
    PointerArrayColumnSegment segment = {};
    segment.kind = COLUMN_SEGMENT_POINTER_ARRAY;
    segment.rowCount = rows;
    segment.entries = entries.data();

    std::unique_ptr<uint8_t[]> targets(new uint8_t[static_cast<size_t>(stride) * rows]);
    std::unique_ptr<int32_t[]> lengths(new int32_t[rows]);
    Tests::RecordingBulkConversionListener listener(0);
    VaravFuzz::ValueOrDiagnostic(
        [&]() {
            converter->Convert(segment, targets.get(), capacity, stride, lengths.get(), sizeof(int32_t),
                               listener);
        });
    return 0;
}
