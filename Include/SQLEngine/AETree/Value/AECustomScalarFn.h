// A call of a scalar function that the data engine supplies, with an optional argument list.
// Its name and result type are the function object's; the node keeps its own column
// description.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AECUSTOMSCALARFN_H
#define VARAV_SQLENGINE_AETREE_VALUE_AECUSTOMSCALARFN_H

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/DSIExtScalarFunction.h"
#include "Support/AutoPtr.h"
#include "Support/SharedPtr.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AECustomScalarFn final : public AEValueExpr
{
public:
    // Shares the function (a null one throws SEInvalidArgumentException) and takes the
    // arguments over when there are any; a call without arguments has no children.
    AECustomScalarFn(Support::SharedPtr<DSIExtScalarFunction> in_function,
                     Support::AutoPtr<AEValueList> in_arguments);

    // Clones the arguments and shares the same function object.
    AECustomScalarFn(const AECustomScalarFn& in_other);

    ~AECustomScalarFn() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override { return new AECustomScalarFn(*this); }
    AENodeType GetNodeType() const override { return AE_NT_CUSTOM_SCALAR_FN; }

    // "AECustomScalarFn: " with the function's name.
    Support::varav_wstring GetLogString() const override;

    // 1 with arguments, else 0.
    uint32_t GetChildCount() const override;

    // The argument list for 0 (SEInvalidOperationException without one); any other index
    // throws SEInvalidArgumentException.
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    // The same name (case included) and as many expected arguments; the arguments are compared
    // as children.
    bool IsEqual(const AENode* in_other) const override;

    AECustomScalarFn* GetAsCustomScalarFn() override { return this; }
    const AECustomScalarFn* GetAsCustomScalarFn() const override { return this; }

    // The function's result type, owned by the function; SEInvalidOperationException while the
    // function has none.
    Support::SqlTypeMetadata* GetMetadata() override;

    // The result type's column size for the column description's length.
    uint32_t GetColumnSize() override;

    // Hands the function the arguments' current types; true when the function's result type
    // changed. The context is not used.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

    const Support::varav_wstring& GetScalarFnName() const { return m_functionName; }

    // The argument list, still owned by the node; null without arguments.
    AEValueList* GetArguments() const { return m_arguments.Get(); }
    bool HasArguments() const { return !m_arguments.IsNull(); }

    // Hands the list over (an empty holder when there is none); the node is left without
    // arguments.
    Support::AutoPtr<AEValueList> TakeArguments();

    // Takes the list over and becomes its parent: a null list throws SEInvalidArgumentException,
    // a node that has arguments SEInvalidOperationException.
    void SetArguments(Support::AutoPtr<AEValueList> in_arguments);

    // The types the function expects its arguments in, owned by the function.
    const std::vector<Support::SqlTypeMetadata*>& GetExpectedArgMetadata() const;

    // The data engine's function, still shared by the node.
    const Support::SharedPtr<DSIExtScalarFunction>& GetFunction() const { return m_function; }

private:
    // Points at the function's result type and sizes the column after it.
    void TakeOutputMetadata();

    Support::varav_wstring m_functionName;
    Support::SharedPtr<DSIExtScalarFunction> m_function;
    Support::AutoPtr<AEValueList> m_arguments;
    // The function's result type, owned by the function.
    Support::SqlTypeMetadata* m_outputMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
