// The state of one statement on the server as the protobuf client sees it: the statement
// handle and signature the server returned, the columns and parameters they describe, the
// values pushed at execution time and the cancel flag.
#ifndef VARAV_VIDOVEV_POAVATICAPROTOBUFEXECUTIONCONTEXT_H
#define VARAV_VIDOVEV_POAVATICAPROTOBUFEXECUTIONCONTEXT_H

#include "DSI/Client/DSIResultSetColumns.h"
#include "Vidovev/Core/VidovevSettings.h"
#include "Vidovev/IExecutionContext.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Varav
{
namespace Support
{
class ILogger;
} // namespace Support

namespace Vidovev
{
namespace Protobuf
{
class Signature;
class StatementHandle;
} // namespace Protobuf

class POAvaticaClient;

// How one parameter is described to the application.
struct POParameterDescription
{
    int16_t m_sqlType;
    uint32_t m_length;
    int16_t m_precision;
    int16_t m_scale;
    bool m_setsPrecisionAndScale;
};

class POAvaticaProtobufExecutionContext : public IExecutionContext
{
public:
    static constexpr uint32_t NO_STATEMENT_ID = 0xFFFFFFFFu;

    POAvaticaProtobufExecutionContext(VidovevSettings& in_settings, Support::ILogger& in_log,
                                      POAvaticaClient& in_client);

    // Closes an open server statement that was not abandoned; never throws.
    virtual ~POAvaticaProtobufExecutionContext();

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

    uint32_t GetStatementId() const;

    // A copy; an empty signature when none is held.
    Protobuf::Signature GetSignature() const;

    // Whether the signature gives the 0-based column a precision and scale that describe a
    // DECIMAL (VidovevUtils::AreDecimalDigitsUsable), which its type then holds, of at most
    // MAX_ROUNDING_PRECISION digits: the doubles a server sends in the column are rounded to
    // that scale.
    static constexpr int32_t MAX_ROUNDING_PRECISION = 38;
    bool DeclaresDecimalDigits(uint16_t in_column) const;

    // Takes the handle of a prepare answer (and the signature in it): the statement is open.
    void InitializeMetadata(std::unique_ptr<Protobuf::StatementHandle> in_handle);

    // Takes the signature of a catalog answer; no server statement is opened.
    void InitializeMetadata(std::unique_ptr<Protobuf::Signature> in_signature);

    // The server statement that computed a catalog answer: closed on the server when this
    // context goes, so that catalog calls leave no statement open.
    void AdoptCatalogStatement(const std::string& in_connectionId, uint32_t in_statementId);

    // The 1-based parameter's description from the signature and the settings.
    POParameterDescription DescribeParameter(uint16_t in_number) const;

    bool IsStatementOpen() const { return m_isStatementOpen; }

    // The statement's time limit for execute and fetch, in seconds (0: none; HYT00).
    void SetQueryTimeout(uint32_t in_seconds) override { m_queryTimeout = in_seconds; }
    uint32_t GetQueryTimeout() const override { return m_queryTimeout; }

    void AbandonServerStatement() const override { m_isAbandoned = true; }
    bool IsServerStatementAbandoned() const override { return m_isAbandoned.load(); }
    void TakeServerStatement(IExecutionContext& io_fresh) override;

    // The signature of an execution's answer: columns it describes otherwise than the
    // statement's are the statement's from now on (IExecutionContext::HoldResultColumns).
    void AdoptResultColumns(const Protobuf::Signature& in_signature);
    void HoldResultColumns(bool in_isHeld) override { m_areColumnsHeld = in_isHeld; }

    POAvaticaProtobufExecutionContext(const POAvaticaProtobufExecutionContext&) = delete;
    POAvaticaProtobufExecutionContext& operator=(const POAvaticaProtobufExecutionContext&) = delete;

private:
    // The columns of m_signature; nothing changes when one cannot be described.
    void CreateSelectColumns();

    VidovevSettings& m_settings;
    SQLEngine::DSIExtParameterCacheManager m_parameterCache;
    DSI::DSIResultSetColumns m_columns;
    std::unique_ptr<Protobuf::StatementHandle> m_statementHandle;
    std::unique_ptr<Protobuf::Signature> m_signature;
    Support::ILogger& m_log;
    POAvaticaClient& m_client;
    std::atomic<bool> m_isCanceled;
    POCancelFlag m_cancelFlag;
    bool m_isStatementOpen;
    std::atomic<uint32_t> m_queryTimeout;
    mutable std::atomic<bool> m_isAbandoned;
    bool m_areColumnsHeld;
};

} // namespace Vidovev
} // namespace Varav

#endif
