// The request through which execution-tree nodes exchange one value: the value to fill, its
// type, and the piece wanted (a byte offset and a maximum size, -1 for all). Long character and
// binary values travel in pieces: the consumer advances the offset by the bytes it received
// and asks again while the producer answers that more remains.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_ETDATAREQUEST_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_ETDATAREQUEST_H

#include "Support/varav_wstring.h"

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

    // Wraps the caller's value (offset 0, no size limit); a null value is refused
    // (InvalidArgument).
    explicit ETDataRequest(Support::SqlData* in_value);

    // A new owned value of the SQL type (and its own new type).
    ETDataRequest(int16_t in_sqlType, bool in_isUnsigned);

    // A new owned value of the type; the type is copied (and the copy owned) when
    // in_ownsMetadata is set, else borrowed. A null type is refused (InvalidArgument).
    ETDataRequest(Support::SqlTypeMetadata* in_metadata, bool in_ownsMetadata);

    // Same piece and flags; a request that owns its value gives the copy its own new, empty
    // value of the same type (a copy of the type when it owns that too). No content is copied.
    ETDataRequest(const ETDataRequest& in_other);
    ETDataRequest& operator=(const ETDataRequest& in_other);

    ~ETDataRequest();

    // Replaces the value by a new owned one of the type, or of a copy of it when in_copy is
    // set; offset and maximum size become 0. A null type is refused (InvalidArgument).
    void CreateSqlData(Support::SqlTypeMetadata* in_metadata, bool in_copy);

    // The same with a new type of the SQL type.
    void CreateSqlData(int16_t in_sqlType, bool in_isUnsigned);

    // Replaces the contents by a wrap of the caller's value (InvalidArgument when null).
    void SetSqlData(Support::SqlData* in_value);

    // Exchanges every field.
    void Swap(ETDataRequest& io_other);

    // Delivers the piece of the bytes (SQL binary) or of the text (converted into the value's
    // encoding) that starts at the request's offset, at most the maximum size; true when more
    // follows the piece.
    bool SatisfyWith(const void* in_bytes, uint32_t in_length);
    bool SatisfyWith(const Support::varav_wstring& in_text);

    // Set by a producer whose value is the target column's default rather than data.
    bool IsDefault() const { return m_isDefault; }
    void SetDefault(bool in_isDefault) { m_isDefault = in_isDefault; }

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
    bool m_isDefault;
};

} // namespace SQLEngine
} // namespace Varav

#endif
