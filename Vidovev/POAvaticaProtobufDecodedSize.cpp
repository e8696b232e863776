#include "Vidovev/POAvaticaProtobufDecodedSize.h"

#include "Vidovev/POAvaticaProtobufWireReader.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <map>
#include <string>

namespace Varav
{
namespace Vidovev
{

namespace
{

typedef POAvaticaProtobufWireReader Reader;

// What an allocation costs beside the bytes asked for.
const uint64_t ALLOCATION_COST = 16;
// A repeated element's place, twice: a repeated field grows by doubling.
const uint64_t ELEMENT_PLACE_COST = 2 * sizeof(void*);
// A decoded text: its string object and an allocation, beside its bytes.
const uint64_t TEXT_COST = sizeof(std::string) + ALLOCATION_COST;
// An unknown field's place in its message's unknown fields, twice: they grow by doubling. A
// length-delimited one holds its bytes in a text of its own besides.
const uint64_t UNKNOWN_FIELD_COST = 2 * sizeof(google::protobuf::UnknownField);
// The decoding refuses messages nested deeper than this; nothing deeper is counted.
const size_t MAX_NESTING = 100;
// Frame.rows.
const uint32_t FRAME_ROWS = 3;

// Whether protobuf decodes a field of this wire type into the field: any other wire type
// keeps the field as an unknown one. Repeated numbers come packed (length-delimited) or one
// by one.
bool IsDecodedIntoField(const google::protobuf::FieldDescriptor& in_field, uint32_t in_wireType)
{
    typedef google::protobuf::FieldDescriptor Field;
    switch (in_field.type())
    {
    case Field::TYPE_MESSAGE:
    case Field::TYPE_STRING:
    case Field::TYPE_BYTES:
        return Reader::WIRE_LENGTH_DELIMITED == in_wireType;
    case Field::TYPE_GROUP:
        // Groups are malformed to the wire reader.
        return false;
    default:
        break;
    }
    if (in_field.is_packable() && (Reader::WIRE_LENGTH_DELIMITED == in_wireType))
    {
        return true;
    }
    switch (in_field.type())
    {
    case Field::TYPE_DOUBLE:
    case Field::TYPE_FIXED64:
    case Field::TYPE_SFIXED64:
        return Reader::WIRE_FIXED64 == in_wireType;
    case Field::TYPE_FLOAT:
    case Field::TYPE_FIXED32:
    case Field::TYPE_SFIXED32:
        return Reader::WIRE_FIXED32 == in_wireType;
    default:
        return Reader::WIRE_VARINT == in_wireType;
    }
}

class Estimator
{
public:
    explicit Estimator(uint64_t in_limit) : m_limit(in_limit), m_cost(0), m_isMalformed(false) {}

    void Message(const google::protobuf::Descriptor& in_type, const char* in_data, size_t in_length,
                 const uint32_t* in_framePath, size_t in_pathDepth, size_t in_nesting)
    {
        m_cost += ObjectSize(in_type) + ALLOCATION_COST;
        if (in_nesting > MAX_NESTING)
        {
            return;
        }
        Reader reader(in_data, in_length);
        while ((m_cost <= m_limit) && reader.Next())
        {
            const uint32_t number = reader.GetFieldNumber();
            const bool isDelimited = (Reader::WIRE_LENGTH_DELIMITED == reader.GetWireType());
            if (isDelimited && (0 != in_pathDepth) && (in_framePath[0] == number) && (1 == in_pathDepth))
            {
                Rows(reader.GetData(), reader.GetLength());
                continue;
            }
            const google::protobuf::FieldDescriptor* field =
                in_type.FindFieldByNumber(static_cast<int>(number));
            if ((nullptr == field) || !IsDecodedIntoField(*field, reader.GetWireType()))
            {
                // Kept as an unknown field, whatever the message's own field of that number.
                m_cost += UNKNOWN_FIELD_COST;
                m_cost += isDelimited ? (reader.GetLength() + TEXT_COST + ALLOCATION_COST) : 0;
                continue;
            }
            if (field->is_repeated())
            {
                m_cost += ELEMENT_PLACE_COST;
            }
            if (!isDelimited)
            {
                continue;
            }
            switch (field->cpp_type())
            {
            case google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE:
            {
                const bool isOnPath = (0 != in_pathDepth) && (in_framePath[0] == number);
                Message(*field->message_type(), reader.GetData(), reader.GetLength(),
                        isOnPath ? in_framePath + 1 : nullptr, isOnPath ? in_pathDepth - 1 : 0,
                        in_nesting + 1);
                break;
            }
            case google::protobuf::FieldDescriptor::CPPTYPE_STRING:
                m_cost += reader.GetLength() + TEXT_COST;
                break;
            default:
                // Packed numbers: at most one a byte.
                m_cost += reader.GetLength() * ELEMENT_PLACE_COST;
                break;
            }
        }
        m_isMalformed = m_isMalformed || reader.IsMalformed();
    }

    uint64_t GetCost() const { return m_cost; }
    bool IsMalformed() const { return m_isMalformed; }

private:
    void Rows(const char* in_data, size_t in_length)
    {
        Reader frame(in_data, in_length);
        while ((m_cost <= m_limit) && frame.Next())
        {
            if ((FRAME_ROWS == frame.GetFieldNumber()) &&
                (Reader::WIRE_LENGTH_DELIMITED == frame.GetWireType()))
            {
                m_cost += POAvaticaProtobufDecodedSize::ROW_PLACE_COST;
            }
        }
        m_isMalformed = m_isMalformed || frame.IsMalformed();
    }

    uint64_t ObjectSize(const google::protobuf::Descriptor& in_type)
    {
        const auto known = m_sizes.find(&in_type);
        if (m_sizes.end() != known)
        {
            return known->second;
        }
        const google::protobuf::Message* prototype =
            google::protobuf::MessageFactory::generated_factory()->GetPrototype(&in_type);
        const uint64_t size = (nullptr == prototype) ? 0 : prototype->SpaceUsedLong();
        m_sizes[&in_type] = size;
        return size;
    }

    const uint64_t m_limit;
    uint64_t m_cost;
    bool m_isMalformed;
    std::map<const google::protobuf::Descriptor*, uint64_t> m_sizes;
};

} // namespace

bool POAvaticaProtobufDecodedSize::Estimate(const google::protobuf::Descriptor& in_type, const char* in_data,
                                            size_t in_length, const uint32_t* in_framePath,
                                            size_t in_pathDepth, uint64_t in_limit, uint64_t& out_cost)
{
    Estimator estimator(in_limit);
    estimator.Message(in_type, in_data, in_length, in_framePath, in_pathDepth, 0);
    out_cost = estimator.GetCost();
    return !estimator.IsMalformed();
}

} // namespace Vidovev
} // namespace Varav
