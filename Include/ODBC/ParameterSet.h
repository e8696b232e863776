// The parameters of one direction during an execution: one source per input (input and
// input-output) or per output (output and input-output) parameter, in ascending number,
// refilled for every parameter set. An input-output parameter has a source on each side.
#ifndef VARAV_ODBC_PARAMETERSET_H
#define VARAV_ODBC_PARAMETERSET_H

#include "DSI/Client/IParameterSet.h"
#include "ODBC/ExecuteParamSource.h"

#include <memory>
#include <vector>

namespace Varav
{
namespace ODBC
{

class ImplParamDescriptor;

class ParameterSet : public DSI::IParameterSet
{
public:
    // Parameters 1 to in_numParams must have IPD records (DescRecNotFound otherwise).
    ParameterSet(ImplParamDescriptor& in_ipd, uint16_t in_numParams, bool in_isInput);
    ~ParameterSet() override;

    void GetParamSources(std::vector<DSI::IParameterSource*>& io_sources) override;
    uint16_t GetTotalNumParams() override { return m_numParams; }

    size_t GetSourceCount() const { return m_sources.size(); }
    ExecuteParamSource& GetSource(size_t in_index) { return *m_sources[in_index]; }

    // The current set's number, 0 before the first.
    uint32_t GetSetNumber() const { return m_setNumber; }
    void SetSetNumber(uint32_t in_setNumber) { m_setNumber = in_setNumber; }

private:
    std::vector<std::unique_ptr<ExecuteParamSource>> m_sources;
    uint16_t m_numParams;
    uint32_t m_setNumber = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
