// Converts the value of its operand (child 0) into a target type.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETCONVERT_H

#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace Support
{
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETConvert : public ETValueExpr
{
public:
    // Takes the operand over, whose values are of the source type; conversion warnings go to
    // the listener, which must outlive the node.
    ETConvert(Support::AutoPtr<ETValueExpr> in_operand, const Support::SqlTypeMetadata& in_sourceType,
              Support::IWarningListener& in_listener);

    // The same with a shared operand, as the conversion factory makes it: the metadata is the
    // operand's (the source), copied; a null type, operand or listener is refused
    // (InvalidArgument).
    ETConvert(Support::SqlTypeMetadata* in_sourceType, Support::SharedPtr<ETValueExpr> in_operand,
              Support::IWarningListener* in_listener);

    ~ETConvert() override;

    ETNodeType GetNodeType() const override { return ET_NT_CONVERT; }

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    Support::varav_wstring GetLogString() const override;

    uint32_t GetChildCount() const override { return 1; }

    // Only index 0, the operand (InvalidArgument otherwise).
    ETNode* GetChild(uint32_t in_index) const override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    // Reads the operand whole and converts it into the request's value, whose type is the
    // target; the converted value is delivered whole.
    bool RetrieveData(ETDataRequest& io_request) override;

private:
    Support::SharedPtr<ETValueExpr> m_operand;
    ETDataRequest m_source;
    Support::IWarningListener* m_listener;
};

} // namespace SQLEngine
} // namespace Varav

#endif
