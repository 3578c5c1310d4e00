// Identity texts of the library.
#include "internal.h"

#include "catalex_revision.h"

extern "C" {

int ast_library_version_major(void)
{
    return 2;
}
int ast_library_version_minor(void)
{
    return 1;
}
int ast_library_version_patch(void)
{
    return 0;
}
const char* ast_library_version(void)
{
    return "2.1.0";
}
const char* ast_library_revision(void)
{
    return CATALEX_REVISION;
}
// __DATE__ is already "Mmm dd yyyy" with the day padded by a blank.
const char* ast_library_build(void)
{
    return __DATE__;
}
const char* ast_library_about(void)
{
    return "catalex ASTERIX codec, (c) 2024-2026 Velmara";
}
const char* ast_library_contact(void)
{
    return "support@velmara.example";
}
}
