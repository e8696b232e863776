/*
 * Checks how the converter factory picks a builder for a pair of types, using a subclass that puts
 * recording builders into some table cells and empties others. A lookup that succeeds calls the
 * builder in the cell, which notes its arguments in s_call; a lookup that fails must throw and
 * leave the count at zero. The fixture clears s_call before each of its tests, and a test that
 * builds a converter and then expects a failure has to clear it again. HookFactory answers through
 * the custom hooks instead, so the tables are never reached.
 */
#include "Support/TypedDataWrapper/SqlConverterFactory.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidTypeConversionException.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::Support;

namespace
{

// The flag selects the code within one SQL type: SQL_TINYINT gives ZOV_SQL_STINYINT by default and
// ZOV_SQL_UTINYINT when it is set.
AutoPtr<SqlTypeMetadata> SqlMeta(int16_t in_sqlType, bool in_isUnsigned = false)
{
    return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
}

AutoPtr<SqlCTypeMetadata> CMeta(int16_t in_cType)
{
    return SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType);
}

// What the last test builder was called with.
struct BuilderCall
{
    int count = 0;
    // Starts as ZOV_SQL_NOTYPE, a code no table cell has, so a builder that was never called
    // cannot look like a match.
    ZOVType source = ZOV_SQL_NOTYPE;
    ZOVType target = ZOV_SQL_NOTYPE;
};
// Global because the table cells hold plain function pointers, which leave a builder no object in
// which to keep what it saw.
BuilderCall s_call;

// Never asked to convert anything here; it only gives a builder or hook something that is not null
// to return.
class NullSqlToCConverter : public ISqlToCConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData&, SqlCData&) override { return AutoPtr<ConversionResult>(); }
};

class NullCToSqlConverter : public ICToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlCData&, SqlData&) override { return AutoPtr<ConversionResult>(); }
};

class NullSqlToSqlConverter : public ISqlToSqlConverter
{
public:
    AutoPtr<ConversionResult> Convert(SqlData&, SqlData&) override { return AutoPtr<ConversionResult>(); }
};

// Records the codes of the descriptions it receives, not the indexes of its cell. That is how a
// test can tell that ZOV_C_DEFAULT was resolved for the lookup but passed on unchanged.
AutoPtr<ISqlToCConverter> RecordSqlToC(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target)
{
    ++s_call.count;
    s_call.source = in_source.GetZOVType();
    s_call.target = in_target.GetZOVType();
    return AutoPtr<ISqlToCConverter>(new NullSqlToCConverter());
}

// Here the C type is the source, so the two codes are recorded the other way round from
// RecordSqlToC.
AutoPtr<ICToSqlConverter> RecordCToSql(const SqlCTypeMetadata& in_source, const SqlTypeMetadata& in_target)
{
    ++s_call.count;
    s_call.source = in_source.GetZOVType();
    s_call.target = in_target.GetZOVType();
    return AutoPtr<ICToSqlConverter>(new NullCToSqlConverter());
}

AutoPtr<ISqlToSqlConverter> RecordSqlToSql(const SqlTypeMetadata& in_source, const SqlTypeMetadata& in_target)
{
    ++s_call.count;
    s_call.source = in_source.GetZOVType();
    s_call.target = in_target.GetZOVType();
    return AutoPtr<ISqlToSqlConverter>(new NullSqlToSqlConverter());
}

// A driver's factory that adds a few cells of its own and empties a few, the way a subclass may.
class TestFactory : public SqlConverterFactory
{
public:
    TestFactory()
    {
        // The constructor body runs after the base constructor, so these assignments replace
        // whatever the base put there. The first index is the source and the second the target.
        // This cell is the one an unsigned SQL_INTEGER reaches through SQL_C_DEFAULT, which lets a
        // test see a default that leads to an empty cell.
        m_sqlToCTable[ZOV_SQL_UINTEGER][ZOV_C_ULONG] = nullptr;
        // Both mixed-sign pairs are emptied while the signed pair gets a builder below, so a
        // lookup that ignored the sign would give the wrong answer.
        m_sqlToCTable[ZOV_SQL_UTINYINT][ZOV_C_STINYINT] = nullptr;
        m_sqlToCTable[ZOV_SQL_STINYINT][ZOV_C_UTINYINT] = nullptr;
        m_sqlToCTable[ZOV_SQL_SINTEGER][ZOV_C_DOUBLE] = nullptr;
        m_sqlToCTable[ZOV_SQL_SINTEGER][ZOV_C_SLONG] = &RecordSqlToC;
        m_sqlToCTable[ZOV_SQL_NUMERIC][ZOV_C_CHAR] = &RecordSqlToC;
        m_sqlToCTable[ZOV_SQL_STINYINT][ZOV_C_STINYINT] = &RecordSqlToC;
        // In this table the row is the C type and the column the SQL type.
        m_cToSqlTable[ZOV_C_SBIGINT][ZOV_SQL_SBIGINT] = &RecordCToSql;
        m_sqlToSqlTable[ZOV_SQL_GUID][ZOV_SQL_GUID] = &RecordSqlToSql;
    }
};

class SqlConverterFactoryTest : public ::testing::Test
{
protected:
    // The record outlives the fixture object, so without this a count from one test would carry
    // over into the next.
    void SetUp() override { s_call = BuilderCall(); }

    // Runs the call and expects the missing-converter error naming both types.
    template <class Call>
    void ExpectNoConverter(Call in_call, const wchar_t* in_source, const wchar_t* in_target)
    {
        try
        {
            // Returning normally is a failure, but ADD_FAILURE does not leave the function, so the
            // builder count below is still checked. An exception of another type is not caught
            // here and fails the test through gtest.
            in_call();
            ADD_FAILURE() << "no error";
        }
        catch (const InvalidTypeConversionException& e)
        {
            EXPECT_EQ(varav_wstring(L"DataConvAlgorithmNotSupported"), e.GetMessageKeyOrText());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            // Stops the function if the number of parameters is wrong, since the next two lines
            // index them.
            ASSERT_EQ(2u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(in_source), e.GetMessageParams()[0]);
            EXPECT_EQ(varav_wstring(in_target), e.GetMessageParams()[1]);
        }
        // An absolute count, not a difference: a builder called earlier in the same test makes
        // this fail unless s_call was reset in between.
        EXPECT_EQ(0, s_call.count);
    }

    TestFactory m_factory;
};

TEST_F(SqlConverterFactoryTest, CDefaultTargetUsesTheColumnOfTheDefaultCType)
{
    struct Case
    {
        int16_t sqlType;
        bool isUnsigned;
        ZOVType source;
    };
    const Case kCases[] = {
        {SQL_INTEGER, false, ZOV_SQL_SINTEGER}, // default C type SQL_C_SLONG
        {SQL_NUMERIC, false, ZOV_SQL_NUMERIC},  // default C type SQL_C_CHAR
        {SQL_TINYINT, false, ZOV_SQL_STINYINT}, // default C type SQL_C_STINYINT
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.sqlType);
        // Each row expects a count of exactly 1, so the record has to start from zero every time.
        s_call = BuilderCall();
        AutoPtr<SqlTypeMetadata> source = SqlMeta(c.sqlType, c.isUnsigned);
        AutoPtr<SqlCTypeMetadata> target = CMeta(SQL_C_DEFAULT);
        // The lookup replaces SQL_C_DEFAULT by the default C type of the source: SQL_INTEGER leads
        // to the cell of ZOV_SQL_SINTEGER and ZOV_C_SLONG, where the test factory has its
        // recorder.
        AutoPtr<ISqlToCConverter> converter = m_factory.CreateSqlToCConverterFromTable(*source, *target);
        EXPECT_FALSE(converter.IsNull());
        EXPECT_EQ(1, s_call.count);
        EXPECT_EQ(c.source, s_call.source);
        // The builder sees the description as the caller gave it.
        EXPECT_EQ(ZOV_C_DEFAULT, s_call.target);
    }
}

TEST_F(SqlConverterFactoryTest, CDefaultSourceUsesTheRowOfTheTargetsDefaultCType)
{
    AutoPtr<SqlCTypeMetadata> source = CMeta(SQL_C_DEFAULT);
    AutoPtr<SqlTypeMetadata> target = SqlMeta(SQL_BIGINT);
    // The default is taken from the target this time, as the source says nothing about its type:
    // SQL_BIGINT leads to the row ZOV_C_SBIGINT and the column ZOV_SQL_SBIGINT.
    AutoPtr<ICToSqlConverter> converter = m_factory.CreateCToSqlConverterFromTable(*source, *target);
    EXPECT_FALSE(converter.IsNull());
    EXPECT_EQ(1, s_call.count);
    EXPECT_EQ(ZOV_C_DEFAULT, s_call.source);
    EXPECT_EQ(ZOV_SQL_SBIGINT, s_call.target);
}

TEST_F(SqlConverterFactoryTest, DefaultOfATypeWithoutOneIsAnArgumentError)
{
    AutoPtr<SqlTypeMetadata> custom = SqlMeta(SQL_INTEGER);
    // Overwrites only the internal code, which leaves a type for which no default C type can be
    // found.
    custom->SetZOVType(ZOV_SQL_NOTYPE);
    AutoPtr<SqlCTypeMetadata> cDefault = CMeta(SQL_C_DEFAULT);
    // The default must be resolved before any cell can be looked up, so the error concerns the
    // argument. With an explicit C type the same source is reported as a missing pair instead.
    EXPECT_THROW(m_factory.CreateSqlToCConverterFromTable(*custom, *cDefault), InvalidArgumentException);
    EXPECT_THROW(m_factory.CreateCToSqlConverterFromTable(*cDefault, *custom), InvalidArgumentException);
}

TEST_F(SqlConverterFactoryTest, EmptyCellNamesBothTypes)
{
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    AutoPtr<SqlCTypeMetadata> cDouble = CMeta(SQL_C_DOUBLE);
    // The names are expected in the order source, target, so the reverse conversion below swaps
    // them. The test factory does not touch these two cells; they have to be empty in the base
    // tables.
    ExpectNoConverter([&] { m_factory.CreateSqlToCConverterFromTable(*guid, *cDouble); }, L"SQL_GUID",
                      L"SQL_C_DOUBLE");
    ExpectNoConverter([&] { m_factory.CreateCToSqlConverterFromTable(*cDouble, *guid); }, L"SQL_C_DOUBLE",
                      L"SQL_GUID");

    // A default C type resolved to an empty cell is named as the caller gave it.
    AutoPtr<SqlTypeMetadata> uinteger = SqlMeta(SQL_INTEGER, true);
    AutoPtr<SqlCTypeMetadata> cDefault = CMeta(SQL_C_DEFAULT);
    // The message says SQL_C_DEFAULT and not the type it was resolved to. The source appears as
    // SQL_INTEGER, without a hint that it is unsigned.
    ExpectNoConverter([&] { m_factory.CreateSqlToCConverterFromTable(*uinteger, *cDefault); }, L"SQL_INTEGER",
                      L"SQL_C_DEFAULT");
}

TEST_F(SqlConverterFactoryTest, SignedAndUnsignedPairsAreSeparateCells)
{
    AutoPtr<SqlTypeMetadata> signedTiny = SqlMeta(SQL_TINYINT);
    AutoPtr<SqlTypeMetadata> unsignedTiny = SqlMeta(SQL_TINYINT, true);
    // The rest of the test means something only if the two descriptions have different codes, so
    // it stops here if they do not.
    ASSERT_EQ(ZOV_SQL_STINYINT, signedTiny->GetZOVType());
    ASSERT_EQ(ZOV_SQL_UTINYINT, unsignedTiny->GetZOVType());
    AutoPtr<SqlCTypeMetadata> sTiny = CMeta(SQL_C_STINYINT);
    AutoPtr<SqlCTypeMetadata> uTiny = CMeta(SQL_C_UTINYINT);

    EXPECT_FALSE(m_factory.CreateSqlToCConverterFromTable(*signedTiny, *sTiny).IsNull());
    // The successful lookup above raised the count to 1, while ExpectNoConverter requires 0.
    s_call = BuilderCall();
    ExpectNoConverter([&] { m_factory.CreateSqlToCConverterFromTable(*unsignedTiny, *sTiny); },
                      L"SQL_TINYINT", L"SQL_C_STINYINT");
    s_call = BuilderCall();
    ExpectNoConverter([&] { m_factory.CreateSqlToCConverterFromTable(*signedTiny, *uTiny); }, L"SQL_TINYINT",
                      L"SQL_C_UTINYINT");
}

TEST_F(SqlConverterFactoryTest, SqlToSqlHasNoDefaultReplacement)
{
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    EXPECT_FALSE(m_factory.CreateSqlToSqlConverterFromTable(*guid, *guid).IsNull());
    EXPECT_EQ(ZOV_SQL_GUID, s_call.source);
    EXPECT_EQ(ZOV_SQL_GUID, s_call.target);
}

// A driver-defined SQL type has the code 79, one past the last row and column.
TEST_F(SqlConverterFactoryTest, CodesOutsideTheTablesAreMissingPairs)
{
    AutoPtr<SqlTypeMetadata> custom = SqlMeta(SQL_GUID);
    custom->SetZOVType(ZOV_SQL_NOTYPE);
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    AutoPtr<SqlCTypeMetadata> cChar = CMeta(SQL_C_CHAR);

    // The code is tried as the source and then as the target, since row and column each need their
    // own bounds check.
    ExpectNoConverter([&] { m_factory.CreateSqlToSqlConverterFromTable(*custom, *guid); }, L"SQL_NOTYPE",
                      L"SQL_GUID");
    ExpectNoConverter([&] { m_factory.CreateSqlToSqlConverterFromTable(*guid, *custom); }, L"SQL_GUID",
                      L"SQL_NOTYPE");
    ExpectNoConverter([&] { m_factory.CreateSqlToCConverterFromTable(*custom, *cChar); }, L"SQL_NOTYPE",
                      L"SQL_C_CHAR");
    ExpectNoConverter([&] { m_factory.CreateCToSqlConverterFromTable(*cChar, *custom); }, L"SQL_C_CHAR",
                      L"SQL_NOTYPE");

    // Covers the first code past the end, the one after it, a negative code and one far outside.
    // The cast is needed because the last three are written as plain integers.
    const ZOVType kOutside[] = {ZOV_SQL_NOTYPE, static_cast<ZOVType>(80), static_cast<ZOVType>(-1),
                                static_cast<ZOVType>(1000)};
    for (ZOVType code : kOutside)
    {
        SCOPED_TRACE(code);
        // The builder getters report a code outside the table by returning null, whereas the
        // Create functions above turn the same case into an exception.
        EXPECT_EQ(nullptr, m_factory.GetSqlToCBuilder(code, ZOV_C_CHAR));
        EXPECT_EQ(nullptr, m_factory.GetSqlToCBuilder(ZOV_SQL_SINTEGER, code));
        EXPECT_EQ(nullptr, m_factory.GetSqlToSqlBuilder(code, ZOV_SQL_GUID));
        EXPECT_EQ(nullptr, m_factory.GetSqlToSqlBuilder(ZOV_SQL_GUID, code));
        EXPECT_EQ(nullptr, m_factory.GetCToSqlBuilder(code, ZOV_SQL_SBIGINT));
        EXPECT_EQ(nullptr, m_factory.GetCToSqlBuilder(ZOV_C_SBIGINT, code));
    }
    // A pair inside the table must still return its builder; otherwise a getter that always
    // returned null would pass the loop.
    EXPECT_EQ(&RecordSqlToC, m_factory.GetSqlToCBuilder(ZOV_SQL_SINTEGER, ZOV_C_SLONG));
}

// A driver's factory whose hooks hand out their own converters for every pair.
class HookFactory : public TestFactory
{
public:
    int m_hookCalls = 0;
    // Set by the SQL to C hook alone, to show that the listener reaches it unchanged.
    IWarningListener* m_listener = nullptr;

    // Returning a converter that is not null is what makes the factory skip its tables; the
    // inherited hooks leave the decision to them.
    AutoPtr<ISqlToCConverter> CreateNewCustomSqlToCConverter(SqlData&, SqlCData&,
                                                             IWarningListener* in_listener) override
    {
        ++m_hookCalls;
        m_listener = in_listener;
        return AutoPtr<ISqlToCConverter>(new NullSqlToCConverter());
    }
    AutoPtr<ICToSqlConverter> CreateNewCustomCToSqlConverter(SqlCData&, SqlData&, IWarningListener*) override
    {
        ++m_hookCalls;
        return AutoPtr<ICToSqlConverter>(new NullCToSqlConverter());
    }
    AutoPtr<ISqlToSqlConverter> CreateNewCustomSqlToSqlConverter(SqlData&, SqlData&,
                                                                 IWarningListener*) override
    {
        ++m_hookCalls;
        return AutoPtr<ISqlToSqlConverter>(new NullSqlToSqlConverter());
    }
};

TEST_F(SqlConverterFactoryTest, ValuesGoThroughTheTablesWhenNoHookAnswers)
{
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_INTEGER);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(integer.Get());
    SqlCData buffer(SQL_C_DEFAULT);
    // No hook is overridden in TestFactory, so the call reaches the tables, where the default
    // again resolves to ZOV_C_SLONG for the integer value.
    EXPECT_FALSE(m_factory.CreateNewSqlToCConverter(*value, buffer, nullptr).IsNull());
    EXPECT_EQ(1, s_call.count);
    EXPECT_EQ(ZOV_C_DEFAULT, s_call.target);

    SqlCData doubleBuffer(SQL_C_DOUBLE);
    // The conversion above was recorded, and the three checks that follow all expect a count of
    // zero.
    s_call = BuilderCall();
    ExpectNoConverter([&] { m_factory.CreateNewSqlToCConverter(*value, doubleBuffer, nullptr); },
                      L"SQL_INTEGER", L"SQL_C_DOUBLE");
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    AutoPtr<SqlData> guidValue = SqlDataFactory::GetInstance().CreateNewSqlData(guid.Get());
    ExpectNoConverter([&] { m_factory.CreateNewCToSqlConverter(doubleBuffer, *guidValue, nullptr); },
                      L"SQL_C_DOUBLE", L"SQL_GUID");
    ExpectNoConverter([&] { m_factory.CreateNewSqlToSqlConverter(*value, *guidValue, nullptr); },
                      L"SQL_INTEGER", L"SQL_GUID");
}

TEST_F(SqlConverterFactoryTest, HookConverterBypassesTheTables)
{
    HookFactory factory;
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_INTEGER);
    AutoPtr<SqlData> value = SqlDataFactory::GetInstance().CreateNewSqlData(integer.Get());
    SqlCData slong(SQL_C_SLONG);
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    AutoPtr<SqlData> guidValue = SqlDataFactory::GetInstance().CreateNewSqlData(guid.Get());
    // A made-up address that is only stored by the hook and compared by the test. It must never be
    // dereferenced.
    IWarningListener* const listener = reinterpret_cast<IWarningListener*>(0x10);

    // A pair the table supports, and pairs it does not.
    EXPECT_FALSE(factory.CreateNewSqlToCConverter(*value, slong, listener).IsNull());
    EXPECT_EQ(listener, factory.m_listener);
    EXPECT_FALSE(factory.CreateNewCToSqlConverter(slong, *guidValue, nullptr).IsNull());
    EXPECT_FALSE(factory.CreateNewSqlToSqlConverter(*value, *guidValue, nullptr).IsNull());
    EXPECT_EQ(3, factory.m_hookCalls);
    EXPECT_EQ(0, s_call.count);
}

// Uses SqlConverterFactory itself, without the cells and hooks that the test subclasses add, and
// so needs no fixture.
TEST(SqlConverterFactoryBase, HooksKnowNoCustomTypes)
{
    SqlConverterFactory factory;
    EXPECT_FALSE(factory.CanConvertCustomCTypeToSql(16384, ZOV_SQL_CHAR));
    EXPECT_FALSE(factory.CanConvertSqlToCustomCType(ZOV_SQL_CHAR, 16384));
    // Both calls must return the same object, not merely equal ones.
    EXPECT_EQ(&SqlConverterFactory::GetInstance(), &SqlConverterFactory::GetInstance());
}

} // namespace
