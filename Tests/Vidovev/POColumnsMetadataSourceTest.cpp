// The Vidovev column list over a server answer held in memory: the date and time codes of each
// ODBC version, SQL_DATA_TYPE and SQL_DATETIME_SUB, and server columns missing from the answer.
#include "ScriptedJSONClient.h"

#include "ODBC/FakeResult.h"

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/POColumnsMetadataSource.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Varav;
using namespace Varav::DSI;
using Varav::Support::AutoPtr;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Vidovev::POColumnsMetadataSource;

namespace
{

// Answers the columns request with one row per Vidovev type code; the answer carries TABLE_NAME,
// COLUMN_NAME, DATA_TYPE, COLUMN_SIZE, SQL_DATA_TYPE (a server's own number, 60),
// SQL_DATETIME_SUB (NULL), DECIMAL_DIGITS and BUFFER_LENGTH (NULL) only.
class ColumnsClient : public VaravTest::ScriptedJSONClient
{
public:
    // One column of the scripted answer. The code goes to DATA_TYPE and into the column's name,
    // the size to COLUMN_SIZE, and empty digits make DECIMAL_DIGITS a NULL cell, which is not the
    // same as a cell holding 0.
    struct Row
    {
        int32_t code;
        int32_t size;
        std::optional<int32_t> digits;
    };

    // Columns of size 10 without digits.
    explicit ColumnsClient(const std::vector<int32_t>& in_codes)
    {
        for (int32_t code : in_codes)
        {
            m_rows.push_back({code, 10, std::nullopt});
        }
    }

    explicit ColumnsClient(std::vector<Row> in_rows) : m_rows(std::move(in_rows)) {}

    IResult* GetColumnsMetadata(DSIMetadataRestrictions&, const Varav::Vidovev::POCancelFlag&) override
    {
        // The holder owns the result until Detach passes it to the caller, so an exception while
        // rows are added does not leak it.
        AutoPtr<Tests::FakeResult> result(new Tests::FakeResult());
        // The order of these eight columns must match both the cells given to AddRow and the
        // indexes, counted from 0, in GetColumnsMetadataResultColumnIndex. Moving a column means
        // changing all three places.
        result->Columns()
            .Add(SQL_VARCHAR, 128)
            .Add(SQL_VARCHAR, 128)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER);
        for (const Row& row : m_rows)
        {
            // No type code in the cases is 60, so a source that merely copied the server's
            // SQL_DATA_TYPE would show up at once in the comparison.
            const int32_t serverCode = 60;
            std::optional<std::string> digits;
            if (row.digits)
            {
                // Integer cells are the four raw bytes of the int32_t, not its digits. The length
                // is passed because these bytes usually contain zeros, which would end a plain C
                // string early.
                digits = std::string(reinterpret_cast<const char*>(&*row.digits), sizeof(int32_t));
            }
            result->AddRow({std::string("T"), std::string("C") + std::to_string(row.code),
                            std::string(reinterpret_cast<const char*>(&row.code), sizeof(row.code)),
                            std::string(reinterpret_cast<const char*>(&row.size), sizeof(row.size)),
                            std::string(reinterpret_cast<const char*>(&serverCode), sizeof(serverCode)),
                            std::nullopt, digits, std::nullopt});
        }
        return result.Detach();
    }

    uint16_t GetColumnsMetadataResultColumnIndex(IResult&, DSIOutputMetadataColumnTag in_tag) override
    {
        const std::map<DSIOutputMetadataColumnTag, uint16_t> kIndexes = {
            {TAG_TABLE_NAME, 0},  {TAG_COLUMN_NAME, 1},   {TAG_DATA_TYPE, 2},
            {TAG_COLUMN_SIZE, 3}, {TAG_SQL_DATA_TYPE, 4}, {TAG_SQL_DATETIME_SUB, 5},
            {TAG_DECIMAL_DIGITS, 6}, {TAG_BUFFER_LENGTH, 7}};
        const auto found = kIndexes.find(in_tag);
        // A tag outside the map, such as TAG_NULLABLE, raises an error instead of giving an index.
        // The first test expects such a column to read as NULL rather than to fail.
        if (kIndexes.end() == found)
        {
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                          Support::varav_wstring("InvalidColumnNum"));
        }
        return found->second;
    }

private:
    std::vector<Row> m_rows;
};

// An integer column of the current row as text ("NULL" for NULL).
template <typename T, int16_t SQL_TYPE>
std::string Number(POColumnsMetadataSource& in_source, DSIOutputMetadataColumnTag in_tag)
{
    // The value is created for SQL_TYPE while the copy below takes sizeof(T) bytes from its
    // buffer, so the two template arguments must name the same width, as int16_t with SQL_SMALLINT
    // and int32_t with SQL_INTEGER do.
    AutoPtr<SqlTypeMetadata> metadata =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_TYPE);
    AutoPtr<SqlData> data = Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
    in_source.GetMetadata(in_tag, data.Get(), 0, -1);
    // NULL is checked before the copy, because the buffer of a NULL value holds no number to
    // compare.
    if (data->IsNull())
    {
        return "NULL";
    }
    T value = 0;
    std::memcpy(&value, data->GetBuffer(), sizeof(value));
    return std::to_string(value);
}

std::string SmallInt(POColumnsMetadataSource& in_source, DSIOutputMetadataColumnTag in_tag)
{
    return Number<int16_t, SQL_SMALLINT>(in_source, in_tag);
}

std::string Integer(POColumnsMetadataSource& in_source, DSIOutputMetadataColumnTag in_tag)
{
    return Number<int32_t, SQL_INTEGER>(in_source, in_tag);
}

// The client returns its rows in the order of kCases, so one Move per case keeps the row and the
// expectation in step. The unsigned codes 18, 19 and 20 must give the same answers as 92, 91 and
// 93.
TEST(POColumnsMetadataSourceTest, DateAndTimeCodesFollowTheApplicationsVersion)
{
    struct Case
    {
        int32_t vidovevCode;
        const char* name;
        // DATA_TYPE|SQL_DATA_TYPE|SQL_DATETIME_SUB for ODBC 3, then for ODBC 2
        const char* odbc3;
        const char* odbc2;
    };
    // For code 19 and ODBC 3 the expected text is "91|9|1": SQL_TYPE_DATE, then SQL_DATETIME, then
    // the date subcode. For ODBC 2 only the first number changes, to SQL_DATE, which is 9 as well.
    const Case kCases[] = {
        {91, "DATE", "91|9|1", "9|9|1"},
        {92, "TIME", "92|9|2", "10|9|2"},
        {93, "TIMESTAMP", "93|9|3", "11|9|3"},
        {19, "UNSIGNED_DATE", "91|9|1", "9|9|1"},
        {18, "UNSIGNED_TIME", "92|9|2", "10|9|2"},
        {20, "UNSIGNED_TIMESTAMP", "93|9|3", "11|9|3"},
        // Other types keep their code, and SQL_DATA_TYPE is that code, whatever the server's
        // own number.
        {4, "INTEGER", "4|4|NULL", "4|4|NULL"},
        {12, "VARCHAR", "12|12|NULL", "12|12|NULL"},
        {-2, "BINARY", "-2|-2|NULL", "-2|-2|NULL"},
    };
    std::vector<int32_t> codes;
    for (const Case& c : kCases)
    {
        codes.push_back(c.vidovevCode);
    }
    // The version is fixed when the source is constructed and the walk over its rows is used up by
    // one pass, so each version gets its own client and source.
    for (bool isODBC3 : {true, false})
    {
        SCOPED_TRACE(isODBC3 ? "ODBC 3" : "ODBC 2");
        ColumnsClient client(codes);
        Vidovev::VidovevSettings settings;
        POColumnsMetadataSource source(DSIMetadataRestrictions(), client, settings, isODBC3);
        for (const Case& c : kCases)
        {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
            // The right side is a std::string, so the expected C string is compared by content and
            // not by address.
            EXPECT_EQ(isODBC3 ? c.odbc3 : c.odbc2, SmallInt(source, TAG_DATA_TYPE) + "|" +
                                                       SmallInt(source, TAG_SQL_DATA_TYPE) + "|" +
                                                       SmallInt(source, TAG_SQL_DATETIME_SUB));
            // Columns the server did not send read as NULL.
            EXPECT_EQ("NULL", SmallInt(source, TAG_NULLABLE));
        }
        // After one row per case the source must report the end, which catches a row given twice.
        EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
    }
}

// A DECIMAL takes the server's precision and scale when they describe one, the undeclared
// digits otherwise (as its result columns do), and BUFFER_LENGTH is the octet length of each type's default C type.
TEST(POColumnsMetadataSourceTest, DecimalDigitsAndBufferLengths)
{
    struct Case
    {
        // The braces hold code, size and digits in this order: {3, 7, 2} is type 3 with size 7 and
        // 2 digits.
        ColumnsClient::Row row;
        const char* name;
        // COLUMN_SIZE|BUFFER_LENGTH|DECIMAL_DIGITS
        const char* expected;
    };
    // A DECIMAL's buffer length is its precision plus 2, so 7 gives 9. Character types take four
    // bytes per character and one more: VARCHAR(10) gives 41, CHAR(4) gives 17. Precision 32767 is
    // still kept while 32768 falls back to 32767 and 16383. The size 65538 would become 2 if cut
    // to 16 bits and then pass for a DECIMAL(2,2), so it must be judged at full width. TIME and
    // TIMESTAMP report 3 digits although the server sent none, while DATE stays NULL.
    const Case kCases[] = {
        {{3, 7, 2}, "DECIMAL(7,2)", "7|9|2"},
        {{3, 5, 2}, "DECIMAL(5,2)", "5|7|2"},
        {{3, 38, 38}, "DECIMAL(38,38)", "38|40|38"},
        {{3, 1, 0}, "DECIMAL(1,0)", "1|3|0"},
        {{3, 12, std::nullopt}, "DECIMAL(12) without digits", "12|14|0"},
        {{3, 39, 2}, "DECIMAL(39,2)", "39|41|2"},
        {{3, 50, 10}, "DECIMAL(50,10)", "50|52|10"},
        {{3, 32767, 32767}, "DECIMAL(32767,32767)", "32767|32769|32767"},
        // Digits that describe no DECIMAL give the undeclared ones, as for a result column.
        {{3, 0, 0}, "DECIMAL(0,0)", "32767|32769|16383"},
        {{3, 32768, 2}, "DECIMAL(32768,2)", "32767|32769|16383"},
        {{3, 65538, 2}, "DECIMAL(65538,2)", "32767|32769|16383"},
        {{3, 5, 6}, "DECIMAL(5,6)", "32767|32769|16383"},
        {{3, 5, -1}, "DECIMAL(5,-1)", "32767|32769|16383"},
        {{3, -5, 2}, "DECIMAL(-5,2)", "32767|32769|16383"},
        {{4, 10, 0}, "INTEGER", "10|4|0"},
        {{5, 5, 0}, "SMALLINT", "5|2|0"},
        {{-6, 3, 0}, "TINYINT", "3|1|0"},
        {{-5, 19, 0}, "BIGINT", "19|8|0"},
        {{8, 15, std::nullopt}, "DOUBLE", "15|8|NULL"},
        {{6, 15, std::nullopt}, "FLOAT", "15|8|NULL"},
        {{16, 1, std::nullopt}, "BOOLEAN", "1|1|NULL"},
        {{91, 10, std::nullopt}, "DATE", "10|6|NULL"},
        {{92, 8, std::nullopt}, "TIME", "8|6|3"},
        {{93, 26, std::nullopt}, "TIMESTAMP", "26|16|3"},
        {{12, 10, std::nullopt}, "VARCHAR(10)", "10|41|NULL"},
        {{1, 4, std::nullopt}, "CHAR(4)", "4|17|NULL"},
        {{-2, 8, std::nullopt}, "BINARY(8)", "8|8|NULL"},
        {{-3, 16, std::nullopt}, "VARBINARY(16)", "16|16|NULL"},
    };
    std::vector<ColumnsClient::Row> rows;
    for (const Case& c : kCases)
    {
        rows.push_back(c.row);
    }
    ColumnsClient client(rows);
    Vidovev::VidovevSettings settings;
    POColumnsMetadataSource source(DSIMetadataRestrictions(), client, settings, true);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
        // Size and buffer length are read as 32-bit values because results such as 32769 do not
        // fit a SQL_SMALLINT; the digits do, as their largest value here is 32767.
        EXPECT_EQ(c.expected, Integer(source, TAG_COLUMN_SIZE) + "|" + Integer(source, TAG_BUFFER_LENGTH) + "|" +
                                  SmallInt(source, TAG_DECIMAL_DIGITS));
    }
}

} // namespace
