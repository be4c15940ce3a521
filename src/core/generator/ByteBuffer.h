#pragma once

#include "core/generator/BoundsCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace tellurim {

// Bytes appended at the end of a buffer whose new room is not filled before it is written, so that a large
// text is written once: Room(n) gives n writable bytes after the end, Commit takes the end of what was written.
class ByteBuffer
{
public:
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer& other) { *this = other; }
    // A buffer moved from is empty.
    ByteBuffer(ByteBuffer&& other) noexcept { *this = std::move(other); }
    ByteBuffer& operator=(const ByteBuffer& other)
    {
        if (this != &other) {
            size_ = 0;
            Append(other.View());
        }
        return *this;
    }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    std::string_view View() const { return {data_.get(), size_}; }
    const char* Data() const { return data_.get(); }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }
    void Reserve(std::size_t capacity)
    {
        if (capacity > capacity_)
            Regrow(capacity);
    }
    char* Room(std::size_t n)
    {
        if (n > capacity_ - size_)
            Regrow(std::max(2 * capacity_, size_ + n));
        return data_.get() + size_;
    }
    void Commit(const char* end)
    {
        ExpectRoom(data_.get(), static_cast<std::size_t>(end - data_.get()), data_.get() + capacity_);
        size_ = static_cast<std::size_t>(end - data_.get());
    }
    void Append(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        size_ += bytes.size();
    }

private:
    void Regrow(std::size_t capacity)
    {
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_ != 0)
            std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace tellurim
