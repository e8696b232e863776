// The descriptor field table, the statement attribute table and the type rules, as data.
#include "ODBC/DescriptorFieldTable.h"
#include "ODBC/DescriptorHelper.h"
#include "ODBC/StatementAttributesInfo.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <sqlext.h>
#include <sqlucode.h>

#include <string>

using namespace Varav::ODBC;
using namespace Varav::Support;

namespace
{

// The strict comparison of neighbours checks the order and rules out duplicates in one go.
TEST(DescriptorFieldTableTest, SortedWithOneEntryPerField)
{
    // Stops one entry before the last, so that the neighbour read in the body is still inside the
    // table.
    for (const DescriptorFieldInfo* info = DescriptorFieldTable::Begin();
         info + 1 < DescriptorFieldTable::End(); ++info)
    {
        EXPECT_LT(info->id, (info + 1)->id) << info->name;
    }
    // A number between two entries is not found.
    EXPECT_EQ(nullptr, DescriptorFieldTable::Find(7));
    EXPECT_EQ(nullptr, DescriptorFieldTable::Find(19));
    EXPECT_EQ(nullptr, DescriptorFieldTable::Find(1000));
    // Where Find gives null, GetName gives a fixed text, so the caller gets a printable name for
    // an unknown number too.
    EXPECT_STREQ("Unknown FieldIdentifier", DescriptorFieldTable::GetName(7));
    // SQL_COLUMN_LENGTH is the ODBC 2 identifier, a different number from SQL_DESC_LENGTH, and has
    // an entry under its own name.
    EXPECT_STREQ("SQL_COLUMN_LENGTH", DescriptorFieldTable::GetName(SQL_COLUMN_LENGTH));
}

TEST(DescriptorFieldTableTest, CellsThatMatter)
{
    struct Case
    {
        SQLSMALLINT field;
        bool isHeader;
        DescFieldType type;
        // One access value serves both application descriptors, for rows and for parameters; the
        // two implementation descriptors have one each.
        DescFieldAccess app;
        DescFieldAccess ipd;
        DescFieldAccess ird;
    };
    // Being in the table does not mean being accessible: SQL_DESC_ROWVER and
    // SQL_DESC_MAXIMUM_SCALE are found, yet denied on all descriptor kinds. Access can also go one
    // way, as SQL_DESC_DATA_PTR on the parameter implementation descriptor can be written but not
    // read.
    const Case kCases[] = {
        {SQL_DESC_ALLOC_TYPE, true, DESC_FIELD_INT16, DESC_ACCESS_READ, DESC_ACCESS_READ, DESC_ACCESS_READ},
        {SQL_DESC_ARRAY_SIZE, true, DESC_FIELD_ULEN, DESC_ACCESS_READ_WRITE, DESC_ACCESS_NONE,
         DESC_ACCESS_NONE},
        {SQL_DESC_BIND_TYPE, true, DESC_FIELD_INT32, DESC_ACCESS_READ_WRITE, DESC_ACCESS_NONE,
         DESC_ACCESS_NONE},
        {SQL_DESC_COUNT, true, DESC_FIELD_INT16, DESC_ACCESS_READ_WRITE, DESC_ACCESS_READ_WRITE,
         DESC_ACCESS_READ},
        {SQL_DESC_ROWS_PROCESSED_PTR, true, DESC_FIELD_POINTER, DESC_ACCESS_NONE, DESC_ACCESS_READ_WRITE,
         DESC_ACCESS_READ_WRITE},
        {SQL_DESC_ARRAY_STATUS_PTR, true, DESC_FIELD_POINTER, DESC_ACCESS_READ_WRITE, DESC_ACCESS_READ_WRITE,
         DESC_ACCESS_READ_WRITE},
        {SQL_DESC_OCTET_LENGTH, false, DESC_FIELD_LEN, DESC_ACCESS_READ_WRITE, DESC_ACCESS_READ_WRITE,
         DESC_ACCESS_READ},
        {SQL_DESC_LENGTH, false, DESC_FIELD_ULEN, DESC_ACCESS_READ_WRITE, DESC_ACCESS_READ_WRITE,
         DESC_ACCESS_READ},
        {SQL_DESC_DISPLAY_SIZE, false, DESC_FIELD_LEN, DESC_ACCESS_NONE, DESC_ACCESS_NONE, DESC_ACCESS_READ},
        {SQL_DESC_NUM_PREC_RADIX, false, DESC_FIELD_INT32, DESC_ACCESS_READ, DESC_ACCESS_READ,
         DESC_ACCESS_READ},
        {SQL_DESC_DATA_PTR, false, DESC_FIELD_POINTER, DESC_ACCESS_READ_WRITE, DESC_ACCESS_WRITE,
         DESC_ACCESS_NONE},
        {SQL_DESC_NAME, false, DESC_FIELD_STRING, DESC_ACCESS_NONE, DESC_ACCESS_READ_WRITE, DESC_ACCESS_READ},
        {SQL_DESC_PARAMETER_TYPE, false, DESC_FIELD_INT16, DESC_ACCESS_NONE, DESC_ACCESS_READ_WRITE,
         DESC_ACCESS_NONE},
        {SQL_DESC_ROWVER, false, DESC_FIELD_INT16, DESC_ACCESS_NONE, DESC_ACCESS_NONE, DESC_ACCESS_NONE},
        {SQL_DESC_MAXIMUM_SCALE, false, DESC_FIELD_INT16, DESC_ACCESS_NONE, DESC_ACCESS_NONE,
         DESC_ACCESS_NONE},
        {16386, false, DESC_FIELD_INT32, DESC_ACCESS_READ_WRITE, DESC_ACCESS_READ, DESC_ACCESS_READ},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.field);
        const DescriptorFieldInfo* info = DescriptorFieldTable::Find(c.field);
        // An assertion, not an expectation, because the checks after it dereference the pointer.
        // It ends the whole test, so later cases do not run.
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(c.isHeader, info->isHeader);
        EXPECT_EQ(c.type, info->type);
        EXPECT_EQ(c.app, info->access[DESC_KIND_APP]);
        EXPECT_EQ(c.ipd, info->access[DESC_KIND_IPD]);
        EXPECT_EQ(c.ird, info->access[DESC_KIND_IRD]);
    }
}

// A concise type splits into a general type and a subcode, and the pair leads back to the concise
// type. Types that are neither datetime nor interval stand for themselves with subcode 0.
TEST(DescriptorHelperTest, TypesAndCodes)
{
    struct Case
    {
        SQLSMALLINT concise;
        SQLSMALLINT type;
        SQLSMALLINT code;
    };
    // SQL_TIME and SQL_TYPE_TIME give the same pair, so the way back cannot tell which one came
    // in. SQL_TIME also has the same number as SQL_INTERVAL in the ODBC headers; as a concise type
    // it must be taken as a time.
    const Case kCases[] = {
        {SQL_VARCHAR, SQL_VARCHAR, 0},
        {SQL_TYPE_DATE, SQL_DATETIME, SQL_CODE_DATE},
        {SQL_TIME, SQL_DATETIME, SQL_CODE_TIME},
        {SQL_TYPE_TIME, SQL_DATETIME, SQL_CODE_TIME},
        {SQL_TYPE_TIMESTAMP, SQL_DATETIME, SQL_CODE_TIMESTAMP},
        {SQL_INTERVAL_YEAR, SQL_INTERVAL, SQL_CODE_YEAR},
        {SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL, SQL_CODE_MINUTE_TO_SECOND},
        {SQL_C_LONG, SQL_C_LONG, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.concise);
        EXPECT_EQ(c.type, DescriptorHelper::GetDescTypeFromConciseType(c.concise));
        // Despite its name the function gives datetime subcodes too.
        EXPECT_EQ(c.code, DescriptorHelper::GetIntervalCodeFromConciseType(c.concise));
    }
    EXPECT_EQ(SQL_TYPE_TIMESTAMP, DescriptorHelper::GetConciseTypeForDatetimeSubcode(SQL_CODE_TIMESTAMP));
    EXPECT_EQ(SQL_INTERVAL_MINUTE_TO_SECOND, DescriptorHelper::GetConciseTypeForIntervalSubcode(13));
    // Interval subcodes run from 1 to 13, so 0 and 14 are the nearest values outside.
    const SQLSMALLINT kBadIntervalCodes[] = {0, 14, -1};
    for (const SQLSMALLINT code : kBadIntervalCodes)
    {
        EXPECT_THROW(DescriptorHelper::GetConciseTypeForIntervalSubcode(code), ErrorException);
    }
    // One past SQL_CODE_TIMESTAMP, which is 3.
    EXPECT_THROW(DescriptorHelper::GetConciseTypeForDatetimeSubcode(4), ErrorException);
    EXPECT_TRUE(DescriptorHelper::IsStringField(SQL_DESC_NAME));
    EXPECT_TRUE(DescriptorHelper::IsStringField(SQL_DESC_LITERAL_SUFFIX));
    EXPECT_FALSE(DescriptorHelper::IsStringField(SQL_DESC_DATA_PTR));
}

TEST(StatementAttributesInfoTest, TheTableAndItsLists)
{
    // Indexed by the storage kind of an entry, so the four kinds must keep the values 0 to 3; a
    // fifth kind needs a larger array.
    int counts[4] = {0, 0, 0, 0};
    int readOnly = 0;
    int modifiable = 0;
    int total = 0;
    for (const StatementAttributeInfo* info = StatementAttributesInfo::Begin();
         info != StatementAttributesInfo::End(); ++info)
    {
        // The last entry has no neighbour to compare with.
        if (info + 1 != StatementAttributesInfo::End())
        {
            EXPECT_LT(info->attribute, (info + 1)->attribute);
        }
        ++counts[info->storage];
        readOnly += info->isReadOnly ? 1 : 0;
        modifiable += info->isModifiable ? 1 : 0;
        ++total;
    }
    // A new attribute changes this total and one of the four storage counts, which add up to it:
    // 11 + 4 + 12 + 4 = 31.
    EXPECT_EQ(31, total);
    EXPECT_EQ(11, counts[STMT_ATTR_ODBC]);
    EXPECT_EQ(4, counts[STMT_ATTR_DSI]);
    EXPECT_EQ(12, counts[STMT_ATTR_HEADER]);
    EXPECT_EQ(4, counts[STMT_ATTR_HANDLE]);
    // The two flags are not opposites: 3 and 7 cover at most 10 of the 31 entries, so the others
    // have neither set.
    EXPECT_EQ(3, readOnly);
    EXPECT_EQ(7, modifiable);
    // Attributes the driver leaves to the data store, if it knows them.
    const SQLINTEGER kAbsent[] = {SQL_ATTR_KEYSET_SIZE, SQL_ATTR_SIMULATE_CURSOR, SQL_ATTR_FETCH_BOOKMARK_PTR,
                                  SQL_GET_BOOKMARK};
    for (const SQLINTEGER attribute : kAbsent)
    {
        EXPECT_EQ(nullptr, StatementAttributesInfo::Find(attribute)) << attribute;
    }
    // A statement attribute kept in a descriptor header names the descriptor and the field there:
    // the row array size is SQL_DESC_ARRAY_SIZE of the application row descriptor.
    const StatementAttributeInfo* rowArraySize = StatementAttributesInfo::Find(SQL_ATTR_ROW_ARRAY_SIZE);
    ASSERT_NE(nullptr, rowArraySize);
    EXPECT_EQ(STMT_DESC_ARD, rowArraySize->descriptor);
    EXPECT_EQ(SQL_DESC_ARRAY_SIZE, rowArraySize->headerField);
    const StatementAttributeInfo* paramsProcessed =
        StatementAttributesInfo::Find(SQL_ATTR_PARAMS_PROCESSED_PTR);
    ASSERT_NE(nullptr, paramsProcessed);
    EXPECT_EQ(STMT_DESC_IPD, paramsProcessed->descriptor);
    EXPECT_EQ(SQL_DESC_ROWS_PROCESSED_PTR, paramsProcessed->headerField);
    // The attribute's value is an address given by the application, which the table marks apart
    // from plain numbers.
    EXPECT_TRUE(paramsProcessed->isPointer);
}

} // namespace
