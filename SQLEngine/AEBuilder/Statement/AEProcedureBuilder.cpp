/*
 * Turns the parse tree of a procedure call into an AEProcedure node. The visit passes the node to
 * BuildProcedureCall, which has BuildProcInfo resolve the name and open the procedure through the
 * data engine; BuildProcInfo then calls BuildParamsList to gather the arguments. Both fill one
 * AEProcCallInfo, whose parts go into the finished node. The procedure has to be open before the
 * arguments are built, because a call with an empty argument list takes its parameters from the
 * opened procedure's metadata.
 */
#include "SQLEngine/AEBuilder/Statement/AEProcedureBuilder.h"

#include "SQLEngine/AEBuilder/AEQueryScope.h"
#include "SQLEngine/AEBuilder/Statement/AEDmlStatementBuilder.h"
#include "SQLEngine/AEBuilder/Statement/AEProcCallInfo.h"
#include "SQLEngine/AEBuilder/Value/AEValueExprBuilder.h"
#include "SQLEngine/AETree/AEUtils.h"
#include "SQLEngine/AETree/Value/AEParameter.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtParameterMetadata.h"
#include "SQLEngine/DSIExt/DSIExtSqlDataEngine.h"
#include "SQLEngine/DSIExt/SEInvalidParseTreeException.h"
#include "SQLEngine/DSIExt/SESqlErrorException.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Parser/PSNonTerminalParseNode.h"
#include "DSI/Client/IParameterSource.h"
#include "DSI/DSIConnPropertyKey.h"
#include "Support/AttributeData.h"

#include <utility>
#include <vector>

using Varav::Support::ATTR_WSTRING;
using Varav::Support::AttributeData;
using Varav::Support::AutoPtr;
using Varav::Support::SharedPtr;
using Varav::Support::varav_wstring;

namespace Varav
{
namespace SQLEngine
{

namespace
{
const char* const PROCEDURE_BUILDER_SOURCE = "AEBuilder/Statement/AEProcedureBuilder";

#define PROCEDURE_BUILDER_INVALID_PT()                                                                       \
    throw SEInvalidParseTreeException(SE_EK_INVALID_PT,                                                      \
                                      SEPlaceParams(__func__, PROCEDURE_BUILDER_SOURCE, __LINE__))

// An absent part of the call may be a null pointer or a node of type PS_DT_NULL; both count as
// missing.
bool ProcIsNullParseNode(PSParseNode* in_node)
{
    return (nullptr == in_node) || (PS_DT_NULL == in_node->GetDataType());
}

// Child in_index of a node of the call, which must be there.
PSParseNode* ProcChildOf(PSParseNode* in_node, uint32_t in_index)
{
    // The index is checked against the child count before the child is fetched. The child returned
    // may itself be a null node, so callers for whom it is optional test it again.
    if (ProcIsNullParseNode(in_node) || (in_node->GetChildCount() <= in_index))
    {
        PROCEDURE_BUILDER_INVALID_PT();
    }
    return in_node->GetChild(in_index);
}

// The pointer returned holds no share of the context, so callers rely on the engine to keep it
// alive.
DSIExtDataEngineContext* ProcContextOf(DSIExtSqlDataEngine* in_dataEngine)
{
    DSIExtDataEngineContext* context = in_dataEngine->GetContext().Get();
    if (nullptr == context)
    {
        SETHROW_INVALID_OPR_IN("ProcContextOf", PROCEDURE_BUILDER_SOURCE);
    }
    return context;
}

// A property that is missing, of another type or null gives way to a fallback, so that composing
// the "not found" message does not itself fail.
varav_wstring ProcCatalogSeparator(DSIExtDataEngineContext* in_context)
{
    AttributeData* value = in_context->GetProperty(DSI::DSI_CONN_CATALOG_NAME_SEPARATOR);
    if ((nullptr == value) || (ATTR_WSTRING != value->GetType()) || value->GetWStringValue().IsNull())
    {
        return varav_wstring(L"");
    }
    return value->GetWStringValue();
}
} // namespace

// The base gets no query scope: BuildParamsList makes its own from the data engine, which
// therefore must not be null.
AEProcedureBuilder::AEProcedureBuilder(DSIExtSqlDataEngine* in_dataEngine)
    : AEBuilderBaseT<AEProcedure, AutoPtr<AEProcedure>>(nullptr), m_dataEngine(in_dataEngine)
{
    if (nullptr == m_dataEngine)
    {
        SETHROW_INVALID_ARG_IN(PROCEDURE_BUILDER_SOURCE);
    }
}

AEProcedureBuilder::~AEProcedureBuilder() = default;

void AEProcedureBuilder::VisitNonTerminalParseNode(PSNonTerminalParseNode* in_node)
{
    BuildProcedureCall(in_node);
}

void AEProcedureBuilder::BuildProcedureCall(PSNonTerminalParseNode* in_node)
{
    AEProcCallInfo info;
    BuildProcInfo(in_node, info);
    // The argument list is moved out of info, which is of no further use. m_result is set last, so
    // a call refused on the way never gets a half-built node here.
    m_result = AutoPtr<AEProcedure>(
        new AEProcedure(info.m_procedure, std::move(info.m_arguments), info.m_hasReturnValue));
}

void AEProcedureBuilder::BuildProcInfo(PSNonTerminalParseNode* in_node, AEProcCallInfo& out_info)
{
    // Child 0 is the target of the return value, a null node when the call has none; child 1 is
    // the procedure, holding its name and then its arguments.
    if (2 != in_node->GetChildCount())
    {
        PROCEDURE_BUILDER_INVALID_PT();
    }
    PSParseNode* procedure = in_node->GetChild(1);
    PSParseNode* nameNode = ProcChildOf(procedure, 0);
    PSParseNode* identifier = ProcChildOf(nameNode, 1);
    if (ProcIsNullParseNode(identifier) || (PS_DT_IDENTIFIER != identifier->GetDataType()))
    {
        PROCEDURE_BUILDER_INVALID_PT();
    }
    const varav_wstring name = identifier->ToString();
    varav_wstring catalog;
    varav_wstring schema;
    // A name written without catalog or schema is reported as written, whatever the adjustment
    // below fills in.
    bool isQualified = false;
    // The qualifier is optional, and so are the catalog and the schema within it, but a qualifier
    // that is present must have both child positions.
    PSParseNode* qualifier = ProcChildOf(nameNode, 0);
    if (!ProcIsNullParseNode(qualifier))
    {
        PSParseNode* catalogNode = ProcChildOf(qualifier, 0);
        PSParseNode* schemaNode = ProcChildOf(qualifier, 1);
        if (!ProcIsNullParseNode(catalogNode))
        {
            catalog = catalogNode->ToString();
            isQualified = true;
        }
        if (!ProcIsNullParseNode(schemaNode))
        {
            schema = schemaNode->ToString();
            isQualified = true;
        }
    }

    DSIExtDataEngineContext* context = ProcContextOf(m_dataEngine);
    // This may change both parts in place, so it has to come before the procedure is looked up
    // with them.
    AEUtils::AdjustCatalogAndSchema(context, catalog, schema, true);
    out_info.m_procedure = m_dataEngine->OpenProcedure(catalog, schema, name);
    if (out_info.m_procedure.IsNull())
    {
        varav_wstring shown = name;
        // With catalog C, schema S, name P and a separator of ".", a call written S.P whose
        // catalog was filled in as C is shown as C.S.P, while one written P is shown as P.
        if (isQualified && !schema.IsNull())
        {
            const varav_wstring separator = ProcCatalogSeparator(context);
            shown = (catalog.IsNull() ? varav_wstring(L"") : catalog) + separator + schema + separator + name;
        }
        throw SESqlErrorException(SESqlError(SE_ERR_STORED_PROCEDURE_NOT_FOUND), std::vector<varav_wstring>{shown});
    }
    BuildParamsList(in_node, out_info);
}

// Needs io_info.m_procedure to be open. The list holds the return value's target first, if there
// is one, and then the arguments in call order; m_hasReturnValue tells a reader of the list which
// of the two its first entry is.
void AEProcedureBuilder::BuildParamsList(PSNonTerminalParseNode* in_node, AEProcCallInfo& io_info)
{
    io_info.m_hasReturnValue = false;
    io_info.m_arguments = AutoPtr<AEValueList>(new AEValueList());

    // The arguments belong to no query: built in no clause of one, and refused when they hold
    // an aggregate of their own.
    AEQueryScope scope(m_dataEngine);
    scope.SetCurrentClause(AE_QS_NONE);
    AEValueExprBuilder valueBuilder(&scope);

    PSParseNode* returnValue = in_node->GetChild(0);
    if (!ProcIsNullParseNode(returnValue))
    {
        io_info.m_hasReturnValue = true;
        io_info.m_arguments->AddNode(valueBuilder.Build(returnValue));
    }

    // A null node here means that the call has no argument list, and nothing is added. A list that
    // is present but empty is a different case, handled below.
    PSParseNode* arguments = ProcChildOf(in_node->GetChild(1), 1);
    if (ProcIsNullParseNode(arguments))
    {
        return;
    }
    const uint32_t count = arguments->GetChildCount();
    if (0 == count)
    {
        // {call p()}: every parameter but the return value takes its default.
        std::vector<DSIExtParameterMetadata>* parameters = io_info.m_procedure->GetParameters();
        if (nullptr == parameters)
        {
            return;
        }
        DSIExtDataEngineContext* context = ProcContextOf(m_dataEngine);
        for (size_t i = 0; i < parameters->size(); ++i)
        {
            // The return value is skipped but still counts in i, so the numbers follow the
            // positions in the metadata: with the return value at index 0 and two more parameters,
            // those get numbers 2 and 3.
            if (DSI::PARAM_RETURN_VALUE == (*parameters)[i].GetParameterType())
            {
                continue;
            }
            // i + 1 must fit in uint16_t: index 65534 gives 65535, while 65535 would wrap to 0 in
            // the cast.
            if (i >= UINT16_MAX)
            {
                // No statement has that many parameters.
                SETHROW_INVALID_OPR_IN("BuildParamsList", PROCEDURE_BUILDER_SOURCE);
            }
            AEParameter* created = new AEParameter(static_cast<uint16_t>(i + 1), true, context);
            // The shared pointer takes the new parameter at once, so it is freed if a later step
            // throws before the list holds it.
            SharedPtr<AEValueExpr> parameter(created);
            created->SetUseDefaultValue(true);
            io_info.m_arguments->AddNode(parameter);
            context->AddParameter(created);
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        SharedPtr<AEValueExpr> argument = valueBuilder.Build(arguments->GetChild(i));
        // The test runs on the built expression, before it joins the list.
        AEDmlStatementBuilder::RejectAggregates(argument.Get());
        io_info.m_arguments->AddNode(argument);
    }
}

} // namespace SQLEngine
} // namespace Varav

#undef PROCEDURE_BUILDER_INVALID_PT
