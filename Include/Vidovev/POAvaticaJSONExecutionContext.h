// The state of one statement on the server as a JSON client sees it: the parsed answer that
// described it (a prepare answer or the first answer of a catalog request), its statement id,
// signature, columns and parameters, the values pushed at execution time and the cancel flag.
#ifndef VARAV_VIDOVEV_POAVATICAJSONEXECUTIONCONTEXT_H
#define VARAV_VIDOVEV_POAVATICAJSONEXECUTIONCONTEXT_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/IExecutionContext.h"
#include "Vidovev/POAvaticaProtobufExecutionContext.h"

#include <rapidjson/document.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{

class IPOClient;

class POAvaticaJSONExecutionContext : public IExecutionContext
{
public:
    POAvaticaJSONExecutionContext(VidovevSettings& in_settings, Support::ILogger& in_log,
                                  IPOClient& in_client);

    // Closes an open server statement that was not abandoned; never throws.
    virtual ~POAvaticaJSONExecutionContext();

    DSI::IColumns* GetColumnMetadata() override;
    uint16_t GetNumParams() const override;
    SQLEngine::DSIExtParameterCacheManager::ParameterCacheReference GetParameterCacheReference() override;
    const std::string& GetQuery() const override;
    bool IsCanceled() const override;
    bool IsParameterized() const override;
    void PopulateParameters(DSI::IParameterManager* in_parameterManager) override;
    void SetIsCanceled(bool in_isCanceled) override;
    void SetCancelFlag(const POCancelFlag& in_cancelFlag) override;
    const std::atomic<bool>* GetCancelFlag() const override;
    void SetQueryTimeout(uint32_t in_seconds) override { m_queryTimeout = in_seconds; }
    uint32_t GetQueryTimeout() const override { return m_queryTimeout; }
    void AbandonServerStatement() const override { m_isAbandoned = true; }
    bool IsServerStatementAbandoned() const override { return m_isAbandoned.load(); }
    void TakeServerStatement(IExecutionContext& io_fresh) override;

    // The signature of an execution's answer: columns it describes otherwise than the
    // statement's are the statement's from now on (IExecutionContext::HoldResultColumns); a
    // signature without a list of columns describes none otherwise.
    void AdoptResultColumns(const rapidjson::Value& in_signature);
    void HoldResultColumns(bool in_isHeld) override { m_areColumnsHeld = in_isHeld; }

    int32_t GetStatementId() const { return m_statementId; }

    // Takes the statement id, signature, query, columns and parameters from a prepare answer
    // or a result-set answer (also inside "Service$ExecuteResponse"). The parsed answer stays
    // in the context even when this throws.
    void InitializeMetadata(const std::string& in_answer);

    // The signature's "parameters" array, null without one.
    const rapidjson::Value* GetParameters() const { return m_parameters; }

    // The Vidovev type code of the 0-based parameter ("parameterType"), 0 when absent.
    int32_t GetParameterType(uint16_t in_index) const;

    // The 1-based parameter's description from its type and the settings.
    POParameterDescription DescribeParameter(uint16_t in_number) const;

    bool IsStatementOpen() const { return m_isStatementOpen; }

    POAvaticaJSONExecutionContext(const POAvaticaJSONExecutionContext&) = delete;
    POAvaticaJSONExecutionContext& operator=(const POAvaticaJSONExecutionContext&) = delete;

private:
    // The columns of m_columnList; nothing changes when one cannot be described.
    void CreateSelectColumns();

    // Makes the list (its "columns" member's value, null when absent) the statement's, unless it
    // is alike the one it has.
    void AdoptColumns(const rapidjson::Value* in_columns);

    VidovevSettings& m_settings;
    SQLEngine::DSIExtParameterCacheManager m_parameterCache;
    DSI::DSIResultSetColumns m_columns;
    rapidjson::Document m_answer;
    const rapidjson::Value* m_parameters;
    const rapidjson::Value* m_signature;
    // The statement's columns: those of m_signature, or the copy of those of an answer since.
    const rapidjson::Value* m_columnList;
    rapidjson::Document m_adoptedColumns;
    std::string m_query;
    Support::ILogger& m_log;
    IPOClient& m_client;
    int32_t m_statementId;
    std::atomic<bool> m_isCanceled;
    POCancelFlag m_cancelFlag;
    std::atomic<uint32_t> m_queryTimeout;
    bool m_isStatementOpen;
    mutable std::atomic<bool> m_isAbandoned;
    bool m_areColumnsHeld;
};

} // namespace Vidovev
} // namespace Varav

#endif
