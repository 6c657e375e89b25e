/*
 * Formats a failure as one line, printing a null place as a question mark.
 */
#include "kernel/kernel_status.h"

#include <cstdio>

void iwos_ErrorMessage(IwStatus status, const char* where)
{
    std::fprintf(stderr, "kernel error %d in %s\n", status, where ? where : "?");
}
