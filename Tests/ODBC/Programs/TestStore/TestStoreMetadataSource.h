// A catalog source over rows held in memory: each row maps output-column tags to values. It
// filters nothing itself; the result applies the call's filters.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTOREMETADATASOURCE_H
#define VARAV_TESTS_TESTSTORE_TESTSTOREMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "Support/varav_wstring.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Varav
{
namespace TestStore
{

// A text (null: NULL) or a number.
struct TestStoreCell
{
    Support::varav_wstring text;
    bool isNumber = false;
    int32_t number = 0;

    static TestStoreCell Text(const wchar_t* in_text);
    static TestStoreCell Number(int32_t in_number);
};

typedef std::map<DSI::DSIOutputMetadataColumnTag, TestStoreCell> TestStoreCatalogRow;

class TestStoreMetadataSource : public DSI::DSIMetadataSource
{
public:
    TestStoreMetadataSource(const DSI::DSIMetadataRestrictions& in_restrictions,
                            std::vector<TestStoreCatalogRow> in_rows);

    void CloseCursor() override;

    // A tag the row lacks, and any tag off a row, reads as NULL. Numbers are written in the column's width
    // (SMALLINT or INTEGER).
    bool GetMetadata(DSI::DSIOutputMetadataColumnTag in_tag, Support::SqlData* io_data, int32_t in_offset,
                     int32_t in_maxSize) override;

    // Forward only: any other direction finds no row.
    bool Move(DSI::DSIDirection in_direction, int32_t in_offset) override;

private:
    std::vector<TestStoreCatalogRow> m_rows;
    // The current row; the size of m_rows once past the end (or closed).
    size_t m_position;
    bool m_started;
};

} // namespace TestStore
} // namespace Varav

#endif
