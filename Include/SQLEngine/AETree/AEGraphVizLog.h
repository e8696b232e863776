// An algebra tree as a graph in the GraphViz DOT language, in a file of its own that each dump
// replaces. The file lies only in the configured log folder: it is opened without following a
// link, readable by its owner alone, and locked while the dump runs, so a link planted under its
// name, or a second dump to the same name, cannot make it write elsewhere or interleave.
#ifndef VARAV_SQLENGINE_AEGRAPHVIZLOG_H
#define VARAV_SQLENGINE_AEGRAPHVIZLOG_H

#include "Support/varav_wstring.h"

#include <string>

namespace Varav
{
namespace SQLEngine
{

class AENode;

class AEGraphVizLog
{
public:
    // The file in_fileName (a plain name) in the configured log folder. A name with a folder in
    // it throws SEInvalidArgumentException; a file that cannot be opened safely (no log folder
    // configured, a link, not a regular file of this user) throws "CannotOpenFile".
    explicit AEGraphVizLog(const Support::varav_wstring& in_fileName);

    // The same in the given folder.
    AEGraphVizLog(const std::string& in_directory, const Support::varav_wstring& in_fileName);

    ~AEGraphVizLog();

    // Writes the bytes and a line feed.
    void LogLine(const std::string& in_line);

    // Writes the whole graph: the header, the edges and labels of every node's children in
    // pre-order, and the closing brace.
    void DumpToLog(AENode* in_root);

    // Whether GraphViz dumps may be written: the log level is trace and a log folder is set.
    static bool IsEnabled();

    // The text with double quotes, backslashes and line breaks escaped for a quoted DOT string.
    static std::string Escape(const std::string& in_text);

private:
    AEGraphVizLog(const AEGraphVizLog&) = delete;
    AEGraphVizLog& operator=(const AEGraphVizLog&) = delete;

    void Open(const std::string& in_directory, const Support::varav_wstring& in_fileName);

    int m_file;
    std::string m_path;
};

} // namespace SQLEngine
} // namespace Varav

#endif
