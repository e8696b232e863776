// The names that the parse-tree log shows: the node-class labels of the terminal nodes and the
// name of every nonterminal kind (PS_NT_AND_STR for PS_NT_AND).
#ifndef VARAV_SQLENGINE_PARSER_PSNODETYPENAMES_H
#define VARAV_SQLENGINE_PARSER_PSNODETYPENAMES_H

#include "SQLEngine/Parser/PSNonTerminalType.h"
#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

extern const Support::varav_wstring PS_DT_IDENTIFIER_STR;
extern const Support::varav_wstring PS_DT_NULL_STR;
extern const Support::varav_wstring PS_DT_FLAG_STR;
extern const Support::varav_wstring PS_DT_SCALARORAGGRFN_STR;
extern const Support::varav_wstring PS_DT_LITERAL_STR;
extern const Support::varav_wstring PS_DT_PARAMETER_STR;
extern const Support::varav_wstring PS_DT_INTERVAL_LITERAL_STR;
extern const Support::varav_wstring PS_DT_INTERVAL_DATATYPE_STR;

#define PS_DECLARE_NT_NAME(kind, name, sql) extern const Support::varav_wstring kind##_STR;
PS_NONTERMINAL_TYPES(PS_DECLARE_NT_NAME)
#undef PS_DECLARE_NT_NAME

extern const Support::varav_wstring PS_NT_INVALID_STR;
extern const Support::varav_wstring PS_NT_UPDATE_SOURCE_STR;

} // namespace SQLEngine
} // namespace Varav

#endif
