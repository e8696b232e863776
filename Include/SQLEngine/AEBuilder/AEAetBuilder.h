// Turns a parse tree into an algebra statement, resolving names through the data engine.
// Statements are not built yet: every one is refused as a feature not supported (HYC00).
#ifndef VARAV_SQLENGINE_AEBUILDER_AEAETBUILDER_H
#define VARAV_SQLENGINE_AEBUILDER_AEAETBUILDER_H

#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace SQLEngine
{

class DSIExtSqlDataEngine;
class PSParseNode;

class AEAetBuilder
{
public:
    static Support::AutoPtr<AEStatement> Build(PSParseNode* in_root, DSIExtSqlDataEngine* in_dataEngine);
};

} // namespace SQLEngine
} // namespace Varav

#endif
