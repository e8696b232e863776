// A writer of SQL text from a parse tree: told which tree to write, it returns the statement.
#ifndef VARAV_SQLENGINE_ISQLGENERATOR_H
#define VARAV_SQLENGINE_ISQLGENERATOR_H

#include "Support/varav_wstring.h"

namespace Varav
{
namespace SQLEngine
{

class PSRootParseNode;

class ISqlGenerator
{
public:
    virtual ~ISqlGenerator() {}

    // The text of the statement of the tree set with SetRootNode.
    virtual Support::varav_wstring GenerateSqlStatement() = 0;

    // The tree to write; not owned.
    virtual void SetRootNode(PSRootParseNode* in_rootNode) = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
