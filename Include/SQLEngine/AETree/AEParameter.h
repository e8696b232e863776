// A dynamic parameter (?) of an algebra tree: whether it stands for the DEFAULT value and the
// type it takes from its place in the tree.
#ifndef VARAV_SQLENGINE_AETREE_AEPARAMETER_H
#define VARAV_SQLENGINE_AETREE_AEPARAMETER_H

namespace Varav
{
namespace Support
{
class SqlTypeMetadata;
}

namespace SQLEngine
{

class AEParameter
{
public:
    virtual ~AEParameter() {}

    virtual bool UseDefaultValue() const = 0;

    // Settles and returns the parameter's type; owned by the parameter.
    virtual Support::SqlTypeMetadata* GetMetadata() = 0;
};

} // namespace SQLEngine
} // namespace Varav

#endif
