// The class of a parse node, as GetDataType answers it. Values are fixed numbers.
#ifndef VARAV_SQLENGINE_PARSER_PSDATATYPE_H
#define VARAV_SQLENGINE_PARSER_PSDATATYPE_H

namespace Varav
{
namespace SQLEngine
{

enum PSDataType
{
    PS_DT_NONTERMINAL = 0,
    PS_DT_IDENTIFIER = 1,
    PS_DT_NULL = 2,
    PS_DT_FLAG = 3,
    PS_DT_SCALARORAGGRFN = 4,
    PS_DT_LITERAL = 5,
    PS_DT_PARAMETER = 6,
    PS_DT_INTERVAL_LITERAL = 7,
    PS_DT_INTERVAL_DATATYPE = 8,
};

} // namespace SQLEngine
} // namespace Varav

#endif
