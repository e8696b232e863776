// The holder of one key value of an index seek: it keeps the value's bytes alive (or, for an
// attached buffer, points at the caller's) and exposes them as a key segment.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTKEYBUFFER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTKEYBUFFER_H

#include "SQLEngine/DSIExt/DSIExtKeySegment.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtKeyBuffer
{
public:
    virtual ~DSIExtKeyBuffer() {}

    // A new buffer, owned by the caller and always owning, with the same value or NULL.
    virtual Support::AutoPtr<DSIExtKeyBuffer> Clone() const = 0;

    // Makes the buffer hold the value; a null data pointer makes it NULL.
    virtual void SetValue(const DSIExtKeySegment& in_value) = 0;

    bool IsOwning() const { return m_isOwning; }

    // Valid until the next SetValue or the buffer's end.
    const DSIExtKeySegment& GetValue() const { return m_value; }

    // A new NULL buffer of the kind the type needs: a copy of fixed-size values; for character,
    // binary and custom types a copy when in_isOwning, else a reference to the caller's bytes.
    // Throws SupportException (SQLTypeNotSupported) for a type without a kind.
    static Support::AutoPtr<DSIExtKeyBuffer> CreateBuffer(const Support::SqlTypeMetadata& in_type,
                                                          bool in_isOwning);

    DSIExtKeyBuffer(const DSIExtKeyBuffer&) = delete;
    DSIExtKeyBuffer& operator=(const DSIExtKeyBuffer&) = delete;

protected:
    explicit DSIExtKeyBuffer(bool in_isOwning) : m_isOwning(in_isOwning) {}

    DSIExtKeySegment m_value;

private:
    bool m_isOwning;
};

} // namespace SQLEngine
} // namespace Varav

#endif
