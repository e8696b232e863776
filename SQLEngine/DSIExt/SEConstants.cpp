/*
 * Defines the engine's shared text constants, one for each entry of the SE_TEXT_CONSTANTS list,
 * and its set of whitespace characters.
 */
#include "SQLEngine/DSIExt/SEConstants.h"

namespace Varav
{
namespace SQLEngine
{

#define SE_DEFINE_TEXT_CONSTANT(name, text) const Support::varav_wstring name(text);
SE_TEXT_CONSTANTS(SE_DEFINE_TEXT_CONSTANT)
#undef SE_DEFINE_TEXT_CONSTANT

const std::wstring SE_WHITESPACE(L" \r\f\n\t");

} // namespace SQLEngine
} // namespace Varav
