#include "SQLEngine/Materializer/ETMaterializer.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Statements that change data: not executed yet.
AutoPtr<ETStatement> ETMaterializer::MaterializeInsert(AEInsert*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeInsertDefaults(AEInsertDefaults*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeSearchedUpdate(AESearchedUpdate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeSearchedDelete(AESearchedDelete*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
