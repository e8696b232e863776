#include "Vidovev/POAvaticaProtobufWireReader.h"

namespace Varav
{
namespace Vidovev
{

namespace
{

// The largest field number protobuf allows.
const uint64_t MAX_FIELD_NUMBER = (1u << 29) - 1;

} // namespace

bool POAvaticaProtobufWireReader::Next()
{
    if (m_isMalformed || (m_at == m_end))
    {
        return false;
    }
    uint64_t tag = 0;
    if (!ReadVarint(tag) || ((tag >> 3) > MAX_FIELD_NUMBER) || (0 == (tag >> 3)))
    {
        return Fail();
    }
    m_fieldNumber = static_cast<uint32_t>(tag >> 3);
    m_wireType = static_cast<uint32_t>(tag & 7);
    m_value = 0;
    m_data = nullptr;
    m_length = 0;
    switch (m_wireType)
    {
    case WIRE_VARINT:
        return ReadVarint(m_value) || Fail();
    case WIRE_FIXED64:
    case WIRE_FIXED32:
    {
        const int width = (WIRE_FIXED64 == m_wireType) ? 8 : 4;
        if (m_end - m_at < width)
        {
            return Fail();
        }
        // Little-endian on the wire, whatever the host.
        for (int i = width - 1; i >= 0; --i)
        {
            m_value = (m_value << 8) | static_cast<uint8_t>(m_at[i]);
        }
        m_at += width;
        return true;
    }
    case WIRE_LENGTH_DELIMITED:
    {
        uint64_t length = 0;
        if (!ReadVarint(length) || (length > static_cast<uint64_t>(m_end - m_at)) || (length > UINT32_MAX))
        {
            return Fail();
        }
        m_data = m_at;
        m_length = static_cast<uint32_t>(length);
        m_at += length;
        return true;
    }
    default:
        return Fail();
    }
}

bool POAvaticaProtobufWireReader::ReadVarint(uint64_t& out_value)
{
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7)
    {
        if (m_at == m_end)
        {
            return false;
        }
        const uint8_t byte = static_cast<uint8_t>(*m_at++);
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (0 == (byte & 0x80))
        {
            out_value = value;
            return true;
        }
    }
    return false;
}

bool POAvaticaProtobufWireReader::Fail()
{
    m_isMalformed = true;
    m_at = m_end;
    return false;
}

} // namespace Vidovev
} // namespace Varav
