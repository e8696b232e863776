#include "SQLEngine/Materializer/ETMaterializer.h"

#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// Statements that change definitions: not executed yet.
AutoPtr<ETStatement> ETMaterializer::MaterializeCreateTable(AECreateTable*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeCreateIndex(AECreateIndex*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeDropTable(AEDropTable*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

AutoPtr<ETStatement> ETMaterializer::MaterializeDropIndex(AEDropIndex*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
