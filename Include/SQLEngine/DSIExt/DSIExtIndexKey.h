// The key of one row in an index: one owned byte array per index column (null for NULL) with
// its length.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXKEY_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTINDEXKEY_H

#include <cstdint>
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

    DSIExtIndexKey(const DSIExtIndexKey&) = delete;
    DSIExtIndexKey& operator=(const DSIExtIndexKey&) = delete;

private:
    std::vector<Segment>* m_segments;
};

} // namespace SQLEngine
} // namespace Varav

#endif
