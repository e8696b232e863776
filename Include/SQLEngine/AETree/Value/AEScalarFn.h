// A call of one of the engine's built-in scalar functions (UCASE, SUBSTRING, NOW, CAST, ...):
// the name as written, the function's number, the arguments, the result type and the type each
// argument is expected to have. The function catalogue works the types out; the node keeps
// them and asks the catalogue again when its arguments' types change.
#ifndef VARAV_SQLENGINE_AETREE_VALUE_AESCALARFN_H
#define VARAV_SQLENGINE_AETREE_VALUE_AESCALARFN_H

#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/AETree/Value/AEValueList.h"
#include "SQLEngine/DSIExt/SEScalarFnID.h"
#include "Support/AutoPtr.h"
#include "Support/varav_wstring.h"

#include <vector>

namespace Varav
{
namespace SQLEngine
{

class AEScalarFn final : public AEValueExpr
{
public:
    // Takes the result type (required: null throws SEInvalidArgumentException), the column
    // description (when given; the column is unnamed either way and as wide as the result type),
    // the arguments (may be null: a call without an argument list) and the elements of the
    // expected argument types, leaving the caller's vector empty.
    AEScalarFn(const Support::varav_wstring& in_name, SEScalarFnID in_id,
               Support::AutoPtr<Support::SqlTypeMetadata> in_metadata,
               Support::AutoPtr<DSI::DSIColumnMetadata> in_columnMetadata,
               Support::AutoPtr<AEValueList> in_arguments,
               std::vector<Support::SqlTypeMetadata*>& io_expectedArgMetadata);

    // Clones the arguments and copies the expected argument types.
    AEScalarFn(const AEScalarFn& in_other);

    ~AEScalarFn() override;

    void AcceptVisitor(AENodeVisitor& in_visitor) override;
    AENode* Clone() const override;
    AENodeType GetNodeType() const override { return AE_NT_SCALAR_FN; }
    Support::varav_wstring GetLogString() const override;

    // The argument list is child 0 when there is one. Another index throws
    // SEInvalidArgumentException, index 0 without arguments SEInvalidOperationException.
    uint32_t GetChildCount() const override;
    AENode* GetChild(uint32_t in_index) override;
    const AENode* GetChild(uint32_t in_index) const override;

    // A built-in function equals a call of the same number whatever the names; a function that
    // is none (SE_SCALAR_FN_COUNT) equals one of the same name, case aside.
    bool IsEqual(const AENode* in_other) const override;

    AEScalarFn* GetAsScalarFn() override { return this; }
    const AEScalarFn* GetAsScalarFn() const override { return this; }

    // Asks the catalogue for the types again and checks the arguments; true when the result
    // type changed (SQL type, sign or length). A refusal leaves the node unchanged.
    bool UpdateMetadata(DSIExtDataEngineContext* in_context) override;

    const Support::varav_wstring& GetScalarFnName() const { return m_name; }
    SEScalarFnID GetScalarFnID() const { return m_id; }

    // The arguments, still held by the node; null without.
    AEValueList* GetArguments() const { return m_arguments.Get(); }
    bool HasArguments() const { return !m_arguments.IsNull(); }

    // Hands the arguments out; the node is left without. Without arguments it throws
    // SEInvalidOperationException.
    Support::AutoPtr<AEValueList> TakeArguments();

    // Takes a list while the node has none and becomes its parent. A null list throws
    // SEInvalidArgumentException, a list while one is held SEInvalidOperationException; either
    // way the offered holder is left as it was.
    void SetArguments(Support::AutoPtr<AEValueList>& io_arguments);
    void SetArguments(Support::AutoPtr<AEValueList>&& io_arguments) { SetArguments(io_arguments); }

    // One type per argument, in argument order, owned by the node.
    std::vector<Support::SqlTypeMetadata*>& GetExpectedArgMetadata() { return m_expectedArgMetadata; }
    const std::vector<Support::SqlTypeMetadata*>& GetExpectedArgMetadata() const
    {
        return m_expectedArgMetadata;
    }

    // Deletes the expected argument types, the last first, and empties the vector.
    void DeleteMetadata();

private:
    // Unnamed, without a name, as wide as the result type.
    void InitializeColumnMetadata();

    Support::varav_wstring m_name;
    SEScalarFnID m_id;
    Support::AutoPtr<AEValueList> m_arguments;
    std::vector<Support::SqlTypeMetadata*> m_expectedArgMetadata;
};

} // namespace SQLEngine
} // namespace Varav

#endif
