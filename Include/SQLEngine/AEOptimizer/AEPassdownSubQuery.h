// Passes down the body of an uncorrelated predicate or scalar sub-query; correlated ones are
// never offered.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNSUBQUERY_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNSUBQUERY_H

namespace Varav
{
namespace SQLEngine
{

class AESubQuery;
class AEValueSubQuery;
class DSIExtOperationHandlerFactory;

class AEPassdownSubQuery
{
public:
    // Borrows the factory.
    explicit AEPassdownSubQuery(DSIExtOperationHandlerFactory* in_factory);

    virtual ~AEPassdownSubQuery() {}

    // A sub-query below IN, EXISTS or a quantified comparison: its body is replaced by what the
    // data engine returns; the sub-query node itself stays.
    void Passdown(AESubQuery* in_subQuery);

    // A scalar sub-query: its operand is replaced by what the data engine returns.
    void Passdown(AEValueSubQuery* in_subQuery);

private:
    DSIExtOperationHandlerFactory* m_factory;

    AEPassdownSubQuery(const AEPassdownSubQuery&) = delete;
    AEPassdownSubQuery& operator=(const AEPassdownSubQuery&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
