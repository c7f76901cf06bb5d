#pragma once
// Memory for the large arrays of a bulk index build (a million keys, their sort, the pages of
// the tree): asked of the system in one mapping, in huge pages where the system offers them.
// Each page of ordinary memory costs a fault at its first touch, and a build touches a hundred
// megabytes once; in huge pages that is a fault for every 2 MB instead of every 4 KB.
//
// The memory comes zeroed, as the system hands it out; what is never touched costs nothing,
// so a buffer can be sized for the worst case.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace xbase {

class BigBuffer {
public:
    BigBuffer() = default;
    explicit BigBuffer(size_t bytes) { reserve(bytes); }
    ~BigBuffer();
    BigBuffer(BigBuffer&& other) noexcept;
    BigBuffer& operator=(BigBuffer&& other) noexcept;
    BigBuffer(const BigBuffer&) = delete;
    BigBuffer& operator=(const BigBuffer&) = delete;

    // At least `bytes` of room; what the buffer held stays, the room added comes zeroed.
    // Throws std::bad_alloc when the system refuses.
    void reserve(size_t bytes);
    size_t capacity() const { return capacity_; }
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }

private:
    void release();
    uint8_t* data_ = nullptr;
    size_t capacity_ = 0;
    void* map_ = nullptr;  // the mapping, which begins at or before data_
    size_t mapLength_ = 0;
};

// A growing array of plain values (no constructors run) in a BigBuffer.
template <typename T>
class BigArray {
public:
    BigArray() = default;
    explicit BigArray(size_t count) { resize(count); }
    BigArray(const BigArray& other) : BigArray(other.size_)
    {
        if (size_) std::memcpy(buffer_.data(), other.buffer_.data(), size_ * sizeof(T));
    }
    BigArray& operator=(const BigArray& other)
    {
        if (this != &other) *this = BigArray(other);
        return *this;
    }
    BigArray(BigArray&& other) noexcept : buffer_(std::move(other.buffer_)), size_(std::exchange(other.size_, 0)) {}
    BigArray& operator=(BigArray&& other) noexcept
    {
        buffer_ = std::move(other.buffer_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    void reserve(size_t count)
    {
        if (count > buffer_.capacity() / sizeof(T)) buffer_.reserve(count * sizeof(T));
    }
    // `count` elements; new ones are zero (unless a shrink left old values there). Grows the
    // room by doubling, so that growing one element at a time stays linear.
    void resize(size_t count)
    {
        if (count > buffer_.capacity() / sizeof(T)) reserve(count < 2 * size_ ? 2 * size_ : count);
        size_ = count;
    }
    void push_back(const T& v)
    {
        resize(size_ + 1);
        data()[size_ - 1] = v;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return reinterpret_cast<T*>(buffer_.data()); }
    const T* data() const { return reinterpret_cast<const T*>(buffer_.data()); }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }

private:
    BigBuffer buffer_;
    size_t size_ = 0;
};

} // namespace xbase
