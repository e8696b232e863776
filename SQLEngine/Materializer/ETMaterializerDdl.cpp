/*
 * Turns the create and drop statements for tables and indexes from AE nodes into execution
 * statements. The four ETMaterializer methods do no work of their own: each passes its node to one
 * shared helper, which runs a definition materializer on the stack and returns what it built under
 * the general statement type.
 */
#include "SQLEngine/Materializer/ETMaterializer.h"

#include "SQLEngine/AETree/Statement/AECreateIndex.h"
#include "SQLEngine/AETree/Statement/AECreateTable.h"
#include "SQLEngine/AETree/Statement/AEDropIndex.h"
#include "SQLEngine/AETree/Statement/AEDropTable.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "SQLEngine/Materializer/ETDdlMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

// The definition statements are built by a definition materializer that lives for the call.
namespace ETMaterializerDdl
{

AutoPtr<ETStatement> Build(ETMaterializer* in_materializer, AERowCountStatement* in_statement)
{
    ETDdlMaterializer materializer(in_materializer);
    AutoPtr<ETRowCountStatement> built = materializer.Materialize(in_statement);
    // The owner's type changes here from the row-count statement to its base, so the pointer is
    // detached and wrapped again at once. Exactly one owner holds it afterwards.
    return AutoPtr<ETStatement>(built.Detach());
}

} // namespace ETMaterializerDdl

AutoPtr<ETStatement> ETMaterializer::MaterializeCreateTable(AECreateTable* in_node)
{
    return ETMaterializerDdl::Build(this, in_node);
}

AutoPtr<ETStatement> ETMaterializer::MaterializeCreateIndex(AECreateIndex* in_node)
{
    return ETMaterializerDdl::Build(this, in_node);
}

AutoPtr<ETStatement> ETMaterializer::MaterializeDropTable(AEDropTable* in_node)
{
    return ETMaterializerDdl::Build(this, in_node);
}

AutoPtr<ETStatement> ETMaterializer::MaterializeDropIndex(AEDropIndex* in_node)
{
    return ETMaterializerDdl::Build(this, in_node);
}

} // namespace SQLEngine
} // namespace Varav
