// Writes a parse tree in a T-SQL dialect: ODBC scalar functions that T-SQL does not know by name
// become {fn} escapes, CONVERT takes T-SQL's argument order and type names, and string
// concatenation is "+". Row limits are written as TOP.
#ifndef VARAV_SQLENGINE_PSTRANSACTSQLGENERATOR_H
#define VARAV_SQLENGINE_PSTRANSACTSQLGENERATOR_H

#include "SQLEngine/Parser/PSSql92Generator.h"

namespace Varav
{
namespace SQLEngine
{

class PSTransactSqlGenerator : public PSSql92Generator
{
public:
    PSTransactSqlGenerator();

    virtual ~PSTransactSqlGenerator();

    virtual Support::varav_wstring GenerateScalarFn(PSNonTerminalParseNode* in_node) override;
    virtual Support::varav_wstring GenerateConvertScalarFn(PSNonTerminalParseNode* in_node) override;
    virtual Support::varav_wstring GenerateConcat(PSNonTerminalParseNode* in_node) override;
};

} // namespace SQLEngine
} // namespace Varav

#endif
