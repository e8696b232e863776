// Runs a fuzz target over files as an ordinary program: each argument is a file or a folder
// whose files are run in name order. Each input sits in a buffer of exactly its size, so a
// read past its end shows under AddressSanitizer as it does under the fuzzer. The name of
// each input goes to stderr before it runs, so the last name printed before a crash is its
// input.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in_data, size_t in_size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* io_argc, char*** io_argv);

namespace {

bool IsDirectory(const std::string& in_path)
{
    struct stat info;
    return (0 == stat(in_path.c_str(), &info)) && S_ISDIR(info.st_mode);
}

void CollectFiles(const std::string& in_path, std::vector<std::string>& io_files)
{
    if (!IsDirectory(in_path))
    {
        io_files.push_back(in_path);
        return;
    }
    DIR* dir = opendir(in_path.c_str());
    if (nullptr == dir)
    {
        std::fprintf(stderr, "cannot open folder %s\n", in_path.c_str());
        std::exit(2);
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
    {
        std::string name(entry->d_name);
        if (!name.empty() && '.' != name[0])
        {
            names.push_back(name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
    {
        CollectFiles(in_path + "/" + name, io_files);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (nullptr != LLVMFuzzerInitialize)
    {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        CollectFiles(argv[i], files);
    }
    if (files.empty())
    {
        std::fprintf(stderr, "usage: %s <corpus file or folder>... (no input found)\n", argv[0]);
        return 2;
    }
    for (const std::string& path : files)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
        std::vector<char> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<uint8_t[]> data(new uint8_t[content.size() + (content.empty() ? 1 : 0)]);
        std::copy(content.begin(), content.end(), data.get());
        std::fprintf(stderr, "%s\n", path.c_str());
        LLVMFuzzerTestOneInput(data.get(), content.size());
    }
    std::fprintf(stderr, "every input ran\n");
    return 0;
}
