// COALESCE(e1, ..., en): the first argument that is not NULL (with the empty-is-NULL mark, not
// empty either), converted to the result type; NULL when every argument is. An argument is read
// once per evaluation: it is kept in a cache, cleared before each evaluation, that the node reads
// in the argument's own type to test it and that the value then reads again. The requests of the
// tests and their values are made once, with the node.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOALESCE_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCOALESCE_H

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "Support/AutoPtr.h"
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

    // The arguments.
    void Open() override;
    void Close() override;
    void Reset() override;
    bool IsOpen() const override;

    bool RetrieveData(ETDataRequest& io_request) override;

private:
    // Whether the argument's value of this evaluation counts as NULL: read (whole) from its
    // cache in the argument's own type.
    bool IsNullArgument(uint32_t in_index);

    // Each argument as the node gives it: its cache, converted to the result type when needed.
    Support::AutoPtr<ETValueList> m_values;
    // Per argument, its cache and the request in its own type that tests it.
    std::vector<ETCachedValueExpr*> m_caches;
    std::vector<ETDataRequest> m_tests;
    bool m_isEmptyStringNull;
};

} // namespace SQLEngine
} // namespace Varav

#endif
