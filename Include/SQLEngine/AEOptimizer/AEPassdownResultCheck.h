// The checks an answer of a data engine's operation handler passes before the optimizer builds
// on it: an answer that cannot stand for the offered operation is an internal error of the data
// engine (HY000), raised before the tree is changed.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNRESULTCHECK_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEPASSDOWNRESULTCHECK_H

#include "SQLEngine/DSIExt/DSIExtResultSet.h"
#include "Support/SharedPtr.h"

#include <cstdint>

namespace Varav
{
namespace SQLEngine
{

class AERelationalExpr;
class AETable;

class AEPassdownResultCheck
{
public:
    // The number of columns the result set describes (0 when it describes none).
    static uint16_t GetColumnCount(DSIExtResultSet* in_result);

    // A null result set, or one whose column count is not in_expected, throws
    // SELogicErrorException naming in_path and in_line.
    static void CheckColumns(const Support::SharedPtr<DSIExtResultSet>& in_result, uint16_t in_expected,
                             const char* in_path, int in_line);

    // Throws SELogicErrorException naming in_path and in_line.
    [[noreturn]] static void Refuse(const char* in_path, int in_line);

    // in_node viewed as a data-engine table; any other node throws SEInvalidArgumentException.
    static AETable* GetAsTable(AERelationalExpr* in_node);

private:
    AEPassdownResultCheck() = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
