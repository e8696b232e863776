// Walks the fields of one encoded protobuf message where its bytes lie, without decoding it
// into message objects: the fetch path reads frames, rows and cells this way.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFWIREREADER_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFWIREREADER_H

#include <cstddef>
#include <cstdint>

namespace Varav
{
namespace Vidovev
{

class POAvaticaProtobufWireReader
{
public:
    enum WireType
    {
        WIRE_VARINT = 0,
        WIRE_FIXED64 = 1,
        WIRE_LENGTH_DELIMITED = 2,
        WIRE_FIXED32 = 5
    };

    POAvaticaProtobufWireReader(const char* in_data, size_t in_length)
        : m_at(in_data), m_end(in_data + in_length), m_isMalformed(false), m_fieldNumber(0), m_wireType(0),
          m_value(0), m_data(nullptr), m_length(0)
    {
    }

    // Moves to the next field; false at the end of the message, or when the bytes are not a
    // message (IsMalformed then tells). Groups, which no Avatica message uses, are malformed.
    // Inline, with one-byte tags, varints and lengths read at once: it runs for every field of
    // every cell a reader reads.
    bool Next()
    {
        if (m_at >= m_end)
        {
            return false;
        }
        uint64_t tag = static_cast<uint8_t>(*m_at);
        if (tag < 0x80)
        {
            ++m_at;
        }
        else if (!ReadVarint(tag) || (tag > UINT32_MAX))
        {
            return Fail();
        }
        m_fieldNumber = static_cast<uint32_t>(tag >> 3);
        m_wireType = static_cast<uint32_t>(tag & 7);
        if (0 == m_fieldNumber)
        {
            return Fail();
        }
        if (WIRE_VARINT == m_wireType)
        {
            return ReadShortVarint(m_value) || Fail();
        }
        if (WIRE_LENGTH_DELIMITED == m_wireType)
        {
            uint64_t length = 0;
            if (!ReadShortVarint(length) || (length > static_cast<uint64_t>(m_end - m_at)))
            {
                return Fail();
            }
            m_data = m_at;
            m_length = static_cast<uint32_t>(length);
            m_at += length;
            return true;
        }
        return ReadFixed();
    }

    // The number of fields in_countField (length-delimited) inside the messages that
    // in_path leads to from the message in_data: each number of the path names a
    // length-delimited field (every occurrence is followed, as protobuf merges or repeats
    // them). Stops counting past in_limit; false when the bytes on the way are not a message.
    static bool CountNested(const char* in_data, size_t in_length, const uint32_t* in_path, size_t in_depth,
                            uint32_t in_countField, uint64_t in_limit, uint64_t& io_count);

    // Where the next field starts: the field just read spans from the position before Next
    // to this one.
    const char* GetPosition() const { return m_at; }

    bool IsMalformed() const { return m_isMalformed; }
    uint32_t GetFieldNumber() const { return m_fieldNumber; }
    uint32_t GetWireType() const { return m_wireType; }

    // A varint field's value, or the bits of a fixed-width one.
    uint64_t GetValue() const { return m_value; }

    // A length-delimited field's bytes, inside the message's own.
    const char* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }

private:
    bool ReadShortVarint(uint64_t& out_value)
    {
        if ((m_at < m_end) && (static_cast<uint8_t>(*m_at) < 0x80))
        {
            out_value = static_cast<uint8_t>(*m_at++);
            return true;
        }
        return ReadVarint(out_value);
    }

    bool ReadVarint(uint64_t& out_value);
    bool ReadFixed();
    bool Fail();

    const char* m_at;
    const char* m_end;
    bool m_isMalformed;
    uint32_t m_fieldNumber;
    uint32_t m_wireType;
    uint64_t m_value;
    const char* m_data;
    uint32_t m_length;
};

} // namespace Vidovev
} // namespace Varav

#endif
