// Holder of the process's one instance of T, created by the start-up and null until then.
#ifndef VARAV_SUPPORT_SINGLETONWRAPPERT_H
#define VARAV_SUPPORT_SINGLETONWRAPPERT_H

namespace Varav
{
namespace Support
{

template <class T> class SingletonWrapperT
{
public:
    static T* s_instance;
};

template <class T> T* SingletonWrapperT<T>::s_instance = nullptr;

} // namespace Support
} // namespace Varav

#endif
