// Converts chosen columns of its child to the SQL types its consumer asks for: a column with a
// type entry is read in that type (the child's own) and converted into the type of the value
// the consumer's request brings; a column without one passes through. A column keeps the
// converter chosen at its first read. A long value is read in pieces from the child only when
// its bytes are copied as they are; any other conversion reads it whole on its first piece and
// serves the later pieces from the converted value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALCONVERT_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_RELATIONAL_ETRELATIONALCONVERT_H

#include "SQLEngine/Executor/ETree/Relational/ETUnaryRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueWindow.h"
#include "Support/AutoVector.h"

#include <vector>

namespace Varav
{
namespace Support
{
class ISqlToSqlConverter;
class IWarningListener;
class SqlTypeMetadata;
} // namespace Support

namespace SQLEngine
{

class ETRelationalConvert : public ETUnaryRelationalExpr
{
public:
    // One type entry per column of the child, null where the column passes through; the types
    // must outlive the node. A null child or listener is refused (InvalidArgument).
    ETRelationalConvert(const std::vector<Support::SqlTypeMetadata*>& in_types,
                        Support::AutoPtr<ETRelationalExpr> in_child, Support::IWarningListener* in_listener);
    ~ETRelationalConvert() override;

    void AcceptVisitor(ETNodeVisitor* in_visitor) override;
    ETNodeType GetNodeType() const override { return ET_NT_RELATIONAL_CONVERT; }
    Support::varav_wstring GetLogString() const override;

    void Open(DSI::DSICursorType in_cursorType) override;
    void Close() override;
    bool IsOpen() const override;
    void Reset() override;

    DSI::IColumn* GetColumn(uint16_t in_column) override;
    // The number of type entries.
    uint16_t GetColumnCount() override;
    uint64_t GetRowCount() override;
    bool IsOffsetSupported() override;

    // A column past the last is refused (InvalidArgument).
    bool RetrieveData(uint16_t in_column, ETDataRequest& io_request) override;

protected:
    bool DoMove(const ETMoveRequest& in_request) override;

private:
    Support::AutoVector<ETDataRequest> m_requests;
    Support::AutoVector<Support::ISqlToSqlConverter> m_converters;
    Support::IWarningListener* m_listener;
    // Per column, the value converted whole on its last first piece.
    std::vector<ETValueWindow> m_windows;
};

} // namespace SQLEngine
} // namespace Varav

#endif
