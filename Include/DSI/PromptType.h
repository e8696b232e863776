// How far a connection may prompt the user for missing settings, after SQLDriverConnect's
// completion options.
#ifndef VARAV_DSI_PROMPTTYPE_H
#define VARAV_DSI_PROMPTTYPE_H

namespace Varav
{
namespace DSI
{

enum PromptType
{
    PROMPT_NONE = 0,
    PROMPT_COMPLETE = 1,
    PROMPT_ALWAYS = 2,
    PROMPT_COMPLETE_REQUIRED = 3
};

} // namespace DSI
} // namespace Varav

#endif
