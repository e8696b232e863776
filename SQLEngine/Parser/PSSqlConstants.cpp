/*
 * Defines the shared SQL text constants by expanding PS_SQL_CONSTANTS, one string per entry.
 */
#include "SQLEngine/Parser/PSSqlConstants.h"

namespace Varav
{
namespace SQLEngine
{

#define PS_DEFINE_SQL_CONSTANT(name, text) const Support::varav_wstring name(text);
PS_SQL_CONSTANTS(PS_DEFINE_SQL_CONSTANT)
#undef PS_DEFINE_SQL_CONSTANT

} // namespace SQLEngine
} // namespace Varav
