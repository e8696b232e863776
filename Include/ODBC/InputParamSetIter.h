// The input walk over the parameter sets of one execution: each step positions the
// application's buffers on the next set to run and converts every input value into its
// parameter's SQL value. Values the application sent at execution are not read again.
#ifndef VARAV_ODBC_INPUTPARAMSETITER_H
#define VARAV_ODBC_INPUTPARAMSETITER_H

#include "DSI/Client/IParameterSetIter.h"
#include "ODBC/ParameterSet.h"
#include "Support/AutoPtr.h"

#include <sql.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace Varav
{
namespace DSI
{
class IParameterSetStatusSet;
}
namespace Support
{
class ICToSqlConverter;
class IWStreamConverter;
class IWarningListener;
class SqlCData;
} // namespace Support

namespace ODBC
{

class AppDescriptor;
class DiagManager;
class ParamSetLayout;

class InputParamSetIter : public DSI::IParameterSetIter
{
public:
    // The values already pushed, as (set, parameter) pairs; all references outlive the walk.
    // A set whose values raised a warning is marked successful with information.
    InputParamSetIter(DiagManager& in_diagnostics, AppDescriptor& in_apd, ImplParamDescriptor& in_ipd,
                      const ParamSetLayout& in_layout, DSI::IParameterSetStatusSet& in_statuses,
                      uint16_t in_numParams, const std::set<std::pair<uint32_t, uint16_t>>& in_pushed);
    ~InputParamSetIter() override;

    bool Next() override;
    DSI::IParameterSet* GetParameterSet() override { return &m_set; }
    uint32_t GetParameterSetIndex() override { return m_set.GetSetNumber(); }
    uint32_t GetParameterSetCount() override { return m_setsToProcess; }
    bool IsEmpty() override { return 0 == m_set.GetSourceCount(); }

private:
    void PullInput(uint32_t in_setNumber);
    // Character input into a character parameter of a declared length: transcoded into the
    // parameter's encoding, 22001 when it does not fit.
    void Transcode(size_t in_index, const char* in_data, const SQLLEN* in_octetLength, uint32_t in_setNumber,
                   uint16_t in_paramNumber);

    DiagManager& m_diagnostics;
    AppDescriptor& m_apd;
    const ParamSetLayout& m_layout;
    DSI::IParameterSetStatusSet& m_statuses;
    ParameterSet m_set;
    const std::set<std::pair<uint32_t, uint16_t>>& m_pushed;
    uint32_t m_setsToProcess = 0;
    bool m_isDone = false;
    // One C value and one converter per input source, made on the first set and reused.
    std::vector<std::unique_ptr<Support::SqlCData>> m_cData;
    std::vector<Support::AutoPtr<Support::ICToSqlConverter>> m_converters;
    std::vector<Support::AutoPtr<Support::IWStreamConverter>> m_streams;
};

} // namespace ODBC
} // namespace Varav

#endif
