#include "SQLEngine/AEBuilder/AEAetBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "SQLEngine/Parser/PSParseNode.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const AEAETBUILDER_SOURCE = "AEBuilder/AEAetBuilder";
}

AutoPtr<AEStatement> AEAetBuilder::Build(PSParseNode* in_root, DSIExtSqlDataEngine*)
{
    if (nullptr == in_root)
    {
        SETHROW_INVALID_ARG_IN(AEAETBUILDER_SOURCE);
    }
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AETopNSort* BuildTopNSortNode(PSNonTerminalParseNode* in_selectLimit, AutoPtr<AERelationalExpr> in_operand,
                              AEQueryScope* in_scope)
{
    if ((nullptr == in_selectLimit) || (nullptr == in_scope) || in_operand.IsNull())
    {
        SETHROW_INVALID_ARG_IN(AEAETBUILDER_SOURCE);
    }
    if (PS_NT_SELECT_LIMIT != in_selectLimit->GetNonTerminalType())
    {
        throw SEInvalidParseTreeException(SE_EK_INVALID_PT,
                                          SEPlaceParams("BuildTopNSortNode", AEAETBUILDER_SOURCE, __LINE__));
    }
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
