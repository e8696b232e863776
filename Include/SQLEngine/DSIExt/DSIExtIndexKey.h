// The key of one row in an index: one owned byte array per index column (null for NULL) with
// its length.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXKEY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXKEY_H

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class DSIExtIndexKey
{
public:
    // An array allocated with new[], or null for NULL, and its length.
    typedef std::pair<unsigned char*, uint32_t> Segment;

    // Takes the vector and every non-null array over.
    explicit DSIExtIndexKey(std::vector<Segment>* in_segments) : m_segments(in_segments) {}

    ~DSIExtIndexKey()
    {
        if (nullptr != m_segments)
        {
            for (Segment& segment : *m_segments)
            {
                delete[] segment.first;
            }
            delete m_segments;
        }
    }

    // The caller keeps the position below GetSegmentCount.
    const Segment& GetSegment(uint16_t in_position) const { return (*m_segments)[in_position]; }

    uint16_t GetSegmentCount() const
    {
        return (nullptr == m_segments) ? 0 : static_cast<uint16_t>(m_segments->size());
    }

    // Rewrites the segment at in_position (below GetSegmentCount) in place: a copy of the
    // in_length bytes at in_bytes, or NULL when in_bytes is null. The segment's array is reused
    // while it has room: io_capacity is its size, kept by the caller (0 for a NULL segment or one
    // set by the constructor), and updated when a larger array replaces it.
    void SetSegment(uint16_t in_position, const unsigned char* in_bytes, uint32_t in_length, uint32_t& io_capacity)
    {
        Segment& segment = (*m_segments)[in_position];
        if (nullptr == in_bytes)
        {
            delete[] segment.first;
            segment = Segment(nullptr, 0);
            io_capacity = 0;
            return;
        }
        if ((nullptr == segment.first) || (io_capacity < in_length) || (0 == io_capacity))
        {
            const uint32_t capacity = (0 == in_length) ? 1 : in_length;
            unsigned char* bytes = new unsigned char[capacity];
            delete[] segment.first;
            segment.first = bytes;
            io_capacity = capacity;
        }
        if (0 != in_length)
        {
            std::memcpy(segment.first, in_bytes, in_length);
        }
        segment.second = in_length;
    }

    DSIExtIndexKey(const DSIExtIndexKey&) = delete;
    DSIExtIndexKey& operator=(const DSIExtIndexKey&) = delete;

private:
    std::vector<Segment>* m_segments;
};

} // namespace SQLEngine
} // namespace Varav

#endif
