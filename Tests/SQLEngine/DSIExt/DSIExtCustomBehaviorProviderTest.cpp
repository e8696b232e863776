/*
 * Runs the default custom behaviour provider of a data engine context, mainly through the columns
 * its factory builds from written type names. The fixture installs a small type catalogue on a
 * fake engine and then prepares a query, because the provider is reached through the context which
 * that prepare leaves behind. A type name and its parameters go through Create to the column
 * factory, which yields a column or throws. The tests read the column's metadata back or compare
 * the error's key and parameters. A last test covers a column reference that has not been set.
 */
#include "EngineTestSupport.h"

#include "../AETree/AETestNodes.h"

#include "DSI/Client/IQueryExecutor.h"
#include "SQLEngine/DSIExt/DSIExtCoercionHandler.h"
#include "SQLEngine/DSIExt/DSIExtColumnRef.h"
#include "SQLEngine/DSIExt/DSIExtCustomBehaviorProvider.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/Metadata/DSIExtMetadataWriter.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>
#include <utility>
#include <vector>

using namespace Varav::DSI;
using namespace Varav::SQLEngine;
using namespace Varav::Support;
using namespace Varav::Tests;
using Varav::Tests::AETest::CatchThrownError;
using Varav::Tests::AETest::ThrownError;

namespace
{

// The type names a data engine knows: one row per (name, type).
class ProviderTypeRows : public DSIMetadataSource
{
public:
    explicit ProviderTypeRows(const DSIMetadataRestrictions& in_restrictions)
        : DSIMetadataSource(in_restrictions)
    {
    }

    void CloseCursor() override {}

    bool GetMetadata(DSIOutputMetadataColumnTag in_tag, SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override
    {
        if (TAG_TYPE_NAME == in_tag)
        {
            return DSIExtMetadataWriter::Text(varav_wstring(kRows[m_row].first), io_data, in_offset,
                                              in_maxSize);
        }
        if (TAG_DATA_TYPE == in_tag)
        {
            // Type codes are written as 16-bit numbers, the same width as the second member of a
            // row.
            return DSIExtMetadataWriter::Number<int16_t>(kRows[m_row].second, io_data);
        }
        // A column other than the name and the type code is reported as NULL, so a row carries
        // just these two facts.
        return DSIExtMetadataWriter::Null(io_data);
    }

    // The cursor starts before the first row: m_row holds the largest size_t, and the first
    // increment wraps it to 0. With six rows, the sixth call moves to row 5 and returns true, and
    // the seventh reaches 6 and returns false. GetMetadata indexes kRows unchecked, so it may be
    // called only after a Move that returned true.
    bool Move(DSIDirection, int32_t) override { return ++m_row < (sizeof(kRows) / sizeof(kRows[0])); }

private:
    static constexpr std::pair<const char*, int16_t> kRows[] = {
        {"VARCHAR", SQL_VARCHAR},           {"DECIMAL", SQL_DECIMAL},
        {"INTEGER", SQL_INTEGER},           {"TIMESTAMP", SQL_TYPE_TIMESTAMP},
        {"INTERVAL DAY", SQL_INTERVAL_DAY}, {"INTERVAL MINUTE TO SECOND", SQL_INTERVAL_MINUTE_TO_SECOND},
    };
    size_t m_row = static_cast<size_t>(-1);
};

// Before C++17 a static constexpr array that is indexed at run time also needs this definition
// outside the class, or linking can fail.
constexpr std::pair<const char*, int16_t> ProviderTypeRows::kRows[];

class DSIExtCustomBehaviorProviderTest : public ::testing::Test
{
protected:
    // The statement is built on the connection and the engine on the statement, so the members
    // must stay declared in that order. Members are constructed in declaration order, whatever the
    // initialiser list says.
    DSIExtCustomBehaviorProviderTest() : m_statement(&m_connection), m_engine(&m_statement)
    {
        m_statement.SetProperty(DSI_STMT_MAX_ROWS, AttributeData::MakeNewUInt32AttributeData(10));
        // Only the type information table has a source; a request for any other metadata table
        // gets nullptr. The function is set before the prepare, so the catalogue is in place from
        // the moment the context exists.
        m_engine.m_makeSource = [](DSIMetadataTableID in_kind,
                                   DSIMetadataRestrictions& in_restrictions) -> DSIMetadataSource*
        { return (TYPE_INFO_METADATA == in_kind) ? new ProviderTypeRows(in_restrictions) : nullptr; };
        // Preparing makes the engine's context; the statement itself is refused afterwards.
        try
        {
            m_engine.PrepareQuery(varav_wstring("SELECT 1 FROM t"));
        }
        catch (const ErrorException&)
        {
        }
    }

    // Builds a column from a type name and its parameters as they would be written in SQL, all as
    // text. The catalogue, schema, table and column names are fixed, which lets the tests expect
    // "col" and "tab". The caller owns the column, and errors from the factory pass through to it.
    AutoPtr<IColumn> Create(const char* in_typeName, const std::vector<const char*>& in_parameters)
    {
        std::vector<varav_wstring> parameters;
        for (const char* parameter : in_parameters)
        {
            parameters.push_back(varav_wstring(parameter));
        }
        return m_engine.GetContext()->GetCustomBehaviorProvider()->GetColumnFactory()->CreateColumn(
            varav_wstring("cat"), varav_wstring("sch"), varav_wstring("tab"), varav_wstring("col"),
            varav_wstring(in_typeName), parameters, 0);
    }

    VaravTest::TestDriver m_driver;
    FakeEngineConnection m_connection;
    FakeEngineStatement m_statement;
    FakeEngine m_engine;
};

} // namespace

TEST_F(DSIExtCustomBehaviorProviderTest, TheDefaultProviderHasEveryObjectAndNoCustomBehaviour)
{
    DSIExtCustomBehaviorProvider* provider = m_engine.GetContext()->GetCustomBehaviorProvider();
    ASSERT_NE(nullptr, provider);
    ASSERT_NE(nullptr, provider->GetCoercionHandler());
    ASSERT_NE(nullptr, provider->GetCellComparatorFactory());
    ASSERT_NE(nullptr, provider->GetFunctorFactory());
    ASSERT_NE(nullptr, provider->GetColumnFactory());

    AutoPtr<SqlTypeMetadata> integer =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTEGER);
    ICoercionHandler* handler = provider->GetCoercionHandler();
    // Two plain integers are offered to each coercion hook, and a null type is the default
    // handler's way of giving no answer of its own.
    EXPECT_TRUE(handler->CoerceComparisonType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoercePlusType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceMinusType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceMultiplyType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceDivideType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceUnionType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceOtherType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceLikeType(*integer, *integer, 4, 4).IsNull());
    EXPECT_TRUE(handler->CoerceInType(*integer, {integer.Get()}, 4, {4}).IsNull());
    DSIColumnMetadata left;
    DSIColumnMetadata right;
    DSIColumnMetadata result;
    // The two values are marks: the metadata hooks below must leave them at 2 and 1, which shows
    // that the default handler does not write to the result.
    result.m_nullable = 2;
    result.m_searchable = 1;
    handler->CoercePlusColumnMetadata(left, right, result);
    handler->CoerceOtherColumnMetadata(left, right, result);
    handler->CoerceLikeColumnMetadata(left, right, right, &result);
    EXPECT_EQ(2, result.m_nullable);
    EXPECT_EQ(1, result.m_searchable);

    EXPECT_TRUE(provider->GetCellComparatorFactory()->MakeNewCellComparator(integer.Get()).IsNull());
    EXPECT_TRUE(provider->GetFunctorFactory()
                    ->CreateBinaryArithmeticFunctor(SE_ARITH_EXPR_ADD, integer.Get())
                    .IsNull());
    EXPECT_TRUE(provider->GetFunctorFactory()
                    ->CreateComparisonFunctor(SE_COMP_EQUAL, integer.Get(), result)
                    .IsNull());
    EXPECT_TRUE(provider->GetFunctorFactory()->CreateNegationFunctor(integer.Get()).IsNull());

    ICoercionHandler* before = provider->GetCoercionHandler();
    // Initialising again while a handler is already present must still leave one in place. The
    // test does not require it to be the same object, so a pointer fetched earlier should not be
    // relied on after this call.
    provider->InitializeCoercionHandler();
    EXPECT_NE(nullptr, provider->GetCoercionHandler());
    (void)before;
}

TEST_F(DSIExtCustomBehaviorProviderTest, TheColumnFactoryAppliesTheWrittenTypeParameters)
{
    // Some expectations are optional: a length of 0 and a precision or scale of -1 mean that the
    // value is not compared for that case.
    struct Case
    {
        const char* m_typeName;
        std::vector<const char*> m_parameters;
        int16_t m_sqlType;
        uint32_t m_length;
        int16_t m_precision;
        int16_t m_scale;
    };
    // Fresh metadata supplies the scale expected when none is written, so the cases do not
    // hard-code a default.
    AutoPtr<SqlTypeMetadata> decimal =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_DECIMAL);
    AutoPtr<SqlTypeMetadata> timestamp =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_TYPE_TIMESTAMP);
    AutoPtr<SqlTypeMetadata> interval =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_INTERVAL_DAY);
    // The meaning of a parameter depends on the type. For VARCHAR the 20 is the length, for
    // DECIMAL 10 and 2 are precision and scale, and for TIMESTAMP the 3 is the precision. INTERVAL
    // MINUTE TO SECOND takes two: 4 becomes the interval precision and 5 the precision. INTERVAL
    // DAY takes just the first of these. The lower-case "varchar" shows that the catalogue name is
    // matched without regard to case.
    const Case kCases[] = {
        {"VARCHAR", {"20"}, SQL_VARCHAR, 20, -1, -1},
        {"varchar", {}, SQL_VARCHAR, 0, -1, -1},
        {"DECIMAL", {"10", "2"}, SQL_DECIMAL, 0, 10, 2},
        {"DECIMAL", {"10"}, SQL_DECIMAL, 0, 10, decimal->GetScale()},
        {"TIMESTAMP", {"3"}, SQL_TYPE_TIMESTAMP, 0, 3, timestamp->GetScale()},
        {"INTERVAL MINUTE TO SECOND", {"4", "5"}, SQL_INTERVAL_MINUTE_TO_SECOND, 4, 5, -1},
        {"INTERVAL DAY", {"6"}, SQL_INTERVAL_DAY, 6, -1, -1},
        {"INTEGER", {}, SQL_INTEGER, 0, -1, -1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_typeName);
        AutoPtr<IColumn> column = Create(c.m_typeName, c.m_parameters);
        ASSERT_FALSE(column.IsNull());
        EXPECT_EQ(c.m_sqlType, column->GetMetadata()->GetSqlType());
        if (0 != c.m_length)
        {
            EXPECT_EQ(c.m_length, column->GetMetadata()->GetLengthOrIntervalPrecision());
        }
        if (-1 != c.m_precision)
        {
            EXPECT_EQ(c.m_precision, column->GetMetadata()->GetPrecision());
        }
        if (-1 != c.m_scale)
        {
            EXPECT_EQ(c.m_scale, column->GetMetadata()->GetScale());
        }
        varav_wstring text;
        column->GetName(text);
        EXPECT_EQ("col", text.GetAsUTF8());
        column->GetLabel(text);
        EXPECT_EQ("col", text.GetAsUTF8());
        column->GetTableName(text);
        EXPECT_EQ("tab", text.GetAsUTF8());
        EXPECT_EQ(0, column->IsNullable());
    }
    // The length must also reach the column metadata, which is a separate object from the type
    // metadata checked in the loop.
    EXPECT_EQ(20u, Create("VARCHAR", {"20"})->GetColumnMetadata()->m_columnLength);
    (void)interval;
}

TEST_F(DSIExtCustomBehaviorProviderTest, TheColumnFactoryRefusesUnknownTypesAndExtraParameters)
{
    struct Case
    {
        const char* m_typeName;
        std::vector<const char*> m_parameters;
        const char* m_key;
    };
    // Each case after the first gives one parameter or more beyond what its type accepts: INTEGER
    // accepts none, while VARCHAR, INTERVAL DAY and TIMESTAMP accept one. For example, "1", "2" is
    // refused for TIMESTAMP although "3" alone is accepted above.
    const Case kCases[] = {
        {"NOSUCHTYPE", {}, "InvalidSqlDataTypeSpecified"},
        {"INTEGER", {"4"}, "InvalidNumberTypeParameters"},
        {"VARCHAR", {"1", "2", "3"}, "InvalidNumberTypeParameters"},
        {"VARCHAR", {"1", "2"}, "InvalidNumberTypeParameters"},
        {"INTERVAL DAY", {"1", "2"}, "InvalidNumberTypeParameters"},
        {"TIMESTAMP", {"1", "2"}, "InvalidNumberTypeParameters"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.m_typeName);
        const ThrownError thrown = CatchThrownError([&] { Create(c.m_typeName, c.m_parameters); });
        EXPECT_EQ(c.m_key, thrown.m_key);
        // Both errors carry the type name as their sole parameter, spelled as the caller wrote it.
        ASSERT_EQ(1u, thrown.m_params.size());
        EXPECT_EQ(c.m_typeName, thrown.m_params[0]);
    }
    // A length that is not a number fails in its conversion, leaving nothing behind.
    EXPECT_FALSE(CatchThrownError([&] { Create("VARCHAR", {"x1"}); }).m_key.empty());
}

TEST(DSIExtColumnRefTest, ADefaultReferenceHasNoTableAndNoColumn)
{
    DSIExtColumnRef ref;
    EXPECT_TRUE(ref.m_table.IsNull());
    // 65535 is the largest 16-bit value and marks a reference without a column; resolving such a
    // reference throws instead of returning null.
    EXPECT_EQ(65535, ref.m_colIndex);
    EXPECT_EQ("InvalidArgument", CatchThrownError([&] { GetColumn(ref); }).m_key);
}
