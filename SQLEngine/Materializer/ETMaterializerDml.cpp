/*
 * Turns insert, update and delete statements, and the set clauses they use, into their execution
 * form. The statement methods share one helper that creates an ETDmlMaterializer for the length of
 * the call, and the single-clause method uses the same kind of object directly. The list method
 * calls the single-clause method for each child, so clauses keep their order.
 */
#include "SQLEngine/Materializer/ETMaterializer.h"

#include "SQLEngine/AETree/Statement/AEInsert.h"
#include "SQLEngine/AETree/Statement/AEInsertDefaults.h"
#include "SQLEngine/AETree/Statement/AESearchedDelete.h"
#include "SQLEngine/AETree/Statement/AESearchedUpdate.h"
#include "SQLEngine/AETree/Statement/AESetClause.h"
#include "SQLEngine/AETree/Statement/AESetClauseList.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/Statement/ETRowCountStatement.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClause.h"
#include "SQLEngine/Executor/ETree/Statement/ETSetClauseList.h"
#include "SQLEngine/Materializer/ETDmlMaterializer.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace ETMaterializerDml
{

AutoPtr<ETStatement> BuildDml(ETMaterializer* in_materializer, AERowCountStatement* in_node)
{
    ETDmlMaterializer materializer(in_materializer);
    return AutoPtr<ETStatement>(materializer.Materialize(in_node).Detach());
}

} // namespace ETMaterializerDml

AutoPtr<ETStatement> ETMaterializer::MaterializeInsert(AEInsert* in_node)
{
    return ETMaterializerDml::BuildDml(this, in_node);
}

AutoPtr<ETStatement> ETMaterializer::MaterializeInsertDefaults(AEInsertDefaults* in_node)
{
    return ETMaterializerDml::BuildDml(this, in_node);
}

AutoPtr<ETStatement> ETMaterializer::MaterializeSearchedUpdate(AESearchedUpdate* in_node)
{
    return ETMaterializerDml::BuildDml(this, in_node);
}

AutoPtr<ETStatement> ETMaterializer::MaterializeSearchedDelete(AESearchedDelete* in_node)
{
    return ETMaterializerDml::BuildDml(this, in_node);
}

// The result is a raw pointer that the caller must take over; MaterializeSetClauseList does so by
// wrapping it immediately.
ETSetClause* ETMaterializer::MaterializeSetClause(AESetClause* in_node)
{
    ETDmlMaterializer materializer(this);
    return materializer.Materialize(in_node);
}

AutoPtr<ETSetClauseList> ETMaterializer::MaterializeSetClauseList(AESetClauseList* in_list)
{
    if (nullptr == in_list)
    {
        SETHROW_INVALID_ARG_IN("Materializer/ETMaterializer");
    }
    // An empty input list gives an empty result list, not null. The owner frees a half-built list
    // when a later clause throws.
    AutoPtr<ETSetClauseList> list(new ETSetClauseList());
    const uint32_t count = in_list->GetChildCount();
    for (uint32_t index = 0; index < count; ++index)
    {
        // Shared ownership begins before the clause is added, so it is released if AddNode throws.
        SharedPtr<ETSetClause> clause(MaterializeSetClause(in_list->GetElement(index)));
        if (clause.IsNull())
        {
            SETHROW_INVALID_ARG_IN("./Include/ETree/ETNodeListT");
        }
        list->AddNode(clause);
    }
    return list;
}

} // namespace SQLEngine
} // namespace Varav
