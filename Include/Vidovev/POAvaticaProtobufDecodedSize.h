// What decoding an encoded protobuf message into message objects would cost, read from its
// bytes without decoding it: a decoded value costs many times its bytes on the wire (a cell
// of two bytes becomes two message objects), so the bound of an answer's bytes alone does not
// bound its memory. Frames are read where they lie and never decoded: they cost a place per
// row.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFDECODEDSIZE_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFDECODEDSIZE_H

#include <cstddef>
#include <cstdint>

namespace google
{
namespace protobuf
{
class Descriptor;
} // namespace protobuf
} // namespace google

namespace Varav
{
namespace Vidovev
{

class POAvaticaProtobufDecodedSize
{
public:
    // The bytes a message of in_type decoded from in_data would take, at least, in out_cost:
    // each message object its size and an allocation, each text its bytes and a string, each
    // repeated element its place (twice, as repeated fields grow by doubling), each unknown
    // field its place and its bytes, a field of a known number but of another wire type than
    // its type's being kept as an unknown one. The frames at in_framePath (field numbers from
    // in_type to a frame) count a row place for each of their rows instead. Stops soon after
    // passing in_limit. False when the bytes read are not a message the wire reader walks:
    // groups among them, which protobuf would keep where the wire reader counts nothing, so
    // such bytes must not be decoded.
    static bool Estimate(const google::protobuf::Descriptor& in_type, const char* in_data, size_t in_length,
                         const uint32_t* in_framePath, size_t in_pathDepth, uint64_t in_limit,
                         uint64_t& out_cost);

    // What one row of a frame read in place costs beside its bytes.
    static constexpr uint64_t ROW_PLACE_COST = 16;
};

} // namespace Vidovev
} // namespace Varav

#endif
