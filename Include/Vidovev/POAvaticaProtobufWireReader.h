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
    bool Next();

    bool IsMalformed() const { return m_isMalformed; }
    uint32_t GetFieldNumber() const { return m_fieldNumber; }
    uint32_t GetWireType() const { return m_wireType; }

    // A varint field's value, or the bits of a fixed-width one.
    uint64_t GetValue() const { return m_value; }

    // A length-delimited field's bytes, inside the message's own.
    const char* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }

private:
    bool ReadVarint(uint64_t& out_value);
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
