// The base of every whole-statement optimizer pass: each rewrites the tree below the statement in
// place.
#ifndef VARAV_SQLENGINE_AEOPTIMIZER_AEOPTIMIZER_H
#define VARAV_SQLENGINE_AEOPTIMIZER_AEOPTIMIZER_H

namespace Varav
{
namespace SQLEngine
{

class AEStatement;

class AEOptimizer
{
public:
    virtual ~AEOptimizer();

    virtual void Optimize(AEStatement* in_statement) = 0;

protected:
    AEOptimizer() {}

private:
    AEOptimizer(const AEOptimizer&) = delete;
    AEOptimizer& operator=(const AEOptimizer&) = delete;
};

} // namespace SQLEngine
} // namespace Varav

#endif
