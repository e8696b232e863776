/*
 * Reads a length limit from a property of the statement's connection and falls back to 1024 when
 * it is zero, so callers never get zero.
 */
#include "DSI/Client/DSIMaxLength.h"

#include "DSI/IConnection.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"

namespace Varav
{
namespace DSI
{

namespace
{

const uint16_t DEFAULT_MAX_LENGTH = 1024;

} // namespace

uint16_t GetMaxLength(IStatement* in_statement, DSIConnPropertyKey in_key)
{
    const uint16_t length = in_statement->GetParentConnection()->GetProperty(in_key)->GetUInt16Value();
    return (0 == length) ? DEFAULT_MAX_LENGTH : length;
}

} // namespace DSI
} // namespace Varav
