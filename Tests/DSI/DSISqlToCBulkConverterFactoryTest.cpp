/*
 * Checks how a pair of SQL type and C type becomes a bulk converter. The factory looks up a
 * builder for the two type codes, and Create hands it the two descriptions, or returns an empty
 * pointer when the pair has no builder. Some tests count or sample the cells of that lookup table;
 * others cast a created converter to its concrete class and read the functor inside. The functor's
 * lengths, precisions and encodings are fixed at creation, taken from the descriptions or from the
 * driver manager's encoding.
 */
#include "DSI/DSISqlToCBulkConverterFactory.h"

#include "TestDSIObjects.h"
#include "TestSettings.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/TypedDataWrapper/AbstractColumnSegment.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sqlext.h>

using namespace Varav::DSI;
using namespace Varav::DSI::Impl;
using namespace Varav::Support;

namespace
{

// Only the connection's address is kept by the factory.
class TestConnection
{
public:
    // A null environment is enough, because the tests hand this connection to the factory and ask
    // nothing of it.
    TestConnection() : m_connection(nullptr, false) {}

    // Lets the fixture pass the wrapper where the factory expects an IConnection. The result
    // refers to the member, so the wrapper has to outlive the factory.
    operator IConnection&() { return m_connection; }

private:
    Varav::Tests::ScopedTestSettings m_settings;
    Varav::Tests::TestDSIConnection m_connection;
};

typedef DSISqlToCBulkConverterFactory<DefaultSqlToCBulkBuilderFuncGenerator> Factory;

// Goes through the real type factory, which picks the internal type code from the SQL type and the
// sign: SQL_INTEGER with the default sign gives ZOV_SQL_SINTEGER, as the functor checks below rely
// on.
AutoPtr<SqlTypeMetadata> SqlMeta(int16_t in_sqlType, bool in_isUnsigned = false)
{
    return SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
}

AutoPtr<SqlCTypeMetadata> CMeta(int16_t in_cType)
{
    return SqlCTypeMetadataFactory::GetInstance().CreateNewSqlCTypeMetadata(in_cType);
}

// SQL metadata standing for the type code alone (interval kinds included).
AutoPtr<SqlTypeMetadata> SqlMetaOfCode(int32_t in_type)
{
    // Only the type code is replaced; every other field stays as SQL_CHAR set it. A test that
    // needs lengths or precisions for the new type must set them itself. The cast also lets codes
    // through that name no type, which the out-of-table test uses.
    AutoPtr<SqlTypeMetadata> metadata = SqlMeta(SQL_CHAR);
    metadata->SetZOVType(static_cast<ZOVType>(in_type));
    return metadata;
}

// The C counterpart of SqlMetaOfCode: all but the type code stays as SQL_C_CHAR set it.
AutoPtr<SqlCTypeMetadata> CMetaOfCode(int32_t in_type)
{
    AutoPtr<SqlCTypeMetadata> metadata = CMeta(SQL_C_CHAR);
    metadata->SetZOVType(static_cast<ZOVType>(in_type));
    return metadata;
}

class BulkFactoryTest : public ::testing::Test
{
protected:
    BulkFactoryTest() : m_factory(m_connection) {}

    // Looks up the builder alone, without descriptions and without making a converter; null marks
    // an empty cell.
    SqlToCBulkBuilderFunc Cell(int32_t in_sqlType, int32_t in_cType) const
    {
        return m_factory.GetBuilder(static_cast<ZOVType>(in_sqlType), static_cast<ZOVType>(in_cType));
    }

    // Takes the whole path through Create, unlike Cell, so it also covers what Create does before
    // and after the lookup. The converter is a temporary and is freed at the end of the return
    // statement.
    bool HasConverter(int32_t in_sqlType, int32_t in_cType) const
    {
        AutoPtr<SqlTypeMetadata> sql = SqlMetaOfCode(in_sqlType);
        AutoPtr<SqlCTypeMetadata> c = CMetaOfCode(in_cType);
        return !m_factory.Create(*sql, *c, nullptr).IsNull();
    }

    // The functor of the pair's converter (a copy: the converter is gone afterwards).
    template <ZOVType Source, ZOVType Target>
    static SqlToCFunctor<Source, Target> FunctorOf(const AutoPtr<ISqlToCBulkConverter>& in_converter)
    {
        typedef SqlToCBulkConverter<SqlToCFunctor<Source, Target>> Converter;
        // The cast succeeds only if the factory chose the converter class for exactly this pair,
        // so every use of FunctorOf also checks the choice of the builder.
        const Converter* converter = dynamic_cast<const Converter*>(in_converter.Get());
        if (nullptr == converter)
        {
            // A fatal assertion cannot be used in a function that returns a value. The failure is
            // recorded and a value-initialized functor is returned, so the caller's comparisons
            // still run.
            ADD_FAILURE() << "not the converter of the pair";
            return SqlToCFunctor<Source, Target>{};
        }
        return converter->GetFunctor();
    }

    // Declared before the factory, which is constructed from it and must be destroyed first.
    TestConnection m_connection;
    Factory m_factory;
};

TEST_F(BulkFactoryTest, CountsBySqlType)
{
    // An inclusive range of consecutive type codes, each of which must have the given number of
    // filled cells. The ranges depend on the numeric order of the ZOV_SQL codes, so renumbering
    // them changes which types a case covers.
    struct Case
    {
        int32_t first;
        int32_t last;
        int32_t count;
    };
    // Neighbouring types may differ by a single cell. SQL_LONGVARCHAR has 35 against 34 for its
    // neighbours, and RefusedPairs shows it accepting ZOV_C_LONG where SQL_CHAR and SQL_VARCHAR do
    // not. Likewise ZOV_SQL_SINTEGER has 30 and ZOV_SQL_UINTEGER 31, the signed type lacking
    // ZOV_C_INTERVAL_MINUTE_TO_SECOND.
    const Case kCases[] = {
        {ZOV_SQL_CHAR, ZOV_SQL_VARCHAR, 34},
        {ZOV_SQL_LONGVARCHAR, ZOV_SQL_LONGVARCHAR, 35},
        {ZOV_SQL_WCHAR, ZOV_SQL_WLONGVARCHAR, 34},
        {ZOV_SQL_BIT, ZOV_SQL_BIT, 31},
        {ZOV_SQL_BINARY, ZOV_SQL_LONGVARBINARY, 3},
        {ZOV_SQL_NUMERIC, ZOV_SQL_DECIMAL, 30},
        {ZOV_SQL_STINYINT, ZOV_SQL_USMALLINT, 31},
        {ZOV_SQL_SINTEGER, ZOV_SQL_SINTEGER, 30},
        {ZOV_SQL_UINTEGER, ZOV_SQL_DOUBLE, 31},
        {ZOV_SQL_TYPE_DATE, ZOV_SQL_TYPE_TIME, 5},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_SQL_TYPE_TIMESTAMP, 6},
        {ZOV_SQL_INTERVAL_DAY, ZOV_SQL_INTERVAL_DAY, 25},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_SQL_INTERVAL_DAY_TO_SECOND, 13},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_SQL_INTERVAL_HOUR, 25},
        {ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, ZOV_SQL_INTERVAL_HOUR_TO_SECOND, 13},
        {ZOV_SQL_INTERVAL_MINUTE, ZOV_SQL_INTERVAL_MINUTE, 24},
        {ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, 13},
        {ZOV_SQL_INTERVAL_MONTH, ZOV_SQL_INTERVAL_MONTH, 18},
        {ZOV_SQL_INTERVAL_SECOND, ZOV_SQL_INTERVAL_SECOND, 25},
        {ZOV_SQL_INTERVAL_YEAR, ZOV_SQL_INTERVAL_YEAR, 18},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOV_SQL_INTERVAL_YEAR_TO_MONTH, 6},
        {ZOV_SQL_GUID, ZOV_SQL_GUID, 4},
        {ZOV_SQL_NOTYPE, ZOV_SQL_NOTYPE, 0},
    };
    int32_t total = 0;
    for (const Case& c : kCases)
    {
        for (int32_t sqlType = c.first; sqlType <= c.last; ++sqlType)
        {
            int32_t count = 0;
            // Runs over the full width of the table, not just the C codes, so a cell filled by
            // mistake under an SQL code would raise the count.
            for (int32_t cType = 0; cType < SQL_TO_C_BULK_TABLE_SIZE; ++cType)
            {
                count += (nullptr != Cell(sqlType, cType)) ? 1 : 0;
            }
            EXPECT_EQ(c.count, count) << sqlType;
            total += count;
        }
    }
    // The pair matrix test finds the same 884 over the whole table. The two agree only while the
    // ranges above cover every row that has a filled cell, so a newly supported type needs a case
    // here too.
    EXPECT_EQ(884, total);

    // The C default, XML and custom columns are empty throughout.
    const int32_t kEmptyColumns[] = {ZOV_C_DEFAULT, ZOV_C_XML, ZOV_C_CUSTOM};
    for (int32_t cType : kEmptyColumns)
    {
        for (int32_t sqlType = 0; sqlType < SQL_TO_C_BULK_TABLE_SIZE; ++sqlType)
        {
            EXPECT_EQ(nullptr, Cell(sqlType, cType)) << sqlType << " " << cType;
        }
    }
}

// Reads the cell descriptions directly and so needs no factory. The character cells and the
// functor cells with a count of 0 are both part of the 884 filled ones: 884 - 12 - 311 leaves 561
// others.
TEST(SqlToCBulkPairMatrixTest, CharacterPairsAndFunctorsWithoutValues)
{
    int32_t character = 0;
    int32_t withoutValues = 0;
    int32_t filled = 0;
    for (int32_t sqlType = 0; sqlType < SQL_TO_C_BULK_TABLE_SIZE; ++sqlType)
    {
        for (int32_t cType = 0; cType < SQL_TO_C_BULK_TABLE_SIZE; ++cType)
        {
            const SqlToCBulkCell cell = GetSqlToCBulkCell(sqlType, cType);
            filled += (BULK_EMPTY != cell.kind) ? 1 : 0;
            character += (BULK_CHARACTER == cell.kind) ? 1 : 0;
            withoutValues += ((BULK_FUNCTOR == cell.kind) && (0 == cell.count)) ? 1 : 0;
        }
    }
    EXPECT_EQ(884, filled);
    EXPECT_EQ(12, character);
    EXPECT_EQ(311, withoutValues);
}

TEST_F(BulkFactoryTest, RefusedPairs)
{
    struct Case
    {
        int32_t sqlType;
        int32_t cType;
        bool has;
    };
    // The answers are uneven and cannot be derived from a simple rule. Dates and times refuse each
    // other while a timestamp converts to both, and ZOV_SQL_INTERVAL_MINUTE refuses ZOV_C_TINYINT
    // although ZOV_SQL_INTERVAL_HOUR accepts it, which fits their counts of 24 and 25.
    const Case kCases[] = {
        {ZOV_SQL_SINTEGER, ZOV_C_INTERVAL_MINUTE_TO_SECOND, false},
        {ZOV_SQL_UINTEGER, ZOV_C_INTERVAL_MINUTE_TO_SECOND, true},
        {ZOV_SQL_TYPE_DATE, ZOV_C_TYPE_TIME, false},
        {ZOV_SQL_TYPE_TIME, ZOV_C_TYPE_DATE, false},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_TIME, true},
        {ZOV_SQL_TYPE_TIMESTAMP, ZOV_C_TYPE_DATE, true},
        {ZOV_SQL_INTERVAL_DAY, ZOV_C_FLOAT, false},
        {ZOV_SQL_INTERVAL_SECOND, ZOV_C_DOUBLE, false},
        {ZOV_SQL_INTERVAL_YEAR, ZOV_C_BIT, false},
        {ZOV_SQL_INTERVAL_DAY, ZOV_C_INTERVAL_YEAR, false},
        {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, ZOV_C_INTERVAL_HOUR, false},
        {ZOV_SQL_INTERVAL_DAY, ZOV_C_INTERVAL_MINUTE_TO_SECOND, true},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_C_NUMERIC, false},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_C_SLONG, false},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_C_NUMERIC, true},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_C_SLONG, true},
        {ZOV_SQL_BINARY, ZOV_C_NUMERIC, false},
        // The integer targets without a sign prefix.
        {ZOV_SQL_CHAR, ZOV_C_TINYINT, true},
        {ZOV_SQL_CHAR, ZOV_C_SHORT, true},
        {ZOV_SQL_CHAR, ZOV_C_LONG, false},
        {ZOV_SQL_VARCHAR, ZOV_C_LONG, false},
        {ZOV_SQL_LONGVARCHAR, ZOV_C_LONG, true},
        {ZOV_SQL_WCHAR, ZOV_C_SHORT, true},
        {ZOV_SQL_WLONGVARCHAR, ZOV_C_LONG, false},
        {ZOV_SQL_BIT, ZOV_C_LONG, true},
        {ZOV_SQL_NUMERIC, ZOV_C_TINYINT, true},
        {ZOV_SQL_DECIMAL, ZOV_C_LONG, false},
        {ZOV_SQL_STINYINT, ZOV_C_LONG, true},
        {ZOV_SQL_UBIGINT, ZOV_C_SHORT, true},
        {ZOV_SQL_DOUBLE, ZOV_C_TINYINT, true},
        {ZOV_SQL_INTERVAL_MINUTE, ZOV_C_TINYINT, false},
        {ZOV_SQL_INTERVAL_MINUTE, ZOV_C_SHORT, true},
        {ZOV_SQL_INTERVAL_HOUR, ZOV_C_TINYINT, true},
        {ZOV_SQL_INTERVAL_YEAR, ZOV_C_LONG, true},
        {ZOV_SQL_INTERVAL_DAY_TO_HOUR, ZOV_C_SHORT, false},
        {ZOV_SQL_TYPE_DATE, ZOV_C_LONG, false},
        {ZOV_SQL_BINARY, ZOV_C_TINYINT, false},
        {ZOV_SQL_GUID, ZOV_C_SHORT, false},
        {ZOV_SQL_GUID, ZOV_C_GUID, true},
        {ZOV_SQL_GUID, ZOV_C_BIT, false},
        {ZOV_SQL_NOTYPE, ZOV_C_CHAR, false},
        {ZOV_SQL_CHAR, ZOV_C_XML, false},
        {ZOV_SQL_CHAR, ZOV_C_CUSTOM, false},
        {ZOV_SQL_CHAR, ZOV_C_NOTYPE, false},
    };
    for (const Case& c : kCases)
    {
        EXPECT_EQ(c.has, HasConverter(c.sqlType, c.cType)) << c.sqlType << " to " << c.cType;
    }
}

// Codes outside the written region give no converter, and never index past the table.
TEST_F(BulkFactoryTest, CodesOutsideTheTableGiveNoConverter)
{
    // Besides numbers out of range on either side, two pairs use a valid code on the wrong side: a
    // C code as the source and an SQL code as the target. Both must find an empty cell.
    const int32_t kPairs[][2] = {{80, ZOV_C_CHAR},         {1000, ZOV_C_CHAR},  {-1, ZOV_C_CHAR},
                                 {ZOV_C_CHAR, ZOV_C_CHAR}, {ZOV_SQL_CHAR, -1},  {ZOV_SQL_CHAR, ZOV_SQL_CHAR},
                                 {ZOV_SQL_CHAR, 80},       {ZOV_SQL_CHAR, 1000}};
    for (const auto& pair : kPairs)
    {
        EXPECT_EQ(nullptr, Cell(pair[0], pair[1])) << pair[0] << " " << pair[1];
        EXPECT_FALSE(HasConverter(pair[0], pair[1])) << pair[0] << " " << pair[1];
    }
}

TEST_F(BulkFactoryTest, CDefaultUsesTheDefaultCTypesCell)
{
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_INTEGER);
    AutoPtr<SqlCTypeMetadata> cDefault = CMeta(SQL_C_DEFAULT);
    // The ZOV_C_DEFAULT column is empty, so a converter can only come from replacing the default
    // by the SQL type's own C type before the lookup.
    EXPECT_FALSE(m_factory.Create(*integer, *cDefault, nullptr).IsNull());

    // A driver-defined SQL type has no default C type.
    AutoPtr<SqlTypeMetadata> custom = SqlMetaOfCode(ZOV_SQL_NOTYPE);
    // The same SQL type fails in two ways: with SQL_C_DEFAULT there is no C type to look up and
    // Create throws, while with an explicit C type the lookup just finds nothing and the result is
    // empty.
    EXPECT_THROW(m_factory.Create(*custom, *cDefault, nullptr), InvalidArgumentException);
    AutoPtr<SqlCTypeMetadata> cChar = CMeta(SQL_C_CHAR);
    EXPECT_TRUE(m_factory.Create(*custom, *cChar, nullptr).IsNull());

    // The builder gets the description as given: a character default copies or transcodes by
    // the encoding of the SQL_C_DEFAULT description itself.
    AutoPtr<SqlTypeMetadata> varchar = SqlMeta(SQL_VARCHAR);
    // The two encodings must differ here, since equal ones would select the copying functor and
    // the cast below would give null.
    varchar->SetEncoding(ENC_UTF16_LE);
    cDefault->SetEncoding(ENC_UTF32_LE);
    AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*varchar, *cDefault, nullptr);
    const SqlToCBulkConverter<CharToFromWCharCvtFunctor>* transcoder =
        dynamic_cast<const SqlToCBulkConverter<CharToFromWCharCvtFunctor>*>(converter.Get());
    ASSERT_NE(nullptr, transcoder);
    EXPECT_EQ(ENC_UTF32_LE, transcoder->GetFunctor().m_targetEncoding);
}

TEST_F(BulkFactoryTest, CharacterPairsCopyOrTranscodeByEncoding)
{
    struct Case
    {
        int16_t sqlType;
        EncodingType sqlEncoding;
        int16_t cType;
        EncodingType cEncoding;
        int32_t codeUnitBytes; // 0: transcoding
    };
    // The encodings decide, not the character types. CP1252 on both sides is copied in units of 1
    // byte even into SQL_C_WCHAR, while UTF-8 to Latin-1 is transcoded although both use 1-byte
    // units.
    const Case kCases[] = {
        {SQL_CHAR, ENC_UTF8, SQL_C_CHAR, ENC_UTF8, 1},
        {SQL_WCHAR, ENC_UTF16_LE, SQL_C_WCHAR, ENC_UTF16_LE, 2},
        {SQL_WVARCHAR, ENC_UTF32_LE, SQL_C_WCHAR, ENC_UTF32_LE, 4},
        {SQL_WCHAR, ENC_UTF16_LE, SQL_C_WCHAR, ENC_UTF32_LE, 0},
        {SQL_LONGVARCHAR, ENC_CP1252, SQL_C_WCHAR, ENC_CP1252, 1},
        {SQL_VARCHAR, ENC_UTF8, SQL_C_CHAR, ENC_LATIN1, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.sqlType << " to " << c.cType);
        AutoPtr<SqlTypeMetadata> sql = SqlMeta(c.sqlType);
        sql->SetEncoding(c.sqlEncoding);
        AutoPtr<SqlCTypeMetadata> cMeta = CMeta(c.cType);
        cMeta->SetEncoding(c.cEncoding);
        cMeta->SetOctetLength(64);
        AutoPtr<ISqlToCBulkConverter> converter = m_factory.Create(*sql, *cMeta, nullptr);
        ASSERT_FALSE(converter.IsNull());
        // Borrowed for the casts below; the AutoPtr keeps ownership.
        const ISqlToCBulkConverter* raw = converter.Get();
        switch (c.codeUnitBytes)
        {
        case 1:
            // Fatal, because the next check dereferences the result of the same cast.
            ASSERT_NE(nullptr,
                      (dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<1>>*>(raw)));
            EXPECT_EQ(64, (dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<1>>*>(raw))
                              ->GetFunctor()
                              .m_targetLength);
            break;
        case 2:
            EXPECT_NE(nullptr,
                      (dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<2>>*>(raw)));
            break;
        case 4:
            EXPECT_NE(nullptr,
                      (dynamic_cast<const SqlToCBulkConverter<CharToCharIdentEncCvtFunctor<4>>*>(raw)));
            break;
        default:
        {
            const SqlToCBulkConverter<CharToFromWCharCvtFunctor>* transcoder =
                dynamic_cast<const SqlToCBulkConverter<CharToFromWCharCvtFunctor>*>(raw);
            ASSERT_NE(nullptr, transcoder);
            EXPECT_EQ(c.sqlEncoding, transcoder->GetFunctor().m_sourceEncoding);
            EXPECT_EQ(c.cEncoding, transcoder->GetFunctor().m_targetEncoding);
            // Creation stores just the two encodings; the stream converter is still unset at this
            // point.
            EXPECT_EQ(nullptr, transcoder->GetFunctor().m_streamConverter.Get());
        }
        }
    }
}

TEST_F(BulkFactoryTest, FunctorsHoldTheirValuesFromTheDescriptions)
{
    // Serves as the expected value below and as the value to restore after the setting is changed.
    const EncodingType manager = varav_wstring::s_driverManagerEncoding;

    // SQL_C_NUMERIC has a fixed capacity of 19, whatever its octet length says.
    AutoPtr<SqlTypeMetadata> bit = SqlMeta(SQL_BIT);
    AutoPtr<SqlCTypeMetadata> numeric = CMeta(SQL_C_NUMERIC);
    numeric->SetOctetLength(500);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(
        19,
        (FunctorOf<ZOV_SQL_BIT, ZOV_C_NUMERIC>(m_factory.Create(*bit, *numeric, nullptr)).m_targetLength));
    AutoPtr<SqlCTypeMetadata> wide = CMeta(SQL_C_WCHAR);
    // This one description, with 40 octets and UTF-32, is used for the bit, integer and interval
    // sources below, so any difference in the resulting encoding comes from the source type.
    wide->SetOctetLength(40);
    wide->SetEncoding(ENC_UTF32_LE);
    const SqlToCFunctor<ZOV_SQL_BIT, ZOV_C_WCHAR> bitToWide =
        FunctorOf<ZOV_SQL_BIT, ZOV_C_WCHAR>(m_factory.Create(*bit, *wide, nullptr));
    // A bit source takes the driver manager's encoding and ignores the UTF-32 of the binding, but
    // still takes its length.
    EXPECT_EQ(manager, bitToWide.m_targetEncoding);
    EXPECT_EQ(40, bitToWide.m_targetLength);

    // A GUID buffer without a fixed capacity is bounded by its octet length.
    AutoPtr<SqlTypeMetadata> guid = SqlMeta(SQL_GUID);
    AutoPtr<SqlCTypeMetadata> guidText = CMeta(SQL_C_CHAR);
    guidText->SetOctetLength(24);
    EXPECT_EQ(
        24,
        (FunctorOf<ZOV_SQL_GUID, ZOV_C_CHAR>(m_factory.Create(*guid, *guidText, nullptr)).m_targetLength));

    // An integer into wide text keeps the binding's encoding; an interval the driver
    // manager's.
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_INTEGER);
    const SqlToCFunctor<ZOV_SQL_SINTEGER, ZOV_C_WCHAR> intToWide =
        FunctorOf<ZOV_SQL_SINTEGER, ZOV_C_WCHAR>(m_factory.Create(*integer, *wide, nullptr));
    EXPECT_EQ(40, intToWide.m_targetLength);
    EXPECT_EQ(ENC_UTF32_LE, intToWide.m_targetEncoding);

    AutoPtr<SqlTypeMetadata> second = SqlMetaOfCode(ZOV_SQL_INTERVAL_SECOND);
    // The description started as SQL_CHAR, so both precisions are set by hand. Their different
    // values, 5 and 4, would reveal a swap of the two functor fields.
    second->SetLengthOrIntervalPrecision(5);
    second->SetPrecision(4);
    const SqlToCFunctor<ZOV_SQL_INTERVAL_SECOND, ZOV_C_WCHAR> secondToWide =
        FunctorOf<ZOV_SQL_INTERVAL_SECOND, ZOV_C_WCHAR>(m_factory.Create(*second, *wide, nullptr));
    EXPECT_EQ(5u, secondToWide.m_sourceLeadingPrecision);
    EXPECT_EQ(4, secondToWide.m_sourcePrecision);
    EXPECT_EQ(40, secondToWide.m_targetLength);
    EXPECT_EQ(manager, secondToWide.m_targetEncoding);

    // Values are copied when the converter is made: a later change of the setting does not
    // reach it.
    AutoPtr<ISqlToCBulkConverter> kept = m_factory.Create(*second, *wide, nullptr);
    // Picks whichever of the two encodings is not the current one, so the setting really changes.
    varav_wstring::s_driverManagerEncoding = (ENC_UTF16_LE == manager) ? ENC_UTF32_LE : ENC_UTF16_LE;
    const EncodingType seen = FunctorOf<ZOV_SQL_INTERVAL_SECOND, ZOV_C_WCHAR>(kept).m_targetEncoding;
    // The setting is static and shared with the other tests, so it is put back right after the
    // functor is read and before the comparison.
    varav_wstring::s_driverManagerEncoding = manager;
    EXPECT_EQ(manager, seen);
}

TEST_F(BulkFactoryTest, EachCreateMakesANewConverter)
{
    AutoPtr<SqlTypeMetadata> integer = SqlMeta(SQL_INTEGER);
    AutoPtr<SqlCTypeMetadata> slong = CMeta(SQL_C_SLONG);
    AutoPtr<ISqlToCBulkConverter> first = m_factory.Create(*integer, *slong, nullptr);
    AutoPtr<ISqlToCBulkConverter> second = m_factory.Create(*integer, *slong, nullptr);
    ASSERT_FALSE(first.IsNull());
    // Both converters are still alive here, so different addresses do mean different objects; a
    // freed one could have had its address reused.
    EXPECT_NE(first.Get(), second.Get());

    AbstractColumnSegment segment = {1, 0};
    uint32_t row = 0;
    MultiRowsConversionListener listener(0, row, nullptr);
    // With null buffers and zero for each number passed, the call has no rows to convert and must
    // return 0.
    EXPECT_EQ(0, first->Convert(segment, nullptr, 0, 0, nullptr, 0, listener));
}

} // namespace
