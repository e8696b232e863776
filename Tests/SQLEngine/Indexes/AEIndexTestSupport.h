// What the index tests of the algebra tree and of the table materializer share.
#ifndef VARAV_TESTS_SQLENGINE_INDEXES_AEINDEXTESTSUPPORT_H
#define VARAV_TESTS_SQLENGINE_INDEXES_AEINDEXTESTSUPPORT_H

#include "SQLEngine/AETree/AENode.h"
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"

#include <vector>

namespace Varav
{
namespace Tests
{

// The conjuncts of a condition in the order the statement wrote them (the builder nests a chain
// of ANDs with the last conjunct on the left).
inline void IndexTestConjuncts(SQLEngine::AEBooleanExpr* in_condition,
                               std::vector<SQLEngine::AEBooleanExpr*>& io_conjuncts)
{
    if (SQLEngine::AE_NT_AND != in_condition->GetNodeType())
    {
        io_conjuncts.push_back(in_condition);
        return;
    }
    SQLEngine::AEBooleanExpr* left = in_condition->GetChild(0)->GetAsBooleanExpr();
    SQLEngine::AEBooleanExpr* right = in_condition->GetChild(1)->GetAsBooleanExpr();
    if (SQLEngine::AE_NT_AND == right->GetNodeType())
    {
        IndexTestConjuncts(right, io_conjuncts);
        IndexTestConjuncts(left, io_conjuncts);
    }
    else
    {
        IndexTestConjuncts(left, io_conjuncts);
        IndexTestConjuncts(right, io_conjuncts);
    }
}

} // namespace Tests
} // namespace Varav

#endif
