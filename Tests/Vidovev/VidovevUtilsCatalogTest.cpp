/*
 * Runs the catalog helpers of VidovevUtils against a fake result set with a single cell, so no
 * server is needed. The main test creates a scratch value of the server's type and a target of the
 * catalog column's type, then lets RetrieveCatalogMetadata carry the cell from one to the other.
 * The fake supplies the cell in the width of the value object it is handed, and the test reads the
 * target back in the target's width. A second test builds descriptions and value objects from the
 * same kind of result.
 */
#include "Vidovev/Core/VidovevUtils.h"

#include "DSI/Client/IResult.h"
#include "DSI/FakeColumns.h"
#include "Support/ErrorException.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

using namespace Varav;
using Varav::Vidovev::VidovevUtils;

namespace
{

// One server column of one type holding one value (or NULL).
class OneCellResult : public DSI::IResult
{
public:
    OneCellResult(int16_t in_sqlType, int64_t in_value, bool in_isNull)
        : m_value(in_value), m_isNull(in_isNull)
    {
        m_columns.Add(in_sqlType);
    }
    uint32_t BulkFetch(uint32_t, const std::vector<DSI::IBulkProcessor*>&) override { return 0; }
    void CloseCursor() override {}
    void SetDataNeeded(uint16_t, bool) override {}
    bool GetDataNeeded(uint16_t) override { return true; }
    // The width written follows the type of io_data, not the column's type, so the caller must
    // pass a value object of the server's type. For NULL only the flag is set and the buffer stays
    // untouched.
    bool RetrieveData(uint16_t, Support::SqlData* io_data, int32_t, int32_t) override
    {
        io_data->SetNull(m_isNull);
        if (!m_isNull)
        {
            switch (io_data->GetMetadata()->GetSqlType())
            {
            case SQL_BIGINT:
                Write<int64_t>(io_data);
                break;
            case SQL_INTEGER:
                Write<int32_t>(io_data);
                break;
            // Stands for SQL_SMALLINT, the one other type used here. A narrower type needs its own
            // case, because Write copies sizeof(T) bytes without looking at the buffer's size.
            default:
                Write<int16_t>(io_data);
                break;
            }
        }
        return false;
    }
    void MarkCell(uint16_t) override {}
    DSI::DSIResultType GetResultType() override { return DSI::DSI_RESULT_SET; }
    bool HasRowCount() override { return false; }
    uint64_t GetRowCount() override { return 0; }
    DSI::IColumns* GetSelectColumns() override { return &m_columns; }
    bool IsBulkFetchSupported(std::set<uint32_t>&) override { return false; }
    void SetCursorType(DSI::DSICursorType) override {}
    void SetFetchRowsetSize(uint32_t) override {}
    bool Move(DSI::DSIDirection, int32_t) override { return false; }

private:
    // The cast would cut a value that does not fit T, so each test cell has to fit its server
    // type. Only then does a range error come from the conversion under test and not from this
    // fake.
    template <typename T> void Write(Support::SqlData* io_data)
    {
        const T value = static_cast<T>(m_value);
        memcpy(io_data->GetBuffer(), &value, sizeof(T));
    }

    Tests::FakeColumns m_columns;
    int64_t m_value;
    bool m_isNull;
};

// The caller keeps the metadata through out_metadata, while the data object is built from its bare
// pointer. Callers declare the metadata first, so that it is destroyed after the data.
Support::AutoPtr<Support::SqlData> NewData(int16_t in_sqlType,
                                           Support::AutoPtr<Support::SqlTypeMetadata>& out_metadata)
{
    out_metadata = Support::SqlTypeMetadataFactory::GetInstance().CreateNewSqlTypeMetadata(in_sqlType);
    return Support::SqlDataFactory::GetInstance().CreateNewSqlData(out_metadata.Get());
}

// T must have the width of the value's SQL type; nothing here checks it.
template <typename T> T Read(Support::SqlData& in_data)
{
    T value;
    memcpy(&value, in_data.GetBuffer(), sizeof(T));
    return value;
}

TEST(VidovevUtilsCatalogTest, RetrieveCatalogMetadataAcrossIntegerWidths)
{
    struct Case
    {
        int16_t target;
        int16_t server;
        int64_t cell;
        bool isNull;
        int64_t expected;
        bool isRefused = false; // a value the catalog column cannot hold: 22003, never its low bits
    };
    // Refused values are picked so that plain truncation would give a believable number: (1LL <<
    // 32) + 5 would become 5 in 32 bits, and 70000 would become 4464 in 16 bits. The lowest 32-bit
    // value is written as -2147483647 - 1 because 2147483648 does not fit an int, and -2147483649
    // is the first value below the range.
    const Case kCases[] = {
        {SQL_INTEGER, SQL_SMALLINT, -2, false, -2},
        {SQL_INTEGER, SQL_BIGINT, (1LL << 32) + 5, false, 0, true},
        {SQL_INTEGER, SQL_BIGINT, -2147483647 - 1, false, -2147483647 - 1},
        {SQL_INTEGER, SQL_BIGINT, -2147483649LL, false, 0, true},
        {SQL_INTEGER, SQL_BIGINT, -7, false, -7},
        {SQL_SMALLINT, SQL_INTEGER, 70000, false, 0, true},
        {SQL_SMALLINT, SQL_INTEGER, 32767, false, 32767},
        {SQL_SMALLINT, SQL_BIGINT, -3, false, -3},
        {SQL_SMALLINT, SQL_INTEGER, 0, true, 0},
        {SQL_BIGINT, SQL_INTEGER, -2147483647 - 1, false, -2147483647LL - 1},
        {SQL_BIGINT, SQL_SMALLINT, -32768, false, -32768},
        {SQL_INTEGER, SQL_INTEGER, 123456, false, 123456},
        {SQL_BIGINT, SQL_BIGINT, 0, true, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.target) + " from " + std::to_string(c.server) + " " +
                     std::to_string(c.cell));
        OneCellResult result(c.server, c.cell, c.isNull);
        Support::AutoPtr<Support::SqlTypeMetadata> scratchType;
        Support::AutoPtr<Support::SqlTypeMetadata> targetType;
        Support::AutoPtr<Support::SqlData> scratch = NewData(c.server, scratchType);
        Support::AutoPtr<Support::SqlData> target = NewData(c.target, targetType);
        if (c.isRefused)
        {
            try
            {
                VidovevUtils::RetrieveCatalogMetadata(result, 0, 0, -1, *scratch, *target);
                // Reached only if the call returns normally, which would mean that an oversized
                // value was accepted.
                ADD_FAILURE() << "not refused";
            }
            catch (const Support::ErrorException& e)
            {
                EXPECT_EQ("POCellValueOutOfRange", e.GetMessageKeyOrText().GetAsUTF8());
            }
            continue;
        }
        VidovevUtils::RetrieveCatalogMetadata(result, 0, 0, -1, *scratch, *target);
        EXPECT_EQ(c.isNull, target->IsNull());
        // A NULL cell never had its buffer filled, so there is no number to compare.
        if (c.isNull)
        {
            continue;
        }
        switch (c.target)
        {
        case SQL_BIGINT:
            EXPECT_EQ(c.expected, Read<int64_t>(*target));
            break;
        case SQL_INTEGER:
            EXPECT_EQ(c.expected, Read<int32_t>(*target));
            break;
        default:
            EXPECT_EQ(c.expected, Read<int16_t>(*target));
            break;
        }
    }
}

TEST(VidovevUtilsCatalogTest, DescriptionsAndValuesPerColumn)
{
    OneCellResult result(SQL_BIGINT, 1, false);
    Support::AutoVector<Support::SqlTypeMetadata> metadata;
    Support::AutoVector<Support::SqlData> data;
    EXPECT_EQ(1, VidovevUtils::CreateColumnIndexToSqlTypeMetadata(result, metadata));
    // Uses the metadata vector filled by the call above, so the two calls cannot change places.
    // Both return the number of columns, here 1.
    EXPECT_EQ(1, VidovevUtils::CreateColumnIndexToSqlDataMap(result, metadata, data));
    // Stops the test before data[0] is read from an empty vector.
    ASSERT_EQ(1u, data.size());
    EXPECT_EQ(SQL_BIGINT, data[0]->GetMetadata()->GetSqlType());
}

} // namespace
