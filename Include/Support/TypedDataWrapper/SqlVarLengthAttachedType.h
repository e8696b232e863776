// A character or binary SQL value that points at bytes someone else owns (a result set's
// row cache, for example), so filling it copies nothing.
#ifndef VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHATTACHEDTYPE_H
#define VARAV_SUPPORT_TYPEDDATAWRAPPER_SQLVARLENGTHATTACHEDTYPE_H

#include "Support/TypedDataWrapper/SqlData.h"

namespace Varav
{
namespace Support
{

class SqlVarLengthAttachedType : public SqlData
{
public:
    explicit SqlVarLengthAttachedType(SqlTypeMetadata* in_metadata);

    virtual ~SqlVarLengthAttachedType();

    virtual void* GetBuffer() override;

    // The provider keeps the bytes alive while the value points at them.
    virtual void AttachBuffer(void* in_buffer, uint32_t in_length) override;

    // The bytes are not ours to resize: throws InvalidOperationException.
    virtual void SetLength(uint32_t in_length) override;

private:
    void* m_buffer = nullptr;
};

} // namespace Support
} // namespace Varav

#endif
