#pragma once
// Reads of many pieces of one file at once: the records of a walk's next keys, which may lie
// anywhere in the table. Where the system offers a submission ring (io_uring), every piece
// goes to the kernel in one system call and each is read there as a pread would read it, at
// that moment; where it does not (an older kernel, a container that forbids it), each piece
// is one pread. Internal to the engine.

#include <cstddef>
#include <cstdint>

namespace xbase::io {

struct ReadPiece {
    char* buf = nullptr;
    uint32_t length = 0;
    uint64_t offset = 0;
    uint32_t got = 0;  // bytes read: short only at the end of the file or on a read error
};

// Reads every piece of `fd`. Counted as one read per system call made.
void readPieces(int fd, ReadPiece* pieces, size_t count);

// Whether readPieces reads many pieces with one system call in this thread (the ring could be
// set up). Tests turn the ring off to see the other way work alike; `on` false forces it off
// for the process, true lets it be used again where the system has it.
bool ringReads();
void allowRingReads(bool on);

} // namespace xbase::io
