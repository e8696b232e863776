// Seek-condition generators: equality keys on the leading index columns, an IN list or a range
// (or several, sought in turn) on the next one, with rounded, out-of-range, NaN and NULL values
// turned into tighter or looser bounds or into "no match".
#include "Common/MockWarningListener.h"
#include "DSIExt/IndexTestSupport.h"
#include "Executor/ETree/Value/ETSeekConditionTestSupport.h"

#include "SQLEngine/DSIExt/DSIExtColumnInSetCondition.h"
#include "SQLEngine/DSIExt/DSIExtColumnRangeCondition.h"
#include "SQLEngine/Executor/ETree/ETTreeLog.h"
#include "SQLEngine/Executor/ETree/Value/ETConversionlessSeekConditionDataSource.h"
#include "SQLEngine/Executor/ETree/Value/ETConvertingSeekConditionDataSource.h"
#include "SQLEngine/Executor/ETree/Value/ETInSCG.h"
#include "SQLEngine/Executor/ETree/Value/ETRangeSCG.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETSeekConditionTest
{

namespace
{

// Source() compares the type and the sign of these specs with the index column. An INTEGER value
// for an INTEGER column is read as it is, while a DOUBLE value goes through a conversion that may
// round, overflow or meet NaN; most cases below turn on that difference.
const TypeSpec kGenInteger = {SQL_INTEGER, false, 0, 0, 0};
const TypeSpec kGenDouble = {SQL_DOUBLE, false, 0, 0, 0};

// Index columns of the given types and the sources made for them; the value columns live as
// long as the fixture.
class SeekFixture
{
public:
    explicit SeekFixture(const std::vector<int16_t>& in_types)
        : m_columns(MakeColumns(in_types)), m_index(*m_columns, static_cast<uint16_t>(in_types.size()))
    {
        // Some tests seek on fewer columns than the index has, such as the single equality key on
        // two VARCHAR columns, so the index is set up for partial seeks.
        m_index.m_partialSeeks = true;
        for (uint16_t i = 0; i < in_types.size(); ++i)
        {
            // Each entry pairs a condition type with a column ordinal, and every column gets both
            // kinds. The generators consult this support when they are built:
            // RangeConstructionRefusals clears the set and expects the range to be refused.
            m_index.m_conditions.insert(std::make_pair(static_cast<int>(DSIEXT_COLUMN_RANGE), i));
            m_index.m_conditions.insert(std::make_pair(static_cast<int>(DSIEXT_COLUMN_IN_SET), i));
        }
    }

    SqlTypeMetadata* ColumnType(uint16_t in_column) { return m_columns->GetColumn(in_column)->GetMetadata(); }

    // A source of the text in the value type for the index column; a conversion when the
    // types differ. The value node is kept in m_values.
    ETSeekConditionDataSource* Source(uint16_t in_column, const TypeSpec& in_valueType,
                                      const std::string& in_text, bool in_isEmptyStringNull = false)
    {
        // The shared pointer made below owns the node, and m_values only borrows it. The borrowed
        // pointer is good for as long as a source, or the generator that took the source, is
        // alive.
        TextValue* value = new TextValue(in_text);
        m_values.push_back(value);
        SqlTypeMetadata* keyType = ColumnType(in_column);
        // Precision, scale and length play no part in this choice; equal type and sign are enough
        // to skip the conversion.
        if ((in_valueType.m_sqlType == keyType->GetSqlType()) &&
            (in_valueType.m_isUnsigned == keyType->IsUnsigned()))
        {
            return new ETConversionlessSeekConditionDataSource(SharedPtr<ETValueExpr>(value), keyType,
                                                               in_isEmptyStringNull);
        }
        // The converting source is handed the bare address of this column. Holding each column
        // through its own pointer keeps that address fixed when the vector grows, as it does when
        // a test asks for several converted values.
        m_valueColumns.push_back(
            std::unique_ptr<DSI::DSIResultSetColumn>(MakeSpecColumn(in_valueType).Detach()));
        return new ETConvertingSeekConditionDataSource(SharedPtr<ETValueExpr>(value),
                                                       m_valueColumns.back().get(), keyType, &m_listener,
                                                       in_isEmptyStringNull);
    }

    // Declared before m_index, whose constructor receives a reference to these columns. Members
    // are built in declaration order and destroyed in reverse, so moving this below m_index would
    // hand over columns that do not exist yet.
    AutoPtr<DSI::DSIResultSetColumns> m_columns;
    TestUseableIndex m_index;
    ::testing::NiceMock<MockWarningListener> m_listener;
    std::vector<std::unique_ptr<DSI::DSIResultSetColumn>> m_valueColumns;
    // Filled in the order of the Source() calls. Tests rely on that order when they match
    // m_values[i] with child i, so create the sources in the order the generator lists them.
    std::vector<TextValue*> m_values;
};

struct EqualityCase
{
    const char* m_name;
    // Text of the key on the first index column. It is always read as INTEGER and always usable,
    // so the answer of a case depends on the second key alone.
    const char* m_first;
    TypeSpec m_secondType;
    // For a case that expects a condition, this is also the expected key: "8" read as DOUBLE has
    // to come out as the INTEGER key 8.
    const char* m_second;
    ETSeekConditionUpdate m_answer;
};

// An equality key has to survive the conversion exactly. No INTEGER equals 2.5, so rounding it to
// a key would find rows that do not match, whereas the DOUBLE 8 loses nothing. One unusable key
// spoils the whole seek even though the key 7 before it is good.
const EqualityCase kEqualityCases[] = {
    {"two exact keys", "7", kGenInteger, "8", ET_SEEK_CONDITION_CHANGED},
    {"a rounded key matches nothing", "7", kGenDouble, "2.5", ET_SEEK_CONDITION_NO_MATCH},
    {"a key above the type matches nothing", "7", kGenDouble, "1e20", ET_SEEK_CONDITION_NO_MATCH},
    {"a NULL key matches nothing", "7", kGenInteger, "NULL", ET_SEEK_CONDITION_NO_MATCH},
    {"NaN matches nothing", "7", kGenDouble, "NaN", ET_SEEK_CONDITION_NO_MATCH},
    {"a whole DOUBLE is exact", "7", kGenDouble, "8", ET_SEEK_CONDITION_CHANGED},
};

TEST(ETSeekConditionGeneratorTest, EqualityKeys)
{
    for (const EqualityCase& c : kEqualityCases)
    {
        SCOPED_TRACE(c.m_name);
        SeekFixture fixture({SQL_INTEGER, SQL_INTEGER});
        AutoVector<ETSeekConditionDataSource> sources;
        sources.TakeOwnership(fixture.Source(0, kGenInteger, c.m_first));
        sources.TakeOwnership(fixture.Source(1, c.m_secondType, c.m_second));
        // The empty pointer stands for "no condition on a further column", which is why
        // HasLastColumnCondition() is expected to be false at the end.
        ETSeekConditionGenerator generator(&fixture.m_index, sources, AutoPtr<DSIExtColumnCondition>());
        // The constructor moves the sources out of the caller's vector. From here on they belong
        // to the generator, and the vector cannot be used to reach them.
        EXPECT_TRUE(sources.empty());
        EXPECT_EQ(2U, generator.GetChildCount());
        EXPECT_EQ(c.m_answer, generator.GenerateSeekCondition());
        if (ET_SEEK_CONDITION_NO_MATCH == c.m_answer)
        {
            // With no match there is no condition to hand out. Asking for one raises an error
            // instead of returning a stale or half-filled condition, so callers must look at the
            // answer first.
            EXPECT_EQ("InvalidOperation",
                      CatchETError([&]() { generator.GetGeneratedSeekCondition(); }).m_key);
            continue;
        }
        const DSIExtSeekCondition* condition = generator.GetGeneratedSeekCondition();
        // A fatal check, because the lines below index both segments.
        ASSERT_EQ(2U, condition->GetEqualitySegments().size());
        EXPECT_TRUE(KeyEquals(condition->GetEqualitySegments()[0], *fixture.ColumnType(0), c.m_first));
        EXPECT_TRUE(KeyEquals(condition->GetEqualitySegments()[1], *fixture.ColumnType(1), c.m_second));
        EXPECT_FALSE(condition->HasLastColumnCondition());
    }
}

TEST(ETSeekConditionGeneratorTest, UnchangedValuesAreNotReadAgain)
{
    SeekFixture fixture({SQL_INTEGER});
    AutoVector<ETSeekConditionDataSource> sources;
    sources.TakeOwnership(fixture.Source(0, kGenInteger, "7"));
    // Taken before the generator is built, since construction empties the vector. The pointer
    // stays good because the generator keeps the source alive.
    ETSeekConditionDataSource* source = sources[0];
    ETSeekConditionGenerator generator(&fixture.m_index, sources, AutoPtr<DSIExtColumnCondition>());
    EXPECT_EQ(ET_SEEK_CONDITION_CHANGED, generator.GenerateSeekCondition());
    EXPECT_EQ(ET_SEEK_CONDITION_UNCHANGED, generator.GenerateSeekCondition());
    // Two generations but one read: the second found nothing invalidated and answered from the key
    // it already had.
    EXPECT_EQ(1, fixture.m_values[0]->m_reads);
    fixture.m_values[0]->Set("9");
    // A source goes on using the key it has until it is marked as invalidated, so the flag has to
    // accompany the new text for the next generation to read "9".
    source->SetInvalidated(true);
    EXPECT_EQ(ET_SEEK_CONDITION_CHANGED, generator.GenerateSeekCondition());
    EXPECT_TRUE(KeyEquals(generator.GetGeneratedSeekCondition()->GetEqualitySegments()[0],
                          *fixture.ColumnType(0), "9"));
}

TEST(ETSeekConditionGeneratorTest, NodeOperationsReachEveryValue)
{
    SeekFixture fixture({SQL_INTEGER, SQL_INTEGER});
    AutoVector<ETSeekConditionDataSource> sources;
    sources.TakeOwnership(fixture.Source(0, kGenInteger, "1"));
    AutoPtr<ETSeekConditionDataSource> lower(fixture.Source(1, kGenInteger, "2"));
    AutoPtr<ETSeekConditionDataSource> upper(fixture.Source(1, kGenInteger, "5"));
    // Both ends are moved in, leaving lower and upper empty. The one equality source puts the
    // range on column 1, the column right after the equality keys.
    ETRangeSCG generator(&fixture.m_index, sources, DSIEXT_ENDPOINT_INCLUSIVE, std::move(lower),
                         DSIEXT_ENDPOINT_EXCLUSIVE, std::move(upper));
    // One equality value plus two range ends.
    ASSERT_EQ(3U, generator.GetChildCount());
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Children come in the order equality keys, lower end, upper end. The sources were created
        // in that same order, which lets one index serve both lists.
        EXPECT_EQ(fixture.m_values[i], generator.GetChild(i));
    }
    // The index 3 equals the child count, so it is the first one out of range.
    EXPECT_EQ("InvalidArgument", CatchETError([&]() { generator.GetChild(3); }).m_key);
    generator.Open();
    generator.Close();
    for (TextValue* value : fixture.m_values)
    {
        // Opening and closing the generator passes on to each value exactly once, whether it feeds
        // an equality key or a range end.
        EXPECT_EQ(1, value->m_opens);
        EXPECT_EQ(1, value->m_closes);
    }
    // A range generator reports the node type and log name of the general seek-condition
    // generator, not one of its own.
    EXPECT_EQ(ET_NT_SEEK_CONDITION_GENERATOR, generator.GetNodeType());
    EXPECT_EQ("ETSeekConditionGenerator", generator.GetLogString().GetAsUTF8());
    // The tree log shows the generator with its values one level below.
    const std::string outline = ETTreeLog::DumpToString(&generator).GetAsUTF8();
    // Position 0 means that the outline starts with the generator itself; the newline and four
    // spaces in the next check are the indentation of its children.
    EXPECT_EQ(0U, outline.find("ETSeekConditionGenerator")) << outline;
    EXPECT_NE(std::string::npos, outline.find("\n    TextValue")) << outline;
}

// A data engine whose empty strings are NULL compares both as NULL: no row equals them or lies
// beyond them, although their keys are empty rather than null.
TEST(ETSeekConditionGeneratorTest, EmptyStringsOfEmptyIsNullEnginesMatchNothing)
{
    const TypeSpec text = {SQL_VARCHAR, false, 0, 0, 0};
    struct Case
    {
        const char* m_name;
        const char* m_value;
        ETSeekConditionUpdate m_answer;
    };
    const Case cases[] = {
        {"NULL", "NULL", ET_SEEK_CONDITION_NO_MATCH},
        {"empty string", "", ET_SEEK_CONDITION_NO_MATCH},
        {"text", "a", ET_SEEK_CONDITION_CHANGED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        // The same value is tried in three roles on the first column: as an equality key, as the
        // only IN value and as an inclusive lower end. All three have to give the same answer.
        SeekFixture fixture({SQL_VARCHAR, SQL_VARCHAR});
        {
            AutoVector<ETSeekConditionDataSource> sources;
            // The last argument makes the source treat an empty string as NULL; without it ""
            // would be an ordinary key that rows can equal.
            sources.TakeOwnership(fixture.Source(0, text, c.m_value, true));
            ETSeekConditionGenerator generator(&fixture.m_index, sources, AutoPtr<DSIExtColumnCondition>());
            EXPECT_EQ(c.m_answer, generator.GenerateSeekCondition());
        }
        {
            AutoVector<ETSeekConditionDataSource> equality;
            AutoVector<ETSeekConditionDataSource> in;
            in.TakeOwnership(fixture.Source(0, text, c.m_value, true));
            // The list has one value, so when that value counts as NULL and drops out nothing is
            // left to seek, and the answer is no match.
            ETInSCG generator(&fixture.m_index, equality, in, nullptr);
            EXPECT_EQ(c.m_answer, generator.GenerateSeekCondition());
        }
        {
            AutoVector<ETSeekConditionDataSource> equality;
            // This is "column >= value" with no upper end. If "" were taken as a plain key, nearly
            // every string would lie beyond it; as NULL it has to keep no row at all.
            ETRangeSCG generator(&fixture.m_index, equality, DSIEXT_ENDPOINT_INCLUSIVE,
                                 AutoPtr<ETSeekConditionDataSource>(fixture.Source(0, text, c.m_value, true)),
                                 DSIEXT_ENDPOINT_UNBOUNDED, AutoPtr<ETSeekConditionDataSource>());
            EXPECT_EQ(c.m_answer, generator.GenerateSeekCondition());
        }
    }
}

struct InCase
{
    const char* m_name;
    TypeSpec m_valueType;
    std::vector<std::string> m_values;
    ETSeekConditionUpdate m_answer;
    // The expected keys in ascending order without duplicates, or empty when the case expects no
    // match.
    std::vector<std::string> m_keys;
};

TEST(ETSeekConditionGeneratorTest, InListsKeepDistinctExactValuesInOrder)
{
    // Unlike an equality key, an unusable IN value removes only itself. Of 2.5, 4, 1e20, -1e20,
    // NaN and -3, the first is not whole, the two large ones do not fit INTEGER and NaN equals
    // nothing, which leaves 4 and -3, sought as -3, 4. Likewise 3, NULL, 1, 3 becomes 1, 3. The
    // answer is no match only when no value is left.
    const InCase cases[] = {
        {"duplicates and NULL", kGenInteger, {"3", "NULL", "1", "3"}, ET_SEEK_CONDITION_CHANGED, {"1", "3"}},
        {"only NULLs", kGenInteger, {"NULL", "NULL"}, ET_SEEK_CONDITION_NO_MATCH, {}},
        {"rounded and out-of-range values dropped",
         kGenDouble,
         {"2.5", "4", "1e20", "-1e20", "NaN", "-3"},
         ET_SEEK_CONDITION_CHANGED,
         {"-3", "4"}},
        {"nothing exact", kGenDouble, {"2.5", "1e20"}, ET_SEEK_CONDITION_NO_MATCH, {}},
        {"already in order", kGenInteger, {"-5", "0", "5"}, ET_SEEK_CONDITION_CHANGED, {"-5", "0", "5"}},
    };
    for (const InCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        SeekFixture fixture({SQL_INTEGER, SQL_INTEGER});
        AutoVector<ETSeekConditionDataSource> equality;
        // One equality key on column 0 places the IN list on column 1, which is why the IN sources
        // below are made for column 1.
        equality.TakeOwnership(fixture.Source(0, kGenInteger, "1"));
        AutoVector<ETSeekConditionDataSource> in;
        for (const std::string& value : c.m_values)
        {
            in.TakeOwnership(fixture.Source(1, c.m_valueType, value));
        }
        ETInSCG generator(&fixture.m_index, equality, in, nullptr);
        // Children are counted before any value is dropped or merged: the first case has 1 + 4 = 5
        // children although only two keys are sought.
        EXPECT_EQ(1 + c.m_values.size(), generator.GetChildCount());
        EXPECT_EQ(c.m_answer, generator.GenerateSeekCondition());
        if (ET_SEEK_CONDITION_NO_MATCH == c.m_answer)
        {
            continue;
        }
        const std::vector<DSIExtKeySegment>& keys =
            generator.GetGeneratedSeekCondition()->GetLastColumnCondition().GetAsColumnInSet()->GetKeyData();
        // Checked fatally because the loop indexes c.m_keys by the position in keys.
        ASSERT_EQ(c.m_keys.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
        {
            EXPECT_TRUE(KeyEquals(keys[i], *fixture.ColumnType(1), c.m_keys[i])) << i;
        }
        // Sorting and dropping duplicates must not count as a change: with no value invalidated,
        // the second generation reports the same condition.
        EXPECT_EQ(ET_SEEK_CONDITION_UNCHANGED, generator.GenerateSeekCondition());
    }
}

TEST(ETSeekConditionGeneratorTest, InListConstructionRefusals)
{
    SeekFixture fixture({SQL_INTEGER});
    {
        SCOPED_TRACE("no IN values");
        AutoVector<ETSeekConditionDataSource> equality;
        AutoVector<ETSeekConditionDataSource> in;
        // An empty IN list is refused when the generator is built, so it never reaches generation
        // as a list that merely matches nothing.
        EXPECT_EQ("InvalidArgument",
                  CatchETError([&]() { ETInSCG(&fixture.m_index, equality, in, nullptr); }).m_key);
    }
    {
        // The IN column would be the second of a one-column index: refused as an engine error
        // the ODBC layer can report, not a standard out-of-range exception.
        SCOPED_TRACE("IN column past the index");
        AutoVector<ETSeekConditionDataSource> equality;
        equality.TakeOwnership(fixture.Source(0, kGenInteger, "1"));
        AutoVector<ETSeekConditionDataSource> in;
        // The source is made for column 0 because the index has no other. The generator places the
        // list by the number of equality keys, here 1, and ordinal 1 is past the end of a
        // one-column index.
        in.TakeOwnership(fixture.Source(0, kGenInteger, "2"));
        const CaughtETError caught =
            CatchETError([&]() { ETInSCG(&fixture.m_index, equality, in, nullptr); });
        EXPECT_TRUE(caught.m_thrown);
        EXPECT_EQ("InvalidArgument", caught.m_key);
    }
}

struct RangeSide
{
    DSIExtRangeEndpointType m_type;
    TypeSpec m_valueType;
    // A null pointer means that this end has no source at all, which goes with the unbounded kind.
    // The text "NULL" is different: it gives a source whose value is NULL.
    const char* m_value;
};

struct RangeCase
{
    const char* m_name;
    // Type of the second index column, which carries the range; the first is INTEGER and holds the
    // equality key.
    int16_t m_columnType;
    RangeSide m_lower;
    RangeSide m_upper;
    ETSeekConditionUpdate m_answer;
    // DSIEXT_COLUMN_NOT_NULL for the simple condition, else a range with these ends.
    DSIExtColumnConditionType m_conditionType;
    DSIExtRangeEndpointType m_minimumType;
    // Null when the expected lower end is unbounded, or when the case expects no condition or one
    // without ends.
    const char* m_minimum;
    DSIExtRangeEndpointType m_maximumType;
    const char* m_maximum;
};

const DSIExtRangeEndpointType kIn = DSIEXT_ENDPOINT_INCLUSIVE;
const DSIExtRangeEndpointType kEx = DSIEXT_ENDPOINT_EXCLUSIVE;
const DSIExtRangeEndpointType kNo = DSIEXT_ENDPOINT_UNBOUNDED;
const TypeSpec kGenReal = {SQL_REAL, false, 0, 0, 0};

const ETSeekConditionUpdate kChanged = ET_SEEK_CONDITION_CHANGED;
const ETSeekConditionUpdate kNoMatch = ET_SEEK_CONDITION_NO_MATCH;
const DSIExtColumnConditionType kRange = DSIEXT_COLUMN_RANGE;
const DSIExtColumnConditionType kNotNull = DSIEXT_COLUMN_NOT_NULL;

// clang-format off
const RangeCase kRangeCases[] = {
    // name, column type, lower end, upper end, answer, condition, expected minimum, expected maximum
    {"exact ends keep their kinds", SQL_INTEGER, {kIn, kGenInteger, "2"}, {kEx, kGenInteger, "9"}, kChanged, kRange, kIn, "2", kEx, "9"},
    {"x >= 2.5 and x <= 2.5 on INTEGER", SQL_INTEGER, {kIn, kGenDouble, "2.5"}, {kIn, kGenDouble, "2.5"}, kChanged, kRange, kEx, "2", kIn, "2"},
    {"x > 3.7 starts at 4", SQL_INTEGER, {kEx, kGenDouble, "3.7"}, {kNo, kGenDouble, nullptr}, kChanged, kRange, kEx, "3", kNo, nullptr},
    {"x >= -2.5 and x < -0.5 on INTEGER", SQL_INTEGER, {kIn, kGenDouble, "-2.5"}, {kEx, kGenDouble, "-0.5"}, kChanged, kRange, kIn, "-2", kEx, "0"},
    {"x > 1e20", SQL_INTEGER, {kEx, kGenDouble, "1e20"}, {kNo, kGenDouble, nullptr}, kNoMatch, kRange, kNo, nullptr, kNo, nullptr},
    {"x < 1e20 alone", SQL_INTEGER, {kNo, kGenDouble, nullptr}, {kEx, kGenDouble, "1e20"}, kChanged, kNotNull, kNo, nullptr, kNo, nullptr},
    {"x >= 5 and x < 1e20", SQL_INTEGER, {kIn, kGenInteger, "5"}, {kEx, kGenDouble, "1e20"}, kChanged, kRange, kIn, "5", kNo, nullptr},
    {"x > -1e20 and x < 10", SQL_INTEGER, {kEx, kGenDouble, "-1e20"}, {kEx, kGenInteger, "10"}, kChanged, kRange, kNo, nullptr, kEx, "10"},
    {"x < -1e20", SQL_INTEGER, {kNo, kGenDouble, nullptr}, {kEx, kGenDouble, "-1e20"}, kNoMatch, kRange, kNo, nullptr, kNo, nullptr},
    {"lower NULL", SQL_INTEGER, {kIn, kGenInteger, "NULL"}, {kIn, kGenInteger, "5"}, kNoMatch, kRange, kNo, nullptr, kNo, nullptr},
    {"upper NULL", SQL_INTEGER, {kIn, kGenInteger, "1"}, {kIn, kGenInteger, "NULL"}, kNoMatch, kRange, kNo, nullptr, kNo, nullptr},
    // NaN lies on neither side of any value: no end of it keeps a row.
    {"x > NaN", SQL_INTEGER, {kEx, kGenDouble, "NaN"}, {kNo, kGenDouble, nullptr}, kNoMatch, kRange, kNo, nullptr, kNo, nullptr},
    {"x < NaN", SQL_INTEGER, {kNo, kGenDouble, nullptr}, {kEx, kGenDouble, "NaN"}, kNoMatch, kRange, kNo, nullptr, kNo, nullptr},
    // A DOUBLE and a REAL column compare as REAL: the REAL nearest 1.1 is an exact bound.
    {"x > 1.1 on REAL", SQL_REAL, {kEx, kGenDouble, "1.1"}, {kNo, kGenDouble, nullptr}, kChanged, kRange, kEx, "1.1", kNo, nullptr},
    {"x <= 1e30 on REAL", SQL_REAL, {kIn, kGenReal, "-2.5"}, {kIn, kGenDouble, "1e30"}, kChanged, kRange, kIn, "-2.5", kIn, "1e30"},
    // A DOUBLE and a DECIMAL column compare as DOUBLE, where 0.1 equals the column value 0.1.
    {"x >= 0.1 and x < 0.1 on DECIMAL(5,1)", SQL_DECIMAL, {kIn, kGenDouble, "0.1"}, {kEx, kGenDouble, "0.1"}, kChanged, kRange, kIn, "0.1", kEx, "0.1"},
    {"REAL ends of REAL keep their kinds", SQL_REAL, {kIn, kGenReal, "1.1"}, {kIn, kGenReal, "2.5"}, kChanged, kRange, kIn, "1.1", kIn, "2.5"},
};
// clang-format on

TEST(ETSeekConditionGeneratorTest, RangeEndsFollowRounding)
{
    // An end that lies outside the column type is settled without a key. No INTEGER is above 1e20,
    // so "x > 1e20" matches nothing, while "x < 1e20" holds for every value and leaves that side
    // unbounded. If the other side is unbounded too, what remains is NOT NULL, because a
    // comparison still rejects NULL rows.
    for (const RangeCase& c : kRangeCases)
    {
        SCOPED_TRACE(c.m_name);
        SeekFixture fixture({SQL_INTEGER, c.m_columnType});
        if (SQL_DECIMAL == c.m_columnType)
        {
            // The fixture builds columns from the type alone, so DECIMAL(5,1) is completed here,
            // before Source() passes the metadata on. The scale of 1 is what lets 0.1 be held as a
            // key.
            fixture.ColumnType(1)->SetPrecision(5);
            fixture.ColumnType(1)->SetScale(1);
        }
        AutoVector<ETSeekConditionDataSource> equality;
        equality.TakeOwnership(fixture.Source(0, kGenInteger, "1"));
        AutoPtr<ETSeekConditionDataSource> lower;
        AutoPtr<ETSeekConditionDataSource> upper;
        // Without a text the pointer stays empty, as an unbounded end requires; an unbounded end
        // that comes with a source is refused on construction.
        if (nullptr != c.m_lower.m_value)
        {
            lower = AutoPtr<ETSeekConditionDataSource>(
                fixture.Source(1, c.m_lower.m_valueType, c.m_lower.m_value));
        }
        if (nullptr != c.m_upper.m_value)
        {
            upper = AutoPtr<ETSeekConditionDataSource>(
                fixture.Source(1, c.m_upper.m_valueType, c.m_upper.m_value));
        }
        ETRangeSCG generator(&fixture.m_index, equality, c.m_lower.m_type, std::move(lower), c.m_upper.m_type,
                             std::move(upper));
        // Twice: the second generation takes the condition back and hands the same one again.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            const ETSeekConditionUpdate answer = generator.GenerateSeekCondition();
            if (ET_SEEK_CONDITION_NO_MATCH == c.m_answer)
            {
                // No match is repeated as no match in the second round, not reported as unchanged,
                // so a caller that looks only at the latest answer still knows there is nothing to
                // seek.
                EXPECT_EQ(ET_SEEK_CONDITION_NO_MATCH, answer);
                continue;
            }
            // A range that can hold no row is still handed out: "x >= 2.5 and x <= 2.5" becomes
            // above 2 and up to 2, and the answer is changed, not no match.
            EXPECT_EQ((0 == round) ? c.m_answer : ET_SEEK_CONDITION_UNCHANGED, answer);
            const DSIExtColumnCondition& condition =
                generator.GetGeneratedSeekCondition()->GetLastColumnCondition();
            ASSERT_EQ(c.m_conditionType, condition.GetConditionType());
            // The NOT NULL condition has no ends to compare.
            if (DSIEXT_COLUMN_RANGE != c.m_conditionType)
            {
                continue;
            }
            const DSIExtColumnRangeCondition& range = *condition.GetAsColumnRange();
            // A rounded end changes its kind according to the side on which the key fell. The
            // DOUBLE 2.5 gives the key 2, below the value, so a lower end becomes exclusive (x >
            // 2) and an upper end inclusive (x <= 2). The value -2.5 gives -2, above it, so "x >=
            // -2.5" stays inclusive at -2, and "x < -0.5" becomes x < 0. Exact keys keep the kind
            // they came with.
            EXPECT_EQ(c.m_minimumType, range.GetMinimumType());
            EXPECT_EQ(c.m_maximumType, range.GetMaximumType());
            // An unbounded end has no expected key, so only its type is checked.
            if (nullptr != c.m_minimum)
            {
                EXPECT_TRUE(KeyEquals(range.GetMinimumSegment(), *fixture.ColumnType(1), c.m_minimum));
            }
            if (nullptr != c.m_maximum)
            {
                EXPECT_TRUE(KeyEquals(range.GetMaximumSegment(), *fixture.ColumnType(1), c.m_maximum));
            }
        }
    }
}

struct SeveralRangesCase
{
    const char* m_name;
    // One lower kind and one upper kind serve all ranges of a generator; only the values differ
    // from range to range.
    DSIExtRangeEndpointType m_lowerType;
    DSIExtRangeEndpointType m_upperType;
    // The ends of each range, as INTEGER values ("NULL" and "NaN" too, as DOUBLE).
    std::vector<std::pair<const char*, const char*>> m_ranges;
    // The ranges sought, in turn: minimum and maximum; none for no match.
    std::vector<std::pair<const char*, const char*>> m_sought;
};

// clang-format off
const SeveralRangesCase kSeveralRangesCases[] = {
    {"in key order, overlapping ones joined", kEx, kEx, {{"5", "9"}, {"1", "3"}, {"8", "12"}, {"3", "4"}},
     {{"1", "3"}, {"3", "4"}, {"5", "12"}}},
    {"inclusive ends that meet are joined", kIn, kIn, {{"3", "4"}, {"1", "3"}, {"6", "7"}}, {{"1", "4"}, {"6", "7"}}},
    {"one inside another", kEx, kEx, {{"1", "10"}, {"2", "3"}, {"4", "12"}}, {{"1", "12"}}},
    {"the same range twice", kEx, kEx, {{"1", "3"}, {"1", "3"}}, {{"1", "3"}}},
    {"NULL, NaN and empty ranges drop out", kEx, kEx, {{"NULL", "3"}, {"7", "9"}, {"NaN", "NaN"}, {"1", "NULL"}},
     {{"7", "9"}}},
    {"nothing left", kEx, kEx, {{"NULL", "3"}, {"1", "NaN"}}, {}},
};
// clang-format on

TEST(ETSeekConditionGeneratorTest, SeveralRangesAreSoughtInKeyOrder)
{
    // Ranges are ordered by key and joined where they share values, so that no row is found twice.
    // With exclusive ends, 5 to 9 and 8 to 12 become 5 to 12, but 1 to 3 and 3 to 4 stay apart
    // because neither contains 3. With inclusive ends both contain 3 and become 1 to 4. Joining
    // keeps the larger upper end: 1 to 10 swallows 2 to 3 and still reaches 10, then 4 to 12
    // extends it to 12.
    for (const SeveralRangesCase& c : kSeveralRangesCases)
    {
        SCOPED_TRACE(c.m_name);
        SeekFixture fixture({SQL_INTEGER, SQL_INTEGER});
        AutoVector<ETSeekConditionDataSource> equality;
        equality.TakeOwnership(fixture.Source(0, kGenInteger, "1"));
        AutoVector<ETSeekConditionDataSource> lowers;
        AutoVector<ETSeekConditionDataSource> uppers;
        for (const std::pair<const char*, const char*>& range : c.m_ranges)
        {
            // NaN has no INTEGER form, so that text is read as DOUBLE and reaches the generator
            // through a conversion.
            const auto type = [](const char* in_text)
            { return (std::string("NaN") == in_text) ? kGenDouble : kGenInteger; };
            lowers.TakeOwnership(fixture.Source(1, type(range.first), range.first));
            // Lower and upper ends pair by position, so each pass must add one to both vectors.
            uppers.TakeOwnership(fixture.Source(1, type(range.second), range.second));
        }
        ETRangeSCG generator(&fixture.m_index, equality, c.m_lowerType, lowers, c.m_upperType, uppers,
                             nullptr);
        // The answer goes by the ranges given, not by those left after joining: it is true even
        // for the case that gives the same range twice and seeks only one.
        EXPECT_TRUE(generator.MaySeekSeveralConditions());
        // Each end has its own value node here, so nothing is shared and four ranges make 1 + 2 *
        // 4 = 9 children.
        EXPECT_EQ(1 + 2 * c.m_ranges.size(), generator.GetChildCount());
        // Every generation seeks from the first range, changed or not.
        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            const ETSeekConditionUpdate answer = generator.GenerateSeekCondition();
            if (c.m_sought.empty())
            {
                EXPECT_EQ(ET_SEEK_CONDITION_NO_MATCH, answer);
                continue;
            }
            // Unlike a single range, the second round answers changed although no value was
            // invalidated. The previous round ended on the last range, so the caller has to seek
            // afresh from the first.
            EXPECT_EQ(ET_SEEK_CONDITION_CHANGED, answer);
            for (size_t i = 0; i < c.m_sought.size(); ++i)
            {
                SCOPED_TRACE(i);
                // GenerateSeekCondition() already stands on the first range, so
                // NextSeekCondition() is called only from the second one on; calling it at i = 0
                // would skip a range.
                ASSERT_TRUE((0 == i) || generator.NextSeekCondition());
                const DSIExtSeekCondition* condition = generator.GetGeneratedSeekCondition();
                // The equality key belongs to every range in turn, not just to the first.
                ASSERT_EQ(1U, condition->GetEqualitySegments().size());
                const DSIExtColumnRangeCondition& range =
                    *condition->GetLastColumnCondition().GetAsColumnRange();
                EXPECT_EQ(c.m_lowerType, range.GetMinimumType());
                EXPECT_EQ(c.m_upperType, range.GetMaximumType());
                EXPECT_TRUE(
                    KeyEquals(range.GetMinimumSegment(), *fixture.ColumnType(1), c.m_sought[i].first));
                EXPECT_TRUE(
                    KeyEquals(range.GetMaximumSegment(), *fixture.ColumnType(1), c.m_sought[i].second));
            }
            // False marks the end of the ranges. The next round shows that generating again starts
            // over after this.
            EXPECT_FALSE(generator.NextSeekCondition());
        }
    }
}

TEST(ETSeekConditionGeneratorTest, RangesAroundOneValueReadItOnce)
{
    SeekFixture fixture({SQL_INTEGER});
    TextValue* value = new TextValue("4");
    // Both sources below share ownership of this node; the bare pointer is kept only to read its
    // open count.
    SharedPtr<ETValueExpr> shared(value);
    AutoVector<ETSeekConditionDataSource> none;
    AutoVector<ETSeekConditionDataSource> lowers;
    AutoVector<ETSeekConditionDataSource> uppers;
    lowers.TakeOwnership(new ETConversionlessSeekConditionDataSource(shared, fixture.ColumnType(0), false));
    uppers.TakeOwnership(new ETConversionlessSeekConditionDataSource(shared, fixture.ColumnType(0), false));
    // With no equality keys the range falls on column 0, the only column of the index.
    ETRangeSCG generator(&fixture.m_index, none, kIn, lowers, kIn, uppers, nullptr);
    // This constructor accepts several ranges, but one pair can never lead to more than one
    // condition.
    EXPECT_FALSE(generator.MaySeekSeveralConditions());
    EXPECT_EQ(1U, generator.GetChildCount()) << "the value both ends read is one child";
    generator.Open();
    // A shared value is opened once, not once for each end that reads it.
    EXPECT_EQ(1, value->m_opens);
    generator.Close();
}

TEST(ETSeekConditionGeneratorTest, RangeConstructionRefusals)
{
    struct Case
    {
        const char* m_name;
        DSIExtRangeEndpointType m_lowerType;
        bool m_hasLower;
        DSIExtRangeEndpointType m_upperType;
        bool m_hasUpper;
        // The number of equality keys decides the column of the range: 2 keys on this two-column
        // index put it at ordinal 2, past the end.
        uint16_t m_equalityCount;
    };
    // Each case breaks a single rule and is valid otherwise, so the refusal can be traced to that
    // rule. A kind and its source have to agree: a bounded end needs one, an unbounded end must
    // have none.
    const Case cases[] = {
        {"unbounded lower with a source", kNo, true, kIn, true, 1},
        {"bounded lower without a source", kIn, false, kIn, true, 1},
        {"unbounded upper with a source", kIn, true, kNo, true, 1},
        {"range column past the index", kIn, true, kIn, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        SeekFixture fixture({SQL_INTEGER, SQL_INTEGER});
        AutoVector<ETSeekConditionDataSource> equality;
        for (uint16_t i = 0; i < c.m_equalityCount; ++i)
        {
            // Equality source i belongs to column i, because the keys have to cover the leading
            // columns without a gap.
            equality.TakeOwnership(fixture.Source(i, kGenInteger, "1"));
        }
        AutoPtr<ETSeekConditionDataSource> lower(c.m_hasLower ? fixture.Source(1, kGenInteger, "1")
                                                              : nullptr);
        AutoPtr<ETSeekConditionDataSource> upper(c.m_hasUpper ? fixture.Source(1, kGenInteger, "2")
                                                              : nullptr);
        EXPECT_EQ("InvalidArgument", CatchETError(
                                         [&]()
                                         {
                                             ETRangeSCG(&fixture.m_index, equality, c.m_lowerType,
                                                        std::move(lower), c.m_upperType, std::move(upper));
                                         })
                                         .m_key);
    }
    // Several ranges: ends that do not pair, unbounded kinds, or no range at all.
    const struct
    {
        const char* m_name;
        size_t m_lowers;
        size_t m_uppers;
        // Only the lower kind varies; the upper one is passed as inclusive in every case.
        DSIExtRangeEndpointType m_lowerType;
    } kSeveral[] = {
        {"no range", 0, 0, kIn}, {"ends that do not pair", 2, 1, kIn}, {"unbounded ends", 1, 1, kNo}};
    for (const auto& c : kSeveral)
    {
        SCOPED_TRACE(c.m_name);
        SeekFixture fixture({SQL_INTEGER});
        AutoVector<ETSeekConditionDataSource> equality;
        AutoVector<ETSeekConditionDataSource> lowers;
        AutoVector<ETSeekConditionDataSource> uppers;
        for (size_t i = 0; i < c.m_lowers; ++i)
        {
            lowers.TakeOwnership(fixture.Source(0, kGenInteger, "1"));
        }
        for (size_t i = 0; i < c.m_uppers; ++i)
        {
            uppers.TakeOwnership(fixture.Source(0, kGenInteger, "2"));
        }
        // Passing vectors and a trailing null pointer selects the constructor for several ranges,
        // whose checks are separate from the single-range cases above.
        EXPECT_EQ("InvalidArgument", CatchETError(
                                         [&]() {
                                             ETRangeSCG(&fixture.m_index, equality, c.m_lowerType, lowers,
                                                        kIn, uppers, nullptr);
                                         })
                                         .m_key);
    }
    SeekFixture noRange({SQL_INTEGER, SQL_INTEGER});
    // With the supported conditions cleared, the arguments below are valid in themselves: column 0
    // exists, and each end agrees with its kind. What remains to be refused is a range on a column
    // whose index does not offer range conditions.
    noRange.m_index.m_conditions.clear();
    AutoVector<ETSeekConditionDataSource> equality;
    EXPECT_EQ("InvalidArgument",
              CatchETError(
                  [&]()
                  {
                      ETRangeSCG(&noRange.m_index, equality, kIn,
                                 AutoPtr<ETSeekConditionDataSource>(noRange.Source(0, kGenInteger, "1")), kNo,
                                 AutoPtr<ETSeekConditionDataSource>());
                  })
                  .m_key);
}

} // namespace

} // namespace ETSeekConditionTest
} // namespace Tests
} // namespace Varav
