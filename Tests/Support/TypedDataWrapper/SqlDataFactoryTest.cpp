/*
 * Tests the factory that turns type metadata into a value holder. A table pairs type codes with
 * the expected kind of holder, and ExpectHolder and ExpectFixed turn that kind into a dynamic_cast
 * plus checks of size, buffer and starting value. Other tests cover codes that must be refused,
 * the creation hook a subclass can override, and the singleton pointer that swaps the factory.
 * Most tests reach the factory through GetInstance, so a replacement left installed by one test
 * would affect the ones that run after it.
 */
#include "Support/TypedDataWrapper/SqlDataFactory.h"

#include "Support/SingletonWrapperT.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/SqlFixedLengthType.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "Support/TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "Support/TypedDataWrapper/ZOVDate.h"
#include "Support/TypedDataWrapper/ZOVDayHourInterval.h"
#include "Support/TypedDataWrapper/ZOVDayMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVDaySecondInterval.h"
#include "Support/TypedDataWrapper/ZOVExactNumericType.h"
#include "Support/TypedDataWrapper/ZOVGuid.h"
#include "Support/TypedDataWrapper/ZOVHourMinuteInterval.h"
#include "Support/TypedDataWrapper/ZOVHourSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVMinuteSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSecondInterval.h"
#include "Support/TypedDataWrapper/ZOVSingleFieldInterval.h"
#include "Support/TypedDataWrapper/ZOVTime.h"
#include "Support/TypedDataWrapper/ZOVTimestamp.h"
#include "Support/TypedDataWrapper/ZOVYearMonthInterval.h"
#include "Support/varav_wstring.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cstring>
#include <string>

using namespace Varav::Support;

namespace
{

// Names the expected holder class by value, because a C++ type cannot be stored in an array row. A
// new enumerator also needs a case in ExpectHolder; without one the switch matches nothing and the
// row passes without its holder being checked.
enum HolderKind
{
    // Stands for two classes, since the holder of character and binary values depends on buffer
    // ownership. The table test picks between them itself, and ExpectHolder checks nothing for
    // this kind.
    VARIABLE,
    FIXED_S8,
    FIXED_U8,
    FIXED_S16,
    FIXED_U16,
    FIXED_S32,
    FIXED_U32,
    FIXED_S64,
    FIXED_U64,
    FIXED_FLOAT,
    FIXED_DOUBLE,
    FIXED_EXACT,
    FIXED_DATE,
    FIXED_GUID,
    FIXED_TIME,
    FIXED_TIMESTAMP,
    // Shared by the year, month, day, hour and minute intervals. The second interval has a kind of
    // its own.
    FIXED_SINGLE_FIELD,
    FIXED_DAY_HOUR,
    FIXED_DAY_MINUTE,
    FIXED_DAY_SECOND,
    FIXED_HOUR_MINUTE,
    FIXED_HOUR_SECOND,
    FIXED_MINUTE_SECOND,
    FIXED_SECOND,
    FIXED_YEAR_MONTH
};

struct Case
{
    ZOVType type;
    HolderKind kind;
};

// Several codes may lead to one holder: bit and unsigned tinyint both use uint8_t, and FLOAT and
// DOUBLE both use double, while REAL uses float. A code without a row here is still created by
// EverySqlTypeHasAHolder, but its holder class is then not checked.
const Case kCases[] = {
    {ZOV_SQL_CHAR, VARIABLE},
    {ZOV_SQL_VARCHAR, VARIABLE},
    {ZOV_SQL_LONGVARCHAR, VARIABLE},
    {ZOV_SQL_WCHAR, VARIABLE},
    {ZOV_SQL_WVARCHAR, VARIABLE},
    {ZOV_SQL_WLONGVARCHAR, VARIABLE},
    {ZOV_SQL_BINARY, VARIABLE},
    {ZOV_SQL_VARBINARY, VARIABLE},
    {ZOV_SQL_LONGVARBINARY, VARIABLE},
    {ZOV_SQL_BIT, FIXED_U8},
    {ZOV_SQL_NUMERIC, FIXED_EXACT},
    {ZOV_SQL_DECIMAL, FIXED_EXACT},
    {ZOV_SQL_STINYINT, FIXED_S8},
    {ZOV_SQL_UTINYINT, FIXED_U8},
    {ZOV_SQL_SSMALLINT, FIXED_S16},
    {ZOV_SQL_USMALLINT, FIXED_U16},
    {ZOV_SQL_SINTEGER, FIXED_S32},
    {ZOV_SQL_UINTEGER, FIXED_U32},
    {ZOV_SQL_SBIGINT, FIXED_S64},
    {ZOV_SQL_UBIGINT, FIXED_U64},
    {ZOV_SQL_REAL, FIXED_FLOAT},
    {ZOV_SQL_FLOAT, FIXED_DOUBLE},
    {ZOV_SQL_DOUBLE, FIXED_DOUBLE},
    {ZOV_SQL_TYPE_DATE, FIXED_DATE},
    {ZOV_SQL_GUID, FIXED_GUID},
    {ZOV_SQL_TYPE_TIME, FIXED_TIME},
    {ZOV_SQL_TYPE_TIMESTAMP, FIXED_TIMESTAMP},
    {ZOV_SQL_INTERVAL_DAY, FIXED_SINGLE_FIELD},
    {ZOV_SQL_INTERVAL_HOUR, FIXED_SINGLE_FIELD},
    {ZOV_SQL_INTERVAL_MINUTE, FIXED_SINGLE_FIELD},
    {ZOV_SQL_INTERVAL_MONTH, FIXED_SINGLE_FIELD},
    {ZOV_SQL_INTERVAL_YEAR, FIXED_SINGLE_FIELD},
    {ZOV_SQL_INTERVAL_DAY_TO_HOUR, FIXED_DAY_HOUR},
    {ZOV_SQL_INTERVAL_DAY_TO_MINUTE, FIXED_DAY_MINUTE},
    {ZOV_SQL_INTERVAL_DAY_TO_SECOND, FIXED_DAY_SECOND},
    {ZOV_SQL_INTERVAL_HOUR_TO_MINUTE, FIXED_HOUR_MINUTE},
    {ZOV_SQL_INTERVAL_HOUR_TO_SECOND, FIXED_HOUR_SECOND},
    {ZOV_SQL_INTERVAL_MINUTE_TO_SECOND, FIXED_MINUTE_SECOND},
    {ZOV_SQL_INTERVAL_SECOND, FIXED_SECOND},
    {ZOV_SQL_INTERVAL_YEAR_TO_MONTH, FIXED_YEAR_MONTH},
};

// Checks that the holder is the fixed-length holder of T, of T's size, at T's default.
template <class T> void ExpectFixed(SqlData* in_data)
{
    // Each instantiation is a distinct class, so a holder with the right size but the wrong sign,
    // such as int32_t for uint32_t, gives null here.
    SqlFixedLengthType<T>* fixed = dynamic_cast<SqlFixedLengthType<T>*>(in_data);
    // A failed ASSERT returns from this helper only, so the calling test carries on with its next
    // line.
    ASSERT_NE(nullptr, fixed);
    EXPECT_EQ(sizeof(T), fixed->GetLength());
    // The raw buffer must be the value's own storage, so that bytes written through GetBuffer are
    // what GetValue returns.
    EXPECT_EQ(static_cast<void*>(&fixed->GetValue()), fixed->GetBuffer());
    EXPECT_TRUE(T() == fixed->GetValue());
}

// Turns the run-time kind into a compile-time template argument. Returning a void call from a void
// function is legal, which is why these cases need no break.
void ExpectHolder(HolderKind in_kind, SqlData* in_data)
{
    switch (in_kind)
    {
    case VARIABLE:
        break;
    case FIXED_S8:
        return ExpectFixed<int8_t>(in_data);
    case FIXED_U8:
        return ExpectFixed<uint8_t>(in_data);
    case FIXED_S16:
        return ExpectFixed<int16_t>(in_data);
    case FIXED_U16:
        return ExpectFixed<uint16_t>(in_data);
    case FIXED_S32:
        return ExpectFixed<int32_t>(in_data);
    case FIXED_U32:
        return ExpectFixed<uint32_t>(in_data);
    case FIXED_S64:
        return ExpectFixed<int64_t>(in_data);
    case FIXED_U64:
        return ExpectFixed<uint64_t>(in_data);
    case FIXED_FLOAT:
        return ExpectFixed<float>(in_data);
    case FIXED_DOUBLE:
        return ExpectFixed<double>(in_data);
    case FIXED_EXACT:
        return ExpectFixed<ZOVExactNumericType>(in_data);
    case FIXED_DATE:
        return ExpectFixed<ZOVDate>(in_data);
    case FIXED_GUID:
        return ExpectFixed<ZOVGuid>(in_data);
    case FIXED_TIME:
        return ExpectFixed<ZOVTime>(in_data);
    case FIXED_TIMESTAMP:
        return ExpectFixed<ZOVTimestamp>(in_data);
    case FIXED_SINGLE_FIELD:
        return ExpectFixed<ZOVSingleFieldInterval>(in_data);
    case FIXED_DAY_HOUR:
        return ExpectFixed<ZOVDayHourInterval>(in_data);
    case FIXED_DAY_MINUTE:
        return ExpectFixed<ZOVDayMinuteInterval>(in_data);
    case FIXED_DAY_SECOND:
        return ExpectFixed<ZOVDaySecondInterval>(in_data);
    case FIXED_HOUR_MINUTE:
        return ExpectFixed<ZOVHourMinuteInterval>(in_data);
    case FIXED_HOUR_SECOND:
        return ExpectFixed<ZOVHourSecondInterval>(in_data);
    case FIXED_MINUTE_SECOND:
        return ExpectFixed<ZOVMinuteSecondInterval>(in_data);
    case FIXED_SECOND:
        return ExpectFixed<ZOVSecondInterval>(in_data);
    case FIXED_YEAR_MONTH:
        return ExpectFixed<ZOVYearMonthInterval>(in_data);
    }
}

// Overrides the hook that CreateNewSqlData consults and counts the calls, so a test can tell that
// the hook was asked even when it declined.
class CountingFactory : public SqlDataFactory
{
public:
    virtual AutoPtr<SqlData> CreateNewCustomSqlData(SqlTypeMetadata* in_metadata) override
    {
        ++m_asked;
        // The plain factory throws for ZOV_SQL_NOTYPE, so a holder for this code can only have
        // come from the hook.
        if (ZOV_SQL_NOTYPE == in_metadata->GetZOVType())
        {
            return AutoPtr<SqlData>(new SqlFixedLengthType<int64_t>(in_metadata));
        }
        // An empty pointer means the hook declines, and the factory goes on to its standard
        // choice.
        return AutoPtr<SqlData>();
    }

    int m_asked = 0;
};

} // namespace

TEST(SqlDataFactoryTest, EachSqlTypeGetsItsHolder)
{
    for (const Case& c : kCases)
    {
        for (ZOVBufferOwnership ownership : {ZOV_BUFFER_OWNED, ZOV_BUFFER_ATTACHED})
        {
            // The same checks run for each row and ownership, so the trace is what tells which
            // combination failed.
            SCOPED_TRACE(std::to_string(c.type) + " ownership " + std::to_string(ownership));
            SqlTypeMetadata metadata;
            metadata.SetZOVType(c.type);
            // This 10 comes back below as the capacity of the owned holder. Fixed-length holders
            // must still report sizeof(T).
            metadata.SetLengthOrIntervalPrecision(10);
            metadata.SetBufferOwnership(ownership);

            AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(&metadata);
            // Stops the test on a null holder, because the lines below dereference it.
            ASSERT_FALSE(data.IsNull());
            // The holder reports the same metadata object, not a copy, so the metadata must stay
            // alive while the holder uses it.
            EXPECT_EQ(&metadata, data->GetMetadata());
            EXPECT_FALSE(data->IsNull());
            if (VARIABLE != c.kind)
            {
                // Ownership matters only for character and binary values.
                ExpectHolder(c.kind, data.Get());
            }
            else if (ZOV_BUFFER_OWNED == ownership)
            {
                SqlVarLengthOwnedType* owned = dynamic_cast<SqlVarLengthOwnedType*>(data.Get());
                ASSERT_NE(nullptr, owned);
                EXPECT_EQ(10u, owned->GetCapacity());
            }
            else
            {
                EXPECT_NE(nullptr, dynamic_cast<SqlVarLengthAttachedType*>(data.Get()));
            }
        }
    }
}

TEST(SqlDataFactoryTest, BitFromFactoryMetadataIsOneUnsignedByte)
{
    // Takes the metadata from its own factory instead of setting the type by hand, so both
    // factories must agree on how SQL_BIT is held.
    AutoPtr<SqlTypeMetadata> metadata =
        SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_BIT);
    AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
    ExpectFixed<uint8_t>(data.Get());
    EXPECT_EQ(1u, data->GetLength());
}

TEST(SqlDataFactoryTest, DateStartsAt19000101)
{
    SqlTypeMetadata metadata;
    metadata.SetZOVType(ZOV_SQL_TYPE_DATE);
    AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(&metadata);
    // The static_cast is not checked at run time and relies on the pairing tested by the table.
    // The reference points into the holder, so data must outlive it.
    const ZOVDate& date = static_cast<SqlFixedLengthType<ZOVDate>*>(data.Get())->GetValue();
    EXPECT_EQ("1900-01-01", date.ToString());
}

TEST(SqlDataFactoryTest, EverySqlTypeHasAHolder)
{
    // Walks the numeric range up to, but not including, ZOV_SQL_NOTYPE. Every number in it must
    // have a holder, so a new code placed there without one fails even if nobody adds a table row.
    for (int32_t code = ZOV_SQL_CHAR; code < ZOV_SQL_NOTYPE; ++code)
    {
        SCOPED_TRACE(code);
        SqlTypeMetadata metadata;
        metadata.SetZOVType(static_cast<ZOVType>(code));
        EXPECT_NO_THROW(SqlDataFactory::GetInstance().CreateNewSqlData(&metadata));
    }
}

TEST(SqlDataFactoryTest, TimestampStartsAt19000101Midnight)
{
    SqlTypeMetadata metadata;
    metadata.SetZOVType(ZOV_SQL_TYPE_TIMESTAMP);
    AutoPtr<SqlData> data = SqlDataFactory::GetInstance().CreateNewSqlData(&metadata);
    // Compares by value with 1 January 1900 and four zero time parts, where the date test compares
    // text.
    EXPECT_TRUE(ZOVTimestamp(1900, 1, 1, 0, 0, 0, 0) ==
                static_cast<SqlFixedLengthType<ZOVTimestamp>*>(data.Get())->GetValue());
}

TEST(SqlDataFactoryTest, CodesThatAreNotHeldSqlTypesFail)
{
    // Mixes SQL and C type codes with plain numbers cast to the enum. All must throw the same
    // error rather than return an empty pointer.
    const int32_t kCodes[] = {ZOV_SQL_NOTYPE, ZOV_C_CHAR, ZOV_C_NOTYPE, 80, -1};
    for (int32_t code : kCodes)
    {
        SCOPED_TRACE(code);
        SqlTypeMetadata metadata;
        metadata.SetZOVType(static_cast<ZOVType>(code));
        // Uses try and catch instead of EXPECT_THROW because the contents of the exception are
        // checked too.
        try
        {
            SqlDataFactory::GetInstance().CreateNewSqlData(&metadata);
            FAIL() << "no exception";
        }
        catch (const SupportException& e)
        {
            EXPECT_EQ(varav_wstring(L"SQLTDWTypeNotSupported"), e.GetMessageKeyOrText());
            EXPECT_EQ(3, e.GetComponentId());
            // Guards the index on the next line. The single parameter is the code as decimal text,
            // so -1 must arrive as "-1".
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ(varav_wstring(std::to_string(code)), e.GetMessageParams()[0]);
        }
    }
}

TEST(SqlDataFactoryTest, TheHookIsAskedFirstAndItsValueWins)
{
    CountingFactory factory;
    SqlTypeMetadata custom;
    custom.SetZOVType(ZOV_SQL_NOTYPE);
    AutoPtr<SqlData> data = factory.CreateNewSqlData(&custom);
    ExpectFixed<int64_t>(data.Get());

    SqlTypeMetadata standard;
    standard.SetZOVType(ZOV_SQL_SINTEGER);
    data = factory.CreateNewSqlData(&standard);
    ExpectFixed<int32_t>(data.Get());
    // Two creations give two calls: the hook was also asked about ZOV_SQL_SINTEGER, although the
    // standard choice then supplied the int32_t holder.
    EXPECT_EQ(2, factory.m_asked);
}

TEST(SqlDataFactoryTest, GetInstanceReturnsTheInstalledFactory)
{
    CountingFactory factory;
    // Installs the address of a local object, so it must be reset before the test returns, or
    // later users of GetInstance would reach a destroyed factory. The check in between is an
    // EXPECT, which does not return early and skip the reset.
    SingletonWrapperT<SqlDataFactory>::s_instance = &factory;
    EXPECT_EQ(&factory, &SqlDataFactory::GetInstance());
    SingletonWrapperT<SqlDataFactory>::s_instance = nullptr;
    // With the pointer back at null, GetInstance must supply some other factory.
    EXPECT_NE(&factory, &SqlDataFactory::GetInstance());
}
