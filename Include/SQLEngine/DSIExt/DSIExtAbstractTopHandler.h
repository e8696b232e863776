// Takes a TOP apart for a data engine: a row count that is a literal, or a parameter whose value
// stays fixed during the execution, reaches the data engine as an unsigned number.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTTOPHANDLER_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTABSTRACTTOPHANDLER_H

#include "SQLEngine/DSIExt/ITopHandler.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class IWarningListener;
}

namespace SQLEngine
{

class DSIExtAbstractTopHandler : public ITopHandler
{
public:
    // The listener (kept, not owned) receives the warnings of converting a parameter's value.
    explicit DSIExtAbstractTopHandler(Support::IWarningListener* in_warningListener);

    ~DSIExtAbstractTopHandler() override;

    // The answer of PassdownTopN for the operand's table and the row count; null for a count that
    // is no literal or fixed parameter, or a parameter value that does not convert cleanly. A
    // percentage TOP throws SEInvalidOperationException; a literal that is no unsigned number
    // raises the conversion error.
    Support::SharedPtr<DSIExtResultSet> Passdown(AETop* in_top) override;

    // The limited result set, or null to decline.
    virtual Support::SharedPtr<DSIExtResultSet> PassdownTopN(Support::SharedPtr<DSIExtResultSet> in_table,
                                                             uint64_t in_rowCount) = 0;

protected:
    Support::IWarningListener* GetWarningListener() const { return m_warningListener; }

private:
    DSIExtAbstractTopHandler(const DSIExtAbstractTopHandler&) = delete;
    DSIExtAbstractTopHandler& operator=(const DSIExtAbstractTopHandler&) = delete;

    Support::IWarningListener* m_warningListener;
};

} // namespace SQLEngine
} // namespace Varav

#endif
