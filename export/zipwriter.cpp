/*
 * Compresses the book's files on several threads and assembles them into a ZIP archive in memory.
 * Entries wait in a queue guarded by a mutex; helper threads take them from the front, and the
 * finishing thread joins in until the queue is empty. Each entry then holds a deflate stream with
 * the checksum and size of its text, which a callback hands to libzip as it is. The entries are
 * borrowed by pointer throughout, so they must neither move nor go away until the archive has been
 * written.
 */
#include "export/zipwriter.h"

#include <zip.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

namespace epub::detail {
namespace {

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// What libzip holds for one entry. It is allocated in addPacked and, once libzip has accepted it,
// deleted by the ZIP_SOURCE_FREE command.
struct PackedSource {
    const Packed* packed;
    std::int64_t mtime;
    std::size_t at = 0;
    zip_error_t error;
};

// Answers libzip's commands for one entry. Since the stat reply declares the data as deflated and
// gives its checksum and both sizes, libzip copies the stream without compressing it again.
zip_int64_t readPacked(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* s = static_cast<PackedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::string& deflated = s->packed->file.deflated;
        // At the end of the stream this is 0, which tells libzip that there is no more.
        const std::size_t n = std::min<std::size_t>(std::size_t(length), deflated.size() - s->at);
        std::memcpy(data, deflated.data() + s->at, n);
        s->at += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_MTIME;
        st->size = s->packed->file.size;
        st->comp_size = s->packed->file.deflated.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s->packed->file.crc;
        st->mtime = time_t(s->mtime);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s->error);
        delete s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Takes over the source in every case: zip_file_add owns it on success, and on failure it is freed
// here. A null source is accepted so that callers can pass on a failed creation and have it
// reported in one place.
void addEntry(zip_t* zip, const char* name, zip_source_t* source, std::int64_t mtime)
{
    if (!source)
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
    const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
    }
    if (zip_file_set_mtime(zip, zip_uint64_t(index), time_t(mtime), 0) < 0)
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
}

// The mimetype entry: stored, as readers look for it at a fixed place.
void addStored(zip_t* zip, const char* name, std::string_view data, std::int64_t mtime)
{
    // The final 0 leaves the bytes with the caller, so data has to live until zip_close reads it.
    addEntry(zip, name, zip_source_buffer(zip, data.data(), data.size(), 0), mtime);
    if (zip_set_file_compression(zip, zip_uint64_t(zip_name_locate(zip, name, 0)), ZIP_CM_STORE, 0) < 0)
        throw Error(std::string("cannot add ") + name + ": " + zip_strerror(zip));
}

void addPacked(zip_t* zip, const Packed& packed, std::int64_t mtime)
{
    auto* state = new PackedSource{&packed, mtime, 0, {}};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(zip, readPacked, state);
    // No source took over the state, so it is released here; addEntry then throws for the null
    // pointer.
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
    }
    addEntry(zip, packed.name.c_str(), source, mtime);
}

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

// Deflate's fastest level: the text still shrinks to a fifth, and a novel of tens of
// megabytes is not kept waiting. One compressor a thread, as it is not small to set up.
PackedFile pack(std::string_view plain, std::string_view name)
{
    thread_local const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor)
        throw std::bad_alloc();
    // The stream goes into a buffer the thread keeps, then into one of its own size: the
    // bound is about the text's size, five times what the stream needs.
    thread_local std::string scratch;
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), plain.size());
    if (scratch.size() < bound)
        scratch.resize(bound);
    const std::size_t size =
        libdeflate_deflate_compress(compressor.get(), plain.data(), plain.size(), scratch.data(), bound);
    // libdeflate returns 0 when the output does not fit the buffer.
    if (size == 0)
        throw Error("cannot compress " + std::string(name));
    PackedFile file;
    file.deflated.assign(scratch.data(), size);
    // ZIP records the checksum and size of the uncompressed text, so both are taken from plain.
    file.crc = libdeflate_crc32(0, plain.data(), plain.size());
    file.size = plain.size();
    return file;
}

// The text is released only after pack succeeds, so an entry holds both forms for a moment.
void deflateOne(Packed& p)
{
    p.file = pack(p.plain, p.name);
    std::string().swap(p.plain);
}

Compressor::Compressor()
{
    // One core is left to the calling thread: 4 cores give 3 helpers, 16 give the limit of 7. A
    // single core, or a count of 0 for unknown, gives none, and add then compresses on the
    // caller's thread.
    const unsigned helpers = std::min(std::max(1u, std::thread::hardware_concurrency()) - 1, 7u);
    try {
        for (unsigned t = 0; t < helpers; ++t)
            threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
}

Compressor::~Compressor()
{
    stop();
}

// Without helpers the work is done here and an error is thrown at once. Otherwise the entry
// belongs to the threads until finish returns, and an error shows up there.
void Compressor::add(Packed& entry)
{
    if (threads_.empty()) {
        deflateOne(entry);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(&entry);
    }
    wake_.notify_one();
}

void Compressor::finish()
{
    // Does not wait: an empty queue ends the loop while helpers may still be busy with their last
    // entries. The join in stop waits for those, and after it failure_ can be read without the
    // lock.
    while (Packed* entry = next(false))
        run(*entry);
    stop();
    if (failure_)
        std::rethrow_exception(failure_);
}

Packed* Compressor::next(bool wait)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait)
        wake_.wait(lock, [this] { return !pending_.empty() || stopping_; });
    // Tested whether or not stopping_ is set, so helpers work off the whole queue before they
    // leave. This also holds when a Writer is destroyed without finish.
    if (pending_.empty())
        return nullptr;
    Packed* entry = pending_.front();
    pending_.pop_front();
    return entry;
}

void Compressor::run(Packed& entry)
{
    // An exception leaving a helper's function would end the program, so it is kept for finish to
    // rethrow. With several failures the latest one stays.
    try {
        deflateOne(entry);
    } catch (...) {
        const std::lock_guard<std::mutex> lock(mutex_);
        failure_ = std::current_exception();
    }
}

void Compressor::work()
{
    while (Packed* entry = next(true))
        run(*entry);
}

void Compressor::stop()
{
    {
        // Set under the lock, or a helper that has just found the queue empty could miss the
        // notification and sleep on while the join waits for it. A second call, from the
        // destructor after finish, finds no threads left.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    threads_.clear();  // joins
}

std::string archive(const std::deque<Packed>& front, const std::deque<Packed>& parts, std::int64_t modified)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        throw Error(std::string("cannot make the archive: ") + zip_error_strerror(&error));
    zip_source_keep(buffer.get());  // the archive's close writes into it; it is read after
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!zip) {
        const std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(buffer.get());  // the reference the failed open did not take
        throw Error("cannot make the archive: " + message);
    }
    zip_error_fini(&error);
    // The archive's entries keep MS-DOS dates, whose year goes to 2107 in local time (libzip
    // moves one before 1980 into 1980 itself); a later date becomes a day before that end.
    const std::int64_t mtime = std::min<std::int64_t>(modified, 4354646400);
    // Entries are laid down in the order they are added, so this one has to come first.
    addStored(zip.get(), "mimetype", "application/epub+zip", mtime);
    for (const Packed& p : front)
        addPacked(zip.get(), p, mtime);
    for (const Packed& p : parts)
        addPacked(zip.get(), p, mtime);
    // The packed entries are read only now, through readPacked. If closing fails, the archive is
    // still open and the unique_ptr discards it.
    if (zip_close(zip.get()) < 0)
        throw Error(std::string("cannot make the archive: ") + zip_strerror(zip.get()));
    // A successful close has already freed the archive, so the unique_ptr must let go of it.
    zip.release();

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
        throw Error("cannot read the archive back");
    std::string bytes(std::size_t(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    // A short read counts as a failure too, as the rest of the string would still be zeros.
    if (read < 0 || zip_uint64_t(read) != stat.size)
        throw Error("cannot read the archive back");
    return bytes;
}

}  // namespace epub::detail
