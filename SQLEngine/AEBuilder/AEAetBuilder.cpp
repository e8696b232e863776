#include "SQLEngine/AEBuilder/AEAetBuilder.h"

#include "SQLEngine/DSIExt/SESqlErrorException.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

AutoPtr<AEStatement> AEAetBuilder::Build(PSParseNode*, DSIExtSqlDataEngine*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

} // namespace SQLEngine
} // namespace Varav
