// Bookmark sources of the tests: 8-byte bookmarks holding a row number in native byte order (as
// the test store's tables number their rows), ordered as numbers, delivered from a list that a
// test may change between passes, with counts of what the consumer asked.
#ifndef VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETBOOKMARKTESTSUPPORT_H

#include "SQLEngine/DSIExt/IBookmarkComparator.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETNodeVisitor.h"
#include "SQLEngine/Executor/ETree/Relational/ETBookmarkSource.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Varav
{
namespace Tests
{
namespace ETBookmarkTest
{

class NumberBookmarkComparator : public SQLEngine::IBookmarkComparator
{
public:
    explicit NumberBookmarkComparator(uint16_t in_size = 8) : m_size(in_size) {}

    int32_t Compare(const void* in_left, int64_t, const void* in_right, int64_t) const override
    {
        uint64_t left = 0;
        uint64_t right = 0;
        std::memcpy(&left, in_left, sizeof(left));
        std::memcpy(&right, in_right, sizeof(right));
        return (left < right) ? -1 : ((right < left) ? 1 : 0);
    }

    uint16_t GetBookmarkSize() const override { return m_size; }

private:
    uint16_t m_size;
};

// What a list source was asked; kept outside the source, which its consumer owns.
struct ListSourceCounts
{
    int m_opens = 0;
    int m_closes = 0;
    int m_moves = 0;
    int m_resets = 0;
};

class ListBookmarkSource : public SQLEngine::ETBookmarkSource
{
public:
    ListBookmarkSource(SQLEngine::IBookmarkComparator* in_comparator, std::vector<uint64_t> in_values,
                       bool in_isSorted, ListSourceCounts* io_counts = nullptr)
        : SQLEngine::ETBookmarkSource(in_comparator), m_values(std::move(in_values)), m_isSorted(in_isSorted),
          m_resetAnswer(false), m_position(0), m_counts((nullptr == io_counts) ? &m_ownCounts : io_counts)
    {
    }

    void AcceptVisitor(SQLEngine::ETNodeVisitor* in_visitor) override { in_visitor->DefaultVisit(this); }
    SQLEngine::ETNodeType GetNodeType() const override { return SQLEngine::ET_NT_INDEX_BOOKMARK_SOURCE; }
    uint32_t GetChildCount() const override { return 0; }
    SQLEngine::ETNode* GetChild(uint32_t) const override { SETHROW_INVALID_ARG_IN("ListBookmarkSource"); }
    Support::varav_wstring GetLogString() const override
    {
        return Support::varav_wstring("ListBookmarkSource");
    }

    void Open() override
    {
        ++m_counts->m_opens;
        m_position = 0;
        m_bookmark = nullptr;
    }
    void Close() override
    {
        ++m_counts->m_closes;
        m_bookmark = nullptr;
    }
    bool IsSorted() override { return m_isSorted; }
    bool IsInBookmarkComparatorOrder() override { return m_isSorted; }
    bool MustRespectOrder() override { return false; }

    bool MoveNext() override
    {
        ++m_counts->m_moves;
        if (m_position < m_values.size())
        {
            m_bookmark = reinterpret_cast<const uint8_t*>(&m_values[m_position++]);
            return true;
        }
        m_bookmark = nullptr;
        return false;
    }

    bool Reset() override
    {
        ++m_counts->m_resets;
        m_position = 0;
        m_bookmark = nullptr;
        return m_resetAnswer;
    }

    // What the next Reset answers, and the bookmarks of the passes after it.
    void Change(std::vector<uint64_t> in_values, bool in_resetAnswer)
    {
        m_values = std::move(in_values);
        m_resetAnswer = in_resetAnswer;
    }

private:
    std::vector<uint64_t> m_values;
    bool m_isSorted;
    bool m_resetAnswer;
    size_t m_position;
    ListSourceCounts m_ownCounts;
    ListSourceCounts* m_counts;
};

// The bookmarks the source gives from where it stands until MoveNext fails, as numbers.
inline std::vector<uint64_t> Drain(SQLEngine::DSIExtBookmarkSource& io_source)
{
    std::vector<uint64_t> values;
    while (io_source.MoveNext())
    {
        uint64_t value = 0;
        std::memcpy(&value, io_source.GetBookmark(), sizeof(value));
        values.push_back(value);
    }
    return values;
}

} // namespace ETBookmarkTest
} // namespace Tests
} // namespace Varav

#endif
