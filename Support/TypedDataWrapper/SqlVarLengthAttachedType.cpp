/*
 * Points at a variable-length buffer supplied by the caller: AttachBuffer stores the pointer and
 * length without copying, the destructor frees nothing, and SetLength always throws, so a new
 * length comes only with an attach.
 */
#include "Support/TypedDataWrapper/SqlVarLengthAttachedType.h"

namespace Varav
{
namespace Support
{

SqlVarLengthAttachedType::SqlVarLengthAttachedType(SqlTypeMetadata* in_metadata) : SqlData(in_metadata) {}

SqlVarLengthAttachedType::~SqlVarLengthAttachedType() {}

void* SqlVarLengthAttachedType::GetBuffer()
{
    return m_buffer;
}

void SqlVarLengthAttachedType::AttachBuffer(void* in_buffer, uint32_t in_length)
{
    m_buffer = in_buffer;
    SetLengthField(in_length);
}

void SqlVarLengthAttachedType::SetLength(uint32_t)
{
    ThrowInvalidOperation(L"SetLength", L"TypedDataWrapper/SqlVarLengthAttachedType", __LINE__);
}

} // namespace Support
} // namespace Varav
