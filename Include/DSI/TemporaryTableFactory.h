// Builds temporary tables, giving them the default swap assistant when none is given.
#ifndef VARAV_DSI_TEMPORARYTABLEFACTORY_H
#define VARAV_DSI_TEMPORARYTABLEFACTORY_H

#include "DSI/ITemporaryTable.h"
#include "Support/AutoPtr.h"

namespace Varav
{
namespace DSI
{

class ISwapAssistant;
class TemporaryTableInfo;

class TemporaryTableFactory
{
public:
    // A null assistant becomes a round-robin one keeping 16 blocks resident under strategy 2
    // and any number under strategies 1 and 3. The assistant is taken over.
    static Support::AutoPtr<ITemporaryTable>
    MakeNewTemporaryTable(Support::AutoPtr<TemporaryTableInfo> in_info, uint32_t in_maxLongDataSize,
                          uint8_t in_bytesPerChar, uint32_t in_blockSize, uint32_t in_minBlockCount,
                          ISwapAssistant* in_assistant);
};

} // namespace DSI
} // namespace Varav

#endif
