// What a data engine tells the optimizer about the work it takes over. The default offers
// nothing.
#ifndef VARAV_SQLENGINE_DSIEXT_DSIEXTPASSDOWNINFORMATION_H
#define VARAV_SQLENGINE_DSIEXT_DSIEXTPASSDOWNINFORMATION_H

namespace Varav
{
namespace SQLEngine
{

class DSIExtPassdownInformation
{
public:
    DSIExtPassdownInformation() {}

    virtual ~DSIExtPassdownInformation() {}
};

} // namespace SQLEngine
} // namespace Varav

#endif
