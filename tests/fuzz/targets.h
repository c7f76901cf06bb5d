#pragma once
// What each fuzz target does with one input: the reader is given the bytes as a file (or an
// expression text) and put through opening, walking, seeking and appending. Only the engine's
// own errors (xbase::Error) may come out; a broken rule of a sound file aborts.
//
// The same functions run under libFuzzer (fuzz_main.cpp) and, in every test run, over the
// inputs kept under corpus/ (test_corpus.cpp).

#include <cstddef>
#include <cstdint>

namespace fuzztargets {

// Table and memo: the first two bytes give the length of the table's bytes, the rest is its
// memo file.
void dbf(const uint8_t* data, size_t size);
// Index file alone: directory, tags, pages, free list.
void cdx(const uint8_t* data, size_t size);
// Memo file alone.
void fpt(const uint8_t* data, size_t size);
// Key or filter expression text over a small lambing-like record.
void expr(const uint8_t* data, size_t size);

} // namespace fuzztargets
