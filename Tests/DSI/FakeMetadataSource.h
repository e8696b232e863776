// A metadata source over rows held in memory, recording what the result asked of it.
#ifndef VARAV_TESTS_DSI_FAKEMETADATASOURCE_H
#define VARAV_TESTS_DSI_FAKEMETADATASOURCE_H

#include "DSI/DSIMetadataSource.h"
#include "DSI/DSITypeUtilities.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/varav_wstring.h"

#include <sql.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace VaravTest
{

// A cell: text, a number, or NULL (neither).
struct FakeCell
{
    // Only the pointer is kept, so the characters must outlive the cell, as string literals do.
    const char* text = nullptr;
    // Tells the number 0 apart from NULL, since both have number at 0.
    bool isNumber = false;
    int32_t number = 0;

    static FakeCell Text(const char* in_text)
    {
        FakeCell cell;
        cell.text = in_text;
        return cell;
    }

    static FakeCell Number(int32_t in_number)
    {
        FakeCell cell;
        cell.isNumber = true;
        cell.number = in_number;
        return cell;
    }
};

// Keyed by the output column tag as an int; a tag that is absent reads as NULL.
typedef std::map<int, FakeCell> FakeRow;

class FakeMetadataSource : public Varav::DSI::DSIMetadataSource
{
public:
    // The counter behind io_destroyed is optional and must outlive the source, whose destructor
    // adds one to it.
    FakeMetadataSource(const Varav::DSI::DSIMetadataRestrictions& in_restrictions,
                       std::vector<FakeRow> in_rows, int* io_destroyed = nullptr)
        : DSIMetadataSource(in_restrictions), m_rows(std::move(in_rows)), m_destroyed(io_destroyed)
    {
    }

    ~FakeMetadataSource() override
    {
        if (nullptr != m_destroyed)
        {
            ++*m_destroyed;
        }
    }

    // Goes back to before the first row, so the next Move lands on row 0.
    void CloseCursor() override { m_position = -1; }

    uint32_t GetMaxTextLength(Varav::DSI::DSIOutputMetadataColumnTag in_tag) override
    {
        const auto found = m_maxTextLengths.find(static_cast<int>(in_tag));
        return (m_maxTextLengths.end() == found) ? 0 : found->second;
    }

    // The result says whether more data remains. It is false for NULL and numbers, which are
    // delivered in one go; for text it comes from the output helper, which gets the offset and
    // size limit.
    bool GetMetadata(Varav::DSI::DSIOutputMetadataColumnTag in_tag, Varav::Support::SqlData* io_data,
                     int32_t in_offset, int32_t in_maxSize) override
    {
        // Recorded before the cell is looked up, so requests that end in NULL count too, and a
        // value read in chunks is listed once per chunk.
        m_asked.push_back(static_cast<int>(in_tag));
        // The position is not checked, so a Move that returned true must come first.
        const FakeRow& row = m_rows[static_cast<size_t>(m_position)];
        const auto found = row.find(static_cast<int>(in_tag));
        if ((row.end() == found) || ((nullptr == found->second.text) && !found->second.isNumber))
        {
            io_data->SetNull(true);
            return false;
        }
        io_data->SetNull(false);
        if (nullptr != found->second.text)
        {
            return Varav::DSI::DSITypeUtilities::OutputWVarCharStringData(
                Varav::Support::varav_wstring(found->second.text), io_data, in_offset, in_maxSize);
        }
        // The copy must match the buffer's type: two bytes for SMALLINT and four otherwise.
        if (SQL_SMALLINT == io_data->GetMetadata()->GetSqlType())
        {
            const int16_t value = static_cast<int16_t>(found->second.number);
            std::memcpy(io_data->GetBuffer(), &value, sizeof(value));
        }
        else
        {
            std::memcpy(io_data->GetBuffer(), &found->second.number, sizeof(int32_t));
        }
        return false;
    }

    // Direction and count are ignored, and each call goes one row forward. With two rows the
    // results are true, true, false.
    bool Move(Varav::DSI::DSIDirection, int32_t) override
    {
        ++m_position;
        return static_cast<size_t>(m_position) < m_rows.size();
    }

    const Varav::DSI::DSIMetadataRestrictions& GetRestrictions() const { return m_restrictions; }

    std::vector<FakeRow> m_rows;
    int m_position = -1;
    std::vector<int> m_asked;
    // The longest text the source says it serves under a tag; none when absent.
    std::map<int, uint32_t> m_maxTextLengths;
    int* m_destroyed;
};

} // namespace VaravTest

#endif
