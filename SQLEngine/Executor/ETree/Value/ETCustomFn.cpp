/*
 * Adapts a DSIExtScalarFunction to an expression node. The constructor pairs each input type the
 * function declares with the argument at the same position, and RetrieveData hands these pairs to
 * the function. Opening, closing, resetting and child access are passed on to the argument list.
 */
#include "SQLEngine/Executor/ETree/Value/ETCustomFn.h"

#include "SQLEngine/DSIExt/SEThrow.h"
#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETValueList.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

ETCustomFn::ETCustomFn(SharedPtr<DSIExtScalarFunction> in_function, AutoPtr<ETValueList> in_arguments)
    : m_function(in_function), m_arguments(in_arguments.Detach())
{
    if (m_function.Get() == nullptr)
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETCustomFn");
    }
    if (m_arguments.Get() == nullptr)
    {
        // A function without arguments may be handed no list at all.
        m_arguments = new ETValueList();
    }
    const std::vector<SqlTypeMetadata*>& inputTypes = m_function->GetInputMetadata();
    // The loop below indexes the arguments by input position, so there must be at least one for
    // each declared input. Surplus arguments are accepted and get no input value.
    if (m_arguments->GetChildCount() < inputTypes.size())
    {
        SETHROW_INVALID_ARG_IN("ETree/Value/ETCustomFn");
    }
    m_inputs.reserve(inputTypes.size());
    for (size_t i = 0; i < inputTypes.size(); ++i)
    {
        m_inputs.push_back(
            DSIExtInputParameterValue(inputTypes[i], m_arguments->GetItem(static_cast<uint32_t>(i)), false));
    }
}

ETCustomFn::~ETCustomFn()
{
    // The input values only borrow the argument nodes: drop them first.
    m_inputs.clear();
    ReleaseChild(m_arguments);
}

uint32_t ETCustomFn::GetChildCount() const
{
    return m_arguments->GetChildCount();
}

ETNode* ETCustomFn::GetChild(uint32_t in_index) const
{
    return m_arguments->GetChild(in_index);
}

varav_wstring ETCustomFn::GetLogString() const
{
    varav_wstring name;
    m_function->GetName(name);
    varav_wstring log(L"ETCustomFn: ");
    log += name;
    return log;
}

void ETCustomFn::Open()
{
    m_arguments->Open();
}

void ETCustomFn::Close()
{
    m_arguments->Close();
}

void ETCustomFn::Reset()
{
    m_arguments->Reset();
}

// Open only when every argument is open; with no arguments the loop is skipped and the answer is
// true.
bool ETCustomFn::IsOpen() const
{
    const uint16_t count = static_cast<uint16_t>(m_arguments->GetChildCount());
    for (uint16_t i = 0; i < count; ++i)
    {
        if (!m_arguments->IsOpen(i))
        {
            return false;
        }
    }
    return true;
}

bool ETCustomFn::RetrieveData(ETDataRequest& io_request)
{
    // Execute runs only at offset zero. A call with a larger offset reads on in the result of the
    // earlier run, so each new row has to start at offset zero.
    if (0 == io_request.GetOffset())
    {
        m_function->Execute(m_inputs);
    }
    return m_function->RetrieveData(io_request.GetSqlData(), io_request.GetOffset(), io_request.GetMaxSize());
}

} // namespace SQLEngine
} // namespace Varav
