// Index keys for the temporary-index tests, written as a list of segments: each a value's exact
// bytes (a read past them is seen by the sanitizers) or NULL.
#ifndef VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_INDEXKEYSEGMENTS_H
#define VARAV_TESTS_SQLENGINE_TEMPORARYTABLE_INDEXKEYSEGMENTS_H

#include "SQLEngine/DSIExt/DSIExtIndexKey.h"
#include "Support/AutoPtr.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Varav
{
namespace Tests
{

// One segment's bytes, or NULL.
struct Bytes
{
    bool m_isNull;
    std::vector<unsigned char> m_bytes;
};

template <typename T> Bytes Of(T in_value)
{
    Bytes bytes{false, std::vector<unsigned char>(sizeof(T))};
    std::memcpy(bytes.m_bytes.data(), &in_value, sizeof(T));
    return bytes;
}

inline Bytes Text(const std::string& in_text)
{
    return Bytes{false, std::vector<unsigned char>(in_text.begin(), in_text.end())};
}

const Bytes kNull{true, {}};

// The key of these segments; a value keeps at least one byte, so that an empty one is not NULL.
inline Support::AutoPtr<SQLEngine::DSIExtIndexKey> Key(const std::vector<Bytes>& in_segments)
{
    std::vector<SQLEngine::DSIExtIndexKey::Segment>* segments = new std::vector<SQLEngine::DSIExtIndexKey::Segment>();
    Support::AutoPtr<SQLEngine::DSIExtIndexKey> key(new SQLEngine::DSIExtIndexKey(segments));
    for (const Bytes& segment : in_segments)
    {
        unsigned char* bytes = nullptr;
        if (!segment.m_isNull)
        {
            bytes = new unsigned char[segment.m_bytes.empty() ? 1 : segment.m_bytes.size()];
            if (!segment.m_bytes.empty())
            {
                std::memcpy(bytes, segment.m_bytes.data(), segment.m_bytes.size());
            }
        }
        segments->push_back(
            SQLEngine::DSIExtIndexKey::Segment(bytes, static_cast<uint32_t>(segment.m_bytes.size())));
    }
    return key;
}

} // namespace Tests
} // namespace Varav

#endif
