// STUB: the materializer spine stands in here until it is built; every operation refuses.
#include "SQLEngine/AETree/Boolean/AEBooleanExpr.h"
#include "SQLEngine/AETree/Value/AEValueExpr.h"
#include "SQLEngine/DSIExt/SESqlError.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/Executor/ETree/Boolean/ETBooleanExpr.h"
#include "SQLEngine/Executor/ETree/Relational/ETRelationalExpr.h"
#include "SQLEngine/Executor/ETree/Statement/ETStatement.h"
#include "SQLEngine/Executor/ETree/Value/ETValueExpr.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"
#include "SQLEngine/Materializer/ETMaterializer.h"
#include "SQLEngine/Materializer/ETMaterializerUtils.h"
#include "SQLEngine/Materializer/ETPushDownContainer.h"
#include "SQLEngine/Materializer/ETPushDownFilter.h"
#include "SQLEngine/Materializer/IPushDownSort.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

Support::AutoPtr<ETStatement> ETMaterializer::Materialize(AEStatement*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETValueExpr* ETMaterializer::MaterializeValueExpr(AEValueExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETRelationalExpr> ETMaterializer::MaterializeRelationalExpr(AERelationalExpr*, IPushDownContainer*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETMaterializer::MaterializeBooleanExpr(AEBooleanExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETValueList> ETMaterializer::MaterializeValueList(AEValueList*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeQuery(AEQuery*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeInsert(AEInsert*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeInsertDefaults(AEInsertDefaults*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeSearchedUpdate(AESearchedUpdate*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeSearchedDelete(AESearchedDelete*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeCreateTable(AECreateTable*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeCreateIndex(AECreateIndex*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeDropTable(AEDropTable*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeDropIndex(AEDropIndex*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeProcedureCall(AEProcedureCall*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeAlterTable(AEAlterTable*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeCreateView(AECreateView*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeDropView(AEDropView*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeGrant(AEGrant*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeRevoke(AERevoke*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeSetCatalog(AESetCatalog*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETStatement> ETMaterializer::MaterializeSetSchema(AESetSchema*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::AddConversionNode(AEValueExpr*, Support::SqlTypeMetadata&, Support::SharedPtr<ETValueExpr>&, Support::IWarningListener*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::AddConversionNode(Support::SqlTypeMetadata&, AERelationalExpr*, Support::AutoPtr<ETRelationalExpr>&, Support::IWarningListener*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::AddConversionNode(const std::vector<Support::SqlTypeMetadata*>&, AERelationalExpr*, Support::AutoPtr<ETRelationalExpr>&, Support::IWarningListener*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::UpdateProxyColRefs(AENode*, AERelationalExpr*, AEQueryScope*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::UpdateProxyColRefs(AENode*, ETRelationalExpr*, AEQueryScope*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

bool ETMaterializerUtils::GetColumnOffset(AENode*, ETRelationalExpr*, uint16_t&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::UpdateColumnReferences(AENode*, AENode*, AERelationalExpr*, ETRelationalExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<AEValueExpr> ETMaterializerUtils::CloneValueExpr(AEValueExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<AEBooleanExpr> ETMaterializerUtils::CloneBooleanExpr(AEBooleanExpr*)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::SplitFilterForPushDown(AEBooleanExpr*, Support::AutoVector<IPushDownFilter>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<AEBooleanExpr> ETMaterializerUtils::RemovePushedDownFilters(AEBooleanExpr*, const std::set<AEBooleanExpr*>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<AEBooleanExpr> ETMaterializerUtils::RemovePushedDownFilters(AEBooleanExpr*, const IPushDownContainer&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::PushDownThroughProject(AEProject*, IPushDownContainer*, ETPushDownContainer&, Support::AutoPtr<IPushDownSort>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

void ETMaterializerUtils::PushDownThroughSubquery(ETMaterializer*, AESubQuery*, IPushDownContainer*, ETPushDownContainer&, Support::AutoVector<IPushDownFilter>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETBooleanExpr> ETMaterializerUtils::ChainOrComparisons(ETMaterializer*, AENode*, Support::SharedPtr<ETValueExpr>, Support::SqlTypeMetadata*, DSI::DSIColumnMetadata&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

Support::AutoPtr<ETValueList> ETMaterializerUtils::MaterializeConvertedValueList(ETMaterializer*, AEValueList*, const std::vector<Support::SqlTypeMetadata*>&)
{
    throw SESqlErrorException(SESqlError(SE_ERR_FEATURE_NOT_SUPPORTED));
}

ETPushDownContainer::ETPushDownContainer(IPushDownContainer* in_parent) : m_parent(in_parent), m_sort(nullptr) {}

ETPushDownContainer::ETPushDownContainer(IPushDownContainer* in_parent, const RelationSet& in_local)
    : m_parent(in_parent), m_sort(nullptr), m_localRelations(in_local)
{
}

ETPushDownContainer::~ETPushDownContainer() {}

void ETPushDownContainer::AddFilter(IPushDownFilter* in_filter)
{
    m_filters.push_back(in_filter);
}

void ETPushDownContainer::SetSort(IPushDownSort* in_sort)
{
    m_sort = in_sort;
}

void ETPushDownContainer::AddSubtreeDependency(AERelationalExpr* in_relation)
{
    m_dependencies.insert(in_relation);
}

ETPushDownFilter::ETPushDownFilter(AEBooleanExpr* in_filter) : m_filter(in_filter), m_isPushedDown(false) {}

ETPushDownFilter::~ETPushDownFilter() {}

} // namespace SQLEngine
} // namespace Varav
