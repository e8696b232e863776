// A fresh folder for one test's keys, certificates, KDC database and server state, removed
// with everything in it when the object goes.
#pragma once

#include <string>

namespace Varav
{
namespace EndToEnd
{

class TemporaryDirectory
{
public:
    // Under $TMPDIR (or /tmp); the name starts with the prefix.
    explicit TemporaryDirectory(const std::string& prefix = "varav-e2e");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace EndToEnd
} // namespace Varav
