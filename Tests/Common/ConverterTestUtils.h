// Sources and targets for tests of the C-to-SQL and SQL-to-SQL converters: an application
// buffer view over test-owned bytes, and SQL values of a given representation, so that case
// tables can run one value through either entry point of a converter.
#ifndef VARAV_TESTS_COMMON_CONVERTERTESTUTILS_H
#define VARAV_TESTS_COMMON_CONVERTERTESTUTILS_H

#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// Which interface of a two-interface converter a case runs through.
enum class ConverterEntry
{
    C_TO_SQL,
    SQL_TO_SQL
};

inline const char* EntryName(ConverterEntry in_entry)
{
    return (ConverterEntry::C_TO_SQL == in_entry) ? "C-to-SQL" : "SQL-to-SQL";
}

// An application buffer holding a copy of the given bytes. The bytes sit at an odd offset
// from the data pointer so that converters are seen to honour the offset and not to rely on
// alignment.
class TestCBuffer
{
public:
    explicit TestCBuffer(int16_t in_cType = SQL_C_BINARY) : m_data(in_cType) {}

    TestCBuffer(const void* in_bytes, uint32_t in_length, int16_t in_cType = SQL_C_BINARY) : m_data(in_cType)
    {
        SetBytes(in_bytes, in_length);
    }

    void SetBytes(const void* in_bytes, uint32_t in_length)
    {
        m_bytes.assign(in_length + OFFSET, 0xEE);
        if (0 != in_length)
        {
            std::memcpy(m_bytes.data() + OFFSET, in_bytes, in_length);
        }
        m_data.SetDataPointer(m_bytes.data());
        m_data.SetOffset(static_cast<int32_t>(OFFSET));
        m_data.SetLength(in_length);
    }

    Support::SqlCData& Get() { return m_data; }

private:
    static constexpr uint32_t OFFSET = 3;
    std::vector<uint8_t> m_bytes;
    Support::SqlCData m_data;
};

// An SQL value of representation T, with metadata of its own.
template <class T> class TestFixedValue
{
public:
    explicit TestFixedValue(Support::ZOVType in_type = Support::ZOV_SQL_NOTYPE)
    {
        m_metadata.SetZOVType(in_type);
        m_value.Attach(new Support::SqlFixedLengthType<T>(&m_metadata));
    }

    Support::SqlFixedLengthType<T>& Get() { return *m_value; }
    T& Value() { return m_value->GetValue(); }

private:
    Support::SqlTypeMetadata m_metadata;
    Support::AutoPtr<Support::SqlFixedLengthType<T>> m_value;
};

// A character or binary SQL value of the given type and encoding in an owned, growing buffer.
class TestVarValue
{
public:
    explicit TestVarValue(Support::ZOVType in_type = Support::ZOV_SQL_VARCHAR,
                          Support::EncodingType in_encoding = Support::ENC_UTF8)
    {
        m_metadata.SetZOVType(in_type);
        m_metadata.SetEncoding(in_encoding);
        m_metadata.SetLengthOrIntervalPrecision(1000);
        m_value.Attach(new Support::SqlVarLengthOwnedType(&m_metadata));
    }

    Support::SqlVarLengthOwnedType& Get() { return *m_value; }

    // The value's bytes, as long as its length.
    std::string Bytes()
    {
        const char* bytes = static_cast<const char*>(m_value->GetBuffer());
        return (nullptr == bytes) ? std::string() : std::string(bytes, m_value->GetLength());
    }

    void SetBytes(const std::string& in_bytes)
    {
        m_value->SetLength(static_cast<uint32_t>(in_bytes.size()));
        if (!in_bytes.empty())
        {
            std::memcpy(m_value->GetBuffer(), in_bytes.data(), in_bytes.size());
        }
    }

private:
    Support::SqlTypeMetadata m_metadata;
    Support::AutoPtr<Support::SqlVarLengthOwnedType> m_value;
};

// Runs text through one entry point of a two-interface text converter: from an application
// buffer of in_cType, or from an SQL value of in_sqlType, the text in in_encoding either way.
template <class TConverter>
Support::AutoPtr<Support::ConversionResult> ConvertText(TConverter& io_converter, const std::string& in_text,
                                                        Support::EncodingType in_encoding, int16_t in_cType,
                                                        Support::ZOVType in_sqlType,
                                                        Support::SqlData& io_target, ConverterEntry in_entry)
{
    if (ConverterEntry::C_TO_SQL == in_entry)
    {
        TestCBuffer buffer(in_text.data(), static_cast<uint32_t>(in_text.size()), in_cType);
        buffer.Get().GetMetadata()->SetEncoding(in_encoding);
        return static_cast<Support::ICToSqlConverter&>(io_converter).Convert(buffer.Get(), io_target);
    }
    TestVarValue source(in_sqlType, in_encoding);
    source.SetBytes(in_text);
    return static_cast<Support::ISqlToSqlConverter&>(io_converter).Convert(source.Get(), io_target);
}

// A variable-length SQL value whose buffer cannot grow past a fixed capacity: SetLength stops
// there, as a value over a buffer of fixed size does. The bytes past the capacity are kept
// apart so that writes beyond it show.
class CappedSqlData : public Support::SqlData
{
public:
    CappedSqlData(uint32_t in_capacity, Support::EncodingType in_encoding = Support::ENC_UTF8)
        : Support::SqlData(&m_metadata), m_capacity(in_capacity), m_bytes(in_capacity + GUARD, '#')
    {
        m_metadata.SetZOVType(Support::ZOV_SQL_VARCHAR);
        m_metadata.SetEncoding(in_encoding);
    }

    void* GetBuffer() override { return &m_bytes[0]; }

    void SetLength(uint32_t in_length) override
    {
        SetLengthField((in_length < m_capacity) ? in_length : m_capacity);
    }

    std::string Bytes() const { return m_bytes.substr(0, GetLength()); }
    // The bytes just past the capacity, untouched unless something wrote beyond it.
    std::string Guard() const { return m_bytes.substr(m_capacity); }

private:
    static constexpr uint32_t GUARD = 8;
    Support::SqlTypeMetadata m_metadata;
    uint32_t m_capacity;
    std::string m_bytes;
};

// The outcome of one conversion as a case table states it.
struct ResultSummary
{
    bool hasResult;
    Support::TypeConversionState state;
    Support::TypeConversionOverflowSpecifier overflow;
};

inline ResultSummary Summarise(const Support::AutoPtr<Support::ConversionResult>& in_result)
{
    if (in_result.IsNull())
    {
        return ResultSummary{false, Support::CONV_LOGIC_ERROR, Support::CONV_OVERFLOW_INVALID};
    }
    return ResultSummary{true, in_result->GetConversionState(), in_result->GetOverflowSpecifier()};
}

// The outcome of one conversion as one word, so that a case table states it in one column.
// A numeric range fault and an interval field overflow stay apart, as do the two rounding ways.
enum ConversionOutcome
{
    CLEAN,
    INVALID_CHAR,
    TOO_LARGE,          // numeric value out of range, too large
    TOO_SMALL,          // numeric value out of range, too small
    OUT_OF_RANGE,       // numeric value out of range, neither way (NaN, special words)
    FIELD_TOO_LARGE,    // interval field overflow, too large
    FIELD_TOO_SMALL,    // interval field overflow, too small
    FIELD_OUT_OF_RANGE, // interval field overflow, neither way
    DATETIME_OVERFLOW,  // date or time field overflow
    ROUNDED_DOWN,
    ROUNDED_UP,
    STRING_TRUNC_ERR
};

// Names the outcome of in_result; a state no case table states fails the test.
inline ConversionOutcome OutcomeOf(const Support::AutoPtr<Support::ConversionResult>& in_result)
{
    if (in_result.IsNull())
    {
        return CLEAN;
    }
    const Support::TypeConversionOverflowSpecifier overflow = in_result->GetOverflowSpecifier();
    switch (in_result->GetConversionState())
    {
    case Support::CONV_INVALID_CHAR_VAL_FOR_CAST:
        return INVALID_CHAR;
    case Support::CONV_NUMERIC_OUT_OF_RANGE:
        return (Support::CONV_OVERFLOW_TOO_LARGE == overflow)   ? TOO_LARGE
               : (Support::CONV_OVERFLOW_TOO_SMALL == overflow) ? TOO_SMALL
                                                                : OUT_OF_RANGE;
    case Support::CONV_INTERVAL_FIELD_OVERFLOW:
        return (Support::CONV_OVERFLOW_TOO_LARGE == overflow)   ? FIELD_TOO_LARGE
               : (Support::CONV_OVERFLOW_TOO_SMALL == overflow) ? FIELD_TOO_SMALL
                                                                : FIELD_OUT_OF_RANGE;
    case Support::CONV_DATETIME_FIELD_OVERFLOW:
        return DATETIME_OVERFLOW;
    case Support::CONV_FRACTIONAL_TRUNCATION:
        return (Support::CONV_FRACTION_ROUNDED_DOWN == in_result->GetFractionalTruncationSpecifier())
                   ? ROUNDED_DOWN
                   : ROUNDED_UP;
    case Support::CONV_STRING_TRUNCATION_ERR:
        return STRING_TRUNC_ERR;
    default:
        ADD_FAILURE() << "unexpected state " << in_result->GetConversionState();
        return CLEAN;
    }
}

// Checks that a cell of the factory's tables hands out a converter of a given class. A case
// table holds the check as a function pointer: &IsConverter<SomeCvt<...>>.
typedef bool (*ConverterCheck)(const void* in_converter, bool in_isCToSql);

template <class TExpected> bool IsConverter(const void* in_converter, bool in_isCToSql)
{
    if (in_isCToSql)
    {
        return nullptr !=
               dynamic_cast<const TExpected*>(static_cast<const Support::ICToSqlConverter*>(in_converter));
    }
    return nullptr !=
           dynamic_cast<const TExpected*>(static_cast<const Support::ISqlToSqlConverter*>(in_converter));
}

struct TableCellCase
{
    Support::ZOVType source; // a C type for the C-to-SQL table, an SQL type for the other
    Support::ZOVType target;
    ConverterCheck check;
};

// Builds the converter of each case from the factory's C-to-SQL (in_isCToSql) or SQL-to-SQL
// table and checks its class. The builders of these cells read no metadata.
inline void ExpectTableCells(const TableCellCase* in_cases, size_t in_count, bool in_isCToSql)
{
    static Support::SqlConverterFactory s_factory;
    Support::AutoPtr<Support::SqlCTypeMetadata> cMetadata =
        Support::SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(SQL_C_BINARY);
    Support::SqlTypeMetadata sourceMetadata;
    Support::SqlTypeMetadata targetMetadata;
    for (size_t i = 0; i < in_count; ++i)
    {
        const TableCellCase& c = in_cases[i];
        SCOPED_TRACE(::testing::Message() << c.source << " to " << c.target);
        sourceMetadata.SetZOVType(c.source);
        targetMetadata.SetZOVType(c.target);
        if (in_isCToSql)
        {
            Support::CToSqlBuilderFunc builder = s_factory.GetCToSqlBuilder(c.source, c.target);
            ASSERT_NE(nullptr, builder);
            Support::AutoPtr<Support::ICToSqlConverter> converter = builder(*cMetadata, targetMetadata);
            EXPECT_TRUE(c.check(converter.Get(), true));
        }
        else
        {
            Support::SqlToSqlBuilderFunc builder = s_factory.GetSqlToSqlBuilder(c.source, c.target);
            ASSERT_NE(nullptr, builder);
            Support::AutoPtr<Support::ISqlToSqlConverter> converter = builder(sourceMetadata, targetMetadata);
            EXPECT_TRUE(c.check(converter.Get(), false));
        }
    }
}

} // namespace Tests
} // namespace Varav

#endif
