// value IS NULL. With the empty-is-NULL mark (a data engine that stores empty strings as NULL)
// an empty value counts as NULL too. Never UNKNOWN; IS NOT NULL is a NOT over it.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETNULLPREDICATE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_BOOLEAN_ETNULLPREDICATE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/ETUnaryExprT.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/SharedPtr.h"

namespace Varav
{
namespace Support
{
class SqlData;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETNullPredicate : public ETUnaryExprT<ETBooleanExpr, ETValueExpr, Support::SharedPtr<ETValueExpr>>
{
public:
    // The operand's type is copied (null: InvalidArgument), as a null operand is refused.
    ETNullPredicate(Support::SqlTypeMetadata* in_type, Support::SharedPtr<ETValueExpr> in_operand,
                    bool in_isEmptyStringNull);

    ~ETNullPredicate() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_NULL_PREDICATE; }
    Support::varav_wstring GetLogString() const override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    // Reads the whole value: TRUE for NULL (or, with the mark, length 0), FALSE otherwise.
    ETBoolean Evaluate() override;

private:
    ETDataRequest m_data;
    Support::SqlData* m_value;
    bool m_isEmptyStringNull;
};

} // namespace SQLEngine
} // namespace Varav

#endif
