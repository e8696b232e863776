// The whole value of a conversion, kept so that a reader asking for a long character or binary
// value piece by piece (by byte offset) gets the pieces of that one value: a conversion that
// cannot work on pieces converts the value whole on the first read and serves the later pieces
// from here, instead of converting again and handing out the start every time.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUEWINDOW_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETVALUEWINDOW_H

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETDataRequest;

class ETValueWindow
{
public:
    ETValueWindow();

    // True when a piece of a source value converts into the piece at the same byte offset of
    // the target value: narrow (or wide) character data of one encoding into narrow (or wide)
    // character data of that encoding, or binary into binary. Any other conversion needs the
    // whole value.
    static bool IsPieceWise(const Support::SqlTypeMetadata& in_source,
                            const Support::SqlTypeMetadata& in_target);

    // True when a reader may ask for pieces of values of the type (character and binary).
    static bool HasPieces(const Support::SqlTypeMetadata& in_type);

    // Writes into the request's value the piece of the bytes that starts at the request's
    // offset, at most its maximum size (-1: no maximum) and ending on a whole code unit of the
    // value's encoding; an offset past the end gives an empty piece. True when more follows.
    static bool ServeBytes(const uint8_t* in_bytes, uint32_t in_length, ETDataRequest& io_request);

    // Keeps the value (its bytes, or that it is NULL) in place of the one kept before.
    void Keep(Support::SqlData& in_value);

    // Forgets the kept value.
    void Clear() { m_isKept = false; }

    bool IsKept() const { return m_isKept; }

    // The piece of the kept value that the request asks for (see ServeBytes); a kept NULL
    // makes the request's value NULL. False when more follows.
    bool Serve(ETDataRequest& io_request) const;

private:
    std::vector<uint8_t> m_bytes;
    bool m_isNull;
    bool m_isKept;
};

} // namespace SQLEngine
} // namespace Varav

#endif
