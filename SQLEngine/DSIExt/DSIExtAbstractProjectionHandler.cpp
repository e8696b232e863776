#include "SQLEngine/DSIExt/DSIExtAbstractProjectionHandler.h"


#include "SQLEngine/DSIExt/SEThrow.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

DSIExtAbstractProjectionHandler::DSIExtAbstractProjectionHandler() : m_nextOutputColumn(0) {}

DSIExtAbstractProjectionHandler::~DSIExtAbstractProjectionHandler() = default;

AutoPtr<AETable> DSIExtAbstractProjectionHandler::Passdown(AEProject*)
{
    SETHROW_INVALID_OPR("Passdown");
}

bool DSIExtAbstractProjectionHandler::PassdownAdd(AEAdd*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownAggrFunction(AEAggrFunction*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownCountStarAggrFunction(AECountStarAggrFunction*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownCustomScalarFn(AECustomScalarFn*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownDefault(AEDefault*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownDivide(AEDivide*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownIntervalLiteral(AEIntervalLiteral*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownLiteral(AELiteral*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownMultiply(AEMultiply*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownNegate(AENegate*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownNull(AENull*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownParameter(AEParameter*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownRename(AERename*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownScalarFn(AEScalarFn*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSearchedCase(AESearchedCase*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSearchedWhenClause(AESearchedWhenClause*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSimpleCase(AESimpleCase*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSimpleWhenClause(AESimpleWhenClause*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownSubtract(AESubtract*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownValueSubQuery(AEValueSubQuery*, const varav_wstring*)
{
    return false;
}

bool DSIExtAbstractProjectionHandler::PassdownProxyColumn(AEProxyColumn*, const varav_wstring*)
{
    SETHROW_INVALID_OPR("PassdownProxyColumn");
}

void DSIExtAbstractProjectionHandler::AddOutputColumn(uint16_t in_tableColumn)
{
    m_columnMap[in_tableColumn] = m_nextOutputColumn;
    ++m_nextOutputColumn;
}

void DSIExtAbstractProjectionHandler::PassdownValueExpr(AEValueList*, uint16_t)
{
    SETHROW_INVALID_OPR("PassdownValueExpr");
}

void DSIExtAbstractProjectionHandler::UpdateCorrelationSpec(AETable*, AETable*)
{
    SETHROW_INVALID_OPR("UpdateCorrelationSpec");
}

void DSIExtAbstractProjectionHandler::UpdateProjectList(AEValueList*, uint16_t, AETable*)
{
    SETHROW_INVALID_OPR("UpdateProjectList");
}

} // namespace SQLEngine
} // namespace Varav
