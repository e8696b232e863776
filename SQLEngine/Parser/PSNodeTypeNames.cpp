/*
 * Defines the type names that parse nodes write at the start of their log text.
 */
#include "SQLEngine/Parser/PSNodeTypeNames.h"

namespace Varav
{
namespace SQLEngine
{

const Support::varav_wstring PS_DT_IDENTIFIER_STR("PS_DT_IDENTIFIER");
const Support::varav_wstring PS_DT_NULL_STR("PS_DT_NULL");
const Support::varav_wstring PS_DT_FLAG_STR("PS_DT_FLAG");
const Support::varav_wstring PS_DT_SCALARORAGGRFN_STR("PS_DT_SCALARORAGGRFN");
const Support::varav_wstring PS_DT_LITERAL_STR("PS_DT_LITERAL");
const Support::varav_wstring PS_DT_PARAMETER_STR("PS_DT_PARAMETER");
const Support::varav_wstring PS_DT_INTERVAL_LITERAL_STR("PS_DT_INTERVAL_LITERAL");
const Support::varav_wstring PS_DT_INTERVAL_DATATYPE_STR("PS_DT_INTERVAL_DATATYPE");

// Turns each list entry into a constant called kind_STR. The sql argument is unused here;
// PSNonTerminalParseNode::InitializeMaps expands the same list and uses it.
#define PS_DEFINE_NT_NAME(kind, name, sql) const Support::varav_wstring kind##_STR(name);
PS_NONTERMINAL_TYPES(PS_DEFINE_NT_NAME)
#undef PS_DEFINE_NT_NAME

const Support::varav_wstring PS_NT_INVALID_STR("PS_NT_INVALID");
// Defined by hand, so it must not also appear in the list, which would define it twice.
const Support::varav_wstring PS_NT_UPDATE_SOURCE_STR("PS_NT_UPDATE_SOURCE");

} // namespace SQLEngine
} // namespace Varav
