// COALESCE(e1, ..., en): the first argument that is not NULL (with the empty-is-NULL mark, not
// empty either), converted to the result type; NULL when every argument is. An argument is read
// once per evaluation: it is kept in a cache that its NULL test and its value both read, and
// that is cleared before each evaluation. The tests are not children of the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOALESCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOALESCE_H

#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
#include "Support/AutoVector.h"
#include "Support/SharedPtr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace Support
{
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETCachedValueExpr;

class ETCoalesce : public ETValueExpr
{
public:
    // The arguments in order with their own types (the types they are tested in), the result
    // type (an argument of another type is converted to it, warnings going to the listener),
    // and whether an empty value counts as NULL. No argument, a null argument or type, or fewer
    // types than arguments is refused (InvalidArgument).
    ETCoalesce(const std::vector<Support::SharedPtr<ETValueExpr>>& in_arguments,
               const std::vector<Support::SqlTypeMetadata*>& in_argumentTypes,
               const Support::SqlTypeMetadata& in_resultType, Support::IWarningListener* in_listener,
               bool in_isEmptyStringNull);

    ~ETCoalesce() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_CASE; }
    // One child: the list of the arguments as given (index 0; InvalidArgument otherwise).
    uint32_t GetChildCount() const override { return 1; }
    ETNode* GetChild(uint32_t in_index) const override;
    Support::varav_wstring GetLogString() const override;

    // The arguments, then their tests.
    void Open() override;
    void Close() override;
    void Reset() override;
    bool IsOpen() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // Each argument as the node gives it: its cache, converted to the result type when needed.
    Support::AutoPtr<ETValueList> m_values;
    // Per argument, its NULL test over its cache, and the cache.
    Support::AutoVector<ETBooleanExpr> m_tests;
    std::vector<ETCachedValueExpr*> m_caches;
};

} // namespace SQLEngine
} // namespace Varav

#endif
