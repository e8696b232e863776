#include "SQLEngine/DSIExt/DSIExtProjectValPassdownVisitor.h"

#include "SQLEngine/DSIExt/DSIExtAbstractProjectionHandler.h"
#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtProjectValPassdownVisitor::DSIExtProjectValPassdownVisitor(DSIExtAbstractProjectionHandler& in_handler)
    : m_handler(in_handler), m_result(false)
{
}

DSIExtProjectValPassdownVisitor::~DSIExtProjectValPassdownVisitor() = default;

bool DSIExtProjectValPassdownVisitor::Passdown(AEValueExpr*)
{
    SETHROW_INVALID_OPR("Passdown");
}

void DSIExtProjectValPassdownVisitor::PassdownAllColumns(AEValueExpr*)
{
    SETHROW_INVALID_OPR("PassdownAllColumns");
}

void DSIExtProjectValPassdownVisitor::VisitAdd(AEAdd*)
{
    SETHROW_INVALID_OPR("VisitAdd");
}

void DSIExtProjectValPassdownVisitor::VisitAggrFunction(AEAggrFunction*)
{
    SETHROW_INVALID_OPR("VisitAggrFunction");
}

void DSIExtProjectValPassdownVisitor::VisitColumn(AEColumn*)
{
    SETHROW_INVALID_OPR("VisitColumn");
}

void DSIExtProjectValPassdownVisitor::VisitCountStarAggrFunction(AECountStarAggrFunction*)
{
    SETHROW_INVALID_OPR("VisitCountStarAggrFunction");
}

void DSIExtProjectValPassdownVisitor::VisitCustomScalarFn(AECustomScalarFn*)
{
    SETHROW_INVALID_OPR("VisitCustomScalarFn");
}

void DSIExtProjectValPassdownVisitor::VisitDefault(AEDefault*)
{
    SETHROW_INVALID_OPR("VisitDefault");
}

void DSIExtProjectValPassdownVisitor::VisitDivide(AEDivide*)
{
    SETHROW_INVALID_OPR("VisitDivide");
}

void DSIExtProjectValPassdownVisitor::VisitIntervalLiteral(AEIntervalLiteral*)
{
    SETHROW_INVALID_OPR("VisitIntervalLiteral");
}

void DSIExtProjectValPassdownVisitor::VisitLiteral(AELiteral*)
{
    SETHROW_INVALID_OPR("VisitLiteral");
}

void DSIExtProjectValPassdownVisitor::VisitMultiply(AEMultiply*)
{
    SETHROW_INVALID_OPR("VisitMultiply");
}

void DSIExtProjectValPassdownVisitor::VisitNegate(AENegate*)
{
    SETHROW_INVALID_OPR("VisitNegate");
}

void DSIExtProjectValPassdownVisitor::VisitNull(AENull*)
{
    SETHROW_INVALID_OPR("VisitNull");
}

void DSIExtProjectValPassdownVisitor::VisitParameter(AEParameter*)
{
    SETHROW_INVALID_OPR("VisitParameter");
}

void DSIExtProjectValPassdownVisitor::VisitRename(AERename*)
{
    SETHROW_INVALID_OPR("VisitRename");
}

void DSIExtProjectValPassdownVisitor::VisitScalarFn(AEScalarFn*)
{
    SETHROW_INVALID_OPR("VisitScalarFn");
}

void DSIExtProjectValPassdownVisitor::VisitSearchedCase(AESearchedCase*)
{
    SETHROW_INVALID_OPR("VisitSearchedCase");
}

void DSIExtProjectValPassdownVisitor::VisitSearchedWhenClause(AESearchedWhenClause*)
{
    SETHROW_INVALID_OPR("VisitSearchedWhenClause");
}

void DSIExtProjectValPassdownVisitor::VisitSimpleCase(AESimpleCase*)
{
    SETHROW_INVALID_OPR("VisitSimpleCase");
}

void DSIExtProjectValPassdownVisitor::VisitSimpleWhenClause(AESimpleWhenClause*)
{
    SETHROW_INVALID_OPR("VisitSimpleWhenClause");
}

void DSIExtProjectValPassdownVisitor::VisitSubtract(AESubtract*)
{
    SETHROW_INVALID_OPR("VisitSubtract");
}

void DSIExtProjectValPassdownVisitor::VisitValueSubQuery(AEValueSubQuery*)
{
    SETHROW_INVALID_OPR("VisitValueSubQuery");
}


} // namespace SQLEngine
} // namespace Varav
