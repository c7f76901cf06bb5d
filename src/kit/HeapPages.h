#pragma once
// The heap backed by the kernel's large pages (2 MB each) where the system offers them. A long
// report or workbook of the whole association holds half a gigabyte of cells, and every 4 KB
// page first touched is a trip into the kernel: in large pages that is a five-hundredth of the
// trips, and such an output is a quarter faster.
//
// The C library's allocator takes that setting (the tunable glibc.malloc.hugetlb=1) only from
// the environment the program starts with, so the program starts itself again, once, with it:
// the same executable, arguments and process. The restarted program gives the environment it
// was given back, so what it opens (a PDF viewer, a mail program) does not inherit the setting.
// Nothing is restarted when the user's environment already says how large pages are used, when
// the system offers none, under a sanitizer's own allocator, or when the restart cannot be made:
// the program then goes on as it is.
//
// Called first thing in main(), before anything is printed, opened or started.

namespace kit {

void backHeapWithLargePages(char** argv);

} // namespace kit
