// The output walk over the parameter sets of one execution: moving on from a set writes the
// output values the data store filled for it back into the application's buffers; a set whose
// output cannot be written is marked in error.
#ifndef VARAV_ODBC_OUTPUTPARAMSETITER_H
#define VARAV_ODBC_OUTPUTPARAMSETITER_H

#include "DSI/Client/IParameterSetIter.h"
#include "ODBC/ParameterSet.h"

namespace Varav
{
namespace DSI
{
class IParameterSetStatusSet;
}
namespace Support
{
class IWarningListener;
}

namespace ODBC
{

class AppDescriptor;
class DiagManager;
class ParamSetLayout;

class OutputParamSetIter : public DSI::IParameterSetIter
{
public:
    // A set whose outputs raised a warning (a truncated value) is marked successful with
    // information.
    OutputParamSetIter(DiagManager& in_diagnostics, AppDescriptor& in_apd, ImplParamDescriptor& in_ipd,
                       const ParamSetLayout& in_layout, DSI::IParameterSetStatusSet& in_statuses,
                       uint16_t in_numParams);
    ~OutputParamSetIter() override;

    bool Next() override;
    DSI::IParameterSet* GetParameterSet() override { return &m_set; }
    uint32_t GetParameterSetIndex() override { return m_set.GetSetNumber(); }
    uint32_t GetParameterSetCount() override { return m_setsToProcess; }
    bool IsEmpty() override { return 0 == m_set.GetSourceCount(); }

private:
    void PushOutput(uint32_t in_setNumber);

    DiagManager& m_diagnostics;
    AppDescriptor& m_apd;
    const ParamSetLayout& m_layout;
    DSI::IParameterSetStatusSet& m_statuses;
    ParameterSet m_set;
    uint32_t m_setsToProcess = 0;
    bool m_isDone = false;
};

} // namespace ODBC
} // namespace Varav

#endif
