// The Vidovev table list over a server answer held in memory: a text column is described by
// the longest text the server sends there, and a value never comes longer than the column's
// description says, cut on a character boundary.
#include "ScriptedJSONClient.h"

#include "ODBC/FakeResult.h"

#include "DSI/DSIOutputMetadataColumnTag.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingInfo.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Vidovev/Core/POTablesMetadataSource.h"
#include "Vidovev/Core/VidovevSettings.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <string>

using namespace Varav;
using namespace Varav::DSI;
using Varav::Support::AutoPtr;
using Varav::Support::SqlData;
using Varav::Support::SqlTypeMetadata;
using Varav::Vidovev::POTablesMetadataSource;

namespace
{

// Answers the tables request with one row: TABLE_NAME (VARCHAR(128)), TABLE_TYPE (VARCHAR(32))
// and REMARKS (VARCHAR(400)) holding the bytes given.
class TablesClient : public VaravTest::ScriptedJSONClient
{
public:
    explicit TablesClient(std::string in_remarks) : m_remarks(std::move(in_remarks)) {}

    IResult* GetTablesMetadata(DSIMetadataRestrictions&, const Varav::Vidovev::POCancelFlag&) override
    {
        AutoPtr<Tests::FakeResult> result(new Tests::FakeResult());
        result->Columns().Add(SQL_VARCHAR, 128).Add(SQL_VARCHAR, 32).Add(SQL_VARCHAR, 400);
        result->AddRow({std::string("T"), std::string("TABLE"), m_remarks});
        return result.Detach();
    }

    uint16_t GetColumnsMetadataResultColumnIndex(IResult&, DSIOutputMetadataColumnTag in_tag) override
    {
        const std::map<DSIOutputMetadataColumnTag, uint16_t> kIndexes = {
            {TAG_TABLE_NAME, 0}, {TAG_TABLE_TYPE, 1}, {TAG_REMARKS, 2}};
        const auto found = kIndexes.find(in_tag);
        if (kIndexes.end() == found)
        {
            throw Support::ErrorException(Support::DIAG_GENERAL_ERROR, 101,
                                          Support::varav_wstring("InvalidColumnNum"));
        }
        return found->second;
    }

private:
    std::string m_remarks;
};

} // namespace

TEST(POTablesMetadataSourceTest, TextColumnsAreDescribedByWhatTheServerSends)
{
    TablesClient client("R");
    Vidovev::VidovevSettings settings;
    POTablesMetadataSource source(DSIMetadataRestrictions(), client, settings);
    EXPECT_EQ(400u, source.GetMaxTextLength(TAG_REMARKS));
    EXPECT_EQ(128u, source.GetMaxTextLength(TAG_TABLE_NAME));
    // Not sent by the server: the catalog's own description stands.
    EXPECT_EQ(0u, source.GetMaxTextLength(TAG_TABLE_CAT));
}

TEST(POTablesMetadataSourceTest, ValuesNeverExceedTheDescription)
{
    // Narrow text of the description's length in bytes; the server's value is longer.
    struct Case
    {
        const char* name;
        std::string server;
        uint32_t described;
        int32_t offset;
        int32_t maxSize;
        std::string expected;
        bool hasMore;
    };
    const std::string longText(282, 'r');
    const Case kCases[] = {
        {"longer than described, whole", longText, 254, 0, -1, std::string(254, 'r'), false},
        {"longer than described, a first piece", longText, 254, 0, 100, std::string(100, 'r'), true},
        {"longer than described, the piece that reaches the end", longText, 254, 200, 100,
         std::string(54, 'r'), false},
        {"longer than described, past the end", longText, 254, 254, 100, "", false},
        {"within the description", std::string(200, 'r'), 254, 0, -1, std::string(200, 'r'), false},
        // The cut would split a two-byte character: it goes whole.
        {"a character across the cut", std::string(9, 'a') + "\xC3\xA9z", 10, 0, -1, std::string(9, 'a'),
         false},
        {"a character before the cut", std::string(8, 'a') + "\xC3\xA9z", 10, 0, -1,
         std::string(8, 'a') + "\xC3\xA9", false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        TablesClient client(c.server);
        Vidovev::VidovevSettings settings;
        POTablesMetadataSource source(DSIMetadataRestrictions(), client, settings);
        ASSERT_TRUE(source.Move(DSI_DIR_NEXT, 0));
        AutoPtr<SqlTypeMetadata> metadata =
            Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(SQL_VARCHAR);
        metadata->SetLengthOrIntervalPrecision(c.described);
        ASSERT_EQ(1, Support::EncodingInfo::GetNumBytesInCodeUnit(metadata->GetEncoding()));
        AutoPtr<SqlData> data = Support::SqlDataFactory::GetInstance().CreateNewSqlData(metadata.Get());
        EXPECT_EQ(c.hasMore, source.GetMetadata(TAG_REMARKS, data.Get(), c.offset, c.maxSize));
        EXPECT_EQ(c.expected, std::string(static_cast<const char*>(data->GetBuffer()), data->GetLength()));
        data = nullptr;
    }
}
