// Told when an explicit descriptor that it uses goes away; a statement then returns every role
// the descriptor held to its own implicit descriptor.
#ifndef VARAV_ODBC_IDESCRIPTORLISTENER_H
#define VARAV_ODBC_IDESCRIPTORLISTENER_H

namespace Varav
{
namespace ODBC
{

class Descriptor;

class IDescriptorListener
{
public:
    virtual ~IDescriptorListener() {}
    virtual void DropDescriptor(Descriptor* in_descriptor) = 0;
};

} // namespace ODBC
} // namespace Varav

#endif
