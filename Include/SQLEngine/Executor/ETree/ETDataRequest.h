// The request through which execution-tree nodes exchange one value: the value to fill, its
// type, and the piece wanted (a byte offset and a maximum size, -1 for all).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETDATAREQUEST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETDATAREQUEST_H

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETDataRequest
{
public:
    // No value yet.
    ETDataRequest();

    // Borrows the value (and its type); owns nothing.
    ETDataRequest(Support::SqlData* in_value, int32_t in_offset, int32_t in_maxSize);

    // Same piece and flags; a request that owns its value gives the copy its own new, empty
    // value of the same type (a copy of the type when it owns that too). No content is copied.
    ETDataRequest(const ETDataRequest& in_other);
    ETDataRequest& operator=(const ETDataRequest& in_other);

    ~ETDataRequest();

    // Replaces the value by a new owned one of the type, or of a copy of it when in_copy is
    // set; offset and maximum size become 0. A null type is refused (InvalidArgument).
    void CreateSqlData(Support::SqlTypeMetadata* in_metadata, bool in_copy);

    Support::SqlTypeMetadata* GetMetadata() const { return m_metadata; }
    Support::SqlData* GetSqlData() const { return m_value; }

    int32_t GetOffset() const { return m_offset; }
    void SetOffset(int32_t in_offset) { m_offset = in_offset; }

    int32_t GetMaxSize() const { return m_maxSize; }
    void SetMaxSize(int32_t in_maxSize) { m_maxSize = in_maxSize; }

private:
    void Release();

    Support::SqlTypeMetadata* m_metadata;
    Support::SqlData* m_value;
    int32_t m_offset;
    int32_t m_maxSize;
    bool m_ownsValue;
    bool m_ownsMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
