/*
 * Concatenates wide character values through ETAddCharFunctor, taking the code unit's size from
 * the left operand's encoding, so a trailing terminator is recognised at its full width and the
 * right operand must share that encoding.
 */
#include "SQLEngine/Executor/ETree/Value/ETAddWCharFunctor.h"

#include "SQLEngine/Executor/ETree/ETDataRequest.h"
#include "SQLEngine/Executor/ETree/Value/ETAddCharFunctor.h"
#include "Support/EncodingInfo.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

using namespace Varav::Support;

namespace Varav
{
namespace SQLEngine
{

bool ETAddWCharFunctor::operator()(ETDataRequest& io_result)
{
    ETAddCharFunctor::Concatenate(*m_left, *m_right, io_result,
                                  EncodingInfo::GetNumBytesInCodeUnit(
                                      m_left->GetSqlData()->GetMetadata()->GetEncoding()));
    return false;
}

} // namespace SQLEngine
} // namespace Varav
