// The common base of the session statements (SET CATALOG, SET SCHEMA), which nothing builds.
#ifndef VARAV_SQLENGINE_AETREE_STATEMENT_AESETSTATEMENT_H
#define VARAV_SQLENGINE_AETREE_STATEMENT_AESETSTATEMENT_H

#include "SQLEngine/AETree/Statement/AERowCountStatement.h"

namespace Varav
{
namespace SQLEngine
{

class AESetStatement : public AERowCountStatement
{
public:
    ~AESetStatement() override {}

    // No children to check.
    void Validate() override { AENode::Validate(); }

protected:
    AESetStatement() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
