// A fresh directory under the system's temporary directory, removed with everything in it
// when the object goes.
#pragma once

#include <string>

namespace VaravTest {

class TempDirectory
{
public:
    TempDirectory();
    ~TempDirectory();

    // Without a trailing "/".
    const std::string& Path() const { return m_path; }

    // Path() + "/" + in_name.
    std::string File(const std::string& in_name) const;

    // Writes in_content into the file in_name (relative to the directory, or absolute).
    void WriteFile(const std::string& in_name, const std::string& in_content) const;

private:
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string m_path;
};

} // namespace VaravTest
