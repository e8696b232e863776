// An ordered map that owns its values (null values allowed). It is a standard map, so it reads
// like one; the operations that drop entries free their values.
#ifndef VARAV_SUPPORT_AUTOVALUEMAP_H
#define VARAV_SUPPORT_AUTOVALUEMAP_H

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace Varav
{
namespace Support
{

template <class K, class V, class C = std::less<K>, class A = std::allocator<std::pair<const K, V*>>>
class AutoValueMap : public std::map<K, V*, C, A>
{
public:
    typedef std::map<K, V*, C, A> BaseType;

    AutoValueMap() {}
    explicit AutoValueMap(const C& in_compare) : BaseType(in_compare) {}

    AutoValueMap(const AutoValueMap&) = delete;
    AutoValueMap& operator=(const AutoValueMap&) = delete;

    AutoValueMap(AutoValueMap&& io_other) noexcept : BaseType(std::move(io_other)) { io_other.clear(); }

    AutoValueMap& operator=(AutoValueMap&& io_other) noexcept
    {
        if (this != &io_other)
        {
            DeleteClear();
            BaseType::swap(io_other);
        }
        return *this;
    }

    ~AutoValueMap() { DeleteClear(); }

    // Stores the value under the key, freeing a value the key held before.
    void Insert(const K& in_key, V* in_value)
    {
        typename BaseType::iterator it = BaseType::find(in_key);
        if (it == BaseType::end())
        {
            BaseType::insert(std::make_pair(in_key, in_value));
        }
        else if (it->second != in_value)
        {
            V* old = it->second;
            it->second = in_value;
            delete old;
        }
    }

    // Removes the key and hands its value back to the caller; null when the key is absent.
    V* ReleaseOwnership(const K& in_key)
    {
        typename BaseType::iterator it = BaseType::find(in_key);
        if (it == BaseType::end())
        {
            return nullptr;
        }
        V* value = it->second;
        BaseType::erase(it);
        return value;
    }

    // Removes the key and frees its value; false when the key is absent.
    bool DeleteErase(const K& in_key)
    {
        typename BaseType::iterator it = BaseType::find(in_key);
        if (it == BaseType::end())
        {
            return false;
        }
        V* value = it->second;
        BaseType::erase(it);
        delete value;
        return true;
    }

    // Frees every value and empties the map.
    void DeleteClear()
    {
        for (typename BaseType::iterator it = BaseType::begin(); it != BaseType::end(); ++it)
        {
            delete it->second;
            it->second = nullptr;
        }
        BaseType::clear();
    }
};

} // namespace Support
} // namespace Varav

#endif
