// The store's filter and join handler: takes the conditions (whole or clause by clause) it can
// evaluate and computes the filtered rows, or the joined rows, of its tables.
#ifndef VARAV_TESTS_TESTSTORE_TESTSTORECONDITIONHANDLER_H
#define VARAV_TESTS_TESTSTORE_TESTSTORECONDITIONHANDLER_H

#include "TestStoreOperationHandlerFactory.h"
#include "TestStoreRowEvaluator.h"

#include "SQLEngine/DSIExt/IBooleanExprHandler.h"

namespace Varav
{
namespace TestStore
{

class TestStoreConditionHandler : public SQLEngine::IBooleanExprHandler
{
public:
    // A filter handler over in_left alone (in_right empty), or a join handler of the type.
    TestStoreConditionHandler(TestStoreOperationHandlerFactory::Mode in_mode,
                              std::shared_ptr<TestStoreOfferLog> in_log,
                              Support::SharedPtr<SQLEngine::DSIExtResultSet> in_left,
                              Support::SharedPtr<SQLEngine::DSIExtResultSet> in_right,
                              SQLEngine::AEJoinType in_joinType);

    bool CanHandleMoreClauses() override;
    bool Passdown(SQLEngine::AEBooleanExpr* in_condition) override;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> GetResult() override;

private:
    bool IsJoin() const { return !m_right.IsNull(); }

    TestStoreOperationHandlerFactory::Mode m_mode;
    std::shared_ptr<TestStoreOfferLog> m_log;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_left;
    Support::SharedPtr<SQLEngine::DSIExtResultSet> m_right;
    SQLEngine::AEJoinType m_joinType;
    TestStoreRowEvaluator m_evaluator;
    std::string m_name;
    // The conditions taken; still the tree's until the result is given.
    std::vector<SQLEngine::AEBooleanExpr*> m_taken;
    uint32_t m_offers;
};

} // namespace TestStore
} // namespace Varav

#endif
