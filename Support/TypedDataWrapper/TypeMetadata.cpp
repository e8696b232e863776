/*
 * Resets the category flags of a type's metadata together, so that flags left from an earlier type
 * cannot mix with new ones.
 */
#include "Support/TypedDataWrapper/TypeMetadata.h"

namespace Varav
{
namespace Support
{

void TypeMetadata::ClearCategoryFlags()
{
    m_isApproximateNumeric = false;
    m_isBinary = false;
    m_isCharacter = false;
    m_isDateTime = false;
    m_isExactNumeric = false;
    m_isInteger = false;
    m_isInterval = false;
    m_isLOB = false;
    m_isTime = false;
    m_isWideCharacter = false;
}

} // namespace Support
} // namespace Varav
