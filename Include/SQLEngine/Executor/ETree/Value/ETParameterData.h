// One bound parameter value of one execution, shared by every parameter marker of a statement
// that carries the same number: the application's input value, its length, whether the marker
// stands for the column's default, and the buffer that receives an output value.
#ifndef VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETERDATA_H
#define VARAV_SQLENGINE_EXECUTOR_ETREE_VALUE_ETPARAMETERDATA_H

#include "Support/UnsafeSharedObject.h"

#include <cstdint>

namespace Varav
{
namespace Support
{
class SqlData;
}

namespace SQLEngine
{

class ETParameterData : public Support::UnsafeSharedObject
{
public:
    // The buffers stay the execution layer's; none is copied.
    ETParameterData(const void* in_inputData, uint32_t in_inputLength, bool in_useDefault,
                    Support::SqlData* in_outputData)
        : m_inputData(in_inputData), m_inputLength(in_inputLength), m_useDefault(in_useDefault),
          m_outputData(in_outputData)
    {
    }

    const void* GetInputData() const { return m_inputData; }
    uint32_t GetInputLength() const { return m_inputLength; }
    bool IsDefaultValue() const { return m_useDefault; }
    void SetIsDefaultValue(bool in_useDefault) { m_useDefault = in_useDefault; }

    // Null when the parameter is not bound for output.
    Support::SqlData* GetOutputData() const { return m_outputData; }

    ETParameterData(const ETParameterData&) = delete;
    ETParameterData& operator=(const ETParameterData&) = delete;

private:
    const void* m_inputData;
    uint32_t m_inputLength;
    bool m_useDefault;
    Support::SqlData* m_outputData;
};

} // namespace SQLEngine
} // namespace Varav

#endif
