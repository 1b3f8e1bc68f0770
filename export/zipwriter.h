// The archive of a book: its files compressed with libdeflate, on the other cores while the
// book is still laid out, and put into the zip by libzip as they are.
#pragma once

#include "export/epub.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace epub::detail {

// One entry's text and its deflate stream, made ahead so that entries are compressed on
// other cores while the book is still laid out; libzip copies the stream as it is. The text
// goes once compressed.
struct Packed {
    std::string name;
    std::string plain;
    PackedFile file;
};

// Deflate's fastest level; Error names `name` when it fails.
PackedFile pack(std::string_view plain, std::string_view name);
void deflateOne(Packed& entry);  // packs the text and lets it go

// Compresses the entries handed to it on the other cores, or at once when there are none: a
// helper the system cannot start leaves its share to the thread that adds the entries.
class Compressor {
public:
    Compressor();
    ~Compressor();
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void add(Packed& entry);  // the entry stays where it is until finish()

    // Helps with what is left, waits for the rest, and throws what failed.
    void finish();

private:
    Packed* next(bool wait);
    void run(Packed& entry);
    void work();
    void stop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Packed*> pending_;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::jthread> threads_;
};

// The .epub file's bytes: the mimetype entry first and stored, then `front` and `parts` in
// their order, each dated `modified` (seconds since 1970, UTC).
std::string archive(const std::deque<Packed>& front, const std::deque<Packed>& parts, std::int64_t modified);

}  // namespace epub::detail
