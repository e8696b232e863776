// The collation that compares encoded bytes; the process default collation of columns.
#ifndef VARAV_DSI_DSIBINARYCOLLATION_H
#define VARAV_DSI_DSIBINARYCOLLATION_H

#include "DSI/ICollation.h"

namespace Varav
{
namespace DSI
{

class DSIBinaryCollation : public ICollation
{
public:
    DSIBinaryCollation() {}

    bool IsEqual(const ICollation& in_other) const override;
};

} // namespace DSI
} // namespace Varav

#endif
