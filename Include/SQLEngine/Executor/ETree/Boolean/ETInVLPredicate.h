// value IN (item, item, ...) over a list of value expressions, with the data engine's equality
// functor: TRUE at the first item equal to the value (later items are not read), UNKNOWN when
// none is and a NULL took part, FALSE otherwise (an empty list too).
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETINVLPREDICATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETINVLPREDICATE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETBinaryExprT.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class DSIExtBinaryBooleanFunctor;

class ETInVLPredicate : public ETBinaryExprT<ETBooleanExpr, ETValueExpr, ETValueList,
                                             Support::SharedPtr<ETValueExpr>, Support::AutoPtr<ETValueList>>
{
public:
    // The value and the items deliver values of the one type, which both requests copy (null:
    // InvalidArgument). The list and the functor are taken over; a null functor is refused
    // (InvalidArgument), as no comparison could then be made.
    ETInVLPredicate(Support::SqlTypeMetadata* in_type, Support::SharedPtr<ETValueExpr> in_left,
                    Support::AutoPtr<ETValueList> in_list, DSIExtBinaryBooleanFunctor* in_functor);

    ~ETInVLPredicate() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_IN_VL_PREDICATE; }
    Support::varav_wstring GetLogString() const override;

    // The value, then every item.
    void Open() override;
    void Close() override;
    void Reset() override;
    // The value's answer.
    bool IsOpen() const override;

    ETBoolean Evaluate() override;

private:
    // Clears both values (NULL flag, length 0).
    void ResetCache();

    ETDataRequest m_leftData;
    ETDataRequest m_rightData;
    DSIExtBinaryBooleanFunctor* m_functor;
};

} // namespace SQLEngine
} // namespace Varav

#endif
