// Values and key checks for tests of seek-condition data sources and generators: a leaf whose
// value is given as text in a type of its own, columns of any type, and a key read back as a
// value of the key type.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSEEKCONDITIONTESTSUPPORT_H

#include "Executor/ETree/ETValueTestNodes.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIResultSetColumn.h"
#include "SQLEngine/DSIExt/DSIExtKeySegment.h"
#include "SQLEngine/Executor/ETree/ICellComparator.h"
#include "SQLEngine/TemporaryTable/ETKeySet.h"
#include "Support/AutoVector.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ISqlToSqlConverter.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <limits>
#include <string>

namespace Varav
{
namespace Tests
{
namespace ETSeekConditionTest
{

using namespace ETValueTest;
using Support::AutoVector;

// A type: SQL code, unsigned flag, precision and scale (exact numerics), length (text).
struct TypeSpec
{
    int16_t m_sqlType;
    bool m_isUnsigned;
    int16_t m_precision;
    int16_t m_scale;
    uint32_t m_length;
};

inline AutoPtr<SqlTypeMetadata> MakeSpecType(const TypeSpec& in_spec)
{
    AutoPtr<SqlTypeMetadata> type = MakeType(in_spec.m_sqlType, in_spec.m_isUnsigned);
    if ((SQL_DECIMAL == in_spec.m_sqlType) || (SQL_NUMERIC == in_spec.m_sqlType))
    {
        type->SetPrecision(in_spec.m_precision);
        type->SetScale(in_spec.m_scale);
    }
    if (0 != in_spec.m_length)
    {
        type->SetLengthOrIntervalPrecision(in_spec.m_length);
    }
    return type;
}

// A column of the type, its length the type's.
inline AutoPtr<DSI::DSIResultSetColumn> MakeSpecColumn(const TypeSpec& in_spec)
{
    AutoPtr<SqlTypeMetadata> type = MakeSpecType(in_spec);
    AutoPtr<DSI::DSIColumnMetadata> columnMetadata(new DSI::DSIColumnMetadata());
    columnMetadata->m_name = varav_wstring("v");
    columnMetadata->m_columnLength = type->GetLengthOrIntervalPrecision();
    return AutoPtr<DSI::DSIResultSetColumn>(
        new DSI::DSIResultSetColumn(std::move(type), std::move(columnMetadata)));
}

// Text converted into a value of the target's type; false when the conversion reported
// anything.
inline bool ConvertText(const std::string& in_text, SqlData& io_target)
{
    AutoPtr<SqlTypeMetadata> textType = MakeType(SQL_VARCHAR);
    textType->SetLengthOrIntervalPrecision(static_cast<uint32_t>(in_text.size() + 1));
    AutoPtr<SqlData> text = Support::SqlDataFactory::GetInstance().CreateNewSqlData(textType.Get());
    text->SetNull(false);
    text->SetLength(static_cast<uint32_t>(in_text.size()));
    std::memcpy(text->GetBuffer(), in_text.data(), in_text.size());
    AutoPtr<Support::ISqlToSqlConverter> converter =
        Support::SqlConverterFactory::GetInstance().CreateNewSqlToSqlConverter(*text, io_target, nullptr);
    io_target.SetNull(false);
    AutoPtr<Support::ConversionResult> result = converter->Convert(*text, io_target);
    return result.IsNull();
}

// A value given as text, "NULL" for NULL, "NaN" for a floating-point NaN and "Inf" and "-Inf"
// for the infinities, converted into each request's type; raw text bytes (as given) for character
// requests. Counts its reads.
class TextValue : public ETValueExpr
{
public:
    explicit TextValue(const std::string& in_text) : m_text(in_text) {}

    void AcceptVisitor(ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    ETNodeType GetNodeType() const override { return ET_NT_LITERAL; }
    uint32_t GetChildCount() const override { return 0; }
    ETNode* GetChild(uint32_t) const override { return nullptr; }
    varav_wstring GetLogString() const override { return varav_wstring(L"TextValue"); }
    void Open() override { ++m_opens; }
    void Close() override { ++m_closes; }
    bool IsOpen() const override { return true; }

    bool RetrieveData(ETDataRequest& io_request) override
    {
        ++m_reads;
        SqlData* value = io_request.GetSqlData();
        if ("NULL" == m_text)
        {
            value->SetNull(true);
            return false;
        }
        value->SetNull(false);
        const SqlTypeMetadata* type = value->GetMetadata();
        if (("NaN" == m_text) || ("Inf" == m_text) || ("-Inf" == m_text))
        {
            const double special = ("NaN" == m_text)   ? std::numeric_limits<double>::quiet_NaN()
                                   : ("Inf" == m_text) ? std::numeric_limits<double>::infinity()
                                                       : -std::numeric_limits<double>::infinity();
            if (SQL_REAL == type->GetSqlType())
            {
                const float single = static_cast<float>(special);
                std::memcpy(value->GetBuffer(), &single, sizeof(single));
            }
            else
            {
                std::memcpy(value->GetBuffer(), &special, sizeof(special));
            }
            return false;
        }
        if (type->IsAnyCharacterType() || type->IsBinaryType())
        {
            value->SetLength(static_cast<uint32_t>(m_text.size()));
            if (!m_text.empty())
            {
                std::memcpy(value->GetBuffer(), m_text.data(), m_text.size());
            }
            return false;
        }
        EXPECT_TRUE(ConvertText(m_text, *value)) << m_text;
        return false;
    }

    void Set(const std::string& in_text) { m_text = in_text; }

    std::string m_text;
    int m_reads = 0;
    int m_opens = 0;
    int m_closes = 0;
};

// Whether the key holds the value the text gives in the key type.
inline ::testing::AssertionResult KeyEquals(const DSIExtKeySegment& in_key, const SqlTypeMetadata& in_keyType,
                                            const std::string& in_expected)
{
    if (in_key.IsNull())
    {
        return ::testing::AssertionFailure() << "null key, expected " << in_expected;
    }
    SqlTypeMetadata type(in_keyType);
    if (type.IsAnyCharacterType() || type.IsBinaryType())
    {
        const std::string actual(reinterpret_cast<const char*>(in_key.m_data), in_key.m_length);
        if (actual == in_expected)
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "key \"" << actual << "\", expected \"" << in_expected << "\"";
    }
    AutoPtr<SqlData> expected = Support::SqlDataFactory::GetInstance().CreateNewSqlData(&type);
    if (!ConvertText(in_expected, *expected))
    {
        return ::testing::AssertionFailure() << in_expected << " is not a value of the key type";
    }
    AutoPtr<ICellComparator> comparator = ETKeySet::CreateCellComparator(type, nullptr, nullptr);
    if (0 == comparator->Compare(in_key.m_data, in_key.m_length,
                                 static_cast<const unsigned char*>(expected->GetBuffer()),
                                 expected->GetLength()))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "key differs from " << in_expected;
}

} // namespace ETSeekConditionTest
} // namespace Tests
} // namespace Varav

#endif
