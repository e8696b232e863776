/*
 * Runs the optimizer passes over one statement tree, in place and in a fixed order. A query with
 * join reordering switched on goes through the reorderer and then the filter optimizer; for any
 * statement, the passdown pass follows if the context supplied a handler factory, and caching
 * marks come last if that property is on. The constructor takes its collaborators from the
 * executor context, while Optimize reads the engine properties anew on each call. After
 * reordering, filter optimization and passdown the tree can be dumped, each dump depending on its
 * own bit in the log flags.
 */
#include "SQLEngine/AEOptimizer/AEVaravOptimizer.h"

#include "SQLEngine/AEOptimizer/AEFilterOptimizer.h"
#include "SQLEngine/AEOptimizer/AEPassdownOpOptimizer.h"
#include "SQLEngine/AEOptimizer/AEReorderer.h"
#include "SQLEngine/AETree/AEGraphVizLog.h"
#include "SQLEngine/AETree/AETreeLog.h"
#include "SQLEngine/AETree/AETreeWalker.h"
#include "SQLEngine/AETree/Relational/AERelationalExpr.h"
#include "SQLEngine/AETree/Statement/AEStatement.h"
#include "SQLEngine/DSIExt/DSIExtDataEngineContext.h"
#include "SQLEngine/DSIExt/DSIExtDataEnginePropertyKey.h"
#include "SQLEngine/DSIExt/DSIExtExecutorContext.h"
#include "SQLEngine/DSIExt/DSIExtOperationHandlerFactory.h"
#include "SQLEngine/DSIExt/SEThrow.h"
#include "Support/AttributeData.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

namespace
{

const char kVaravOptimizerPath[] = "AEOptimizer/AEVaravOptimizer";

// One dump after a pass: its flag, its trace line and its GraphViz file.
struct VaravOptimizerStage
{
    // Bit looked up in the tree log flags property; while it is clear, the stage writes neither
    // text nor graph.
    uint32_t m_flag;
    const char* m_line;
    const wchar_t* m_graphVizName;
};

const VaravOptimizerStage kVaravOptimizerPostReorder = {
    DSIEXT_TREE_LOG_POST_REORDER, "Post-ReOrder ==========================================================",
    L"AETreePostReOrder.dot"};
const VaravOptimizerStage kVaravOptimizerPostOptimize = {
    DSIEXT_TREE_LOG_POST_OPTIMIZE, "Post-Optimize ==========================================================",
    L"AETreePostOptimize.dot"};
const VaravOptimizerStage kVaravOptimizerPostPassdown = {
    DSIEXT_TREE_LOG_POST_PASSDOWN, "Post-Passdown ==========================================================",
    L"AETreePostPassdown.dot"};

// Whether a "Y"/"N" property is exactly "Y" (a lower-case y or "Yes" is off).
bool VaravOptimizerIsYes(AttributeData* in_value)
{
    return (nullptr != in_value) && (ATTR_WSTRING == in_value->GetType()) &&
           (varav_wstring("Y") == in_value->GetWStringValue());
}

// Writes the tree after a pass when the flags ask for it. The tree log writes only at trace
// level; the GraphViz file only under the same rule and with a log folder.
void VaravOptimizerDump(AETreeLog* in_log, uint32_t in_flags, const VaravOptimizerStage& in_stage,
                        AEStatement* in_statement)
{
    // The log is null when the flags are 0, because Optimize creates it only for a nonzero value.
    if ((nullptr == in_log) || (0 == (in_flags & in_stage.m_flag)))
    {
        return;
    }
    in_log->LogTrace("Varav::SQLEngine", "AEVaravOptimizer", "Optimize", "%s", in_stage.m_line);
    in_log->DumpToLog(in_statement);
    // The AEGraphVizLog constructor throws when no log folder is set, so IsEnabled has to be asked
    // first; otherwise a missing folder would fail the statement.
    if ((0 != (in_flags & DSIEXT_TREE_LOG_GRAPHVIZ)) && in_log->IsEnabled() && AEGraphVizLog::IsEnabled())
    {
        AEGraphVizLog graph(varav_wstring(in_stage.m_graphVizName));
        graph.DumpToLog(in_statement);
    }
}

} // namespace

AEVaravOptimizer::AEVaravOptimizer(DSIExtExecutorContext* in_context, uint32_t in_parameterSetCount)
    : m_handlerFactory(nullptr), m_passdownInfo(nullptr), m_context(nullptr), m_parameterSetCount(in_parameterSetCount)
{
    if (nullptr == in_context)
    {
        SETHROW_INVALID_ARG_IN(kVaravOptimizerPath);
    }
    // The factory may be null, in which case Optimize leaves out the passdown pass.
    m_handlerFactory = in_context->GetOperationHandlerFactory();
    m_passdownInfo = in_context->GetPassdownInformation();
    m_context = in_context->GetDataEngineContext();
    // Unlike the factory, this context is required: Optimize reads its properties without checking
    // the pointer again.
    if (nullptr == m_context)
    {
        SETHROW_INVALID_ARG_IN(kVaravOptimizerPath);
    }
}

AEVaravOptimizer::~AEVaravOptimizer() {}

void AEVaravOptimizer::Optimize(AEStatement* in_statement)
{
    if (nullptr == in_statement)
    {
        SETHROW_INVALID_ARG_IN(kVaravOptimizerPath);
    }
    // Both read before anything changes: a missing key fails the statement untouched.
    const bool isReorder = VaravOptimizerIsYes(m_context->GetProperty(DSIEXT_DE_REORDER_JOINS));
    AttributeData* flagsValue = m_context->GetProperty(DSIEXT_DE_TREE_LOG_FLAGS);
    // A property of another type counts as no flags, which turns all dumps off.
    const uint32_t flags = (ATTR_UINT32 == flagsValue->GetType()) ? flagsValue->GetUInt32Value() : 0;

    // Stays null when no flag is set, and each later dump then returns at once.
    AutoPtr<AETreeLog> log;
    if (0 != flags)
    {
        log = AutoPtr<AETreeLog>(new AETreeLog(varav_wstring("AETree.log")));
    }

    // Filter optimization sits under the same condition as reordering, so turning the reorder
    // property off skips both passes.
    if ((AE_NT_QUERY == in_statement->GetNodeType()) && isReorder)
    {
        {
            // The inner block ends the reorderer's life before the tree is dumped and the next
            // pass starts on it.
            AEReorderer reorderer(m_context);
            reorderer.Optimize(in_statement);
        }
        VaravOptimizerDump(log.Get(), flags, kVaravOptimizerPostReorder, in_statement);
        {
            AEFilterOptimizer filterOptimizer(m_context, m_passdownInfo);
            filterOptimizer.Optimize(in_statement);
        }
        VaravOptimizerDump(log.Get(), flags, kVaravOptimizerPostOptimize, in_statement);
    }

    if (nullptr != m_handlerFactory)
    {
        // Set before the pass is built, so the factory already knows the count when the pass uses
        // it.
        m_handlerFactory->SetParameterSetCount(m_parameterSetCount);
        AEPassdownOpOptimizer passdown(m_handlerFactory);
        passdown.Optimize(in_statement);
        VaravOptimizerDump(log.Get(), flags, kVaravOptimizerPostPassdown, in_statement);
    }

    // Comes after the other passes so that caching is evaluated on the tree in the shape they
    // leave behind.
    if (VaravOptimizerIsYes(m_context->GetProperty(DSIEXT_DE_USE_RESULT_CACHING)))
    {
        // Only marks change here, never the shape of the tree.
        for (AETreeWalker walker(in_statement); walker.HasMore();)
        {
            AENode* node = walker.GetNext();
            if (node->IsRelationalExpr())
            {
                node->GetAsRelationalExpr()->EvaluateUseCaching();
            }
        }
    }
}

} // namespace SQLEngine
} // namespace Varav
