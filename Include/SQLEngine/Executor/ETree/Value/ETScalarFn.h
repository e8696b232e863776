// The base of every scalar-function node of the execution tree: the built-in ODBC functions and
// the functions a data engine supplies. A function node computes its value for the current row
// in RetrieveData, from arguments it retrieves itself through requests typed for each argument.
// Character and binary results are delivered in byte windows from the request's offset, at most
// its maximum size; RetrieveData answers true while bytes remain beyond the window.
//
// A node without arguments has no children; the argument holders (ETUnaryFnT ... ETQuaternaryFnT)
// and ETCustomFn expose their arguments as children.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARFN_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETSCALARFN_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"

#include <cstdint>
#include <vector>

namespace Varav
{
namespace SQLEngine
{

class ETValueList;

class ETScalarFn : public ETValueExpr
{
public:
    ~ETScalarFn() override;

    // Calls the visitor's VisitScalarFn, whatever the function.
    void AcceptVisitor(ETNodeVisitor* in_visitor) override;

    ETNodeType GetNodeType() const override { return ET_NT_SCALAR_FN; }

    // No children here; a node with arguments answers its own.
    uint32_t GetChildCount() const override { return 0; }

    // Refused whatever the index (InvalidOperation): a node without arguments has no child.
    ETNode* GetChild(uint32_t in_index) const override;

    // The most bytes a character or binary value the function computes may take; by default
    // the engine's largest value (2 GiB - 1). The data engine's bound comes from the factory.
    void SetMaxValueSize(uint32_t in_bytes) { m_maxValueSize = in_bytes; }
    uint32_t GetMaxValueSize() const { return m_maxValueSize; }

protected:
    ETScalarFn();

    // Refuses a value of in_bytes bytes above the bound with string data right truncation
    // (22001): a function whose value's size follows from its arguments checks it before it
    // builds any of the value.
    void CheckValueSize(uint64_t in_bytes) const;

    // Retrieves an argument into its request, whole: clears the request's NULL flag first; true
    // when the argument is NULL.
    static bool RetrieveArgument(ETValueExpr* in_argument, ETDataRequest& io_request);

    // Refuses (InvalidArgument) a missing argument list, or one or a type list shorter than the
    // function's argument count.
    static void CheckArguments(ETValueList* in_arguments, const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                               uint32_t in_count);

    // Gives the request its own value of a copy of the expected type at the index (a null type is
    // refused), offset 0 and no size limit.
    static void PrepareArgument(ETDataRequest& io_request, const std::vector<Support::SqlTypeMetadata*>& in_metadata,
                                uint32_t in_index);

    // Whether the first in_count arguments of the list are open; stops at the first that is not.
    static bool AreArgumentsOpen(ETValueList* in_arguments, uint32_t in_count);

    // Marks the function's result NULL; answers false (no more data), for RetrieveData to return.
    static bool SetResultNull(ETDataRequest& io_request);

private:
    uint32_t m_maxValueSize;
};

} // namespace SQLEngine
} // namespace Varav

#endif
