// The base of every aggregate with an argument: it holds the argument expression, the argument's
// type and the request the argument is fetched into, and the function and quantifier the node
// computes. Reset starts a group, Update takes the current input row, RetrieveData gives the
// group's value (and may be repeated within the group).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGREGATEFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_AGGREGATEFUNCTIONS_ETAGGREGATEFN_H

#include "SQLEngine/DSIExt/SEAggrFunctionID.h"
#include "SQLEngine/DSIExt/SESetQuantifier.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETUnaryValueExpr.h"

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support
namespace SQLEngine
{

class ETAggregateFn : public ETUnaryValueExpr
{
public:
    ~ETAggregateFn() override;

    // Every argument aggregate is visited as VisitAggregateFn.
    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override;

    // Closes the argument and forgets the group.
    void Close() override;
    void Reset() override = 0;
    bool RetrieveData(ETDataRequest& io_request) override = 0;
    void Update() override = 0;

    virtual SESetQuantifier GetQuantifierType() const { return m_quantifierType; }
    virtual SEAggrFunctionID GetAggregationType() const { return m_aggregationType; }

protected:
    // The argument type is borrowed; the node fetches into a copy of it. A null argument or
    // type is refused (InvalidArgument).
    ETAggregateFn(Support::SharedPtr<ETValueExpr> in_operand, Support::SqlTypeMetadata* in_argumentType,
                  SEAggrFunctionID in_aggregationType, SESetQuantifier in_quantifierType);

    // The current row's argument, whole (long values too); null when it is NULL.
    Support::SqlData* FetchArgument();

    ETDataRequest& GetArgumentRequest() { return m_argumentRequest; }
    Support::SqlTypeMetadata* GetArgumentType() const { return m_argumentType; }

private:
    Support::SqlTypeMetadata* m_argumentType;
    ETDataRequest m_argumentRequest;
    SEAggrFunctionID m_aggregationType;
    SESetQuantifier m_quantifierType;
};

} // namespace SQLEngine
} // namespace Varav

#endif
