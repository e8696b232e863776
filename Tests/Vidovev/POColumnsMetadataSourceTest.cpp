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
// COLUMN_NAME, DATA_TYPE, COLUMN_SIZE, SQL_DATA_TYPE (a server's own number, 60) and
// SQL_DATETIME_SUB (NULL) only.
class ColumnsClient : public VaravTest::ScriptedJSONClient
{
public:
    explicit ColumnsClient(std::vector<int32_t> in_codes) : m_codes(std::move(in_codes)) {}

    IResult* GetColumnsMetadata(DSIMetadataRestrictions&) override
    {
        AutoPtr<Tests::FakeResult> result(new Tests::FakeResult());
        result->Columns()
            .Add(SQL_VARCHAR, 128)
            .Add(SQL_VARCHAR, 128)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER)
            .Add(SQL_INTEGER);
        for (int32_t code : m_codes)
        {
            const int32_t size = 10;
            const int32_t serverCode = 60;
            result->AddRow({std::string("T"), std::string("C") + std::to_string(code),
                            std::string(reinterpret_cast<const char*>(&code), sizeof(code)),
                            std::string(reinterpret_cast<const char*>(&size), sizeof(size)),
                            std::string(reinterpret_cast<const char*>(&serverCode), sizeof(serverCode)),
                            std::nullopt});
        }
        return result.Detach();
    }

    uint16_t GetColumnsMetadataResultColumnIndex(IResult&, DSIOutputMetadataColumnTag in_tag) override
    {
        const std::map<DSIOutputMetadataColumnTag, uint16_t> kIndexes = {
            {TAG_TABLE_NAME, 0},  {TAG_COLUMN_NAME, 1},   {TAG_DATA_TYPE, 2},
            {TAG_COLUMN_SIZE, 3}, {TAG_SQL_DATA_TYPE, 4}, {TAG_SQL_DATETIME_SUB, 5}};
        const auto found = kIndexes.find(in_tag);
        if (kIndexes.end() == found)
        {
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                          Support::varav_wstring("InvalidColumnNum"));
        }
        return found->second;
    }

private:
    std::vector<int32_t> m_codes;
};

// A small-integer column of the current row as text ("NULL" for NULL).
std::string SmallInt(POColumnsMetadataSource& in_source, DSIOutputMetadataColumnTag in_tag)
{
    AutoPtr<SqlTypeMetadata> metadata =
        Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_SMALLINT);
    AutoPtr<SqlData> data = Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
    in_source.GetMetadata(in_tag, data.Get(), 0, -1);
    if (data->IsNull())
    {
        return "NULL";
    }
    int16_t value = 0;
    std::memcpy(&value, data->GetBuffer(), sizeof(value));
    return std::to_string(value);
}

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
            EXPECT_EQ(isODBC3 ? c.odbc3 : c.odbc2, SmallInt(source, TAG_DATA_TYPE) + "|" +
                                                       SmallInt(source, TAG_SQL_DATA_TYPE) + "|" +
                                                       SmallInt(source, TAG_SQL_DATETIME_SUB));
            // Columns the server did not send read as NULL.
            EXPECT_EQ("NULL", SmallInt(source, TAG_NULLABLE));
        }
        EXPECT_FALSE(source.Move(DSI_DIR_NEXT, 0));
    }
}

} // namespace
